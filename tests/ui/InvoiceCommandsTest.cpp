// The invoice screen's commands over the loopback server: the table of each kind with its keys, the print
// that needs the tax authority first (declined, then accepted), the receipt on the roll, the send that is
// still waiting, and the conversions.
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/invoices/Counter.h"
#include "ui/InvoiceSupport.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using K = S::InvoiceKind;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

// Request paths are compared with this full prefix in the reply handlers, while count() is given
// lines without stockBase.
const std::string invoices = stockBase + "/invoices";

// A one-page PDF as the server renders a receipt.
std::string receiptPdf() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first and then the writer, which completes the PDF in
        // the buffer. Copying the bytes before both are gone would hand the tests an unfinished
        // document.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(204, 400), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
    }
    return bytes.toStdString();
}

// Tests drive the controller through the inherited screen pointer, put replies to its questions in
// answers, and read what reached the server through data(). The company is built here rather than
// by the base class, because these commands need more permissions than the plain trading company
// is given.
class InvoiceCommandsTest : public DocumentScreenTest<InvoiceController> {
protected:
    // This starts from BothLanguages::SetUp, not from DocumentScreenTest, so the company has to be
    // made here. The permissions are added before StockBooks is constructed, since it takes the
    // finished setup.
    void SetUp() override {
        BothLanguages::SetUp();
        ReportBooks::Setup setup = tradingCompany();
        setup.permissions += {u"sales.manage"_s, u"invoices.approve"_s, u"invoices.profit"_s,
                              u"stock.serials"_s, u"audit.view"_s};
        company = std::make_unique<StockBooks>(setup);
    }
    // The receipt target is set through a free function and would outlive the test that chose it.
    // Clearing it matters for the drawer test, which expects no receipt printer, and because the
    // chosen path lies in a temporary folder that is gone by now.
    void TearDown() override {
        printReceiptsInto({});
        DocumentScreenTest::TearDown();
    }

    // Without a saved invoice the screen starts as a new one, with its editing commands on. Each
    // call builds another controller, so anything set on the former screen, such as app or
    // onChange, has to be set again.
    void open(K kind, bool quick = false, std::optional<S::InvoiceView> saved = std::nullopt) {
        show(new InvoiceController(data().books, kind, quick, std::move(saved)), {1280, 720});
    }
    // An empty entry in commands() is a separator and becomes "|", so one comparison checks the
    // ids, their order and the grouping.
    QStringList ids() {
        QStringList list;
        for (const std::optional<Command> &each : screen->commands())
            list.append(each ? each->id : u"|"_s);
        return list;
    }
    std::optional<Command> find(const QString &id) { return command(*screen, id); }
    // Matches the start of each sent line, since rfind with position 0 looks nowhere else. The
    // count runs over everything sent so far in the test, not just since the last command.
    int count(const std::string &request) {
        const std::vector<std::string> lines = data().sent();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string &line) { return line.rfind(request, 0) == 0; }));
    }
};
UI_BOTH_LANGUAGES(InvoiceCommandsTest);

// A shell that keeps what the screen hands over to other screens.
class HandingHost : public ScreenStack {
public:
    // The overrides below only record what they are given and open nothing, so a test can inspect
    // the handed-over data without a second screen.
    QList<kit::StockDraft> vouchers;
    QList<QList<LabelLine>> labels;
    void openStockVoucher(const kit::StockDraft &draft) override { vouchers.append(draft); }
    void openLabels(const QList<LabelLine> &lines) override { labels.append(lines); }
    // The defaulted equality lets a test compare a whole call at once, flags included.
    struct ListOpened {
        S::InvoiceKind kind;
        bool editSearch;
        bool heldOnly;
        bool operator==(const ListOpened &) const = default;
    };
    QList<ListOpened> lists;
    void openInvoiceList(S::InvoiceKind kind, bool editSearch, bool heldOnly) override {
        lists.append({kind, editSearch, heldOnly});
    }
};

} // namespace

