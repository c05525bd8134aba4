#pragma once

#include "services/api/user_entry.h"

#include <QAbstractListModel>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

class FilterPill;
class IconButton;
class ProgressRing;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;

// The users page shown as a page of its own: an app bar with the title, a search field that opens
// on demand and a refresh button, a row of role filter pills and one card per account, over the
// club's background picture.
namespace detail {

// What the page shows; the users page rebuilds it at every change.
struct UsersFullPageState {
    bool loading = false;    // a load runs
    bool failed = false;     // the newest load failed
    bool noAccounts = false; // the answer holds no account at all
    QList<UserEntry> users;  // the accounts that pass the search and filters, backend order
    QStringList roleFilters;
    bool searchOpen = false;
    QSet<QString> busyUserIds; // accounts with a change under way
};

// The accounts of the card list. Roles: Qt::DisplayRole gives the identity label.
class UserCardModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setUsers(QList<UserEntry> users, QSet<QString> busyUserIds);
    const UserEntry& userAt(int row) const { return m_users.at(row); }
    bool isBusy(int row) const { return m_busy.contains(m_users.at(row).id); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<UserEntry> m_users;
    QSet<QString> m_busy;
};

// Paints one account card: the avatar (amber ring for administrators), the identity label, the
// roles or "Bannis", and the buttons "Parametres" and "Bannir" / "Debannir".
class UserCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Button { Settings, Ban };

    explicit UserCardDelegate(UserCardModel* model, QObject* parent = nullptr);

    // Where a card's button lies inside the card's item rectangle.
    static QRect buttonRect(const QRect& itemRect, Button button);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    void settingsRequested(const UserEntry& user);
    void toggleBanRequested(const UserEntry& user);

private:
    UserCardModel* m_model;
};

class UsersFullPage : public QWidget {
    Q_OBJECT
public:
    explicit UsersFullPage(QWidget* parent = nullptr);

    void present(const UsersFullPageState& state);

    QLineEdit* searchField() const { return m_searchField; }
    IconButton* searchButton() const { return m_searchButton; }
    IconButton* closeSearchButton() const { return m_closeSearch; }
    IconButton* refreshButton() const { return m_refresh; }
    IconButton* backButton() const { return m_back; }
    const QList<FilterPill*>& pills() const { return m_pills; }
    FilterPill* pill(const QString& key) const;
    QListView* cardList() const { return m_cards; }
    UserCardModel* cardModel() const { return m_model; }
    bool isShowingProgress() const;
    // The centred white text ("Erreur de chargement.", "Aucun utilisateur."), "" when none shows.
    QString messageText() const;
    // True while "Aucun utilisateur ne correspond a la recherche." shows under the pills.
    bool isShowingNoMatch() const;
    // Where the card of `row` lies in the list's viewport.
    QRect cardRect(int row) const;

Q_SIGNALS:
    void backRequested();
    void searchToggled();
    void searchTextEdited(const QString& text);
    void refreshRequested();
    void roleFilterToggled(const QString& key);
    void settingsRequested(const UserEntry& user);
    void toggleBanRequested(const UserEntry& user);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSearch(bool open);

    QPixmap m_background; // the picture scaled to cover the page
    IconButton* m_back;
    QWidget* m_searchBox;
    QLineEdit* m_searchField;
    IconButton* m_closeSearch;
    IconButton* m_searchButton;
    IconButton* m_refresh;
    QStackedWidget* m_body;
    ProgressRing* m_progress;
    QLabel* m_message;
    QWidget* m_content;
    QList<FilterPill*> m_pills;
    QStackedWidget* m_listStack;
    QListView* m_cards;
    QLabel* m_noMatch;
    UserCardModel* m_model;
    UserCardDelegate* m_delegate;
    bool m_searchOpen = false;
};

} // namespace detail
