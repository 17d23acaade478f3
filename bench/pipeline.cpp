// One request through the whole chain of a signed-in session (Device, Login, ErrorMiddleware, the network
// transport, then decoding the invoice), beside a plain QNetworkAccessManager request for the same bytes
// from the same loopback server. Each side waits in the event loop until its request ends, and no longer;
// the CPU column is the main thread's, what the request costs the window's thread, and `process_cpu` all
// the process's threads' (the loopback server's included). Goal: the chain costs at most 1.1 times the
// plain request, in time and in main-thread CPU.
#include "AccountingKit/Session.h"
#include "Main.h"
#include "core/CodingMemory.h"
#include "invoices/Operations.h"
#include "support/Async.h"
#include "support/LoopbackServer.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcoro/qcoronetworkreply.h>

#include <benchmark/benchmark.h>

#include <ctime>

namespace S = Components::Schemas;
namespace Ops = Operations;

namespace {

const std::string invoiceJson =
    R"({"id":"i7","version":4,"kind":"sale","status":"posted","date":"2024-03-05","number":17,)"
    R"("storeId":"st1","paymentMode":"cash","cashAmount":"0","change":"0","area":"local",)"
    R"("taxTreatment":"taxed","pricesIncludeTax":false,"isWholesale":false,"rememberPrices":true,)"
    R"("total":"25.00","lineDiscounts":"0","discount":"0","discountIsPercent":false,"discountAmount":"0",)"
    R"("net":"25.00","tax":"3.75","grandTotal":"28.75","author":"sam","createdAt":"2024-03-05T09:00:00.000Z",)"
    R"("lines":[{"itemId":"it1","code":"1001","name":"Tea","quantity":"2","bonus":"0","price":"12.50",)"
    R"("discount":"0","discountIsPercent":false,"discountAmount":"0","taxPercent":"15","total":"25.00",)"
    R"("net":"25.00","tax":"3.75"}],"expenses":[]})";
const QString invoicePath = QStringLiteral("/api/v1/workspaces/w1/companies/c1/invoices/i7");

const std::string meJson = R"({"id":"u1","username":"sam","displayName":"Sam Carter","language":"ar",)"
                           R"("isPlatformAdmin":false,"workspaces":[]})";

// The loopback server: sign-in hands out one token for the whole run, then the invoice for any request.
struct Setup {
    testing_support::LoopbackServer server;
    std::shared_ptr<kit::Session> session;
    QNetworkAccessManager manager;

    Setup() {
        using testing_support::ScriptedReply;
        server.setHandler([](const testing_support::RecordedRequest &request) {
            if (request.path == "/api/v1/auth/login")
                return ScriptedReply::json(
                    200, R"({"accessToken":"t1","expiresAt":"2999-01-01T00:00:00Z","refreshToken":"r1"})");
            if (request.header("Authorization") != std::string("Bearer t1"))
                return ScriptedReply::error(401, "auth.sessionExpired");
            if (request.path == invoicePath.toStdString())
                return ScriptedReply::json(200, invoiceJson);
            return ScriptedReply::json(200, meJson);
        });
        session = testing_support::run(
            kit::Session::login(server.url(), QStringLiteral("sam"), QStringLiteral("secret")));
    }
};

Setup *current = nullptr; // made in main, after the application object and gone before it

Setup &setup() {
    return *current;
}

QCoro::Task<S::InvoiceView> throughTheChain(api::Client client) {
    Ops::GetInvoice::Input input{.path = {QStringLiteral("w1"), QStringLiteral("c1"), QStringLiteral("i7")}};
    const Ops::GetInvoice::Output output = co_await client.getInvoice(std::move(input));
    co_return output.ok().body.json;
}

QCoro::Task<QByteArray> plainRequest(QNetworkAccessManager *manager, QUrl url) {
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Authorization", "Bearer t1");
    request.setTransferTimeout(60000);
    QNetworkReply *reply = manager->get(request);
    co_await qCoro(reply).waitForFinished();
    QByteArray body = reply->readAll();
    reply->deleteLater();
    co_return body;
}

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The whole process's CPU time over the timed loop, a request's share of it.
struct ProcessCpu {
    benchmark::State &state;
    double start = processCpuSeconds();
    ~ProcessCpu() {
        state.counters["process_cpu"] =
            benchmark::Counter(processCpuSeconds() - start, benchmark::Counter::kAvgIterations);
    }
};

void chain(benchmark::State &state) {
    Setup &s = setup();
    const ProcessCpu cpu{state};
    for (auto _ : state) {
        S::InvoiceView invoice = testing_support::run(throughTheChain(s.session->client));
        benchmark::DoNotOptimize(invoice);
    }
    s.server.clear();
}

void plain(benchmark::State &state) {
    Setup &s = setup();
    QUrl url = s.server.url();
    url.setPath(invoicePath);
    const ProcessCpu cpu{state};
    for (auto _ : state) {
        QByteArray body = testing_support::run(plainRequest(&s.manager, url));
        if (body.size() != qsizetype(invoiceJson.size()))
            state.SkipWithError("unexpected reply");
        benchmark::DoNotOptimize(body);
    }
    s.server.clear();
}

BENCHMARK(plain)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(chain)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

int main(int argc, char **argv) {
    api::keepReplyMemory(); // as the program starts
    QCoreApplication app(argc, argv);
    Setup s;
    current = &s;
    // Iterations are counted by real time: the main thread's CPU is a small part of a request's.
    const int status = bench::run(
        argc, argv,
        {{"chain/real_time", "plain/real_time", "session chain / plain request"},
         {"chain/real_time", "plain/real_time", "session chain / plain request (main-thread CPU)", true}});
    current = nullptr;
    return status;
}
