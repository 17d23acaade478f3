// The stock voucher draft: lines of a picked item and of a count, sums, its checks and record, and the
// documents made from listed rows, goods, invoices and orders.
#include "AccountingKit/drafts/StockDraft.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/drafts/OrderDraft.h"

#include "DraftsFixture.h"

using namespace drafts_testing;
using namespace Qt::Literals::StringLiterals;
using kit::InvoiceDraft;
using kit::StockDraft;

namespace {

// Builds a voucher line from short texts. The code is the item id in capitals, so "a" gives "A",
// which the expected records rely on; bonus, tax, on hand and counted quantity keep the line's own
// defaults.
StockDraft::Line goods(const char *itemId, const char *quantity, const char *cost, const char *sale = "0") {
    StockDraft::Line line;
    line.itemId = QString::fromLatin1(itemId);
    // Reads the id back through the optional, so the id has to be set first.
    line.code = line.itemId->toUpper();
    line.quantity = dec(quantity);
    line.cost = dec(cost);
    line.sale = dec(sale);
    return line;
}

// A draft that passes the checks on date and store by default: tests take away or add what they
// need.
StockDraft voucher(S::StockVoucherKind kind, QList<StockDraft::Line> lines) {
    StockDraft draft(kind, day("2024-09-01"), store("s1"));
    draft.lines = std::move(lines);
    // A fixed request id, so that the whole record made by input() can be compared as text.
    draft.requestId = u"REQ"_s;
    return draft;
}

// A listed row whose only variable parts are the item and the quantity available. The purchase
// price is 2, which shows up as the cost of the lines made from it.
S::StockRow row(const char *itemId, const char *available) {
    S::StockRow row;
    row.itemId = QString::fromLatin1(itemId);
    row.code = row.itemId.toUpper();
    row.purchasePrice = u"2"_s;
    row.salePrice = u"3"_s;
    row.taxPercent = u"16"_s;
    row.available = QString::fromLatin1(available);
    return row;
}

// A line made from a picked item depends on the code that was typed: the item's own code means one
// piece, a pack's barcode means the pieces of that pack, with prices to match.
TEST(StockDraftTest, LineOfAPickedItemAndCounting) {
    S::ItemView item;
    item.id = u"i1"_s;
    item.card.code = u"A"_s;
    item.card.prices.purchase = u"0.75"_s;
    item.card.prices.sale = u"1.5"_s;
    item.card.prices.taxPercent = u"16"_s;
    // The barcode stands for six pieces and at first has no sale price of its own.
    S::ItemCodeInfo pack{S::ItemCodeKind::barcode, u"012"_s};
    pack.quantity = u"6"_s;
    item.codes = {pack};
    // The typed code is 012 in Arabic digits and still finds the barcode, leading zero included.
    // The unit prices are multiplied by 6: sale 1.5 x 6 = 9, cost 0.75 x 6 = 4.5, and with 16
    // percent tax 4.5 x 1.16 = 5.22.
    const StockDraft::Line six(item, u"\u0660\u0661\u0662"_s, {});
    EXPECT_EQ(six.pieces, dec("6"));
    EXPECT_EQ(six.sale, dec("9"));
    EXPECT_EQ(six.cost, dec("4.5"));
    EXPECT_EQ(six.costWithTax(), dec("5.22"));
    // A sale price on the barcode is the price of the whole pack: the line takes 8 as it stands
    // and doesn't multiply it by 6.
    item.codes[0].salePrice = u"8"_s;
    EXPECT_EQ(StockDraft::Line(item, u"012"_s, {}).sale, dec("8"));
    EXPECT_EQ(StockDraft::Line(item, u"A"_s, {}).pieces, dec("1"));

    // count() turns a counted quantity into the difference to post: counted minus on hand minus
    // bonus. That gives 7 - 5 = 2 and, with a bonus of 3, 7 - 5 - 3 = -1. The test calls it again
    // after each change of on hand or bonus.
    StockDraft::Line counted = goods("a", "0", "1");
    counted.count(dec("7"));
    EXPECT_EQ(counted.quantity, kit::Decimal(0)); // nothing on hand to count against
    counted.onHand = dec("5");
    counted.count(dec("7"));
    EXPECT_EQ(counted.quantity, dec("2"));
    counted.bonus = dec("3");
    counted.count(dec("7"));
    EXPECT_EQ(counted.quantity, dec("-1"));
    // Clearing the count takes the difference back to zero, so -1 doesn't linger.
    counted.count(std::nullopt);
    EXPECT_EQ(counted.quantity, kit::Decimal(0));
}

// Totals and tax are computed from the cost or from the sale price, as the draft's valuation says.
TEST(StockDraftTest, SumsFollowTheValuation) {
    // The figures force rounding: 3 x 0.3333 is 0.9999, which has to come out as 1, with 15
    // percent tax of 0.15. The tax of 0.225 on the sale value of 1.5 shows that three decimals are
    // kept.
    StockDraft::Line line = goods("a", "3", "0.3333", "0.5");
    line.taxPercent = dec("15");
    // The blank second line must add nothing to the sums or to the quantity.
    StockDraft draft = voucher(S::StockVoucherKind::out, {line, StockDraft::Line()});
    EXPECT_EQ(draft.total(), dec("1"));
    EXPECT_EQ(draft.tax(), dec("0.15"));
    draft.valuation = S::StockValuation::sale;
    EXPECT_EQ(draft.total(), dec("1.5"));
    EXPECT_EQ(draft.tax(), dec("0.225"));
    EXPECT_EQ(draft.quantity(), dec("3"));
    EXPECT_EQ(draft.other(draft.lines[0]), std::nullopt);
    EXPECT_FALSE(draft.isEmpty());
    // A draft with no date, store or lines counts as empty, whatever its kind is here.
    EXPECT_TRUE(StockDraft(S::StockVoucherKind::count, std::nullopt, std::nullopt).isEmpty());
}

// input() checks the draft before making its record and raises the first check that fails, so the
// order of the checks is part of what is tested.
TEST(StockDraftTest, ValidationRaisesTheFirstFailedCheck) {
    // This draft lacks a date, a store and lines at once, yet only the date may be reported.
    StockDraft undated = voucher(S::StockVoucherKind::_in, {});
    undated.date.reset();
    undated.store.reset();
    StockDraft noStore = voucher(S::StockVoucherKind::_in, {goods("a", "1", "1")});
    noStore.store.reset();
    // voucher() already uses s1 as the source store, so naming it again as the target makes the
    // transfer go nowhere.
    StockDraft sameStore = voucher(S::StockVoucherKind::transfer, {goods("a", "1", "1")});
    sameStore.toStore = store("s1");
    struct Row {
        const char *name;
        StockDraft draft;
        QString code;
        QMap<QString, QString> args;
    };
    const std::vector<Row> rows = {
        {"no date first", undated, u"client.dateInvalid"_s, {}},
        {"no store", noStore, u"stock.storeUnknown"_s, {}},
        {"transfer to nowhere",
         voucher(S::StockVoucherKind::transfer, {goods("a", "1", "1")}),
         u"stock.secondStoreRequired"_s,
         {}},
        {"transfer to itself", sameStore, u"stock.sameStore"_s, {}},
        {"second line without quantity",
         voucher(S::StockVoucherKind::out, {StockDraft::Line(), goods("a", "0", "1")}),
         u"stock.quantityInvalid"_s,
         {{u"line"_s, u"2"_s}}},
        {"only the empty line",
         voucher(S::StockVoucherKind::out, {StockDraft::Line()}),
         u"stock.noLines"_s,
         {}},
    };
    for (const Row &row : rows) {
        const kit::ServerError error = raised([&] { row.draft.input(); });
        EXPECT_EQ(error.code, row.code) << row.name;
        // The arguments are compared for every row, so an error carrying arguments it shouldn't
        // have fails too.
        EXPECT_EQ(error.args, row.args) << row.name;
    }
}

// The two records show which optional fields are written. The bonus goes out as "0" even when it
// was never set, while the counted quantity, number, party and order appear only when the draft
// has them.
TEST(StockDraftTest, InputRecords) {
    StockDraft::Line counted = goods("a", "-2", "1.5", "2");
    counted.actual = dec("3");
    StockDraft count = voucher(S::StockVoucherKind::count, {counted});
    count.toStore = store("s2"); // only a transfer sends it
    // The spaces around real notes are kept as typed; the transfer below has notes of spaces
    // alone, and those are left out.
    count.notes = u" as counted "_s;
    count.party = account("p");
    expectWire(count.input(), R"({
        "date": "2024-09-01", "storeId": "s1",
        "lines": [{"itemId": "a", "quantity": "-2", "costPrice": "1.5", "salePrice": "2", "code": "A",
                   "bonus": "0", "actual": "3"}],
        "partyAccountId": "p", "valuation": "purchase", "notes": " as counted ", "clientRequestId": "REQ"})");

