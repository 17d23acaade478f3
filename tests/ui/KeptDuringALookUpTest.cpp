// Keys typed on at once, before the field they are meant for is there: after Tab out of a code cell, while
// the code's item is on its way (the server's answer held at a gate), they belong to the cell the Tab goes
// to, on each kind of document screen; a refused code refuses them beside its reason and looks nothing more
// up. Keys typed while a sale button's item is on its way go to the code cell the sale ends in.
#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/SaleButtonsView.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "support/HeldReplies.h"
#include "ui/DocumentKinds.h"
#include "ui/FitSupport.h"
#include "ui/FocusTyping.h"
#include "ui/InvoiceSupport.h"
#include "ui/OrdersSupport.h"
#include "ui/StockSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <mutex>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;
using C = ui::LineColumn;
using Books = std::shared_ptr<kit::CompanyBooks>;

namespace {

struct Kind {
    const char *name;
    ui::DocumentController *(*make)(const Books &);
    void (*intoCode)(ui::DocumentController *);
    C figure; // a cell of figures past the bonus
};

const std::vector<Kind> kinds = {
    {"sale", newSale, intoFirstCode, C::price},
    {"quotation", newQuotation, intoFirstCode, C::price},
    {"transfer", newTransfer, intoTransferCode, C::cost},
};

// The keys go where a user's keys go: to the focused widget, or to the window when none has the focus.
void typeOn(QWidget *window, const QString &text, Qt::Key then) {
    QWidget *to = QApplication::focusWidget();
    typeText(to ? to : window, text);
    to = QApplication::focusWidget();
    QTest::keyClick(to ? to : window, then);
}

std::optional<kit::Decimal> figureOf(const ui::LinesController &screen, C column, int row) {
    return kit::Amount::parse(screen.text(column, row));
}

std::optional<kit::Decimal> quantityOf(const ui::LinesController &screen, int row) {
    return figureOf(screen, C::quantity, row);
}

void clickCell(ui::LinesController &screen, C column, int row) {
    const QModelIndex index = screen.table->model()->index(row, int(screen.columns().indexOf(column)));
    const QPoint at = screen.table->visualRect(index).center();
    ASSERT_TRUE(screen.table->viewport()->rect().contains(at)) << "the cell is in view";
    QTest::mouseClick(screen.table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

class KeptDuringALookUpTest : public BothLanguages {
protected:
    std::unique_ptr<StockBooks> company;
    // The item answers wait here while the test shuts it.
    testing_support::ServerGate gate{true};
    std::atomic<bool> reached = false;
    std::string heldPath = stockBase + "/items/by-code";
    // How the held item answer ends; none: as the company answers it. Read on the server's thread.
    std::mutex failing;
    std::optional<ScriptedReply> failWith;
    void failNextWith(std::optional<ScriptedReply> answer) {
        std::lock_guard lock(failing);
        failWith = std::move(answer);
    }

    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>(tradingCompany());
        // One code the start of another.
        company->items["1"] = stockItem("i5", "1", "حلقات", "Washers");
        company->items["12"] = stockItem("i6", "12", "مفصلات", "Hinges");
        company->answer(
            [this](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
                if (request.path == heldPath) {
                    reached = true;
                    gate.pass();
                    std::lock_guard lock(failing);
                    return failWith;
                }
                return std::nullopt;
            });
    }
    void TearDown() override {
        gate.open();
        company.reset();
        BothLanguages::TearDown();
    }
    ReportBooks &data() { return company->data; }

    ui::DocumentController *open(const Kind &kind, QSize size = {1280, 720}) {
        ui::DocumentController *screen = kind.make(data().books);
        company->shell.push(screen);
        showWindow(screen, size);
        settleScreen(*screen);
        return screen;
    }
    // The server holds the next item answer until the test opens the gate.
    void shut() {
        reached = false;
        gate.shut();
    }
    void waitForTheHeldRequest() {
        spinUntil([&] { return reached.load(); }, 5000);
        ASSERT_TRUE(reached) << "the item's request reached the server";
    }
    // The kind's screen with A1 typed into its first code cell and Tab given, the item held on its way.
    ui::DocumentController *openWithAnItemOnItsWay(const Kind &kind) {
        ui::DocumentController *screen = open(kind);
        kind.intoCode(screen);
        shut();
        typeAtFocus(u"A1"_s);
        keyAtFocus(Qt::Key_Tab);
        waitForTheHeldRequest();
        return screen;
    }
};
UI_BOTH_LANGUAGES(KeptDuringALookUpTest);

TEST_P(KeptDuringALookUpTest, KeysTypedWhileACodeIsLookedUpGoToTheCellTheTabGoesTo) {
    struct Case {
        QString code;
        QString after;  // typed at once after Tab, then Tab again
        QString item;   // the code the line ends with; none when refused
        QString inCode; // what the code cell then shows
    };
    const QList<Case> cases = {
        {u"A1"_s, u"5"_s, u"A1"_s, u"A1"_s},
        // A code and the one it starts: the line takes the one typed before Tab.
        {u"1"_s, u"2"_s, u"1"_s, u"1"_s},
        // A refused code: the caret stays in its cell, what was typed after it is refused beside its reason,
        // never added to it, and nothing more is looked up.
        {u"Z9"_s, u"5"_s, {}, u"Z9"_s},
    };
    for (const Kind &kind : kinds)
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " " + c.code.toStdString());
            ui::DocumentController *screen = open(kind);
            kind.intoCode(screen);
            ASSERT_EQ(focusedCell(*screen), (ui::CellPosition{C::code, 0}));
            shut();
            typeOn(screen, c.code, Qt::Key_Tab);
            waitForTheHeldRequest();
            typeOn(screen, c.after, Qt::Key_Tab);
            gate.open();
            spinUntil(
                [&] { return !screen->isLookingUp() && (c.item.isEmpty() || screen->lineID(0).itemId); },
                5000);
            settleEvents();
            const QString typedOn = c.code + c.after;
            EXPECT_EQ(sentWith(data(), "GET /items/by-code", "code=" + typedOn.toStdString()), 0)
                << "no lookup of a code the user did not finish";
            EXPECT_EQ(screen->lineID(0).code, c.item);
            if (c.item.isEmpty()) {
                EXPECT_EQ(focusedCell(*screen), (ui::CellPosition{C::code, 0}))
                    << "the refusal keeps the caret";
                ASSERT_TRUE(focusedField());
                EXPECT_EQ(focusedField()->text(), c.inCode);
                EXPECT_EQ(saidBeside(focusedField()), errorText("item.unknown", {{u"code"_s, c.code}}) +
                                                          u' ' + errorText("client.givenWhileWaiting"));
            } else {
                EXPECT_EQ(screen->text(C::code, 0), c.inCode);
                EXPECT_EQ(quantityOf(*screen, 0), kit::Amount::parse(c.after))
                    << screen->text(C::quantity, 0).toStdString();
                EXPECT_TRUE(screen->message->text().isEmpty()) << screen->message->text().toStdString();
                const std::optional<ui::CellPosition> at = focusedCell(*screen);
                EXPECT_TRUE(at && at->row == 0 && at->column != C::quantity && at->column != C::code)
                    << "the second Tab went on from the quantity";
            }
            saveScreenshot(screen, u"typed-ahead-"_s + QString::fromLatin1(kind.name) + u'-' + c.code);
            delete screen;
        }
}

