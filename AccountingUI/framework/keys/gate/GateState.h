// The input gate (keys/InputGate.h): what the user gives a screen while it waits is kept in its order and
// given once the last wait ends. One file a concern, each to be read alone:
//   Keeping.cpp    the application filter that keeps keys, text, clicks and commands; the waits themselves;
//   Giving.cpp     giving what was kept, in its order, once the screen may take it;
//   HandOver.cpp   what was kept for a screen going on to the screen taking its place (its copy, made in
//                  the other language; the list it opened; the screen under it, once it was left);
//   KeyRouting.cpp where a key goes: the widget, its window's commands, or a command under a modal.
// This header holds what they share: the kept input, what is kept for one screen, and the filter.
#pragma once

#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/FocusSpot.h"
#include "AccountingUI/framework/keys/InputGate.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAbstractItemView;
class QMouseEvent;
class QWidget;

namespace ui::gate {

inline bool isMouse(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
}

inline bool isPress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

// A field's text clicked, as the field was laid out: where in its text the click lands is read on a field
// laid out so, holding the text the field clicked holds by the time the click is given.
struct TextClicked {
    QPointF at;
    QSize size;
    QFont font;
    QMargins margins;
    Qt::Alignment alignment;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool frame = true;
};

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
    // viewport or the tab of a tab bar, all read afresh once the copy is laid out.
    std::optional<QPointF> share{};
    std::optional<std::pair<int, int>> cell{};
    std::optional<int> tab{}; // the tab of a tab bar, whose width follows its words
    // A line edit's text, which the copy lays out the other way: the same place in its text, not the mirrored
    // point, which lands at the text's other end.
    std::optional<TextClicked> text{};
    // On a copy that had not made the widget clicked when it took the click (a card's pages are made as it
    // first shows): its place, where the widget is found as the click is given.
    std::optional<QList<FocusSpot::Step>> place{};
    // On its own screen: the widget's place there and the press's share of its size, for the widget made
    // in its place should the screen make it again before the click is given (a New building its header).
    std::optional<QList<FocusSpot::Step>> madeAgainAt{};
    QPointF shareOfIt{};
    Qt::LayoutDirection direction = Qt::LeftToRight; // of the widget clicked, as the user saw it
    bool ofForm = false; // a click on the form taking the kept input (ScreenGate::form), in its coordinates
    // The program's own turn among what was kept (InputGate::keepTurn): no input of the user's.
    bool ownTurn = false;
    // A command its key started (not a click on the toolbar or the menu): given as that key in its turn.
    std::optional<QKeyCombination> key{};
};

// What the user gave: a command, a key, text or a press; the release of a key or a button already given
// (the Escape that closes, the Tab that started a look-up, its release still kept) is nothing given.
inline bool isGiven(const Kept &kept) {
    if (kept.command || !kept.event)
        return kept.command && !kept.ownTurn;
    const QEvent::Type type = kept.event->type();
    return type == QEvent::KeyPress || type == QEvent::InputMethod || isPress(type) ||
           type == QEvent::ContextMenu;
}

// Whether the widget takes the screen's keys: it is the screen, on it, or on the bar over it, where the
// user's own keys may have taken the focus (a Tab from its last field).
inline bool takesKeysOf(const ScreenController &screen, const QWidget *widget) {
    if (!widget)
        return false;
    if (widget == &screen || screen.isAncestorOf(widget))
        return true;
    const QWidget *bar = screen.app ? screen.app->barOf(&screen) : nullptr;
    return bar && (widget == bar || bar->isAncestorOf(widget));
}

// An Escape on one of the window's own controls (its bar, the sidebar) goes up to the window, which gives it
// to the screen in view (its way back, or its question about the changes): a key given that screen.
bool escapesToScreen(const QWidget &receiver, const QWidget &window, const QEvent &event);

// Whether the form is one its command always opens (markAlwaysOpened), taking what follows that command.
bool isAlwaysOpened(const QWidget *form);

// The view whose viewport `widget` is (Giving.cpp).
QAbstractItemView *viewOf(QWidget *widget);
// A kept key press that is the key of one of the window's commands (KeyRouting.cpp); and one whose commands
// are all disabled now, which the shortcuts let through to the widget.
bool isCommandKey(QWidget *window, const Kept &kept);
bool isRefusedCommandKey(QWidget *window, const QKeyEvent &key);

// A wait standing on a screen: what it waits for, and which wait it is, so that each ends its own.
struct Standing {
    quint64 id;
    InputGate::Why why;
    bool followsCopies = false; // InputGate::waitOnItsCopies
};

// What the gate keeps for one screen: its waits, the input kept in its order, and the giving of it.
class ScreenGate final : public QObject {
public:
    explicit ScreenGate(ScreenController *on) : QObject(on), screen(on) { setObjectName(name()); }
    static QString name() { return QStringLiteral("inputGate"); }

