// The invoice lists of the four kinds with their search sheet and the shell's list opener, over the loopback
// server.
#include "AccountingUI/framework/AccountText.h"
#include "AccountingUI/framework/StorePicker.h"
#include "AccountingUI/invoices/InvoiceListController.h"
#include "AccountingUI/invoices/InvoiceSearchView.h"
#include "support/HeldReplies.h"
#include "ui/GridSupport.h"
#include "ui/StockSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <atomic>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

// One invoice as the server sends it, with the odd cases keyed to n: 1 has a party account, a
// reference and notes; 2 is held, paid by card and names its party by text only; 3 has a date that
// is not ISO; 4 names the store "gone". Other numbers give a plain posted cash invoice without a
// party. The amounts are the same for each n, so tests can expect fixed cells.
std::string summary(int n, const std::string &kind) {
    const std::string party =
        n == 1   ? R"("party":{"id":"a21","code":"2.1","nameAr":"الموردون","nameEn":"Suppliers"},)"
        : n == 2 ? R"("partyName":"زبون نقدي",)"
                 : "";
    // The fields left out for some n are missing from the JSON altogether, not sent as null or
    // empty, so each optional piece carries its own comma and the text stays valid JSON.
    return R"({"id":"n)" + std::to_string(n) + R"(","kind":")" + kind + R"(","status":")" +
           (n == 2 ? "held" : "posted") + R"(","date":")" + (n == 3 ? "15/03/2026" : "2026-03-15") +
           R"(","number":)" + std::to_string(n) + (n == 1 ? R"(,"reference":"PO-7")" : "") +
           R"(,"storeId":")" + (n == 4 ? "gone" : "s1") + R"(","paymentMode":")" +
           (n == 2 ? "card" : "cash") + R"(",)" + party +
           R"("total":"100","discountAmount":"5","net":"95","tax":"15.2","grandTotal":"110.2",)" +
           (n == 1 ? R"("notes":"March goods",)" : "") +
           R"("author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z"})";
}

// A page of the list holding invoices first to last, both included. With first above last, as in
// page(1, 0, 150), the loop does not run and the page comes back empty.
std::string page(int first, int last, int totalCount, const std::string &kind = "sale") {
    std::string items;
    for (int n = first; n <= last; ++n) {
        // The comma goes before each item but the first, so neither an empty page nor the last
        // item leaves a stray one.
        if (!items.empty())
            items += ",";
        items += summary(n, kind);
    }
    // The sums are those of a whole search and do not follow the items: four invoices of 110.2
    // make 440.8, yet the page says 11020. A test can so tell the server's total from one added up
    // over the rows.
    return R"({"totalCount":)" + std::to_string(totalCount) +
           R"(,"net":"9500","tax":"1520","grandTotal":"11020","items":[)" + items + "]}";
}