// A code's look-up that fails after keys were typed on for it, in the room the shell leaves a screen in a
// window of 900×560: the reason stands beside the code cell, in view with it, saying that what was typed
// after it was not applied; the code stands alone in its cell, and the line at the page's foot, out of view
// with the cell, says nothing. Whether no item has the code, the server fails, or its answer is cut.
TEST_P(KeptDuringALookUpTest, AFailedLookUpSaysBesideTheCodeThatWhatWasTypedAfterItWasNotApplied) {
    ScriptedReply cut = ScriptedReply::json(200, R"({"id":"x"})");
    cut.dropAfter = 1;
    struct Failure {
        const char *name;
        std::optional<ScriptedReply> answer; // none: the server's own, that no item has the code
        QString reason;                      // empty: the program's words for the failure
    };
    const Failure failures[] = {
        {"no item has the code", std::nullopt, errorText("item.unknown", {{u"code"_s, u"Z9"_s}})},
        {"the server fails", ScriptedReply::error(500, "server.failed"), {}},
        {"the answer is cut", cut, {}},
    };
    const QString word = errorText("client.givenWhileWaiting");
    for (const Kind &kind : kinds)
        for (const Failure &f : failures) {
            SCOPED_TRACE(std::string(kind.name) + ", " + f.name);
            ui::DocumentController *screen = open(kind, {900, 440});
            kind.intoCode(screen);
            failNextWith(f.answer);
            shut();
            typeOn(screen, u"Z9"_s, Qt::Key_Tab);
            waitForTheHeldRequest();
            typeOn(screen, u"5"_s, Qt::Key_Tab);
            gate.open();
            spinUntil(
                [&] {
                    return !screen->isLookingUp() && !ui::InputGate::keeps(*screen) &&
                           saidBeside(focusedField()).endsWith(word);
                },
                5000);
            settleEvents();
            settleLayout(screen);
            failNextWith(std::nullopt);
            ASSERT_EQ(focusedCell(*screen), (ui::CellPosition{C::code, 0})) << "the refusal keeps the caret";
            QLineEdit *code = focusedField();
            EXPECT_EQ(code->text(), u"Z9"_s) << "nothing typed after it added to the code";
            const QString said = saidBeside(code);
            if (!f.reason.isEmpty())
                EXPECT_EQ(said, f.reason + u' ' + word);
            else
                EXPECT_TRUE(said.size() > word.size() + 1 && said.endsWith(u' ' + word))
                    << said.toStdString();
            EXPECT_EQ(screen->message->text(), QString()) << "said once, beside the cell";
            const ui::Beside *beside = ui::Beside::of(code);
            ASSERT_TRUE(beside);
            EXPECT_TRUE(standsBeside(beside->label, code));
            EXPECT_TRUE(textInView(beside->label)) << "the reason in view";
            EXPECT_TRUE(wholeInView(code)) << "beside the cell in view";
            const QRect heading(screen->table->horizontalHeader()->mapTo(screen, QPoint()),
                                screen->table->horizontalHeader()->size());
            EXPECT_FALSE(
                QRect(beside->label->mapTo(screen, QPoint()), beside->label->size()).intersects(heading))
                << "over no heading of the lines";
            saveScreenshot(screen, u"failed-look-up-"_s + QString::fromLatin1(kind.name) + u'-' +
                                       QString::fromLatin1(f.name).replace(u' ', u'-'));
            delete screen;
        }
}

