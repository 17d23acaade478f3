// The production card's own commands: void (under "delete"), approve, its page previewed and printed, the
// product's item card, the order's serial numbers and its history.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/LogFilter.h"
#include "AccountingUI/framework/DocumentCommands.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/SerialsForm.h"
#include "AccountingUI/manufacturing/ProductionController.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

// The shared condition of void, approve, serials and history. It comes first in each of their
// tests, so && stops before saved is read when no order is there.
bool ProductionController::isIdleOnSaved() const {
    return !isBusy && !isEditing && saved.has_value();
}

// Any status but voided passes, so a waiting order can be voided as well as a posted one.
bool ProductionController::mayVoid() const {
    return isIdleOnSaved() && saved->status != S::ProductionStatus::voided &&
           books->can(u"manufacturing.void"_s);
}

bool ProductionController::mayApprove() const {
    return isIdleOnSaved() && saved->status == S::ProductionStatus::waiting &&
           books->can(u"manufacturing.approve"_s);
}

bool ProductionController::mayShowSerials() const {
    return isIdleOnSaved() && saved->status == S::ProductionStatus::posted && books->can(u"stock.serials"_s);
}

// Status plays no part here: the history of a voided order can still be opened.
bool ProductionController::mayShowHistory() const {
    return isIdleOnSaved() && books->can(u"audit.view"_s);
}

CommandList ProductionController::moreCommands() {
    // The closures made below can outlive the card. They hold a QPointer, which turns null when
    // the card is destroyed, and test it before they call a member.
    QPointer<ProductionController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    // Makes a command's test out of a member function; for a card that is gone it answers false,
    // which leaves the command disabled.
    const auto when = [self](bool (ProductionController::*test)() const) {
        return [self, test] { return self && (self.data()->*test)(); };
    };
    const auto task = [self](QCoro::Task<void> (ProductionController::*action)()) {
        return [self, action]() -> QCoro::Task<void> { return self ? (self.data()->*action)() : noWork(); };
    };
    // For actions that finish at once: the plain method runs, then noWork() supplies the task that
    // a command's run has to return.
    const auto act = [self](void (ProductionController::*action)()) {
        return [self, action]() -> QCoro::Task<void> {
            if (self)
                (self.data()->*action)();
            return noWork();
        };
    };
    // Looks the id up at each call and not when the list is made, so after a step to another order
    // it gives the id of the one then shown.
    const auto savedId = [self] { return self && self->saved ? self->saved->id : QString(); };

    Command voiding = documentCommand(DocumentCommand::remove, when(&ProductionController::mayVoid),
                                      task(&ProductionController::voidOrder));
    // Placed in the top bar only for a waiting order, as the list is made.
    Command approve{.id = u"approve"_s,
                    .icon = u"checkmark.seal"_s,
                    .inToolbar = saved && saved->status == S::ProductionStatus::waiting};
    approve.isEnabled = when(&ProductionController::mayApprove);
    approve.run = task(&ProductionController::approveOrder);
    const auto idle = when(&ProductionController::isIdleOnSaved);
    // hasProduct asks the draft and does not need an idle card, so the product's item card can be
    // opened during an edit too.
    Command item = documentCommand(DocumentCommand::item, when(&ProductionController::hasProduct),
                                   act(&ProductionController::openProduct));
    const Command serials =
        serialsCommand(when(&ProductionController::mayShowSerials), task(&ProductionController::showSerials));
    const Command history =
        historyCommand(when(&ProductionController::mayShowHistory), act(&ProductionController::openHistory));
    return {voiding,
            approve,
            productionPreview(this, held, savedId, idle),
            productionPrint(this, held, savedId, idle),
            item,
            serials,
            history};
}

QCoro::Task<void> ProductionController::voidOrder() {
    if (!saved)
        co_return;
    QPointer<ProductionController> self(this);
    const QString number = QString::number(saved->number);
    // The question names a production order, not the stock voucher whose prompt it shares.
    const std::optional<VoidReason> answer =
        co_await askVoidReason(this, u"production"_s, number, std::nullopt);
    // While the question stood open the card may have closed, started another job or lost its
    // order, so everything is tested again. self comes first because the other tests read members.
    if (!self || !answer || isBusy || !saved)
        co_return;
    const QString reason = answer->reason;
    const std::function<QCoro::Task<void>()> job = [this, reason] { return voidJob(reason); };
    co_await runBusy(job);
}

// Expects saved to be set, which voidOrder has just checked. The reason is taken by value so that
// the coroutine owns it during the wait.
QCoro::Task<void> ProductionController::voidJob(QString reason) {
    QPointer<ProductionController> self(this);
    // Keeps the books alive until the answer comes, even if the card and its own pointer to them
    // are destroyed first.
    const std::shared_ptr<kit::CompanyBooks> held = books;
    S::ProductionView order = *saved;
    S::ProductionView voided = co_await held->voidProduction(std::move(order), std::move(reason));
    // The answer has arrived by now, so a closed card loses only the display of the voided order,
    // not the voiding.
    if (!self)
        co_return;
    show(voided);
    refreshFields();
}

QCoro::Task<void> ProductionController::approveOrder() {
    // No question: approving is what the command says.
    if (!saved || isBusy)
        co_return;
    const std::function<QCoro::Task<void>()> job = [this] { return approveJob(); };
    co_await runBusy(job);
}

// Works as voidJob does: it needs saved, holds the books and a copy of the order through the wait,
// and shows the posted view only if the card still exists.
QCoro::Task<void> ProductionController::approveJob() {
    QPointer<ProductionController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    S::ProductionView order = *saved;
    S::ProductionView posted = co_await held->approve(std::move(order));
    if (!self)
        co_return;
    show(posted);
    refreshFields();
}

void ProductionController::openProduct() {
    // Also the product chosen while editing: the shell brings a card already showing it forward.
    if (!draft.item || !app || !app->openBooks())
        return;
    app->showDocument(u"item"_s, draft.item->id);
}

QCoro::Task<void> ProductionController::showSerials() {
    if (!saved)
        co_return;
    const QString id = saved->id;
    // The flag is false here, where the user asked for the form, and true in saveCard, where the
    // form follows a save by itself.
    co_await SerialsForm::ask(books, id, false, this);
}

void ProductionController::openHistory() {
    if (!saved || !app)
        return;
    // The order's id is the one criterion set; the three before it are left open.
    openLog(this, kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, saved->id, false), screenTitle());
}

} // namespace ui
