/*
 * Keeps the prices agreed with one customer as editable lines that are loaded together and saved
 * together. A line without an itemId is the blank one for typing: loading and merge put it last,
 * and inputs leaves it out of what is sent. enter fills a line from an item, setValue changes its
 * price or discount, and merge folds in the prices of a file. isChanged is cleared by a load or a
 * successful save, and merge sets it.
 */
#include "AccountingUI/salesreports/CustomerPricesController.h"
#include "AccountingUI/framework/CloseCommand.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/Layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

CustomerPriceLine CustomerPriceLine::from(const S::CustomerPriceView &price) {
    CustomerPriceLine made;
    made.itemId = price.itemId;
    made.code = price.code;
    made.name = price.name;
    made.nameEn = price.nameEn;
    made.price = kit::Amount::api(price.price);
    made.sale = kit::Amount::api(price.salePrice);
    made.discount = kit::Discount(kit::Amount::api(price.discount), price.discountIsPercent);
    return made;
}

// A sale invoice line is built just to take over its id, code, names and price, so the customer's
// price starts at what such a line would offer. price and sale begin equal and no discount is set.
CustomerPriceLine CustomerPriceLine::from(const S::ItemView &item, const QString &code) {
    const kit::InvoiceDraft::Line invoiceLine(item, code, {}, S::InvoiceKind::sale, false);
    CustomerPriceLine made;
    made.itemId = invoiceLine.itemId;
    made.code = invoiceLine.code;
    made.name = invoiceLine.name;
    made.nameEn = invoiceLine.nameEn;
    made.price = invoiceLine.price;
    made.sale = invoiceLine.price;
    return made;
}

CustomerPricesController::CustomerPricesController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                   S::AccountInfo party, ItemFinder *finder, QWidget *parent)
    : LineListController(std::move(openBooks), finder, parent), account(std::move(party)) {
    hook({});
    layOutWithMessage(this, {makeTable()}, message);
    reloadTable();
}

// The sale price is for display and is not sent. Line order is kept, and the discount travels as a
// value with its percent flag, because 10 may mean an amount or a percentage.
QList<S::CustomerPriceInput> CustomerPricesController::inputs() const {
    QList<S::CustomerPriceInput> made;
    for (const Line &line : lines) {
        if (!line.itemId)
            continue;
        S::CustomerPriceInput input;
        input.itemId = *line.itemId;
        input.code = line.code;
        input.price = kit::Amount::api(line.price);
        input.discount = kit::Amount::api(line.discount.value);
        input.discountIsPercent = line.discount.isPercent;
        made.append(std::move(input));
    }
    return made;
}

void CustomerPricesController::merge(const QList<S::CustomerPriceView> &prices) {
    // Blank lines go first, so new prices follow directly after the real ones; a single blank line
    // is put back at the end.
    lines.removeIf([](const Line &line) { return !line.itemId; });
    for (const S::CustomerPriceView &price : prices) {
        Line made = Line::from(price);
        // A repeated item and code keeps the place of its first line and the values of its last.
        const auto same = std::find_if(lines.begin(), lines.end(), [&](const Line &line) {
            return line.itemId == made.itemId && line.code == made.code;
        });
        // Lines A 10 and B 20 merged with A 12, C 5 and A 13 become A 13, B 20, C 5. Lines the
        // file does not mention stay.
        if (same != lines.end())
            *same = std::move(made);
        else
            lines.append(std::move(made));
    }
    lines.append(Line());
    isChanged = true;
    reloadTable();
}

QString CustomerPricesController::unsavedQuestion() const {
    return t(u"customerPrice.unsaved");
}

QString CustomerPricesController::screenTitle() const {
    return t(u"screen.customerPrices") + u": "_s + t.name(account.nameAr, account.nameEn);
}

ScreenController *CustomerPricesController::freshCopy() {
    // A typed price or discount is taken first; a code is not, since it needs its lookup.
    takeTypedValue();
    auto *copy = new CustomerPricesController(books, account);
    // The lines and flags are copied instead of loaded again, which would lose unsaved edits. The
    // constructor has already drawn an empty table, hence the reload after them.
    copy->lines = lines;
    copy->isChanged = isChanged;
    copy->isEditing = isEditing;
    copy->isLoaded = isLoaded;
    copy->reloadTable();
    return copy;
}

