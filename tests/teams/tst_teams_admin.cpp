/*
 * Checks the team administration at two levels. The rules for ordering, badges, labels, bookings,
 * paging and form values are called directly on hand-made entries, while the screen itself is
 * driven by clicks and typed text against a local backend. A screen case creates its SimFixture
 * first, so that the settings point at the server before the content is built and starts its first
 * load. It then acts, waits for the dialogs to close or for the count of completed loads to rise,
 * and compares what is shown with the requests the server received. The clock is pinned because
 * ground statuses depend on the current time.
 */
#include "core/clock.h"
#include "pages/teams/admin_team_dialogs.h"
#include "pages/teams/admin_teams_content.h"
#include "pages/teams/teams_admin_page.h"
#include "pages/teams/teams_data.h"
#include "services/net/response_cache.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "ui/chip_row.h"
#include "ui/confirm_dialog.h"
#include "ui/metric_tile.h"
#include "ui/navigator.h"
#include "ui/overlay_dialog.h"
#include "ui/paged_table_card.h"
#include "ui/pager.h"
#include "ui/pill.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"
#include "ui/toggle_switch.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using clubsim::Json;
using namespace detail;

namespace {

// Prefix shared by the fault paths, the counted paths and the expected request paths: "/users"
// becomes "/wp-json/club/v1/users".
const std::string kApi = "/wp-json/club/v1";
// Wednesday 9 September 2026, 15:00, Paris time.
const QDateTime kNow(QDate(2026, 9, 9), QTime(15, 0), Qt::LocalTime);

// Builds a team the way the backend stores it: the link flag is the number 1 or 0 and not a
// boolean, and a team without a match-data id carries an empty string.
Json team(int id, const std::string& name, const std::string& category, bool linked = false,
          const std::string& scorencoId = "")
{
    return Json{{"id", id},
                {"name", name},
                {"category", category},
                {"is_scorenco", linked ? 1 : 0},
                {"scorenco_team_id", scorencoId}};
}

// Builds a training booking. Its id is the place, date and time joined, so two bookings of one
// ground at the same moment would share an id. The team id is text here, whereas team() stores a
// number.
Json training(const std::string& teamId, const std::string& place, const std::string& date,
              const std::string& time, const std::string& competition = "")
{
    return Json{{"id", place + date + time},       {"team_id", teamId},          {"type", "training"},
                {"training_location", place},      {"training_date", date},      {"training_time", time},
                {"competition_title", competition}};
}

// Twelve teams in eight categories, two coaches, four players and the trainings of three grounds.
Json clubSeed()
{
    // Ids follow the order of the names, from 1 for U7 to 8 for Feminines. The case that creates a
    // category relies on this when it expects the new one under id 9.
    Json categories = Json::array();
    int id = 1;
    for (const char* name : {"U7", "U9", "U11", "U13", "U15", "U18", "Senior", "Feminines"}) {
        categories.push_back(Json{{"id", id++}, {"name", name}});
    }
    // The edit and delete cases expect these ids in their request paths: 11 for Senior B and 12
    // for Feminines. U13 A is the one linked team, and its 41005 is what its subtitle must show.
    Json teams = Json::array({team(1, "U7", "U7"), team(2, "U9 A", "U9"), team(3, "U9 B", "U9"),
                              team(4, "U11 A", "U11"), team(5, "U11 B", "U11"),
                              team(6, "U13 A", "U13", true, "41005"), team(7, "U13 B", "U13"),
                              team(8, "U15", "U15"), team(9, "U18", "U18"), team(10, "Senior A", "Senior"),
                              team(11, "Senior B", "Senior"), team(12, "Feminines", "Feminines")});
    // One coach is attached to a team by id (10, Senior A), the other to the category U11 and with
    // the role written "Coach", so the screen meets both ways of matching and a role in another
    // case. The third user is no coach, hence the 2 expected on the coaches tile.
    Json users = Json::array(
        {Json{{"id", 1}, {"display_name", "jean dupont"}, {"roles", Json::array({"coach"})},
              {"coach_team_ids", Json::array({"10"})}},
         Json{{"id", 2}, {"display_name", "marie curie"}, {"roles", Json::array({"Coach", "parent"})},
              {"coach_categories", Json::array({"U11"})}},
         Json{{"id", 3}, {"display_name", "admin"}, {"roles", Json::array({"admin"})}}});
    // Just their number is read back, as the 4 of the players tile.
    Json players = Json::array();
    for (int i = 1; i <= 4; ++i) {
        players.push_back(Json{{"id", i}, {"first_name", "P" + std::to_string(i)}, {"last_name", "Nom"}});
    }
    // Seen from 9 September at 15:00, these give one ground of each status: Stade Municipal is
    // booked today, Gymnase Jean Moulin is free until Friday the 11th, and Terrain Annexe has only
    // a booking in the past. The title of the second one becomes the subtitle of team 8, U15.
    Json events = Json::array({training("10", "Stade Municipal", "2026-09-09", "18h30"),
                               training("8", "Gymnase Jean Moulin", "2026-09-11", "18:30", "Championnat U15"),
                               training("2", "Terrain Annexe", "2026-09-01", "10:00")});
    return Json{{"custom_categories", categories},
                {"custom_teams", teams},
                {"users", users},
                {"players", players},
                {"events", events}};
}

// A window of the desktop's size holding the screen inline.
struct Screen {
    // The layout gives the content to this window as a child, so both are destroyed together and
    // `content` must not be used once the Screen is gone.
    QWidget window;
    AdminTeamsContent* content = nullptr;

    // Returns after the window is exposed and the opening load is complete. That load counts as
    // the first, so the reload caused by a case's first change is number 2.
    explicit Screen(QSize size = QSize(1280, 720))
    {
        window.resize(size);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(24, 24, 24, 24);
        content = new AdminTeamsContent(false);
        layout->addWidget(content);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(content->completedLoads() >= 1);
    }

    // Waits for the load started by the last action.
    void waitLoaded(int loads)
    {
        // `loads` is the total since the screen was built, not the number still to come. The count
        // alone could be reached while a further load is already running, so isLoading() must be
        // false as well.
        QTRY_VERIFY(content->completedLoads() >= loads && !content->isLoading());
        // New rows and chips show on the next turn of the event loop: let it run, so that a
        // dialog opened now blurs the full page behind it.
        QCoreApplication::processEvents();
    }

    // Names of the rows on the current page, in order, read from the content's view and not from
    // the table's widgets. Checks of what the table really holds go through rowCount() and the
    // footer text.
    QStringList pageNames() const
    {
        QStringList names;
        for (const TeamRow& row : content->view().pageRows()) {
            names.append(row.name);
        }
        return names;
    }
};

// The open card of kind T over `window` (inside an overlay), or null after a wait.
template <typename T>
T* openCard(QWidget& window)
{
    // Asked again on each turn of the event loop until a card turns up. Overlays that are
    // finished, or that have no card, are passed over, so a dialog on its way out is not mistaken
    // for the next one. The inner loop does not stop at a match: with several cards of kind T, the
    // last in the list is returned.
    T* found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (OverlayDialog* overlay : OverlayDialog::openOverlays(&window)) {
            if (overlay->isFinished() || overlay->card() == nullptr) {
                continue;
            }
            // The cast comes first because findChild() looks at descendants alone and would miss a
            // card that is itself a T.
            if (auto* card = qobject_cast<T*>(overlay->card())) {
                found = card;
            } else if (auto* inner = overlay->card()->findChild<T*>()) {
                found = inner;
            }
        }
        return found != nullptr;
    });
    return found;
}

// Waits until no unfinished overlay is left over `window`; false when one is still open at the end
// of the wait. isFinished() is tested rather than an empty list, so an overlay that is merely
// going away does not count. After a submit, true means that the form was accepted, since a
// refused form stays open.
bool noOverlay(QWidget& window)
{
    return QTest::qWaitFor([&] {
        for (OverlayDialog* overlay : OverlayDialog::openOverlays(&window)) {
            if (!overlay->isFinished()) {
                return false;
            }
        }
        return true;
    });
}

