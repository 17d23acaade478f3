/*
 * Runs a small in-memory card, four fields and a line editor over a list of records, through
 * opening, stepping, editing, saving, deleting and copying. Commands and keys go to the card,
 * whose overrides read and write a store that the test holds and can tell to fail or to hold back
 * a save. The answers come back as coroutine tasks, so a test waits for the card to be idle, or
 * for a save to be held, before it checks. The store must outlive the card and its twins, which
 * keep a reference to it.
 */
#include "AccountingUI/cards/CardController.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "support/HeldReplies.h"
#include "ui/FitSupport.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFuture>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <qcoro/qcorofuture.h>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// A record as stored: the amount and day are plain text such as "1500.5" and "2024-02-10", which
// the card shows as 1,500.500 and 10/02/2024.
struct Record {
    QString id;
    QString name;
    QString amount;
    QString day;
    QString kind;
    QList<QStringList> lines;
};

// The card's editable side of a record. A field without a value is nullopt, which save() writes
// back as an empty string.
struct TestDraft {
    std::optional<QString> name, amount, day, kind;
    QList<QStringList> lines;
    bool operator==(const TestDraft &) const = default;
};

// The server of the test card: records in order, steps relative to the shown one.
struct Store {
    QList<Record> records;
    // Counts steps, failed ones included, so a test can prove that a card opened without asking
    // the store.
    int fetches = 0;
    std::optional<QString> stepFails; // the code every step fails with
    bool saveFails = false;
    std::shared_ptr<testing_support::ServerGate> heldSave; // while set, the save's answer waits at it
    bool fetchFailsAfterDelete = false;
    int saves = 0;

    // Finds the record a step leads to, or throws. With records 1 and 2 and the second shown, `at`
    // is 1: previous wants index 0 and gives record 1, next wants index 2 and throws "notFound".
    Record neighbour(CardBase::Direction direction, const std::optional<Record> &from) {
        ++fetches;
        if (stepFails)
            throw kit::ServerError(*stepFails);
        // Stays -1 when no record is shown or the shown one is gone from the list.
        qsizetype at = -1;
        for (qsizetype i = 0; from && i < records.size(); ++i)
            if (records[i].id == from->id)
                at = i;
        using D = CardBase::Direction;
        // Without a shown record, previous wants -2 and next wants the size, so both fall outside
        // the list; a plain at + 1 would make next land on the first record. In an empty list,
        // first wants 0 and last wants -1, and the range check below refuses both.
        const qsizetype wanted = direction == D::first      ? 0
                                 : direction == D::last     ? records.size() - 1
                                 : direction == D::previous ? at - 1
                                                            : (at < 0 ? records.size() : at + 1);
        if (wanted < 0 || wanted >= records.size())
            throw kit::ServerError(u"notFound"_s);
        return records[wanted];
    }
};

// Takes the record by value so that the coroutine owns its copy, whatever becomes of the caller's.
QCoro::Task<Record> ready(Record record) {
    co_return record;
}
// The record once the store lets its save's answer go: it waits at the gate on a thread of its own, as a
// held reply of the loopback server does, and lands once the gate opens.
QCoro::Task<Record> whenLetGo(std::shared_ptr<testing_support::ServerGate> gate, Record record) {
    // Shared with the pool's job, so the promise lives until both the job and this coroutine are
    // done with it.
    auto passed = std::make_shared<QPromise<void>>();
    const QFuture<void> landed = passed->future();
    passed->start();
    // Waiting at the gate here would block the thread that runs the test, which could then never
    // open it. On a pool thread the wait leaves the card's events running.
    QThreadPool::globalInstance()->start([gate, passed] {
        gate->pass();
        passed->finish();
    });
    co_await landed;
    co_return record;
}
QCoro::Task<Record> failing(QString code) {
    throw kit::ServerError(code);
    // Never reached, but it makes the function a coroutine: the error is then kept in the task and
    // thrown where the task is awaited, not at the call.
    co_return Record{};
}

// The card under test. Its fields work on the inherited draft, and its answers come from the store
// at once, unless a save is held at the gate.
class TestCard : public CardController<Record, TestDraft> {
public:
    TestCard(Store &store, bool creates = true)
        : CardController(nullptr, std::nullopt, TestDraft{}), store(store), creates(creates) {}

