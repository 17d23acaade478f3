// An opening's reads that wait for no other go to the server together: the server holds the answers to
// them at a shut gate, and the reads the opening makes before any answer comes back are counted there.
// A screen that awaited each before asking the next would bring one to the gate, never more. Once the gate
// opens, the opening's reads are, all told, those it made before. A read that needs another's answer (a
// new cheque operation's number and cheques, asked once no operation was found) is held after that one was
// answered at once, with the reads beside it.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/StockOptionsView.h"
#include "AccountingUI/hr/EmployeeController.h"
#include "AccountingUI/manufacturing/MaterialSheetController.h"
#include "AccountingUI/manufacturing/ProductionController.h"
#include "AccountingUI/salesreports/InvoiceReportController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "support/HeldReplies.h"
#include "ui/DocumentKinds.h"
#include "ui/InvoiceSupport.h"

#include <algorithm>
#include <atomic>
#include <mutex>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace S = Components::Schemas;
using Books = std::shared_ptr<kit::CompanyBooks>;

namespace {

// The answers to an opening's reads, each held at one gate while the gate is shut (outside the server's
// lock, so that the others come meanwhile), with what reached it.
class HeldOpening {
public:
    testing_support::ServerGate gate{false};

    // The company's answer to `read` ("GET /stores", below the company) held so.
    void hold(ReportBooks &data, const std::string &read) {
        ScriptedReply answer = answerTo(read);
        answer.held = [this, read] {
            if (!isShut)
                return;
            {
                std::lock_guard lock(mutex);
                reached.push_back(read);
            }
            gate.pass();
        };
        answerAtOnce(data, read, std::move(answer));
    }
    // The company's answer to `read`, given at once.
    static void answerAtOnce(ReportBooks &data, const std::string &read,
                             std::optional<ScriptedReply> answer = {}) {
        const std::string method = read.substr(0, read.find(' '));
        data.reply(method + " " + stockBase + read.substr(method.size() + 1),
                   answer ? std::move(*answer) : answerTo(read));
    }
    // Waits until `count` requests are at the gate together; false when fewer came.
    bool together(int count) {
        testing_support::spinUntil([&] { return gate.held() >= count; }, 5000);
        return gate.held() == count;
    }
    std::vector<std::string> reachedSorted() {
        std::lock_guard lock(mutex);
        std::vector<std::string> sorted = reached;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    void open() {
        isShut = false;
        gate.open();
    }

private:
    static ScriptedReply answerTo(const std::string &read) {
        if (read == "GET /stores")
            return ScriptedReply::json(
                200, R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store",)"
                     R"("branchId":"b1","isActive":true}])");
        if (read == "GET /item-lists")
            return ScriptedReply::json(200, R"([{"id":"u1","kind":"unit","name":"حبة"}])");
        if (read == "GET /default-accounts" || read == "GET /button-pages")
            return ScriptedReply::json(200, "[]");
        if (read.size() > 12 && read.compare(read.size() - 12, 12, "/next-number") == 0)
            return ScriptedReply::json(200, "8");
        if (read == "GET /cheques")
            return ScriptedReply::json(200, R"({"totalCount":0,"totalAmount":"0","items":[]})");
        return ScriptedReply::error(404, "notFound");
    }

    std::atomic<bool> isShut{true};
    std::mutex mutex;
    std::vector<std::string> reached;
};

std::vector<std::string> sorted(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The requests below the company, as "METHOD path", without their queries.
std::vector<std::string> sentPaths(const ReportBooks &data) {
    std::vector<std::string> paths;
    for (const RecordedRequest &request : data.server.requests())
        if (request.path.rfind(stockBase, 0) == 0)
            paths.push_back(request.method + " " + request.path.substr(stockBase.size()));
    return sorted(paths);
}

const std::string stores = "GET /stores";
const std::string lists = "GET /item-lists";
const std::string links = "GET /default-accounts";
const std::string invoiceStep = "GET /invoices/step";
const std::string invoiceNumber = "GET /invoices/next-number";
const std::string buttons = "GET /button-pages";
const std::string orderStep = "GET /orders/step";
const std::string orderNumber = "GET /orders/next-number";
const std::string voucherStep = "GET /stock/vouchers/step";
const std::string voucherNumber = "GET /stock/vouchers/next-number";
const std::string treasuryStep = "GET /vouchers/step";
const std::string treasuryNumber = "GET /vouchers/next-number";
const std::string bankNames = "GET /account-lists";
const std::string operationStep = "GET /cheque-operations/step";
const std::string operationNumber = "GET /cheque-operations/next-number";
const std::string cheques = "GET /cheques";

// Awaits the opening and lets what it made go: the server answers only the reads counted here.
template <class T> QCoro::Task<void> dropped(QCoro::Task<T> opening) {
    try {
        if constexpr (std::is_pointer_v<T>)
            delete co_await std::move(opening);
        else
            co_await std::move(opening);
    } catch (...) {
    }
}

ui::ScreenController *invoiceOf(const Books &books, S::InvoiceKind kind, bool quick = false) {
    return new ui::InvoiceController(books, kind, quick);
}
ui::ScreenController *voucherOf(const Books &books, S::VoucherKind kind) {
    return new ui::VoucherController(books, kind);
}
ui::ScreenController *operationOf(const Books &books, kit::ChequeWork work) {
    return new ui::ChequeOperationController(books, work);
}

} // namespace

class OpeningTogetherTest : public ::testing::Test {
protected:
    std::unique_ptr<HeldOpening> held;
    std::unique_ptr<StockBooks> company;

