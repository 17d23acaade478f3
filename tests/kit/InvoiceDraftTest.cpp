// The invoice draft: its lines and discounts, its totals to the last digit, the draft of a saved invoice,
// returns, and its validation into the record the server takes.
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/drafts/RunningSums.h"

#include "DraftsFixture.h"

#include <QRandomGenerator>

using namespace drafts_testing;
using namespace Qt::Literals::StringLiterals;
using kit::Discount;
using kit::InvoiceDraft;
using Line = kit::InvoiceDraft::Line;

namespace {

// A line with the fields that the totals depend on. The rate comes last and is 0 by default, so a
// test that says nothing of tax has none.
Line goods(const char *itemId, const char *quantity, const char *price, Discount discount = {},
           const char *rate = "0") {
    Line line;
    line.itemId = QString::fromLatin1(itemId);
    // The code is the id in capitals, a for A, and so the id has to be set first.
    line.code = line.itemId->toUpper();
    line.quantity = dec(quantity);
    line.price = dec(price);
    line.discount = discount;
    line.taxPercent = dec(rate);
    return line;
}

// A sale with a valid date and store, so that validation can only fail on what a test changes
// itself.
InvoiceDraft sale(QList<Line> lines) {
    InvoiceDraft draft(S::InvoiceKind::sale, day("2024-03-05"), store("s1"));
    draft.lines = std::move(lines);
    return draft;
}

// An item priced per piece with three codes: the main one, a dozen without prices of its own, and
// a pack of six that has its own sale price. The tests below derive pack prices from the per-piece
// prices set here.
S::ItemView item() {
    S::ItemView item;
    item.id = u"i1"_s;
    item.card.code = u"A100"_s;
    item.card.name = u"صنف"_s;
    item.card.unitId = u"u1"_s;
    item.card.prices.purchase = u"0.8"_s;
    item.card.prices.sale = u"1.25"_s;
    item.card.prices.wholesale = u"1.1"_s;
    item.card.prices.taxPercent = u"16"_s;
    S::ItemCodeInfo dozen{S::ItemCodeKind::barcode, u"012"_s};
    dozen.quantity = u"12"_s;
    dozen.unitId = u"u12"_s;
    S::ItemCodeInfo main{S::ItemCodeKind::main, u"999"_s};
    S::ItemCodeInfo priced{S::ItemCodeKind::barcode, u"777"_s};
    priced.quantity = u"6"_s;
    priced.salePrice = u"7"_s;
    // The main code comes first, so a line that simply took the first code would be found out.
    item.codes = {main, dozen, priced};
    return item;
}

TEST(InvoiceDraftTest, TypedDiscounts) {
    struct Row {
        QString typed;
        std::optional<Discount> read;
    };
    // The percent sign, Latin or Arabic, may stand before or after the number, with spaces around.
    // A percentage stops at 100, and 100.5% is refused rather than cut down. Blank text and 0%
    // both read as no discount.
    const std::vector<Row> rows = {
        {u"  12.5 "_s, Discount(dec("12.5"))},
        {u"100%"_s, Discount(dec("100"), true)},
        {u"100.5%"_s, std::nullopt},
        {u"%15"_s, Discount(dec("15"), true)},
        {u"15\u066A"_s, Discount(dec("15"), true)},
        {u"\u066A15"_s, Discount(dec("15"), true)},
        {u"\u0661\u0665 %"_s, Discount(dec("15"), true)},
        {u"0%"_s, Discount()},
        {u"abc"_s, std::nullopt},
        {u""_s, Discount()},
        {u"   "_s, Discount()},
        {u"-5"_s, std::nullopt},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Discount::fromTyped(row.typed), row.read) << row.typed.toStdString();

    // A discount of zero shows as an empty field, as a percentage too. A percentage keeps its
    // plain digits, while an amount takes the three-decimal form with grouped thousands.
    EXPECT_EQ(Discount().shown(), u""_s);
    EXPECT_EQ(Discount(Decimal(0), true).shown(), u""_s);
    EXPECT_EQ(Discount(dec("12.5"), true).shown(), u"12.5%"_s);
    EXPECT_EQ(Discount(dec("1234.5")).shown(), u"1,234.500"_s);
}

TEST(InvoiceDraftTest, LineGrossDiscountAndTotal) {
    struct Row {
        Line line;
        const char *discount;
        const char *total;
    };
    // Each step is rounded to three decimals before the next. In the last row 1 × 0.0125 becomes
    // 0.013, half of it is 0.0065 and becomes 0.007, and 0.006 is left. A discount worked out on
    // the unrounded gross would be 0.00625, so 0.006.
    const std::vector<Row> rows = {
        {goods("a", "2", "10", Discount(dec("25"))), "20", "0"}, // cut down to the gross
        {goods("a", "2", "10", Discount(dec("12.5"), true)), "2.5", "17.5"},
        {goods("a", "3", "0.3333"), "0", "1"},                                    // the gross rounds first
        {goods("a", "1", "0.0125", Discount(dec("50"), true)), "0.007", "0.006"}, // 0.013 × 50 %
    };
    for (const Row &row : rows) {
        EXPECT_EQ(row.line.discountAmount(), dec(row.discount));
        EXPECT_EQ(row.line.total(), dec(row.total));
    }
    Line bonus = goods("a", "2", "10");
    bonus.bonus = dec("5");
    // Bonus pieces are free: seven pieces change hands but two are charged.
    EXPECT_EQ(bonus.total(), dec("20"));

    // What was looked up for a line does not make it differ; what the user edits does.
    Line looked = bonus;
    looked.name = u"other"_s;
    looked.available = dec("3");
    looked.take({{u"1"_s, u"2"_s}});
    EXPECT_EQ(looked, bonus);
    // Notes are the user's own text, so they count as an edit.
    looked.notes = u"n"_s;
    EXPECT_NE(looked, bonus);
}

TEST(InvoiceDraftTest, LineOfAnItemPickedByCode) {
    // The unit names come from this list, matched by the unit's id.
    const QList<S::ItemListInfo> units = {{u"u1"_s, S::ItemListKind::unit, std::nullopt, u"قطعة"_s},
                                          {u"u12"_s, S::ItemListKind::unit, std::nullopt, u"دزينة"_s}};
    // A dozen's barcode typed in Arabic-Indic digits, with no price of its own.
    const Line dozen(item(), u" \u0660\u0661\u0662 "_s, units, S::InvoiceKind::sale, false);
    // The typed code is trimmed and turned into Latin digits before the search, and the line keeps
    // it in that form.
    EXPECT_EQ(dozen.code, u"012"_s);
    EXPECT_EQ(dozen.unit, u"دزينة"_s);
    EXPECT_EQ(dozen.pieces, dec("12"));
    // The pack has no price, so the price per piece is multiplied: 12 × 1.25 = 15, and for
    // wholesale 12 × 1.1 = 13.2.
    EXPECT_EQ(dozen.price, dec("15"));
    EXPECT_EQ(dozen.sale, dec("15"));
    EXPECT_EQ(dozen.packPrices()->wholesale, dec("13.2"));
    EXPECT_EQ(dozen.taxPercent, dec("16")); // an absent exemption taxes the item

    // The last argument asks for wholesale prices, and a sale return follows it like a sale.
    const Line wholesale(item(), u"012"_s, units, S::InvoiceKind::saleReturn, true);
    EXPECT_EQ(wholesale.price, dec("13.2"));
    // Purchases start from the purchase price, 12 × 0.8 = 9.6.
    const Line bought(item(), u"012"_s, units, S::InvoiceKind::purchase, false);
    EXPECT_EQ(bought.price, dec("9.6"));
    // A price set on the barcode wins over the multiplied one, which would be 6 × 1.25 = 7.5.
    const Line ownPrice(item(), u"777"_s, units, S::InvoiceKind::sale, false);
    EXPECT_EQ(ownPrice.price, dec("7"));

    // Only barcodes are looked at: the main code gives one piece under the card's code.
    S::ItemView exempt = item();
    // The exemption must beat the rate of 16 that the card still carries.
    exempt.card.isTaxExempt = true;
    const Line byMain(exempt, u"999"_s, units, S::InvoiceKind::sale, false);
    EXPECT_EQ(byMain.code, u"A100"_s);
    EXPECT_EQ(byMain.pieces, dec("1"));
    EXPECT_EQ(byMain.price, dec("1.25"));
    EXPECT_EQ(byMain.unit, u"قطعة"_s);
    EXPECT_EQ(byMain.taxPercent, Decimal(0));
}

TEST(InvoiceDraftTest, QuantityOffersCountTheSamePackAcrossLines) {
    // From a quantity of 5 on, the price is 9.5.
    const QList<S::OfferPrice> offers = {{u"5"_s, u"9.5"_s}};
    Line first = goods("a", "3", "10");
    Line second = goods("a", "4", "10");
    Line otherPack = goods("a", "4", "10");
    // The first two lines sell the same pack of the same item, so their quantities add up to 7 and
    // reach the offer although neither does alone. The line of dozens is another pack and is left
    // out of that sum.
    first.pieces = second.pieces = dec("1");
    otherPack.pieces = dec("12");
    // The offers go onto the lines before sale() copies them into the draft; given to these
    // variables later they would not reach it.
    for (Line *line : {&first, &second, &otherPack})
        line->take(offers);
    InvoiceDraft draft = sale({first, second, otherPack});
    draft.useOffers();
    EXPECT_EQ(draft.lines[0].price, dec("9.5"));
    EXPECT_EQ(draft.lines[1].price, dec("9.5"));
    EXPECT_EQ(draft.lines[2].price, dec("10"));

    // Fewer pieces fall back to the price without offer; a typed price stays.
    draft.lines[1].quantity = dec("1");
    // typed() marks the price as the user's own, which useOffers() then leaves alone even at a
    // quantity of 50.
    draft.lines[2].typed(dec("8"));
    draft.lines[2].quantity = dec("50");
    draft.useOffers();
    // 3 + 1 = 4 no longer reaches 5. The line therefore has to remember its price without offer,
    // since price itself held 9.5 by now.
    EXPECT_EQ(draft.lines[0].price, dec("10"));
    EXPECT_EQ(draft.lines[2].price, dec("8"));
}

// The draft prices a line by the same rule as the invoice entry: the largest offer quantity the ordered
// pieces reach wins, whatever order the server listed the offers in.
TEST(InvoiceDraftTest, TheLargestReachedOfferWinsInAnyOrder) {
    struct Row {
        const char *name;
        QList<S::OfferPrice> offers;
        const char *quantity;
        const char *price;
    };
    // With 6 ordered, the offers from 2 and from 5 are reached and the one from 10 is not, so the
    // price is 8 in either order. Reaching a quantity exactly is enough. If two offers name the
    // same quantity the first one listed holds, and if none is reached the line keeps its 10.
    const std::vector<Row> rows = {
        {"ascending", {{u"2"_s, u"9"_s}, {u"5"_s, u"8"_s}, {u"10"_s, u"7"_s}}, "6", "8"},
        {"descending", {{u"10"_s, u"7"_s}, {u"5"_s, u"8"_s}, {u"2"_s, u"9"_s}}, "6", "8"},
        {"smaller after the larger", {{u"5"_s, u"8"_s}, {u"2"_s, u"9"_s}}, "5", "8"},
        {"exactly the largest", {{u"2"_s, u"9"_s}, {u"10"_s, u"7"_s}}, "10", "7"},
        {"a tie keeps the first", {{u"5"_s, u"8"_s}, {u"5"_s, u"6"_s}}, "5", "8"},
        {"none reached", {{u"5"_s, u"8"_s}, {u"10"_s, u"7"_s}}, "4", "10"},
    };
    for (const Row &row : rows) {
        // Puts the row's name into the message of a failure below.
        SCOPED_TRACE(row.name);
        Line line = goods("a", row.quantity, "10");
        // A pack of one piece, so that quantity and pieces are the same number.
        line.pieces = dec("1");
        line.take(row.offers);
        InvoiceDraft draft = sale({line});
        draft.useOffers();
        EXPECT_EQ(draft.lines[0].price, dec(row.price));
    }
}

// Two lines at 15 %, a 10 % line discount and an invoice discount of 10.
TEST(InvoiceDraftTest, TotalsOfTheWorkedExample) {
    // The lines come to 30 and to 5 - 0.5 = 4.5, together 34.5.
    InvoiceDraft draft =
        sale({goods("a", "3", "10", {}, "15"), goods("b", "1", "5", Discount(dec("10"), true), "15")});
    draft.discount = Discount(dec("10"));

    InvoiceDraft::Sums sums = draft.sums();
    EXPECT_EQ(sums.total, dec("34.5"));
    EXPECT_EQ(sums.lineDiscounts, dec("0.5"));
    EXPECT_EQ(sums.discount, dec("10"));
    // The invoice discount is spread over the lines by their totals: 30 × 24.5 / 34.5 = 21.304 and
    // 4.5 × 24.5 / 34.5 = 3.196, which add up to 24.5 again. The tax of each share at 15 % is
    // 3.196 and 0.479, together the 3.675 expected below.
    EXPECT_EQ(sums.lines,
              (QList<InvoiceDraft::LineSums>{{dec("21.304"), dec("3.196")}, {dec("3.196"), dec("0.479")}}));
    EXPECT_EQ(sums.net, dec("24.5"));
    EXPECT_EQ(sums.tax, dec("3.675"));
    EXPECT_EQ(sums.grandTotal(), dec("28.175"));

    // Now the 24.5 left after the discount already contains the tax: 24.5 × 15 / 115 = 3.196,
    // which leaves 21.304 net. The customer pays 24.5 and nothing on top.
    draft.pricesIncludeTax = true;
    sums = draft.sums();
    EXPECT_EQ(sums.lines,
              (QList<InvoiceDraft::LineSums>{{dec("18.525"), dec("2.779")}, {dec("2.779"), dec("0.417")}}));
    EXPECT_EQ(sums.net, dec("21.304"));
    EXPECT_EQ(sums.tax, dec("3.196"));
    EXPECT_EQ(sums.grandTotal(), dec("24.5"));
}

TEST(InvoiceDraftTest, TotalsEdgeCases) {
    // An invoice discount above the total is cut to it; nothing is left to tax.
    InvoiceDraft draft = sale({goods("a", "2", "10", {}, "15"), Line()});
    draft.discount = Discount(dec("50"));
    InvoiceDraft::Sums sums = draft.sums();
    EXPECT_EQ(sums.discount, dec("20"));
    EXPECT_EQ(sums.net, Decimal(0));
    EXPECT_EQ(sums.tax, Decimal(0));
    // The empty line has an entry too, so an index into the draft's lines fits the sums as well.
    EXPECT_EQ(sums.lines.size(), 2);

    // Empty lines only: no division.
    EXPECT_EQ(sale({Line(), Line()}).sums().net, Decimal(0));

    // Rates compare by value: "15" and "15.0" are one group, taxed on their sum.
    InvoiceDraft grouped = sale({goods("a", "1", "0.01", {}, "15"), goods("b", "1", "0.01", {}, "15.0")});
    // As one group, 0.02 × 15 % = 0.003. Taxed one by one, each line would round 0.0015 up to
    // 0.002 and the tax would be 0.004.
    EXPECT_EQ(grouped.sums().tax, dec("0.003"));
    InvoiceDraft twoRates = sale({goods("a", "1", "0.01", {}, "15"), goods("b", "1", "0.01", {}, "5")});
    EXPECT_EQ(twoRates.sums().tax, dec("0.003")); // 0.0015 → 0.002 and 0.0005 → 0.001

    // Not taxed: no tax, even with prices including tax; a draft rate of 0 taxes nothing.
    InvoiceDraft exempt = sale({goods("a", "2", "10", {}, "15")});
    exempt.treatment = S::TaxTreatment::exempt;
    exempt.pricesIncludeTax = true;
    // Nothing is taken out of the price either: the net is the full 20, although prices are marked
    // as including tax.
    EXPECT_EQ(exempt.sums().lines, (QList<InvoiceDraft::LineSums>{{dec("20"), Decimal(0)}}));
    InvoiceDraft zeroRate = sale({goods("a", "2", "10", {}, "15")});
    // A rate on the draft replaces the 15 of the line. Zero is a rate like others here, not the
    // same as having none set.
    zeroRate.taxPercent = Decimal(0);
    EXPECT_EQ(zeroRate.sums().tax, Decimal(0));
}

TEST(InvoiceDraftTest, TaxBySalePriceOnPurchasesOnly) {
    Line line = goods("a", "2", "10", {}, "15");
    // The sale price of 23 contains its tax, 3 per piece at 15 %.
    line.sale = dec("23");
    line.isTaxedBySale = true;
    InvoiceDraft purchase(S::InvoiceKind::purchase, day("2024-03-05"), store("s1"));
    purchase.lines = {line};
    EXPECT_EQ(purchase.sums().tax, dec("6")); // 23 × 2 × 15 / 115
    // The same line on a return is taxed on what was paid, 20 × 15 % = 3; only the kind has
    // changed.
    purchase.kind = S::InvoiceKind::purchaseReturn;
    EXPECT_EQ(purchase.sums().tax, dec("3"));
}

TEST(InvoiceDraftTest, CostPriceWithTaxAndProfit) {
    Line line = goods("a", "10", "10", {}, "15");
    line.bonus = dec("2");
    line.sale = dec("14");
    InvoiceDraft draft = sale({line, Line()});
    // Without tax the figures below rest on the prices alone.
    draft.treatment = S::TaxTreatment::exempt;
    const InvoiceDraft::Sums sums = draft.sums();
    // Bonus pieces spread the cost: 10 × 10 = 100 paid for 12 pieces makes 8.333 each.
    EXPECT_EQ(draft.cost(0, sums), dec("8.333"));
    // An empty line has no pieces to divide by and costs zero.
    EXPECT_EQ(draft.cost(1, sums), Decimal(0));
    // The index must name a line of the draft, empty or not; one past the end and a negative one
    // both throw.
    EXPECT_THROW(draft.cost(2, sums), std::out_of_range);
    EXPECT_THROW(draft.cost(-1, sums), std::out_of_range);

    EXPECT_EQ(draft.priceWithTax(line), dec("10"));
    // Sold at 14 and bought at 10, the 4 gained are 40 % of the price.
    EXPECT_EQ(draft.profitPercent(line), dec("40"));
    // A line without a price leaves nothing to take a percentage of, so there is no answer rather
    // than zero.
    EXPECT_EQ(draft.profitPercent(Line()), std::nullopt);
    // Ten charged pieces gain 4 each, 40 on 100 paid. If the two bonus pieces counted as sold, the
    // gain would be 12 × 14 - 100 = 68.
    EXPECT_EQ(draft.profit(sums), (InvoiceDraft::Profit{dec("40"), dec("40")}));
    draft.treatment = S::TaxTreatment::taxed;
    // 10 plus 15 %.
    EXPECT_EQ(draft.priceWithTax(line), dec("11.5"));
}

// Random lines and discounts: whatever the rounding, the parts add up exactly.
TEST(InvoiceDraftTest, TotalsAddUpForRandomDrafts) {
    // The fixed seed gives the same drafts on each run, so a failure can be repeated. Adding or
    // moving a draw below changes the drafts that follow it.
    QRandomGenerator random(20240305);
    const char *rates[] = {"0", "5", "15", "16.5"};
    for (int run = 0; run < 300; ++run) {
        InvoiceDraft draft = sale({});
        const int count = random.bounded(1, 7);
        for (int i = 0; i < count; ++i) {
            Line line = goods("a", "1", "1", {}, rates[random.bounded(4)]);
            // bounded() leaves out its upper end, so quantities go from 0 to 4.999 in steps of a
            // thousandth. Zero is wanted: such a line has no share in the discount.
            line.quantity = Decimal(random.bounded(0, 5000)) / Decimal(1000);
            line.price = Decimal(random.bounded(0, 100000)) / Decimal(1000);
            line.discount = random.bounded(2) ? Discount(Decimal(random.bounded(0, 300)), true)
                                              : Discount(Decimal(random.bounded(0, 5000)) / Decimal(1000));
            // Percentages are drawn up to 299 and cut to 100, so many lines are fully discounted
            // and come to zero.
            if (line.discount.isPercent && line.discount.value > Decimal(100))
                line.discount.value = Decimal(100);
            draft.lines.append(line);
        }
        draft.discount = Discount(Decimal(random.bounded(0, 20000)) / Decimal(1000));
        draft.pricesIncludeTax = random.bounded(2);
        const InvoiceDraft::Sums sums = draft.sums();
        Decimal net;
        Decimal tax;
        for (const InvoiceDraft::LineSums &line : sums.lines) {
            // Rounding to three decimals must change nothing, which shows that the line's figures
            // are rounded already.
            EXPECT_EQ(line.net.rounded(3), line.net);
            EXPECT_EQ(line.tax.rounded(3), line.tax);
            EXPECT_FALSE(line.tax.isNegative());
            net += line.net;
            tax += line.tax;
        }
        // The sums are compared exactly, with no tolerance. Shares that are merely rounded one by
        // one can miss the total by a thousandth, so the difference has to end up on some line.
        EXPECT_EQ(net, sums.net);
        EXPECT_EQ(tax, sums.tax);
        EXPECT_LE(sums.discount, sums.total);
        // With tax inside the prices, net and tax together make up what is left after the
        // discount; otherwise the net alone does, and the tax comes on top.
        if (draft.pricesIncludeTax)
            EXPECT_EQ(sums.net + sums.tax, sums.total - sums.discount);
        else
            EXPECT_EQ(sums.net, sums.total - sums.discount);
    }
}

// The totals kept between edits are the draft's own sums after any edit: lines typed, cleared, added and
// removed, the invoice discount, the one rate, the treatment and prices with tax switched, purchases taxed
// by the sale price, one rate or several. A keeper told of the lines changed follows them alike, also with
// several edits between two totals, and it compares every line once the lines were replaced untold.
TEST(InvoiceDraftTest, RunningTotalsFollowEveryEdit) {
    // A fixed seed again, so the run and edit named in a failure lead back to the same steps.
    QRandomGenerator random(20261227);
    const char *rates[] = {"0", "5", "15", "16.5"};
    // Wider than the lines of the test above: quantities may be negative, bonus pieces occur, and
    // about one line in four asks to be taxed by its sale price.
    const auto typedLine = [&] {
        Line line = goods("a", "1", "1", {}, rates[random.bounded(4)]);
        line.quantity = Decimal(random.bounded(-2000, 5000)) / Decimal(1000);
        line.bonus = Decimal(random.bounded(0, 3));
        line.price = Decimal(random.bounded(0, 100000)) / Decimal(1000);
        line.sale = Decimal(random.bounded(0, 100000)) / Decimal(1000);
        line.isTaxedBySale = random.bounded(4) == 0;
        if (random.bounded(3) == 0)
            line.discount = random.bounded(2) ? Discount(Decimal(random.bounded(0, 100)), true)
                                              : Discount(Decimal(random.bounded(0, 5000)) / Decimal(1000));
        return line;
    };
    // compared leaves it to the keeper to find what changed; told relies on the calls of changed()
    // and removed() made with the edits below. Both ways must give the same totals.
    for (const kit::RunningSums::Changes changes :
         {kit::RunningSums::Changes::compared, kit::RunningSums::Changes::told}) {
        const bool isTold = changes == kit::RunningSums::Changes::told;
        for (int run = 0; run < 40; ++run) {
            InvoiceDraft draft = sale({});
            // Tax by the sale price has an effect on purchases only, so every second run is one.
            if (run % 2)
                draft.kind = S::InvoiceKind::purchase;
            // One keeper lives through the whole run, as errors in kept totals would show up only
            // after further edits.
            kit::RunningSums running(changes);
            for (int edit = 0; edit < 60; ++edit) {
                // Draws 0 to 3 add a line, 4 and 5 change a quantity, 6 removes a line, 7 to 9
                // change the invoice as a whole, and 10 edits lines without telling the keeper.
                const int what = random.bounded(11);
                const qsizetype count = draft.lines.size();
                // An empty draft gets a line whatever was drawn, since the edits of single lines
                // need one to pick.
                if (what < 4 || count == 0) {
                    draft.lines.append(typedLine());
                    // count was taken before the append, so it is the index of the new line.
                    running.changed(count);
                } else if (what < 6) {
                    const int row = random.bounded(int(count));
                    draft.lines[row].quantity = Decimal(random.bounded(0, 9000)) / Decimal(100);
                    running.changed(row);
                } else if (what == 6) {
                    const int row = random.bounded(int(count));
                    draft.lines.removeAt(row);
                    // The row is the index the line had before it was taken out; the lines after
                    // it have moved up by one.
                    running.removed(row);
                } else if (what == 7) {
                    draft.discount = random.bounded(3) == 0
                                         ? Discount()
                                         : Discount(Decimal(random.bounded(0, 30)), random.bounded(2));
                } else if (what == 8) {
                    draft.pricesIncludeTax = !draft.pricesIncludeTax;
                    // Passing the present state turns it over: a taxed draft becomes not taxed,
                    // and the other way round.
                    if (random.bounded(2))
                        draft.setNotTaxed(draft.isTaxed());
                } else if (what == 9) {
                    // Without a rate on the draft the lines go back to their own rates, so one tax
                    // group may split into several.
                    draft.taxPercent =
                        random.bounded(2) ? std::optional(dec(rates[random.bounded(4)])) : std::nullopt;
                } else if (random.bounded(2)) {
                    // Untold: other lines as many, or one put between the first and the last.
                    for (Line &line : draft.lines)
                        line = typedLine();
                } else {
                    // The line count changes and the later lines shift, with no word to the
                    // keeper.
                    draft.lines.insert(count / 2, typedLine());
                }
                // Lets several edits gather before the next total, so the keeper has to combine
                // them. When comparing, it is asked after each edit.
                if (isTold && random.bounded(3) == 0)
                    continue;
                const InvoiceDraft::Sums kept = running.totals(draft);
                InvoiceDraft::Sums whole = draft.sums();
                // The keeper returns totals without the figures of single lines, so those are
                // cleared before comparing.
                whole.lines.clear();
                // The first difference ends the test, because the later steps build on the same
                // kept state.
                ASSERT_EQ(kept, whole) << "told " << isTold << ", run " << run << ", edit " << edit;
                ASSERT_EQ(running.quantity(), draft.quantity());
                ASSERT_EQ(running.bonus(), draft.bonus());
            }
        }
    }
}

// A held cash invoice as the server returns it. Its party is in none of the account lists the
// tests pass, and its cash amount of 99 is there to be ignored or kept depending on the payment
// mode.
S::InvoiceView savedInvoice() {
    S::InvoiceView view;
    view.id = u"inv1"_s;
    view.kind = S::InvoiceKind::sale;
    view.status = S::InvoiceStatus::held;
    view.date = u"2024-02-29"_s;
    view.number = 41;
    view.storeId = u"s1"_s;
    view.paymentMode = S::PaymentMode::cash;
    view.party = S::AccountName{u"gone"_s, u"1201"_s, u"عميل قديم"_s, u"Old customer"_s};
    view.cashAmount = u"99"_s;
    view.discount = u"5"_s;
    view.taxPercent = u"16"_s;
    S::InvoiceLineView line;
    line.itemId = u"i1"_s;
    line.code = u"A100"_s;
    line.name = u"صنف"_s;
    line.quantity = u"2"_s;
    line.bonus = u"0"_s;
    line.price = u"10"_s;
    line.salePrice = u"11.5"_s;
    line.discount = u"0"_s;
    line.taxPercent = u"15"_s;
    line.net = u"17"_s;
    line.tax = u"3"_s; // 11.5 × 2 × 15 / 115, not 15 % of the net: taxed on the sale price
    view.lines = {line};
    // The expense borrows the party's account, so the party must be set before this line.
    view.expenses = {S::InvoiceExpenseView{view.party.value(), u"4"_s, u"0"_s, std::nullopt}};
    return view;
}

TEST(InvoiceDraftTest, DraftOfASavedInvoice) {
    const InvoiceDraft draft(savedInvoice(), {store("s0"), store("s1")}, {account("a1")}, {});
    EXPECT_EQ(draft.date, day("2024-02-29"));
    EXPECT_EQ(draft.number, 41);
    // The store is looked up by id, not taken from the front of the list, where s0 stands.
    EXPECT_EQ(draft.store->id, u"s1"_s);
    EXPECT_TRUE(draft.isHeld);
    EXPECT_EQ(draft.cash, Decimal(0)); // a cash invoice has no part paid in cash
    EXPECT_EQ(draft.taxPercent, dec("16"));
    // An account gone from the list still shows, as an inactive general account.
    EXPECT_EQ(draft.party->code, u"1201"_s);
    EXPECT_EQ(draft.party->nameEn, u"Old customer"_s);
    EXPECT_EQ(draft.party->_type, S::AccountType::general);
    EXPECT_FALSE(draft.party->isActive);
    EXPECT_EQ(draft.expenses.size(), 1);
    ASSERT_EQ(draft.lines.size(), 1);
    EXPECT_TRUE(draft.lines[0].isTaxedBySale);
    EXPECT_EQ(draft.lines[0].sale, dec("11.5"));
    // The length is that of a UUID with hyphens and without braces, and its letters are capitals.
    EXPECT_EQ(draft.requestId.size(), 36);
    EXPECT_EQ(draft.requestId, draft.requestId.toUpper());

    S::InvoiceView credit = savedInvoice();
    credit.paymentMode = S::PaymentMode::credit;
    credit.lines[0].tax = u"3.45"_s; // 15 % of the net
    const InvoiceDraft second(credit, {}, {}, {});
    // On a credit invoice the same 99 is kept as the part paid in cash.
    EXPECT_EQ(second.cash, dec("99"));
    EXPECT_FALSE(second.store.has_value());
    EXPECT_FALSE(second.lines[0].isTaxedBySale);
    // Two drafts made from a saved invoice are two separate requests, so the id is new each time.
    EXPECT_NE(second.requestId, draft.requestId);
}

TEST(InvoiceDraftTest, NewDraftsReturnsAndTheOtherSide) {
    for (S::InvoiceKind kind :
         {S::InvoiceKind::saleReturn, S::InvoiceKind::purchase, S::InvoiceKind::purchaseReturn})
        EXPECT_FALSE(InvoiceDraft(kind, std::nullopt, std::nullopt).remembersPrices);
    // An unfilled line does not count as content, so this draft is still empty.
    InvoiceDraft draft = sale({Line()});
    EXPECT_TRUE(draft.remembersPrices);
    EXPECT_TRUE(draft.isEmpty());
    // An expense row counts as soon as it is there, even unfilled.
    draft.expenses.append(InvoiceDraft::Expense());
    EXPECT_FALSE(draft.isEmpty());

    Line line = goods("a", "2", "10", Discount(dec("1")));
    line.bonus = dec("1");
    line.sale = dec("12");
    // The unfilled line in front must not travel into the drafts made from this one.
    draft = sale({Line(), line});
    draft.number = 7;
    draft.party = account("p1");
    draft.discount = Discount(dec("10"), true);
    draft.area = S::TradeArea::abroad;

    // A return stays with the same customer: party, discount and line are taken over unchanged,
    // and the original is named by its id and number.
    const InvoiceDraft back = draft.turned(S::InvoiceKind::saleReturn, u"inv7"_s, day("2024-04-01"));
    EXPECT_EQ(back.party, draft.party);
    EXPECT_EQ(back.discount, draft.discount);
    EXPECT_EQ(back.original, (InvoiceDraft::Original{u"inv7"_s, 7}));
    EXPECT_EQ(back.lines, QList<Line>{line});
    EXPECT_FALSE(back.remembersPrices);
    EXPECT_NE(back.requestId, draft.requestId);

    // Turned into a purchase, the draft changes sides. The customer and the discounts go, the area
    // falls back to local, and there is no original to refer to.
    const InvoiceDraft bought = draft.turned(S::InvoiceKind::purchase, u"inv7"_s, day("2024-04-01"));
    EXPECT_FALSE(bought.party.has_value());
    EXPECT_EQ(bought.area, S::TradeArea::local);
    EXPECT_FALSE(bought.original.has_value());
    ASSERT_EQ(bought.lines.size(), 1);
    // The line keeps its identity although its price, bonus and discount are changed.
    EXPECT_EQ(bought.lines[0].id, line.id);
    // What was the sale price, 12, becomes the price of the purchase.
    EXPECT_EQ(bought.lines[0].price, dec("12"));
    EXPECT_EQ(bought.lines[0].bonus, Decimal(0));
    EXPECT_EQ(bought.lines[0].discount, Discount());

    // An original needs its number, so without one the return refers to none, even though an id is
    // given.
    draft.number.reset();
    EXPECT_FALSE(draft.turned(S::InvoiceKind::saleReturn, u"x"_s, std::nullopt).original.has_value());
}

TEST(InvoiceDraftTest, WholesaleTaxSettingAndOtherLines) {
    const Line packed(item(), u"012"_s, {}, S::InvoiceKind::sale, false);
    // The first line knows the prices of its pack; the second has a price only, and switching to
    // wholesale and back has nothing to change it to.
    InvoiceDraft draft = sale({packed, goods("b", "1", "3")});
    // Unlike useOffers(), the wholesale switch overrides a typed price.
    draft.lines[0].typed(dec("14"));
    draft.setWholesale(true);
    EXPECT_EQ(draft.lines[0].price, dec("13.2"));
    EXPECT_EQ(draft.lines[1].price, dec("3"));
    draft.setWholesale(false);
    EXPECT_EQ(draft.lines[0].price, dec("15")); // back to retail, the typed price included

    // The tax setting of a customer is applied to the draft. The variable one leaves the draft as
    // it is, so prices still include tax after it.
    draft.use(S::CustomerTax::inclusive);
    EXPECT_TRUE(draft.pricesIncludeTax);
    draft.use(S::CustomerTax::variable);
    EXPECT_TRUE(draft.pricesIncludeTax);
    EXPECT_TRUE(draft.isTaxed());
    draft.use(S::CustomerTax::exporter);
    EXPECT_EQ(draft.treatment, S::TaxTreatment::exported);
    // Switching the tax back on ends the export treatment as well.
    draft.setNotTaxed(false);
    EXPECT_EQ(draft.treatment, S::TaxTreatment::taxed);

    // Finds another line with the same item. The line itself does not count, and a line without an
    // item matches nothing, even if the draft had more of them.
    EXPECT_EQ(draft.other(draft.lines[1]), std::nullopt);
    draft.lines.append(goods("b", "2", "3"));
    // The answer is the index of that line in the draft.
    EXPECT_EQ(draft.other(draft.lines[1]), 2);
    EXPECT_EQ(draft.other(Line()), std::nullopt);
}

TEST(InvoiceDraftTest, ValidationRaisesTheFirstFailedCheck) {
    // Starts from a valid sale, so only the expense rows can be refused.
    auto withExpenses = [](QList<InvoiceDraft::Expense> rows) {
        InvoiceDraft draft = sale({goods("a", "1", "5")});
        draft.expenses = std::move(rows);
        return draft;
    };
    InvoiceDraft noDateNoStore(S::InvoiceKind::sale, std::nullopt, std::nullopt);
    InvoiceDraft noStore(S::InvoiceKind::sale, day("2024-01-01"), std::nullopt);
    InvoiceDraft tooBig = sale({goods("a", "1", "5")});
    // 2^31 is one more than the largest signed 32-bit number, 2147483647.
    tooBig.number = qint64(1) << 31;
    InvoiceDraft percent = sale({goods("a", "2", "10")});
    // 101 % of 20 is 20.2, more than the invoice comes to.
    percent.discount = Discount(dec("101"), true);
    struct Row {
        const char *name;
        InvoiceDraft draft;
        QString code;
        QMap<QString, QString> args;
    };
    const std::vector<Row> rows = {
        {"no date before no store", noDateNoStore, u"client.dateInvalid"_s, {}},
        {"no store", noStore, u"invoice.storeUnknown"_s, {}},
        {"second line without quantity",
         sale({Line(), goods("a", "0", "5")}),
         u"invoice.quantityInvalid"_s,
         {{u"line"_s, u"2"_s}}},
        {"line discount above its gross",
         sale({goods("a", "2", "10", Discount(dec("20.001")))}),
         u"invoice.discountInvalid"_s,
         {}},
        {"a bad discount on the first line wins over a bad quantity below",
         sale({goods("a", "2", "10", Discount(dec("21"))), goods("b", "0", "1")}),
         u"invoice.discountInvalid"_s,
         {}},
        {"no line with an item", sale({Line()}), u"invoice.noLines"_s, {}},
        {"invoice discount above the total", percent, u"invoice.discountInvalid"_s, {}},
        {"expense without account, named by its place among the rows that are not empty",
         withExpenses({InvoiceDraft::Expense(), InvoiceDraft::Expense(std::nullopt, dec("5"), {}, {})}),
         u"client.lineAccount"_s,
         {{u"line"_s, u"1"_s}}},
        {"an expense without account after one with its account",
         withExpenses({InvoiceDraft::Expense(), InvoiceDraft::Expense(account("x"), dec("2"), {}, {}),
                       InvoiceDraft::Expense(), InvoiceDraft::Expense(std::nullopt, {}, dec("1"), {})}),
         u"client.lineAccount"_s,
         {{u"line"_s, u"2"_s}}},
        {"number beyond 32 bits", tooBig, u"client.numberTooLarge"_s, {}},
    };
    for (const Row &row : rows) {
        // A copy to show that a refused draft stays as the user left it.
        const InvoiceDraft before = row.draft;
        const kit::ServerError error = raised([&] { row.draft.input(false); });
        EXPECT_EQ(error.code, row.code) << row.name;
        EXPECT_EQ(error.args, row.args) << row.name;
        EXPECT_EQ(row.draft, before);
    }

    // Equal discounts pass, and so does a bonus-only line.
    InvoiceDraft edge = sale({goods("a", "2", "10", Discount(dec("20"))), goods("b", "0", "1")});
    // Without a quantity the line passes on its bonus alone.
    edge.lines[1].bonus = dec("1");
    edge.lines[0].discount = Discount(dec("20"));
    edge.lines.append(goods("c", "1", "1"));
    // 100 % is equal to the total and not above it, so it passes.
    edge.discount = Discount(dec("100"), true);
    EXPECT_EQ(edge.input(false).lines.size(), 3);
}

TEST(InvoiceDraftTest, InputRecordOfASale) {
    // Full of input that needs tidying: an empty line, spaces around texts, blank notes and an
    // empty expense row. None of it may appear in the record below.
    InvoiceDraft draft = sale({Line(), goods("a", "2", "10.5", Discount(dec("5"), true), "16")});
    draft.requestId = u"REQ"_s;
    draft.reference = u"  ref-1 "_s;
    draft.partyName = u"  Walk-in  "_s;
    draft.payment = S::PaymentMode::cash;
    // On a cash invoice this is not sent as a part payment: the record says 0.
    draft.cash = dec("7");
    draft.cashAccount = account("cash");
    // The payment is in cash, so the account for cards is left out.
    draft.cardAccount = account("card");
    // Sent as 16, since a Decimal drops the zero after the point.
    draft.taxPercent = dec("16.0");
    draft.discount = Discount(dec("1.5"));
    draft.notes = u"   "_s;
    draft.expenses = {InvoiceDraft::Expense(), InvoiceDraft::Expense(account("x"), dec("2"), {}, u" n "_s)};
    // The argument of input() becomes allowOverLimit. Absent values such as the number have no key
    // at all, and amounts travel as text, so no digit is lost in a JSON number.
    expectWire(draft.input(true), R"({
        "date": "2024-03-05", "storeId": "s1",
        "lines": [{"itemId": "a", "quantity": "2", "price": "10.5", "code": "A", "bonus": "0",
                   "discount": "5", "discountIsPercent": true, "taxPercent": "16"}],
        "reference": "ref-1", "paymentMode": "cash", "partyName": "Walk-in", "cashAmount": "0",
        "cashAccountId": "cash", "area": "local", "tax": "taxed", "taxPercent": "16",
        "pricesIncludeTax": false, "discount": "1.5", "discountIsPercent": false, "isWholesale": false,
        "rememberPrices": true, "expenses": [{"accountId": "x", "debit": "2", "credit": "0", "notes": "n"}],
        "hold": false, "allowOverLimit": true, "clientRequestId": "REQ"})");

