#include "AccountingUI/framework/keys/InputGate.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/CellTable.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>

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

// A modifier pressed or released alone (the Control before a W) changes nothing by itself: the key it
// goes with carries it.
bool isLoneModifier(const QKeyEvent &key) {
    switch (key.key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

bool isInput(QEvent::Type type) {
    return isMouse(type) || type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::InputMethod || type == QEvent::ContextMenu;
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

// One kept input: an event with the widget it is for (a press where it lands, in its coordinates; a key
// goes to the focus then), or a command.
struct Kept {
    std::unique_ptr<QEvent> event;
    QPointer<QWidget> target;
    QPointF at;
    std::function<void()> command;
    QPoint inWindow{};   // where a press was in its window, for the widget under it now
    QString commandId{}; // a command's own, for a copy to run it
    // A key press that was the key of one of the screen's commands as it was given (New's Ctrl+N): a command
    // the user gave, not typing, whatever the window's commands are once it is given.
    bool commandKey = false;
    // On a copy: where on its widget the press was, as a share of its size, and the cell of a table's
    // viewport, both read afresh once the copy is laid out.
    std::optional<QPointF> share{};
    std::optional<std::pair<int, int>> cell{};
    Qt::LayoutDirection direction = Qt::LeftToRight; // of the widget clicked, as the user saw it
};

// The path from `screen` down to `widget`: the place of each among its parent's child widgets.
std::optional<QList<int>> pathTo(const QWidget *screen, const QWidget *widget) {
    QList<int> path;
    for (const QWidget *at = widget; at != screen; at = at->parentWidget()) {
        const QWidget *parent = at ? at->parentWidget() : nullptr;
        if (!parent)
            return std::nullopt;
        path.prepend(int(parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).indexOf(at)));
    }
    return path;
}

// The widget of `screen` at `path`, when it is of the class `like` is.
QWidget *widgetAt(QWidget *screen, const QList<int> &path, const QWidget *like) {
    QWidget *at = screen;
    for (const int place : path) {
        const QList<QWidget *> children = at->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (place < 0 || place >= children.size())
            return nullptr;
        at = children[place];
    }
    return at->metaObject() == like->metaObject() ? at : nullptr;
}

// The view whose viewport `widget` is.
QAbstractItemView *viewOf(QWidget *widget) {
    auto *view = widget ? qobject_cast<QAbstractItemView *>(widget->parentWidget()) : nullptr;
    return view && view->viewport() == widget ? view : nullptr;
}

// Tab, Shift+Tab, Return, Enter or a typed linefeed: a key that moves on from the field it is given to.
bool isMoveOn(const Kept &kept) {
    if (!kept.event || kept.event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(kept.event.get());
    if (isTypedLinefeed(*key))
        return true;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

QString waitKey(InputGate::Why why) {
    switch (why) {
    case InputGate::Why::lookUp:
        return u"status.waitLookUp"_s;
    case InputGate::Why::opening:
        return u"status.waitOpening"_s;
    case InputGate::Why::party:
        return u"status.waitParty"_s;
    case InputGate::Why::cheques:
        return u"status.waitCheques"_s;
    case InputGate::Why::copy:
        return u"status.waitCopy"_s;
    case InputGate::Why::job:
        return u"status.waitJob"_s;
    }
    return {};
}

class Gate;
bool isCommandKey(QWidget *window, const Kept &kept);

// A click as the user gave it: on what, where, and the cell of a table under it, read now, before a
// switch lays the screen out the other way.
Kept keptClick(const QMouseEvent &mouse, QWidget *target, QPointF at, QPoint inWindow) {
    Kept kept{std::unique_ptr<QEvent>(mouse.clone()), target, at, {}, inWindow};
    kept.direction = target->layoutDirection();
    if (QAbstractItemView *view = viewOf(target))
        if (const QModelIndex index = view->indexAt(at.toPoint()); index.isValid())
            kept.cell = std::pair(index.row(), index.column());
    return kept;
}

// What the gate keeps for one screen: its waits, the input kept in its order, and the giving of it.
class ScreenGate final : public QObject {
public:
    explicit ScreenGate(ScreenController *on) : QObject(on), screen(on) { setObjectName(name()); }
    static QString name() { return QStringLiteral("inputGate"); }

    QPointer<QWidget> screen; // as a widget: while it is taken apart it is no longer a screen
    QList<InputGate::Why> waits;
    std::deque<Kept> kept;
    QSet<int> keptKeys;        // keys whose press was kept, their release still to come
    bool isDown = false;       // a kept press whose release is still to come
    QPointer<QWidget> pressed; // where it was, which its moves and release go to
    // A wait that failed while others stood (a job's read under an opening): what was kept is refused once
    // the last of them ends, in the words of the last that failed with words of its own (the opening's).
    std::optional<QString> refusal;
    bool giving = false; // a round of giving runs
    quint64 round = 0;   // each drop starts a new round: a giving still waiting gives nothing

    ScreenController *own() const { return qobject_cast<ScreenController *>(screen.data()); }
    bool hasWork() const { return !waits.isEmpty() || !kept.empty(); }
};

std::function<void(ScreenController *)> &watcher() {
    static std::function<void(ScreenController *)> told;
    return told;
}

void tell(ScreenController *screen) {
    if (screen && watcher())
        watcher()(screen);
}

// The one application filter: it looks only at input, and only while some screen keeps.
class Gate final : public QObject {
public:
    static QPointer<Gate> &instance() {
        static QPointer<Gate> gate;
        return gate;
    }
    static Gate &shared() {
        QPointer<Gate> &gate = instance();
        if (!gate) {
            gate = new Gate;
            gate->setParent(qApp);
            qApp->installEventFilter(gate);
        }
        return *gate;
    }

    QList<QPointer<ScreenGate>> busy; // the screens that wait or keep input
    int delivering = 0;               // the gate is giving an event: it passes

    static ScreenGate *of(const ScreenController &screen) {
        return screen.findChild<ScreenGate *>(ScreenGate::name(), Qt::FindDirectChildrenOnly);
    }
    ScreenGate *make(ScreenController *screen) {
        ScreenGate *state = of(*screen);
        if (!state)
            state = new ScreenGate(screen);
        if (!busy.contains(state))
            busy.append(state);
        return state;
    }
    void settle(ScreenGate *state) {
        if (state && !state->hasWork() && !state->giving)
            busy.removeAll(state);
        busy.removeAll(nullptr);
    }

    void begin(ScreenController *screen, InputGate::Why why) {
        ScreenGate *state = make(screen);
        state->waits.append(why);
        if (state->waits.size() == 1)
            screen->setCursor(Qt::BusyCursor);
        tell(screen);
    }

    void finish(QObject *object, bool failed, const QString &said) {
        auto *screen = qobject_cast<ScreenController *>(object);
        ScreenGate *state = screen ? of(*screen) : nullptr;
        if (!state || state->waits.isEmpty())
            return;
        state->waits.removeFirst();
        if (failed && (!state->refusal || !said.isEmpty()))
            state->refusal = said;
        if (state->waits.isEmpty()) {
            screen->unsetCursor();
            if (const std::optional<QString> refused = std::exchange(state->refusal, std::nullopt))
                refuse(state, *refused);
        }
        tell(screen);
        if (state->waits.isEmpty())
            giveSoon(state);
        settle(state);
    }

    // What was kept after a failed wait: refused in view, with a beep and a word.
    void refuse(ScreenGate *state, const QString &said) {
        if (!dropInput(state))
            return;
        ScreenController *screen = state->own();
        if (!screen)
            return;
        QApplication::beep();
        const QString key = said.isEmpty() ? u"client.givenWhileWaiting"_s : said;
        screen->sayAfter(
            [key] { return kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(key))); });
    }

    // Drops what was kept; true when there was some.
    bool dropInput(ScreenGate *state) {
        const bool had = !state->kept.empty();
        state->kept.clear();
        state->keptKeys.clear();
        state->isDown = false;
        ++state->round;
        if (had)
            changed(state);
        return had;
    }

    // The screen's state as its tab shows it (its unsaved mark) follows what is kept, on the next turn: not
    // from inside the event being kept.
    void changed(ScreenGate *state) {
        ScreenController *screen = state->own();
        if (!screen)
            return;
        QTimer::singleShot(0, screen, [screen = QPointer<ScreenController>(screen)] {
            if (screen && screen->onChange)
                screen->onChange();
        });
    }

    void keep(ScreenGate *state, Kept next) {
        const bool first = state->kept.empty();
        state->kept.push_back(std::move(next));
        if (first)
            changed(state);
    }

    // On the next turn, so that what ended the wait has finished putting its answer on the screen.
    void giveSoon(ScreenGate *state) {
        if (state->kept.empty() || state->giving)
            return;
        QTimer::singleShot(0, state, [state = QPointer<ScreenGate>(state)] {
            if (state)
                shared().give(state);
        });
    }

    QCoro::Task<void> give(QPointer<ScreenGate> state);
    void deliver(ScreenGate &state, Kept &next, QPointer<QWidget> &grabbed);

    // The screen a widget's input is for, among those that keep: the widget is on it, or is its window with
    // no focus while it is shown.
    ScreenGate *aimedAt(const QWidget *receiver) const {
        for (const QPointer<ScreenGate> &state : busy) {
            QWidget *screen = state ? state->screen.data() : nullptr;
            if (!screen || !state->own() || !screen->isVisible() || !InputGate::keeps(*state->own()))
                continue;
            if (receiver == screen || screen->isAncestorOf(receiver))
                return state;
            if (receiver == screen->window() && !screen->window()->focusWidget())
                return state;
        }
        return nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        // A key a widget left to its parents (a line edit's Return, which started a job) goes on to them
        // as it was: it was given before the wait, not during it.
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            if (isPassing(watched, event))
                return false;
            passing = {event, qobject_cast<QWidget *>(watched), type, static_cast<QKeyEvent *>(event)->key()};
        }
        if (busy.isEmpty() || delivering > 0)
            return false;
        if (type == QEvent::Show) {
            // A screen shown again with input kept gives it.
            for (const QPointer<ScreenGate> &state : std::as_const(busy))
                if (state && state->screen == watched && state->waits.isEmpty())
                    giveSoon(state);
            return false;
        }
        if (!isInput(type))
            return false;
        if (isMouse(type))
            return keepMouse(watched, static_cast<QMouseEvent *>(event));
        auto *receiver = qobject_cast<QWidget *>(watched);
        if (!receiver)
            return false;
        if (type == QEvent::InputMethod && static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
            return false;
        if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
            isLoneModifier(*static_cast<QKeyEvent *>(event)))
            return false;
        ScreenGate *state = aimedAt(receiver);
        if (type == QEvent::KeyRelease) {
            // A release follows its press: kept when the press was.
            auto *key = static_cast<QKeyEvent *>(event);
            if (!state || !state->keptKeys.contains(key->key()))
                return false;
            if (!key->isAutoRepeat())
                state->keptKeys.remove(key->key());
        }
        if (!state)
            return false;
        if (type == QEvent::KeyPress)
            state->keptKeys.insert(static_cast<QKeyEvent *>(event)->key());
        passing = {};
        Kept next;
        next.event.reset(event->clone());
        if (type == QEvent::ContextMenu)
            next.target = receiver;
        next.commandKey = type == QEvent::KeyPress && isCommandKey(receiver->window(), next);
        keep(state, std::move(next));
        return true;
    }

private:
    // The key event last let through, and the widget it went to.
    struct Passing {
        const QEvent *event = nullptr;
        QPointer<QWidget> to;
        QEvent::Type type = QEvent::None;
        int key = 0;
    } passing;

    // The same key event on its way up from the widget it was let through to, to one of that widget's
    // parents: Qt hands an ignored key to the parents as the same event.
    bool isPassing(QObject *watched, const QEvent *event) {
        auto *parent = qobject_cast<QWidget *>(watched);
        if (event != passing.event || !passing.to || !parent || event->type() != passing.type ||
            static_cast<const QKeyEvent *>(event)->key() != passing.key || !parent->isAncestorOf(passing.to))
            return false;
        passing.to = parent;
        return true;
    }

    bool keepMouse(QObject *watched, QMouseEvent *mouse) {
        // A press from the window system reaches the window first, and Qt gives the focus before the widget's
        // own press is filtered: it is kept there, with the widget under it.
        for (const QPointer<ScreenGate> &state : std::as_const(busy)) {
            QWidget *screen = state ? state->screen.data() : nullptr;
            if (!screen || !state->own())
                continue;
            QWidget *top = screen->window();
            QWidget *target = nullptr;
            QPointF at;
            if (auto *window = qobject_cast<QWindow *>(watched)) {
                if (window != top->windowHandle())
                    continue;
                target = !isPress(mouse->type()) && state->isDown ? state->pressed.data()
                                                                  : top->childAt(mouse->position().toPoint());
                if (!target)
                    continue;
                at = target->mapFrom(top, mouse->position());
            } else if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->window() == top) {
                target = widget;
                at = mouse->position();
            } else {
                continue;
            }
            if (!isPress(mouse->type())) {
                if (!state->isDown)
                    continue;
                if (mouse->type() == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
                    state->isDown = false;
                keep(state, keptClick(*mouse, target, at, target->mapTo(top, at.toPoint())));
                return true;
            }
            if (!screen->isVisible() || !InputGate::keeps(*state->own()) ||
                (target != screen && !screen->isAncestorOf(target)))
                continue;
            keep(state, keptClick(*mouse, target, at, target->mapTo(top, at.toPoint())));
            state->isDown = true;
            state->pressed = target;
            return true;
        }
        return false;
    }
};

void Gate::deliver(ScreenGate &state, Kept &next, QPointer<QWidget> &grabbed) {
    ScreenController *screen = state.own();
    if (next.command) {
        next.command();
        return;
    }
    const QEvent::Type type = next.event->type();
    if (type == QEvent::ContextMenu) {
        if (next.target && next.target->isVisible())
            QCoreApplication::sendEvent(next.target, next.event.get());
        return;
    }
    if (isMouse(type)) {
        const auto *mouse = static_cast<const QMouseEvent *>(next.event.get());
        // Handed to a copy: the same place on the widget made in its stead, or the same cell of its table.
        if (next.target && next.share) {
            next.at =
                QPointF(next.share->x() * next.target->width(), next.share->y() * next.target->height());
            if (QAbstractItemView *view = viewOf(next.target); view && next.cell)
                if (const QModelIndex index = view->model()->index(next.cell->first, next.cell->second);
                    index.isValid() && view->visualRect(index).isValid())
                    next.at = view->visualRect(index).center();
        }
        const bool press = isPress(type);
        QWidget *top = screen->window();
        QWidget *target = nullptr;
        QPointF at;
        if (press) {
            // The press goes to the widget under it now: a line's cell the answer laid out, or what stands
            // where a widget the answer closed was (a cell's editor).
            const bool stands = next.target && next.target->isVisible() && next.target->window() == top;
            const QPoint inWindow = stands ? next.target->mapTo(top, next.at.toPoint()) : next.inWindow;
            target = top->childAt(inWindow);
            if (stands && next.target->rect().contains(next.at.toPoint()) &&
                (!target || !next.target->isAncestorOf(target)))
                target = next.target;
            if (!target || (target != screen && !screen->isAncestorOf(target))) {
                // What was clicked went with the answer (a cell's editor, a line): said, not lost unseen.
                QApplication::beep();
                screen->sayAfter([] {
                    return kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(u"client.clickedGone"_s)));
                });
                grabbed = nullptr;
                return;
            }
            at = target->mapFrom(top, QPointF(inWindow));
            grabbed = target;
            focusForPress(target);
        } else {
            // Its moves and release go where the press went.
            target = grabbed;
            if (!target)
                return;
            const QPoint inWindow = next.target && next.target->window() == top
                                        ? next.target->mapTo(top, next.at.toPoint())
                                        : next.inWindow;
            at = target->mapFrom(top, QPointF(inWindow));
            if (mouse->type() == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
                grabbed = nullptr;
        }
        const QPointF global = target->mapToGlobal(at);
        QMouseEvent again(mouse->type(), at, top->mapFromGlobal(global), global, mouse->button(),
                          mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
        QCoreApplication::sendEvent(target, &again);
        return;
    }
    QWidget *to = screen->window()->focusWidget();
    if (!to || (to != screen && !screen->isAncestorOf(to))) {
        // Shown again after the answer came out of view: the keys go where the answer left the screen's
        // focus.
        if (QWidget *own = screen->focusWidget(); own && own->isVisible()) {
            own->setFocus(Qt::OtherFocusReason);
            to = own;
        }
    }
    if (!to)
        to = screen->window();
    if (type == QEvent::InputMethod)
        QCoreApplication::sendEvent(to, next.event.get());
    else
        giveKey(to, *static_cast<const QKeyEvent *>(next.event.get()));
}

// The kept input, in its order: none under a question or menu over the window (one the user opened, or one
// an event given asked), nor while the screen waits again, is hidden or locked away: the rest wait for them.
QCoro::Task<void> Gate::give(QPointer<ScreenGate> state) {
    if (!state || state->giving)
        co_return;
    state->giving = true;
    const quint64 round = state->round;
    QPointer<QWidget> grabbed;
    while (state && round == state->round && !state->kept.empty() && state->waits.isEmpty()) {
        QPointer<ScreenController> screen = state->own();
        if (!screen)
            break;
        if (!screen->isVisible())
            break; // given once shown again
        if (isCovered(screen->window()) || (screen->app && screen->app->holdsQuestions(screen))) {
            if (!co_await untilGivable(screen))
                break;
            continue;
        }
        Kept next = std::move(state->kept.front());
        state->kept.pop_front();
        const QString said = screen->message->text();
        const QPointer<QWidget> focusBefore = screen->window()->focusWidget();
        ++delivering;
        deliver(*state, next, grabbed);
        --delivering;
        // A key that would have moved on was refused where it was given (a number no cheque has): the field
        // keeps the keys and says why, and what was kept after it is refused beside the reason, never poured
        // into the field that refused. A warning said as the keys move on (a quantity past the stock) is not.
        if (state && screen && !state->kept.empty() && isMoveOn(next) && screen->window()->focusWidget() &&
            screen->window()->focusWidget() == focusBefore && !screen->message->text().isEmpty() &&
            screen->message->text() != said)
            refuse(state, {});
    }
    if (!state)
        co_return;
    state->giving = false;
    if (state->kept.empty())
        changed(state);
    else if (state->waits.isEmpty() && state->screen && state->screen->isVisible() && round == state->round)
        giveSoon(state);
    settle(state);
}

// The commands of the window with the key `key` pressed, enabled or not.
QList<QAction *> commandsOfKey(QWidget *window, const QKeyEvent &key) {
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    QList<QAction *> actions = window->actions();
    for (QMenu *menu : window->findChildren<QMenu *>())
        actions += menu->actions();
    QList<QAction *> found;
    for (QAction *action : std::as_const(actions))
        if (!action->menu() && action->shortcuts().contains(pressed))
            found.append(action);
    return found;
}

// An enabled command of the window whose key this is, as the shortcuts would run it.
QAction *commandOfKey(QWidget *window, const QKeyEvent &key) {
    for (QAction *action : commandsOfKey(window, key))
        if (action->isEnabled())
            return action;
    return nullptr;
}

// A kept key press that is the key of one of the window's commands (New's Ctrl+N), whether or not the
// command may run yet: a command the user gave, not typing.
bool isCommandKey(QWidget *window, const Kept &kept) {
    if (!window || !kept.event || kept.event->type() != QEvent::KeyPress)
        return false;
    return !commandsOfKey(window, *static_cast<const QKeyEvent *>(kept.event.get())).isEmpty();
}

} // namespace

