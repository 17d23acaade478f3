// The manufacturing report over the loopback server in its four kinds: the bar each kind shows, the table
// with its least widths, strong totals and linked rows, the number bounds, the item filter showing the item's
// own code, the stores and the order reloading once chosen, the files and the rebuilt copy.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/manufacturing/ManufacturingReportController.h"
#include "ui/AnswerSupport.h"
#include "ui/WorkshopSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
namespace S = Components::Schemas;

namespace {

// The kind's wire name is appended to this prefix. A further "/file" asks for the export instead
// of the table, so both kinds of request share one beginning.
const std::string reportsPath = ReportBooks::base + "/manufacturing-reports/";

// The two rows are deliberately uneven. The first fits the five columns, asks to be strong and
// carries a link; the second has an empty day, an amount that is no number, a sixth cell and no
// link. With the totals line the screen shows three rows, the count the tests rely on.
const char *reportTable =
    R"({"title":"T","columns":[{"title":"No","kind":"code","width":5},{"title":"Product","kind":"text",)"
    R"("width":20},{"title":"Day","kind":"date","width":20},{"title":"Cost","kind":"amount","width":10},)"
    R"({"title":"Store","kind":"text","width":5}],)"
    R"("rows":[{"cells":["4","Chair","2024-03-05","25","Main"],"isStrong":true,)"
    R"("link":{"type":"production","id":"p1"}},{"cells":["5","Table","","abc","Main","extra"],"isStrong":false}],)"
    R"("totals":["","","","25",""]})";

const char *stores =
    R"([{"id":"s1","number":1,"nameAr":"الرئيسي","nameEn":"Main","branchId":"b1","isActive":true},)"
    R"({"id":"s2","number":2,"nameAr":"الخامات","nameEn":"Materials","branchId":"b1",)"
    R"("isActive":false}])";

// The expected wording comes from the same texts as the screen's own, so the comparison holds in
// either language.
QString errorText(const char *code) {
    return kit::Texts::shared().error(kit::ServerError(QString::fromLatin1(code)));
}

// A plain, case-sensitive substring search. "numberFrom=7" would also match a bound of 70, so
// callers add the "&" that follows where the end of the value matters, and "from=" does not match
// inside "numberFrom=".
bool has(const std::string &query, const std::string &part) {
    return query.find(part) != std::string::npos;
}

class ManufacturingReportTest : public BothLanguages {
protected:
    // Declared before the shell and so destroyed after it, since the shell holds these books too.
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    // Each call replaces the server, so its count of requests starts at zero again. It must run
    // before show(), which reads data->books.
    void books() {
        data = std::make_unique<ReportBooks>(ReportBooks::plain(true, {}));
        data->onRequest([](const RecordedRequest &r) { return shopReply(r); });
        data->reply("GET " + ReportBooks::base + "/stores", ScriptedReply::json(200, stores));
        // All four kinds get the same table, so a difference seen between them comes from the
        // screen and not from the reply.
        for (const char *kind : {"productions", "output", "materialSheets", "stockSheets"})
            data->reply("GET " + reportsPath + kind, ScriptedReply::json(200, reportTable));
        shell.books = data->books;
    }

    // Hands the screen to the shell and returns once its first load is over. The command keys are
    // bound here because the tests reload with F5. The wait needs both the table and a cleared
    // busy flag, as the load runs asynchronously.
    ManufacturingReportController *show(S::ManufacturingReport kind) {
        auto *screen = new ManufacturingReportController(data->books, kind);
        shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, {1100, 480});
        testing_support::spinUntil([&] { return screen->table.has_value() && !screen->isBusy; }, 3000);
        idle(*screen);
        return screen;
    }

    // Requests are counted by the beginning of their path, so the count for a kind includes its
    // files. After one table and one file the first count is 2 and the second 1, which leaves 1
    // read of the table.
    int reportReads(const char *kind) const {
        return requestsUnder(*data, reportsPath + kind) - requestsUnder(*data, reportsPath + kind + "/");
    }
    // The last query stays the same when a load is refused, so a refusal has to be checked by
    // counting reads and not by this text.
    std::string query(const char *kind) const { return lastSentQuery(*data, reportsPath + kind); }
};

} // namespace

