/*
 * Runs the live page of one match: finds the match, restores an earlier report, and lets a
 * reporter change status, score and events. The constructor starts two independent loads, the
 * match and the reporter check, and both end in refresh(), which redraws the page from the member
 * state. Reporter actions follow one path: ask through sheets, change score or events, refresh(),
 * then persistLiveState(), which hands a snapshot to m_sync for the local file and the backend.
 * Since sheets and requests suspend, coroutines hold a QPointer to the page and test it before
 * touching members again.
 */
#include "pages/matchday/match_lives_page.h"

#include "core/clock.h"
#include "core/date_read.h"
#include "core/detached_task.h"
#include "core/log.h"
#include "pages/matchday/match_lives_sheets.h"
#include "pages/matchday/match_lives_widgets.h"
#include "services/auth_service.h"
#include "services/live_match_sync.h"
#include "services/match_data.h"
#include "services/net/app_error.h"
#include "ui/icon_button.h"
#include "ui/labels.h"
#include "ui/navigator.h"
#include "ui/progress_ring.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"
#include "ui/transparent_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace live_view = detail::live_page;

namespace detail::live_page {
namespace {

const QString kClubFallback = QStringLiteral("ZELK");
const QString kOpponentFallback = QStringLiteral("Adversaire");
// Snack bar texts of showSyncFailure(): this one covers the live state and the match stats, the
// next one the local file.
const QString kSyncFailed = QStringLiteral("Sync live home impossible.");
const QString kLocalFailed = QStringLiteral("Sauvegarde locale du live impossible.");

// Names offered until the convocation of the match arrives.
QStringList placeholderNames()
{
    return {QStringLiteral("Joueur 1"), QStringLiteral("Joueur 2"), QStringLiteral("Joueur 3"),
            QStringLiteral("Joueur 4"), QStringLiteral("Joueur 5")};
}

// A white rounded card holding a column.
class CardBox : public QWidget {
public:
    explicit CardBox(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::cardBorder, 1));
        painter.setBrush(Qt::white);
        // A 1 px pen is centred on its path, so the half pixel inset keeps the whole border inside
        // the widget: at a width of 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to
        // 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    }
};

QLabel* heading(const QString& text, QWidget* parent, int pixelSize = 17)
{
    return labels::text(text, pixelSize, QFont::Bold, theme::textDark, parent);
}

// Returns the surrounding box rather than the ring, so that hiding it in refresh() also removes
// the margins from the column.
QWidget* centredRing(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 8, 0, 8);
    auto* ring = new ProgressRing(box);
    ring->setColor(theme::clubRed);
    layout->addStretch(1);
    layout->addWidget(ring);
    layout->addStretch(1);
    return box;
}

} // namespace
} // namespace detail::live_page

// Hands out a reference to the stored value, so a caller can change the pace for all pages.
// startMatchClock() reads it at each start, hence a running clock keeps its old interval. tick()
// adds one second whatever the interval is: at 100 ms the match clock runs ten times faster than
// real time.
int& MatchLivesPage::tickIntervalMs()
{
    static int interval = 1000;
    return interval;
}

// The view has to be built before the first refresh(), which dereferences the header, the rings
// and the panels. The page is then drawn once in its loading state before the loads start.
MatchLivesPage::MatchLivesPage(std::optional<LiveMatchLaunchData> launchData, QWidget* parent)
    : QWidget(parent)
    , m_launchData(std::move(launchData))
    , m_playerNames(live_view::placeholderNames())
    , m_sync(new LiveMatchSync(ApiService(), this))
{
    setObjectName(QStringLiteral("MatchLivesPage"));
    connect(&m_clockTimer, &QTimer::timeout, this, &MatchLivesPage::tick);
    connect(m_sync, &LiveMatchSync::failed, this,
            [this](LiveMatchSync::Failure failure) { showSyncFailure(static_cast<int>(failure)); });
    buildView();
    refresh();
    // The two loads may end in either order. Each of them therefore tries the missing scorers
    // prompt at its end, and the prompt declines until both loading flags are down.
    detachTask(loadMatchFromHomeSlide());
    detachTask(loadReporterAccess());
}

MatchLivesPage::~MatchLivesPage()
{
    stopMatchClock();
    // The sync ends the request under way on its own; what is still pending stays in the local file.
    m_sync->release();
}

// ---- View ----

void MatchLivesPage::buildView()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::livePage);
    setPalette(palette);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("LiveTopBar"));
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, Qt::white);
    bar->setPalette(barPalette);
    bar->setFixedHeight(56);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 16, 0);
    barLayout->setSpacing(8);
    auto* back = new IconButton(QStringLiteral("arrow_back"), theme::textDark, QStringLiteral("Retour"), bar);
    back->setObjectName(QStringLiteral("LiveBack"));
    connect(back, &QAbstractButton::clicked, this, [this] { detachTask(leave()); });
    barLayout->addWidget(back);
    barLayout->addWidget(live_view::heading(QStringLiteral("Live match"), bar, 20));
    barLayout->addStretch(1);
    outer->addWidget(bar);

    QScrollArea* scroll = makeTransparentScrollArea(this);
    // Made without a parent because setWidget() below gives it to the scroll area.
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);

    m_header = new live_view::HeaderCard(content);
    column->addWidget(m_header);
    m_matchRing = live_view::centredRing(content);
    column->addWidget(m_matchRing);
    m_accessRing = live_view::centredRing(content);
    column->addWidget(m_accessRing);
    m_panels = new QWidget(content);
    m_panels->setObjectName(QStringLiteral("LivePanels"));
    auto* panelsLayout = new QVBoxLayout(m_panels);
    panelsLayout->setContentsMargins(0, 0, 0, 0);
    panelsLayout->setSpacing(12);
    column->addWidget(m_panels);

    auto* timeline = new live_view::CardBox(content);
    timeline->setObjectName(QStringLiteral("LiveTimeline"));
    auto* timelineLayout = new QVBoxLayout(timeline);
    timelineLayout->setContentsMargins(16, 16, 16, 16);
    timelineLayout->setSpacing(12);
    timelineLayout->addWidget(live_view::heading(QStringLiteral("Fil du match"), timeline));
    m_timeline = timeline;
    // The rows have a layout of their own, so that rebuildTimeline() can clear them without
    // removing the heading above.
    m_timelineRows = new QVBoxLayout;
    m_timelineRows->setSpacing(12);
    timelineLayout->addLayout(m_timelineRows);
    column->addWidget(timeline);
    column->addStretch(1);

    scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turned it on
    outer->addWidget(scroll, 1);
}

