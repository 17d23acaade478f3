// The price check over the loopback server: the price a code shows, today's offers last first, and the
// code field ready for the next scan.
#include "AccountingUI/items/PriceCheckController.h"

#include "support/Printing.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::ScriptedReply;

namespace S = Components::Schemas;

namespace {

// The two requests behind one scan: the code is looked up first, and the item's id, i7, from that
// reply then leads to its offers under the invoices path.
const std::string byCode = ReportBooks::base + "/items/by-code";
const std::string terms = ReportBooks::base + "/invoices/item/i7";

// Soap with a barcode priced of its own, one without a price and a foreign code with a price.
const char *soap =
    R"({"id":"i7","number":7,"version":1,"purchaseWithTax":"0.8",)"
    R"("card":{"code":"700","name":"صابون زيتون","nameEn":"Olive soap","prices":{"sale":"1.25"}},)"
    R"("codes":[{"kind":"barcode","code":"6251","salePrice":"1.1"},{"kind":"barcode","code":"6252"},)"
    R"({"kind":"foreign","code":"F9","salePrice":"9"},{"kind":"barcode","code":"6253","salePrice":"0"}]})";

S::ItemCodeInfo code(S::ItemCodeKind kind, const QString &text, std::optional<QString> price) {
    S::ItemCodeInfo made;
    made.kind = kind;
    made.code = text;
    made.salePrice = std::move(price);
    return made;
}

// Much the same item as the JSON above, built directly for the price rule, with a main code priced
// 3 added. That price differs from the card's 1.25, so a rule that wrongly took it would show.
S::ItemView soapItem() {
    S::ItemView item;
    item.card.prices.sale = u"1.25"_s;
    item.codes = {
        code(S::ItemCodeKind::barcode, u"6251"_s, u"1.1"_s), code(S::ItemCodeKind::barcode, u"6252"_s, {}),
        code(S::ItemCodeKind::foreign, u"F9"_s, u"9"_s), code(S::ItemCodeKind::barcode, u"6253"_s, u"0"_s),
        code(S::ItemCodeKind::main, u"700"_s, u"3"_s)};
    return item;
}

} // namespace

// The rule is a static function, so it is checked without a screen or server. A barcode's own
// price wins if it is there and not 0; otherwise the card's sale price is used, and 0 if that is
// missing too.
TEST(PriceCheckRules, TheCodeDecidesThePrice) {
    const S::ItemView item = soapItem();
    // A copy, so dropping its sale price leaves the first item as it was. The cases hold
    // references to both items, which have to outlive the array.
    S::ItemView noSale = item;
    noSale.card.prices.sale.reset();
    const struct {
        const S::ItemView &item;
        QString code;
        QString price;
    } cases[] = {
        {item, u"6251"_s, u"1.1"_s},  // a barcode with its own price
        {item, u"٦٢٥١"_s, u"1.1"_s},  // typed in Arabic-Indic digits
        {item, u"6252"_s, u"1.25"_s}, // a barcode without a price: the card's
        {item, u"6253"_s, u"1.25"_s}, // a barcode priced 0: the card's
        {item, u"F9"_s, u"1.25"_s},   // another kind of code never gives the price
        {item, u"700"_s, u"1.25"_s},  // nor does the main code
        {noSale, u"6252"_s, u"0"_s},  // no sale price at all
    };
    for (const auto &one : cases)
        EXPECT_EQ(PriceCheckController::priceFor(one.item, one.code).toString(), one.price)
            << one.code.toStdString();
}

// open() scripts the lookup and the offers, then shows the screen. The tests differ in the
// permissions they pass and in the codes they type.
class PriceCheckTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    PriceCheckController *open(QList<QString> permissions) {
        data = std::make_unique<ReportBooks>(true, std::move(permissions));
        data->reply("GET " + byCode, ScriptedReply::json(200, soap));
        // Scripted whatever the permissions are, so when no offers appear it is because the screen
        // did not ask for them.
        data->reply("GET " + terms,
                    ScriptedReply::json(
                        200, R"({"discount":"0","discountIsPercent":false,)"
                             R"("offers":[{"quantity":"6","price":"1"},{"quantity":"12","price":"0.9"}]})"));
        auto *screen = new PriceCheckController(data->books);
        shell.push(screen);
        showWindow(screen, {900, 560});
        // Typing goes to the code field, so the screen is handed over once that field has the
        // focus or 3 seconds have passed.
        testing_support::spinUntil([&] { return screen->codeField->hasFocus(); }, 3000);
        return screen;
    }
};