    StockDraft transfer = voucher(S::StockVoucherKind::transfer, {goods("a", "1", "1")});
    transfer.toStore = store("s2");
    transfer.notes = u"  "_s;
    // An explicit number is written as a JSON number, unlike quantities and prices, which are
    // texts.
    transfer.number = 8;
    transfer.orderId = u"o"_s;
    expectWire(transfer.input(), R"({
        "date": "2024-09-01", "storeId": "s1",
        "lines": [{"itemId": "a", "quantity": "1", "costPrice": "1", "salePrice": "0", "code": "A",
                   "bonus": "0"}],
        "number": 8, "toStoreId": "s2", "valuation": "purchase", "orderId": "o", "clientRequestId": "REQ"})");
}

// Opening a saved voucher goes the other way: store ids are looked up in the list passed in, and
// amounts are parsed from text.
TEST(StockDraftTest, DraftOfASavedVoucher) {
    S::StockLineView saved;
    saved.itemId = u"a"_s;
    // A saved line has no on hand quantity, so it is worked back from the count. With 4 counted, a
    // bonus of 1 and a difference of -1 it must be 4, and count() on those values would give -1
    // again.
    saved.quantity = u"-1"_s;
    saved.bonus = u"1"_s;
    saved.actual = u"4"_s;
    saved.costPrice = u"2"_s;
    saved.salePrice = u"3"_s;
    saved.taxPercent = u"16"_s;
    S::StockVoucherView view;
    view.kind = S::StockVoucherKind::transfer;
    view.date = u"2024-09-01"_s;
    view.number = 4;
    view.storeId = u"s1"_s;
    // This store isn't in the list given to the draft, so the target stays empty and opening the
    // voucher doesn't fail.
    view.toStoreId = u"s9"_s;
    view.valuation = S::StockValuation::sale;
    view.lines = {saved};
    const StockDraft draft(view, {store("s1")}, {}, {});
    EXPECT_EQ(draft.store, store("s1"));
    EXPECT_FALSE(draft.toStore.has_value());
    EXPECT_EQ(draft.valuation, S::StockValuation::sale);
    ASSERT_EQ(draft.lines.size(), 1);
    EXPECT_EQ(draft.lines[0].onHand, dec("4")); // 4 − 1 − (−1)
    EXPECT_EQ(draft.lines[0].actual, dec("4"));
}

