#include "AccountingUI/cheques/OperationListController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/Layout.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QList<Grid::Column> columnsOf(kit::ChequeWork work) {
    using Kind = Grid::Kind;
    QList<Grid::Column> columns{{u"cheque.date"_s, {}, Kind::code, 100},
                                {u"cheque.number"_s, {}, Kind::code, 80},
                                {u"cheque.amount"_s, {}, Kind::amount, 120},
                                {u"cheque.kind"_s, {}, Kind::text, 140}};
    if (kit::needsAccount(work))
        columns.append({work == kit::ChequeWork::deposit ? u"cheque.bankName"_s : u"voucher.account"_s,
                        {},
                        Kind::text,
                        220});
    columns.append({u"voucher.notes"_s, {}, Kind::text, 260});
    columns.append({u"journal.status"_s, {}, Kind::text, 100});
    return columns;
}

} // namespace

OperationListController::OperationListController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                 kit::ChequeWork listed, QWidget *parent)
    : ScreenController(parent), work(listed), books(std::move(openBooks)), count(new QLabel),
      grid(columnsOf(listed)) {
    QPointer<OperationListController> self(this);
    grid.onOpen = [self](int) {
        if (self)
            self->openSelected();
    };
    grid.onSelect = [self] {
        if (self && self->onChange)
            self->onChange();
    };
    grid.onEnd = [self] {
        if (self)
            self->endReached();
    };
    grid.observeScrolling();
    auto *bottom = new QWidget;
    auto *foot = new QHBoxLayout(bottom);
    foot->setContentsMargins(0, 0, 0, 0);
    foot->setSpacing(8);
    foot->addWidget(message, 1);
    foot->addWidget(count);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack({grid.scroll(), bottom}));
    showRows();
}

QString OperationListController::screenTitle() const {
    return t(u"voucher.all");
}

ScreenController *OperationListController::freshCopy() {
    return new OperationListController(books, work);
}

CommandList OperationListController::commands() {
    QPointer<OperationListController> self(this);
    Command open{.id = u"open"_s, .icon = u"doc.text"_s};
    open.isEnabled = [self] {
        return self && self->grid.selectedRow() >= 0 && self->grid.selectedRow() < self->items.size();
    };
    open.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openSelected();
        return noWork();
    };
    Command searching{.id = u"search"_s, .icon = u"magnifyingglass"_s, .key = functionKey(1)};
    searching.isEnabled = alwaysEnabled;
    searching.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->askSearch();
        return noWork();
    };
    Command all{.id = u"showAll"_s, .icon = u"line.3.horizontal.decrease.circle"_s};
    all.isEnabled = alwaysEnabled;
    all.run = [self]() -> QCoro::Task<void> { return self ? self->load(OperationSearch()) : noWork(); };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = alwaysEnabled;
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->load(self->search) : noWork(); };
    return {open, searching, all, refresh};
}

void OperationListController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    if (!started) {
        started = true;
        QTimer::singleShot(0, this, [this] {
            load(OperationSearch());
            if (searchOnShow)
                askSearch();
        });
    }
    QPointer<OperationListController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && !QApplication::focusWidget())
            self->grid.table()->setFocus(Qt::OtherFocusReason);
    });
}

QCoro::Task<void> OperationListController::load(OperationSearch wanted) {
    if (isBusy) {
        // Loaded once the running load ends, so that a search confirmed meanwhile is not lost.
        waiting = std::move(wanted);
        co_return;
    }
    QPointer<OperationListController> self(this);
    std::optional<OperationSearch> next = std::move(wanted);
    while (next && self) {
        const OperationSearch loading = *next;
        next.reset();
        std::function<QCoro::Task<void>()> job = [this, loading] { return firstPage(loading); };
        co_await runBusy(std::move(job));
        if (!self)
            co_return;
        showRows();
        next = std::exchange(waiting, std::nullopt);
    }
}