TEST_P(PriceCheckTest, AScannedCodeShowsNamePriceAndOffers) {
    PriceCheckController *screen = open({u"sales.view"_s, u"items.view"_s});
    ASSERT_TRUE(screen->codeField->hasFocus());
    // The tab and the blank around the code are dropped: the request checked below asks for
    // exactly 6251.
    typeText(screen->codeField, u"\t6251 "_s);
    QTest::keyClick(screen->codeField, Qt::Key_Return);
    // The offers come with a second request, after the price, so waiting for the price alone could
    // end too early.
    testing_support::spinUntil([&] { return !screen->isBusy && !screen->offers->text().isEmpty(); }, 3000);
    EXPECT_EQ(screen->name->text(), arabic() ? u"صابون زيتون"_s : u"Olive soap"_s);
    // The barcode's own 1.1 and not the card's 1.25, shown with three decimals and the currency.
    EXPECT_EQ(screen->price->text(), u"1.100 JOD"_s);
    // Last first: the larger quantity above.
    const QStringList lines = screen->offers->text().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], kit::text(u"offer.from", {{u"quantity"_s, u"12.000"_s}, {u"price"_s, u"0.900"_s}}));
    EXPECT_EQ(lines[1], kit::text(u"offer.from", {{u"quantity"_s, u"6.000"_s}, {u"price"_s, u"1.000"_s}}));
    EXPECT_EQ(screen->codeField->selectedText(), screen->codeField->text()) << "ready for the next scan";
    // The lookup has to be the first request, as the offers need the item id from its reply.
    const std::vector<std::string> sent = data->sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "GET /items/by-code?code=6251");
    saveScreenshot(screen, u"price-check"_s);

    // Blank does nothing: the result stays.
    screen->codeField->clear();
    typeText(screen->codeField, u"  "_s);
    // Empties the record of requests, so that anything found after Return was sent for the blank
    // code.
    data->server.clear();
    QTest::keyClick(screen->codeField, Qt::Key_Return);
    settleEvents();
    EXPECT_TRUE(data->sent().empty());
    EXPECT_FALSE(screen->price->text().isEmpty());
}

TEST_P(PriceCheckTest, AnUnknownCodeIsSaidAndWithoutSalesNoOffers) {
    // Without sales.view the price still shows, but nothing is asked under the invoices path. Code
    // 6252 has no price of its own, so the card's 1.25 appears.
    PriceCheckController *screen = open({u"items.view"_s});
    typeText(screen->codeField, u"6252"_s);
    QTest::keyClick(screen->codeField, Qt::Key_Return);
    testing_support::spinUntil([&] { return !screen->isBusy && !screen->price->text().isEmpty(); }, 3000);
    EXPECT_EQ(screen->price->text(), u"1.250 JOD"_s);
    EXPECT_TRUE(screen->offers->text().isEmpty());
    const std::vector<std::string> sent = data->sent();
    EXPECT_EQ(std::find_if(sent.begin(), sent.end(),
                           [](const std::string &l) { return l.find("/invoices/") != std::string::npos; }),
              sent.end());

    // Replaces the lookup's earlier reply, so the same screen now meets an unknown code with a
    // result still showing.
    data->reply("GET " + byCode, ScriptedReply::error(404, "notFound"));
    // Selected first, so that 999 replaces the code in the field and is not added to it.
    screen->codeField->selectAll();
    typeText(screen->codeField, u"999"_s);
    QTest::keyClick(screen->codeField, Qt::Key_Return);
    testing_support::spinUntil([&] { return !screen->isBusy && !screen->message->text().isEmpty(); }, 3000);
    EXPECT_EQ(screen->message->text(), kit::text(u"error.item.unknown", {{u"code"_s, u"999"_s}}));
    // The name and price of the item before are removed, or they would stand beside the error as
    // if they belonged to the unknown code.
    EXPECT_TRUE(screen->name->text().isEmpty());
    EXPECT_TRUE(screen->price->text().isEmpty());
    saveScreenshot(screen, u"price-check-unknown"_s);
}

UI_BOTH_LANGUAGES(PriceCheckTest);