// The kind decides what becomes of rows without stock. An out voucher drops them and refuses when
// none is left, an in voucher keeps them with quantity 0, and a count takes them as something to
// correct.
TEST(StockDraftTest, ListedRowsAndGoods) {
    EXPECT_EQ(raised([] {
                  StockDraft({row("a", "0"), row("b", "-1")}, S::StockVoucherKind::out, {}, {});
              }),
              kit::ServerError(u"client.nothingAvailable"_s));
    const StockDraft in({row("a", "0"), row("b", "-1")}, S::StockVoucherKind::_in, {}, {});
    EXPECT_EQ(in.lines.size(), 2);
    EXPECT_EQ(in.lines[0].quantity, kit::Decimal(0));

    // Of 1500 rows 900 get stock. The index i x 1500 / 900 grows by more than 1 per step and ends
    // at 1498, so it never hits a row twice. The list is longer than the limit of 1000, yet it
    // passes because the limit applies to the rows that remain.
    QList<S::StockRow> many(1500, row("a", "0"));
    for (qsizetype i = 0; i < 900; ++i)
        many[i * 1500 / 900].available = u"2"_s;
    const StockDraft out(many, S::StockVoucherKind::out, {}, {});
    EXPECT_EQ(out.lines.size(), 900);
    EXPECT_EQ(out.lines[0].quantity, dec("2"));
    EXPECT_EQ(out.lines[0].cost, dec("2"));
    // Here all 1001 rows have stock, one more than allowed.
    EXPECT_EQ(
        raised([] { StockDraft(QList<S::StockRow>(1001, row("a", "1")), S::StockVoucherKind::out, {}, {}); }),
        kit::ServerError(u"invoice.tooManyRows"_s, {{u"max"_s, u"1000"_s}}));

    // A negative balance can't be counted, so the counted quantity starts at 0 while on hand stays
    // -4, and the difference is 0 - (-4) = 4. Row b, with 3 on hand, starts with no difference.
    const StockDraft count({row("a", "-4"), row("b", "3")}, S::StockVoucherKind::count, {}, {});
    EXPECT_EQ(count.lines[0].actual, kit::Decimal(0));
    EXPECT_EQ(count.lines[0].onHand, dec("-4"));
    EXPECT_EQ(count.lines[0].quantity, dec("4"));
    EXPECT_EQ(count.lines[1].quantity, kit::Decimal(0));

    // Filled by position; the last value is the stored flag. The checks below look for the unit
    // box, the bonus 1 and the cost 4.
    S::ReportedGood stored{u"a"_s, u"A"_s, u"n"_s, std::nullopt, u"box"_s, u"2"_s, u"1"_s,
                           u"9"_s, u"1"_s, u"4"_s, u"6"_s,       u"16"_s,  true};
    // The service stands first in the list, so dropping it is seen in the single line that
    // remains.
    S::ReportedGood service = stored;
    service.isStored = false;
    const StockDraft fromGoods({service, stored}, S::StockVoucherKind::out, {}, {});
    ASSERT_EQ(fromGoods.lines.size(), 1);
    EXPECT_EQ(fromGoods.lines[0].cost, dec("4"));
    EXPECT_EQ(fromGoods.lines[0].bonus, dec("1"));
    EXPECT_EQ(fromGoods.lines[0].unit, u"box"_s);
}

