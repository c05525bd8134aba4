#pragma once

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
} // namespace heap_release
