// The cheque operation screens over the loopback server, typed with real keys (their list is in
// ChequeOperationListTest.cpp).
#include "AccountingKit/ServerError.h"
#include "AccountingUI/cheques/ChequeForms.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/cheques/OperationListController.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/FigureColumns.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "core/Coding.h"
#include "support/HeldReplies.h"
#include "ui/FocusTyping.h"
#include "ui/PopupSupport.h"
#include "ui/ReportSupport.h"
#include "ui/TreasurySupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using testing_support::ScriptedReply;
using Column = ChequeOperationController::Column;
using Cell = ChequeOperationController::Cell;

const std::string base = ReportBooks::base;

std::string page(const std::vector<std::string> &cheques) {
    std::string items;
    for (const std::string &c : cheques)
        items += (items.empty() ? "" : ",") + c;
    return R"({"totalCount":)" + std::to_string(cheques.size()) + R"(,"totalAmount":"0","items":[)" + items +
           "]}";
}

void key(Qt::Key which, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QLineEdit *field = focused();
    ASSERT_TRUE(field);
    QTest::keyClick(field, which, modifiers);
    settleEvents();
}

QJsonObject lastBody(const ReportBooks &data, const std::string &method) {
    return lastBodyTo(data, method, "/cheque-operations");
}

QStringList chequeIds(const QJsonObject &body) {
    QStringList ids;
    for (const QJsonValue &line : body.value(u"lines").toArray())
        ids.append(line.toObject().value(u"chequeId").toString());
    return ids;
}

// Each kind of operation with the state of the received cheques it offers.
std::vector<std::pair<kit::ChequeWork, std::string>> kindsAndOfferedStates() {
    return {{kit::ChequeWork::deposit, "open"},
            {kit::ChequeWork::endorsement, "open"},
            {kit::ChequeWork::_return, "collected"},
            {kit::ChequeWork::collection, "underCollection"},
            {kit::ChequeWork::stop, "open"}};
}

QStringList codes(const ChoicePopup *popup) {
    QStringList found;
    for (const Choice &choice : popup->items())
        found.append(choice.code);
    return found;
}

} // namespace

class ChequeOperationsTest : public TreasuryScreenTest<ChequeOperationController> {
protected:
    ChequeOperationsTest() : TreasuryScreenTest(chequeOperationsCompany()) {}

    // The cheques the register offers, by "direction state".
    std::map<std::string, std::vector<std::string>> register_;
    std::mutex registerLock;

    void SetUp() override {
        TreasuryScreenTest::SetUp();
        data.reply("GET " + base + "/cheque-operations/next-number", ScriptedReply::json(200, "5"));
        data.onRequest(
            [this](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
                if (request.method != "GET" || request.path != base + "/cheques")
                    return std::nullopt;
                const QUrlQuery query(
                    QString::fromStdString(request.target.substr(request.target.find('?') + 1)));
                const std::string wanted = query.queryItemValue(u"direction"_s).toStdString() + " " +
                                           query.queryItemValue(u"state"_s).toStdString();
                std::lock_guard lock(registerLock);
                ScriptedReply reply = ScriptedReply::json(200, page(register_[wanted]));
                if (holdsOffers)
                    reply.held = [this] {
                        offersReached = true;
                        offersGate.pass();
                    };
                return reply;
            });
    }
    void TearDown() override {
        offersGate.open();
        TreasuryScreenTest::TearDown();
    }
    // The offered cheques' answers wait here while holdsOffers is set and the gate shut.
    std::atomic<bool> holdsOffers = false;
    std::atomic<bool> offersReached = false;
    testing_support::ServerGate offersGate{true};
    void offer(const std::string &directionAndState, std::vector<std::string> cheques) {
        std::lock_guard lock(registerLock);
        register_[directionAndState] = std::move(cheques);
    }
    void open(kit::ChequeWork work, std::optional<S::OperationView> saved = std::nullopt) {
        show(new ChequeOperationController(data.books, work, std::move(saved)), {1180, 720});
        settleEvents();
        idle(*screen);
    }
    // A new operation of the kind, its register offering two received cheques of the state it takes.
    void openWithTwoOffered(kit::ChequeWork work, const std::string &state) {
        offer("received " + state, {chequeJson("q1", "1201", "2026-04-01", "50.5", "received", state),
                                    chequeJson("q2", "1250", "2026-05-01", "20", "received", state)});
        open(work);
        testing_support::spinUntil([&] { return screen->offered.size() == 2 && !screen->isBusy; }, 3000);
        ASSERT_EQ(screen->offered.size(), 2);
    }
    QString typeOverDeposit(const ScriptedReply &answer, const std::function<void()> &during);
    void voidShown() {
        auto voiding = start(command(*screen, u"delete"_s)->run());
        Alert *alert = shownChild<Alert>(*screen);
        ASSERT_TRUE(alert);
        typeText(alert->focusWidget(), u"wrong cheque"_s);
        QTest::mouseClick(static_cast<QWidget *>(alert->buttons()[0]), Qt::LeftButton);
        voiding.result();
        idle(*screen);
    }
};