// Replaces the text the way a user does, so the field sees real key events, which setText() would
// not send. The first key overwrites the selection; an empty `text` sends no key and leaves the
// old text in place.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Takes a picture for a look at the screen. It is not compared with a reference, but a file that
// cannot be written fails the case.
void saveGrab(QWidget& window, const QString& name)
{
    // Rows shown later and layouts nested in scroll areas settle over a few passes of posted events.
    for (int pass = 0; pass < 8; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    const QString dir = qEnvironmentVariableIsSet("ZELK_GRAB_DIR") ? qEnvironmentVariable("ZELK_GRAB_DIR")
                                                                    : QDir::tempPath();
    QVERIFY(window.grab().save(QDir(dir).filePath(name)));
}

// Counts what the server has received up to now. A check for zero therefore comes after a short
// wait, which gives a request sent by mistake the time to arrive.
size_t countRequests(SimFixture& sim, const char* method, const std::string& path)
{
    return sim->countRequests(method, kApi + path);
}

} // namespace

// A slot ending in _data fills the table of the slot with the same name, which then runs once per
// row. Screen cases share neither server nor window; what does outlive a case, the clock and the
// snack bar texts, is handled in init() and cleanup().
class TestTeamsAdmin : public QObject {
    Q_OBJECT

private slots:
    // Once is enough, as the look is set on the application and not on one window.
    void initTestCase() { useProgramLook(); }
    void init()
    {
        // Has to be in place before a Screen is built, because its first load already works out
        // the ground statuses from the current time.
        Clock::setNowProvider([] { return kNow; });
        // The shown texts are kept for the whole process: an "Erreur API." left by one case would
        // at once satisfy the wait of the next.
        SnackBarHost::clearShownTexts();
    }
    void cleanup()
    {
        // The case's own window and server are already destroyed here. The turn of the event loop
        // that follows also carries out deletions they left pending, so they do not spill into the
        // next case.
        Clock::resetNowProvider();
        QTest::qWait(0);
    }

    // ---- Rules ----

