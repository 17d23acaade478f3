#include "AccountingUI/framework/CutFields.h"

#include "AccountingUI/framework/Layout.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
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
        sign = new QLabel(field);
        sign->setTextFormat(Qt::PlainText);
        sign->setObjectName(QStringLiteral("figureCutSign"));
        sign->setAttribute(Qt::WA_TransparentForMouseEvents);
        sign->setBackgroundRole(QPalette::Base);
        sign->setForegroundRole(QPalette::Text);
        sign->setAutoFillBackground(true);
        sign->hide();
        field->installEventFilter(this);
        // An editable combo box takes the focus for its line, which hears of it from the box alone.
        if (auto *box = qobject_cast<QComboBox *>(field->focusProxy()))
            box->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &FigureHold::follow);
        // Where the user leaves the field: its screen may show its value again once it is left.
        connect(field, &QLineEdit::cursorPositionChanged, this, &FigureHold::keep);
        connect(field, &QLineEdit::textChanged, this, &FigureHold::keep);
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
        if (!qobject_cast<QLineEdit *>(field))
            return false;
        if (watched != field && (watched != field->focusProxy() || !qobject_cast<QComboBox *>(watched) ||
                                 (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)))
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
            // goes on where it was: the start shown, or the value shown again by its screen, as it stood. A
            // cursor still there keeps its selection (the focus away for a moment, a value selected whole).
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (resume >= 0 && reason != Qt::MouseFocusReason && field->text() == resumeText &&
                field->cursorPosition() != resume)
                field->setCursorPosition(resume);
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

    // The cursor as the user has it, for when the focus comes back.
    void keep() {
        if (!field->hasFocus())
            return;
        resume = field->cursorPosition();
        resumeText = field->text();
    }

    // Qt scrolls a field to its cursor: a cut text shows its start with the cursor there, its own place
    // kept for when the focus comes back. A text that fits stands as it is.
    void showStart() {
        if (field->cursorPosition() == 0 || !figureCut(field))
            return;
        field->setCursorPosition(0);
    }

    // Out of focus a cut text is shown by the sign over the field's text, from its start to an ellipsis
    // after the last glyph whole: Qt scrolls to a cursor, and no place of the cursor shows the start of a
    // right-to-left text that begins with a figure ("3 - محمد" keeps half its "3" past the edge). In focus
    // or not, a cut text is whole in the field's tip.
    void place() {
        const bool wide = figureCut(field);
        refreshTip(wide);
        const bool cut = !field->hasFocus() && wide;
        if (cut) {
            const QRect room = textRect(field);
            const Qt::LayoutDirection writing =
                field->text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
            sign->setLayoutDirection(writing);
            sign->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                               (writing == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
            sign->setFont(field->font());
            sign->setText(elidedText(field->fontMetrics(), field->text(), room.width(), writing));
            // The sign covers Qt's inset too, where the field's own cut glyph would show.
            sign->setContentsMargins(textInset, 0, textInset, 0);
            sign->setGeometry(room.adjusted(-textInset, 0, textInset, 0));
            sign->raise();
        }
        sign->setVisible(cut);
    }

    // A tip the field was given by its screen stands.
    void refreshTip(bool cut) {
        const QString tip = cut ? field->text() : QString();
        if (field->toolTip() == tip || (!field->toolTip().isEmpty() && field->toolTip() != givenTip))
            return;
        field->setToolTip(tip);
        givenTip = tip;
    }

    QLineEdit *field;
    int least;
    int resume = -1;
    QString resumeText;
    QString givenTip;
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

void holdTextFields(const QList<QLineEdit *> &fields) {
    // The sign shows the text itself: a password's, or a mask's blanks, are not to be drawn as it.
    for (QLineEdit *field : fields)
        if (field && field->metaObject() == &QLineEdit::staticMetaObject && !holdOf(field) &&
            field->echoMode() == QLineEdit::Normal && field->inputMask().isEmpty())
            new FigureHold(field, 0);
}

void holdTextViews(const QList<QWidget *> &views) {
    QList<QLineEdit *> fields;
    for (QWidget *view : views)
        if (auto *field = qobject_cast<QLineEdit *>(view))
            fields.append(field);
    holdTextFields(fields);
}

int figureWidth(const QLineEdit *field) {
    return figureWidth(field, field->text());
}

int figureWidth(const QLineEdit *field, const QString &text) {
    const int around = field->width() - textRect(field).width();
    // One point more for the cursor drawn after the last figure.
    return field->fontMetrics().horizontalAdvance(text) + around + 1;
}

QString widestAmount() {
    return kit::Amount::show(kit::Amount::api(u"999999999999.999"));
}

bool figureCut(const QLineEdit *field) {
    return !field->text().isEmpty() &&
           field->fontMetrics().horizontalAdvance(field->text()) > textRect(field).width();
}

QWidget *figureCutSign(const QLineEdit *field) {
    FigureHold *hold = holdOf(field);
    return hold ? hold->sign : nullptr;
}

namespace {

bool isSeparator(QChar c) {
    return c == u',' || c == u'.' || c == QChar(0x066B) || c == QChar(0x066C);
}

// Digits with their separators and signs alone.
bool isFigure(const QString &text) {
    bool digits = false;
    for (const QChar c : text) {
        if (c.isDigit())
            digits = true;
        else if (!isSeparator(c) && c != u'-' && c != u'(' && c != u')' && c != u'%')
            return false;
    }
    return digits;
}

} // namespace

QString fittingStart(const QFontMetrics &metrics, const QString &text, int width) {
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    if (shown == text)
        return text;
    QString start = shown;
    if (start.endsWith(QChar(0x2026)))
        start.chop(1);
    else if (start.endsWith(u"..."))
        start.chop(3);
    if (!start.isEmpty() && start.size() < text.size() && isSeparator(text[start.size()]) && isFigure(text))
        start.chop(1);
    return start;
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

QString FittedFigure::shownText() const {
    return elidedText(QFontMetrics(shownFont()), text(), contentsRect().width() - 2, layoutDirection());
}

void FittedFigure::refreshTip() {
    tipWhenCut(this, shownText());
}

void FittedFigure::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    refreshTip();
}

void FittedFigure::paintEvent(QPaintEvent *event) {
    refreshTip(); // the text may have changed since the last resize
    const QFont shown = shownFont();
    const QString drawn = shownText();
    if (shown == font() && drawn == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setLayoutDirection(layoutDirection()); // the ellipsis at the figure's cut end
    painter.setFont(shown);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())), drawn);
}

} // namespace ui
