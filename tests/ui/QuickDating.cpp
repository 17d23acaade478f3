#include "ui/QuickDating.h"

#include "AccountingUI/framework/keys/gate/GateState.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace quick_hands {

Dating::Dating(std::function<size_t()> stepNow, std::function<bool()> before)
    : stepNow(std::move(stepNow)), before(std::move(before)) {
    if (const QPointer<ui::gate::Gate> &gate = ui::gate::Gate::instance())
        for (const QPointer<ui::gate::ScreenGate> &state : std::as_const(gate->busy))
            earlier.push_back(state.data());
    lastStep = this->stepNow();
    qApp->installEventFilter(this);
}

Dating::~Dating() {
    qApp->removeEventFilter(this);
}

// Before every event (this filter goes before the gate's): what the screen took since the last one. A
// child made or gone is none of it, and comes as the gate hands what it kept to another screen, half done.
bool Dating::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::ChildAdded && event->type() != QEvent::ChildRemoved &&
        event->type() != QEvent::ChildPolished)
        follow();
    if (event->type() == QEvent::Show)
        if (const auto *question = qobject_cast<const QDialog *>(watched); question && question->isWindow())
            asked();
    return false;
}

// A question shows as the gate gives what it kept: the clicks kept right after what it gives go nowhere
// (Giving.cpp), each counted for the step that gave it, but for the later clicks of the step whose input
// asked it, which are none of a step's first presses.
void Dating::asked() {
    const QPointer<ui::gate::Gate> &gate = ui::gate::Gate::instance();
    if (!gate || gate->delivering == 0)
        return;
    for (const QPointer<ui::gate::ScreenGate> &state : std::as_const(gate->busy)) {
        if (!state || !state->inTurn)
            continue;
        for (const ui::gate::Kept &each : state->kept) {
            if (!each.event || !ui::gate::isMouse(each.event->type()))
                break;
            const auto item =
                std::ranges::find(kept, static_cast<const void *>(each.event.get()), &Item::event);
            if (ui::gate::isPress(each.event->type()) && item != kept.end() && item->step != lastGiven)
                ++metTheQuestion[item->step];
        }
    }
}

// The gate's kept input is read, not told, before every event: what stood that still stands, in its order
// (a key or a click by its event, a command as a command), and the rest of what stood went (given in its
// order, or refused), the rest of what stands came (kept from the step being given, or, ahead of what stood,
// the rest of a command being given: InputGate::keepRestAhead). Handed to another screen, it still stands.
void Dating::follow() {
    now.clear();
    const QPointer<ui::gate::Gate> &gate = ui::gate::Gate::instance();
    bool waits = false;
    std::vector<Seen> last = std::exchange(seen, {});
    if (gate)
        for (const QPointer<ui::gate::ScreenGate> &state : std::as_const(gate->busy))
            if (state && std::ranges::find(earlier, state.data()) == earlier.end()) {
                waits = waits || state->hasWork() || state->giving;
                Seen &its = seen.emplace_back(Seen{state, state->round, {}});
                for (const ui::gate::Kept &each : state->kept)
                    if (!each.ownTurn) { // the program's own turn, no input
                        its.kept.push_back(each.command ? nullptr : each.event.get());
                        its.input = its.input || ui::gate::isGiven(each);
                    }
                now.insert(now.end(), its.kept.begin(), its.kept.end());
            }
    // A gate whose round moved on with what it kept gone, none of it handed to another screen, refused it.
    bool dropped = false;
    for (const Seen &was : last)
        if (was.state && was.state->round != was.round && was.input &&
            std::ranges::none_of(was.kept, [&](const void *one) {
                return std::ranges::any_of(seen, [&](const Seen &is) {
                    return is.state != was.state && std::ranges::find(is.kept, one) != is.kept.end();
                });
            }))
            dropped = true;
    const auto same = [&](size_t i, size_t j) { return kept[i].event == now[j]; };
    const size_t step = stepNow();
    const size_t n = kept.size();
    const size_t m = now.size();
    if (n != m || !std::ranges::equal(kept, now, {}, &Item::event)) {
        std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
        for (size_t i = n; i-- > 0;)
            for (size_t j = m; j-- > 0;)
                common[i][j] =
                    same(i, j) ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
        std::vector<Item> stands;
        size_t i = 0;
        size_t j = 0;
        while (i < n || j < m) {
            // What went goes from the front: a command stands for any command.
            if (i < n && common[i + 1][j] == common[i][j]) {
                lastGiven = kept[i].step;
                taken = std::max(taken.value_or(0), kept[i++].step);
            } else if (i < n && j < m && same(i, j)) {
                stands.push_back({now[j++], kept[i++].step});
            } else {
                stands.push_back({now[j], common[i][j] > 0 ? lastGiven.value_or(step) : step});
                ++j;
            }
        }
        kept = std::move(stands);
    }
    // A step gone by with nothing kept went to the screen at once, or was given meanwhile: so were those
    // before it.
    if (step != lastStep) {
        if (step > lastStep && kept.empty())
            taken = std::max(taken.value_or(0), lastStep);
        lastStep = step;
    }
    // While the screens wait for nothing and keep nothing, what the step being given gives goes to them at
    // once (a command from the menu comes with no event of its own): taken as it comes, before it can start
    // a read, so that what of it is kept once that read waits is kept after it.
    const bool atOnce = !waits && !before();
    if (atOnce)
        taken = std::max(taken.value_or(0), step);
    if (gate && gate->delivering > 0 && lastGiven)
        from = *lastGiven + 1; // what the gate gives now starts it
    else if (atOnce)
        from = step + 1;
    else
        from = taken ? *taken + 1 : 0; // after the last step the screen took
    if (dropped && refused)
        refused();
}