// The expected list of each kind is put together from a common head, a middle of its own and a
// common tail. The same screen then gives a map from key to command id, which shows both that no
// key is claimed twice and that the important keys reach the right command.
TEST_P(InvoiceCommandsTest, EachKindListsItsCommandsWithTheirKeys) {
    // Thirteen commands and two separators. With the nineteen of the tail that makes 32, the total
    // of a purchase return, which has no middle; an ordinary sale adds nine and comes to 41.
    const QString first13 =
        u"view first previous next last | preview print search cancel save delete edit new |"_s;
    const QString last19 =
        u"approve importExcel emptySheet excel deleteLine item itemMovement payment discount tax notes "
        u"statement customerPrices offers serials sendElectronic documentEntry attachments history"_s;
    const struct {
        K kind;
        bool quick;
        QString middle;
        int commands;
    } cases[] = {
        {K::purchase, false,
         u"heldInvoices hold nextHeld labels expenses printWithoutPrices toSale toReturn"_s, 40},
        {K::purchaseReturn, false, QString(), 32},
        {K::sale, false,
         u"heldInvoices hold nextHeld toQuotation toStockOut profit receipt giftReceipt toReturn"_s, 41},
        {K::saleReturn, false, u"receipt giftReceipt"_s, 34},
        {K::sale, true, u"heldInvoices hold nextHeld profit print giftReceipt openDrawer toReturn"_s, 40},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(api::wire(c.kind).toStdString() + (c.quick ? " quick" : ""));
        open(c.kind, c.quick);
        QStringList wanted = first13.split(u' ');
        // Entry 7 is "print", counting from 0 with the separator at 5. The counter screen has the
        // receipt in that place and lists print in its middle part instead.
        if (c.quick)
            wanted[7] = u"receipt"_s;
        // Splitting an empty string gives one empty entry, not none, so without this check a
        // purchase return would expect a command with no id.
        if (!c.middle.isEmpty())
            wanted += c.middle.split(u' ');
        wanted += last19.split(u' ');
        EXPECT_EQ(ids(), wanted);
        // Separators are taken off before counting. The number is written out by hand in the
        // table, so a word lost from or added to one of the lists above is noticed too.
        EXPECT_EQ(ids().size() - ids().count(u"|"_s), c.commands);

        // No two commands of one screen answer one key.
        QMap<QKeySequence, QString> owners;
        // A command may answer several keys, as serials does with Shift+F1 and Alt+F1, so every
        // sequence goes into the map.
        for (const std::optional<Command> &each : screen->commands())
            if (each)
                for (const QKeySequence &keys : each->sequences()) {
                    EXPECT_FALSE(owners.contains(keys))
                        << keys.toString().toStdString() << " " << owners.value(keys).toStdString();
                    owners.insert(keys, each->id);
                }
        const bool purchase = c.kind == K::purchase;
        // Only purchases and sales can be held, the counter sale among them; for the two returns
        // F6 and Alt+S must stay free.
        const bool held = purchase || c.kind == K::sale;
        // An empty id means that no command may own the key: owners.value() gives an empty string
        // for a key it does not hold, so the same comparison covers bound and unbound keys.
        const struct {
            QString keys, id;
        } keyed[] = {
            {u"F5"_s, u"view"_s},
            {u"F9"_s, c.quick ? u"receipt"_s : u"print"_s},
            {u"F8"_s, c.quick ? u"openDrawer"_s : u"preview"_s},
            {u"F6"_s, held ? u"hold"_s : QString()},
            {u"Alt+S"_s, held ? u"nextHeld"_s : QString()},
            {u"F11"_s, purchase            ? u"labels"_s
                       : c.kind == K::sale ? u"profit"_s
                                           : QString()},
            {u"Alt+X"_s, c.kind == K::sale && !c.quick ? u"toQuotation"_s : QString()},
            {u"Alt+T"_s, u"tax"_s},
            {u"Alt+N"_s, u"notes"_s},
            {u"Alt+P"_s, u"payment"_s},
            {u"Ctrl+S"_s, u"save"_s},
            {u"Ctrl+N"_s, u"new"_s},
            {u"Shift+F1"_s, u"serials"_s},
            {u"Alt+F1"_s, u"serials"_s},
            {u"F1"_s, u"search"_s},
        };
        for (const auto &k : keyed)
            EXPECT_EQ(owners.value(QKeySequence(k.keys)), k.id) << k.keys.toStdString();
        EXPECT_FALSE(owners.contains(QKeySequence(u"Ctrl+X"_s))) << "Ctrl+X cuts";
        EXPECT_FALSE(owners.contains(QKeySequence(u"Ctrl+T"_s))) << "Ctrl+T opens a tab";
        // A new invoice: editing commands on, those of a saved invoice off.
        EXPECT_TRUE(find(u"payment"_s)->isEnabled());
        // The counter screen lists the tax command too, but keeps it off even on a new invoice.
        EXPECT_EQ(find(u"tax"_s)->isEnabled(), !c.quick);
        EXPECT_FALSE(find(u"print"_s)->isEnabled());
        EXPECT_FALSE(find(u"delete"_s)->isEnabled());
        screen->close();
    }
}

