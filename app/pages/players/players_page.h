#pragma once

#include "services/api/api_service.h"
#include "services/api/player_entry.h"
#include "services/api/user_entry.h"
#include "ui/full_screen_page.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class FilterPill;
class IconButton;
class InitialsAvatar;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace detail {

// The first and last name the page derives from an account.
struct NameSplit {
    QString firstName;
    QString lastName;
};

// The name of an account: its display name, else the part of its e-mail before the at sign with
// runs of ".", "_" and "-" turned into one blank; "" when neither gives anything.
QString playerUserName(const UserEntry& user);
// The first word capitalised, the other words in upper case as the last name.
NameSplit splitDisplayName(const QString& name);
// "Marie DUPONT".
QString playerDisplayName(const QString& firstName, const QString& lastName);
// "MD".
QString playerInitials(const QString& firstName, const QString& lastName);
// "Senior" when offered or when nothing is offered, else the first offer.
QString defaultPlayerCategory(const QStringList& playerCategories);
// "Tous" first, then the names trimmed, without blanks or exact repeats, by their lower-case forms.
QStringList buildPlayerCategories(const QStringList& structureCategories);

// Prefix of the identifiers the page makes for accounts without a player record. Such entries exist
// only on this page: their identifier never reaches the backend.
inline constexpr QLatin1StringView kAccountOnlyPrefix{"user_"};
bool isAccountOnlyEntry(const PlayerEntry& entry);
// An account-only entry, or a record linked to an account by uid or by an identifier other than "0".
bool isLinkedPlayerEntry(const PlayerEntry& entry);

// The players, in the order received, then one entry per account that has the role "player" (any
// case), whose uid no record carries and whose derived name is neither blank nor already listed.
// `overrides` gives an account's category by its identifier; `defaultCategory` the others.
QList<PlayerEntry> mergePlayersWithAccounts(const QList<PlayerEntry>& players, const QList<UserEntry>& users,
                                            const QHash<QString, QString>& overrides,
                                            const QString& defaultCategory);
// The entries of `category` ("Tous": all), then those whose first name, last name or both joined
// by a blank contain the trimmed search, ignoring case.
QList<PlayerEntry> filterPlayerEntries(const QList<PlayerEntry>& entries, const QString& category,
                                       const QString& search);

// One line of the list: avatar, name (with the certified sign when linked), "gender • category",
// the settings button and, for records that may be deleted, the delete button.
class PlayerCard : public QWidget {
    Q_OBJECT
public:
    PlayerCard(const PlayerEntry& entry, QWidget* parent = nullptr);

    const PlayerEntry& entry() const { return m_entry; }
    QString title() const;
    QString subtitle() const;
    bool isLinked() const { return m_linked; }
    QWidget* certifiedSign() const { return m_certified; }
    QToolButton* settingsButton() const { return m_settings; }
    QToolButton* deleteButton() const { return m_delete; } // null when the entry cannot be deleted
    InitialsAvatar* avatar() const { return m_avatar; }

Q_SIGNALS:
    void settingsRequested(const PlayerEntry& entry);
    void deleteRequested(const PlayerEntry& entry);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlayerEntry m_entry;
    bool m_linked = false;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QWidget* m_certified = nullptr;
    InitialsAvatar* m_avatar = nullptr;
    QToolButton* m_settings = nullptr;
    QToolButton* m_delete = nullptr;
};

} // namespace detail

// The full-screen list of the club's players: every player record and, beside them, every account
// with the role "player" that has no record yet, with category pills, a search, and buttons to
// create, edit and delete records and to choose the category of an account-only entry for as long
// as the page stays open.
class PlayersPage : public FullScreenPage {
    Q_OBJECT
public:
    // The team identifier given to every player created here, unless the settings file sets one
    // (PLAYERS_DEFAULT_TEAM_ID).
    static constexpr const char* kDefaultTeamId = "1";

    explicit PlayersPage(QWidget* parent = nullptr);

    QString defaultTeamId() const { return m_defaultTeamId; }
    QString selectedCategory() const { return m_selectedCategory; }
    const QStringList& categories() const { return m_categories; }
    QStringList playerCategories() const;
    const QList<PlayerEntry>& loadedEntries() const { return m_loaded; }
    bool isLoading() const { return m_loading; }
    bool loadFailed() const { return m_failed; }
    bool isSearchVisible() const { return m_searchVisible; }

    QList<FilterPill*> pills() const { return m_pills; }
    FilterPill* pill(const QString& category) const;
    QList<detail::PlayerCard*> cards() const;
    detail::PlayerCard* card(const QString& title) const;
    QLabel* messageLabel() const { return m_message; }
    QLabel* emptyCard() const { return m_empty; }
    QLineEdit* searchField() const { return m_searchField; }
    QToolButton* searchButton() const { return m_searchButton; }
    IconButton* closeSearchButton() const { return m_closeSearch; }
    QToolButton* reloadButton() const { return m_reload; }
    QToolButton* addButton() const { return m_add; }

    void selectCategory(const QString& category);
    void reload();
    void toggleSearch();
    void openCreateSheet();
    void openEditSheet(const PlayerEntry& entry);
    void openUserCategoryBottomSheet(const PlayerEntry& entry);
    void confirmDelete(const PlayerEntry& entry);

Q_SIGNALS:
    // A load ended (shown or failed).
    void loaded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> loadPlayers();
    QCoro::Task<> runCreate();
    QCoro::Task<> runEdit(PlayerEntry entry);
    QCoro::Task<> runUserCategory(PlayerEntry entry);
    QCoro::Task<> runDelete(PlayerEntry entry);
    // Sends one write (one at a time: the action buttons are disabled meanwhile), then reloads;
    // "Erreur API." when it fails.
    using Write = std::function<QCoro::Task<void>(ApiService)>;
    QCoro::Task<> writeThenReload(Write send, const char* what);
    QString defaultCategory() const;
    void setCategories(QStringList categories);
    void showLoading();
    void rebuildBody();
    void rebuildPills();
    void placeAddButton();
    void setWriting(bool writing);

    class WriteScope;

    ApiService m_api;
    QString m_defaultTeamId;
    QString m_selectedCategory = QStringLiteral("Tous");
    QString m_searchText;
    bool m_searchVisible = false;
    QHash<QString, QString> m_categoryOverrides;
    QStringList m_categories{QStringLiteral("Tous")};
    QList<PlayerEntry> m_loaded;
    bool m_loading = false;
    bool m_failed = false;
    bool m_writing = false;
    int m_generation = 0;

    QStackedWidget* m_body = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_listHost = nullptr;
    QHBoxLayout* m_pillRow = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    QLabel* m_empty = nullptr;
    QList<FilterPill*> m_pills;
    QWidget* m_searchBox = nullptr;
    QLineEdit* m_searchField = nullptr;
    QToolButton* m_searchButton = nullptr;
    IconButton* m_closeSearch = nullptr;
    QToolButton* m_reload = nullptr;
    QToolButton* m_add = nullptr;
};
