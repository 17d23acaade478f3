// The commands of the cheque operation screen: stepping, new, edit, cancel, save, approve, void, the
// prints, the pick of due cheques, and the screens opened from an operation.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/cheques/ChequeForms.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/cheques/OperationCells.h"
#include "AccountingUI/cheques/OperationListController.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

QString ChequeOperationController::screenTitle() const {
    const QString title = t(u"cheque.work."_s + workName(work_));
    return saved ? title + u' ' + QString::number(saved->number) : title;
}

bool ChequeOperationController::hasUnsavedChanges() const {
    return isChanged && !draft.isEmpty();
}

QString ChequeOperationController::unsavedQuestion() const {
    return t(u"voucher.unsaved");
}

// A saved operation is remembered by its tab and found again when it is opened from elsewhere.
std::optional<Place> ChequeOperationController::place() const {
    if (!saved)
        return std::nullopt;
    Place kept;
    kept.type = operationDocumentKind(work_);
    kept.id = saved->id;
    return kept;
}

ScreenController *ChequeOperationController::freshCopy() {
    if (QLineEdit *field = editedField(); field && isEditing) {
        try {
            commit(field);
            showTotal();
        } catch (...) {
            // a value that does not pass is dropped with the old screen
        }
    }
    auto *copy = new ChequeOperationController(books, work_);
    copy->draft = draft;
    copy->saved = saved;
    copy->isChanged = isChanged;
    copy->isEditing = isEditing;
    copy->offered = offered;
    copy->isRebuilt = true;
    copy->refreshAll();
    return copy;
}

bool ChequeOperationController::mayPrint() const {
    return !isBusy && !isEditing && saved.has_value();
}

bool ChequeOperationController::mayVoid() const {
    return mayPrint() && saved->status != S::TreasuryStatus::voided && books->can(u"treasury.void"_s);
}

