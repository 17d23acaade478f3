// The labels sheet over the loopback server: counts and sizes as the request can carry them, the size
// remembered for the next sheet, prices filled late without reviving a deleted line, and the order sent.
#include "AccountingUI/items/LabelsController.h"

#include "AccountingKit/ServerError.h"
#include "support/HeldReplies.h"
#include "support/Printing.h"
#include "AccountingUI/framework/Prompts.h"
#include "ui/FitSupport.h"
#include "ui/LinesSupport.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSettings>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using C = ui::LineColumn;

namespace {

const std::string items = ReportBooks::base + "/items";

// The sale must be decimal text, as the parsed result is dereferenced at once. A sale of "0" is
// used for lines whose price the sheet is to read from the server.
LabelsController::Line labelLine(const QString &id, const QString &code, qint64 count, const char *sale) {
    LabelsController::Line line;
    line.itemId = id;
    line.code = code;
    line.name = u"صنف "_s + code;
    line.nameEn = u"Item "_s + code;
    line.count = count;
    line.sale = *kit::Decimal::fromString(QString::fromLatin1(sale));
    return line;
}

} // namespace

// The upper limit is tried on both sides: 2147483647 is the largest qint32 and is taken,
// 2147483648 is refused. Arabic digits, a leading plus and surrounding blanks are accepted, but a
// plus alone is no number.
TEST(LabelCounts, OnlyWholeNumbersAboveZeroThatFit32Bits) {
    const struct {
        QString typed;
        std::optional<qint32> count;
    } cases[] = {
        {u"0"_s, std::nullopt},
        {u"-1"_s, std::nullopt},
        {u"1.5"_s, std::nullopt},
        {u"abc"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"+"_s, std::nullopt},
        {u"3000000000"_s, std::nullopt},
        {u"2147483648"_s, std::nullopt},
        {u"+3"_s, 3},
        {u"٣"_s, 3},
        {u" 12 "_s, 12},
        {u"2147483647"_s, 2147483647},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.typed.toStdString());
        if (one.count) {
            EXPECT_EQ(LabelsController::parseCount(one.typed), *one.count);
        } else {
            // Caught by hand rather than with EXPECT_THROW, so that the error's code can be
            // checked too; the failure line is reached only when parseCount returns.
            try {
                LabelsController::parseCount(one.typed);
                ADD_FAILURE() << "taken";
            } catch (const kit::ServerError &error) {
                EXPECT_EQ(error.code, u"client.countInvalid"_s);
            }
        }
    }
}

// The server's scripted replies, the gate and the screen stack are shared by the tests below. A
// test opens a sheet, types into its fields as a user would, waits for the replies and reads the
// sent order back from the recorded requests.
class LabelsTest : public BothLanguages {
protected:
    ReportBooks data{true, {u"items.view"_s}};
    ScreenStack shell;
    // A request still in flight reads the members below the server, which go first.
    ~LabelsTest() override { data.server.stop(); }
    // Holds back the item reads once it is shut; only the test of the late price shuts it.
    testing_support::ServerGate gate;

    void SetUp() override {
        BothLanguages::SetUp();
        // The remembered size outlives a sheet, so a width of 40 typed in one test would greet the
        // next one in place of the 50 by 25 expected there.
        QSettings().remove(u"labelWidth"_s);
        QSettings().remove(u"labelHeight"_s);
        // An item read back for its price: its card's sale price is its code over ten.
        data.onRequest([this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (r.method == "POST" && r.path == items + "/labels")
                return ScriptedReply::file("application/pdf", "%PDF-1.4 labels");
            if (r.method != "GET" || r.path.rfind(items + "/i", 0) != 0)
                return std::nullopt;
            // Skips the two characters "/i" after the items path: a read of i40 gives the code
            // "40" and, below, the sale price "40.5".
            const std::string code = r.path.substr(items.size() + 2);
            ScriptedReply reply = ScriptedReply::json(
                200, R"({"id":"i)" + code +
                         R"(","number":1,"version":1,"purchaseWithTax":"0","codes":[],)"
                         R"("card":{"code":")" +
                         code + R"(","name":"صنف","prices":{"sale":")" + code + R"(.5"}}})");
            // Only item reads wait at the gate; the PDF reply above has already been returned
            // without it.
            reply.held = [this] { gate.pass(); };
            return reply;
        });
    }

    LabelsController *open(QList<LabelsController::Line> lines) {
        auto *screen = new LabelsController(data.books, std::move(lines), new SlowFinder);
        shell.push(screen);
        showWindow(screen, {1000, 420});
        return screen;
    }

    // Keeps the body of the last POST, whatever its path. Before the first POST the body is empty
    // and so is the object, which the waits below use to tell that nothing has been sent.
    QJsonObject sentOrder() const {
        std::string body;
        for (const RecordedRequest &request : data.server.requests())
            if (request.method == "POST")
                body = request.body;
        return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
    }
};

