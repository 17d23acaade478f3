#include "AccountingUI/framework/OpeningRead.h"

#include <memory>

namespace ui {

namespace {

// Shared with the caller: the screen may go while the read waits, the failure must outlive it.
QCoro::Task<void> keepFailure(std::function<QCoro::Task<void>()> read,
                              std::shared_ptr<std::exception_ptr> into) {
    try {
        co_await read();
    } catch (...) {
        *into = std::current_exception();
        throw;
    }
}

} // namespace

QCoro::Task<OpeningRead> runOpeningRead(ScreenController *screen, std::function<QCoro::Task<void>()> read) {
    auto failure = std::make_shared<std::exception_ptr>();
    std::function<QCoro::Task<void>()> job = [read = std::move(read), failure] {
        return keepFailure(read, failure);
    };
    QPointer<ScreenController> alive(screen);
    const bool done = co_await screen->runBusy(std::move(job));
    if (!alive || done)
        co_return OpeningRead{};
    co_return OpeningRead{*failure};
}

} // namespace ui
