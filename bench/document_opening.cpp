// A document's opening against a server that answers every request late (100 ms, each on its own
// connection, the others answered meanwhile): a new sale, the counter, a quotation, a stock voucher, a
// receipt, a payment, a deposit and a cheque return, the company holding none of the kind yet, so that each
// opens a new document and is proposed its number (a cheque operation also reads the cheques it offers);
// and a further sale and a further receipt, which open on the last one saved and ask no number. Each
// iteration times one read of the same server alone, then the opening, in turn (Paired.h): the ratio is
// the round trips the opening takes to show its document. "reads" counts the requests an opening made
// (for the further sale, with the quantity at hand of its line's item, which needs the sale and is read
// once it shows). An opening that does not end, or that reads nothing, stops the case with an error.
// Goal: the reads an opening can make together go together: two round trips for a new document (the
// opening's, then its number), one for a further sale or receipt, whatever the reads.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Session.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/framework/keys/OpeningInput.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "Main.h"
#include "Paired.h"
#include "support/Async.h"
#include "support/LoopbackServer.h"

#include <QApplication>
#include <QDeadlineTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

constexpr int lateMs = 100;
const std::string base = "/api/v1/workspaces/w1/companies/c1";

// Whether the server holds a saved sale and receipt, the last ones a further sale or receipt opens on.
std::atomic<bool> holdsSaved = false;

const char *savedSale =
    R"({"id":"v1","version":1,"kind":"sale","status":"posted","date":"2026-03-15","number":7,)"
    R"("storeId":"s1","paymentMode":"cash","cashAmount":"10","change":"0","area":"local",)"
    R"("taxTreatment":"taxed","pricesIncludeTax":false,"isWholesale":false,"rememberPrices":false,)"
    R"("total":"10","lineDiscounts":"0","discount":"0","discountIsPercent":false,"discountAmount":"0",)"
    R"("net":"10","tax":"0","grandTotal":"10","author":"Sam Carter","createdAt":"2026-03-15T08:30:00Z",)"
    R"("lines":[{"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails","unit":"حبة","quantity":"5",)"
    R"("bonus":"0","price":"2","discount":"0","discountIsPercent":false,"discountAmount":"0",)"
    R"("taxPercent":"0","total":"10","net":"10","tax":"0","unitCost":"2"}],"expenses":[]})";

const char *savedReceipt =
    R"({"id":"r1","version":1,"kind":"receipt","status":"posted","date":"2026-03-15","number":7,)"
    R"("branchId":"b1","party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co"},)"
    R"("total":"100","cashAmount":"100","cashAccount":{"id":"a11","code":"1.1","nameAr":"الصندوق",)"
    R"("nameEn":"Cash"},"otherAmount":"0","chequesAmount":"0","author":"Sam Carter",)"
    R"("createdAt":"2026-03-15T08:00:00Z","cheques":[],"lines":[],"commissionPercent":"0",)"
    R"("commission":"0","isCommissionTyped":false})";

ScriptedReply answerTo(const RecordedRequest &request) {
    if (request.path == "/api/v1/auth/login")
        return ScriptedReply::json(
            200, R"({"accessToken":"t1","expiresAt":"2999-01-01T00:00:00Z","refreshToken":"r1"})");
    if (request.path == "/api/v1/auth/me")
        return ScriptedReply::json(200, R"({"id":"u1","username":"sam","displayName":"Sam Carter",)"
                                        R"("language":"ar","isPlatformAdmin":false,"workspaces":[]})");
    const std::string below = request.path.rfind(base, 0) == 0 ? request.path.substr(base.size()) : "";
    if (below == "/stores")
        return ScriptedReply::json(
            200, R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store",)"
                 R"("branchId":"b1","isActive":true}])");
    if (below == "/item-lists")
        return ScriptedReply::json(200, R"([{"id":"u1","kind":"unit","name":"حبة"}])");
    if (below == "/default-accounts" || below == "/button-pages")
        return ScriptedReply::json(200, "[]");
    if (below == "/invoices/item/i1")
        return ScriptedReply::json(
            200, R"({"price":"2","available":"50","discount":"0","discountIsPercent":true,"offers":[]})");
    if (below == "/invoices/step" && holdsSaved && request.query.find("held") == std::string::npos)
        return ScriptedReply::json(200, savedSale);
    if (below == "/vouchers/step" && holdsSaved)
        return ScriptedReply::json(200, savedReceipt);
    if (below == "/cheques")
        return ScriptedReply::json(200, R"({"totalCount":0,"totalAmount":"0","items":[]})");
    if (below.size() > 12 && below.compare(below.size() - 12, 12, "/next-number") == 0)
        return ScriptedReply::json(200, "8");
    return ScriptedReply::error(404, "notFound");
}

struct Company {
    testing_support::LoopbackServer server;
    std::shared_ptr<kit::CompanyBooks> books;

    Company() {
        server.setHandler(answerTo);
        std::shared_ptr<kit::Session> session = testing_support::run(
            kit::Session::login(server.url(), QStringLiteral("sam"), QStringLiteral("secret")));
        S::WorkspaceInfo workspace;
        workspace.id = u"w1"_s;
        S::CompanyInfo company;
        company.id = u"c1"_s;
        company.baseCurrency = u"JOD"_s;
        company.permissions = {u"sales.manage"_s, u"stock.manage"_s, u"treasury.vouchers"_s,
                               u"treasury.cheques"_s};
        books = std::make_shared<kit::CompanyBooks>(session, workspace, company, std::nullopt);
        server.answerLate(lateMs);
    }
};

