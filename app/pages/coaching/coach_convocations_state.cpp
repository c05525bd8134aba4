/*
 * Turns an event into the match data shown on a convocation page and keeps the coach's draft of
 * called-up players in step with the server. The helpers in the convocation namespace clean up
 * dates, times, categories and names, so that values typed in different ways compare and display
 * alike. loadData() reads attendance, stored convocation, players and categories together and sets
 * m_match last; nothing is sent while m_match is empty. After that, toggles go through m_saver,
 * which calls sendOnce() for drafts and publications alike, while changed() tells listeners to
 * read the state again.
 */
#include "pages/coaching/coach_convocations_state.h"

#include "core/clock.h"
#include "core/date_read.h"
#include "core/detached_task.h"
#include "core/log.h"
#include "core/text_case.h"
#include "pages/coaching/coach_reads.h"
#include "services/net/app_error.h"

#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

namespace convocation {

namespace {

const QRegularExpression& whiteSpaceRuns()
{
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    return runs;
}

// A blank name gives an empty list, so callers must test for that before taking first() or last().
QStringList words(const QString& name)
{
    return name.trimmed().split(whiteSpaceRuns(), Qt::SkipEmptyParts);
}

} // namespace

// Works from the ISO form only: "2024-03-09" becomes "Sam 9 mar", with no leading zero on the day.
// Text that does not read as a date is returned trimmed, so the label still shows what was
// entered.
QString formatDateLabelFromEvent(const EventEntry& event)
{
    static const char* const weekdays[] = {"Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"};
    static const char* const months[] = {"jan", "fev", "mar", "avr", "mai", "jun",
                                         "jul", "aou", "sep", "oct", "nov", "dec"};
    const QString raw = event.date.trimmed();
    const std::optional<QDate> day = dates::readDate(raw, dates::kIsoOnly);
    if (!day) {
        return raw;
    }
    // QDate counts weekdays from 1 (Monday) and months from 1, while the tables start at 0.
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(weekdays[day->dayOfWeek() - 1]))
        .arg(day->day())
        .arg(QLatin1String(months[day->month() - 1]));
}

// Accepts an ISO date or day/month/year; blank or other text gives nothing.
std::optional<QDate> tryParseLooseDate(const QString& text)
{
    const QString raw = text.trimmed();
    if (raw.isEmpty()) {
        return std::nullopt;
    }
    if (const auto iso = dates::readDate(raw, dates::kIsoOnly)) {
        return iso;
    }
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch match = dayFirst.match(raw);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The groups are captured as day, month, year and passed as year, month, day: "5/3/2024" goes
    // in as 2024, 3, 5. The pattern checks digits only, so a day such as 31/02 also gets this far
    // and rolledDate decides what becomes of it.
    return dates::rolledDate(match.captured(3).toLongLong(), match.captured(2).toLongLong(),
                             match.captured(1).toLongLong());
}

// Pads day and month to two digits, giving "05/03/2024", a form tryParseLooseDate reads back. No
// date gives an empty string.
QString formatDateForDisplay(const std::optional<QDate>& date)
{
    if (!date) {
        return {};
    }
    return QStringLiteral("%1/%2/%3")
        .arg(date->day(), 2, 10, QLatin1Char('0'))
        .arg(date->month(), 2, 10, QLatin1Char('0'))
        .arg(date->year());
}

// The hour may have one digit but the minutes need two: "7:05" is read, "7:5" is not. "25:70"
// matches the pattern and comes out as 23:59.
std::optional<QTime> tryParseLooseTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The time picker cannot show an hour or a minute out of range: those are held within it.
    return QTime(std::min(match.captured(1).toInt(), 23), std::min(match.captured(2).toInt(), 59));
}

