// The earlier-lines sheet of a lines screen: what it asks the server for the current line's item, the
// report it shows, its two switches with only the newest load shown, a failed load, and closing it.
#include "support/HeldReplies.h"
#include "ui/LinesSupport.h"
#include "ui/UiSupport.h"

#include "AccountingUI/framework/EarlierLines.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <mutex>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

using C = LineColumn;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

std::string table(const std::string &date, const std::string &amount) {
    return R"({"title":"","columns":[{"title":"التاريخ","kind":"date","width":10},)"
           R"({"title":"Number","kind":"code","width":6},{"title":"Party","kind":"text","width":30},)"
           R"({"title":"Quantity","kind":"amount","width":10,"group":"Sold"},)"
           R"({"title":"Price","kind":"amount","width":10,"group":"Sold"}],)"
           R"("rows":[{"cells":[")" +
           date + R"(","17","Nour Market","2","4.5"],"isStrong":false},{"cells":[")" + date +
           R"(","18","شركة الأمل","1","0"],"isStrong":false}],"totals":["","","","3",")" + amount + R"("]})";
}

// Answers the item-lines report, and what is asked is kept. While `holding`, the year before is answered
// only once the test lets it go.
struct Reports {
    std::mutex mutex;
    std::vector<std::string> asked;
    bool failing = false;
    std::atomic<bool> holding{false}, lateSent{false};
    testing_support::ServerGate gate{false};

    ScriptedReply answer(const RecordedRequest &request) {
        const bool lastYear = request.query.find("from=2024-01-01") != std::string::npos;
        {
            std::lock_guard lock(mutex);
            asked.push_back(request.target);
            if (failing)
                return ScriptedReply::error(500, "server.internal");
        }
        if (!lastYear)
            return ScriptedReply::json(200, table("2025-03-02", "13.5"));
        ScriptedReply late = ScriptedReply::json(200, table("2024-06-01", "99"));
        if (holding)
            late.held = [this] {
                gate.pass();
                lateSent = true;
            };
        return late;
    }
    std::string last() {
        std::lock_guard lock(mutex);
        return asked.empty() ? std::string() : asked.back();
    }
    size_t count() {
        std::lock_guard lock(mutex);
        return asked.size();
    }
};

EarlierLinesController *openSheet(QWidget &screen) {
    return shownChild<EarlierLinesController>(
        screen, [](EarlierLinesController *sheet) { return !sheet->grid.rows.isEmpty(); });
}

class EarlierLinesTest : public BothLanguages {};
UI_BOTH_LANGUAGES(EarlierLinesTest);

