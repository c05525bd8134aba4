#pragma once

#include "pages/players/admin_player_profile_data.h"
#include "ui/card_frame.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

class ClickableBox;
class ElidedLabel;
class InitialsAvatar;
class QAbstractButton;
class Pager;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class Pill;

namespace detail {

// One player of the roster: identity, the category, licence, certificate and payment columns, the
// linked-account pill and the delete button. The whole card opens the player's profile; the
// licence, certificate and payment values each open their own dialog. setPlayer() shows another
// player on the same card (the roster reuses its cards from one page or filter to the next).
class RosterPlayerCard : public CardFrame {
    Q_OBJECT
public:
    enum class Status { License, Certificate, Payment };

    RosterPlayerCard(const AdminPlayerProfileData& player, bool compact, QWidget* parent = nullptr);

    void setPlayer(const AdminPlayerProfileData& player);
    const AdminPlayerProfileData& player() const { return m_player; }
    bool isCompact() const { return m_compact; }
    ClickableBox* statusValue(Status status) const;
    QAbstractButton* deleteButton() const { return m_delete; }
    Pill* linkedBadge() const { return m_badge; }

Q_SIGNALS:
    void openRequested();
    void deleteRequested();
    void statusTapped(detail::RosterPlayerCard::Status status);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A tappable status value: its icon and label take the status colour.
    struct StatusValue {
        ClickableBox* box = nullptr;
        QLabel* icon = nullptr;
        QLabel* text = nullptr;
    };

    AdminPlayerProfileData m_player;
    bool m_compact;
    InitialsAvatar* m_avatar = nullptr;
    ElidedLabel* m_name = nullptr;
    ElidedLabel* m_birth = nullptr;
    ElidedLabel* m_category = nullptr;
    QList<StatusValue> m_statusValues;
    QAbstractButton* m_delete = nullptr;
    Pill* m_badge = nullptr;
};

// Card layouts: the wide one from this available width up, the compact one below it.
inline constexpr int kRosterWideFromWidth = 1180;
inline constexpr int kRosterPageSize = 10;

} // namespace detail

// The desktop frame's list of players while none is selected: a header (breadcrumb, heading,
// count, season renewal and add buttons), one page of ten player cards and a pager; an empty list
// shows only a placeholder card.
// Inputs: the players to list (all or one filter of them), the active season, and the header texts
// and buttons of the list ("Tous les joueurs" with both buttons, the filtered lists without them).
//
// The roster writes nothing itself: it asks the frame through its request signals, and the frame
// rebuilds it with the re-read list (setInputs()). The requests the roster waits for (renewAll
// after its own confirmation, and the three quick changes) are answered by setBusy(true) while the
// frame takes them (inside the emit) and setBusy(false) once the operation has ended, whatever its
// outcome (the frame shows its own notices). While busy, the header's buttons are disabled and no
// further quick change or renewal starts. addPlayer, openPlayer and deletePlayer (the frame asks
// the confirmation) get no answer and are not held back by a running change. A request that nobody
// is connected to does nothing.
//
// The page shown (one-based) survives the frame's rebuilds; a shorter list brings it back to its
// last page. Only the pager changes it.
class AdminPlayersRosterContent : public QWidget {
    Q_OBJECT
public:
    AdminPlayersRosterContent(QList<AdminPlayerProfileData> players, QString seasonLabel, QString title,
                              QString heading, QString description, bool showRenewButton, bool showAddButton,
                              QWidget* parent = nullptr);

    // The frame hands its current list and texts at each rebuild.
    void setInputs(QList<AdminPlayerProfileData> players, QString seasonLabel, QString title, QString heading,
                   QString description, bool showRenewButton, bool showAddButton);

    const QList<AdminPlayerProfileData>& players() const { return m_players; }
    const QString& seasonLabel() const { return m_seasonLabel; }
    const QString& title() const { return m_title; }
    const QString& heading() const { return m_heading; }
    const QString& description() const { return m_description; }
    bool showRenewButton() const { return m_showRenewButton; }
    bool showAddButton() const { return m_showAddButton; }
    bool isBusy() const { return m_busy; }

    int currentPage() const { return m_currentPage; }
    int pageCount() const;
    bool isCompact() const { return m_compact; }
    bool showsEmptyState() const;
    // The cards of the shown page (those of the first page, made over the first turns of the event
    // loop, are all made before this answers).
    QList<detail::RosterPlayerCard*> cards() const;
    QScrollArea* scrollArea() const { return m_scroll; }
    Pager* pager() const { return m_pager; }
    Pill* countPill() const { return m_countPill; }
    QPushButton* renewButton() const { return m_renew; }
    QToolButton* addButton() const { return m_add; }
    QLabel* headingLabel() const { return m_headingLabel; }

public Q_SLOTS:
    // The frame's answer to a request that the roster waits for.
    void setBusy(bool busy);

Q_SIGNALS:
    void addPlayerRequested();
    void renewAllRequested();
    void updateLicenseRequested(const AdminPlayerProfileData& player, const QString& licenseNumber);
    void updatePaymentRequested(const AdminPlayerProfileData& player, const QString& amount,
                                const QString& method);
    void updateMedicalCertificateDateRequested(const AdminPlayerProfileData& player, const QString& date);
    void openPlayerRequested(const AdminPlayerProfileData& player);
    void deletePlayerRequested(const AdminPlayerProfileData& player);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    void refreshHeader();
    // `cardsInSteps`: the cards the page lacks come over the next turns (the first page).
    void showPage(int page, bool cardsInSteps = false);
    void rebuildCards(bool cardsInSteps = false);
    void clearCards();
    void dropCard(detail::RosterPlayerCard* card);
    void addCard(const AdminPlayerProfileData& player);
    // The cards of the first page, a few per turn, so that the screen shows before they are all made.
    QCoro::Task<> addCardsInSteps();
    void addPendingCards();
    QCoro::Task<> openStatusDialog(AdminPlayerProfileData player, detail::RosterPlayerCard::Status status);
    QCoro::Task<> confirmRenewAll();

    QList<AdminPlayerProfileData> m_players;
    QString m_seasonLabel;
    QString m_title;
    QString m_heading;
    QString m_description;
    bool m_showRenewButton;
    bool m_showAddButton;
    bool m_busy = false;
    int m_currentPage = 1;
    // The page whose cards are shown (-1 before the first).
    int m_shownPageIndex = -1;
    bool m_compact = false;

    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_breadcrumbTitle = nullptr;
    QLabel* m_headingLabel = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    Pill* m_countPill = nullptr;
    QPushButton* m_renew = nullptr;
    QToolButton* m_add = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    QList<detail::RosterPlayerCard*> m_cards;
    // The players of the first page still to get their cards: indexes [m_nextCard, m_cardsEnd).
    int m_nextCard = 0;
    int m_cardsEnd = 0;
    Pager* m_pager = nullptr;
};
