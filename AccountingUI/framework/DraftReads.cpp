#include "AccountingUI/framework/DraftReads.h"

#include <qcoro/qcorosignal.h>

namespace ui {

QCoro::Task<void> DraftReads::landed() const {
    // The state is kept, not the reads: the screen may go while this waits.
    const std::shared_ptr<State> kept = state;
    while (!kept->isGone && kept->runs > 0)
        co_await qCoro(&kept->moved, &DraftReadsMoved::moved);
}

} // namespace ui
