/*
 * Paints and fills the dark navigation panel of the desktop and the entries in it. One Inputs
 * value drives everything: apply() stores it, writes the header and season texts, refreshes the
 * logo and brings the entries in line with what listEntries() and separateEntries() give for it.
 * An entry paints itself in two layers, an animated background and a cached pixmap holding icon,
 * label and badge. Clicks only leave the panel as signals; the highlight moves when the owner
 * answers with setInputs() carrying the new section.
 */
#include "pages/desktop/admin_desktop_sidebar.h"

#include "ui/assets.h"
#include "ui/cached_pixmap.h"
#include "ui/elided_label.h"
#include "ui/icons.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace detail {

namespace {

// Preferred height of an entry and, through its Maximum size policy, also the upper limit.
constexpr int kItemHeight = 46;
// How low an entry may become when the window is too short for every entry at its full height.
constexpr int kMinimumItemHeight = 36;

// QVariantAnimation interpolates each colour channel, so a fade from Qt::transparent, which is
// black, would pass through darker reds. At rest the zero alpha also lets paintEvent() skip the
// fill.
QColor idleBackground()
{
    return theme::withAlpha(theme::clubRed, 0); // transparent club red, so the change only fades in
}

// Zero and negative counts give an empty string, which foreground() takes as "no pill"; 3 gives
// "3".
QString badgeFor(int count)
{
    return count >= 1 ? QString::number(count) : QString();
}

SidebarNavData entry(const char* label, const char* icon, AdminDesktopSection section,
                     const QString& badge = QString())
{
    return SidebarNavData{QString::fromUtf8(label), QString::fromLatin1(icon), section, badge};
}

// Starts from the widget's current font, so the family is kept. A letterSpacing of 0 leaves the
// spacing as it is rather than resetting it.
void setPixelFont(QWidget* widget, int pixelSize, QFont::Weight weight, qreal letterSpacing = 0)
{
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    if (letterSpacing != 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    }
    widget->setFont(font);
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

// ---- SidebarNavItem ----

SidebarNavItem::SidebarNavItem(const SidebarNavData& data, bool selected, QWidget* parent)
    : QAbstractButton(parent)
    , m_data(data)
    , m_selected(selected)
    , m_background(selected ? theme::clubRed : idleBackground())
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("sidebarItem_") + sectionName(data.section));
    setCursor(Qt::PointingHandCursor);
    // A click here does not take the keyboard focus away from the content area, and Tab skips the
    // entries.
    setFocusPolicy(Qt::NoFocus);
    // The painting reads m_data.label; the base class's text serves what asks the button itself,
    // such as accessibility tools, so setData() updates both.
    setText(data.label);
    // Full height when the room allows; lower, down to kMinimumItemHeight, in a short window.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    m_animation->setDuration(200);
    // Each step stores the colour on screen, which is what lets setData() start a new fade from
    // wherever the last one stands.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_background = value.value<QColor>();
        update();
    });
}

// Gives new content to the existing widget. A new label or badge appears at the next paint,
// because foreground() compares what it drew with what it should show; only a change of selection
// is animated.
void SidebarNavItem::setData(const SidebarNavData& data, bool selected)
{
    // Must be worked out before m_selected is overwritten, or no change would be seen.
    const bool changedSelection = selected != m_selected;
    m_data = data;
    m_selected = selected;
    setText(data.label);
    if (changedSelection) {
        m_animation->stop();
        // Starts from the colour shown now, not from a fixed end. An entry deselected 100 ms into
        // its fade-in is about half opaque and fades out from there without a jump.
        m_animation->setStartValue(m_background);
        m_animation->setEndValue(selected ? theme::clubRed : idleBackground());
        m_animation->start();
    }
    update();
}

// The width is only a hint: the Expanding policy stretches the entry to the panel's inner width,
// 260 - 18 - 18 = 224.
QSize SidebarNavItem::sizeHint() const
{
    return QSize(200, kItemHeight);
}

QSize SidebarNavItem::minimumSizeHint() const
{
    return QSize(120, kMinimumItemHeight);
}

