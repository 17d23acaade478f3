#include "AccountingUI/framework/OpeningInput.h"

#include "AccountingUI/framework/Screen.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <memory>
#include <vector>

namespace ui {

namespace {

bool isMouse(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
}

bool isPress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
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

class Opening final : public QObject {
public:
    explicit Opening(ScreenController *on) : QObject(on), screen(on) {
        setObjectName(QLatin1String(name));
        on->installEventFilter(this);
    }
    ~Opening() override { stopFiltering(); }

    static constexpr const char *name = "openingInput";

    enum class Stage { unshown, opening, open };
    Stage stage = Stage::unshown;
    bool inputPasses = false; // letOpeningInputThrough

    // A job of the opening ended: one that follows at once is still part of it, looked at on the
    // next turn. Meanwhile, while nothing is held, input goes on as once the screen has opened.
    void partEnded() {
        if (stage != Stage::opening || !screen)
            return;
        if (screen->isBusy) {
            connect(screen.data(), &ScreenController::jobEnded, this, &Opening::partEnded,
                    Qt::ConnectionType(Qt::SingleShotConnection | Qt::UniqueConnection));
            return;
        }
        passing = held.empty();
        inputBetween = false;
        QTimer::singleShot(0, this, [this] { check(); });
    }
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == screen && event->type() == QEvent::Show && stage == Stage::unshown) {
            begin();
            return false;
        }
        if (!filtering || !screen)
            return false;
        const QEvent::Type type = event->type();
        if (inputPasses)
            return false;
        if (passing) {
            // Input between two jobs makes the second the user's, not the opening's.
            if ((type == QEvent::KeyPress || isPress(type)) && isOfWindow(watched))
                inputBetween = true;
            return false;
        }
        if (isMouse(type))
            return holdMouse(watched, static_cast<QMouseEvent *>(event));
        if (type == QEvent::KeyPress || type == QEvent::InputMethod)
            return holdKey(watched, event);
        return false;
    }

private:
    // A held event: a mouse event with the widget it is for (where it lands in its coordinates), a key, or
    // the place a press on the shell gave the focus to.
    struct Held {
        std::unique_ptr<QEvent> event;
        QPointer<QWidget> target;
        QPointF at;
        bool isPlace = false;
    };

    void begin() {
        stage = Stage::opening;
        screen->removeEventFilter(this);
        startFiltering();
        // The screen starts its opening job on the turn after its showing: looked at a turn later.
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { check(); }); });
    }