// An out voucher becomes a sale and an in voucher a sale return; a transfer has no invoice.
TEST(StockDraftTest, InvoicesFromVouchers) {
    StockDraft::Line line = goods("a", "2", "1", "5");
    line.actual = dec("9");
    // The blank line in front must not reach the invoice, which ends up with one line.
    StockDraft out = voucher(S::StockVoucherKind::out, {StockDraft::Line(), line});
    out.party = account("p");
    std::optional<InvoiceDraft> invoice = out.invoice(u"v1"_s, day("2024-09-02"));
    ASSERT_TRUE(invoice.has_value());
    EXPECT_EQ(invoice->kind, S::InvoiceKind::sale);
    EXPECT_EQ(invoice->reference, u""_s); // unnumbered
    EXPECT_EQ(invoice->stockVoucherId, u"v1"_s);
    EXPECT_EQ(invoice->party, account("p"));
    ASSERT_EQ(invoice->lines.size(), 1);
    // The invoice charges the line's sale price of 5 and not its cost of 1.
    EXPECT_EQ(invoice->lines[0].price, dec("5"));
    // The invoice line gets an id of its own, so the two documents don't share line ids.
    EXPECT_NE(invoice->lines[0].id, line.id);
    out.number = 12;
    EXPECT_EQ(out.invoice(u"v1"_s, std::nullopt)->reference, u"12"_s);

    StockDraft in = voucher(S::StockVoucherKind::_in, {line});
    in.number = 12;
    EXPECT_EQ(in.invoice(u"v"_s, std::nullopt)->kind, S::InvoiceKind::saleReturn);
    // Only the out voucher's number becomes the reference: this one is numbered 12 as well and the
    // reference stays empty.
    EXPECT_EQ(in.invoice(u"v"_s, std::nullopt)->reference, u""_s);
    EXPECT_FALSE(voucher(S::StockVoucherKind::transfer, {line}).invoice(u"v"_s, std::nullopt).has_value());
}

