#include "AccountingUI/framework/KeptOverSave.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/InputGate.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

kit::ServerError notApplied() {
    return kit::ServerError(u"client.typingNotApplied"_s);
}

} // namespace

void throwUnlessUpdatable(bool updatable) {
    if (!updatable)
        throw notApplied();
}

void forgetNotApplied(ScreenController *screen) {
    // Typing kept over a save, and input the screen kept while it waited and then refused (InputGate).
    static const QStringList refusals{u"client.typingNotApplied"_s, u"client.typingWhileOpening"_s,
                                      u"client.typingWhileFailedOpening"_s, u"client.givenWhileWaiting"_s};
    const QString said = screen->message->text();
    for (const QString &code : refusals)
        if (said == screen->t.error(kit::ServerError(code))) {
            screen->clearMessage();
            return;
        }
}

InputGate::Wait keptUntilSaved(ScreenController *screen) {
    // Beside the save's own wait, through which typing would go on into the draft: a job's wait keeps it
    // all (the status line still names the save).
    return InputGate::wait(screen, InputGate::Why::job);
}

QCoro::Task<bool> saveEndingReadOnly(ScreenController *screen, std::function<QCoro::Task<void>()> job) {
    // Ended, giving what it kept, only once the busy run has shown the answer.
    InputGate::Wait keeping = keptUntilSaved(screen);
    const bool saved = co_await screen->runBusy(std::move(job), ScreenController::WhileBusy::typingGoesOn);
    keeping.end();
    co_return saved;
}

} // namespace ui
