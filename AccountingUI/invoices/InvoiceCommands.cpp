// The invoice screen's commands: the table of each kind with its keys and tests, and the actions of
// "view", "search", printing and receipts, "delete", the held invoices' list and the labels. The document's
// life (browsing, new, edit, cancel, save and hold) is InvoiceSaving.cpp's, the outputs InvoiceOutputs.cpp's.
#include "AccountingUI/invoices/InvoiceController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/DocumentCommands.h"
#include "AccountingUI/framework/LabelLines.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace ui {

namespace {

// A sale leaves the switch and shares the final return, so the function has a result on every
// path. With no default case, a compiler can warn when a new kind is not handled.
S::ReportedPaper paperOf(S::InvoiceKind kind) {
    switch (kind) {
    case S::InvoiceKind::purchase:
        return S::ReportedPaper::purchase;
    case S::InvoiceKind::purchaseReturn:
        return S::ReportedPaper::purchaseReturn;
    case S::InvoiceKind::sale:
        break;
    case S::InvoiceKind::saleReturn:
        return S::ReportedPaper::saleReturn;
    }
    return S::ReportedPaper::sale;
}

} // namespace

// The order matters: `saved` is dereferenced only after isSavedIdle() has held.
bool InvoiceController::canVoid() const {
    return isSavedIdle() && isAmendable(*saved) && can(u"void"_s);
}

// While rows may be typed the command is offered even with no expenses, so that the first can be
// entered. Otherwise there must be some to look at.
bool InvoiceController::hasExpensesToShow() const {
    return mayTypeExpenses() || !draft.expenses.isEmpty();
}

bool InvoiceController::mayTypeExpenses() const {
    // Rows typed during a save could not be taken: its answer replaces the draft.
    return isEditing && !isBusy;
}

// False when nothing is saved. A negated test therefore holds without an invoice too, which is why
// `notVoided` in commands() also asks for savedIdle.
bool InvoiceController::savedIs(S::InvoiceStatus status) const {
    return saved && saved->status == status;
}

// An invoice without an electronic record counts as not sent.
bool InvoiceController::isSent() const {
    return saved && saved->electronic && saved->electronic->state == S::ElectronicState::sent;
}

