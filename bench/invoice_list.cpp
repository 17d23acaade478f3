// Appending the 50th page of 100 invoices to a list showing 4,900 beside appending the 2nd page to a list
// showing 100, on the invoice list screen in a shown window: the check against the invoices loaded and the
// new grid rows; the two lists are shown side by side and each iteration appends a page to each, in turn
// (bench/Paired.h). Goal: the 50th page costs at most 1.5 times the 2nd: a page is checked against a set kept
// of the loaded ids and appends its rows under those shown, never rebuilding them.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Session.h"
#include "AccountingUI/invoices/InvoiceListController.h"
#include "Main.h"
#include "Paired.h"
#include "support/Async.h"
#include "support/LoopbackServer.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

struct Setup {
    testing_support::LoopbackServer server;
    std::shared_ptr<kit::CompanyBooks> books;

    Setup() {
        using testing_support::ScriptedReply;
        server.setHandler([](const testing_support::RecordedRequest &request) {
            if (request.path == "/api/v1/auth/login")
                return ScriptedReply::json(
                    200, R"({"accessToken":"t1","expiresAt":"2999-01-01T00:00:00Z","refreshToken":"r1"})");
            if (request.path == "/api/v1/auth/me")
                return ScriptedReply::json(200,
                                           R"({"id":"u1","username":"sam","displayName":"Sam Carter",)"
                                           R"("language":"ar","isPlatformAdmin":false,"workspaces":[]})");
            if (request.path.ends_with("/stores"))
                return ScriptedReply::json(200, R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي",)"
                                                R"("nameEn":"Main store","branchId":"b1","isActive":true}])");
            // The screen's own first load finds no invoices.
            return ScriptedReply::json(200,
                                       R"({"totalCount":0,"net":"0","tax":"0","grandTotal":"0","items":[]})");
        });
        std::shared_ptr<kit::Session> session =
            testing_support::run(kit::Session::login(server.url(), u"sam"_s, u"secret"_s));
        S::WorkspaceInfo workspace;
        workspace.id = u"w1"_s;
        S::CompanyInfo company;
        company.id = u"c1"_s;
        company.baseCurrency = u"JOD"_s;
        books = std::make_shared<kit::CompanyBooks>(session, workspace, company, std::nullopt);
    }
};

Setup *current = nullptr;

// Invoices numbered from `first`, as a page of the server would bring them.
S::InvoicePage pageOf(int first, int count) {
    S::InvoicePage page;
    page.totalCount = 10'000;
    page.grandTotal = u"1234567.5"_s;
    for (int n = first; n < first + count; ++n) {
        S::InvoiceSummary invoice;
        invoice.id = u"inv-%1"_s.arg(n);
        invoice.kind = S::InvoiceKind::sale;
        invoice.status = S::InvoiceStatus::posted;
        invoice.date = u"2026-03-15"_s;
        invoice.number = n;
        invoice.reference = u"PO-%1"_s.arg(n);
        invoice.storeId = u"s1"_s;
        invoice.paymentMode = S::PaymentMode::cash;
        invoice.party = S::AccountName{u"a21"_s, u"2.1"_s, u"الموردون"_s, u"Suppliers"_s};
        invoice.total = u"100"_s;
        invoice.discountAmount = u"5"_s;
        invoice.net = u"95"_s;
        invoice.tax = u"15.2"_s;
        invoice.grandTotal = u"110.2"_s;
        invoice.notes = u"March goods"_s;
        invoice.author = u"Sam Carter"_s;
        page.items.append(invoice);
    }
    return page;
}

// A shown list of sales whose own first load (with its stores) came and went.
std::unique_ptr<ui::InvoiceListController> shownList() {
    auto screen = std::make_unique<ui::InvoiceListController>(current->books, S::InvoiceKind::sale,
                                                              kit::InvoiceSearch());
    screen->resize(1240, 700);
    screen->QWidget::show();
    testing_support::spinUntil([&] { return !screen->isBusy && !screen->stores.isEmpty(); }, 5000);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    return screen;
}

// The 2nd page appended to a list showing 100 and the 50th to one showing 4,900, in turn; each list is put
// back to its first pages before its turn, untimed.
void appendPage(benchmark::State &state) {
    const int shownPages[] = {1, 49};
    std::array<std::unique_ptr<ui::InvoiceListController>, 2> screens;
    std::array<S::InvoicePage, 2> shown, next;
    for (int side = 0; side < 2; ++side) {
        screens[side] = shownList();
        shown[side] = pageOf(1, shownPages[side] * 100);
        // The next page repeats the last invoice shown, as when one moved between two requests.
        next[side] = pageOf(shownPages[side] * 100, 100);
    }
    bench::Paired paired;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            ui::InvoiceListController &screen = *screens[side];
            screen.takeFirst(kit::InvoiceSearch(), ui::InvoiceListController::pageOf(shown[side]));
            screen.showRows();
            QApplication::processEvents();
            paired.time(side, [&] {
                screen.takeNext(ui::InvoiceListController::pageOf(next[side]));
                screen.showRows();
                QApplication::processEvents();
            });
        }
        paired.endIteration(state);
    }
    for (int side = 0; side < 2; ++side)
        if (screens[side]->grid.rows.size() != shownPages[side] * 100 + 99) {
            state.SkipWithError("the page was not appended once");
            return;
        }
    paired.report(state, "2nd page", "50th page");
}

BENCHMARK(appendPage)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("least", bench::least);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Setup setup;
    current = &setup;
    bench::putDefaults(argc, argv, {"--benchmark_repetitions=10"});
    const int status = bench::run(
        argc, argv,
        bench::pairedRatios("appendPage/manual_time", "2nd page", "50th page", "50th page / 2nd page"));
    current = nullptr;
    return status;
}
