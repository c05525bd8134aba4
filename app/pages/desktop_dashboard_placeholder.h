#pragma once

#include "pages/admin_desktop_sections.h"

#include <QList>
#include <QWidget>

#include <functional>

class QPushButton;

// PLACEHOLDER of the dashboard shown by the desktop frame's dashboard section, until the dashboard
// cards replace it. It takes the dashboard's inputs (the statistics and the five ways out) and shows
// the main figures as plain cards that lead where the dashboard's cards lead.
class DesktopDashboardPlaceholder : public QWidget {
    Q_OBJECT
public:
    using SectionTap = std::function<void(detail::AdminDesktopSection section)>;

    DesktopDashboardPlaceholder(const detail::AdminDesktopStats& stats, SectionTap onSectionTap,
                                std::function<void()> onOpenIncompleteProfiles,
                                std::function<void()> onOpenCertificateIssues,
                                std::function<void()> onOpenPendingPayments, std::function<void()> onOpenAccounting,
                                QWidget* parent = nullptr);

    // The frame hands its latest statistics at each rebuild.
    void setStats(const detail::AdminDesktopStats& stats);
    const detail::AdminDesktopStats& stats() const { return m_stats; }

    const SectionTap& onSectionTap() const { return m_onSectionTap; }
    const std::function<void()>& onOpenIncompleteProfiles() const { return m_onOpenIncompleteProfiles; }
    const std::function<void()>& onOpenCertificateIssues() const { return m_onOpenCertificateIssues; }
    const std::function<void()>& onOpenPendingPayments() const { return m_onOpenPendingPayments; }
    const std::function<void()>& onOpenAccounting() const { return m_onOpenAccounting; }

    // The figure cards, by object name ("dashboardPlayers", "dashboardCertificates", ...).
    QPushButton* card(const QString& name) const;

private:
    struct Card {
        QString name;
        QString title;
        std::function<int(const detail::AdminDesktopStats&)> value;
        QString caption;
        QPushButton* button = nullptr;
    };

    detail::AdminDesktopStats m_stats;
    SectionTap m_onSectionTap;
    std::function<void()> m_onOpenIncompleteProfiles;
    std::function<void()> m_onOpenCertificateIssues;
    std::function<void()> m_onOpenPendingPayments;
    std::function<void()> m_onOpenAccounting;
    QList<Card> m_cards;
};
