// The cheque register with its search bar, one cheque's history and the cheques of a month, over the
// loopback server.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/cheques/ChequeMonthController.h"
#include "AccountingUI/cheques/ChequeMovesController.h"
#include "AccountingUI/cheques/ChequeRegisterController.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "ui/ReportSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using testing_support::ScriptedReply;

const std::string base = ReportBooks::base;

// Builds the JSON of one cheque. The voucher id is the cheque id with a "v" before it, so cheque
// "c1" belongs to voucher "vc1", the id the opening checks expect. The arguments are spliced in as
// they are, so they must not hold quotes or backslashes.
std::string cheque(const std::string &id, const std::string &number,
                   const std::string &direction = "received", const std::string &state = "open") {
    return R"({"id":")" + id + R"(","voucherId":"v)" + id + R"(","direction":")" + direction +
           R"(","state":")" + state + R"(","number":")" + number +
           R"(","dueDate":"2026-04-01","amount":"50.5","party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل",)"
           R"("nameEn":"Amal Co"},"bank":{"id":"k1","code":"1.3","nameAr":"بنك الإسكان","nameEn":"Housing Bank"},)"
           R"("holder":{"id":"a21","code":"2.1","nameAr":"الموردون","nameEn":"Suppliers"},)"
           R"("drawnOn":"Arab Bank","drawer":"Amal","voucherNotes":"from Amal"})";
}

// The count is sent as given and not taken from the list, so a page can hold two cheques of a
// total of 3. The total amount is fixed at 151.5, which is three cheques of 50.5; it does not
// follow the cheques passed in.
std::string page(int count, const std::vector<std::string> &cheques) {
    std::string items;
    for (const std::string &c : cheques)
        items += (items.empty() ? "" : ",") + c;
    return R"({"totalCount":)" + std::to_string(count) + R"(,"totalAmount":"151.5","items":[)" + items + "]}";
}

// A target without a question mark gives an empty query, so looking up a key in it yields an empty
// string instead of failing.
QUrlQuery queryOf(const testing_support::RecordedRequest &request) {
    const size_t at = request.target.find('?');
    return QUrlQuery(at == std::string::npos ? QString()
                                             : QString::fromStdString(request.target.substr(at + 1)));
}

// Selects the row as a click on it does.
void pickRow(Grid &grid, int row) {
    // The two flags together replace the old selection with the whole row while also making it
    // current, so code that reads either the current index or the selected rows sees the same row.
    grid.table()->selectionModel()->setCurrentIndex(grid.table()->model()->index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    settleEvents();
}

} // namespace

// Each test runs once per language, with its own books, loopback server and screen stack. Members
// are destroyed in reverse order, so the stack goes before the books it was given.
class ChequeRegisterTest : public BothLanguages {
protected:
    ReportBooks data{ReportBooks::Setup{}};
    ScreenStack shell;

    void SetUp() override {
        BothLanguages::SetUp();
        shell.books = data.books;
        // The two authors share a name but not an id, so a list that merged them by name would
        // come out one short. Tests also wait for the users list to reach 3 items, one more than
        // the authors, as the sign that this reply has arrived.
        data.reply(
            "GET " + base + "/vouchers/authors",
            ScriptedReply::json(200, R"([{"id":"u1","name":"Sam Carter"},{"id":"u2","name":"Sam Carter"}])"));
    }
};