InputGate::Wait::Wait(Wait &&other) noexcept
    : screen(std::move(other.screen)), active(std::exchange(other.active, false)) {}

InputGate::Wait &InputGate::Wait::operator=(Wait &&other) noexcept {
    if (this != &other) {
        end();
        screen = std::move(other.screen);
        active = std::exchange(other.active, false);
    }
    return *this;
}

InputGate::Wait::~Wait() {
    end();
}

// A wait may end after the program's last window went (a read's frame freed late): with no gate left there
// is nothing to give.
void InputGate::Wait::end() {
    if (!std::exchange(active, false) || !Gate::instance())
        return;
    Gate::shared().finish(screen, false, {});
}

void InputGate::Wait::fail(const QString &said) {
    if (!std::exchange(active, false) || !Gate::instance())
        return;
    Gate::shared().finish(screen, true, said);
}

InputGate::Wait InputGate::wait(ScreenController *screen, Why why) {
    Wait made;
    if (!screen)
        return made;
    Gate::shared().begin(screen, why);
    made.screen = screen;
    made.active = true;
    return made;
}

void InputGate::serve() {
    Gate::shared();
}

bool InputGate::waits(const ScreenController &screen) {
    const ScreenGate *state = Gate::of(screen);
    return state && !state->waits.isEmpty();
}