    QPointer<QWidget> screen; // as a widget: while it is taken apart it is no longer a screen
    QList<Standing> waits;
    std::deque<Kept> kept;
    QSet<int> keptKeys;        // keys whose press was kept, their release still to come
    bool isDown = false;       // a kept press whose release is still to come
    QPointer<QWidget> pressed; // where it was, which its moves and release go to
    // A wait that failed while others stood (a job's read under an opening): what was kept is refused once
    // the last of them ends, in the words of the last that failed with words of its own (the opening's).
    std::optional<QString> refusal;
    bool giving = false; // a round of giving runs
    // One of the kept is being given: what was kept after it the user gave after it, so it is no input the
    // screen holds for what it does (an Escape's leaving asks about nothing typed after the Escape).
    bool inTurn = false;
    // Where the last event given left the window's focus: the user's own keys may take it out of the screen
    // (a Tab from its last field to the toolbar).
    QPointer<QWidget> focusLeft;
    // The form its command always opens, standing over the screen and taking what was kept after that
    // command: what the user gives it meanwhile is kept behind that, in its order.
    QPointer<QWidget> form;
    quint64 round = 0; // each drop starts a new round: a giving still waiting gives nothing

    ScreenController *own() const { return qobject_cast<ScreenController *>(screen.data()); }
    // The widget is of the form taking what was kept (a field of it, or the form itself).
    bool inForm(const QWidget *widget) const {
        return form && form->isVisible() && widget && widget->window() == form.data();
    }
    // Only a language switch waits, and it waits for the form to close: what was kept for the form goes on
    // to it, and what the user gives it then reaches it at once, as under a switch asked over it.
    bool formOutwaitsSwitch() const {
        return form && form->isVisible() && !waits.isEmpty() &&
               std::all_of(waits.cbegin(), waits.cend(),
                           [](const Standing &wait) { return wait.why == InputGate::Why::language; });
    }
    // What the user gives the form is kept behind what is kept for it still.
    bool keepsForForm() const { return form && form->isVisible() && !(kept.empty() && formOutwaitsSwitch()); }
    bool hasWork() const { return !waits.isEmpty() || !kept.empty(); }
    // Only waits through which typing goes on (a count's figures) stand, and nothing is kept yet: what is
    // given goes in at once, but for a command the screen does not take meanwhile.
    bool typingGoesOn() const {
        return kept.empty() && !giving && !waits.isEmpty() &&
               std::all_of(waits.cbegin(), waits.cend(),
                           [](const Standing &wait) { return wait.why == InputGate::Why::figures; });
    }
};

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
    // The key of the command whose shortcut is being taken, while it is.
    std::optional<QKeyCombination> shortcut;
    quint64 begun = 0; // the waits begun, each one's id
    // Runs a command handed over to another screen by its id (InputGate::runCommandsWith).
    std::function<void(ScreenController *, const QString &)> runOn;

    static ScreenGate *of(const ScreenController &screen) {
        return screen.findChild<ScreenGate *>(ScreenGate::name(), Qt::FindDirectChildrenOnly);
    }

    // Keeping (Keeping.cpp).
    ScreenGate *make(ScreenController *screen);
    void settle(ScreenGate *state);
    quint64 begin(ScreenController *screen, InputGate::Why why, bool followsCopies = false);
    void finish(QObject *object, quint64 id, bool failed, const QString &said);
    ScreenGate *holding(QObject *object, quint64 id) const;
    void moveFollowing(ScreenController *from, ScreenController *to);
    void refuse(ScreenGate *state, const QString &said);
    bool dropInput(ScreenGate *state);
    void changed(ScreenGate *state);
    void keep(ScreenGate *state, Kept next);
    ScreenGate *aimedAt(const QWidget *receiver, const QEvent &event) const;

    // Giving (Giving.cpp).
    void giveSoon(ScreenGate *state);
    QCoro::Task<void> give(QPointer<ScreenGate> state);
    void deliver(ScreenGate &state, Kept &next, QPointer<QWidget> &grabbed);
    void giveForm(ScreenGate &state, Kept &next, QPointer<QWidget> &grabbed);
    void inTurn(const QPointer<ScreenGate> &state, const std::function<void()> &give);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The key event last let through, and the widget it went to.
    struct Passing {
        const QEvent *event = nullptr;
        QPointer<QWidget> to;
        QEvent::Type type = QEvent::None;
        int key = 0;
    } passing;

    // The press last let through at its window, by its type and time: the same press as its widget gets it.
    std::optional<std::pair<QEvent::Type, quint64>> pressPassing;

    bool isPassing(QObject *watched, const QEvent *event);
    bool isPassingPress(const QMouseEvent &press) const;
    bool keepMouse(QObject *watched, QMouseEvent *mouse);
};

} // namespace ui::gate
