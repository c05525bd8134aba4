/*
 * Builds the desktop's top bar once and then refreshes it from one Inputs record. The constructor
 * creates the controls, arrange() puts the search field in a row, and apply() writes the texts,
 * the visibility and the bell's notifications; later records come through setInputs(), which ends
 * in the same apply(). The search field is the one part that moves: it stands in the first row
 * while the bar is at least oneRowWidth() wide, and otherwise alone in the second. That width is
 * measured again on each resize and each apply(), because it depends on which parts are shown and
 * on the profile block's content. Clicks leave the bar as signals.
 */
#include "pages/desktop/admin_desktop_top_bar.h"

#include "pages/desktop/admin_desktop_sections.h"
#include "ui/icons.h"
#include "ui/popup_placement.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace detail {

namespace {

// Starts from the widget's own font, so the family stays and only size and weight change.
void setPixelFont(QWidget* widget, int pixelSize, QFont::Weight weight)
{
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    widget->setFont(font);
}

// Sets the WindowText role alone, so it shows only on a widget that writes in that role.
void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// The profile block: a flat button holding the name, the role and the avatar.
class ProfileButton : public QAbstractButton {
public:
    explicit ProfileButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        // Without a focus policy, a click here leaves the keyboard focus where it was, for example
        // in the search field.
        setFocusPolicy(Qt::NoFocus);
    }

    // Follows the name and role laid out inside, so a longer name also raises oneRowWidth(). The
    // 160 x 48 size serves only while no layout is installed.
    QSize sizeHint() const override { return layout() != nullptr ? layout()->sizeHint() : QSize(160, 48); }

protected:
    // Draws only the hover background; the labels and the avatar are child widgets that paint
    // themselves over it.
    void paintEvent(QPaintEvent*) override
    {
        if (!underMouse()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 14, 14);
        painter.fillPath(path, theme::withAlpha(theme::navy, 0x0C));
    }
    // paintEvent() depends on underMouse(), so entering and leaving must each ask for a repaint,
    // or the hover background would appear or vanish late.
    void enterEvent(QEnterEvent* event) override
    {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }
};

} // namespace

// ---- ProfileAvatar ----

ProfileAvatar::ProfileAvatar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("profileAvatar"));
    setFixedSize(40, 40);
    // Lets a click on the picture reach the profile button beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProfileAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::avatarRing, 1.0));
    painter.setBrush(Qt::white);
    // A 1-pixel pen is centred on the outline: inset by half a pixel, the ring of the 40 x 40
    // widget runs from 0.5 to 39.5 and is not cut at the edges.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(theme::navy);
    painter.setFont(icons::font(22));
    // Written in the icon font, this name is drawn as the person glyph.
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("person_outline"));
}

// ---- DesktopAdminTopBar ----

QString DesktopAdminTopBar::notificationBadgeText(int count)
{
    // The namespace must be spelled out: the bare name would find this member first and call
    // itself without end.
    return detail::notificationBadgeText(count);
}

