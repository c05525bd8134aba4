/*
 * Lays out the dashboard as a grid of clickable cards, each a push button with a title, an
 * optional figure and a caption. The constructor turns a local table of specifications into
 * buttons and keeps a Card record for each; setStats then writes the texts from those records, so
 * later figures change the labels without rebuilding the grid. Clicks go to the callbacks given at
 * construction, and an empty callback makes its card inert.
 */
#include "pages/desktop_dashboard_placeholder.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

using detail::AdminDesktopSection;
using detail::AdminDesktopStats;

DesktopDashboardPlaceholder::DesktopDashboardPlaceholder(const AdminDesktopStats& stats, SectionTap onSectionTap,
                                                         std::function<void()> onOpenIncompleteProfiles,
                                                         std::function<void()> onOpenCertificateIssues,
                                                         std::function<void()> onOpenPendingPayments,
                                                         std::function<void()> onOpenAccounting, QWidget* parent)
    : QWidget(parent)
    , m_stats(stats)
    , m_onSectionTap(std::move(onSectionTap))
    , m_onOpenIncompleteProfiles(std::move(onOpenIncompleteProfiles))
    , m_onOpenCertificateIssues(std::move(onOpenCertificateIssues))
    , m_onOpenPendingPayments(std::move(onOpenPendingPayments))
    , m_onOpenAccounting(std::move(onOpenAccounting))
{
    setObjectName(QStringLiteral("DesktopDashboardPlaceholder"));
    // Makes a click handler for one section. The section is copied into the handler, while the
    // callback is read from the member at click time.
    const auto tap = [this](AdminDesktopSection section) {
        return [this, section] {
            if (m_onSectionTap) {
                m_onSectionTap(section);
            }
        };
    };
    // The handler holds a reference to the callback, not a copy, so it must be given something
    // that outlives the buttons, as the members below do. A temporary passed here would dangle by
    // the first click.
    const auto call = [](const std::function<void()>& callback) {
        return [&callback] {
            if (callback) {
                callback();
            }
        };
    };
    struct Spec {
        const char* name;
        const char* title;
        std::function<int(const AdminDesktopStats&)> value;
        const char* caption;
        std::function<void()> action;
    };
    // The order here is the order on screen. A null value function marks a card without a figure,
    // as for the accounting card. The table dies with the constructor, which is fine because
    // connect copies the action and the Card copies the value function.
    const QList<Spec> specs = {
        {"dashboardPlayers", "Effectif Total", [](const AdminDesktopStats& s) { return s.playersCount; },
         "Licencies", tap(AdminDesktopSection::Players)},
        {"dashboardIncomplete", "ACTION REQUISE", [](const AdminDesktopStats& s) { return s.incompleteProfiles; },
         "fiches profil sont a completer.", call(m_onOpenIncompleteProfiles)},
        {"dashboardCertificates", "Certificat medical",
         [](const AdminDesktopStats& s) { return s.certificateIssues; }, "Statuts invalide ou expire",
         call(m_onOpenCertificateIssues)},
        {"dashboardPayments", "Paiement", [](const AdminDesktopStats& s) { return s.pendingPayments; },
         "Joueurs sans paiement valide", call(m_onOpenPendingPayments)},
        {"dashboardAccounting", "Comptabilite du Club", nullptr, "Bilan financier de la saison en cours",
         call(m_onOpenAccounting)},
        {"dashboardEvents", "Calendrier", [](const AdminDesktopStats& s) { return s.eventsCount; }, "Evenements",
         tap(AdminDesktopSection::Events)},
        {"dashboardAccess", "Demandes d acces", [](const AdminDesktopStats& s) { return s.pendingAccessRequests; },
         "verification(s)", tap(AdminDesktopSection::Access)},
        {"dashboardSupport", "Support club", [](const AdminDesktopStats& s) { return s.unreadSupportMessages; },
         "message(s)", tap(AdminDesktopSection::Support)},
    };

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(24);
    int index = 0;
    for (const Spec& spec : specs) {
        Card card{QString::fromLatin1(spec.name), QString::fromLatin1(spec.title), spec.value,
                  QString::fromLatin1(spec.caption)};
        card.button = new QPushButton(this);
        // The same name serves as the key that card() searches for, so it must stay unique in the
        // table.
        card.button->setObjectName(card.name);
        card.button->setCursor(Qt::PointingHandCursor);
        card.button->setMinimumHeight(132);
        card.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        card.button->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid #ECEEF1;"
                                                  " border-radius: 24px; text-align: left; padding: 22px;"
                                                  " color: #1F2430; font-size: 15px; font-weight: 700; }"
                                                  "QPushButton:hover { border-color: #AA172C; }"));
        connect(card.button, &QPushButton::clicked, this, spec.action);
        // Fills four columns row by row: index 5 lands in row 1, column 1.
        grid->addWidget(card.button, index / 4, index % 4);
        m_cards.append(card);
        ++index;
    }
    // Eight cards occupy rows 0 and 1, so the stretch goes to the empty row 2, which takes up
    // spare height below them. A ninth card would land in that row and be stretched itself.
    grid->setRowStretch(2, 1);
    // The buttons have no text until this call, which has to follow the loop because it walks the
    // finished m_cards.
    setStats(stats);
}

void DesktopDashboardPlaceholder::setStats(const AdminDesktopStats& stats)
{
    m_stats = stats;
    for (const Card& card : m_cards) {
        // The trailing space belongs to the figure, so a card without one starts its second part
        // directly with the caption. With 42 players the first card reads "Effectif Total", a
        // blank line, then "42 Licencies"; a count of zero is still shown as 0.
        const QString figure = card.value ? QString::number(card.value(stats)) + QLatin1Char(' ') : QString();
        card.button->setText(card.title + QStringLiteral("\n\n") + figure + card.caption);
    }
}

// Exact, case-sensitive lookup by object name; an unknown name gives null. The button stays owned
// by this widget.
QPushButton* DesktopDashboardPlaceholder::card(const QString& name) const
{
    for (const Card& card : m_cards) {
        if (card.name == name) {
            return card.button;
        }
    }
    return nullptr;
}
