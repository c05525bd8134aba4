#include "services/session_role_cache.h"

#include <QSet>

namespace {
// Kept behind functions, not as static data members: data is not exported from the module on
// every platform, and the flags must be one set for the whole process.
struct Flags {
    bool loaded = false;
    bool isPlayer = false;
    bool isParent = false;
    bool isCoach = false;
    bool isAdmin = false;
    bool isReporter = false;
};

Flags& flags()
{
    static Flags value;
    return value;
}
} // namespace

bool SessionRoleCache::loaded()
{
    return flags().loaded;
}

bool SessionRoleCache::isPlayer()
{
    return flags().isPlayer;
}

bool SessionRoleCache::isParent()
{
    return flags().isParent;
}

bool SessionRoleCache::isCoach()
{
    return flags().isCoach;
}

bool SessionRoleCache::isAdmin()
{
    return flags().isAdmin;
}

bool SessionRoleCache::isReporter()
{
    return flags().isReporter;
}

void SessionRoleCache::updateFromRoles(const QStringList& roles)
{
    QSet<QString> names;
    for (const QString& role : roles) {
        names.insert(role.toLower());
    }
    Flags& f = flags();
    f.loaded = true;
    f.isPlayer = names.contains(QStringLiteral("player"));
    f.isParent = names.contains(QStringLiteral("parent"));
    f.isCoach = names.contains(QStringLiteral("coach"));
    f.isAdmin = names.contains(QStringLiteral("admin"));
    f.isReporter = names.contains(QStringLiteral("reporter"));
}

void SessionRoleCache::clear()
{
    flags() = Flags{};
}
