#pragma once

#include "pages/desktop/admin_desktop_notifications.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace detail {

// The signed-in administrator's picture: a white circle with a light grey border and a dark person
// outline.
class ProfileAvatar : public QWidget {
    Q_OBJECT
public:
    explicit ProfileAvatar(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The row above the content of the desktop: the section's title, the search field, the bell, the
// open button of full-page sections and the profile block with its menu. In a narrow window, where
// the row would leave the title too little room, the search field goes to a second row below, so
// that the title, the bell and the profile menu stay whole.
class DesktopAdminTopBar : public QWidget {
    Q_OBJECT
public:
    // The value of the profile menu's one entry.
    static inline const QString kLogoutValue = QStringLiteral("logout");

    struct Inputs {
        QString title;
        QString subtitle;
        QString searchHint;
        QString adminName;
        QString roleLabel;
        bool showOpenButton = false;
        QList<AdminHeaderNotification> notifications;
        int notificationCount = 0;
        // False for a session without the administrator role: the bell leads only to
        // administrator sections, so it is not offered.
        bool showBell = true;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    // The search field's text and focus live in the field itself, which the frame's search works
    // on (searchField()); the other controls emit the signals below.
    explicit DesktopAdminTopBar(const Inputs& inputs, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    const Inputs& inputs() const { return m_inputs; }

    // "9+" from 10 upward, the count from 1 to 9, nothing for 0 or less.
    static QString notificationBadgeText(int count);

    QLineEdit* searchField() const { return m_search; }
    AdminNotificationBell* bellButton() const { return m_bell; }
    // The badge shown on the bell now ("" when hidden).
    QString bellBadgeText() const;
    QPushButton* openButton() const { return m_openButton; }
    QAbstractButton* profileButton() const { return m_profileButton; }
    QMenu* profileMenu() const { return m_profileMenu; }
    QAction* signOutAction() const { return m_signOutAction; }
    QString titleText() const;
    QString subtitleText() const;
    QString adminNameText() const;
    QString roleText() const;
    // Whether the search field stands in the one row (false: on the second row).
    bool isOneRow() const { return m_oneRow; }
    // The narrowest width at which everything stands in one row.
    int oneRowWidth() const;

    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // "Ouvrir", shown for the sections that open as full pages.
    void openRequested();
    // An entry of the bell's menu.
    void notificationChosen(AdminDesktopSection section);
    // An entry of the profile menu, by its value (kLogoutValue: "Se deconnecter").
    void profileMenuChosen(const QString& value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The room the title keeps beside the search field before the field moves to its own row.
    static constexpr int kTitleRoom = 260;
    static constexpr int kSpacing = 16;

    void arrange(bool oneRow);
    void apply(const Inputs& inputs);

    Inputs m_inputs;
    QHBoxLayout* m_firstRow;
    QHBoxLayout* m_searchRow;
    bool m_oneRow = false;
    bool m_arranged = false;
    QLabel* m_icon;
    QWidget* m_separator;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLineEdit* m_search;
    AdminNotificationBell* m_bell;
    QPushButton* m_openButton;
    QAbstractButton* m_profileButton;
    QLabel* m_name;
    QLabel* m_role;
    QMenu* m_profileMenu;
    QAction* m_signOutAction;
};

} // namespace detail
