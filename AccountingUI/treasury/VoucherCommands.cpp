// The commands of the voucher screen: stepping, new, edit, cancel, save with the repeated-cheque question,
// approve, void, the prints and the cheque paper, and the screens opened from a voucher.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/SaveAnyway.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "AccountingUI/treasury/VoucherListController.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

// mayPrint is tested first, before saved is dereferenced. Beyond that the voucher must be posted,
// have a cheque and the user must hold the voucher right.
bool VoucherController::mayPrintCheques() const {
    return mayPrint() && saved->status == S::TreasuryStatus::posted && !saved->cheques.isEmpty() &&
           books->can(u"treasury.vouchers"_s);
}

// The closures keep a QPointer because a command can be asked for its state after the screen has
// closed. The shared commands are mixed with the voucher's own in a fixed order.
CommandList VoucherController::commands() {
    QPointer<VoucherController> self(this);
    // Wraps a void method as a command's run. The raw pointer from data() is needed because
    // QPointer has no operator for member pointers.
    const auto plain = [self](void (VoucherController::*action)()) {
        return [self, action]() -> QCoro::Task<void> {
            if (self)
                (self.data()->*action)();
            return noWork();
        };
    };
    const auto file = [self](bool small) {
        return [self, small]() -> QCoro::Task<QByteArray> {
            return self->books->voucherFile(self->saved->id, S::ReportFormat::pdf, small);
        };
    };
    SharedCommands shared = sharedCommands();
    Command printSmall{.id = u"printSmall"_s, .icon = u"printer"_s, .inToolbar = false};
    printSmall.isEnabled = [self] { return self && self->mayPrint(); };
    printSmall.run = [self, file]() -> QCoro::Task<void> {
        return self ? self->print(file(true), true) : noWork();
    };
    Command chequePaper{
        .id = u"printCheques"_s, .icon = u"banknote"_s, .key = functionKey(7), .inToolbar = false};
    // Asks the same mayPrintCheques for both kinds of voucher, but the command joins the list
    // further down for payments alone.
    chequePaper.isEnabled = [self] { return self && self->mayPrintCheques(); };
    chequePaper.run = [self]() -> QCoro::Task<void> { return self ? self->printCheques() : noWork(); };
    Command statement{
        .id = u"statement"_s, .icon = u"doc.plaintext"_s, .key = functionKey(12), .inToolbar = false};
    // The party comes from the draft, so a statement can be opened for a party chosen on a voucher
    // that is not saved yet.
    statement.isEnabled = [self] { return self && self->draft.party && self->books->can(u"reports.view"_s); };
    statement.run = plain(&VoucherController::openStatement);
    Command notes{.id = u"notes"_s,
                  .icon = u"text.alignleft"_s,
                  .key = u"n"_s,
                  .flags = controlModifier,
                  .inToolbar = false};
    notes.isEnabled = [self] { return self && self->isEditing; };
    notes.run = plain(&VoucherController::focusNotes);
    Command attachments{.id = u"attachments"_s, .icon = u"paperclip"_s, .inToolbar = false};
    // Attachments reuse the preview's condition, so the two commands are enabled and disabled
    // together.
    attachments.isEnabled = shared.preview.isEnabled;
    attachments.run = plain(&VoucherController::openAttachments);

    CommandList list{shared.view,  shared.first,   shared.previous, shared.next, shared.last,
                     std::nullopt, shared.preview, shared.print,    printSmall};
    if (!isReceipt())
        list.append(chequePaper);
    list += {shared.search, shared.cancel, shared.save,    shared.remove,       shared.edit,
             shared.create, std::nullopt,  shared.approve, shared.deleteCheque, statement,
             notes,         shared.entry,  attachments,    shared.history,      shared.refresh};
    return list;
}

// The list of this kind already on the tab comes forward; a new one is pushed only when there is none.
void VoucherController::openList(bool withSearch) {
    if (!app || !app->openBooks())
        return;
    VoucherListController *found = nullptr;
    // A local copy of the kind lets the predicate do without capturing this. Receipts and payments
    // have separate lists, so class and kind must both match.
    const S::VoucherKind wanted = kind;
    const bool brought = app->bringForward([&found, wanted](const ScreenController *screen) {
        // The predicate receives const screens, while the match is needed afterwards for
        // editSearch, hence the const_cast. found is set anew at each test, so a screen that does
        // not match clears it.
        auto *list = qobject_cast<VoucherListController *>(const_cast<ScreenController *>(screen));
        found = list && list->kind == wanted ? list : nullptr;
        return found != nullptr;
    });
    if (brought && found) {
        if (withSearch)
            found->editSearch();
        return;
    }
    auto *list = new VoucherListController(app->openBooks(), kind, kit::VoucherSearch());
    // Set before the push, so the list already knows it when it is first shown.
    list->searchOnShow = withSearch;
    app->push(list);
}