// One saved sale goes through three attempts in a row: the question declined, the send left
// waiting, and the send accepted. Each part builds on the state left by the one before, so their
// order matters.
TEST_P(InvoiceCommandsTest, APrintThatNeedsTheTaxAuthorityAsksFirst) {
    // The handler below reads these by reference at every request, so changing them in the middle
    // of the test changes the server's answers. They are declared before it and so outlive it.
    std::atomic<int> prints = 0;
    std::atomic<bool> accepted = false;
    const std::string pdf = receiptPdf();
    const Answering answering(data(), [&](const RecordedRequest &request) -> std::optional<ScriptedReply> {
        // The increment only counts and never decides, as its result is above zero; accepted alone
        // chooses between the refusal and the PDF. Requests for other paths stop at the first
        // comparison and are not counted.
        if (request.path == invoices + "/n1/receipt" && ++prints && !accepted)
            return ScriptedReply::error(409, "einvoice.printNeedsCode");
        if (request.path == invoices + "/n1/receipt")
            return ScriptedReply::file("application/pdf", pdf);
        if (request.path == stockBase + "/electronic-invoices/send")
            return ScriptedReply::json(200, accepted
                                                ? R"({"state":"sent","number":"E-1","isTotal":false})"
                                                : R"({"state":"waiting","number":"E-1","isTotal":false})");
        if (request.path == invoices + "/n1") {
            // The fragment ends in a comma because it is spliced into the invoice's JSON in front
            // of another member.
            const std::string electronic =
                accepted ? R"("electronic":{"state":"sent","number":"E-1","isTotal":false},)"
                         : R"("electronic":{"state":"waiting","number":"E-1","isTotal":false},)";
            return ScriptedReply::json(200, savedInvoice("n1", "sale", 27, "posted", 2, electronic));
        }
        return std::nullopt;
    });
    // The folder is new and empty, so the roll file can exist only if this test printed it. Both
    // the declined and the waiting part rely on that.
    QTemporaryDir folder;
    const QString roll = folder.filePath(u"roll.pdf"_s);
    printReceiptsInto(roll);
    // The invoice is opened without an electronic part, which is why the first refusal names the
    // state "none" and why a state seen later must have come from the server.
    open(K::sale, false, invoiceView(savedInvoice("n1", "sale", 27)));
    ASSERT_FALSE(screen->isEditing);

    // Declined: nothing is sent and the line says the receipt was not printed.
    answers = {false};
    run(u"receipt"_s);
    // Comparing the whole list proves that exactly one question was asked.
    EXPECT_EQ(questions, QStringList{screen->t(u"electronic.sendQuestion")});
    EXPECT_EQ(count("POST /electronic-invoices/send"), 0);
    // The expected text is built from the error code and its parameter, so it holds in whichever
    // language the test runs. Only the beginning is compared, which leaves room for further words
    // after it.
    EXPECT_TRUE(screen->message->text().startsWith(kit::Texts::shared().error(
        kit::ServerError(u"client.notPrinted"_s, {{u"reason"_s, screen->t(u"electronic.state.none")}}))))
        << screen->message->text().toStdString();
    EXPECT_FALSE(QFile::exists(roll));

    // Agreed, but the authority has not answered: sent once, shown, and still not printed.
    answers = {true};
    run(u"receipt"_s);
    // The declined attempt sent nothing, so the running total of 1 belongs to this attempt alone.
    EXPECT_EQ(count("POST /electronic-invoices/send"), 1);
    ASSERT_TRUE(screen->saved->electronic);
    EXPECT_EQ(screen->saved->electronic->state, S::ElectronicState::waiting);
    EXPECT_TRUE(screen->status->text().contains(screen->t(u"electronic.state.waiting")));
    EXPECT_FALSE(screen->message->text().isEmpty());
    EXPECT_FALSE(QFile::exists(roll));

    // Accepted: asked again after the send, printed on the roll at the receipt's size.
    accepted = true;
    // The refused prints above were counted too. Without the reset, the next handler would not see
    // its first request as number 0 and would print at once, with no question.
    prints = 0;
    // With accepted set, the first handler would hand out the PDF straight away. This one refuses
    // the first print and allows the next, which plays the whole path of refusal, send and second
    // try. It is installed while the earlier one still exists, and the count of two below holds
    // only if the newer one answers.
    const Answering answeringAgain(data(), [&, pdf](const auto &request) -> std::optional<ScriptedReply> {
        if (request.path == invoices + "/n1/receipt" && prints++ == 0)
            return ScriptedReply::error(409, "einvoice.printNeedsCode");
        if (request.path == invoices + "/n1/receipt")
            return ScriptedReply::file("application/pdf", pdf);
        if (request.path == stockBase + "/electronic-invoices/send")
            return ScriptedReply::json(200, R"({"state":"sent","number":"E-1","isTotal":false})");
        if (request.path == invoices + "/n1")
            return ScriptedReply::json(
                200, savedInvoice("n1", "sale", 27, "posted", 3,
                                  R"("electronic":{"state":"sent","number":"E-1","isTotal":false},)"));
        return std::nullopt;
    });
    answers = {true};
    run(u"receipt"_s);
    // One refused request and one that brought the PDF: the screen must repeat the print by itself
    // after the send.
    EXPECT_EQ(prints.load(), 2);
    // The message left by the waiting attempt must be gone once a print succeeds.
    EXPECT_EQ(screen->message->text(), QString());
    EXPECT_TRUE(QFile::exists(roll));
    EXPECT_FALSE(find(u"sendElectronic"_s)->isEnabled()) << "already sent";
    EXPECT_FALSE(find(u"edit"_s)->isEnabled()) << "a sent invoice is no longer changed";
    saveScreenshot(screen, u"invoice-sale-sent"_s);
}

