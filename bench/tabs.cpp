// A tab switch with 170 tabs open beside one with 10: the frame's selection moves to the next tab, the
// strip follows it (scrolling to it when it is out of view) and paints itself, as after Ctrl+Tab. Goal: at
// most 2 times the time with 10 tabs. Left out: the screens on the stage (the shell swaps one for
// another whatever the number of tabs) and the window around the strip.
#include "AccountingUI/frame/AppHost.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Shell.h"
#include "Offscreen.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Titles of the lengths the screens give, Arabic and Latin, some cut at the strip's widest.
QList<ui::FrameState::Item> tabsOf(int count) {
    const QStringList titles = {u"سند قبض"_s, u"Trial balance"_s, u"كشف حساب الصندوق الرئيسي للفرع الأول"_s,
                                u"فاتورة مبيعات"_s, u"Stock report by item and store"_s};
    QList<ui::FrameState::Item> items;
    for (int i = 0; i < count; ++i)
        items.append(
            {u"t%1"_s.arg(i), titles[i % titles.size()] + u' ' + QString::number(i + 1), i % 7 == 3});
    return items;
}

void tabSwitch(benchmark::State &state) {
    const int count = int(state.range(0));
    ui::FrameState frame;
    ui::TabRow row(&frame, QPointer<ui::AppHost>());
    row.resize(1000, row.height());
    row.show();
    const QList<ui::FrameState::Item> items = tabsOf(count);
    frame.setItems(items);
    frame.setSelected(items.first().id);
    QCoreApplication::processEvents();
    int next = 0;
    for (auto _ : state) {
        next = (next + 1) % count;
        frame.setItems(items); // the shell hands the list over again on every switch
        frame.setSelected(items[next].id);
        row.strip()->repaint();
    }
    if (row.strip()->currentIndex() != next)
        state.SkipWithError("the strip did not follow");
}
BENCHMARK(tabSwitch)->Arg(170)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return bench::runOffscreen(argc, argv, {{"tabSwitch/170", "tabSwitch/10", "170 tabs / 10 tabs"}});
}