// Redraws everything that depends on the member state, and is to be called after that state is
// complete. Status buttons and timeline rows are made anew each time, the panels only when a team
// name changes. stateChanged() comes last, when the widgets already show the new state.
void MatchLivesPage::refresh()
{
    refreshHeader();
    rebuildStatusButtons();
    m_matchRing->setVisible(m_loadingMatch);
    m_accessRing->setVisible(m_loadingReporterAccess);
    rebuildPanels();
    rebuildTimeline();
    Q_EMIT stateChanged();
}

// Puts the home team on the left, with the club on the left while no match is known. Scores are
// kept as club and opponent, not left and right, so they are swapped together with the names: a
// club playing away and trailing 1 to 2 is shown as 2 - 1.
void MatchLivesPage::refreshHeader()
{
    const bool clubHome = !m_match || m_match->clubIsHome;
    if (clubHome) {
        m_header->leftTeam()->setTeam(clubName(), std::nullopt, true);
        m_header->rightTeam()->setTeam(opponentName(), m_match ? m_match->opponentLogo : std::nullopt, false);
        m_header->setScore(m_clubScore, m_opponentScore);
    } else {
        // m_match can be dereferenced here without a test, because an empty one makes clubHome
        // true.
        m_header->leftTeam()->setTeam(opponentName(), m_match->opponentLogo, false);
        m_header->rightTeam()->setTeam(clubName(), std::nullopt, true);
        m_header->setScore(m_opponentScore, m_clubScore);
    }
    m_header->setStatus(m_status);
    m_header->setClock(clockText());
    if (m_match) {
        m_header->setDateText(m_match->dateText);
    } else {
        m_header->setDateText(m_loadingMatch ? QStringLiteral("Chargement du match...")
                                             : QStringLiteral("Aucun match trouve"));
    }
    m_header->setError(m_error);
}

// Offers only the steps that may follow the current status. The row is emptied first, so it stays
// empty for readers without reporter rights, while the rights are being checked, and once the
// match is finished.
void MatchLivesPage::rebuildStatusButtons()
{
    QHBoxLayout* row = m_header->statusButtons();
    labels::clearLayout(row);
    if (m_loadingReporterAccess || !m_canReport) {
        return;
    }
    auto add = [this, row](const QString& label, auto action) {
        auto* button = new live_view::MiniStatusButton(label, m_header);
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
    };
    // Ending the match goes through the score confirmation and the scorers sheet; the other
    // buttons change the status directly.
    auto finish = [this] { detachTask(confirmFinishMatch()); };
    switch (m_status) {
    case live_match::MatchStatus::preMatch:
        add(QStringLiteral("Debut du match"), [this] { setMatchStatus(live_match::MatchStatus::firstHalf); });
        break;
    case live_match::MatchStatus::firstHalf:
        add(QStringLiteral("Mi-temps"), [this] { setMatchStatus(live_match::MatchStatus::halftime); });
        add(QStringLiteral("Fin du match"), finish);
        break;
    case live_match::MatchStatus::halftime:
        add(QStringLiteral("Reprise"), [this] { setMatchStatus(live_match::MatchStatus::secondHalf); });
        add(QStringLiteral("Fin du match"), finish);
        break;
    case live_match::MatchStatus::secondHalf: add(QStringLiteral("Fin du match"), finish); break;
    case live_match::MatchStatus::finished: break;
    }
}

// Keeps the existing panels while both team names are unchanged, since refresh() runs after each
// action and the chips depend on nothing else. Without rights the panels are only hidden; the key
// stays, so showing them again with the same names costs no rebuild.
void MatchLivesPage::rebuildPanels()
{
    const bool show = !m_loadingReporterAccess && m_canReport;
    m_panels->setVisible(show);
    // The line break keeps the two names apart: "AB" with "C" and "A" with "BC" would otherwise
    // give the same key.
    const QString key = clubName() + QLatin1Char('\n') + opponentName();
    if (!show || key == m_panelsKey) {
        return;
    }
    QLayout* layout = m_panels->layout();
    labels::clearLayout(layout);
    m_panelsKey = key;
    layout->addWidget(live_view::heading(QStringLiteral("Panneaux reporter"), m_panels));
    // Builds the four chips of one team. Goals and cards open sheets and are coroutines, so they
    // are detached; shots and fouls are recorded within the click.
    auto chips = [this](bool club) {
        QList<QWidget*> list;
        auto chip = [&list, this](const QString& text, auto action) {
            auto* button = new live_view::ActionChip(text);
            connect(button, &QPushButton::clicked, this, action);
            list.append(button);
        };
        if (club) {
            chip(QStringLiteral("BUT"), [this] { detachTask(addHomeGoal()); });
            chip(QStringLiteral("CARTON"), [this] { detachTask(addHomeCard()); });
            chip(QStringLiteral("TIR"), [this] { addHomeShot(); });
            chip(QStringLiteral("FAUTE"), [this] { addHomeFoul(); });
        } else {
            chip(QStringLiteral("BUT"), [this] { detachTask(addAwayGoal()); });
            chip(QStringLiteral("CARTON"), [this] { detachTask(addAwayCard()); });
            chip(QStringLiteral("TIR"), [this] { addAwayShot(); });
            chip(QStringLiteral("FAUTE"), [this] { addAwayFoul(); });
        }
        return list;
    };
    auto* club = new live_view::ReporterPanel(clubName(), theme::clubRed, chips(true), m_panels);
    club->setObjectName(QStringLiteral("LiveClubPanel"));
    layout->addWidget(club);
    auto* opponent = new live_view::ReporterPanel(opponentName(), theme::navy, chips(false), m_panels);
    opponent->setObjectName(QStringLiteral("LiveOpponentPanel"));
    layout->addWidget(opponent);
}

