// An item's movement and the merge of items over the loopback server: the item field resolved before each
// load, the first row's movement, and a merge refused into itself or sent with the trimmed code.
#include "ui/StockReportsFixture.h"
#include "AccountingUI/framework/Prompts.h"

using namespace stock_reports_testing;

namespace {

class ItemMovementTest : public StockReportsTest {
protected:
    // The screen comes back only once it is idle, so whatever it asked for while opening is over
    // before a test clears the server's record and starts counting.
    ItemMovementController *movement(std::optional<S::ItemView> item = std::nullopt) {
        auto *screen = new ItemMovementController(company->data.books, std::move(item), {},
                                                  period("2026-03-01", "2026-03-31"));
        shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, {1200, 640});
        idle(*screen);
        return screen;
    }
};
UI_BOTH_LANGUAGES(ItemMovementTest);

TEST_P(ItemMovementTest, TheItemFieldIsResolvedBeforeEachLoad) {
    ItemMovementController *screen = movement();
    EXPECT_EQ(screen->screenTitle(), screen->t(u"map.3.19"));
    // movement() was given no item, so there is no report yet to export.
    EXPECT_FALSE(command(*screen, u"excel"_s)->isEnabled());
    struct Case {
        const char *name;
        QString typed;
        int codeLookups; // by-code requests the Return sends
        // Also decides the message: a case either loads and says nothing, or sends no report
        // request and says why.
        bool loads;
        QString shownCode;
        bool named; // the item's name beside the field
    };
    // The cases share one screen, so their order counts. The third relies on A1 having been
    // resolved by the second: " A1 " matches it once trimmed, so no lookup is sent, yet the field
    // keeps its spaces. The last starts with A1's name showing and must lose it.
    const QList<Case> cases = {
        {"an empty field", QString(), 0, false, QString(), false},
        {"another code", u"A1"_s, 1, true, u"A1"_s, true},
        {"the code already shown", u" A1 "_s, 0, true, u" A1 "_s, true},
        {"an unknown code", u"Z9"_s, 1, false, u"Z9"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both are cleared because the wait below ends on a report request or on a message; one
        // left from the case before would end it at once and spoil the counts.
        company->data.server.clear();
        screen->clearMessage();
        retype(screen->itemField, c.typed);
        if (c.typed.isEmpty())
            screen->itemField->clear();
        QTest::keyClick(screen->itemField, Qt::Key_Return);
        // Either outcome ends the wait, so a refused code does not have to run into the time
        // limit.
        spinUntil([&] { return sent("GET /stock/movement") > 0 || !screen->message->text().isEmpty(); },
                  5000);
        idle(*screen);
        EXPECT_EQ(company->count("GET", "/items/by-code"), c.codeLookups);
        // Z9 costs one lookup and stops there: no report is asked for an item that was not found.
        EXPECT_EQ(sent("GET /stock/movement"), c.loads ? 1 : 0);
        EXPECT_EQ(screen->message->text().isEmpty(), c.loads);
        EXPECT_EQ(screen->itemName->text().isEmpty(), !c.named);
        if (c.loads) {
            EXPECT_EQ(screen->itemField->text(), c.shownCode);
            // The title takes the item's own code, so it ends in "A1" even where the field shows "
            // A1 ".
            EXPECT_EQ(screen->screenTitle(), screen->t(u"map.3.19") + u" A1"_s);
            EXPECT_TRUE(screen->table.table()->hasFocus());
        }
    }
}

TEST_P(ItemMovementTest, TheFirstRowOpensTheFirstMovementOrNothing) {
    struct Case {
        const char *name;
        kit::ReportFilter filter;
        bool carried;
    };
    // From 1 March there is an earlier balance, so a carried-forward row leads two movements,
    // three rows in all. From 1 January nothing comes before, and the two movements stand alone.
    const QList<Case> cases = {
        {"carried forward", period("2026-03-01", "2026-03-31"), true},
        {"nothing carried", period("2026-01-01", "2026-03-31"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *screen = new ItemMovementController(company->data.books, std::nullopt, {}, c.filter);
        shell.push(screen);
        showWindow(screen, {1200, 640});
        // The item is given by its id to a screen made without one; the field must end up showing
        // its code, A1.
        ItemMovementController::openFor(QPointer<ItemMovementController>(screen), u"i1"_s);
        spinUntil([&] { return screen->report.has_value(); }, 5000);
        idle(*screen);
        ASSERT_EQ(screen->table.rows.size(), c.carried ? 3 : 2);
        EXPECT_EQ(screen->itemField->text(), u"A1"_s);
        EXPECT_TRUE(screen->table.table()->hasFocus());
        // Index of the first real movement, past the carried-forward row if there is one. The
        // checks below count from it, so they serve both cases.
        const int first = c.carried ? 1 : 0;
        if (c.carried) {
            EXPECT_TRUE(screen->table.rows[0].isStrong);
            EXPECT_EQ(screen->table.cell(0, 2), screen->t(u"stock.carriedForward"));
            EXPECT_EQ(screen->table.cell(0, 5), u"5.000"_s);
            saveScreenshot(screen, u"item-movement"_s);
        }
        // The row holds no text of its own before it is formatted, so the checks read it through
        // texts() and cell().
        EXPECT_TRUE(screen->table.rows[first].cells.isEmpty()) << "the grid formats the rows it shows";
        // With the carried row, 5.000 and 8.000 in make 13.000. The same 13.000 is expected
        // without that row, so the balance is not a sum over the rows shown.
        EXPECT_EQ(screen->table.texts(first),
                  (QStringList{u"02/03/2026"_s, u"7"_s, screen->t(u"stockMove.purchase"), u"8.000"_s,
                               QString(), u"13.000"_s, u"2.000"_s, arabic() ? u"الموردون"_s : u"Suppliers"_s,
                               arabic() ? u"المخزن الرئيسي"_s : u"Main store"_s, QString()}))
            << "nothing out shows empty";
        // mid(5) skips to the balance. A zero price is written as 0.000, while a quantity of
        // nothing in the row above stays empty.
        EXPECT_EQ(screen->table.texts(first + 1).mid(5),
                  (QStringList{u"10.000"_s, u"0.000"_s, QString(), QString(),
                               arabic() ? u"المبيعات"_s : u"Sales"_s}))
            << "a zero unit price shows; no party, a store the list lacks";
        // The figure beside the table is the balance after the last movement.
        EXPECT_EQ(screen->balance.value->text(), u"10.000"_s);
        // Both cases use one shell, and the next check compares the whole list, so documents
        // opened in the first case must go.
        shell.opened.clear();
        doubleClickRow(screen->table, 0);
        settleEvents();
        // Row 0 is the carried-forward balance in the first case, with no document behind it, and
        // the purchase itself in the second.
        EXPECT_EQ(shell.opened, c.carried ? QStringList() : QStringList{u"purchaseInvoice p7"_s});
        doubleClickRow(screen->table, first + 1);
        settleEvents();
        // value() gives an empty string for an index outside the list, so if nothing opened this
        // fails as a plain mismatch.
        EXPECT_EQ(shell.opened.value(shell.opened.size() - 1), u"salesInvoice s9"_s);
        // The double click left the last movement current; the first is made current again so that
        // Return opens p7 and not s9 once more.
        screen->table.reveal(first);
        QTest::keyClick(screen->table.table(), Qt::Key_Return);
        settleEvents();
        EXPECT_EQ(shell.opened.value(shell.opened.size() - 1), u"purchaseInvoice p7"_s) << "Return opens too";
    }
}

class ItemMergeTest : public StockReportsTest {
protected:
    // One screen does two jobs: with onlyCode false the transfer posts to /items/merge, with true
    // to /items/move-code.
    ItemMergeController *merge(bool onlyCode) {
        auto *screen = new ItemMergeController(company->data.books, onlyCode);
        shell.push(screen);
        showWindow(screen, {1000, 560});
        settleEvents();
        return screen;
    }
    // Ends when the field's item is named or a message appears, so it serves found and unknown
    // codes alike. The old message is cleared first, as it would end the wait too early.
    void enter(ItemMergeController *screen, QLineEdit *field, const QString &text) {
        screen->clearMessage();
        retype(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        spinUntil(
            [&] {
                return !screen->names[field == screen->from ? 0 : 1]->text().isEmpty() ||
                       !screen->message->text().isEmpty();
            },
            5000);
        settleEvents();
    }
};
UI_BOTH_LANGUAGES(ItemMergeTest);

TEST_P(ItemMergeTest, OneItemIntoItselfIsRefusedBeforeTheQuestion) {
    ItemMergeController *screen = merge(false);
    EXPECT_TRUE(screen->from->hasFocus());
    EXPECT_FALSE(command(*screen, u"transfer"_s)->isEnabled());
    enter(screen, screen->from, u"A1"_s);
    EXPECT_TRUE(screen->to->hasFocus()) << "a found item moves on";
    enter(screen, screen->to, u"A1"_s);
    // Two resolved fields are enough to enable the transfer; that both hold the same item is only
    // told when it runs.
    ASSERT_TRUE(command(*screen, u"transfer"_s)->isEnabled());
    saveScreenshot(screen, u"item-merge"_s);
    ASSERT_TRUE(runCommand(screen->commands(), u"transfer"_s));
    settleEvents();
    EXPECT_FALSE(screen->findChild<Alert *>());
    EXPECT_EQ(screen->message->text(),
              screen->t.error(std::make_exception_ptr(kit::ServerError(u"client.sameItem"_s))));
    EXPECT_EQ(company->count("POST", "/items/merge"), 0);
    // Another item goes after the question.
    enter(screen, screen->to, u"B2"_s);
    ASSERT_TRUE(runCommand(screen->commands(), u"transfer"_s));
    answerAlert(*screen, true);
    // The request is counted when it reaches the server, before the screen has dealt with the
    // answer, so the wait also asks that the screen is no longer busy.
    spinUntil([&] { return company->count("POST", "/items/merge") == 1 && !screen->isBusy; }, 5000);
    settleLayout(screen);
    // The ids go out, i1 and i2, not the codes typed. Comparing parsed objects leaves the order of
    // the keys open.
    EXPECT_EQ(company->body("POST", "/items/merge"),
              QJsonDocument::fromJson(R"({"from":"i1","to":"i2"})").object());
    EXPECT_EQ(screen->done->text(), screen->t(u"itemMerge.done"));
    EXPECT_EQ(screen->from->text(), QString());
    // Said on the reading side.
    const double centre = inkCentre(screen->done->parentWidget());
    // The centre is a share of the width from the left, so Arabic text sits near 1 and English
    // near 0.
    if (arabic())
        EXPECT_GT(centre, 0.9);
    else
        EXPECT_LT(centre, 0.1);
    saveScreenshot(screen, u"item-merge-done"_s);
}

TEST_P(ItemMergeTest, ACodeMoveSendsTheTrimmedCode) {
    ItemMergeController *screen = merge(true);
    enter(screen, screen->from, u"  Q9 "_s);
    // The message quotes the code just as it was typed, spaces included.
    EXPECT_EQ(screen->message->text(), screen->t.error(std::make_exception_ptr(
                                           kit::ServerError(u"item.unknown"_s, {{u"code"_s, u"  Q9 "_s}}))));
    EXPECT_TRUE(screen->from->hasFocus());
    enter(screen, screen->from, u"  A1 "_s);
    EXPECT_EQ(screen->from->text(), u"  A1 "_s) << "the code keeps its text";
    enter(screen, screen->to, u"B2"_s);
    saveScreenshot(screen, u"item-code-move"_s);
    ASSERT_TRUE(runCommand(screen->commands(), u"transfer"_s));
    Alert *question = shownAlert(*screen);
    ASSERT_TRUE(question);
    EXPECT_NE(question->messageLabel()->text().indexOf(u"A1"_s), -1);
    answerAlert(*screen, true);
    spinUntil([&] { return company->count("POST", "/items/move-code") == 1 && !screen->isBusy; }, 5000);
    // The code is trimmed here although the field still shows "  A1 ". The item it moves to goes
    // by id, i2 for B2.
    EXPECT_EQ(company->body("POST", "/items/move-code"),
              QJsonDocument::fromJson(R"({"code":"A1","to":"i2"})").object());
}

} // namespace