TEST_P(ChequeRegisterTest, TheRegisterPagesWithoutRepeatsAndOpensTheVoucherAndTheHistory) {
    data.onRequest([](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
        // Only the cheque list is answered here. Returning nullopt leaves other requests, such as
        // the one for the authors, to the replies set by path.
        if (request.path != base + "/cheques")
            return std::nullopt;
        const QUrlQuery query = queryOf(request);
        // Pages 1 and 2 carry four rows between them, c1, c2, c2 and c3, but only three different
        // cheques. This is what happens when the list shifts between two page requests.
        if (query.queryItemValue(u"page"_s) == u"2"_s) // repeats the last cheque of page 1
            return ScriptedReply::json(200, page(3, {cheque("c2", "102", "issued", "endorsed"),
                                                     cheque("c3", "103", "issued", "open")}));
        // Without this branch a request for page 3 would fall through to the first page's answer
        // and bring the same cheques round again.
        if (query.queryItemValue(u"page"_s) == u"3"_s)
            return ScriptedReply::json(200, page(3, {}));
        return ScriptedReply::json(
            200, page(3, {cheque("c1", "101", "issued", "open"), cheque("c2", "102", "issued", "endorsed")}));
    });
    auto *screen = new ChequeRegisterController(data.books, kit::ChequeSearch(S::ChequeDirection::issued));
    shell.push(screen);
    showWindow(screen, {1280, 700});
    // The first page's last row is in sight at once, so the next page follows.
    testing_support::spinUntil([&] { return screen->items.size() == 3 && !screen->isBusy; }, 3000);
    // The wait may also end by running out of time, so the size is asserted again before rows 0 to
    // 2 are read.
    ASSERT_EQ(screen->items.size(), 3) << "the repeated cheque is listed once";
    ASSERT_EQ(screen->grid.rows.size(), 3);
    EXPECT_EQ(screen->state->count(), 5) << "all and the four states of issued cheques";
    EXPECT_EQ(screen->grid.cell(0, 3), screen->t(u"cheque.state.issued.open"));
    EXPECT_EQ(screen->grid.cell(0, 4), arabic() ? u"بنك الإسكان"_s : u"Housing Bank"_s)
        << "an issued cheque's bank";
    EXPECT_EQ(screen->grid.cell(1, 7), arabic() ? u"الموردون"_s : u"Suppliers"_s) << "endorsed to";
    // Cheque c1 carries the same holder in its JSON as c2, but it is open and not endorsed. The
    // state decides whether the holder is shown, not the presence of one.
    EXPECT_TRUE(screen->grid.cell(0, 7).isEmpty());
    // The total comes from the reply's totalAmount and is shown with three decimals, so 151.5
    // reads 151.500.
    EXPECT_EQ(screen->sum->text(),
              screen->t(u"cheque.listCount", {{u"count"_s, u"3"_s}, {u"total"_s, u"151.500"_s}}));
    EXPECT_EQ(screen->users->count(), 3) << "two authors of one name stay two items";

    EXPECT_EQ(screen->total, 3);
    saveScreenshot(screen, u"cheque-register"_s);

    pickRow(screen->grid, 0);
    ASSERT_TRUE(command(*screen, u"openDocument"_s)->isEnabled());
    testing_support::run(command(*screen, u"openDocument"_s)->run());
    EXPECT_EQ(shell.opened, QStringList{u"paymentVoucher vc1"_s});
    testing_support::run(command(*screen, u"chequeMoves"_s)->run());
    // The register itself was the first screen pushed, so the history is the second.
    ASSERT_EQ(shell.pushed.size(), 2);
    auto *moves = qobject_cast<ChequeMovesController *>(shell.pushed.back().data());
    ASSERT_TRUE(moves);
    EXPECT_EQ(moves->wanted, u"c1"_s);
    // The register was searching issued cheques, and index 0 is that direction, so the history
    // opens on the direction of the cheque it was asked about.
    EXPECT_EQ(moves->direction->currentIndex(), 0);

    // Received cheques show their drawn-on text; the state list follows the direction.
    screen->direction->setCurrentIndex(1);
    // Setting the index from code does not emit QComboBox's activated signal, which is kept for a
    // user's choice, so the handler is called directly.
    screen->directionChosen();
    // The list is refilled for received cheques: the item for all and six states, against four for
    // issued ones.
    EXPECT_EQ(screen->state->count(), 7);
    EXPECT_EQ(screen->readBar().direction, S::ChequeDirection::received);
    // Refilling the list leaves it on the item for all, which reads as no state. A state of the
    // old direction must not survive into a search of the new one.
    EXPECT_FALSE(screen->readBar().state);
}