TEST_P(ManufacturingReportTest, EachKindShowsItsBarAndItsTableAndOpensItsLinkedRows) {
    struct Case {
        S::ManufacturingReport kind;
        // Serves as the end of the request path, the label of a failure and the end of the
        // screenshot's name.
        const char *wire;
        const char *title;
        bool byStore; // the second row: author, item and stores
        bool sorted;
    };
    const QList<Case> cases = {
        {S::ManufacturingReport::productions, "productions", "map.4.24", true, true},
        {S::ManufacturingReport::output, "output", "map.4.25", true, false},
        {S::ManufacturingReport::materialSheets, "materialSheets", "map.4.14", false, false},
        {S::ManufacturingReport::stockSheets, "stockSheets", "map.4.13", false, false},
    };
    for (const Case &c : cases) {
        // A new server for each kind keeps the expected counts of one request true on every round.
        books();
        ManufacturingReportController *screen = show(c.kind);
        EXPECT_EQ(screen->screenTitle(), kit::text(QString::fromLatin1(c.title)));
        EXPECT_TRUE(screen->numberFrom->isVisible() && screen->last->isVisible()) << c.wire;
        EXPECT_EQ(screen->item->isVisible(), c.byStore) << c.wire;
        EXPECT_EQ(screen->store->isVisible(), c.byStore) << c.wire;
        EXPECT_EQ(screen->sort->isVisible(), c.sorted) << c.wire;
        EXPECT_FALSE(command(*screen, u"statement"_s).has_value());
        // The stores are asked for only by the kinds that show the store choice; the others keep
        // the single entry for all.
        EXPECT_EQ(requestsUnder(*data, ReportBooks::base + "/stores"), c.byStore ? 1 : 0) << c.wire;
        EXPECT_EQ(screen->store->count(), c.byStore ? 3 : 1) << "all, then every store, the inactive one too";

        // Two rows from the server and the totals as the last.
        ASSERT_EQ(screen->shown.rows.size(), 3) << c.wire;
        EXPECT_EQ(screen->shown.texts(0),
                  (QStringList{u"4"_s, u"Chair"_s, u"05/03/2024"_s,
                               kit::Amount::show(kit::Amount::api(u"25")), u"Main"_s}));
        // The reply marks this very row as strong, yet only the totals row, checked below, is
        // drawn so.
        EXPECT_FALSE(screen->shown.rows[0].isStrong) << "a server row is plain";
        EXPECT_EQ(screen->shown.texts(1).size(), 5) << "a cell past the columns is dropped";
        EXPECT_TRUE(screen->shown.rows[2].isStrong);
        // A width of 20 comes out as 168, or 8.4 for each unit. At that rate 5 would give 42 and
        // 10 would give 84; the 75 and 100 expected here are the least widths taking over.
        const QList<Grid::Column> columns = screen->shown.columns();
        EXPECT_EQ(columns[0].width, 75);
        EXPECT_EQ(columns[1].width, 168);
        EXPECT_EQ(columns[3].width, 100);
        EXPECT_EQ(columns[4].width, 75);
        saveScreenshot(screen, u"manufacturing-report-"_s + QString::fromLatin1(c.wire));
        // The totals row and the row without a link come first, so the single entry expected below
        // shows that neither opened anything.
        for (int row : {2, 1, 0})
            doubleClickRow(screen->shown, row);
        EXPECT_EQ(shell.opened, QStringList{u"production p1"_s}) << "only a row with a link opens";
        // The shell is shared by all the rounds, so what this kind opened must not be left for the
        // next one's check.
        shell.opened.clear();

        // One load when first shown; the sheets' kinds send none of the hidden second row.
        screen->hide();
        screen->QWidget::show();
        settleEvents();
        EXPECT_EQ(reportReads(c.wire), 1) << c.wire;
        retype(screen->author, u"  sam "_s);
        retype(screen->item, u"100"_s);
        screen->store->setCurrentIndex(1);
        screen->sort->setCurrentIndex(2);
        retype(screen->numberFrom, u"3"_s);
        QTest::keyClick(screen->numberFrom, Qt::Key_F5);
        idle(*screen);
        const std::string sent = query(c.wire);
        EXPECT_TRUE(has(sent, "numberFrom=3")) << sent;
        // No days were typed, so no period may be sent. The lower-case names keep these searches
        // from matching the number bounds.
        EXPECT_FALSE(has(sent, "numberTo=") || has(sent, "from=2") || has(sent, "to=2")) << sent;
        // The spaces typed around the author are trimmed, and the "&" proves that nothing trails
        // the name.
        EXPECT_EQ(has(sent, "author=sam&"), c.byStore) << sent;
        EXPECT_EQ(has(sent, "itemId=i1"), c.byStore) << sent;
        EXPECT_EQ(has(sent, "storeId=s1"), c.byStore) << sent;
        // Index 2 of the order is the item. The three kinds without a visible order ask by number
        // even though the index was set on them as well.
        EXPECT_TRUE(has(sent, c.sorted ? "sort=item" : "sort=number")) << sent;
    }
}

