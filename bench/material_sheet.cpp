// Showing a material sheet of 200 groups by 100 materials with every cell filled (the card made, its
// table filled, totalled and painted in a shown window), and changing one cell of it as the row form
// does, beside building the same 20,000 display texts from a hash of the cells in a plain loop. Goal:
// each at most 1.5 times the plain loop: a cell is found by its pair through the draft's index, never by
// a walk through the cell list, a change writes only the cells that differ, and the table formats only
// the cells it shows. Each case times the plain loop and its own work in turn within every iteration
// (bench/Paired.h). Each ratio is given of the medians of the real times, of the least repetition's
// processor time of the window thread (bench::least), and as the median of the repetitions' own ratios.
#include "AccountingKit/Formats.h"
#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/manufacturing/MaterialSheetController.h"
#include "Paired.h"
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

// The floor: the same display texts from a hash of the cells.
class PlainTexts {
public:
    PlainTexts() : sheetFrame(frame()) {
        for (const S::MaterialSheetCell &cell : sheet().cells)
            cells.insert({cell.groupId, cell.itemId}, cell.quantity);
    }
    void run() const {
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

private:
    const S::MaterialSheetFrame sheetFrame;
    QHash<std::pair<QString, QString>, QString> cells;
};

// Each iteration builds the plain texts, then makes and shows a card (its teardown untimed).
void showSheet(benchmark::State &state) {
    const S::MaterialSheetFrame sheetFrame = frame();
    const S::MaterialSheetView view = sheet();
    const PlainTexts plain;
    bench::Paired sides;
    for (auto _ : state) {
        sides.time(0, [&] { plain.run(); });
        std::unique_ptr<ui::MaterialSheetController> screen;
        sides.time(1, [&] { screen = shown(sheetFrame, view); });
        if (screen->pages.isEmpty() || screen->pages[0].editors[0]->grid.rows.size() != groupCount + 1) {
            state.SkipWithError("the sheet is not shown");
            return;
        }
        screen.reset();
        QApplication::processEvents();
        sides.endIteration(state);
    }
    sides.report(state, "plain", "shown");
}

// Each iteration builds the plain texts, then changes one cell of a shown card.
void changeCell(benchmark::State &state) {
    const std::unique_ptr<ui::MaterialSheetController> screen = shown(frame(), sheet());
    ui::RowsEditor &table = *screen->pages[0].editors[0];
    screen->isEditing = true;
    const QStringList typed = {u"12.5"_s, u"0"_s};
    const PlainTexts plain;
    bench::Paired sides;
    int i = 0;
    for (auto _ : state) {
        sides.time(0, [&] { plain.run(); });
        sides.time(1, [&] {
            // What the row form's save does with a row whose one cell changed.
            QList<QStringList> rows = table.rows;
            rows[groupCount / 2][materialCount / 2] = typed[i++ % 2];
            table.set(std::move(rows));
            table.reload();
            QApplication::processEvents();
        });
        sides.endIteration(state);
    }
    sides.report(state, "plain", "changed");
    if (screen->draft.cells.size() < groupCount * materialCount - 1)
        state.SkipWithError("the cell was not written");
}

BENCHMARK(showSheet)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("least", bench::least);
BENCHMARK(changeCell)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("least", bench::least);

} // namespace

int main(int argc, char **argv) {
    // Run one case after the other, the cases' blocks met different loads: the showing's ratio moved from
    // 1.24 to 1.62 between two runs on two cores. Each case now times the plain loop in turn with its own
    // work within every iteration (bench/Paired.h), and the repetitions of the two cases run in a random
    // order among each other's (the command line's own flags override).
    std::vector<std::string> defaults = bench::interleaved;
    defaults.push_back("--benchmark_min_time=0.2");
    bench::putDefaults(argc, argv, defaults);
    std::vector<RatioReporter::Ratio> ratios;
    const struct {
        const char *benchmark, *side, *what;
    } cases[] = {{"showSheet", "shown", "showing the sheet"}, {"changeCell", "changed", "changing one cell"}};
    for (const auto &[benchmark, side, what] : cases) {
        // Timed by hand (Paired.h), a run is named so.
        const std::string run = std::string(benchmark) + "/manual_time";
        const std::string label = std::string(what) + " / the plain texts";
        ratios.push_back({std::string("ms ") + side, "ms plain", label, false, {}, {}, run});
        ratios.push_back({std::string("cpu ") + side,
                          "cpu plain",
                          label + ", least processor time",
                          false,
                          {},
                          "least",
                          run});
        ratios.push_back({"ratio", {}, label + ", paired repetitions", false, {}, {}, run});
    }
    return bench::runSignedIn(argc, argv, u"manufacturing.manage"_s, std::move(ratios));
}