TEST_P(InvoiceCommandsTest, ASendStillWaitingSaysSoAndTheDrawerNeedsAPrinter) {
    // Replies are registered under the method and the full path, with stockBase in it.
    data().reply("POST " + stockBase + "/electronic-invoices/send",
                 ScriptedReply::json(200, R"({"state":"waiting","number":"E-2","isTotal":false})"));
    data().reply(
        "GET " + invoices + "/n2",
        ScriptedReply::json(
            200, savedInvoice("n2", "sale", 28, "posted", 2,
                              R"("electronic":{"state":"waiting","number":"E-2","isTotal":false},)")));
    open(K::sale, true, invoiceView(savedInvoice("n2", "sale", 28)));
    answers = {true};
    run(u"sendElectronic"_s);
    const QString waiting = kit::Texts::shared().error(
        kit::ServerError(u"einvoice.notAnswered"_s, {{u"state"_s, screen->t(u"electronic.state.waiting")}}));
    EXPECT_EQ(screen->message->text(), waiting);
    // Waiting is not a refusal, and the user has to be able to tell the two apart.
    EXPECT_NE(screen->message->text(), kit::Texts::shared().error(kit::ServerError(u"einvoice.refused"_s)));

    // F8 at the counter opens the drawer; without a receipt printer it says so.
    QTest::keyClick(screen, Qt::Key_F8);
    EXPECT_EQ(screen->message->text(),
              kit::Texts::shared().error(kit::ServerError(u"client.noReceiptPrinter"_s)));
    EXPECT_FALSE(screen->isBusy);
}

