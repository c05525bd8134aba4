#pragma once

#include "pages/coaching/composition_board_state.h"
#include "services/api/event_entry.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class LeaveGuard;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace composition::detail {

// `_PitchPlayer`: the token of one slot, a red disc with the player's initials (the slot's label
// when it is empty) over his name ("Choisir" when empty). A press released without moving is a
// tap; a press that moves is a drag.
class PitchToken : public QWidget {
    Q_OBJECT
public:
    PitchToken(SlotRef slot, QWidget* parent = nullptr);

    const SlotRef& slotRef() const { return m_slot; }
    void setPlayer(const std::optional<AttendanceEntry>& player);
    QString discText() const { return m_disc; }
    QString nameText() const { return m_name; }

Q_SIGNALS:
    void tapped();
    void dragMoved(QPointF globalPosition);
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SlotRef m_slot;
    QString m_disc;
    QString m_name;
    std::optional<QPointF> m_pressedAt;
    bool m_dragging = false;
};

// The grass with its markings, 0.76 times as wide as it is high; the tokens stand on it.
class CompositionPitch : public QWidget {
    Q_OBJECT
public:
    explicit CompositionPitch(QWidget* parent = nullptr);

    // The height of a pitch `width` wide (0.76 times as wide as it is high).
    static int heightFor(int width);
    // The area inside the border.
    QRectF innerRect() const;

Q_SIGNALS:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace composition::detail

// The composition board of one match: eleven tokens on a 4-3-3 pitch that the coach drags into
// place and taps to choose a player among the convoked ones, the bench, the opponent and a reset.
// The board is saved a moment after each change; leaving the page first stores what is pending.
class StitchEquipePage : public QWidget {
    Q_OBJECT
public:
    explicit StitchEquipePage(std::optional<EventEntry> event, QWidget* parent = nullptr);
    ~StitchEquipePage() override;

    const std::optional<EventEntry>& event() const { return m_event; }
    CompositionBoardState& state() { return *m_state; }

    // The back button and the back key: closes the page once pending changes are stored.
    void requestBack();
    // The tap on a token: the player sheet of `slotId`.
    void pickPlayer(const QString& slotId);

    // ---- For tests ----
    composition::detail::CompositionPitch* pitch() const { return m_pitch; }
    composition::detail::PitchToken* token(const QString& slotId) const { return m_tokens.value(slotId); }
    QToolButton* backButton() const { return m_back; }
    QToolButton* resetButton() const { return m_reset; }
    // The content of the open player sheet, or null once its choice is applied.
    QWidget* playerSheet() const { return m_sheetOpen ? m_sheet.data() : nullptr; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class View { none, loading, failure, board };

    void refresh();
    void showView(View view);
    QWidget* buildBoard();
    QWidget* buildHeader();
    QWidget* buildOpponentRow();
    QWidget* buildPitchCard();
    void refreshBench();
    void placeTokens();
    void placeSavingPill();
    void sizeBoardColumn();
    void dragSlot(const QString& slotId, QPointF globalPosition);
    // `_pickPlayer`'s sheet: "Retirer ce joueur" when the slot has a player, then the offered players.
    QWidget* buildPlayerSheet(const QString& slotId);
    QCoro::Task<> runPlayerSheet(QString slotId);

    std::optional<EventEntry> m_event;
    CompositionBoardState* m_state;
    LeaveGuard* m_leave;
    bool m_loadStarted = false;
    View m_view = View::none;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_boardColumn = nullptr;
    QWidget* m_savingPill = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_reset = nullptr;
    composition::detail::CompositionPitch* m_pitch = nullptr;
    QHash<QString, composition::detail::PitchToken*> m_tokens;
    QLabel* m_benchTitle = nullptr;
    QWidget* m_benchChips = nullptr;
    QStringList m_benchShown;
    QPointer<QWidget> m_sheet;
    bool m_sheetOpen = false;
};
