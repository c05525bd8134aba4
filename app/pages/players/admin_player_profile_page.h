#pragma once

#include "pages/players/admin_player_profile_data.h"
#include "services/api/custom_team_entry.h"
#include "ui/clickable_box.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AdminPlayerProfileContent;

namespace detail {

// One entry of the profile page's panel: icon, label, an optional red badge; the active entry is
// filled red. The whole entry is clicked.
class ProfileNavItem : public ClickableBox {
    Q_OBJECT
public:
    ProfileNavItem(const QString& icon, const QString& label, bool active, const QString& badge,
                   QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QString badge() const { return m_badge; }
    bool isActive() const { return m_active; }

private:
    QString m_label;
    QString m_badge;
    bool m_active;
};

} // namespace detail

// The stand-alone player profile page: a dark navigation panel of its own on the left, and beside
// it a header ("PROFIL JOUEUR") above the profile sheet (AdminPlayerProfileContent) built from the
// page's inputs, handed on unchanged. The desktop frame's full-page switch opens it with no player,
// no teams and the season "2025 - 2026", and listens to none of the sheet's requests, so the sheet
// shows its "Recherchez un joueur" placeholder and none of its operations can start.
//
// The panel's entries open other full pages, each put in place of this page on its navigator (going
// back does not come back here); "Effectif", the current page, does nothing.
class AdminPlayerProfilePage : public QWidget {
    Q_OBJECT
public:
    AdminPlayerProfilePage(std::optional<AdminPlayerProfileData> player, QList<CustomTeamEntry> teams,
                           QString seasonLabel, QWidget* parent = nullptr);

    const std::optional<AdminPlayerProfileData>& player() const { return m_player; }
    const QList<CustomTeamEntry>& teams() const { return m_teams; }
    const QString& seasonLabel() const { return m_seasonLabel; }

    AdminPlayerProfileContent* content() const { return m_content; }
    QList<detail::ProfileNavItem*> navItems() const { return m_navItems; }
    // The entry showing `label`, or null.
    detail::ProfileNavItem* navItem(const QString& label) const;
    QWidget* sidebar() const { return m_sidebar; }

private:
    QWidget* buildSidebar();
    QWidget* buildHeader();
    // Puts the page that `make` builds in place of this one.
    void replaceWith(const std::function<QWidget*()>& make);

    std::optional<AdminPlayerProfileData> m_player;
    QList<CustomTeamEntry> m_teams;
    QString m_seasonLabel;
    AdminPlayerProfileContent* m_content = nullptr;
    QWidget* m_sidebar = nullptr;
    QList<detail::ProfileNavItem*> m_navItems;
};
