#pragma once

#include "pages/players/admin_player_profile_data.h"
#include "services/api/api_service.h"
#include "services/api/player_entry.h"
#include "services/api/user_entry.h"

#include <QCoroTask>
#include <QFrame>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

enum class AdminSearchResultKind { player, user };

// One proposal of the top bar's search.
struct AdminDesktopSearchOption {
    std::optional<AdminPlayerProfileData> player;
    std::optional<UserEntry> user;
    QString title;
    QString subtitle;
    QString initials;
    QString imageUrl;
    bool hasPhoto = false;
    AdminSearchResultKind kind = AdminSearchResultKind::player;
};

namespace detail {

// A name reduced to a-z and 0-9: lower case, accents folded (à -> a, ç -> c, œ -> oe, ...), every
// other character dropped.
QString normalizePlayerToken(const QString& text);

// The key under which two backend rows count as the same player: the linked user, else the linked
// Firebase account, else the normalised names.
QString playerDedupKey(const AdminPlayerProfileData& player);
// How much of the sheet is filled in (0 to 13).
int playerCompletenessScore(const AdminPlayerProfileData& player);
// Normalised last names, then normalised first names, then raw identifiers.
bool comparePlayersByLastName(const AdminPlayerProfileData& a, const AdminPlayerProfileData& b);
// The player index: one entry per dedup key (the most complete row, the first on a tie), sorted
// by last name.
QList<AdminPlayerProfileData> buildPlayerIndex(const QList<AdminPlayerProfileData>& players);
QList<AdminPlayerProfileData> buildPlayerIndex(const QList<PlayerEntry>& entries);
// The first player whose identifier equals `id` exactly.
std::optional<AdminPlayerProfileData> findPlayerById(const QList<AdminPlayerProfileData>& players,
                                                     const QString& id);

// Users: label, subtitle, initials and the search match.
QString userSearchLabel(const UserEntry& user);
QString userSearchSubtitle(const UserEntry& user);
QString userInitials(const UserEntry& user);
bool matchesUserSearch(const UserEntry& user, const QString& text);
// The user index: sorted by label, compared by character codes.
QList<UserEntry> buildUserIndex(QList<UserEntry> users);

// Reads the players (cached) and builds the player index. Fails as getPlayers fails.
QCoro::Task<QList<AdminPlayerProfileData>> readPlayerIndex(ApiService api);
// Reads the users (cached) and builds the user index. Fails as getUsers fails.
QCoro::Task<QList<UserEntry>> readUserIndex(ApiService api);

} // namespace detail

// The two indexes the search works on, with the lower-cased texts it compares computed once per
// index rather than at every keystroke.
class AdminSearchIndex {
public:
    static constexpr int kMaxProposalsPerKind = 5;

    struct UserKeys {
        QString label;
        QString email;
        QString uid;
    };
    // An index with the lower-cased texts the search compares: made on any thread (a club's
    // lists are keyed on the thread pool) and swapped in whole.
    struct KeyedPlayers {
        QList<AdminPlayerProfileData> players;
        QList<QString> names; // lower-cased display names
    };
    struct KeyedUsers {
        QList<UserEntry> users;
        QList<UserKeys> keys; // lower-cased
    };
    static KeyedPlayers keyPlayers(QList<AdminPlayerProfileData> players);
    static KeyedUsers keyUsers(QList<UserEntry> users);

    // The keys are computed here, unless the list is the one the index holds already.
    void setPlayers(QList<AdminPlayerProfileData> players);
    void setUsers(QList<UserEntry> users);
    void setPlayers(KeyedPlayers players);
    void setUsers(KeyedUsers users);
    const QList<AdminPlayerProfileData>& players() const { return m_players; }
    const QList<UserEntry>& users() const { return m_users; }

    // The proposals for a text: at most five players (index order, name contains the text), then
    // at most five users (index order, label, e-mail or uid contains it). None for a blank text.
    QList<AdminDesktopSearchOption> options(const QString& text) const;

    // What Enter finds for a text: an exact player name, an exact user label, e-mail or uid, then
    // a player name containing it, then any matching user.
    struct SubmitOutcome {
        enum class Kind { nothing, player, users } kind = Kind::nothing;
        std::optional<AdminPlayerProfileData> player;
    };
    SubmitOutcome submit(const QString& text) const;

private:
    bool userMatches(qsizetype index, const QString& lowered) const;

    QList<AdminPlayerProfileData> m_players;
    QList<QString> m_playerNames; // lower-cased display names
    QList<UserEntry> m_users;
    QList<UserKeys> m_userKeys; // lower-cased
};