// A click below the rows while a code's item is on its way (after Tab, or the click leaving the cell): the
// keys typed after it start the next line, whether the item comes before them or after, and the line
// looked up keeps its code and nothing else; so too when that code was itself typed after a click below
// the rows, and the second click, soon after the first and in its place, comes as a double click.
TEST_P(KeptDuringALookUpTest, AClickBelowTheRowsDuringALookUpStartsTheNextLine) {
    struct Case {
        const char *name;
        bool tab;        // Tab after the code, else the click leaves its cell
        bool itemFirst;  // the item comes before the keys after the click
        bool belowFirst; // the code is typed after a click below the rows too
    };
    const Case cases[] = {
        {"Tab", true, false, false},
        {"Tab, the item before the keys", true, true, false},
        {"the click", false, false, false},
        {"a click below the rows, the code, Tab", true, false, true},
        {"a click below the rows, the code, the click", false, false, true},
    };
    // The click after the code: where one went below the rows before it, the second of the two in its place.
    const auto clickAfterCode = [](const Case &c, QTableView *table) {
        if (c.belowFirst)
            clickBelowRowsAgain(table);
        else
            clickBelowRows(table);
    };
    for (const Kind &kind : kinds)
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            ui::DocumentController *screen = open(kind);
            kind.intoCode(screen);
            const QString untouched = screen->text(C::quantity, 0);
            if (c.belowFirst)
                clickBelowRows(screen->table);
            shut();
            if (c.tab) {
                typeAtFocus(u"A1"_s);
                keyAtFocus(Qt::Key_Tab);
                waitForTheHeldRequest();
                clickAfterCode(c, screen->table);
            } else {
                typeAtFocus(u"A1"_s);
                clickAfterCode(c, screen->table);
                waitForTheHeldRequest();
            }
            if (c.itemFirst) {
                gate.open();
                spinUntil([&] { return !screen->isLookingUp(); }, 5000);
            }
            typeAtFocus(u"B2"_s);
            keyAtFocus(Qt::Key_Tab);
            typeAtFocus(u"3"_s);
            keyAtFocus(Qt::Key_Tab);
            gate.open();
            spinUntil(
                [&] { return !screen->isLookingUp() && screen->lineCount() > 1 && screen->lineID(1).itemId; },
                5000);
            settleEvents();
            EXPECT_EQ(screen->lineID(0).code, u"A1"_s);
            EXPECT_EQ(screen->text(C::quantity, 0), untouched);
            EXPECT_EQ(screen->text(C::bonus, 0), QString());
            ASSERT_GT(screen->lineCount(), 1);
            EXPECT_EQ(screen->lineID(1).code, u"B2"_s);
            EXPECT_EQ(quantityOf(*screen, 1), kit::Amount::parse(u"3"_s))
                << screen->text(C::quantity, 1).toStdString();
            saveScreenshot(screen, u"typed-ahead-below-rows-"_s + QString::fromLatin1(kind.name));
            delete screen;
        }
}