CommandList CustomerPricesController::commands() {
    const std::function<bool()> files = filesReady();
    CommandList made = listCommands({customerPricesExcel(this, books, account.id, files),
                                     customerPricesPreview(this, books, account.id, files),
                                     customerPricesPrint(this, books, account.id, files)});
    made.append(closeCommand(this));
    return made;
}

QList<LineColumn> CustomerPricesController::columns() const {
    return {LineColumn::code, LineColumn::name, LineColumn::price, LineColumn::discount, LineColumn::sale};
}

QList<LineColumn> CustomerPricesController::editableColumns() const {
    return {LineColumn::code, LineColumn::price, LineColumn::discount};
}

QString CustomerPricesController::headerKey(LineColumn column) const {
    switch (column) {
    case LineColumn::price:
        return u"customerPrice.price"_s;
    case LineColumn::sale:
        return u"item.salePrice"_s;
    case LineColumn::discount:
        return u"invoice.discount"_s;
    default:
        // Any other column takes its key from its raw value, so a column added to columns() needs
        // a text under that key or a case of its own.
        return u"item."_s + rawValue(column);
    }
}

QString CustomerPricesController::cellText(const Line &line, LineColumn column) const {
    switch (column) {
    case LineColumn::price:
        return kit::Amount::show(line.price);
    case LineColumn::discount:
        return line.discount.shown();
    case LineColumn::sale:
        return kit::Amount::show(line.sale);
    default:
        return {};
    }
}

QCoro::Task<void> CustomerPricesController::enter(S::ItemView item, QString typed, QUuid id) {
    // The line is sought by id because rows may have moved or gone since the code was typed. If it
    // is gone, the item is dropped without an error.
    const std::optional<int> at = row(id);
    if (!at)
        co_return;
    Line made = Line::from(item, kit::drafts::trimmedSpaces(typed));
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].id != id && lines[i].itemId == made.itemId && lines[i].code == made.code)
            throw kit::ServerError(u"client.itemTwice"_s, {{u"line"_s, QString::number(i + 1)}});
    lines[*at] = std::move(made);
}

// Each check comes before its assignment, so a refused value leaves the line as it was. row must
// be a valid index into lines.
void CustomerPricesController::setValue(const QString &typed, LineColumn column, int row) {
    Line &line = lines[row];
    if (column == LineColumn::discount) {
        const std::optional<kit::Discount> discount = kit::Discount::fromTyped(typed);
        // A discount may use up the price but not exceed it: on a price of 50, an amount of 50
        // passes and 51 is refused.
        if (!discount || line.price < discount->of(line.price))
            throw kit::ServerError(u"invoice.discountInvalid"_s);
        line.discount = *discount;
    } else if (column == LineColumn::price) {
        const std::optional<kit::Decimal> price = kit::Amount::parse(typed);
        if (!price)
            throw kit::ServerError(u"client.amountInvalid"_s);
        // The discount already on the line is checked against the new price. With a fixed discount
        // of 30, a price of 30 passes and 20 is refused, so the discount has to be lowered first.
        if (*price < line.discount.of(*price))
            throw kit::ServerError(u"invoice.discountInvalid"_s);
        line.price = *price;
    }
}

QCoro::Task<void> CustomerPricesController::loading() {
    QPointer<CustomerPricesController> self(this);
    // This copy keeps the books alive until the request ends, even if the controller is destroyed
    // meanwhile.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    QList<S::CustomerPriceView> prices = co_await open->customerPrices(account.id);
    if (!self)
        co_return;
    // The list is built aside after the reply has arrived. A failed request throws at the wait
    // above, so the old lines and flags stay untouched.
    QList<Line> made;
    made.reserve(prices.size() + 1);
    for (const S::CustomerPriceView &price : std::as_const(prices))
        made.append(Line::from(price));
    made.append(Line());
    lines = std::move(made);
    isLoaded = true;
    isChanged = false;
    // Without this right the prices are shown but cannot be edited.
    isEditing = books->can(u"sales.manage"_s);
    reloadTable();
}

SavedLinesController::Job CustomerPricesController::saving() {
    // The prices are gathered when the job runs, not when it is made, and the job needs this
    // controller alive at that moment.
    return [this] { return sending(); };
}

QCoro::Task<void> CustomerPricesController::sending() {
    QPointer<CustomerPricesController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // A snapshot of the lines, taken before the wait. If saving fails, the exception passes over
    // the reset below and the list still counts as changed.
    QList<S::CustomerPriceInput> prices = inputs();
    co_await open->saveCustomerPrices(account.id, std::move(prices));
    if (self)
        isChanged = false;
}

} // namespace ui
