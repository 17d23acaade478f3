// The commands that act on the whole stock report: a new stock voucher or invoice of every row, and the
// change of one field of every item.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/drafts/StockDraft.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/stockreports/ItemsChangeForm.h"
#include "AccountingUI/stockreports/StockReportController.h"

#include <QApplication>
#include <QLabel>

#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// One row for each command. The type held by kind decides the permission and whether a stock
// voucher or an invoice is made.
struct DocumentMaker {
    const char16_t *id;
    const char16_t *icon;
    std::variant<S::StockVoucherKind, S::InvoiceKind> kind;
    bool inAsOf; // every one is offered in the items layout
};

// The commands appear in this order. The as-of layout keeps only toCount and toStockIn, and the
// detailed layout offers none.
const QList<DocumentMaker> &documentTable() {
    static const QList<DocumentMaker> table = {
        {u"toCount", u"checklist", S::StockVoucherKind::count, true},
        {u"toSale", u"cart", S::InvoiceKind::sale, false},
        {u"toPurchase", u"cart.badge.plus", S::InvoiceKind::purchase, false},
        {u"toPurchaseReturn", u"arrow.uturn.left", S::InvoiceKind::purchaseReturn, false},
        {u"toStockIn", u"arrow.down.to.line", S::StockVoucherKind::_in, true},
        {u"toStockOut", u"arrow.up.to.line", S::StockVoucherKind::out, false},
    };
    return table;
}

// All stock vouchers share one permission; invoices are split between sales and purchases by
// isSale.
QString permission(const std::variant<S::StockVoucherKind, S::InvoiceKind> &kind) {
    if (std::holds_alternative<S::StockVoucherKind>(kind))
        return u"stock.manage"_s;
    return kit::isSale(std::get<S::InvoiceKind>(kind)) ? u"sales.manage"_s : u"purchases.manage"_s;
}

// The item list whose entries a changed field takes; none for the typed fields.
std::optional<S::ItemListKind> listOf(S::ItemsChangeOf what) {
    switch (what) {
    case S::ItemsChangeOf::group:
        return S::ItemListKind::group;
    case S::ItemsChangeOf::_type:
        return S::ItemListKind::_type;
    case S::ItemsChangeOf::origin:
        return S::ItemListKind::origin;
    case S::ItemsChangeOf::family1:
        return S::ItemListKind::family1;
    case S::ItemsChangeOf::family2:
        return S::ItemListKind::family2;
    case S::ItemsChangeOf::colour:
        return S::ItemListKind::colour;
    // Must agree with ItemsChangeForm::takesValue. A new list field without a case here would open
    // a form whose only choice is "-".
    default:
        return std::nullopt;
    }
}

// The order of the change commands.
const QList<S::ItemsChangeOf> &changedFields() {
    static const QList<S::ItemsChangeOf> fields = {
        S::ItemsChangeOf::reorderLevel, S::ItemsChangeOf::group,   S::ItemsChangeOf::_type,
        S::ItemsChangeOf::origin,       S::ItemsChangeOf::family1, S::ItemsChangeOf::family2,
        S::ItemsChangeOf::colour,       S::ItemsChangeOf::discount};
    return fields;
}

} // namespace

// Asked anew through isEnabled, so the commands follow the report: none can run while the screen
// is busy, before a report is loaded, or when it has no rows.
bool StockReportController::canMake(const QString &key) const {
    return !isBusy && books->can(key) && report && !report->rows.isEmpty();
}

bool StockReportController::mayChangeItems() const {
    return !isBusy && books->can(u"items.manage"_s) && report && !report->rows.isEmpty();
}

CommandList StockReportController::documentCommands() {
    if (layout == S::StockLayout::detailed)
        return {};
    QPointer<StockReportController> self(this);
    CommandList list{std::nullopt};
    for (const DocumentMaker &each : documentTable()) {
        if (layout == S::StockLayout::asOf && !each.inAsOf)
            continue;
        Command command{
            .id = QString::fromUtf16(each.id), .icon = QString::fromUtf16(each.icon), .inToolbar = false};
        const QString key = permission(each.kind);
        // The key is copied into the callback because the local variable ends with this pass of
        // the loop.
        command.isEnabled = [self, key] { return self && self->canMake(key); };
        const auto kind = each.kind;
        command.run = [self, kind]() -> QCoro::Task<void> {
            if (!self)
                return noWork();
            if (std::holds_alternative<S::StockVoucherKind>(kind))
                self->makeStockVoucher(std::get<S::StockVoucherKind>(kind));
            else
                self->makeInvoice(std::get<S::InvoiceKind>(kind));
            return noWork();
        };
        list.append(command);
    }
    return list;
}

CommandList StockReportController::changeCommands() {
    QPointer<StockReportController> self(this);
    CommandList list;
    for (const S::ItemsChangeOf what : changedFields()) {
        Command command{
            .id = u"change."_s + api::wire(what), .icon = u"square.and.pencil"_s, .inToolbar = false};
        command.isEnabled = [self] { return self && self->mayChangeItems(); };
        command.run = [self, what]() -> QCoro::Task<void> {
            if (self)
                self->openItemsChange(what);
            return noWork();
        };
        list.append(command);
    }
    return list;
}

