#pragma once

#include "core/draft_saver.h"
#include "pages/coaching/composition_board_data.h"
#include "services/api/api_service.h"
#include "services/scorenco_service.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <optional>

// The data and the saving of the composition board of one match: which match, club team and
// convoked players it works on, the player and the position of each slot, and the board saved a
// moment after each change (one save at a time, a follow-up for changes made during a save).
//
// A saved board that cannot be read ends the load with the failure's text: the board is then not
// editable, so no edit can overwrite the stored board with the default positions.
class CompositionBoardState : public QObject {
    Q_OBJECT
public:
    explicit CompositionBoardState(std::optional<EventEntry> event, QObject* parent = nullptr);
    // Sends a change that is still pending, without waiting for it.
    ~CompositionBoardState() override;

    void setSaveDelaysForTests(int changeDelayMs, int followUpDelayMs) { m_saver.setDelays(changeDelayMs, followUpDelayMs); }

    // Loads everything once.
    QCoro::Task<> loadComposition();

    // ---- Read by the screen ----
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<composition::CompositionMatchData>& matchData() const { return m_matchData; }
    const QList<AttendanceEntry>& convokedPlayers() const { return m_convokedPlayers; }
    // The player of `slotId`, when one is placed there.
    std::optional<AttendanceEntry> playerAt(const QString& slotId) const;
    // The fractions of `slotId` (its table position when it has none).
    QPointF positionOf(const QString& slotId) const;
    // The convoked players on no slot, in convocation order.
    QList<AttendanceEntry> benchPlayers() const;
    // The players offered for `slotId`: the bench, then the slot's own player, each once.
    QList<AttendanceEntry> offeredPlayers(const QString& slotId) const;
    // Loaded without failure: the board may be edited.
    bool editable() const { return !m_loading && !m_error && m_matchData.has_value(); }
    bool saving() const { return m_saver.saving(); }
    bool dirty() const { return m_saver.hasPendingChanges(); }
    // The eleven slots as a save sends them.
    QList<CoachTacticsSlot> boardSlots() const;

    // ---- Edits (ignored while the board is not editable) ----
    // Moves `slotId` to `fractions`, each held within 0..1.
    void updateSlotPosition(const QString& slotId, QPointF fractions);
    // The end of a drag.
    void endDrag();
    // Puts `player` on `slotId` (taking him off any other slot), or empties the slot.
    void pickPlayer(const QString& slotId, const std::optional<AttendanceEntry>& player);
    // Every slot empty and at its table position.
    void resetBoard();

    // Cancels the delay, waits for a save under way and sends what is pending; true when stored.
    QCoro::Task<bool> flush() { return m_saver.flush(); }

Q_SIGNALS:
    void changed();
    void notice(const QString& text);

private:
    QCoro::Task<> loadBoard(QString matchId, QList<AttendanceEntry> players, QString teamId);
    QCoro::Task<std::optional<composition::ScorencoFallbackMatch>> loadScorencoFallback(QString scorencoTeamId);
    void ensureDefaultPositions();
    void markDirty();
    QCoro::Task<> persistBoard();

    ApiService m_api;
    ScorencoService m_scorenco;
    std::optional<EventEntry> m_event;
    QHash<QString, AttendanceEntry> m_assignments;
    QHash<QString, QPointF> m_slotPositions;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<composition::CompositionMatchData> m_matchData;
    QList<AttendanceEntry> m_convokedPlayers;
    DraftSaver m_saver;
};