// Makes one row per event in list order, which is newest first because insertEvent() prepends. The
// delete control follows the same condition as the status buttons and the panels.
void MatchLivesPage::rebuildTimeline()
{
    labels::clearLayout(m_timelineRows);
    const bool withDelete = !m_loadingReporterAccess && m_canReport;
    for (int i = 0; i < m_events.size(); ++i) {
        auto* row = new live_view::TimelineEventRow(m_events.at(i), withDelete, m_timeline);
        // The row captures a copy of its event instead of its index, as an index goes stale when
        // the list changes: the event at 0 stands at 1 after the next insertion. If two events
        // compare equal, the first one found is deleted.
        const live_match::LiveEvent event = m_events.at(i);
        connect(row, &live_view::TimelineEventRow::deleteRequested, this, [this, event] {
            // The row's own event, wherever it stands now.
            const auto at = std::find(m_events.begin(), m_events.end(), event);
            if (at != m_events.end()) {
                deleteEvent(static_cast<int>(at - m_events.begin()));
            }
        });
        m_timelineRows->addWidget(row);
    }
}

// ---- Getters ----

QString MatchLivesPage::clockText() const
{
    return live_match::clockText(m_elapsedSeconds);
}

// Without a match the club counts as the home side, the same default as in refreshHeader(), so an
// event's side and the column of its team agree.
live_match::EventSide MatchLivesPage::clubSide() const
{
    return (!m_match || m_match->clubIsHome) ? live_match::EventSide::home : live_match::EventSide::away;
}

live_match::EventSide MatchLivesPage::opponentSide() const
{
    return live_match::oppositeSide(clubSide());
}

QString MatchLivesPage::clubName() const
{
    return m_match ? m_match->clubName : live_view::kClubFallback;
}

QString MatchLivesPage::opponentName() const
{
    return m_match ? m_match->opponentName : live_view::kOpponentFallback;
}

qint64 MatchLivesPage::currentMinute() const
{
    return live_match::clockMinute(m_elapsedSeconds);
}

// Gives a sheet a way to read the match minute at the moment it needs it, as the clock keeps
// running while the sheet is open. The closure holds a QPointer, so a call after the page is gone
// yields 0 instead of reading a dead object.
std::function<qint64()> MatchLivesPage::minuteReader()
{
    QPointer<MatchLivesPage> self(this);
    return [self]() -> qint64 { return self ? self->currentMinute() : 0; };
}

QString MatchLivesPage::eventMinuteText() const
{
    return live_match::minuteTextFromValue(currentMinute());
}

// ---- Loading ----

void MatchLivesPage::applyContext(live_match::LiveMatchContext context)
{
    m_match = std::move(context);
    m_playerNames = live_view::placeholderNames();
    m_loadingMatch = false;
    m_error.reset();
    m_finishedGoalsPromptDone = false;
    m_finishedGoalsPromptOpen = false;
    refresh();
}