    Store &store;
    bool creates;
    int adjusted = 0;
    int twins = 0;
    // Plain pointers to the fields in the order name, amount, day, kind, which the tests use as
    // indexes 0 to 3. The pages own the fields, so these are good only as long as the pages are.
    QList<CardField *> fields;

    QList<CardPage> makePages() override {
        // Makes a getter and setter for one member of the draft. They look the member up at each
        // call, so a field keeps working after the whole draft is replaced.
        auto text = [this](std::optional<QString> TestDraft::*member) {
            return std::make_pair([this, member] { return draft.*member; },
                                  [this, member](std::optional<QString> v) { draft.*member = std::move(v); });
        };
        auto [getName, setName] = text(&TestDraft::name);
        auto [getAmount, setAmount] = text(&TestDraft::amount);
        auto [getDay, setDay] = text(&TestDraft::day);
        auto [getKind, setKind] = text(&TestDraft::kind);
        auto name = std::make_shared<CardField>(u"item.name"_s, CardField::Kind::text, getName, setName);
        auto amount =
            std::make_shared<CardField>(u"action.statement"_s, CardField::Kind::amount, getAmount, setAmount);
        auto day = std::make_shared<CardField>(u"report.from"_s, CardField::Kind::day, getDay, setDay);
        auto kind = std::make_shared<CardField>(
            u"action.show"_s, CardField::Kind::choiceOf({{u"a"_s, u"Alpha"_s}, {u"b"_s, u"Beta"_s}}), getKind,
            setKind);
        fields = {name.get(), amount.get(), day.get(), kind.get()};
        auto lines = std::make_shared<RowsEditor>(
            u"journal.voidReason"_s,
            QList<RowsEditor::Column>{{u"item.code"_s, CardField::Kind::code, 120},
                                      {u"action.statement"_s, CardField::Kind::amount, 140}},
            [this] { return draft.lines; },
            [this](QList<QStringList> rows) { draft.lines = std::move(rows); });
        // The first page holds the fields, with an empty entry between the amount and the day; the
        // second holds just the line editor.
        return {{u"item.name"_s, {{name, amount}, {}, {day}, {kind}}, {}},
                {u"journal.voidReason"_s, {}, {lines}}};
    }
    TestDraft draftFrom(const Record &r) override {
        // Only an empty amount turns into "no value"; an empty name, day or kind stays an empty
        // string.
        return {r.name, r.amount.isEmpty() ? std::nullopt : std::optional(r.amount), r.day, r.kind, r.lines};
    }
    std::optional<TestDraft> newDraft() override {
        if (!creates)
            return std::nullopt;
        // The day is fixed, so the tests can expect 01/03/2024 on a new record whatever the date
        // they run on.
        return TestDraft{std::nullopt, std::nullopt, u"2024-03-01"_s, u"a"_s, {}};
    }
    // Writes the draft to the store. The attempt is counted first and a refusal returns before any
    // record is touched, so a failed save shows in `saves` but not in `records`.
    QCoro::Task<Record> save() override {
        ++store.saves;
        if (store.saveFails)
            return failing(u"server.error"_s);
        // A shown record keeps its id; a new one gets the size plus one, so "3" after two records.
        Record r{saved ? saved->id : QString::number(store.records.size() + 1),
                 draft.name.value_or(QString()),
                 draft.amount.value_or(QString()),
                 draft.day.value_or(QString()),
                 draft.kind.value_or(QString()),
                 draft.lines};
        if (saved)
            for (Record &old : store.records)
                if (old.id == r.id)
                    old = r;
        if (!saved)
            store.records.append(r);
        // The store already has the record by now: the gate holds back the answer, not the write.
        if (store.heldSave)
            return whenLetGo(store.heldSave, r);
        return ready(r);
    }
    // Turns the store's throw into a failed task, so the card meets the error when it awaits the
    // step, as it would a server's, and not while making the call.
    QCoro::Task<Record> neighbour(Direction direction) override {
        try {
            return ready(store.neighbour(direction, saved));
        } catch (const kit::ServerError &error) {
            return failing(error.code);
        }
    }
    QCoro::Task<void> remove(Record record) override {
        // Removes by id; an id the store doesn't have changes nothing.
        store.records.removeIf([&](const Record &r) { return r.id == record.id; });
        // Set only after the removal, so the card can open and delete normally and the first step
        // after that fails.
        if (store.fetchFailsAfterDelete)
            store.stepFails = u"server.error"_s;
        co_return;
    }
    QString deleteQuestion() const override { return u"Delete this record?"_s; }
    QString placeText(const std::optional<Record> &record) const override {
        // The star stands where a new record has no id yet.
        return record ? record->id : u"*"_s;
    }
    void adjustFields(CardField &) override { ++adjusted; }
    CardController *makeTwin() override {
        ++twins;
        // The twin works on the same store, so both cards see the same records and counters. The
        // caller takes ownership.
        return new TestCard(store, creates);
    }