TEST_P(ChequeRegisterTest, TheBarChecksEachFieldAndReturnSearches) {
    data.reply("GET " + base + "/cheques", ScriptedReply::json(200, page(0, {})));
    auto *screen = new ChequeRegisterController(data.books, kit::ChequeSearch(S::ChequeDirection::issued));
    shell.push(screen);
    showWindow(screen, {1280, 700});
    // Both the authors and the first search must be in before the fields are tried, so that no
    // late reply changes the screen between two cases.
    testing_support::spinUntil([&] { return screen->users->count() == 3 && !screen->isBusy; }, 3000);
    struct Case {
        QLineEdit *field;
        QString typed;
        std::optional<QString> error; // none: it passes
        QString shown;                // the text after a passing check; empty: unchanged
    };
    // The cases run in order on one bar and leave their text behind; the amount 1,234.500 is read
    // again after the loop. They sit on the edges: 2147483647 is the largest signed 32-bit number
    // and passes, one more is refused. An empty date passes, since a search need not have that
    // bound. The amount typed with Arabic digits and separators is rewritten in Latin ones.
    const QList<Case> cases{
        {screen->fromField, u"12"_s, u"client.dateInvalid"_s, {}},
        {screen->fromField, {}, std::nullopt, {}},
        {screen->toField, u"31032026"_s, std::nullopt, {}},
        {screen->amountFrom, u"١٬٢٣٤٫٥"_s, std::nullopt, u"1,234.500"_s},
        {screen->amountTo, u"1.2345"_s, u"client.amountInvalid"_s, {}},
        {screen->voucherField, u"2147483647"_s, std::nullopt, {}},
        {screen->voucherField, u"2147483648"_s, u"treasury.numberInvalid"_s, {}},
        {screen->voucherField, u"-"_s, u"treasury.numberInvalid"_s, {}},
        {screen->voucherField, u"+12"_s, std::nullopt, {}},
        {screen->numberField, u"anything"_s, std::nullopt, {}},
    };
    for (const Case &c : cases) {
        // Clears what the case before left, so an old error can neither pass for this case's error
        // nor spoil the empty text expected after a passing check.
        screen->clearMessage();
        retype(c.field, c.typed);
        const bool passed = screen->check(c.field);
        EXPECT_EQ(passed, !c.error) << c.typed.toStdString();
        EXPECT_EQ(screen->message->text(), c.error ? screen->t.error(kit::ServerError(*c.error)) : QString())
            << c.typed.toStdString();
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(c.field->text(), c.shown);
        }
    }
    // This field still holds the refused 1.2345 from the loop, so it is emptied before the bar is
    // read as a whole.
    retype(screen->amountTo, {});
    // Spaces around the number and Arabic digits are both accepted, and the text reads as 12.
    retype(screen->voucherField, u" ١٢ "_s);
    EXPECT_EQ(screen->readBar().voucherNumber, 12);
    EXPECT_EQ(screen->readBar().amountFrom, kit::Amount::parse(u"1234.5"));

    // Return in a field that passes searches with what the bar says.
    retype(screen->numberField, u"77"_s);
    QTest::keyClick(screen->numberField, Qt::Key_Return);
    testing_support::spinUntil([&] { return screen->shown.number == u"77"_s && !screen->isBusy; }, 3000);
    EXPECT_EQ(screen->shown.number, u"77"_s);
    // The voucher number was typed earlier and never searched by itself. Return in one field
    // applies the whole bar, so it goes along with the cheque number.
    EXPECT_EQ(screen->shown.voucherNumber, 12);
}

