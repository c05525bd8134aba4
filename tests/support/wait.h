#pragma once

#include <functional>

// Waiting in tests is always on a condition, never a fixed sleep.

// Runs the event loop until `condition` holds or `timeoutMs` passes; false on the time-out. The
// default is generous: it only matters when a test fails, and a sanitized build on a loaded
// two-core machine can take seconds for a load that usually takes milliseconds.
// What deleteLater() left stays for the next wait below or processPendingEvents().
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000);

// Runs the event loop for `ms` milliseconds while `condition` keeps holding: true when it held all
// along, false as soon as it stops holding. For "nothing more happens" checks.
bool holdsFor(const std::function<bool()>& condition, int ms);

// Delivers what the event loop holds, deferred deletions included, and what that delivery posts in
// turn (layouts after a resize), without waiting for anything more.
void processPendingEvents();

class QObject;
// True when no animation below `root` is running (a colour change, a fade).
bool animationsStopped(const QObject* root);
