// The commands of the voucher screen: stepping, new, edit, cancel, save with the repeated-cheque question,
// approve, void, the prints and the cheque paper, and the screens opened from a voucher.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "AccountingUI/treasury/VoucherListController.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

bool VoucherController::mayPrint() const {
    return !isBusy && !isEditing && saved.has_value();
}

bool VoucherController::mayPrintCheques() const {
    return mayPrint() && saved->status == S::TreasuryStatus::posted && !saved->cheques.isEmpty() &&
           books->can(u"treasury.vouchers"_s);
}

bool VoucherController::mayVoid() const {
    return mayPrint() && saved->status != S::TreasuryStatus::voided && books->can(u"treasury.void"_s);
}

bool VoucherController::mayApprove() const {
    return mayPrint() && saved->status == S::TreasuryStatus::waiting && books->can(u"treasury.approve"_s);
}

CommandList VoucherController::commands() {
    QPointer<VoucherController> self(this);
    const auto notBusy = [self] { return self && !self->isBusy; };
    const auto printable = [self] { return self && self->mayPrint(); };
    const auto task = [self](QCoro::Task<void> (VoucherController::*action)()) {
        return [self, action]() -> QCoro::Task<void> { return self ? (self.data()->*action)() : noWork(); };
    };
    const auto plain = [self](void (VoucherController::*action)()) {
        return [self, action]() -> QCoro::Task<void> {
            if (self)
                (self.data()->*action)();
            return noWork();
        };
    };
    const auto stepping = [self](S::TreasuryStep step) {
        return [self, step]() -> QCoro::Task<void> { return self ? self->goTo(step, false) : noWork(); };
    };
    const auto file = [self](bool small) {
        return [self, small]() -> QCoro::Task<QByteArray> {
            return self->books->voucherFile(self->saved->id, S::ReportFormat::pdf, small);
        };
    };

    using D = DocumentCommand;
    const Command view = documentCommand(D::view, notBusy, task(&VoucherController::showList));
    const Command first = documentCommand(D::first, notBusy, stepping(S::TreasuryStep::first));
    const Command previous = documentCommand(D::previous, notBusy, stepping(S::TreasuryStep::previous));
    const Command next = documentCommand(D::next, notBusy, stepping(S::TreasuryStep::next));
    const Command last = documentCommand(D::last, notBusy, stepping(S::TreasuryStep::last));

    Command preview{
        .id = u"preview"_s, .icon = u"doc.text.magnifyingglass"_s, .key = functionKey(8), .inToolbar = false};
    preview.isEnabled = printable;
    preview.run = [self, file]() -> QCoro::Task<void> {
        return self ? self->preview(file(false)) : noWork();
    };
    Command print{.id = u"print"_s, .icon = u"printer"_s, .key = functionKey(9)};
    print.isEnabled = printable;
    print.run = [self, file]() -> QCoro::Task<void> {
        return self ? self->print(file(false), false) : noWork();
    };
    Command printSmall{.id = u"printSmall"_s, .icon = u"printer"_s, .inToolbar = false};
    printSmall.isEnabled = printable;
    printSmall.run = [self, file]() -> QCoro::Task<void> {
        return self ? self->print(file(true), true) : noWork();
    };
    Command chequePaper{
        .id = u"printCheques"_s, .icon = u"banknote"_s, .key = functionKey(7), .inToolbar = false};
    chequePaper.isEnabled = [self] { return self && self->mayPrintCheques(); };
    chequePaper.run = task(&VoucherController::printCheques);
    const Command searching = documentCommand(D::search, notBusy, task(&VoucherController::search));
    const Command cancel = documentCommand(
        D::cancel, [self] { return self && !self->isBusy && self->isEditing; },
        task(&VoucherController::cancelEditing));
    const Command saving = documentCommand(
        D::save,
        [self] {
            return self && !self->isBusy && self->isEditing && self->books->can(u"treasury.vouchers"_s);
        },
        task(&VoucherController::saveVoucher));
    const Command voiding = documentCommand(
        D::remove, [self] { return self && self->mayVoid(); }, task(&VoucherController::voidVoucher));
    const Command editing = documentCommand(
        D::edit,
        [self] {
            return self && !self->isBusy && !self->isEditing &&
                   (!self->saved || self->saved->status != S::TreasuryStatus::voided) &&
                   self->books->can(u"treasury.vouchers"_s);
        },
        plain(&VoucherController::edit));
    const Command fresh = documentCommand(
        D::create, [self] { return self && !self->isBusy && self->books->can(u"treasury.vouchers"_s); },
        task(&VoucherController::newVoucher));

    Command approve{
        .id = u"approve"_s, .icon = u"checkmark"_s, .inToolbar = books->company().requireApproval};
    approve.isEnabled = [self] { return self && self->mayApprove(); };
    approve.run = task(&VoucherController::approveVoucher);
    Command deleteCheque{.id = u"deleteCheque"_s,
                         .icon = u"minus"_s,
                         .key = u"\b"_s,
                         .flags = commandModifier,
                         .also = functionKey(4),
                         .inToolbar = false};
    deleteCheque.isEnabled = [self] { return self && self->isEditing; };
    deleteCheque.run = plain(&VoucherController::deleteRow);
    Command statement{
        .id = u"statement"_s, .icon = u"doc.plaintext"_s, .key = functionKey(12), .inToolbar = false};
    statement.isEnabled = [self] { return self && self->draft.party && self->books->can(u"reports.view"_s); };
    statement.run = plain(&VoucherController::openStatement);
    Command notes{.id = u"notes"_s,
                  .icon = u"text.alignleft"_s,
                  .key = u"n"_s,
                  .flags = controlModifier,
                  .inToolbar = false};
    notes.isEnabled = [self] { return self && self->isEditing; };
    notes.run = plain(&VoucherController::focusNotes);
    Command entry{.id = u"documentEntry"_s, .icon = u"book.closed"_s, .inToolbar = false};
    entry.isEnabled = [self] {
        return self && self->mayPrint() && self->saved->status == S::TreasuryStatus::posted &&
               self->books->can(u"reports.view"_s);
    };
    entry.run = plain(&VoucherController::openDocumentEntry);
    Command attachments{.id = u"attachments"_s, .icon = u"paperclip"_s, .inToolbar = false};
    attachments.isEnabled = printable;
    attachments.run = plain(&VoucherController::openAttachments);
    Command history{.id = u"history"_s, .icon = u"clock.arrow.circlepath"_s, .inToolbar = false};
    history.isEnabled = [self] { return self && self->mayPrint() && self->books->can(u"audit.view"_s); };
    history.run = plain(&VoucherController::openHistory);
    Command refreshing{
        .id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5), .inToolbar = false};
    refreshing.isEnabled = notBusy;
    refreshing.run = task(&VoucherController::reload);

    CommandList list{view, first, previous, next, last, std::nullopt, preview, print, printSmall};
    if (!isReceipt())
        list.append(chequePaper);
    list += {searching,    cancel,    saving, voiding, editing,     fresh,   std::nullopt, approve,
             deleteCheque, statement, notes,  entry,   attachments, history, refreshing};
    return list;
}

