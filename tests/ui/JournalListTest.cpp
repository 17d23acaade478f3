// The journal list against the loopback server: pages of 100 loaded at the scroll end without repeats and
// stopping on an empty page, the search sheet typed by keyboard with its masked day, its refusals and
// the search it hands back, and opening an entry.
#include "ui/JournalSupport.h"

#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/journals/JournalListController.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

using testing_support::ScriptedReply;
using testing_support::spinUntil;

const std::string journals = ReportBooks::base + "/journals";

// Every third entry is posted and the rest are drafts, so the state column can be told apart: n =
// 3 is posted, n = 4 a draft.
std::string summary(int n) {
    return "{\"id\":\"j" + std::to_string(n) + "\",\"status\":\"" + (n % 3 == 0 ? "posted" : "draft") +
           "\",\"kind\":\"standard\",\"date\":\"2025-03-05\",\"number\":" + std::to_string(n) +
           ",\"numberText\":\"" + std::to_string(n) +
           "\",\"branchId\":\"b1\",\"description\":\"Supplier payment\",\"total\":\"1250.5\",\"author\":\"Sam\"}";
}

// The total is given apart from the range, so a page can claim more entries than it holds. With to
// below from, as in page(250, 0, -1), the list of items is empty.
std::string page(int total, int from, int to) {
    std::string items;
    for (int n = from; n <= to; ++n) {
        items += items.empty() ? "" : ",";
        items += summary(n);
    }
    return "{\"totalCount\":" + std::to_string(total) + ",\"items\":[" + items + "]}";
}

// atoi stops at the first character that is no digit, so "page=3&pageSize=100" gives 3;
// "pageSize=" is not matched, as its "page" is not followed by "=". A query without a page gives
// 0.
int pageOf(const std::string &query) {
    const auto at = query.find("page=");
    return at == std::string::npos ? 0 : std::atoi(query.c_str() + at + 5);
}

// The members are built from top to bottom: the screen takes its books from the first one and is
// destroyed before the host and the server.
struct ListWindow {
    ReportBooks books{journalCompany(allJournalRights())};
    ScreenStack host;
    JournalListController screen{books.books, kit::JournalSearch()};

    ListWindow() {
        host.books = books.books;
        screen.app = &host;
    }
    void show() {
        showWindow(&screen, {1000, 520});
        settleEvents();
    }
    // One query per list request, in the order asked, so the size tells how many pages were
    // fetched. The path must be equal, which leaves out requests below it such as /authors.
    QStringList pagesAsked() const {
        QStringList asked;
        for (const testing_support::RecordedRequest &r : books.server.requests())
            if (r.path == journals)
                asked.append(QString::fromStdString(r.query));
        return asked;
    }
};

class JournalListTest : public BothLanguages {};
UI_BOTH_LANGUAGES(JournalListTest);

