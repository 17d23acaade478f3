#include "AccountingUI/framework/keys/gate/GateState.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/keys/CellTable.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/framework/keys/TypedAheadOfModals.h"

#include <QAbstractItemView>
#include <QAction>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// Whether the widget is on one of the screens, or a screen itself: not one of the window's own controls.
bool onAScreen(const QWidget *widget) {
    for (const QWidget *at = widget; at; at = at->parentWidget())
        if (qobject_cast<const ScreenController *>(at))
            return true;
    return false;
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
    case InputGate::Why::language:
        return u"status.waitCopy"_s;
    case InputGate::Why::job:
        return u"status.waitJob"_s;
    case InputGate::Why::save:
        return u"status.waitSave"_s;
    case InputGate::Why::figures:
        return u"status.waitFigures"_s;
    }
    return {};
}

std::function<void(ScreenController *)> &watcher() {
    static std::function<void(ScreenController *)> told;
    return told;
}

void tell(ScreenController *screen) {
    if (screen && watcher())
        watcher()(screen);
}

} // namespace

namespace gate {

namespace {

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

// A key press the count whose figures are on their way does not take: a command's key the screen does not
// offer meanwhile, or Escape.
bool leavesTheDocument(const QWidget &receiver, QEvent *event) {
    const auto *key = static_cast<const QKeyEvent *>(event);
    return isRefusedCommandKey(receiver.window(), *key) ||
           (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier);
}

bool isInput(QEvent::Type type) {
    return isMouse(type) || type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::InputMethod || type == QEvent::ContextMenu;
}

bool inItemView(const QWidget *widget) {
    for (const QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(at))
            return true;
    return false;
}

// A click as the user gave it: on what, where, and the cell of a table or the tab under it, read now, before
// a switch lays the screen out the other way; on the screen, the place of what it was on.
Kept keptClick(const QMouseEvent &mouse, QWidget *target, QPointF at, QPoint inWindow, bool ofForm,
               const QWidget *screen) {
    Kept kept{std::unique_ptr<QEvent>(mouse.clone()), target, at, {}, inWindow};
    kept.direction = target->layoutDirection();
    kept.ofForm = ofForm;
    // Not a table's cell editor: its place is its cell, which the press finds where it stands then.
    if (!ofForm && screen && screen->isAncestorOf(target) && target->width() > 0 && target->height() > 0 &&
        !inItemView(target)) {
        kept.madeAgainAt = placeOf(screen, target);
        kept.shareOfIt = QPointF(at.x() / target->width(), at.y() / target->height());
    }
    if (QAbstractItemView *view = viewOf(target))
        if (const QModelIndex index = view->indexAt(at.toPoint()); index.isValid())
            kept.cell = std::pair(index.row(), index.column());
    if (const auto *bar = qobject_cast<const QTabBar *>(target); bar && bar->tabAt(at.toPoint()) >= 0)
        kept.tab = bar->tabAt(at.toPoint());
    return kept;
}

} // namespace

ScreenGate *Gate::make(ScreenController *screen) {
    ScreenGate *state = of(*screen);
    if (!state)
        state = new ScreenGate(screen);
    if (!busy.contains(state))
        busy.append(state);
    return state;
}

void Gate::settle(ScreenGate *state) {
    if (state && !state->hasWork() && !state->giving)
        busy.removeAll(state);
    busy.removeAll(nullptr);
}

quint64 Gate::begin(ScreenController *screen, InputGate::Why why, bool followsCopies) {
    ScreenGate *state = make(screen);
    state->waits.append({++begun, why, followsCopies});
    if (state->waits.size() == 1)
        screen->setCursor(Qt::BusyCursor);
    tell(screen);
    return begun;
}

// Ends the wait `id`, whichever of the screen's waits began first: the others stand, named as they were.
void Gate::finish(QObject *object, quint64 id, bool failed, const QString &said) {
    ScreenGate *state = holding(object, id);
    ScreenController *screen = state ? state->own() : nullptr;
    if (!screen)
        return;
    const auto own = std::find_if(state->waits.cbegin(), state->waits.cend(),
                                  [id](const Standing &wait) { return wait.id == id; });
    if (own == state->waits.cend())
        return;
    state->waits.erase(own);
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

// The gate of the screen whose wait `id` is: `object`'s, or the copy's that took it on.
ScreenGate *Gate::holding(QObject *object, quint64 id) const {
    const auto has = [id](const ScreenGate *state) {
        return state && std::any_of(state->waits.cbegin(), state->waits.cend(),
                                    [id](const Standing &wait) { return wait.id == id; });
    };
    auto *screen = qobject_cast<ScreenController *>(object);
    if (ScreenGate *own = screen ? of(*screen) : nullptr; has(own))
        return own;
    for (const QPointer<ScreenGate> &state : busy)
        if (has(state))
            return state;
    return nullptr;
}

// The waits that follow the screen's copies go on to the copy made in its place.
void Gate::moveFollowing(ScreenController *from, ScreenController *to) {
    ScreenGate *state = of(*from);
    if (!state || std::none_of(state->waits.cbegin(), state->waits.cend(),
                               [](const Standing &wait) { return wait.followsCopies; }))
        return;
    ScreenGate *copy = make(to);
    if (copy->waits.isEmpty())
        to->setCursor(Qt::BusyCursor);
    for (auto wait = state->waits.begin(); wait != state->waits.end();) {
        if (!wait->followsCopies) {
            ++wait;
            continue;
        }
        copy->waits.append(*wait);
        wait = state->waits.erase(wait);
    }
    if (state->waits.isEmpty())
        from->unsetCursor();
    tell(to);
    settle(state);
}

namespace {

// The texts typed among the kept input, each ended by Return, Enter, a linefeed or Tab (a scanner's codes).
QStringList typedTexts(const std::deque<Kept> &kept) {
    QStringList texts;
    QString typing;
    const auto ended = [&] {
        if (!typing.trimmed().isEmpty())
            texts.append(typing.trimmed());
        typing.clear();
    };
    for (const Kept &each : kept) {
        if (!each.event || each.event->type() != QEvent::KeyPress)
            continue;
        const auto *key = static_cast<const QKeyEvent *>(each.event.get());
        if (isTypedLinefeed(*key) || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            ended();
        else if (typesText(key))
            typing += key->text();
    }
    ended();
    return texts;
}

} // namespace

// What was kept after a failed wait: refused in view, with a beep and a word, which may name the codes
// refused (the scans after a refused one).
void Gate::refuse(ScreenGate *state, const QString &said) {
    const QStringList typed = typedTexts(state->kept);
    if (!dropInput(state))
        return;
    ScreenController *screen = state->own();
    if (!screen)
        return;
    QApplication::beep();
    // Scans named by their codes; clicks alone kept after a refused scan are what was given.
    const bool unnamed = said.isEmpty() || (said == u"client.scansAfterRefused" && typed.isEmpty());
    const QString key = unnamed ? u"client.givenWhileWaiting"_s : said;
    screen->sayAfter([key, typed] {
        kit::Texts &t = kit::Texts::shared();
        return t.error(std::make_exception_ptr(kit::ServerError(key, {{u"codes"_s, t.listed(typed)}})));
    });
}

// Drops what the user gave; true when some was given (isGiven). The program's own turns among it (a language
// switch kept behind a read) stay in their order: a refusal throws away input, never what the program itself
// does.
bool Gate::dropInput(ScreenGate *state) {
    const bool had = std::any_of(state->kept.cbegin(), state->kept.cend(), isGiven);
    const auto given = std::remove_if(state->kept.begin(), state->kept.end(),
                                      [](const Kept &kept) { return !kept.ownTurn; });
    const bool dropped = given != state->kept.end();
    state->kept.erase(given, state->kept.end());
    state->keptKeys.clear();
    state->isDown = false;
    ++state->round;
    if (dropped)
        changed(state);
    return had;
}

// The screen's state as its tab shows it (its unsaved mark) follows what is kept, on the next turn: not
// from inside the event being kept.
void Gate::changed(ScreenGate *state) {
    ScreenController *screen = state->own();
    if (!screen)
        return;
    QTimer::singleShot(0, screen, [screen = QPointer<ScreenController>(screen)] {
        if (screen && screen->onChange)
            screen->onChange();
    });
}

void Gate::keep(ScreenGate *state, Kept next) {
    // A command kept changes what the toolbar and the menu offer meanwhile (ShownCommands.h).
    const bool told = state->kept.empty() || next.command || next.commandKey;
    state->kept.push_back(std::move(next));
    if (told)
        changed(state);
}

// The screen a widget's input is for, among those that keep: the widget is on it, or is its window with
// no focus while it is shown.
ScreenGate *Gate::aimedAt(const QWidget *receiver, const QEvent &event) const {
    for (const QPointer<ScreenGate> &state : busy) {
        QWidget *screen = state ? state->screen.data() : nullptr;
        if (!screen || !state->own() || !screen->isVisible() || !InputGate::keeps(*state->own()))
            continue;
        if (takesKeysOf(*state->own(), receiver) || (state->inForm(receiver) && state->keepsForForm()))
            return state;
        if (receiver == screen->window() && !screen->window()->focusWidget())
            return state;
        // A key on the window's own controls (the shell's top, the sidebar) given behind input kept for the
        // screen: what was kept may move the keys onto it (Edit takes them to its first field), so the key
        // waits behind it and goes where the keys are once that has run, as it would have gone then.
        if (!state->kept.empty() && receiver->window() == screen->window() && !onAScreen(receiver))
            return state;
        if (escapesToScreen(*receiver, *screen->window(), event))
            return state;
    }
    return nullptr;
}

bool Gate::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    // A key a widget left to its parents (a line edit's Return, which started a job) goes on to them
    // as it was: it was given before the wait, not during it.
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        if (isPassing(watched, event))
            return false;
        passing = {event, qobject_cast<QWidget *>(watched), type, static_cast<QKeyEvent *>(event)->key()};
    }
    // A press the window let through goes on to its widget as it was, though the focus it gave on the way
    // started a wait (a click that leaves a code's cell looks the code up): given before the wait.
    if (isPress(type) && !qobject_cast<QWindow *>(watched) &&
        isPassingPress(*static_cast<QMouseEvent *>(event)))
        return false;
    // A command's key taken by the shortcuts runs it here, so that a command kept meanwhile knows its key
    // started it.
    if (type == QEvent::Shortcut && !busy.isEmpty() && delivering == 0 && !shortcut &&
        qobject_cast<QAction *>(watched)) {
        const auto *taken = static_cast<QShortcutEvent *>(event);
        if (!taken->key().isEmpty() && !taken->isAmbiguous()) {
            shortcut = taken->key()[0];
            const bool done = watched->event(event);
            shortcut.reset();
            return done;
        }
    }
    if (busy.isEmpty() || delivering > 0) {
        if (isPress(type) && qobject_cast<QWindow *>(watched))
            pressPassing = {type, static_cast<QMouseEvent *>(event)->timestamp()};
        return false;
    }
    if (type == QEvent::Show) {
        // A screen shown again with input kept gives it.
        for (const QPointer<ScreenGate> &state : std::as_const(busy))
            if (state && state->screen == watched && state->waits.isEmpty())
                giveSoon(state);
        return false;
    }
    if (!isInput(type))
        return false;
    if (isMouse(type)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool kept = keepMouse(watched, mouse);
        if (!kept && isPress(type) && qobject_cast<QWindow *>(watched))
            pressPassing = {type, mouse->timestamp()};
        return kept;
    }
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver)
        return false;
    if (type == QEvent::InputMethod && static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
        return false;
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
        isLoneModifier(*static_cast<QKeyEvent *>(event)))
        return false;
    ScreenGate *state = aimedAt(receiver, *event);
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
    // Typing goes on into a count whose figures are on their way; the key of a command the screen does not
    // take meanwhile is kept for once they came, with all that comes after it. So is Escape, the way out of
    // the document (its cancel, its close).
    if (state->typingGoesOn() && (type != QEvent::KeyPress || !leavesTheDocument(*receiver, event)))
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

// The same key event on its way up from the widget it was let through to, to one of that widget's
// parents: Qt hands an ignored key to the parents as the same event.
bool Gate::isPassing(QObject *watched, const QEvent *event) {
    auto *parent = qobject_cast<QWidget *>(watched);
    if (event != passing.event || !passing.to || !parent || event->type() != passing.type ||
        static_cast<const QKeyEvent *>(event)->key() != passing.key || !parent->isAncestorOf(passing.to))
        return false;
    passing.to = parent;
    return true;
}

bool Gate::isPassingPress(const QMouseEvent &press) const {
    return pressPassing && pressPassing->first == press.type() && pressPassing->second == press.timestamp();
}

bool Gate::keepMouse(QObject *watched, QMouseEvent *mouse) {
    // A press from the window system reaches the window first, and Qt gives the focus before the widget's
    // own press is filtered: it is kept there, with the widget under it.
    for (const QPointer<ScreenGate> &state : std::as_const(busy)) {
        QWidget *screen = state ? state->screen.data() : nullptr;
        if (!screen || !state->own())
            continue;
        // What the form taking the kept input is given meanwhile is kept behind that, in its order.
        QWidget *form = state->form && state->form->isVisible() ? state->form.data() : nullptr;
        auto *watchedWidget = qobject_cast<QWidget *>(watched);
        const bool ofForm =
            form && InputGate::keeps(*state->own()) && state->keepsForForm() &&
            (watched == form->windowHandle() || (watchedWidget && watchedWidget->window() == form));
        QWidget *top = ofForm ? form : screen->window();
        QWidget *target = nullptr;
        QPointF at;
        if (auto *window = qobject_cast<QWindow *>(watched)) {
            if (window != top->windowHandle())
                continue;
            target = !isPress(mouse->type()) && state->isDown ? state->pressed.data()
                                                              : top->childAt(mouse->position().toPoint());
            if (!target && ofForm)
                target = form;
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
            keep(state, keptClick(*mouse, target, at, target->mapTo(top, at.toPoint()), ofForm, screen));
            return true;
        }
        if (!ofForm && (!screen->isVisible() || !InputGate::keeps(*state->own()) || state->typingGoesOn() ||
                        (target != screen && !screen->isAncestorOf(target))))
            continue;
        keep(state, keptClick(*mouse, target, at, target->mapTo(top, at.toPoint()), ofForm, screen));
        state->isDown = true;
        state->pressed = target;
        return true;
    }
    return false;
}

bool escapesToScreen(const QWidget &receiver, const QWidget &window, const QEvent &event) {
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease)
        return false;
    const auto &key = static_cast<const QKeyEvent &>(event);
    return key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier && &receiver != &window &&
           receiver.window() == &window && !onAScreen(&receiver);
}

} // namespace gate

