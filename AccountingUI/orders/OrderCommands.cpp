// The order's commands and the flow of orders from the books: the first load, stepping, new, edit, save,
// cancel and void, the files, the conversions into an invoice or a stock voucher, the item and its
// movement, and history.
#include "AccountingUI/orders/OrderController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/drafts/StockDraft.h"
#include "AccountingUI/framework/DocumentCommands.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/ProfitView.h"

#include <QApplication>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The paper whose earlier lines F1 shows; delivery orders have none.
std::optional<S::ReportedPaper> paperOf(S::OrderKind kind) {
    switch (kind) {
    case S::OrderKind::quotation:
        return S::ReportedPaper::quotation;
    case S::OrderKind::supplierOrder:
        return S::ReportedPaper::supplierOrder;
    case S::OrderKind::delivery:
        break;
    }
    return std::nullopt;
}

// The profit reply into a place the awaiting command keeps, so that the fetch runs under the busy run.
QCoro::Task<void> fetchProfit(std::shared_ptr<kit::CompanyBooks> books, QString id,
                              std::shared_ptr<std::optional<S::InvoiceProfit>> into) {
    // The books and the id are held by value in the coroutine's frame, so they last through the
    // await. When the read throws, `into` stays empty, which showProfit() checks for.
    S::InvoiceProfit read = co_await books->orderProfit(std::move(id));
    *into = std::move(read);
}

} // namespace

std::optional<QString> OrderController::currentItemId() const {
    // The current line can be absent or lie outside the draft's lines, so it is checked before it
    // is used as an index.
    const std::optional<int> at = currentLine();
    if (!at || *at < 0 || *at >= draft.goods.lines.size())
        return std::nullopt;
    return draft.goods.lines[*at].itemId;
}