// A code typed after a click below the rows during a look-up, left by a Tab or a click on the first line
// once the gate gives them, and refused: only that key's release or that click's was kept after it, which
// the user gave with the key, so the refusal gives the reason alone, as on an idle screen.
TEST_P(KeptDuringALookUpTest, ACodeLeftByAKeptKeyOrClickAndRefusedSaysItsReasonAlone) {
    for (const bool tab : {true, false})
        for (const Kind &kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + (tab ? ", Tab" : ", a click on the first line"));
            ui::DocumentController *screen = openWithAnItemOnItsWay(kind);
            clickBelowRows(screen->table);
            typeAtFocus(u"Z9"_s);
            if (tab)
                keyAtFocus(Qt::Key_Tab);
            else
                clickCell(*screen, kind.figure, 0);
            gate.open();
            const QString reason = errorText("item.unknown", {{u"code"_s, u"Z9"_s}});
            spinUntil(
                [&] {
                    return !screen->isLookingUp() && !ui::InputGate::keeps(*screen) &&
                           (saidBeside(focusedField()) + screen->message->text()).startsWith(reason);
                },
                5000);
            settleEvents();
            EXPECT_EQ(screen->lineID(0).code, u"A1"_s);
            EXPECT_EQ(saidBeside(focusedField()) + screen->message->text(), reason);
            saveScreenshot(screen, u"refused-left-by-kept-"_s + QString::fromLatin1(kind.name) +
                                       (tab ? u"-tab"_s : u"-click"_s));
            delete screen;
        }
}

// Keys typed on while a code's item is on its way, then a click on another cell of the line and more keys:
// those typed before the click go where their Tabs lead on the line, those after it into the cell clicked.
TEST_P(KeptDuringALookUpTest, KeysTypedDuringALookUpAndAClickGoEachWhereTheyWereMeant) {
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        ui::DocumentController *screen = open(kind);
        kind.intoCode(screen);
        shut();
        typeOn(screen, u"A1"_s, Qt::Key_Tab);
        waitForTheHeldRequest();
        typeOn(screen, u"5"_s, Qt::Key_Tab);
        clickCell(*screen, kind.figure, 0);
        typeAtFocus(u"7"_s);
        gate.open();
        spinUntil([&] { return !screen->isLookingUp() && screen->lineID(0).itemId; }, 5000);
        settleEvents();
        EXPECT_EQ(screen->lineID(0).code, u"A1"_s);
        EXPECT_EQ(quantityOf(*screen, 0), kit::Amount::parse(u"5"_s))
            << screen->text(C::quantity, 0).toStdString();
        EXPECT_EQ(focusedCell(*screen), (ui::CellPosition{kind.figure, 0}))
            << "the focus stays in the cell clicked";
        keyAtFocus(Qt::Key_Tab);
        EXPECT_EQ(figureOf(*screen, kind.figure, 0), kit::Amount::parse(u"7"_s))
            << screen->text(kind.figure, 0).toStdString();
        saveScreenshot(screen, u"typed-ahead-clicked-"_s + QString::fromLatin1(kind.name));
        delete screen;
    }
}

