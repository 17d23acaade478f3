// Every screen of typed lines after a save the server refused, through real keys: the cell being typed when
// Ctrl+S was pressed stays open and takes what is typed next, and the next save sends it.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/manufacturing/ProductionController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/InvoiceSupport.h"
#include "ui/ManufacturingSupport.h"
#include "ui/OrdersSupport.h"
#include "ui/TreasurySupport.h"

#include <QJsonArray>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

using C = LineColumn;

// The first save to the path is refused as a day outside every fiscal year; the later ones go on to the
// replies scripted for the path.
struct Refusing {
    // Compared for equality with the recorded request, method and path both, so a request to a
    // longer path passes by uncounted. A trial fills them before it installs the handler, because
    // the server's thread reads them from then on.
    std::string method;
    std::string path;
    // Counted on the server's thread and read by the waiting test, hence atomic.
    std::atomic<int> saves = 0;

    // An empty result hands the request on: it is neither refused nor answered here.
    std::optional<ScriptedReply> operator()(const RecordedRequest &request) {
        if (request.method != method || request.path != path)
            return std::nullopt;
        // Counted before the reply goes out, so the test can read 1 while the screen still waits
        // for its answer; that is why it also waits for isBusy to fall. The first save makes the
        // count 1 and gets the 422; the second makes it 2 and falls through to the scripted reply.
        if (++saves == 1)
            return ScriptedReply::error(422, "fiscalYear.none");
        return std::nullopt;
    }
};

// One screen shown over its own server, the focus in the cell to type into with its text selected, as a
// user leaves it after Tab; what the last save sent for that cell.
struct Trial {
    // A trial is destroyed through a pointer to this base, and the derived destructors have a
    // server to stop.
    virtual ~Trial() = default;
    ScreenController *screen = nullptr;
    // Points at the `refused` member of the derived trial, so it is good as long as the trial is
    // and is not to be deleted.
    Refusing *refusing = nullptr;
    virtual QString sent() const = 0;
};

// Keeps overwriting `found` with later matches, so after two saves it is the second body that
// comes back. With no match, or a body that is not a JSON object, the result is an empty object
// and the readers below then give an empty string.
QJsonObject lastBody(const ReportBooks &data, const std::string &method, const std::string &path) {
    QJsonObject found;
    for (const RecordedRequest &request : data.server.requests())
        if (request.method == method && request.path == path)
            found = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    return found;
}

// Rows count from 0. A missing row or field gives an empty string rather than a failure, and so
// does a JSON number: the value has to travel as a string, "1300" and not 1300, to be seen here.
QString lineField(const QJsonObject &body, int row, const QString &field) {
    return body.value(u"lines"_s).toArray().at(row).toObject().value(field).toString();
}

// The stock company's document screens: invoices, orders and stock vouchers.
template <class Screen> struct StockTrial : Trial {
    StockBooks company{tradingCompany()};
    Refusing refused;
    // Picks the tested cell out of a saved body; it is what makes one template serve screens with
    // different field names.
    std::function<QString(const QJsonObject &)> read;

    // The handler captures `this`, so a trial has to stay at one address; the functions below
    // build it on the heap and pass on its unique_ptr. The refusal is filled in first and
    // installed last.
    StockTrial(std::string path, std::function<QString(const QJsonObject &)> reading)
        : read(std::move(reading)) {
        refused.method = "POST";
        refused.path = std::move(path);
        refusing = &refused;
        company.answer([this](const RecordedRequest &request) { return refused(request); });
    }
    // Members go in reverse order, `read` and `refused` before `company`. Stopping the server here
    // ends its calls into the handler while `refused` still exists.
    ~StockTrial() override { company.data.server.stop(); }
    // Puts the screen on the shell before its keys are bound and its window shown, then waits for
    // it to load. It returns the concrete type, since `screen` keeps only the base and the callers
    // need the cells.
    Screen *show(Screen *made) {
        screen = made;
        company.shell.push(made);
        bindCommandKeys(*made);
        showWindow(made, {1280, 720});
        // Both parts must hold: the screen is idle and at least one store has arrived. The wait
        // gives up after 5000 ms, and the expectations that follow then fail.
        spinUntil([&] { return !made->isBusy && !made->stores.isEmpty(); }, 5000);
        idle(*made);
        return made;
    }
    QString sent() const override { return read(lastBody(company.data, "POST", refused.path)); }
};