    // Meant for indexes 0 to 2; the kind at 3 is a choice and is reached through comboBox().
    QLineEdit *line(int field) const { return fields[field]->lineEdit(); }
};

// Looks again on every turn, since the alert may be made by an event that comes after the command.
// It gives up after three seconds.
Alert *openAlert(QWidget &window) {
    Alert *alert = nullptr;
    testing_support::spinUntil(
        [&] {
            alert = window.findChild<Alert *>();
            return alert && alert->isVisible();
        },
        3000);
    return alert;
}

void answer(QWidget &card, bool destructive) {
    Alert *alert = openAlert(card);
    ASSERT_TRUE(alert);
    // Button 1 is the destructive answer, such as Discard or Delete, and button 0 the one that
    // cancels.
    QTest::mouseClick(alert->buttons()[destructive ? 1 : 0], Qt::LeftButton);
    settleEvents();
}

// Gives the card three seconds and doesn't fail by itself; a card still busy shows up in the
// checks that follow. The events settled afterwards let the last changes reach the widgets.
void waitIdle(CardBase &card) {
    testing_support::spinUntil([&] { return !card.isBusy; }, 3000);
    settleEvents();
}

// Shows the card in its window and waits until it opened.
void showCard(CardBase &card) {
    showWindow(&card, {900, 560});
    waitIdle(card);
}

// Starts editing the shown record.
void startEditing(CardBase &card) {
    runCommand(card.commands(), u"edit"_s);
    settleEvents();
}

void click(QWidget *widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
    settleEvents();
}

Store twoRecords() {
    Store store;
    // The two records differ in every field, so a stale value can't pass for the right one. A card
    // opens on the second, which has one line and an amount with a fraction.
    store.records = {{u"1"_s, u"First"_s, u"10"_s, u"2024-01-05"_s, u"a"_s, {}},
                     {u"2"_s, u"Second"_s, u"1500.5"_s, u"2024-02-10"_s, u"b"_s, {{u"X1"_s, u"3"_s}}}};
    return store;
}

// Runs each TEST_P below once per language; the texts are therefore compared through kit::text and
// not spelled out.
class CardTest : public BothLanguages {};

} // namespace

TEST_P(CardTest, OpensOnTheLastRecordAndStepsToBothEnds) {
    Store store = twoRecords();
    TestCard card(store);
    showCard(card);
    ASSERT_TRUE(card.saved);
    EXPECT_EQ(card.saved->id, u"2"_s);
    EXPECT_FALSE(card.isEditing);
    EXPECT_EQ(card.line(0)->text(), u"Second"_s);
    // The stored 1500.5 is shown grouped and with three decimals.
    EXPECT_EQ(card.line(1)->text(), u"1,500.500"_s);
    EXPECT_EQ(card.line(2)->text(), u"10/02/2024"_s);
    EXPECT_EQ(card.fields[3]->comboBox()->currentText(), u"Beta"_s);
    EXPECT_TRUE(card.line(0)->isReadOnly());
    EXPECT_EQ(card.place->text(), u"2"_s);
    EXPECT_TRUE(card.tabs->isVisible());
    saveScreenshot(&card, u"card-base"_s);

    // Each step, the record it shows and whether it told of no record further on.
    struct Step {
        QString command;
        QString shown;
        bool atTheEnd;
    };
    // From record 2, next finds nothing and stays with a message; first goes to 1; previous finds
    // nothing there; next returns to 2. The last two also show that a step that succeeds clears
    // the message of the one before.
    const QList<Step> steps = {
        {u"next"_s, u"2"_s, true},
        {u"first"_s, u"1"_s, false},
        {u"previous"_s, u"1"_s, true},
        {u"next"_s, u"2"_s, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.command.toStdString());
        runCommand(card.commands(), step.command);
        waitIdle(card);
        EXPECT_EQ(card.saved->id, step.shown);
        EXPECT_EQ(card.message->text(), step.atTheEnd ? kit::text(u"error.client.noMoreRecords") : QString());
    }
    EXPECT_EQ(card.line(0)->text(), u"Second"_s);

    // The second page shows the lines; only one page is visible at a time.
    card.tabs->setCurrentIndex(1);
    settleEvents();
    EXPECT_FALSE(card.pageViews[0]->isVisible());
    EXPECT_TRUE(card.pageViews[1]->isVisible());
    saveScreenshot(&card, u"card-base-lines"_s);
}