void SidebarNavItem::enterEvent(QEnterEvent* event)
{
    // Hovering changes only the layer under the foreground, so this repaint reuses the cached
    // pixmap.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarNavItem::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SidebarNavItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel is left free above and below: an entry 46 high gets a shape 44 high.
    const QRectF area = QRectF(rect()).adjusted(0, 1, 0, -1);
    QPainterPath shape;
    shape.addRoundedRect(area, 14, 14);
    if (m_hovered && !m_selected) {
        painter.fillPath(shape, theme::withAlpha(Qt::white, 14));
    }
    // Most entries have no background: filling the rounded shape with a transparent colour still
    // took its antialiased outline's work at each paint.
    if (m_background.alpha() > 0) {
        painter.fillPath(shape, m_background);
    }
    painter.drawPixmap(0, 0, foreground());
}

QPixmap SidebarNavItem::foreground() const
{
    // The icon, badge and label change far less often than the item is repainted (every paint of
    // the sidebar, and the background's 200 ms fades): drawn once for what they show.
    const qreal ratio = devicePixelRatioF();
    // Holds everything the drawing below reads. Anything new that the drawing depends on must join
    // ForegroundLook too, or a stale pixmap would stay on screen. The default look has a ratio of
    // 0, so the first call always draws.
    const ForegroundLook look{m_data.icon, m_data.badge, m_data.label, m_selected, size(), ratio, font()};
    if (look == m_foregroundLook) {
        return m_foreground;
    }
    QPixmap face = transparentPixmap(size(), ratio);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor foreground = m_selected ? QColor(Qt::white) : theme::sidebarText;
    const int left = 16;
    const QRect iconRect(left, (height() - 22) / 2, 22, 22);
    painter.setPen(foreground);
    painter.setFont(icons::font(22));
    painter.drawText(iconRect, Qt::AlignCenter, m_data.icon);

    // Right limit of the label; a badge moves it to the left.
    int right = width() - 14;
    if (!m_data.badge.isEmpty()) {
        QFont badgeFont = font();
        badgeFont.setPixelSize(10);
        badgeFont.setBold(true);
        const QFontMetrics metrics(badgeFont);
        // Six pixels on each side of the text, but at least 20 in all: a text 15 wide gives 27,
        // one 6 wide gives 20. The radius of 9 is half the pill's height, which makes its ends
        // round.
        const int pillWidth = std::max(20, metrics.horizontalAdvance(m_data.badge) + 12);
        const QRectF pill(right - pillWidth, (height() - 18) / 2.0, pillWidth, 18);
        QPainterPath pillPath;
        pillPath.addRoundedRect(pill, 9, 9);
        painter.fillPath(pillPath, m_selected ? theme::selectedBadge : theme::error);
        painter.setFont(badgeFont);
        painter.setPen(Qt::white);
        painter.drawText(pill, Qt::AlignCenter, m_data.badge);
        right = static_cast<int>(pill.left()) - 8;
    }

    QFont labelFont = font();
    labelFont.setPixelSize(14);
    labelFont.setWeight(QFont::DemiBold);
    painter.setFont(labelFont);
    painter.setPen(foreground);
    // QRect::right() is the last pixel inside, here 16 + 22 - 1 = 37, so the label starts at 51.
    // In an entry 224 wide it gets 210 - 37 - 14 = 159 pixels, or 131 beside a pill 20 wide. The
    // lower bound of 0 keeps a very narrow entry from giving a negative width.
    const QRect labelRect(iconRect.right() + 14, 0, std::max(0, right - iconRect.right() - 14), height());
    painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(labelFont).elidedText(m_data.label, Qt::ElideRight, labelRect.width()));
    // Painting ends before the pixmap is stored, so the cache and the returned copy hold the
    // finished drawing.
    painter.end();
    m_foreground = face;
    m_foregroundLook = look;
    return m_foreground;
}

// ---- DesktopAdminSidebar ----

QList<SidebarNavData> DesktopAdminSidebar::listEntries(const Inputs& inputs)
{
    QList<SidebarNavData> all = {
        entry("Tableau de bord", "dashboard", AdminDesktopSection::dashboard),
        entry("Effectif", "group", AdminDesktopSection::players),
    };
    // The coach entry needs both this flag and the access filter below; its place is third, before
    // the teams.
    if (inputs.coach) {
        all.append(entry("Espace coach", "sports", AdminDesktopSection::coach));
    }
    all.append({
        entry("Equipes", "groups", AdminDesktopSection::teams),
        entry("Utilisateurs", "people", AdminDesktopSection::users),
        entry("Demande", "badge", AdminDesktopSection::access, badgeFor(inputs.pendingAccessRequests)),
        entry("Calendrier", "calendar_month", AdminDesktopSection::events),
        entry("Comptabilite", "account_balance", AdminDesktopSection::accounting),
        entry("Support", "support_agent", AdminDesktopSection::support, badgeFor(inputs.unreadSupport)),
    });
    // The filter keeps the order of the full list, so a session with fewer rights sees the same
    // sequence with gaps closed.
    QList<SidebarNavData> offered;
    for (const SidebarNavData& item : all) {
        if (isSectionAllowed(item.section, inputs.adminAccess)) {
            offered.append(item);
        }
    }
    return offered;
}