bool InputGate::waitsBeyondItsJob(const ScreenController &screen) {
    const ScreenGate *state = Gate::of(screen);
    return state && std::any_of(state->waits.cbegin(), state->waits.cend(), [](Why why) { return why != Why::job; });
}

bool InputGate::keeps(const ScreenController &screen) {
    const ScreenGate *state = Gate::of(screen);
    return state && (state->hasWork() || state->giving);
}

bool InputGate::holdsInput(const ScreenController &screen) {
    const ScreenGate *state = Gate::of(screen);
    return state && !state->kept.empty();
}

QString InputGate::waitText(const ScreenController &screen) {
    const ScreenGate *state = Gate::of(screen);
    if (!state || state->waits.isEmpty())
        return {};
    // What the job is for, where a wait names it (the opening a read is made for), else the job.
    for (auto why = state->waits.crbegin(); why != state->waits.crend(); ++why)
        if (*why != Why::job)
            return kit::Texts::shared()(waitKey(*why));
    return kit::Texts::shared()(waitKey(Why::job));
}

bool InputGate::keepCommand(ScreenController *screen, std::function<void()> run, const QString &id) {
    Gate &gate = Gate::shared();
    if (!screen || gate.delivering > 0 || !keeps(*screen))
        return false;
    ScreenGate *state = gate.make(screen);
    Kept next;
    next.command = std::move(run);
    next.commandId = id;
    gate.keep(state, std::move(next));
    return true;
}