TEST_P(ChequeOperationsTest, ADepositIsTypedByKeyboardSavedApprovedAndVoided) {
    offer("received open",
          {chequeJson("q1", "1201", "2026-04-01", "50.5"), chequeJson("q2", "1250", "2026-05-01", "20"),
           chequeJson("q3", "CH-77", "2026-06-01", "30"),
           chequeJson("q4", "900", "2026-07-01", "10", "received", "open", "Box 12")});
    open(kit::ChequeWork::deposit); // the kind has no operation yet: a new one
    ASSERT_FALSE(screen->saved);
    testing_support::spinUntil([&] { return screen->offered.size() == 4 && !screen->isBusy; }, 3000);
    ASSERT_EQ(screen->offered.size(), 4);
    EXPECT_EQ(screen->numberLabel->text(), u"5"_s) << "the number the server suggests";
    EXPECT_EQ(screen->screenTitle(), screen->t(u"cheque.work.deposit"));
    EXPECT_EQ(screen->columns().size(), 4);
    EXPECT_EQ(screen->accountField->candidates().size(), 1) << "a deposit goes to a bank account";
    EXPECT_EQ(focused(), screen->dateField);
    saveScreenshot(screen, u"deposit-new"_s);

    enter(u"15032026"_s);
    EXPECT_EQ(focused(), screen->accountField);
    typeText(screen->accountField, u"1.3"_s);
    key(Qt::Key_Tab);
    EXPECT_EQ(screen->draft.account->id, u"k1"_s);
    EXPECT_EQ(focused(), screen->centreField);
    enter({});
    ASSERT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 0}));

    // Arabic-Indic digits list the numbers that begin with them, then the names that hold them.
    typeText(focused(), u"١٢"_s);
    ASSERT_TRUE(screen->popup->isVisible());
    EXPECT_EQ(codes(screen->popup), (QStringList{u"1201"_s, u"1250"_s, u"900"_s}));
    key(Qt::Key_Return); // the panel's first row
    EXPECT_EQ(screen->draft.lines[0].cheque->id, u"q1"_s);
    EXPECT_EQ(screen->text(Column::amount, 0), u"50.500"_s);
    ASSERT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 1})) << "a new line past the last";
    EXPECT_EQ(screen->totalLabel->text(), u"50.500"_s);

    // A number with capitals, typed whole with the panel closed, is the cheque of that number.
    typeText(focused(), u"CH-77"_s);
    EXPECT_EQ(codes(screen->popup), QStringList{u"CH-77"_s});
    key(Qt::Key_Escape);
    EXPECT_FALSE(screen->popup->isVisible());
    key(Qt::Key_Return);
    EXPECT_EQ(screen->draft.lines[1].cheque->id, u"q3"_s);
    ASSERT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 2}));

    // Down in an empty number cell lists every cheque still to be added; Return on nothing goes on.
    key(Qt::Key_Down);
    EXPECT_EQ(codes(screen->popup), (QStringList{u"1250"_s, u"900"_s}));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(selectedChoice(*screen->popup)->code, u"900"_s) << "the selection stops at the last row";
    key(Qt::Key_Escape);
    key(Qt::Key_Return);
    EXPECT_EQ(focused(), screen->notesField);
    key(Qt::Key_Backtab);
    EXPECT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 2}));
    key(Qt::Key_Up);
    EXPECT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 1}));
    screen->notesField->setFocus();
    enter(u"first"_s);
    EXPECT_EQ(focused(), screen->notesField) << "Tab stays in the notes";
    saveScreenshot(screen, u"deposit-filled"_s);

    data.reply(
        "POST " + base + "/cheque-operations",
        ScriptedReply::json(200, chequeOperationJson("o1", "deposit", "waiting", 5,
                                                     {chequeJson("q1", "1201", "2026-04-01", "50.5"),
                                                      chequeJson("q3", "CH-77", "2026-06-01", "30")})));
    run(u"save"_s);
    const QJsonObject sent = lastBody(data, "POST");
    EXPECT_EQ(sent.value(u"kind").toString(), u"deposit"_s);
    EXPECT_EQ(sent.value(u"date").toString(), u"2026-03-15"_s);
    EXPECT_EQ(sent.value(u"accountId").toString(), u"k1"_s);
    EXPECT_EQ(sent.value(u"notes").toString(), u"first"_s);
    EXPECT_EQ(chequeIds(sent), (QStringList{u"q1"_s, u"q3"_s}));
    ASSERT_TRUE(screen->saved) << screen->message->text().toStdString();
    EXPECT_FALSE(screen->isEditing);
    EXPECT_EQ(screen->screenTitle(), screen->t(u"cheque.work.deposit") + u" 5"_s);
    EXPECT_EQ(screen->place()->type, u"chequeDeposit"_s);
    EXPECT_EQ(screen->status->text(), screen->t(u"voucher.state.waiting"));
    EXPECT_TRUE(screen->dateField->isReadOnly());
    EXPECT_FALSE(command(*screen, u"documentEntry"_s)->isEnabled()) << "only a posted operation";
    saveScreenshot(screen, u"deposit-saved"_s);

    data.reply(
        "POST " + base + "/cheque-operations/o1/approve",
        ScriptedReply::json(200, chequeOperationJson("o1", "deposit", "posted", 5,
                                                     {chequeJson("q1", "1201", "2026-04-01", "50.5")})));
    run(u"approve"_s);
    EXPECT_EQ(screen->status->text(), screen->t(u"voucher.state.posted"));
    EXPECT_FALSE(command(*screen, u"approve"_s)->isEnabled());
    EXPECT_TRUE(command(*screen, u"documentEntry"_s)->isEnabled());

    data.reply(
        "POST " + base + "/cheque-operations/o1/void",
        ScriptedReply::json(200, chequeOperationJson("o1", "deposit", "voided", 5,
                                                     {chequeJson("q1", "1201", "2026-04-01", "50.5")})));
    voidShown();
    EXPECT_EQ(lastBody(data, "POST").value(u"reason").toString(), u"wrong cheque"_s);
    EXPECT_EQ(screen->status->text(), screen->t(u"voucher.state.voided"));
    EXPECT_FALSE(command(*screen, u"delete"_s)->isEnabled());
    EXPECT_FALSE(command(*screen, u"edit"_s)->isEnabled());
    saveScreenshot(screen, u"deposit-voided"_s);

    // The bank's name has room of its own beside the deposit's kind, wide and at the smallest window.
    EXPECT_FALSE(screen->accountField->nameLabel->text().isEmpty());
    for (const QSize size : {QSize(1180, 720), QSize(900, 560)}) {
        screen->window()->resize(size);
        settleLayout(screen);
        EXPECT_EQ(overlappingViews(screen), QStringList()) << size.width();
    }
    saveScreenshot(screen, u"deposit-narrow"_s);
}

