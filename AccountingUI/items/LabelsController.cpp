/*
 * Runs an editable sheet of items with a label count and a price for each, and turns it into an
 * order for printing or preview. The constructor cleans the lines, lays out the table and the size
 * fields, then starts fetching missing prices in the background. Edits reach the lines through
 * enter for a code and setValue for a count or price, while commitHeader takes the size. The
 * commands take the cell being typed first and then call order, so the order reflects what is on
 * screen. Lines without an item stay in the table but are skipped in orders and totals.
 */
#include "AccountingUI/items/LabelsController.h"
#include "AccountingUI/framework/CloseCommand.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/Layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTimer>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

const QString widthKey = u"labelWidth"_s;
const QString heightKey = u"labelHeight"_s;

// Empty lines are dropped wherever they stand and one is put at the end, so the table has at least
// one row to type in, even for an empty list.
QList<LabelSheetLine> withEmptyLine(const QList<LabelSheetLine> &given) {
    QList<LabelSheetLine> kept;
    for (const LabelSheetLine &line : given)
        if (line.itemId)
            kept.append(line);
    kept.append(LabelSheetLine());
    return kept;
}

// The value is read in 64 bits and checked before it is narrowed to int. A missing key, text that
// is no number, 0 or 2147483648 all give the fallback.
int stored(const QString &key, int fallback) {
    bool read = false;
    const qint64 value = QSettings().value(key).toLongLong(&read);
    return read && value >= 1 && value <= std::numeric_limits<qint32>::max() ? int(value) : fallback;
}

QLineEdit *sizeField() {
    auto *field = new QLineEdit;
    field->setFixedWidth(60);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    keepLeftToRight(field);
    return field;
}

QLabel *caption(const QString &text) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    setTone(label, Tone::faint);
    return label;
}

// A task that is already done. The command lambdas return it when the screen is gone, because
// their caller needs a task to await either way.
QCoro::Task<void> none() {
    co_return;
}

QCoro::Task<bool> notReady() {
    co_return false;
}

} // namespace

LabelsController::LabelsController(std::shared_ptr<kit::CompanyBooks> openBooks, QList<Line> given,
                                   ItemFinder *finder, QWidget *parent)
    : LineListController(std::move(openBooks), finder, parent), widthField(sizeField()),
      heightField(sizeField()), labels(new QLabel), size(storedSize()) {
    lines = withEmptyLine(given);
    isEditing = true;
    labels->setTextFormat(Qt::PlainText);
    hook({widthField, heightField});
    showHeader(widthField);
    showHeader(heightField);

    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The message takes the spare width: its width policy gives it none beside a stretch.
    row->addWidget(message, 1);
    row->addWidget(caption(t(u"label.width")));
    row->addWidget(widthField);
    row->addWidget(caption(t(u"label.height")));
    row->addWidget(heightField);
    row->addWidget(caption(t(u"label.total")));
    row->addWidget(labels);
    // Room for a refusal of two lines from the start, so that showing one never shrinks the table.
    bar->setMinimumHeight(2 * message->fontMetrics().lineSpacing());
    QWidget *stack = makeFormStack({makeTable(), bar});
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(stack);
    // The table and the total are filled before the prices are asked for, since fillPrices
    // refreshes single rows of that table. Its task is not awaited: it starts at the call and runs
    // on by itself, so the sheet can be used meanwhile.
    reloadTable();
    showTotals();
    fillPrices();
}

// Goes through a sale invoice line so that the names and the price follow the invoice's own rules.
// The count is not set here; enter carries it over from the line it replaces.
LabelsController::Line LabelsController::line(const S::ItemView &item, const QString &code) {
    const kit::InvoiceDraft::Line invoiceLine(item, code, {}, S::InvoiceKind::sale, false);
    Line made;
    made.itemId = invoiceLine.itemId;
    made.code = invoiceLine.code;
    made.name = invoiceLine.name;
    made.nameEn = invoiceLine.nameEn;
    made.sale = invoiceLine.sale;
    return made;
}

