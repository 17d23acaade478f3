// What the memory benchmarks read of the process: its resident memory, and what the allocator holds for
// the program's live blocks.
#pragma once

#include "core/CodingMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <malloc.h>
#include <unistd.h>

namespace bench {

inline double residentMB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024)
                             : 0;
}

// In every arena, without the free pages the allocator has not given back.
inline double heapMB() {
    const struct mallinfo2 held = mallinfo2();
    return double(held.uordblks + held.hblkhd) / (1024 * 1024);
}

// The event loop runs with nothing to do (what was deleted later deleted) for longer than the program
// waits before giving memory back.
inline void goIdle() {
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < api::idleGiveBackMs + 1000) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
}

} // namespace bench