// Leaves the focus in the second line's sale price, so the reader takes row 1 of the sent lines.
// The price is set aside from the quantity, typed as 3, and a save that sent the wrong cell would
// show.
std::unique_ptr<Trial> purchaseInvoice() {
    const std::string path = stockBase + "/invoices";
    auto trial = std::make_unique<StockTrial<InvoiceController>>(
        path, [](const QJsonObject &body) { return lineField(body, 1, u"salePrice"_s); });
    // Reached by the second save alone, since the refusal answers the first one ahead of it.
    trial->company.data.reply("POST " + path, ScriptedReply::json(200, savedInvoice("n1", "purchase", 1)));
    auto *screen =
        trial->show(new InvoiceController(trial->company.data.books, S::InvoiceKind::purchase, false));
    // Two lines; the sale price of the second is where Ctrl+S is pressed.
    screen->textField(C::code, 0)->setFocus();
    typeAndPress(u"A1"_s);
    // The checks in these builders are EXPECT and not ASSERT because a fatal assertion needs a
    // function that returns void, and these return the trial.
    EXPECT_TRUE(reaches(*screen, C::quantity, 0));
    typeAndPress(u"2"_s);
    tabIntoCell(*screen, {C::code, 1});
    typeAndPress(u"B2"_s);
    EXPECT_TRUE(reaches(*screen, C::quantity, 1));
    typeAndPress(u"3"_s);
    tabIntoCell(*screen, {C::sale, 1});
    return trial;
}

// A one-line order, read back at row 0 under "price", the name this screen's body uses where the
// invoice has "salePrice".
std::unique_ptr<Trial> quotation() {
    auto trial = std::make_unique<StockTrial<OrderController>>(
        orders, [](const QJsonObject &body) { return lineField(body, 0, u"price"_s); });
    trial->company.data.reply("GET " + orders + "/step", ScriptedReply::error(404, "notFound"));
    trial->company.data.reply("GET " + orders + "/next-number", ScriptedReply::json(200, "14"));
    trial->company.data.reply("POST " + orders, ScriptedReply::json(200, order("o5", "quotation", 15)));
    auto *screen = new OrderController(trial->company.data.books, S::OrderKind::quotation);
    // Answers yes to any confirmation at once, so a question cannot hold up a save with nobody
    // there to reply. It is set before the screen is shown, to be in place for its first use.
    screen->askConfirm = [](QString, QString) -> QCoro::Task<bool> { co_return true; };
    trial->show(screen);
    // A further wait on top of the one in show, for isLoaded; the date field is focused after it.
    spinUntil([&] { return screen->isLoaded && !screen->isBusy; }, 5000);
    EXPECT_TRUE(focusOn(screen->dateField));
    // The party is given on the way to the first code cell; 2.1 is the code of account a21 in the
    // chart that ReportBooks serves.
    tabIntoCell(*screen, {C::code, 0}, {{static_cast<QWidget *>(screen->partyField), u"2.1"_s}});
    typeAndPress(u"A1"_s);
    EXPECT_TRUE(reaches(*screen, C::quantity, 0));
    typeAndPress(u"4"_s);
    tabIntoCell(*screen, {C::price, 0});
    return trial;
}

