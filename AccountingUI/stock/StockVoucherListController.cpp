#include "AccountingUI/stock/StockVoucherListController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/AccountText.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/StorePicker.h"
#include "AccountingUI/stock/StockVoucherController.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// An optional day typed through the mask: no digit at all is no day.
std::optional<kit::Day> typedDay(const DateField *field) {
    if (kit::Day::digits(field->text()).isEmpty())
        return std::nullopt;
    if (std::optional<kit::Day> day = field->day())
        return day;
    throw kit::ServerError(u"client.dateInvalid"_s);
}

QString amountText(const QString &api) {
    return kit::Amount::show(kit::Amount::api(api));
}

bool partyKind(S::StockVoucherKind kind) {
    return kind == S::StockVoucherKind::_in || kind == S::StockVoucherKind::out ||
           kind == S::StockVoucherKind::transfer;
}

} // namespace

// ---- The search form

StockSearchForm::StockSearchForm(QWidget *parent, kit::StockVoucherSearch given, QList<S::StoreInfo> stores,
                                 QList<S::AccountInfo> accounts, bool hasParty,
                                 std::function<void(std::optional<kit::StockVoucherSearch>)> finished)
    : FormSheet(
          parent, kit::Texts::shared()(u"action.search"), u"action.search"_s, 460,
          [this] { return submit(); }, [this] { done(std::nullopt); }),
      search(std::move(given)), numberField(new QLineEdit), fromField(new DateField(search.from)),
      toField(new DateField(search.to)), storePicker(new StorePicker(std::move(stores))),
      accountField(hasParty ? new AccountText(std::move(accounts)) : nullptr),
      textField(new QLineEdit(search.text)), done(std::move(finished)) {
    kit::Texts &t = kit::Texts::shared();
    if (search.number)
        numberField->setText(QString::number(*search.number));
    keepLeftToRight(numberField);
    storePicker->setStore(search.storeId);
    fields()->addRow(t(u"stock.number"), numberField);
    fields()->addRow(t(u"report.from"), fromField);
    fields()->addRow(t(u"report.to"), toField);
    fields()->addRow(t(u"stock.store"), storePicker);
    if (accountField) {
        if (search.account)
            accountField->setText(search.account->code);
        accountField->addTo(fields(), t(u"voucher.account"));
    }
    fields()->addRow(t(u"stock.notes"), textField);
    applyLayoutDirection(this);
    numberField->setFocus(Qt::OtherFocusReason);
}