TEST_P(CardTest, AnEmptyKindOpensOnANewRecordAndCancelLeavesItReadOnly) {
    Store store;
    TestCard card(store);
    showCard(card);
    // Opening asks for a record and gets "notFound" from the empty store, so the card falls back
    // on newDraft() and starts editing it.
    EXPECT_FALSE(card.saved);
    EXPECT_TRUE(card.isEditing);
    EXPECT_FALSE(card.isChanged);
    EXPECT_EQ(card.message->text(), QString()); // the quiet "notFound"
    EXPECT_EQ(QApplication::focusWidget(), card.line(0));
    EXPECT_EQ(card.place->text(), u"*"_s);
    saveScreenshot(&card, u"card-new"_s);

    // Cancelling the new record finds no record: the new draft stays, read-only.
    runCommand(card.commands(), u"cancel"_s);
    waitIdle(card);
    EXPECT_FALSE(card.isEditing);
    EXPECT_FALSE(card.saved);
    EXPECT_TRUE(card.line(0)->isReadOnly());
    // This day is the new draft's, which proves that the draft was kept and not emptied.
    EXPECT_EQ(card.line(2)->text(), u"01/03/2024"_s);

    // A card that cannot create has no "new" and stays read-only on an empty kind.
    Store empty;
    // With `creates` false, newDraft() gives nullopt, so there is no draft to edit.
    TestCard reader(empty, false);
    showCard(reader);
    EXPECT_FALSE(reader.isEditing);
    bool hasNew = false, hasDelete = false;
    // The list can hold null entries, so each is tested before its id is read.
    for (const auto &command : reader.commands())
        if (command) {
            hasNew = hasNew || command->id == u"new";
            hasDelete = hasDelete || command->id == u"delete";
        }
    EXPECT_FALSE(hasNew);
    EXPECT_TRUE(hasDelete);
}

TEST_P(CardTest, AFailingSaveKeepsEveryTypedFieldAndAGoodOneShowsTheRecord) {
    Store store = twoRecords();
    TestCard card(store);
    showCard(card);
    startEditing(card);
    ASSERT_TRUE(card.isEditing);
    EXPECT_EQ(QApplication::focusWidget(), card.line(0));
    typeText(card.line(0), u"Third"_s);
    EXPECT_TRUE(card.isChanged); // every keystroke marks the card
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), card.line(1));
    // The draft takes the text when Tab leaves the field, not while it is typed.
    EXPECT_EQ(card.draft.name, u"Third"_s);
    // Five keystrokes but a single call: the card adjusts its fields when a value is committed.
    EXPECT_EQ(card.adjusted, 1);
    // Arabic digits are typed here; the draft gets "2500" in Latin digits and the field shows
    // 2,500.000.
    typeText(card.line(1), u"٢٥٠٠"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(card.draft.amount, u"2500"_s);
    EXPECT_EQ(card.line(1)->text(), u"2,500.000"_s);
    EXPECT_EQ(QApplication::focusWidget(), card.line(2));
    // Typed without separators as day, month, year, and the field isn't left, so the save itself
    // has to commit it.
    typeText(card.line(2), u"01032024"_s);

    store.saveFails = true;
    runCommand(card.commands(), u"save"_s);
    waitIdle(card);
    // The store's code "server.error" is looked up under the prefix "error.".
    EXPECT_EQ(card.message->text(), kit::text(u"error.server.error"));
    EXPECT_TRUE(card.isEditing);
    EXPECT_EQ(card.draft.name, u"Third"_s);
    EXPECT_EQ(card.draft.day, u"2024-03-01"_s); // committed before the call
    EXPECT_EQ(card.line(0)->text(), u"Third"_s);
    EXPECT_EQ(card.line(2)->text(), u"01/03/2024"_s);

    store.saveFails = false;
    runCommand(card.commands(), u"save"_s);
    waitIdle(card);
    EXPECT_FALSE(card.isEditing);
    // Index 1 is the record the card opened on, so the save replaced it in place.
    EXPECT_EQ(store.records[1].name, u"Third"_s);
    EXPECT_EQ(card.message->text(), QString());
}