// Each test opens the list through the shell's opener against its own scripted server. SetUp
// answers with five invoices of kind sale; a test that needs other pages sets its reply or handler
// before calling open, which already loads the first page.
class InvoiceListTest : public BothLanguages {
protected:
    std::unique_ptr<StockBooks> company;
    // Points at the list last pushed on the shell, set by open; the fixture does not delete it.
    InvoiceListController *list = nullptr;
    // Open until a test shuts it. Once shut, a request that reaches gate.pass in holdWhile waits
    // on the server's thread, which keeps the list busy for as long as the test needs.
    testing_support::ServerGate gate;

    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>();
        company->data.reply("GET " + stockBase + "/invoices", ScriptedReply::json(200, page(1, 5, 5)));
    }
    void TearDown() override {
        // Opened before the company goes, since a test that stopped at a failed ASSERT may have
        // left the gate shut with a request still waiting on the server's thread.
        gate.open();
        company.reset();
        BothLanguages::TearDown();
    }
    // Counts the list requests sent so far whose query holds the given part. The count runs over
    // the whole test, not from the last load.
    int asked(const std::string &part) const { return sentWith(company->data, "GET /invoices?", part); }
    // The list of the kind through the opener, shown and loaded.
    void open(S::InvoiceKind kind, bool heldOnly = false) {
        InvoiceListController::open(&company->shell, kind, false, heldOnly);
        // ASSERT in a helper leaves only the helper, not the test that called it, so a failure
        // here returns with `list` unchanged.
        ASSERT_FALSE(company->shell.pushed.isEmpty());
        // The newest screen on the shell is the list just opened; the cast gives null, and the
        // next line fails, if the opener pushed another type of screen.
        list = qobject_cast<InvoiceListController *>(company->shell.pushed.back().data());
        ASSERT_TRUE(list);
        bindCommandKeys(*list);
        showFirstPage(list, {1200, 640});
    }
    // Holds the next answers to the list at `gate` while it is shut; runs on the server's thread.
    void holdWhile(const std::string &part) {
        // The handler outlives this call, so `part` is captured by value. A request it returns
        // nullopt for falls to the replies set on the company's data, such as the five invoices of
        // SetUp.
        company->answer([this, part](const RecordedRequest &request) -> std::optional<ScriptedReply> {
            if (request.path != stockBase + "/invoices")
                return std::nullopt;
            // The wait comes before the answer is chosen, so a request held here still gets the
            // page that fits its own query once the gate opens.
            if (request.query.find(part) != std::string::npos)
                gate.pass();
            // Tested before the status, so a query with both number=7 and status=held is answered
            // with n7.
            if (request.query.find("number=7") != std::string::npos)
                return ScriptedReply::json(200, page(7, 7, 1));
            if (request.query.find("status=held") != std::string::npos)
                return ScriptedReply::json(200, page(2, 2, 1));
            return std::nullopt;
        });
    }
};
UI_BOTH_LANGUAGES(InvoiceListTest);

TEST_P(InvoiceListTest, EachKindListsItsColumnsAndTheCellsOfItsInvoices) {
    // The party and the store carry names in both languages, and the cells must show the one of
    // the language the test runs in.
    const QString party = arabic() ? u"الموردون"_s : u"Suppliers"_s;
    const QString store = arabic() ? u"المخزن الرئيسي"_s : u"Main store"_s;
    struct Case {
        S::InvoiceKind kind;
        const char *wire;
        const char *title;
        QString reference; // the reference column's title key; empty when the kind has none
        QString partyKey;
    };
    const QList<Case> cases = {
        {S::InvoiceKind::purchase, "purchase", "map.4.01", u"invoice.supplierNumber"_s,
         u"invoice.supplier"_s},
        {S::InvoiceKind::purchaseReturn, "purchaseReturn", "map.4.07", QString(), u"invoice.supplier"_s},
        {S::InvoiceKind::sale, "sale", "map.4.02", u"invoice.orderNumber"_s, u"invoice.customer"_s},
        {S::InvoiceKind::saleReturn, "saleReturn", "map.4.06", u"invoice.orderNumber"_s,
         u"invoice.customer"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wire);
        // Set before open, because the opener loads at once. The four invoices are the four cases
        // of summary, each checked in its own row below.
        company->data.reply("GET " + stockBase + "/invoices",
                            ScriptedReply::json(200, page(1, 4, 4, c.wire)));
        open(c.kind);
        // The columns hold the text keys of their titles, not the translated words, so the same
        // expected list serves both languages.
        QStringList titles;
        for (const Grid::Column &column : list->grid.columns())
            titles.append(column.title);
        QStringList expected{u"invoice.date"_s, u"invoice.number"_s};
        if (!c.reference.isEmpty())
            expected.append(c.reference);
        expected += {c.partyKey,
                     u"invoice.paymentMode"_s,
                     u"invoice.store"_s,
                     u"invoice.total"_s,
                     u"invoice.discount"_s,
                     u"invoice.tax"_s,
                     u"invoice.grandTotal"_s,
                     u"invoice.notes"_s,
                     u"journal.author"_s,
                     u"journal.status"_s};
        EXPECT_EQ(titles, expected);
        EXPECT_EQ(list->screenTitle(),
                  list->t(QString::fromLatin1(c.title)) + u" - "_s + list->t(u"action.view"));
        ASSERT_EQ(list->grid.rows.size(), 4);
        // The wire's 2026-03-15 is shown day first, and amounts get three decimals: 15.2 becomes
        // 15.200.
        QStringList first{u"15/03/2026"_s, u"1"_s};
        if (!c.reference.isEmpty())
            first.append(u"PO-7"_s);
        first += {party,           list->t(u"logValue.cash"),
                  store,           u"100.000"_s,
                  u"5.000"_s,      u"15.200"_s,
                  u"110.200"_s,    u"March goods"_s,
                  u"Sam Carter"_s, list->t(u"invoice.state.posted")};
        EXPECT_EQ(list->grid.rows[0].cells, first);
        // The reference column, where there is one, stands third and moves all after it by one.
        // For a sale the party is in cell 3, the payment in 4 and the store in 5; for a purchase
        // return they are in 2, 3 and 4.
        const int shift = c.reference.isEmpty() ? 0 : 1;
        EXPECT_EQ(list->grid.rows[1].cells[2 + shift], u"زبون نقدي"_s) << "a party by name only";
        EXPECT_EQ(list->grid.rows[1].cells[3 + shift], list->t(u"logValue.card"));
        EXPECT_EQ(list->grid.rows[1].cells.last(), list->t(u"invoice.state.held"));
        EXPECT_EQ(list->grid.rows[2].cells[0], QString()) << "a date that is no ISO day";
        EXPECT_EQ(list->grid.rows[2].cells[2 + shift], QString()) << "no party at all";
        EXPECT_EQ(list->grid.rows[3].cells[4 + shift], QString()) << "a store the list does not know";
        // The count is that of the invoices, while the total is the server's grand total for the
        // search, 11020 written as 11,020.000, and not the 440.8 of the four rows.
        EXPECT_EQ(list->count->text(),
                  list->t(u"invoice.listCount", {{u"count"_s, u"4"_s}, {u"total"_s, u"11,020.000"_s}}));
        EXPECT_EQ(list->searchText->text(), list->t(u"invoice.all"));
        // With no search set there is nothing for "showAll" to undo.
        EXPECT_FALSE(command(*list, u"showAll"_s)->isEnabled());
        EXPECT_NE(asked(std::string("kind=") + c.wire), 0);
        settleEvents();
        saveScreenshot(list, u"invoice-list-"_s + QString::fromLatin1(c.wire));
    }
}