// Down in the empty number cell of a new line lists the cheques on offer; Return, or a click on a row,
// takes the chosen one onto the line and moves on as a typed number does, in every kind of operation.
TEST_P(ChequeOperationsTest, TheChequeChosenInTheListOfAnEmptyCellComesOntoTheLine) {
    const auto kinds = kindsAndOfferedStates();
    for (const auto &[work, state] : kinds) {
        SCOPED_TRACE(workName(work).toStdString());
        ASSERT_NO_FATAL_FAILURE(openWithTwoOffered(work, state));
        const bool withNotes = screen->columns().contains(Column::note);
        screen->dateField->setFocus();
        for (qsizetype i = 0; i < screen->inputFields().size(); ++i)
            key(Qt::Key_Tab);
        ASSERT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 0}));

        key(Qt::Key_Down);
        ASSERT_TRUE(screen->popup->isVisible());
        EXPECT_EQ(codes(screen->popup), (QStringList{u"1201"_s, u"1250"_s}));
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        ASSERT_TRUE(screen->draft.lines[0].cheque) << "the chosen row, not the empty text";
        EXPECT_EQ(screen->draft.lines[0].cheque->id, u"q2"_s);
        EXPECT_EQ(screen->text(Column::number, 0), u"1250"_s);
        EXPECT_EQ(screen->cellPosition(focused()),
                  withNotes ? (Cell{Column::note, 0}) : (Cell{Column::number, 1}));
        if (withNotes)
            key(Qt::Key_Return);
        ASSERT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 1}));

        key(Qt::Key_Down);
        ASSERT_TRUE(screen->popup->isVisible());
        EXPECT_EQ(codes(screen->popup), QStringList{u"1201"_s});
        saveScreenshot(screen->popup->panel(), u"cheque-"_s + workName(work) + u"-offers"_s);
        QTableWidget *rows = screen->popup->table();
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          rows->visualItemRect(rows->item(0, 1)).center());
        testing_support::spinUntil([&] { return !screen->popup->isVisible(); }, 3000);
        ASSERT_TRUE(screen->draft.lines[1].cheque) << "the clicked row";
        EXPECT_EQ(screen->draft.lines[1].cheque->id, u"q1"_s);
        EXPECT_EQ(screen->cellPosition(focused()),
                  withNotes ? (Cell{Column::note, 1}) : (Cell{Column::number, 2}));
        EXPECT_EQ(screen->totalLabel->text(), u"70.500"_s);
        saveScreenshot(screen, u"cheque-"_s + workName(work) + u"-picked"_s);
        delete screen;
        screen = nullptr;
    }
}

