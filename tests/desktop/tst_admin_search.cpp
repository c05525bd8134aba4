// The administrator search: the player and user indexes, the proposals and Enter's rules.

#include "pages/desktop/admin_desktop_search.h"
#include "support/await_task.h"
#include "support/program_look.h"
#include "services/net/response_cache.h"
#include "support/sim_fixture.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using clubsim::Json;

namespace {

// Filled by position in the tests' brace lists, so the field order matters: {"1", "Zoe", "Zola",
// "7"} sets linkedUserId to "7". Trailing fields left out become null strings, which lets each row
// state just the values its case depends on.
struct PlayerSpec {
    QString id;
    QString first;
    QString last;
    QString linkedUserId;
    QString birthDate;
    QString category;
    QString phone;
};

// The profile constructor takes 21 strings by position, so a change of its parameters must be
// followed here argument by argument. Whatever the spec does not carry is passed empty, and
// therefore two rows built here can differ in completeness only through what their specs say.
AdminPlayerProfileData player(const PlayerSpec& s)
{
    return AdminPlayerProfileData(s.id, s.first, s.last, QString(), s.category, s.birthDate, QString(),
                                  QString(), QString(), s.linkedUserId, QString(), QString(), QString(),
                                  s.phone, QString(), QString(), QString(), QString(), QString(), QString(),
                                  QString());
}

// One uid fills both id and firebaseUid, and leaving it out leaves both empty. Most users of these
// tests therefore have no identifier and are told apart by name or e-mail.
UserEntry user(const QString& name, const QString& email, const QString& uid = QString(),
               const QStringList& roles = {})
{
    UserEntry u;
    u.id = uid;
    u.displayName = name;
    u.email = email;
    u.firebaseUid = uid;
    u.roles = roles;
    return u;
}

// Keeps the order of the list, so comparing its result checks the sorting as well as which rows
// survived.
QStringList idsOf(const QList<AdminPlayerProfileData>& players)
{
    QStringList out;
    for (const auto& p : players) {
        out << p.id();
    }
    return out;
}

// A window with the search field, the search and what its two ways out received.
struct SearchHost {
    // Parent of the field, which is freed with it. The callbacks set in the constructor capture
    // this host's address, so the host must stay where it was built.
    QWidget window;
    QLineEdit* field = nullptr;
    AdminDesktopSearch* search = nullptr;
    // Both lists only grow during a test, in the order of the calls. A comparison with a whole
    // list therefore also proves that no earlier step called the callback unexpectedly.
    QStringList openedPlayers;
    QStringList userQueries;

    SearchHost()
    {
        window.resize(900, 700);
        auto* layout = new QVBoxLayout(&window);
        field = new QLineEdit(&window);
        field->setFixedWidth(360);
        layout->addWidget(field, 0, Qt::AlignTop | Qt::AlignLeft);
        layout->addStretch(1);
        search = new AdminDesktopSearch(field, &window);
        // Stands in for the frame: it records the identifier and clears the field from inside the
        // callback, so the search has to cope with its text changing while it is still handling
        // the choice.
        search->setOpenPlayer([this](const AdminPlayerProfileData& p) {
            openedPlayers << p.id();
            field->clear(); // the frame's profile opening clears the field
        });
        // Unlike the player callback, this one leaves the field alone. When a test finds the field
        // empty after a users query, the search itself has cleared it.
        search->setShowUsers([this](const QString& q) { userQueries << q; });
        window.show();
        // Keyboard focus needs an active window, so activation is requested and waited for before
        // the field is focused.
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        // Comes after the search is attached to the field, because entering the field is what
        // makes the search prepare its list.
        field->setFocus();
    }

