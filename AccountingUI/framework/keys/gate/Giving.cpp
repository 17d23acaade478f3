#include "AccountingUI/framework/keys/gate/GateState.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/CellTable.h"
#include "AccountingUI/framework/keys/FocusInView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include <qcoro/qcorotimer.h>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace ui {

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

// Once what stood over it has gone, the window takes the keys back before they go on, so that a command's
// key finds the commands of the window; a window manager gives them back on its own, a little later.
QCoro::Task<void> untilActive(QPointer<QWidget> window) {
    if (!window || window->isActiveWindow())
        co_return;
    window->activateWindow();
    for (int tries = 0; window && !window->isActiveWindow() && tries < 10; ++tries)
        co_await nextFocusChange(std::chrono::milliseconds(50));
}

// The dynamic property marking the form its command always opens.
constexpr const char *alwaysOpenedMark = "alwaysOpenedByItsCommand";

} // namespace

namespace gate {

namespace {

// The question or sheet standing modal over the window.
QWidget *standingOver(const QWidget *window) {
    QWidget *modal = QApplication::activeModalWidget();
    return modal && window && modal->window() != window->window() ? modal : nullptr;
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

// The screen shown now where `screen` was shown (`place`, its parent then), once what was given took it out
// of there: the list its F5 opened over it, the screen under it once its Escape left it. None while it
// stands.
ScreenController *standingInPlaceOf(const ScreenController *screen, const QWidget *place) {
    if (!place || screen->parentWidget() == place)
        return nullptr;
    for (ScreenController *other : place->findChildren<ScreenController *>(Qt::FindDirectChildrenOnly))
        if (other != screen && !other->isHidden())
            return other;
    return nullptr;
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

// Where on the widget clicked a click lands: where it was, or, where the widget no longer reaches that far (a
// table's blank part made shorter by a line the answer said beside it), at its nearest edge: the user clicked
// that widget, not what came under the place since.
QPoint onIt(const Kept &kept) {
    const QPoint at = kept.at.toPoint();
    const QRect shown = kept.target->rect();
    return shown.contains(at) || shown.isEmpty() ? at
                                                 : QPoint(std::clamp(at.x(), shown.left(), shown.right()),
                                                          std::clamp(at.y(), shown.top(), shown.bottom()));
}

// Where in its text a click lands on a field laid out as the one clicked was, holding the text `now` holds: a
// stand-in of its size, font, margins, alignment and direction, painted, since a line edit places its text
// (its scroll, its alignment) as it paints.
int placeInText(const TextClicked &clicked, const QLineEdit &now) {
    QLineEdit standIn;
    standIn.setFrame(clicked.frame);
    standIn.setFont(clicked.font);
    standIn.setTextMargins(clicked.margins);
    standIn.setLayoutDirection(clicked.direction);
    standIn.setAlignment(clicked.alignment);
    standIn.resize(clicked.size);
    standIn.setText(now.text());
    standIn.setCursorPosition(now.cursorPosition());
    QImage painted(clicked.size, QImage::Format_ARGB32_Premultiplied);
    standIn.render(&painted);
    return standIn.cursorPositionAt(clicked.at.toPoint());
}

// The point on the field whose press puts its caret at `place` (or the nearest place it can reach), the one
// nearest `near` of those.
QPointF atPlaceInText(QLineEdit &field, int place, QPointF near) {
    std::optional<std::pair<int, double>> best; // how far from the place, and from `near`
    QPointF at = near;
    for (int x = 0; x < field.width(); ++x) {
        const std::pair<int, double> off(std::abs(field.cursorPositionAt(QPoint(x, int(near.y()))) - place),
                                         std::abs(x - near.x()));
        if (!best || off < *best) {
            best = off;
            at.setX(x);
        }
    }
    return at;
}

// A widget a layout takes is shown on the layout's next turn, unless hidden meanwhile: shown now.
void showTaken(QWidget *window) {
    for (QWidget *each : window->findChildren<QWidget *>())
        if (each->isHidden() && !each->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
            each->parentWidget() && each->parentWidget()->isVisible())
            QCoreApplication::sendPostedEvents(each, QEvent::MetaCall);
}

// A click whose widget has gone: a beep and a word, not lost unseen.
void saidGone(ScreenController &screen) {
    QApplication::beep();
    screen.sayAfter([] {
        return kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(u"client.clickedGone"_s)));
    });
}

// The form its command always opens, standing over the screen's window.
QWidget *alwaysOpenedOver(const ScreenController &screen) {
    QWidget *form = standingOver(screen.window());
    return isAlwaysOpened(form) ? form : nullptr;
}

} // namespace

// The view whose viewport `widget` is.
QAbstractItemView *viewOf(QWidget *widget) {
    auto *view = widget ? qobject_cast<QAbstractItemView *>(widget->parentWidget()) : nullptr;
    return view && view->viewport() == widget ? view : nullptr;
}

// On the next turn, so that what ended the wait has finished putting its answer on the screen.
void Gate::giveSoon(ScreenGate *state) {
    if (state->kept.empty() || state->giving)
        return;
    QTimer::singleShot(0, state, [state = QPointer<ScreenGate>(state)] {
        if (state)
            shared().give(state);
    });
}

void Gate::deliver(ScreenGate &state, Kept &next, QPointer<QWidget> &grabbed) {
    ScreenController *screen = state.own();
    if (next.command) {
        if (!next.key) {
            next.command();
            return;
        }
        // Started by its key: given as that key, through the shortcuts and then the focus, so that a command
        // the screen does not offer in its turn does what its key does on an idle screen.
        next.event =
            std::make_unique<QKeyEvent>(QEvent::KeyPress, next.key->key(), next.key->keyboardModifiers());
    }
    const QEvent::Type type = next.event->type();
    if (type == QEvent::ContextMenu) {
        if (next.target && next.target->isVisible())
            QCoreApplication::sendEvent(next.target, next.event.get());
        return;
    }
    if (isMouse(type)) {
        const auto *mouse = static_cast<const QMouseEvent *>(next.event.get());
        const bool press = isPress(type);
        if (press) {
            // The press goes to the widget under it now: a line's cell the answer laid out, or what stands
            // where a widget the answer closed was (a cell's editor). What an event given before it showed
            // (a card's page its tab chose) is laid out first, as it is by the time a later click comes, and
            // painted: a line edit places its text (its scroll, its alignment) as it paints, so a press
            // before that paint finds the text where it stood before the keys given before it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        }
        // What was clicked was made again meanwhile (a voucher's header, with the stores its opening read):
        // the widget the screen made in its place, at the same place on it, as a later click finds it.
        if (!next.target && next.madeAgainAt && !next.place)
            if (QWidget *now = widgetAt(screen, *next.madeAgainAt); now && now->isVisible()) {
                next.target = now;
                next.at = QPointF(next.shareOfIt.x() * now->width(), next.shareOfIt.y() * now->height());
            }
        next.madeAgainAt.reset();
        // Handed to a copy: the same place on the widget made in its stead, or the same cell of its table,
        // the same tab of its tab bar.
        if (next.place)
            next.target = widgetAt(screen, *std::exchange(next.place, std::nullopt));
        if (next.target && next.share) {
            next.at =
                QPointF(next.share->x() * next.target->width(), next.share->y() * next.target->height());
            if (QAbstractItemView *view = viewOf(next.target); view && next.cell)
                if (const QModelIndex index = view->model()->index(next.cell->first, next.cell->second);
                    index.isValid() && view->visualRect(index).isValid())
                    next.at = view->visualRect(index).center();
            if (const auto *bar = qobject_cast<const QTabBar *>(next.target.data());
                bar && next.tab && *next.tab < bar->count())
                next.at = bar->tabRect(*next.tab).center();
            if (auto *field = qobject_cast<QLineEdit *>(next.target.data()); field && next.text)
                next.at = atPlaceInText(*field, placeInText(*next.text, *field), next.at);
        }
        // A click on the form taking the kept input goes to it while it stands, and nowhere once it went.
        QWidget *top = next.ofForm ? state.form.data() : screen->window();
        const auto within = [&](const QWidget *widget) {
            return next.ofForm ? widget == top || top->isAncestorOf(widget)
                               : widget == screen || screen->isAncestorOf(widget);
        };
        QWidget *target = nullptr;
        QPointF at;
        if (!top || !top->isVisible()) {
            if (press)
                saidGone(*screen);
            grabbed = nullptr;
            return;
        }
        if (press) {
            const bool stands = next.target && next.target->isVisible() && next.target->window() == top;
            const QPoint inWindow = stands ? next.target->mapTo(top, onIt(next)) : next.inWindow;
            target = top->childAt(inWindow);
            if (!target && next.ofForm)
                target = top;
            if (stands && (!target || !next.target->isAncestorOf(target)))
                target = next.target;
            if (!target || !within(target)) {
                // What was clicked went with the answer (a cell's editor, a line): said, not lost unseen.
                saidGone(*screen);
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
                                        ? next.target->mapTo(top, onIt(next))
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
    // A key comes once the window shows what its layouts took meanwhile (a bar made again by a switch), so
    // that a Tab moves on along it as a later Tab does.
    showTaken(screen->window());
    QWidget *to = screen->window()->focusWidget();
    if (!to || (!takesKeysOf(*screen, to) && to != state.focusLeft &&
                !escapesToScreen(*to, *screen->window(), *next.event))) {
        // Shown again after the answer came out of view: the keys go where the answer left the screen's
        // focus, not where the keys given before them took it.
        if (QWidget *own = screen->focusWidget(); own && own->isVisible()) {
            own->setFocus(Qt::OtherFocusReason);
            to = own;
        }
    }
    if (!to)
        to = screen->window();
    // The answer made the field read-only (a customer not subject to tax): what would have changed its text
    // is not applied, said once, not lost unseen.
    if (const auto *field = qobject_cast<const QLineEdit *>(to);
        field && field->isReadOnly() && changesText(next.event.get())) {
        const auto word = [] {
            return kit::Texts::shared().error(
                std::make_exception_ptr(kit::ServerError(u"client.typedReadOnly"_s)));
        };
        if (!screen->message->text().contains(word())) {
            QApplication::beep();
            screen->sayAfter(word);
        }
        return;
    }
    if (type == QEvent::InputMethod)
        QCoreApplication::sendEvent(to, next.event.get());
    else
        giveKey(to, *static_cast<const QKeyEvent *>(next.event.get()));
}

// What was kept after the command that opened the form, given the form as the keyboard and the mouse give it:
// a key to its focus (or to the popup it opened), a click on it where it was. A click or a command kept for
// the screen under it goes nowhere, with a beep, as under any question.
void Gate::giveForm(ScreenGate &state, Kept &next, QPointer<QWidget> &grabbed) {
    const QEvent::Type type = next.event ? next.event->type() : QEvent::None;
    if (next.ownTurn) {
        next.command();
        return;
    }
    if (next.command ||
        ((isMouse(type) || type == QEvent::ContextMenu) && !next.ofForm && !state.inForm(next.target))) {
        if (next.command || isPress(type))
            QApplication::beep();
        if (isMouse(type))
            grabbed = nullptr;
        return;
    }
    if (isMouse(type) || type == QEvent::ContextMenu) {
        deliver(state, next, grabbed);
        return;
    }
    QWidget *to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : state.form.data();
    if (QWidget *focused = to->focusWidget())
        to = focused;
    if (type == QEvent::InputMethod)
        QCoreApplication::sendEvent(to, next.event.get());
    else
        giveKey(to, *static_cast<const QKeyEvent *>(next.event.get()));
}

// One kept input given: the gate lets what it gives pass, and what the user gave after it was given after it.
void Gate::inTurn(const QPointer<ScreenGate> &state, const std::function<void()> &give) {
    ++delivering;
    state->inTurn = true;
    give();
    if (state)
        state->inTurn = false;
    --delivering;
}

// The kept input, in its order: none under a question or menu over the window (one the user opened, or one
// an event given asked), nor while the screen waits again, is hidden or locked away: the rest wait for them.
QCoro::Task<void> Gate::give(QPointer<ScreenGate> state) {
    if (!state || state->giving)
        co_return;
    state->giving = true;
    const quint64 round = state->round;
    QPointer<QWidget> grabbed;
    QPointer<QWidget> asked;     // a question or sheet that an event given opened over the window
    QPointer<QWidget> activated; // the form given the keys of the window
    while (state && round == state->round && !state->kept.empty() &&
           (state->waits.isEmpty() || state->formOutwaitsSwitch())) {
        QPointer<ScreenController> screen = state->own();
        if (!screen)
            break;
        if (!screen->isVisible())
            break; // given once shown again
        const bool held = screen->app && screen->app->holdsQuestions(screen);
        // The form its command always opens takes what was given after that command, as slow hands' keys
        // reach it once it shows and has the keys: on a turn after its showing, which puts its focus where
        // it takes them.
        if (QWidget *form = held ? nullptr : alwaysOpenedOver(*screen)) {
            if (state->form != form) {
                state->form = form;
                break; // given on the next turn
            }
            if (activated != form) {
                activated = form;
                co_await untilActive(form);
                continue;
            }
            Kept next = std::move(state->kept.front());
            state->kept.pop_front();
            inTurn(state, [&] { giveForm(*state, next, grabbed); });
            continue;
        }
        if (state->form && state->form->isVisible() && !held) {
            // A question of the form's own over it: the rest are the form's once it has gone.
            co_await nextFocusChange(std::chrono::milliseconds(50));
            continue;
        }
        if (state->form) {
            // The form closed: what is left goes back to the screen, once its window has the keys again.
            state->form = nullptr;
            grabbed = nullptr;
            co_await untilActive(screen->window());
            continue;
        }
        if (isCovered(screen->window()) || held) {
            // The clicks given right after what opened it met the question, as they would have on an idle
            // screen, where the window system gives a window under a question none: they go nowhere. The
            // keys wait behind it.
            if (asked && asked == standingOver(screen->window()) && state->kept.front().event &&
                isMouse(state->kept.front().event->type())) {
                if (isPress(state->kept.front().event->type()))
                    QApplication::beep();
                state->kept.pop_front();
                grabbed = nullptr;
                continue;
            }
            if (!co_await untilGivable(screen))
                break;
            continue;
        }
        Kept next = std::move(state->kept.front());
        state->kept.pop_front();
        const QString said = screen->message->text();
        const QPointer<QWidget> focusBefore = screen->window()->focusWidget();
        const bool coveredBefore = standingOver(screen->window()) != nullptr;
        const QPointer<QWidget> place = screen->parentWidget();
        inTurn(state, [&] { deliver(*state, next, grabbed); });
        if (state && screen)
            state->focusLeft = screen->window()->focusWidget();
        if (screen && !coveredBefore)
            asked = standingOver(screen->window());
        // What follows goes to the screen that took its place, as the user's next keys would.
        if (ScreenController *standing =
                state && screen && !state->kept.empty() ? standingInPlaceOf(screen, place) : nullptr) {
            InputGate::handOver(screen, standing);
            break;
        }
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
    // What a refusal left (the program's own turns) goes on in a round of its own.
    if (state->kept.empty())
        changed(state);
    else if (state->waits.isEmpty() && state->screen && state->screen->isVisible())
        giveSoon(state);
    settle(state);
}

} // namespace gate

using gate::Gate;
using gate::Kept;
using gate::ScreenGate;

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

void markAlwaysOpened(QWidget *form) {
    if (form)
        form->setProperty(alwaysOpenedMark, true);
}

bool gate::isAlwaysOpened(const QWidget *form) {
    return form && form->property(alwaysOpenedMark).toBool();
}

bool isCovered(const QWidget *window) {
    if (!window)
        return false;
    if (QApplication::activePopupWidget())
        return true;
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->window() != window->window();
}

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
    if (waited)
        co_await untilActive(screen->window());
    co_return bool(screen);
}

} // namespace ui