QCoro::Task<bool> VoucherController::mayDiscard() {
    if (!isChanged || draft.isEmpty())
        co_return true;
    const bool discard = co_await askConfirm(t(u"voucher.unsaved"), t(u"action.discard"));
    co_return discard;
}

QCoro::Task<void> VoucherController::showList() {
    openList(false);
    co_return;
}

QCoro::Task<void> VoucherController::search() {
    openList(true);
    co_return;
}

// The list of this kind already on the tab comes forward; a new one is pushed only when there is none.
void VoucherController::openList(bool withSearch) {
    if (!app || !app->openBooks())
        return;
    VoucherListController *found = nullptr;
    const S::VoucherKind wanted = kind;
    const bool brought = app->bringForward([&found, wanted](const ScreenController *screen) {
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
    list->searchOnShow = withSearch;
    app->push(list);
}

QCoro::Task<void> VoucherController::goTo(S::TreasuryStep direction, bool quiet) {
    if (isBusy)
        co_return;
    QPointer<VoucherController> self(this);
    const bool goOn = co_await mayDiscard();
    if (!self || !goOn)
        co_return;
    std::function<QCoro::Task<void>()> job = [this, direction, quiet] { return step(direction, quiet); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> VoucherController::step(S::TreasuryStep direction, bool quiet) {
    QPointer<VoucherController> self(this);
    const std::optional<QString> from = saved ? std::optional<QString>(saved->id) : std::nullopt;
    std::optional<S::VoucherView> found;
    try {
        found = co_await books->voucher(kind, direction, from);
    } catch (const kit::ServerError &error) {
        if (error.code != u"notFound")
            throw;
        if (!quiet)
            throw kit::ServerError(u"client.noMoreVouchers"_s);
    }
    if (!self || !found)
        co_return;
    show(*found);
    refresh(false);
}

QCoro::Task<void> VoucherController::printCheques() {
    if (!saved)
        co_return;
    QPointer<VoucherController> self(this);
    const std::optional<ChequeChoices> choices = co_await askChequePaperOptions(this);
    if (!self || !choices)
        co_return;
    std::function<QCoro::Task<void>()> job =
        [this, chosen = kit::ChequeChoices{choices->onItsDate, choices->firstPayeeOnly, choices->withNotes}] {
            return chequePaperJob(chosen);
        };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> VoucherController::chequePaperJob(kit::ChequeChoices choices) {
    if (!app || !saved)
        co_return;
    QPointer<VoucherController> self(this);
    QByteArray paper = co_await books->chequePaper(saved->id, choices);
    if (!self || !app)
        co_return;
    app->push(
        new PreviewController(std::move(paper), t(u"action.printCheques") + u" - "_s + screenTitle(), true));
}

QCoro::Task<void> VoucherController::cancelEditing() {
    if (!isEditing)
        co_return;
    QPointer<VoucherController> self(this);
    const bool goOn = co_await mayDiscard();
    if (!self || !goOn || !isEditing)
        co_return;
    if (saved) {
        show(*saved);
        refresh(false);
        co_return;
    }
    isChanged = false;
    co_await goTo(S::TreasuryStep::last, true);
    if (self && !saved)
        co_await newVoucher();
}

QCoro::Task<void> VoucherController::saveVoucher() {
    if (isBusy || !isEditing || !books->can(u"treasury.vouchers"_s))
        co_return;
    if (!takeEdited())
        co_return;
    if (refused) {
        // An amount refused when its cell lost the focus is mended first.
        report(std::make_exception_ptr(refused->error));
        focusCell(refused->cell.column, refused->cell.row);
        co_return;
    }
    const kit::VoucherDraft snapshot = draft;
    std::optional<S::VoucherInput> input;
    try {
        input = snapshot.input(false);
    } catch (...) {
        report(std::current_exception());
        co_return;
    }
    QPointer<VoucherController> self(this);
    repeated.reset();
    std::function<QCoro::Task<void>()> job = [this, sent = *input, snapshot] {
        return save(sent, snapshot, false);
    };
    co_await runBusy(std::move(job));
    if (!self || !repeated)
        co_return;
    const kit::ServerError question = *repeated;
    repeated.reset();
    const bool anyway = co_await askConfirm(t.error(question), t(u"voucher.saveAnyway"));
    if (!self || !anyway)
        co_return;
    try {
        input = snapshot.input(true);
    } catch (...) {
        report(std::current_exception());
        co_return;
    }
    std::function<QCoro::Task<void>()> again = [this, sent = *input, snapshot] {
        return save(sent, snapshot, true);
    };
    co_await runBusy(std::move(again));
}

QCoro::Task<void> VoucherController::save(S::VoucherInput input, kit::VoucherDraft snapshot, bool repeats) {
    QPointer<VoucherController> self(this);
    std::optional<S::VoucherView> answer;
    try {
        answer = co_await books->save(std::move(input), kind, saved);
    } catch (const kit::ServerError &error) {
        if (error.code != u"cheque.repeated" || repeats)
            throw;
        if (self)
            repeated = error;
        co_return;
    }
    if (!self)
        co_return;
    if (draft == snapshot) {
        show(*answer);
        refresh(false);
        co_return;
    }
    // Typing went on during the save: the voucher stays open, and its next save is a request of its own
    // that updates the cheques just saved rather than adding them again.
    draft.takeSavedIds(snapshot, *answer);
    saved = *answer;
    draft.requestId = kit::drafts::newRequestId();
    refresh(true);
}

QCoro::Task<void> VoucherController::voidVoucher() {
    if (!mayVoid())
        co_return;
    QPointer<VoucherController> self(this);
    const std::optional<kit::Day> posted =
        saved->status == S::TreasuryStatus::posted ? kit::Day::fromIso(saved->date) : std::nullopt;
    const std::optional<VoidReason> reason =
        co_await askVoidReason(this, u"voucher"_s, QString::number(saved->number), posted);
    if (!self || !reason || !saved)
        co_return;
    std::function<QCoro::Task<void>()> job = [this, why = *reason] {
        return voidJob(why.reason, why.reversalDay);
    };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> VoucherController::voidJob(QString reason, std::optional<kit::Day> on) {
    if (!saved)
        co_return;
    QPointer<VoucherController> self(this);
    S::VoucherView answer = co_await books->voidVoucher(*saved, std::move(reason), std::move(on));
    if (!self)
        co_return;
    show(answer);
    refresh(false);
}

void VoucherController::edit() {
    if (isBusy || isEditing || (saved && saved->status == S::TreasuryStatus::voided) ||
        !books->can(u"treasury.vouchers"_s))
        return;
    isEditing = true;
    refresh(false);
    focusField(dateField);
}

QCoro::Task<void> VoucherController::approveVoucher() {
    if (!mayApprove())
        co_return;
    std::function<QCoro::Task<void>()> job = [this] { return approveJob(); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> VoucherController::approveJob() {
    if (!saved)
        co_return;
    QPointer<VoucherController> self(this);
    S::VoucherView answer = co_await books->approve(*saved);
    if (!self)
        co_return;
    show(answer);
    refresh(false);
}

void VoucherController::deleteRow() {
    QLineEdit *field = editedField();
    const std::optional<Cell> cell = field && isEditing ? cellPosition(field) : std::nullopt;
    if (!cell)
        return;
    closePopups();
    isQuiet = true; // the row goes, and what was typed into it with it
    field->clearFocus();
    isQuiet = false;
    if (refused && refused->cell.row == cell->row &&
        isLineColumn(refused->cell.column) == isLineColumn(cell->column))
        refused.reset();
    Column firstColumn;
    int count;
    if (isLineColumn(cell->column)) {
        draft.lines.removeAt(cell->row);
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
    changedDraft();
    focusCell(firstColumn, std::min(cell->row, count - 1));
}

void VoucherController::openStatement() {
    if (!draft.party || !app || !app->openBooks())
        return;
    auto *statement = new StatementController(app->openBooks(), *draft.party, kit::ReportFilter());
    app->push(statement);
    statement->refreshAndFocus();
}

void VoucherController::focusNotes() {
    focusField(notesField);
}

void VoucherController::openDocumentEntry() {
    if (saved)
        ui::openMovements(this, saved->id, saved->date);
}

void VoucherController::openAttachments() {
    if (saved)
        ui::openAttachments(this, books, kit::AttachedDocument::voucher, saved->id,
                            books->can(u"treasury.vouchers"_s));
}

void VoucherController::openHistory() {
    if (!saved)
        return;
    const QString type = saved->kind == S::VoucherKind::receipt ? t(u"documentType.receiptVoucher")
                                                                : t(u"documentType.paymentVoucher");
    openLog(this, kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, saved->id, false),
            type + u' ' + QString::number(saved->number));
}

QCoro::Task<void> VoucherController::reload() {
    std::function<QCoro::Task<void>()> job = [this] { return reloadAll(); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> VoucherController::reloadAll() {
    QPointer<VoucherController> self(this);
    co_await books->refresh();
    if (!self)
        co_return;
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
    if (!isEditing && saved) {
        S::VoucherView again = co_await books->voucher(saved->id);
        if (!self)
            co_return;
        show(again);
        refresh(false);
        co_return;
    }
    refresh(true);
}

} // namespace ui