TEST_P(ManufacturingReportTest, NumberBoundsOutsideOneToTheLargestAreRefusedAndTheTableStays) {
    books();
    ManufacturingReportController *screen = show(S::ManufacturingReport::productions);
    struct Bound {
        QString typed;
        std::optional<std::string> sent; // none: refused
    };
    // The largest value accepted is 2147483647, the top of a signed 32-bit integer, and one more
    // is refused. Spaces around the digits, a plus sign and Arabic digits are read, so " ٧ " is
    // sent as 7, while a space between digits is refused.
    const QList<Bound> bounds = {
        {u"0"_s, std::nullopt},       {u"-5"_s, std::nullopt},
        {u"12a"_s, std::nullopt},     {u"2147483648"_s, std::nullopt},
        {u"1 2"_s, std::nullopt},     {u" ٧ "_s, "numberFrom=7&"},
        {u"+12"_s, "numberFrom=12&"}, {u"2147483647"_s, "numberFrom=2147483647&"},
        {QString(), std::nullopt},
    };
    for (const Bound &b : bounds) {
        // Taken anew for each text, because the accepted ones before it have added reads.
        const int before = reportReads("productions");
        retype(screen->numberFrom, b.typed);
        QTest::keyClick(screen->numberFrom, Qt::Key_F5);
        idle(*screen);
        const std::string sent = query("productions");
        // The empty text has no expected query either, so it must be sorted out before the
        // refusals: it does load, just without a bound.
        if (b.typed.isEmpty()) {
            EXPECT_FALSE(has(sent, "numberFrom=")) << "an empty field sends no bound";
            continue;
        }
        if (!b.sent) {
            EXPECT_EQ(screen->message->text(), errorText("production.numberInvalid"))
                << b.typed.toStdString();
            EXPECT_EQ(reportReads("productions"), before) << b.typed.toStdString();
            EXPECT_EQ(screen->shown.rows.size(), 3) << "the table shown stays";
            if (b.typed == u"12a"_s)
                saveScreenshot(screen, u"manufacturing-report-number-refused"_s);
            continue;
        }
        EXPECT_TRUE(screen->message->text().isEmpty()) << b.typed.toStdString();
        EXPECT_TRUE(has(sent, *b.sent)) << sent;
    }

    // A day half typed stops before the load; an empty one is no bound.
    retype(screen->first, u"31022024"_s);
    // The digits are read as day, month and year, and 31 February is no day, so the refusal comes
    // from the date and not from a number.
    QTest::keyClick(screen->first, Qt::Key_Return);
    idle(*screen);
    EXPECT_EQ(screen->message->text(), errorText("client.dateInvalid"));

    // The files read the bar first: a wrong bound makes none, a good one exports the same filter.
    QTemporaryDir folder;
    // Filled when the save path is asked for, which also tells the wait below that the export got
    // that far.
    QString asked;
    screen->askSavePath = [&](FileType, QString suggested) {
        asked = folder.filePath(suggested);
        return chosenPath(asked);
    };
    // The command is the Excel one but the reply is text, so the ending of the saved file can only
    // follow from the type served.
    data->reply("GET " + reportsPath + "productions/file", ScriptedReply::file("text/csv", "no\n4\n"));
    retype(screen->first, QString());
    // The wrong day was cleared just before, and the lower bound is empty since the last round
    // above, which leaves this bound as the only thing to refuse.
    retype(screen->numberTo, u"-5"_s);
    ASSERT_TRUE(runCommand(screen->commands(), u"excel"_s));
    idle(*screen);
    EXPECT_EQ(screen->message->text(), errorText("production.numberInvalid"));
    EXPECT_EQ(requestsUnder(*data, reportsPath + "productions/file"), 0);
    retype(screen->numberFrom, u"2"_s);
    retype(screen->numberTo, u"9"_s);
    ASSERT_TRUE(runCommand(screen->commands(), u"excel"_s));
    // The busy flag alone could still be down right after the command, so the wait also needs the
    // path to have been asked for.
    testing_support::spinUntil([&] { return !asked.isEmpty() && !screen->isBusy; }, 3000);
    idle(*screen);
    const std::string file = query("productions/file");
    EXPECT_TRUE(has(file, "numberFrom=2&numberTo=9&")) << file;
    EXPECT_TRUE(has(query("productions"), "numberFrom=2&numberTo=9&"));
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].endsWith(u".csv"_s)) << "saved under the type the server sent";
}