TEST_P(InvoiceListTest, PagesComeAtTheEndEachInvoiceOnceAndAFailedPageIsAskedAgain) {
    // Atomic because the handler raises it on the server's thread while the test reads it on its
    // own.
    std::atomic<int> pageTwo = 0;
    company->answer([&](const RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.path != stockBase + "/invoices")
            return std::nullopt;
        // Only the first request for page 2 fails. The second brings n100 to n149, fifty invoices
        // of which n100 already ended page 1, as happens when an invoice is added between two
        // loads and pushes the others down.
        if (request.query.find("page=2") != std::string::npos)
            return ++pageTwo == 1 ? ScriptedReply::error(500, "server.failed")
                                  : ScriptedReply::json(200, page(100, 149, 150)); // n100 again
        // An empty page that still claims 150 in all: the list holds 149 by then, so going by the
        // count alone it would ask for ever more pages.
        if (request.query.find("page=3") != std::string::npos)
            return ScriptedReply::json(200, page(1, 0, 150));
        return ScriptedReply::json(200, page(1, 100, 150));
    });
    open(S::InvoiceKind::sale);
    ASSERT_EQ(list->items.size(), 100);
    // 100 of 150 are loaded, yet the next page waits until the user scrolls to the end.
    EXPECT_EQ(asked("page=2"), 0) << "nothing is asked ahead";
    EXPECT_NE(asked("pageSize=100"), 0);

    list->grid.table()->scrollToBottom();
    // The counter rises before the reply has reached the list, so the wait also needs the list to
    // be done with the load.
    spinUntil([&] { return pageTwo == 1 && !list->isBusy; }, 5000);
    idle(*list);
    EXPECT_EQ(list->page, 1) << "a failed page is not counted";
    EXPECT_EQ(list->items.size(), 100);
    EXPECT_FALSE(list->message->text().isEmpty());

    // The table already stands at its end, where scrolling to the bottom moves nothing. It has to
    // leave the end and come back for the list to ask again.
    list->grid.table()->scrollToTop();
    settleEvents();
    list->grid.table()->scrollToBottom();
    // The page number stayed at 1 after the failure, so the same page 2 is asked for again and no
    // invoices are skipped.
    spinUntil([&] { return list->page == 2 && !list->isBusy; }, 5000);
    // 100 and 50 make 150, less the one n100 that came again: an invoice already in the list is
    // not added a second time.
    EXPECT_EQ(list->items.size(), 149) << "n100 came twice";
    EXPECT_EQ(list->grid.rows.size(), 149) << "the page went under the rows shown";
    EXPECT_TRUE(list->message->text().isEmpty());
    list->grid.table()->scrollToBottom();
    spinUntil([&] { return list->page == 3 && !list->isBusy; }, 5000);
    // The total drops from the server's 150 to the 149 invoices held, which tells the list that it
    // has them all.
    EXPECT_EQ(list->total, 149) << "an empty page ends the paging";
    // The same leave and return that asked for page 2 again must now send nothing.
    list->grid.table()->scrollToTop();
    settleEvents();
    list->grid.table()->scrollToBottom();
    settleEvents();
    EXPECT_EQ(asked("page=4"), 0);
    EXPECT_EQ(list->count->text(),
              list->t(u"invoice.listCount", {{u"count"_s, u"149"_s}, {u"total"_s, u"11,020.000"_s}}))
        << "further pages keep the search's grand total";

    // A row opens its invoice through the shell, which brings forward a screen that shows it.
    list->grid.select(148);
    EXPECT_TRUE(command(*list, u"open"_s)->isEnabled());
    // The click puts the focus in the table so that Return reaches it. Row 148, counted from 0, is
    // the last of the 149 and shows n149, since the second n100 took up no row.
    QTest::mouseClick(list->grid.table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->grid.table()->visualRect(list->grid.table()->model()->index(148, 1)).center());
    QTest::keyClick(list->grid.table(), Qt::Key_Return);
    settleEvents();
    EXPECT_EQ(company->shell.opened, QStringList{u"salesInvoice n149"_s});
}