// A saved operation holding cheque 1201 is edited and its next, empty line opened by the keys; there
// the list Down opens puts a cheque on the line only when the user chooses one, by Return, Tab or a
// click, and a chosen one marks the screen changed. Any other end of the cell keeps the line empty.
TEST_P(ChequeOperationsTest, AChequeInTheListOfAnEmptyCellComesOntoTheLineOnlyWhenChosen) {
    const std::vector<std::tuple<kit::ChequeWork, std::string, std::string>> kinds = {
        {kit::ChequeWork::deposit, "deposit", "open"},
        {kit::ChequeWork::endorsement, "endorsement", "open"},
        {kit::ChequeWork::_return, "return", "collected"},
        {kit::ChequeWork::collection, "collection", "underCollection"},
        {kit::ChequeWork::stop, "stop", "open"}};
    enum class End { clickElsewhere, save, freshCopy, escape, downDownReturn, tab, clickRow };
    struct Case {
        const char *name;
        End end;
        std::optional<QString> taken; // the cheque that comes onto the line
    };
    const std::vector<Case> cases = {{"Down, then a click into the notes", End::clickElsewhere, std::nullopt},
                                     {"Down, then Save", End::save, std::nullopt},
                                     {"Down, then a fresh copy (a switch)", End::freshCopy, std::nullopt},
                                     {"Down, then Escape and Return", End::escape, std::nullopt},
                                     {"Down, Down, Return", End::downDownReturn, u"q3"_s},
                                     {"Down, Tab", End::tab, u"q2"_s},
                                     {"Down, a click on the first row", End::clickRow, u"q2"_s}};
    for (const auto &[work, kind, state] : kinds) {
        for (const Case &c : cases) {
            SCOPED_TRACE(kind + ": " + c.name);
            offer("received " + state, {chequeJson("q2", "1250", "2026-05-01", "20", "received", state),
                                        chequeJson("q3", "1300", "2026-06-01", "30", "received", state)});
            data.reply("GET " + base + "/cheque-operations/step",
                       ScriptedReply::json(
                           200, chequeOperationJson(
                                    "o1", kind, "waiting", 5,
                                    {chequeJson("q1", "1201", "2026-04-01", "50.5", "received", state)})));
            open(work);
            ASSERT_TRUE(screen->saved);
            bindCommandKeys(*screen);
            int told = 0;
            screen->onChange = [&told] { ++told; };
            run(u"edit"_s);
            // The operation's own cheque is offered again beside the register's.
            testing_support::spinUntil([&] { return screen->offered.size() == 3 && !screen->isBusy; }, 3000);
            ASSERT_EQ(screen->offered.size(), 3);
            ASSERT_EQ(focused(), screen->dateField);
            while (!screen->cellPosition(focused()))
                key(Qt::Key_Tab);
            ASSERT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 0}));
            key(Qt::Key_Return);
            if (screen->columns().contains(Column::note))
                key(Qt::Key_Return);
            ASSERT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 1}));
            EXPECT_FALSE(screen->hasUnsavedChanges()) << "nothing changed yet";
            told = 0;

            key(Qt::Key_Down);
            ASSERT_TRUE(screen->popup->isVisible());
            ASSERT_EQ(codes(screen->popup), (QStringList{u"1250"_s, u"1300"_s}));
            std::unique_ptr<ScreenController> copy;
            switch (c.end) {
            case End::clickElsewhere:
                QTest::mouseClick(screen->notesField, Qt::LeftButton);
                settleEvents();
                EXPECT_EQ(focused(), screen->notesField);
                break;
            case End::save:
                break;
            case End::freshCopy:
                copy.reset(screen->freshCopy());
                break;
            case End::escape:
                key(Qt::Key_Escape);
                key(Qt::Key_Return);
                EXPECT_EQ(focused(), screen->notesField);
                break;
            case End::downDownReturn:
                key(Qt::Key_Down);
                key(Qt::Key_Return);
                break;
            case End::tab:
                key(Qt::Key_Tab);
                break;
            case End::clickRow: {
                QTableWidget *rows = screen->popup->table();
                QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                                  rows->visualItemRect(rows->item(0, 1)).center());
                testing_support::spinUntil([&] { return !screen->popup->isVisible(); }, 3000);
                break;
            }
            }
            if (copy) {
                auto *made = qobject_cast<ChequeOperationController *>(copy.get());
                ASSERT_TRUE(made);
                ASSERT_EQ(made->draft.lines.size(), 2);
                EXPECT_FALSE(made->draft.lines[1].cheque) << "the copy keeps the line as it was";
                EXPECT_FALSE(made->hasUnsavedChanges());
                copy.reset();
                delete screen;
                screen = nullptr;
                continue;
            }
            if (c.end != End::save) {
                ASSERT_GE(screen->draft.lines.size(), 2); // a deposit's pick moves on to a new line
                const std::optional<S::ChequeView> &cheque = screen->draft.lines[1].cheque;
                EXPECT_EQ(cheque ? std::optional(cheque->id) : std::nullopt, c.taken);
                EXPECT_EQ(screen->hasUnsavedChanges(), c.taken.has_value()) << "the unsaved mark";
                EXPECT_EQ(told > 0, c.taken.has_value()) << "the tab is told of the change";
            }
            data.reply("PUT " + base + "/cheque-operations/o1",
                       ScriptedReply::json(200, chequeOperationJson("o1", kind, "waiting", 5, {})));
            const size_t before = data.server.requests().size();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            testing_support::spinUntil(
                [&] { return data.server.requests().size() > before && !screen->isBusy; }, 3000);
            idle(*screen);
            QStringList sent{u"q1"_s};
            if (c.taken)
                sent.append(*c.taken);
            EXPECT_EQ(chequeIds(lastBody(data, "PUT").value(u"operation").toObject()), sent)
                << "the body sent";
            delete screen;
            screen = nullptr;
        }
    }
}

// Tab steps forward as Return does: from the last cell of a line holding a cheque (its number, or its
// note where the kind has notes) into the number cell of a new line, in every kind; also after that cell
// was left by a click elsewhere and clicked again, which left the table's current cell unopened.
TEST_P(ChequeOperationsTest, TabFromALinesLastCellAddsTheNextLineInEveryKind) {
    const auto kinds = kindsAndOfferedStates();
    for (const auto &[work, state] : kinds) {
        for (const Qt::Key step : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(workName(work).toStdString() + (step == Qt::Key_Tab ? " Tab" : " Return"));
            ASSERT_NO_FATAL_FAILURE(openWithTwoOffered(work, state));
            const bool withNotes = screen->columns().contains(Column::note);
            screen->dateField->setFocus();
            while (!screen->cellPosition(focused()))
                key(Qt::Key_Tab);
            typeText(focused(), u"1201"_s);
            if (withNotes) {
                key(step);
                ASSERT_EQ(screen->cellPosition(focused()), (Cell{Column::note, 0}));
                typeText(focused(), u"seen"_s);
            }
            const Column last = withNotes ? Column::note : Column::number;
            QTest::mouseClick(screen->notesField, Qt::LeftButton);
            settleEvents();
            ASSERT_EQ(focused(), screen->notesField);
            EXPECT_EQ(screen->draft.lines[0].cheque->id, u"q1"_s);
            const QModelIndex cell = screen->table->model()->index(0, int(screen->columns().indexOf(last)));
            QTest::mouseClick(screen->table->viewport(), Qt::LeftButton, {},
                              screen->table->visualRect(cell).center());
            settleEvents();
            ASSERT_EQ(screen->cellPosition(focused()), (Cell{last, 0})) << "the cell clicked again";
            key(step);
            EXPECT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 1})) << "into a new line";
            ASSERT_EQ(screen->draft.lines.size(), 2);
            EXPECT_EQ(screen->draft.lines[0].note, withNotes ? u"seen"_s : QString());
            key(step); // a line without a cheque leaves the table for the notes
            EXPECT_EQ(focused(), screen->notesField);
            EXPECT_EQ(screen->draft.lines.size(), 2);
            delete screen;
            screen = nullptr;
        }
    }
}

