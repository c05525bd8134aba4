#pragma once

// First, whatever includes this: the C library's own macros (__GLIBC__) come with these, and the
// checks below need them.
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The C library's heap keeps the pages of freed memory for later allocations: after the large
// reads of a session start (lists of thousands of records parsed, then partly dropped) it would
// hold several megabytes the program no longer uses. These hand them back to the system.
namespace heap_release {
// Soon after the current burst of work (one second after the first call of a burst, timed on the
// main thread's event loop), returns the heap's free pages to the system from the thread pool: the
// release hands back pages one call at a time, which takes tens of milliseconds after large reads
// and would hold the interface up on the main thread. Calls during that second share the one
// release. Called on the main thread. Without an application object, or off glibc, nothing
// happens.
void releaseFreedMemorySoon();
// Returns the free pages now (glibc's malloc_trim); nothing off glibc.
void releaseFreedMemoryNow();
// The heap's settings for a program that reads large lists at start and then mostly waits; called
// first thing in main, before any thread starts (inline: the host program calls it before it
// loads the module). Nothing off glibc, nor when the environment sets the heap's own settings
// (GLIBC_TUNABLES naming glibc.malloc.*): those are the user's choice.
// - at most eight heaps for all threads (picture decoding, network, large reads; glibc's own
//   limit is eight per core), each of which keeps its freed memory until the next release. A
//   large list is read in up to four slices side by side while other lists are read on the thread
//   pool: with fewer heaps those threads wait on each other's heap, each one while another takes
//   its fresh pages. Measured at club scale (5,000 players read first in a fresh process, and the
//   dashboard's figures loaded): two heaps made that read 1.6 times slower and the figures 12 ms
//   later, for 3 MB less memory after sign-in (72 MB against 75, with a limit of 80); four heaps
//   were half-way on both.
// - blocks of a megabyte and more (answers' bodies, large lists' arrays) always get pages of
//   their own, handed back when they are freed. glibc's own rule raises that bound to the largest
//   such block freed so far (20 MB after the first large read at club scale), after which the
//   large blocks of the reads on other threads are taken from those threads' heaps, whose free
//   tops no release hands back: measured with 5,000 players and 1,000 accounts, memory after
//   sign-in 3 MB lower (77 MB against 80), their first read and the interface's frames as fast.
//   Blocks under a megabyte (the records read, the repaints' pictures) are reused from the heaps
//   as before: handing every block over 128 KiB back to the system at once made each large read
//   and each repaint fault in fresh pages.
// - the main heap keeps up to 32 MB free at its top between releases (fixing the bound above
//   stops glibc moving this one too; its own rule had it at 41 MB after the same reads): giving
//   the top back on every free made the next repaint fault its pages in again.
inline void tuneForLargeReads()
{
#if defined(__GLIBC__)
    if (const char* tunables = std::getenv("GLIBC_TUNABLES");
        tunables != nullptr && std::strstr(tunables, "glibc.malloc.") != nullptr) {
        return;
    }
    mallopt(M_ARENA_MAX, 8);
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
#endif
}
} // namespace heap_release