// Settles which match the page reports. Launch data decides directly; otherwise the configured
// teams, the home slides and the team's next matches are asked for in turn, each answer being
// needed for the next choice. A failure at any of these steps leaves m_match empty, shows the
// error in the header and skips the restore.
QCoro::Task<> MatchLivesPage::loadMatchFromHomeSlide()
{
    QPointer<MatchLivesPage> self(this);
    if (!m_launchData) {
        try {
            const CustomTeamsResponse teams = co_await m_api.getCustomTeams();
            if (!self) {
                co_return;
            }
            // A list keeps the order of the response, which matters because its first row is the
            // fallback team. A repeated name keeps its place but takes the later id: A=10, B=20,
            // A=30 gives A=30, B=20.
            QList<std::pair<QString, QString>> table;
            for (const CustomTeamEntry& team : teams.teams) {
                const QString name = team.name.trimmed();
                const QString id = team.scorencoTeamId.trimmed();
                // A team without a name cannot be matched to a slide, and one without an id cannot
                // be asked for its matches.
                if (name.isEmpty() || id.isEmpty() || !team.isScorenco) {
                    continue;
                }
                auto at = std::find_if(table.begin(), table.end(), [&name](const auto& row) { return row.first == name; });
                if (at != table.end()) {
                    at->second = id;
                } else {
                    table.append({name, id});
                }
            }
            if (table.isEmpty()) {
                throw ApiException(QStringLiteral("Aucune equipe Scorenco configuree."));
            }
            const HomeSlidesResponse slides = co_await m_api.getHomeSlides();
            if (!self) {
                co_return;
            }
            QList<HomeSlideEntry> kept;
            for (const HomeSlideEntry& slide : slides.slides) {
                const bool known = std::any_of(table.begin(), table.end(),
                                               [&slide](const auto& row) { return row.first == slide.teamLabel; });
                if (slide.isVisible && !HomeResultSwitchSettings::isSettingsEntry(slide) && known) {
                    kept.append(slide);
                }
            }
            // Stable, so slides with the same displayOrder stay in the order of the response.
            std::stable_sort(kept.begin(), kept.end(),
                             [](const HomeSlideEntry& a, const HomeSlideEntry& b) { return a.displayOrder < b.displayOrder; });
            // The first remaining slide names the team; when no slide qualifies, the first
            // configured team is taken.
            const QString teamLabel = kept.isEmpty() ? table.first().first : kept.first().teamLabel;
            const auto row = std::find_if(table.begin(), table.end(),
                                          [&teamLabel](const auto& r) { return r.first == teamLabel; });
            if (row == table.end() || row->second.isEmpty()) {
                throw ApiException(QStringLiteral("Equipe du slide introuvable."));
            }
            const QString scorencoId = row->second;
            const Json document = co_await m_scorenco.getTeamNextMatches(scorencoId);
            if (!self) {
                co_return;
            }
            QList<Json> matches = matchdata::extractScorencoMatches(document);
            // A date far ahead stands in for one that cannot be read, so undated matches sort
            // behind the dated ones and are picked only when no match has a date.
            const QDateTime never(QDate(2100, 1, 1), QTime(0, 0));
            std::stable_sort(matches.begin(), matches.end(), [&never](const Json& a, const Json& b) {
                return matchdata::parseScorencoDate(a).value_or(never) < matchdata::parseScorencoDate(b).value_or(never);
            });
            if (matches.isEmpty()) {
                throw ApiException(QStringLiteral("Aucun prochain match trouve."));
            }
            applyContext(live_match::LiveMatchContext::fromMap(matches.first(), scorencoId, teamLabel));
        } catch (const std::exception& error) {
            // The failure can arrive after the page was closed, so the test is needed here too
            // before m_error is written.
            if (!self) {
                co_return;
            }
            m_loadingMatch = false;
            m_error = errorText(error);
            refresh();
            co_return;
        }
    } else {
        applyContext(live_match::LiveMatchContext::fromLaunchData(*m_launchData));
    }
    // A copy, because m_match can be replaced while the calls below are suspended. They compare
    // their copy with m_match to notice that.
    const live_match::LiveMatchContext context = *m_match;
    // Awaited to its end, including a scorers prompt it may open, before the convocation is
    // requested.
    co_await restoreSavedLiveState(context);
    if (!self) {
        co_return;
    }
    co_await loadClubConvocationPlayers(context);
}

// Decides whether the signed-in user may report, by finding that user in the user list and reading
// the roles there. A user who is not signed in, not listed, or whose check fails gets the page
// without reporter controls.
QCoro::Task<> MatchLivesPage::loadReporterAccess()
{
    QPointer<MatchLivesPage> self(this);
    // This reference into the auth object is read only before the first suspension; afterwards the
    // copied uid and email are used.
    const std::optional<AuthUser>& user = FirebaseAuth::instance().currentUser();
    const QString uid = user ? user->uid.trimmed() : QString();
    const QString email = user && !user->email.isNull() ? user->email.trimmed().toLower() : QString();
    bool mayReport = false;
    if (!uid.isEmpty() || !email.isEmpty()) {
        try {
            const UsersResponse users = co_await m_api.getUsers();
            if (!self) {
                co_return;
            }
            for (const UserEntry& entry : users.users) {
                // Either identifier is enough, but an empty one must not take part: an empty uid
                // would otherwise match the first entry that has none. Emails are compared trimmed
                // and in lower case.
                if ((!uid.isEmpty() && entry.firebaseUid.trimmed() == uid) ||
                    (!email.isEmpty() && entry.email.trimmed().toLower() == email)) {
                    mayReport = live_match::rolesMayReport(entry.roles);
                    // The first matching entry decides, even if its roles do not allow reporting.
                    break;
                }
            }
        } catch (const std::exception&) {
            if (!self) {
                co_return;
            }
            logFailure(lcUi(), "live match: the reporter check", std::current_exception());
            mayReport = false;
        }
    }
    m_loadingReporterAccess = false;
    m_canReport = mayReport;
    refresh();
    // If the match was restored before this check ended, the prompt tried there was turned down
    // for want of rights, so it is tried again.
    if (mayReport) {
        detachTask(maybePromptFinishedGoalsAfterEntry());
    }
}

// Replaces the placeholder names with the players called up for the match. Without a match id,
// after a failed request or with an empty list, the placeholders stay and the sheets can still
// offer names.
QCoro::Task<> MatchLivesPage::loadClubConvocationPlayers(live_match::LiveMatchContext context)
{
    if (context.matchId.isEmpty()) {
        co_return;
    }
    QPointer<MatchLivesPage> self(this);
    QStringList names;
    try {
        const QList<AttendanceEntry> players = co_await m_api.getConvocation(context.matchId, context.teamId);
        if (!self) {
            co_return;
        }
        QStringList raw;
        for (const AttendanceEntry& player : players) {
            raw.append(player.playerName);
        }
        names = live_match::convocationNames(raw);
    } catch (const std::exception&) {
        if (self) {
            logFailure(lcUi(), "live match: the convocation", std::current_exception(), QtInfoMsg);
        }
        co_return;
    }
    // The answer may belong to a match that has been replaced during the request, in which case
    // its names must not be used.
    if (!m_match || m_match->matchId != context.matchId || names.isEmpty()) {
        co_return;
    }
    m_playerNames = names;
    Q_EMIT stateChanged();
    detachTask(maybePromptFinishedGoalsAfterEntry());
}