TEST_P(JournalListTest, PagesComeAtTheEndWithoutRepeatsAndStopOnAnEmptyPage) {
    ListWindow w;
    // Page 2 repeats the last entry of page 1 (the order shifted); page 3 comes back empty.
    w.books.onRequest([](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.path != journals)
            return std::nullopt;
        const int asked = pageOf(request.query);
        if (asked == 1)
            return ScriptedReply::json(200, page(250, 1, 100));
        if (asked == 2)
            return ScriptedReply::json(200, page(250, 100, 199));
        return ScriptedReply::json(200, page(250, 0, -1));
    });
    w.show();
    JournalListController &s = w.screen;
    // Waits for the screen to be idle as well as filled, since a scroll to the end during a load
    // might not ask for the next page.
    spinUntil([&] { return s.items.size() == 100 && !s.isBusy; }, 3000);
    ASSERT_EQ(s.items.size(), 100);
    EXPECT_EQ(s.searchText->text(), kit::text(u"journal.all"));
    EXPECT_EQ(s.count->text(), kit::text(u"journal.count", {{u"count"_s, u"250"_s}}));
    EXPECT_FALSE(command(s, u"showAll"_s)->isEnabled());
    // Row 2 is entry 3, the first posted one. The raw values 2025-03-05 and 1250.5 must come out
    // as 05/03/2025 and 1,250.500.
    EXPECT_EQ(s.grid.rows[2].cells,
              (QStringList{u"3"_s, u"05/03/2025"_s, u"Supplier payment"_s, u"1,250.500"_s,
                           kit::text(u"journal.state.posted"), u"Sam"_s}));
    saveScreenshot(&s, u"journal-list"_s);

    // Page 1 came with show(). Ctrl+End goes to the last row, which scrolls to the end and asks
    // for one more page; the loop waits for that reply before it presses again.
    for (int pages = 2; pages <= 3; ++pages) {
        s.grid.table()->setFocus();
        QTest::keyClick(s.grid.table(), Qt::Key_End, Qt::ControlModifier);
        spinUntil([&] { return w.pagesAsked().size() == pages && !s.isBusy; }, 3000);
        settleEvents();
    }
    // 100 entries from page 1 and 100 from page 2, less the repeated j100. The set of ids below
    // proves that it was the repeat that was dropped.
    EXPECT_EQ(s.items.size(), 199);
    QSet<QString> ids;
    for (const S::JournalSummary &entry : std::as_const(s.items))
        ids.insert(entry.id);
    EXPECT_EQ(ids.size(), 199);
    // The server still says 250, but the empty page shows that nothing follows, so the total is
    // set to what is loaded. Otherwise the list would go on asking at its end.
    EXPECT_EQ(s.total, 199);
    EXPECT_EQ(s.count->text(), kit::text(u"journal.count", {{u"count"_s, u"199"_s}}));
    // Everything is loaded: the end of the list asks for nothing more.
    s.reachedEnd();
    settleEvents();
    EXPECT_EQ(w.pagesAsked().size(), 3);
    EXPECT_TRUE(w.pagesAsked().back().contains(u"page=3&pageSize=100"_s)) << w.pagesAsked().back().toStdString();

    // Back to the top, so that the row to be clicked is in view. Rows count from 0, so row 4 is
    // entry j5.
    s.grid.table()->scrollToTop();
    settleEvents();
    doubleClickRow(s.grid, 4);
    EXPECT_EQ(w.host.opened, QStringList{u"journal j5"_s});
}

