// What the user gives a screen while it waits for something the next input depends on: a code's item after
// Tab, its opening, a customer's record, the offered cheques, a copy being built after a language switch.
// Whoever starts such a read takes a wait on the screen, and ends it once its answer is on the screen (the
// item in its line, the focus moved on). While the screen in view has a wait, everything given to it is kept
// in one list in the order given: keys and their releases, an input method's text, presses, releases and
// double clicks on any of its widgets (a cell, a label, the blank area, a button) and every command run for
// it (by its key, the toolbar, the menu or a question's button, all through `keepCommand`). Once its last
// wait has ended, and the screen may take input (shown, unlocked, nothing standing over its window), the list
// is given in its order, each event to its receiver as Qt delivers it; one that starts a new wait or brings
// up a question leaves the rest kept until that one ends, but for the clicks given right after it, which meet
// the question and go nowhere, as on an idle screen; one that opens the form its command always opens
// (`markAlwaysOpened`) gives what follows to that form. A wait that fails leaves its reason where it is:
// what was kept after it is refused with a beep and a word, never poured into the field that failed. Input to
// another tab or window, to a question or to a popup is not kept; the close, the lock, quitting, the tab
// switches and the language act at once. One application event filter serves every screen, idle while nothing
// waits.
#pragma once

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QAction;
class QKeyEvent;
class QWidget;

namespace ui {

class ScreenController;

class InputGate {
public:
    // What a screen waits for, as its status line names it.
    // `language`: a switch asked for waits for what of the screen is on its way (a payment, a save), and what
    // is given the screen meanwhile goes to the copy it makes, as it would once the switch was made.
    // `save`: a document's save lets typing go on into the draft while it is on its way: what the user types
    // and clicks then goes in at once, and only a command the screen does not take meanwhile (Previous, a
    // second save, Escape), with all that is given after it, is kept until the save's answer is on the
    // screen, and given then whether the save was taken or refused. `figures`: a count's quantities on hand
    // read again for its new day or store; typing goes on as during a save, and a save (or another command
    // the screen does not take meanwhile) is kept until they came.
    enum class Why { lookUp, opening, party, cheques, copy, job, language, save, figures };

    // A wait on a screen; it ends when `end` or `fail` is called, or when it is destroyed.
    class Wait {
    public:
        Wait() = default;
        Wait(Wait &&other) noexcept;
        Wait &operator=(Wait &&other) noexcept;
        Wait(const Wait &) = delete;
        Wait &operator=(const Wait &) = delete;
        ~Wait();

        // The answer is on the screen: what was kept goes on once no other wait stands.
        void end();
        // The wait failed (its reason is in view): what was kept is refused with a beep and `said` (a text
        // key of the errors; by default that what was given meanwhile was not applied).
        void fail(const QString &said = {});
        bool isActive() const { return active; }
        // The screen it stands on now (a copy, for one made with waitOnItsCopies); none once it ended.
        ScreenController *standsOn() const;

    private:
        friend class InputGate;
        // As an object: a wait may end as its screen is taken apart, when it is no longer a screen.
        QPointer<QObject> screen;
        quint64 id = 0; // which of the screen's waits it is: it ends that one
        bool active = false;
    };

    [[nodiscard]] static Wait wait(ScreenController *screen, Why why);
    // A wait for what the screen asked the program for (the document a list's row opens with Return): a copy
    // made in the screen's place meanwhile (a language switch) takes it on, and keeps what is given until
    // it ends, as the screen would have.
    [[nodiscard]] static Wait waitOnItsCopies(ScreenController *screen, Why why);
    // The gate watches the input from the first screen made on: the key that starts a read is told from
    // the keys given while it is on its way.
    static void serve();

    // Whether the screen has a wait standing; and one beside its own busy job's and a switch's waiting for
    // it (a save is waited for by whoever would take the screen away, a read that may hang is not).
    static bool waits(const ScreenController &screen);
    // Whether one of the screen's waits is for `why` (a code's item on its way).
    static bool waitsFor(const ScreenController &screen, Why why);
    static bool waitsBeyondItsJob(const ScreenController &screen);
    // Whether input given the screen is kept now: a wait stands, or what was kept has yet to go.
    static bool keeps(const ScreenController &screen);
    // Whether a command is among what is kept for the screen, by its key, the toolbar or the menu: until it
    // has run, which of the screen's commands it offers then is not known (an Edit kept offers Save). With
    // `which`, a command run by an id it names.
    static bool keepsCommand(const ScreenController &screen,
                             const std::function<bool(const QString &)> &which = {});
    // Whether the user gave the screen input that it has not yet taken (the close asks about it).
    static bool holdsInput(const ScreenController &screen);
    // The text naming what the screen waits for; empty when it waits for nothing.
    static QString waitText(const ScreenController &screen);

