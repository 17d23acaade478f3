// The stock in list refreshed with its selected voucher on page 20 (2,000 vouchers read by scrolling)
// beside the same with it on page 1, at the loopback server answering 0.1 s late (a round trip to a server
// away from the desk), the two refreshed in turn within every iteration (bench/Paired.h): each refresh asks
// the server again and is done once the list has the voucher selected again. The server refuses a page of
// any size but the list's 100, as a server may. Goal: the refresh on page 20 costs at most 5 times the one
// on page 1: its 21 pages are asked several at once (as many as the network opens to one server), not in
// twenty-one round trips one after the other. The replies name their charset, so that the loopback server
// sends them as they are: it compresses a reply of the bare JSON type with brotli at its highest quality,
// about 40 ms a page of 100 vouchers here, which is the test server's cost, not the program's.
#include "AccountingUI/stock/StockVoucherListController.h"
#include "Main.h"
#include "Paired.h"
#include "SignedIn.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <string>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

constexpr int listed = 2'500;
constexpr int lateMs = 100;
constexpr int pageSize = 100;

std::string voucher(int n) {
    return R"({"id":"s)" + std::to_string(n) +
           R"(","kind":"in","status":"posted","date":"2026-03-05",)"
           R"("number":)" +
           std::to_string(n) +
           R"(,"storeId":"s1","party":{"id":"p1","code":"2.1","nameAr":"شركة الأمل","nameEn":"Amal Co"},)"
           R"("total":"1250.5","isConverted":false,"notes":"March goods","author":"Sam Carter"})";
}

int item(const std::string &query, const std::string &name) {
    for (std::size_t at = query.find(name + "="); at != std::string::npos;
         at = query.find(name + "=", at + 1))
        if (at == 0 || query[at - 1] == '&')
            return std::atoi(query.c_str() + at + name.size() + 1);
    return 0;
}

// The vouchers' pages as the server pages them, of the list's size only; one store.
testing_support::ScriptedReply answer(const testing_support::RecordedRequest &request) {
    using testing_support::ScriptedReply;
    if (request.path.ends_with("/stores"))
        return ScriptedReply::json(200, R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي",)"
                                        R"("nameEn":"Main store","branchId":"b1","isActive":true}])");
    if (!request.path.ends_with("/stock/vouchers"))
        return ScriptedReply::error(404, "notFound");
    const int size = item(request.query, "pageSize");
    if (size != pageSize)
        return testing_support::ScriptedReply::error(400, "badRequest");
    const int first = (std::max(item(request.query, "page"), 1) - 1) * size;
    std::string records;
    for (int at = first; at < std::min(first + size, listed); ++at)
        records += (records.empty() ? "" : ",") + voucher(at + 1);
    ScriptedReply page =
        ScriptedReply::json(200, R"({"totalCount":)" + std::to_string(listed) +
                                     R"(,"totalAmount":"3126250","items":[)" + records + "]}");
    page.contentType = "application/json; charset=utf-8";
    return page;
}

// Runs the window's events until `done`, sleeping between them (a timer wakes the loop to look again).
bool waitFor(const std::function<bool()> &done) {
    QDeadlineTimer deadline(30000);
    QTimer wake;
    wake.start(5);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// A stock in list in a shown window, scrolled through `pages` pages, the voucher on row `row` selected.
struct List {
    List(int pages, int row) : screen(bench::signedIn->books, S::StockVoucherKind::_in, {}), row(row) {
        screen.resize(1240, 700);
        screen.QWidget::show();
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                screen.endReached();
            if (!waitFor([&] { return !screen.isBusy && screen.grid.rows.size() == page * pageSize; }))
                return;
        }
        screen.grid.reveal(row);
        QApplication::processEvents();
    }
    QString wanted() const { return u"s%1"_s.arg(row + 1); }
    bool chosen() {
        return !screen.isBusy && screen.grid.selectedRow() == row && screen.grid.recordKey &&
               screen.grid.recordKey(row) == wanted();
    }
    // F5: the list read again, done once the voucher is selected again.
    bool refresh() {
        for (const std::optional<ui::Command> &command : screen.commands())
            if (command && command->id == u"refresh"_s) {
                QCoro::Task<void> running = command->run();
                return waitFor([&] { return running.isReady() && chosen(); });
            }
        return false;
    }
    ui::StockVoucherListController screen;
    const int row;
};

void refreshList(benchmark::State &state) {
    bench::signedIn->server.setHandler(answer);
    bench::signedIn->server.answerLate(lateMs);
    List lists[] = {List(1, 50), List(20, 1950)};
    for (List &list : lists)
        if (!list.chosen()) {
            state.SkipWithError("the list did not open on its voucher");
            return;
        }
    bench::Paired sides;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            bool found = false;
            sides.time(side, [&] { found = lists[side].refresh(); });
            if (!found) {
                state.SkipWithError("the refresh did not come back on the voucher");
                return;
            }
        }
        sides.endIteration(state);
    }
    sides.report(state, "page 1", "page 20");
}

BENCHMARK(refreshList)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("least", bench::least);

} // namespace

int main(int argc, char **argv) {
    bench::putDefaults(argc, argv, {"--benchmark_repetitions=9", "--benchmark_min_time=0.2"});
    return bench::runSignedIn(
        argc, argv, u"stock.view"_s,
        bench::pairedRatios("refreshList/manual_time", "page 1", "page 20", "page 20 / page 1"));
}
