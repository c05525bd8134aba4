#pragma once

#include "core/draft_saver.h"
#include "services/api/api_service.h"
#include "services/api/convocation_entry.h"
#include "services/api/event_entry.h"
#include "services/api/player_entry.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <optional>

// The header of the match a convocation page works on, built once from its event.
struct CoachMatchRef {
    QString matchId;
    QString teamId;
    QString dateLabel;
    QString kickoffTime;
    QString convocationDateText;
    QString venue;
    bool isHome = false;
    QString homeLogoAsset;
    std::optional<QString> opponentLogoUrl;
    QString opponentName;

    static CoachMatchRef fromEvent(const EventEntry& event);
};

enum class CoachConvocationTab { Present, Absent, AllPlayers };

namespace convocation {
// "Sam 6 sep" for an ISO date; the trimmed text itself when it is not one.
QString formatDateLabelFromEvent(const EventEntry& event);
// An ISO date (or date and time), else d/m/yyyy with carry-over; nothing otherwise.
std::optional<QDate> tryParseLooseDate(const QString& text);
// dd/MM/yyyy, or empty for nothing.
QString formatDateForDisplay(const std::optional<QDate>& date);
// "h:mm" or "hh:mm"; nothing otherwise.
std::optional<QTime> tryParseLooseTime(const QString& text);
QString formatTimeOfDay(QTime time);
QString normalizeCategoryLabel(const QString& text);
QString normalizeName(const QString& text);
AttendanceEntry playerToAttendance(const PlayerEntry& player);
bool isHomeVenue(const QString& location);
// Distinct labels (first met wins, letter case ignored), sorted by their lower-case form.
QStringList categoryLabels(const QList<CustomCategoryEntry>& categories, const QList<PlayerEntry>& players);
// "Abc DEF GHI"; the name unchanged when it has no word.
QString displayPlayerName(const QString& name);
// "AG", "AB" for one word, "??" for none.
QString playerInitials(const QString& name);
// The first name of a display name, "Coach" when there is none.
QString coachFirstName(const std::optional<QString>& displayName);
} // namespace convocation

// The data and the saving of the convocation page of one match: what it loads, the rows of each
// tab, the convoked set, the draft saved a moment after the last change and the publication.
//
// Saves run one at a time. A save asked while another runs is sent once that one has ended, with
// the set as it stands then; a failed save is reported and the change stays pending until the next
// save succeeds. "Saved" and "published" are only shown when the latest change is stored.
class CoachConvocationsState : public QObject {
    Q_OBJECT
public:

    explicit CoachConvocationsState(EventEntry event, QObject* parent = nullptr);
    ~CoachConvocationsState() override;

    void setDraftDelayForTests(int ms) { m_saver.setDelays(ms, 0); }

    // Loads everything once.
    QCoro::Task<> loadData();

    // ---- Read by the screen ----
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<CoachMatchRef>& match() const { return m_match; }
    const QList<AttendanceEntry>& presentPlayers() const { return m_presentPlayers; }
    const QList<AttendanceEntry>& absentPlayers() const { return m_absentPlayers; }
    const QList<AttendanceEntry>& convokedPlayers() const { return m_convokedPlayers; }
    const QStringList& categoryLabels() const { return m_categoryLabels; }
    CoachConvocationTab tab() const { return m_tab; }
    const std::optional<QString>& selectedCategory() const { return m_selectedCategory; }
    QString convocationLocation() const { return m_convocationLocation; }
    QString convocationDate() const { return m_convocationDate; }
    QString convocationTime() const { return m_convocationTime; }
    bool savingDraft() const { return m_savingDraft; }
    bool publishing() const { return m_publishing; }
    // Published, and nothing changed since.
    bool isPublished() const { return m_isPublished && !hasPendingChanges(); }
    const std::optional<QDateTime>& lastDraftSavedAt() const { return m_lastDraftSavedAt; }
    // A change that no successful save has stored yet.
    bool hasPendingChanges() const { return m_saver.hasPendingChanges(); }
    bool busy() const { return m_savingDraft || m_publishing; }
    QString statusText() const;

    QList<AttendanceEntry> visiblePlayers() const;
    QList<AttendanceEntry> allCreatedPlayersByCategory() const;
    QSet<QString> attendancePlayerIds() const;
    QSet<QString> attendancePlayerNames() const;
    bool showCategorySlider() const;
    bool isConvoque(const AttendanceEntry& entry) const;

    // ---- Actions ----
    void selectTab(CoachConvocationTab tab);
    void selectCategory(const QString& label);
    void toggleConvocation(const AttendanceEntry& entry);
    // Stores the three trimmed values confirmed in the publish dialog.
    void setConvocationFields(const QString& location, const QString& date, const QString& time);
    // Publishes the convocation (sent after a save that is under way).
    QCoro::Task<> publish();
    // Sends what is not stored yet and waits for it; true when everything is stored.
    QCoro::Task<bool> flush() { return m_saver.flush(); }

Q_SIGNALS:
    void changed();
    void notice(const QString& text);

private:
    // Sends the convocation as it stands, published or as a draft; fails when the send fails.
    QCoro::Task<> sendOnce(bool publish);

    ApiService m_api;
    EventEntry m_event;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<CoachMatchRef> m_match;
    QList<AttendanceEntry> m_presentPlayers;
    QList<AttendanceEntry> m_absentPlayers;
    QList<AttendanceEntry> m_convokedPlayers;
    QList<PlayerEntry> m_players;
    QStringList m_categoryLabels;
    CoachConvocationTab m_tab = CoachConvocationTab::Present;
    std::optional<QString> m_selectedCategory;
    QString m_convocationLocation;
    QString m_convocationDate;
    QString m_convocationTime;
    bool m_savingDraft = false;
    bool m_publishing = false;
    bool m_isPublished = false;
    std::optional<QDateTime> m_lastDraftSavedAt;
    // The next send publishes.
    bool m_publishQueued = false;
    // Drafts a moment after the last change, one send at a time, follow-ups at once.
    DraftSaver m_saver;
};