// A deposit's first cheque chosen, the notes clicked, then the empty part below the cheques: the number
// typed starts the next line, and the first keeps its cheque.
TEST_P(ChequeOperationsTest, TextAfterAClickBelowTheLinesStartsTheNextLine) {
    for (const TextGesture &gesture : textGestures) {
        SCOPED_TRACE(gesture.name);
        ASSERT_NO_FATAL_FAILURE(openWithTwoOffered(kit::ChequeWork::deposit, "open"));
        screen->dateField->setFocus();
        while (!screen->cellPosition(focused()))
            key(Qt::Key_Tab);
        typeText(focused(), u"1201"_s);
        key(Qt::Key_Tab);
        ASSERT_TRUE(screen->draft.lines[0].cheque);
        // The first line's number clicked again, so that the table's current cell is on it, not on the
        // next line: only the click below the rows sends the text there.
        const QModelIndex first =
            screen->table->model()->index(0, int(screen->columns().indexOf(Column::number)));
        QTest::mouseClick(screen->table->viewport(), Qt::LeftButton, {},
                          screen->table->visualRect(first).center());
        settleEvents();
        ASSERT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 0}));
        QTest::mouseClick(screen->notesField, Qt::LeftButton);
        settleEvents();
        ASSERT_EQ(focused(), screen->notesField);
        clickBelowRows(screen->table);
        gesture.give(u"1250"_s);
        EXPECT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 1}));
        EXPECT_EQ(focused() ? focused()->text() : QString(), u"1250"_s);
        ASSERT_TRUE(screen->draft.lines[0].cheque);
        EXPECT_EQ(screen->draft.lines[0].cheque->id, u"q1"_s);
        EXPECT_EQ(screen->text(Column::number, 0), u"1201"_s);
        delete screen;
        screen = nullptr;
    }
}

// A number typed and Tab pressed before the offered cheques are known (the new operation's number asked for
// first, then the cheques on their way): the number is matched once they came. Offered, the keys typed
// meanwhile go to the field the Tab leads to; not offered, it is refused with its reason in view, as one
// typed after them is, and nothing typed after its Tab is added to it.
TEST_P(ChequeOperationsTest, ANumberTypedBeforeTheOfferedChequesAreKnownIsMatchedOnceTheyCame) {
    struct Case {
        const char *name;
        bool whileNumberAsked; // else while the cheques themselves are on their way
        QString number;
        bool offered;
    };
    const Case cases[] = {{"offered, the cheques on their way", false, u"100232"_s, true},
                          {"offered, the number asked for", true, u"100232"_s, true},
                          {"not offered, the cheques on their way", false, u"777232"_s, false},
                          {"not offered, the number asked for", true, u"777232"_s, false}};
    offer("received collected", {chequeJson("q1", "100232", "2026-04-01", "50.5", "received", "collected")});
    // The Tabs from the date to the first number cell, counted on an operation that waits for nothing.
    int tabs = 0;
    screen = new ChequeOperationController(data.books, kit::ChequeWork::_return);
    shell.push(screen);
    showWindow(screen, {1180, 720});
    testing_support::spinUntil([&] { return screen->isEditing && !ui::InputGate::keeps(*screen); }, 5000);
    screen->dateField->setFocus();
    for (; tabs < 20 && !screen->cellPosition(focused()); ++tabs)
        keyAtFocus(Qt::Key_Tab);
    ASSERT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 0}));
    delete screen;
    screen = nullptr;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ServerGate numberGate(!c.whileNumberAsked);
        std::atomic<bool> numberReached = false;
        data.reply("GET " + base + "/cheque-operations/next-number",
                   testing_support::heldAt(ScriptedReply::json(200, "5"), numberGate, numberReached));
        offersReached = false;
        holdsOffers = !c.whileNumberAsked;
        if (holdsOffers)
            offersGate.shut();
        screen = new ChequeOperationController(data.books, kit::ChequeWork::_return);
        shell.push(screen);
        showWindow(screen, {1180, 720});
        testing_support::spinUntil(
            [&] {
                return (c.whileNumberAsked ? numberReached.load() : offersReached.load()) &&
                       screen->isEditing;
            },
            5000);
        ASSERT_TRUE(c.whileNumberAsked ? numberReached.load() : offersReached.load())
            << "the request is held";
        // Typed at once, every key kept until the cheques came.
        screen->dateField->setFocus();
        for (int i = 0; i < tabs; ++i)
            keyAtFocus(Qt::Key_Tab);
        ASSERT_TRUE(screen->columns().contains(Column::note));
        typeAtFocus(c.number);
        keyAtFocus(Qt::Key_Tab);
        typeAtFocus(u"note1"_s);
        numberGate.open();
        offersGate.open();
        testing_support::spinUntil(
            [&] { return !screen->isBusy && screen->offered.size() == 1 && !ui::InputGate::keeps(*screen); },
            5000);
        settleEvents();
        EXPECT_EQ(screen->text(Column::number, 0), c.offered ? c.number : QString());
        if (c.offered) {
            EXPECT_EQ(screen->draft.lines[0].cheque ? screen->draft.lines[0].cheque->id : QString(), u"q1"_s)
                << screen->message->text().toStdString();
            EXPECT_EQ(screen->cellPosition(focused()), (Cell{Column::note, 0}));
            EXPECT_EQ(focused() ? focused()->text() : QString(), u"note1"_s);
        } else {
            EXPECT_FALSE(screen->draft.lines[0].cheque);
            EXPECT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 0}));
            EXPECT_EQ(focused() ? focused()->text() : QString(), c.number) << "nothing added to the number";
            EXPECT_TRUE(screen->message->isVisible());
            EXPECT_EQ(
                screen->message->text(),
                screen->t.error(kit::ServerError(u"client.chequeUnknown"_s, {{u"number"_s, c.number}})) +
                    u' ' + screen->t.error(kit::ServerError(u"client.givenWhileWaiting"_s)))
                << "what was typed after the number is refused beside its reason";
        }
        saveScreenshot(screen, u"cheque-return-typed-ahead"_s);
        delete screen;
        screen = nullptr;
        holdsOffers = false;
    }
}