bool InputGate::keepRestAhead(ScreenController *screen, std::function<void()> run, const QString &id) {
    if (!screen || !waits(*screen))
        return false;
    Gate &gate = Gate::shared();
    ScreenGate *state = gate.make(screen);
    Kept next;
    next.command = std::move(run);
    next.commandId = id;
    const bool first = state->kept.empty();
    state->kept.push_front(std::move(next));
    if (first)
        gate.changed(state);
    return true;
}

QCoro::Task<void> InputGate::untilGiven(QPointer<ScreenController> screen) {
    while (screen) {
        const ScreenGate *state = Gate::of(*screen);
        if (!state || state->kept.empty() || !state->waits.isEmpty() || !screen->isVisible())
            co_return;
        QTimer tick;
        tick.setSingleShot(true);
        tick.start(std::chrono::milliseconds(10));
        co_await tick;
    }
}

void InputGate::refuseTyping(ScreenController *screen, const QString &said) {
    ScreenGate *state = screen ? Gate::of(*screen) : nullptr;
    if (!state)
        return;
    bool dropped = false;
    while (!state->kept.empty() && !state->kept.front().command && !state->kept.front().commandKey) {
        state->kept.pop_front();
        dropped = true;
    }
    if (!dropped)
        return;
    state->keptKeys.clear();
    state->isDown = false;
    QApplication::beep();
    screen->show(std::make_exception_ptr(kit::ServerError(said)));
    // The typing refused is no change of the document's: its tab's unsaved mark goes with it.
    Gate::shared().changed(state);
}

