// The invoice screen's outputs and side views: the printable files (an invoice the tax authority must
// see first is sent, once the user agrees, and asked for again), receipts and the cash drawer, the
// spreadsheets, the conversions, approving and sending, and the screens and sheets of the invoice, its
// lines' items and its party.
#include "AccountingUI/invoices/InvoiceController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/trade/Electronic.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/ProfitView.h"
#include "AccountingUI/framework/SerialsForm.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/framework/TradeTexts.h"
#include "AccountingUI/framework/keys/KeysComeBack.h"
#include "AccountingUI/invoices/Counter.h"
#include "AccountingUI/invoices/ExpensesView.h"

#include "AccountingKit/drafts/OrderDraft.h"
#include "AccountingKit/drafts/StockDraft.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace ui {

namespace {

bool narrowReceipt() {
    return QSettings().value(u"narrowReceipt"_s, false).toBool();
}

kit::ServerError notPrinted(const QString &reason) {
    return kit::ServerError(u"client.notPrinted"_s, {{u"reason"_s, reason}});
}

// Why the tax authority's answer does not allow printing: its explanation, else its state.
QString refusal(const std::optional<S::ElectronicView> &view) {
    const QString text = view ? kit::electronicStateText(*view) : QString();
    return text.isEmpty() ? electronicStateName(view) : text;
}

} // namespace

// ---- Printable files

QCoro::Task<QByteArray> InvoiceController::printable(Produce produce) {
    // Runs produce once, and only on the error einvoice.printNeedsCode goes on to ask, send, show
    // the invoice again and run produce a second time. It therefore needs a produce that can be
    // called twice and does not rely on the screen, which may close at any await.
    QPointer<InvoiceController> self(this);
    bool needsCode = false;
    try {
        QByteArray bytes = co_await produce();
        co_return bytes;
    } catch (const kit::ServerError &error) {
        if (error.code != u"einvoice.printNeedsCode"_s)
            throw;
        // The asking and sending stand after the handler because C++ does not allow co_await
        // inside a catch block.
        needsCode = true;
    }
    Q_UNUSED(needsCode);
    if (!self || !self->saved)
        throw notPrinted(QString());
    // Only a sale or a sale return goes to the tax authority, and only when the user may and agrees.
    const std::optional<S::ElectronicView> before = self->saved->electronic;
    // agreed stays false for the purchase kinds and for users without sales.manage, so they get
    // the refusal below without being asked.
    bool agreed = false;
    if (kit::isSale(self->kind) && self->books->can(u"sales.manage"_s)) {
        const QString question = self->t(u"electronic.sendQuestion");
        const QString button = self->t(u"action.sendElectronic");
        agreed = co_await self->askConfirm(question, button);
    }
    // A declined question, or a screen that closed meanwhile, reports the state from before the
    // question, since nothing has been sent.
    if (!agreed || !self || !self->saved)
        throw notPrinted(refusal(before));
    // From here the books and the id are held locally, so the sending, the reading and the second
    // produce do not depend on the screen; only the redrawing needs self.
    const std::shared_ptr<kit::CompanyBooks> held = self->books;
    const QString id = self->saved->id;
    const S::ElectronicView answer = co_await held->sendElectronic(id);
    S::InvoiceView reloaded = co_await held->invoice(id);
    if (self) {
        // The status line shows the new electronic state whatever happens next.
        self->showSaved(reloaded);
        self->redisplay();
    }
    if (answer.state != S::ElectronicState::sent)
        throw notPrinted(refusal(answer));
    // This second try is outside the handler: if it fails, even with the same code, the error goes
    // to the caller and the user is not asked again.
    QByteArray bytes = co_await produce();
    co_return bytes;
}

// The id is taken when the function is built, not when it runs, so both tries of printable fetch
// the same invoice whatever the screen shows by then. The books are captured too, which keeps them
// alive without the screen.
ScreenController::Produce InvoiceController::savedFile(S::ReportFormat format, bool withoutPrices) const {
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const QString id = saved ? saved->id : QString();
    return [held, id, format, withoutPrices] { return held->invoiceFile(id, format, withoutPrices); };
}

