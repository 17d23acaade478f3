// Reads on their way whose answers change a draft when they land: the figures a count is measured by, the
// defaults a party brings, the item of a pressed sale button. Each read belongs to a round; a newer round
// (another day or store, another party, another draft) ends the earlier ones, whose answers are then
// dropped. A save waits until no read of the current round is on its way (landed), so that it sends what
// they bring; the reads of ended rounds hold nothing.
#pragma once

#include <QObject>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <memory>

namespace ui {

// What a wait for the reads wakes on: a read of the current round ended, a newer round began, or the screen
// went. The waits resume on a later turn of the event loop, once what moved them has run its own turn.
class DraftReadsMoved : public QObject {
    Q_OBJECT

Q_SIGNALS:
    void moved();
};

class DraftReads {
    struct State {
        quint64 round = 0;
        int runs = 0; // the current round's reads on their way
        bool isGone = false;
        DraftReadsMoved moved;
    };

public:
    // Counts one read of the round it began in as on its way while it lives; it may outlive the screen.
    class Run {
    public:
        explicit Run(std::shared_ptr<State> state) : state(std::move(state)), round(this->state->round) {
            ++this->state->runs;
        }
        Run(Run &&other) noexcept : state(std::move(other.state)), round(other.round) {}
        Run(const Run &) = delete;
        Run &operator=(const Run &) = delete;
        Run &operator=(Run &&) = delete;
        ~Run() {
            if (state && round == state->round && --state->runs == 0)
                Q_EMIT state->moved.moved();
        }

    private:
        std::shared_ptr<State> state;
        quint64 round;
    };

    DraftReads() = default;
    DraftReads(const DraftReads &) = delete;
    DraftReads &operator=(const DraftReads &) = delete;
    // A wait still running ends with its screen.
    ~DraftReads() {
        state->isGone = true;
        Q_EMIT state->moved.moved();
    }

    quint64 round() const { return state->round; }
    // A new round: the answers of the earlier ones are dropped, and a save no longer waits for them.
    quint64 renew() {
        ++state->round;
        state->runs = 0;
        Q_EMIT state->moved.moved();
        return state->round;
    }
    bool isCurrent(quint64 asked) const { return asked == state->round; }
    // A read of the current round is on its way.
    bool isReading() const { return state->runs > 0; }
    Run run() const { return Run(state); }
    // Resumes once no read of the current round is on its way, or once the screen went.
    QCoro::Task<void> landed() const;

private:
    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace ui