// The same walk as the quotation, ending in the cost of the first line, which the body carries as
// "costPrice".
std::unique_ptr<Trial> stockIn() {
    const std::string path = stockBase + "/stock/vouchers";
    auto trial = std::make_unique<StockTrial<StockVoucherController>>(
        path, [](const QJsonObject &body) { return lineField(body, 0, u"costPrice"_s); });
    trial->company.data.reply("POST " + path, ScriptedReply::json(200, stockVoucher("v7", "in", 7)));
    // The serials path holds the id v7 given to the saved voucher above; the two must agree or
    // this request gets a 404.
    trial->company.data.reply("GET " + stockBase + "/stock/serials/v7", ScriptedReply::json(200, "[]"));
    auto *screen =
        trial->show(new StockVoucherController(trial->company.data.books, S::StockVoucherKind::_in));
    EXPECT_TRUE(focusOn(screen->dateField));
    tabIntoCell(*screen, {C::code, 0}, {{static_cast<QWidget *>(screen->partyField), u"2.1"_s}});
    typeAndPress(u"A1"_s);
    EXPECT_TRUE(reaches(*screen, C::quantity, 0));
    typeAndPress(u"4"_s);
    tabIntoCell(*screen, {C::cost, 0});
    return trial;
}

// The screens on the small chart's books: journal entries and treasury vouchers.
struct ChartTrial : Trial {
    // Declared before the shell so that it goes after it: the shell's destructor deletes the
    // screens, which were built on these books.
    ReportBooks books;
    ScreenStack shell;
    Refusing refused;

    // Answers after the refusal, before the scripted replies; read on the server's thread.
    std::function<std::optional<ScriptedReply>(const RecordedRequest &)> more;

    // The books log in and load while they are being constructed, before the handler exists, so
    // opening them cannot use up the one refusal.
    ChartTrial(const ReportBooks::Setup &setup, std::string path, std::string method = "POST")
        : books(setup) {
        shell.books = books.books;
        refused.method = std::move(method);
        refused.path = std::move(path);
        refusing = &refused;
        // The refusal has the first word. When it gives a reply, or no `more` is set, its result
        // is returned as it is; otherwise `more` decides. An empty result in the end sends the
        // request on to the scripted replies.
        books.onRequest([this](const RecordedRequest &request) {
            std::optional<ScriptedReply> reply = refused(request);
            return reply || !more ? reply : more(request);
        });
    }
    // Runs before the members go, so the server's thread is done with `refused` and `more` by the
    // time they are destroyed.
    ~ChartTrial() override { books.server.stop(); }
    // Settles the screen but waits for no particular data; a builder whose screen loads lists
    // waits for them itself afterwards.
    void show(ScreenController *made, QSize size) {
        screen = made;
        shell.push(made);
        bindCommandKeys(*made);
        showWindow(made, size);
        idle(*made);
    }
};

struct JournalTrial : ChartTrial {
    JournalTrial() : ChartTrial(journalCompany(allJournalRights()), ReportBooks::base + "/journals") {}
    // The description is read from row 0, the line the builder leaves open.
    QString sent() const override {
        return lineField(lastBody(books, "POST", refused.path), 0, u"description"_s);
    }
};

std::unique_ptr<Trial> journalEntry() {
    auto trial = std::make_unique<JournalTrial>();
    trial->books.reply("POST " + trial->refused.path,
                       ScriptedReply::json(200, journalJson("j1", 1, "draft")));
    auto *screen = new JournalEntryController(trial->books.books);
    trial->show(screen, {1240, 520});
    // A balanced entry, so that the save reaches the server; the first line's description is typed.
    const QList<S::AccountInfo> accounts = trial->books.books->accounts();
    // 250 on one side of a21 stands against 250 on the other side of a11. The lines are put into
    // the draft directly, past the cells, so refreshFields has to run before a cell can show
    // "Paid".
    screen->draft.lines = {draftLine(accounts, "a21", "250", "0"), draftLine(accounts, "a11", "0", "250")};
    screen->draft.lines[0].description = u"Paid"_s;
    screen->refreshFields();
    QLineEdit *cell = screen->textField(C::description, 0);
    EXPECT_TRUE(cell);
    // A failed EXPECT does not stop the function, so the pointer is tested again before use.
    if (cell) {
        cell->setFocus();
        // With the old text selected, the keys replace it: "Paid" becomes "Rent". Without this the
        // second save would not carry "Rent" alone.
        cell->selectAll();
    }
    return trial;
}