void Dating::arrived() {
    std::lock_guard lock(mutex);
    failed.push_back(from);
}

std::vector<size_t> Dating::arrivedSince() {
    std::lock_guard lock(mutex);
    std::vector<size_t> came(failed.begin() + qsizetype(reported), failed.end());
    reported = failed.size();
    return came;
}

Presses::Presses(std::function<size_t()> stepNow) : stepNow(std::move(stepNow)) {
    qApp->installEventFilter(this);
}

Presses::~Presses() {
    qApp->removeEventFilter(this);
}

size_t Presses::given() {
    if (stepNow() != step) {
        step = stepNow();
        count = 0;
    }
    return count;
}

// A key press comes twice, first as its shortcut is looked for, and a click twice, at its window and at its
// widget: each is one press. The gate's giving of what it kept is none of the hands'.
bool Presses::eventFilter(QObject *, QEvent *event) {
    const QPointer<ui::gate::Gate> &gate = ui::gate::Gate::instance();
    if (gate && gate->delivering > 0)
        return false;
    const QEvent::Type type = event->type();
    bool press = false;
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A shortcut is looked for twice, once for what overrides it.
        press = event != last && overridden != key;
        overridden = type == QEvent::ShortcutOverride ? key : 0;
    } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // By its time alone: the window's event of the next click may lie where this one's lay, once the
        // gate kept this one there and no widget's event came between.
        const ulong at = static_cast<QMouseEvent *>(event)->timestamp();
        press = at != mouseAt;
        mouseAt = at;
        overridden = 0;
    } else if (type == QEvent::KeyRelease) {
        // The next press is another event, though it may be made where this one's press lay.
        overridden = 0;
        last = nullptr;
        return eatenKeys.removeOne(static_cast<QKeyEvent *>(event)->key());
    } else if (type == QEvent::MouseButtonRelease) {
        return eating;
    } else {
        return false;
    }
    if (press) {
        if (before)
            before();
        const size_t earlier = given();
        const auto ofStep = eaten.find(step);
        eating = ofStep != eaten.end() && earlier < ofStep->second;
        ++count;
        if (eating && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            eatenKeys.append(static_cast<QKeyEvent *>(event)->key());
    }
    last = event;
    if (eating && type == QEvent::ShortcutOverride)
        event->accept(); // taken as typing: no shortcut runs for it
    return eating;
}

} // namespace quick_hands