// Builds the commands for the current kind and for the counter or the full screen. `kind` and
// `isQuick` are read once, here, while the enabling tests look at the controller each time they
// are called. A command can outlive the screen, so the lambdas hold a QPointer and check it before
// use.
CommandList InvoiceController::commands() {
    QPointer<InvoiceController> self(this);
    const bool purchase = kind == S::InvoiceKind::purchase;
    const bool sale = kind == S::InvoiceKind::sale;
    const bool saleKind = kit::isSale(kind);
    const bool quick = isQuick;
    // Turns a const member test into a callable that answers false once the controller is gone.
    // QPointer has no ->* operator, hence data().
    const auto test = [self](bool (InvoiceController::*check)() const) {
        return [self, check] { return self && (self.data()->*check)(); };
    };
    // `may` takes a whole permission key, such as "sales.manage", and asks the books directly;
    // `manage` below passes a bare "manage" to the controller's own can().
    const auto may = [self](const QString &key) { return self && self->books->can(key); };
    const MemberRuns<InvoiceController> member{self};
    const auto act = [member](void (InvoiceController::*action)()) { return member.act(action); };
    const auto task = [member](QCoro::Task<void> (InvoiceController::*action)()) {
        return member.task(action);
    };
    // The caller awaits a task in any case, so a vanished screen answers with noWork().
    const std::function<QCoro::Task<void>(S::InvoiceStep)> stepper = [self](S::InvoiceStep step) {
        return self ? self->browse(step, false) : noWork();
    };
    const auto idle = test(&InvoiceController::isIdle);
    const auto savedIdle = test(&InvoiceController::isSavedIdle);
    const auto editingIdle = test(&InvoiceController::isEditingIdle);
    const auto manage = [self] { return self && self->can(u"manage"_s); };
    const auto is = [self](S::InvoiceStatus status) { return self && self->savedIs(status); };
    // Both tests build on savedIdle, so a command using them is also off while nothing is saved.
    // `posted` wants one status; `notVoided` lets through any status but voided.
    const auto posted = [savedIdle, is] { return savedIdle() && is(S::InvoiceStatus::posted); };
    const auto notVoided = [savedIdle, is] { return savedIdle() && !is(S::InvoiceStatus::voided); };
    const auto lineItem = [self] { return self && self->currentItemId().has_value(); };
    // Takes the member that makes the file, so that the normal print and the one without prices
    // share the same checks.
    const auto printing = [self](QCoro::Task<QByteArray> (InvoiceController::*file)()) {
        return [self, file]() -> QCoro::Task<void> {
            if (!self || !self->saved)
                return noWork();
            // The print job asks for the file at once, while the screen is known to be there.
            Produce produce = [self, file] { return (self.data()->*file)(); };
            return self->print(std::move(produce), false);
        };
    };
    const auto receipt = [self](bool isGift) {
        return [self, isGift]() -> QCoro::Task<void> { return self ? self->issueReceipt(isGift) : noWork(); };
    };
    // Wraps a plain member action as a task. The state is tested again when the command runs, as
    // it may have changed since the command was enabled. That test also fails for a vanished
    // controller, so `self` can be dereferenced after it.
    const auto editingAid = [self, editingIdle](void (InvoiceController::*action)()) {
        return [self, editingIdle, action]() -> QCoro::Task<void> {
            if (editingIdle())
                (self.data()->*action)();
            return noWork();
        };
    };

    using D = DocumentCommand;
    const CommandList browsingList = browsingCommands(
        idle, listOrLoad(member.act(&InvoiceController::openList), task(&InvoiceController::loadScreen)),
        stepper);
    Command preview{.id = u"preview"_s,
                    .icon = u"doc.text.magnifyingglass"_s,
                    .key = quick ? QString() : functionKey(8), // F8 opens the drawer at the counter
                    .inToolbar = false};
    preview.isEnabled = savedIdle;
    // `saved` is checked again at the run, whatever the enabling test said earlier.
    preview.run = [self]() -> QCoro::Task<void> {
        if (!self || !self->saved)
            return noWork();
        return self->preview(self->savedFile(S::ReportFormat::pdf, false));
    };
    // The counter prints receipts on F9; the other screens print the invoice.
    Command print{.id = quick ? u"receipt"_s : u"print"_s, .icon = u"printer"_s, .key = functionKey(9)};
    print.isEnabled = savedIdle;
    if (quick)
        print.run = receipt(false);
    else
        print.run = printing(&InvoiceController::printedFile);
    const Command find = documentCommand(D::search, idle, member.act(&InvoiceController::search));
    const Command cancel =
        documentCommand(D::cancel, editingIdle, member.task(&InvoiceController::cancelEditing));
    const Command save =
        documentCommand(D::save, test(&InvoiceController::canSave), [self]() -> QCoro::Task<void> {
            return self ? self->saveDocument(false) : noWork();
        });
    const Command remove = documentCommand(D::remove, test(&InvoiceController::canVoid),
                                           member.task(&InvoiceController::voidInvoice));
    const Command edit =
        documentCommand(D::edit, test(&InvoiceController::canEdit), member.act(&InvoiceController::edit));
    const Command create = documentCommand(D::create, test(&InvoiceController::canCreate),
                                           member.task(&InvoiceController::newInvoice));

    Command heldList{.id = u"heldInvoices"_s, .icon = u"pause.rectangle"_s};
    heldList.isEnabled = idle;
    heldList.run = member.act(&InvoiceController::openHeldList);
    // Holding takes the same path as saving and differs only in the flag given to saveDocument(),
    // so it is possible exactly when saving is.
    Command hold{.id = u"hold"_s, .icon = u"pause"_s, .key = functionKey(6), .inToolbar = false};
    hold.isEnabled = test(&InvoiceController::canSave);
    hold.run = [self]() -> QCoro::Task<void> { return self ? self->saveDocument(true) : noWork(); };
    Command nextHeld{.id = u"nextHeld"_s,
                     .icon = u"forward.frame"_s,
                     .key = u"s"_s,
                     .flags = controlModifier,
                     .inToolbar = false};
    nextHeld.isEnabled = idle;
    nextHeld.run = member.task(&InvoiceController::showNextHeld);
    // F11 is also the key of `profit`. The two do not meet, because labels are listed for
    // purchases and profit for sales.
    Command labels{.id = u"labels"_s, .icon = u"barcode"_s, .key = functionKey(11), .inToolbar = false};
    labels.isEnabled = savedIdle;
    labels.run = member.act(&InvoiceController::openLabels);
    Command expenses{.id = u"expenses"_s, .icon = u"dollarsign.circle"_s};
    expenses.isEnabled = test(&InvoiceController::hasExpensesToShow);
    expenses.run = member.act(&InvoiceController::showExpenses);
    Command withoutPrices{.id = u"printWithoutPrices"_s, .icon = u"printer"_s, .inToolbar = false};
    withoutPrices.isEnabled = savedIdle;
    withoutPrices.run = printing(&InvoiceController::fileWithoutPrices);
    Command toSale{.id = u"toSale"_s, .icon = u"cart"_s, .inToolbar = false};
    // The permission asked is that of the document to be made, a sale, and not that of the
    // purchase on screen. `toStockOut` does likewise with the stock permission.
    toSale.isEnabled = [savedIdle, may] { return savedIdle() && may(u"sales.manage"_s); };
    toSale.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openTurned(S::InvoiceKind::sale);
        return noWork();
    };
    Command toQuotation{.id = u"toQuotation"_s,
                        .icon = u"text.badge.checkmark"_s,
                        .key = u"x"_s,
                        .flags = controlModifier,
                        .inToolbar = false};
    // Any saved invoice that is not voided will do here, whereas `toReturn` demands a posted one.
    toQuotation.isEnabled = [notVoided, manage] { return notVoided() && manage(); };
    toQuotation.run = member.act(&InvoiceController::openQuotation);
    Command toStockOut{.id = u"toStockOut"_s, .icon = u"arrow.up.to.line"_s, .inToolbar = false};
    toStockOut.isEnabled = [notVoided, may] { return notVoided() && may(u"stock.manage"_s); };
    toStockOut.run = member.task(&InvoiceController::openStockOut);
    Command profit{.id = u"profit"_s,
                   .icon = u"chart.line.uptrend.xyaxis"_s,
                   .key = functionKey(11),
                   .inToolbar = !quick};
    profit.isEnabled = [posted, may] { return posted() && may(u"invoices.profit"_s); };
    profit.run = member.task(&InvoiceController::showProfit);
    // The counter's second printing command prints the invoice; elsewhere it is the till receipt.
    Command receiptCommand{.id = quick ? u"print"_s : u"receipt"_s,
                           .icon = quick ? u"printer"_s : u"scroll"_s,
                           .inToolbar = false};
    // At the counter the ids "print" and "receipt" change places with the F9 command above, so a
    // sale's list still holds each of them once.
    receiptCommand.isEnabled = savedIdle;
    if (quick)
        receiptCommand.run = printing(&InvoiceController::printedFile);
    else
        receiptCommand.run = receipt(false);
    Command gift{.id = u"giftReceipt"_s, .icon = u"gift"_s, .inToolbar = false};
    gift.isEnabled = savedIdle;
    gift.run = receipt(true);
    Command drawer{
        .id = u"openDrawer"_s, .icon = u"tray.and.arrow.down"_s, .key = functionKey(8), .inToolbar = false};
    // The drawer needs no saved invoice, only an idle screen.
    drawer.isEnabled = idle;
    drawer.run = member.act(&InvoiceController::openDrawer);
    Command toReturn{.id = u"toReturn"_s, .icon = u"arrow.uturn.left"_s, .inToolbar = false};
    toReturn.isEnabled = [posted, manage] { return posted() && manage(); };
    // The command is listed for purchases and sales alone, so whatever is not a purchase here is a
    // sale.
    toReturn.run = [self, purchase]() -> QCoro::Task<void> {
        if (self)
            self->openTurned(purchase ? S::InvoiceKind::purchaseReturn : S::InvoiceKind::saleReturn);
        return noWork();
    };
    // On the toolbar only while a waiting invoice is shown, as the list was read.
    Command approve{
        .id = u"approve"_s, .icon = u"checkmark.seal"_s, .inToolbar = savedIs(S::InvoiceStatus::waiting)};
    // This test is asked anew each time, unlike the toolbar place above, which is fixed when the
    // list is built. After a change of status the place is right again only once commands() has
    // run again.
    approve.isEnabled = [savedIdle, is, may] {
        return savedIdle() && is(S::InvoiceStatus::waiting) && may(u"invoices.approve"_s);
    };
    approve.run = member.task(&InvoiceController::approveInvoice);
    Command import{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s, .inToolbar = !quick};
    import.isEnabled = editingIdle;
    import.run = member.task(&InvoiceController::importSheet);
    Command sheet{.id = u"emptySheet"_s, .icon = u"tablecells"_s, .inToolbar = false};
    // An empty sheet needs no invoice on screen, so idle is enough beside the permission.
    sheet.isEnabled = [idle, manage] { return idle() && manage(); };
    sheet.run = member.task(&InvoiceController::exportEmptySheet);
    Command excel{.id = u"excel"_s, .icon = u"tablecells"_s, .inToolbar = false};
    excel.isEnabled = savedIdle;
    excel.run = member.task(&InvoiceController::exportInvoice);
    const CommandList lineList =
        lineCommands(this, editingIdle, lineItem, member.act(&InvoiceController::openItemCard),
                     member.act(&InvoiceController::openItemMovement));
    // Shorthand for a command with a controlModifier key that stays off the toolbar.
    const auto alt = [](const QString &id, const QString &icon, const QString &key) {
        return Command{.id = id, .icon = icon, .key = key, .flags = controlModifier, .inToolbar = false};
    };
    Command paying = alt(u"payment"_s, u"creditcard"_s, u"p"_s);
    paying.isEnabled = editingIdle;
    paying.run = editingAid(&InvoiceController::stepPayment);
    const Command discount = documentCommand(DocumentCommand::discount, editingIdle,
                                             editingAid(&InvoiceController::focusDiscount));
    // At the counter the tax and notes commands stay in the list but their tests always fail; the
    // discount works on both screens.
    const Command tax = documentCommand(
        DocumentCommand::tax, [editingIdle, quick] { return editingIdle() && !quick; },
        editingAid(&InvoiceController::focusTax));
    const Command notes = documentCommand(
        DocumentCommand::notes, [editingIdle, quick] { return editingIdle() && !quick; },
        editingAid(&InvoiceController::focusNotes));
    Command statement{.id = u"statement"_s, .icon = u"doc.plaintext"_s, .inToolbar = false};
    // The party is read from the draft and not from the saved invoice, so the statement can be
    // opened for an invoice still being typed.
    statement.isEnabled = [self] {
        return self && self->draft.party && isAllowed(ScreenKind::statement, *self->books);
    };
    statement.run = member.act(&InvoiceController::openStatement);
    Command prices{.id = u"customerPrices"_s, .icon = u"tag"_s, .inToolbar = false};
    // The command is added to the list for every kind, and the `sale` test keeps it disabled for
    // the others.
    prices.isEnabled = [self, sale, may] {
        return sale && self && self->draft.party && may(u"sales.view"_s);
    };
    prices.run = member.act(&InvoiceController::openCustomerPrices);
    Command offers{.id = u"offers"_s, .icon = u"gift"_s, .inToolbar = false};
    offers.isEnabled = [lineItem, may] { return lineItem() && may(u"sales.view"_s); };
    offers.run = member.act(&InvoiceController::openItemOffers);
    const Command serials = serialsCommand([posted, may] { return posted() && may(u"stock.serials"_s); },
                                           member.task(&InvoiceController::showSerials));
    Command send{.id = u"sendElectronic"_s, .icon = u"paperplane"_s, .inToolbar = false};
    // posted() must come first: it fails when the controller is gone, and only then may `self` be
    // dereferenced without a check of its own. An invoice already sent is not offered for sending
    // again.
    send.isEnabled = [self, posted, saleKind, may] {
        return posted() && saleKind && !self->isSent() && may(u"sales.manage"_s);
    };
    send.run = member.task(&InvoiceController::sendElectronicInvoice);
    Command entry{.id = u"documentEntry"_s, .icon = u"book.closed"_s, .inToolbar = false};
    entry.isEnabled = [posted, may] { return posted() && may(u"reports.view"_s); };
    entry.run = member.act(&InvoiceController::openDocumentEntry);
    Command attachments{.id = u"attachments"_s, .icon = u"paperclip"_s, .inToolbar = false};
    attachments.isEnabled = savedIdle;
    attachments.run = member.act(&InvoiceController::openInvoiceAttachments);
    const Command history = historyCommand([savedIdle, may] { return savedIdle() && may(u"audit.view"_s); },
                                           member.act(&InvoiceController::openHistory));

    // The list keeps the order in which commands are appended. Between `create` and `approve` a
    // purchase gets the three held-invoice commands, then labels, expenses, withoutPrices, toSale
    // and toReturn. A counter sale gets the same three, then profit, receiptCommand, gift, drawer
    // and toReturn.
    CommandList list = browsingList;
    list += {std::nullopt, preview, print, find, cancel, save, remove, edit, create, std::nullopt};
    // Returns get none of the held-invoice commands, so F6 does nothing for them through this
    // list.
    if (purchase || sale)
        list += {heldList, hold, nextHeld};
    if (purchase)
        list += {labels, expenses, withoutPrices, toSale};
    if (sale && !quick)
        list += {toQuotation, toStockOut};
    if (sale)
        list.append(profit);
    if (saleKind)
        list += {receiptCommand, gift};
    if (saleKind && quick)
        list.append(drawer);
    if (purchase || sale)
        list.append(toReturn);
    list += {approve, import, sheet, excel};
    list += lineList;
    list +=
        {paying, discount, tax, notes, statement, prices, offers, serials, send, entry, attachments, history};
    return offered(list);
}