    void teamNameOrder_data()
    {
        // `order` is the exact result expected, not just a sign: -1 when a comes first, 0 for a
        // tie.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("numbers as numbers") << "Senior 2" << "Senior 10" << -1;
        // U13 comes before U9: a word mixing letters and digits is compared as text, where "1"
        // precedes "9". A number standing alone, as in "Senior 10", is compared by its value.
        QTest::newRow("letters and digits as text") << "U13" << "U9" << -1;
        QTest::newRow("shorter first") << "Senior" << "Senior A" << -1;
        QTest::newRow("punctuation and case") << "senior-a" << "Senior A" << 0;
        // The accented letter acts as a separator, just like a blank, so both names fall into the
        // pieces "F" and "minines" and tie.
        QTest::newRow("accent separates") << QStringLiteral("F\u00e9minines") << "F minines" << 0;
        QTest::newRow("leading zeros") << "Equipe 007" << "Equipe 7" << 0;
        QTest::newRow("number before word") << "Equipe 3" << "Equipe a" << -1;
        QTest::newRow("blanks") << "  U11 A " << "U11 A" << 0;
    }
    void teamNameOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(compareTeamNames(a, b), order);
        // Swapping the names must flip the result and leave a tie a tie; a sort needs this to give
        // a stable list.
        QCOMPARE(compareTeamNames(b, a), -order);
    }

    void teamsListedInNaturalOrder()
    {
        // The names go in unsorted and must come out in the order of compareTeamNames(): Senior 2
        // before Senior 10 by value, U13 before U9 as text. The other sources are empty, which
        // must not keep the rows from being built.
        CustomTeamsResponse teams;
        int id = 1;
        for (const char* name : {"Senior 10", "Senior 2", "U9", "U13", "Senior"}) {
            teams.teams.append(CustomTeamEntry{QString::number(id++), QString::fromLatin1(name), {}, false, {}});
        }
        const TeamsData data = buildTeamsData(teams, {}, {}, {}, {}, kNow);
        QStringList names;
        for (const TeamRow& row : data.rows) {
            names.append(row.name);
        }
        QCOMPARE(names, QStringList({"Senior", "Senior 2", "Senior 10", "U13", "U9"}));
    }

    void badges_data()
    {
        // Label and colours are decided separately: "U15 Elite" takes its letter E from the last
        // word, yet keeps the rose background of "U15".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        const QColor red(0xFF, 0xDA, 0xD9), redText(0x92, 0x00, 0x1F);
        const QColor grey(0xE2, 0xE2, 0xE5), greyText(0x45, 0x47, 0x49);
        const QColor slate(0xE0, 0xE3, 0xE8), slateText(0x43, 0x47, 0x4B);
        const QColor rose(0xF4, 0xD7, 0xDB), other(0xE7, 0xE8, 0xE9), navy(0x24, 0x2A, 0x40);
        QTest::newRow("senior a") << "Senior A" << "A" << red << redText;
        QTest::newRow("ends with a") << "U11 a" << "A" << red << redText;
        QTest::newRow("senior b") << "Senior B" << "B" << grey << greyText;
        QTest::newRow("women") << "Feminines" << "F" << slate << slateText;
        QTest::newRow("u15") << "U15" << "U" << rose << navy;
        QTest::newRow("u15 named") << "U15 Elite" << "E" << rose << navy;
        QTest::newRow("number") << "Equipe 2" << "2" << other << navy;
        // A number is cut to its first two digits, so 123 gives 12.
        QTest::newRow("long number") << "Equipe 123" << "12" << other << navy;
        QTest::newRow("word") << "Veterans" << "V" << other << navy;
        // The last word holds no letter or digit to show, so the label comes from the rest of the
        // name: C for Club.
        QTest::newRow("no letter in last word") << "Club ***" << "C" << other << navy;
        // A last word of two letters is shown whole and in capitals, while a longer one such as
        // Elite gives its first letter.
        QTest::newRow("two characters") << "Loisirs ab" << "AB" << other << navy;
        QTest::newRow("empty") << "" << "?" << other << navy;
    }
    void badges()
    {
        QFETCH(QString, name);
        // QTEST compares with the column named by its second argument in the current row, so the
        // expected values need no QFETCH.
        QTEST(badgeLabel(name), "label");
        QTEST(badgeBackground(name), "background");
        QTEST(badgeForeground(name), "text");
    }

    void coachNameFormat_data()
    {
        // The number of words decides the format. Two words are taken as first and last name, and
        // the last goes in capitals: "Jean DUPONT". One word is capitalised and the rest lowered.
        // With three, the first letters are raised, a hyphen does not start a new word, DELTA
        // stays in capitals and the double blank becomes one.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("several words") << "alpha-beta  gamma DELTA" << "Alpha-beta Gamma DELTA";
        QTest::newRow("one word") << "jEAN" << "Jean";
        QTest::newRow("two words") << " jean dupont " << "Jean DUPONT";
        QTest::newRow("blank") << "   " << "";
    }
    void coachNameFormat()
    {
        QFETCH(QString, name);
        QTEST(formatCoachName(name), "formatted");
    }

    void coachLabel_data()
    {
        QTest::addColumn<QList<UserEntry>>("users");
        QTest::addColumn<QString>("label");
        // Makes a coach unless other roles are given; the two lists are the team ids, then the
        // categories. The rows below are resolved against one team: id 7, category U13, match-data
        // id 555.
        const auto coach = [](const QString& name, QStringList teamIds, QStringList categories,
                              QStringList roles = {QStringLiteral("coach")}) {
            UserEntry user;
            user.displayName = name;
            user.roles = roles;
            user.coachTeamIds = teamIds;
            user.coachCategories = categories;
            return user;
        };
        QTest::newRow("nobody") << QList<UserEntry>{} << "Non attribue";
        QTest::newRow("by team id") << QList<UserEntry>{coach("jean dupont", {" 7 "}, {})} << "Jean DUPONT";
        QTest::newRow("by match-data id") << QList<UserEntry>{coach("jean", {"555"}, {})} << "Jean";
        QTest::newRow("by category") << QList<UserEntry>{coach("ana", {}, {" U13 "})} << "Ana";
        // A category counts for a coach without team ids. This one has team 8, which is not the
        // team asked about, so the matching U13 is not used.
        QTest::newRow("other teams win over the category")
            << QList<UserEntry>{coach("ana", {"8"}, {"U13"})} << "Non attribue";
        QTest::newRow("role in capitals") << QList<UserEntry>{coach("ana", {"7"}, {}, {"Coach"})} << "Ana";
        QTest::newRow("not a coach") << QList<UserEntry>{coach("ana", {"7"}, {}, {"player"})} << "Non attribue";
        // The coach matches but the name is blank, so a general text takes its place; "Non
        // attribue" would wrongly say that there is no coach.
        QTest::newRow("no name") << QList<UserEntry>{coach("  ", {"7"}, {})} << "Coach assigne";
        // The first match gives the name and the others are only counted: two match by team id and
        // one by category, hence +2.
        QTest::newRow("three coaches")
            << QList<UserEntry>{coach("alpha beta", {"7"}, {}), coach("b", {"7"}, {}), coach("c", {}, {"U13"})}
            << "Alpha BETA +2";
        // The first match has no name to show, so the label falls back to the number of coaches,
        // even though the second one is named.
        QTest::newRow("several without a name")
            << QList<UserEntry>{coach("", {"7"}, {}), coach("b", {"7"}, {})} << "2 coachs";
    }
    void coachLabel()
    {
        QFETCH(QList<UserEntry>, users);
        // The blanks around 555 are deliberate: ids are compared trimmed, both here and in the " 7
        // " of a coach's list.
        const CustomTeamEntry team{QStringLiteral("7"), QStringLiteral("U13 B"), QStringLiteral("U13"), true,
                                   QStringLiteral(" 555 ")};
        QTEST(resolveCoachName(team, users), "label");
    }

    void subtitles()
    {
        const auto event = [](const QString& teamId, const QString& title) {
            EventEntry e;
            e.teamId = teamId;
            e.competitionTitle = title;
            return e;
        };
        // The order matters: for team 3 the blank title comes before " Coupe ", so the search has
        // to go on past it. The first event names no team and must not be matched with a team
        // whose match-data id is empty.
        const QList<EventEntry> events{event("", "Sans equipe"), event("3", "  "), event(" 3 ", " Coupe "),
                                       event("900", "Championnat")};
        const CustomTeamEntry linked{"1", "A", "", true, " 123 "};
        QCOMPARE(resolveTeamSubtitle(linked, events), QStringLiteral("Score n Co - ID 123"));
        // Linked, but with a blank id, so there is no number to show and the subtitle comes from
        // the events, as for a team without a link. The team id " 3 " of the event matches after
        // trimming.
        const CustomTeamEntry linkedWithoutId{"3", "B", "", true, "  "};
        QCOMPARE(resolveTeamSubtitle(linkedWithoutId, events), QStringLiteral("Coupe"));
        // An event may name a team by its match-data id instead of its own id, and this counts
        // even when the team is not marked as linked.
        const CustomTeamEntry byMatchDataId{"4", "C", "", false, "900"};
        QCOMPARE(resolveTeamSubtitle(byMatchDataId, events), QStringLiteral("Championnat"));
        // With no link and no event of its own, the fixed text is left. The empty match-data id
        // must not pick up "Sans equipe".
        const CustomTeamEntry plain{"5", "D", "", false, ""};
        QCOMPARE(resolveTeamSubtitle(plain, events), QStringLiteral("Equipe club"));
    }

    void bookingTimes_data()
    {
        // An invalid `reading` stands for "no value expected".
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QDateTime>("reading");
        const QDate day(2026, 9, 11);
        const auto at = [&day](int h, int m) { return QDateTime(day, QTime(h, m), Qt::LocalTime); };
        QTest::newRow("18h30") << "2026-09-11" << "18h30" << at(18, 30);
        QTest::newRow("18H30") << "2026-09-11" << "18H30" << at(18, 30);
        QTest::newRow("18:30") << "2026-09-11" << "18:30" << at(18, 30);
        QTest::newRow("9:05") << "2026-09-11" << "9:05" << at(9, 5);
        // A dot is not accepted between hours and minutes. A time that cannot be read does not
        // drop the booking: it falls at midnight of its day, as with an empty time.
        QTest::newRow("18.30") << "2026-09-11" << "18.30" << at(0, 0);
        QTest::newRow("empty time") << "2026-09-11" << "" << at(0, 0);
        // The first time in the text is the one kept, so a range gives its start, 18:30, and not
        // its end.
        QTest::newRow("text around") << " 2026-09-11 " << "de 18h30 a 20h" << at(18, 30);
        // The date may carry a time of its own; 08:00 is ignored in favour of the separate time.
        QTest::newRow("date-time") << "2026-09-11T08:00:00" << "20:15" << at(20, 15);
        // Hours beyond the day run over: 25:00 on the 11th is 01:00 on the 12th.
        QTest::newRow("hour past midnight") << "2026-09-11" << "25:00" << QDateTime(day.addDays(1), QTime(1, 0));
        // From here on it is the date that fails. Unlike an unreadable time, it leaves nothing to
        // place the booking by, so there is no result at all.
        QTest::newRow("unreadable date") << "11/09/2026" << "18:30" << QDateTime();
        QTest::newRow("impossible date") << "2026-02-30" << "18:30" << QDateTime();
        QTest::newRow("empty date") << "" << "18:30" << QDateTime();
    }
    void bookingTimes()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QDateTime, reading);
        const auto parsed = parseBookingDateTime(date, time);
        // Whether there is a value is settled first, so the optional is read only when it holds
        // one.
        QCOMPARE(parsed.has_value(), reading.isValid());
        if (parsed) {
            QCOMPARE(*parsed, reading);
        }
    }

    void groundStatuses_data()
    {
        QTest::addColumn<QList<EventEntry>>("events");
        QTest::addColumn<QStringList>("expected"); // name|label per ground
        QTest::addColumn<QList<QColor>>("colors");
        // Fills the four fields the ground statuses are worked out from; the type is the training
        // type that clubSeed() uses too.
        const auto booking = [](const QString& place, const QString& date, const QString& time) {
            EventEntry e;
            e.type = QStringLiteral("training");
            e.trainingLocation = place;
            e.date = date;
            e.trainingTime = time;
            return e;
        };
        // Red marks a ground booked today, green one that is free until a later day, grey one
        // without a booking to come.
        const QColor red(0xAA, 0x17, 0x2C), grey(0x63, 0x64, 0x67), green(0x21, 0xA5, 0x5A);
        QTest::newRow("today an hour ago")
            << QList<EventEntry>{booking("Stade", "2026-09-09", "14:00")} << QStringList{"Stade|Reserve aujourd hui"}
            << QList<QColor>{red};
        // With the clock at 15:00, today's booking of 12:00 is over, so it no longer makes the
        // ground booked today and Friday's becomes the next one.
        QTest::newRow("today three hours ago, then Friday")
            << QList<EventEntry>{booking("Stade", "2026-09-11", "18:30"), booking("Stade", "2026-09-09", "12:00")}
            << QStringList{"Stade|Libre jusqu au Ven 18:30"} << QList<QColor>{green};
        // One minute past the limit: a booking holds its ground for two hours after its start, so
        // 12:59 is over at 15:00.
        QTest::newRow("only old bookings")
            << QList<EventEntry>{booking("Stade", "2026-09-09", "12:59"), booking("Stade", "2026-09-01", "18:00")}
            << QStringList{"Stade|Aucune reservation a venir"} << QList<QColor>{grey};
        // The limit itself still counts: 13:00 plus two hours is exactly now.
        QTest::newRow("just two hours ago")
            << QList<EventEntry>{booking("Stade", "2026-09-09", "13:00")} << QStringList{"Stade|Reserve aujourd hui"}
            << QList<QColor>{red};
        QTest::newRow("later today") << QList<EventEntry>{booking("Stade", "2026-09-09", "21:00")}
                                     << QStringList{"Stade|Reserve aujourd hui"} << QList<QColor>{red};
        // The time is written anew from the parsed value, which turns 9:05 into 09:05, and the
        // blanks around the place are dropped.
        QTest::newRow("tomorrow morning") << QList<EventEntry>{booking(" Stade ", "2026-09-10", "9:05")}
                                          << QStringList{"Stade|Libre jusqu au Jeu 09:05"} << QList<QColor>{green};
        // Names sort with capitals before small letters: A, C, D, b, e. Three grounds are kept, so
        // b is left out although it would come second in a dictionary.
        QTest::newRow("first three by name")
            << QList<EventEntry>{booking("e", "2026-09-14", "10:00"), booking("D", "2026-09-14", "10:00"),
                                 booking("b", "2026-09-14", "10:00"), booking("C", "2026-09-14", "10:00"),
                                 booking("A", "2026-09-13", "10:00")}
            << QStringList{"A|Libre jusqu au Dim 10:00", "C|Libre jusqu au Lun 10:00", "D|Libre jusqu au Lun 10:00"}
            << QList<QColor>{green, green, green};
        // None of these makes a ground. A place whose one booking has no readable date is not
        // listed at all, unlike a place whose bookings are past, which is listed in grey.
        QTest::newRow("no place, no date, unreadable date")
            << QList<EventEntry>{booking("", "2026-09-10", "10:00"), booking("Stade", "", "10:00"),
                                 booking("Gymnase", "demain", "10:00")}
            << QStringList{} << QList<QColor>{};
    }
    void groundStatuses()
    {
        QFETCH(QList<EventEntry>, events);
        QFETCH(QStringList, expected);
        QFETCH(QList<QColor>, colors);
        // The time is passed in, so this case does not depend on the clock set in init().
        const QList<GroundStatusEntry> grounds = buildGroundStatuses(events, kNow);
        QStringList shown;
        QList<QColor> shownColors;
        for (const GroundStatusEntry& ground : grounds) {
            // Name and label are joined so that one comparison covers the number of grounds, their
            // order and their texts.
            shown.append(ground.name + QLatin1Char('|') + ground.label);
            shownColors.append(ground.color);
        }
        QCOMPARE(shown, expected);
        QCOMPARE(shownColors, colors);
    }

    void categoriesAndChips()
    {
        CustomCategoriesResponse stored;
        // Blanks around a name, an empty name and a name stored twice, each of which the chips
        // have to cope with.
        stored.categories = {{"1", " senior "}, {"2", "U11"}, {"3", ""}, {"4", "U11"}};
        CustomTeamsResponse teams;
        teams.teams = {{"10", "Senior A", " Senior ", false, {}}, {"11", "Loisirs", "Loisirs", false, {}},
                       {"12", "Sans", "  ", false, {}}};
        const TeamsData data = buildTeamsData(teams, stored, {}, {}, {}, kNow);
        // The chips join the stored categories with those the teams carry, trimmed and without
        // empty names. Case separates names, so "senior" and "Senior" are two chips, but it does
        // not govern the order: otherwise "senior" would come after U11.
        QCOMPARE(data.categories, QStringList({"Toutes", "Loisirs", "senior", "Senior", "U11"}));
        // U11 is stored under ids 2 and 4; the later one wins.
        QCOMPARE(data.categoryId(QStringLiteral("U11")), std::optional<QString>(QStringLiteral("4")));
        QCOMPARE(data.categoryId(QStringLiteral("senior")), std::optional<QString>(QStringLiteral("1")));
        // "Senior" comes from a team alone and has no stored id. The lookup respects case, so it
        // must not answer with the id of "senior".
        QVERIFY(!data.categoryId(QStringLiteral("Senior")));
        // The team with a blank category gets no chip but is still counted.
        QCOMPARE(data.teamCount, 3);
    }

    void filteringAndPaging()
    {
        // No data: one chip, nothing shown, one page.
        TeamsView view = viewTeams(nullptr, QStringLiteral("U11"), 3);
        // Without data, neither the category nor the page asked for can be honoured; both fall
        // back to their first value.
        QCOMPARE(view.categories, QStringList{kAllCategories});
        QCOMPARE(view.selectedCategory, kAllCategories);
        QCOMPARE(paging::rangeText(view.page, QStringLiteral("equipes")),
                 QStringLiteral("Affichage de 0 a 0 sur 0 equipes"));
        QCOMPARE(view.page.pageCount, 1);

        // Two rows in A and ten in B. With five rows to a page, the twelve make pages 0, 1 and 2,
        // and the last holds rows 11 and 12.
        TeamsData data;
        data.categories = {kAllCategories, QStringLiteral("A"), QStringLiteral("B")};
        for (int i = 0; i < 12; ++i) {
            data.rows.append(TeamRow{QString::number(i), QStringLiteral("T%1").arg(i),
                                     i < 2 ? QStringLiteral("A") : QStringLiteral("B"), false, {}, {}, {}});
        }
        view = viewTeams(&data, kAllCategories, 2);
        QCOMPARE(view.page.pageCount, 3);
        QCOMPARE(paging::rangeText(view.page, QStringLiteral("equipes")),
                 QStringLiteral("Affichage de 11 a 12 sur 12 equipes"));
        view = viewTeams(&data, QStringLiteral("A"), 0);
        QCOMPARE(view.visibleRows.size(), 2);
        QCOMPARE(view.page.pageCount, 1);
        // A page beyond the last shows the last.
        data.rows = data.rows.mid(0, 7);
        // Seven rows leave two pages, so page 2 is brought down to 1, which starts at row 6.
        view = viewTeams(&data, kAllCategories, 2);
        QCOMPARE(view.page.pageIndex, 1);
        QCOMPARE(paging::rangeText(view.page, QStringLiteral("equipes")),
                 QStringLiteral("Affichage de 6 a 7 sur 7 equipes"));
        // A category that is gone shows every team from the first page.
        view = viewTeams(&data, QStringLiteral("C"), 1);
        // Page 1 does exist for the seven rows, so the 0 below shows that the page is reset and
        // not merely limited.
        QCOMPARE(view.selectedCategory, kAllCategories);
        QCOMPARE(view.page.pageIndex, 0);
    }

    void formValues()
    {
        // "Toutes" is a filter and not something a team can belong to, so it is left out of the
        // choices. Senior is preferred when present, even if it is not listed first; otherwise the
        // first category is selected.
        TeamFormValues values = createTeamFormValues({kAllCategories, "Senior", "U11"});
        QCOMPARE(values.selectedCategory, QStringLiteral("Senior"));
        values = createTeamFormValues({kAllCategories, "U11", "U13"});
        QCOMPARE(values.selectedCategory, QStringLiteral("U11"));
        QVERIFY(createTeamFormValues({kAllCategories}).categoryOptions.isEmpty());

        // A team without a category is shown through an extra last choice: its text is kNoCategory
        // and its value the empty string, which is also what gets selected.
        const TeamRow noCategory{"5", "Loisirs", "", true, "77", {}, {}};
        values = editTeamFormValues(noCategory, {kAllCategories, "U11"});
        QCOMPARE(values.categoryOptions.last(), (std::pair<QString, QString>(kNoCategory, QString())));
        QCOMPARE(values.selectedCategory, QString());
        QVERIFY(values.isScorenco);
        QCOMPARE(values.scorencoTeamId, QStringLiteral("77"));
        // "Ancienne" is not among the choices and cannot be selected, so the first category takes
        // its place.
        const TeamRow unknown{"6", "X", "Ancienne", false, {}, {}, {}};
        QCOMPARE(editTeamFormValues(unknown, {kAllCategories, "U11", "U13"}).selectedCategory, QStringLiteral("U11"));
    }

    // ---- The screen over the local backend ----

    void sectionWithTwelveTeams()
    {
        // Order of declaration matters in the screen cases: the content starts loading while
        // Screen is built, so the server must already be up. Destruction runs the other way, and
        // the window is gone before the server stops.
        SimFixture sim(clubSeed());
        Screen screen;
        AdminTeamsContent* content = screen.content;
        // U7 and U9 come last because categories, like team names, sort as text and not by age.
        QCOMPARE(content->chips()->labels(),
                 QStringList({"Toutes", "Feminines", "Senior", "U11", "U13", "U15", "U18", "U7", "U9"}));
        QCOMPARE(content->chips()->selected(), QStringLiteral("Toutes"));
        QCOMPARE(content->counterPill()->text(), QStringLiteral("12 EQUIPES"));
        QCOMPARE(content->breadcrumbLabel()->text(), QStringLiteral("Toutes les equipes"));
        QVERIFY(content->addButton()->isEnabled());
        // With "Toutes" selected there is no single category whose settings could be opened.
        QVERIFY(content->categoryButton()->isHidden());
        QCOMPARE(screen.pageNames(), QStringList({"Feminines", "Senior A", "Senior B", "U11 A", "U11 B"}));
        PagedTableCard* table = content->table();
        QCOMPARE(table->rowCount(), 5);
        QCOMPARE(table->footerLabel()->text(), QStringLiteral("Affichage de 1 a 5 sur 12 equipes"));
        QCOMPARE(table->pager()->pageCount(), 3);
        QVERIFY(!table->pager()->previousButton()->isEnabled());
        QVERIFY(table->pager()->nextButton()->isEnabled());

        const QList<TeamRow>& rows = content->data()->rows;
        // Looks among all twelve teams, not just the shown page. The name must be a seeded one,
        // since the result of the search is dereferenced at once.
        const auto row = [&rows](const QString& name) {
            return *std::find_if(rows.cbegin(), rows.cend(), [&name](const TeamRow& r) { return r.name == name; });
        };
        // Senior A is team 10, matched by the first coach's team id; U11 B is matched through the
        // second coach's category; U9 A has neither.
        QCOMPARE(row("Senior A").coachLabel, QStringLiteral("Jean DUPONT"));
        QCOMPARE(row("U11 B").coachLabel, QStringLiteral("Marie CURIE"));
        QCOMPARE(row("U9 A").coachLabel, QStringLiteral("Non attribue"));
        QCOMPARE(row("U13 A").subtitle, QStringLiteral("Score n Co - ID 41005"));
        QCOMPARE(row("U15").subtitle, QStringLiteral("Championnat U15"));
        QCOMPARE(content->playersTile()->value(), QStringLiteral("4"));
        QCOMPARE(content->teamsTile()->value(), QStringLiteral("12"));
        QCOMPARE(content->coachesTile()->value(), QStringLiteral("2"));
        QCOMPARE(content->playersTile()->captionLabel()->text(), QStringLiteral("LICENCIES ACTIFS"));
        QStringList grounds;
        for (auto* label : content->groundsCard()->findChildren<QLabel*>(QStringLiteral("groundStatus"))) {
            grounds.append(label->text());
        }
        // The grounds go by name: Gymnase Jean Moulin, Stade Municipal, Terrain Annexe.
        QCOMPARE(grounds, QStringList({"Libre jusqu au Ven 18:30", "Reserve aujourd hui", "Aucune reservation a venir"}));
        saveGrab(screen.window, QStringLiteral("teams-section.png"));
        // Narrower: the summary cards are stacked, and the table takes the width it has, its
        // actions and its pages in sight without sideways scrolling.
        screen.window.resize(960, 720);
        // The new width arrives first and the layouts inside follow with events of their own, so
        // the pending events are run before the scroll bar and the viewport are read.
        QTRY_VERIFY(table->width() <= 960);
        processPendingEvents();
        QVERIFY(!table->scrollArea()->horizontalScrollBar()->isVisible());
        QVERIFY(table->scrollArea()->widget()->width() <= table->scrollArea()->viewport()->width());
        // The tile's top is mapped to the parent of the grounds card, so both heights are in the
        // same coordinates. The card ending above the tile means that the two are stacked.
        QTRY_VERIFY(content->groundsCard()->geometry().bottom() < content->teamsTile()->mapTo(content->groundsCard()->parentWidget(), QPoint()).y());
        saveGrab(screen.window, QStringLiteral("teams-section-narrow.png"));
        screen.window.resize(1280, 720);

        // The last page, then a category of two teams shows its first page.
        QTest::mouseClick(table->pager()->pageButton(2), Qt::LeftButton);
        // Pages count from 0: button 2 is the third page, with rows 11 and 12.
        QCOMPARE(content->pageIndex(), 2);
        QCOMPARE(table->footerLabel()->text(), QStringLiteral("Affichage de 11 a 12 sur 12 equipes"));
        QVERIFY(!table->pager()->nextButton()->isEnabled());
        QCOMPARE(screen.pageNames(), QStringList({"U9 A", "U9 B"}));
        QTest::mouseClick(content->chips()->chip(QStringLiteral("U11")), Qt::LeftButton);
        // Page 2 does not exist among the two U11 teams; choosing a chip starts again from the
        // first page.
        QCOMPARE(content->pageIndex(), 0);
        QCOMPARE(content->counterPill()->text(), QStringLiteral("2 EQUIPES"));
        QCOMPARE(content->breadcrumbLabel()->text(), QStringLiteral("U11"));
        QCOMPARE(content->descriptionLabel()->text(), QStringLiteral("Vue de la categorie U11."));
        QVERIFY(content->categoryButton()->isVisible());
        QCOMPARE(table->footerLabel()->text(), QStringLiteral("Affichage de 1 a 2 sur 2 equipes"));
        // The tile describes the whole club, so it does not follow the filter as the pill and the
        // footer do.
        QCOMPARE(content->teamsTile()->value(), QStringLiteral("12"));
        QTest::mouseClick(content->chips()->chip(QStringLiteral("U7")), Qt::LeftButton);
        // The plural starts at two: one team reads "EQUIPE", and so does the zero of an empty
        // club.
        QCOMPARE(content->counterPill()->text(), QStringLiteral("1 EQUIPE"));
    }

    void emptyClubAndFailedReads()
    {
        SimFixture sim;
        // Set before the Screen exists, so that the opening load meets it. The load must still
        // complete with one read failed, or the Screen would wait in vain.
        sim->setFault("GET", kApi + "/users", clubsim::Fault{.status = 500});
        Screen screen;
        AdminTeamsContent* content = screen.content;
        QCOMPARE(content->chips()->labels(), QStringList{"Toutes"});
        QCOMPARE(content->counterPill()->text(), QStringLiteral("0 EQUIPE"));
        QCOMPARE(content->table()->emptyText(), QStringLiteral("Aucune equipe a afficher."));
        QCOMPARE(content->table()->footerLabel()->text(), QStringLiteral("Affichage de 0 a 0 sur 0 equipes"));
        QCOMPARE(content->table()->pager()->pageCount(), 1);
        QVERIFY(!content->table()->pager()->previousButton()->isEnabled());
        QVERIFY(!content->table()->pager()->nextButton()->isEnabled());
        QVERIFY(content->groundsCard()->findChild<QLabel*>(QStringLiteral("groundsEmptyText")) != nullptr);

        // No category: creating a team is refused before any dialog.
        QTest::mouseClick(content->addButton(), Qt::LeftButton);
        auto* chooser = openCard<AddChoiceDialog>(screen.window);
        QVERIFY(chooser != nullptr);
        QTest::mouseClick(chooser->teamTile(), Qt::LeftButton);
        // The chooser does open; it is the choice of a team that is turned down, with a message
        // and no form, because the form would have no category to offer.
        QTRY_VERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Ajoute d abord une categorie.")));
        QVERIFY(noOverlay(screen.window));

        // The teams read fails: the categories still show.
        sim->withStore([](Json& store) {
            // The store now has a category and a team, so an empty table can be explained by the
            // failed teams read alone and not by an empty club.
            store["custom_categories"] = Json::array({Json{{"id", 1}, {"name", "U11"}}});
            store["custom_teams"] = Json::array({team(1, "U11 A", "U11")});
        });
        sim->setFault("GET", kApi + "/custom-teams", clubsim::Fault{.status = 503});
        // Without this, the refresh could be answered from the cache and the fault would not be
        // met.
        ResponseCache::instance().clear();
        QTest::mouseClick(content->refreshButton(), Qt::LeftButton);
        screen.waitLoaded(2);
        QCOMPARE(content->chips()->labels(), QStringList({"Toutes", "U11"}));
        QCOMPARE(content->table()->emptyText(), QStringLiteral("Aucune equipe a afficher."));
    }

    // A read that fails is logged by the kind of its failure alone: neither a fragment of a
    // malformed answer nor the body of an error status reaches the log.
    void failedReadsAreLoggedWithoutTheAnswer()
    {
        SimFixture sim;
        // The status is a success but the JSON breaks off halfway, so the read fails in the
        // parser, whose own error text could quote the answer.
        sim->setFault("GET", kApi + "/users",
                      clubsim::Fault{.status = 200, .body = "{\"users\":[{\"email\":\"a@club.fr\",\"secret-fragment"});
        sim->setFault("GET", kApi + "/events", clubsim::Fault{.status = 500, .body = "secret-page"});
        // Has to come before the load: from here to the end of the case, a warning that contains
        // "secret" is a failure.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("secret")));
        // ignoreMessage() also demands its message: the case fails if it is not logged, so the
        // exact wording of both warnings is checked.
        QTest::ignoreMessage(QtWarningMsg, "teams administration: users read failed: unreadable answer");
        QTest::ignoreMessage(QtWarningMsg, "teams administration: events read failed: HTTP 500");
        Screen screen;
        QCOMPARE(screen.content->counterPill()->text(), QStringLiteral("0 EQUIPE"));
    }

    void createTeamThroughTheChooser()
    {
        SimFixture sim(clubSeed());
        Screen screen;
        AdminTeamsContent* content = screen.content;
        // The case leaves the first page on purpose, to see at the end that the reload keeps the
        // page.
        QTest::mouseClick(content->table()->pager()->pageButton(1), Qt::LeftButton);

        QTest::mouseClick(content->addButton(), Qt::LeftButton);
        auto* chooser = openCard<AddChoiceDialog>(screen.window);
        QVERIFY(chooser != nullptr);
        QCOMPARE(chooser->titleLabel()->text(), QStringLiteral("Ajouter"));
        QVERIFY(chooser->cancelButton() == nullptr);
        saveGrab(screen.window, QStringLiteral("teams-chooser.png"));
        QTest::mouseClick(chooser->teamTile(), Qt::LeftButton);

        auto* form = openCard<TeamFormDialog>(screen.window);
        QVERIFY(form != nullptr);
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Creer une equipe"));
        // Feminines is the first category of the list, yet Senior is preselected because it is
        // preferred when present.
        QCOMPARE(form->categoryField()->shownValue(), std::optional<QString>(QStringLiteral("Senior")));
        QCOMPARE(form->sourceLabel()->text(), QStringLiteral("Equipe creee"));
        QVERIFY(!form->scorencoField()->isVisible());
        // The field with the focus is outlined in red; the list too.
        form->nameField()->lineEdit()->setFocus();
        // Focus arrives through the event loop, so it is waited for before the outline is read.
        QTRY_VERIFY(form->nameField()->lineEdit()->hasFocus());
        QCOMPARE(form->nameField()->currentOutlineColor(), theme::clubRed);
        saveGrab(screen.window, QStringLiteral("teams-create-team-focused-1280x720.png"));
        form->categoryField()->comboBox()->setFocus();
        QTRY_VERIFY(form->categoryField()->comboBox()->hasFocus());
        QCOMPARE(form->categoryField()->currentOutlineColor(), theme::clubRed);
        // The focus has moved on to the list, and the name field is back to its resting colour.
        QCOMPARE(form->nameField()->currentOutlineColor(), QColor(0xDA, 0xDD, 0xE2));

        // A blank name and a missing identifier are refused without a request: the form stays
        // open, the missing field outlined in red, until something is typed in it.
        typeInto(form->nameField()->lineEdit(), QStringLiteral("   "));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(form->nameField()->hasError());
        QCOMPARE(form->nameField()->lineEdit()->text(), QStringLiteral("   "));
        // The same pointer shows that the form stayed open and was not built anew.
        QCOMPARE(openCard<TeamFormDialog>(screen.window), form);
        typeInto(form->nameField()->lineEdit(), QStringLiteral(" Senior C "));
        // Typing is what clears the error, before a further submit.
        QVERIFY(!form->nameField()->hasError());
        QTest::mouseClick(form->scorencoSwitch(), Qt::LeftButton);
        QVERIFY(form->scorencoField()->isVisible());
        QCOMPARE(form->sourceLabel()->text(), QStringLiteral("Equipe Score n Co"));
        // The title of the create form stays the same when the switch is turned; the title of the
        // edit form changes.
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Creer une equipe"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(form->scorencoField()->hasError());
        QVERIFY(!form->nameField()->hasError());
        typeInto(form->scorencoField()->lineEdit(), QStringLiteral("9001"));
        saveGrab(screen.window, QStringLiteral("teams-create-team.png"));
        // Two submits were refused so far. The wait gives a request sent by mistake time to
        // arrive, so that the zero below means something.
        QTest::qWait(20);
        QCOMPARE(countRequests(sim, "POST", "/custom-teams"), size_t(0));

        // The identifier typed while linked still travels once the switch is off.
        QTest::mouseClick(form->scorencoSwitch(), Qt::LeftButton);
        QVERIFY(!form->scorencoField()->isVisible());
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(noOverlay(screen.window));
        QCOMPARE(countRequests(sim, "POST", "/custom-teams"), size_t(1));
        // Read before waiting for the reload, whose own reads would then be the last requests.
        const Json body = lastRequest(sim).json();
        // Compared as text, so the order and the types of the fields count too: the link flag is
        // sent as a boolean, although team() stores 1 or 0. The name was typed with blanks around
        // it and travels trimmed.
        QCOMPARE(body.dump(), std::string(R"({"name":"Senior C","category":"Senior","is_scorenco":false,"scorenco_team_id":"9001"})"));
        screen.waitLoaded(2);
        QCOMPARE(content->counterPill()->text(), QStringLiteral("13 EQUIPES"));
        // The page is kept.
        QCOMPARE(content->pageIndex(), 1);
    }

    void failedCreateKeepsTheFormAndRetries()
    {
        SimFixture sim(clubSeed());
        Screen screen;
        // The refusal waits a little, so that the form is seen busy first.
        sim->setFault("POST", kApi + "/custom-teams", clubsim::Fault{.status = 500, .delayMs = 200, .times = 1});
        QTest::mouseClick(screen.content->addButton(), Qt::LeftButton);
        QTest::mouseClick(openCard<AddChoiceDialog>(screen.window)->teamTile(), Qt::LeftButton);
        auto* form = openCard<TeamFormDialog>(screen.window);
        QVERIFY(form != nullptr);
        typeInto(form->nameField()->lineEdit(), QStringLiteral("Loisirs"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(!form->submitButton()->isEnabled());
        QTRY_VERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Erreur API.")));
        // The message and the release of the button may come on different turns of the event loop,
        // so each has its own wait.
        QTRY_VERIFY(form->submitButton()->isEnabled());
        QCOMPARE(openCard<TeamFormDialog>(screen.window), form);
        QCOMPARE(form->nameField()->text(), QStringLiteral("Loisirs"));
        // Still just the opening load: a refused creation changes nothing on the server and causes
        // no reload.
        QCOMPARE(screen.content->completedLoads(), 1);

        // The fault was good for one request, so the same form, with its text untouched, now goes
        // through.
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(noOverlay(screen.window));
        QCOMPARE(countRequests(sim, "POST", "/custom-teams"), size_t(2));
        screen.waitLoaded(2);
        QCOMPARE(screen.content->counterPill()->text(), QStringLiteral("13 EQUIPES"));
    }

    void doublePressCreatesOneTeam()
    {
        SimFixture sim(clubSeed());
        Screen screen;
        // A delay with no error status: the creation succeeds, but late enough for the next
        // presses to fall while it is still on the way.
        sim->setFault("POST", kApi + "/custom-teams", clubsim::Fault{.delayMs = 300});
        QTest::mouseClick(screen.content->addButton(), Qt::LeftButton);
        QTest::mouseClick(openCard<AddChoiceDialog>(screen.window)->teamTile(), Qt::LeftButton);
        auto* form = openCard<TeamFormDialog>(screen.window);
        QVERIFY(form != nullptr);
        typeInto(form->nameField()->lineEdit(), QStringLiteral("Loisirs"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        // The button is already disabled for this press. The direct call to submit() after it goes
        // round the button, so the form itself must refuse a second request.
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        (void)form->submit();
        QVERIFY(noOverlay(screen.window));
        screen.waitLoaded(2);
        QCOMPARE(countRequests(sim, "POST", "/custom-teams"), size_t(1));
        QCOMPARE(screen.content->data()->teamCount, 13);
    }

    void editRenamesAndLinksATeam()
    {
        SimFixture sim(clubSeed());
        Screen screen;
        AdminTeamsContent* content = screen.content;
        // "Senior B", third line of the first page.
        QTest::mouseClick(content->manageButton(2), Qt::LeftButton);
        auto* form = openCard<TeamFormDialog>(screen.window);
        QVERIFY(form != nullptr);
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Modifier equipe"));
        QCOMPARE(form->nameField()->text(), QStringLiteral("Senior B"));
        QCOMPARE(form->categoryField()->shownValue(), std::optional<QString>(QStringLiteral("Senior")));
        // The choice without a category is offered last, also for a team that has one.
        QCOMPARE(form->categoryField()->comboBox()->itemText(form->categoryField()->comboBox()->count() - 1),
                 kNoCategory);
        QTest::mouseClick(form->scorencoSwitch(), Qt::LeftButton);
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Modifier equipe Score n Co"));
        // The switch is on but no identifier has been typed, so this submit is refused without a
        // request, as in the create form.
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTest::qWait(20);
        QCOMPARE(countRequests(sim, "PUT", "/custom-teams/"), size_t(0));
        typeInto(form->nameField()->lineEdit(), QStringLiteral("Seniors Reserve"));
        typeInto(form->scorencoField()->lineEdit(), QStringLiteral(" 777 "));
        saveGrab(screen.window, QStringLiteral("teams-edit-team.png"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(noOverlay(screen.window));
        const clubsim::Request put = lastRequest(sim);
        QCOMPARE(put.method, std::string("PUT"));
        // The path carries the team's id, 11 for Senior B, and not its line in the table.
        QCOMPARE(put.path, kApi + "/custom-teams/11");
        // All four fields are sent, the unchanged category included, and the blanks around 777 are
        // gone.
        QCOMPARE(put.json().dump(),
                 std::string(R"({"name":"Seniors Reserve","category":"Senior","is_scorenco":true,"scorenco_team_id":"777"})"));
        screen.waitLoaded(2);
        // The list is kept in a variable so that both iterators belong to the same one. The new
        // name sorts before U11 A, so the team is still on the first page.
        const QList<TeamRow> rows = content->view().pageRows();
        const auto renamed = std::find_if(rows.cbegin(), rows.cend(),
                                          [](const TeamRow& r) { return r.name == QLatin1String("Seniors Reserve"); });
        QVERIFY(renamed != rows.cend());
        QCOMPARE(renamed->subtitle, QStringLiteral("Score n Co - ID 777"));
    }

    void editWithoutCategorySendsEmptyCategory()
    {
        Json seed = clubSeed();
        seed["custom_teams"].push_back(team(13, "Aaa Loisirs", ""));
        SimFixture sim(seed);
        Screen screen;
        QCOMPARE(screen.pageNames().first(), QStringLiteral("Aaa Loisirs"));
        QTest::mouseClick(screen.content->manageButton(0), Qt::LeftButton);
        auto* form = openCard<TeamFormDialog>(screen.window);
        QVERIFY(form != nullptr);
        QCOMPARE(form->categoryField()->comboBox()->currentText(), kNoCategory);
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(noOverlay(screen.window));
        // The form was submitted unchanged. The text of kNoCategory is for display; what travels
        // is the empty value behind it.
        QCOMPARE(lastRequest(sim).json()["category"], Json(""));
    }

    void deleteTeamAsksFirst()
    {
        SimFixture sim(clubSeed());
        Screen screen;
        AdminTeamsContent* content = screen.content;
        QCOMPARE(content->deleteButton(0)->toolTip(), QStringLiteral("Supprimer"));
        QTest::mouseClick(content->deleteButton(0), Qt::LeftButton);
        auto* confirm = openCard<ConfirmDialog>(screen.window);
        QVERIFY(confirm != nullptr);
        QCOMPARE(confirm->titleLabel()->text(), QStringLiteral("Supprimer cette equipe ?"));
        QCOMPARE(confirm->textLabel()->text(), QStringLiteral("Cette action supprimera definitivement Feminines."));
        saveGrab(screen.window, QStringLiteral("teams-delete-team.png"));
        QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        QVERIFY(noOverlay(screen.window));
        // A cancelled deletion gives no signal to wait for, hence the short pause before counting.
        QTest::qWait(20);
        QCOMPARE(countRequests(sim, "DELETE", "/custom-teams/"), size_t(0));

        QTest::mouseClick(content->deleteButton(0), Qt::LeftButton);
        confirm = openCard<ConfirmDialog>(screen.window);
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
        // Feminines is the first line and has id 12. The click only starts the deletion, so its
        // request is waited for.
        QTRY_COMPARE(countRequests(sim, "DELETE", "/custom-teams/12"), size_t(1));
        screen.waitLoaded(2);
        QCOMPARE(content->counterPill()->text(), QStringLiteral("11 EQUIPES"));
        QCOMPARE(screen.pageNames().first(), QStringLiteral("Senior A"));

        // A failed deletion says so and does not reload.
        sim->setFault("DELETE", kApi + "/custom-teams/:id", clubsim::Fault{.status = 500});
        QTest::mouseClick(content->deleteButton(0), Qt::LeftButton);
        QTest::mouseClick(openCard<ConfirmDialog>(screen.window)->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Erreur API.")));
        // Two loads: the opening one and the one after the deletion that succeeded.
        QCOMPARE(content->completedLoads(), 2);
        // The button is free again, so the deletion can be tried once more.
        QVERIFY(content->deleteButton(0)->isEnabled());
    }

    void createRenameAndDeleteACategory()
    {
        SimFixture sim(clubSeed());
        Screen screen;
        AdminTeamsContent* content = screen.content;

        // Create.
        QTest::mouseClick(content->addButton(), Qt::LeftButton);
        QTest::mouseClick(openCard<AddChoiceDialog>(screen.window)->categoryTile(), Qt::LeftButton);
        auto* create = openCard<CategoryFormDialog>(screen.window);
        QVERIFY(create != nullptr);
        QCOMPARE(create->titleLabel()->text(), QStringLiteral("Creer une categorie"));
        typeInto(create->nameField()->lineEdit(), QStringLiteral("  "));
        // A blank name is refused; the single POST counted further down belongs to the next
        // submit.
        QTest::mouseClick(create->submitButton(), Qt::LeftButton);
        typeInto(create->nameField()->lineEdit(), QStringLiteral(" Loisirs "));
        saveGrab(screen.window, QStringLiteral("teams-create-category.png"));
        QTest::mouseClick(create->submitButton(), Qt::LeftButton);
        QVERIFY(noOverlay(screen.window));
        QCOMPARE(countRequests(sim, "POST", "/custom-categories"), size_t(1));
        QCOMPARE(lastRequest(sim).json().dump(), std::string(R"({"name":"Loisirs"})"));
        screen.waitLoaded(2);
        QVERIFY(content->chips()->labels().contains(QStringLiteral("Loisirs")));

        // Rename from the settings sheet: back to every team.
        QTest::mouseClick(content->chips()->chip(QStringLiteral("Loisirs")), Qt::LeftButton);
        QTest::mouseClick(content->categoryButton(), Qt::LeftButton);
        auto* settings = openCard<CategorySettingsSheet>(screen.window);
        // The rename entry exists only for a category the backend stores; it is null for one known
        // from teams alone.
        QVERIFY(settings != nullptr && settings->renameEntry() != nullptr);
        saveGrab(screen.window, QStringLiteral("teams-category-settings.png"));
        QTest::mouseClick(settings->renameEntry(), Qt::LeftButton);
        auto* rename = openCard<RenameCategorySheet>(screen.window);
        QVERIFY(rename != nullptr);
        QCOMPARE(rename->nameEdit()->text(), QStringLiteral("Loisirs"));
        typeInto(rename->nameEdit(), QStringLiteral("Loisirs adultes"));
        saveGrab(screen.window, QStringLiteral("teams-rename-category.png"));
        QTest::mouseClick(rename->saveButton(), Qt::LeftButton);
        QVERIFY(noOverlay(screen.window));
        const clubsim::Request put = lastRequest(sim);
        // Eight categories were seeded, so the one created above received id 9.
        QCOMPARE(put.path, kApi + "/custom-categories/9");
        QCOMPARE(put.json().dump(), std::string(R"({"name":"Loisirs adultes"})"));
        // Third load: the opening, the creation and the rename. The deletion below makes the
        // fourth.
        screen.waitLoaded(3);
        // The old name is no longer a category to filter by, and the selection goes back to every
        // team instead of following the new name.
        QCOMPARE(content->selectedCategory(), kAllCategories);
        QVERIFY(content->chips()->labels().contains(QStringLiteral("Loisirs adultes")));

        // Delete at once, without a confirmation.
        QTest::mouseClick(content->chips()->chip(QStringLiteral("Loisirs adultes")), Qt::LeftButton);
        QTest::mouseClick(content->categoryButton(), Qt::LeftButton);
        settings = openCard<CategorySettingsSheet>(screen.window);
        QTest::mouseClick(settings->deleteEntry(), Qt::LeftButton);
        QTRY_COMPARE(countRequests(sim, "DELETE", "/custom-categories/9"), size_t(1));
        screen.waitLoaded(4);
        QVERIFY(noOverlay(screen.window));
        QCOMPARE(content->selectedCategory(), kAllCategories);
        QVERIFY(!content->chips()->labels().contains(QStringLiteral("Loisirs adultes")));
    }

    void categoryOnlyCarriedByTeams()
    {
        Json seed = clubSeed();
        // Futsal is missing from the stored categories: its chip comes from this team, and without
        // a stored id there is nothing to rename or delete.
        seed["custom_teams"].push_back(team(13, "Futsal", "Futsal"));
        SimFixture sim(seed);
        Screen screen;
        QTest::mouseClick(screen.content->chips()->chip(QStringLiteral("Futsal")), Qt::LeftButton);
        QTest::mouseClick(screen.content->categoryButton(), Qt::LeftButton);
        auto* settings = openCard<CategorySettingsSheet>(screen.window);
        QVERIFY(settings != nullptr);
        QVERIFY(settings->renameEntry() == nullptr && settings->deleteEntry() == nullptr);
        QCOMPARE(settings->sentenceLabel()->text(), QStringLiteral("Categorie Score n Co: modification non disponible."));
        saveGrab(screen.window, QStringLiteral("teams-category-read-only.png"));
    }

    void failedRenameKeepsTheSheet()
    {
        SimFixture sim(clubSeed());
        Screen screen;
        // ":id" in a fault path stands for whichever id the request carries. The fault serves one
        // request.
        sim->setFault("PUT", kApi + "/custom-categories/:id", clubsim::Fault{.status = 500, .times = 1});
        QTest::mouseClick(screen.content->chips()->chip(QStringLiteral("U11")), Qt::LeftButton);
        QTest::mouseClick(screen.content->categoryButton(), Qt::LeftButton);
        QTest::mouseClick(openCard<CategorySettingsSheet>(screen.window)->renameEntry(), Qt::LeftButton);
        auto* rename = openCard<RenameCategorySheet>(screen.window);
        QVERIFY(rename != nullptr);
        typeInto(rename->nameEdit(), QStringLiteral("U11 Ecole"));
        QTest::mouseClick(rename->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Erreur API.")));
        QTRY_VERIFY(rename->saveButton()->isEnabled());
        QCOMPARE(rename->nameEdit()->text(), QStringLiteral("U11 Ecole"));
        // A rename that succeeds resets the selection; after a failed one it must stay as it was.
        QCOMPARE(screen.content->selectedCategory(), QStringLiteral("U11"));
    }

    void reloadWithoutTheSelectedCategory()
    {
        Json seed = clubSeed();
        // Six more teams make eight in U11, which gives the category a second page to stand on
        // before the reload.
        for (int id = 13; id <= 18; ++id) {
            seed["custom_teams"].push_back(team(id, "U11 " + std::to_string(id), "U11"));
        }
        SimFixture sim(seed);
        Screen screen;
        AdminTeamsContent* content = screen.content;
        QTest::mouseClick(content->chips()->chip(QStringLiteral("U11")), Qt::LeftButton);
        QTest::mouseClick(content->table()->pager()->pageButton(1), Qt::LeftButton);
        QCOMPARE(content->pageIndex(), 1);
        // U11 has to go from both places: a chip is made from the stored categories and from those
        // of the teams, so one leftover would keep it alive.
        sim->withStore([](Json& store) {
            Json kept = Json::array();
            for (const Json& category : store["custom_categories"]) {
                if (category["name"] != "U11") {
                    kept.push_back(category);
                }
            }
            store["custom_categories"] = kept;
            for (Json& t : store["custom_teams"]) {
                if (t["category"] == "U11") {
                    t["category"] = "U12";
                }
            }
        });
        ResponseCache::instance().clear(); // the cached teams have expired
        QTest::mouseClick(content->refreshButton(), Qt::LeftButton);
        screen.waitLoaded(2);
        QCOMPARE(content->selectedCategory(), kAllCategories);
        // The full list has a page 1 as well, so the 0 shows a reset to the first page and not a
        // limit.
        QCOMPARE(content->pageIndex(), 0);
        QCOMPARE(content->chips()->selected(), kAllCategories);
        QCOMPARE(content->table()->pager()->currentPage(), 0);
    }

    // A reload makes its lines a few a turn: a page chosen meanwhile is the one shown, and the
    // reload's lines made so far go away.
    void pageChosenWhileAReloadMakesItsLines()
    {
        SimFixture sim(clubSeed());
        Screen screen;
        AdminTeamsContent* content = screen.content;
        PagedTableCard* table = content->table();
        // Counts the lines already made but not yet shown: direct children of the row parent that
        // are hidden and have a layout of their own. This is how a reload can be caught halfway.
        const auto linesOutOfSight = [table] {
            int count = 0;
            for (QWidget* child : table->rowParent()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                count += child->isHidden() && child->layout() != nullptr ? 1 : 0;
            }
            return count;
        };
        // None at rest, so a later count above zero comes from the reload.
        QCOMPARE(linesOutOfSight(), 0);
        QTest::mouseClick(content->refreshButton(), Qt::LeftButton);
        // One pass of the event loop at a time, until the first lines are made and not placed.
        QElapsedTimer waited;
        waited.start();
        // A wait that runs the loop for longer could pass over the moment when only some lines
        // exist, so the count is taken after each pass. Five seconds is the limit if no such
        // moment comes.
        while (linesOutOfSight() == 0 && waited.elapsed() < 5000) {
            QCoreApplication::processEvents();
        }
        // A full page has five lines; fewer means that the click below falls in the middle of the
        // reload.
        QVERIFY(linesOutOfSight() > 0 && linesOutOfSight() < 5);
        QTest::mouseClick(table->pager()->pageButton(2), Qt::LeftButton);
        screen.waitLoaded(2);
        processPendingEvents();
        QCOMPARE(content->pageIndex(), 2);
        QCOMPARE(screen.pageNames(), QStringList({"U9 A", "U9 B"}));
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->footerLabel()->text(), QStringLiteral("Affichage de 11 a 12 sur 12 equipes"));
        // The first page's lines the reload had begun are gone, not left hidden beside the two
        // that are shown; processPendingEvents() has carried out the deferred deletions.
        QCOMPARE(linesOutOfSight(), 0);
    }

    void pageFormGoesBack()
    {
        SimFixture sim(clubSeed());
        QWidget window;
        window.resize(1280, 720);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* navigator = new Navigator(&window);
        layout->addWidget(navigator);
        // A page beneath the tested one, so that the back button has somewhere to return to.
        auto* first = new QWidget;
        navigator->push(first);
        auto* page = new TeamsAdminPage;
        navigator->push(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(page->content()->completedLoads() >= 1);
        QVERIFY(page->content()->standalone());
        QVERIFY(page->content()->backButton() != nullptr);
        saveGrab(window, QStringLiteral("teams-page.png"));
        QTest::mouseClick(page->content()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(navigator->currentPage(), first);
        // Alone on its navigator, the page stays.
        auto* alone = new TeamsAdminPage;
        navigator->resetToPage(alone);
        QTest::mouseClick(alone->content()->backButton(), Qt::LeftButton);
        // Nothing is supposed to happen, so there is no condition to wait for; the pause gives an
        // unwanted return time to show.
        QTest::qWait(20);
        QCOMPARE(navigator->currentPage(), alone);
    }
};

// The moc file is included below because a class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_MAIN(TestTeamsAdmin)
#include "tst_teams_admin.moc"