TEST_P(EarlierLinesTest, ShowsTheItemsLinesOfTheYearAndOnlyTheNewestLoad) {
    LinesWindow w;
    Reports reports;
    w.open.auth.onAuthorised([&](const RecordedRequest &request) { return reports.answer(request); });
    // Nothing to show without a paper, or on a line without an item.
    ASSERT_TRUE(w.cell(C::code, 0));
    EXPECT_FALSE(w.screen.showEarlierLines(S::ReportedPaper::sale, std::nullopt, std::nullopt));
    typeText(w.focused(), u"12"_s);
    QTest::keyClick(w.focused(), Qt::Key_Tab);
    ASSERT_TRUE(w.reaches(C::quantity, 0));
    EXPECT_FALSE(w.screen.showEarlierLines(std::nullopt, std::nullopt, std::nullopt));

    ASSERT_TRUE(w.screen.showEarlierLines(S::ReportedPaper::sale, std::nullopt, std::nullopt));
    EXPECT_FALSE(w.screen.showEarlierLines(S::ReportedPaper::sale, std::nullopt, std::nullopt));
    EarlierLinesController *sheet = openSheet(w.screen);
    ASSERT_TRUE(sheet);
    // The books' year (2025) from its first to its last day, for every account.
    const std::string first = reports.last();
    EXPECT_NE(first.find("/invoice-reports/itemLines?kind=sale&from=2025-01-01&to=2025-12-31&by=type&"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("&itemId=i12&"), std::string::npos) << first;
    EXPECT_EQ(first.find("accountId"), std::string::npos) << first;
    EXPECT_FALSE(sheet->onlyAccount->isEnabled());
    EXPECT_EQ(sheet->heading()->text(), kit::text(u"invoiceReport.itemLines") + u": "_s +
                                            kit::text(u"documentType.salesInvoice") + u" - "_s +
                                            w.screen.draft.lines[0].name);

    // The last data row is chosen, not the totals below it; a zero amount shows empty but for totals.
    ASSERT_EQ(sheet->grid.rows.size(), 3);
    EXPECT_EQ(sheet->grid.selectedRow(), 1);
    EXPECT_TRUE(sheet->grid.rows[2].isStrong);
    EXPECT_EQ(sheet->grid.rows[1].cells[0], u"02/03/2025"_s);
    EXPECT_EQ(sheet->grid.rows[1].cells[4], QString());
    EXPECT_EQ(sheet->grid.rows[2].cells[4], u"13.500"_s);
    EXPECT_EQ(Grid::headerText(sheet->grid.columns()[3]), u"Sold - Quantity"_s);
    EXPECT_TRUE(sheet->message->text().isEmpty());
    saveScreenshot(sheet, u"earlier-lines"_s);

    // The year before answers late: switched off again meanwhile, only this year's lines show.
    reports.holding = true;
    QTest::mouseClick(sheet->lastYear, Qt::LeftButton);
    testing_support::spinUntil([&] { return reports.count() == 2; }, 2000);
    EXPECT_NE(reports.last().find("from=2024-01-01&to=2024-12-31"), std::string::npos) << reports.last();
    QTest::mouseClick(sheet->lastYear, Qt::LeftButton);
    testing_support::spinUntil([&] { return reports.count() == 3; }, 2000);
    QTest::qWait(100); // this year's answer shows
    reports.gate.open();
    testing_support::spinUntil([&] { return reports.lateSent.load(); }, 3000);
    QTest::qWait(100); // and the late one arrives
    reports.holding = false;
    ASSERT_EQ(reports.count(), 3u);
    ASSERT_EQ(sheet->grid.rows.size(), 3);
    EXPECT_EQ(sheet->grid.rows[0].cells[0], u"02/03/2025"_s);

    // A failed load says why and keeps the rows.
    {
        std::lock_guard lock(reports.mutex);
        reports.failing = true;
    }
    QTest::mouseClick(sheet->lastYear, Qt::LeftButton);
    testing_support::spinUntil([&] { return !sheet->message->text().isEmpty(); }, 3000);
    EXPECT_FALSE(sheet->message->text().isEmpty());
    EXPECT_EQ(sheet->grid.rows.size(), 3);

    // Escape closes the sheet and gives the cell that was edited its focus back.
    QPointer<EarlierLinesController> gone(sheet);
    QTest::keyClick(sheet->grid.table(), Qt::Key_Escape);
    testing_support::spinUntil([&] { return !gone; }, 2000);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(w.reaches(C::quantity, 0));
}

TEST_P(EarlierLinesTest, OnlyTheAccountsLinesAndEveryWayToClose) {
    OpenBooks open;
    Reports reports;
    open.auth.onAuthorised([&](const RecordedRequest &request) { return reports.answer(request); });
    S::AccountInfo party;
    party.id = u"A1"_s;
    party.code = u"1201"_s;
    int closed = 0;
    QWidget screen;
    showWindow(&screen, {600, 300});
    auto *sheet = new EarlierLinesController(
        open.books(), S::ReportedPaper::purchaseReturn, {u"i34"_s, u"Olive soap"_s}, party, 2025,
        [&] { ++closed; }, &screen);
    sheet->open();
    ASSERT_EQ(openSheet(screen), sheet);
    EXPECT_TRUE(sheet->onlyAccount->isEnabled());
    EXPECT_EQ(reports.last().find("accountId"), std::string::npos);
    EXPECT_NE(reports.last().find("kind=purchaseReturn&"), std::string::npos);
    QTest::mouseClick(sheet->onlyAccount, Qt::LeftButton);
    testing_support::spinUntil([&] { return reports.count() == 2; }, 2000);
    EXPECT_NE(reports.last().find("&accountId=A1&"), std::string::npos) << reports.last();

    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    QTest::keyClick(sheet->grid.table(), Qt::Key_Return);
    EXPECT_EQ(closed, 2);
    const QRect firstRow = sheet->grid.table()->visualRect(sheet->grid.table()->model()->index(0, 2));
    QWidget *rows = sheet->grid.table()->viewport();
    QTest::mousePress(rows, Qt::LeftButton, Qt::NoModifier, firstRow.center());
    QTest::mouseRelease(rows, Qt::LeftButton, Qt::NoModifier, firstRow.center());
    QMouseEvent twice(QEvent::MouseButtonDblClick, firstRow.center(), rows->mapToGlobal(firstRow.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rows, &twice);
    EXPECT_EQ(closed, 3);
    QTest::keyClick(sheet->grid.table(), Qt::Key_Escape);
    EXPECT_EQ(closed, 4);
    delete sheet;
}

} // namespace
