#include "AccountingUI/invoices/InvoiceListController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/invoices/InvoiceSearchView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QString amountText(const QString &api) {
    return kit::Amount::show(kit::Amount::api(api));
}

QString titleKey(S::InvoiceKind kind) {
    switch (kind) {
    case S::InvoiceKind::purchase:
        return u"map.4.01"_s;
    case S::InvoiceKind::purchaseReturn:
        return u"map.4.07"_s;
    case S::InvoiceKind::sale:
        return u"map.4.02"_s;
    case S::InvoiceKind::saleReturn:
        return u"map.4.06"_s;
    }
    return {};
}

QString partyKey(S::InvoiceKind kind) {
    return kit::isSale(kind) ? u"invoice.customer"_s : u"invoice.supplier"_s;
}

} // namespace

QList<Grid::Column> InvoiceListController::columnsOf(S::InvoiceKind kind) {
    using Kind = Grid::Kind;
    QList<Grid::Column> columns{{u"invoice.date"_s, {}, Kind::code, 92},
                                {u"invoice.number"_s, {}, Kind::code, 65}};
    if (kind == S::InvoiceKind::purchase)
        columns.append({u"invoice.supplierNumber"_s, {}, Kind::text, 85});
    else if (kind != S::InvoiceKind::purchaseReturn)
        columns.append({u"invoice.orderNumber"_s, {}, Kind::text, 85});
    columns +=
        {{partyKey(kind), {}, Kind::text, 190},           {u"invoice.paymentMode"_s, {}, Kind::text, 68},
         {u"invoice.store"_s, {}, Kind::text, 100},       {u"invoice.total"_s, {}, Kind::amount, 84},
         {u"invoice.discount"_s, {}, Kind::amount, 84},   {u"invoice.tax"_s, {}, Kind::amount, 84},
         {u"invoice.grandTotal"_s, {}, Kind::amount, 84}, {u"invoice.notes"_s, {}, Kind::text, 90},
         {u"journal.author"_s, {}, Kind::text, 72},       {u"journal.status"_s, {}, Kind::text, 80}};
    return columns;
}

QString InvoiceListController::documentKind(S::InvoiceKind kind) {
    switch (kind) {
    case S::InvoiceKind::purchase:
        return u"purchaseInvoice"_s;
    case S::InvoiceKind::purchaseReturn:
        return u"purchaseReturn"_s;
    case S::InvoiceKind::sale:
        return u"salesInvoice"_s;
    case S::InvoiceKind::saleReturn:
        return u"salesReturn"_s;
    }
    return {};
}

kit::InvoiceSearch InvoiceListController::heldSearch() {
    kit::InvoiceSearch held;
    held.status = S::InvoiceStatus::held;
    return held;
}

InvoiceListController::InvoiceListController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                             S::InvoiceKind listKind, kit::InvoiceSearch wanted,
                                             QWidget *parent)
    : ScreenController(parent), kind(listKind), books(std::move(openBooks)), search(std::move(wanted)),
      searchText(new ElidedLabel), count(new QLabel), grid(columnsOf(listKind)) {
    searchText->setForegroundRole(QPalette::PlaceholderText);
    searchText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    count->setTextFormat(Qt::PlainText);
    QPointer<InvoiceListController> self(this);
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
            self->gridReachedEnd();
    };
    grid.observeScrolling();
    auto *top = new QWidget;
    auto *line = new QHBoxLayout(top);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(searchText, 1);
    auto *bottom = new QWidget;
    auto *foot = new QHBoxLayout(bottom);
    foot->setContentsMargins(0, 0, 0, 0);
    foot->setSpacing(8);
    foot->addWidget(message, 1);
    foot->addWidget(count);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack({top, grid.scroll(), bottom}));
    showItems();
}

void InvoiceListController::open(ScreenHost *host, S::InvoiceKind kind, bool editSearch, bool heldOnly) {
    if (!host)
        return;
    const std::shared_ptr<kit::CompanyBooks> books = host->openBooks();
    if (!books)
        return;
    InvoiceListController *found = nullptr;
    const bool brought = host->bringForward([&found, kind](const ScreenController *screen) {
        auto *list = qobject_cast<InvoiceListController *>(const_cast<ScreenController *>(screen));
        if (!list || list->kind != kind)
            return false;
        found = list;
        return true;
    });
    if (!brought || !found) {
        auto *made = new InvoiceListController(books, kind, heldOnly ? heldSearch() : kit::InvoiceSearch());
        made->searchOnShow = editSearch;
        host->push(made);
        return;
    }
    if (heldOnly)
        found->reload(heldSearch());
    if (editSearch)
        found->editSearch();
}