QCoro::Task<QByteArray> InvoiceController::printedFile() {
    return printable(savedFile(S::ReportFormat::pdf, false));
}

QCoro::Task<QByteArray> InvoiceController::fileWithoutPrices() {
    return printable(savedFile(S::ReportFormat::pdf, true));
}

QCoro::Task<QByteArray> InvoiceController::receiptFile(bool isGift) {
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const QString id = saved ? saved->id : QString();
    // The roll's width is read again for a second request.
    return printable([held, id, isGift] { return held->receipt(id, std::nullopt, isGift, narrowReceipt()); });
}

// ---- Receipts and the drawer

QCoro::Task<void> InvoiceController::issueReceipt(bool isGift) {
    if (!saved)
        co_return;
    QPointer<InvoiceController> self(this);
    // The lambda only starts the member coroutine and is no coroutine itself, so its captures need
    // not outlive the call. self is tested as the job starts, because the screen may be gone by
    // then.
    std::function<QCoro::Task<void>()> job = [self, isGift] {
        return self ? self->printReceiptJob(isGift) : noWork();
    };
    co_await runBusy(std::move(job));
}

// The receipt is fetched first, and only then does a printer that needs a dialog wait until a
// question may be shown; if untilAskable answers no, the fetched file is dropped.
QCoro::Task<void> InvoiceController::printReceiptJob(bool isGift) {
    QPointer<InvoiceController> self(this);
    const QByteArray bytes = co_await receiptFile(isGift);
    // The print dialog waits for the unlock like every question; a receipt printer needs none.
    if (self && !printsReceiptsSilently()) {
        const bool askable = co_await untilAskable(self.data());
        if (!askable)
            co_return;
    }
    if (self && !isLeaving())
        printReceiptFile(bytes, self.data());
}

// No runBusy wraps this call, so a failure is shown and sounded here instead of leaving the
// command.
void InvoiceController::openDrawer() {
    try {
        openCashDrawer();
    } catch (...) {
        show(std::current_exception());
        QApplication::beep();
    }
}

// ---- Conversions

void InvoiceController::openTurned(S::InvoiceKind into) {
    if (!saved || !app)
        return;
    // The new invoice starts as a draft built from this one, with the saved id and the working day
    // handed to it; this screen stays open underneath with its own draft.
    kit::InvoiceDraft turned = draft.turned(into, saved->id, books->workingDay());
    app->push(new InvoiceController(books, into, false, std::nullopt, std::move(turned)));
}

void InvoiceController::openQuotation() {
    if (!saved || !app)
        return;
    app->openQuotation(draft.quotation(saved->id, books->workingDay()));
}