TEST_P(InvoiceListTest, TheSearchSheetChecksWhatWasTypedAndTheListLoadsIt) {
    open(S::InvoiceKind::sale);
    // F1 opens the sheet, on the number.
    QTest::keyClick(list->grid.table(), Qt::Key_F1);
    // F1 presents the sheet over the list; the same sheet is used for all the cases below, so none
    // of them may close it.
    auto *sheet = openSheet<InvoiceSearchView>(*list);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->focusWidget(), sheet->numberField);
    ASSERT_TRUE(sheet->referenceField);
    ASSERT_TRUE(sheet->salesmanField);
    EXPECT_EQ(sheet->storePicker->count(), 4) << "all, then the three stores";
    // Any, then the modes. Index 2 is credit and index 3 card here, while among the states index 1
    // is held and index 3 posted; the choices made further down by index rest on this order.
    EXPECT_EQ(sheet->paymentChoice->count(), 4);
    EXPECT_EQ(sheet->paymentChoice->itemText(3), list->t(u"logValue.card"));
    EXPECT_EQ(sheet->statusChoice->itemText(1), list->t(u"invoice.state.held"));
    struct Case {
        QString number;
        QString party;
        std::optional<qint64> read; // the number searched for; none with the error
        const char *error;
    };
    // Spaces and tabs around the number are dropped, leading zeros and a minus sign are taken, and
    // Arabic digits count as digits. Seven digits pass and eight do not; a lone sign, a letter or
    // a space between digits is refused. Nothing typed means no number to search for, which is no
    // error.
    const QList<Case> cases = {
        {u"0012"_s, QString(), 12, nullptr},
        {u" -5\t"_s, QString(), -5, nullptr},
        {u"١٥"_s, QString(), 15, nullptr},
        {u"1234567"_s, QString(), 1234567, nullptr},
        {QString(), QString(), std::nullopt, nullptr},
        {u"12345678"_s, QString(), std::nullopt, "invoice.numberInvalid"},
        {u"+"_s, QString(), std::nullopt, "invoice.numberInvalid"},
        {u"12a"_s, QString(), std::nullopt, "invoice.numberInvalid"},
        {u"1 2"_s, QString(), std::nullopt, "invoice.numberInvalid"},
        {u"12a"_s, u"zzz"_s, std::nullopt, "invoice.numberInvalid"}, // the number first
        {QString(), u"zzz"_s, std::nullopt, "account.unknown"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number.toStdString() + " / " + c.party.toStdString());
        // Both fields are typed anew for each case, empty ones included, so nothing is left over
        // from the case before.
        retype(sheet->numberField, c.number);
        retype(sheet->partyField, c.party);
        if (c.error) {
            // A refused search keeps the sheet open with the error on it, so the next case can go
            // on in the same sheet.
            QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
            settleEvents();
            EXPECT_EQ(sheet->error(),
                      kit::Texts::shared().error(kit::ServerError(QString::fromLatin1(c.error))));
            EXPECT_TRUE(sheet->isVisible());
        } else {
            // Read without confirming, because a good search confirmed would close the sheet and
            // load the list.
            EXPECT_EQ(sheet->accepted().number, c.read);
        }
    }
    // A salesman that matches no account is refused too.
    retype(sheet->partyField, QString());
    // The party was emptied first: its "zzz" from the last case gives the same error and would
    // hide whether the salesman is checked at all.
    retype(sheet->salesmanField, u"zzz"_s);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(sheet->error(), kit::Texts::shared().error(kit::ServerError(u"account.unknown"_s)));

    retype(sheet->numberField, u"٧"_s);
    // A reference is text, but it too loses the spaces around it and has its Arabic digits turned
    // into 42, the form the server is asked with.
    retype(sheet->referenceField, u"  ٤٢ \t"_s);
    retype(sheet->partyField, u"2.1"_s);
    EXPECT_TRUE(sheet->partyField->nameLabel->isVisible());
    // An account can be found by part of its name as well as by its code.
    retype(sheet->salesmanField, arabic() ? u"البنك"_s : u"Arab"_s);
    sheet->storePicker->setCurrentIndex(2);
    sheet->paymentChoice->setCurrentIndex(2);
    sheet->statusChoice->setCurrentIndex(3);
    retype(sheet->textField, u"  box  "_s);
    settleEvents();
    saveScreenshot(sheet, u"invoice-search"_s);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    // Confirming closes the sheet and then loads, so both ends are waited for before the search is
    // read.
    spinUntil([&] { return !presentsSheet(list) && !list->isBusy; }, 5000);
    idle(*list);
    EXPECT_EQ(list->search.number, 7);
    EXPECT_EQ(list->search.reference, u"42"_s);
    ASSERT_TRUE(list->search.account);
    EXPECT_EQ(list->search.account->id, u"a21"_s);
    ASSERT_TRUE(list->search.salesman);
    EXPECT_EQ(list->search.salesman->id, u"a12"_s) << "the first account a name finds";
    EXPECT_EQ(list->search.storeId, u"s2"_s);
    EXPECT_EQ(list->search.payment, S::PaymentMode::credit);
    EXPECT_EQ(list->search.status, S::InvoiceStatus::posted);
    EXPECT_EQ(list->search.text, u"box"_s);
    // The search kept by the list and the one sent are checked apart: a field could be stored and
    // still be missing from the query.
    const std::string query = lastSentQuery(company->data, stockBase + "/invoices");
    for (const char *part : {"number=7", "reference=42", "accountId=a21", "salesmanId=a12", "storeId=s2",
                             "paymentMode=credit", "status=posted", "text=box"})
        EXPECT_NE(query.find(part), std::string::npos) << part << " in " << query;
    const QString line = list->searchText->text();
    EXPECT_TRUE(line.startsWith(list->t(u"journal.found")));
    for (const QString &part :
         {list->t(u"invoice.orderNumber") + u": 42"_s,
          list->t(u"invoice.store") + u": "_s + (arabic() ? u"مخزن إربد"_s : u"Irbid store"_s),
          list->t(u"invoice.paymentMode") + u": "_s + list->t(u"logValue.credit")})
        EXPECT_TRUE(line.contains(part)) << line.toStdString();
    EXPECT_TRUE(command(*list, u"showAll"_s)->isEnabled());
    settleEvents();
    saveScreenshot(list, u"invoice-list-searched"_s);

    // The sheet opens on the search shown; cancelling it leaves the list as it was.
    list->editSearch();
    sheet = openSheet<InvoiceSearchView>(*list);
    ASSERT_TRUE(sheet);
    // The fields are filled from the accounts found, so the salesman typed by name comes back as
    // the code 1.2.
    EXPECT_EQ(sheet->numberField->text(), u"7"_s);
    EXPECT_EQ(sheet->partyField->text(), u"2.1"_s);
    EXPECT_EQ(sheet->salesmanField->text(), u"1.2"_s);
    list->editSearch();
    int shown = 0;
    // Only visible sheets are counted, as a sheet already closed may still be among the list's
    // children.
    for (const InvoiceSearchView *each : list->findChildren<InvoiceSearchView *>())
        shown += each->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "one sheet at a time";
    // Escape must not load anything, so the number of requests sent is compared before and after.
    const qsizetype before = company->data.sent().size();
    QTest::keyClick(sheet, Qt::Key_Escape);
    spinUntil([&] { return !presentsSheet(list); }, 3000);
    settleEvents();
    EXPECT_EQ(company->data.sent().size(), before);
    EXPECT_EQ(list->search.number, 7);

    // "showAll" goes back to every invoice.
    start(command(*list, u"showAll"_s)->run()).result();
    idle(*list);
    EXPECT_TRUE(list->search.isEmpty());
    EXPECT_EQ(list->searchText->text(), list->t(u"invoice.all"));
}

