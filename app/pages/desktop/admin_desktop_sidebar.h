#pragma once

#include "pages/desktop/admin_desktop_sections.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QVariantAnimation;
class QVBoxLayout;

namespace detail {

// One entry of the sidebar as the frame's values give it.
struct SidebarNavData {
    QString label;
    QString icon; // ligature of the icon font
    AdminDesktopSection section = AdminDesktopSection::dashboard;
    QString badge; // empty: no badge

    friend bool operator==(const SidebarNavData&, const SidebarNavData&) = default;
};

// One entry: the icon, the label and an optional badge pill; club red when selected.
class SidebarNavItem : public QAbstractButton {
    Q_OBJECT
public:
    SidebarNavItem(const SidebarNavData& data, bool selected, QWidget* parent = nullptr);

    void setData(const SidebarNavData& data, bool selected);
    const SidebarNavData& data() const { return m_data; }
    AdminDesktopSection section() const { return m_data.section; }
    QString label() const { return m_data.label; }
    QString badge() const { return m_data.badge; }
    bool isSelected() const { return m_selected; }
    // The background drawn now (it changes over 200 ms).
    QColor backgroundColor() const { return m_background; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The icon, badge and label as drawn over the background, made again when they change.
    QPixmap foreground() const;

    SidebarNavData m_data;
    bool m_selected = false;
    bool m_hovered = false;
    QColor m_background;
    QVariantAnimation* m_animation;
    // What the kept foreground was drawn for.
    struct ForegroundLook {
        QString icon;
        QString badge;
        QString label;
        bool selected = false;
        QSize size;
        qreal ratio = 0;
        QFont font;
        bool operator==(const ForegroundLook&) const = default;
    };
    mutable QPixmap m_foreground;
    mutable ForegroundLook m_foregroundLook;
};

// The dark panel at the left of the desktop: the club's logo, name and season, one entry per
// section the session may open and, below the sections, "Home Admin", which opens the
// administration home as a full page (offered to administrator sessions only). A click on a
// section's entry emits sectionSelected, on "Home Admin" homeRequested.
class DesktopAdminSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 260;
    // The box the header's logo fits in.
    static constexpr QSize kLogoBox{30, 30};

    struct Inputs {
        AdminDesktopSection section = AdminDesktopSection::dashboard;
        int pendingAccessRequests = 0;
        int unreadSupport = 0;
        bool coach = false;
        // False for a session without the administrator role: only the coaching sections are offered.
        bool adminAccess = true;
        QString clubName;
        QByteArray logoBytes; // empty: the application's own logo
        QString season;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    explicit DesktopAdminSidebar(const Inputs& inputs, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    const Inputs& inputs() const { return m_inputs; }

    // The entries of the list, in order, and the one shown apart ("Parametres"), for these inputs.
    static QList<SidebarNavData> listEntries(const Inputs& inputs);
    static QList<SidebarNavData> separateEntries(const Inputs& inputs);

    // The entries of the sections shown now: the list, then the separate ones.
    QList<SidebarNavItem*> items() const;
    SidebarNavItem* item(AdminDesktopSection section) const;
    // The "Home Admin" entry; hidden when the session may not open the administration home.
    SidebarNavItem* homeItem() const { return m_homeItem; }
    QString clubNameText() const;
    QString seasonText() const;
    // Whether the logo shown is the club's own (from the branding) rather than the application's.
    bool showsBrandingLogo() const { return m_brandingLogo; }
    // Makes the logo a sidebar shows for `logoBytes` at screen ratio `ratio` ahead of time (the
    // splash does it for the branding kept on this machine): the first frame's sidebar then shows
    // it at once.
    static void prepareLogo(const QByteArray& logoBytes, qreal ratio);

Q_SIGNALS:
    void sectionSelected(AdminDesktopSection section);
    void homeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildItems();
    void apply(const Inputs& inputs);
    void updateLogo();

    Inputs m_inputs;
    QLabel* m_logo;
    QLabel* m_clubName;
    QLabel* m_season;
    QVBoxLayout* m_list;
    QVBoxLayout* m_separate;
    QList<SidebarNavItem*> m_listItems;
    QList<SidebarNavItem*> m_separateItems;
    SidebarNavItem* m_homeItem = nullptr;
    QByteArray m_shownLogoBytes;
    bool m_logoShown = false;
    bool m_brandingLogo = false;
};

} // namespace detail