QString InvoiceListController::screenTitle() const {
    const bool held = search.status == S::InvoiceStatus::held;
    return t(titleKey(kind)) + u" - "_s + t(held ? u"action.heldInvoices" : u"action.view");
}

ScreenController *InvoiceListController::freshCopy() {
    return new InvoiceListController(books, kind, search);
}

CommandList InvoiceListController::commands() {
    QPointer<InvoiceListController> self(this);
    Command open{.id = u"open"_s, .icon = u"doc.text"_s};
    open.isEnabled = [self] {
        return self && self->grid.selectedRow() >= 0 && self->grid.selectedRow() < self->grid.rows.size();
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
            self->editSearch();
        return noWork();
    };
    Command all{.id = u"showAll"_s, .icon = u"line.3.horizontal.decrease.circle"_s};
    all.isEnabled = [self] { return self && !self->search.isEmpty(); };
    all.run = [self]() -> QCoro::Task<void> { return self ? self->reload(kit::InvoiceSearch()) : noWork(); };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = alwaysEnabled;
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->reload(self->search) : noWork(); };
    return {open, searching, all, refresh};
}

void InvoiceListController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    QPointer<InvoiceListController> self(this);
    if (!started) {
        started = true;
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            self->reload(self->search);
            if (self->searchOnShow)
                self->editSearch();
        });
    }
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && !self->window()->focusWidget())
            self->grid.table()->setFocus(Qt::OtherFocusReason);
    });
}

QCoro::Task<void> InvoiceListController::reload(kit::InvoiceSearch wanted) {
    if (isBusy) {
        // Loaded once the running load ends, so that a search confirmed meanwhile is never dropped.
        waiting = std::move(wanted);
        co_return;
    }
    QPointer<InvoiceListController> self(this);
    std::optional<kit::InvoiceSearch> next = std::move(wanted);
    while (next && self) {
        const kit::InvoiceSearch loading = std::move(*next);
        next.reset();
        std::function<QCoro::Task<void>()> job = [this, loading] { return firstPage(loading); };
        co_await runBusy(std::move(job));
        if (!self)
            co_return;
        showItems();
        next = std::exchange(waiting, std::nullopt);
    }
}

QCoro::Task<void> InvoiceListController::firstPage(kit::InvoiceSearch wanted) {
    QPointer<InvoiceListController> self(this);
    if (stores.isEmpty()) {
        QList<S::StoreInfo> read = co_await books->stores();
        if (!self)
            co_return;
        stores = std::move(read);
        shownRows = -1; // store names change in every row
    }
    S::InvoicePage first = co_await books->invoices(kind, wanted, 1);
    if (!self)
        co_return;
    takeFirstPage(std::move(wanted), std::move(first));
}

void InvoiceListController::takeFirstPage(kit::InvoiceSearch wanted, S::InvoicePage first) {
    search = std::move(wanted);
    page = 1;
    total = first.totalCount;
    items.clear();
    loaded.clear();
    appendNew(first.items);
    sum = amountText(first.grandTotal);
    shownRows = -1;
}

void InvoiceListController::appendNew(QList<S::InvoiceSummary> &arrived) {
    // An invoice that moved to a later page between two requests is shown once.
    for (S::InvoiceSummary &item : arrived)
        if (!loaded.contains(item.id)) {
            loaded.insert(item.id);
            items.append(std::move(item));
        }
}

void InvoiceListController::gridReachedEnd() {
    if (items.size() >= total || isBusy)
        return;
    loadNextPage();
}

QCoro::Task<void> InvoiceListController::loadNextPage() {
    QPointer<InvoiceListController> self(this);
    std::function<QCoro::Task<void>()> job = [this] { return nextPage(); };
    co_await runBusy(std::move(job));
    if (!self)
        co_return;
    showItems();
    if (std::optional<kit::InvoiceSearch> next = std::exchange(waiting, std::nullopt))
        co_await reload(std::move(*next));
}

QCoro::Task<void> InvoiceListController::nextPage() {
    QPointer<InvoiceListController> self(this);
    S::InvoicePage more = co_await books->invoices(kind, search, page + 1);
    if (!self)
        co_return;
    takeNextPage(std::move(more));
}

void InvoiceListController::takeNextPage(S::InvoicePage more) {
    page += 1;
    total = more.totalCount;
    appendNew(more.items);
    if (more.items.isEmpty())
        total = items.size();
}