QCoro::Task<void> InvoiceController::openStockOut() {
    if (!saved)
        co_return;
    QPointer<InvoiceController> self(this);
    std::function<QCoro::Task<void>()> job = [self] { return self ? self->stockOutJob() : noWork(); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> InvoiceController::stockOutJob() {
    QPointer<InvoiceController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    // A copy, so that the voucher is built from the lines as they were at the command, though the
    // reads below take one round trip per item.
    const kit::InvoiceDraft source = draft;
    const QString id = saved->id;
    QStringList ids;
    // Each item is read once and lines without an item are skipped: lines with the items A, B,
    // none and A give the ids A and B, so two reads.
    for (const kit::InvoiceDraft::Line &line : source.lines)
        if (line.itemId && !ids.contains(*line.itemId))
            ids.append(*line.itemId);
    QMap<QString, S::ItemView> items;
    for (const QString &itemId : std::as_const(ids)) {
        S::ItemView item = co_await held->item(itemId); // one after another
        items.insert(itemId, std::move(item));
    }
    const kit::StockDraft voucher = source.stockOut(id, held->workingDay(), items);
    // none_of is also true for a voucher without lines, so both that and one with only empty lines
    // end in stock.noLines, before a screen opens.
    if (std::none_of(voucher.lines.begin(), voucher.lines.end(),
                     [](const kit::StockDraft::Line &line) { return !line.isEmpty(); }))
        throw kit::ServerError(u"stock.noLines"_s);
    if (self && self->app)
        self->app->openStockVoucher(voucher);
}

// ---- Server actions on the saved invoice

QCoro::Task<void> InvoiceController::approveInvoice() {
    if (!saved)
        co_return;
    QPointer<InvoiceController> self(this);
    std::function<QCoro::Task<void>()> job = [self] { return self ? self->approveJob() : noWork(); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> InvoiceController::approveJob() {
    QPointer<InvoiceController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    // approve answers with the invoice itself, so the reply can be shown straight away, where
    // sendJob has to read the invoice again.
    S::InvoiceView approved = co_await held->approve(*saved);
    if (self) {
        self->showSaved(approved);
        self->redisplay();
    }
}

QCoro::Task<void> InvoiceController::sendElectronicInvoice() {
    if (!saved)
        co_return;
    QPointer<InvoiceController> self(this);
    const QString question = t(u"electronic.sendQuestion");
    const QString button = t(u"action.sendElectronic");
    // The question comes before runBusy, so the busy job covers only the sending and not the time
    // the user takes to answer.
    const bool agreed = co_await askConfirm(question, button);
    if (!agreed || !self || !self->saved)
        co_return;
    std::function<QCoro::Task<void>()> job = [self] { return self ? self->sendJob() : noWork(); };
    co_await self->runBusy(std::move(job));
}

QCoro::Task<void> InvoiceController::sendJob() {
    QPointer<InvoiceController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const QString id = saved->id;
    const S::ElectronicView answer = co_await held->sendElectronic(id);
    S::InvoiceView reloaded = co_await held->invoice(id);
    // The reloaded invoice is shown before the state is judged, so the new state is on the screen
    // also when an error is thrown below.
    if (self) {
        self->showSaved(reloaded);
        self->redisplay();
    }
    switch (answer.state) {
    case S::ElectronicState::sent:
        co_return;
    case S::ElectronicState::refused:
        // The answer's problem serves as the error's code, with einvoice.refused standing in when
        // there is none.
        throw kit::ServerError(answer.problem.value_or(u"einvoice.refused"_s));
    case S::ElectronicState::waiting:
    case S::ElectronicState::unanswered:
        // Not refused: the authority has not decided yet.
        throw kit::ServerError(u"einvoice.notAnswered"_s, {{u"state"_s, electronicStateName(answer)}});
    }
}

// ---- Spreadsheets

QCoro::Task<void> InvoiceController::exportInvoice() {
    if (!saved)
        co_return;
    QPointer<InvoiceController> self(this);
    Produce produce = savedFile(S::ReportFormat::xlsx, false);
    co_await exportFile(FileType::spreadsheet, true, std::nullopt, std::move(produce));
}

QCoro::Task<void> InvoiceController::exportEmptySheet() {
    const std::shared_ptr<kit::CompanyBooks> held = books;
    Produce produce = [held] { return held->invoiceLinesSheet(); };
    co_await exportFile(FileType::spreadsheet, true, std::nullopt, std::move(produce));
}

QCoro::Task<void> InvoiceController::importSheet() {
    // Lines are taken in only while the invoice is being edited and nothing else runs; an empty
    // picked ends the command without a message.
    if (!isEditing || isBusy)
        co_return;
    QPointer<InvoiceController> self(this);
    std::optional<PickedFile> picked = co_await askImportFile();
    if (!picked || !self)
        co_return;
    co_await self->importLines(std::move(picked->bytes));
}

// ---- Sheets and screens of the invoice

namespace {

// The profit reply into a place the awaiting command keeps, so that the fetch runs under the busy wrapper.
QCoro::Task<void> fetchProfit(std::shared_ptr<kit::CompanyBooks> books, QString id,
                              std::shared_ptr<std::optional<S::InvoiceProfit>> into) {
    // The reply is stored only after the read has succeeded, so a failed read leaves the place
    // empty. The parameters are taken by value and live in the coroutine's frame until it ends.
    S::InvoiceProfit read = co_await books->invoiceProfit(std::move(id));
    *into = std::move(read);
}

} // namespace

void InvoiceController::showExpenses() {
    if (presentsSheet(this))
        return;
    // The sheet sees the draft as typed; the keys come back to the field as it closes.
    takeTypingKeepingKeys(this);
    QPointer<InvoiceController> self(this);
    ExpensesView::present(this, draft.expenses, books->accounts(), mayTypeExpenses(),
                          [self](std::optional<ExpensesView::Expenses> lines) {
                              if (!self)
                                  return;
                              dismissAllSheets(QPointer<QWidget>(self.data()));
                              // Without lines there is nothing to take over, and an invoice no
                              // longer being edited must keep its expenses; otherwise the whole
                              // list is replaced, not merged.
                              if (!lines || !self->isEditing)
                                  return;
                              self->draft.expenses = std::move(*lines);
                              self->changedDraft();
                          });
}

QCoro::Task<void> InvoiceController::showProfit() {
    if (!saved)
        co_return;
    QPointer<InvoiceController> self(this);
    // runBusy tells only whether the job succeeded, so the profit comes back through this shared
    // place, which the job and this command both own.
    auto reply = std::make_shared<std::optional<S::InvoiceProfit>>();
    const QString id = saved->id;
    std::function<QCoro::Task<void>()> job = [held = books, id, reply] {
        return fetchProfit(held, id, reply);
    };
    const bool fetched = co_await runBusy(std::move(job));
    if (!self || !fetched || !*reply)
        co_return;
    ProfitView::present(this, screenTitle(), std::move(**reply));
}

QCoro::Task<void> InvoiceController::showSerials() {
    if (!saved)
        co_return;
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const QString id = saved->id;
    co_await SerialsForm::ask(held, id, false, this);
}

void InvoiceController::openInvoiceAttachments() {
    if (saved)
        openAttachments(this, books, kit::AttachedDocument::invoice, saved->id, !isBusy && can(u"manage"_s));
}

void InvoiceController::openHistory() {
    if (saved && app && app->openBooks())
        openLog(this, kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, saved->id, false),
                screenTitle());
}

void InvoiceController::openDocumentEntry() {
    if (saved && app)
        openMovements(this, saved->id, saved->date);
}

void InvoiceController::openStatement() {
    // The party comes from the draft, so a statement can open for an unsaved invoice too, once it
    // has a party.
    if (!draft.party || !app)
        return;
    const std::shared_ptr<kit::CompanyBooks> open = app->openBooks();
    if (!open)
        return;
    auto *statement = new StatementController(open, *draft.party, open->reportFilter());
    app->push(statement);
    statement->refreshAndFocus();
}

void InvoiceController::openCustomerPrices() {
    if (draft.party && app && app->openBooks())
        app->openCustomerPrices(*draft.party);
}

void InvoiceController::openItemOffers() {
    if (const std::optional<QString> id = currentItemId(); id && app && app->openBooks())
        app->openOffers(*id);
}

void InvoiceController::openItemCard() {
    if (const std::optional<QString> id = currentItemId(); id && app && app->openBooks())
        app->showDocument(u"item"_s, *id);
}

void InvoiceController::openItemMovement() {
    if (const std::optional<QString> id = currentItemId(); id && app)
        app->openItemMovement(*id);
}

// Nothing comes back when no line is current, when the index lies outside the draft (index 3 of 3
// lines, say) or when the line has no item yet. The item commands above rely on this to do
// nothing.
std::optional<QString> InvoiceController::currentItemId() const {
    const std::optional<int> at = currentLine();
    if (!at || *at < 0 || *at >= draft.lines.size())
        return std::nullopt;
    return draft.lines[*at].itemId;
}

// ---- Editing aids

void InvoiceController::stepPayment() {
    // The count test also keeps the remainder below from dividing by zero. With three segments, 0
    // goes to 1 and 2 goes to (2 + 1) % 3 = 0.
    if (!payment || payment->segmentCount() == 0)
        return;
    // The next segment, the first after the last or when none is selected; then as a click on it.
    payment->setSelectedSegment((payment->selectedSegment() + 1) % payment->segmentCount());
    payment->picked();
}

void InvoiceController::focusField(QLineEdit *field) {
    // A hidden field is left alone, so the focus stays where it is. Selecting the text further
    // down makes the next typing replace it.
    if (!field || !field->isVisible())
        return;
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
}

} // namespace ui