// ---- Actions

void InvoiceController::openList() {
    // The two flags tell the ways into the list apart: both false for browsing, the first true
    // from search(), the second true from openHeldList().
    if (app && app->openBooks())
        app->openInvoiceList(kind, false, false);
}

void InvoiceController::search() {
    // F1 shows the earlier lines of the current line's item while typing, else the invoice search.
    if (showEarlierLines(paperOf(kind), draft.party, draft.date))
        return;
    if (app)
        app->openInvoiceList(kind, true, false);
}

void InvoiceController::openHeldList() {
    if (app)
        app->openInvoiceList(kind, false, true);
}

void InvoiceController::openLabels() {
    if (!app)
        return;
    QList<LabelLine> lines;
    // One label line is made for each invoice line, and free goods are counted too: a quantity of
    // 10 with a bonus of 2 passes 12 to labelCount(). std::as_const keeps the loop from detaching
    // the shared list.
    for (const kit::InvoiceDraft::Line &line : std::as_const(draft.lines))
        lines.append(LabelLine{QUuid::createUuid(), line.itemId, line.code, line.name, line.nameEn,
                               labelCount(line.quantity + line.bonus), line.sale});
    app->openLabels(lines);
}

// Asks for the reason first and enters the busy state only once one is given. Without a reason
// nothing is sent and the invoice stays as it was.
QCoro::Task<void> InvoiceController::voidInvoice() {
    if (!saved || !isAmendable(*saved))
        co_return;
    QPointer<InvoiceController> self(this);
    // The number and the status are read before the wait for the dialog, while `saved` is known to
    // be there.
    const QString number = QString::number(saved->number);
    const QString prefix = u"invoice"_s;
    const bool posted = saved->status == S::InvoiceStatus::posted;
    const std::optional<VoidReason> reason =
        co_await askVoidReason(this, prefix, number, std::nullopt, posted);
    // The screen may have closed or lost its invoice during the wait. `self` has to be tested
    // before `saved` is reached through it.
    if (!reason || !self || !self->saved)
        co_return;
    // The reason is copied into the job and passed on by value, so it does not depend on this
    // coroutine's locals while voidJob() waits.
    std::function<QCoro::Task<void>()> job = [self, why = reason->reason] {
        return self ? self->voidJob(why) : noWork();
    };
    co_await self->runBusy(std::move(job));
}

// Needs a saved invoice, which voidInvoice() has checked before handing the job over.
QCoro::Task<void> InvoiceController::voidJob(QString reason) {
    QPointer<InvoiceController> self(this);
    // This copy of the shared pointer keeps the books alive through the request, even if the
    // controller is destroyed meanwhile.
    const std::shared_ptr<kit::CompanyBooks> held = books;
    S::InvoiceView voided = co_await held->voidInvoice(*saved, std::move(reason));
    // After the wait no member may be touched before this check. If the request throws, these
    // lines are skipped and the screen goes on showing the invoice as it was.
    if (self) {
        self->showSaved(voided);
        self->redisplay();
    }
}

} // namespace ui