void InvoiceListController::showItems() {
    if (shownRows >= 0 && shownRows <= items.size() && shownRows == grid.rows.size()) {
        // A further page: its rows go under those shown, which stay as they were drawn.
        QList<Grid::Row> more;
        more.reserve(items.size() - shownRows);
        for (qsizetype i = shownRows; i < items.size(); ++i)
            more.append(gridRow(items[i]));
        if (!more.isEmpty())
            grid.append(std::move(more));
    } else {
        QList<Grid::Row> rows;
        rows.reserve(items.size());
        for (const S::InvoiceSummary &item : std::as_const(items))
            rows.append(gridRow(item));
        grid.rows = std::move(rows);
        grid.reload();
    }
    shownRows = items.size();
    count->setText(t(u"invoice.listCount", {{u"count"_s, QString::number(total)}, {u"total"_s, sum}}));
    showSearch();
}

void InvoiceListController::showSearch() {
    if (search.isEmpty()) {
        searchText->setText(t(u"invoice.all"));
    } else {
        QStringList parts;
        const auto add = [&parts, this](QStringView key, const QString &value) {
            parts.append(t(key) + u": "_s + value);
        };
        if (search.number)
            add(u"invoice.number", QString::number(*search.number));
        if (search.from)
            add(u"report.from", search.from->shown());
        if (search.to)
            add(u"report.to", search.to->shown());
        if (search.storeId)
            if (const QString name = storeName(*search.storeId); !name.isEmpty())
                add(u"invoice.store", name);
        if (!search.reference.isEmpty())
            add(kind == S::InvoiceKind::purchase ? u"invoice.supplierNumber" : u"invoice.orderNumber",
                search.reference);
        if (search.account)
            add(partyKey(kind), t.name(search.account->nameAr, search.account->nameEn));
        if (search.salesman)
            add(u"invoice.salesman", t.name(search.salesman->nameAr, search.salesman->nameEn));
        if (search.payment)
            add(u"invoice.paymentMode", t(u"logValue."_s + api::wire(*search.payment)));
        if (search.status)
            add(u"journal.status", t(u"invoice.state."_s + api::wire(*search.status)));
        if (!search.text.isEmpty())
            add(u"invoice.notes", search.text);
        searchText->setText(t(u"journal.found") + u"  "_s + parts.join(u"  \u00B7  "_s));
    }
    if (onChange)
        onChange();
}

QString InvoiceListController::storeName(const QString &id) const {
    for (const S::StoreInfo &store : stores)
        if (store.id == id)
            return t.name(store.nameAr, store.nameEn);
    return {};
}

Grid::Row InvoiceListController::gridRow(const S::InvoiceSummary &invoice) const {
    const std::optional<kit::Day> day = kit::Day::fromIso(invoice.date);
    QStringList cells{day ? day->shown() : QString(), QString::number(invoice.number)};
    if (kind != S::InvoiceKind::purchaseReturn)
        cells.append(invoice.reference.value_or(QString()));
    cells += {invoice.party ? t.name(invoice.party->nameAr, invoice.party->nameEn)
                            : invoice.partyName.value_or(QString()),
              t(u"logValue."_s + api::wire(invoice.paymentMode)),
              storeName(invoice.storeId),
              amountText(invoice.total),
              amountText(invoice.discountAmount),
              amountText(invoice.tax),
              amountText(invoice.grandTotal),
              invoice.notes.value_or(QString()),
              invoice.author,
              t(u"invoice.state."_s + api::wire(invoice.status))};
    return Grid::Row{cells};
}

void InvoiceListController::openSelected() {
    const int row = grid.selectedRow();
    if (row < 0 || row >= items.size() || row >= grid.rows.size() || !app || !app->openBooks())
        return;
    // The shell brings forward an invoice screen that shows the invoice in any tab, else loads it onto this
    // tab; a failure to load shows here.
    app->showDocument(documentKind(kind), items[row].id);
}

void InvoiceListController::editSearch() {
    if (presentsSheet(this))
        return;
    QPointer<InvoiceListController> self(this);
    auto *sheet = new InvoiceSearchView(this, search, kind, stores, books->accounts(),
                                        [self](std::optional<kit::InvoiceSearch> chosen) {
                                            if (self)
                                                self->searchChosen(std::move(chosen));
                                        });
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    sheet->numberField->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> InvoiceListController::searchChosen(std::optional<kit::InvoiceSearch> chosen) {
    QPointer<InvoiceListController> self(this);
    dismissAllSheets(QPointer<QWidget>(this));
    if (!chosen)
        co_return;
    co_await reload(std::move(*chosen));
    if (self && grid.table()->window())
        grid.table()->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