struct ReceiptTrial : ChartTrial {
    ReceiptTrial() : ChartTrial(receiptCompany(), ReportBooks::base + "/vouchers") {}
    // Static because it runs for the base's constructor argument, before there is an object to
    // call it on.
    static ReportBooks::Setup receiptCompany() {
        ReportBooks::Setup setup;
        setup.moreAccounts = customerAccount + bankAccount;
        setup.permissions = {u"treasury.vouchers"_s, u"treasury.void"_s, u"treasury.approve"_s};
        return setup;
    }
    // The drawer sits in the "cheques" list and not in "lines", so lineField does not fit; a
    // missing step again gives an empty string.
    QString sent() const override {
        return lastBody(books, "POST", refused.path)
            .value(u"cheques"_s)
            .toArray()
            .at(0)
            .toObject()
            .value(u"drawer"_s)
            .toString();
    }
};

std::unique_ptr<Trial> receipt() {
    auto trial = std::make_unique<ReceiptTrial>();
    const std::string base = ReportBooks::base;
    trial->books.reply("GET " + base + "/default-accounts",
                       ScriptedReply::json(200, R"([{"key":"mainCash","accountId":"a11"},)"
                                                R"({"key":"chequesInSafe","accountId":"a12"},)"
                                                R"({"key":"postDatedCheques","accountId":"a12"}])"));
    trial->books.reply("GET " + base + "/vouchers/next-number", ScriptedReply::json(200, "8"));
    trial->books.reply("GET " + base + "/accounts/p1/balance",
                       ScriptedReply::json(200, R"({"balance":"-250","creditLimit":"1000"})"));
    trial->books.reply("GET " + base + "/accounts/p1/branches", ScriptedReply::json(200, "[]"));
    auto *screen = new VoucherController(trial->books.books, S::VoucherKind::receipt);
    trial->show(screen, {1180, 760});
    // Three, for the three default accounts scripted above; a key added to or taken from that list
    // must change this number too, or the wait runs to its 3000 ms limit.
    spinUntil([&] { return !screen->isBusy && screen->links.size() == 3; }, 3000);
    idle(*screen);
    // The cheque's amount, the bank it is drawn on and its drawer, then back into the drawer.
    typeReceiptUpToTheChequeAmount(*screen);
    enter(u"10"_s);
    enter(u"Arab"_s);
    enter(u"Sam"_s);
    // Steps back into the drawer as a user would. The case expects "Amal" and not "SamAmal", so
    // the cell must come back with its text selected.
    QTest::keyClick(focused(), Qt::Key_Backtab);
    settleEvents();
    // The braces hold a comma, which the macro would take for an argument break without the outer
    // parentheses.
    EXPECT_EQ(screen->cellPosition(focused()),
              (VoucherController::Cell{VoucherController::Column::drawer, 0}));
    return trial;
}

// A return of one cheque, its note being typed.
struct ReturnTrial : ChartTrial {
    ReturnTrial() : ChartTrial(chequeCompany(), ReportBooks::base + "/cheque-operations") {}
    // One extra account and the three cheque rights; the rest stays as the Setup defaults have it.
    static ReportBooks::Setup chequeCompany() {
        ReportBooks::Setup setup;
        setup.moreAccounts = bankAccount;
        setup.permissions = {u"treasury.cheques"_s, u"treasury.void"_s, u"treasury.approve"_s};
        return setup;
    }
    QString sent() const override { return lineField(lastBody(books, "POST", refused.path), 0, u"note"_s); }
};