// Digits are made Latin and outer spaces cut, then one sign may be taken off. What is left must be
// digits alone: "+12" gives 12, while "-3", "+", "1.5", "+ 5" and empty text are refused. The
// digit check comes before toLongLong, which would accept a second sign. A number too long for 64
// bits leaves read false and is refused as well.
qint32 LabelsController::parseCount(const QString &typed) {
    QString text = kit::Digits::latin(typed).trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text.remove(0, 1);
    }
    bool digits = !text.isEmpty();
    for (const QChar c : std::as_const(text))
        digits = digits && c >= u'0' && c <= u'9';
    bool read = false;
    const qint64 value = digits ? text.toLongLong(&read) : 0;
    // The request carries the count in 32 bits: a larger one is refused as typed, never cut short.
    if (!read || negative || value < 1 || value > std::numeric_limits<qint32>::max())
        throw kit::ServerError(u"client.countInvalid"_s);
    return qint32(value);
}

QSize LabelsController::storedSize() {
    return {stored(widthKey, 50), stored(heightKey, 25)};
}

// Builds the order from the lines and the size as they stand and throws at the first bad count, so
// no partial order is returned. A cell still being typed is not included; commands() commits it
// beforehand.
S::LabelOrder LabelsController::order(bool isSign) const {
    S::LabelOrder made;
    for (const Line &one : lines) {
        if (!one.itemId)
            continue;
        // A count handed over by another screen that the request cannot carry is refused, not cut short.
        if (one.count < 1 || one.count > std::numeric_limits<qint32>::max())
            throw kit::ServerError(u"client.countInvalid"_s);
        made.lines.append({*one.itemId, one.code, qint32(one.count), kit::Amount::api(one.sale)});
    }
    made.isSign = isSign;
    made.widthMm = kit::Amount::api(kit::Decimal(size.width()));
    made.heightMm = kit::Amount::api(kit::Decimal(size.height()));
    return made;
}

QString LabelsController::screenTitle() const {
    return t(u"screen.labels");
}

bool LabelsController::hasItems() const {
    for (const Line &one : lines)
        if (one.itemId)
            return true;
    return false;
}

CommandList LabelsController::commands() {
    // The lambdas may run after the screen is closed, so they hold a guarded pointer and test it
    // at each call. None of them is a coroutine itself: they only pass on a task, so no captured
    // value has to outlive a wait.
    QPointer<LabelsController> self(this);
    const auto ready = [self] { return self && !self->isBusy && self->hasItems(); };
    const LabelOrderFunction wanted = [self](bool isSign) {
        return self ? self->order(isSign) : S::LabelOrder();
    };
    // The cell being typed is taken first; a refusal ends the command (the base has said why).
    const FileStep commitFirst = [self]() -> QCoro::Task<bool> {
        return self ? self->commitEdited() : notReady();
    };
    Command dropLine{.id = u"deleteLine"_s,
                     .icon = u"minus"_s,
                     .key = u"\b"_s,
                     .flags = commandModifier,
                     .also = functionKey(4)};
    dropLine.isEnabled = alwaysEnabled;
    dropLine.run = [self]() -> QCoro::Task<void> { return self ? self->deleteLine() : none(); };
    const Command close = closeCommand(this);
    return {labelsPrint(this, books, wanted, ready, commitFirst),
            labelsPreview(this, books, wanted, ready, commitFirst),
            signsPreview(this, books, wanted, ready, commitFirst),
            std::nullopt,
            dropLine,
            close};
}

ScreenController *LabelsController::freshCopy() {
    // What is typed into a count, a price or a size is taken first; a code is not looked up.
    takeTypedValue();
    // Only the lines are handed over. The copy reads its size from the settings, where
    // commitHeader stores it, and its constructor tidies the empty lines and fetches prices that
    // are still 0.
    return new LabelsController(books, lines);
}

QList<LineColumn> LabelsController::columns() const {
    return {LineColumn::code, LineColumn::name, LineColumn::quantity, LineColumn::sale};
}

QList<LineColumn> LabelsController::editableColumns() const {
    return {LineColumn::code, LineColumn::quantity, LineColumn::sale};
}

