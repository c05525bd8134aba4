#pragma once

#include <QStringList>

// The role flags of the signed-in user, process-wide: all false at start and after every sign-out,
// set by the access gate from the user's roles. Static members only; there are no instances.
class SessionRoleCache {
public:
    SessionRoleCache() = delete;

    // The signed-in user's roles have been read.
    static bool loaded();
    static bool isPlayer();
    static bool isParent();
    static bool isCoach();
    static bool isAdmin();
    static bool isReporter();

    // Sets `loaded` and each role flag to whether the roles, lower-cased (not trimmed), hold exactly
    // "player", "parent", "coach", "admin" or "reporter". Every call overwrites all six flags.
    static void updateFromRoles(const QStringList& roles);
    // All six flags false.
    static void clear();
};