// Escape while a save is on its way asks nothing: the save ends the editing itself, on the saved record.
TEST_P(CardTest, EscapeDuringASaveAsksNothingAndTheSaveShowsTheRecord) {
    Store store = twoRecords();
    TestCard card(store);
    showCard(card);
    startEditing(card);
    typeText(card.line(0), u"Third"_s);
    // A gate made with false starts closed, and the save's answer waits until open() is called.
    store.heldSave = std::make_shared<testing_support::ServerGate>(false);
    runCommand(card.commands(), u"save"_s);
    // Both conditions are needed: the count shows that the save reached the store, and isBusy that
    // its answer hasn't landed. Escape before that would test plain editing.
    testing_support::spinUntil([&] { return store.saves == 1 && card.isBusy; }, 3000);
    ASSERT_TRUE(card.isBusy);
    // The key goes to the card itself, so the result doesn't hang on which field has the focus.
    QTest::keyClick(&card, Qt::Key_Escape);
    settleEvents();
    const Alert *alert = card.findChild<Alert *>();
    EXPECT_FALSE(alert && alert->isVisible()) << "no question about a save on its way";
    // Opened before the test ends, as the pool thread waits at the gate until then.
    store.heldSave->open();
    waitIdle(card);
    EXPECT_FALSE(card.isEditing);
    EXPECT_EQ(store.records[1].name, u"Third"_s);
    EXPECT_EQ(card.line(0)->text(), u"Third"_s);
}

// The save's answer replaces the draft: while it is on its way no text, choice or line is taken, and the
// field the user was in keeps its place for a refused save.
TEST_P(CardTest, WhileASaveIsOnItsWayNoTextChoiceOrLineIsTaken) {
    Store store = twoRecords();
    TestCard card(store);
    showCard(card);
    card.tabs->setCurrentIndex(1);
    startEditing(card);
    card.tabs->setCurrentIndex(0);
    settleEvents();
    card.line(0)->setFocus();
    card.line(0)->selectAll();
    typeText(card.line(0), u"Third"_s);
    store.heldSave = std::make_shared<testing_support::ServerGate>(false);
    runCommand(card.commands(), u"save"_s);
    testing_support::spinUntil([&] { return store.saves == 1 && card.isBusy; }, 3000);
    ASSERT_TRUE(card.isBusy);
    EXPECT_EQ(QApplication::focusWidget(), card.line(0)) << "the field keeps the focus";
    // Compared with its own text before the typing, so the check holds however the field shows its
    // value.
    const QString name = card.line(0)->text();
    typeText(card.line(0), u"99"_s);
    EXPECT_EQ(card.line(0)->text(), name);
    QTest::mouseClick(card.line(1), Qt::LeftButton);
    const QString amount = card.line(1)->text();
    typeText(card.line(1), u"99"_s);
    EXPECT_EQ(card.line(1)->text(), amount);
    QComboBox *kind = card.fields[3]->comboBox();
    const int chosen = kind->currentIndex();
    const std::optional<QString> kindBefore = card.draft.kind;
    kind->setFocus();
    // Picks the key that would move the choice in a list of two: Down from the first, Up from the
    // second. The other key would change nothing and prove nothing.
    QTest::keyClick(kind, chosen == 0 ? Qt::Key_Down : Qt::Key_Up);
    settleEvents();
    EXPECT_EQ(kind->currentIndex(), chosen) << "the choice snaps back";
    EXPECT_EQ(card.draft.kind, kindBefore);
    RowsEditor *editor = card.pages[1].editors.front().get();
    EXPECT_FALSE(editor->add->isEnabled());
    EXPECT_FALSE(editor->remove->isEnabled());
    // Selects the row, so that the refusal below is due to the save on its way and not to a
    // missing selection.
    editor->grid.reveal(0);
    EXPECT_FALSE(runCommand(card.commands(), u"deleteLine"_s));
    // Called directly, past the disabled buttons, to show that the editor itself refuses while the
    // save is on its way.
    editor->removeRow();
    editor->openRow(0);
    settleEvents();
    EXPECT_FALSE(card.findChild<RowForm *>()) << "no line form opens";
    EXPECT_EQ(card.draft.lines.size(), 1);

    store.heldSave->open();
    waitIdle(card);
    EXPECT_FALSE(card.isEditing);
    EXPECT_EQ(store.records[1].name, u"Third"_s);
    EXPECT_EQ(card.line(0)->text(), u"Third"_s);
    // The line is still there in the store, so none of the refused removals got through.
    EXPECT_EQ(store.records[1].lines.size(), 1);

    // Editing again, the fields take typing as before.
    startEditing(card);
    card.line(0)->setFocus();
    // Puts the caret at the end without selecting, so the "!" is added to the name and doesn't
    // replace it.
    card.line(0)->end(false);
    typeText(card.line(0), u"!"_s);
    EXPECT_EQ(card.line(0)->text(), u"Third!"_s);
    EXPECT_TRUE(editor->add->isEnabled());
}

