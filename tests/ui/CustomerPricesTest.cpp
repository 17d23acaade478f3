// One customer's prices over the loopback server: the lines as loaded, an item entered twice, the price and
// discount rules, the saved list, the file import's merge and refusals, and the read-only list.
#include "AccountingUI/salesreports/CustomerPricesController.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/FormSheet.h"
#include "support/Printing.h"
#include "ui/AnswerSupport.h"
#include "ui/FitSupport.h"
#include "ui/LinesSupport.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using C = ui::LineColumn;

namespace {

const std::string base = ReportBooks::base;
// The p1 here must match the id set in party(), or the screen would ask for a path with no
// scripted reply.
const std::string path = base + "/customer-prices/p1";

// Builds one price line as the server sends it: amounts are strings, the percent flag is a bare
// boolean, and the names and the sale price of 4.5 are fixed. With "4", "10" and true, the line
// costs 4 with 10% off. The arguments go in unescaped, so they must not contain quotes.
std::string price(const char *item, const char *code, const char *amount, const char *discount,
                  bool percent) {
    return R"({"itemId":")" + std::string(item) + R"(","code":")" + code +
           R"(","name":"زيت","nameEn":"Oil",)" + R"("price":")" + amount + R"(","discount":")" + discount +
           R"(","discountIsPercent":)" + (percent ? "true" : "false") + R"(,"salePrice":"4.5"})";
}

Components::Schemas::AccountInfo party() {
    Components::Schemas::AccountInfo account;
    account.id = u"p1"_s;
    account.code = u"1.3.1"_s;
    account.nameAr = u"محلات السلام"_s;
    account.nameEn = u"Salam Stores"_s;
    return account;
}

} // namespace

// A test calls open() first, since that creates the server data and the screen. Later replies are
// scripted on `data` just before the step that needs them.
class CustomerPricesTest : public BothLanguages {
protected:
    // Created in open() because the permissions differ between tests, and null until then.
    // Declared before the shell, so it is destroyed after it.
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    // Loads the given JSON array into a new screen and returns once loading is over. The reply is
    // scripted before the screen exists, so the first load finds it. An empty array works too,
    // because the wait looks at isLoaded and not at the number of lines.
    CustomerPricesController *open(const std::string &prices,
                                   QList<QString> permissions = {u"sales.manage"_s}) {
        data = std::make_unique<ReportBooks>(true, std::move(permissions));
        data->reply("GET " + path, ScriptedReply::json(200, prices));
        auto *finder = new SlowFinder;
        finder->pauseMs = 1;
        // This is a copy with just the code changed, so 12 and 12b lead to the same item id. The
        // tests need that to show that the same item is allowed under a second code.
        S::ItemView other = finder->items.value(u"12"_s);
        other.card.code = u"12b"_s;
        finder->items.insert(u"12b"_s, other); // the same item under another code
        auto *screen = new CustomerPricesController(data->books, party(), finder);
        shell.push(screen);
        showWindow(screen, {1000, 480});
        testing_support::spinUntil([&] { return screen->isLoaded && !screen->isBusy; }, 3000);
        settleEvents();
        return screen;
    }
    // Types a code into a line and waits for the lookup to end, in a refusal or in a found item.
    // Use it on a line without an item, as one that already has its item would end the wait at
    // once. A failed ASSERT here leaves this helper but not the calling test.
    void typeCode(CustomerPricesController *screen, int row, const QString &code) {
        QLineEdit *field = screen->textField(C::code, row);
        ASSERT_TRUE(field);
        field->setFocus();
        field->selectAll();
        typeText(field, code);
        // Return may lead to the field being deleted while the wait is running. QPointer then
        // turns null, and the condition skips it.
        QPointer<QLineEdit> typed(field);
        QTest::keyClick(field, Qt::Key_Return);
        testing_support::spinUntil(
            [&] {
                return !screen->message->text().isEmpty() || (typed && !saidBeside(typed).isEmpty()) ||
                       screen->lines[row].itemId;
            },
            3000);
    }
    bool enabled(CustomerPricesController *screen, const QString &id) {
        return command(*screen, id)->isEnabled();
    }
};