TEST_P(LabelsTest, ASheetOfLinesPricesFilledAndTheOrderSent) {
    LabelsController *screen = open({labelLine(u"i40"_s, u"40"_s, 3, "0"), LabelsController::Line(),
                                     labelLine(u"i12"_s, u"12"_s, 2, "1.25")});
    // The line without an item is dropped, an empty one follows; the price comes in.
    ASSERT_EQ(screen->lines.size(), 3);
    EXPECT_FALSE(screen->lines[2].itemId);
    // The wait may run out, so the same text is expected again after it, which reports what was
    // shown instead.
    testing_support::spinUntil([&] { return screen->text(C::sale, 0) == u"40.500"_s; }, 3000);
    EXPECT_EQ(screen->text(C::sale, 0), u"40.500"_s);
    EXPECT_EQ(screen->text(C::quantity, 2), QString()) << "the empty line shows no count";
    // The sum of the counts, 3 + 2; the empty line adds nothing.
    EXPECT_EQ(screen->labels->text(), u"5"_s);
    EXPECT_EQ(screen->widthField->text(), u"50"_s);
    EXPECT_EQ(screen->heightField->text(), u"25"_s);
    // Ready for a code in the last line.
    testing_support::spinUntil([&] { return screen->cellPosition(QApplication::focusWidget()).has_value(); },
                               3000);
    EXPECT_EQ(screen->cellPosition(QApplication::focusWidget()), (CellPosition{C::code, 2}));

    // A new item into a line keeps its count.
    QLineEdit *count = screen->textField(C::quantity, 1);
    ASSERT_TRUE(count);
    count->setFocus();
    count->selectAll();
    typeText(count, u"٧"_s);
    QTest::keyClick(count, Qt::Key_Tab);
    EXPECT_EQ(screen->lines[1].count, 7);
    QLineEdit *code = screen->textField(C::code, 1);
    code->setFocus();
    code->selectAll();
    typeText(code, u"34"_s);
    QTest::keyClick(code, Qt::Key_Return);
    testing_support::spinUntil([&] { return screen->lines[1].code == u"34"_s; }, 3000);
    EXPECT_EQ(screen->lines[1].count, 7);
    // An item read for i34 would have answered 34.5, so this price did not come from the server's
    // card.
    EXPECT_EQ(screen->text(C::sale, 1), u"1.250"_s);
    EXPECT_EQ(screen->labels->text(), u"10"_s);
    saveScreenshot(screen, u"labels"_s);

    // The labels and the signs go with the size as decimal texts.
    ASSERT_TRUE(runCommand(screen->commands(), u"preview"_s));
    // Not being busy does not prove that an order went out, so the wait asks for a recorded one as
    // well.
    testing_support::spinUntil([&] { return !screen->isBusy && !sentOrder().isEmpty(); }, 3000);
    // Counts travel as numbers, prices and sizes as text. The price goes as 40.5, not as the
    // 40.500 on show, and the empty last line is left out.
    EXPECT_EQ(sentOrder(), QJsonDocument::fromJson(
                               R"({"lines":[{"itemId":"i40","code":"40","count":3,"salePrice":"40.5"},)"
                               R"({"itemId":"i34","code":"34","count":7,"salePrice":"1.25"}],)"
                               R"("isSign":false,"widthMm":"50","heightMm":"25"})")
                               .object());
    ASSERT_TRUE(runCommand(screen->commands(), u"signs"_s));
    // The preview's order stays the last POST until the signs are sent, so the wait looks for
    // isSign to turn true.
    testing_support::spinUntil([&] { return !screen->isBusy && sentOrder().value(u"isSign"_s).toBool(); },
                               3000);
    EXPECT_TRUE(sentOrder().value(u"isSign"_s).toBool());
}