// An invoice line with the unit and tax fixed, and no discount unless one is passed.
InvoiceDraft::Line sold(const char *itemId, const char *quantity, const char *price,
                        kit::Discount discount = {}) {
    InvoiceDraft::Line line;
    line.itemId = QString::fromLatin1(itemId);
    line.code = line.itemId->toUpper();
    line.unit = u"box"_s;
    line.quantity = dec(quantity);
    line.price = dec(price);
    line.discount = discount;
    line.taxPercent = dec("16");
    return line;
}

TEST(StockDraftTest, QuotationsAndStockOutOfAnInvoice) {
    InvoiceDraft invoice(S::InvoiceKind::sale, day("2024-09-01"), store("s1"));
    // The goods come to 2 x 10 + 1 x 5 = 25, with a blank line between them that neither document
    // may take over.
    invoice.lines = {sold("a", "2", "10"), InvoiceDraft::Line(), sold("b", "1", "5")};
    invoice.discount = kit::Discount(dec("10"), true);
    invoice.party = account("p");
    // No line has a discount of its own, so the 10 percent on the whole invoice is carried over as
    // a percentage. The store is not carried over.
    kit::OrderDraft quotation = invoice.quotation(u"inv"_s, day("2024-09-02"));
    EXPECT_EQ(quotation.kind, S::OrderKind::quotation);
    EXPECT_EQ(quotation.invoiceId, u"inv"_s);
    EXPECT_FALSE(quotation.goods.store.has_value());
    EXPECT_EQ(quotation.goods.discount, kit::Discount(dec("10"), true));
    EXPECT_EQ(quotation.goods.lines.size(), 2);
    EXPECT_EQ(quotation.goods.party, account("p"));

    // One line discount is enough to turn everything into a single amount: 1 off line b leaves 24,
    // 10 percent of that is 2.4, together 3.4. The line's own discount is then cleared so that it
    // isn't taken twice. Index 2 here is index 1 in the quotation, because the blank line is gone.
    invoice.lines[2].discount = kit::Discount(dec("1"));
    quotation = invoice.quotation(u"inv"_s, std::nullopt);
    EXPECT_EQ(quotation.goods.discount, kit::Discount(dec("3.4"))); // 1 on the line, 2.4 on the rest
    EXPECT_EQ(quotation.goods.lines[1].discount, kit::Discount());
    EXPECT_EQ(quotation.goods.lines[1].id, invoice.lines[2].id);

    S::ItemView a;
    a.id = u"a"_s;
    a.card.code = u"A"_s;
    a.card.prices.purchase = u"3"_s;
    S::ItemView b = a;
    b.id = u"b"_s;
    b.card.kind = S::ItemKind::service;
    invoice.lines.append(sold("c", "1", "1")); // not in the map
    // Of the four lines only item a is left: one is blank, b is a service and c is unknown. The
    // sale price 10 comes from the invoice line, the cost 3 from the item's card.
    const StockDraft stock = invoice.stockOut(u"inv"_s, std::nullopt, {{u"a"_s, a}, {u"b"_s, b}});
    EXPECT_EQ(stock.kind, S::StockVoucherKind::out);
    EXPECT_EQ(stock.invoiceId, u"inv"_s);
    EXPECT_EQ(stock.store, store("s1"));
    ASSERT_EQ(stock.lines.size(), 1);
    EXPECT_EQ(stock.lines[0].sale, dec("10"));
    EXPECT_EQ(stock.lines[0].cost, dec("3"));
    EXPECT_EQ(stock.lines[0].unit, u"box"_s);
    EXPECT_EQ(stock.lines[0].quantity, dec("2"));
}

