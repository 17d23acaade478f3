// When quick hands' reads were asked (QuickHands.h): a read is asked after the last step whose input the
// screen had taken when the client started it, and a refusal of it names the steps after that one. Input the
// input gate kept goes to the screen later, as the answers land (or only at the script's end): a read it
// starts is dated by the step that gave that input, not by the step being given when the request reached the
// test server. The gate tells nobody what it gives: its list is read (GateState.h) before every event. The
// client hands a request to its network thread with no event on the main thread to mark it: each read that
// fails is dated as the main thread stood when it reached the server, which is as it stood when the client
// started it, since what the read waits for stops the gate and the hands give no step before it came.
#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace ui::gate {
class ScreenGate;
}

namespace quick_hands {

class Dating final : public QObject {
public:
    // Watches the input the gate keeps and gives from now on, until it goes, for the screens made from now
    // on (one of an earlier run may still keep input until it has gone). `stepNow` is the step being given
    // (the steps' count after the last), `before` whether the hands still wait, before giving it, for what it
    // needs.
    Dating(std::function<size_t()> stepNow, std::function<bool()> before);
    ~Dating() override;

    // Looks at the screens again, as before every event: told as the hands go on to the next step, or give
    // the step once it waited (a command from the menu brings no event before the read it starts).
    void follow();

    // Told as the gate has refused what it kept for a screen (a failed wait's refusal, a key that would have
    // moved on refused in its field), before the next event or the hands' next move: the words it says may
    // already stand in view, from a refusal before it.
    std::function<void()> refused;

    // On the server's thread: a read that fails reached the server.
    void arrived();
    // The reads that failed and reached the server since the last call, each as the first step its refusal
    // may name (every step before it had been taken when the read was started), in the order they came.
    std::vector<size_t> arrivedSince();

    // Of each step, the clicks the gate kept for a screen right after the kept input whose giving asked a
    // question: they met the question and went nowhere, as on an idle screen (InputGate.h), where the keys
    // given with them waited behind it.
    std::map<size_t, size_t> metTheQuestion;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void asked();

    // One piece of input the gate keeps, a key, a click or a command (which has no event of its own), and
    // the step that gave it.
    struct Item {
        const void *event;
        size_t step;
    };

    // What each screen's gate kept as last seen, and its round, which each drop of what it kept moves on;
    // whether any of it was given by the user (not the release of a press given before).
    struct Seen {
        QPointer<ui::gate::ScreenGate> state;
        quint64 round;
        std::vector<const void *> kept;
        bool input = false;
    };

    std::vector<const QObject *> earlier; // the screens' gates of earlier runs
    std::vector<Seen> seen;
    std::function<size_t()> stepNow;
    std::function<bool()> before;
    std::vector<Item> kept;
    std::vector<const void *> now;
    size_t lastStep = 0;
    std::optional<size_t> taken;     // the latest step whose input the screen took
    std::optional<size_t> lastGiven; // the step of the kept input the gate gave last
    // The first step a refusal of a read started now may name, as the last event showed it: a read reaches
    // the server a moment after the client started it, and what it waits for stops the gate meanwhile.
    std::atomic<size_t> from = 0;
    std::mutex mutex;
    std::vector<size_t> failed; // each read that failed as it reached the server
    size_t reported = 0;
};

// The presses the hands give, a key (whatever its shortcut does) or a mouse button, counted within the step
// being given; the gate giving again what it kept gives none. A refusal that comes into view in the middle of
// a step of several presses (a customer's field clicked, then its code typed) refused the presses kept before
// it, and the step's rest went to the screen as the refusal left it: slow hands give that step with its
// first presses going nowhere, as the refused ones went.
class Presses final : public QObject {
public:
    explicit Presses(std::function<size_t()> stepNow);
    ~Presses() override;

    // Quick hands: told before each press is taken.
    std::function<void()> before;
    // Slow hands: of each step named, how many of its first presses go nowhere (their releases with them).
    std::map<size_t, size_t> eaten;

    // The presses of the step being given so far.
    size_t given();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<size_t()> stepNow;
    size_t step = 0;
    size_t count = 0;
    const QEvent *last = nullptr; // the press counted last, as it goes up to the parents
    int overridden = 0;           // the key whose shortcut was looked for, its press still to come
    ulong mouseAt = 0;            // the mouse press counted last, by its time: its window's and its widget's
    bool eating = false;          // the press counted last goes nowhere, and its release
    QList<int> eatenKeys;
};

} // namespace quick_hands