QString formatTimeOfDay(QTime time)
{
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

// Two texts are at work: label keeps the spelling with its spaces tidied, form exists only for the
// comparison. "SÉNIORS" and "senior" both return "Senior", while " U15  A" returns "U15 A" with
// its case kept.
QString normalizeCategoryLabel(const QString& text)
{
    const QString label = text.trimmed().replace(whiteSpaceRuns(), QStringLiteral(" "));
    QString form = label.toLower();
    // These are é, è, ê and ë. Lower-casing has already run, so the capital forms are covered too.
    for (const QChar accented : {QChar(0xE9), QChar(0xE8), QChar(0xEA), QChar(0xEB)}) {
        form.replace(accented, QLatin1Char('e'));
    }
    form.replace(QLatin1Char('-'), QLatin1Char(' '));
    // Hyphens turned into spaces can leave runs or edges, hence a second collapse and trim before
    // comparing.
    form = form.replace(whiteSpaceRuns(), QStringLiteral(" ")).trimmed();
    if (form == QLatin1String("seniors") || form == QLatin1String("senior")) {
        return QStringLiteral("Senior");
    }
    return label;
}

// The key for matching names between lists, not for display. Accents are kept, so "Zoé" and "Zoe"
// stay different.
QString normalizeName(const QString& text)
{
    return text.trimmed().toLower().replace(whiteSpaceRuns(), QStringLiteral(" "));
}

// The outer trim removes the joining space when the first or last name is empty.
AttendanceEntry playerToAttendance(const PlayerEntry& player)
{
    return AttendanceEntry{player.id, (player.firstName + QLatin1Char(' ') + player.lastName).trimmed()};
}

// Looks for either name anywhere in the text, whatever its case. An empty location counts as away.
bool isHomeVenue(const QString& location)
{
    const QString text = location.trimmed().toLower();
    return text.contains(QLatin1String("valbrune")) || text.contains(QLatin1String("orsimont"));
}

// Custom categories are gathered before the players' own, so when two labels differ only in case
// the custom spelling is kept: "U15" from the list wins over a player's "u15". Blank texts are
// dropped.
QStringList categoryLabels(const QList<CustomCategoryEntry>& categories, const QList<PlayerEntry>& players)
{
    QStringList texts;
    for (const CustomCategoryEntry& category : categories) {
        texts.append(category.name.trimmed());
    }
    for (const PlayerEntry& player : players) {
        texts.append(player.category.trimmed());
    }
    QStringList labels;
    QSet<QString> seen;
    for (const QString& text : std::as_const(texts)) {
        if (text.isEmpty()) {
            continue;
        }
        const QString label = normalizeCategoryLabel(text);
        if (!seen.contains(label.toLower())) {
            seen.insert(label.toLower());
            labels.append(label);
        }
    }
    std::sort(labels.begin(), labels.end(),
              [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    return labels;
}

// Only the first word counts as the first name: for "marie de la tour" the rest is shown as "DE LA
// TOUR". A blank name is returned untouched.
QString displayPlayerName(const QString& name)
{
    const QStringList parts = words(name);
    if (parts.isEmpty()) {
        return name;
    }
    QString shown = text_case::capitalizeFirst(parts.first());
    if (parts.size() > 1) {
        shown += QLatin1Char(' ') + parts.mid(1).join(QLatin1Char(' ')).toUpper();
    }
    return shown;
}

// Uses the first and last words, so "Marie de la Tour" gives "MT". A single word gives its first
// two letters, "Marie" becoming "MA".
QString playerInitials(const QString& name)
{
    const QStringList parts = words(name);
    if (parts.isEmpty()) {
        return QStringLiteral("??");
    }
    if (parts.size() == 1) {
        return parts.first().left(2).toUpper();
    }
    return (parts.first().left(1) + parts.last().left(1)).toUpper();
}

QString coachFirstName(const std::optional<QString>& displayName)
{
    const QString name = displayName.value_or(QString()).trimmed();
    const QStringList pieces = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        return QStringLiteral("Coach");
    }
    return text_case::capitalizeFirst(pieces.first());
}

} // namespace convocation

namespace {

// A stored value of spaces alone counts as missing.
QString storedOr(const QString& stored, const QString& fallback)
{
    const QString text = stored.trimmed();
    return text.isEmpty() ? fallback : text;
}

} // namespace

CoachMatchRef CoachMatchRef::fromEvent(const EventEntry& event)
{
    CoachMatchRef ref;
    ref.matchId = event.id;
    ref.teamId = event.teamId;
    ref.dateLabel = convocation::formatDateLabelFromEvent(event);
    ref.kickoffTime = event.matchTime.trimmed();
    // An event without match details falls back on its training time, and likewise on its training
    // place below.
    if (ref.kickoffTime.isEmpty()) {
        ref.kickoffTime = event.trainingTime.trimmed();
    }
    // Unlike dateLabel, this stays empty when the date cannot be read, as it fills an editable
    // field.
    ref.convocationDateText = convocation::formatDateForDisplay(convocation::tryParseLooseDate(event.date));
    ref.venue = event.matchLocation.trimmed();
    if (ref.venue.isEmpty()) {
        ref.venue = event.trainingLocation.trimmed();
    }
    // Judged on the match location alone, not on the training place that venue may have taken.
    ref.isHome = convocation::isHomeVenue(event.matchLocation);
    ref.homeLogoAsset = QStringLiteral("assets/images/logo.png");
    const QString logo = event.matchOpponentLogoUrl.trimmed();
    if (!logo.isEmpty()) {
        ref.opponentLogoUrl = logo;
    }
    ref.opponentName = event.matchOpponent.trimmed();
    if (ref.opponentName.isEmpty()) {
        ref.opponentName = QStringLiteral("Adversaire");
    }
    return ref;
}

// The saver's callback takes the publish flag and clears it in one step, so one publish request
// marks one send and later sends are drafts again.
CoachConvocationsState::CoachConvocationsState(EventEntry event, QObject* parent)
    : QObject(parent)
    , m_event(std::move(event))
    , m_saver([this] { return sendOnce(std::exchange(m_publishQueued, false)); })
{
    m_saver.setDelays(DraftSaver::kChangeDelayMs, 0);
    // sendOnce() dereferences m_match without a test, so saving has to wait until a load has
    // filled it.
    m_saver.setReady([this] { return m_match.has_value(); });
    // Emitted once the saver knows what is stored.
    connect(&m_saver, &DraftSaver::savingChanged, this, &CoachConvocationsState::changed);
}

CoachConvocationsState::~CoachConvocationsState()
{
    // A change the page could not store before it went away still goes out: the request runs on
    // without this object, after any save of this convocation still under way.
    if (m_match && hasPendingChanges()) {
        // The request is built here, while the members still exist, and handed to the coroutine as
        // a parameter. The lambda captures nothing, because it is a temporary that is gone before
        // the request ends. The final false makes this send a draft.
        detachTask([](QCoro::Task<> send) -> QCoro::Task<> {
            try {
                co_await std::move(send);
            } catch (...) {
                // Nobody awaits this task and no page is left to show a notice, so the log is
                // where a failure ends up.
                logFailure(lcUi(), "convocation draft on close", std::current_exception());
            }
        }(m_api.setConvocation(m_match->matchId, m_match->teamId, m_convocationLocation, m_convocationTime,
                               m_convokedPlayers, m_convocationDate, false)));
    }
}

// Clears the lists and m_match first, so a reload shows nothing stale and holds back saves until
// it succeeds.
QCoro::Task<> CoachConvocationsState::loadData()
{
    // The object may be destroyed during the awaits below; this pointer then turns null, and no
    // member may be touched.
    QPointer<CoachConvocationsState> self(this);
    m_loading = true;
    m_error.reset();
    m_match.reset();
    m_presentPlayers.clear();
    m_absentPlayers.clear();
    m_convokedPlayers.clear();
    m_players.clear();
    m_categoryLabels.clear();
    m_selectedCategory.reset();
    m_tab = CoachConvocationTab::Present;
    Q_EMIT changed();

    CoachMatchRef match = CoachMatchRef::fromEvent(m_event);
    // All four tasks are created before the first is awaited, so the reads can overlap instead of
    // queueing.
    auto attendanceTask = coach::settle(m_api.getAttendance(m_event.id, m_event.teamId), "attendance");
    auto convocationTask =
        coach::settle(m_api.getConvocationDetails(m_event.id, m_event.teamId, true), "convocation");
    auto playersTask = coach::settle(m_api.getPlayers(), "players");
    auto categoriesTask = coach::settle(m_api.getCustomCategories(), "categories");
    const auto attendance = co_await std::move(attendanceTask);
    const auto details = co_await std::move(convocationTask);
    const auto players = co_await std::move(playersTask);
    const auto categories = co_await std::move(categoriesTask);
    if (!self) {
        co_return;
    }
    // One failed read fails the whole load. m_match stays empty, which keeps publish() and the
    // destructor from sending the emptied list over the stored one.
    if (!attendance || !details || !players || !categories) {
        m_loading = false;
        m_error = QStringLiteral("Erreur de chargement.");
        Q_EMIT changed();
        co_return;
    }

    m_categoryLabels = convocation::categoryLabels(categories->categories, players->players);
    m_presentPlayers = attendance->present;
    m_absentPlayers = attendance->absent;
    m_convokedPlayers = details->players;
    m_players = players->players;
    if (!m_categoryLabels.isEmpty()) {
        m_selectedCategory = m_categoryLabels.first();
    }
    // Stored values win over those of the event: with a stored time of "14:00" and a kickoff of
    // "15:00", the field holds "14:00".
    m_convocationLocation = storedOr(details->convocationLocation, match.venue);
    m_convocationDate = storedOr(details->convocationDate, match.convocationDateText);
    m_convocationTime = storedOr(details->convocationTime, match.kickoffTime);
    m_tab = CoachConvocationTab::Present;
    m_isPublished = details->isPublished;
    // An empty stored list is taken as no draft yet. Otherwise the load time stands in for the
    // save time, and statusText() only needs it to be set.
    if (details->players.isEmpty()) {
        m_lastDraftSavedAt.reset();
    } else {
        m_lastDraftSavedAt = Clock::now();
    }
    // Set once the other fields are in place, since it is what allows sending.
    m_match = std::move(match);
    m_loading = false;
    Q_EMIT changed();
}

// The order of the tests is the priority: a send under way hides the published state, which in
// turn hides the draft states.
QString CoachConvocationsState::statusText() const
{
    if (m_publishing) {
        return QStringLiteral("Publication en cours...");
    }
    if (m_savingDraft) {
        return QStringLiteral("Brouillon enregistrement...");
    }
    if (isPublished()) {
        return QStringLiteral("Convocation publiee");
    }
    if (!m_lastDraftSavedAt || hasPendingChanges()) {
        return QStringLiteral("Brouillon non publie");
    }
    return QStringLiteral("Brouillon auto-enregistre");
}

QList<AttendanceEntry> CoachConvocationsState::visiblePlayers() const
{
    switch (m_tab) {
    case CoachConvocationTab::Present:
        return m_presentPlayers;
    case CoachConvocationTab::Absent:
        return m_absentPlayers;
    case CoachConvocationTab::AllPlayers:
        break;
    }
    return allCreatedPlayersByCategory();
}

QSet<QString> CoachConvocationsState::attendancePlayerIds() const
{
    QSet<QString> ids;
    for (const auto* list : {&m_presentPlayers, &m_absentPlayers}) {
        for (const AttendanceEntry& entry : *list) {
            ids.insert(entry.playerId);
        }
    }
    return ids;
}

// Lets a player be recognised by name when his attendance entry carries a different id.
QSet<QString> CoachConvocationsState::attendancePlayerNames() const
{
    QSet<QString> names;
    for (const auto* list : {&m_presentPlayers, &m_absentPlayers}) {
        for (const AttendanceEntry& entry : *list) {
            names.insert(convocation::normalizeName(entry.playerName));
        }
    }
    return names;
}

// Lists the players of the selected category who are in neither attendance list, so nobody appears
// both there and here. Each is checked by id, then by linked uid, then by normalized name.
QList<AttendanceEntry> CoachConvocationsState::allCreatedPlayersByCategory() const
{
    if (!m_selectedCategory || m_selectedCategory->isEmpty()) {
        return {};
    }
    // Labels are distinct whatever their letter case, so a player is listed under his label whatever
    // the case of his category.
    const QString target = convocation::normalizeCategoryLabel(*m_selectedCategory).toLower();
    const QSet<QString> ids = attendancePlayerIds();
    const QSet<QString> names = attendancePlayerNames();
    QList<PlayerEntry> kept;
    for (const PlayerEntry& player : m_players) {
        if (convocation::normalizeCategoryLabel(player.category).toLower() != target || ids.contains(player.id)) {
            continue;
        }
        const QString linked = player.linkedFirebaseUid.trimmed();
        // An attendance entry may hold the linked uid in place of the player's own id. An empty
        // uid is skipped so that it cannot match an entry with an empty id.
        if (!linked.isEmpty() && ids.contains(linked)) {
            continue;
        }
        if (names.contains(convocation::normalizeName(player.firstName + QLatin1Char(' ') + player.lastName))) {
            continue;
        }
        kept.append(player);
    }
    const auto sortKey = [](const PlayerEntry& player) {
        return (player.firstName + QLatin1Char(' ') + player.lastName).trimmed().toLower();
    };
    // A stable sort keeps players with equal names in the order of m_players, so rows do not swap
    // between calls.
    std::stable_sort(kept.begin(), kept.end(),
                     [&](const PlayerEntry& a, const PlayerEntry& b) { return sortKey(a) < sortKey(b); });
    QList<AttendanceEntry> rows;
    for (const PlayerEntry& player : std::as_const(kept)) {
        rows.append(convocation::playerToAttendance(player));
    }
    return rows;
}

bool CoachConvocationsState::showCategorySlider() const
{
    return m_tab == CoachConvocationTab::AllPlayers && !m_categoryLabels.isEmpty();
}

// Compares ids only; the same player under another spelling of his name still counts as convoked.
bool CoachConvocationsState::isConvoque(const AttendanceEntry& entry) const
{
    return std::any_of(m_convokedPlayers.begin(), m_convokedPlayers.end(),
                       [&](const AttendanceEntry& convoked) { return convoked.playerId == entry.playerId; });
}

// Keeps the category chosen earlier if it is still among the labels, and otherwise falls back on
// the first one.
void CoachConvocationsState::selectTab(CoachConvocationTab tab)
{
    m_tab = tab;
    if (tab == CoachConvocationTab::AllPlayers &&
        (!m_selectedCategory || !m_categoryLabels.contains(*m_selectedCategory))) {
        if (m_categoryLabels.isEmpty()) {
            m_selectedCategory.reset();
        } else {
            m_selectedCategory = m_categoryLabels.first();
        }
    }
    Q_EMIT changed();
}

void CoachConvocationsState::selectCategory(const QString& label)
{
    m_selectedCategory = label;
    Q_EMIT changed();
}

void CoachConvocationsState::toggleConvocation(const AttendanceEntry& entry)
{
    if (isConvoque(entry)) {
        // Removes each entry with this id, so a duplicate in the stored list cannot leave the
        // player convoked.
        m_convokedPlayers.removeIf(
            [&](const AttendanceEntry& convoked) { return convoked.playerId == entry.playerId; });
    } else {
        m_convokedPlayers.append(entry);
    }
    // Any change turns a published convocation back into a draft. The flag and the saver are
    // updated before changed(), so listeners read the new status.
    m_isPublished = false;
    m_saver.markChanged();
    Q_EMIT changed();
}

// Does not mark a change for the saver: the fields travel with the next send, such as the
// publish() that follows.
void CoachConvocationsState::setConvocationFields(const QString& location, const QString& date, const QString& time)
{
    m_convocationLocation = location.trimmed();
    m_convocationDate = date.trimmed();
    m_convocationTime = time.trimmed();
    Q_EMIT changed();
}

QCoro::Task<> CoachConvocationsState::publish()
{
    if (!m_match) {
        co_return;
    }
    // Sent now, or right after the send under way.
    m_publishQueued = true;
    co_await m_saver.saveNow(true);
}

// Sends the whole convocation, not a difference, as a draft or a publication. Runs as the saver's
// callback, which is why success emits no changed() here: the savingChanged connection does that.
QCoro::Task<> CoachConvocationsState::sendOnce(bool publish)
{
    QPointer<CoachConvocationsState> self(this);
    (publish ? m_publishing : m_savingDraft) = true;
    Q_EMIT changed();
    std::exception_ptr failure;
    try {
        co_await m_api.setConvocation(m_match->matchId, m_match->teamId, m_convocationLocation, m_convocationTime,
                                      m_convokedPlayers, m_convocationDate, publish);
    } catch (...) {
        // Kept for later, so that the flags are reset on both outcomes before the error is
        // reported.
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    m_savingDraft = false;
    m_publishing = false;
    if (failure) {
        Q_EMIT notice((publish ? QStringLiteral("Erreur de publication") : QStringLiteral("Erreur de brouillon")) +
                      QStringLiteral(" : ") + errorText(failure));
        // Passed on so that the saver learns the send failed. m_isPublished and the last save time
        // keep their earlier values.
        std::rethrow_exception(failure);
    }
    // Follows the last successful send, so a draft stored after a publication clears it.
    m_isPublished = publish;
    m_lastDraftSavedAt = Clock::now();
    if (publish) {
        Q_EMIT notice(QStringLiteral("Convocation publiee."));
    }
}
