// The header notifications: pending access requests, unread support conversations and the bell.

#include "core/settings_key.h"
#include "pages/desktop/admin_desktop_notifications.h"
#include "pages/desktop/admin_desktop_stats.h"
#include "services/net/response_cache.h"
#include "support/await_task.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "support/test_settings.h"
#include "ui/theme.h"

#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidgetAction>
#include <QtTest>

using clubsim::Json;

namespace {

const QString kAdmin = QStringLiteral("AdminUid1");

Json request(int id, const std::string& status, const std::string& date, const std::string& name = "",
             const std::string& email = "", const std::string& role = "")
{
    return Json{{"id", id},     {"display_name", name}, {"email", email},
                {"role", role}, {"status", status},     {"created_at", date}};
}

Json message(int id, const std::string& uid, const std::string& createdAt, const std::string& status = "open",
             const std::string& name = "", const std::string& email = "", const std::string& title = "")
{
    return Json{{"id", id},       {"firebase_uid", uid}, {"display_name", name}, {"email", email},
                {"title", title}, {"body", "..."},       {"status", status},     {"created_at", createdAt}};
}

SupportMessageEntry entry(const Json& json)
{
    return SupportMessageEntry::fromJson(json);
}

void markSeen(const QString& uid, const QString& conversationKey, const QString& stamp)
{
    QSettings settings;
    settings.setValue(detail::supportSeenStampKey(uid, conversationKey), stamp);
    settings.sync();
}

QList<QWidgetAction*> entryActions(QMenu* menu)
{
    QList<QWidgetAction*> out;
    for (QAction* action : menu->actions()) {
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action);
            widgetAction && action->data().isValid()) {
            out << widgetAction;
        }
    }
    return out;
}

QString headerCount(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action)) {
            if (auto* label = widgetAction->defaultWidget()->findChild<QLabel*>("notificationHeaderCount")) {
                return label->text();
            }
        }
    }
    return QStringLiteral("<none>");
}

QStringList subtitles(const QList<AdminHeaderNotification>& list)
{
    QStringList out;
    for (const auto& n : list) {
        out << n.subtitle;
    }
    return out;
}

} // namespace

class TestAdminNotifications : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_settingsDir;

