#pragma once

#include "pages/desktop/admin_desktop_section.h"
#include "pages/desktop/admin_desktop_stats.h"
#include "ui/elided_label.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;
class AdminMiniMetricCard;

// What the administration desktop knows of its sections (titles, subtitles, search hints, icons,
// which are shown inline and which a session may open), the small building blocks of its look, and
// the section body card shown for the sections that open as full pages.
namespace detail {

inline constexpr int kAdminDesktopSectionCount = 14;

// Every section, in order.
const QList<AdminDesktopSection>& adminDesktopSections();

// What the top bar and the section body show for a section.
struct AdminDesktopSectionInfo {
    QString title;
    QString subtitle;
    QString searchHint;
    QString icon; // ligature of the icon font
};
const AdminDesktopSectionInfo& sectionInfo(AdminDesktopSection section);

// Shown in the content area; false for push, slides and sponsors, which open as full pages.
bool isInlineSection(AdminDesktopSection section);

// The sections a session may open. A session without the administrator role sees only the coaching
// side: coach, coachRoster, players, teams and events.
bool isSectionAllowed(AdminDesktopSection section, bool adminAccess);
// The section the frame starts on.
AdminDesktopSection initialSection(bool adminAccess);

// Stable names ("dashboard", "coachRoster", ...), for object names and test output.
QString sectionName(AdminDesktopSection section);

// A white card with rounded corners and a soft shadow.
class DesktopCard : public QWidget {
    Q_OBJECT
public:
    // The corners of the section bodies' cards (their shadow's look follows: CardFrame::shadowLook).
    static constexpr int kDefaultRadius = 24;

    explicit DesktopCard(int radius = kDefaultRadius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_radius;
};

// The content of a section that opens as a full page: the section card (icon tile, title and
// subtitle, "Ouvrir le module", which emits openRequested) and four figures of the statistics.
class DesktopSectionBody : public QWidget {
    Q_OBJECT
public:
    DesktopSectionBody(AdminDesktopSection section, const AdminDesktopStats& stats,
                       QWidget* parent = nullptr);

    // The frame hands its current section and statistics at each rebuild.
    void setInputs(AdminDesktopSection section, const AdminDesktopStats& stats);

    AdminDesktopSection section() const { return m_section; }
    QPushButton* openButton() const { return m_openButton; }
    const QList<AdminMiniMetricCard*>& metricCards() const { return m_metrics; }

Q_SIGNALS:
    void openRequested();

private:
    AdminDesktopSection m_section;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_subtitle;
    QPushButton* m_openButton;
    QList<AdminMiniMetricCard*> m_metrics;
};

} // namespace detail
