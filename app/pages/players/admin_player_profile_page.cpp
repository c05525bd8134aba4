/*
 * Assembles the whole page once, at construction: a navigation panel on the left, a header above
 * the profile sheet on the right. One table drives the panel: each row gives an entry its texts
 * and, unless it is the current page, a function that builds the page to open. A click passes that
 * function to replaceWith, which checks that this page is still the current one before building
 * the new page and swapping it in.
 */
#include "pages/players/admin_player_profile_page.h"

#include "pages/administration/admin_home_page.h"
#include "pages/calendar/events_page.h"
#include "pages/desktop/admin_desktop_page.h"
#include "pages/members/access_requests_page.h"
#include "pages/members/users_page.h"
#include "pages/players/admin_player_profile_content.h"
#include "pages/teams/teams_admin_page.h"
#include "ui/assets.h"
#include "ui/card_shadow.h"
#include "ui/elided_label.h"
#include "ui/icons.h"
#include "ui/labels.h"
#include "ui/navigator.h"
#include "ui/pill.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The fixed picture of the header: a dark round badge with the letter "L".
class ProfilePageHeaderAvatar : public QWidget {
public:
    explicit ProfilePageHeaderAvatar(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("profilePageAvatar"));
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Gradient points are in widget pixels, so the second one is the height: the colours then
        // span the full badge from top to bottom.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, theme::avatarGradientTop);
        gradient.setColorAt(1, theme::avatarGradientBottom);
        painter.setPen(QPen(theme::cardBorder, 1.0));
        painter.setBrush(gradient);
        // A 1 px pen is centred on its path. Inset by half a pixel, the 40 px square gives a
        // circle from 0.5 to 39.5, whose stroke reaches 0 and 40 exactly instead of being cut at
        // the widget's edge.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        QFont f = font();
        f.setPixelSize(16);
        f.setWeight(QFont::Bold);
        painter.setFont(f);
        // Text is drawn in the pen colour, so the border pen has to be replaced before the letter.
        painter.setPen(theme::onPrimary);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("L"));
    }
};

// The navigation panel: a navy rounded surface.
class ProfilePageSidebarPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The area outside the rounded corners is left unpainted, so the page's background shows
    // there.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::navy);
        painter.drawRoundedRect(rect(), 24, 24);
    }
};

} // namespace

namespace detail {

// The active state is settled here for good: colour and weight are picked once, and there is no
// setter to change them later.
ProfileNavItem::ProfileNavItem(const QString& icon, const QString& label, bool active, const QString& badge,
                               QWidget* parent)
    : ClickableBox(parent)
    , m_label(label)
    , m_badge(badge)
    , m_active(active)
{
    setObjectName(QStringLiteral("profileNavItem"));
    setCursor(Qt::PointingHandCursor);
    // A QWidget subclass does not draw a style sheet's background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground, true);
    // Lets a style sheet select on the state. It is set before the entry is first shown; a dynamic
    // property changed after that does not restyle the widget by itself.
    setProperty("active", active);
    const QColor color = active ? theme::onPrimary : theme::sidebarText;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(labels::icon(icon, color, 22, this));
    auto* text = labels::text(label, 14, active ? QFont::Bold : QFont::Medium, color, this);
    // The mouse passes through the text to the entry, which keeps the row a single click target;
    // the badge below is treated the same way.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The text takes the spare width, which pushes a badge to the right edge.
    row->addWidget(text, 1);
    if (!badge.isEmpty()) {
        auto* pill = new Pill(badge, theme::onPrimary, theme::error, this);
        pill->setObjectName(QStringLiteral("navBadge"));
        pill->setBold(true);
        pill->setFontPixelSize(11);
        pill->setPadding(8, 2);
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(pill);
    }
}

} // namespace detail

AdminPlayerProfilePage::AdminPlayerProfilePage(std::optional<AdminPlayerProfileData> player,
                                               QList<CustomTeamEntry> teams, QString seasonLabel,
                                               QWidget* parent)
    : QWidget(parent)
    , m_player(std::move(player))
    , m_teams(std::move(teams))
    , m_seasonLabel(std::move(seasonLabel))
{
    setObjectName(QStringLiteral("AdminPlayerProfilePage"));
    // A plain child widget paints no background; this makes it fill itself with the Window colour
    // set below, visible in the margins around the panel.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, theme::pageBackground);
    setPalette(p);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* side = new QVBoxLayout;
    // No right margin: the gap beside the panel is the 24 px left margin of the main column.
    side->setContentsMargins(24, 24, 0, 24);
    m_sidebar = buildSidebar();
    side->addWidget(m_sidebar);
    row->addLayout(side);
    auto* main = new QVBoxLayout;
    main->setContentsMargins(24, 18, 32, 24);
    main->setSpacing(24);
    main->addWidget(buildHeader());
    // Members are passed because the constructor's parameters have already been moved from.
    m_content = new AdminPlayerProfileContent(m_player, m_teams, m_seasonLabel, this);
    main->addWidget(m_content, 1);
    row->addLayout(main, 1);
}

// Exact, case-sensitive match: "Equipes" finds its entry, "equipes" gives null.
detail::ProfileNavItem* AdminPlayerProfilePage::navItem(const QString& label) const
{
    for (detail::ProfileNavItem* item : m_navItems) {
        if (item->label() == label) {
            return item;
        }
    }
    return nullptr;
}

