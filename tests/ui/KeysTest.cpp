/*
 * Checks how a key text with its modifiers becomes a Qt key sequence, and what commands make of
 * it. The first tests pin the key texts and the mapping to PC keys. The next builds on that
 * mapping: a command gathers the sequences of its own key and its additional keys into one ordered
 * list. The last ones run commands by id out of a list with gaps and look up an icon for each
 * symbol written out here.
 */
#include "AccountingUI/framework/Keys.h"
#include "AccountingUI/framework/Command.h"

#include <gtest/gtest.h>

using namespace ui;
using namespace Qt::Literals::StringLiterals;

// The function keys are single characters in a row from 0xF704, so key n is 0xF704 + n - 1: F12 is
// 0xF704 + 11 = 0xF70F.
TEST(KeysTest, FunctionKeysAreThePrivateUseCharacters) {
    EXPECT_EQ(functionKey(1), QString(QChar(0xF704)));
    EXPECT_EQ(functionKey(12), QString(QChar(0xF70F)));
}

// The command modifier becomes Ctrl and the control modifier becomes Alt, so Ctrl+S comes from
// command and Alt+Home from control. Tab is the exception and keeps Ctrl under control.
TEST(KeysTest, CommandKeysMapToPcSequences) {
    struct Case {
        QString key;
        Modifiers flags;
        QKeySequence expected;
    };
    const QList<Case> cases = {
        {u"s"_s, commandModifier, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {u"["_s, commandModifier, QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)},
        {functionKey(8), noModifier, QKeySequence(Qt::Key_F8)},
        {functionKey(12), noModifier, QKeySequence(Qt::Key_F12)},
        {forwardDeleteKey(), controlModifier, QKeySequence(Qt::ALT | Qt::Key_Delete)},
        {homeKey(), controlModifier, QKeySequence(Qt::ALT | Qt::Key_Home)},
        {endKey(), controlModifier, QKeySequence(Qt::ALT | Qt::Key_End)},
        {leftArrowKey(), controlModifier, QKeySequence(Qt::ALT | Qt::Key_Left)},
        {rightArrowKey(), controlModifier, QKeySequence(Qt::ALT | Qt::Key_Right)},
        {insertKey(), controlModifier, QKeySequence(Qt::ALT | Qt::Key_Insert)},
        {u"\b"_s, commandModifier, QKeySequence(Qt::CTRL | Qt::Key_Backspace)},
        // The desktop's tab keys stay on Ctrl.
        {u"\t"_s, controlModifier, QKeySequence(Qt::CTRL | Qt::Key_Tab)},
        {u"\t"_s, controlModifier | shiftModifier, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
        // PC keyboards have no Help key; no key at all is no sequence either.
        {helpKey(), controlModifier, QKeySequence()},
        {QString(), commandModifier, QKeySequence()},
    };
    // The expected sequence names the failing row; the rows that expect no sequence print an empty
    // name.
    for (const Case &c : cases)
        EXPECT_EQ(keySequence(c.key, c.flags), c.expected) << c.expected.toString().toStdString();
}

// The lists are compared in order: the command's own key comes first, then the additional ones.
TEST(KeysTest, ACommandTriggersOnItsKeyAlsoAndMore) {
    Command save{.id = u"save"_s, .key = u"s"_s, .flags = commandModifier, .also = functionKey(2)};
    EXPECT_EQ(save.sequences(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_F2)}));
    Command fresh{.id = u"new"_s, .key = u"n"_s, .flags = commandModifier, .more = newCommandKeys()};
    EXPECT_EQ(fresh.sequences(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_N),
                                                      QKeySequence(Qt::ALT | Qt::Key_Insert)}));
    // A command without a key gives an empty list, not a list holding one empty sequence.
    EXPECT_TRUE((Command{.id = u"close"_s}).sequences().isEmpty());
}

namespace {
// A QCoro task starts running when it is called and this one never suspends, so the counter has
// risen by the time the call returns and no event loop is needed.
QCoro::Task<void> bump(int *counter) {
    ++*counter;
    co_return;
}
} // namespace

// Two commands share the id "go" behind an empty entry, which the search has to step over.
TEST(KeysTest, RunningByIdTakesTheFirstEnabledCommandOnly) {
    int first = 0, second = 0;
    bool enabled = true;
    auto counting = [](int *counter) { return [counter] { return bump(counter); }; };
    CommandList list = {std::nullopt, Command{.id = u"go"_s}, Command{.id = u"go"_s}};
    // The flag is captured by reference, so changing it below takes effect without building the
    // list again.
    list[1]->isEnabled = [&enabled] { return enabled; };
    list[1]->run = counting(&first);
    list[2]->run = counting(&second);
    EXPECT_TRUE(runCommand(list, u"go"_s));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    enabled = false;
    // With the first "go" disabled the run is refused, although the second has the same id; that
    // one was given no isEnabled.
    EXPECT_FALSE(runCommand(list, u"go"_s));
    EXPECT_FALSE(runCommand(list, u"absent"_s));
    EXPECT_EQ(first, 1);
}

// The symbols are listed by hand, so a new one is covered here only once it is added.
TEST(KeysTest, EveryCommandSymbolHasABreezeIcon) {
    for (const QString &symbol : {u"magnifyingglass"_s,
                                  u"square.and.arrow.down"_s,
                                  u"doc.badge.plus"_s,
                                  u"plus"_s,
                                  u"pencil"_s,
                                  u"trash"_s,
                                  u"minus"_s,
                                  u"arrow.clockwise"_s,
                                  u"tablecells"_s,
                                  u"tablecells.badge.ellipsis"_s,
                                  u"doc.text.magnifyingglass"_s,
                                  u"printer"_s,
                                  u"backward.end"_s,
                                  u"chevron.backward"_s,
                                  u"chevron.forward"_s,
                                  u"forward.end"_s,
                                  u"square.and.arrow.down.on.square"_s,
                                  u"arrow.uturn.backward"_s,
                                  u"xmark.circle"_s,
                                  u"xmark"_s,
                                  u"tag"_s,
                                  u"list.bullet.indent"_s,
                                  u"list.bullet.rectangle"_s,
                                  u"doc.on.doc"_s,
                                  u"number"_s})
        EXPECT_FALSE(commandIcon(symbol).isNull()) << symbol.toStdString();
}