// Ctrl+S pressed at once after the keys typed on during a code's look-up saves the line the screen then
// shows, with its quantity.
TEST_P(KeptDuringALookUpTest, ASaveDuringALookUpSendsTheKeysTypedOnForIt) {
    struct Case {
        Kind kind;
        std::string path;
    };
    const Case cases[] = {{kinds[0], "/invoices"}, {kinds[1], "/orders"}, {kinds[2], "/stock/vouchers"}};
    for (const Case &c : cases)
        for (const bool below : {false, true}) {
            SCOPED_TRACE(std::string(c.kind.name) +
                         (below ? ", the code typed after a click below the rows" : ""));
            ui::DocumentController *screen = open(c.kind);
            bindCommandKeys(*screen);
            const int sent = company->count("POST", c.path);
            c.kind.intoCode(screen);
            if (below)
                clickBelowRows(screen->table);
            shut();
            typeAtFocus(u"A1"_s);
            keyAtFocus(Qt::Key_Tab);
            waitForTheHeldRequest();
            typeAtFocus(u"3"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            gate.open();
            spinUntil(
                [&] {
                    return !screen->isBusy &&
                           (company->count("POST", c.path) > sent || !screen->message->text().isEmpty());
                },
                5000);
            settleEvents();
            EXPECT_EQ(company->count("POST", c.path), sent + 1) << screen->message->text().toStdString();
            const QJsonArray lines = company->body("POST", c.path).value(u"lines").toArray();
            if (company->count("POST", c.path) > sent) {
                EXPECT_EQ(lines.size(), 1);
                EXPECT_EQ(lines.at(0).toObject().value(u"quantity").toString(), u"3"_s);
            }
            delete screen;
        }
}

TEST_P(KeptDuringALookUpTest, KeysTypedWhileASaleButtonsItemComesGoToTheCodeCellTheSaleEndsIn) {
    data().reply("GET " + stockBase + "/button-pages",
                 ScriptedReply::json(200, R"([{"id":"p1","version":1,"name":"Hardware","buttons":[)"
                                          R"({"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails",)"
                                          R"("salePrice":"3","wholesalePrice":"2.5"}]}])"));
    data().reply("GET " + stockBase + "/items/i1",
                 ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails")));
    heldPath = stockBase + "/items/i1";
    auto *screen = new ui::InvoiceController(data().books, S::InvoiceKind::sale, true);
    company->shell.push(screen);
    showWindow(screen, {1280, 720});
    settleScreen(*screen);
    spinUntil([&] { return screen->saleButtons->buttons().size() == 1; }, 3000);
    ASSERT_EQ(screen->saleButtons->buttons().size(), 1);
    shut();
    QTest::mouseClick(screen->saleButtons->buttons()[0], Qt::LeftButton);
    waitForTheHeldRequest();
    typeOn(screen, u"B2"_s, Qt::Key_Tab);
    gate.open();
    spinUntil([&] { return screen->lineCount() == 2 && screen->lineID(1).itemId && !screen->isLookingUp(); },
              5000);
    settleEvents();
    EXPECT_EQ(screen->lineID(0).code, u"A1"_s);
    EXPECT_EQ(screen->lineID(1).code, u"B2"_s) << "the code typed after the press";
    EXPECT_EQ(focusedCell(*screen), (ui::CellPosition{C::quantity, 1})) << "and the Tab after it";
    saveScreenshot(screen, u"typed-ahead-sale-button"_s);
    delete screen;
}

// Escape over a new, typed sale and Discard: the keys typed on while the last sale is read go to the new
// sale's date, where the caret then is.
TEST_P(KeptDuringALookUpTest, KeysTypedAfterDiscardWhileTheLastDocumentIsReadGoToTheNewOne) {
    QStringList questions;
    QList<bool> answers{true};
    auto *screen = new ui::InvoiceController(data().books, S::InvoiceKind::sale, false);
    screen->askConfirm = keptQuestions(questions, answers);
    company->shell.push(screen);
    showWindow(screen, {1280, 720});
    settleScreen(*screen);
    intoFirstCode(screen);
    typeAndPress(u"A1"_s);
    ASSERT_TRUE(reaches(*screen, C::quantity, 0));
    typeAndPress(u"5"_s);
    heldPath = stockBase + "/invoices/step";
    shut();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    waitForTheHeldRequest();
    EXPECT_EQ(questions.size(), 1) << "the discard was asked";
    QWidget *keys = QApplication::focusWidget();
    typeText(keys ? keys : screen, u"7"_s);
    gate.open();
    spinUntil([&] { return screen->isEditing && screen->dateField->hasFocus(); }, 5000);
    settleEvents();
    EXPECT_FALSE(screen->lineID(0).itemId) << "a new sale";
    EXPECT_TRUE(screen->dateField->displayText().startsWith(u'7'))
        << screen->dateField->displayText().toStdString();
    saveScreenshot(screen, u"typed-ahead-after-discard"_s);
    delete screen;
}

// A click during a code's look-up, keys typed where it went, then Ctrl+S at once: the sale sent holds what
// the screen shows, the keys typed after the click with the rest, wherever the click put them (a line's cell,
// the customer, the invoice discount, the notes).
TEST_P(KeptDuringALookUpTest, ASaveAfterAClickDuringALookUpSendsTheKeysTypedWhereTheClickWent) {
    struct Case {
        const char *name;
        void (*click)(ui::InvoiceController *);
        QString typed;
        bool (*sent)(const QJsonObject &body);
        bool counter = false; // the quick sale, its final payment answered at once
    };
    const auto quantity31 = [](const QJsonObject &body) {
        return body.value(u"lines").toArray().at(0).toObject().value(u"quantity").toString() == u"31";
    };
    const auto clickQuantity = [](ui::InvoiceController *screen) { clickCell(*screen, C::quantity, 0); };
    const Case cases[] = {
        {"a line's quantity", clickQuantity, u"31"_s, quantity31},
        {"the counter's line quantity", clickQuantity, u"31"_s, quantity31, true},
        {"the customer",
         [](ui::InvoiceController *screen) { QTest::mouseClick(screen->partyField, Qt::LeftButton); },
         u"2.1"_s,
         [](const QJsonObject &body) { return !body.value(u"partyAccountId").toString().isEmpty(); }},
        {"the discount",
         [](ui::InvoiceController *screen) { QTest::mouseClick(screen->discountField, Qt::LeftButton); },
         u"1"_s, [](const QJsonObject &body) { return body.value(u"discount").toString() == u"1"; }},
        {"the notes",
         [](ui::InvoiceController *screen) { QTest::mouseClick(screen->notesField, Qt::LeftButton); },
         u"abc"_s, [](const QJsonObject &body) { return body.value(u"notes").toString() == u"abc"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::InvoiceController *screen = nullptr;
        if (c.counter) {
            screen = new ui::InvoiceController(data().books, S::InvoiceKind::sale, true);
            screen->finalQuestion = [](ui::InvoiceController *, kit::InvoiceDraft draft)
                -> QCoro::Task<std::optional<ui::InvoiceController::FinalAnswer>> {
                co_return ui::InvoiceController::FinalAnswer{draft.discount, std::nullopt};
            };
            company->shell.push(screen);
            showWindow(screen, {1280, 720});
            settleScreen(*screen);
        } else {
            screen = qobject_cast<ui::InvoiceController *>(open(kinds[0]));
        }
        ASSERT_TRUE(screen);
        bindCommandKeys(*screen);
        const int sent = company->count("POST", "/invoices");
        intoFirstCode(screen);
        shut();
        typeAtFocus(u"A1"_s);
        keyAtFocus(Qt::Key_Tab);
        waitForTheHeldRequest();
        typeAtFocus(u"2"_s);
        keyAtFocus(Qt::Key_Tab);
        c.click(screen);
        typeAtFocus(c.typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        gate.open();
        spinUntil(
            [&] {
                return !screen->isBusy && !screen->isLookingUp() &&
                       (company->count("POST", "/invoices") > sent || !screen->message->text().isEmpty());
            },
            5000);
        settleEvents();
        ASSERT_EQ(company->count("POST", "/invoices"), sent + 1) << screen->message->text().toStdString();
        const QJsonObject body = company->body("POST", "/invoices");
        EXPECT_TRUE(c.sent(body)) << QJsonDocument(body).toJson().toStdString();
        EXPECT_EQ(body.value(u"lines").toArray().size(), 1);
        saveScreenshot(screen, u"typed-ahead-save-after-click-"_s + QString::fromLatin1(c.name));
        delete screen;
    }
}

// A click back into the code cell whose item is on its way, and a key: the key is the cell's, where the
// click put the caret, not the cell the Tab would have gone to.
TEST_P(KeptDuringALookUpTest, AClickBackIntoTheCodeCellLookedUpKeepsTheKeysAfterItThere) {
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        ui::DocumentController *screen = open(kind);
        kind.intoCode(screen);
        const QString untouched = screen->text(C::quantity, 0);
        shut();
        typeAtFocus(u"A1"_s);
        keyAtFocus(Qt::Key_Tab);
        waitForTheHeldRequest();
        // The cell's editor, still open over it, takes the click.
        QLineEdit *code = focusedField();
        ASSERT_TRUE(code);
        QTest::mouseClick(code, Qt::LeftButton, {}, code->rect().center());
        typeAtFocus(u"9"_s);
        gate.open();
        spinUntil([&] { return !screen->isLookingUp() && screen->lineID(0).itemId; }, 5000);
        settleEvents();
        EXPECT_EQ(screen->text(C::quantity, 0), untouched) << "nothing went where the Tab leads";
        EXPECT_EQ(focusedCell(*screen), (ui::CellPosition{C::code, 0})) << "the caret stays in the code cell";
        ASSERT_TRUE(focusedField());
        EXPECT_TRUE(focusedField()->text().contains(u'9')) << focusedField()->text().toStdString();
        saveScreenshot(screen, u"typed-ahead-code-clicked-back-"_s + QString::fromLatin1(kind.name));
        delete screen;
    }
}

// A click on another cell while a code's item is on its way closes the code's editor: the code stays in view
// in its cell until its item comes.
TEST_P(KeptDuringALookUpTest, ACodeOnItsWayStaysInItsCellAfterAClickElsewhere) {
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        ui::DocumentController *screen = openWithAnItemOnItsWay(kind);
        clickCell(*screen, kind.figure, 0);
        const QModelIndex code = screen->table->model()->index(0, int(screen->columns().indexOf(C::code)));
        spinUntil(
            [&] {
                return !screen->table->indexWidget(code) &&
                       focusedCell(*screen) != ui::CellPosition{C::code, 0};
            },
            2000);
        EXPECT_EQ(code.data(Qt::DisplayRole).toString(), u"A1"_s) << "the code shows while its item comes";
        saveScreenshot(screen, u"typed-ahead-code-on-its-way-"_s + QString::fromLatin1(kind.name));
        gate.open();
        spinUntil([&] { return !screen->isLookingUp() && screen->lineID(0).itemId; }, 5000);
        EXPECT_EQ(code.data(Qt::DisplayRole).toString(), u"A1"_s);
        delete screen;
    }
}

// A code several items match, Tab, and keys typed on at once while its look-up is on its way: the matches are
// left under the cell to choose from, and the keys go on as typed there, on every screen of lines. Text
// typed on stands after the code, the reason naming both; a Tab takes the match highlighted and goes on, so
// that the keys after it land in the cells the Tabs lead to, none of them lost into the code.
TEST_P(KeptDuringALookUpTest, KeysTypedOnAfterACodeSeveralItemsMatchGoOnAsTypedOverItsMatches) {
    company->answer([this](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.path == heldPath) {
            reached = true;
            gate.pass();
            return std::nullopt;
        }
        const auto summary = [](const std::string &id, const std::string &code) {
            return R"({"id":")" + id + R"(","version":1,"code":")" + code + R"(","name":"Bolt )" + code +
                   R"(","isActive":true,"prices":{"sale":"2"}})";
        };
        if (request.path == stockBase + "/items") {
            if (request.query.find("text=25&") != std::string::npos)
                return ScriptedReply::json(200, R"({"totalCount":1,"items":[)" + summary("i25", "25") + "]}");
            if (request.query.find("text=2&") != std::string::npos)
                return ScriptedReply::json(200, R"({"totalCount":2,"items":[)" + summary("i20", "20") + "," +
                                                    summary("i25", "25") + "]}");
            return std::nullopt;
        }
        if (request.path == stockBase + "/items/i20")
            return ScriptedReply::json(200, stockItem("i20", "20", "براغي عشرون", "Bolts twenty"));
        return std::nullopt;
    });
    const std::vector<Kind> screens = {kinds[0],
                                       kinds[1],
                                       kinds[2],
                                       {"stock in",
                                        [](const Books &books) -> ui::DocumentController * {
                                            return new ui::StockVoucherController(books,
                                                                                  S::StockVoucherKind::_in);
                                        },
                                        intoFirstCode, C::cost}};
    struct Case {
        const char *name;
        QString after; // typed at once after the code's Tab, a tab standing for Tab
        QString item;  // the code the line then holds; none while the matches wait
    };
    const Case cases[] = {{"text typed on", u"5"_s, {}},
                          {"Tabs and figures typed on", u"\t\t01002\t1"_s, u"20"_s}};
    for (const Kind &kind : screens)
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            ui::DocumentController *screen = open(kind);
            kind.intoCode(screen);
            ASSERT_EQ(focusedCell(*screen), (ui::CellPosition{C::code, 0}));
            shut();
            typeOn(screen, u"2"_s, Qt::Key_Tab);
            waitForTheHeldRequest();
            for (const QChar key : c.after) {
                if (key == u'\t')
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                else
                    typeText(QApplication::focusWidget(), QString(key));
            }
            gate.open();
            const QString typedOnReason =
                errorText("client.chooseItemTypedOn", {{u"code"_s, u"2"_s}, {u"typed"_s, u"5"_s}});
            spinUntil(
                [&] {
                    return !screen->isLookingUp() && !ui::InputGate::keeps(*screen) &&
                           screen->lineID(0).code == c.item &&
                           (!c.item.isEmpty() || saidBeside(focusedField()) == typedOnReason);
                },
                5000);
            settleEvents();
            EXPECT_EQ(screen->lineID(0).code, c.item);
            ASSERT_TRUE(focusedField());
            if (c.item.isEmpty()) {
                EXPECT_EQ(focusedCell(*screen), (ui::CellPosition{C::code, 0}));
                EXPECT_EQ(focusedField()->text(), u"25"_s);
                EXPECT_EQ(saidBeside(focusedField()), typedOnReason)
                    << "the reason speaks of what the cell shows";
            } else {
                EXPECT_EQ(screen->text(C::code, 0), c.item);
                QStringList line;
                for (int column = 0; column < screen->table->model()->columnCount(); ++column)
                    line.append(screen->table->model()->index(0, column).data().toString());
                EXPECT_TRUE(line.contains(kit::Amount::show(*kit::Amount::parse(u"1002"))))
                    << "01002 went into a cell past the code: " << line.join(u'|').toStdString();
                const std::optional<ui::CellPosition> at = focusedCell(*screen);
                EXPECT_TRUE(at && at->row == 0 && at->column != C::code)
                    << "the last Tab went on along the line";
                EXPECT_EQ(focusedField()->text(), u"1"_s);
                EXPECT_TRUE(screen->message->text().isEmpty()) << screen->message->text().toStdString();
            }
            saveScreenshot(screen, u"typed-ahead-several-match-"_s + QString::fromLatin1(kind.name) +
                                       (c.item.isEmpty() ? u"-text"_s : u"-tabs"_s));
            delete screen;
        }
}