    // Replaces the text instead of adding to it, then sends one key at a time. The search sees
    // each prefix on the way: typing "uid-paul" passes through "u", which has more matches than
    // the final text.
    void type(const QString& text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }
};

// Returns the rows as an index, sorted by last name and not in the order added: Dupont, Dupontel,
// Junior, Mail, then Martin0 to Martin7. Tests that read a position, such as players().at(2) for
// Junior, depend on that order.
QList<AdminPlayerProfileData> manyPlayers()
{
    QList<AdminPlayerProfileData> players;
    // Eight similar names put more matches in the index than the five players a list proposes, so
    // the limit is really reached.
    for (int i = 0; i < 8; ++i) {
        players << player({QString::number(i), QStringLiteral("Adam"), QStringLiteral("Martin%1").arg(i)});
    }
    // One name is the beginning of the other, so "dupont" matches both while "dupontel" matches
    // one. The exact-name and keyboard cases rest on this pair.
    players << player({QStringLiteral("20"), QStringLiteral("Jean"), QStringLiteral("Dupont")});
    players << player({QStringLiteral("21"), QStringLiteral("Jean"), QStringLiteral("Dupontel")});
    players << player({QStringLiteral("22"), QStringLiteral("Paul"), QStringLiteral("Mail")});
    // A name that holds a user's whole e-mail.
    players << player({QStringLiteral("23"), QStringLiteral("paul.mail@club.fr"), QStringLiteral("Junior")});
    return detail::buildPlayerIndex(players);
}

// Nine users, all with an "a" in their name or e-mail, so a single letter exceeds the limit of
// five for users too.
QList<UserEntry> manyUsers()
{
    QList<UserEntry> users;
    for (int i = 0; i < 7; ++i) {
        users << user(QStringLiteral("Alice %1").arg(i), QStringLiteral("alice%1@club.fr").arg(i));
    }
    // Without a display name the label comes from the e-mail, "paul.mail". The e-mail, the label
    // and the uid then differ, and a test can tell which of them was matched or handed on.
    users << user(QString(), QStringLiteral("paul.mail@club.fr"), QStringLiteral("uid-paul"));
    // The roles mix a padded one, an empty one and two more, so a subtitle has to trim, skip and
    // cut the list.
    users << user(QStringLiteral("Marie Curie"), QStringLiteral("marie@club.fr"), QString(),
                  {" coach ", "", "admin", "parent"});
    return detail::buildUserIndex(users);
}

} // namespace