// Covers one list from load to save: a repeated code is refused, a second code for the same item
// is taken, and the lines shown after saving come from a fresh load.
TEST_P(CustomerPricesTest, AnItemOncePerCodeAndTheSavedListIsReadBack) {
    CustomerPricesController *screen = open("[" + price("i12", "12", "4", "10", true) + "]");
    // The one loaded line plus the blank line kept at the end for typing.
    ASSERT_EQ(screen->lines.size(), 2);
    EXPECT_EQ(screen->text(C::price, 0), u"4.000"_s);
    EXPECT_EQ(screen->text(C::discount, 0), u"10%"_s);
    EXPECT_EQ(screen->text(C::sale, 0), u"4.500"_s);
    EXPECT_TRUE(screen->text(C::name, 1).isEmpty());
    EXPECT_EQ(screen->screenTitle(), kit::Texts::shared()(u"screen.customerPrices") + u": "_s +
                                         kit::Texts::shared().name(u"محلات السلام"_s, u"Salam Stores"_s));
    EXPECT_TRUE(enabled(screen, u"excel"_s));
    // Nothing has changed yet, so there is nothing to save, while the export is available.
    EXPECT_FALSE(enabled(screen, u"save"_s));
    // No heading is cut: "Customer price" is wider than a price column.
    QHeaderView *headings = screen->table->horizontalHeader();
    for (int column = 0; column < headings->count(); ++column)
        EXPECT_GE(headings->sectionSize(column), headings->sectionSizeHint(column)) << column;

    // Code 12 already stands on the first line. The refusal names that line counting from one, and
    // the typed line stays without an item.
    typeCode(screen, 1, u"12"_s);
    // Said beside the code cell, where the user is.
    EXPECT_EQ(saidBeside(screen->editedField()), errorText(u"client.itemTwice"_s, {{u"line"_s, u"1"_s}}));
    EXPECT_EQ(screen->message->text(), QString());
    EXPECT_FALSE(screen->lines[1].itemId);
    // The same item is accepted here, because a repeat is judged by item and code together.
    typeCode(screen, 1, u"12b"_s);
    ASSERT_TRUE(screen->lines[1].itemId);
    EXPECT_EQ(screen->text(C::price, 1), u"4.500"_s) << "a picked item starts at its sale price";
    EXPECT_TRUE(screen->isChanged);
    EXPECT_FALSE(enabled(screen, u"excel"_s)) << "the server renders only saved prices";
    saveScreenshot(screen, u"customer-prices"_s);

    // The PUT answers with an empty list and the GET with two lines, so the three lines awaited
    // below can only come from reading the list again after the save.
    data->reply("PUT " + path, ScriptedReply::json(200, "[]"));
    data->reply("GET " + path, ScriptedReply::json(200, "[" + price("i12", "12", "4", "10", true) + "," +
                                                            price("i12", "12b", "4.5", "0", false) + "]"));
    ASSERT_TRUE(runCommand(screen->commands(), u"save"_s));
    // Three lines are the two saved ones and the blank one.
    testing_support::spinUntil(
        [&] { return !screen->isChanged && !screen->isBusy && screen->lines.size() == 3; }, 3000);
    const QJsonArray sent =
        QJsonDocument::fromJson(QByteArray::fromStdString(lastSentBody(*data, "PUT"))).array();
    ASSERT_EQ(sent.size(), 2) << "the blank line is never sent";
    EXPECT_EQ(sent[0].toObject().value(u"discountIsPercent"_s).toBool(), true);
    EXPECT_EQ(sent[1].toObject().value(u"code"_s).toString(), u"12b"_s);
    // A discount nobody typed is sent as "0" and is not left out.
    EXPECT_EQ(sent[1].toObject().value(u"discount"_s).toString(), u"0"_s);
    EXPECT_FALSE(screen->lines[2].itemId);
}