bool InputGate::handOver(ScreenController *from, ScreenController *to,
                         std::function<void(ScreenController *, const QString &)> runOn) {
    Gate &gate = Gate::shared();
    ScreenGate *state = from ? Gate::of(*from) : nullptr;
    if (!state || state->kept.empty() || !to)
        return false;
    std::deque<Kept> kept = std::exchange(state->kept, {});
    const QSet<int> keys = state->keptKeys;
    gate.dropInput(state);
    ScreenGate *copy = gate.make(to);
    bool dropped = false;
    for (Kept &each : kept) {
        if (each.command) {
            if (!runOn || each.commandId.isEmpty()) {
                dropped = true;
                continue;
            }
            each.command = [runOn, copied = QPointer<ScreenController>(to), id = each.commandId] {
                if (copied)
                    runOn(copied, id);
            };
            copy->kept.push_back(std::move(each));
            continue;
        }
        // A click goes to the copy's widget made in the place of the one clicked (its cell, on a table), at
        // the same place on it, mirrored where the copy is laid out the other way; else to what stands there.
        QWidget *was = each.target;
        each.target = nullptr;
        if (was && each.event && isMouse(each.event->type()) && was->width() > 0 && was->height() > 0)
            if (const std::optional<QList<int>> path = pathTo(from, was))
                if (QWidget *now = widgetAt(to, *path, was)) {
                    each.target = now;
                    double across = each.at.x() / was->width();
                    if (to->layoutDirection() != each.direction)
                        across = 1.0 - across;
                    each.share = QPointF(across, each.at.y() / was->height());
                }
        copy->kept.push_back(std::move(each));
    }
    copy->keptKeys = keys;
    if (dropped)
        QApplication::beep();
    gate.changed(copy);
    if (copy->waits.isEmpty())
        gate.giveSoon(copy);
    return dropped;
}

