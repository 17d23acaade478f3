// Typing one character into the chart of accounts' search over 20,000 accounts, beside a plain
// QSortFilterProxyModel filtering the same 20,000 names for the same texts. Goal: at most 1.5 times the
// proxy's time.
#include "AccountingUI/framework/AccountPicker.h"
#include "Offscreen.h"

#include <QApplication>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTableView>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace {

// 200 groups of 99 accounts each, and the groups themselves: 20,000 accounts in chart order.
QList<S::AccountInfo> chart() {
    QList<S::AccountInfo> accounts;
    accounts.reserve(20000);
    for (int g = 1; g <= 200; ++g) {
        S::AccountInfo group;
        group.id = u"g%1"_s.arg(g);
        group.code = QString::number(g);
        group.nameAr = u"مجموعة %1"_s.arg(g);
        group.nameEn = u"Group %1"_s.arg(g);
        group.isGroup = true;
        group.isActive = true;
        accounts.append(group);
        for (int a = 1; a <= 99; ++a) {
            S::AccountInfo account;
            account.id = u"a%1.%2"_s.arg(g).arg(a);
            account.code = u"%1.%2"_s.arg(g).arg(a, 2, 10, QChar(u'0'));
            account.nameAr = u"حساب العميل %1"_s.arg(g * 100 + a);
            account.nameEn = u"Customer %1"_s.arg(g * 100 + a);
            account.isActive = true;
            accounts.append(account);
        }
    }
    return accounts;
}

// One character typed, then taken back: the two texts alternate.
const QStringList typed = {u"العميل 12"_s, u"العميل 123"_s};

void chartSearch(benchmark::State &state) {
    ui::AccountTreeView tree(chart(),
                             {{u"account.code"_s, {}, ui::Grid::Kind::code, 170},
                              {u"journal.accountName"_s, {}, ui::Grid::Kind::text, 420}},
                             &ui::AccountTreeView::codeAndName);
    int i = 0;
    for (auto _ : state) {
        tree.searchField->setText(typed[i++ % 2]);
        benchmark::DoNotOptimize(tree.shown.size());
    }
}

void proxyFilter(benchmark::State &state) {
    QStringList names;
    for (const S::AccountInfo &account : chart())
        names.append(account.code + u' ' + account.nameAr);
    QStringListModel model(names);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QTableView view;
    view.setModel(&proxy);
    int i = 0;
    for (auto _ : state) {
        proxy.setFilterFixedString(typed[i++ % 2]);
        benchmark::DoNotOptimize(proxy.rowCount());
    }
}

BENCHMARK(chartSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(proxyFilter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return bench::runOffscreen(argc, argv, {{"chartSearch", "proxyFilter", "chart search / proxy filter"}});
}