TEST_P(LabelsTest, ACountOrSizeTheRequestCannotCarryIsRefusedWhenTyped) {
    LabelsController *screen = open({labelLine(u"i12"_s, u"12"_s, 2, "1.25")});
    QLineEdit *count = screen->textField(C::quantity, 0);
    count->setFocus();
    count->selectAll();
    typeText(count, u"3000000000"_s);
    QTest::keyClick(count, Qt::Key_Tab);
    EXPECT_EQ(screen->message->text(), kit::text(u"error.client.countInvalid"));
    // The refused text does not reach the line, which keeps its earlier count.
    EXPECT_EQ(screen->lines[0].count, 2);

    // The size: refused as a count is, and remembered for the next sheet once taken.
    screen->heightField->setFocus();
    screen->heightField->selectAll();
    typeText(screen->heightField, u"0"_s);
    QTest::keyClick(screen->heightField, Qt::Key_Tab);
    EXPECT_EQ(saidBeside(screen->heightField), kit::text(u"error.client.countInvalid")); // not on the line
    // The refusal of the count, shown there a moment ago, has gone.
    EXPECT_EQ(screen->message->text(), QString());
    EXPECT_EQ(screen->size.height(), 25);
    screen->widthField->setFocus();
    screen->widthField->selectAll();
    typeText(screen->widthField, u"٤٠"_s);
    QTest::keyClick(screen->widthField, Qt::Key_Tab);
    EXPECT_EQ(QSettings().value(u"labelWidth"_s).toInt(), 40);
    // The refused height was never stored, so the next sheet takes 40 from the settings and falls
    // back to 25 for the height.
    EXPECT_FALSE(QSettings().contains(u"labelHeight"_s));
    LabelsController *next = open({});
    EXPECT_EQ(next->widthField->text(), u"40"_s);
    EXPECT_EQ(next->heightField->text(), u"25"_s);
    // With no item on it the sheet offers no file.
    for (const QString &id : {u"labels"_s, u"preview"_s, u"signs"_s})
        EXPECT_FALSE(runCommand(next->commands(), id)) << id.toStdString();
}

TEST_P(LabelsTest, ALatePriceDoesNotReviveADeletedLine) {
    // Shut before the sheet opens, because opening it starts the price reads.
    gate.shut();
    LabelsController *screen =
        open({labelLine(u"i40"_s, u"40"_s, 1, "0"), labelLine(u"i60"_s, u"60"_s, 1, "0")});
    testing_support::spinUntil([&] { return gate.held() == 1; }, 3000);
    // The first line goes while its price is being read.
    QLineEdit *cell = screen->textField(C::quantity, 0);
    cell->setFocus();
    // The line is deleted by its key here, so the screen's command keys have to be bound first.
    bindCommandKeys(*screen);
    QTest::keyClick(cell, Qt::Key_Backspace, Qt::ControlModifier);
    Alert *alert = shownChild<Alert>(*screen);
    ASSERT_TRUE(alert);
    // The second button is the one that goes through with the deletion: two items and the empty
    // line make three lines, and two remain.
    QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
    testing_support::spinUntil([&] { return screen->lines.size() == 2; }, 3000);
    // Opened only after the line has gone, so the answer for i40 arrives with no line to take it.
    gate.open();
    // The line of i60 has moved up to row 0. A price placed by its old row would show 40.500 here,
    // and a revived line would make the size 3.
    testing_support::spinUntil([&] { return screen->text(C::sale, 0) == u"60.500"_s; }, 3000);
    ASSERT_EQ(screen->lines.size(), 2);
    EXPECT_EQ(screen->lines[0].code, u"60"_s);
    EXPECT_EQ(screen->text(C::sale, 0), u"60.500"_s);
}

TEST_P(LabelsTest, ARefusedCountIsSaidOnTheMessageLineWithoutMovingTheTable) {
    LabelsController *screen = open({labelLine(u"i12"_s, u"12"_s, 2, "1.25")});
    // Narrow enough that the refusal takes two lines.
    screen->window()->resize(640, 420);
    settleLayout(screen);
    // Measured after the window was narrowed and before the refusal, so that only the message
    // could change it.
    const int tableHeight = screen->table->height();
    QLineEdit *count = screen->textField(C::quantity, 0);
    count->setFocus();
    count->selectAll();
    typeText(count, u"0"_s);
    QTest::keyClick(count, Qt::Key_Tab);
    settleLayout(screen);
    EXPECT_EQ(screen->lines[0].count, 2);
    EXPECT_EQ(screen->message->text(), kit::text(u"error.client.countInvalid"));
    // Shown where it can be read, whole, and the table keeps its height.
    EXPECT_GE(screen->message->width(), 150);
    // At its present width the wrapped text needs heightForWidth; a lower label would cut off its
    // second line.
    EXPECT_GE(screen->message->height(), screen->message->heightForWidth(screen->message->width()));
    EXPECT_EQ(screen->table->height(), tableHeight);
    // Looks at the painted pixels, as a label can hold its text without showing it.
    EXPECT_FALSE(inkBounds(screen->message->grab().toImage(), screen->message->rect()).isEmpty());
    saveScreenshot(screen, u"labels-refused"_s);
}

// Runs each TEST_P above in both languages; the parseCount test is a plain TEST and runs once.
UI_BOTH_LANGUAGES(LabelsTest);
