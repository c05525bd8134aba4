/*
 * Holds the fixed texts, icons and access rules of the desktop sections, and builds the body shown
 * for one section. Titles, hints and names sit in tables indexed by the numeric value of the
 * section, so the enum order and the table order must change together. The lookups return
 * references into tables built once and kept until the program ends. The section body lays out its
 * card and four metric tiles once in its constructor, then takes its content through setInputs(),
 * which can be called again to switch section or refresh the counts without rebuilding widgets.
 */
#include "pages/desktop/admin_desktop_sections.h"

#include "pages/desktop/admin_dashboard_cards.h"
#include "ui/card_frame.h"
#include "ui/card_shadow.h"
#include "ui/icons.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace detail {

namespace {

const QString kPeopleHint = QStringLiteral("Rechercher un joueur ou un utilisateur...");

// Titles and subtitles are read as UTF-8 because some carry accents; icon names are plain ASCII,
// so Latin-1 is enough. The hint falls back to the people search text unless the row passes its
// own, as the settings row does.
AdminDesktopSectionInfo info(const char* title, const char* subtitle, const char* icon,
                             const QString& hint = kPeopleHint)
{
    return AdminDesktopSectionInfo{QString::fromUtf8(title), QString::fromUtf8(subtitle), hint,
                                   QString::fromLatin1(icon)};
}

// Each row's position is its enum value: accounting is the fourth enumerator, value 3, and so
// reads the fourth row, "COMPTABILITE". A section inserted in the middle of the enum needs its row
// at the same place, otherwise every later section shows its neighbour's texts.
const std::array<AdminDesktopSectionInfo, kAdminDesktopSectionCount>& infos()
{
    static const std::array<AdminDesktopSectionInfo, kAdminDesktopSectionCount> table = {
        info("TABLEAU DE BORD", "Panneau administratif du FC Valbrune Orsimont", "dashboard"),
        info("ESPACE COACH", "Pilotage sportif et suivi des equipes coachees", "sports"),
        info("EFFECTIF", "Effectif de la categorie concernee par le coach", "groups"),
        info("COMPTABILITE", "Suivi financier, transactions et paiements du club", "account_balance"),
        info("UTILISATEURS", "Gestion des comptes et des roles", "people"),
        info("JOUEURS", "Gestion des effectifs et des profils", "person"),
        info("EQUIPES", "Equipes, catégories et liaisons", "groups"),
        info("CALENDRIER", "Agenda, planning et vue mensuelle du club", "calendar_month"),
        info("DEMANDES D ACCES", "Validation des demandes en attente", "badge"),
        info("NOTIFICATIONS PUSH", "Envoi manuel de notifications aux membres", "campaign"),
        info("SLIDES HOME", "Slides et resultats de l ecran d accueil", "slideshow"),
        info("SPONSORS", "Partenaires et visuels du club", "handshake"),
        info("PARAMETRES", "Configuration globale du club et des acces", "settings",
             QStringLiteral("Rechercher un reglage...")),
        info("SUPPORT & AIDE", "Gestion des demandes d assistance des membres", "support_agent"),
    };
    return table;
}

// Starts from the widget's current font, so the family and other attributes stay as they are and
// only size and weight change.
void setPixelFont(QWidget* widget, int pixelSize, QFont::Weight weight)
{
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    widget->setFont(font);
}

// Both roles are set because widgets differ in the one they draw text with: labels use WindowText,
// while input-like widgets use Text.
void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

} // namespace

const QList<AdminDesktopSection>& adminDesktopSections()
{
    static const QList<AdminDesktopSection> all = [] {
        QList<AdminDesktopSection> out;
        // The cast relies on the enumerators running from 0 without gaps; an explicit value in the
        // enum would break it.
        for (int i = 0; i < kAdminDesktopSectionCount; ++i) {
            out.append(static_cast<AdminDesktopSection>(i));
        }
        return out;
    }();
    return all;
}

// The checked at() throws std::out_of_range for a value outside the enum instead of reading past
// the table.
const AdminDesktopSectionInfo& sectionInfo(AdminDesktopSection section)
{
    return infos().at(static_cast<size_t>(section));
}

// A section added to the enum counts as inline until it is listed here.
bool isInlineSection(AdminDesktopSection section)
{
    switch (section) {
    case AdminDesktopSection::push:
    case AdminDesktopSection::slides:
    case AdminDesktopSection::sponsors:
        return false;
    default:
        return true;
    }
}

// Without admin access only the five listed sections are open. The default refuses, so a new
// section stays admin-only until it is added to the list.
bool isSectionAllowed(AdminDesktopSection section, bool adminAccess)
{
    if (adminAccess) {
        return true;
    }
    switch (section) {
    case AdminDesktopSection::coach:
    case AdminDesktopSection::coachRoster:
    case AdminDesktopSection::players:
    case AdminDesktopSection::teams:
    case AdminDesktopSection::events:
        return true;
    default:
        return false;
    }
}

// Each start section must pass isSectionAllowed() for the same access: coach is in the list open
// without admin access, dashboard is not.
AdminDesktopSection initialSection(bool adminAccess)
{
    return adminAccess ? AdminDesktopSection::dashboard : AdminDesktopSection::coach;
}

