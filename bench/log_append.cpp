// Appending the 50th page of 100 entries to the audit log beside appending the 2nd, on the log screen in a
// shown window. Goal: the 50th page costs at most 2 times the 2nd: a page appends its rows and never
// rebuilds those shown.
#include "AccountingUI/admin/LogController.h"

#include "SignedIn.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

QList<S::AuditInfo> pageOf(int number) {
    const QDateTime start(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);
    QList<S::AuditInfo> page;
    for (int i = 0; i < 100; ++i) {
        const qint64 id = 1'000'000 - qint64(number) * 100 - i;
        S::AuditInfo entry;
        entry.id = id;
        entry.at = start.addSecs(-id);
        entry.userName = u"Sam Carter"_s;
        entry.action = u"journal.posted"_s;
        entry.entityType = u"journal"_s;
        entry.entityId = u"j%1"_s.arg(id);
        entry.subject = u"Entry %1"_s.arg(id);
        entry.device = u"Office PC"_s;
        entry.address = u"10.0.0.1"_s;
        page.append(entry);
    }
    return page;
}

// The log screen with its page hand-over in reach, as its own loads call it.
struct ShownLog : ui::LogController {
    using LogController::LogController;
    using LogController::showPage;
};

void appendPage(benchmark::State &state, int shownPages) {
    ShownLog screen(bench::signedIn->books,
                    kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false), QString());
    screen.resize(1240, 700);
    screen.QWidget::show();
    // The screen's own first load (of an empty log) and its users come and go before the timing.
    testing_support::spinUntil([&] { return !screen.isBusy && screen.person->count() > 0; }, 5000);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    QList<S::AuditInfo> shown;
    for (int p = 0; p < shownPages; ++p)
        shown.append(pageOf(p));
    const QList<S::AuditInfo> next = pageOf(shownPages);
    for (auto _ : state) {
        state.PauseTiming();
        screen.showPage(shown, false);
        QApplication::processEvents();
        state.ResumeTiming();
        screen.showPage(next, true);
        QApplication::processEvents();
    }
    if (screen.entries.size() != (shownPages + 1) * 100)
        state.SkipWithError("the page was not appended");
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
    return bench::runSignedIn(argc, argv, u"audit.view"_s, "fiftiethPage", "secondPage",
                              "50th page / 2nd page", testing_support::ScriptedReply::json(200, "[]"));
}
