// The list of cheque operations and its search over the loopback server.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/cheques/OperationListController.h"
#include "support/HeldReplies.h"
#include "ui/ReportSupport.h"
#include "ui/TreasurySupport.h"

#include <QTest>
#include <QUrlQuery>

#include <atomic>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace {

using testing_support::ScriptedReply;

const std::string base = ReportBooks::base;

} // namespace

TEST(OperationSearchNumber, ReadsWholeNumbersOfAtMostSevenCharacters) {
    // An empty number with refused false stands for a blank field, which is no error; refused
    // means that the reading throws.
    struct Case {
        QString typed;
        std::optional<qint64> number;
        bool refused;
    };
    // Blanks around the number are dropped and Arabic digits read like Latin ones. Seven
    // characters are the limit: 1234567 passes and 12345678 is refused. A sign is taken in front
    // of digits but not alone.
    const QList<Case> cases{
        {u""_s, std::nullopt, false},
        {u"   "_s, std::nullopt, false},
        {u" ١٢ "_s, 12, false},
        {u"1234567"_s, 1234567, false},
        {u"12345678"_s, std::nullopt, true},
        {u"12a"_s, std::nullopt, true},
        {u"1.5"_s, std::nullopt, true},
        {u"+"_s, std::nullopt, true},
        {u"-7"_s, -7, false},
        {u"+7"_s, 7, false},
    };
    for (const Case &c : cases) {
        if (c.refused) {
            EXPECT_THROW(typedOperationNumber(c.typed), kit::ServerError) << c.typed.toStdString();
            continue;
        }
        EXPECT_EQ(typedOperationNumber(c.typed), c.number) << c.typed.toStdString();
    }
}

class OperationListTest : public BothLanguages {
protected:
    // Declared before the shell, so it is destroyed after it; the shell is given these books in
    // the test.
    ReportBooks data{chequeOperationsCompany()};
    ScreenStack shell;

    // n goes into the id, the number, the notes and the day of the date, so it has to be a day of
    // March: 7 gives "o7" and 2026-03-07. Both account names are sent, which leaves the choice
    // between them to the list.
    static std::string summary(int n, const std::string &kind = "deposit") {
        return R"({"id":"o)" + std::to_string(n) + R"(","kind":")" + kind +
               R"(","direction":"received","status":"posted","date":"2026-03-)" + (n < 10 ? "0" : "") +
               std::to_string(n) + R"(","number":)" + std::to_string(n) +
               R"(,"account":{"id":"k1","code":"1.3","nameAr":"بنك الإسكان","nameEn":"Housing Bank"},)"
               R"("total":"100","notes":"n)" +
               std::to_string(n) + R"("})";
    }
};

TEST_P(OperationListTest, ListsPageByPageSearchesAndOpensAnOperation) {
    std::atomic<int> pages = 0;
    testing_support::ServerGate gate;
    // The handler refers to the counter and the gate, so both are declared before it and outlive
    // it. It takes only the operations path and returns nullopt for any other request.
    const Answering answering(data, [&](const auto &request) -> std::optional<ScriptedReply> {
        if (request.path != base + "/cheque-operations")
            return std::nullopt;
        // Without a "?" find gives npos, and adding 1 wraps to 0: the whole target is then read as
        // a query, holds neither key, and gets the first page.
        const QUrlQuery query(QString::fromStdString(request.target.substr(request.target.find('?') + 1)));
        ++pages;
        ScriptedReply reply;
        // Tested before the page, so a search by number gets its single row whatever page it asks
        // for.
        if (query.hasQueryItem(u"number"_s))
            reply = ScriptedReply::json(200, R"({"totalCount":1,"items":[)" + summary(7) + "]}");
        else if (query.queryItemValue(u"page"_s) == u"2"_s) // repeats the last of page 1
            reply = ScriptedReply::json(200, R"({"totalCount":3,"items":[)" + summary(2) + "," +
                                                 summary(3, "clearingDeposit") + "]}");
        else
            reply = ScriptedReply::json(200, R"({"totalCount":3,"items":[)" + summary(1) + "," + summary(2) +
                                                 "]}");
        // Every reply goes through the gate; while it is shut, the load waiting for the reply
        // stays running.
        reply.held = [&gate] { gate.pass(); };
        return reply;
    });
    shell.books = data.books;
    auto *list = new OperationListController(data.books, kit::ChequeWork::deposit);
    shell.push(list);
    showWindow(list, {1000, 600});
    // The first page's last row is in sight at once, so the next page follows.
    testing_support::spinUntil([&] { return list->items.size() == 3 && !list->isBusy; }, 3000);
    ASSERT_EQ(list->items.size(), 3) << "the repeated operation is listed once";
    // Two requests brought four rows, o1 and o2, then o2 and o3, and the repeated o2 was dropped.
    // The counter is read here, before the refresh and the search add to it.
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(list->grid.rows.size(), 3);
    EXPECT_EQ(list->grid.columns().size(), 7);
    EXPECT_EQ(list->grid.cell(0, 4), arabic() ? u"بنك الإسكان"_s : u"Housing Bank"_s);
    // Row 2 is o3, the one sent as clearingDeposit; row 0 is a plain deposit, hence the other
    // wording.
    EXPECT_EQ(list->grid.cell(2, 3), list->t(u"cheque.cleared"));
    EXPECT_EQ(list->grid.cell(0, 3), list->t(u"cheque.forCollection"));
    EXPECT_EQ(list->count->text(), list->t(u"journal.count", {{u"count"_s, u"3"_s}}));
    saveScreenshot(list, u"cheque-operation-list"_s);

    // A search confirmed while a load runs is loaded when that load ends.
    gate.shut();
    // Started without waiting for it: its reply is held at the shut gate, so the list stays busy
    // while the search form is filled and confirmed.
    auto refreshing = start(command(*list, u"refresh"_s)->run());
    testing_support::spinUntil([&] { return list->isBusy; }, 3000);
    list->askSearch();
    auto *form = shownChild<OperationSearchForm>(*list);
    ASSERT_TRUE(form);
    typeText(form->numberField, u"٧"_s);
    saveScreenshot(form, u"cheque-operation-search"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    // Lets the confirmation reach the list while the refresh still runs; opening the gate first
    // could end that load too early.
    settleEvents();
    gate.open();
    // Waited for only once the gate is open, as the refresh cannot finish before that.
    refreshing.result();
    // Only the search's reply has a single row, so a size of 1 shows that the search was loaded
    // after the refresh and replaced its rows.
    testing_support::spinUntil([&] { return list->items.size() == 1 && !list->isBusy; }, 3000);
    ASSERT_EQ(list->items.size(), 1);
    EXPECT_EQ(list->search.number, 7);
    EXPECT_EQ(list->items[0].id, u"o7"_s);

    doubleClickRow(list->grid, 0);
    settleEvents();
    // The double click opens the operation by the id of its row, and the shell records what it was
    // asked to open.
    EXPECT_EQ(shell.opened, QStringList{u"chequeDeposit o7"_s});
}

UI_BOTH_LANGUAGES(OperationListTest);
