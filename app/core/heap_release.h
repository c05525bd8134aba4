#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The C library's heap keeps the pages of freed memory for later allocations: after the large
// reads of a session start (lists of thousands of records parsed, then partly dropped) it would
// hold several megabytes the program no longer uses. These hand them back to the system.
namespace heap_release {
// Soon after the current burst of work (one second after the first call of a burst, on the
// thread's event loop), returns the heap's free pages to the system. Calls during that second
// share the one release. Without an application object, or off glibc, nothing happens.
void releaseFreedMemorySoon();
// Returns the free pages now (glibc's malloc_trim); nothing off glibc.
void releaseFreedMemoryNow();
// The heap's settings for a program that reads large lists at start and then mostly waits; called
// first thing in main, before any thread starts (inline: the host program calls it before it
// loads the module). Nothing off glibc.
// - blocks of 128 KiB and more (reply texts, parse buffers, decoded pictures) get pages of their
//   own, given back when freed. glibc otherwise raises that bound up to 32 MiB after the first
//   such block is freed, and later ones then stay in the heap after their release;
// - free pages at the top of the heap beyond 128 KiB go back to the system at once;
// - at most two heaps for all threads (picture decoding, network, large reads), each of which
//   would otherwise keep its own megabytes of freed memory.
inline void tuneForLargeReads()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
}
} // namespace heap_release
