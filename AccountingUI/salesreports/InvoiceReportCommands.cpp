// The report's own commands: a row's document or item, a listed stock voucher made an invoice, and the
// report's goods made a new sales return or stock voucher.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/drafts/StockDraft.h"
#include "AccountingUI/salesreports/InvoiceReportController.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

// A grid row and the report's row share an index, so the grid's selection leads straight to the
// link. Both lists are checked because the report's table may be absent, and a row may have no
// link, which also gives none.
std::optional<S::RowLink> InvoiceReportController::selectedLink() const {
    const int row = shown.selectedRow();
    if (row < 0 || row >= shown.rows.size() || !table || row >= table->rows.size())
        return std::nullopt;
    return table->rows[row].link;
}

void InvoiceReportController::openSelected() {
    const std::optional<S::RowLink> link = selectedLink();
    if (!link || !app)
        return;
    // Only an item link has a special destination; any other type is passed on unchanged as the
    // kind of document to show.
    if (link->_type == u"item")
        app->openItemMovement(link->id);
    else
        app->showDocument(link->_type, link->id);
}

QCoro::Task<void> InvoiceReportController::convertStockVoucher() {
    const std::optional<S::RowLink> link = selectedLink();
    if (!link)
        co_return;
    const QString id = link->id;
    // The lambda is not itself a coroutine: it only starts convertJob(), which takes the id by
    // value. The id therefore stays valid in that coroutine's frame even when the lambda is gone.
    std::function<QCoro::Task<void>()> job = [this, id] { return convertJob(id); };
    co_await runBusy(std::move(job));
}

// Serves stock-out and stock-in vouchers alike, since toSale and toReturn both end here and only
// the voucher's id is handed to the host.
QCoro::Task<void> InvoiceReportController::convertJob(QString voucherId) {
    if (!app)
        co_return;
    const QPointer<ScreenHost> host = app;
    co_await host->openSale(std::move(voucherId));
}

