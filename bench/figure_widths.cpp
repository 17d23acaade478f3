// What a table of typed figures keeps of the texts it measured while its user steps through documents: a
// table of 40 lines and 5 figure columns whose figures are kept whole (`keepFiguresWhole`), shown in a
// window and given one document after another, each of figures no other has, its model reset as a lines
// screen's is for another document. Goal: the heap (what the allocator holds for live blocks, mallinfo2)
// grows by at most 4 MB over 2,000 documents, and by no more over 2,000 than over 200: the widths kept
// are those of the table's texts of late, not of every document it showed.
//
// Each case runs in a process of its own (this program started again with `--measure N`), whose before is
// taken once the first document was shown (the fonts and the style made once).
#include "AccountingUI/framework/FigureColumns.h"
#include "Child.h"
#include "Main.h"
#include "Memory.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int lines = 40;
constexpr int figureColumns = 5;
constexpr double goalMB = 4;

// A document's figures, ready texts as a lines screen's model holds them.
class Figures : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : lines; }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : figureColumns;
    }
    QVariant data(const QModelIndex &index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return texts[qsizetype(index.row()) * figureColumns + index.column()];
    }
    // The figures of document `n`, none of them in another document.
    void show(int n) {
        beginResetModel();
        texts.clear();
        for (int row = 0; row < lines; ++row)
            for (int column = 0; column < figureColumns; ++column)
                texts.append(QString::number((qint64(n) * lines + row) * figureColumns + column +
                                             1'000'000'000'000'000'000) +
                             u".25"_s);
        endResetModel();
    }

private:
    QStringList texts;
};

// The heap and the anonymous pages grown over `documents` documents, one a line.
int measureMain(int argc, char **argv, int documents) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Figures model;
    model.show(0);
    QTableView table;
    table.setModel(&model);
    ui::keepFiguresWhole(&table, [](int) { return true; });
    table.resize(900, 600);
    table.show();
    QApplication::processEvents();
    const double heapBefore = bench::heapMB();
    const bench::Resident before = bench::resident();
    for (int n = 1; n <= documents; ++n) {
        model.show(n);
        QApplication::processEvents();
    }
    if (table.horizontalHeader()->sectionSize(0) <=
        table.fontMetrics().horizontalAdvance(model.index(0, 0).data().toString())) {
        std::fputs("bench_figure_widths: the figures were not fitted\n", stderr);
        return 1;
    }
    std::printf("heap_growth_MB %.3f\n", bench::heapMB() - heapBefore);
    std::printf("anon_growth_MB %.3f\n", bench::resident().anonymous - before.anonymous);
    return 0;
}

void steppedDocuments(benchmark::State &state) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::map<std::string, double> figures;
    for (auto _ : state) {
        bench::Child child(self, {"--measure", std::to_string(state.range(0))});
        std::istringstream output(child.readAll());
        figures.clear();
        std::string name;
        double value = 0;
        while (output >> name >> value)
            figures[name] = value;
        if (!child.wait() || !figures.contains("heap_growth_MB")) {
            state.SkipWithError("the measuring process failed");
            return;
        }
    }
    for (const auto &[name, value] : figures)
        state.counters[name] = value;
    state.SetLabel(figures["heap_growth_MB"] <= goalMB ? "heap growth <= 4 MB: met"
                                                       : "heap growth <= 4 MB: NOT met");
}
BENCHMARK(steppedDocuments)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--measure") == 0)
        return measureMain(argc, argv, std::atoi(argv[2]));
    QCoreApplication app(argc, argv);
    return bench::run(argc, argv, {});
}
