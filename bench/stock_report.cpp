// Showing a decoded stock report of 100,000 items in the items layout (the rows handed to the grid, the
// totals, the table painted) beside one of 1,000, on the report screen in a shown window. Goal: at most 1.5
// times the small report, since a cell is formatted only when the grid paints it.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Session.h"
#include "AccountingUI/stockreports/StockReportController.h"
#include "Ratio.h"
#include "support/Async.h"
#include "support/LoopbackServer.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

// Sign-in and the user; every other request is refused, which the screen takes quietly.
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
            return ScriptedReply::error(404, "notFound");
        });
        std::shared_ptr<kit::Session> session =
            testing_support::run(kit::Session::login(server.url(), u"sam"_s, u"secret"_s));
        S::WorkspaceInfo workspace;
        workspace.id = u"w1"_s;
        S::CompanyInfo company;
        company.id = u"c1"_s;
        company.baseCurrency = u"JOD"_s;
        company.permissions = {u"stock.view"_s, u"items.view"_s};
        books = std::make_shared<kit::CompanyBooks>(session, workspace, company, std::nullopt);
    }
};

Setup *current = nullptr;

S::StockReport reportOf(int count) {
    S::StockReport report;
    report.count = count;
    report.totalQuantity = u"123456.5"_s;
    report.totalValue = u"9876543.25"_s;
    report.rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        S::StockRow row;
        row.itemId = u"i%1"_s.arg(i);
        row.code = u"C-%1"_s.arg(10000 + i);
        row.name = u"مادة رقم %1"_s.arg(i);
        row.nameEn = u"Item %1"_s.arg(i);
        row.unit = u"حبة"_s;
        row.purchasePrice = u"2.125"_s;
        row.purchaseWithTax = u"2.465"_s;
        row.cost = u"2.2"_s;
        row.salePrice = u"3.5"_s;
        row.wholesalePrice = i % 3 ? u"3.1"_s : u"0"_s;
        row.taxPercent = u"16"_s;
        row.available = QString::number(i % 97);
        row.value = QString::number(i % 97 * 2) + u".2"_s;
        report.rows.append(std::move(row));
    }
    return report;
}

void showReport(benchmark::State &state, int count) {
    const S::StockReport report = reportOf(count);
    ui::StockReportController screen(current->books, S::StockLayout::items, kit::StockOptions(),
                                     current->books->reportFilter());
    screen.resize(1240, 640);
    screen.QWidget::show();
    QApplication::processEvents();
    for (auto _ : state) {
        screen.showReport(report);
        screen.table.table()->viewport()->repaint();
    }
}

void report100000(benchmark::State &state) {
    showReport(state, 100000);
}
void report1000(benchmark::State &state) {
    showReport(state, 1000);
}

BENCHMARK(report100000)->Unit(benchmark::kMillisecond);
BENCHMARK(report1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Setup setup;
    current = &setup;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("report100000", "report1000", "100,000 items / 1,000 items");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    current = nullptr;
}
