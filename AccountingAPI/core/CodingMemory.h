// How the C library's allocator treats the memory that large replies' records take, set once at start-up.
#pragma once

namespace api {

// Fixes glibc's two allocator thresholds for the program's life. Left to themselves they move: a block from
// 128 KiB up gets fresh pages of its own, and free memory at the top of the heap above 128 KiB goes back to
// the system, until a large block is freed, which raises both; so whether a large reply's records are made in
// pages the process holds or in fresh ones the kernel must fill (twice the time for a 20 MB body) depends on
// what was freed before and where. Fixed, blocks below 32 MiB (glibc's own ceiling for the moving threshold)
// come from the heap, and freed memory at its top stays up to `keptHeapBytes` for the next reply. Call it
// first in `main`, before other threads start.
void keepReplyMemory();

// Enough for the records of the largest body whose parser memory the reader keeps (32 MiB of JSON makes about
// 80 MiB of records).
inline constexpr long keptHeapBytes = 96L * 1024 * 1024;

// Gives back what a large reply or a closed long screen let go, once the thread has gone a moment without
// another: the memory of the thread's kept parser and the heap's free pages (the allocator keeps up to
// `keptHeapBytes` of them at its top, and every free page under a live block, for the program's life
// otherwise). Each call restarts the moment, so replies that follow one another keep their memory warm. Needs
// the thread's event loop; without one it does nothing. `first`, when given, runs at that moment before the
// heap's pages go back: what a layer above keeps that may go then (the style's drawn pieces, whose small
// blocks, placed among those of closed screens, would keep their pages).
void giveBackWhenIdle(void (*first)() = nullptr);

// How long a thread goes without a large reply or a closed long screen before it gives their memory back.
inline constexpr int idleGiveBackMs = 2000;

} // namespace api
