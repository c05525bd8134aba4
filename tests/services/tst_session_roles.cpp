// The session role flags: what a list of roles sets, and that every update overwrites all six.

#include "services/session_role_cache.h"
#include "support/role_flags.h"

#include <QtTest>

// Checks how SessionRoleCache turns role names into six flags, which roleFlags() gives back as a
// text of six digits. The flags are static, so init() clears them before each test. The table
// covers single updates, and the last test makes several in a row to show that nothing carries
// over.
class SessionRolesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { SessionRoleCache::clear(); }

    void startsCleared() { QCOMPARE(roleFlags(), QStringLiteral("000000")); }

    void updateFromRoles_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("expected"); // loaded, player, parent, coach, admin, reporter
        QTest::newRow("case is ignored") << QStringList{"Coach", "ADMIN"} << "100110";
        QTest::newRow("blanks are not trimmed") << QStringList{" coach"} << "100000";
        // An empty list still sets the first digit: loaded without roles differs from not loaded,
        // "000000".
        QTest::newRow("empty list") << QStringList{} << "100000";
        QTest::newRow("every flag") << QStringList{"player", "parent", "coach", "admin", "reporter"}
                                    << "111111";
        QTest::newRow("roles without a flag")
            << QStringList{"barman", "visitor", "president", ""} << "100000";
        QTest::newRow("duplicates") << QStringList{"player", "PLAYER", "Player"} << "110000";
    }
    void updateFromRoles()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, expected);
        SessionRoleCache::updateFromRoles(roles);
        QCOMPARE(roleFlags(), expected);
    }

    void everyUpdateOverwritesAllFlags()
    {
        SessionRoleCache::updateFromRoles({"admin", "coach", "reporter"});
        QCOMPARE(roleFlags(), QStringLiteral("100111"));
        // Admin, coach and reporter must go out again: "100111" becomes "101000", not "101111".
        SessionRoleCache::updateFromRoles({"parent"});
        QCOMPARE(roleFlags(), QStringLiteral("101000"));
        SessionRoleCache::clear();
        QCOMPARE(roleFlags(), QStringLiteral("000000"));
    }
};

QTEST_GUILESS_MAIN(SessionRolesTest)
#include "tst_session_roles.moc"