namespace detail {
// Reads the players (cached), then builds the player index and its search keys on the thread pool.
QCoro::Task<AdminSearchIndex::KeyedPlayers> readKeyedPlayerIndex(ApiService api);
// Reads the users (cached), then builds the user index and its search keys on the thread pool.
QCoro::Task<AdminSearchIndex::KeyedUsers> readKeyedUserIndex(ApiService api);
} // namespace detail

// The drop-down list of proposals under the search field.
class AdminSearchPopup : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kMaxHeight = 360;

    explicit AdminSearchPopup(QWidget* parent = nullptr);

    // Makes and styles the captions and every row a list can show, so that the first keystroke
    // only fills them. setOptions() does it when it has not been done.
    void prepare();

    void setOptions(const QList<AdminDesktopSearchOption>& options);
    const QList<AdminDesktopSearchOption>& options() const { return m_options; }
    // The captions shown, in order ("JOUEURS", "UTILISATEURS").
    QStringList captions() const;
    // The row widgets, in order; clicking one chooses its proposal.
    QList<QWidget*> rows() const { return m_rows; }

    // The row the keyboard highlights: its index in rows(), or -1 for none (a new list has none).
    int highlighted() const { return m_highlighted; }
    // Moves the highlight by `step` rows: down from none goes to the first row, down from the last
    // stays there, up from the first leaves the list (none).
    void moveHighlight(int step);
    // The proposal of the highlighted row, if any.
    std::optional<AdminDesktopSearchOption> highlightedOption() const;

Q_SIGNALS:
    void optionChosen(const AdminDesktopSearchOption& option);

private:
    void setHighlighted(int row);
    // A new hidden row of `kind`, placed after the others of its kind.
    QWidget* addRow(AdminSearchResultKind kind);

    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QList<AdminDesktopSearchOption> m_options;
    QList<QWidget*> m_rows; // the rows shown
    QList<AdminDesktopSearchOption> m_rowOptions; // the proposal of each row shown
    // Every row made so far, shown or not, by kind.
    QList<QWidget*> m_playerRows;
    QList<QWidget*> m_userRows;
    QLabel* m_playerCaption = nullptr;
    QFrame* m_divider = nullptr;
    QLabel* m_userCaption = nullptr;
    int m_highlighted = -1;
};

// The top bar's search: proposals while typing, Enter's search and the two ways out (a player's
// profile, the users section filtered on a text). It works on the field it is attached to; the
// frame hands it the indexes whenever they change.
class AdminDesktopSearch : public QObject {
    Q_OBJECT
public:
    // Opens the profile of a player (the frame's _openPlayerProfile).
    using OpenPlayer = std::function<void(const AdminPlayerProfileData& player)>;
    // Shows the users section filtered on a trimmed text.
    using ShowUsers = std::function<void(const QString& query)>;

    explicit AdminDesktopSearch(QLineEdit* field, QObject* parent = nullptr);
    ~AdminDesktopSearch() override;

    void setPlayers(QList<AdminPlayerProfileData> players) { m_index.setPlayers(std::move(players)); }
    void setUsers(QList<UserEntry> users) { m_index.setUsers(std::move(users)); }
    void setPlayers(AdminSearchIndex::KeyedPlayers players) { m_index.setPlayers(std::move(players)); }
    void setUsers(AdminSearchIndex::KeyedUsers users) { m_index.setUsers(std::move(users)); }
    const AdminSearchIndex& index() const { return m_index; }
    void setOpenPlayer(OpenPlayer callback) { m_openPlayer = std::move(callback); }
    void setShowUsers(ShowUsers callback) { m_showUsers = std::move(callback); }

    QLineEdit* field() const;
    AdminSearchPopup* popup() const { return m_popup; }
    bool isPopupVisible() const;

    // The proposals for the field's text.
    QList<AdminDesktopSearchOption> buildSearchOptions(const QString& text) const
    {
        return m_index.options(text);
    }
    // Enter.
    void submitAdminSearch(const QString& text);
    // A proposal was chosen.
    void chooseOption(const AdminDesktopSearchOption& option);
    // The users section filtered on `text`: the field is cleared and loses the focus.
    void openUserSearchResult(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Down, Up, Enter and Escape while the proposals are shown; true when the key was used.
    bool handleKey(QKeyEvent* key);
    void refreshPopup();
    // The list under the field, made on first use and kept on the field's window.
    void ensurePopup();
    void hidePopup();
    void placePopup();

    QPointer<QLineEdit> m_field;
    QPointer<AdminSearchPopup> m_popup;
    // The watched objects, kept as plain QObjects: the filter also sees events of a widget that is
    // being destroyed, which must not be cast to its own class any more.
    QPointer<QObject> m_watchedField;
    QPointer<QObject> m_watchedHost;
    AdminSearchIndex m_index;
    OpenPlayer m_openPlayer;
    ShowUsers m_showUsers;
};