TEST_P(ChequeRegisterTest, AHistoryIsFoundByNumberAndTwoChequesOfOneNumberAreChosenFrom) {
    // The list is answered the same way whatever number is asked for, and it includes 5000 beside
    // the two cheques of 500. The screen has to pick out the exact matches itself.
    data.onRequest([](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.path == base + "/cheques")
            return ScriptedReply::json(
                200, page(3, {cheque("c1", "500"), cheque("c2", "500"), cheque("c3", "5000")}));
        return std::nullopt;
    });
    // Only c2 has a history to give, so the test must choose the second cheque. The second move
    // has a note and no account, and is voided.
    data.reply(
        "GET " + base + "/cheques/c2",
        ScriptedReply::json(
            200, R"({"cheque":)" + cheque("c2", "500") +
                     R"(,"voucherKind":"receipt","voucherNumber":12,"voucherDate":"2026-03-01","moves":[)"
                     R"({"operationId":"o1","kind":"clearingDeposit","status":"posted","date":"2026-03-05",)"
                     R"("number":4,"account":{"id":"k1","code":"1.3","nameAr":"بنك الإسكان",)"
                     R"("nameEn":"Housing Bank"}},)"
                     R"({"operationId":"o2","kind":"return","status":"voided","date":"2026-03-09",)"
                     R"("number":2,"note":"bounced"}]})"));
    auto *screen = new ChequeMovesController(data.books);
    shell.push(screen);
    showWindow(screen, {1100, 600});
    settleEvents();
    EXPECT_EQ(QApplication::focusWidget(), screen->numberField);
    // The cheques built here are received ones, so the direction is set before the number is
    // searched.
    screen->direction->setCurrentIndex(1);
    typeText(screen->numberField, u" ٥٠٠ "_s);
    QTest::keyClick(screen->numberField, Qt::Key_Return);
    QMenu *menu = shownChild<QMenu>(*screen);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2) << "the longer number is not the same cheque";
    menu->actions()[1]->trigger();
    // Triggering an action from code does not close its menu as a click would, so the popup is
    // closed by hand before the test goes on.
    menu->close();
    testing_support::spinUntil([&] { return screen->history.has_value() && !screen->isBusy; }, 3000);
    ASSERT_TRUE(screen->history);
    EXPECT_EQ(screen->screenTitle(), screen->t(u"map.7.10") + u" 500"_s);
    // Row 0 is the voucher that brought the cheque in, and the two moves follow it.
    ASSERT_EQ(screen->grid.rows.size(), 3);
    EXPECT_EQ(screen->grid.cell(0, 2), screen->t(u"documentType.receiptVoucher"));
    EXPECT_EQ(screen->grid.cell(1, 2), screen->t(u"cheque.work.deposit"))
        << "a clearing deposit is a deposit";
    // A voided move stays in the history, with its state in brackets after the kind of work.
    EXPECT_EQ(screen->grid.cell(2, 2),
              screen->t(u"cheque.work.return") + u" ("_s + screen->t(u"voucher.state.voided") + u')');
    // The line joins the due date, the amount, the party in the current language and the drawn-on
    // text, with three spaces between them. The date 2026-04-01 is shown day first.
    EXPECT_EQ(screen->about->text(),
              u"01/04/2026   50.500   "_s + (arabic() ? u"شركة الأمل"_s : u"Amal Co"_s) + u"   Arab Bank"_s);
    saveScreenshot(screen, u"cheque-history"_s);

    pickRow(screen->grid, 1);
    screen->openRow();
    pickRow(screen->grid, 0);
    screen->openRow();
    // Row 1 was opened before row 0, hence the order. A move opens by its operation id, o1, while
    // the voucher row opens by the cheque's voucher id, "v" and "c2".
    EXPECT_EQ(shell.opened, (QStringList{u"chequeDeposit o1"_s, u"receiptVoucher vc2"_s}));

    // No cheque of the number says so.
    retype(screen->numberField, u"9"_s);
    // The server still sends its three cheques, but none has exactly the number 9, so the message
    // comes from the screen's own comparison and not from an empty reply.
    QTest::keyClick(screen->numberField, Qt::Key_Return);
    testing_support::spinUntil([&] { return !screen->message->text().isEmpty() && !screen->isBusy; }, 3000);
    EXPECT_EQ(screen->message->text(),
              screen->t.error(kit::ServerError(u"client.chequeUnknown"_s, {{u"number"_s, u"9"_s}})));
    EXPECT_EQ(screen->history->cheque.id, u"c2"_s) << "the history on show stays";
}

