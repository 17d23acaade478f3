#include "AccountingUI/framework/Layout.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/CutFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

const char *const keepsDirection = "accountingKeepsLeftToRight";
const char *const keepsBuilt = "accountingKeepsBuiltDirection";

bool isNatural(Qt::Alignment alignment) {
    return !(alignment & Qt::AlignAbsolute) && (alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
}

} // namespace

QWidget *makeFormStack(const QList<QWidget *> &views, QWidget *parent) {
    auto *stack = new QWidget(parent);
    auto *layout = new QVBoxLayout(stack);
    layout->setSpacing(10);
    layout->setContentsMargins(12, 12, 12, 12);
    for (QWidget *view : views)
        layout->addWidget(view);
    stack->resize(1000, 560);
    applyLayoutDirection(stack);
    return stack;
}

void layOutWithMessage(QWidget *screen, QList<QWidget *> views, QWidget *message,
                       const QList<QWidget *> &besideMessage) {
    auto *messageRow = new QWidget;
    auto *row = new QHBoxLayout(messageRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(message, 1);
    for (QWidget *beside : besideMessage)
        row->addWidget(beside);
    views << messageRow;
    QWidget *stack = makeFormStack(views);
    auto *own = new QVBoxLayout(screen);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(stack);
}

Qt::Alignment readingSide() {
    return Qt::AlignAbsolute |
           (kit::Texts::shared().language().isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
}

void alignToReadingSide(QWidget *view) {
    if (auto *field = qobject_cast<QLineEdit *>(view))
        field->setAlignment((field->alignment() & Qt::AlignVertical_Mask) | readingSide());
    else if (auto *label = qobject_cast<QLabel *>(view))
        label->setAlignment((label->alignment() & Qt::AlignVertical_Mask) | readingSide());
}

void applyLayoutDirection(QWidget *view) {
    if (!view || view->property(keepsBuilt).toBool())
        return;
    const bool rtl = kit::Texts::shared().language().isRightToLeft();
    auto *combo = qobject_cast<QComboBox *>(view);
    if (!combo && !view->property(keepsDirection).toBool())
        view->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QLineEdit *field = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(view);
    if (field && isNatural(field->alignment()))
        alignToReadingSide(field);
    if (combo || field)
        return;
    if (auto *label = qobject_cast<QLabel *>(view); label && isNatural(label->alignment()))
        alignToReadingSide(label);
    for (QObject *child : view->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
            applyLayoutDirection(widget);
}

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Measured as the ellipsis is worked out, so that a label given its hint is never cut.
QSize ElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right() + 2,
            QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QSize whole = sizeHint();
    const int least = fontMetrics().horizontalAdvance(u"…"_s) + fontMetrics().averageCharWidth() * 3;
    return {std::min(whole.width(), least + contentsMargins().left() + contentsMargins().right()),
            whole.height()};
}

void showErrorText(QLabel *label, const std::exception_ptr &error) {
    kit::Texts &t = kit::Texts::shared();
    std::optional<QString> code;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const kit::ServerError &server) {
        if (!t.find(u"error."_s + server.code))
            code = server.code;
    } catch (...) {
    }
    if (!code) {
        label->setTextFormat(Qt::PlainText);
        label->setText(error ? t.error(error) : QString());
        return;
    }
    label->setTextFormat(Qt::RichText);
    label->setText(t(u"error.unknown").toHtmlEscaped() + u" <small>(&#x2066;"_s + code->toHtmlEscaped() +
                   u"&#x2069;)</small>"_s);
}

QString blanksTrimmed(const QString &text) {
    qsizetype from = 0, to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from);
}

QString elidedText(const QFontMetrics &metrics, const QString &text, int width,
                   Qt::LayoutDirection direction) {
    const QString start = fittingStart(metrics, text, width);
    if (start == text)
        return text;
    // The ellipsis stands where the text is cut: after a figure or Latin word within right-to-left writing
    // (a balance in an Arabic label) it joins that run, not the line's far end, where it would read as
    // the figure's first digits missing; after an Arabic word in left-to-right writing the same.
    QChar::Direction cut = QChar::DirON;
    for (qsizetype at = start.size(); at > 0 && cut == QChar::DirON; --at)
        switch (const QChar::Direction each = start[at - 1].direction()) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirAN:
        case QChar::DirR:
        case QChar::DirAL:
            cut = each;
            break;
        default:
            break;
        }
    const bool cutRightToLeft = cut == QChar::DirR || cut == QChar::DirAL;
    const bool against = cut != QChar::DirON && cutRightToLeft != (direction == Qt::RightToLeft);
    if (!against)
        return start + QChar(0x2026);
    const QChar mark(cutRightToLeft ? 0x200F : 0x200E);
    return start + mark + QChar(0x2026) + mark;
}