QCoro::Task<void> OperationListController::firstPage(OperationSearch wanted) {
    QPointer<OperationListController> self(this);
    S::OperationPage first = co_await books->operations(work, wanted.number, wanted.from, wanted.to, 1);
    if (!self)
        co_return;
    search = wanted;
    page = 1;
    total = first.totalCount;
    items = std::move(first.items);
    grid.rows.clear();
}

void OperationListController::endReached() {
    if (items.size() >= total || isBusy)
        return;
    loadMore();
}

QCoro::Task<void> OperationListController::loadMore() {
    QPointer<OperationListController> self(this);
    std::function<QCoro::Task<void>()> job = [this] { return nextPage(); };
    co_await runBusy(std::move(job));
    if (!self)
        co_return;
    showRows();
    if (std::optional<OperationSearch> next = std::exchange(waiting, std::nullopt))
        co_await load(*next);
}

QCoro::Task<void> OperationListController::nextPage() {
    QPointer<OperationListController> self(this);
    S::OperationPage more = co_await books->operations(work, search.number, search.from, search.to, page + 1);
    if (!self)
        co_return;
    page += 1;
    QSet<QString> known;
    for (const S::OperationSummary &item : std::as_const(items))
        known.insert(item.id);
    for (S::OperationSummary &item : more.items)
        if (!known.contains(item.id)) {
            known.insert(item.id);
            items.append(std::move(item));
        }
    total = more.items.isEmpty() ? items.size() : more.totalCount;
}

void OperationListController::showRows() {
    // The rows already shown stay; only those of the operations loaded since are made.
    if (grid.rows.size() > items.size())
        grid.rows.clear();
    for (qsizetype i = grid.rows.size(); i < items.size(); ++i)
        grid.rows.append(row(items[i]));
    grid.reload();
    count->setText(t(u"journal.count", {{u"count"_s, QString::number(total)}}));
    if (onChange)
        onChange();
}

Grid::Row OperationListController::row(const S::OperationSummary &operation) const {
    const std::optional<kit::Day> day = kit::Day::fromIso(operation.date);
    QString kind;
    if (work == kit::ChequeWork::deposit)
        kind = t(operation.kind == S::OperationKind::clearingDeposit ? u"cheque.cleared"
                                                                     : u"cheque.forCollection");
    else
        kind = t(operation.direction == S::ChequeDirection::issued ? u"cheque.issued" : u"cheque.received");
    QStringList cells{day ? day->shown() : QString(), QString::number(operation.number),
                      kit::Amount::show(kit::Amount::api(operation.total)), kind};
    if (kit::needsAccount(work))
        cells.append(operation.account ? t.name(operation.account->nameAr, operation.account->nameEn)
                                       : QString());
    cells.append(operation.notes.value_or(QString()));
    cells.append(t(u"voucher.state."_s + api::wire(operation.status)));
    return Grid::Row{cells};
}

void OperationListController::askSearch() {
    if (presentsSheet(this))
        return;
    QPointer<OperationListController> self(this);
    auto *form = new OperationSearchForm(this, t(u"action.search"), search,
                                         [self](std::optional<OperationSearch> chosen) {
                                             dismissAllSheets(QPointer<QWidget>(self.data()));
                                             if (!self || !chosen)
                                                 return;
                                             QTimer::singleShot(0, self, [self, wanted = *chosen] {
                                                 if (!self)
                                                     return;
                                                 self->load(wanted);
                                                 self->grid.table()->setFocus(Qt::OtherFocusReason);
                                             });
                                         });
    form->open();
    form->numberField->setFocus(Qt::OtherFocusReason);
}

void OperationListController::openSelected() {
    const int selected = grid.selectedRow();
    if (selected < 0 || selected >= items.size() || !app || !app->openBooks())
        return;
    // The shell brings forward a screen that already shows the operation.
    app->showDocument(operationDocumentKind(work), items[selected].id);
}

} // namespace ui