TEST_P(ChequeRegisterTest, TheMonthTakesYearsFrom1900To2999AndShowsItsDaysAndTotal) {
    // The day has an amount of 5 under collection with a count of 0, a pair chosen to show which
    // of the two decides whether the cell is blank. The total has an empty date.
    data.reply("GET " + base + "/cheques/month",
               ScriptedReply::json(
                   200, R"({"year":2026,"month":3,"days":[{"date":"2026-03-01",)"
                        R"("inSafe":{"count":2,"amount":"100"},"underCollection":{"count":0,"amount":"5"},)"
                        R"("collected":{"count":0,"amount":"0"},"endorsed":{"count":0,"amount":"0"},)"
                        R"("received":{"count":2,"amount":"100"},"outstanding":{"count":1,"amount":"40"},)"
                        R"("paid":{"count":0,"amount":"0"},"issued":{"count":1,"amount":"40"}}],)"
                        R"("total":{"date":"","inSafe":{"count":2,"amount":"100"},)"
                        R"("underCollection":{"count":0,"amount":"0"},"collected":{"count":0,"amount":"0"},)"
                        R"("endorsed":{"count":0,"amount":"0"},"received":{"count":2,"amount":"100"},)"
                        R"("outstanding":{"count":1,"amount":"40"},"paid":{"count":0,"amount":"0"},)"
                        R"("issued":{"count":1,"amount":"40"}}})"));
    auto *screen = new ChequeMonthController(data.books, 2026, 3);
    shell.push(screen);
    showWindow(screen, {1400, 500});
    testing_support::spinUntil([&] { return screen->month.has_value() && !screen->isBusy; }, 3000);
    ASSERT_EQ(screen->grid.rows.size(), 2);
    // One column for the day, then a count and an amount for each of the eight groups: 1 + 8 × 2 =
    // 17.
    EXPECT_EQ(screen->grid.columns().size(), 17);
    EXPECT_EQ(screen->grid.cell(0, 1), u"2"_s);
    EXPECT_EQ(screen->grid.cell(0, 2), u"100.000"_s);
    // Columns 1 and 2 are the cheques in the safe, 3 and 4 those under collection, so this cell is
    // where the amount of 5 would have stood.
    EXPECT_TRUE(screen->grid.cell(0, 4).isEmpty()) << "a count of 0 shows nothing, whatever the amount";
    EXPECT_TRUE(screen->grid.rows.back().isStrong);
    EXPECT_EQ(screen->grid.cell(1, 0), screen->t(u"report.total"));
    EXPECT_EQ(screen->screenTitle(), screen->t(u"map.7.09") + u" 3/2026"_s);
    saveScreenshot(screen, u"cheque-month"_s);

    // The years sit on both sides of each bound. A plus sign, spaces around the year and Arabic
    // digits are accepted. A letter inside refuses the whole text, so 20a4 is not read as 20, and
    // empty text gives no year.
    struct Year {
        QString typed;
        std::optional<qint64> read;
    };
    for (const Year &y : QList<Year>{{u"1899"_s, std::nullopt},
                                     {u"1900"_s, 1900},
                                     {u"2999"_s, 2999},
                                     {u"3000"_s, std::nullopt},
                                     {u"+2024"_s, 2024},
                                     {u" ٢٠٢٤ "_s, 2024},
                                     {u"20a4"_s, std::nullopt},
                                     {u""_s, std::nullopt}})
        EXPECT_EQ(typedChequeYear(y.typed), y.read) << y.typed.toStdString();

    // A refused year asks nothing and keeps the month on show.
    const size_t before = data.server.requests().size();
    retype(screen->yearField, u"3000"_s);
    QTest::keyClick(screen->yearField, Qt::Key_Return);
    // There is no reply to wait for, so the pending events are run instead; a request wrongly sent
    // has its chance to show in the count.
    settleEvents();
    EXPECT_EQ(screen->message->text(), screen->t.error(kit::ServerError(u"client.yearInvalid"_s)));
    EXPECT_EQ(data.server.requests().size(), before);
    EXPECT_EQ(screen->grid.rows.size(), 2);
}