// The order's price means different things by kind. For a supplier order it is what the goods
// cost; for a quotation it is what they sell for, and the other price comes from the saved line.
TEST(StockDraftTest, VouchersOfOrders) {
    S::OrderLineView saved;
    saved.itemId = u"a"_s;
    saved.quantity = u"2"_s;
    saved.bonus = u"1"_s;
    saved.price = u"7"_s;
    saved.taxPercent = u"16"_s;
    saved.purchasePrice = u"3"_s;
    saved.salePrice = u"9"_s;
    S::OrderView view;
    view.id = u"ord"_s;
    view.kind = S::OrderKind::supplierOrder;
    view.lines = {saved};
    // The store and the notes are taken from this draft, while the kind, the id and the lines come
    // from the saved view.
    kit::OrderDraft shown(view.kind, std::nullopt, store("s1"));
    shown.goods.notes = u"n"_s;

    StockDraft in = kit::OrderDraft::voucher(view, shown, day("2024-09-03"));
    EXPECT_EQ(in.kind, S::StockVoucherKind::_in);
    EXPECT_EQ(in.orderId, u"ord"_s);
    EXPECT_EQ(in.notes, u"n"_s);
    EXPECT_EQ(in.store, store("s1"));
    ASSERT_EQ(in.lines.size(), 1);
    EXPECT_EQ(in.lines[0].cost, dec("7"));
    EXPECT_EQ(in.lines[0].sale, dec("9"));

    // Only the view's kind changes and the draft still says supplier order, so the direction
    // follows the view. The price 7 is now the sale price, and the cost is the purchase price 3.
    view.kind = S::OrderKind::quotation;
    const StockDraft out = kit::OrderDraft::voucher(view, shown, std::nullopt);
    EXPECT_EQ(out.kind, S::StockVoucherKind::out);
    EXPECT_EQ(out.lines[0].cost, dec("3"));
    EXPECT_EQ(out.lines[0].sale, dec("7"));
}

} // namespace

// A saved count is measured against the stock without its own movement: only the rows of that count, by
// its document type and id, come off the balance; another kind of document with the same id stays.
TEST(StockDraftTest, StockWithoutTheCountsOwnMovement) {
    const auto movement = [](const char *type, const char *id, const char *in, const char *out) {
        S::MovementRow row;
        row.documentType = QString::fromLatin1(type);
        row.documentId = QString::fromLatin1(id);
        row._in = QString::fromLatin1(in);
        row.out = QString::fromLatin1(out);
        return row;
    };
    S::MovementReport report;
    // Not the sum of the rows below, which net to -9. The result must start from the reported
    // balance and undo single rows, not add the rows up again.
    report.balance = u"100"_s;
    report.rows = {movement("salesInvoice", "sv-7", "0", "10"), movement("stockCount", "sv-7", "4", "0"),
                   movement("stockCount", "sv-8", "0", "3")};
    const StockDraft::Document count{u"stockCount"_s, u"sv-7"_s};
    struct Case {
        const char *name;
        std::optional<StockDraft::Document> without;
        const char *stock;
    };
    // Undoing a row takes its incoming quantity off and puts its outgoing quantity back: 100 - 4 =
    // 96 for sv-7 and 100 + 3 = 103 for sv-8.
    const std::vector<Case> cases = {
        {"a new voucher: the balance as it stands", std::nullopt, "100"},
        {"the count's own row off, the sale of the same id kept", count, "96"},
        {"another count", StockDraft::Document{u"stockCount"_s, u"sv-8"_s}, "103"},
        {"an id no row names", StockDraft::Document{u"stockCount"_s, u"sv-9"_s}, "100"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StockDraft::stockWithout(report, c.without), dec(c.stock)) << c.name;

    report.rows = {movement("salesInvoice", "sv-7", "0", "10")};
    EXPECT_EQ(StockDraft::stockWithout(report, count), dec("100"))
        << "a sale sharing the count's id is no movement of the count";
}