// The names repeat the enumerators' spelling in enum order, and are separate from the titles shown
// to the user.
QString sectionName(AdminDesktopSection section)
{
    static const std::array<const char*, kAdminDesktopSectionCount> names = {
        "dashboard", "coach",  "coachRoster", "accounting", "users",    "players",  "teams",
        "events",    "access", "push",        "slides",     "sponsors", "settings", "support",
    };
    return QString::fromLatin1(names.at(static_cast<size_t>(section)));
}

// ---- DesktopCard ----

DesktopCard::DesktopCard(int radius, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
{
    // The shadow is derived from the same radius as the outline drawn in paintEvent(), so the two
    // corners match.
    CardShadow::attach(this, CardFrame::shadowLook(radius));
}

void DesktopCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A 1-pixel pen is centred on its path, so the half-pixel inset keeps the whole border inside
    // the widget: at a width of 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    painter.fillPath(path, Qt::white);
    painter.setPen(QPen(theme::softBorder, 1.0));
    painter.drawPath(path);
}

// ---- DesktopSectionBody ----

DesktopSectionBody::DesktopSectionBody(AdminDesktopSection section, const AdminDesktopStats& stats,
                                       QWidget* parent)
    : QWidget(parent)
    , m_section(section)
{
    setObjectName(QStringLiteral("desktopSectionBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);

    auto* card = new DesktopCard(DesktopCard::kDefaultRadius, this);
    card->setObjectName(QStringLiteral("desktopSectionCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(28, 28, 28, 28);
    row->setSpacing(22);

    m_icon = new TextLabel(card);
    m_icon->setObjectName(QStringLiteral("sectionIconTile"));
    m_icon->setFixedSize(72, 72);
    m_icon->setAlignment(Qt::AlignCenter);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    m_title = new ElidedLabel(QString(), card);
    m_title->setObjectName(QStringLiteral("sectionBodyTitle"));
    setPixelFont(m_title, 26, QFont::ExtraBold);
    setTextColor(m_title, theme::textDark);
    m_subtitle = new ElidedLabel(QString(), card);
    m_subtitle->setObjectName(QStringLiteral("sectionBodySubtitle"));
    setPixelFont(m_subtitle, 14, QFont::Normal);
    setTextColor(m_subtitle, theme::textMuted);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    // The stretch gives the texts all the spare width, which pushes the button to the right edge.
    row->addLayout(texts, 1);

    m_openButton = new QPushButton(QStringLiteral("Ouvrir le module"), card);
    m_openButton->setObjectName(QStringLiteral("sectionOpenButton"));
    m_openButton->setProperty("variant", "accent");
    m_openButton->setCursor(Qt::PointingHandCursor);
    m_openButton->setMinimumHeight(46);
    // The click is only passed on through openRequested; this widget does not open the module
    // itself.
    connect(m_openButton, &QPushButton::clicked, this, &DesktopSectionBody::openRequested);
    row->addWidget(m_openButton, 0, Qt::AlignVCenter);
    column->addWidget(card);

    auto* metrics = new QHBoxLayout;
    metrics->setSpacing(18);
    struct Metric {
        const char* label;
        const QColor& color;
        const char* icon;
    };
    // The order is a contract with setInputs(), which fills the tiles by position: users, players,
    // teams, events.
    const std::array<Metric, 4> table = {{
        {"Utilisateurs", theme::clubRed, "people"},
        {"Joueurs", theme::emerald, "person"},
        {"Équipes", theme::charcoal, "groups"},
        {"Evenements", theme::crimson, "event_note"},
    }};
    for (const Metric& metric : table) {
        // The tiles start at 0 and get their real counts from the setInputs() call that ends the
        // constructor.
        auto* tile = new AdminMiniMetricCard(QString::fromUtf8(metric.label), 0, metric.color,
                                             QString::fromLatin1(metric.icon), this);
        m_metrics.append(tile);
        metrics->addWidget(tile, 1);
    }
    column->addLayout(metrics);
    // Takes up the height left over, so the card and the tiles stay at the top.
    column->addStretch(1);

    // Must come last, since it writes to the icon, both labels and all four tiles.
    setInputs(section, stats);
}

void DesktopSectionBody::setInputs(AdminDesktopSection section, const AdminDesktopStats& stats)
{
    m_section = section;
    const AdminDesktopSectionInfo& about = sectionInfo(section);
    // The icon is rendered for the widget's pixel ratio at the time of this call, so that it is
    // sharp on high-density screens.
    m_icon->setPixmap(icons::pixmap(about.icon, theme::clubRed, 34, devicePixelRatioF()));
    m_title->setText(about.title);
    m_subtitle->setText(about.subtitle);
    m_metrics.at(0)->setValue(stats.usersCount);
    m_metrics.at(1)->setValue(stats.playersCount);
    m_metrics.at(2)->setValue(stats.teamsCount);
    m_metrics.at(3)->setValue(stats.eventsCount);
}

} // namespace detail