// GoogleTest applies an instantiation to the whole suite, including the tests defined below it, so
// those run in both languages too.
UI_BOTH_LANGUAGES(ChequeRegisterTest);

// A window of 1600 by 1000: each row of the bar stays within it in both languages, with the long names of
// a real company in its choices, every caption and choice whole, none over its neighbour.
TEST_P(ChequeRegisterTest, TheSearchBarFitsAWideWindowInBothLanguages) {
    // Branches, authors and collectors of ordinary long names.
    ReportBooks::Setup setup;
    setup.branches =
        R"([{"id":"b1","code":"01","nameAr":"الفرع الرئيسي للمحافظات الشمالية","nameEn":"Head office of the northern governorates","isActive":true}])";
    // The text starts with a comma because it continues a list of accounts that already has
    // entries.
    setup.moreAccounts =
        R"(,{"id":"m1","code":"4.9","nameAr":"عبد الرحمن بن إبراهيم القحطاني","nameEn":"Abdulrahman Ibrahim Al-Qahtani",)"
        R"("type":"salesman","class":"assets","isGroup":false,"isActive":true})";
    // The fixture's books were made with the default setup, so the long names need books of their
    // own. These have their own replies, and the stack is pointed at them before the screen is
    // pushed.
    ReportBooks wide(setup);
    wide.reply("GET " + base + "/vouchers/authors",
               ScriptedReply::json(200, R"([{"id":"u1","name":"Mohammed Abdullah Al-Harbi Al-Otaibi"}])"));
    wide.reply("GET " + base + "/cheques", ScriptedReply::json(200, page(1, {cheque("c1", "101")})));
    shell.books = wide.books;
    auto *screen = new ChequeRegisterController(wide.books, kit::ChequeSearch(S::ChequeDirection::received));
    shell.push(screen);
    showWindow(screen, {1600, 1000});
    testing_support::spinUntil([&] { return screen->users->count() == 2 && !screen->isBusy; }, 3000);
    settleLayout(screen);
    // The least width the layout asks for is checked as well as the actual width, so a bar that
    // needs more room than the window has is caught even if the window kept its size.
    EXPECT_LE(screen->minimumSizeHint().width(), 1600);
    EXPECT_EQ(screen->width(), 1600);
    QStringList outside;
    // The search goes through nested containers too. Hidden views are skipped, since they take no
    // room on the bar and their geometry means nothing here.
    for (QWidget *view : screen->findChildren<QWidget *>()) {
        if (!view->isVisible() || !(qobject_cast<QLabel *>(view) || qobject_cast<QComboBox *>(view) ||
                                    qobject_cast<QLineEdit *>(view)))
            continue;
        // A view's own position is relative to its direct parent, so it is mapped to the screen
        // before the two rectangles are compared.
        const QRect box(view->mapTo(screen, QPoint()), view->size());
        // The names are gathered in a list and not asserted one at a time, so a failure shows
        // every view that sticks out, a label by its text and the others by their object name.
        if (!screen->rect().contains(box))
            outside.append(
                QString::fromLatin1(view->metaObject()->className()) + u' ' +
                (qobject_cast<QLabel *>(view) ? static_cast<QLabel *>(view)->text() : view->objectName()));
    }
    EXPECT_EQ(outside, QStringList());
    EXPECT_EQ(overlappingViews(screen), QStringList());
    saveScreenshot(screen, u"cheque-register-wide"_s);
}