void InputGate::watch(std::function<void(ScreenController *)> told) {
    watcher() = std::move(told);
}

bool isCovered(const QWidget *window) {
    if (!window)
        return false;
    if (QApplication::activePopupWidget())
        return true;
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->window() != window->window();
}

namespace {

// The next turn the focus window changes, or `interval` later: a question or sheet going gives its window's
// focus back, a menu closes with no signal of the application's.
QCoro::Task<void> nextFocusChange(std::chrono::milliseconds interval) {
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(interval);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &wake, [&wake] { wake.start(0); });
    co_await wake;
}

} // namespace

QCoro::Task<bool> untilGivable(QPointer<ScreenController> screen) {
    bool waited = false;
    while (screen) {
        if (screen->app && screen->app->holdsQuestions(screen)) {
            if (!co_await ScreenController::untilAskable(screen))
                co_return false;
            waited = true;
            continue;
        }
        // A screen put aside (another tab in view) takes its input once it is shown again.
        if (!isCovered(screen->window()) && screen->isVisible())
            break;
        waited = true;
        co_await nextFocusChange(std::chrono::milliseconds(50));
    }
    if (!screen)
        co_return false;
    // Once what stood over it has gone, the window takes the keys back before they go on, so that a command's
    // key finds the commands of the window; a window manager gives them back on its own, a little later.
    QPointer<QWidget> window = screen->window();
    if (waited && !window->isActiveWindow()) {
        window->activateWindow();
        for (int tries = 0; window && !window->isActiveWindow() && tries < 10; ++tries)
            co_await nextFocusChange(std::chrono::milliseconds(50));
    }
    co_return bool(screen);
}

