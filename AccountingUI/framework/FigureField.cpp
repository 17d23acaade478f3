#include "AccountingUI/framework/FigureField.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace ui {

namespace {

// Qt keeps this much room either side of a field's text, within its frame and margins.
constexpr int textInset = 2;

QRect textRect(const QLineEdit *field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->contentsRect();
    option.lineWidth =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QMargins margins = field->textMargins();
    return field->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, field)
        .adjusted(margins.left() + textInset, margins.top(), -margins.right() - textInset, -margins.bottom());
}

class FigureHold : public QObject {
public:
    FigureHold(QLineEdit *field, int least) : QObject(field), field(field), least(least) {
        setObjectName(QStringLiteral("figureHold"));
        sign = new QLabel(QStringLiteral("…"), field);
        sign->setObjectName(QStringLiteral("figureCutSign"));
        sign->setAttribute(Qt::WA_TransparentForMouseEvents);
        sign->setBackgroundRole(QPalette::Base);
        sign->setForegroundRole(QPalette::Text);
        sign->setAutoFillBackground(true);
        sign->setAlignment(Qt::AlignCenter);
        sign->hide();
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &FigureHold::follow);
        follow();
    }

    void setLeast(int width) {
        least = width;
        follow();
    }

    QLabel *sign;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A field being destroyed gives up its focus once it is a plain widget: nothing of it to show then.
        if (watched != field || !qobject_cast<QLineEdit *>(watched))
            return false;
        switch (event->type()) {
        case QEvent::FocusOut: {
            // A popup or another window takes the focus for a moment: the typing goes on where it was.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                showStart();
            place();
            break;
        }
        case QEvent::FocusIn: {
            // Given the focus back by the program (not by a click, which places the cursor itself), typing
            // goes on where it was, as if the start had never been shown.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (resume >= 0 && reason != Qt::MouseFocusReason && field->text() == resumeText)
                field->setCursorPosition(resume);
            resume = -1;
            place();
            break;
        }
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::LayoutDirectionChange:
            place();
            break;
        case QEvent::FontChange:
        case QEvent::StyleChange:
            follow();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void follow() {
        if (least > 0) {
            const int wanted = std::max(least, figureWidth(field));
            if (field->minimumWidth() != wanted || field->maximumWidth() != wanted)
                field->setFixedWidth(wanted);
        }
        // A text set shows from its start; keys sent to the field go on where they typed.
        if (!field->hasFocus() && !field->isModified())
            showStart();
        place();
    }

    // Qt scrolls a field to its cursor: a cut text shows its start with the cursor there, its own place
    // kept for when the focus comes back. A text that fits stands as it is.
    void showStart() {
        if (field->cursorPosition() == 0 || !figureCut(field))
            return;
        resume = field->cursorPosition();
        resumeText = field->text();
        field->setCursorPosition(0);
    }

    // The sign stands at the cut end of the text while the field is out of focus.
    void place() {
        const bool cut = !field->hasFocus() && figureCut(field);
        if (cut) {
            const QRect room = textRect(field);
            const int wide = sign->fontMetrics().horizontalAdvance(sign->text()) + 2 * textInset;
            const int height = std::min(room.height(), field->fontMetrics().height() + 2);
            const int top = room.top() + (room.height() - height) / 2;
            const int left =
                field->text().isRightToLeft() ? room.left() - textInset : room.right() + textInset + 1 - wide;
            sign->setGeometry(left, top, wide, height);
            sign->setFont(field->font());
            sign->raise();
        }
        sign->setVisible(cut);
    }

    QLineEdit *field;
    int least;
    int resume = -1;
    QString resumeText;
};

FigureHold *holdOf(const QLineEdit *field) {
    // Found by name: a class without a meta-object of its own would match any child.
    return field ? static_cast<FigureHold *>(
                       field->findChild<QObject *>(QStringLiteral("figureHold"), Qt::FindDirectChildrenOnly))
                 : nullptr;
}

} // namespace

void holdFigure(QLineEdit *field, int least) {
    if (!field)
        return;
    if (FigureHold *hold = holdOf(field))
        hold->setLeast(least);
    else
        new FigureHold(field, least);
}

int figureWidth(const QLineEdit *field) {
    const int around = field->width() - textRect(field).width();
    // One point more for the cursor drawn after the last figure.
    return field->fontMetrics().horizontalAdvance(field->text()) + around + 1;
}

bool figureCut(const QLineEdit *field) {
    return !field->text().isEmpty() &&
           field->fontMetrics().horizontalAdvance(field->text()) > textRect(field).width();
}

QWidget *figureCutSign(const QLineEdit *field) {
    FigureHold *hold = holdOf(field);
    return hold ? hold->sign : nullptr;
}

FittedFigure::FittedFigure(double smallest, QWidget *parent) : QLabel(parent), least(smallest) {
    setTextFormat(Qt::PlainText);
}

QSize FittedFigure::minimumSizeHint() const {
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * least);
    const QMargins margins = contentsMargins();
    return {QFontMetrics(small).horizontalAdvance(text()) + margins.left() + margins.right() + 2,
            QLabel::minimumSizeHint().height()};
}

QFont FittedFigure::shownFont() const {
    QFont shown = font();
    const int room = contentsRect().width() - 2;
    const int wide = fontMetrics().horizontalAdvance(text());
    if (wide <= room || wide <= 0 || shown.pointSizeF() <= 0)
        return shown;
    const double smallest = font().pointSizeF() * least;
    shown.setPointSizeF(std::max(smallest, font().pointSizeF() * room / wide));
    // Type does not scale quite evenly: a half point less until it fits.
    while (shown.pointSizeF() > smallest && QFontMetrics(shown).horizontalAdvance(text()) > room)
        shown.setPointSizeF(std::max(smallest, shown.pointSizeF() - 0.5));
    return shown;
}

void FittedFigure::paintEvent(QPaintEvent *event) {
    const QFont shown = shownFont();
    if (shown == font()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(shown);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())), text());
}

} // namespace ui