kit::StockVoucherSearch StockSearchForm::accepted() const {
    kit::StockVoucherSearch result = search;
    const QString number = kit::drafts::trimmedSpaces(kit::Digits::latin(numberField->text()));
    std::optional<qint64> chosenNumber;
    if (!number.isEmpty()) {
        const bool signed_ = number[0] == u'+' || number[0] == u'-';
        const bool digits = number.size() <= 7 && number.size() > (signed_ ? 1 : 0) &&
                            std::all_of(number.cbegin() + (signed_ ? 1 : 0), number.cend(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!digits)
            throw kit::ServerError(u"stock.numberInvalid"_s);
        chosenNumber = number.toLongLong();
    }
    result.number = chosenNumber;
    result.account = accountField ? accountField->resolve() : std::nullopt;
    result.from = typedDay(fromField);
    result.to = typedDay(toField);
    result.storeId = storePicker->store();
    result.text = kit::drafts::trimmedSpaces(textField->text());
    return result;
}

QCoro::Task<void> StockSearchForm::submit() {
    const kit::StockVoucherSearch chosen = accepted();
    done(chosen);
    co_return;
}

// ---- The list

namespace {

QList<Grid::Column> columnsOf(S::StockVoucherKind kind) {
    using Kind = Grid::Kind;
    QList<Grid::Column> columns{{u"stock.date"_s, {}, Kind::code, 95},
                                {u"stock.number"_s, {}, Kind::code, 80},
                                {u"stock.store"_s, {}, Kind::text, 150}};
    if (kind == S::StockVoucherKind::transfer)
        columns.append({u"stock.toStore"_s, {}, Kind::text, 150});
    if (kind == S::StockVoucherKind::out)
        columns.append({u"stock.customer"_s, {}, Kind::text, 220});
    else if (partyKind(kind))
        columns.append({u"stock.supplier"_s, {}, Kind::text, 220});
    columns += {{u"stock.total"_s, {}, Kind::amount, 110},
                {u"stock.notes"_s, {}, Kind::text, 200},
                {u"journal.author"_s, {}, Kind::text, 120},
                {u"journal.status"_s, {}, Kind::text, 80}};
    return columns;
}

} // namespace

StockVoucherListController::StockVoucherListController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                       S::StockVoucherKind listKind,
                                                       kit::StockVoucherSearch wanted, QWidget *parent)
    : ScreenController(parent), kind(listKind), books(std::move(openBooks)), search(std::move(wanted)),
      searchText(new ElidedLabel), count(new QLabel), grid(columnsOf(listKind)) {
    searchText->setForegroundRole(QPalette::PlaceholderText);
    searchText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    count->setTextFormat(Qt::PlainText);
    QPointer<StockVoucherListController> self(this);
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

void StockVoucherListController::open(ScreenHost *host, S::StockVoucherKind kind, bool withSearch) {
    if (!host)
        return;
    const std::shared_ptr<kit::CompanyBooks> books = host->openBooks();
    if (!books)
        return;
    StockVoucherListController *found = nullptr;
    const bool brought = host->bringForward([&found, kind](const ScreenController *screen) {
        auto *list = qobject_cast<StockVoucherListController *>(const_cast<ScreenController *>(screen));
        if (!list || list->kind != kind)
            return false;
        found = list;
        return true;
    });
    if (!brought) {
        found = new StockVoucherListController(books, kind, kit::StockVoucherSearch());
        found->searchOnShow = withSearch;
        host->push(found);
        return;
    }
    if (withSearch && found)
        found->editSearch();
}

bool StockVoucherListController::hasParty() const {
    return partyKind(kind);
}

QString StockVoucherListController::screenTitle() const {
    return t(StockVoucherController::titleKey(kind)) + u" - "_s + t(u"action.view");
}

ScreenController *StockVoucherListController::freshCopy() {
    return new StockVoucherListController(books, kind, search);
}

CommandList StockVoucherListController::commands() {
    QPointer<StockVoucherListController> self(this);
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
            self->editSearch();
        return noWork();
    };
    Command all{.id = u"showAll"_s, .icon = u"line.3.horizontal.decrease.circle"_s};
    all.isEnabled = [self] { return self && !self->search.isEmpty(); };
    all.run = [self]() -> QCoro::Task<void> {
        return self ? self->load(kit::StockVoucherSearch()) : noWork();
    };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = alwaysEnabled;
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->load(self->search) : noWork(); };
    return {open, searching, all, refresh};
}

void StockVoucherListController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    QPointer<StockVoucherListController> self(this);
    if (!started) {
        started = true;
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            self->load(self->search);
            if (self->searchOnShow)
                self->editSearch();
        });
    }
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && !self->window()->focusWidget())
            self->grid.table()->setFocus(Qt::OtherFocusReason);
    });
}

QCoro::Task<void> StockVoucherListController::load(kit::StockVoucherSearch wanted) {
    if (isBusy) {
        // Loaded once the running load ends, so that a search confirmed meanwhile is not lost.
        waiting = std::move(wanted);
        showSearch();
        co_return;
    }
    QPointer<StockVoucherListController> self(this);
    std::optional<kit::StockVoucherSearch> next = std::move(wanted);
    while (next && self) {
        const kit::StockVoucherSearch loading = std::move(*next);
        next.reset();
        std::function<QCoro::Task<void>()> job = [this, loading] { return firstPage(loading); };
        co_await runBusy(std::move(job));
        if (!self)
            co_return;
        showItems();
        next = std::exchange(waiting, std::nullopt);
    }
}

QCoro::Task<void> StockVoucherListController::firstPage(kit::StockVoucherSearch wanted) {
    QPointer<StockVoucherListController> self(this);
    if (stores.isEmpty()) {
        QList<S::StoreInfo> read = co_await books->stores();
        if (!self)
            co_return;
        stores = std::move(read);
        shownRows = -1; // store names change in every row
    }
    S::StockVoucherPage first = co_await books->stockVouchers(kind, wanted, 1);
    if (!self)
        co_return;
    search = std::move(wanted);
    page = 1;
    total = first.totalCount;
    items = std::move(first.items);
    sum = amountText(first.totalAmount);
    shownRows = -1;
}

void StockVoucherListController::gridReachedEnd() {
    if (items.size() >= total || isBusy)
        return;
    loadNextPage();
}

QCoro::Task<void> StockVoucherListController::loadNextPage() {
    QPointer<StockVoucherListController> self(this);
    std::function<QCoro::Task<void>()> job = [this] { return nextPage(); };
    co_await runBusy(std::move(job));
    if (!self)
        co_return;
    showItems();
    if (std::optional<kit::StockVoucherSearch> next = std::exchange(waiting, std::nullopt))
        co_await load(std::move(*next));
}