TEST_P(InvoiceListTest, APurchaseReturnSearchHasNeitherReferenceNorSalesman) {
    // The sheet is built for the list's kind. For this one the two fields are not created, and
    // their pointers stay null rather than pointing at hidden fields, so code using them has to
    // check first.
    open(S::InvoiceKind::purchaseReturn);
    list->editSearch();
    auto *sheet = openSheet<InvoiceSearchView>(*list);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->referenceField);
    EXPECT_FALSE(sheet->salesmanField);
    settleEvents();
    saveScreenshot(sheet, u"invoice-search-return"_s);
    retype(sheet->textField, u"x"_s);
    // Return in a text field confirms the sheet just as its button does.
    QTest::keyClick(sheet->textField, Qt::Key_Return);
    spinUntil([&] { return !presentsSheet(list) && !list->isBusy; }, 5000);
    idle(*list);
    EXPECT_EQ(list->search.text, u"x"_s);
    EXPECT_EQ(lastSentQuery(company->data, stockBase + "/invoices").find("salesmanId"), std::string::npos);
}

TEST_P(InvoiceListTest, HeldInvoicesAndASearchAskedDuringALoadAreLoadedWhenItEnds) {
    // The opener pushes a list on the held invoices.
    holdWhile("status=held");
    open(S::InvoiceKind::sale, true);
    EXPECT_EQ(list->search.status, S::InvoiceStatus::held);
    EXPECT_EQ(list->screenTitle(), list->t(u"map.4.02") + u" - "_s + list->t(u"action.heldInvoices"));
    // One request in all: the search is set before the first load, so the list does not load every
    // invoice first and the held ones after.
    EXPECT_EQ(asked("status=held"), 1);
    ASSERT_EQ(list->items.size(), 1);
    // Shows that a list opened on the held invoices is no special screen: without the search it
    // takes the title of the whole list.
    start(command(*list, u"showAll"_s)->run()).result();
    idle(*list);
    EXPECT_EQ(list->screenTitle(), list->t(u"map.4.02") + u" - "_s + list->t(u"action.view"));

    // The held invoices asked for again while the whole list reloads: applied when that load ends.
    gate.shut();
    // Every first page now waits at the shut gate, whatever its search, so the refresh below stays
    // under way until the gate opens.
    holdWhile("page=1");
    auto refresh = start(command(*list, u"refresh"_s)->run());
    // The opener has to come in during the load; called earlier, it would find the list idle and
    // the waiting search would not be tested.
    spinUntil([&] { return list->isBusy; }, 3000);
    // The kind already has a list on the shell, so the opener hands it the held search instead of
    // pushing a second one.
    InvoiceListController::open(&company->shell, S::InvoiceKind::sale, false, true);
    EXPECT_EQ(company->shell.pushed.size(), 1) << "the list of the kind came forward";
    EXPECT_EQ(list->searchText->text(), list->t(u"invoice.all")) << "the line describes the rows shown";
    gate.open();
    refresh.result();
    // The refresh ending is not enough: the search kept waiting starts a load of its own after it,
    // and the status is set only then.
    spinUntil([&] { return list->search.status.has_value() && !list->isBusy; }, 5000);
    idle(*list);
    EXPECT_EQ(list->search.status, S::InvoiceStatus::held);
    ASSERT_EQ(list->items.size(), 1);
    EXPECT_EQ(list->items[0].id, u"n2"_s);
    EXPECT_TRUE(list->searchText->text().contains(list->t(u"invoice.state.held")));

    // A search confirmed while a page loads is loaded when the load ends.
    gate.shut();
    // This refresh asks for the held invoices, the search now shown, and is stopped at the gate
    // like the one before.
    auto again = start(command(*list, u"refresh"_s)->run());
    spinUntil([&] { return list->isBusy; }, 3000);
    list->editSearch();
    auto *sheet = openSheet<InvoiceSearchView>(*list);
    ASSERT_TRUE(sheet);
    retype(sheet->numberField, u"7"_s);
    // The sheet opens with the held state of the current search chosen; index 0 clears it, so the
    // number alone is searched for.
    sheet->statusChoice->setCurrentIndex(0);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !presentsSheet(list); }, 3000);
    // The confirmed search waits beside the current one, so the search, its line and the rows
    // agree until the running load has ended.
    EXPECT_EQ(list->search.status, S::InvoiceStatus::held) << "the rows shown are still the held ones";
    gate.open();
    again.result();
    spinUntil([&] { return list->search.number.has_value() && !list->isBusy; }, 5000);
    idle(*list);
    EXPECT_EQ(list->search.number, 7);
    ASSERT_EQ(list->items.size(), 1);
    EXPECT_EQ(list->items[0].id, u"n7"_s);

    // The list's fresh copy keeps its kind and search.
    std::unique_ptr<ScreenController> copy(list->freshCopy());
    // The copy belongs to the test, not to the shell, and is deleted with `copy` when the test
    // ends.
    auto *twin = qobject_cast<InvoiceListController *>(copy.get());
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->kind, S::InvoiceKind::sale);
    EXPECT_EQ(twin->search, list->search);
}

} // namespace