// The conditions are lambdas that read the screen's state when they are called, so a command
// follows busy, editing and saved without the list being built again. What depends on the kind is
// settled here once, since the kind is constant.
CommandList OrderController::commands() {
    // The lambdas can outlive the screen; the pointer then turns null and their checks fail
    // quietly.
    QPointer<OrderController> self(this);
    // Idle covers both browsing and editing; browsing also needs a saved order, so an empty screen
    // that is not being edited is idle but neither of the other two.
    const auto idle = [self] { return self && !self->isBusy; };
    const auto browsing = [self] { return self && !self->isBusy && !self->isEditing && self->saved; };
    const auto editing = [self] { return self && !self->isBusy && self->isEditing; };
    const auto open = [self, browsing] { return browsing() && self->isSavedEditable(); };
    const auto item = [self] { return self && self->currentItemId().has_value(); };
    const MemberRuns<OrderController> member{self};
    const std::function<QCoro::Task<void>(S::InvoiceStep)> stepper = [self](S::InvoiceStep to) {
        return self ? self->go(to, false) : noWork();
    };
    // The saved order's file as the server renders it.
    const auto file = [self](S::ReportFormat format, bool withoutCodes) -> Produce {
        // The books and the order's id are fixed when the producer is made, so the file is still
        // that of this order if another one is shown before it runs. The screen must exist at this
        // point, which is why `printing` checks it first.
        const std::shared_ptr<kit::CompanyBooks> held = self->books;
        const QString id = self->saved ? self->saved->id : QString();
        return [held, id, format, withoutCodes] { return held->orderFile(id, format, withoutCodes); };
    };
    const auto printing = [self, file](bool withoutCodes) {
        return [self, file, withoutCodes]() -> QCoro::Task<void> {
            return self && self->saved ? self->print(file(S::ReportFormat::pdf, withoutCodes), false)
                                       : noWork();
        };
    };
    // The order list of the kind, brought back on the tab or pushed; with its search form for "search".
    const auto orderList = [self](bool withSearch) {
        return [self, withSearch]() -> QCoro::Task<void> {
            if (self && self->app)
                self->app->openOrderList(self->kind, withSearch);
            return noWork();
        };
    };

    using D = DocumentCommand;
    const CommandList browsingList = browsingCommands(
        idle, listOrLoad(orderList(false), member.task(&OrderController::firstDisplay)), stepper);
    const CommandList pdfList =
        pdfCommands(self, browsing, [file] { return file(S::ReportFormat::pdf, false); });
    Command find = documentCommand(D::search, idle, [self, orderList]() -> QCoro::Task<void> {
        // Search tries the party's earlier lines first and opens the order list with its search
        // form when showEarlierLines() returns false. A delivery order passes no paper to it.
        if (self &&
            !self->showEarlierLines(paperOf(self->kind), self->draft.goods.party, self->draft.goods.date))
            return orderList(true)();
        return noWork();
    });
    find.key = functionKey(1);
    const Command cancel = documentCommand(D::cancel, editing, member.task(&OrderController::cancelEditing));
    // Saving also waits for isLoaded, beyond the editing state and the permission that saveOrder()
    // checks again itself.
    const Command saving = documentCommand(
        D::save, [self, editing] { return editing() && self->isLoaded && self->may(u"manage"_s); },
        member.task(&OrderController::saveOrder));
    // Voiding has a permission of its own, so a user may be able to edit orders and not void them,
    // or the other way round.
    const Command remove = documentCommand(
        D::remove, [self, open] { return open() && self->may(u"void"_s); },
        member.task(&OrderController::voidOrder));
    const Command change = documentCommand(
        D::edit, [self, open] { return open() && self->may(u"manage"_s); },
        member.act(&OrderController::edit));
    const Command fresh = documentCommand(
        D::create, [self, idle] { return idle() && self->isLoaded && self->may(u"manage"_s); },
        member.task(&OrderController::newOrder));

    // A supplier order leads to a purchase and a stock-in voucher; quotations and delivery orders
    // lead to a sale and a stock-out voucher.
    const bool purchase = kind == S::OrderKind::supplierOrder;
    Command invoice{.id = purchase ? u"toPurchase"_s : u"toSale"_s,
                    .icon = purchase ? u"cart.badge.plus"_s : u"cart"_s};
    invoice.isEnabled = [self] { return self && self->isConvertible() && self->may(u"manage"_s); };
    invoice.run = member.act(&OrderController::toInvoice);
    Command voucher{.id = purchase ? u"toStockIn"_s : u"toStockOut"_s,
                    .icon = purchase ? u"arrow.down.to.line"_s : u"arrow.up.to.line"_s};
    // The voucher asks for the stock permission instead of the one of the order's own area, the
    // same test toVoucher() makes.
    voucher.isEnabled = [self] {
        return self && self->isConvertible() && self->books->can(u"stock.manage"_s);
    };
    voucher.run = member.act(&OrderController::toVoucher);
    Command converted{.id = u"openConverted"_s, .icon = u"arrow.up.forward.square"_s, .inToolbar = false};
    converted.isEnabled = [self, browsing] { return browsing() && self->saved->became.has_value(); };
    converted.run = member.act(&OrderController::openConverted);

    Command profit{.id = u"profit"_s, .icon = u"chart.line.uptrend.xyaxis"_s, .key = functionKey(11)};
    profit.isEnabled = [self, browsing] { return browsing() && self->books->can(u"invoices.profit"_s); };
    profit.run = [self]() -> QCoro::Task<void> { return self ? self->showProfit() : noWork(); };
    Command withoutCodes{.id = u"printWithoutCodes"_s, .icon = u"printer"_s, .inToolbar = false};
    withoutCodes.isEnabled = browsing;
    withoutCodes.run = printing(true);
    Command import{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    import.isEnabled = editing;
    import.run = member.task(&OrderController::importSheet);
    Command sheet{.id = u"emptySheet"_s, .icon = u"tablecells"_s, .inToolbar = false};
    sheet.isEnabled = idle;
    // The sheet does not depend on the shown order: the producer holds just the books, and the
    // command is also enabled while editing or with nothing saved.
    sheet.run = [self]() -> QCoro::Task<void> {
        if (!self)
            return noWork();
        const std::shared_ptr<kit::CompanyBooks> held = self->books;
        return self->exportFile(FileType::spreadsheet, true, std::nullopt,
                                [held] { return held->invoiceLinesSheet(); });
    };
    const Command excel = excelCommand(self, browsing, [file] { return file(S::ReportFormat::xlsx, false); });
    const CommandList lineList = lineCommands(this, editing, item, member.act(&OrderController::openLineItem),
                                              member.act(&OrderController::showLineItemMovement));
    // The fields the Alt keys reach while editing.
    const auto reach = [self](QLineEdit *const OrderController::*field) {
        // The pointer to member names the field without touching the screen; it is resolved
        // through `self` when the key is pressed, after the check that the screen still exists and
        // is editing.
        return [self, field]() -> QCoro::Task<void> {
            if (self && self->isEditing)
                self->focus(self.data()->*field);
            return noWork();
        };
    };
    const Command discountKey =
        documentCommand(DocumentCommand::discount, editing, reach(&OrderController::discountField));
    const Command taxKey = documentCommand(DocumentCommand::tax, editing, reach(&OrderController::taxField));
    const Command notes =
        documentCommand(DocumentCommand::notes, editing, reach(&OrderController::notesField));
    const Command history =
        historyCommand([self, browsing] { return browsing() && self->books->can(u"audit.view"_s); },
                       member.act(&OrderController::openHistory));

    // The commands are listed in this order with empty entries between some groups. Those that do
    // not suit the kind were built above but are left out: profit and printing without codes are
    // for quotations, while import, the empty sheet, discount and tax are for all but delivery
    // orders.
    CommandList list = browsingList;
    list += std::nullopt;
    list += pdfList;
    list += {find, cancel, saving, remove, change, fresh, std::nullopt, invoice, voucher, converted};
    if (isQuotation())
        list += {profit, withoutCodes};
    if (!isDelivery())
        list += {import, sheet, discountKey, taxKey};
    list += excel;
    list += lineList;
    list += {notes, history};
    return offered(list);
}

// ---- The flow of orders

QCoro::Task<bool> OrderController::load() {
    // Gives false when the screen is gone or the first lists could not be read, and true
    // otherwise, even if no last order was found. firstDisplay() relies on that difference: after
    // true with nothing saved it may begin a new order.
    QPointer<OrderController> self(this);
    const std::function<QCoro::Task<void>()> job = [self]() -> QCoro::Task<void> {
        return self ? self->loadLists() : noWork();
    };
    const bool read = co_await firstLoad(job);
    if (!self)
        co_return false;
    // Taken out of the member before the result is tested, so a failed load leaves no old request
    // behind for a later one.
    Started<S::OrderView> asked = std::exchange(lastRead, {});
    if (!read)
        co_return false;
    // There is already something on screen to keep: a rebuilt copy, an order opened by id or a
    // prepared draft. Showing the last order would replace it.
    if (isRebuilt || saved || isEditing)
        co_return true;
    // `asked` is captured by reference, which holds because it lives in this coroutine's frame and
    // the run is awaited just below.
    const std::function<QCoro::Task<void>()> last = [self, &asked]() -> QCoro::Task<void> {
        return self ? self->fetch(S::InvoiceStep::last, true, std::move(asked)) : noWork();
    };
    co_await runBusy(last);
    co_return true;
}

QCoro::Task<void> OrderController::loadLists() {
    QPointer<OrderController> self(this);
    // The lists are started before the order is asked for, so that the reads overlap instead of
    // following one another.
    StoresAndUnits lists = startStoresAndUnits();
    // The last order needs nothing the lists bring: asked beside them, shown once they are read (load).
    if (!isRebuilt && !saved && !isEditing)
        lastRead = books->order(kind, S::InvoiceStep::last, std::nullopt);
    co_await takeStoresAndUnits(std::move(lists));
    if (!self)
        co_return;
    // The saved order's store is known only now.
    if (saved && !isEditing)
        installDraft(kit::OrderDraft(*saved, stores, books->accounts(), books->costCentres()));
}

QCoro::Task<void> OrderController::fetch(S::InvoiceStep step, bool quietly, Started<S::OrderView> asked) {
    QPointer<OrderController> self(this);
    // The step counts from the saved order; with none on screen no starting id is sent.
    const std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    QCoro::Task<S::OrderView> reading = asked.isStarted() ? asked.answer() : books->order(kind, step, from);
    const std::optional<S::OrderView> found =
        co_await readStep(this, std::move(reading), quietly, u"client.noMoreOrders"_s);
    // When no order was found the present one stays as it is.
    if (!self || !found)
        co_return;
    show(*found);
    showAll();
}

// Goes through runAfterDiscard() because fetch() ends in show(), which replaces the draft and
// clears the changed flag, so typed changes would be gone.
QCoro::Task<void> OrderController::go(S::InvoiceStep step, bool quietly) {
    QPointer<OrderController> self(this);
    const std::function<QCoro::Task<void>()> job = [self, step, quietly] {
        return self ? self->fetch(step, quietly) : noWork();
    };
    co_await runAfterDiscard(job);
}

// Needs a saved order, since it reads `saved` without a check.
void OrderController::showSavedAgain() {
    show(*saved);
    showAll();
}

QCoro::Task<void> OrderController::showLastQuietly() {
    return go(S::InvoiceStep::last, true);
}

QCoro::Task<void> OrderController::newOrder() {
    QPointer<OrderController> self(this);
    const bool begun = co_await beginNew();
    if (!self || !begun)
        co_return;
    // The store is taken from the draft on screen, so this must come before installDraft()
    // replaces it. It is passed on for a delivery order; the other kinds start without a store.
    const std::optional<S::StoreInfo> store = storeForNew(draft.goods.store);
    installDraft(kit::OrderDraft(kind, books->workingDay(), isDelivery() ? store : std::nullopt));
    showAll();
    focus(dateField);
    // Not awaited: the number may arrive after newOrder() has ended, and the user can type
    // meanwhile.
    suggestNumber();
}

void OrderController::edit() {
    if (isBusy || !may(u"manage"_s) || isEditing || !isSavedEditable())
        return;
    // The editing state is set and the empty line added before showAll(), which draws fields and
    // table from them. An order of three lines opens with a fourth, blank one for the next item.
    isEditing = true;
    draft.goods.lines.append(kit::InvoiceDraft::Line());
    showAll();
    focus(dateField);
}

QCoro::Task<void> OrderController::saveOrder() {
    if (!isEditing || isBusy || !may(u"manage"_s))
        co_return;
    // A customer's defaults still on their way come in first (their read's wait keeps the save), so that
    // the order goes out with them.
    co_await saveDraft(this, &OrderController::save);
}

QCoro::Task<void> OrderController::save(S::OrderInput input) {
    QPointer<OrderController> self(this);
    // `saved` goes along to tell the cases apart: it is empty for a new order and holds the order
    // being changed for an edit. The screen then shows the reply, not what was typed.
    S::OrderView stored = co_await books->save(std::move(input), kind, saved);
    if (!self)
        co_return;
    show(stored);
    showAll();
}

// Prepares the question with the order's number and a test that it is not voided yet; the voiding
// itself is done by voidJob(), which receives the reason.
QCoro::Task<void> OrderController::voidOrder() {
    QPointer<OrderController> self(this);
    const std::function<bool()> open = [self] {
        return self->saved && self->saved->status != S::OrderStatus::voided;
    };
    const QString number = saved ? QString::number(saved->number) : QString();
    co_await askVoid(u"order"_s, number, open, false);
}

QCoro::Task<void> OrderController::voidJob(QString reason) {
    QPointer<OrderController> self(this);
    // Needs a saved order. Once the shown reply has the voided status, isSavedEditable() and
    // isConvertible() both turn false, which disables edit, void and the conversions.
    S::OrderView voided = co_await books->voidOrder(*saved, std::move(reason));
    if (!self)
        co_return;
    show(voided);
    showAll();
}

QCoro::Task<void> OrderController::showProfit() {
    if (!saved)
        co_return;
    QPointer<OrderController> self(this);
    // The reply is shared between this coroutine and the job, and the job holds the books and the
    // id too, so it never reaches into the screen.
    auto reply = std::make_shared<std::optional<S::InvoiceProfit>>();
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const QString id = saved->id;
    const std::function<QCoro::Task<void>()> job = [held, id, reply]() -> QCoro::Task<void> {
        return fetchProfit(held, id, reply);
    };
    const bool fetched = co_await runBusy(job);
    // Nothing is presented if the screen has gone, the run failed or no reply was stored.
    if (!self || !fetched || !*reply)
        co_return;
    ProfitView::present(this, screenTitle(), std::move(**reply));
}

// ---- Other screens

void OrderController::toInvoice() {
    // Repeats the command's own conditions for callers that come another way. isConvertible() also
    // guarantees that `saved` holds an order for the line below.
    if (!isConvertible() || !may(u"manage"_s) || !app)
        return;
    app->openSalesInvoice(kit::OrderDraft::invoice(*saved, draft, books->workingDay()));
}

void OrderController::toVoucher() {
    if (!isConvertible() || !books->can(u"stock.manage"_s) || !app)
        return;
    app->openStockVoucher(kit::OrderDraft::voucher(*saved, draft, books->workingDay()));
}

void OrderController::openConverted() {
    // The type and the id both come from the order's record of what it became, so one call opens
    // an invoice or a voucher alike.
    if (saved && saved->became && app)
        app->showDocument(saved->became->_type, saved->became->id);
}

void OrderController::openHistory() {
    if (saved)
        openLog(this, kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, saved->id, false),
                screenTitle());
}

} // namespace ui