public:
    void check() {
        if (!screen)
            return;
        if (stage == Stage::opening && screen->isBusy && !inputBetween) {
            passing = false;
            startFiltering();
            partEnded();
            return;
        }
        if (stage == Stage::opening) {
            stage = Stage::open;
            const auto then = std::move(waiting);
            waiting.clear();
            for (const auto &[context, run] : then)
                if (context)
                    run();
        }
        if (!screen)
            return;
        // The program locked meanwhile: the held input waits for the unlock.
        if (!held.empty() && screen->app && screen->app->holdsQuestions(screen)) {
            connect(
                screen->app.data(), &ScreenHost::lockChanged, this,
                [this] { QTimer::singleShot(0, this, [this] { check(); }); }, Qt::SingleShotConnection);
            return;
        }
        replay();
    }

    bool isOfWindow(QObject *watched) const {
        if (auto *window = qobject_cast<QWindow *>(watched))
            return window == screen->window()->windowHandle();
        auto *widget = qobject_cast<QWidget *>(watched);
        return widget && widget->window() == screen->window();
    }

    void startFiltering() {
        if (!filtering)
            qApp->installEventFilter(this);
        filtering = true;
    }
    void stopFiltering() {
        if (filtering)
            qApp->removeEventFilter(this);
        filtering = false;
        passing = false;
    }

    void keep(Held next) {
        if (!errand)
            errand = std::make_unique<ScreenController::Errand>(screen);
        held.push_back(std::move(next));
    }

    // After a press on the shell's own parts, the focus it gave, for the focus to go back to it.
    void notePlace() {
        if (!placePending)
            return;
        placePending = false;
        keep({nullptr, QApplication::focusWidget(), {}, true});
    }

    bool holdMouse(QObject *watched, QMouseEvent *mouse) {
        QWidget *top = screen->window();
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
        if (target != screen && !screen->isAncestorOf(target)) {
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

    bool holdKey(QObject *watched, QEvent *event) {
        auto *receiver = qobject_cast<QWidget *>(watched);
        if (!receiver || receiver->window() != screen->window())
            return false;
        if (event->type() == QEvent::InputMethod &&
            static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
            return false;
        notePlace();
        const bool aimed =
            receiver == screen || screen->isAncestorOf(receiver) ||
            (claimed && (receiver == claimedFrom || (!claimedFrom && receiver == screen->window())));
        if (!aimed)
            return false;
        if (held.empty() && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return false;
        keep({std::unique_ptr<QEvent>(event->clone()), nullptr, {}});
        return true;
    }

    // The held input, in its order: presses where they were made, keys to the focus of the screen's window.
    void replay() {
        stopFiltering();
        std::deque<Held> given = std::move(held);
        held.clear();
        claimed = false;
        isDown = false;
        placePending = false;
        const std::unique_ptr<ScreenController::Errand> ending = std::move(errand);
        if (given.empty())
            return;
        if (!screen->isVisible()) {
            QApplication::beep();
            return;
        }
        QPointer<ScreenController> alive(screen);
        bool lost = false;
        bool placeLost = false; // the keys after a press that found no widget were for it
        for (Held &next : given) {
            if (!alive)
                return;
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
                if (press) {
                    placeLost = false;
                    focusForPress(target);
                }
                const QPointF global = target->mapToGlobal(next.at);
                QMouseEvent again(mouse->type(), next.at, target->window()->mapFromGlobal(global), global,
                                  mouse->button(), mouse->buttons(), mouse->modifiers(),
                                  mouse->pointingDevice());
                QPointer<QWidget> guard(target);
                QCoreApplication::sendEvent(target, &again);
                if (guard && press && mouse->button() == Qt::RightButton) {
                    QContextMenuEvent menu(QContextMenuEvent::Mouse, next.at.toPoint(), global.toPoint(),
                                           mouse->modifiers());
                    QCoreApplication::sendEvent(target, &menu);
                }
                continue;
            }
            QWidget *to = alive->window()->focusWidget();
            if (placeLost || !to) {
                lost = true;
                continue;
            }
            QCoreApplication::sendEvent(to, next.event.get());
        }
        if (lost)
            QApplication::beep();
    }

    QPointer<ScreenController> screen;
    bool filtering = false;
    bool passing = false;      // between an opening job and the next turn, nothing held
    bool inputBetween = false; // input came meanwhile
    std::deque<Held> held;
    std::unique_ptr<ScreenController::Errand> errand;
    bool isDown = false;           // a held press whose release is still to come
    QPointer<QWidget> pressed;     // where that press was, which its moves and release go to
    bool claimed = false;          // the last press was on the screen
    QPointer<QWidget> claimedFrom; // the focus then, which the keys meant for the screen still reach
    bool placePending = false;     // a press on the shell's parts, the focus it gave still to be noted
};

Opening *openingOf(const ScreenController *screen) {
    return screen ? screen->findChild<Opening *>(QLatin1String(Opening::name), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace

void letOpeningInputThrough(ScreenController *screen) {
    if (Opening *opening = openingOf(screen))
        opening->inputPasses = true;
}

void watchOpening(ScreenController *screen) {
    new Opening(screen);
}

bool isOpening(const ScreenController *screen) {
    const Opening *opening = openingOf(screen);
    return opening && opening->stage == Opening::Stage::opening;
}

bool holdsOpeningInput(const ScreenController *screen) {
    const Opening *opening = openingOf(screen);
    return opening && opening->stage == Opening::Stage::opening && !opening->inputPasses;
}

void whenOpened(ScreenController *screen, QObject *context, std::function<void()> then) {
    Opening *opening = openingOf(screen);
    if (!opening || opening->stage != Opening::Stage::opening) {
        then();
        return;
    }
    opening->waiting.emplace_back(context, std::move(then));
}

} // namespace ui