DesktopAdminTopBar::DesktopAdminTopBar(const Inputs& inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(inputs)
{
    setObjectName(QStringLiteral("desktopAdminTopBar"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    m_firstRow = new QHBoxLayout;
    m_firstRow->setSpacing(kSpacing);
    m_searchRow = new QHBoxLayout;
    m_searchRow->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(m_firstRow);
    rows->addLayout(m_searchRow);
    QHBoxLayout* row = m_firstRow;

    // 1. Icon, title and subtitle.
    m_icon = new TextLabel(this);
    m_icon->setObjectName(QStringLiteral("topBarIcon"));
    m_icon->setPixmap(
        icons::pixmap(QStringLiteral("desktop_windows"), theme::skyBlue, 30, devicePixelRatioF()));
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new ElidedLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("topBarTitle"));
    setPixelFont(m_title, 22, QFont::ExtraBold);
    setTextColor(m_title, theme::textDark);
    m_subtitle = new ElidedLabel(QString(), this);
    m_subtitle->setObjectName(QStringLiteral("topBarSubtitle"));
    setPixelFont(m_subtitle, 13, QFont::Normal);
    setTextColor(m_subtitle, theme::textMuted);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    // The only item with a stretch, so the titles take the row's spare width. It is also item 1,
    // after the icon, which arrange() relies on when it inserts the search field at index 2.
    row->addLayout(titles, 1);

    // 2. The search field.
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("desktopSearchField"));
    // The fixed width also sets minimumWidth(), which oneRowWidth() and minimumSizeHint() read as
    // 360.
    m_search->setFixedWidth(360);
    m_search->setMinimumHeight(46);
    m_search->setClearButtonEnabled(false);
    m_search->addAction(icons::icon(QStringLiteral("search"), theme::fieldIcon, 20),
                        QLineEdit::LeadingPosition);
    // Placed by arrange(): beside the title when the row has room, else on a row of its own.

    // 3. The bell and its count.
    m_bell = new AdminNotificationBell(this);
    m_bell->setFixedSize(46, 46);
    connect(m_bell, &AdminNotificationBell::notificationChosen, this,
            &DesktopAdminTopBar::notificationChosen);
    row->addWidget(m_bell, 0, Qt::AlignVCenter);

    // 4. The open button of full-page sections.
    m_openButton = new QPushButton(QStringLiteral("Ouvrir"), this);
    m_openButton->setObjectName(QStringLiteral("topBarOpenButton"));
    m_openButton->setProperty("variant", "accent");
    m_openButton->setCursor(Qt::PointingHandCursor);
    m_openButton->setMinimumHeight(44);
    connect(m_openButton, &QPushButton::clicked, this, &DesktopAdminTopBar::openRequested);
    row->addWidget(m_openButton, 0, Qt::AlignVCenter);

    // 5. A thin separator.
    m_separator = new QFrame(this);
    m_separator->setObjectName(QStringLiteral("topBarSeparator"));
    m_separator->setFixedSize(1, 38);
    row->addWidget(m_separator, 0, Qt::AlignVCenter);

    // 6. The profile block and its menu.
    auto* profile = new ProfileButton(this);
    m_profileButton = profile;
    profile->setObjectName(QStringLiteral("profileMenuButton"));
    profile->setToolTip(QStringLiteral("Profil"));
    auto* profileRow = new QHBoxLayout(profile);
    profileRow->setContentsMargins(8, 4, 4, 4);
    profileRow->setSpacing(12);
    auto* who = new QVBoxLayout;
    who->setSpacing(0);
    m_name = new TextLabel(profile);
    m_name->setObjectName(QStringLiteral("desktopUserName"));
    m_name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    setPixelFont(m_name, 18, QFont::Bold);
    setTextColor(m_name, theme::textDark);
    m_role = new TextLabel(profile);
    m_role->setObjectName(QStringLiteral("desktopUserRole"));
    m_role->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_role->setAttribute(Qt::WA_TransparentForMouseEvents);
    setPixelFont(m_role, 13, QFont::Normal);
    setTextColor(m_role, theme::textMuted);
    // Inside a button a label writes in the button's text colour unless told otherwise.
    m_name->setForegroundRole(QPalette::WindowText);
    m_role->setForegroundRole(QPalette::WindowText);
    who->addWidget(m_name);
    who->addWidget(m_role);
    profileRow->addLayout(who);
    profileRow->addWidget(new ProfileAvatar(profile), 0, Qt::AlignVCenter);
    row->addWidget(profile, 0, Qt::AlignVCenter);

    m_profileMenu = new QMenu(this);
    m_profileMenu->setObjectName(QStringLiteral("profileMenu"));
    m_signOutAction = m_profileMenu->addAction(icons::icon(QStringLiteral("logout"), theme::navy, 20),
                                               QStringLiteral("Se deconnecter"));
    // The handler below emits the action's data, so an entry added without data would send an
    // empty string.
    m_signOutAction->setData(kLogoutValue);
    connect(m_profileMenu, &QMenu::triggered, this,
            [this](QAction* action) { Q_EMIT profileMenuChosen(action->data().toString()); });
    // Below the block, ending at its right edge when the window has no room to the right.
    connect(profile, &QAbstractButton::clicked, this,
            [this] { popups::openBelow(m_profileMenu, m_profileButton); });

    // Until this call the search field stands in neither row.
    arrange(true);
    // Called directly: m_inputs already equals `inputs`, so setInputs() would return at once and
    // leave the labels empty.
    apply(inputs);
}

int DesktopAdminTopBar::oneRowWidth() const
{
    // The title counts for the fixed kTitleRoom, not for its text, so a long title does not push
    // the search field down.
    int width = m_icon->sizeHint().width() + kTitleRoom + m_search->minimumWidth();
    int parts = 3;
    for (QWidget* part : {static_cast<QWidget*>(m_bell), static_cast<QWidget*>(m_openButton),
                          static_cast<QWidget*>(m_separator), static_cast<QWidget*>(m_profileButton)}) {
        // isHidden() tells whether a part was hidden itself. isVisible() would be false for every
        // part until the bar is on screen, and the width would come out too small.
        if (!part->isHidden()) {
            width += part->sizeHint().width();
            ++parts;
        }
    }
    // Gaps lie between parts: with all four optional parts shown there are 7 parts and 6 gaps, 96
    // pixels; with the open button hidden, 5 gaps, 80 pixels.
    return width + kSpacing * (parts - 1);
}

QSize DesktopAdminTopBar::minimumSizeHint() const
{
    // Narrower than one row allows, the search field goes below: the bar never asks the window for
    // the one-row width.
    QSize size = QWidget::minimumSizeHint();
    // For example, a one-row minimum of 900 becomes 900 - 360 - 16 = 524; the result never falls
    // below the field's own 360. In two rows the layout's minimum already fits.
    if (m_oneRow) {
        size.setWidth(std::max(size.width() - m_search->minimumWidth() - kSpacing, m_search->minimumWidth()));
    }
    return size;
}

void DesktopAdminTopBar::arrange(bool oneRow)
{
    // m_oneRow starts as false, so m_arranged is needed to let a first arrange(false) through
    // instead of taking it as done.
    if (m_arranged && oneRow == m_oneRow) {
        return;
    }
    m_arranged = true;
    m_oneRow = oneRow;
    // Removing from a row that does not hold the field does nothing. The field stays a child of
    // the bar throughout, so it keeps its text.
    m_firstRow->removeWidget(m_search);
    m_searchRow->removeWidget(m_search);
    if (oneRow) {
        // After the icon and the titles.
        m_firstRow->insertWidget(2, m_search, 0, Qt::AlignVCenter);
    } else {
        m_searchRow->addWidget(m_search, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void DesktopAdminTopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(width() >= oneRowWidth());
}

void DesktopAdminTopBar::setInputs(const Inputs& inputs)
{
    // The frame redraws on each of its loads and each section change: what did not change stays.
    if (inputs == m_inputs) {
        return;
    }
    apply(inputs);
}

void DesktopAdminTopBar::apply(const Inputs& inputs)
{
    m_inputs = inputs;
    m_title->setText(inputs.title);
    m_subtitle->setText(inputs.subtitle);
    m_search->setPlaceholderText(inputs.searchHint);
    m_name->setText(inputs.adminName);
    m_role->setText(inputs.roleLabel);
    m_openButton->setVisible(inputs.showOpenButton);
    m_bell->setVisible(inputs.showBell);

    m_bell->setNotifications(inputs.notifications, inputs.notificationCount);
    // Comes after the texts and the visibility, since both change oneRowWidth(): a longer name or
    // a newly shown button can move the search field without any resize.
    if (width() > 0) {
        arrange(width() >= oneRowWidth());
    }
}

QString DesktopAdminTopBar::bellBadgeText() const
{
    return m_bell->badgeText();
}

// Like the getters below, reads the label and not m_inputs, so it reports what apply() has set.
QString DesktopAdminTopBar::titleText() const
{
    return m_title->text();
}

QString DesktopAdminTopBar::subtitleText() const
{
    return m_subtitle->text();
}

QString DesktopAdminTopBar::adminNameText() const
{
    return m_name->text();
}

QString DesktopAdminTopBar::roleText() const
{
    return m_role->text();
}

} // namespace detail