CommandList ChequeOperationController::commands() {
    QPointer<ChequeOperationController> self(this);
    const auto notBusy = [self] { return self && !self->isBusy; };
    const auto editing = [self] { return self && !self->isBusy && self->isEditing; };
    const auto printable = [self] { return self && self->mayPrint(); };
    const auto task = [self](QCoro::Task<void> (ChequeOperationController::*action)()) {
        return [self, action]() -> QCoro::Task<void> { return self ? (self.data()->*action)() : noWork(); };
    };
    const auto plain = [self](void (ChequeOperationController::*action)()) {
        return [self, action]() -> QCoro::Task<void> {
            if (self)
                (self.data()->*action)();
            return noWork();
        };
    };
    const auto stepping = [self](S::TreasuryStep to) {
        return [self, to]() -> QCoro::Task<void> { return self ? self->step(to, false) : noWork(); };
    };
    const auto file = [self]() -> QCoro::Task<QByteArray> {
        return self->books->operationFile(self->saved->id, S::ReportFormat::pdf);
    };
    using D = DocumentCommand;
    Command preview{
        .id = u"preview"_s, .icon = u"doc.text.magnifyingglass"_s, .key = functionKey(8), .inToolbar = false};
    preview.isEnabled = printable;
    preview.run = [self, file]() -> QCoro::Task<void> { return self ? self->preview(file) : noWork(); };
    Command print{.id = u"print"_s, .icon = u"printer"_s, .key = functionKey(9)};
    print.isEnabled = printable;
    print.run = [self, file]() -> QCoro::Task<void> { return self ? self->print(file, false) : noWork(); };
    const Command saving = documentCommand(
        D::save,
        [self] {
            return self && !self->isBusy && self->isEditing && self->books->can(u"treasury.cheques"_s);
        },
        task(&ChequeOperationController::saveOperation));
    const Command voiding = documentCommand(
        D::remove, [self] { return self && self->mayVoid(); },
        task(&ChequeOperationController::voidOperation));
    const Command editCommand = documentCommand(
        D::edit,
        [self] {
            return self && !self->isBusy && !self->isEditing &&
                   (!self->saved || self->saved->status != S::TreasuryStatus::voided) &&
                   self->books->can(u"treasury.cheques"_s);
        },
        plain(&ChequeOperationController::edit));
    const Command fresh = documentCommand(
        D::create, [self] { return self && !self->isBusy && self->books->can(u"treasury.cheques"_s); },
        task(&ChequeOperationController::newOperation));
    std::optional<Command> allDue;
    if (work_ == kit::ChequeWork::deposit || work_ == kit::ChequeWork::collection) {
        allDue = Command{.id = u"allDue"_s, .icon = u"text.badge.plus"_s};
        allDue->isEnabled = editing;
        allDue->run = plain(&ChequeOperationController::pickAllDue);
    }
    Command approving{
        .id = u"approve"_s, .icon = u"checkmark"_s, .inToolbar = books->company().requireApproval};
    approving.isEnabled = [self] {
        return self && self->mayPrint() && self->saved->status == S::TreasuryStatus::waiting &&
               self->books->can(u"treasury.approve"_s);
    };
    approving.run = task(&ChequeOperationController::approve);
    Command deleteCheque{.id = u"deleteCheque"_s,
                         .icon = u"minus"_s,
                         .key = u"\b"_s,
                         .flags = commandModifier,
                         .also = functionKey(4),
                         .inToolbar = false};
    deleteCheque.isEnabled = [self] { return self && self->isEditing; };
    deleteCheque.run = plain(&ChequeOperationController::deleteLine);
    Command entry{.id = u"documentEntry"_s, .icon = u"book.closed"_s, .inToolbar = false};
    entry.isEnabled = [self] {
        return self && self->mayPrint() && self->saved->status == S::TreasuryStatus::posted &&
               self->books->can(u"reports.view"_s);
    };
    entry.run = plain(&ChequeOperationController::openEntry);
    Command history{.id = u"history"_s, .icon = u"clock.arrow.circlepath"_s, .inToolbar = false};
    history.isEnabled = [self] { return self && self->mayPrint() && self->books->can(u"audit.view"_s); };
    history.run = plain(&ChequeOperationController::openLog);
    Command refreshing{
        .id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5), .inToolbar = false};
    refreshing.isEnabled = notBusy;
    refreshing.run = task(&ChequeOperationController::reload);
    return {
        documentCommand(D::view, notBusy, task(&ChequeOperationController::openList)),
        documentCommand(D::first, notBusy, stepping(S::TreasuryStep::first)),
        documentCommand(D::previous, notBusy, stepping(S::TreasuryStep::previous)),
        documentCommand(D::next, notBusy, stepping(S::TreasuryStep::next)),
        documentCommand(D::last, notBusy, stepping(S::TreasuryStep::last)),
        std::nullopt,
        preview,
        print,
        documentCommand(D::search, notBusy, task(&ChequeOperationController::search)),
        documentCommand(D::cancel, editing, task(&ChequeOperationController::cancelEditing)),
        saving,
        voiding,
        editCommand,
        fresh,
        std::nullopt,
        allDue,
        approving,
        deleteCheque,
        entry,
        history,
        refreshing,
    };
}