QList<SidebarNavData> DesktopAdminSidebar::separateEntries(const Inputs& inputs)
{
    // An empty result makes rebuildItems() remove a settings entry shown before.
    if (!isSectionAllowed(AdminDesktopSection::settings, inputs.adminAccess)) {
        return {};
    }
    return {entry("Parametres", "settings", AdminDesktopSection::settings)};
}

DesktopAdminSidebar::DesktopAdminSidebar(const Inputs& inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(inputs)
{
    setObjectName(QStringLiteral("desktopAdminSidebar"));
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 24, 18, 22);
    // Every gap in the column is added explicitly below.
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(6, 0, 0, 0);
    header->setSpacing(12);
    m_logo = new TextLabel(this);
    m_logo->setObjectName(QStringLiteral("sidebarLogo"));
    // Larger than kLogoBox: a picture of 30 by 30 keeps 5 pixels free on each side.
    m_logo->setFixedSize(40, 40);
    m_logo->setAlignment(Qt::AlignCenter);
    header->addWidget(m_logo, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    // The club's name on one line, cut with an ellipsis when long (the whole name shows on hover):
    // the header keeps one height whatever the name, so the entries below do not move when the
    // club's branding arrives.
    m_clubName = new ElidedLabel(QString(), this);
    m_clubName->setObjectName(QStringLiteral("sidebarClubName"));
    setPixelFont(m_clubName, 20, QFont::ExtraBold);
    setTextColor(m_clubName, Qt::white);
    auto* caption = new TextLabel(QStringLiteral("Administration"), this);
    caption->setObjectName(QStringLiteral("sidebarCaption"));
    setPixelFont(caption, 11, QFont::DemiBold, 1.0);
    setTextColor(caption, theme::sidebarCaption);
    names->addWidget(m_clubName);
    names->addWidget(caption);
    header->addLayout(names, 1);
    column->addLayout(header);
    column->addSpacing(30);

    m_list = new QVBoxLayout;
    m_list->setSpacing(6);
    column->addLayout(m_list);
    // Takes the spare height, which pushes the separate entries, the home entry and the season to
    // the bottom.
    column->addStretch(1);
    m_separate = new QVBoxLayout;
    m_separate->setSpacing(6);
    column->addLayout(m_separate);
    // Below the sections: the way to the administration home, which opens over the frame.
    m_homeItem = new SidebarNavItem(SidebarNavData{QStringLiteral("Home Admin"), QStringLiteral("home"),
                                                   AdminDesktopSection::dashboard, QString()},
                                    false, this);
    // Replaces the name the constructor derived from the dashboard section, which the list's own
    // dashboard entry also bears. This item stays out of m_listItems and m_separateItems, so
    // item(AdminDesktopSection::dashboard) does not return it.
    m_homeItem->setObjectName(QStringLiteral("sidebarItem_home"));
    connect(m_homeItem, &QAbstractButton::clicked, this, &DesktopAdminSidebar::homeRequested);
    column->addSpacing(6);
    column->addWidget(m_homeItem);
    column->addSpacing(18);

    m_season = new TextLabel(this);
    m_season->setObjectName(QStringLiteral("sidebarSeason"));
    m_season->setAlignment(Qt::AlignCenter);
    setPixelFont(m_season, 11, QFont::DemiBold, 1.2);
    setTextColor(m_season, theme::sidebarCaption);
    column->addWidget(m_season);

    // Comes last because it writes to the labels, layouts and home entry created above.
    // setInputs() would not do here: m_inputs already equals inputs, so it would return at once.
    apply(inputs);
}

void DesktopAdminSidebar::setInputs(const Inputs& inputs)
{
    // The frame redraws on each of its loads and each section change: unchanged inputs leave the
    // entries as they are.
    if (inputs == m_inputs) {
        return;
    }
    apply(inputs);
}

void DesktopAdminSidebar::apply(const Inputs& inputs)
{
    // Stored first: updateLogo() and rebuildItems() read m_inputs, not the parameter.
    m_inputs = inputs;
    m_clubName->setText(inputs.clubName);
    m_season->setText((QStringLiteral("SAISON ") + inputs.season).toUpper());
    updateLogo();
    rebuildItems();
    // The home's shortcuts and support panel lead to administrator pages (accounts, access requests,
    // support): a coach-only session is not offered it.
    m_homeItem->setVisible(inputs.adminAccess);
}

void DesktopAdminSidebar::rebuildItems()
{
    const auto sync = [this](QList<SidebarNavItem*>& items, QVBoxLayout* layout,
                             const QList<SidebarNavData>& entries) {
        // Entries keep their widget while the same section stays at the same place, so the colour
        // change of a new selection is animated.
        bool sameShape = items.size() == entries.size();
        // The sizes are compared first, which keeps items.at(i) in range. Labels and badges do not
        // count as shape, since setData() can change them in place.
        for (qsizetype i = 0; sameShape && i < entries.size(); ++i) {
            sameShape = items.at(i)->section() == entries.at(i).section;
        }
        if (!sameShape) {
            for (SidebarNavItem* item : items) {
                layout->removeWidget(item);
                // The old entry remains a child of the panel until the event loop deletes it, so
                // it is hidden at once.
                item->hide();
                // Deferred because a rebuild can start from this entry's own click, through
                // sectionSelected and setInputs(); deleting it directly would destroy a button
                // still handling its signal.
                item->deleteLater();
            }
            items.clear();
            for (const SidebarNavData& data : entries) {
                auto* item = new SidebarNavItem(data, data.section == m_inputs.section, this);
                // Copied for the lambda, since data refers to an element of a list that is gone
                // when the click comes.
                const AdminDesktopSection section = data.section;
                connect(item, &QAbstractButton::clicked, this,
                        [this, section] { Q_EMIT sectionSelected(section); });
                layout->addWidget(item);
                items.append(item);
            }
            return;
        }
        for (qsizetype i = 0; i < entries.size(); ++i) {
            items.at(i)->setData(entries.at(i), entries.at(i).section == m_inputs.section);
        }
    };
    sync(m_listItems, m_list, listEntries(m_inputs));
    sync(m_separateItems, m_separate, separateEntries(m_inputs));
}

void DesktopAdminSidebar::prepareLogo(const QByteArray& logoBytes, qreal ratio)
{
    // Same call and same box as in updateLogo(), with the result dropped: the gain rests on
    // assets::fittedLogo keeping what it made for these bytes, box and ratio.
    assets::fittedLogo(logoBytes, kLogoBox, ratio);
}

void DesktopAdminSidebar::updateLogo()
{
    // The same bytes as last time (by content): nothing to decode again.
    if (m_logoShown && m_shownLogoBytes == m_inputs.logoBytes) {
        return;
    }
    // Needed beside the bytes: m_shownLogoBytes starts empty, so a first call with empty logoBytes
    // would otherwise look already done and show no logo.
    m_logoShown = true;
    m_shownLogoBytes = m_inputs.logoBytes;
    const assets::FittedLogo logo = assets::fittedLogo(m_inputs.logoBytes, kLogoBox, devicePixelRatioF());
    m_brandingLogo = logo.fromBytes;
    m_logo->setPixmap(QPixmap::fromImage(logo.image)); // a null pixmap when there is no picture
}

// A new list at each call, but the entries belong to the panel. Do not keep the pointers across
// setInputs(), which may replace the widgets.
QList<SidebarNavItem*> DesktopAdminSidebar::items() const
{
    return m_listItems + m_separateItems;
}

// Null when the section has no entry for the current inputs, so callers must check.
SidebarNavItem* DesktopAdminSidebar::item(AdminDesktopSection section) const
{
    for (SidebarNavItem* item : items()) {
        if (item->section() == section) {
            return item;
        }
    }
    return nullptr;
}

QString DesktopAdminSidebar::clubNameText() const
{
    return m_clubName->text();
}

// The line as displayed, in capitals and with its "SAISON " prefix, not the plain Inputs::season.
QString DesktopAdminSidebar::seasonText() const
{
    return m_season->text();
}

// Only the rounded shape is filled, so whatever lies behind the panel shows at its corners.
void DesktopAdminSidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 24, 24);
    painter.fillPath(path, theme::navy);
}

} // namespace detail