// Finds the store a new document is made for. Strict means that one definite store is needed. Take
// three stores and none chosen: without strict the result is the books' own store, with strict it
// throws. With both storeId and store2Id set, the first is used without strict and strict throws
// again.
std::optional<S::StoreInfo> StockReportController::documentStore(bool strict) const {
    std::optional<S::StoreInfo> chosen;
    if (options.storeId)
        for (const S::StoreInfo &each : stores)
            if (each.isActive && each.id == *options.storeId)
                chosen = each;
    if (chosen && (!strict || !options.store2Id))
        return chosen;
    if (!chosen && !strict)
        return books->ownStore(stores);
    // A document that takes goods out needs one definite store: a report over several stores has none.
    if (stores.size() <= 1 && !options.store2Id)
        return books->ownStore(stores);
    throw kit::ServerError(u"stock.storeUnknown"_s);
}

kit::StockDraft StockReportController::stockDraft(S::StockVoucherKind kind) const {
    if (!report)
        throw kit::ServerError(u"client.nothingAvailable"_s);
    // The as-of report counts the stock of its day; every other voucher is dated at the working day.
    const kit::Day day = layout == S::StockLayout::asOf ? filter.to : books->workingDay();
    // Stock in is the only voucher that can do without a definite store; a count needs one just as
    // stock out does.
    const std::optional<S::StoreInfo> into = documentStore(kind != S::StockVoucherKind::_in);
    return kit::StockDraft(report->rows, kind, day, into);
}

kit::InvoiceDraft StockReportController::invoiceDraft(S::InvoiceKind kind) const {
    if (!report)
        throw kit::ServerError(u"client.nothingAvailable"_s);
    // A purchase may fall back on the books' own store, while a sale and a purchase return need a
    // definite one.
    const std::optional<S::StoreInfo> into = documentStore(kind != S::InvoiceKind::purchase);
    return kit::InvoiceDraft(report->rows, kind, books->workingDay(), into);
}

// Runs make at once and turns whatever it throws, such as an unknown store, into a message and a
// beep. True means that make ran to its end, so the callers may read the draft it filled.
bool StockReportController::madeDraft(const std::function<void()> &make) {
    try {
        make();
    } catch (...) {
        show(std::current_exception());
        QApplication::beep();
        return false;
    }
    clearMessage();
    return true;
}

void StockReportController::makeStockVoucher(S::StockVoucherKind kind) {
    // Optional because the draft is made inside the callback; it is read only after madeDraft
    // returned true.
    std::optional<kit::StockDraft> draft;
    if (madeDraft([&] { draft = stockDraft(kind); }) && app)
        app->openStockVoucher(*draft);
}

void StockReportController::makeInvoice(S::InvoiceKind kind) {
    std::optional<kit::InvoiceDraft> draft;
    // The shell opens the invoice screen of the draft's own kind.
    if (madeDraft([&] { draft = invoiceDraft(kind); }) && app)
        app->openSalesInvoice(*draft);
}

// The ids are taken when the sheet opens and copied into the callback, so the change reaches those
// items even if the report is loaded again meanwhile.
void StockReportController::openItemsChange(S::ItemsChangeOf what) {
    if (!report)
        return;
    QList<QString> ids;
    ids.reserve(report->rows.size());
    for (const S::StockRow &row : std::as_const(report->rows))
        ids.append(row.itemId);
    // A second sheet is not opened over one already shown.
    if (ids.isEmpty() || presentsSheet(this))
        return;
    QList<S::ItemListInfo> entries;
    const std::optional<S::ItemListKind> kind = listOf(what);
    // A typed field has no list kind, so its form gets no entries.
    for (const S::ItemListInfo &entry : std::as_const(lists))
        if (kind && entry.kind == *kind)
            entries.append(entry);
    QPointer<StockReportController> self(this);
    // The callback owns a share of the books, so a save can finish after the screen is gone.
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const qsizetype count = ids.size();
    auto *form = new ItemsChangeForm(
        this, what, count, std::move(entries), [self] { dismissAllSheets(QPointer<QWidget>(self.data())); },
        [self, held, ids, what](std::optional<QString> entry, std::optional<kit::Decimal> value) {
            return saveItemsChange(self, held, ids, what, std::move(entry), std::move(value));
        });
    form->open();
}

// Takes all it needs by value, since both the form and the screen may disappear during the
// request. An exception passes to the form's apply, which awaits this task, and the sheet stays
// open.
QCoro::Task<void> StockReportController::saveItemsChange(QPointer<StockReportController> screen,
                                                         std::shared_ptr<kit::CompanyBooks> books,
                                                         QList<QString> itemIds, S::ItemsChangeOf what,
                                                         std::optional<QString> entry,
                                                         std::optional<kit::Decimal> value) {
    // A failure stays in the form; the report is not reloaded.
    const qint64 changed =
        co_await books->change(std::move(itemIds), what, std::move(entry), std::move(value));
    if (!screen)
        co_return;
    dismissAllSheets(QPointer<QWidget>(screen.data()));
    // Loads the report again so that its rows are read after the change.
    co_await screen->readFilterBar();
    if (!screen)
        co_return;
    // The count the server changed, which may be fewer than the items sent.
    screen->message->setText(screen->t(u"item.changed", {{u"count"_s, QString::number(changed)}}));
    setTone(screen->message, Tone::faint);
}

} // namespace ui
