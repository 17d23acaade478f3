/*
 * Drives the lines screen base with an in-memory draft and a finder that needs no server. A typed
 * or clicked code goes through lookUp, which pauses and then yields a catalogue item; enter puts
 * that item into the line with the given id, and setValue writes the other typed cells. The table
 * reads everything back through text, so the draft is the one place where line values live.
 */
#include "ui/LinesSupport.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace ui_testing {

S::ItemView catalogueItem(const QString &id, const QString &code, const QString &name, const QString &price) {
    S::ItemView item;
    item.id = id;
    item.card.code = code;
    item.card.name = name;
    item.card.nameEn = name;
    item.card.prices.sale = price;
    return item;
}

// Each map key must equal its item's card.code, because the popup offers card.code and lookUp
// searches by key. The ids differ from the codes ("i12" for "12"), so a test can tell which of the
// two was stored.
SlowFinder::SlowFinder()
    : items{
          {QStringLiteral("12"), catalogueItem(QStringLiteral("i12"), QStringLiteral("12"),
                                               QStringLiteral("زيت زيتون ١ لتر"), QStringLiteral("4.5"))},
          {QStringLiteral("34"), catalogueItem(QStringLiteral("i34"), QStringLiteral("34"),
                                               QStringLiteral("Olive soap"), QStringLiteral("1.25"))},
      } {}

SlowFinder::~SlowFinder() = default;

void SlowFinder::textChanged(QLineEdit *field) {
    ui::ItemFinder::textChanged(field);
    if (field->text().trimmed().isEmpty())
        return;
    QList<ui::Choice> choices;
    for (const S::ItemView &item : items)
        choices.append({item.id, item.card.code, item.card.name, {}});
    popup->show(choices, {}, field);
}

QCoro::Task<S::ItemView> SlowFinder::lookUp(QPointer<QLineEdit>, QString text) {
    // The clicked choice is read before cancel() and wins over the typed text: with "o" typed and
    // the soap clicked, the code is "34".
    const std::optional<ui::Choice> clicked = isClicked ? popup->chosen() : std::nullopt;
    cancel();
    const QString code = clicked ? clicked->code : kit::Digits::latin(text).trimmed();
    asked.append(code);
    // Overlapping lookups show up here: a second one starting during the pause would raise
    // mostRunning to 2.
    mostRunning = std::max(mostRunning, ++running);
    // The finder can be deleted during the pause, so no member may be touched after co_await until
    // this pointer has been checked.
    QPointer<SlowFinder> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(pauseMs));
    if (!self) // the screen closed meanwhile
        throw kit::ServerError(QStringLiteral("item.unknown"));
    // Counted down before the code is checked, so a lookup that fails with an unknown code also
    // counts as finished.
    --running;
    if (!items.contains(code))
        throw kit::ServerError(QStringLiteral("item.unknown"), {{QStringLiteral("code"), code}});
    co_return items.value(code);
}

// The base gets at this class's overrides only from the constructor body on, so the table is made
// and loaded here, when draft and the fields already exist.
InvoiceLines::InvoiceLines(std::shared_ptr<kit::CompanyBooks> books, SlowFinder *finder)
    : LinesController(std::move(books), finder), slow(finder) {
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(reference);
    layout->addWidget(makeTable());
    layout->addWidget(notes);
    layout->addWidget(message);
    hook({reference, notes});
    isEditing = true;
    reloadTable();
    ui::applyLayoutDirection(this);
}

InvoiceLines::~InvoiceLines() = default;

// The copy gets its own finder with the same catalogue, so its counters start at zero. The draft
// is copied; quickSale, skipped and committedReference keep their defaults.
ui::ScreenController *InvoiceLines::freshCopy() {
    auto *finder = new SlowFinder;
    finder->items = slow->items;
    auto *copy = new InvoiceLines(books, finder);
    copy->draft = draft;
    return copy;
}