TEST_P(JournalListTest, TheSearchSheetReadsItsFieldsAndTheListDescribesTheSearch) {
    ListWindow w;
    w.books.reply("GET " + journals, ScriptedReply::json(200, page(2, 1, 2)));
    w.books.reply("GET " + journals + "/authors",
                  ScriptedReply::json(200, R"([{"id":"u1","name":"Sam"},{"id":"u2","name":"Rana"}])"));
    w.show();
    JournalListController &s = w.screen;
    spinUntil([&] { return s.items.size() == 2 && !s.isBusy; }, 3000);
    runNamed(s, u"search"_s);
    auto *sheet = openSheet<JournalSearchView>(s);
    ASSERT_TRUE(sheet);
    // Two authors and one entry ahead of them, so index 2 further down is Rana. They come by a
    // separate request and have to be there before one is picked.
    spinUntil([&] { return sheet->author->count() == 3; }, 3000);
    ASSERT_TRUE(focusOn(sheet->number));

    // Refusals keep the sheet open with the first failure.
    struct Case {
        const char *number;
        const char *year;
        const char *total;
        const char *error;
    };
    // The second case has a bad number and a bad year and expects the number's error, which fixes
    // the order of the checks. The amounts fail for a fourth decimal and for a minus sign.
    for (const Case &c : std::vector<Case>{{"12345678", "", "", "journal.numberInvalid"},
                                           {"1a", "20x", "", "journal.numberInvalid"},
                                           {"", "20x", "", "client.yearInvalid"},
                                           {"", "", "1.2345", "client.amountInvalid"},
                                           {"", "", "-5", "client.amountInvalid"}}) {
        SCOPED_TRACE(c.error);
        retype(sheet->number, QString::fromUtf8(c.number));
        retype(sheet->year, QString::fromUtf8(c.year));
        retype(sheet->total, QString::fromUtf8(c.total));
        QTest::keyClick(sheet->number, Qt::Key_Return);
        EXPECT_EQ(sheet->error(), errorText(c.error));
        EXPECT_TRUE(sheet->isVisible());
    }

    // The day goes through its mask as it is typed, Arabic-Indic digits included.
    sheet->date->setFocus();
    // With the whole text selected, the first digit typed replaces what the field held.
    sheet->date->selectAll();
    typeText(sheet->date, u"٠٥x03"_s);
    EXPECT_EQ(sheet->date->text(), u"05/03/____"_s);
    // The caret stands after the month, before the slash, and the next digit has to step over it.
    // The x left no trace, and an incomplete date gives no day.
    EXPECT_EQ(sheet->date->cursorPosition(), 5);
    EXPECT_EQ(sheet->date->day(), std::nullopt);
    // Four digits complete the year; the fifth, 9, finds no place and is dropped.
    typeText(sheet->date, u"20249"_s);
    EXPECT_EQ(sheet->date->text(), u"05/03/2024"_s);
    EXPECT_EQ(sheet->date->day(), kit::Day::fromIso(u"2024-03-05"));

    // The values are typed in loose forms to see them cleaned: a plus sign and Arabic-Indic
    // digits, a grouping comma in the total, and spaces around the text.
    retype(sheet->number, u"+١٢"_s);
    retype(sheet->year, QString());
    retype(sheet->total, u"1,250.5"_s);
    retype(sheet->text, u"  rent  "_s);
    // Index 3 must give month 3, so the entry at index 0 stands ahead of the months.
    sheet->month->setCurrentIndex(3);
    sheet->author->setCurrentIndex(2);
    saveScreenshot(sheet, u"journal-search"_s);
    QTest::keyClick(sheet->number, Qt::Key_Return);
    spinUntil([&] { return !presentsSheet(&s) && !s.isBusy; }, 3000);
    settleEvents();

    const kit::JournalSearch &found = s.search;
    EXPECT_EQ(found.number, 12);
    EXPECT_EQ(found.month, 3);
    EXPECT_EQ(found.year, kit::Day::today().year()); // a month without a year is this year's
    EXPECT_EQ(found.date, kit::Day::fromIso(u"2024-03-05"));
    EXPECT_EQ(found.author, (S::Author{u"u2"_s, u"Rana"_s}));
    EXPECT_EQ(found.total, kit::Decimal::fromString(u"1250.5"));
    EXPECT_EQ(found.text, u"rent"_s);
    const QString year = QString::number(kit::Day::today().year());
    // The parts follow a fixed order and use display forms: the date by day first, the total with
    // grouping and three decimals, the month joined to the year filled in for it.
    const QStringList parts = {kit::text(u"journal.number") + u": 12"_s,
                               kit::text(u"journal.month") + u": 3/"_s + year,
                               kit::text(u"journal.date") + u": 05/03/2024"_s,
                               kit::text(u"journal.author") + u": Rana"_s,
                               kit::text(u"journal.total") + u": 1,250.500"_s,
                               kit::text(u"journal.description") + u": rent"_s};
    EXPECT_EQ(s.searchText->text(), kit::text(u"journal.found") + u"  "_s + parts.join(u"  \u00B7  "_s));
    EXPECT_TRUE(command(s, u"showAll"_s)->isEnabled());
    // The newest list request must carry the search too, in the server's forms: an ISO date, the
    // author's id instead of the name, and the total without grouping.
    const QString asked = w.pagesAsked().back();
    EXPECT_TRUE(asked.contains(u"number=12"_s) && asked.contains(u"from=2024-03-05"_s) &&
                asked.contains(u"authorId=u2"_s) && asked.contains(u"total=1250.5"_s))
        << asked.toStdString();
    saveScreenshot(&s, u"journal-list-found"_s);

    // Cancel hands nothing back and loads nothing.
    const qsizetype before = w.pagesAsked().size();
    runNamed(s, u"search"_s);
    sheet = openSheet<JournalSearchView>(s);
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet->number, Qt::Key_Escape);
    spinUntil([&] { return !presentsSheet(&s); }, 3000);
    settleEvents();
    EXPECT_EQ(w.pagesAsked().size(), before);
    EXPECT_EQ(s.search.number, 12);
}

} // namespace
