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

} // namespace api