// Brings back an earlier report of this match. It reads the local file and the backend's entry,
// adopts one of them or a mix, and hands the result to both the page and the sync. When neither
// exists, restoreInitialResultState() looks for a result in the match data itself.
QCoro::Task<> MatchLivesPage::restoreSavedLiveState(live_match::LiveMatchContext context)
{
    QPointer<MatchLivesPage> self(this);
    const std::optional<LocalLiveState> local = live_local_store::read(context.teamId, context.matchId);
    std::optional<HomeLiveResultEntry> remote;
    try {
        const HomeSlidesResponse slides = co_await m_api.getHomeSlides();
        for (const HomeLiveResultEntry& entry : HomeLiveResultEntry::fromSlides(slides.slides)) {
            // A context without a match id accepts the first entry of its team.
            if (entry.teamId == context.teamId && (context.matchId.isEmpty() || entry.matchId == context.matchId)) {
                remote = entry;
                break;
            }
        }
    } catch (const std::exception&) {
        if (!self) {
            co_return;
        }
        // remote stays empty after a failure, so the local report alone decides below.
        logFailure(lcUi(), "live match: reading the saved live state", std::current_exception());
    }
    // Also covers the normal path, where the loop above touched only locals after the request
    // returned. A match of another team must not receive this report.
    if (!self || !m_match || m_match->teamId != context.teamId) {
        co_return;
    }
    // The report kept on this machine wins unless the backend holds a later one (another
    // machine's); pending match stats of this machine are kept either way.
    std::optional<LocalLiveState> adopted;
    if (local) {
        const auto remoteTime = remote ? dates::readDateTime(remote->clockSnapshotIso, dates::kStrictIso)
                                       : std::optional<QDateTime>();
        // A tie or an unreadable time on either side favours the local report. Saved here at 15:10
        // against 15:05 on the backend, the local one is adopted; against 15:20 the backend's
        // entry is.
        if (!remote || !remoteTime || !local->savedAt.isValid() || local->savedAt >= *remoteTime) {
            adopted = *local;
        } else {
            // Starts from the local state so that the fields not overwritten here survive. Entry
            // and save time come from the backend, which already holds this entry, so it need not
            // be sent back.
            LocalLiveState merged = *local;
            merged.entry = *remote;
            merged.savedAt = *remoteTime;
            merged.backendPending = false;
            adopted = merged;
        }
    } else if (remote) {
        // Nothing was kept on this machine, so the backend's entry is taken with the present time
        // as its save time and both flags off.
        adopted = LocalLiveState{*remote, Clock::now(), false, false};
    }
    // Set before either outcome emits stateChanged(), so a listener already finds it true.
    m_restored = true;
    if (!adopted) {
        restoreInitialResultState(context);
        Q_EMIT stateChanged();
        co_return;
    }
    applySavedEntry(adopted->entry);
    // The sync gets the whole state and not just the entry, so what was still pending goes with
    // it.
    m_sync->resume(*adopted);
    co_await maybePromptFinishedGoalsAfterEntry();
}

// Copies a saved report into the page without saving it again. The status is read from the entry's
// raw match data, where currentEntry() wrote it, and it alone decides whether the clock starts.
void MatchLivesPage::applySavedEntry(const HomeLiveResultEntry& entry)
{
    m_clubScore = entry.clubScore;
    m_opponentScore = entry.opponentScore;
    m_elapsedSeconds = entry.effectiveElapsedSeconds();
    m_status = live_match::matchStatusFromRaw(entry.raw);
    m_events = live_match::eventsFromMaps(entry.events);
    if (live_match::clockRuns(m_status)) {
        startMatchClock();
    } else {
        stopMatchClock();
    }
    refresh();
}

// Fills in a result for a match that has no report. A final result from the launch data comes
// first; failing that, a match whose kick-off has passed is shown as finished with the scores
// found in its raw data. Nothing is saved by this method itself.
void MatchLivesPage::restoreInitialResultState(const live_match::LiveMatchContext& context)
{
    if (!m_match || m_match->teamId != context.teamId) {
        return;
    }
    auto finishWith = [this](int club, int opponent) {
        m_clubScore = club;
        m_opponentScore = opponent;
        // 5400 seconds are 90 minutes, the full playing time.
        m_elapsedSeconds = 5400;
        m_status = live_match::MatchStatus::finished;
        m_events.clear();
        stopMatchClock();
        refresh();
    };
    // The launch data counts only for the match it describes, or when the context has no id to
    // compare. A score missing from it is taken as 0.
    if (m_launchData && m_launchData->hasFinalResult &&
        (context.matchId.isEmpty() || context.matchId == m_launchData->matchId)) {
        finishWith(static_cast<int>(m_launchData->clubScore.value_or(0)),
                   static_cast<int>(m_launchData->opponentScore.value_or(0)));
        return;
    }
    const std::optional<QDateTime> kickOff = matchdata::parseScorencoDate(context.raw);
    // With an unknown or future kick-off the page keeps its initial state.
    if (!kickOff || Clock::now() <= *kickOff) {
        return;
    }
    finishWith(static_cast<int>(live_match::clubScoreFromRaw(context.raw, context.clubIsHome)),
               static_cast<int>(live_match::opponentScoreFromRaw(context.raw, context.clubIsHome)));
    detachTask(maybePromptFinishedGoalsAfterEntry());
}

// ---- Saving ----