// The panel of offered cheques shows as many rows as it offers, each party's name whole where the panel
// has room for it, and its rows (the selected one's tint too) reach the panel's edges; the due dates stand
// under their heading.
TEST_P(ChequeOperationsTest, TheOfferedChequesPanelFitsItsRowsAndNames) {
    const auto drawnBy = [](const char *id, const char *number, const char *ar, const char *en) {
        std::string cheque = chequeJson(id, number, "2026-05-01", "1250.75");
        cheque.replace(cheque.find("شركة الأمل"), std::string("شركة الأمل").size(), ar);
        cheque.replace(cheque.find("Amal Co"), std::string("Amal Co").size(), en);
        return cheque;
    };
    offer("received open",
          {drawnBy("q1", "1201", "محلات العتيبي للمواد الغذائية", "Arabian Gulf United Trading"),
           drawnBy("q2", "88123", "شركة الأمل", "Amal Co")});
    open(kit::ChequeWork::deposit);
    testing_support::spinUntil([&] { return screen->offered.size() == 2 && !screen->isBusy; }, 3000);
    ASSERT_EQ(screen->offered.size(), 2);
    screen->dateField->setFocus();
    while (!screen->cellPosition(focused()))
        key(Qt::Key_Tab);
    key(Qt::Key_Down);
    ASSERT_TRUE(screen->popup->isVisible());
    QTableWidget *rows = screen->popup->table();
    settleLayout(screen->popup->panel());
    saveScreenshot(screen->popup->panel(), u"cheque-offers-names"_s);
    EXPECT_LT(rows->viewport()->height(), 2 * rows->rowHeight(0) + rows->rowHeight(0) / 2)
        << "no empty row below the two";
    int columns = 0;
    for (int c = 0; c < rows->columnCount(); ++c)
        if (!rows->isColumnHidden(c))
            columns += rows->columnWidth(c);
    EXPECT_EQ(columns, rows->viewport()->width()) << "the rows reach the panel's edge";
    for (int r = 0; r < rows->rowCount(); ++r) {
        const QString name = rows->item(r, 1)->text();
        EXPECT_LE(rows->fontMetrics().horizontalAdvance(name) + 12, rows->columnWidth(1))
            << name.toStdString();
    }
    key(Qt::Key_Return);
    ASSERT_TRUE(screen->draft.lines[0].cheque);
    const QModelIndex due = screen->table->model()->index(0, int(screen->columns().indexOf(Column::dueDate)));
    EXPECT_EQ(due.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              screen->table->model()
                      ->headerData(due.column(), Qt::Horizontal, Qt::TextAlignmentRole)
                      .value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask)
        << "the due date under its heading";
    saveScreenshot(screen, u"cheque-offers-picked"_s);
}

TEST_P(ChequeOperationsTest, AReturnGoesThroughItsNotesAndAsksBeforeTheOtherDirectionEmptiesItsLines) {
    offer("received underCollection",
          {chequeJson("q5", "501", "2026-04-01", "40", "received", "underCollection")});
    offer("received collected", {chequeJson("q6", "502", "2026-04-02", "60", "received", "collected")});
    offer("issued collected", {chequeJson("q7", "701", "2026-04-03", "70", "issued", "collected")});
    open(kit::ChequeWork::_return);
    testing_support::spinUntil([&] { return screen->offered.size() == 2 && !screen->isBusy; }, 3000);
    ASSERT_EQ(screen->offered.size(), 2) << "the cheques of every state a return takes, one search each";
    EXPECT_EQ(screen->columns().size(), 7);
    EXPECT_FALSE(command(*screen, u"allDue"_s)) << "a return gathers no due cheques";
    EXPECT_EQ(screen->commands().size(), 21);

    enter({}); // the date as the working day gives it
    EXPECT_EQ(focused(), screen->centreField);
    enter({});
    ASSERT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 0}));
    typeText(focused(), u"50"_s);
    key(Qt::Key_Return);
    ASSERT_EQ(screen->cellPosition(focused()), (Cell{Column::note, 0}));
    EXPECT_EQ(screen->text(Column::bank, 0), arabic() ? u"بنك الإسكان"_s : u"Housing Bank"_s);
    enter(u" kept "_s, Qt::Key_Return);
    EXPECT_EQ(screen->draft.lines[0].note, u" kept "_s);
    ASSERT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 1}));
    key(Qt::Key_Backtab);
    EXPECT_EQ(screen->cellPosition(focused()), (Cell{Column::note, 0}));
    key(Qt::Key_Backtab);
    EXPECT_EQ(screen->cellPosition(focused()), (Cell{Column::number, 0}));
    key(Qt::Key_Backtab);
    EXPECT_EQ(focused(), screen->centreField) << "back into the header's last field";
    saveScreenshot(screen, u"return-filled"_s);

    // The other direction empties the lines: asked first, declined, nothing changes.
    answers = {false};
    QTest::mouseClick(screen->kinds->button(1), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(questions, QStringList{screen->t(u"cheque.directionEmpties")});
    EXPECT_EQ(screen->draft.direction, S::ChequeDirection::received);
    EXPECT_TRUE(screen->kinds->button(0)->isChecked());
    EXPECT_TRUE(screen->draft.lines[0].cheque);
    answers = {true};
    QTest::mouseClick(screen->kinds->button(1), Qt::LeftButton);
    idle(*screen);
    testing_support::spinUntil([&] { return screen->offered.size() == 1 && !screen->isBusy; }, 3000);
    EXPECT_EQ(screen->draft.direction, S::ChequeDirection::issued);
    ASSERT_EQ(screen->draft.lines.size(), 1);
    EXPECT_FALSE(screen->draft.lines[0].cheque);
    ASSERT_EQ(screen->offered.size(), 1);
    EXPECT_EQ(screen->offered[0].cheque.id, u"q7"_s);

    // Back to received with an empty table asks nothing.
    QTest::mouseClick(screen->kinds->button(0), Qt::LeftButton);
    idle(*screen);
    EXPECT_EQ(questions.size(), 2);
    testing_support::spinUntil([&] { return screen->offered.size() == 2 && !screen->isBusy; }, 3000);
    screen->dateField->setFocus();
    enter({});
    enter({});
    typeText(focused(), u"502"_s);
    key(Qt::Key_Return);
    data.reply("POST " + base + "/cheque-operations",
               ScriptedReply::json(200, chequeOperationJson("o2", "return", "posted", 3,
                                                            {chequeJson("q6", "502", "2026-04-02", "60",
                                                                        "received", "returned")})));
    run(u"save"_s);
    EXPECT_EQ(lastBody(data, "POST").value(u"kind").toString(), u"return"_s);
    ASSERT_TRUE(screen->saved) << screen->message->text().toStdString();
    EXPECT_EQ(screen->status->text(), screen->t(u"voucher.state.posted"));
    saveScreenshot(screen, u"return-saved"_s);
    data.reply("POST " + base + "/cheque-operations/o2/void",
               ScriptedReply::json(200, chequeOperationJson("o2", "return", "voided", 3,
                                                            {chequeJson("q6", "502", "2026-04-02", "60")})));
    voidShown();
    EXPECT_EQ(screen->status->text(), screen->t(u"voucher.state.voided"));
    saveScreenshot(screen, u"return-voided"_s);
}