// Changed prices asked about, on a refresh and when their tab closes, are the customer's prices, not a
// voucher.
TEST_P(CustomerPricesTest, ChangedPricesAreAskedAboutAsTheCustomersPrices) {
    CustomerPricesController *screen = open("[" + price("i12", "12", "4", "10", true) + "]");
    typeCode(screen, 1, u"12b"_s);
    ASSERT_TRUE(screen->hasUnsavedChanges());
    EXPECT_EQ(screen->unsavedQuestion(), kit::text(u"customerPrice.unsaved"));
    // Started without waiting for its result, because the refresh cannot finish until the question
    // is answered.
    auto refreshing = start(screen->refresh());
    Alert *question = shownAlert(*screen);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->messageLabel()->text(), kit::text(u"customerPrice.unsaved"));
    saveScreenshot(question, u"customer-prices-unsaved"_s);
    // Answering no gives up the refresh, so result() can return and the typed line is still there.
    answerAlert(*screen, false);
    refreshing.result();
    EXPECT_TRUE(screen->hasUnsavedChanges()) << "kept";
}

// A discount may not exceed its price, whichever of the two is edited. A refused value throws and
// leaves both cells as they were.
TEST_P(CustomerPricesTest, APriceAndItsDiscountKeepEachOtherInBounds) {
    CustomerPricesController *screen = open("[" + price("i12", "12", "50", "0", false) + "]");
    // The steps build on each other, so their order matters: each starts from the values the one
    // before left. A discount of 60 is over the price of 50 and is refused, as is a price of 15
    // under a discount of 20. The last step takes a price of 20, equal to the discount, typed in
    // Arabic-Indic digits.
    const struct {
        C column;
        QString typed;
        QString refusal; // empty: taken
        QString price;
        QString discount;
    } steps[] = {
        {C::discount, u"10%"_s, {}, u"50.000"_s, u"10%"_s},
        {C::discount, u"60"_s, u"invoice.discountInvalid"_s, u"50.000"_s, u"10%"_s},
        {C::discount, u"abc"_s, u"invoice.discountInvalid"_s, u"50.000"_s, u"10%"_s},
        {C::discount, u"20"_s, {}, u"50.000"_s, u"20.000"_s},
        {C::price, u"15"_s, u"invoice.discountInvalid"_s, u"50.000"_s, u"20.000"_s},
        {C::price, u"x"_s, u"client.amountInvalid"_s, u"50.000"_s, u"20.000"_s},
        {C::price, u"٢٠"_s, {}, u"20.000"_s, u"20.000"_s},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.typed.toStdString());
        QString refused;
        try {
            // Calls setValue directly, with no cell editor, so the refusal arrives here as an
            // exception whose code can be compared.
            screen->setValue(step.typed, step.column, 0);
        } catch (const kit::ServerError &error) {
            refused = error.code;
        }
        EXPECT_EQ(refused, step.refusal);
        EXPECT_EQ(screen->text(C::price, 0), step.price);
        EXPECT_EQ(screen->text(C::discount, 0), step.discount);
    }
}