QString ElidedLabel::shownText() const {
    return elidedText(fontMetrics(), text(), contentsRect().width(), layoutDirection());
}

void tipWhenCut(QLabel *label, const QString &shown) {
    const QString tip = shown == label->text() ? QString() : label->text();
    if (label->toolTip() != tip)
        label->setToolTip(tip);
}

void ElidedLabel::refreshTip() {
    tipWhenCut(this, shownText());
}

void ElidedLabel::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    refreshTip();
}

void ElidedLabel::paintEvent(QPaintEvent *) {
    refreshTip(); // the text may have changed since the last resize
    QPainter painter(this);
    // The painter takes the interface's direction: a figure's label, left to right, ends in its ellipsis.
    painter.setLayoutDirection(layoutDirection());
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shownText(), foregroundRole());
}

void keepBuiltDirection(QWidget *view) {
    view->setProperty(keepsBuilt, true);
    view->setLayoutDirection(view->layoutDirection());
}

bool keepsLeftToRight(const QWidget &view) {
    return view.property(keepsDirection).toBool();
}

void keepLeftToRight(QWidget *view) {
    view->setProperty(keepsDirection, true);
    view->setLayoutDirection(Qt::LeftToRight);
    if (auto *field = qobject_cast<QLineEdit *>(view); field && !figureCutSign(field))
        holdFigure(field);
}

DateField::DateField(const std::optional<kit::Day> &day, QWidget *parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
    keepLeftToRight(this);
    setFixedWidth(110);
    setDay(day);
    connect(this, &QLineEdit::textEdited, this, &DateField::masked);
}

void DateField::setDay(const std::optional<kit::Day> &day) {
    static const QString emptyMask = kit::Day::mask(u"").text;
    setText(day ? day->shown() : emptyMask);
}

std::optional<kit::Day> DateField::searchedDay() const {
    if (kit::Day::digits(text()).isEmpty())
        return std::nullopt;
    if (std::optional<kit::Day> typed = day())
        return typed;
    throw kit::ServerError(u"client.dateInvalid"_s);
}

namespace {

// Whether the digits typed so far (day, month, then year) can still end as a day.
bool mayEndAsDay(const QString &digits) {
    const qsizetype typed = digits.size();
    if (typed == 0)
        return true;
    const QString dayAndMonth = digits.left(4);
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= QDate(2000, month, 1).daysInMonth(); ++day) {
            const QString pair = u"%1%2"_s.arg(day, 2, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
            if (!pair.startsWith(dayAndMonth))
                continue;
            if (typed <= 4)
                return true;
            // The years the digits typed begin, each asked whether it has that day.
            int first = digits.mid(4).toInt();
            int count = 1;
            for (qsizetype missing = 8 - typed; missing > 0; --missing) {
                first *= 10;
                count *= 10;
            }
            for (int year = first; year < first + count; ++year)
                if (kit::Day::fromDayMonthYear(day, month, year))
                    return true;
        }
    return false;
}

} // namespace

void DateField::masked(const QString &typed) {
    const kit::Day::Mask mask = kit::Day::mask(typed);
    if (mask.text != typed) {
        const QSignalBlocker quiet(this);
        setText(mask.text);
        setModified(true); // still the user's typing, not a day shown
        setCursorPosition(mask.cursor);
    }
    // Digits that make no day (a 77th day, a 72nd month) are said at once, not only when the field is left:
    // the text stays as typed, and the reason goes with the next change. The key that made it so beeps.
    // Said once the edit is through: what follows the typing (the reason's own going with the change, a
    // screen's answer to it) comes first.
    const QString digits = kit::Day::digits(typed);
    if (mayEndAsDay(digits))
        return;
    const bool madeNone = mayEndAsDay(digits.chopped(1));
    QTimer::singleShot(0, this, [self = QPointer<DateField>(this), madeNone] {
        if (!self || mayEndAsDay(kit::Day::digits(self->text())))
            return;
        const auto reason = std::make_exception_ptr(kit::ServerError(u"client.dateInvalid"_s));
        if (madeNone)
            refuseBeside(self, reason);
        else
            sayBeside(self, reason);
    });
}

} // namespace ui