void giveKey(QWidget *to, const QKeyEvent &key) {
    if (!to)
        return;
    QPointer<QWidget> alive(to);
    if (key.type() == QEvent::KeyPress) {
        // The widget claims its own keys first, as it does from the keyboard.
        QKeyEvent offer(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.nativeScanCode(),
                        key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(),
                        quint16(key.count()));
        offer.ignore();
        QCoreApplication::sendEvent(to, &offer);
        if (!alive)
            return;
        if (!offer.isAccepted()) {
            if (QAction *command = commandOfKey(to->window(), key)) {
                command->trigger();
                return;
            }
        }
    }
    QKeyEvent again(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                    key.nativeModifiers(), key.text(), key.isAutoRepeat(), quint16(key.count()));
    QCoreApplication::sendEvent(alive, &again);
}

namespace {

// A key pressed in a modal window that one of the marked commands answers runs it; what the window does
// with other keys is its own.
class UnderModals : public QObject {
public:
    QList<QPointer<QAction>> actions;

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const QWidget *modal = QApplication::activeModalWidget();
        if (!modal || static_cast<QWidget *>(watched)->window() != modal)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(
            QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        for (const QPointer<QAction> &action : std::as_const(actions))
            if (action && action->isEnabled() && action->shortcuts().contains(pressed)) {
                if (!key->isAutoRepeat()) // a held chord asks once
                    action->trigger();
                return true;
            }
        return false;
    }
};

} // namespace

void markReachesUnderModals(QAction *action) {
    static QPointer<UnderModals> filter;
    if (!filter) {
        filter = new UnderModals;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    filter->actions.removeAll(nullptr);
    if (action && !filter->actions.contains(action))
        filter->actions.append(action);
}

} // namespace ui