HomeLiveResultEntry MatchLivesPage::currentEntry() const
{
    // Builds the raw data with the current scores and status, which is what allows
    // applySavedEntry() to recover the status later. The match date is read from the same data and
    // stays a null string if it cannot be parsed.
    const Json liveRaw = live_match::buildLiveRaw(m_match->clubIsHome, m_clubScore, m_opponentScore, m_match->raw, m_status);
    const std::optional<QDateTime> date = matchdata::parseScorencoDate(liveRaw);
    HomeLiveResultEntry entry;
    entry.teamLabel = m_match->teamLabel;
    entry.teamId = m_match->teamId;
    entry.matchId = m_match->matchId;
    entry.clubName = m_match->clubName;
    entry.opponentName = m_match->opponentName;
    entry.clubScore = m_clubScore;
    entry.opponentScore = m_opponentScore;
    entry.clubIsHome = m_match->clubIsHome;
    entry.matchDateIso = date ? date->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) : QString();
    entry.elapsedSeconds = static_cast<int>(m_elapsedSeconds);
    entry.clockRunning = live_match::clockRuns(m_status);
    // restoreSavedLiveState() compares this time with the local save time to find the later
    // report, so it has to be taken afresh for each snapshot.
    entry.clockSnapshotIso = ::detail::localIsoDateTime(Clock::now());
    for (const live_match::LiveEvent& event : m_events) {
        entry.events.append(live_match::eventToMap(event));
    }
    entry.opponentLogo = m_match->opponentLogo.value_or(QString());
    entry.raw = liveRaw;
    return entry;
}

// Saves the current state and is called after each change of score, events or status. Without a
// match or a team id there is nothing to file the report under, and the call does nothing.
void MatchLivesPage::persistLiveState()
{
    if (!m_match || m_match->teamId.isEmpty()) {
        return;
    }
    // Kept on this machine from the first event on; the backend row starts at kick-off.
    const bool toBackend = m_status != live_match::MatchStatus::preMatch;
    // The last argument is true only for a finished match. A foul noted before kick-off passes
    // false, false; a goal in the first half true, false; the end of the match true, true.
    m_sync->record(currentEntry(), toBackend, toBackend && m_status == live_match::MatchStatus::finished);
}

void MatchLivesPage::showSyncFailure(int failure)
{
    switch (static_cast<LiveMatchSync::Failure>(failure)) {
    case LiveMatchSync::Failure::liveState:
    case LiveMatchSync::Failure::matchStats: SnackBarHost::show(live_view::kSyncFailed); break;
    case LiveMatchSync::Failure::localFile: SnackBarHost::show(live_view::kLocalFailed); break;
    }
}