QList<InvoiceLines::C> InvoiceLines::columns() const {
    return {C::line, C::code, C::name, C::unit, C::quantity, C::price, C::discount, C::total};
}
QList<InvoiceLines::C> InvoiceLines::editableColumns() const {
    return {C::code, C::quantity, C::price, C::discount};
}
QList<QWidget *> InvoiceLines::headerFields() const {
    return {reference};
}
QList<QWidget *> InvoiceLines::extraHeaderFields() const {
    return {notes};
}
int InvoiceLines::lineCount() const {
    return int(draft.lines.size());
}
bool InvoiceLines::returnGoesToNextLine() const {
    return quickSale;
}
// With skipped unset the comparison is false for every column, so nothing is skipped.
bool InvoiceLines::skipsColumn(C column, int) const {
    return column == skipped;
}

QString InvoiceLines::text(C column, int row) const {
    const kit::InvoiceDraft::Line &line = draft.lines.at(row);
    // An empty line shows blanks rather than zero amounts. For a filled one, 3 at 4.500 totals
    // 13.500, and a 10% discount makes it 12.150.
    const bool empty = line.isEmpty();
    switch (column) {
    case C::line:
        return QString::number(row + 1);
    case C::code:
        return line.code;
    case C::name:
        return line.name;
    case C::unit:
        return line.unit;
    case C::quantity:
        return empty ? QString() : kit::Amount::show(line.quantity);
    case C::price:
        return empty ? QString() : kit::Amount::show(line.price);
    case C::discount:
        return line.discount.shown();
    case C::total:
        return empty ? QString() : kit::Amount::show(line.total());
    default:
        return {};
    }
}

ui::LineIdentity InvoiceLines::lineID(int row) const {
    const kit::InvoiceDraft::Line &line = draft.lines.at(row);
    return {line.id, line.itemId, line.code};
}
void InvoiceLines::appendLine() {
    draft.lines.append(kit::InvoiceDraft::Line());
}
void InvoiceLines::clearLine(int row) {
    kit::InvoiceDraft::Line empty;
    // The id survives the clearing, so the row can still be found by it.
    empty.id = draft.lines[row].id;
    draft.lines[row] = empty;
}
void InvoiceLines::removeLine(int row) {
    draft.lines.removeAt(row);
}

QCoro::Task<void> InvoiceLines::enter(S::ItemView item, QString typed, QUuid id) {
    // The row is searched by id because lines can move or go while a lookup pauses; if the line is
    // gone, the item is dropped.
    const std::optional<int> at = row(id);
    if (!at)
        co_return;
    // The line is built anew with quantity 1, so a quantity or discount entered for the previous
    // item does not carry over.
    kit::InvoiceDraft::Line line(item, typed, {}, draft.kind, draft.isWholesale);
    line.id = id;
    line.quantity = kit::Decimal(1);
    draft.lines[*at] = line;
}

void InvoiceLines::setValue(const QString &typed, C column, int row) {
    kit::InvoiceDraft::Line &line = draft.lines[row];
    if (column == C::discount) {
        // Parsed apart from the amounts because a discount may be a percentage such as "10%".
        // Either parser's refusal throws before the line is changed, so the draft keeps its old
        // value.
        const std::optional<kit::Discount> discount = kit::Discount::fromTyped(typed);
        if (!discount)
            throw kit::ServerError(QStringLiteral("client.amountInvalid"));
        line.discount = *discount;
        return;
    }
    const std::optional<kit::Decimal> value = kit::Amount::parse(typed);
    if (!value)
        throw kit::ServerError(QStringLiteral("client.amountInvalid"));
    // Any column other than discount and quantity ends up as a typed price, so code must not be
    // passed here.
    if (column == C::quantity)
        line.quantity = *value;
    else
        line.typed(*value);
}

void InvoiceLines::commitHeader(QWidget *field) {
    if (field == reference)
        committedReference = reference->text();
}

} // namespace ui_testing
