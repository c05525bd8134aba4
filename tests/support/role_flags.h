#pragma once

#include "services/session_role_cache.h"

#include <QString>

// The six session role flags "loaded player parent coach admin reporter" as six letters
// ("100010": loaded, administrator), for compact expectations.
inline QString roleFlags()
{
    QString out;
    for (const bool flag :
         {SessionRoleCache::loaded(), SessionRoleCache::isPlayer(), SessionRoleCache::isParent(),
          SessionRoleCache::isCoach(), SessionRoleCache::isAdmin(), SessionRoleCache::isReporter()}) {
        out += flag ? QLatin1Char('1') : QLatin1Char('0');
    }
    return out;
}