// QtTest runs the private slots in the order declared. The first tests call the detail functions
// directly; those that build a SearchHost drive the real field and list with keys and clicks.
class TestAdminSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useProgramLook(); }

    // Shown notices are static and would outlive a test. QtTest runs this before each test and
    // each data row, so a test can compare the whole list of notices with just its own.
    void init() { SnackBarHost::clearShownTexts(); }

    void normalizePlayerToken_data()
    {
        // The column names must match the QFETCH names in the test, and each row must stream its
        // values in this order.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token");
        QTest::newRow("accents and hyphen")
            << QStringLiteral("  Éloïse Dupré-Léon ") << QStringLiteral("eloisedupreleon");
        // A ligature becomes two letters, so the token can be longer than the letters it came
        // from.
        QTest::newRow("ligatures") << QStringLiteral("Œuvre Æther") << QStringLiteral("oeuvreaether");
        QTest::newRow("cedilla, tilde, diaeresis")
            << QStringLiteral("Ça Ñoño Ÿves") << QStringLiteral("canonoyves");
        QTest::newRow("apostrophe and digits") << QStringLiteral("O'Neil 2") << QStringLiteral("oneil2");
        QTest::newRow("letters outside the table vanish")
            << QStringLiteral("Łukasz ß") << QStringLiteral("ukasz");
        // Nothing is left of such a name. The null QString expected here compares equal to an
        // empty one.
        QTest::newRow("punctuation only") << QStringLiteral("-- . '") << QString();
    }

    void normalizePlayerToken()
    {
        QFETCH(QString, text);
        QFETCH(QString, token);
        QCOMPARE(detail::normalizePlayerToken(text), token);
    }

    void playerIndexMergesAndSorts()
    {
        const QList<AdminPlayerProfileData> rows = {
            // Same linked user: the more complete second row wins, at the first row's place.
            player({"1", "Zoe", "Zola", "7"}),
            player({"2", "Zoe", "Zola", "7", "2010-01-01", "U15"}),
            // Same linked user, equal scores: the first row stays.
            player({"3", "Anna", "Bern", "8", "", "U13"}),
            player({"4", "Anna", "Bernard", "8", "", "U13"}),
            // No linked account: names that differ only by accents and punctuation merge.
            player({"5", "Éloïse", "Dupré-Léon"}),
            player({"6", "eloise", "dupreleon", "", "", "", "0600000000"}),
            // "0" is no linked user: the names decide.
            player({"7", "Luc", "Abel", "0"}),
            player({"8", "Luc", "Abel", "", "2011-02-02"}),
            // Same names, different linked users: two players, ordered by identifier.
            player({"b", "Marc", "Abel", "10"}),
            player({"a", "Marc", "Abel", "11"}),
        };
        const auto index = detail::buildPlayerIndex(rows);
        // Ten rows become six, ordered by last name, then first name, then identifier. Luc Abel
        // (8) precedes Marc Abel, whose two entries follow as "a" and "b" although "b" was added
        // first; Bern, dupreleon and Zola come after. Row 6 beats row 5 through its phone number,
        // as row 8 beats row 7 through its birth date.
        QCOMPARE(idsOf(index), (QStringList{"8", "a", "b", "3", "6", "2"}));
        // Shows that the surviving row carries its own details and not just the expected
        // identifier.
        QCOMPARE(index.last().birthDate(), QStringLiteral("2010-01-01"));
    }

    void completenessScore()
    {
        QCOMPARE(detail::playerCompletenessScore(AdminPlayerProfileData()), 0);
        const AdminPlayerProfileData full(
            QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("H"),
            QStringLiteral("U15"), QStringLiteral("2010-01-01"), QStringLiteral("http://x/p.png"),
            QStringLiteral("t1"), QStringLiteral("uid"), QString(), QStringLiteral("1 rue"),
            QStringLiteral("85000"), QStringLiteral("Ville"), QStringLiteral("0600000000"),
            QStringLiteral("a@b.fr"), QStringLiteral("L1"), QStringLiteral("120"), QStringLiteral("cb"),
            QStringLiteral("2025"), QString(), QStringLiteral("2025-01-01"));
        // Nineteen of the 21 arguments are filled, yet the score is 13, so it is not a plain count
        // of filled values. Changing what earns points changes which duplicate wins in the player
        // index.
        QCOMPARE(detail::playerCompletenessScore(full), 13);
    }

    void userLabelsSubtitlesAndInitials()
    {
        QCOMPARE(detail::userSearchLabel(user("  Jean Dupont ", "j@club.fr")), QStringLiteral("Jean Dupont"));
        // The label is trimmed and cut at the "@". In the next case nothing stands before the "@",
        // so the whole address is used rather than an empty label.
        QCOMPARE(detail::userSearchLabel(user("", " marie.claire@club.fr ")), QStringLiteral("marie.claire"));
        QCOMPARE(detail::userSearchLabel(user("", "@club.fr")), QStringLiteral("@club.fr"));
        QCOMPARE(detail::userSearchLabel(user("", "")), QStringLiteral("Utilisateur inconnu"));
        // Roles take precedence over the e-mail. The blank one is skipped before the limit
        // applies, so the first two real roles remain and "parent" is dropped.
        QCOMPARE(detail::userSearchSubtitle(user("A", "a@b.fr", "", {" coach ", "", "admin", "parent"})),
                 QStringLiteral("coach, admin"));
        QCOMPARE(detail::userSearchSubtitle(user("A", " a@b.fr ")), QStringLiteral("a@b.fr"));
        QCOMPARE(detail::userSearchSubtitle(user("A", "")), QStringLiteral("Utilisateur"));
        // Runs of spaces do not count as words, and only the first two words give a letter: J and
        // M, not D.
        QCOMPARE(detail::userInitials(user("jean   marc dupont", "")), QStringLiteral("JM"));
        // Initials are taken from the label, so a user with no name and no e-mail gets those of
        // the placeholder "Utilisateur inconnu".
        QCOMPARE(detail::userInitials(user("", "")), QStringLiteral("UI"));
        QCOMPARE(detail::userInitials(user("", "zed@x.fr")), QStringLiteral("Z"));

        // Sorted by label, capitals before lower case.
        const auto index =
            detail::buildUserIndex({user("bob", ""), user("Zed", ""), user("alice", ""), user("Bob", "")});
        QStringList labels;
        for (const auto& u : index) {
            labels << u.displayName;
        }
        // The order follows character codes: "Z" (90) comes before "a" (97). "Bob" and "bob" both
        // stay, so users whose names differ only by case are not merged.
        QCOMPARE(labels, (QStringList{"Bob", "Zed", "alice", "bob"}));
    }

    void indexesReadFromTheBackend()
    {
        // Must exist before the reads and outlive them, since it supplies the lists they fetch.
        SimFixture sim(
            Json{{"players", Json::array({Json{{"id", 1}, {"first_name", "Léa"}, {"last_name", "Zidane"}},
                                          Json{{"id", 2},
                                               {"first_name", "Lea"},
                                               {"last_name", "ZIDANE"},
                                               {"birth_date", "2012-04-04"}},
                                          Json{{"id", 3}, {"first_name", "Tom"}, {"last_name", "Abel"}}})},
                 {"users", Json::array({Json{{"id", 1}, {"display_name", "zoe"}},
                                        Json{{"id", 2}, {"display_name", "Albert"}}})}});
        const auto players = awaitTask(detail::readPlayerIndex(ApiService()));
        // Numeric identifiers arrive as strings. The two Zidane rows merge into 2, the one with a
        // birth date, and Abel sorts ahead of it.
        QCOMPARE(idsOf(players), (QStringList{"3", "2"}));
        const auto users = awaitTask(detail::readUserIndex(ApiService()));
        QCOMPARE(users.size(), 2);
        QCOMPARE(users.first().displayName, QStringLiteral("Albert"));
    }

    // The indexes keyed on the thread pool and swapped in whole give the proposals and Enter's
    // outcome that the same lists keyed in place give, and a list handed again keeps them.
    void keyedIndexesSwapInWithTheSameResults()
    {
        // The cache is a single instance for the whole process. Emptying it drops whatever an
        // earlier test left there before this test's own lists are read.
        ResponseCache::instance().clear();
        Json players = Json::array();
        // Inside the loop the variable hides the helper function of the same name. The backend
        // gets names only, so the entries read back carry no other details.
        for (const auto& player : manyPlayers()) {
            players.push_back({{"id", player.id().toStdString()},
                               {"first_name", player.firstName().toStdString()},
                               {"last_name", player.lastName().toStdString()}});
        }
        Json users = Json::array();
        for (const auto& user : manyUsers()) {
            Json roles = Json::array();
            for (const QString& role : user.roles) {
                roles.push_back(role.toStdString());
            }
            users.push_back({{"id", user.id.toStdString()},
                             {"display_name", user.displayName.toStdString()},
                             {"email", user.email.toStdString()},
                             {"firebase_uid", user.firebaseUid.toStdString()},
                             {"roles", roles}});
        }
        SimFixture sim(Json{{"players", players}, {"users", users}});
        AdminSearchIndex::KeyedPlayers keyedPlayers = awaitTask(detail::readKeyedPlayerIndex(ApiService()));
        AdminSearchIndex::KeyedUsers keyedUsers = awaitTask(detail::readKeyedUserIndex(ApiService()));
        // The keys run parallel to the entries, one for each, so a key's position leads to its
        // player or user. A list that dropped or added a key would pair names with the wrong
        // entry.
        QCOMPARE(keyedPlayers.names.size(), keyedPlayers.players.size());
        QCOMPARE(keyedUsers.keys.size(), keyedUsers.users.size());

        // The reference: it receives the plain lists and makes its keys itself. It has to copy
        // them before the moves below empty the keyed structures.
        AdminSearchIndex inPlace;
        inPlace.setPlayers(keyedPlayers.players);
        inPlace.setUsers(keyedUsers.users);
        AdminSearchIndex swapped;
        // Taken before the move, because keyedPlayers may not be read afterwards.
        const QList<AdminPlayerProfileData> handedPlayers = keyedPlayers.players;
        swapped.setPlayers(std::move(keyedPlayers));
        swapped.setUsers(std::move(keyedUsers));
        swapped.setPlayers(handedPlayers); // the frame hands its list again at each redraw
        // Joins title and subtitle into one string per proposal, so a difference in either, or in
        // the order, fails the comparison.
        const auto titles = [](const QList<AdminDesktopSearchOption>& options) {
            QStringList out;
            for (const auto& option : options) {
                out << option.title + QLatin1Char('|') + option.subtitle;
            }
            return out;
        };
        for (const QString& text : {QStringLiteral("a"), QStringLiteral("ma"), QStringLiteral("é"),
                                    QStringLiteral("zzz"), QStringLiteral("@")}) {
            QCOMPARE(titles(swapped.options(text)), titles(inPlace.options(text)));
            // Only the kind of outcome is compared here; the proposals compared just before cover
            // which entries were found.
            QCOMPARE(swapped.submit(text).kind, inPlace.submit(text).kind);
        }
        // Two empty results would also be equal, so this makes sure the comparisons above had
        // something to compare.
        QVERIFY(!swapped.options(QStringLiteral("a")).isEmpty());
    }

    void oneLetterProposesFivePlayersAndFiveUsers()
    {
        SearchHost host;
        host.search->setPlayers(manyPlayers());
        host.search->setUsers(manyUsers());

        // Entering the field makes the list, hidden, with every row a list can show; the first
        // key only fills them.
        QTRY_VERIFY(host.search->popup() != nullptr);
        QVERIFY(!host.search->isPopupVisible());
        QList<QWidget*> made;
        // A row is recognised by its exactly three labels: avatar, title and subtitle. Giving a
        // row a fourth label would break this search and the visible-row count below.
        for (QWidget* child : host.search->popup()->findChildren<QWidget*>()) {
            if (child->findChildren<QLabel*>().size() == 3) {
                made << child;
            }
        }
        QCOMPARE(made.size(), 10);

        host.type(QStringLiteral("a"));
        QVERIFY(host.search->isPopupVisible());
        // Each shown row must be one of the widgets collected before the first key, which proves
        // that rows are filled again and not created while typing.
        for (QWidget* row : host.search->popup()->rows()) {
            QVERIFY(made.contains(row));
        }
        const auto options = host.search->popup()->options();
        QCOMPARE(options.size(), 10);
        for (int i = 0; i < 10; ++i) {
            // Players fill positions 0 to 4 and users 5 to 9; the kinds are never mixed.
            QCOMPARE(options.at(i).kind, i < 5 ? AdminSearchResultKind::player : AdminSearchResultKind::user);
        }
        QCOMPARE(host.search->popup()->captions(), (QStringList{"JOUEURS", "UTILISATEURS"}));
        QCOMPARE(host.search->popup()->rows().size(), 10);
        // The first name is shown as stored and the last name in capitals. These players have
        // names only, so the subtitle falls back to its placeholder.
        QCOMPARE(options.first().title, QStringLiteral("Jean DUPONT"));
        QCOMPARE(options.first().subtitle, QStringLiteral("Non renseignee"));
        QCOMPARE(options.first().initials, QStringLiteral("JD"));

        // Only users match: one caption.
        host.type(QStringLiteral("uid-paul"));
        // The text "uid-paul" occurs in neither the name nor the e-mail of this user, so the match
        // also covers the identifiers.
        QCOMPARE(host.search->popup()->captions(), QStringList{"UTILISATEURS"});
        QCOMPARE(host.search->popup()->options().first().title, QStringLiteral("paul.mail"));
        // The rows kept from the longer list show the new proposals; the others are hidden.
        const auto shown = host.search->popup()->rows();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first()->isVisible());
        QCOMPARE(shown.first()->findChildren<QLabel*>().size(), 3); // avatar, title, subtitle
        // The label "paul.mail" is a single word, so it gives one initial.
        QCOMPARE(shown.first()->findChildren<QLabel*>().at(0)->text(), QStringLiteral("P"));
        QCOMPARE(shown.first()->findChildren<QLabel*>().at(1)->text(), QStringLiteral("paul.mail"));
        // Both caption widgets still exist although captions() reports one: an unused caption is
        // kept, like the unused rows.
        QCOMPARE(host.search->popup()->findChildren<QLabel*>(QStringLiteral("searchCaption")).size(), 2);
        int visibleRows = 0;
        for (QWidget* child : host.search->popup()->findChildren<QWidget*>()) {
            visibleRows += child->isVisible() && child->findChildren<QLabel*>().size() == 3 ? 1 : 0;
        }
        QCOMPARE(visibleRows, 1);

        // The index keeps its keys while it is handed the same list, and follows a changed one.
        QList<AdminPlayerProfileData> players = host.search->index().players();
        host.search->setPlayers(players);
        // Only player 21 contains this text, so a single match shows that the keys survived being
        // handed the same list.
        QCOMPARE(host.search->buildSearchOptions(QStringLiteral("dupontel")).size(), 1);
        // Edits this copy only; the index keeps finding player 21 until the changed list is handed
        // over.
        players.removeIf([](const AdminPlayerProfileData& p) { return p.id() == QLatin1String("21"); });
        host.search->setPlayers(players);
        QVERIFY(host.search->buildSearchOptions(QStringLiteral("dupontel")).isEmpty());

        // Blanks propose nothing.
        host.type(QStringLiteral("   "));
        QVERIFY(!host.search->isPopupVisible());
        QVERIFY(host.search->buildSearchOptions(QStringLiteral("   ")).isEmpty());
    }

    void enterPrefersExactMatches()
    {
        SearchHost host;
        host.search->setPlayers(manyPlayers());
        host.search->setUsers(manyUsers());

        // A full player name in any case opens that player, although "Jean DUPONTEL" contains it.
        host.type(QStringLiteral("jean dupont"));
        QTest::keyClick(host.field, Qt::Key_Return);
        QCOMPARE(host.openedPlayers, QStringList{"20"});
        QVERIFY(host.userQueries.isEmpty());

        // An exact e-mail opens the users section on the submitted text, although a player's name
        // contains it.
        QVERIFY(host.search->index().players().at(2).displayName().toLower().contains("paul.mail@club.fr"));
        host.type(QStringLiteral(" Paul.Mail@club.fr "));
        QTest::keyClick(host.field, Qt::Key_Return);
        // The submitted text has lost its outer spaces but kept its capitals, so case is ignored
        // for matching and not removed from the query.
        QCOMPARE(host.userQueries, QStringList{"Paul.Mail@club.fr"});
        // The host's users callback does not touch the field, so both the clearing and the loss of
        // focus are the search's work. The cases below have to focus the field again for that
        // reason.
        QVERIFY(host.field->text().isEmpty());
        QVERIFY(!host.field->hasFocus());

        // Containment: a player first.
        host.field->setFocus();
        host.type(QStringLiteral("MARTIN7"));
        QTest::keyClick(host.field, Qt::Key_Return);
        QCOMPARE(host.openedPlayers.last(), QStringLiteral("7"));

        // Nothing found: a notice, the text stays.
        host.field->setFocus();
        host.type(QStringLiteral("zzz"));
        QTest::keyClick(host.field, Qt::Key_Return);
        QCOMPARE(SnackBarHost::shownTexts(), QStringList{"Aucun joueur ou utilisateur trouve."});
        QCOMPARE(host.field->text(), QStringLiteral("zzz"));
        // The failed search added nothing: the players are still 20 and 7, and the one query is
        // the e-mail's.
        QCOMPARE(host.openedPlayers.size(), 2);
        QCOMPARE(host.userQueries.size(), 1);
    }

    void choosingAProposal()
    {
        SearchHost host;
        host.search->setPlayers(manyPlayers());
        host.search->setUsers(manyUsers());

        // A user proposal filters the users section on its label, not on the e-mail.
        host.type(QStringLiteral("paul.mail@"));
        QVERIFY(host.search->isPopupVisible());
        QCOMPARE(host.search->popup()->rows().size(), 2); // the player "paul.mail@club.fr JUNIOR", the user
        QCOMPARE(host.search->popup()->options().last().kind, AdminSearchResultKind::user);
        QTest::mouseClick(host.search->popup()->rows().last(), Qt::LeftButton);
        // The query is the proposal's label. Enter on the full e-mail would have passed the typed
        // text instead.
        QCOMPARE(host.userQueries, QStringList{"paul.mail"});
        QVERIFY(host.field->text().isEmpty());
        QVERIFY(!host.search->isPopupVisible());

        // A player proposal opens the profile.
        host.field->setFocus();
        host.type(QStringLiteral("dupontel"));
        QVERIFY(host.search->isPopupVisible());
        QTest::mouseClick(host.search->popup()->rows().first(), Qt::LeftButton);
        QCOMPARE(host.openedPlayers, QStringList{"21"});
    }

    void keyboardFollowsTheProposals()
    {
        SearchHost host;
        host.search->setPlayers(manyPlayers());
        host.search->setUsers(manyUsers());
        // Asks the search for its list on each call, so no pointer is held from before the list
        // existed.
        auto highlighted = [&] { return host.search->popup()->highlighted(); };

        // "paul" proposes two players ("Paul MAIL", "paul.mail@club.fr JUNIOR") and one user.
        host.type(QStringLiteral("paul"));
        QVERIFY(host.search->isPopupVisible());
        QCOMPARE(host.search->popup()->rows().size(), 3);
        // -1 stands for no highlighted row, the state in which Enter applies the search's own
        // rules.
        QCOMPARE(highlighted(), -1);

        // Down walks the rows and stops on the last; Up walks back and leaves the list.
        for (int expected : {0, 1, 2, 2}) {
            QTest::keyClick(host.field, Qt::Key_Down);
            QCOMPARE(highlighted(), expected);
        }
        for (int expected : {1, 0, -1, -1}) {
            QTest::keyClick(host.field, Qt::Key_Up);
            QCOMPARE(highlighted(), expected);
        }
        QCOMPARE(host.field->text(), QStringLiteral("paul")); // the keys never edit the text

        // Typing builds a new list with nothing highlighted.
        QTest::keyClick(host.field, Qt::Key_Down);
        // Sent directly and not through type(), which would clear the field first: the text grows
        // from "paul" to "paul.mail@", leaving one player and one user.
        QTest::keyClicks(host.field, QStringLiteral(".mail@"));
        QCOMPARE(highlighted(), -1);

        // Enter opens the highlighted proposal: here the user, filtered on its label.
        QTest::keyClick(host.field, Qt::Key_Down);
        // The first Down highlights the player in row 0, the second the user in row 1.
        QTest::keyClick(host.field, Qt::Key_Down);
        // The option is read through a pointer, so a row has to be highlighted at this point.
        QCOMPARE(host.search->popup()->highlightedOption()->kind, AdminSearchResultKind::user);
        QTest::keyClick(host.field, Qt::Key_Return);
        QCOMPARE(host.userQueries, QStringList{"paul.mail"});
        QVERIFY(host.openedPlayers.isEmpty());
        QVERIFY(!host.search->isPopupVisible());

        // A highlighted player with the numeric keypad's Enter.
        host.field->setFocus();
        // Proposes Jean DUPONT and Jean DUPONTEL in that order, so two Downs reach 21. Enter
        // without a highlight would have opened 20, the exact name.
        host.type(QStringLiteral("dupont"));
        QTest::keyClick(host.field, Qt::Key_Down);
        QTest::keyClick(host.field, Qt::Key_Down);
        QTest::keyClick(host.field, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(host.openedPlayers, QStringList{"21"});

        // Without a highlighted row Enter keeps the search's rules: the exact name wins.
        host.field->setFocus();
        host.type(QStringLiteral("jean dupont"));
        QVERIFY(host.search->isPopupVisible());
        QTest::keyClick(host.field, Qt::Key_Return);
        QCOMPARE(host.openedPlayers, (QStringList{"21", "20"}));

        // Escape closes the list and keeps the text and the focus.
        host.field->setFocus();
        host.type(QStringLiteral("alice"));
        QTest::keyClick(host.field, Qt::Key_Down);
        QTest::keyClick(host.field, Qt::Key_Escape);
        QVERIFY(!host.search->isPopupVisible());
        QCOMPARE(host.field->text(), QStringLiteral("alice"));
        QVERIFY(host.field->hasFocus());
        // Still the one query from before: a row was highlighted when Escape was pressed, and it
        // was not opened.
        QCOMPARE(host.userQueries.size(), 1);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAdminSearch)
#include "tst_admin_search.moc"
