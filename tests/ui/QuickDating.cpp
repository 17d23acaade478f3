#include "ui/QuickDating.h"

#include "AccountingUI/framework/keys/gate/GateState.h"

#include <algorithm>

namespace quick_hands {

Dating::Dating(std::function<size_t()> stepNow, std::function<bool()> before)
    : stepNow(std::move(stepNow)), before(std::move(before)) {
    lastStep = this->stepNow();
    qApp->installEventFilter(this);
}

Dating::~Dating() {
    qApp->removeEventFilter(this);
}

// Before every event (this filter goes before the gate's): what the screen took since the last one.
bool Dating::eventFilter(QObject *, QEvent *) {
    follow();
    return false;
}

// The gate's kept input is read, not told. Looked at before every event, it changed since the last look in
// one way only: input came (the step being given was kept), or went from the front (given in its order, or
// refused), or the rest of a command given was kept ahead of what followed it (InputGate::keepRestAhead).
void Dating::follow() {
    now.clear();
    const QPointer<ui::gate::Gate> &gate = ui::gate::Gate::instance();
    if (gate)
        for (const QPointer<ui::gate::ScreenGate> &state : std::as_const(gate->busy))
            if (state)
                for (const ui::gate::Kept &each : state->kept)
                    if (!each.ownTurn) // the program's own turn, no input
                        now.push_back(each.command ? nullptr : each.event.get());
    const auto same = [](const Item &item, const void *event) { return item.event == event; };
    const size_t step = stepNow();
    if (now.size() == kept.size() + 1 && !kept.empty() &&
        std::equal(kept.begin(), kept.end(), now.begin() + 1, same)) {
        kept.insert(kept.begin(), {now.front(), lastGiven.value_or(step)});
    } else {
        size_t left = 0;
        while (left < kept.size() &&
               !(kept.size() - left <= now.size() &&
                 std::equal(kept.begin() + qsizetype(left), kept.end(), now.begin(), same)))
            ++left;
        for (size_t at = 0; at < left; ++at) {
            lastGiven = kept[at].step;
            taken = std::max(taken.value_or(0), kept[at].step);
        }
        kept.erase(kept.begin(), kept.begin() + qsizetype(left));
        for (size_t at = kept.size(); at < now.size(); ++at)
            kept.push_back({now[at], step});
    }
    // A step gone by with nothing kept went to the screen at once, or was given meanwhile: so were those
    // before it.
    if (step != lastStep) {
        if (step > lastStep && kept.empty())
            taken = std::max(taken.value_or(0), lastStep);
        lastStep = step;
    }
    if (gate && gate->delivering > 0 && lastGiven)
        from = *lastGiven + 1; // what the gate gives now starts it
    else if (kept.empty() && !before())
        from = step + 1; // the step being given goes to the screen at once
    else
        from = taken ? *taken + 1 : 0; // an answer starts it, after the last step the screen took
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

} // namespace quick_hands