TEST_P(CardTest, ABadValueIsLoudOnTabAndQuietOnAClickElsewhere) {
    Store store = twoRecords();
    TestCard card(store);
    showCard(card);
    startEditing(card);
    click(card.line(1));
    card.line(1)->selectAll();
    // Replaces the whole amount with text that is no number. Tab then keeps the user in the field
    // with a message, and the draft still has the stored 1500.5.
    typeText(card.line(1), u"12x"_s);
    QTest::keyClick(card.line(1), Qt::Key_Tab);
    EXPECT_EQ(card.message->text(), kit::text(u"error.client.amountInvalid"));
    EXPECT_EQ(QApplication::focusWidget(), card.line(1));
    EXPECT_EQ(card.draft.amount, u"1500.5"_s);

    // Typing clears the line; leaving by a click puts the stored value back without a word.
    typeText(card.line(1), u"y"_s);
    EXPECT_EQ(card.message->text(), QString());
    click(card.line(0));
    // The value comes from the draft, which the bad text never reached.
    EXPECT_EQ(card.line(1)->text(), u"1,500.500"_s);
    EXPECT_EQ(card.message->text(), QString());

    // Saving with a bad field sends nothing; a date says why beside itself, the card's foot nothing.
    click(card.line(2));
    // setText puts the bad date in without keystrokes. February has no 31st, so the date has the
    // right form but doesn't exist.
    card.line(2)->setText(u"31/02/2024"_s);
    const int saves = store.saves;
    runCommand(card.commands(), u"save"_s);
    waitIdle(card);
    // The count is taken before the command, so an equal count shows that the card stopped before
    // it called save().
    EXPECT_EQ(store.saves, saves);
    EXPECT_EQ(saidBeside(card.line(2)), kit::text(u"error.client.dateInvalid"));
    EXPECT_EQ(card.message->text(), QString());
    EXPECT_TRUE(card.isEditing);

    // Shift-Tab on the first field stays there; a popup choice commits at once.
    click(card.line(0));
    QTest::keyClick(card.line(0), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), card.line(0));
    QComboBox *kind = card.fields[3]->comboBox();
    kind->setCurrentIndex(0);
    // Setting the index from code doesn't emit activated, which Qt sends for a user's choice, so
    // the test emits it. The draft then goes from "b" to "a" without the field being left.
    Q_EMIT kind->activated(0);
    EXPECT_EQ(card.draft.kind, u"a"_s);
}

TEST_P(CardTest, QuestionsGuardChangesAndATwinKeepsTheEdit) {
    Store store = twoRecords();
    TestCard card(store);
    showCard(card);
    startEditing(card);
    typeText(card.line(0), u"Changed"_s);

    // Stepping with changes asks; Cancel keeps the edit untouched.
    runCommand(card.commands(), u"first"_s);
    // Answers with the button that cancels, so the step to record 1 isn't made.
    answer(card, false);
    waitIdle(card);
    EXPECT_TRUE(card.isEditing);
    EXPECT_EQ(card.saved->id, u"2"_s);
    EXPECT_EQ(card.line(0)->text(), u"Changed"_s);

    // A language change: the twin is still editing, changed, with the committed draft, and fetches nothing.
    const int fetches = store.fetches;
    // The name was typed but its field not left, so the copy can have it in its draft only if
    // copying commits the field first. The test owns the copy through the base class.
    std::unique_ptr<ScreenController> twin(card.freshCopy());
    auto *copy = static_cast<TestCard *>(twin.get());
    EXPECT_EQ(card.twins, 1);
    EXPECT_TRUE(copy->isRebuilt);
    EXPECT_TRUE(copy->isEditing);
    EXPECT_TRUE(copy->isChanged);
    EXPECT_EQ(copy->draft.name, u"Changed"_s);
    EXPECT_EQ(copy->saved->id, u"2"_s);
    showWindow(copy, {900, 560});
    waitIdle(*copy);
    // Opening normally asks for the last record, which would put "Second" over the edit; an equal
    // count shows that the copy skipped that.
    EXPECT_EQ(store.fetches, fetches);
    EXPECT_EQ(copy->line(0)->text(), u"Changed"_s);
    EXPECT_FALSE(copy->line(0)->isReadOnly());

    // Escape while editing the shown record asks, and Discard shows it again.
    QTest::keyClick(&card, Qt::Key_Escape);
    answer(card, true);
    waitIdle(card);
    EXPECT_FALSE(card.isEditing);
    EXPECT_EQ(card.line(0)->text(), u"Second"_s);
}

