// Appending the 50th page of 100 invoices to a list showing 4,900 beside appending the 2nd page to a list
// showing 100, on the invoice list screen in a shown window: the check against the invoices loaded and the
// new grid rows. Goal: the 50th page costs at most 1.5 times the 2nd: a page is checked against a set kept
// of the loaded ids and appends its rows under those shown, never rebuilding them.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Session.h"
#include "AccountingUI/invoices/InvoiceListController.h"
#include "Main.h"
#include "support/Async.h"
#include "support/LoopbackServer.h"

#include <QApplication>

#include <benchmark/benchmark.h>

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

void appendPage(benchmark::State &state, int shownPages) {
    ui::InvoiceListController screen(current->books, S::InvoiceKind::sale, kit::InvoiceSearch());
    screen.resize(1240, 700);
    screen.QWidget::show();
    // The screen's own first load (with its stores) comes and goes before the timing.
    testing_support::spinUntil([&] { return !screen.isBusy && !screen.stores.isEmpty(); }, 5000);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const S::InvoicePage shown = pageOf(1, shownPages * 100);
    // The next page repeats the last invoice shown, as when one moved between two requests.
    const S::InvoicePage next = pageOf(shownPages * 100, 100);
    for (auto _ : state) {
        state.PauseTiming();
        screen.takeFirst(kit::InvoiceSearch(), ui::InvoiceListController::pageOf(shown));
        screen.showRows();
        QApplication::processEvents();
        state.ResumeTiming();
        screen.takeNext(ui::InvoiceListController::pageOf(next));
        screen.showRows();
        QApplication::processEvents();
    }
    if (screen.grid.rows.size() != shownPages * 100 + 99)
        state.SkipWithError("the page was not appended once");
}

void fiftiethPage(benchmark::State &state) {
    appendPage(state, 49);
}

void secondPage(benchmark::State &state) {
    appendPage(state, 1);
}

BENCHMARK(fiftiethPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(secondPage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Setup setup;
    current = &setup;
    const int status = bench::run(argc, argv, {{"fiftiethPage", "secondPage", "50th page / 2nd page"}});
    current = nullptr;
    return status;
}
