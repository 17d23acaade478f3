// The order draft: a saved order read back, its checks by kind, the record the server takes, and the
// invoice it becomes.
#include "AccountingKit/drafts/OrderDraft.h"

#include "DraftsFixture.h"

using namespace drafts_testing;
using namespace Qt::Literals::StringLiterals;
using kit::InvoiceDraft;
using kit::OrderDraft;

namespace {

// Builds a line from texts. The code is the id in upper case, so "a" gives "A", which the expected
// wire record relies on. Bonus, tax, sale price, notes and expiry stay as a new line has them, for
// a test to set itself.
InvoiceDraft::Line goods(const char *itemId, const char *quantity, const char *price) {
    InvoiceDraft::Line line;
    line.itemId = QString::fromLatin1(itemId);
    line.code = line.itemId->toUpper();
    line.quantity = dec(quantity);
    line.price = dec(price);
    return line;
}

// The date and the request id are fixed so that a whole record can be compared text for text.
// Without a store the draft holds none, which a quotation accepts and a delivery refuses.
OrderDraft order(S::OrderKind kind, QList<InvoiceDraft::Line> lines, bool withStore = true) {
    OrderDraft draft(kind, day("2024-08-01"), withStore ? std::optional(store("s1")) : std::nullopt);
    draft.goods.lines = std::move(lines);
    draft.goods.requestId = u"REQ"_s;
    return draft;
}

// A line as the server saves it, with its amounts as texts. The price comes from the caller and
// the sale price is fixed at 9, so the two can be told apart when an order becomes an invoice.
S::OrderLineView savedLine(const char *itemId, const char *price, bool taxBySale = false) {
    S::OrderLineView line;
    line.itemId = QString::fromLatin1(itemId);
    line.code = line.itemId.toUpper();
    line.quantity = u"2"_s;
    line.bonus = u"0"_s;
    line.price = QString::fromLatin1(price);
    line.taxPercent = u"16"_s;
    line.purchasePrice = u"3"_s;
    line.salePrice = u"9"_s;
    line.taxBySalePrice = taxBySale;
    line.expiresOn = u"2025-02-30"_s; // not a day
    line.notes = u"n"_s;
    line.available = u"4"_s;
    return line;
}

TEST(OrderDraftTest, ChecksByKind) {
    // The same two lines serve several kinds: a supplier order drops the line with quantity 0,
    // while a quotation refuses it.
    const QList<InvoiceDraft::Line> zeroThenThree = {goods("a", "0", "1"), goods("b", "3", "1")};
    const OrderDraft supplier = order(S::OrderKind::supplierOrder, zeroThenThree);
    EXPECT_EQ(supplier.input().lines.size(), 1); // what is not ordered is left out
    struct Row {
        const char *name;
        OrderDraft draft;
        QString code;
        QMap<QString, QString> args;
    };
    // This draft also lacks a store and lines, each of which has an error of its own, so getting
    // the date's error shows that the date is checked first.
    OrderDraft undated = order(S::OrderKind::delivery, {}, false);
    undated.goods.date.reset();
    // Each row pairs a draft with the one error expected, so the rows fix the order of the checks
    // too. The missing store is reported although the first line has quantity 0. The line number
    // in the arguments counts from 1. An untouched line is dropped before quantities are checked,
    // which is why it ends as no lines and not as a bad quantity.
    const std::vector<Row> rows = {
        {"no date first", undated, u"client.dateInvalid"_s, {}},
        {"a delivery needs its store",
         order(S::OrderKind::delivery, zeroThenThree, false),
         u"invoice.storeUnknown"_s,
         {}},
        {"a quotation refuses an empty quantity",
         order(S::OrderKind::quotation, zeroThenThree, false),
         u"invoice.quantityInvalid"_s,
         {{u"line"_s, u"1"_s}}},
        {"a supplier order with nothing ordered",
         order(S::OrderKind::supplierOrder, {goods("a", "0", "1")}),
         u"invoice.noLines"_s,
         {}},
        {"only an empty line",
         order(S::OrderKind::quotation, {InvoiceDraft::Line()}),
         u"invoice.noLines"_s,
         {}},
    };
    for (const Row &row : rows) {
        const kit::ServerError error = raised([&] { row.draft.input(); });
        EXPECT_EQ(error.code, row.code) << row.name;
        EXPECT_EQ(error.args, row.args) << row.name;
    }
}

TEST(OrderDraftTest, InputRecord) {
    // A quotation takes quantity 0 here because the line has a bonus of 2; the same quantity
    // without a bonus is refused in ChecksByKind.
    InvoiceDraft::Line bonusOnly = goods("a", "0", "2.5");
    bonusOnly.bonus = dec("2");
    bonusOnly.expiresOn = day("2025-01-31");
    bonusOnly.notes = u"  fragile "_s;
    OrderDraft draft = order(S::OrderKind::quotation, {InvoiceDraft::Line(), bonusOnly}, false);
    draft.attention = u"  Mr Karim "_s;
    // A subject of spaces alone is left out of the record, while the spaces around the attention
    // and the notes are trimmed off.
    draft.subject = u"   "_s;
    draft.validity = u"30 days"_s;
    draft.goods.party = account("p");
    draft.goods.taxPercent = dec("16");
    draft.goods.discount = kit::Discount(dec("5"), true);
    draft.goods.number = 3;
    draft.invoiceId = u"inv"_s;
    // The untouched first line is gone, and no store is written since the draft has none. Payment
    // mode, tax treatment and the line's own tax of 0 were not set above: they come from the draft
    // and the line as built.
    expectWire(draft.input(), R"({
        "date": "2024-08-01",
        "lines": [{"itemId": "a", "quantity": "0", "price": "2.5", "code": "A", "bonus": "2",
                   "taxPercent": "0", "expiresOn": "2025-01-31", "notes": "fragile"}],
        "number": 3, "paymentMode": "cash", "partyAccountId": "p", "attention": "Mr Karim", "tax": "taxed",
        "taxPercent": "16", "pricesIncludeTax": false, "discount": "5", "discountIsPercent": true,
        "validity": "30 days", "invoiceId": "inv", "clientRequestId": "REQ"})");
}