// A burst of scans on the counter, each code ended by Return, in the room the shell leaves a screen in a
// window of 900×560, whose lines table shows a few rows: a code refused among them stays whole in its cell,
// selected, the cell in view beside its reason, which names the scans dropped after it; the scans after it
// are not added to it, and the next scan replaces it. A scanner ending its codes with a linefeed (the key
// 0x0a under X, or Ctrl+J, each typing "\n") or the keypad's Enter ends them as Return does.
TEST_P(KeptDuringALookUpTest, ACodeRefusedInABurstOfScansStaysWholeInViewForTheNextScan) {
    struct Ending {
        const char *name;
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers;
    };
    const Ending endings[] = {
        {"Return", Qt::Key_Return, u"\r"_s, Qt::NoModifier},
        {"Enter", Qt::Key_Enter, u"\r"_s, Qt::KeypadModifier},
        {"a linefeed", Qt::Key(0x0a), u"\n"_s, Qt::NoModifier},
        {"Ctrl+J", Qt::Key_J, u"\n"_s, Qt::ControlModifier},
    };
    for (const Ending &ending : endings) {
        SCOPED_TRACE(ending.name);
        const auto end = [&ending] {
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), ending.key, ending.text,
                                ending.modifiers);
        };
        auto *screen = new ui::InvoiceController(data().books, S::InvoiceKind::sale, true);
        company->shell.push(screen);
        showWindow(screen, {900, 440});
        settleScreen(*screen);
        ASSERT_EQ(focusedCell(*screen), (ui::CellPosition{C::code, 0}));
        // Ended so with nothing on its way, the first scan looks its code up and goes on to a new line.
        typeText(QApplication::focusWidget(), u"A1"_s);
        end();
        spinUntil(
            [&] {
                return !screen->isLookingUp() && focusedCell(*screen) == ui::CellPosition{C::code, 1};
            },
            5000);
        const bool ended =
            screen->lineID(0).code == u"A1"_s && focusedCell(*screen) == ui::CellPosition{C::code, 1};
        EXPECT_TRUE(ended) << "the scan ended, a new line started";
        if (!ended) {
            delete screen;
            continue;
        }
        shut();
        const QStringList scans = {u"B2"_s, u"A1"_s, u"B2"_s, u"A1"_s, u"B2"_s,
                                   u"A1"_s, u"B2"_s, u"Z9"_s, u"A1"_s, u"B2"_s};
        for (const QString &scan : scans) {
            typeText(QApplication::focusWidget(), scan);
            end();
        }
        gate.open();
        const QString said = errorText("item.unknown", {{u"code"_s, u"Z9"_s}}) + u' ' +
                             errorText("client.scansAfterRefused",
                                       {{u"codes"_s, kit::Texts::shared().listed({u"A1"_s, u"B2"_s})}});
        spinUntil(
            [&] {
                return !screen->isLookingUp() && !ui::InputGate::keeps(*screen) &&
                       saidBeside(focusedField()) == said;
            },
            10000);
        settleEvents();
        settleLayout(screen);
        const int refused = int(scans.indexOf(u"Z9"_s)) + 1;
        ASSERT_EQ(screen->lineCount(), refused + 1) << "the scans after the refused one are not sold unseen";
        EXPECT_EQ(screen->lineID(refused - 1).code, u"B2"_s);
        ASSERT_EQ(focusedCell(*screen), (ui::CellPosition{C::code, refused}));
        QLineEdit *code = focusedField();
        EXPECT_EQ(code->text(), u"Z9"_s) << "nothing added to the refused code";
        EXPECT_EQ(code->selectedText(), u"Z9"_s) << "selected, for the next scan to replace";
        EXPECT_TRUE(wholeInView(code)) << "the refused cell in view";
        EXPECT_EQ(saidBeside(code), said) << "the scans dropped after it are named beside it";
        EXPECT_EQ(screen->message->text(), QString()) << "said once, beside the cell";
        const ui::Beside *beside = ui::Beside::of(code);
        ASSERT_TRUE(beside);
        EXPECT_TRUE(standsBeside(beside->label, code));
        EXPECT_TRUE(textInView(beside->label)) << "the reason in view";
        saveScreenshot(screen, u"typed-ahead-counter-refused-scan-"_s +
                                   QString::fromLatin1(ending.name).replace(u' ', u'-'));
        typeText(code, u"A1"_s);
        end();
        spinUntil([&] { return !screen->isLookingUp() && screen->lineID(refused).itemId; }, 5000);
        EXPECT_EQ(screen->lineID(refused).code, u"A1"_s) << "the next scan in the refused one's place";
        delete screen;
    }
}