// Seven-digit totals, an invoice waiting for approval and long names: the list shows every figure and name
// whole while the window has room, the room left going to the names.
TEST_P(InvoiceListTest, SevenDigitTotalsAndLongNamesShowWhole) {
    // Starts from the common invoice and widens only what matters to the column widths.
    std::string wide = summary(1, "sale");
    for (
        const auto &[from, to] : std::vector<std::pair<std::string, std::string>>{
            {R"("total":"100")", R"("total":"1150000")"},
            {R"("grandTotal":"110.2")", R"("grandTotal":"1322500.125")"},
            {R"("tax":"15.2")", R"("tax":"172500.125")"},
            {R"("status":"posted")", R"("status":"waiting")"},
            {R"("nameAr":"الموردون","nameEn":"Suppliers")",
             R"("nameAr":"مؤسسة العتيبي للتجارة والمقاولات","nameEn":"Al-Otaibi Trading and Contracting Est.")"}})
        wide.replace(wide.find(from), from.size(), to);
    // Replaces the reply of SetUp and has to come before open, which loads the first page at once.
    company->data.reply("GET " + stockBase + "/invoices",
                        ScriptedReply::json(200, R"({"totalCount":1,"net":"1150000","tax":"172500.125",)"
                                                 R"("grandTotal":"1322500.125","items":[)" +
                                                     wide + "]}"));
    open(S::InvoiceKind::sale);
    ASSERT_EQ(list->grid.rows.size(), 1);
    EXPECT_EQ(list->grid.rows[0].cells.last(), list->t(u"invoice.state.waiting"));
    // Room for every column whole.
    list->resize(1400, 640);
    // The columns share out the new width when the layout runs, so they are measured only after it
    // has settled.
    settleLayout(list);
    EXPECT_EQ(cutCells(list->grid), QStringList());
    // No cut cell shows that the columns are wide enough; the sum shows that they also fill the
    // view, with the spare room given out rather than left empty.
    int sum = 0;
    for (int column = 0; column < list->grid.columns().size(); ++column)
        sum += list->grid.table()->columnWidth(column);
    EXPECT_GE(sum, list->grid.table()->viewport()->width()) << "no empty band beside the columns";
    saveScreenshot(list, u"invoice-list-figures"_s);
}
