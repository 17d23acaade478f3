// A live language switch in the real shell: the application shell with the books of a signed-in user over
// the loopback server, in the program's style and palette, real screens of ten kinds (journal and voucher
// entries, an invoice, a stock voucher, a quotation, a cheque deposit, the chart of accounts, an item card,
// the offers and the trial balance) in 10 and in 170 tabs, the last one in view, switched as the menu entry
// switches and run until the window has nothing left to do. Goal: the switch with 170 tabs at most 2 times
// the one with 10. The same for a switch of the appearance, light to dark and back, as the settings
// window makes it ("appearance, the tab in view ..."): what is timed is the window and the tab in view; the
// 169 tabs out of view take the new palette when they are next shown, as they take the new language, and
// that first showing is not timed. Beside them, as counters: the requests the server sees while a
// switch is made with an empty tab in view (the screens of every other tab are out of view: goal 0), and what
// 0, 20 and 80 switches over 170 tabs leave once the tabs are closed and the event loop went idle (goal:
// within 16 MB of before, and no more after 80 switches than after 20).
//
// The memory figure that counts is the growth of the anonymous resident pages (RssAnon,
// `anon_growth_MB`): they are the process's own, what a user's machine loses to it. The file pages
// (RssFile, `file_growth_MB`: the program's and Qt's code and data read in as new kinds of screens are first
// made, fonts and catalogues mapped) are shared with their files and are the first the kernel drops when
// memory runs short. The "before" is taken once one screen of each kind was made in both languages and
// closed, when that code is read in and Qt's caches made once (fonts of both scripts, icons, the catalogue)
// are filled; `first_kinds_anon_MB` and `first_kinds_file_MB` say what that first round cost. Beside them,
// what the allocator holds for live blocks (mallinfo2, `heap_growth_MB`): the resident growth above it is
// pages kept by live blocks among freed ones, which the allocator cannot give back. The loopback server's
// record of the requests it answered is the benchmark's own and is emptied before each figure. Every other
// request is refused, which the screens take quietly, so that each screen asks again whatever it was
// refused before: the worst case for a switch that makes them again. Each memory case runs in a process
// of its own, started for it (bench/Child.h).
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "Child.h"
#include "Memory.h"
#include "Paired.h"
#include "ShellTabs.h"
#include "SignedIn.h"
#include "core/CodingMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmapCache>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

using K = ui::ScreenKind;
using bench::kinds;
using bench::settle;
using bench::Shell;

// The tabs of the two sides of a switch's ratio.
constexpr int tabCounts[] = {10, 170};

void switchLanguage() {
    ui::useLanguage(kit::Texts::shared().language().other());
}

// Light to dark or back, as the settings window switches it.
void switchAppearance() {
    ui::applyAppearance(!ui::isDarkAppearance());
}

// The processor time of the calling thread, in seconds.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A switch as the window lives it: the switch, the window painted, then what it posted (layouts, deferred
// deletes, what follows the appearance) run; the replies of a screen made again come after, untimed.
// Its real and processor time, in seconds.
std::pair<double, double> timedSwitch(ui::AppController &app, void (*change)()) {
    const double cpu = threadSeconds();
    QElapsedTimer clock;
    clock.start();
    change();
    app.main->repaint();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    return {double(clock.nsecsElapsed()) / 1e9, threadSeconds() - cpu};
}

// A switch changes the whole application, so that two shells in one process would each pay for the
// other's tabs: each side of a pair is a process of its own (this program started again with
// `--serve-switches N`), both kept for the program's run and switched in turn, a line each.
class SwitchSides {
public:
    static SwitchSides &shared() {
        static SwitchSides sides;
        return sides;
    }
    bool ready() const { return opened; }
    // Why not, when not.
    const std::string &failure() const { return why; }
    // One switch of `side` by `command` ("language", "appearance"), timed in its process; false when it
    // did not answer with its times.
    bool turn(int side, const std::string &command, double &real, double &cpu) {
        std::string line;
        return children[side]->send(command) && children[side]->readLine(line) &&
               std::sscanf(line.c_str(), "%lf %lf", &real, &cpu) == 2;
    }
    // Back in Arabic and light, untimed.
    bool reset() {
        std::string line;
        for (auto &child : children)
            if (!child->send("reset") || !child->readLine(line) || line != "done")
                return false;
        return true;
    }

private:
    SwitchSides() {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        for (int side = 0; side < 2; ++side)
            children[side] = std::make_unique<bench::Child>(
                self, std::vector<std::string>{"--serve-switches", std::to_string(tabCounts[side])}, true);
        // Both open their tabs at once; each says how many it holds.
        opened = true;
        for (int side = 0; side < 2; ++side) {
            std::string line;
            if (!children[side]->readLine(line) || line != "ready " + std::to_string(tabCounts[side])) {
                opened = false;
                why = std::to_string(tabCounts[side]) +
                      " tabs: " + (line.empty() ? "the screens did not open" : line);
            }
        }
    }
    ~SwitchSides() {
        for (auto &child : children)
            if (child->send("quit"))
                child->wait();
    }

