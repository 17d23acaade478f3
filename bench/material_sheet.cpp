// Showing a material sheet of 200 groups by 100 materials with every cell filled (the card made, its
// table filled, totalled and painted in a shown window), and changing one cell of it as the row form
// does, beside building the same 20,000 display texts from a hash of the cells in a plain loop. Goal:
// each at most 1.5 times the plain loop: a cell is found by its pair through the draft's index, never by
// a walk through the cell list, a change writes only the cells that differ, and the table formats only
// the cells it shows. Each ratio is given of the medians of the real times and of the least repetition's
// processor time of the window thread (bench::least); the showing's also as the median of the ratios of
// the repetitions paired in the order they ran.
#include "AccountingKit/Formats.h"
#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/manufacturing/MaterialSheetController.h"
#include "SignedIn.h"

#include <QHash>

#include <utility>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

constexpr int groupCount = 200;
constexpr int materialCount = 100;

S::MaterialSheetFrame frame() {
    S::MaterialSheetFrame sheetFrame;
    for (int g = 0; g < groupCount; ++g)
        sheetFrame.groups.append({u"g%1"_s.arg(g), u"المجموعة %1"_s.arg(g)});
    for (int m = 0; m < materialCount; ++m)
        sheetFrame.items.append({u"m%1"_s.arg(m), u"%1"_s.arg(1000 + m), u"المادة %1"_s.arg(m),
                                 u"Material %1"_s.arg(m), u"كغ"_s});
    return sheetFrame;
}

QString quantity(int g, int m) {
    return QString::number((g * 7 + m * 3) % 50 + 1) + u'.' + QString::number(m % 4 * 25);
}

S::MaterialSheetView sheet() {
    S::MaterialSheetView view;
    view.id = u"ms1"_s;
    view.version = 1;
    view.number = 7;
    view.date = u"2026-03-02"_s;
    for (int g = 0; g < groupCount; ++g)
        for (int m = 0; m < materialCount; ++m)
            view.cells.append({u"g%1"_s.arg(g), u"m%1"_s.arg(m), quantity(g, m)});
    return view;
}

// A card on the sheet, shown and painted.
std::unique_ptr<ui::MaterialSheetController> shown(const S::MaterialSheetFrame &sheetFrame,
                                                   const S::MaterialSheetView &view) {
    auto screen = std::make_unique<ui::MaterialSheetController>(bench::signedIn->books, sheetFrame, view);
    screen->resize(1240, 760);
    screen->QWidget::show();
    QApplication::processEvents();
    return screen;
}

void showSheet(benchmark::State &state) {
    const S::MaterialSheetFrame sheetFrame = frame();
    const S::MaterialSheetView view = sheet();
    for (auto _ : state) {
        std::unique_ptr<ui::MaterialSheetController> screen = shown(sheetFrame, view);
        if (screen->pages.isEmpty() || screen->pages[0].editors[0]->grid.rows.size() != groupCount + 1) {
            state.SkipWithError("the sheet is not shown");
            return;
        }
        state.PauseTiming();
        screen.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void changeCell(benchmark::State &state) {
    const std::unique_ptr<ui::MaterialSheetController> screen = shown(frame(), sheet());
    ui::RowsEditor &table = *screen->pages[0].editors[0];
    screen->isEditing = true;
    const QStringList typed = {u"12.5"_s, u"0"_s};
    int i = 0;
    for (auto _ : state) {
        // What the row form's save does with a row whose one cell changed.
        QList<QStringList> rows = table.rows;
        rows[groupCount / 2][materialCount / 2] = typed[i++ % 2];
        table.set(std::move(rows));
        table.reload();
        QApplication::processEvents();
    }
    if (screen->draft.cells.size() < groupCount * materialCount - 1)
        state.SkipWithError("the cell was not written");
}

// The floor: the same display texts from a hash of the cells.
void plainTexts(benchmark::State &state) {
    const S::MaterialSheetFrame sheetFrame = frame();
    QHash<std::pair<QString, QString>, QString> cells;
    for (const S::MaterialSheetCell &cell : sheet().cells)
        cells.insert({cell.groupId, cell.itemId}, cell.quantity);
    for (auto _ : state) {
        QList<QStringList> texts;
        texts.reserve(groupCount);
        for (const S::ItemListName &group : sheetFrame.groups) {
            QStringList row;
            row.reserve(materialCount + 1);
            row.append(group.name);
            for (const S::ProductionItem &item : sheetFrame.items)
                row.append(kit::Amount::show(kit::Amount::api(cells.value({group.id, item.id}))));
            texts.append(std::move(row));
        }
        benchmark::DoNotOptimize(texts);
    }
}

BENCHMARK(showSheet)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", bench::least);
BENCHMARK(changeCell)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", bench::least);
BENCHMARK(plainTexts)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", bench::least);

} // namespace

int main(int argc, char **argv) {
    // Run one case after the other, the cases' blocks met different loads: the showing's ratio moved from
    // 1.24 to 1.62 between two runs on two cores. The repetitions of the three cases are run in a random
    // order among each other's instead (the command line's own flags override).
    std::vector<std::string> defaults = bench::interleaved;
    defaults.push_back("--benchmark_min_time=0.1");
    bench::putDefaults(argc, argv, defaults);
    return bench::runSignedIn(argc, argv, u"manufacturing.manage"_s,
                              {{"showSheet", "plainTexts", "showing the sheet / the plain texts"},
                               {"changeCell", "plainTexts", "changing one cell / the plain texts"},
                               {"showSheet",
                                "plainTexts",
                                "showing the sheet / the plain texts, least processor time",
                                true,
                                {},
                                "least"},
                               {"changeCell",
                                "plainTexts",
                                "changing one cell / the plain texts, least processor time",
                                true,
                                {},
                                "least"},
                               {"showSheet",
                                "plainTexts",
                                "showing the sheet / the plain texts, paired repetitions",
                                false,
                                {},
                                "paired"}});
}