Company *company = nullptr;

using Make = std::function<ui::ScreenController *(const std::shared_ptr<kit::CompanyBooks> &)>;
// Whether the screen shows what its opening ends on.
using Shown = std::function<bool(const ui::ScreenController &, bool further)>;

// One read alone: the round trip of the late server.
bool oneRead() {
    try {
        testing_support::run(company->books->stores());
        return true;
    } catch (...) {
    }
    return false;
}

const auto *invoiceOf(const ui::ScreenController &screen) {
    return qobject_cast<const ui::InvoiceController *>(&screen);
}

// Waits until `done` holds of the screen, its opening and what it waits for ended; false when it does not
// within ten seconds.
bool waitFor(const ui::ScreenController &screen, const std::function<bool()> &done) {
    QDeadlineTimer deadline(10000);
    const auto ended = [&] {
        return !screen.isBusy && !ui::isOpening(screen) && !ui::InputGate::keeps(screen) && done();
    };
    while (!ended() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return ended();
}

void opening(benchmark::State &state, const Make &make, const Shown &shown, bool further) {
    holdsSaved = further;
    bench::Paired sides;
    size_t reads = 0;
    for (auto _ : state) {
        bool read = false;
        bool opened = false;
        sides.time(0, [&] { read = oneRead(); });
        const size_t before = company->server.requestCount();
        std::unique_ptr<ui::ScreenController> screen;
        // Opened once it shows its document: a new one with its number proposed, or the last one saved.
        sides.time(1, [&] {
            screen.reset(make(company->books));
            screen->resize(1280, 720);
            screen->QWidget::show();
            opened = waitFor(*screen, [&] { return shown(*screen, further); });
        });
        // Untimed: the quantity at hand of the shown sale's item, which needs the sale, read too.
        if (opened && further && invoiceOf(*screen))
            opened = waitFor(*screen, [&] { return invoiceOf(*screen)->there.contains(u"i1"_s); });
        const size_t made = company->server.requestCount() - before;
        screen.reset();
        if (!read || !opened || made == 0) {
            state.SkipWithError(read ? "the opening did not end with its document shown"
                                     : "the server's one read failed");
            return;
        }
        reads += made;
        sides.endIteration(state);
    }
    sides.report(state, "one read", "opening");
    state.counters["reads"] = double(reads) / double(state.iterations());
}

// A new document with its number proposed, or the last one saved.
template <class Screen> bool shows(const ui::ScreenController &screen, bool further) {
    const auto *own = qobject_cast<const Screen *>(&screen);
    if constexpr (std::is_base_of_v<ui::DocumentController, Screen>)
        if (!own->isLoaded)
            return false;
    return further ? own->saved.has_value() : own->suggested.has_value();
}

ui::ScreenController *sale(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::InvoiceController(books, S::InvoiceKind::sale, false);
}
ui::ScreenController *counter(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::InvoiceController(books, S::InvoiceKind::sale, true);
}
ui::ScreenController *quotation(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::OrderController(books, S::OrderKind::quotation);
}
ui::ScreenController *stockIn(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::StockVoucherController(books, S::StockVoucherKind::_in);
}
ui::ScreenController *receipt(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::VoucherController(books, S::VoucherKind::receipt);
}
ui::ScreenController *payment(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::VoucherController(books, S::VoucherKind::payment);
}
ui::ScreenController *deposit(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::ChequeOperationController(books, kit::ChequeWork::deposit);
}
ui::ScreenController *chequeReturn(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::ChequeOperationController(books, kit::ChequeWork::_return);
}

const struct {
    const char *name;
    ui::ScreenController *(*make)(const std::shared_ptr<kit::CompanyBooks> &);
    bool (*shown)(const ui::ScreenController &, bool);
    bool further;
} kinds[] = {{"sale", sale, shows<ui::InvoiceController>, false},
             {"furtherSale", sale, shows<ui::InvoiceController>, true},
             {"counter", counter, shows<ui::InvoiceController>, false},
             {"quotation", quotation, shows<ui::OrderController>, false},
             {"stockIn", stockIn, shows<ui::StockVoucherController>, false},
             {"receipt", receipt, shows<ui::VoucherController>, false},
             {"furtherReceipt", receipt, shows<ui::VoucherController>, true},
             {"payment", payment, shows<ui::VoucherController>, false},
             {"deposit", deposit, shows<ui::ChequeOperationController>, false},
             {"chequeReturn", chequeReturn, shows<ui::ChequeOperationController>, false}};

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> defaults = {"--benchmark_repetitions=5"};
    bench::putDefaults(argc, argv, defaults);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Company made;
    company = &made;
    std::vector<RatioReporter::Ratio> ratios;
    for (const auto &kind : kinds) {
        const std::string name = std::string("opening/") + kind.name;
        benchmark::RegisterBenchmark(name.c_str(), opening, Make(kind.make), Shown(kind.shown), kind.further)
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        const std::string run = name + "/iterations:5/manual_time";
        ratios.push_back(
            {"ratio", {}, std::string(kind.name) + ": round trips an opening takes", false, {}, {}, run});
        ratios.push_back(
            {"reads", {}, std::string(kind.name) + ": reads an opening makes", false, {}, {}, run});
    }
    const int status = bench::run(argc, argv, std::move(ratios));
    company = nullptr;
    return status;
}