// Lets the sync flush before the page closes. m_leaving swallows further taps on the back button
// while that is under way.
QCoro::Task<> MatchLivesPage::leave()
{
    if (m_leaving) {
        co_return;
    }
    m_leaving = true;
    QPointer<MatchLivesPage> self(this);
    co_await m_sync->flush();
    if (!self) {
        co_return;
    }
    // Lowered before the pop because the page may not outlive it, and so that the button works
    // again when no navigator is found.
    m_leaving = false;
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

// ---- Status, clock, notices ----

void MatchLivesPage::setMatchStatus(live_match::MatchStatus status)
{
    const live_match::MatchStatus previous = m_status;
    if (previous == live_match::MatchStatus::preMatch && status == live_match::MatchStatus::firstHalf) {
        m_elapsedSeconds = 0;
    }
    // 2700 seconds are 45 minutes. A half ended early is raised to it: 44:10 is 2650 and becomes
    // 2700. Added time is kept: 46:30 is 2790 and stays, and the second half counts on from there.
    if (status == live_match::MatchStatus::halftime && m_elapsedSeconds < 2700) {
        m_elapsedSeconds = 2700;
    }
    // The same lower bound for the whole match: ending at 85:00, or 5100 seconds, gives 5400,
    // while 93:00 stays as it is.
    if (status == live_match::MatchStatus::finished && m_elapsedSeconds < 5400) {
        m_elapsedSeconds = 5400;
    }
    m_status = status;
    if (live_match::clockRuns(status)) {
        startMatchClock();
    } else {
        stopMatchClock();
    }
    refresh();
    if (status != live_match::MatchStatus::preMatch) {
        persistLiveState();
    }
    // Setting the same status again saves it but sends no second notice.
    if (status != previous && status != live_match::MatchStatus::preMatch) {
        sendMatchStatusNotification(status);
    }
}

// QTimer::start() restarts a timer that is already running, so calling this twice does not make
// the clock count double.
void MatchLivesPage::startMatchClock()
{
    m_clockTimer.start(tickIntervalMs());
}

void MatchLivesPage::stopMatchClock()
{
    m_clockTimer.stop();
}

// Counts ticks rather than reading the time of day. Only the clock label is updated, since a full
// refresh() would rebuild buttons and rows each second, and nothing is saved here: the elapsed
// time goes out with the next recorded change.
void MatchLivesPage::tick()
{
    ++m_elapsedSeconds;
    m_header->setClock(clockText());
    Q_EMIT stateChanged();
}

void MatchLivesPage::sendMatchStatusNotification(live_match::MatchStatus status)
{
    if (!m_match || status == live_match::MatchStatus::preMatch) {
        return;
    }
    m_sync->sendNotice({live_match::statusNoticeTitle(status),
                        live_match::statusNoticeBody(m_match->clubName, m_clubScore, m_opponentScore, m_match->opponentName,
                                                     m_elapsedSeconds),
                        live_match::statusNoticeData(m_match->matchId, m_match->teamId, status)});
}

// Reads the score from the members, so the goal must already be counted when this is called.
void MatchLivesPage::sendGoalNotification(int minute, bool clubScored)
{
    if (!m_match) {
        return;
    }
    const QString team = clubScored ? m_match->clubName : m_match->opponentName;
    m_sync->sendNotice({live_match::goalNoticeTitle(clubScored, team, m_clubScore, m_opponentScore),
                        live_match::goalNoticeBody(minute, m_match->clubName, m_clubScore, m_opponentScore, m_match->opponentName),
                        live_match::goalNoticeData(m_match->matchId, m_match->teamId)});
}

// ---- Reporter actions ----

void MatchLivesPage::insertEvent(live_match::LiveEvent event)
{
    m_events.prepend(std::move(event));
}

// Asks for the minute, the scorer and the assister, one sheet after the other. Dismissing either
// of the first two gives up the whole goal; the page's state is not touched here, so nothing has
// to be undone.
QCoro::Task<std::optional<live_match::GoalSelection>> MatchLivesPage::pickGoalDetails(QStringList names, QString title)
{
    QPointer<MatchLivesPage> self(this);
    const std::function<qint64()> minuteNow = minuteReader();
    const std::optional<int> minute = co_await live_sheets::pickEventMinute(
        this, QStringLiteral("Minute du but"), QStringLiteral("Minute du but"), minuteNow);
    if (!self || !minute) {
        co_return std::nullopt;
    }
    const std::optional<QString> scorer =
        co_await live_sheets::pickPlayer(this, names, title, QStringLiteral("sports_soccer"), theme::clubRed);
    if (!self || !scorer) {
        co_return std::nullopt;
    }
    // The scorer cannot also be the assister. removeAll() drops each equal name, so with A, B, A
    // and scorer A only B is offered.
    QStringList others = names;
    others.removeAll(*scorer);
    const std::optional<QString> assister =
        co_await live_sheets::pickOptionalPlayer(this, others, QStringLiteral("Passeur ") + clubName());
    if (!self) {
        co_return std::nullopt;
    }
    live_match::GoalSelection selection;
    selection.scorer = *scorer;
    selection.minute = *minute;
    // A dismissed sheet and an empty answer both mean a goal without an assister.
    if (assister && !assister->isEmpty()) {
        selection.assister = *assister;
    }
    co_return selection;
}

// Records a goal of the club with scorer and optional assister. Score and event change only after
// the sheets are done, and together, so a cancelled entry leaves no trace.
QCoro::Task<> MatchLivesPage::addHomeGoal()
{
    QPointer<MatchLivesPage> self(this);
    const std::optional<live_match::GoalSelection> goal =
        co_await pickGoalDetails(m_playerNames, QStringLiteral("Buteur ") + clubName());
    if (!self || !goal) {
        co_return;
    }
    // Incremented after the sheets and from the current member, so a change made while they were
    // open is not lost. The save and the notice below both depend on it.
    ++m_clubScore;
    insertEvent({live_match::minuteTextFromValue(goal->minute), QStringLiteral("BUT"), live_match::goalDetailText(goal->scorer, goal->assister),
                 live_match::EventType::goal, clubSide(), std::nullopt});
    refresh();
    persistLiveState();
    sendGoalNotification(goal->minute, true);
}

// A goal of the opponent needs only its minute. The detail text is left empty, as the player names
// known here are the club's.
QCoro::Task<> MatchLivesPage::addAwayGoal()
{
    QPointer<MatchLivesPage> self(this);
    const std::function<qint64()> minuteNow = minuteReader();
    const std::optional<int> minute = co_await live_sheets::pickEventMinute(
        this, QStringLiteral("Minute du but"), QStringLiteral("But ") + opponentName(), minuteNow);
    if (!self || !minute) {
        co_return;
    }
    ++m_opponentScore;
    insertEvent({live_match::minuteTextFromValue(*minute), QStringLiteral("BUT"), QString(), live_match::EventType::goal, opponentSide(),
                 std::nullopt});
    refresh();
    persistLiveState();
    sendGoalNotification(*minute, false);
}

// Asks for colour and player but not for the minute, unlike addAwayCard(), which asks for the
// minute and no player.
QCoro::Task<> MatchLivesPage::addHomeCard()
{
    QPointer<MatchLivesPage> self(this);
    const std::optional<live_match::CardColor> color =
        co_await live_sheets::pickCardColor(this, QStringLiteral("Carton ") + clubName());
    if (!self || !color) {
        co_return;
    }
    const std::optional<QString> player = co_await live_sheets::pickPlayer(
        this, m_playerNames, QStringLiteral("Joueur ") + clubName() + QStringLiteral(" sanctionne"),
        QStringLiteral("style"), live_sheets::cardSwatchColor(*color));
    if (!self || !player) {
        co_return;
    }
    // The minute is read here, once both sheets are closed, so it is the time of confirmation and
    // not that of the tap on the chip.
    insertEvent({eventMinuteText(), QStringLiteral("Carton ") + live_sheets::cardWord(*color), *player,
                 live_match::EventType::card, clubSide(), *color});
    refresh();
    persistLiveState();
}

QCoro::Task<> MatchLivesPage::addAwayCard()
{
    QPointer<MatchLivesPage> self(this);
    const std::optional<live_match::CardColor> color =
        co_await live_sheets::pickCardColor(this, QStringLiteral("Carton ") + opponentName());
    if (!self || !color) {
        co_return;
    }
    const std::function<qint64()> minuteNow = minuteReader();
    const std::optional<int> minute = co_await live_sheets::pickEventMinute(
        this, QStringLiteral("Minute du carton"),
        QStringLiteral("Carton ") + live_sheets::cardWord(*color) + QLatin1Char(' ') + opponentName(), minuteNow);
    if (!self || !minute) {
        co_return;
    }
    insertEvent({live_match::minuteTextFromValue(*minute), QStringLiteral("Carton ") + live_sheets::cardWord(*color), QString(),
                 live_match::EventType::card, opponentSide(), *color});
    refresh();
    persistLiveState();
}

void MatchLivesPage::addHomeShot()
{
    addPlainEvent(live_match::EventType::shot, true);
}

void MatchLivesPage::addAwayShot()
{
    addPlainEvent(live_match::EventType::shot, false);
}

void MatchLivesPage::addHomeFoul()
{
    addPlainEvent(live_match::EventType::foul, true);
}

void MatchLivesPage::addAwayFoul()
{
    addPlainEvent(live_match::EventType::foul, false);
}

// Shared by shots and fouls of both teams. No sheet is shown: the event gets the present match
// minute and is saved at once, and the score is untouched.
void MatchLivesPage::addPlainEvent(live_match::EventType type, bool club)
{
    const bool shot = type == live_match::EventType::shot;
    const QString team = club ? clubName() : opponentName();
    insertEvent({eventMinuteText(), shot ? QStringLiteral("Tir") : QStringLiteral("Faute"),
                 (shot ? QStringLiteral("Tentative ") : QStringLiteral("Faute ")) + team, type,
                 club ? clubSide() : opponentSide(), std::nullopt});
    refresh();
    persistLiveState();
}

// Removes an event and, for a goal, takes it off the score of its side: deleting a club goal at 2
// - 1 leaves 1 - 1. An index outside the list is ignored.
void MatchLivesPage::deleteEvent(int index)
{
    if (index < 0 || index >= m_events.size()) {
        return;
    }
    const live_match::LiveEvent event = m_events.at(index);
    if (event.type == live_match::EventType::goal) {
        int& score = event.side == clubSide() ? m_clubScore : m_opponentScore;
        // The score can be lower than the number of goals in the timeline, because
        // confirmFinishMatch() accepts a corrected score. The floor at 0 keeps such a deletion
        // from making it negative.
        score = std::max(score - 1, 0);
    }
    m_events.removeAt(index);
    refresh();
    persistLiveState();
}

// ---- Finish ----

QCoro::Task<> MatchLivesPage::confirmFinishMatch()
{
    QPointer<MatchLivesPage> self(this);
    const std::optional<std::pair<int, int>> score =
        co_await live_sheets::confirmFinalScore(this, clubName(), opponentName(), m_clubScore, m_opponentScore);
    if (!self || !score) {
        co_return;
    }
    m_clubScore = score->first;
    m_opponentScore = score->second;
    refresh();
    const bool ready = co_await ensureFinishedGoalScorersCaptured(m_clubScore);
    if (!self || !ready) {
        co_return;
    }
    // Comes last because it saves the confirmed score and the added goals along with the status,
    // and sends the notice with that score.
    setMatchStatus(live_match::MatchStatus::finished);
}

// Makes the timeline hold as many club goals as the score says, by asking for the missing ones. It
// yields true when nothing is missing or all was given, and false when the sheet was dismissed or
// the page is gone. With 3 goals scored and 1 recorded, the sheet gets both numbers and asks for
// the difference.
QCoro::Task<bool> MatchLivesPage::ensureFinishedGoalScorersCaptured(int clubGoals)
{
    if (!m_canReport || clubGoals <= 0) {
        co_return true;
    }
    const int recorded = live_match::countGoals(m_events, clubSide());
    if (clubGoals - recorded <= 0) {
        co_return true;
    }
    QPointer<MatchLivesPage> self(this);
    std::optional<QList<live_match::GoalSelection>> selections = co_await live_sheets::pickMissingGoals(
        this, recorded, clubGoals, m_playerNames, static_cast<int>(currentMinute()));
    if (!self || !selections) {
        co_return false;
    }
    // Minutes 12, 67 and 40 become 67, 40, 12 here; the loop below walks them backwards and
    // prepends 12, 40, then 67.
    std::stable_sort(selections->begin(), selections->end(),
                     [](const live_match::GoalSelection& a, const live_match::GoalSelection& b) { return a.minute > b.minute; });
    // Inserted at the front in reverse, so the latest minute ends up on top.
    for (auto it = selections->rbegin(); it != selections->rend(); ++it) {
        // Only the event is added: the score already includes these goals, and no notice is sent
        // for them.
        insertEvent({live_match::minuteTextFromValue(it->minute), QStringLiteral("BUT"), live_match::goalDetailText(it->scorer, it->assister),
                     live_match::EventType::goal, clubSide(), std::nullopt});
    }
    // The new events are so far only in memory; saving is left to the callers, which do it once
    // this returns true.
    refresh();
    co_return true;
}

// Asks for missing scorers when a finished match is opened. It is called at each point where one
// of its conditions may just have become true, such as rights granted, report restored or names
// loaded, and returns quietly until all of them hold.
QCoro::Task<> MatchLivesPage::maybePromptFinishedGoalsAfterEntry()
{
    if (m_finishedGoalsPromptDone || m_finishedGoalsPromptOpen || m_loadingMatch || m_loadingReporterAccess ||
        !m_canReport || m_status != live_match::MatchStatus::finished || m_clubScore <= 0) {
        co_return;
    }
    // Set before the count and the sheet, so that later calls do not ask again, even after a
    // dismissal. applyContext() clears it for a new match.
    m_finishedGoalsPromptDone = true;
    if (live_match::countGoals(m_events, clubSide()) >= m_clubScore) {
        co_return;
    }
    QPointer<MatchLivesPage> self(this);
    m_finishedGoalsPromptOpen = true;
    const bool ready = co_await ensureFinishedGoalScorersCaptured(m_clubScore);
    if (!self) {
        co_return;
    }
    m_finishedGoalsPromptOpen = false;
    // A dismissed sheet added no event, so there is nothing to save.
    if (ready) {
        persistLiveState();
    }
}