TEST_P(ChequeOperationsTest, AllDueAddsTheChequesDueByTheDayOrSaysThereAreNone) {
    offer("received open",
          {chequeJson("q1", "1201", "2026-04-01", "50.5"), chequeJson("q2", "1250", "2026-05-01", "20")});
    open(kit::ChequeWork::deposit);
    testing_support::spinUntil([&] { return screen->offered.size() == 2 && !screen->isBusy; }, 3000);
    const auto pick = [&](const QString &typed) {
        run(u"allDue"_s);
        DueForm *form = shownChild<DueForm>(*screen);
        ASSERT_TRUE(form);
        retype(form->untilField, typed);
        saveScreenshot(form, u"cheque-due-form"_s);
        QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        settleEvents();
    };
    pick(u"01032026"_s);
    EXPECT_EQ(screen->message->text(),
              screen->t.error(kit::ServerError(u"client.noChequesDue"_s, {{u"date"_s, u"01/03/2026"_s}})));
    EXPECT_FALSE(screen->draft.lines[0].cheque);
    pick(u"15042026"_s);
    ASSERT_EQ(screen->draft.lines.size(), 1);
    EXPECT_EQ(screen->draft.lines[0].cheque->id, u"q1"_s);
    pick(u"31122026"_s);
    ASSERT_EQ(screen->draft.lines.size(), 2) << "a cheque already on a line is not picked again";
    EXPECT_EQ(screen->draft.lines[1].cheque->id, u"q2"_s);
    EXPECT_TRUE(screen->isChanged);
}

// A deposit of cheque 1201 typed and saved, the create answered with `answer` once `during` gave its keys
// while it was on its way; the request id of the create.
QString ChequeOperationsTest::typeOverDeposit(const ScriptedReply &answer,
                                              const std::function<void()> &during) {
    offer("received open", {chequeJson("q1", "1201", "2026-04-01", "50.5")});
    open(kit::ChequeWork::deposit);
    testing_support::spinUntil([&] { return screen->offered.size() == 1 && !screen->isBusy; }, 3000);
    enter({});
    typeText(screen->accountField, u"1.3"_s);
    key(Qt::Key_Tab);
    enter({});
    typeText(focused(), u"1201"_s);
    key(Qt::Key_Return);
    const auto gate = std::make_shared<testing_support::ServerGate>(false);
    ScriptedReply held = answer;
    held.held = [gate] { gate->pass(); };
    data.reply("POST " + base + "/cheque-operations", held);
    auto saving = start(command(*screen, u"save"_s)->run());
    testing_support::spinUntil([&] { return data.server.requests().size() > 0 && screen->isBusy; }, 3000);
    const QString firstRequest = screen->draft.requestId;
    during();
    gate->open();
    saving.result();
    idle(*screen);
    return firstRequest;
}