    // A credit purchase with a party: the typed name stays home, the card account too, the sale price goes.
    InvoiceDraft purchase(S::InvoiceKind::purchase, day("2024-03-05"), store("s1"));
    Line line = goods("a", "1", "4");
    // Sent for a purchase, while the sale above has no salePrice key.
    line.sale = dec("6");
    purchase.lines = {line};
    purchase.requestId = u"REQ"_s;
    purchase.number = 12;
    purchase.payment = S::PaymentMode::credit;
    // The same 7 as in the sale, but on credit it is a real part payment and goes out.
    purchase.cash = dec("7");
    purchase.party = account("p1");
    // With an account chosen as party, the typed name is not needed and is dropped.
    purchase.partyName = u"typed"_s;
    purchase.cardAccount = account("card");
    purchase.received = dec("3");
    // Only the id of the original is sent; its number 3 stays in the draft.
    purchase.original = InvoiceDraft::Original{u"o1"_s, 3};
    purchase.orderId = u"ord"_s;
    expectWire(purchase.input(false), R"({
        "date": "2024-03-05", "storeId": "s1",
        "lines": [{"itemId": "a", "quantity": "1", "price": "4", "code": "A", "bonus": "0",
                   "discount": "0", "discountIsPercent": false, "taxPercent": "0", "salePrice": "6"}],
        "number": 12, "paymentMode": "credit", "partyAccountId": "p1", "cashAmount": "7",
        "area": "local", "tax": "taxed", "pricesIncludeTax": false, "discount": "0",
        "discountIsPercent": false, "isWholesale": false, "rememberPrices": false, "originalId": "o1",
        "expenses": [], "hold": false, "allowOverLimit": false, "orderId": "ord",
        "clientRequestId": "REQ", "received": "3"})");
}