QString LabelsController::headerKey(LineColumn column) const {
    if (column == LineColumn::quantity)
        return u"label.count"_s;
    if (column == LineColumn::sale)
        return u"item.salePrice"_s;
    return u"item."_s + rawValue(column);
}

QString LabelsController::cellText(const Line &one, LineColumn column) const {
    switch (column) {
    case LineColumn::quantity:
        return QString::number(one.count);
    case LineColumn::sale:
        return kit::Amount::show(one.sale);
    default:
        return {};
    }
}

// The line is found by id, because rows may have moved or gone while the item was looked up; if it
// is gone, nothing happens. The count already typed is kept, but code, names, price and id are
// those of the new line.
QCoro::Task<void> LabelsController::enter(S::ItemView item, QString typed, QUuid id) {
    const std::optional<int> at = row(id);
    if (!at)
        co_return;
    Line made = line(item, kit::drafts::trimmedSpaces(typed));
    made.count = lines[*at].count;
    lines[*at] = made;
}

// Parsing comes before the assignment, so refused text leaves the line as it was. A code is not
// handled here, as it needs an item and goes through enter.
void LabelsController::setValue(const QString &typed, LineColumn column, int row) {
    Line &one = lines[row];
    if (column == LineColumn::sale) {
        const std::optional<kit::Decimal> value = kit::Amount::parse(typed);
        if (!value)
            throw kit::ServerError(u"client.amountInvalid"_s);
        one.sale = *value;
    } else if (column == LineColumn::quantity) {
        one.count = parseCount(typed);
    }
}

void LabelsController::commitHeader(QWidget *field) {
    if (field != widthField && field != heightField)
        return;
    // Parsed before anything is stored: a refused size changes neither the sheet nor the settings.
    // The cast holds because the check above lets only the two line edits through.
    const qint32 value = parseCount(static_cast<QLineEdit *>(field)->text());
    // Stored at once: the next sheet opens with this size.
    if (field == widthField) {
        size.setWidth(value);
        QSettings().setValue(widthKey, value);
    } else {
        size.setHeight(value);
        QSettings().setValue(heightKey, value);
    }
}

void LabelsController::showHeader(QWidget *field) {
    if (field == widthField)
        widthField->setText(QString::number(size.width()));
    else if (field == heightField)
        heightField->setText(QString::number(size.height()));
}

// Summed in 64 bits, since two counts near the 32-bit limit would already overflow an int. Counts
// of 3 and 2 with the empty last line show 5.
void LabelsController::showTotals() {
    qint64 sum = 0;
    for (const Line &one : lines)
        if (one.itemId)
            sum += one.count;
    labels->setText(QString::number(sum));
}

QCoro::Task<void> LabelsController::fillPrices() {
    QPointer<LabelsController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The loop walks a copy because the lines can be edited during each wait, which would upset a
    // loop over the live list. The shared pointer keeps the books alive even if the screen closes.
    const QList<Line> asStarted = lines;
    for (const Line &one : asStarted) {
        if (!one.sale.isZero() || !one.itemId)
            continue;
        std::optional<S::ItemView> item;
        try {
            item = co_await open->item(*one.itemId);
        } catch (...) {
            // The price stays 0; the user may type it.
        }
        if (!self)
            co_return;
        if (!item)
            continue;
        // Matched by identity: a line deleted or replaced meanwhile is left as it is.
        const std::optional<int> at = row(one.id);
        if (!at)
            continue;
        lines[*at].sale = line(*item, one.code).sale;
        refreshRow(*at);
    }
}

void LabelsController::showEvent(QShowEvent *event) {
    LinesController::showEvent(event);
    if (shownOnce)
        return;
    shownOnce = true;
    // Ready for a code at once: the last line's code cell takes the keys unless a size field has them.
    QPointer<LabelsController> self(this);
    // The zero timer runs once the current event is handled, so the focus is judged after the
    // window has settled it. Later shows leave the focus alone.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->window())
            return;
        QWidget *focused = self->window()->focusWidget();
        if (focused == self->widthField || focused == self->heightField)
            return;
        self->table->scrollToBottom();
        self->focusCell(LineColumn::code, self->lineCount() - 1);
    });
}

} // namespace ui
