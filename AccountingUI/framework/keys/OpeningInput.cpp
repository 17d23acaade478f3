#include "AccountingUI/framework/keys/OpeningInput.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/DocumentController.h"
#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/InputGate.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <exception>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

const char *const openingProperty = "opening";
// Set for every opening, a copy's too: the switch and the close act at once until it has ended.
const char *const untilOpenedProperty = "untilOpened";

// The opening, with a wait on the screen from its first showing until it has ended: what the user gives
// meanwhile reaches it in its order once it has opened (a click choosing where the keys after it land, a
// choice made over the new draft's defaults, a save or New in its turn).
QCoro::Task<void> openHeld(QPointer<ScreenController> screen, std::function<QCoro::Task<void>()> open,
                           InputGate::Wait waiting, std::function<void()> showState,
                           std::function<bool()> takesTyping, bool holds) {
    std::exception_ptr failure;
    try {
        co_await open();
    } catch (...) {
        failure = std::current_exception();
    }
    if (screen)
        screen->setProperty(untilOpenedProperty, QVariant());
    if (screen && screen->property(openingProperty).toBool()) {
        screen->setProperty(openingProperty, QVariant());
        if (showState)
            showState();
    }
    if (screen && waiting.isActive()) {
        const auto *document = qobject_cast<const DocumentController *>(screen.data());
        // An opening that failed (a read out of reach) leaves its reason in view: what was given meanwhile is
        // refused after it, never written over it. One that opened with a word of its own (a company with no
        // store) takes it.
        if (failure || (document && document->openingFailed)) {
            waiting.fail(u"client.typingWhileFailedOpening"_s);
        } else {
            // The opening ended on a saved document, which takes no typing: what was typed for a new one is
            // not poured into it; a command given after it (New) runs, and what follows goes where it leads.
            // A copy shows what the screen showed, which the user typed for.
            if (holds && !takesTyping())
                InputGate::refuseTyping(screen, u"client.typingWhileOpening"_s);
            waiting.end();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

bool isOpening(const ScreenController &screen) {
    return screen.property(untilOpenedProperty).toBool();
}

QString unsavedState(const ScreenController &screen) {
    const auto *document = qobject_cast<const DocumentController *>(&screen);
    if (document && document->openingFailed && !screen.property(openingProperty).toBool())
        return kit::Texts::shared()(u"screen.notOpened");
    return kit::Texts::shared()(screen.property(openingProperty).toBool() ? u"screen.loading"
                                                                          : u"journal.status.new");
}

void openHoldingFor(ScreenController *screen, bool holds, std::function<QCoro::Task<void>()> open,
                    std::function<void()> showState, std::function<bool()> takesTyping) {
    // A copy opens too, on the next turn, its commands not offered until it has: what was handed to it
    // waits for that as well.
    InputGate::Wait waiting = InputGate::wait(screen, InputGate::Why::opening);
    screen->setProperty(untilOpenedProperty, true);
    if (holds) {
        screen->setProperty(openingProperty, true);
        if (showState)
            showState();
    }
    auto held = std::make_shared<InputGate::Wait>(std::move(waiting));
    QTimer::singleShot(0, screen,
                       [screen = QPointer<ScreenController>(screen), open = std::move(open), held,
                        showState = std::move(showState), takesTyping = std::move(takesTyping),
                        holds] { openHeld(screen, open, std::move(*held), showState, takesTyping, holds); });
}

} // namespace ui