QCoro::Task<void> ChequeOperationController::saveOperation() {
    if (isBusy || !isEditing || !books->can(u"treasury.cheques"_s))
        co_return;
    if (!takeEdited())
        co_return;
    const kit::OperationDraft copy = draft;
    std::optional<S::OperationInput> input;
    try {
        input = copy.input();
    } catch (...) {
        report(std::current_exception());
        co_return;
    }
    std::function<QCoro::Task<void>()> job = [this, sent = *input, copy] { return submit(sent, copy); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> ChequeOperationController::voidOperation() {
    if (!mayVoid())
        co_return;
    QPointer<ChequeOperationController> self(this);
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

QCoro::Task<void> ChequeOperationController::voidJob(QString reason, std::optional<kit::Day> on) {
    if (!saved)
        co_return;
    QPointer<ChequeOperationController> self(this);
    S::OperationView answer = co_await books->voidOperation(*saved, std::move(reason), std::move(on));
    if (!self)
        co_return;
    show(answer);
    refreshAll();
}

QCoro::Task<void> ChequeOperationController::approve() {
    if (!saved)
        co_return;
    std::function<QCoro::Task<void>()> job = [this] { return approveJob(); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> ChequeOperationController::approveJob() {
    if (!saved)
        co_return;
    QPointer<ChequeOperationController> self(this);
    S::OperationView answer = co_await books->approve(*saved);
    if (!self)
        co_return;
    show(answer);
    refreshAll();
}

void ChequeOperationController::edit() {
    if (isBusy || isEditing || (saved && saved->status == S::TreasuryStatus::voided) ||
        !books->can(u"treasury.cheques"_s))
        return;
    isEditing = true;
    refreshAll();
    focusField(dateField);
    QTimer::singleShot(0, this, [self = QPointer<ChequeOperationController>(this)] {
        if (self)
            self->reloadOffered();
    });
}

void ChequeOperationController::pickAllDue() {
    if (presentsSheet(this))
        return;
    QPointer<ChequeOperationController> self(this);
    auto *form =
        new DueForm(this, t(u"action.allDue"), books->workingDay(), [self](std::optional<kit::Day> day) {
            dismissAllSheets(QPointer<QWidget>(self.data()));
            if (self && day)
                self->addDue(*day);
        });
    form->open();
}

void ChequeOperationController::deleteLine() {
    QLineEdit *field = editedField();
    const std::optional<Cell> cell = field && isEditing ? cellPosition(field) : std::nullopt;
    if (!cell)
        return;
    closePopups();
    isQuiet = true; // the line goes, and what was typed into it with it
    field->clearFocus();
    isQuiet = false;
    draft.lines.removeAt(cell->row);
    if (draft.lines.isEmpty())
        draft.lines.append(kit::OperationDraft::Line());
    cells->model->resetAll();
    markChanged();
    focusCell(Column::number, std::min(cell->row, int(draft.lines.size()) - 1));
}

QCoro::Task<void> ChequeOperationController::openList() {
    showList(false);
    co_return;
}

QCoro::Task<void> ChequeOperationController::search() {
    showList(true);
    co_return;
}

// The kind's list of the current tab comes forward, or a new one is pushed; a search asks at once.
void ChequeOperationController::showList(bool searching) {
    if (!app || !app->openBooks())
        return;
    const kit::ChequeWork work = work_;
    QPointer<OperationListController> found;
    app->bringForward([work, &found](const ScreenController *screen) {
        const auto *list = qobject_cast<const OperationListController *>(screen);
        if (!list || list->work != work)
            return false;
        found = const_cast<OperationListController *>(list);
        return true;
    });
    if (found) {
        if (searching)
            found->askSearch();
        return;
    }
    auto *list = new OperationListController(app->openBooks(), work_);
    list->searchOnShow = searching;
    app->push(list);
}

void ChequeOperationController::openEntry() {
    if (saved)
        ui::openMovements(this, saved->id, saved->date);
}

void ChequeOperationController::openLog() {
    if (!saved || !app || !app->openBooks())
        return;
    ui::openLog(this, kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, saved->id, false),
                screenTitle());
}

QCoro::Task<void> ChequeOperationController::reload() {
    std::function<QCoro::Task<void>()> job = [this] { return reloadAll(); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> ChequeOperationController::reloadAll() {
    QPointer<ChequeOperationController> self(this);
    co_await books->refresh();
    if (!self)
        co_return;
    if (!isEditing && saved) {
        S::OperationView again = co_await books->operation(saved->id);
        if (!self)
            co_return;
        show(again);
        refreshAll();
        co_return;
    }
    co_await loadOffered();
}

} // namespace ui