    // A command run for the screen: kept in its turn while the screen keeps input (true), or left to run now
    // (false). Every way a user runs a command asks here first. `id`, the command's own (`save`, `create`),
    // lets a copy of the screen run it in its place. One the screen `takesNow` (its enabled test passes) runs
    // at once while only a save through which typing goes on is on its way, as typing does.
    static bool keepCommand(ScreenController *screen, std::function<void()> run, const QString &id = {},
                            bool takesNow = false);
    // The rest of a command whose own first step started a read (a save whose field, taken, asks for the
    // customer's defaults): kept ahead of what was given after the command, while that read is on its way
    // (true); false when nothing waits, and it goes on now.
    static bool keepRestAhead(ScreenController *screen, std::function<void()> run, const QString &id = {});

    // A turn of the program's own among what is kept for the screen (a language switch asked while a code's
    // item is on its way): `run` runs once what was given before it has been given, and may begin a wait that
    // keeps what was given after it. No input of the user's: the close does not ask about it and it offers
    // no command; a screen taking the kept input in this one's place takes it in its place among it, so that
    // what was given after it meets it first there too. False when the screen keeps nothing, and `run` is
    // not kept.
    static bool keepTurn(ScreenController *screen, std::function<void()> run);

    // Ends once nothing is kept for the screen, or once it waits again or went.
    static QCoro::Task<void> untilGiven(QPointer<ScreenController> screen);

    // What the screen takes no typing for (a saved document an opening ended on): the keys and clicks kept
    // before the first command kept are refused with a beep and `said`; the command and what follows go on.
    static void refuseTyping(ScreenController *screen, const QString &said);

    // Another screen takes its place (its copy made in the language in force, a list its F5 opened over it,
    // the screen under it once an Escape left it): the keys and clicks kept for it go on to that screen (a
    // click to what stands in its place there), given once it may take them, and the commands kept among
    // them in their turn, run there by their id (the command of the same key, on a screen of another kind).
    // One that has none there is dropped, with a beep; true when one was.
    static bool handOver(ScreenController *from, ScreenController *to);
    // How a command handed over runs on the screen that took it: by its id, as the shell runs it.
    static void runCommandsWith(std::function<void(ScreenController *, const QString &)> run);

    // Told each time a screen's waits begin or end (the shell names the wait on its status line).
    static void watch(std::function<void(ScreenController *)> told);

private:
    static Wait begun(ScreenController *screen, Why why, bool followsCopies);
};

// The form its command always opens (the counter's final payment, the serials form asked for, the expenses
// sheet): what was kept for the screen after that command goes on to the form once it shows and has the
// keys, in its order, as slow hands' keys reach it, until it closes; then the rest goes back to the screen.
// A click kept for the screen under it goes nowhere, with a beep. A question asked only sometimes is not
// marked: what was given before it showed waits behind it, so that typing ahead never answers it.
void markAlwaysOpened(QWidget *form);

// Whether a question, sheet or menu stands over the window, so that input given it would land under it.
bool isCovered(const QWidget *window);

// Waits until kept input may be given to the screen: the program unlocked, the screen shown, nothing standing
// over its window.
// False when the screen went meanwhile, or no longer takes the keys (its program locked it away for good).
QCoro::Task<bool> untilGivable(QPointer<ScreenController> screen);

// The key press or release given to `to` as the keyboard gives it: offered to the widget first (it claims
// its own keys), then to the enabled commands of its window with that key, then the widget has it.
void giveKey(QWidget *to, const QKeyEvent &key);

// The key of `action` reaches it also from a question, sheet or window standing modal over its own window,
// where Qt's shortcuts never look: for a command that waits for them itself (the language), not lost to them.
void markReachesUnderModals(QAction *action);

// A window command's key that a text field claims only on X11 (Ctrl+E, Ctrl+K, Ctrl+U, Ctrl+Shift+A) goes to
// the command, as on every other platform. Made once, by the gate's serving.
void keepCommandKeysFromFields();

} // namespace ui