// Also fills m_navItems, so it must run only once per page: a second call would append every entry
// again.
QWidget* AdminPlayerProfilePage::buildSidebar()
{
    auto* panel = new ProfilePageSidebarPanel(this);
    panel->setObjectName(QStringLiteral("profilePageSidebar"));
    panel->setFixedWidth(260);
    CardShadow::attach(panel, {theme::withAlpha(theme::shadow, 0x30), {0, 8}, 24, 24});
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 24, 16, 32);
    column->setSpacing(8);

    auto* brand = new QHBoxLayout;
    brand->setSpacing(12);
    auto* logoBox = new TextLabel(panel);
    logoBox->setFixedSize(40, 40);
    logoBox->setAlignment(Qt::AlignCenter);
    logoBox->setProperty("variant", "profileLogoBox");
    const QPixmap logo = assets::pixmap(QString::fromLatin1(assets::kLogo));
    // Without a picture the box stays empty but keeps its 40 px, so the names beside it do not
    // shift.
    if (!logo.isNull()) {
        logoBox->setPixmap(logo.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    brand->addWidget(logoBox);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(labels::text(QStringLiteral("ZELK"), 22, QFont::ExtraBold, theme::onPrimary, panel));
    auto* admin = labels::text(QStringLiteral("Administration"), 11, QFont::Medium, theme::sidebarText, panel);
    // Starts from the label's own font so that its size and weight survive the added letter
    // spacing.
    QFont spaced = admin->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    admin->setFont(spaced);
    names->addWidget(admin);
    brand->addLayout(names, 1);
    column->addLayout(brand);
    // The column already puts 8 px between the brand row and the first entry; 16 more make 24.
    column->addSpacing(24 - 8);

    struct Entry {
        QString icon;
        QString label;
        QString badge;
        std::function<QWidget*()> open; // empty: the current page
    };
    // Row order is display order, and the last row is placed apart at the foot, so a new entry
    // belongs before it. Pages are built on click, not here.
    const QList<Entry> entries = {
        {QStringLiteral("dashboard"), QStringLiteral("Tableau de bord"), {},
         [] { return new AdminDesktopPage(QStringList()); }},
        {QStringLiteral("group"), QStringLiteral("Effectif"), {}, {}},
        {QStringLiteral("groups"), QStringLiteral("Equipes"), {}, [] { return new TeamsAdminPage; }},
        {QStringLiteral("badge"), QStringLiteral("Licences"), QStringLiteral("12"),
         [] { return new AccessRequestsPage(false); }},
        {QStringLiteral("account_balance"), QStringLiteral("Comptabilite"), {},
         [] { return new UsersPage(false, QString()); }},
        {QStringLiteral("calendar_month"), QStringLiteral("Calendrier"), {}, [] { return new EventsPage; }},
        // The home is opened without a slide order of its own; its order changes go nowhere.
        {QStringLiteral("settings"), QStringLiteral("Parametres"), {},
         [] {
             // The co_return is required: it makes the lambda a coroutine that hands back a
             // finished task. With an empty body it would return no task at all.
             return new AdminHomePage(QStringList(), [](QStringList) -> QCoro::Task<void> { co_return; });
         }},
    };
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries.at(i);
        if (i == entries.size() - 1) {
            column->addStretch(1); // the last entry stands alone at the foot of the panel
        }
        // Active is derived from the missing opener, so the highlighted entry is exactly the one
        // left unconnected below.
        auto* item = new detail::ProfileNavItem(entry.icon, entry.label, !entry.open, entry.badge, panel);
        if (entry.open) {
            // The opener is copied into the lambda because the table is gone once this function
            // returns.
            connect(item, &ClickableBox::clicked, this, [this, open = entry.open] { replaceWith(open); });
        }
        m_navItems.append(item);
        column->addWidget(item);
    }
    return panel;
}

QWidget* AdminPlayerProfilePage::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("profilePageHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(labels::icon(QStringLiteral("desktop_windows"), theme::skyBlue, 30, header));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(QStringLiteral("PROFIL JOUEUR"), header);
    title->setObjectName(QStringLiteral("profilePageTitle"));
    labels::style(title, 22, QFont::ExtraBold, theme::textDark);
    auto* subtitle = new ElidedLabel(QStringLiteral("Gestion des effectifs et des profils"), header);
    subtitle->setObjectName(QStringLiteral("profilePageSubtitle"));
    labels::style(subtitle, 13, QFont::Normal, theme::textMuted);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    // The titles absorb the spare width, keeping the icon at the left and the badge at the right
    // edge.
    row->addLayout(texts, 1);
    row->addWidget(new ProfilePageHeaderAvatar(header));
    return header;
}

// Does nothing when the page is not on a navigator, or when another page is already current, as
// with a second click arriving after the switch.
void AdminPlayerProfilePage::replaceWith(const std::function<QWidget*()>& make)
{
    Navigator* navigator = Navigator::of(this);
    if (navigator == nullptr || navigator->currentPage() != this) {
        return;
    }
    // The new page is built only after the checks, since the openers create it without a parent
    // and an early return would leave it unowned.
    navigator->replace(make());
}