QCoro::Task<S::VoucherView> VoucherController::neighbour(S::TreasuryStep direction,
                                                         std::optional<QString> from) {
    return books->voucher(kind, direction, std::move(from));
}

QCoro::Task<QByteArray> VoucherController::savedPdf() {
    return books->voucherFile(saved->id, S::ReportFormat::pdf, false);
}

// The saved voucher is tested before the question is asked. Afterwards the screen may have closed,
// or the user may have given no choices, and both end the command quietly.
QCoro::Task<void> VoucherController::printCheques() {
    if (!saved)
        co_return;
    QPointer<VoucherController> self(this);
    const std::optional<ChequeChoices> choices = co_await askChequePaperOptions(this);
    if (!self || !choices)
        co_return;
    // The choices are copied into the job, because runBusy calls it later. The lambda just hands
    // on the task of chequePaperJob, which takes the choices by value and keeps them across its
    // own await.
    std::function<QCoro::Task<void>()> job =
        [this, chosen = kit::ChequeChoices{choices->onItsDate, choices->firstPayeeOnly, choices->withNotes}] {
            return chequePaperJob(chosen);
        };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> VoucherController::chequePaperJob(kit::ChequeChoices choices) {
    // Tested again here, since the screen may have lost its app or its voucher while the question
    // was open.
    if (!app || !saved)
        co_return;
    QPointer<VoucherController> self(this);
    QByteArray paper = co_await books->chequePaper(saved->id, choices);
    // A closed screen or a missing app drops the finished paper; there is nowhere to push the
    // preview.
    if (!self || !app)
        co_return;
    app->push(new PreviewController(std::move(paper), openerTitle(this, u"action.printCheques"_s), true));
}

// The order matters: the text still in the edited cell is taken first, then an earlier refused
// amount is reported, and the draft is turned into input last. None means the reason has been
// dealt with here or there was nothing to take, so the caller just stops.
std::optional<VoucherController::Sent> VoucherController::takeDraft() {
    if (!isEditing || !takeEdited())
        return std::nullopt;
    if (refused) {
        // An amount refused when its cell lost the focus is mended first.
        report(std::make_exception_ptr(refused->error));
        // Reporting alone would leave the user searching, so the focus returns to the cell whose
        // amount was refused.
        focusCell(refused->cell.column, refused->cell.row);
        return std::nullopt;
    }
    try {
        return draft.input(false);
    } catch (...) {
        // What the draft refuses is handed to refuseDraft and does not escape, so saveDocument
        // sees an empty result and sends nothing.
        refuseDraft(std::current_exception());
    }
    return std::nullopt;
}

// Maps an error code to the field that caused it. A null result means that no single field can be
// pointed at, as for an unknown code or the party of a compound payment.
QLineEdit *VoucherController::refusedField(const kit::ServerError &error) const {
    if (error.code == u"client.dateInvalid")
        return dateField;
    // A compound payment's party is the account of its first line.
    if (error.code == u"client.partyRequired")
        return draft.isCompound ? nullptr : partyField;
    if (error.code == u"treasury.amountInvalid")
        return totalField;
    if (error.code == u"treasury.cashAccountRequired")
        return cashAccountField;
    if (error.code == u"treasury.otherAccountRequired")
        return otherAccountField;
    return nullptr;
}

// The right is tested here as well as the state, so a call that bypasses the command's enabled
// state still sends nothing.
QCoro::Task<void> VoucherController::saveDocument() {
    if (isBusy || !isEditing || !books->can(editRight))
        co_return;
    std::optional<Sent> sent = takeDraft();
    if (!sent)
        co_return;
    co_await sendAsking(std::move(*sent));
}

// SaveAnyway ties the server's refusal for a repeated cheque to the confirming question and to
// save, which takes the answer as its second argument.
QCoro::Task<void> VoucherController::sendAsking(Sent sent) {
    // Declined, nothing more: the voucher stays open for typing.
    const SaveAnyway<VoucherController, Sent> how{.refusal = u"cheque.repeated"_s,
                                                  .confirm = u"voucher.saveAnyway"_s,
                                                  .send = &VoucherController::save};
    co_await saveAskingOnce(this, how, std::move(sent));
}

// The repeats flag is written into the input just before sending. The current saved record goes
// along, so the books know whether a voucher is new or replaced. If the call throws, show is not
// reached and the screen keeps its draft.
QCoro::Task<void> VoucherController::save(Sent sent, bool repeats) {
    QPointer<VoucherController> self(this);
    sent.allowRepeatedCheques = repeats;
    const S::VoucherView answer = co_await books->save(std::move(sent), kind, saved);
    if (!self)
        co_return;
    show(answer);
    refresh(false);
}

QCoro::Task<S::VoucherView> VoucherController::voidOnServer(S::VoucherView view, QString reason,
                                                            std::optional<kit::Day> on) {
    return books->voidVoucher(std::move(view), std::move(reason), std::move(on));
}

QCoro::Task<S::VoucherView> VoucherController::approveOnServer(S::VoucherView view) {
    return books->approve(std::move(view));
}

// Works on the row that holds the edited cell. Without an edited field, outside editing, or in a
// field that is not a cell, nothing is deleted.
void VoucherController::deleteLine() {
    QLineEdit *field = editedField();
    const std::optional<Cell> cell = field && isEditing ? cellPosition(field) : std::nullopt;
    if (!cell)
        return;
    closePopups();
    isQuiet = true; // the row goes, and what was typed into it with it
    field->clearFocus();
    isQuiet = false;
    // A pending refusal that belongs to the deleted row must go with it, or takeDraft would go on
    // refusing the save over a row that no longer exists. Lines and cheques number their rows
    // separately, so row 1 of one must not clear the refusal for row 1 of the other.
    if (refused && refused->cell.row == cell->row &&
        isLineColumn(refused->cell.column) == isLineColumn(cell->column))
        refused.reset();
    Column firstColumn;
    int count;
    if (isLineColumn(cell->column)) {
        draft.lines.removeAt(cell->row);
        // Removing the only row puts a blank one in its place, so there is still a cell to type in
        // and count is at least 1. The cheques below follow the same rule.
        if (draft.lines.isEmpty())
            draft.lines.append(kit::VoucherDraft::Line());
        firstColumn = Column::lineAmount;
        count = int(draft.lines.size());
    } else {
        draft.cheques.removeAt(cell->row);
        if (draft.cheques.isEmpty())
            draft.cheques.append(kit::VoucherDraft::Cheque());
        firstColumn = Column::date;
        count = int(draft.cheques.size());
    }
    refresh(false);
    markChanged();
    // The focus goes to the row that moved up, or to the new last one. Deleting row 2 of rows 0 to
    // 2 leaves a count of 2, so min(2, 1) selects row 1.
    focusCell(firstColumn, std::min(cell->row, count - 1));
}

void VoucherController::openStatement() {
    if (!draft.party || !app || !app->openBooks())
        return;
    // The statement starts with a default filter and gets the draft's party. It is pushed before
    // refreshAndFocus, so it is already on the tab when it loads and takes the focus.
    auto *statement = new StatementController(app->openBooks(), *draft.party, kit::ReportFilter());
    app->push(statement);
    statement->refreshAndFocus();
}

void VoucherController::focusNotes() {
    focusField(notesField);
}

void VoucherController::openAttachments() {
    // The ui:: prefix is required: inside the class the plain name finds this method and hides the
    // free function. The voucher right is passed along as the last argument.
    if (saved)
        ui::openAttachments(this, books, kit::AttachedDocument::voucher, saved->id,
                            books->can(u"treasury.vouchers"_s));
}

// Reads saved without a test, so it may be called just for a stored voucher. The title uses the
// saved kind and number.
QString VoucherController::historyTitle() const {
    const QString type = saved->kind == S::VoucherKind::receipt ? t(u"documentType.receiptVoucher")
                                                                : t(u"documentType.paymentVoucher");
    return type + u' ' + QString::number(saved->number);
}

QCoro::Task<S::VoucherView> VoucherController::savedAgain(QString id) {
    return books->voucher(std::move(id));
}

// The links are fetched first, and the members change after the screen is known to exist; a failed
// fetch leaves the old ones in place. Then the two account searches are rebuilt from the books'
// current list: bank accounts for banks, the whole list for lineAccounts.
QCoro::Task<void> VoucherController::reloadOwn() {
    QPointer<VoucherController> self(this);
    auto read = co_await books->accountLinks();
    if (!self)
        co_return;
    links = std::move(read);
    QList<S::AccountInfo> bankList;
    for (const S::AccountInfo &account : books->accounts())
        if (account._type == S::AccountType::bank)
            bankList.append(account);
    banks = kit::AccountSearch(bankList, false);
    lineAccounts.emplace(books->accounts(), false);
}

// There is nothing to wait for; the co_return makes this a coroutine, so it can return the task
// its signature asks for.
QCoro::Task<void> VoucherController::reloadTyped() {
    refresh(true);
    co_return;
}

} // namespace ui
