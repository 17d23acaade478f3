// Reads on their way whose answers change a draft when they land: the figures a count is measured by, the
// defaults a party brings, the item of a pressed sale button. Each read belongs to a round; a newer round
// (another day or store, another party, another draft) ends the earlier ones, whose answers are then
// dropped. A save waits until none is on its way (landed), so that it sends what they bring.
#pragma once

#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <memory>

namespace ui {

class DraftReads {
    struct State {
        quint64 round = 0;
        int runs = 0;
        bool isGone = false;
    };

public:
    // Counts one read as on its way while it lives; it may outlive the screen.
    class Run {
    public:
        explicit Run(std::shared_ptr<State> state) : state(std::move(state)) { ++this->state->runs; }
        Run(Run &&other) noexcept : state(std::move(other.state)) {}
        Run(const Run &) = delete;
        Run &operator=(const Run &) = delete;
        Run &operator=(Run &&) = delete;
        ~Run() {
            if (state)
                --state->runs;
        }

    private:
        std::shared_ptr<State> state;
    };

    DraftReads() = default;
    DraftReads(const DraftReads &) = delete;
    DraftReads &operator=(const DraftReads &) = delete;
    // A wait still running ends with its screen.
    ~DraftReads() { state->isGone = true; }

    quint64 round() const { return state->round; }
    // A new round: the answers of the earlier ones are dropped.
    quint64 renew() { return ++state->round; }
    bool isCurrent(quint64 asked) const { return asked == state->round; }
    bool isReading() const { return state->runs > 0; }
    Run run() const { return Run(state); }
    // Resumes once no read is on its way, or once the screen went.
    QCoro::Task<void> landed() const;

private:
    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace ui
