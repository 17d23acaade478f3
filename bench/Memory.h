// What the memory benchmarks read of the process: its resident memory, split into what it holds of its own
// (anonymous pages: the heap, stacks, images) and what the kernel may drop and read again from files (the
// program's and the libraries' code and data, fonts, Qt's catalogues), and what the allocator holds for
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

// The resident memory by kind of page, in MB (/proc/self/status): anonymous pages are the process's own
// and cost a user's machine their size; file pages are shared with the files they map and go first when
// memory runs short.
struct Resident {
    double total = 0, anonymous = 0, file = 0, shared = 0;
};

inline Resident resident() {
    Resident read;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return read;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon);
        const double mb = line.mid(colon + 1).trimmed().split(' ').value(0).toDouble() / 1024;
        if (name == "VmRSS")
            read.total = mb;
        else if (name == "RssAnon")
            read.anonymous = mb;
        else if (name == "RssFile")
            read.file = mb;
        else if (name == "RssShmem")
            read.shared = mb;
    }
    return read;
}

// In every arena, without the free pages the allocator has not given back.
inline double heapMB() {
    const struct mallinfo2 held = mallinfo2();
    return double(held.uordblks + held.hblkhd) / (1024 * 1024);
}

// The free blocks the allocator keeps in its arenas (whether their pages went back to the system or not).
inline double heapFreeMB() {
    const struct mallinfo2 held = mallinfo2();
    return double(held.fordblks) / (1024 * 1024);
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