std::unique_ptr<Trial> chequeReturn() {
    auto trial = std::make_unique<ReturnTrial>();
    const std::string base = ReportBooks::base;
    const std::string cheque =
        R"({"id":"q5","voucherId":"v1","direction":"received","state":"underCollection","number":"501",)"
        R"("dueDate":"2026-04-01","amount":"40","party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل",)"
        R"("nameEn":"Amal Co"},"drawnOn":"Arab Bank","drawer":"Amal"})";
    // Copies the cheque and the base path, as the function is called long after these locals are
    // gone. It is set before the screen is shown, so the screen's own requests find it in place.
    trial->more = [cheque, base](const RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.method != "GET" || request.path != base + "/cheques")
            return std::nullopt;
        // The cheque is offered when the query names both its state and its direction. A query
        // with "received" alone gets totalCount 0 and an empty list, so the cheque cannot turn up
        // under another state.
        const bool offered = request.query.find("underCollection") != std::string::npos &&
                             request.query.find("received") != std::string::npos;
        return ScriptedReply::json(200, R"({"totalCount":)" + std::string(offered ? "1" : "0") +
                                            R"(,"totalAmount":"0","items":[)" + (offered ? cheque : "") +
                                            "]}");
    };
    trial->books.reply("GET " + base + "/cheque-operations/next-number", ScriptedReply::json(200, "5"));
    trial->books.reply(
        "POST " + trial->refused.path,
        ScriptedReply::json(200, R"({"id":"o1","version":1,"kind":"return","direction":"received",)"
                                 R"("status":"waiting","date":"2026-03-15","number":5,)"
                                 R"("branchId":"b1","total":"40","author":"Sam Carter",)"
                                 R"("createdAt":"2026-03-15T08:00:00Z","lines":[{"lineNo":1,)"
                                 R"("cheque":)" +
                                     cheque + "}]}"));
    auto *screen = new ChequeOperationController(trial->books.books, kit::ChequeWork::_return);
    trial->show(screen, {1180, 720});
    // The cheque can be typed by its number once it is among the offered ones, so the wait covers
    // that as well as isBusy.
    spinUntil([&] { return !screen->offered.isEmpty() && !screen->isBusy; }, 3000);
    idle(*screen);
    // The cheque, a note, then back into the note.
    enter({});
    enter({});
    // 501 is the number of the scripted cheque; Return takes it into the line.
    typeText(focused(), u"501"_s);
    QTest::keyClick(focused(), Qt::Key_Return);
    settleEvents();
    enter(u"kept"_s, Qt::Key_Return);
    // Return has moved on from the note, so Shift+Tab goes back to it; the check below makes sure
    // of the cell before the trial is handed over.
    QTest::keyClick(focused(), Qt::Key_Backtab);
    settleEvents();
    using Cell = ChequeOperationController::Cell;
    EXPECT_EQ(screen->cellPosition(focused()), (Cell{ChequeOperationController::Column::note, 0}));
    return trial;
}

// A saved production order being edited, its notes typed.
struct ProductionTrial : ChartTrial {
    // Saving an order that already exists is a PUT to its own path, so the refusal watches pr1 and
    // not the list of productions.
    ProductionTrial()
        : ChartTrial(ReportBooks::plain(true, {u"manufacturing.manage"_s, u"manufacturing.approve"_s}),
                     ReportBooks::base + "/productions/pr1", "PUT") {
        more = factoryReply;
    }
    // This body wraps the order in a "production" object, and the notes are a field of it rather
    // than of a line.
    QString sent() const override {
        return lastBody(books, "PUT", refused.path)
            .value(u"production"_s)
            .toObject()
            .value(u"notes"_s)
            .toString();
    }
};