TEST(InvoiceDraftTest, DraftsOfListedRowsAndGoods) {
    S::StockRow row;
    row.itemId = u"i1"_s;
    row.code = u"A"_s;
    row.purchasePrice = u"4"_s;
    row.salePrice = u"6"_s;
    row.taxPercent = u"16"_s;
    row.available = u"3"_s;
    // The same goods with nothing in stock.
    S::StockRow none = row;
    none.available = u"0"_s;

    // A sale offers what can be sold: the row with nothing available is left out, the other takes
    // its stock of 3 as quantity and the sale price.
    const InvoiceDraft sold({row, none}, S::InvoiceKind::sale, day("2024-01-01"), store("s1"));
    ASSERT_EQ(sold.lines.size(), 1);
    EXPECT_EQ(sold.lines[0].price, dec("6"));
    EXPECT_EQ(sold.lines[0].quantity, dec("3"));
    // A purchase does not depend on stock, so both rows come along, at the purchase price and with
    // the quantity left at zero for the user to fill in.
    const InvoiceDraft bought({row, none}, S::InvoiceKind::purchase, std::nullopt, std::nullopt);
    ASSERT_EQ(bought.lines.size(), 2);
    EXPECT_EQ(bought.lines[0].price, dec("4"));
    EXPECT_EQ(bought.lines[0].quantity, Decimal(0));

    // When no row is left for a sale, an error is raised instead of handing out a draft without
    // lines.
    EXPECT_EQ(raised([&] { InvoiceDraft({none}, S::InvoiceKind::sale, std::nullopt, std::nullopt); }),
              kit::ServerError(u"client.nothingAvailable"_s));
    // Exactly 1000 rows still pass; one more is refused whole, not cut down, and the error carries
    // the limit for its message.
    const QList<S::StockRow> thousand(1000, row);
    EXPECT_EQ(InvoiceDraft(thousand, S::InvoiceKind::sale, std::nullopt, std::nullopt).lines.size(), 1000);
    const QList<S::StockRow> tooMany(1001, row);
    EXPECT_EQ(raised([&] { InvoiceDraft(tooMany, S::InvoiceKind::sale, std::nullopt, std::nullopt); }),
              kit::ServerError(u"invoice.tooManyRows"_s, {{u"max"_s, u"1000"_s}}));

    // Filled by position, so the values must follow the order in which the record declares its
    // fields.
    S::ReportedGood good{u"i1"_s, u"A"_s,   u"n"_s, std::nullopt, std::nullopt, u"2"_s, u"1"_s,
                         u"5"_s,  u"0.5"_s, u"3"_s, u"6"_s,       u"16"_s,      false};
    const InvoiceDraft fromGoods({good}, S::InvoiceKind::saleReturn, std::nullopt, std::nullopt);
    ASSERT_EQ(fromGoods.lines.size(), 1);
    // The discount of reported goods is an amount, not a percentage.
    EXPECT_EQ(fromGoods.lines[0].discount, Discount(dec("0.5")));
    EXPECT_EQ(fromGoods.lines[0].price, dec("5"));
    EXPECT_EQ(fromGoods.lines[0].sale, dec("6"));
}

} // namespace
