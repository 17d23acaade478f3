#include "core/CodingMemory.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

#include <cstdlib> // defines __GLIBC__ on glibc
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace api {

void keepReplyMemory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, int(keptHeapBytes));
#endif
}

void releaseThreadParser(); // Coding.cpp

void giveBackWhenIdle(void (*first)()) {
    if (!QAbstractEventDispatcher::instance())
        return;
    thread_local void (*releaseFirst)() = nullptr;
    if (first)
        releaseFirst = first;
    // One timer a thread, made on first use and kept for the thread's life.
    thread_local QTimer *const idle = [] {
        auto *timer = new QTimer;
        timer->setSingleShot(true);
        timer->setInterval(idleGiveBackMs);
        QObject::connect(timer, &QTimer::timeout, [] {
            if (void (*release)() = std::exchange(releaseFirst, nullptr))
                release();
            releaseThreadParser();
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
        });
        return timer;
    }();
    idle->start();
}

} // namespace api