TEST_P(ManufacturingReportTest, TheItemFilterShowsTheItemsOwnCodeAndAChosenStoreOrOrderReloadsAtOnce) {
    books();
    ManufacturingReportController *screen = show(S::ManufacturingReport::productions);
    retype(screen->item, u"A-100"_s);
    QTest::keyClick(screen->item, Qt::Key_Return);
    idle(*screen);
    EXPECT_EQ(screen->item->text(), u"100"_s) << "another code of the item shows as its own";
    // The item's id is sent, not the code typed or shown.
    EXPECT_TRUE(has(query("productions"), "itemId=i1")) << query("productions");
    retype(screen->item, u"nothing"_s);
    QTest::keyClick(screen->item, Qt::Key_Return);
    idle(*screen);
    // The error carries the code as typed, so the message can name it.
    EXPECT_EQ(screen->message->text(),
              kit::Texts::shared().error(kit::ServerError(u"item.unknown"_s, {{u"code"_s, u"nothing"_s}})));
    // An unknown code left here would stop the loads that follow.
    retype(screen->item, QString());

    // A store and an order picked with the keyboard on the choice reload at once.
    const int before = reportReads("productions");
    // One step down from the entry for all lands on the first store, s1.
    screen->materialStore->setFocus();
    QTest::keyClick(screen->materialStore, Qt::Key_Down);
    idle(*screen);
    screen->sort->setFocus();
    QTest::keyClick(screen->sort, Qt::Key_Down);
    idle(*screen);
    // Each choice makes one read of its own, without F5 or Return.
    EXPECT_EQ(reportReads("productions"), before + 2);
    EXPECT_TRUE(has(query("productions"), "materialStoreId=s1")) << query("productions");
    EXPECT_TRUE(has(query("productions"), "sort=date")) << query("productions");
    EXPECT_FALSE(has(query("productions"), "itemId=")) << query("productions");
    saveScreenshot(screen, u"manufacturing-report-filtered"_s);

    // The rebuilt copy keeps the bar, its stores named anew, and loads again.
    retype(screen->first, u"01032024"_s);
    // The copy is not given to the shell, so the test owns it and deletes it below.
    auto *copy = static_cast<ManufacturingReportController *>(screen->freshCopy());
    EXPECT_EQ(copy->first->text(), u"01/03/2024"_s);
    EXPECT_EQ(copy->materialStore->currentIndex(), 1);
    EXPECT_EQ(copy->sort->currentIndex(), 1);
    testing_support::spinUntil([&] { return copy->table.has_value(); }, 3000);
    EXPECT_TRUE(copy->table) << "a loaded report loads again in its copy";
    // The day was typed after the last load of the first screen, so a query holding it must come
    // from the copy.
    EXPECT_TRUE(has(query("productions"), "from=2024-03-01")) << query("productions");
    delete copy;

    // The output report always asks by number.
    screen = show(S::ManufacturingReport::output);
    // Index 0 of the order means number, and this kind has no visible order to change it.
    EXPECT_TRUE(has(query("output"), "sort=number")) << query("output");
}

UI_BOTH_LANGUAGES(ManufacturingReportTest);