TEST_P(CardTest, DeletingTheLastRecordLeavesTheFreshDraftAndAFailedFetchShowsNoStaleFields) {
    Store store;
    store.records = {{u"1"_s, u"Only"_s, u"5"_s, u"2024-01-05"_s, u"b"_s, {}}};
    TestCard card(store);
    showCard(card);
    runCommand(card.commands(), u"delete"_s);
    answer(card, true);
    waitIdle(card);
    // The step after the deletion finds an empty store. The card shows the new draft, as on
    // opening, but doesn't start to edit it.
    EXPECT_FALSE(card.saved);
    EXPECT_FALSE(card.isEditing);
    EXPECT_EQ(card.message->text(), QString());
    EXPECT_EQ(card.line(0)->text(), QString());
    EXPECT_EQ(card.line(2)->text(), u"01/03/2024"_s);

    Store other = twoRecords();
    // Set before the card opens, but it takes effect only in remove(), so the opening still
    // succeeds.
    other.fetchFailsAfterDelete = true;
    TestCard second(other);
    showCard(second);
    runCommand(second.commands(), u"delete"_s);
    answer(second, true);
    waitIdle(second);
    // Record 1 is still in the store, but the step to it fails, so the card has no record to show.
    // Keeping the deleted one's fields would present it as still there.
    EXPECT_FALSE(second.saved);
    EXPECT_EQ(second.message->text(), kit::text(u"error.server.error"));
    EXPECT_EQ(second.line(0)->text(), QString()); // not "Second"
}

TEST_P(CardTest, TheDeleteLineCommandRemovesThroughThePagesFirstEditor) {
    Store store = twoRecords();
    TestCard card(store);
    showCard(card);
    card.tabs->setCurrentIndex(1);
    startEditing(card);
    // The command acts on the first editor of the current page, hence the switch to tab 1 above.
    RowsEditor *editor = card.pages[1].editors.front().get();
    EXPECT_TRUE(editor->add->isEnabled());
    editor->grid.table()->clearSelection();
    // True means that the command was found and run, not that a line went; the count below shows
    // that it didn't.
    EXPECT_TRUE(runCommand(card.commands(), u"deleteLine"_s)); // beeps: nothing selected
    EXPECT_EQ(card.draft.lines.size(), 1);
    // Selects row 0, so the same command now has a line to remove.
    editor->grid.reveal(0);
    runCommand(card.commands(), u"deleteLine"_s);
    EXPECT_TRUE(card.draft.lines.isEmpty());
    EXPECT_TRUE(card.isChanged);
}

TEST(CardLayoutTest, OnePageWithOneEditorGivesItTheFreeHeightAndNoPageSelector) {
    struct OnePage : TestCard {
        using TestCard::TestCard;
        // Keeps just the page of lines. The first page's fields are dropped here, so `fields` and
        // line() are not to be used on this card.
        QList<CardPage> makePages() override { return {TestCard::makePages()[1]}; }
    };
    Store store = twoRecords();
    OnePage card(store);
    showCard(card);
    EXPECT_FALSE(card.tabs->isVisible());
    // The window is 560 high, so a grid above 380 has taken the room that the rest of the card
    // leaves free.
    EXPECT_GT(card.pages[0].editors.front()->grid.scroll()->height(), 380);
}

// Covers the CardTest cases; the layout test above is a plain TEST and runs once.
UI_BOTH_LANGUAGES(CardTest);