using gate::Gate;
using gate::Kept;
using gate::ScreenGate;

InputGate::Wait::Wait(Wait &&other) noexcept
    : screen(std::move(other.screen)), id(other.id), active(std::exchange(other.active, false)) {}

InputGate::Wait &InputGate::Wait::operator=(Wait &&other) noexcept {
    if (this != &other) {
        end();
        screen = std::move(other.screen);
        id = other.id;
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
    Gate::shared().finish(screen, id, false, {});
}

void InputGate::Wait::fail(const QString &said) {
    if (!std::exchange(active, false) || !Gate::instance())
        return;
    Gate::shared().finish(screen, id, true, said);
}

InputGate::Wait InputGate::begun(ScreenController *screen, Why why, bool followsCopies) {
    Wait made;
    if (!screen)
        return made;
    made.id = Gate::shared().begin(screen, why, followsCopies);
    made.screen = screen;
    made.active = true;
    return made;
}

InputGate::Wait InputGate::wait(ScreenController *screen, Why why) {
    return begun(screen, why, false);
}

InputGate::Wait InputGate::waitOnItsCopies(ScreenController *screen, Why why) {
    return begun(screen, why, true);
}

ScreenController *InputGate::Wait::standsOn() const {
    if (!active || !Gate::instance())
        return nullptr;
    ScreenGate *state = Gate::shared().holding(screen, id);
    return state ? state->own() : nullptr;
}

void InputGate::serve() {
    Gate::shared();
    keepCommandKeysFromFields();
    keepKeysTypedAheadOfModals();
}

bool InputGate::waits(const ScreenController &screen) {
    const ScreenGate *state = Gate::of(screen);
    return state && !state->waits.isEmpty();
}

bool InputGate::waitsFor(const ScreenController &screen, Why why) {
    const ScreenGate *state = Gate::of(screen);
    return state && std::any_of(state->waits.cbegin(), state->waits.cend(),
                                [why](const gate::Standing &wait) { return wait.why == why; });
}

bool InputGate::waitsBeyondItsJob(const ScreenController &screen) {
    const ScreenGate *state = Gate::of(screen);
    return state && std::any_of(state->waits.cbegin(), state->waits.cend(), [](const gate::Standing &wait) {
               return wait.why != Why::job && wait.why != Why::language && wait.why != Why::save;
           });
}

bool InputGate::keeps(const ScreenController &screen) {
    const ScreenGate *state = Gate::of(screen);
    return state && (state->hasWork() || state->giving);
}

bool InputGate::keepsCommand(const ScreenController &screen,
                             const std::function<bool(const QString &)> &which) {
    const ScreenGate *state = Gate::of(screen);
    return state && std::any_of(state->kept.cbegin(), state->kept.cend(), [&](const Kept &kept) {
               if (which)
                   return kept.command && !kept.ownTurn && which(kept.commandId);
               return (kept.command && !kept.ownTurn) || kept.commandKey;
           });
}

bool InputGate::holdsInput(const ScreenController &screen) {
    const ScreenGate *state = Gate::of(screen);
    if (!state || state->inTurn)
        return false;
    return std::any_of(state->kept.cbegin(), state->kept.cend(), gate::isGiven);
}

QString InputGate::waitText(const ScreenController &screen) {
    const ScreenGate *state = Gate::of(screen);
    if (!state || state->waits.isEmpty())
        return {};
    // What the job is for, where a wait names it (the opening a read is made for), else the job.
    for (auto wait = state->waits.crbegin(); wait != state->waits.crend(); ++wait)
        if (wait->why != Why::job)
            return kit::Texts::shared()(waitKey(wait->why));
    return kit::Texts::shared()(waitKey(Why::job));
}

bool InputGate::keepCommand(ScreenController *screen, std::function<void()> run, const QString &id,
                            bool takesNow) {
    Gate &gate = Gate::shared();
    if (!screen || gate.delivering > 0 || !keeps(*screen))
        return false;
    ScreenGate *state = gate.make(screen);
    if (takesNow && state->typingGoesOn())
        return false;
    Kept next;
    next.command = std::move(run);
    next.commandId = id;
    next.key = gate.shortcut;
    gate.keep(state, std::move(next));
    return true;
}

bool InputGate::keepTurn(ScreenController *screen, std::function<void()> run) {
    Gate &gate = Gate::shared();
    if (!screen || !keeps(*screen))
        return false;
    Kept next;
    next.command = std::move(run);
    next.ownTurn = true;
    gate.make(screen)->kept.push_back(std::move(next));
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
    next.key = gate.shortcut;
    const bool first = state->kept.empty();
    state->kept.push_front(std::move(next));
    if (first)
        gate.changed(state);
    return true;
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

void InputGate::watch(std::function<void(ScreenController *)> told) {
    watcher() = std::move(told);
}

} // namespace ui