std::unique_ptr<Trial> production() {
    auto trial = std::make_unique<ProductionTrial>();
    trial->books.reply("PUT " + trial->refused.path, ScriptedReply::json(200, productionJson("waiting")));
    const QList<S::StoreInfo> stores = {
        api::decodeJson<S::StoreInfo>(QByteArray::fromStdString(storeJson("s1", 1, "الرئيسي", true)))};
    auto *card =
        new ProductionController(trial->books.books, stores, productionView(productionJson("waiting")));
    trial->show(card, {1180, 820});
    spinUntil([&] { return !card->isBusy && card->isViewBuilt(); }, 3000);
    settleEvents();
    // Goes through the shortcut that show bound from the screen's commands; isEditing below tells
    // whether it arrived.
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    EXPECT_TRUE(card->isEditing);
    QLineEdit *notes = cardField(*card, u"production.notes"_s)->lineEdit();
    notes->setFocus();
    typeText(notes, u"First batch"_s);
    // Selected so that "Second batch" takes the place of "First batch" instead of following it.
    notes->selectAll();
    return trial;
}

// One screen of the test: how to bring it up to the cell, what to type there after the refusal,
// and what must then be sent.
struct Case {
    // Also ends the screenshot's file name, so it has to be unique among the cases and fit for a
    // file name.
    const char *name;
    std::function<std::unique_ptr<Trial>()> open;
    QString typed;
    QString sent; // what the second save carries
};

class RefusedSaveTest : public BothLanguages {};
UI_BOTH_LANGUAGES(RefusedSaveTest);

TEST_P(RefusedSaveTest, TheCellBeingTypedTakesWhatIsTypedAfterARefusedSave) {
    const QList<Case> cases = {
        {"purchase-invoice", purchaseInvoice, u"1300"_s, u"1300"_s},
        {"quotation", quotation, u"1300"_s, u"1300"_s},
        {"stock-in", stockIn, u"1300"_s, u"1300"_s},
        {"journal-entry", journalEntry, u"Rent"_s, u"Rent"_s},
        {"receipt", receipt, u"Amal"_s, u"Amal"_s},
        {"cheque-return", chequeReturn, u"Bounced"_s, u"Bounced"_s},
        {"production", production, u"Second batch"_s, u"Second batch"_s},
    };
    // A fatal failure ends its own case only.
    const auto attempt = [](const Case &c) {
        // Lives for this call, so one case's server and screen are gone before the next case opens
        // its own.
        std::unique_ptr<Trial> trial = c.open();
        // The builders hand over the cell through the focus alone; whichever widget has it now is
        // the one under test.
        QWidget *cell = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit *>(cell));

        QTest::keyClick(cell, Qt::Key_S, Qt::ControlModifier);
        // Waits for the count and for the screen: the server counts the save before the screen has
        // handled the refusal.
        spinUntil([&] { return trial->refusing->saves == 1 && !trial->screen->isBusy; }, 5000);
        idle(*trial->screen);
        ASSERT_EQ(trial->refusing->saves, 1) << trial->screen->message->text().toStdString();
        EXPECT_NE(trial->screen->message->text(), QString()) << "the refusal is said";
        // Compares the widget itself, so a screen that rebuilt its cells after the refusal fails
        // even with the focus in the same column and row.
        ASSERT_EQ(QApplication::focusWidget(), cell) << "the cell is still being typed";
        saveScreenshot(trial->screen, u"refused-save-"_s + QString::fromLatin1(c.name));

        // Typed with no new focus or selection, as the point is that the refused save left both as
        // they were.
        QTest::keyClicks(cell, c.typed);
        QTest::keyClick(cell, Qt::Key_Tab);
        settleEvents();
        // Tab has moved the focus, so the second Ctrl+S goes to the widget that has it now and not
        // to the old cell.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        spinUntil([&] { return trial->refusing->saves == 2 && !trial->screen->isBusy; }, 5000);
        idle(*trial->screen);
        ASSERT_EQ(trial->refusing->saves, 2) << trial->screen->message->text().toStdString();
        // The last matching body is the second save's, so text left over from the refused one,
        // such as "Paid" for "Rent", shows up here.
        EXPECT_EQ(trial->sent(), c.sent);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        attempt(c);
    }
}

} // namespace
