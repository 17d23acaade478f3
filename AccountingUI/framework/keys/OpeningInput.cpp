#include "AccountingUI/framework/keys/OpeningInput.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/DocumentController.h"
#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/HeldInput.h"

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

bool isMouse(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
}

bool isPress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

bool isInput(QEvent::Type type) {
    return isMouse(type) || type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::ShortcutOverride || type == QEvent::InputMethod;
}

// A command's key, which with nothing held before it acts at once (Escape leaves the screen), as any shortcut
// does; but for the keys that change a field's text (a paste).
bool actsWhileNothingHeld(const QKeyEvent &key) {
    for (const QKeySequence::StandardKey editing :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo})
        if (key.matches(editing))
            return false;
    return isCommandKey(key);
}

// The focus a press gives, as Qt gives it to a press from the window system.
void focusForPress(QWidget *target) {
    for (QWidget *at = target; at; at = at->parentWidget()) {
        QWidget *taker = at->focusProxy() ? at->focusProxy() : at;
        if (at->isEnabled() && (taker->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            at->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (at->isWindow() || taker->hasFocus())
            return;
    }
}

// A held event: a mouse event with the widget it is for (where it lands in its coordinates), a key, or the
// place a press on the shell gave the focus to.
struct Held {
    std::unique_ptr<QEvent> event;
    QPointer<QWidget> target;
    QPointF at;
    bool isPlace = false;
};

// The held input, in its order, to the screen: presses where they were made, keys to the focus of the
// screen's window as the keyboard gives them; none under a question or menu over the window (one the user
// opened meanwhile, or one a key given asked), which the rest wait for. The errand lasts until all went.
QCoro::Task<void> replay(QPointer<ScreenController> alive, std::deque<Held> given,
                         std::unique_ptr<ScreenController::Errand> errand) {
    if (given.empty() || !alive)
        co_return;
    if (!alive->isVisible()) {
        QApplication::beep();
        co_return;
    }
    bool lost = false;
    bool placeLost = false;               // the keys after a press that found no widget were for it
    QPointer<QWidget> pressedOn, grabbed; // the last press's widget as held, and where it went
    for (Held &next : given) {
        if (!alive)
            co_return;
        if (isCovered(alive->window()) && !co_await untilGivable(alive)) {
            QApplication::beep();
            co_return;
        }
        if (!alive)
            co_return;
        if (next.isPlace) {
            if (next.target && next.target->isVisible())
                next.target->setFocus(Qt::MouseFocusReason);
            placeLost = false;
            continue;
        }
        if (isMouse(next.event->type())) {
            const auto *mouse = static_cast<const QMouseEvent *>(next.event.get());
            QWidget *target = next.target;
            const bool press = isPress(mouse->type());
            if (!target || !target->isVisible() || target->window() != alive->window()) {
                if (press)
                    lost = placeLost = true;
                continue;
            }
            // The press goes to the widget under it now (a line's cell the opening laid out), its moves and
            // release after it.
            QPointF at = next.at;
            if (press) {
                placeLost = false;
                pressedOn = target;
                if (QWidget *under = target->childAt(at.toPoint()))
                    target = under;
                grabbed = target;
                focusForPress(target);
            } else if (grabbed && pressedOn == next.target &&
                       (grabbed == target || target->isAncestorOf(grabbed))) {
                target = grabbed;
            }
            if (target != next.target)
                at = target->mapFrom(next.target, next.at);
            const QPointF global = target->mapToGlobal(at);
            QMouseEvent again(mouse->type(), at, target->window()->mapFromGlobal(global), global,
                              mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
            QPointer<QWidget> guard(target);
            QCoreApplication::sendEvent(target, &again);
            if (guard && press && mouse->button() == Qt::RightButton) {
                QContextMenuEvent menu(QContextMenuEvent::Mouse, at.toPoint(), global.toPoint(),
                                       mouse->modifiers());
                QCoreApplication::sendEvent(target, &menu);
            }
            continue;
        }
        QWidget *to = alive->window()->focusWidget();
        if (!to)
            to = alive->window();
        if (placeLost) {
            lost = true;
            continue;
        }
        if (next.event->type() == QEvent::InputMethod)
            QCoreApplication::sendEvent(to, next.event.get());
        else
            giveKey(to, *static_cast<const QKeyEvent *>(next.event.get()));
    }
    if (lost)
        QApplication::beep();
    Q_UNUSED(errand);
}

// Drops the held input before the first press on the screen; true when it dropped some.
bool dropUntilPress(std::deque<Held> &given) {
    bool dropped = false;
    while (!given.empty() && !given.front().isPlace &&
           !(given.front().event && isPress(given.front().event->type()))) {
        given.pop_front();
        dropped = true;
    }
    return dropped;
}

class OpeningInput final : public QObject {
public:
    explicit OpeningInput(ScreenController *on) : QObject(on), screen(on) {
        setObjectName(name());
        qApp->installEventFilter(this);
        filtering = true;
    }
    ~OpeningInput() override { stopFiltering(); }

    static QString name() { return QStringLiteral("openingInput"); }
    bool holdsInput() const { return !held.empty(); }

    // The opening has ended: on the next turn the held input goes, input given meanwhile held after it.
    void release() {
        QTimer::singleShot(0, this, [this] { give(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Only input is looked at, and the screen only as a widget: while it is being destroyed the filter
        // still sees the events of its parts, and it is no longer a screen.
        const QEvent::Type type = event->type();
        if (!isInput(type) || !filtering || screen.isNull())
            return false;
        if (isMouse(type))
            return holdMouse(watched, static_cast<QMouseEvent *>(event));
        if (type == QEvent::ShortcutOverride)
            return holdCommand(watched, static_cast<QKeyEvent *>(event));
        if (type == QEvent::KeyRelease)
            return holdRelease(watched, static_cast<QKeyEvent *>(event));
        return holdKey(watched, event);
    }

private:
    void give() {
        auto *own = qobject_cast<ScreenController *>(screen.data());
        if (!own)
            return;
        // The program locked meanwhile: the held input waits for the unlock.
        if (!held.empty() && own->app && own->app->holdsQuestions(own)) {
            connect(
                own->app.data(), &ScreenHost::lockChanged, this, [this] { release(); },
                Qt::SingleShotConnection);
            return;
        }
        stopFiltering();
        setObjectName(QString());
        std::deque<Held> given = std::move(held);
        held.clear();
        deleteLater();
        if (!given.empty())
            changed();
        // What the opening said it failed (a read out of reach) stays in view: typing is refused after it
        // with a beep, and never writes over it.
        const bool saysFailure = !own->message->text().isEmpty();
        const auto refuseAfterFailure = [own] {
            QApplication::beep();
            own->sayAfter([] {
                return kit::Texts::shared().error(
                    std::make_exception_ptr(kit::ServerError(u"client.typingWhileFailedOpening"_s)));
            });
        };
        // The opening ended on a saved document, which takes no typing: what was typed for a new one is
        // not poured into it, and the message line says so. An opening that failed shows no document: its
        // reason stays, the typing refused after it.
        if (const auto *lines = qobject_cast<const DocumentController *>(own);
            lines && !lines->isEditing && !given.empty()) {
            if (saysFailure) {
                refuseAfterFailure();
                return;
            }
            QApplication::beep();
            own->show(std::make_exception_ptr(kit::ServerError(u"client.typingWhileOpening"_s)));
            return;
        }
        // After a failure, keys typed before any click had no place chosen for them: the first focus (the
        // date) would take them over its value, the reason going with them. What follows a click goes
        // where it was put.
        if (saysFailure && dropUntilPress(given))
            refuseAfterFailure();
        replay(own, std::move(given), std::move(errand));
    }

    void stopFiltering() {
        if (filtering)
            qApp->removeEventFilter(this);
        filtering = false;
    }

    void keep(Held next) {
        if (!errand)
            errand =
                std::make_unique<ScreenController::Errand>(qobject_cast<ScreenController *>(screen.data()));
        const bool first = held.empty();
        held.push_back(std::move(next));
        if (first)
            changed(); // the tab marks the input held as unsaved
    }

    // The screen's state as its host shows it (its tab's unsaved mark) follows what is held, on the next
    // turn: not from inside the event being held.
    void changed() {
        auto *own = qobject_cast<ScreenController *>(screen.data());
        if (!own)
            return;
        QTimer::singleShot(0, own, [own] {
            if (own->onChange)
                own->onChange();
        });
    }

    // After a press on the shell's own parts, the focus it gave, for the focus to go back to it.
    void notePlace() {
        if (!placePending)
            return;
        placePending = false;
        keep({nullptr, QApplication::focusWidget(), {}, true});
    }

    // Whether a key that reached the widget is meant for the screen.
    bool isAimed(QObject *watched) const {
        auto *receiver = qobject_cast<QWidget *>(watched);
        QWidget *own = screen.data();
        if (!receiver || receiver->window() != own->window())
            return false;
        return receiver == own || own->isAncestorOf(receiver) ||
               (receiver == own->window() && own->isVisible()) || (claimed && receiver == claimedFrom);
    }

    bool holdMouse(QObject *watched, QMouseEvent *mouse) {
        QWidget *own = screen.data();
        QWidget *top = own->window();
        QWidget *target = nullptr;
        QPointF at;
        // A press from the window system reaches the window first, and Qt gives the focus before the widget's
        // own press is filtered.
        if (auto *window = qobject_cast<QWindow *>(watched)) {
            if (window != top->windowHandle())
                return false;
            target = !isPress(mouse->type()) && isDown ? pressed.data()
                                                       : top->childAt(mouse->position().toPoint());
            if (!target)
                return false;
            at = target->mapFrom(top, mouse->position());
        } else if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->window() == top) {
            target = widget;
            at = mouse->position();
        } else {
            return false;
        }
        if (!isPress(mouse->type())) {
            if (!isDown)
                return false;
            if (mouse->type() == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
                isDown = false;
            keep({std::unique_ptr<QEvent>(mouse->clone()), target, at});
            return true;
        }
        if (target != own && !own->isAncestorOf(target)) {
            if (!held.empty())
                placePending = true;
            claimed = false;
            return false;
        }
        notePlace();
        keep({std::unique_ptr<QEvent>(mouse->clone()), target, at});
        isDown = true;
        pressed = target;
        claimed = true;
        claimedFrom = QApplication::focusWidget();
        return true;
    }

    // A command's key (a save, a close, the language, the lock) pressed after held input would act before it:
    // the save would go without the line typed before it. The key is claimed, so that no shortcut runs, and
    // its press waits with the rest, to run its command in its place.
    bool holdCommand(QObject *watched, QKeyEvent *key) {
        if (held.empty() || !isAimed(watched))
            return false;
        return claimForHolding(key);
    }

    bool holdKey(QObject *watched, QEvent *event) {
        if (event->type() == QEvent::InputMethod &&
            static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
            return false;
        if (!qobject_cast<QWidget *>(watched) ||
            static_cast<QWidget *>(watched)->window() != screen->window())
            return false;
        notePlace();
        if (!isAimed(watched))
            return false;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (held.empty() && actsWhileNothingHeld(*key))
                return false;
            heldKeys.insert(key->key());
        }
        keep({std::unique_ptr<QEvent>(event->clone()), nullptr, {}});
        return true;
    }

    // A key's release follows its press held.
    bool holdRelease(QObject *watched, QKeyEvent *key) {
        if (!heldKeys.contains(key->key()) || !isAimed(watched))
            return false;
        if (!key->isAutoRepeat())
            heldKeys.remove(key->key());
        keep({std::unique_ptr<QEvent>(key->clone()), nullptr, {}});
        return true;
    }

    QPointer<QWidget> screen; // as a widget: see eventFilter
    bool filtering = false;
    std::deque<Held> held;
    std::unique_ptr<ScreenController::Errand> errand;
    QSet<int> heldKeys;            // keys whose press is held, their release still to come
    bool isDown = false;           // a held press whose release is still to come
    QPointer<QWidget> pressed;     // where that press was, which its moves and release go to
    bool claimed = false;          // the last press was on the screen
    QPointer<QWidget> claimedFrom; // the focus then, which the keys meant for the screen still reach
    bool placePending = false;     // a press on the shell's parts, the focus it gave still to be noted
};

const char *const openingProperty = "opening";

QCoro::Task<void> openHeld(QPointer<ScreenController> screen, std::function<QCoro::Task<void>()> open,
                           QPointer<OpeningInput> input, std::function<void()> showState) {
    std::exception_ptr failure;
    try {
        co_await open();
    } catch (...) {
        failure = std::current_exception();
    }
    if (screen && screen->property(openingProperty).toBool()) {
        screen->setProperty(openingProperty, QVariant());
        if (showState)
            showState();
    }
    if (input)
        input->release();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

bool holdsOpeningInput(const ScreenController &screen) {
    return screen.findChild<QObject *>(OpeningInput::name(), Qt::FindDirectChildrenOnly) != nullptr;
}

bool holdsGivenInput(const ScreenController &screen) {
    const auto *input = dynamic_cast<const OpeningInput *>(
        screen.findChild<QObject *>(OpeningInput::name(), Qt::FindDirectChildrenOnly));
    return input && input->holdsInput();
}

bool isOpening(const ScreenController &screen) {
    return screen.property(openingProperty).toBool();
}

QString unsavedState(const ScreenController &screen) {
    return kit::Texts::shared()(isOpening(screen) ? u"screen.loading" : u"journal.status.new");
}

void openHolding(ScreenController *screen, bool holds, std::function<QCoro::Task<void>()> open,
                 std::function<void()> showState) {
    QPointer<OpeningInput> input(holds ? new OpeningInput(screen) : nullptr);
    if (holds) {
        screen->setProperty(openingProperty, true);
        if (showState)
            showState();
    }
    QTimer::singleShot(0, screen,
                       [screen = QPointer<ScreenController>(screen), open = std::move(open), input,
                        showState = std::move(showState)] { openHeld(screen, open, input, showState); });
}

} // namespace ui