    // A company of its own for each case, the answers to `reads` held at its server's gate, shut, and those
    // to `answered` given at once.
    void freshCompany(const std::vector<std::string> &reads, const std::vector<std::string> &answered = {}) {
        closeGate();
        held = std::make_unique<HeldOpening>();
        ReportBooks::Setup setup = tradingCompany();
        setup.permissions += {u"treasury.vouchers"_s, u"treasury.cheques"_s};
        company = std::make_unique<StockBooks>(std::move(setup));
        for (const std::string &read : reads)
            held->hold(company->data, read);
        for (const std::string &read : answered)
            HeldOpening::answerAtOnce(company->data, read);
    }
    void closeGate() {
        if (held)
            held->open();
        company.reset();
        held.reset();
    }
    void TearDown() override { closeGate(); }
};

// Each kind of document opened new: the reads it sends before the first answer, then all its opening's
// reads once the server answers (the last document, none here, then the number a new one is proposed).
TEST_F(OpeningTogetherTest, ADocumentsOpeningSendsItsIndependentReadsTogether) {
    struct Case {
        const char *name;
        std::function<ui::ScreenController *(const Books &)> make;
        std::vector<std::string> together;      // at the server before any held answer
        std::vector<std::string> after;         // asked once those are answered
        std::vector<std::string> answered = {}; // answered at once, before those held
    };
    const QList<Case> cases = {
        {"sale",
         [](const Books &b) { return invoiceOf(b, S::InvoiceKind::sale); },
         {stores, lists, links, invoiceStep},
         {invoiceNumber}},
        {"sale return",
         [](const Books &b) { return invoiceOf(b, S::InvoiceKind::saleReturn); },
         {stores, lists, links, invoiceStep},
         {invoiceNumber}},
        {"purchase",
         [](const Books &b) { return invoiceOf(b, S::InvoiceKind::purchase); },
         {stores, lists, links, invoiceStep},
         {invoiceNumber}},
        {"counter",
         [](const Books &b) { return invoiceOf(b, S::InvoiceKind::sale, true); },
         {stores, lists, links, buttons, invoiceStep, invoiceStep},
         {invoiceNumber}},
        {"quotation",
         [](const Books &b) { return new ui::OrderController(b, S::OrderKind::quotation); },
         {stores, lists, orderStep},
         {orderNumber}},
        {"supplier order",
         [](const Books &b) { return new ui::OrderController(b, S::OrderKind::supplierOrder); },
         {stores, lists, orderStep},
         {orderNumber}},
        {"delivery",
         [](const Books &b) { return new ui::OrderController(b, S::OrderKind::delivery); },
         {stores, lists, orderStep},
         {orderNumber}},
        {"stock in",
         [](const Books &b) { return new ui::StockVoucherController(b, S::StockVoucherKind::_in); },
         {stores, lists, voucherStep},
         {voucherNumber}},
        {"transfer", newTransfer, {stores, lists, voucherStep}, {voucherNumber}},
        // The bank names a voucher offers are asked as it shows, beside its opening.
        {"receipt",
         [](const Books &b) { return voucherOf(b, S::VoucherKind::receipt); },
         {links, treasuryStep, bankNames},
         {treasuryNumber}},
        {"payment",
         [](const Books &b) { return voucherOf(b, S::VoucherKind::payment); },
         {links, treasuryStep, bankNames},
         {treasuryNumber}},
        // A new operation's number and the cheques it offers, of each state it takes, once none was found.
        {"deposit",
         [](const Books &b) { return operationOf(b, kit::ChequeWork::deposit); },
         {operationNumber, cheques},
         {},
         {operationStep}},
        {"cheque return",
         [](const Books &b) { return operationOf(b, kit::ChequeWork::_return); },
         {operationNumber, cheques, cheques, cheques},
         {},
         {operationStep}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> all = c.together;
        all.insert(all.end(), c.after.begin(), c.after.end());
        freshCompany(all, c.answered);
        all.insert(all.end(), c.answered.begin(), c.answered.end());
        ui::ScreenController *screen = c.make(company->data.books);
        company->shell.push(screen);
        showWindow(screen, {1280, 720});
        const bool together = held->together(int(c.together.size()));
        EXPECT_TRUE(together) << held->gate.held() << " of " << c.together.size()
                              << " at the server together";
        EXPECT_EQ(held->reachedSorted(), sorted(c.together));
        held->open();
        settleScreen(*screen);
        if (const auto *document = qobject_cast<ui::DocumentController *>(screen)) {
            EXPECT_TRUE(document->isLoaded);
        }
        // The number is asked once the new document stands, and its answer waited for by nothing.
        testing_support::spinUntil([&] { return sentPaths(company->data).size() >= all.size(); }, 5000);
        EXPECT_EQ(sentPaths(company->data), sorted(all));
        delete screen;
        settleEvents();
    }
}

// The openings made before their screen is built: a document by its id beside what its screen needs
// (the stores, a sheet's frame, the sections), and the stores and item lists a stock report offers.
TEST_F(OpeningTogetherTest, AnOpeningByIdAsksTheDocumentBesideWhatItsScreenNeeds) {
    struct Case {
        const char *name;
        std::function<QCoro::Task<void>(Books)> open;
        std::vector<std::string> together;
    };
    const QList<Case> cases = {
        {"production order",
         [](Books b) -> QCoro::Task<void> {
             return dropped(ui::ProductionController::opened(std::move(b), u"p1"_s));
         },
         {stores, "GET /productions/p1"}},
        {"material sheet",
         [](Books b) -> QCoro::Task<void> {
             return dropped(ui::MaterialSheetController::opened(std::move(b), u"m1"_s));
         },
         {"GET /material-sheets/frame", "GET /material-sheets/m1"}},
        {"employee",
         [](Books b) -> QCoro::Task<void> {
             return dropped(ui::EmployeeController::opened(std::move(b), u"e1"_s));
         },
         {"GET /employee-sections", "GET /employees/e1"}},
        {"stock report's choices",
         [](Books b) -> QCoro::Task<void> { return dropped(ui::readStockChoices(std::move(b))); },
         {stores, lists}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshCompany(c.together);
        ui_testing::Started<void> opening = start(c.open(company->data.books));
        const bool together = held->together(int(c.together.size()));
        EXPECT_TRUE(together) << held->gate.held() << " of " << c.together.size()
                              << " at the server together";
        EXPECT_EQ(held->reachedSorted(), sorted(c.together));
        held->open();
        testing_support::spinUntil([&] { return opening.done(); }, 5000);
        EXPECT_TRUE(opening.done());
        EXPECT_EQ(sentPaths(company->data), sorted(c.together));
    }
}

// An invoice report that offers stores and item lists asks both at once as it opens.
TEST_F(OpeningTogetherTest, AnInvoiceReportAsksItsStoresAndListsTogether) {
    const std::vector<std::string> together = {stores, lists};
    freshCompany(together);
    auto *screen = new ui::InvoiceReportController(company->data.books, S::InvoiceReport::items, {}, {});
    company->shell.push(screen);
    showWindow(screen, {1280, 720});
    const bool both = held->together(int(together.size()));
    EXPECT_TRUE(both) << held->gate.held() << " of " << together.size() << " at the server together";
    EXPECT_EQ(held->reachedSorted(), sorted(together));
    held->open();
    testing_support::spinUntil([&] { return !screen->stores.isEmpty() && !screen->lists.isEmpty(); }, 5000);
    EXPECT_FALSE(screen->stores.isEmpty());
    EXPECT_FALSE(screen->lists.isEmpty());
    delete screen;
    settleEvents();
}