private Q_SLOTS:
    void initTestCase()
    {
        useProgramLook();
        QVERIFY(useTestSettings(m_settingsDir));
    }

    void init() { clearTestSettings(); }

    void twelvePendingRequestsAndThreeUnreadConversations()
    {
        Json requests = Json::array();
        for (int i = 1; i <= 12; ++i) {
            requests.push_back(
                request(i, i % 3 == 0 ? "rejected" : "pending",
                        "2026-03-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " 09:00:00"));
        }
        requests.push_back(request(13, " Approved ", "2026-03-20 09:00:00"));
        const Json messages =
            Json::array({message(1, "u1", "2026-03-01 10:00:00"), message(2, "u2", "2026-03-02 10:00:00"),
                         message(3, "", "2026-03-03 10:00:00", "open", "", "Eve@Club.fr"),
                         message(4, "u4", "2026-03-04 10:00:00", "closed")});
        SimFixture sim(Json{{"access_requests", requests}, {"support_messages", messages}});

        const auto list = awaitTask(loadHeaderNotifications(ApiService(), kAdmin));
        QCOMPARE(list.size(), 6);
        // Newest first: requests of 12 down to 7 March.
        QCOMPARE(list.first().sortDate, QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
        QCOMPARE(list.first().section, AdminDesktopSection::access);

        const AdminDesktopStats stats = awaitTask(loadAdminDesktopStats(ApiService(), kAdmin));
        QCOMPARE(stats.pendingAccessRequests, 12);
        QCOMPARE(stats.unreadSupportMessages, 3);

        AdminNotificationBell bell;
        bell.setNotifications(list, stats.pendingAccessRequests + stats.unreadSupportMessages);
        QCOMPARE(bell.badgeText(), QStringLiteral("9+"));
        QCOMPARE(headerCount(bell.menu()), QStringLiteral("15"));
    }

    void badgeText_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("one") << 1 << QStringLiteral("1");
        QTest::newRow("nine") << 9 << QStringLiteral("9");
        QTest::newRow("ten") << 10 << QStringLiteral("9+");
    }

    void badgeText()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(detail::notificationBadgeText(count), text);
    }

    void eightPendingShowSixEntriesAndEightInTheHeader()
    {
        QList<AccessRequestEntry> requests;
        for (int i = 1; i <= 8; ++i) {
            requests << AccessRequestEntry::fromJson(
                request(i, "pending", "2026-02-0" + std::to_string(i) + "T08:30:00",
                        "Membre " + std::to_string(i), "", i == 8 ? "coach" : ""));
        }
        const auto list = detail::buildHeaderNotifications(requests, {}, kAdmin);
        QCOMPARE(list.size(), 6);
        QCOMPARE(list.first().subtitle, QStringLiteral("Membre 8 - coach"));
        QCOMPARE(list.first().title, QStringLiteral("Nouvelle demande d acces"));
        QCOMPARE(list.first().timeLabel, QStringLiteral("08/02 - 08:30"));
        QCOMPARE(list.last().subtitle, QStringLiteral("Membre 3"));

        AdminNotificationBell bell;
        bell.setNotifications(list, 8);
        QCOMPARE(bell.badgeText(), QStringLiteral("8"));
        QCOMPARE(headerCount(bell.menu()), QStringLiteral("8"));
        const auto actions = entryActions(bell.menu());
        QCOMPARE(actions.size(), 6);

        // Choosing an entry opens its section.
        QSignalSpy chosen(&bell, &AdminNotificationBell::notificationChosen);
        actions.at(2)->trigger();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().value<AdminDesktopSection>(), AdminDesktopSection::access);

        // No entry: one line saying so.
        bell.setNotifications({}, 0);
        QVERIFY(entryActions(bell.menu()).isEmpty());
        QCOMPARE(bell.badgeText(), QString());
    }

    void seenStampDecidesWhetherAConversationIsUnread()
    {
        const QList<SupportMessageEntry> messages = {
            entry(message(1, "u1", "2026-03-05 10:00:00", "open", "Alice", "", "Licence")),
            entry(message(2, "u1", "2026-03-04 10:00:00")),
            entry(message(3, "u2", "2026-03-05 10:00:01", "resolved", "", " bob@club.fr ")),
            entry(message(4, "u3", "2026-03-06 10:00:00", "closed")),
            entry(message(5, "u3", "2026-03-06 11:00:00", "CLOSED ")),
        };
        markSeen(kAdmin, "uid:u1", "2026-03-05T10:00:00");
        markSeen(kAdmin, "uid:u2", "2026-03-05T10:00:00");

        // Exactly at the stamp: read; one second later: unread; all closed: never listed.
        const auto unread = detail::buildUnreadSupportNotifications(messages, kAdmin);
        QCOMPARE(subtitles(unread), QStringList{"bob@club.fr"});
        QCOMPARE(unread.first().section, AdminDesktopSection::support);
        QCOMPARE(unread.first().title, QStringLiteral("Nouveau message support"));
        QCOMPARE(unread.first().timeLabel, QStringLiteral("05/03 - 10:00"));

        // Another administrator on the same machine has seen nothing.
        QCOMPARE(subtitles(detail::buildUnreadSupportNotifications(messages, QStringLiteral("other"))),
                 (QStringList{"Alice - Licence", "bob@club.fr"}));
        // Letter case of the uid names another administrator.
        QCOMPARE(detail::buildUnreadSupportNotifications(messages, kAdmin.toLower()).size(), 2);
        // The statistics count the same entries without making them.
        QCOMPARE(detail::countUnreadSupportNotifications(messages, kAdmin), 1);
        QCOMPARE(detail::countUnreadSupportNotifications(messages, QStringLiteral("other")), 2);
    }

    // The variable parts of preference keys: only lower-case ASCII, no group separator, no "_",
    // and one text gives one part.
    void keyParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("part");
        QTest::newRow("kept as it is") << "ab-9.z" << "ab-9.z";
        QTest::newRow("capitals") << "Ab" << "%41b";
        QTest::newRow("slash") << "a/b" << "a%2fb";
        QTest::newRow("backslash") << "a\\b" << "a%5cb";
        QTest::newRow("underscore") << "a_b" << "a%5fb";
        QTest::newRow("percent") << "a%41b" << "a%2541b";
        QTest::newRow("colon, at sign and blank") << "uid:x@y z" << "uid%3ax%40y%20z";
        QTest::newRow("accent") << "\u00e9" << "%c3%a9";
        QTest::newRow("empty") << "" << "";
    }
    void keyParts()
    {
        QFETCH(QString, text);
        QTEST(settings_key::part(text), "part");
    }

    // Members (and administrators) whose uids differ only by letter case or by "/" and "\" keep
    // separate seen stamps: on every store, since no key holds a capital or a group separator.
    void lookAlikeUidsKeepSeparateStamps()
    {
        const QStringList members = {"Karine", "karine", "KARINE", "a/b", "a\\b", "a//b", "a_b"};
        QList<SupportMessageEntry> messages;
        for (qsizetype i = 0; i < members.size(); ++i) {
            messages.append(entry(message(static_cast<int>(i + 1), members.at(i).toStdString(), "2026-03-05 10:00:00",
                                          "open", members.at(i).toStdString())));
        }
        QSet<QString> keys;
        for (const QString& member : members) {
            const QString key = detail::supportSeenStampKey(kAdmin, QStringLiteral("uid:") + member);
            QCOMPARE(key, key.toLower());
            QVERIFY(!key.contains(u'/') && !key.contains(u'\\'));
            keys.insert(key);
        }
        QCOMPARE(keys.size(), members.size());

        QCOMPARE(detail::countUnreadSupportNotifications(messages, kAdmin), 7);
        QStringList stillUnread = members;
        for (const QString& member : members) {
            markSeen(kAdmin, QStringLiteral("uid:") + member, QStringLiteral("2026-03-05T10:00:00"));
            stillUnread.removeOne(member);
            QCOMPARE(subtitles(detail::buildUnreadSupportNotifications(messages, kAdmin)), stillUnread);
        }
        // Administrators alike: what one has seen, the other has not.
        for (const QString& other : {kAdmin.toLower(), QStringLiteral("Admin/Uid1"), QStringLiteral("Admin\\Uid1")}) {
            QCOMPARE(detail::countUnreadSupportNotifications(messages, other), 7);
        }
    }

    // A stamp written under the key of earlier versions (uids and conversation key as they are) is
    // still read, once: it moves to the present key.
    void aStampUnderTheOldKeyIsStillRead()
    {
        const QString oldKey = QStringLiteral("desktop_support_seen_") + kAdmin + QStringLiteral("_uid:Karine");
        QSettings().setValue(oldKey, QStringLiteral("2026-03-05T10:00:00"));
        const QList<SupportMessageEntry> messages = {entry(message(1, "Karine", "2026-03-05 10:00:00", "open", "Karine")),
                                                     entry(message(2, "Marc", "2026-03-05 10:00:00", "open", "Marc"))};
        QCOMPARE(subtitles(detail::buildUnreadSupportNotifications(messages, kAdmin)), QStringList{"Marc"});
        QVERIFY(!QSettings().contains(oldKey));
        QCOMPARE(QSettings().value(detail::supportSeenStampKey(kAdmin, QStringLiteral("uid:Karine"))).toString(),
                 QStringLiteral("2026-03-05T10:00:00"));
        QCOMPARE(detail::countUnreadSupportNotifications(messages, kAdmin), 1);

        // A stamp under the present key wins over an older one left under the old key.
        markSeen(kAdmin, QStringLiteral("uid:Marc"), QStringLiteral("2026-03-05T10:00:00"));
        const QString oldMarc = QStringLiteral("desktop_support_seen_") + kAdmin + QStringLiteral("_uid:Marc");
        QSettings().setValue(oldMarc, QStringLiteral("2020-01-01T00:00:00"));
        QCOMPARE(detail::countUnreadSupportNotifications(messages, kAdmin), 0);
        // An old key holding a "%" is not read: it could be the present key of another record.
        QSettings().setValue(QStringLiteral("desktop_support_seen_") + kAdmin + QStringLiteral("_uid:x%41"),
                             QStringLiteral("2026-03-05T10:00:00"));
        QCOMPARE(detail::countUnreadSupportNotifications({entry(message(3, "x%41", "2026-03-05 10:00:00"))}, kAdmin), 1);
    }

    void conversationKeysAndDates()
    {
        QCOMPARE(detail::supportConversationKey(entry(message(9, " u9 ", ""))), QStringLiteral("uid:u9"));
        QCOMPARE(detail::supportConversationKey(entry(message(9, "", "", "open", "", " Eve@Club.FR "))),
                 QStringLiteral("email:eve@club.fr"));
        QCOMPARE(detail::supportConversationKey(entry(message(9, "", ""))), QStringLiteral("message:9"));

        // A "/" in an e-mail still names one stamp.
        const QList<SupportMessageEntry> slash = {
            entry(message(1, "", "2026-03-05 10:00:00", "open", "", "a/b@x.fr"))};
        QCOMPARE(detail::buildUnreadSupportNotifications(slash, kAdmin).size(), 1);
        markSeen(kAdmin, "email:a/b@x.fr", "2026-03-05T10:00:00");
        QCOMPARE(detail::buildUnreadSupportNotifications(slash, kAdmin).size(), 0);
        QCOMPARE(detail::supportSeenStampKey(QStringLiteral(" u7 "), QStringLiteral("uid:x")),
                 QStringLiteral("desktop_support_seen_u7_uid%3ax"));

        // A newest message without a readable date never makes its conversation unread.
        const QList<SupportMessageEntry> undated = {entry(message(1, "u1", "2026-03-05 10:00:00")),
                                                    entry(message(2, "u1", "hier")),
                                                    entry(message(3, "u2", "hier"))};
        const auto unreadUndated = detail::buildUnreadSupportNotifications(undated, kAdmin);
        QCOMPARE(unreadUndated.size(), 1);
        QCOMPARE(detail::countUnreadSupportNotifications(undated, kAdmin), 1);
        QCOMPARE(unreadUndated.first().sortDate, QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        QCOMPARE(detail::formatNotificationTimestamp(QStringLiteral("hier")), QString());
        QCOMPARE(detail::notificationSortDate(QStringLiteral("")), QDateTime(QDate(1970, 1, 1), QTime(0, 0)));
        // A zoned date is shown in local time (Paris, winter).
        QCOMPARE(detail::formatNotificationTimestamp(QStringLiteral("2026-01-10T17:45:00Z")),
                 QStringLiteral("10/01 - 18:45"));

        // Who-parts and their fallbacks.
        QCOMPARE(detail::buildAccessNotification(
                     AccessRequestEntry::fromJson(request(1, "pending", "", "", " a@b.fr ", " player ")))
                     .subtitle,
                 QStringLiteral("a@b.fr - player"));
        QCOMPARE(
            detail::buildAccessNotification(AccessRequestEntry::fromJson(request(1, "pending", ""))).subtitle,
            QStringLiteral("Nouvelle demande"));
        QCOMPARE(detail::buildSupportNotification(entry(message(1, "", ""))).subtitle,
                 QStringLiteral("Support"));
    }

    void failedReadsCountAsEmptyLists()
    {
        SimFixture sim(Json{{"access_requests", Json::array({request(1, "pending", "2026-03-01 09:00:00")})},
                            {"support_messages", Json::array({message(1, "u1", "2026-03-02 10:00:00")})}});
        sim->setFault("GET", "/wp-json/club/v1/access-requests", clubsim::Fault{.status = 500});
        auto list = awaitTask(loadHeaderNotifications(ApiService(), kAdmin));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().section, AdminDesktopSection::support);

        sim->clearFaults();
        sim->setFault("GET", "/wp-json/club/v1/support-messages", clubsim::Fault{.dropConnection = true});
        ResponseCache::instance().clear();
        list = awaitTask(loadHeaderNotifications(ApiService(), kAdmin));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().section, AdminDesktopSection::access);
    }
};

QTEST_MAIN(TestAdminNotifications)
#include "tst_admin_notifications.moc"
