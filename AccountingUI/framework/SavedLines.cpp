/*
 * Carries a lines screen through loading, saving and importing, while the subclass supplies the
 * jobs. The jobs go through runBusy, which turns one away while another is running. A save and an
 * import first commit the field being edited, and a save is followed by a reload only when it
 * succeeded. The coroutines hold a QPointer to their own screen and test it after a wait before
 * they use the screen again, since it may be deleted meanwhile.
 */
#include "AccountingUI/framework/SavedLines.h"

#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace ui {

void SavedLinesController::showEvent(QShowEvent *event) {
    LinesController::showEvent(event);
    QPointer<SavedLinesController> self(this);
    if (!isLoaded) {
        // Every showing tries again until a load succeeds.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->reload();
        });
        return;
    }
    // Put off to the next turn of the event loop, when the showing is over. The last code takes
    // the focus only if nothing in the window has it by then.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isEditing && self->window()->isVisible() && !self->window()->focusWidget())
            self->focusLastCode();
    });
}

QCoro::Task<void> SavedLinesController::reload() {
    QPointer<SavedLinesController> self(this);
    Job job = [this] { return loading(); };
    co_await runBusy(std::move(job));
    if (self && isEditing && window()->isVisible())
        focusLastCode();
}

void SavedLinesController::focusLastCode() {
    // Without lines the last row would be -1.
    if (lineCount() == 0)
        return;
    const int last = lineCount() - 1;
    table->scrollTo(table->model()->index(last, 0));
    if (QLineEdit *field = textField(LineColumn::code, last)) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
}

QCoro::Task<void> SavedLinesController::refresh() {
    QPointer<SavedLinesController> self(this);
    if (isChanged) {
        // Declining ends the refresh here, with the lines and their changes as they were.
        const bool confirmed = co_await confirmDestructive(this, unsavedQuestion(), t(u"action.discard"));
        if (!confirmed || !self)
            co_return;
    }
    co_await reload();
}

QCoro::Task<void> SavedLinesController::saveAndReload() {
    QPointer<SavedLinesController> self(this);
    const bool taken = co_await commitEdited();
    if (!taken || !self)
        co_return;
    // Asked for only after the commit, so that the subclass's checks meet the value just typed.
    Job job = saving();
    if (!job)
        co_return;
    // A failed save must not go on to the reload, which would put the server's list over the lines
    // still to be saved.
    const bool done = co_await runBusy(std::move(job));
    if (done && self)
        co_await reload();
}

QCoro::Task<void> SavedLinesController::chooseImportFile() {
    QPointer<SavedLinesController> self(this);
    std::optional<QByteArray> bytes = co_await askLinesFile(this);
    if (self && bytes)
        co_await importFile(std::move(*bytes));
}

QCoro::Task<void> SavedLinesController::importFile(QByteArray bytes) {
    if (!isEditing)
        co_return;
    QPointer<SavedLinesController> self(this);
    const bool taken = co_await commitEdited();
    if (!taken || !self)
        co_return;
    Job job = [this, bytes] { return readFile(bytes); };
    co_await runBusy(std::move(job));
}

bool SavedLinesController::takesFile(const QList<Components::Schemas::RowError> &errors) {
    if (errors.isEmpty())
        return true;
    if (!presentsSheet(this))
        FileErrors::present(this, errors);
    // The answer is the same when another sheet is up and the errors could not be listed: one
    // rejected row refuses the whole file.
    return false;
}

std::function<bool()> SavedLinesController::filesReady() {
    QPointer<SavedLinesController> self(this);
    return [self] { return self && self->mayMakeFiles(); };
}

CommandList SavedLinesController::listCommands(const QList<Command> &files) {
    // The commands may outlive the screen, so each one tests this pointer: with the screen gone it
    // is disabled, and running it does nothing.
    QPointer<SavedLinesController> self(this);
    Command save = documentCommand(
        DocumentCommand::save, [self] { return self && !self->isBusy && self->isEditing && self->isChanged; },
        [self]() -> QCoro::Task<void> { return self ? self->saveAndReload() : noWork(); });
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = [self] { return self && !self->isBusy; };
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->refresh() : noWork(); };
    Command importing{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    importing.isEnabled = [self] { return self && !self->isBusy && self->isEditing; };
    importing.run = [self]() -> QCoro::Task<void> { return self ? self->chooseImportFile() : noWork(); };
    Command dropLine = documentCommand(
        DocumentCommand::deleteLine, [self] { return self && !self->isBusy && self->isEditing; },
        [self]() -> QCoro::Task<void> { return self ? self->deleteLine() : noWork(); });
    // Beside the list's other commands in the toolbar.
    dropLine.inToolbar = true;
    CommandList made{save, refresh, std::nullopt, importing};
    for (const Command &each : files)
        made.append(each);
    made.append(std::nullopt);
    made.append(dropLine);
    return made;
}

} // namespace ui