    std::unique_ptr<bench::Child> children[2];
    bool opened = false;
    std::string why;
};

// 10 tabs and 170 switched by `command`, one switch of each in turn within every iteration.
void pairedSwitches(benchmark::State &state, const std::string &command) {
    SwitchSides &sides = SwitchSides::shared();
    if (!sides.ready()) {
        state.SkipWithError(sides.failure().c_str());
        return;
    }
    bench::Paired paired;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            double real = 0, cpu = 0;
            if (!sides.turn(side, command, real, cpu)) {
                state.SkipWithError("a shell did not switch");
                return;
            }
            paired.add(side, real, cpu);
        }
        paired.endIteration(state);
    }
    if (!sides.reset()) {
        state.SkipWithError("a shell did not switch back");
        return;
    }
    paired.report(state, "10 tabs", "170 tabs");
}

void languageSwitch(benchmark::State &state) {
    pairedSwitches(state, "language");
}

// The same tabs switched from light to dark and back, the last tab in view. What is timed is the switch of
// the window and the tab in view: the tabs out of view take the new appearance when next shown, untimed.
void appearanceSwitch(benchmark::State &state) {
    pairedSwitches(state, "appearance");
}

// The requests a switch sends for the tabs out of view: a new empty tab is in view, so every request
// the switch brings beyond those of a shell holding that tab alone (its start page reads the cheques
// falling due) is a hidden tab's.
size_t switchRequests(int switches) {
    size_t asked = 0;
    for (int i = 0; i < switches; ++i) {
        const size_t before = bench::signedIn->server.requestCount();
        switchLanguage();
        settle();
        asked += bench::signedIn->server.requestCount() - before;
    }
    ui::useLanguage(kit::Language::ar);
    settle();
    return asked;
}

void hiddenRequests(benchmark::State &state) {
    const int switches = 4;
    size_t alone = 0, asked = 0;
    for (auto _ : state) {
        {
            Shell shell;
            alone = switchRequests(switches);
        }
        Shell shell;
        if (!shell.open(170)) {
            state.SkipWithError("the screens did not open");
            return;
        }
        shell.app->newOwnTab();
        settle();
        asked = switchRequests(switches);
    }
    state.counters["requests"] = double(asked) - double(alone);
    state.counters["tab_in_view_requests"] = double(alone);
    if (asked > alone)
        state.SkipWithError("a switch asked the server for tabs out of view");
}

// Each tab in view now and then, as a user goes through them, and a switch.
void switchesOver(Shell &shell, int switches) {
    for (int i = 0; i < switches; ++i) {
        shell.app->select(shell.app->tabs[(i * 37) % shell.app->tabs.size()]);
        switchLanguage();
        settle();
    }
}

// The figures of one moment, once the event loop went idle. The loopback server's record of the
// requests it answered is the benchmark's, not the program's: it goes first.
struct Moment {
    bench::Resident rss;
    double heap = 0, heapFree = 0;
    static Moment idle() {
        bench::signedIn->server.clear();
        api::giveBackWhenIdle(&QPixmapCache::clear); // as the shell asks after a switch or a closed tab
        bench::goIdle();
        return {bench::resident(), bench::heapMB(), bench::heapFreeMB()};
    }
};

// What `switches` switches over 170 tabs leave behind once the tabs are closed, against a fair before:
// the shell after one screen of each kind was made in both languages and closed (the first time a kind
// is made, code of the program and of Qt is read in, and Qt fills caches made once: fonts of both
// scripts, the icons, the catalogue; none of it grows again). Measured in the process that runs it, which
// made nothing before; each figure is named as its counter is.
std::optional<std::map<std::string, double>> measureSwitches(int switches) {
    Shell shell;
    const Moment cold = Moment::idle();
    const int n = int(kinds().size());
    if (!shell.open(n))
        return std::nullopt;
    for (int i = 0; i < 2 * n; ++i) {
        shell.app->select(shell.app->tabs[i % n]);
        settle();
        if (i % n == n - 1) {
            switchLanguage();
            settle();
        }
    }
    shell.closeAll();
    const Moment before = Moment::idle();
    if (!shell.open(170))
        return std::nullopt;
    switchesOver(shell, switches);
    const bench::Resident opened = bench::resident();
    shell.closeAll();
    const Moment after = Moment::idle();
    return std::map<std::string, double>{
        {"first_kinds_anon_MB", before.rss.anonymous - cold.rss.anonymous},
        {"first_kinds_file_MB", before.rss.file - cold.rss.file},
        {"rss_before_MB", before.rss.total},
        {"rss_opened_MB", opened.total},
        {"rss_after_MB", after.rss.total},
        {"anon_growth_MB", after.rss.anonymous - before.rss.anonymous},
        {"file_growth_MB", after.rss.file - before.rss.file},
        {"rss_growth_MB", after.rss.total - before.rss.total},
        {"heap_growth_MB", after.heap - before.heap},
        {"heap_free_growth_MB", after.heapFree - before.heapFree},
    };
}