QCoro::Task<void> StockVoucherListController::nextPage() {
    QPointer<StockVoucherListController> self(this);
    S::StockVoucherPage more = co_await books->stockVouchers(kind, search, page + 1);
    if (!self)
        co_return;
    page += 1;
    total = more.totalCount;
    QSet<QString> known;
    for (const S::StockVoucherSummary &item : std::as_const(items))
        known.insert(item.id);
    for (S::StockVoucherSummary &item : more.items)
        if (!known.contains(item.id)) {
            known.insert(item.id);
            items.append(std::move(item));
        }
    if (more.items.isEmpty())
        total = items.size();
}

void StockVoucherListController::showItems() {
    if (shownRows >= 0 && shownRows <= items.size() && shownRows == grid.rows.size()) {
        // A further page: its rows go under those shown, which stay as they were drawn.
        QList<Grid::Row> more;
        for (qsizetype i = shownRows; i < items.size(); ++i)
            more.append(gridRow(items[i]));
        if (!more.isEmpty())
            grid.append(std::move(more));
    } else {
        QList<Grid::Row> rows;
        rows.reserve(items.size());
        for (const S::StockVoucherSummary &item : std::as_const(items))
            rows.append(gridRow(item));
        grid.rows = std::move(rows);
        grid.reload();
    }
    shownRows = items.size();
    count->setText(t(u"voucher.listCount", {{u"count"_s, QString::number(total)}, {u"total"_s, sum}}));
    showSearch();
}

void StockVoucherListController::showSearch() {
    if (search.isEmpty()) {
        searchText->setText(t(u"voucher.all"));
    } else {
        QStringList parts;
        if (search.number)
            parts.append(t(u"stock.number") + u": "_s + QString::number(*search.number));
        if (search.from)
            parts.append(t(u"report.from") + u": "_s + search.from->shown());
        if (search.to)
            parts.append(t(u"report.to") + u": "_s + search.to->shown());
        if (search.storeId)
            parts.append(t(u"stock.store") + u": "_s + storeName(search.storeId));
        if (search.account)
            parts.append(t(u"voucher.account") + u": "_s +
                         t.name(search.account->nameAr, search.account->nameEn));
        if (!search.text.isEmpty())
            parts.append(t(u"stock.notes") + u": "_s + search.text);
        searchText->setText(t(u"journal.found") + u"  "_s + parts.join(u"  \u00B7  "_s));
    }
    if (onChange)
        onChange();
}

QString StockVoucherListController::storeName(const std::optional<QString> &id) const {
    if (!id)
        return {};
    for (const S::StoreInfo &store : stores)
        if (store.id == *id)
            return t.name(store.nameAr, store.nameEn);
    return {};
}

Grid::Row StockVoucherListController::gridRow(const S::StockVoucherSummary &voucher) const {
    const std::optional<kit::Day> day = kit::Day::fromIso(voucher.date);
    QStringList cells{day ? day->shown() : QString(), QString::number(voucher.number),
                      storeName(voucher.storeId)};
    if (kind == S::StockVoucherKind::transfer)
        cells.append(storeName(voucher.toStoreId));
    if (hasParty())
        cells.append(voucher.party ? t.name(voucher.party->nameAr, voucher.party->nameEn) : QString());
    const QString state = voucher.isConverted && voucher.status == S::StockStatus::posted
                              ? t(u"order.converted")
                              : t(u"voucher.state."_s + api::wire(voucher.status));
    cells += {amountText(voucher.total), voucher.notes.value_or(QString()), voucher.author, state};
    return Grid::Row{cells};
}

void StockVoucherListController::openSelected() {
    const int row = grid.selectedRow();
    if (row < 0 || row >= items.size() || !app || !app->openBooks())
        return;
    // The shell brings forward a screen that already shows the voucher; its own kind decides the screen.
    app->showDocument(StockVoucherController::documentKind(kind), items[row].id);
}

void StockVoucherListController::editSearch() {
    if (presentsSheet(this))
        return;
    QPointer<StockVoucherListController> self(this);
    auto *form = new StockSearchForm(this, search, stores, books->accounts(), hasParty(),
                                     [self](std::optional<kit::StockVoucherSearch> chosen) {
                                         if (self)
                                             self->searchChosen(std::move(chosen));
                                     });
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->open();
    form->numberField->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> StockVoucherListController::searchChosen(std::optional<kit::StockVoucherSearch> chosen) {
    QPointer<StockVoucherListController> self(this);
    dismissAllSheets(QPointer<QWidget>(this));
    if (!chosen)
        co_return;
    co_await load(std::move(*chosen));
    if (self && grid.table()->window())
        grid.table()->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
