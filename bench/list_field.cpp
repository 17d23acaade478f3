// Typing one character into the item card's list field over 20,000 list entries (its suggestions found and
// shown under it), beside a plain QSortFilterProxyModel filtering the same 20,000 names for the same texts.
// Goal: at most 1.5 times the proxy's time.
#include "AccountingUI/items/ListField.h"
#include "Offscreen.h"

#include <QApplication>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace {

QList<S::ItemListInfo> units() {
    QList<S::ItemListInfo> entries;
    entries.reserve(20000);
    for (int i = 1; i <= 20000; ++i)
        entries.append(
            {u"u%1"_s.arg(i), S::ItemListKind::unit, QString::number(i), u"وحدة التعبئة %1"_s.arg(i)});
    return entries;
}

// One character typed, then taken back: the two texts alternate. Common texts fill the 50 suggestions
// early in the list; rare ones make the field search the whole list, as the proxy always does.
const QStringList typed[] = {{u"التعبئة 12"_s, u"التعبئة 123"_s}, {u"التعبئة 1999"_s, u"التعبئة 19999"_s}};

void listField(benchmark::State &state) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new ui::ListField(S::ItemListKind::unit);
    layout->addWidget(field);
    window.resize(400, 80);
    window.show();
    field->setEntries(units());
    const QStringList &texts = typed[state.range(0)];
    int i = 0;
    for (auto _ : state) {
        field->setText(texts[i++ % 2]);
        field->suggest();
        benchmark::DoNotOptimize(field->popup->items().size());
    }
}

void proxyFilter(benchmark::State &state) {
    QStringList names;
    for (const S::ItemListInfo &entry : units())
        names.append(*entry.number + u' ' + entry.name);
    QStringListModel model(names);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QTableView view;
    view.setModel(&proxy);
    const QStringList &texts = typed[state.range(0)];
    int i = 0;
    for (auto _ : state) {
        proxy.setFilterFixedString(texts[i++ % 2]);
        benchmark::DoNotOptimize(proxy.rowCount());
    }
}

// Argument 0: common texts, 1: rare texts.
BENCHMARK(listField)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(proxyFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return bench::runOffscreen(argc, argv,
                               {{"listField/0", "proxyFilter/0", "list field / proxy filter, common text"},
                                {"listField/1", "proxyFilter/1", "list field / proxy filter, rare text"}});
}