// Runs in two steps: the bar is read and the report loaded, then goodsJob() fetches the goods as a
// busy job and gives them to open. A failed reading ends it before any goods are asked for.
QCoro::Task<void> InvoiceReportController::makeDocument(GoodsOpener open) {
    QPointer<InvoiceReportController> self(this);
    // The goods follow the bar as it reads now, so the report is read and loaded again first.
    const bool read = co_await readFilterBar();
    if (!read || !self)
        co_return;
    std::function<QCoro::Task<void>()> job = [this, open] { return goodsJob(open); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> InvoiceReportController::goodsJob(GoodsOpener open) {
    if (!app)
        co_return;
    QPointer<InvoiceReportController> self(this);
    // Books, options and cost centre are copied before the wait, so the request keeps its own
    // values even if the screen changes or closes meanwhile.
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const std::pair<std::optional<kit::Day>, std::optional<kit::Day>> days = reportDays();
    const kit::InvoiceReportOptions asked = options;
    const std::optional<QString> centre = filter.costCentreId;
    const QList<S::ReportedGood> goods =
        co_await held->invoiceReportGoods(report, asked, days.first, days.second, centre);
    // The goods are dropped when the screen or its host is gone, as the draft is built from the
    // first and opened through the second.
    if (!self || !app)
        co_return;
    open(goods);
}

// A chosen store counts only if it is still listed and active. Otherwise, as when none is chosen,
// the books pick their own store from the list.
std::optional<S::StoreInfo> InvoiceReportController::chosenStore() const {
    if (options.storeId)
        for (const S::StoreInfo &each : stores)
            if (each.id == *options.storeId && each.isActive)
                return each;
    return books->ownStore(stores);
}

namespace {

// An id missing from the current salesmen gives none, just as no id does, so the draft then simply
// starts without a salesman.
std::optional<S::AccountInfo> salesmanOf(const kit::CompanyBooks &books, const std::optional<QString> &id) {
    if (!id)
        return std::nullopt;
    for (const S::AccountInfo &each : books.salesmen())
        if (each.id == *id)
            return each;
    return std::nullopt;
}

} // namespace

// The draft is dated on the books' working day, not on a day of the report's period. Party and
// salesman come from the report's options, so goods of a report limited to one account go to that
// account.
kit::StockDraft InvoiceReportController::stockDraft(S::StockVoucherKind kind,
                                                    const QList<S::ReportedGood> &goods) const {
    kit::StockDraft draft(goods, kind, books->workingDay(), chosenStore());
    draft.party = options.account;
    draft.salesman = salesmanOf(*books, options.salesmanId);
    return draft;
}

kit::InvoiceDraft InvoiceReportController::returnDraft(const QList<S::ReportedGood> &goods) const {
    kit::InvoiceDraft draft(goods, S::InvoiceKind::saleReturn, books->workingDay(), chosenStore());
    draft.party = options.account;
    draft.salesman = salesmanOf(*books, options.salesmanId);
    return draft;
}

CommandList InvoiceReportController::moreCommands() {
    // The tests below run long after this list is made, so they look at the screen through a
    // guarded pointer and ask for selection, busy state and permission afresh each time.
    QPointer<InvoiceReportController> self(this);
    const auto linksTo = [self](const QString &type) {
        if (!self)
            return false;
        const std::optional<S::RowLink> link = self->selectedLink();
        return link && link->_type == type;
    };
    const auto idleWith = [self](const QString &permission) {
        return self && !self->isBusy && self->books->can(permission);
    };
    // The goods commands depend on the report having rows at all, not on a selected one, because
    // they take the goods of the whole report.
    const auto hasRows = [self] { return self && self->table && !self->table->rows.isEmpty(); };

    Command movement{.id = u"itemMovement"_s, .icon = u"arrow.left.arrow.right"_s, .key = functionKey(12)};
    // Opening an item's movement leaves this screen as it is, so it runs while a load does too.
    movement.isEnabled = [linksTo] { return linksTo(u"item"_s); };
    movement.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openSelected();
        return noWork();
    };
    // Shared by the two voucher commands, which differ only in when they are enabled: a selected
    // stockOut row allows toSale, a stockIn row allows toReturn.
    const auto convert = [self]() -> QCoro::Task<void> {
        return self ? self->convertStockVoucher() : noWork();
    };
    Command toSale{.id = u"toSale"_s, .icon = u"cart"_s, .inToolbar = false};
    toSale.isEnabled = [idleWith, linksTo] { return idleWith(u"sales.manage"_s) && linksTo(u"stockOut"_s); };
    toSale.run = convert;
    Command voucherToReturn{.id = u"toReturn"_s, .icon = u"arrow.uturn.left"_s, .inToolbar = false};
    voucherToReturn.isEnabled = [idleWith, linksTo] {
        return idleWith(u"sales.manage"_s) && linksTo(u"stockIn"_s);
    };
    voucherToReturn.run = convert;

    // Has the same id as the voucher command above. The two must not end up in one list, and they
    // don't: one belongs to the invoices report, the other to the lines report.
    Command goodsToReturn{.id = u"toReturn"_s, .icon = u"arrow.uturn.left"_s, .inToolbar = false};
    goodsToReturn.isEnabled = [idleWith, hasRows] { return idleWith(u"sales.manage"_s) && hasRows(); };
    goodsToReturn.run = [self]() -> QCoro::Task<void> {
        if (!self)
            return noWork();
        return self->makeDocument([self](const QList<S::ReportedGood> &goods) {
            if (self && self->app)
                self->app->openSalesInvoice(self->returnDraft(goods));
        });
    };
    // Builds both stock commands, which differ in id, icon and voucher kind. They ask for
    // stock.manage, whereas the sales documents ask for sales.manage.
    const auto stockCommand = [self, idleWith, hasRows](const QString &id, const QString &icon,
                                                        S::StockVoucherKind kind) {
        Command made{.id = id, .icon = icon, .inToolbar = false};
        made.isEnabled = [idleWith, hasRows] { return idleWith(u"stock.manage"_s) && hasRows(); };
        made.run = [self, kind]() -> QCoro::Task<void> {
            if (!self)
                return noWork();
            return self->makeDocument([self, kind](const QList<S::ReportedGood> &goods) {
                if (self && self->app)
                    self->app->openStockVoucher(self->stockDraft(kind, goods));
            });
        };
        return made;
    };
    const Command toStockOut = stockCommand(u"toStockOut"_s, u"arrow.up.to.line"_s, S::StockVoucherKind::out);
    const Command toStockIn = stockCommand(u"toStockIn"_s, u"arrow.down.to.line"_s, S::StockVoucherKind::_in);

    using R = S::InvoiceReport;
    // Goods of the lines report can become a return or a stock-out voucher, while those of items
    // and custody can only become a stock-in voucher.
    switch (report) {
    case R::invoices:
        return {std::nullopt, toSale, voucherToReturn};
    case R::lines:
        return {std::nullopt, movement, std::nullopt, goodsToReturn, toStockOut};
    case R::items:
    case R::custody:
        return {std::nullopt, movement, std::nullopt, toStockIn};
    // These reports offer the item movement alone, and it stays disabled on a row that links to
    // something other than an item.
    case R::classes:
    case R::netSales:
    case R::classDays:
    case R::itemYear:
    case R::losses:
    case R::profit:
    case R::removedLines:
    case R::removedItems:
        return {std::nullopt, movement};
    // A report not named above adds no commands, so a new one needs its own case to offer any.
    default:
        return {};
    }
}

} // namespace ui