TEST_P(CustomerPricesTest, AnImportMergesInPlaceOrListsItsRejectedRows) {
    CustomerPricesController *screen =
        open("[" + price("i12", "12", "4", "0", false) + "," + price("i34", "34", "1", "0", false) + "]");
    QTemporaryDir folder;
    const QString file = folder.filePath(u"prices.csv"_s);
    {
        // The inner block closes the file, and so writes it out, before the import reads it. Its
        // content does not affect the result, since the server's reading of it is scripted.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("code,price\n");
    }
    // Stands in for the file dialog, which would otherwise wait for a user.
    screen->askImportPath = [file] { return chosenPath(file); };

    // Rejected rows: listed, nothing merged.
    data->reply("POST " + path + "/read",
                ScriptedReply::json(200, R"({"prices":[)" + price("i77", "77", "9", "0", false) +
                                             R"(],"errors":[{"row":3,"code":"item.unknown","args":{}}]})"));
    // The reply holds one good row as well as the rejected one. A single rejection is enough to
    // keep the good row out too, so the list keeps its two lines and the blank one.
    ASSERT_TRUE(runCommand(screen->commands(), u"importExcel"_s));
    auto *sheet = openSheet<FileErrors>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(screen->lines.size(), 3);
    EXPECT_FALSE(screen->isChanged);
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(screen); }, 3000);

    // The same item and code twice: one line where it first stood, with the last values.
    data->reply("POST " + path + "/read",
                ScriptedReply::json(200, R"({"prices":[)" + price("i12", "12", "5", "0", false) + "," +
                                             price("i77", "77", "9", "0", false) + "," +
                                             price("i12", "12", "6", "1", false) + R"(],"errors":[]})"));
    ASSERT_TRUE(runCommand(screen->commands(), u"importExcel"_s));
    testing_support::spinUntil([&] { return screen->isChanged && !screen->isBusy; }, 3000);
    // Codes 12, 34 and 77, then the blank line. The import names 12 twice, with prices 5 and 6:
    // the loaded line keeps its place and ends at 6, 34 is not in the file and stays, and 77 is
    // added at the end.
    ASSERT_EQ(screen->lines.size(), 4);
    EXPECT_EQ(screen->lines[0].code, u"12"_s);
    EXPECT_EQ(screen->text(C::price, 0), u"6.000"_s);
    EXPECT_EQ(screen->lines[1].code, u"34"_s);
    EXPECT_EQ(screen->lines[2].code, u"77"_s);
    EXPECT_FALSE(screen->lines[3].itemId);
    EXPECT_TRUE(enabled(screen, u"save"_s));
    EXPECT_TRUE(screen->hasUnsavedChanges());
}

TEST_P(CustomerPricesTest, AFileThatCannotBeReadWholeIsSaidAndNothingIsSent) {
    CustomerPricesController *screen = open("[]");
    QTemporaryDir folder;
    const QString large = folder.filePath(u"large.xlsx"_s);
    {
        QFile out(large);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // One byte over the limit. Resizing sets the length without having to write that much
        // data.
        ASSERT_TRUE(out.resize(importLimit + 1));
    }
    for (const QString &file : {folder.filePath(u"missing.xlsx"_s), large}) {
        SCOPED_TRACE(file.toStdString());
        // The message about the first file would otherwise end the wait for the second before it
        // was tried.
        screen->clearMessage();
        screen->askImportPath = [file] { return chosenPath(file); };
        ASSERT_TRUE(runCommand(screen->commands(), u"importExcel"_s));
        testing_support::spinUntil([&] { return !screen->message->text().isEmpty(); }, 3000);
        EXPECT_FALSE(screen->message->text().isEmpty());
    }
    // The import uploads with a POST, so finding none shows that both files were refused before
    // sending.
    for (const RecordedRequest &r : data->server.requests())
        EXPECT_NE(r.method, "POST");
}

TEST_P(CustomerPricesTest, WithoutTheRightTheListIsReadOnly) {
    CustomerPricesController *screen =
        open("[" + price("i12", "12", "4", "0", false) + "]", {u"sales.view"_s});
    EXPECT_FALSE(screen->isEditing);
    EXPECT_FALSE(enabled(screen, u"save"_s));
    EXPECT_FALSE(enabled(screen, u"importExcel"_s));
    EXPECT_FALSE(enabled(screen, u"deleteLine"_s));
    EXPECT_TRUE(enabled(screen, u"print"_s));
    // A read-only list has no editor in its cells, so there is no field to return.
    EXPECT_FALSE(screen->textField(C::price, 0));
    // A rebuilt list keeps its lines and loads nothing.
    const size_t requests = data->server.requests().size();
    // The caller owns the copy that freshCopy returns, so it is held in a unique_ptr. The request
    // count is taken before it is made, so any load by the copy would show up in the comparison.
    std::unique_ptr<ScreenController> copy(screen->freshCopy());
    settleEvents();
    EXPECT_EQ(static_cast<CustomerPricesController *>(copy.get())->lines, screen->lines);
    EXPECT_EQ(data->server.requests().size(), requests);
    saveScreenshot(screen, u"customer-prices-read-only"_s);
}

UI_BOTH_LANGUAGES(CustomerPricesTest);
