#include "AccountingUI/framework/DraftReads.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

using namespace std::chrono_literals;

namespace ui {

QCoro::Task<void> DraftReads::landed() const {
    // The state is kept, not the reads: the screen may go while this waits.
    const std::shared_ptr<const State> kept = state;
    while (!kept->isGone && kept->runs > 0)
        co_await QCoro::sleepFor(20ms);
}

} // namespace ui
