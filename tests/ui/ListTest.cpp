/*
 * Drives a small list of stores through selection, failed loads and an entry sheet, in a real
 * window and once per language. A test sets what the next load gives (`next`, `gate`, `fails`),
 * shows the window or runs the refresh command, then waits with `idle` before it looks at the
 * grid. The list reads those fields when a load starts, so they must be set before the refresh.
 */
#include "AccountingUI/cards/ListController.h"
#include "AccountingUI/framework/FormSheet.h"
#include "ui/UiSupport.h"

#include "AccountingKit/ServerError.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <qcoro/qcorosignal.h>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Store {
    QString id;
    QString code;
    QString name;
};

// Holds a load on its way until the test calls `open`, so the busy state can be looked at
// meanwhile.
class Gate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// The items and the failure are taken by value, so the coroutine keeps its own copies while
// suspended. The gate is only pointed to and must outlive the wait. It is awaited before the
// throw, so a held load that fails stays busy until the gate opens.
QCoro::Task<QList<Store>> loaded(QList<Store> items, Gate *gate, std::optional<QString> fails) {
    if (gate)
        co_await qCoro(gate, &Gate::opened);
    if (fails)
        throw kit::ServerError(*fails);
    co_return items;
}

class StoresList : public ListController<Store> {
public:
    StoresList()
        : ListController(nullptr, {{u"item.code"_s, {}, Grid::Kind::code, 120},
                                   {u"item.name"_s, {}, Grid::Kind::text, 300}}) {}
    QList<Store> next;
    Gate *gate = nullptr;
    std::optional<QString> fails;
    bool editable = true;
    // One entry per call of `open`, in order: the item's id, or nullopt for a new item.
    QList<std::optional<QString>> opened;

    QCoro::Task<QList<Store>> load() override { return loaded(next, gate, fails); }
    Grid::Row gridRow(const Store &store) const override { return {{store.code, store.name}}; }
    void open(const std::optional<Store> &store) override {
        opened.append(store ? std::optional(store->id) : std::nullopt);
    }
    bool mayEdit() const override { return editable; }
    ScreenController *freshCopy() override { return new StoresList; }
};

// For example, 4 gives id "4", code "S4" and name "Store 4".
QList<Store> stores(std::initializer_list<int> ids) {
    QList<Store> list;
    for (int id : ids)
        list.append({QString::number(id), u"S%1"_s.arg(id), u"Store %1"_s.arg(id)});
    return list;
}

void idle(ListBase &list) {
    testing_support::spinUntil([&] { return !list.isBusy; }, 3000);
    settleEvents();
}

// An empty entry in the commands is a separator and is skipped. Callers dereference the result at
// once, so the id must be one the list offers.
std::optional<Command> command(ListBase &list, const QString &id) {
    for (const auto &c : list.commands())
        if (c && c->id == id)
            return c;
    return std::nullopt;
}

class ListTest : public BothLanguages {};

} // namespace

TEST_P(ListTest, TheSelectionFollowsTheItemAcrossReloads) {
    StoresList list;
    list.next = stores({1, 2, 3, 4, 5, 6});
    showWindow(&list, {600, 400});
    idle(list);
    ASSERT_EQ(list.grid.rows.size(), 6);
    EXPECT_EQ(list.grid.selectedRow(), 0); // the grid's own first row
    EXPECT_EQ(QApplication::focusWidget(), list.grid.table());
    // Rows count from 0, so row 3 is the item with id 4.
    list.grid.reveal(3);
    saveScreenshot(&list, u"list-base"_s);

    // Item 4 moves to the top: it stays the selected one.
    list.next = stores({4, 1, 2, 3, 5, 6, 7, 8, 9, 10});
    runCommand(list.commands(), u"refresh"_s);
    idle(list);
    EXPECT_EQ(list.grid.selectedRow(), 0);
    EXPECT_EQ(list.items[list.grid.selectedRow()].id, u"4"_s);

    // Gone: the grid's clamp stands.
    list.grid.reveal(7);
    // Row 7 held id 8, which the new list lacks. With three rows left, the selection falls to the
    // last, row 2.
    list.next = stores({1, 2, 3});
    runCommand(list.commands(), u"refresh"_s);
    idle(list);
    EXPECT_EQ(list.grid.selectedRow(), 2);

    // Return and the edit command open the selected item.
    QTest::keyClick(list.grid.table(), Qt::Key_Return);
    runCommand(list.commands(), u"edit"_s);
    runCommand(list.commands(), u"new"_s);
    EXPECT_EQ(list.opened, (QList<std::optional<QString>>{u"3"_s, u"3"_s, std::nullopt}));
}

TEST_P(ListTest, AFailedLoadKeepsTheRowsAndABusyListIgnoresRefresh) {
    StoresList list;
    list.next = stores({1, 2});
    showWindow(&list, {600, 400});
    idle(list);
    Gate gate;
    list.gate = &gate;
    list.fails = u"server.error"_s;
    runCommand(list.commands(), u"refresh"_s);
    EXPECT_TRUE(list.isBusy);
    EXPECT_FALSE(command(list, u"refresh"_s)->isEnabled());
    EXPECT_FALSE(command(list, u"new"_s)->isEnabled());
    EXPECT_TRUE(command(list, u"close"_s)->isEnabled());
    list.grid.onOpen(0); // nothing while busy
    EXPECT_TRUE(list.opened.isEmpty());
    gate.open();
    idle(list);
    EXPECT_EQ(list.grid.rows.size(), 2);
    EXPECT_EQ(list.message->text(), kit::text(u"error.server.error"));
    saveScreenshot(&list, u"list-failed"_s);
    // The gate has already opened. Left in place, it would make the next load wait for another
    // signal.
    list.gate = nullptr;
    list.fails.reset();
    list.next = {};
    runCommand(list.commands(), u"refresh"_s);
    idle(list);
    EXPECT_TRUE(list.grid.rows.isEmpty());
    // With no rows there is no selection, so edit has nothing to open.
    EXPECT_EQ(list.grid.selectedRow(), -1);
    EXPECT_FALSE(command(list, u"edit"_s)->isEnabled());
    EXPECT_EQ(list.message->text(), QString());

    QStringList ids;
    for (const auto &c : list.commands())
        ids.append(c ? c->id : u"-"_s);
    EXPECT_EQ(ids, (QStringList{u"new"_s, u"edit"_s, u"refresh"_s, u"-"_s, u"close"_s}));
    list.editable = false;
    EXPECT_FALSE(command(list, u"new"_s)->isEnabled());
}

TEST_P(ListTest, AnEntrySheetThatSavedClosesAndTheListReloadsWithTheGridFocused) {
    StoresList list;
    list.next = stores({1, 2, 3});
    showWindow(&list, {600, 400});
    idle(list);
    list.grid.reveal(1);
    auto *sheet = new FormSheet(&list, u"x"_s, u"action.save"_s, 300, {}, {});
    auto *field = new QLineEdit;
    sheet->fields()->addRow(u"a"_s, field);
    sheet->open();
    field->setFocus();
    settleEvents();
    // Item 0 comes in ahead, so id 2 moves from row 1 to row 2. The selection is checked by id,
    // not by row.
    list.next = stores({0, 1, 2, 3});
    list.closeSheetAndReload();
    idle(list);
    EXPECT_FALSE(presentsSheet(&list));
    EXPECT_EQ(list.items[list.grid.selectedRow()].id, u"2"_s);
    // The window's focus is the grid's, as soon as the window is active again.
    EXPECT_EQ(list.window()->focusWidget(), list.grid.table());
}

UI_BOTH_LANGUAGES(ListTest);

#include "ListTest.moc"