// What is given while an operation's save is on its way meets the screen its answer leaves, as given a
// moment later: the saved operation, read only, once the save is taken (no note typed into it, nothing
// sent after); the draft, typed on, once it is refused.
TEST_P(ChequeOperationsTest, WhatIsGivenDuringTheSaveMeetsTheScreenItsAnswerLeaves) {
    const ScriptedReply taken =
        ScriptedReply::json(200, chequeOperationJson("o1", "deposit", "waiting", 5,
                                                     {chequeJson("q1", "1201", "2026-04-01", "50.5")}));
    const ScriptedReply refused = ScriptedReply::error(409, "cheque.stateChanged");
    const auto typeNotes = [this] {
        QTest::mouseClick(screen->notesField, Qt::LeftButton);
        QTest::keyClicks(screen->notesField, u"more"_s);
        QTest::keyClick(screen->notesField, Qt::Key_Tab);
    };
    const struct {
        const char *name;
        const ScriptedReply *answer;
        std::function<void()> during;
        bool saved;
        QString notes; // of the draft a refused save leaves
    } cases[] = {
        {"notes typed, the save taken", &taken, typeNotes, true, QString()},
        {"notes typed, the save refused", &refused, typeNotes, false, u"more"_s},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        typeOverDeposit(*each.answer, each.during);
        const size_t sent = data.server.requests().size();
        EXPECT_EQ(bool(screen->saved), each.saved);
        EXPECT_EQ(screen->isEditing, !each.saved) << "the saved operation is read only";
        EXPECT_EQ(screen->draft.notes, screen->saved ? screen->saved->notes.value_or(QString()) : each.notes);
        EXPECT_EQ(screen->hasUnsavedChanges(), !each.saved && !each.notes.isEmpty());
        if (screen->saved) {
            EXPECT_EQ(
                screen->draft.lines.size(),
                kit::OperationDraft(*screen->saved, screen->books->accounts(), screen->books->costCentres())
                    .lines.size())
                << "the saved operation as it came, no line added";
            EXPECT_EQ(screen->status->text(), screen->statusText(*screen->saved));
        }
        idle(*screen);
        EXPECT_EQ(data.server.requests().size(), sent) << "nothing sent after the answer";
        delete screen;
        screen = nullptr;
    }
}

TEST_P(ChequeOperationsTest, AnOperationOpensOnTheScreenOfItsOwnKindAndAFreshCopyLoadsNothing) {
    data.reply(
        "GET " + base + "/cheque-operations/o9",
        ScriptedReply::json(200, chequeOperationJson("o9", "clearingDeposit", "posted", 9,
                                                     {chequeJson("q1", "1201", "2026-04-01", "50.5")})));
    for (const QString &kind : {u"chequeDeposit"_s, u"chequeEndorsement"_s, u"chequeReturn"_s,
                                u"chequeCollection"_s, u"chequeStop"_s})
        EXPECT_TRUE(documentLoaders().contains(kind)) << kind.toStdString();
    std::unique_ptr<ScreenController> opened(
        testing_support::run(documentLoaders()[u"chequeReturn"_s](data.books, u"chequeReturn"_s, u"o9"_s)));
    auto *deposit = qobject_cast<ChequeOperationController *>(opened.get());
    ASSERT_TRUE(deposit);
    EXPECT_EQ(deposit->work_, kit::ChequeWork::deposit) << "a clearing deposit is a deposit";
    EXPECT_TRUE(deposit->draft.clears);
    EXPECT_EQ(deposit->place()->type, u"chequeDeposit"_s);
    EXPECT_FALSE(deposit->isEditing);
    opened.reset();

    offer("received open", {chequeJson("q1", "1201", "2026-04-01", "50.5")});
    open(kit::ChequeWork::endorsement);
    testing_support::spinUntil([&] { return screen->offered.size() == 1 && !screen->isBusy; }, 3000);
    EXPECT_EQ(screen->kinds->buttons().size(), 0) << "an endorsement names no direction";
    EXPECT_FALSE(command(*screen, u"allDue"_s));
    screen->dateField->setFocus();
    enter({});
    enter({});
    enter({});
    typeText(focused(), u"12"_s); // a cell still being typed
    const size_t before = data.server.requests().size();
    std::unique_ptr<ScreenController> made(screen->freshCopy());
    auto *copy = qobject_cast<ChequeOperationController *>(made.get());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isRebuilt);
    EXPECT_EQ(copy->draft.lines[0].cheque->id, u"q1"_s) << "the typed number is taken in first";
    EXPECT_EQ(copy->offered.size(), 1);
    showWindow(copy, {1180, 720});
    idle(*copy);
    EXPECT_EQ(data.server.requests().size(), before) << "the rebuilt screen loads nothing";
}

// At the smallest window an endorsed cheque of the largest amount the client takes moves no column after
// its amount: the customer's stands where it stood with an amount of 1.
TEST_P(ChequeOperationsTest, AnEndorsementsLargestAmountMovesNoColumnAtTheSmallestWindow) {
    const auto shownWith = [&](const std::string &amount) {
        open(kit::ChequeWork::endorsement,
             api::decodeJson<S::OperationView>(QByteArray::fromStdString(chequeOperationJson(
                 "o1", "endorsement", "posted", 1, {chequeJson("q1", "1201", "2026-04-01", amount)}))));
        screen->window()->resize(900, 560);
        settleLayout(screen);
        QHeaderView *top = screen->table->horizontalHeader();
        const int customer = int(screen->columns().indexOf(Column::customer));
        return std::pair(top->sectionViewportPosition(customer), top->sectionSize(customer));
    };
    const auto small = shownWith("1");
    screen->close();
    const auto large = shownWith("999999999999.999");
    const int amount = int(screen->columns().indexOf(Column::amount));
    const QModelIndex figure = screen->table->model()->index(0, amount);
    EXPECT_EQ(figure.data().toString(), u"999,999,999,999.999"_s);
    EXPECT_GE(screen->table->columnWidth(amount), wholeTextsWidth(screen->table, amount)) << "shown whole";
    EXPECT_EQ(large, small) << "the customer's column stands where it stood";
    saveScreenshot(screen, u"cheque-endorsement-largest-amount"_s);
}

UI_BOTH_LANGUAGES(ChequeOperationsTest);