// The register made again after a language switch searches what was applied, the account taken with Return,
// also when a code typed over it was refused: the copy keeps the typed code and its reason over the cheques
// of the search applied, never an empty list that reads as no cheques.
TEST_P(ChequeRegisterTest, ItsCopyAfterASwitchSearchesWhatWasApplied) {
    data.reply(
        "GET " + base + "/cheques",
        ScriptedReply::json(200, page(2, {cheque("c1", "1001", "issued"), cheque("c2", "1002", "issued")})));
    // Reads the server's whole log on each call, in order. A search without an account adds an
    // empty string, so the length of the list counts all the searches, not just those with an
    // account.
    const auto searchedAccounts = [&] {
        QStringList accounts;
        for (const auto &request : data.server.requests())
            if (request.path == base + "/cheques")
                accounts.append(queryOf(request).queryItemValue(u"accountId"_s));
        return accounts;
    };
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "a code refused over it" : "as applied");
        auto *screen =
            new ChequeRegisterController(data.books, kit::ChequeSearch(S::ChequeDirection::issued));
        shell.push(screen);
        showWindow(screen, {1280, 700});
        testing_support::spinUntil([&] { return !screen->isBusy && screen->items.size() == 2; }, 3000);
        retype(screen->accountField, u"1.1"_s);
        QTest::keyClick(screen->accountField, Qt::Key_Return);
        testing_support::spinUntil([&] { return screen->shown.account && !screen->isBusy; }, 3000);
        ASSERT_TRUE(screen->shown.account);
        // The code 1.1 typed in the field is sent as the account's id, a11.
        ASSERT_EQ(searchedAccounts().back(), u"a11"_s);
        if (refused) {
            retype(screen->accountField, u"8.8"_s);
            QTest::keyClick(screen->accountField, Qt::Key_Return);
            settleEvents();
            ASSERT_TRUE(screen->accountField->isRefused());
        }
        // Taken after the refused code, so what follows counts only the searches of the copy. The
        // log also holds those of the first pass of the loop.
        const qsizetype before = searchedAccounts().size();

        // The language changes before the copy is made, as in a real switch. The old screen is
        // deleted before the copy is shown, so the copy must carry all it needs itself.
        useLanguage(arabic() ? kit::Language::en : kit::Language::ar);
        auto *copy = qobject_cast<ChequeRegisterController *>(screen->freshCopy());
        ASSERT_TRUE(copy);
        delete screen;
        shell.push(copy);
        showWindow(copy, {1280, 700});
        // Not being busy is no proof by itself, as the copy is also idle before its search starts,
        // so the wait asks for a new request as well.
        testing_support::spinUntil([&] { return searchedAccounts().size() > before && !copy->isBusy; }, 3000);
        settleEvents();
        // The whole tail of the log is compared, so a second search fails the test just as a
        // search of the wrong account does. The result is the same in both passes, as 8.8 was
        // never applied.
        EXPECT_EQ(searchedAccounts().mid(before), QStringList{u"a11"_s})
            << "one search, of the account applied";
        EXPECT_EQ(copy->items.size(), 2);
        EXPECT_EQ(copy->accountField->text(), refused ? u"8.8"_s : u"1.1"_s);
        EXPECT_EQ(copy->accountField->isRefused(), refused);
        saveScreenshot(copy, refused ? u"cheque-register-copy-refused"_s : u"cheque-register-copy"_s);
        delete copy;
        // The second pass, and whatever runs after the test, must start in the language the test
        // was given.
        useLanguage(GetParam());
    }
}