// Each case in a process of its own (this program started again with `--measure-switches N`), so that
// its before is a program that made nothing yet, whichever cases run and in whatever order.
void switchMemory(benchmark::State &state) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::map<std::string, double> figures;
    for (auto _ : state) {
        bench::Child child(self, {"--measure-switches", std::to_string(state.range(0))});
        std::istringstream lines(child.readAll());
        figures.clear();
        std::string name;
        double value = 0;
        while (lines >> name >> value)
            figures[name] = value;
        if (!child.wait() || !figures.contains("anon_growth_MB")) {
            state.SkipWithError("the measuring process failed");
            return;
        }
    }
    for (const auto &[name, value] : figures)
        state.counters[name] = value;
    const double kept = figures["anon_growth_MB"];
    state.SetLabel(kept <= 16 ? "anonymous growth <= 16 MB: met" : "anonymous growth <= 16 MB: NOT met");
}
BENCHMARK(switchMemory)
    ->Arg(0)
    ->Arg(20)
    ->Arg(80)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);
BENCHMARK(languageSwitch)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseManualTime()
    ->ComputeStatistics("least", bench::least);
BENCHMARK(appearanceSwitch)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseManualTime()
    ->ComputeStatistics("least", bench::least);
BENCHMARK(hiddenRequests)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

// A side of a pair (SwitchSides): the books of a signed-in user and a shell of `count` tabs, each shown
// once, as the user opened and read them, the last one in view; then a switch at each line read
// ("language", "appearance"), its real and processor time written back once the window went quiet
// again, until "quit".
int serveMain(int argc, char **argv, int count) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::SignedIn setup(bench::tabRights, testing_support::ScriptedReply::error(404, "notFound"),
                          &bench::tabDocuments);
    bench::signedIn = &setup;
    int status = 0;
    {
        Shell shell;
        if (shell.open(count)) {
            for (ui::Tab *tab : shell.app->tabs) {
                shell.app->select(tab);
                QApplication::processEvents();
            }
            settle();
            if (const auto [held, expected] = shell.documentsHeld(); held == expected) {
                std::printf("ready %d\n", count);
            } else {
                std::printf("%d of %d documents held their lines\n", held, expected);
                status = 1;
            }
        } else {
            std::printf("failed\n");
            status = 1;
        }
        std::fflush(stdout);
        std::string line;
        while (status == 0 && std::getline(std::cin, line) && line != "quit") {
            if (line == "reset") {
                ui::useLanguage(kit::Language::ar);
                ui::applyAppearance(false);
                settle();
                std::printf("done\n");
            } else {
                const auto [real, cpu] =
                    timedSwitch(*shell.app, line == "language" ? &switchLanguage : &switchAppearance);
                settle();
                std::printf("%.9f %.9f\n", real, cpu);
            }
            std::fflush(stdout);
        }
    }
    bench::signedIn = nullptr;
    return status;
}

// The measuring process's side: the books of a signed-in user, then one memory case, its figures
// written one a line.
int measureMain(int argc, char **argv, int switches) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::SignedIn setup(bench::tabRights, testing_support::ScriptedReply::error(404, "notFound"),
                          &bench::tabDocuments);
    bench::signedIn = &setup;
    const auto figures = measureSwitches(switches);
    ui::useLanguage(kit::Language::ar);
    settle();
    bench::signedIn = nullptr;
    if (!figures) {
        std::fputs("bench_language_switch: the screens did not open\n", stderr);
        return 1;
    }
    for (const auto &[name, value] : *figures)
        std::printf("%s %.3f\n", name.c_str(), value);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    api::keepReplyMemory(); // as the program starts
    if (argc == 3 && std::strcmp(argv[1], "--measure-switches") == 0)
        return measureMain(argc, argv, std::atoi(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--serve-switches") == 0)
        return serveMain(argc, argv, std::atoi(argv[2]));
    // The two sides open their tabs once for the program's run (about ten seconds): five repetitions of
    // twenty switches each.
    bench::putDefaults(argc, argv, {"--benchmark_repetitions=5"});
    std::vector<RatioReporter::Ratio> ratios = bench::pairedRatios(
        "languageSwitch/iterations:20/manual_time", "10 tabs", "170 tabs", "170 tabs / 10 tabs");
    for (RatioReporter::Ratio &ratio :
         bench::pairedRatios("appearanceSwitch/iterations:20/manual_time", "10 tabs", "170 tabs",
                             "appearance, the tab in view (169 take it when next shown): 170 tabs / 10 tabs"))
        ratios.push_back(std::move(ratio));
    return bench::runSignedIn(argc, argv, bench::tabRights, std::move(ratios),
                              testing_support::ScriptedReply::error(404, "notFound"), &bench::tabDocuments);
}