TEST_P(InvoiceCommandsTest, ConversionsOpenUnsavedScreensOfTheOtherKind) {
    open(K::sale, false, invoiceView(savedInvoice("n3", "sale", 29)));
    run(u"toReturn"_s);
    // The cast gives null if the last pushed screen is of another type, and the assertion then
    // stops the test before the pointer is used.
    auto *turned = qobject_cast<InvoiceController *>(company->shell.pushed.last().data());
    ASSERT_TRUE(turned);
    EXPECT_NE(turned, screen);
    EXPECT_EQ(turned->kind, K::saleReturn);
    // The return is only a draft: nothing is saved yet, and its link to the sale is the original
    // kept in the draft.
    EXPECT_FALSE(turned->saved);
    EXPECT_TRUE(turned->isEditing);
    ASSERT_TRUE(turned->draft.original);
    EXPECT_EQ(turned->draft.original->id, u"n3"_s);
    EXPECT_EQ(screen->saved->id, u"n3"_s) << "the sale stays as it was";
    saveScreenshot(turned, u"invoice-sale-to-return"_s);
}

// A saved sale leaves its store as a stock-out voucher of its goods (services stay out), and a sale of
// services only has nothing to take out; a purchase hands over one label a whole piece bought or given.
TEST_P(InvoiceCommandsTest, ASavedSaleLeavesTheStoreAndAPurchaseCountsItsLabels) {
    data().reply("GET " + stockBase + "/items/i1",
                 ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails")));
    // The invoice lines below are built alike for both items; what sets i9 apart is the "service"
    // given here.
    data().reply("GET " + stockBase + "/items/i9",
                 ScriptedReply::json(200, stockItem("i9", "S9", "تركيب", "Fitting", "service")));
    std::string given = invoiceLine("i1", "A1", "2.5", "2");
    // The searched text, "bonus":"0" with its quotes, is 11 characters long, and the replacement
    // has the same length. If invoiceLine stopped writing it that way, replace would throw instead
    // of quietly leaving the bonus at 0.
    given.replace(given.find(R"("bonus":"0")"), 11, R"("bonus":"1")");
    const std::string lines = "[" + given + "," + invoiceLine("i9", "S9", "1", "7") + "]";
    open(K::sale, false, invoiceView(savedInvoice("n4", "sale", 30, "posted", 1, "", lines)));
    HandingHost host;
    // The app is swapped after open(), since that call has just made a new screen. The same host
    // serves all three screens here, so its lists keep growing through the test.
    screen->app = &host;
    run(u"toStockOut"_s);
    ASSERT_EQ(host.vouchers.size(), 1);
    const kit::StockDraft &voucher = host.vouchers.first();
    EXPECT_EQ(voucher.kind, S::StockVoucherKind::out);
    EXPECT_EQ(voucher.invoiceId, u"n4"_s);
    ASSERT_EQ(voucher.lines.size(), 1) << "the service is no stock";
    EXPECT_EQ(voucher.lines[0].itemId, u"i1"_s);
    // Compared as a decimal made from text, so the half piece is checked exactly. The bonus stays
    // a separate figure and is not added to the quantity.
    EXPECT_EQ(voucher.lines[0].quantity, kit::Decimal::fromString(u"2.5").value());
    EXPECT_EQ(voucher.lines[0].bonus, kit::Decimal(1));

    open(K::sale, false,
         invoiceView(
             savedInvoice("n5", "sale", 31, "posted", 1, "", "[" + invoiceLine("i9", "S9", "1", "7") + "]")));
    screen->app = &host;
    run(u"toStockOut"_s);
    // Still the one voucher of the first sale: the second command must stop with a message rather
    // than hand over an empty draft.
    EXPECT_EQ(host.vouchers.size(), 1) << "nothing to take out";
    EXPECT_EQ(screen->message->text(), kit::Texts::shared().error(kit::ServerError(u"stock.noLines"_s)));

    open(K::purchase, false, invoiceView(savedInvoice("p4", "purchase", 8, "posted", 1, "", lines)));
    screen->app = &host;
    run(u"labels"_s);
    ASSERT_EQ(host.labels.size(), 1);
    ASSERT_GE(host.labels.first().size(), 2);
    // Quantity and bonus are added before the fraction is dropped: 2.5 + 1 = 3.5 gives 3.
    EXPECT_EQ(host.labels.first()[0].count, 3) << "2.5 bought and 1 given: three whole pieces";
    // The service gets a label here although the stock voucher left it out, and the labels follow
    // the order of the invoice's lines.
    EXPECT_EQ(host.labels.first()[1].count, 1);
}

// By keyboard: F1 on a shown invoice opens the search of its kind's list, F5 the list, and Alt+P steps the
// typed invoice's payment through the bar's choices and round again.
TEST_P(InvoiceCommandsTest, KeysOpenTheSearchAndTheListAndStepThePayment) {
    open(K::purchase, false, invoiceView(savedInvoice("n6", "purchase", 12)));
    HandingHost host;
    host.books = data().books;
    screen->app = &host;
    QTest::keyClick(screen, Qt::Key_F1);
    QTest::keyClick(screen, Qt::Key_F5);
    ASSERT_EQ(host.lists.size(), 2);
    // The two keys differ only in editSearch: F1 asks for the search to be edited, F5 just for the
    // list. Neither limits it to held invoices.
    EXPECT_EQ(host.lists[0], (HandingHost::ListOpened{K::purchase, true, false}));
    EXPECT_EQ(host.lists[1], (HandingHost::ListOpened{K::purchase, false, false}));

    QTest::keyClick(screen, Qt::Key_N, Qt::ControlModifier);
    // Ctrl+N takes effect through work that finishes later, so the test waits up to three seconds.
    // The assertion after it reports the failure if the time runs out.
    spinUntil([&] { return screen->isEditing && !screen->isBusy; }, 3000);
    ASSERT_TRUE(screen->isEditing);
    ASSERT_TRUE(screen->payment);
    const int choices = screen->payment->segmentCount();
    // With a single choice the first and last modes would be equal without any step having been
    // taken.
    ASSERT_GE(choices, 2);
    // The starting mode is stored first, so n presses give n + 1 entries. With three choices a
    // correct round reads A, B, C, A: the ends agree and three modes are distinct, so none was
    // skipped or repeated on the way.
    QList<S::PaymentMode> stepped{screen->draft.payment};
    for (int press = 0; press < choices; ++press) {
        // The key goes to the widget that has the focus, as when someone is typing in the invoice,
        // so the shortcut must work from inside an editor as well.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        idle(*screen);
        stepped.append(screen->draft.payment);
    }
    EXPECT_EQ(stepped.first(), stepped.last()) << "round again";
    QList<S::PaymentMode> distinct;
    for (const S::PaymentMode mode : std::as_const(stepped))
        if (!distinct.contains(mode))
            distinct.append(mode);
    EXPECT_EQ(distinct.size(), choices);
    saveScreenshot(screen, u"invoice-purchase-payment-stepped"_s);
}

// A saved invoice of each kind shows whole; voided, it is in the warning colour and can no longer be edited,
// deleted or held, while its paper still prints.
TEST_P(InvoiceCommandsTest, SavedAndVoidedInvoicesOfEveryKind) {
    struct Case {
        K kind;
        bool quick;
        // Also part of the screenshot names, where the counter sale needs one of its own because
        // it shares its kind with the ordinary sale.
        const char *name;
    };
    const Case cases[] = {{K::purchase, false, "purchase"},
                          {K::purchaseReturn, false, "purchaseReturn"},
                          {K::sale, false, "sale"},
                          {K::saleReturn, false, "saleReturn"},
                          {K::sale, true, "quickSale"}};
    for (const Case &c : cases) {
        // The server's JSON knows no quickSale, so that case is turned back into "sale". The
        // std::string makes this a comparison of text; two plain character pointers would be
        // compared by address.
        const std::string kind = c.name == std::string("quickSale") ? "sale" : c.name;
        open(c.kind, c.quick, invoiceView(savedInvoice("s1", kind, 39)));
        // Checked on the saved invoice first, so that the warning colour found below is due to the
        // voiding and not to the usual look of the status.
        EXPECT_NE(screen->status->palette().color(QPalette::WindowText), warningColour()) << c.name;
        saveScreenshot(screen, u"invoice-"_s + QString::fromLatin1(c.name) + u"-saved"_s);

        open(c.kind, c.quick, invoiceView(savedInvoice("v1", kind, 40, "voided")));
        EXPECT_EQ(screen->status->palette().color(QPalette::WindowText), warningColour()) << c.name;
        for (const char *id : {"edit", "delete", "hold"}) {
            // The returns have no hold command, so a missing one is accepted; where it exists it
            // must be off.
            if (const std::optional<Command> found = find(QString::fromLatin1(id))) {
                EXPECT_FALSE(found->isEnabled()) << c.name << " " << id;
            }
        }
        EXPECT_TRUE(find(c.quick ? u"receipt"_s : u"print"_s)->isEnabled()) << "its paper still prints";
        saveScreenshot(screen, u"invoice-"_s + QString::fromLatin1(c.name) + u"-voided"_s);
    }
}

// A click on a line makes it the current one: the shell is told, so the item card (F7), the item's movement
// (F12) and its offers are offered for the clicked line, shown or being edited.
TEST_P(InvoiceCommandsTest, AClickedLineIsTheCurrentOne) {
    const std::string lines =
        "[" + invoiceLine("i1", "A1", "5", "2") + "," + invoiceLine("i2", "B2", "1", "7") + "]";
    open(K::sale, false, invoiceView(savedInvoice("n7", "sale", 14, "posted", 1, "", lines)));
    HandingHost host;
    host.books = data().books;
    screen->app = &host;
    // What the shell offers, tested again when the screen says it changed.
    QSet<QString> offered;
    // Plays the shell's part: the set is rebuilt only when this runs, so after a click it is right
    // only if the screen called onChange. A command without an isEnabled function counts as
    // offered.
    const auto test = [&] {
        offered.clear();
        for (const std::optional<Command> &each : screen->commands())
            if (each && (!each->isEnabled || each->isEnabled()))
                offered.insert(each->id);
    };
    test();
    screen->onChange = test;
    const auto enabled = [&](const QString &id) { return offered.contains(id); };
    const auto click = [&](int row, LineColumn column) {
        // The column's place is looked up in the screen's own list rather than fixed. The click
        // goes to the viewport because visualRect gives its rectangle in viewport coordinates.
        const QModelIndex cell = screen->table->model()->index(row, int(screen->columns().indexOf(column)));
        QTest::mouseClick(screen->table->viewport(), Qt::LeftButton, {},
                          screen->table->visualRect(cell).center());
    };
    // Starts from no current line, so the commands found on after the click were switched on by
    // it. The set is refreshed by hand here, whether or not clearing the selection notifies the
    // shell.
    screen->table->clearSelection();
    test();
    EXPECT_FALSE(enabled(u"item"_s));

    click(1, LineColumn::name);
    EXPECT_EQ(screen->currentLine(), 1);
    for (const QString &id : {u"item"_s, u"itemMovement"_s, u"offers"_s})
        EXPECT_TRUE(enabled(id)) << id.toStdString();
    QTest::keyClick(screen, Qt::Key_F7);
    EXPECT_EQ(host.opened, QStringList{u"item i2"_s});

    // Being edited, a click on another line's cell moves the current line there.
    run(u"edit"_s);
    spinUntil([&] { return screen->isEditing && !screen->isBusy; }, 3000);
    // Row 1 is clicked first, so the click on row 0 really has to move the current line while a
    // cell of another row is in use.
    click(1, LineColumn::quantity);
    click(0, LineColumn::name);
    EXPECT_EQ(screen->currentLine(), 0);
    EXPECT_TRUE(enabled(u"item"_s));
    QTest::keyClick(screen, Qt::Key_F7);
    // The list still holds the item opened before editing, so the new one is at index 1. value()
    // gives an empty string if nothing was added, which fails the comparison without reading past
    // the end.
    EXPECT_EQ(host.opened.value(1), u"item i1"_s);
    saveScreenshot(screen, u"invoice-line-clicked"_s);
}

// The void question words its hint for the invoice's state, and a void without a reason says one is needed.
TEST_P(InvoiceCommandsTest, TheVoidQuestionFitsTheStateAndAsksForAReason) {
    const struct {
        const char *status;
        const char16_t *hint;
    } cases[] = {{"posted", u"invoice.voidPostedNowHint"}, {"held", u"invoice.voidDraftHint"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        open(K::sale, false, invoiceView(savedInvoice("n8", "sale", 15, c.status)));
        data().reply("POST " + invoices + "/n8/void",
                     ScriptedReply::json(200, savedInvoice("n8", "sale", 15, "voided", 2)));
        // The command is started without waiting for it, because it ends only once its question is
        // answered. The test has to work the alert in the meantime.
        auto voiding = start(find(u"delete"_s)->run());
        Alert *alert = shownChild<Alert>(*screen, [](Alert *shown) { return shown->isVisible(); });
        ASSERT_TRUE(alert);
        QStringList said;
        // Hidden labels are passed over, since only what the user can see counts as said.
        for (const QLabel *label : alert->findChildren<QLabel *>())
            if (label->isVisible())
                said.append(label->text());
        EXPECT_TRUE(said.contains(kit::text(c.hint))) << said.join(u'|').toStdString();
        EXPECT_FALSE(said.contains(kit::text(u"error.client.reasonRequired")));

        // Return with the reason still empty must leave the question open and the invoice as it
        // was. This has to be an assertion that stops the test, because the lines after it go on
        // using the alert.
        QTest::keyClick(alert->focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(alert->isVisible()) << "no reason, no void";
        // The texts are collected afresh, so the demand for a reason must be visible now, after
        // the refused attempt.
        said.clear();
        for (const QLabel *label : alert->findChildren<QLabel *>())
            if (label->isVisible())
                said.append(label->text());
        EXPECT_TRUE(said.contains(kit::text(u"error.client.reasonRequired")))
            << said.join(u'|').toStdString();
        saveScreenshot(alert, u"invoice-void-no-reason-"_s + QString::fromLatin1(c.status));
        typeText(alert->focusWidget(), u"typed twice"_s);
        QTest::keyClick(alert->focusWidget(), Qt::Key_Return);
        // Waits for the command started above to end. Only then can the saved invoice be expected
        // to show the voided state from the server's reply.
        voiding.result();
        idle(*screen);
        EXPECT_EQ(screen->saved->status, S::InvoiceStatus::voided);
        screen->close();
    }
}