// The two lines differ in the flag for tax by sale price, off for "a" and on for "b", so a flag
// given to the wrong line shows up.
S::OrderView savedDelivery() {
    S::OrderView view;
    view.id = u"ord1"_s;
    view.kind = S::OrderKind::delivery;
    view.date = u"2024-08-01"_s;
    view.number = 9;
    view.storeId = u"s1"_s;
    view.party = S::AccountName{u"p"_s, u"1"_s, u"عميل"_s, std::nullopt};
    view.taxTreatment = S::TaxTreatment::exempt;
    view.discount = u"4"_s;
    view.attention = u"A"_s;
    view.lines = {savedLine("a", "5"), savedLine("b", "6", true)};
    return view;
}

TEST(OrderDraftTest, DraftOfASavedOrder) {
    // The view names its store only by id; the store itself comes from the list passed beside it.
    const OrderDraft draft(savedDelivery(), {store("s1")}, {}, {});
    EXPECT_EQ(draft.goods.kind, S::InvoiceKind::sale);
    EXPECT_EQ(draft.goods.number, 9);
    EXPECT_EQ(draft.goods.store, store("s1"));
    EXPECT_EQ(draft.goods.treatment, S::TaxTreatment::exempt);
    EXPECT_EQ(draft.goods.discount, kit::Discount(dec("4")));
    EXPECT_EQ(draft.attention, u"A"_s);
    ASSERT_EQ(draft.goods.lines.size(), 2);
    const InvoiceDraft::Line &line = draft.goods.lines[0];
    EXPECT_EQ(line.price, dec("5"));
    EXPECT_EQ(line.sale, dec("9"));
    EXPECT_EQ(line.notes, u"n"_s);
    EXPECT_EQ(line.available, dec("4"));
    // The saved text 2025-02-30 names no real day, so the line is read with no expiry and the
    // order still opens.
    EXPECT_FALSE(line.expiresOn.has_value());
    EXPECT_FALSE(draft.goods.lines[1].isTaxedBySale); // the saved flag waits for the invoice
    EXPECT_FALSE(draft.isEmpty());
    EXPECT_TRUE(OrderDraft(S::OrderKind::supplierOrder, std::nullopt, std::nullopt).isEmpty());
    EXPECT_EQ(OrderDraft(S::OrderKind::supplierOrder, std::nullopt, std::nullopt).goods.kind,
              S::InvoiceKind::purchase);
}

// The shown draft has a line typed after the save, and lists the saved lines in another order.
TEST(OrderDraftTest, InvoiceOfAnOrderKeepsEveryShownLineWithItsOwnSavedFlags) {
    const S::OrderView view = savedDelivery();
    OrderDraft shown(view, {store("s1")}, {}, {});
    // The shown order becomes b, untouched, a, c. Taking the saved flags by position would give
    // "b" the flag of "a", which is off.
    shown.goods.lines = {shown.goods.lines[1], InvoiceDraft::Line(), shown.goods.lines[0],
                         goods("c", "1", "2")};
    // Price 2 and sale price 2.5 differ, so the loop below can tell which one the invoice took for
    // a line that was not in the saved order.
    shown.goods.lines[3].sale = dec("2.5");

    const InvoiceDraft invoice = OrderDraft::invoice(view, shown, day("2024-08-02"));
    EXPECT_EQ(invoice.orderId, u"ord1"_s);
    EXPECT_EQ(invoice.kind, S::InvoiceKind::sale);
    EXPECT_TRUE(invoice.remembersPrices);
    EXPECT_EQ(invoice.party, shown.goods.party);
    EXPECT_EQ(invoice.discount, shown.goods.discount);
    // The order's own number, 9, is not handed on, and the invoice gets a request id of its own,
    // so the two documents do not share one.
    EXPECT_FALSE(invoice.number.has_value());
    EXPECT_NE(invoice.requestId, shown.goods.requestId);
    // Four lines are shown and three arrive: the untouched one is dropped and the others keep the
    // shown order.
    ASSERT_EQ(invoice.lines.size(), 3);
    EXPECT_EQ(invoice.lines[0].itemId, u"b"_s);
    EXPECT_TRUE(invoice.lines[0].isTaxedBySale);
    EXPECT_EQ(invoice.lines[0].id, shown.goods.lines[0].id);
    EXPECT_EQ(invoice.lines[1].itemId, u"a"_s);
    EXPECT_FALSE(invoice.lines[1].isTaxedBySale);
    EXPECT_EQ(invoice.lines[2].itemId, u"c"_s);
    for (const InvoiceDraft::Line &line : invoice.lines) {
        EXPECT_EQ(line.price, line.sale); // a delivery sells at the sale price
        EXPECT_TRUE(line.notes.isEmpty());
        EXPECT_FALSE(line.available.has_value());
    }

    // Only the kind changes, so the price must follow from it: line "b" keeps its 6, where the
    // delivery took the sale price of 9.
    S::OrderView quotation = view;
    quotation.kind = S::OrderKind::quotation;
    EXPECT_EQ(OrderDraft::invoice(quotation, shown, std::nullopt).lines[0].price, dec("6"));
}

} // namespace
