// A live language switch in the real shell: the application shell with the books of a signed-in user over
// the loopback server, real screens of ten kinds (journal and voucher entries, an invoice, a stock voucher,
// a quotation, a cheque deposit, the chart of accounts, an item card, the offers and the trial balance) in
// 10 and in 170 tabs, the last one in view, switched as the menu entry switches and run until the window
// has nothing left to do. Goal: the switch with 170 tabs at most 2 times the one with 10. Beside it, as
// counters: the requests the server sees while a switch is made with an empty tab in view (the screens of
// every other tab are out of view: goal 0), and the memory before the tabs were opened and after 20
// switches over 170 tabs and closing them, once the event loop went idle (goal: within 16 MB of before):
// what the allocator holds for live blocks (mallinfo2) and the resident memory, which also counts the
// free pages among live blocks that the allocator cannot give back. Every other request is refused, which the
// screens take quietly, so that each screen asks again whatever it was refused before: the worst case for a
// switch that makes them again.
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "Memory.h"
#include "SignedIn.h"
#include "core/CodingMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

using K = ui::ScreenKind;

const QList<K> &kinds() {
    static const QList<K> all = {K::journal, K::receipts, K::sales, K::stockIn, K::quotations,
                                 K::deposit, K::accounts, K::item,  K::offers,  K::trialBalance};
    return all;
}

// The window's work is done: posted events, deferred deletes and the replies of the loopback server,
// which answers at once (nothing new for a tenth of a second).
void settle() {
    QElapsedTimer quiet;
    quiet.start();
    size_t seen = bench::signedIn->server.requestCount();
    while (quiet.elapsed() < 100) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (const size_t now = bench::signedIn->server.requestCount(); now != seen) {
            seen = now;
            quiet.restart();
        }
    }
}

// The shell with its own settings, the company open on an empty tab.
struct Shell {
    QTemporaryDir folder;
    QSettings settings{folder.filePath(u"settings.ini"_s), QSettings::IniFormat};
    std::unique_ptr<ui::AppController> app = std::make_unique<ui::AppController>(&settings);

    Shell() {
        app->endProgram = {};
        app->start();
        app->openCompany(bench::signedIn->books);
        app->main->resize(1240, 780);
        settle();
    }
    ~Shell() {
        app.reset();
        settle();
    }
    // Screens of the kinds in turn, each in a tab of its own, as the menu opens them.
    bool open(int count) {
        for (int i = 0; i < count; ++i) {
            const K kind = kinds()[i % kinds().size()];
            const auto maker = ui::screenMakers().find(kind);
            if (maker == ui::screenMakers().end())
                return false;
            app->push((*maker)(app->books, kind), kind);
        }
        settle();
        return app->tabs.size() >= count;
    }
    void closeAll() {
        while (app->tabs.size() > 1)
            app->removeTab(app->tabs.last());
        app->truncate(app->tabs.first(), 0);
        settle();
    }
};

void switchLanguage() {
    ui::useLanguage(kit::Texts::shared().language().other());
}

// A switch as the window lives it: the switch, the window painted, then what it posted (layouts, deferred
// deletes) run; the replies of the screen made again come after, untimed.
double timedSwitch(ui::AppController &app) {
    QElapsedTimer clock;
    clock.start();
    switchLanguage();
    app.main->repaint();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e9;
}

void languageSwitch(benchmark::State &state) {
    const int count = int(state.range(0));
    Shell shell;
    if (!shell.open(count)) {
        state.SkipWithError("the screens did not open");
        return;
    }
    for (auto _ : state) {
        state.SetIterationTime(timedSwitch(*shell.app));
        settle();
    }
    ui::useLanguage(kit::Language::ar);
    settle();
    state.counters["tabs"] = double(shell.app->tabs.size());
}

// The requests a switch sends for the tabs out of view: a new empty tab is in view, so every request
// the switch brings is a hidden tab's.
void hiddenRequests(benchmark::State &state) {
    Shell shell;
    if (!shell.open(170)) {
        state.SkipWithError("the screens did not open");
        return;
    }
    shell.app->newOwnTab();
    settle();
    size_t asked = 0;
    for (auto _ : state) {
        const size_t before = bench::signedIn->server.requestCount();
        switchLanguage();
        settle();
        asked += bench::signedIn->server.requestCount() - before;
    }
    ui::useLanguage(kit::Language::ar);
    settle();
    state.counters["requests"] = double(asked);
    if (asked > 0)
        state.SkipWithError("a switch asked the server for tabs out of view");
}

// What 20 switches over 170 tabs leave behind once the tabs are closed.
void switchMemory(benchmark::State &state) {
    for (auto _ : state) {
        Shell shell;
        api::giveBackWhenIdle();
        bench::goIdle();
        const double before = bench::residentMB();
        const double heapBefore = bench::heapMB();
        if (!shell.open(170)) {
            state.SkipWithError("the screens did not open");
            return;
        }
        for (int i = 0; i < 20; ++i) {
            // Each tab in view now and then, as a user goes through them.
            shell.app->select(shell.app->tabs[(i * 37) % shell.app->tabs.size()]);
            switchLanguage();
            settle();
        }
        const double opened = bench::residentMB();
        shell.closeAll();
        bench::goIdle();
        const double after = bench::residentMB();
        state.counters["rss_before_MB"] = before;
        state.counters["rss_opened_MB"] = opened;
        state.counters["rss_after_MB"] = after;
        state.counters["heap_growth_MB"] = bench::heapMB() - heapBefore;
        state.counters["rss_growth_MB"] = after - before;
    }
    ui::useLanguage(kit::Language::ar);
}
// The memory first, before the others have grown the heap.
BENCHMARK(switchMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(languageSwitch)->Arg(170)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();
BENCHMARK(hiddenRequests)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char **argv) {
    api::keepReplyMemory(); // as the program starts
    return bench::runSignedIn(argc, argv, u"journals.view"_s,
                              {{"languageSwitch/170/iterations:20/manual_time",
                                "languageSwitch/10/iterations:20/manual_time", "170 tabs / 10 tabs"}});
}
