// "Save anyway": a save the server refuses for something the user may approve (a party's credit limit, a
// repeated cheque) is asked about once. Confirmed, the refused snapshot goes again as it was, with the
// approval: the approval covers exactly what the question was about (nothing is typed into the draft while
// a save is on its way). Both sends of the snapshot carry its request id: the refusal made no document.
#pragma once

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/HandedQuestions.h"
#include "AccountingUI/framework/Screen.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace ui {

// A screen's part of the flow. `Screen` is a ScreenController with an `askConfirm(message, button)`;
// `Sent` is what one save sends: the snapshot of the draft the save started from.
template <class Screen, class Sent> struct SaveAnyway {
    // The code of the refusal the user may approve.
    QString refusal;
    // The text key of the question's confirming button; the question reads the refusal's text.
    QString confirm;
    // Sends the snapshot, approved or not, and takes the reply into the screen (the busy run's job).
    QCoro::Task<void> (Screen::*send)(Sent sent, bool approved) = nullptr;
    // What follows a save that ended without the question, saved or failed, or whose question was declined
    // (with the refusal, which then stands as the save's failure); none when nothing follows.
    QCoro::Task<void> (Screen::*after)(std::optional<kit::ServerError> declined) = nullptr;
};

namespace save_anyway {

// The busy run's job: the refusal the user may approve is held for the question, not shown as a failure.
template <class Screen, class Sent>
QCoro::Task<void> sendHolding(QPointer<Screen> screen, SaveAnyway<Screen, Sent> how, Sent sent, bool approved,
                              std::shared_ptr<std::optional<kit::ServerError>> refused) {
    if (!screen)
        co_return;
    try {
        co_await (screen.data()->*how.send)(std::move(sent), approved);
    } catch (const kit::ServerError &error) {
        // Asked once: whatever the approved send meets is reported as it is.
        if (approved || error.code != how.refusal)
            throw;
        *refused = error;
    }
}

template <class Screen, class Sent>
QCoro::Task<void> follow(Screen *screen, SaveAnyway<Screen, Sent> how,
                         std::optional<kit::ServerError> declined) {
    if (how.after)
        co_await (screen->*how.after)(std::move(declined));
}

} // namespace save_anyway

// Sends `sent` under the screen's busy run; refused for `how.refusal`, asks once and, confirmed, sends the
// same snapshot with the approval. The question waits through the lock and is asked by the copy a language
// switch put in the screen's place meanwhile, which sends on with the answer.
template <class Screen, class Sent>
QCoro::Task<void> saveAskingOnce(Screen *screen, SaveAnyway<Screen, Sent> how, Sent sent,
                                 bool approved = false) {
    QPointer<Screen> self(screen);
    // The copy a switch made takes the confirmed send once its first load has ended: a busy screen's job
    // would refuse it and the confirmed save would not go.
    while (self && self->isBusy)
        co_await ScreenController::untilIdle(self.data());
    if (!self)
        co_return;
    const auto refused = std::make_shared<std::optional<kit::ServerError>>();
    // Named, not a temporary of the co_await: the compiler would destroy that twice.
    const std::function<QCoro::Task<void>()> job = [self, how, sent, approved, refused] {
        return save_anyway::sendHolding(self, how, sent, approved, refused);
    };
    co_await self->runBusy(job, ScreenController::WhileBusy::save);
    if (!self)
        co_return;
    if (!*refused) {
        co_await save_anyway::follow(self.data(), how, std::nullopt);
        co_return;
    }
    ScreenController *here = co_await untilAskableHere(self.data());
    QPointer<Screen> asking(qobject_cast<Screen *>(here));
    if (!asking)
        co_return;
    const bool anyway = co_await asking->askConfirm(asking->t.error(**refused), asking->t(how.confirm));
    if (!asking)
        co_return;
    if (!anyway) {
        co_await save_anyway::follow(asking.data(), how, *refused);
        co_return;
    }
    co_await saveAskingOnce(asking.data(), std::move(how), std::move(sent), true);
}

} // namespace ui
