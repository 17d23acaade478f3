// Appending the 50th page of 100 entries to the audit log beside appending the 2nd, on the log screen in a
// shown window, the two logs side by side and a page appended to each in turn within every iteration
// (bench/Paired.h). Goal: the 50th page costs at most 2 times the 2nd: a page appends its rows and never
// rebuilds those shown.
#include "AccountingUI/admin/LogController.h"

#include "Paired.h"
#include "SignedIn.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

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

// A shown log whose own first load (of an empty log) and its users came and went.
std::unique_ptr<ShownLog> shownLog() {
    auto screen = std::make_unique<ShownLog>(
        bench::signedIn->books, kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false),
        QString());
    screen->resize(1240, 700);
    screen->QWidget::show();
    testing_support::spinUntil([&] { return !screen->isBusy && screen->person->count() > 0; }, 5000);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    return screen;
}

// The 2nd page appended to a log showing one and the 50th to one showing 49, in turn; each log is put back
// to its first pages before its turn, untimed.
void appendPage(benchmark::State &state) {
    const int shownPages[] = {1, 49};
    std::array<std::unique_ptr<ShownLog>, 2> screens;
    std::array<QList<S::AuditInfo>, 2> shown, next;
    for (int side = 0; side < 2; ++side) {
        screens[side] = shownLog();
        for (int p = 0; p < shownPages[side]; ++p)
            shown[side].append(pageOf(p));
        next[side] = pageOf(shownPages[side]);
    }
    bench::Paired paired;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            ShownLog &screen = *screens[side];
            screen.showPage(shown[side], false);
            QApplication::processEvents();
            paired.time(side, [&] {
                screen.showPage(next[side], true);
                QApplication::processEvents();
            });
        }
        paired.endIteration(state);
    }
    for (int side = 0; side < 2; ++side)
        if (screens[side]->entries.size() != (shownPages[side] + 1) * 100) {
            state.SkipWithError("the page was not appended");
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
    bench::putDefaults(argc, argv, {"--benchmark_repetitions=10"});
    return bench::runSignedIn(
        argc, argv, u"audit.view"_s,
        bench::pairedRatios("appendPage/manual_time", "2nd page", "50th page", "50th page / 2nd page"),
        testing_support::ScriptedReply::json(200, "[]"));
}