// The user changes the bar after a search without searching again (another direction and state, a customer
// typed, a number, a sort and a user chosen), then switches the language: the copy lists the cheques of the
// search applied under the bar as the user left it, every criterion, never the applied direction beside the
// typed customer.
TEST_P(ChequeRegisterTest, ItsCopyKeepsEveryCriterionAsTheUserLeftIt) {
    data.reply(
        "GET " + base + "/cheques",
        ScriptedReply::json(200, page(2, {cheque("c1", "1001", "issued"), cheque("c2", "1002", "issued")})));
    std::vector<QUrlQuery> searched;
    // Refills the outer list from the log and returns its length. The waits below call it too, so
    // after a wait the list holds the log as it was at the last poll.
    const auto searches = [&] {
        searched.clear();
        for (const auto &request : data.server.requests())
            if (request.path == base + "/cheques")
                searched.push_back(queryOf(request));
        return searched.size();
    };
    auto *screen = new ChequeRegisterController(data.books, kit::ChequeSearch(S::ChequeDirection::issued));
    shell.push(screen);
    showWindow(screen, {1280, 700});
    // The authors are awaited as well, because a user is picked by key below and the list needs
    // its items by then.
    testing_support::spinUntil(
        [&] { return !screen->isBusy && screen->items.size() == 2 && screen->users->count() == 3; }, 3000);
    retype(screen->accountField, u"1.1"_s);
    QTest::keyClick(screen->accountField, Qt::Key_Return);
    testing_support::spinUntil([&] { return screen->shown.account && !screen->isBusy; }, 3000);
    ASSERT_TRUE(screen->shown.account);

    // Changed by the keys, nothing searched.
    for (QComboBox *choice : {screen->direction, screen->state, screen->sorts, screen->users}) {
        // The direction comes first in the loop because the state list is refilled when it
        // changes; a state picked earlier would be lost. Each key press moves a list one item on
        // from where it stood.
        choice->setFocus(Qt::TabFocusReason);
        QTest::keyClick(choice, Qt::Key_Down);
    }
    ASSERT_EQ(screen->direction->currentIndex(), 1) << "received";
    retype(screen->accountField, u"1.2"_s);
    retype(screen->numberField, u"77"_s);
    retype(screen->amountFrom, u"10"_s);
    // Moving the focus to the grid ends the editing of the last field, as a click elsewhere does.
    // The values kept below are therefore what the fields show once they are left.
    screen->grid.table()->setFocus(Qt::OtherFocusReason);
    settleEvents();
    const size_t before = searches();
    // The choices are kept as indexes and not as texts, because their titles change with the
    // language while their places do not.
    const struct Shown {
        int direction, state, sort, user;
        QString number, account, amount;
    } left{screen->direction->currentIndex(), screen->state->currentIndex(), screen->sorts->currentIndex(),
           screen->users->currentIndex(),     screen->numberField->text(),   screen->accountField->text(),
           screen->amountFrom->text()};
    ASSERT_EQ(left.account, u"1.2"_s);

    useLanguage(arabic() ? kit::Language::en : kit::Language::ar);
    auto *copy = qobject_cast<ChequeRegisterController *>(screen->freshCopy());
    ASSERT_TRUE(copy);
    delete screen;
    shell.push(copy);
    showWindow(copy, {1280, 700});
    // The chosen user can be shown again only once the copy has its own list of authors, so that
    // list is awaited along with the search.
    testing_support::spinUntil(
        [&] { return searches() > before && !copy->isBusy && copy->users->count() == 3; }, 3000);
    settleEvents();
    ASSERT_EQ(searched.size(), before + 1) << "one search";
    // The bar now says received and account 1.2, but neither was searched. The request must carry
    // issued and a11, the values last applied.
    EXPECT_EQ(searched.back().queryItemValue(u"direction"_s), u"issued"_s) << "the search applied";
    EXPECT_EQ(searched.back().queryItemValue(u"accountId"_s), u"a11"_s);
    EXPECT_EQ(copy->items.size(), 2);
    const Shown shown{copy->direction->currentIndex(), copy->state->currentIndex(),
                      copy->sorts->currentIndex(),     copy->users->currentIndex(),
                      copy->numberField->text(),       copy->accountField->text(),
                      copy->amountFrom->text()};
    EXPECT_EQ(shown.direction, left.direction) << "the bar as the user left it";
    EXPECT_EQ(shown.state, left.state);
    EXPECT_EQ(shown.sort, left.sort);
    EXPECT_EQ(shown.user, left.user);
    EXPECT_EQ(shown.number, left.number);
    EXPECT_EQ(shown.account, left.account);
    EXPECT_EQ(shown.amount, left.amount);
    // One key press took the state from the item for all to the first state, open, so the same
    // index in the copy must read as that state.
    EXPECT_EQ(copy->state->currentText(), chequeStateTitle(S::ChequeState::open, false))
        << "a received cheque's state, in the new language";
    saveScreenshot(copy, u"cheque-register-copy-as-typed"_s);
    delete copy;
    useLanguage(GetParam());
}
