// The commands of the cheque operation screen: stepping, new, edit, cancel, save, approve, void, the
// prints, the pick of due cheques, and the screens opened from an operation.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/cheques/ChequeForms.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/cheques/OperationCells.h"
#include "AccountingUI/cheques/OperationListController.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"

#include <QApplication>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

QString ChequeOperationController::screenTitle() const {
    const QString title = t(u"cheque.work."_s + workName(work_));
    return saved ? title + u' ' + QString::number(saved->number) : title;
}

QString ChequeOperationController::unsavedQuestion() const {
    return t(u"cheque.operation.unsaved");
}

QString ChequeOperationController::documentKind() const {
    return operationDocumentKind(work_);
}

ScreenController *ChequeOperationController::freshCopy() {
    keepTyped();
    auto *copy = new ChequeOperationController(books, work_);
    copyStateTo(*copy);
    copy->offered = offered;
    copy->refreshAll();
    // The cheques on offer and the number still on their way end with this screen: the copy asks them
    // again, and what was typed meanwhile waits for them there. A copy of a screen still opening opens
    // afresh and asks them as it opens.
    if (offeredReads.isReading() && hasOpened)
        copy->reloadOffered();
    if (copyAsksNumber())
        copy->refreshNumber();
    return copy;
}

CommandList ChequeOperationController::commands() {
    QPointer<ChequeOperationController> self(this);
    SharedCommands shared = sharedCommands();
    std::optional<Command> allDue;
    if (work_ == kit::ChequeWork::deposit || work_ == kit::ChequeWork::collection) {
        allDue = Command{.id = u"allDue"_s, .icon = u"text.badge.plus"_s};
        allDue->isEnabled = [self] { return self && !self->isBusy && self->isEditing; };
        allDue->run = [self]() -> QCoro::Task<void> {
            if (self)
                self->pickAllDue();
            return noWork();
        };
    }
    return {
        shared.view,    shared.first,   shared.previous, shared.next,   shared.last,    std::nullopt,
        shared.preview, shared.print,   shared.search,   shared.cancel, shared.save,    shared.remove,
        shared.edit,    shared.create,  std::nullopt,    allDue,        shared.approve, shared.deleteCheque,
        shared.entry,   shared.history, shared.refresh,
    };
}

QCoro::Task<void> ChequeOperationController::saveDocument() {
    if (isBusy || !isEditing || !books->can(editRight))
        co_return;
    if (!takeEdited())
        co_return;
    const kit::OperationDraft copy = draft;
    std::optional<S::OperationInput> input;
    try {
        input = copy.input();
    } catch (...) {
        refuseDraft(std::current_exception());
        co_return;
    }
    std::function<QCoro::Task<void>()> job = [this, sent = *input] { return submit(sent); };
    co_await runBusy(std::move(job), WhileBusy::save);
}

QLineEdit *ChequeOperationController::refusedField(const kit::ServerError &error) const {
    if (error.code == u"client.dateInvalid")
        return dateField;
    if (error.code == u"client.bankRequired" || error.code == u"cheque.endorseeRequired")
        return accountField;
    return nullptr;
}

QCoro::Task<S::OperationView> ChequeOperationController::voidOnServer(S::OperationView view, QString reason,
                                                                      std::optional<kit::Day> on) {
    return books->voidOperation(std::move(view), std::move(reason), std::move(on));
}

QCoro::Task<S::OperationView> ChequeOperationController::approveOnServer(S::OperationView view) {
    return books->approve(std::move(view));
}

QCoro::Task<QByteArray> ChequeOperationController::savedPdf() {
    return books->operationFile(saved->id, S::ReportFormat::pdf);
}

// Typing a saved operation offers the cheques it may take again, read from the Edit on: what is given
// after it waits for them, as it would given once they came.
void ChequeOperationController::editingStarted() {
    reloadOffered();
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

// The kind's list of the current tab comes forward, or a new one is pushed; a search asks at once.
void ChequeOperationController::openList(bool searching) {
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

QCoro::Task<S::OperationView> ChequeOperationController::savedAgain(QString id) {
    return books->operation(std::move(id));
}

QCoro::Task<void> ChequeOperationController::reloadOwn() {
    co_return;
}

QCoro::Task<void> ChequeOperationController::reloadTyped() {
    co_await loadOffered();
}

} // namespace ui
