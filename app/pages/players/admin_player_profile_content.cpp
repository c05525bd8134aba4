/*
 * Shows one player's sheet, or a search placeholder while there is no player, and turns clicks
 * into requests for changes. rebuildSheet() throws the old body away and builds title, photo,
 * status and information cards anew from m_player, refilling the lists and pointers that the text
 * getters read. A click opens a dialog as a coroutine, and its answer leaves as a signal carrying
 * the player the dialog was opened for. Nothing is changed here on that answer: the sheet moves on
 * when the owner calls applyUpdatedPlayer() or setInputs(). m_busy blocks new dialogs and
 * requests, and is tested again once a dialog has closed.
 */
#include "pages/players/admin_player_profile_content.h"

#include "core/log.h"
#include "core/text_case.h"
#include "pages/players/admin_player_status_dialogs.h"
#include "pages/players/player_screen_parts.h"
#include "services/net/app_error.h"
#include "ui/buttons.h"
#include "ui/clickable_box.h"
#include "ui/elided_label.h"
#include "ui/icons.h"
#include "ui/initials_avatar.h"
#include "ui/labels.h"
#include "ui/pill.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using ProfileLine = AdminPlayerProfileContent::StatusLine;

namespace {


// Works on a copy, so the shared theme colour stays as it is. The alpha is replaced, not
// multiplied: a colour that was already translucent also ends at 10 %.
QColor profileTint(const QColor& color)
{
    QColor tint = color;
    tint.setAlphaF(0.10);
    return tint;
}

// Replaces only a text that is really empty; one made of blanks is shown as it is. The caller
// passes the replacement because the French wording must agree in gender with the caption.
QString profileOrUnset(const QString& text, const QString& unset)
{
    return text.isEmpty() ? unset : text;
}

QFrame* profileCard(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    detail::applyCardDecoration(frame);
    return frame;
}

// What one status line shows.
struct ProfileLineLook {
    QString title;
    QString icon;
    QString subtitle;
    QString badge;
    // Colours the icon and the badge text; the badge's background is the 10 % tint of the same
    // colour.
    QColor accent;
    // The circle behind the icon, chosen apart from the accent because some states use a theme
    // colour rather than a tint.
    QColor disc;
    // Decides the hand cursor and the chevron, and whether buildStatusCard() connects the click.
    bool tappable = false;
};

// Turns the player's state into the five lines of the status card. Their order is a contract:
// buildStatusCard() casts the position in this list to a StatusLine, so a line inserted or moved
// here must be matched in that enum, or a click opens the wrong dialog.
QList<ProfileLineLook> profileStatusLooks(const AdminPlayerProfileData& player, const QString& season)
{
    const bool complete = player.hasCompletePlayerSheet();
    const bool linked = player.hasLinkedAccount();
    const bool noLicense = player.licenseNumber().isEmpty();
    const bool paid = player.hasPayment();
    const detail::StatusState certificate = detail::derivedCertificateStatus(player);
    // The green tint stands for a certificate that is neither expired nor in need of attention.
    QColor certificateDisc = profileTint(theme::profileGreen);
    // Tested before needsAttention, so that an expired certificate gets the orange disc whatever
    // that flag says.
    if (certificate == detail::statusCertificateExpired()) {
        certificateDisc = theme::profileOrangeDisc;
    } else if (certificate.needsAttention) {
        certificateDisc = theme::badgeFirstBackground;
    }
    return {
        {QStringLiteral("Fiche Joueur"), QStringLiteral("description"),
         complete ? QStringLiteral("Fiche joueur complete") : QStringLiteral("Fiche joueur incomplete"),
         complete ? QStringLiteral("COMPLET") : QStringLiteral("INCOMPLET"),
         complete ? theme::profileGreen : theme::clubRed,
         complete ? profileTint(theme::profileGreen) : theme::badgeFirstBackground, false},
        {QStringLiteral("Compte App"), QStringLiteral("link"),
         linked ? QStringLiteral("Compte joueur relie") : QStringLiteral("Compte non relie"),
         linked ? QStringLiteral("LIE") : QStringLiteral("NON LIE"), linked ? theme::clubRed : theme::profileGrey,
         linked ? theme::badgeFirstBackground : theme::profileGreyDisc, false},
        {QStringLiteral("Licence"), QStringLiteral("badge"), QStringLiteral("Numero de licence"),
         noLicense ? QStringLiteral("AUCUNE") : player.licenseNumber(), noLicense ? theme::clubRed : theme::profileGrey,
         noLicense ? theme::badgeFirstBackground : theme::profileGreyDisc, true},
        {QStringLiteral("Paiement"), QStringLiteral("payments"), player.paymentSubtitleForSeason(season),
         player.paymentStatusLabelForSeason(season), paid ? theme::profileGreen : theme::clubRed,
         paid ? profileTint(theme::profileGreen) : theme::badgeFirstBackground, true},
        {QStringLiteral("Certificat Medical"), QStringLiteral("health_and_safety"),
         player.medicalCertificateShortDateLabel(), certificate.label, certificate.color, certificateDisc, true},
    };
}

// Puts the badge of a status line beside its texts when the line is wide, else under them: the
// status card is a third of the profile's width, narrow in a small window, where a licence number
// and "Numero de licence" side by side would both be cut. All lines of the card are as wide, so
// they all take the same arrangement.
class StatusLineArranger : public QObject {
public:
    // Being a child of the line, the arranger is deleted with it and needs no owner of its own.
    // The grid and the badge belong to the same line, so the plain pointers are not used after
    // their targets are gone.
    StatusLineArranger(QWidget* line, QGridLayout* grid, QWidget* badge)
        : QObject(line)
        , m_line(line)
        , m_grid(grid)
        , m_badge(badge)
    {
        line->installEventFilter(this);
        // Places the badge for the first time; until this call it is in no cell of the grid.
        arrange(true);
    }

protected:
    // Follows the line's width through its resize events. The event is only watched: the base
    // class's answer is returned, so the line still handles its own resize.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_line && event->type() == QEvent::Resize) {
            arrange(false);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Moves the badge between its two cells. `first` skips the comparison with m_beside, whose
    // starting value describes no real placement yet: without it, a line that starts wide would
    // never get its badge into the grid.
    void arrange(bool first)
    {
        // The limit itself counts as wide: at 360 pixels the badge stands beside the texts, at 359
        // it goes under them.
        const bool beside = m_line->width() >= kBesideWidth;
        // Most resizes stay on the same side of the limit. Leaving here avoids redoing the layout
        // for each of them, and ends the matter if the move itself causes another resize.
        if (!first && beside == m_beside) {
            return;
        }
        m_beside = beside;
        // Takes the badge out of its former cell before it gets a new one; on the first call there
        // is nothing to remove.
        m_grid->removeWidget(m_badge);
        if (beside) {
            // Column 2 over both rows, between the texts in column 1 and the chevron in column 3,
            // so the badge is centred on the height of the line.
            m_grid->addWidget(m_badge, 0, 2, 2, 1, Qt::AlignVCenter);
        } else {
            // Row 1 of the texts' own column. Column 2 is then empty and its width goes to the
            // texts.
            m_grid->addWidget(m_badge, 1, 1, Qt::AlignLeft | Qt::AlignTop);
        }
    }

    // From this width on the badge stands beside the texts, which keep about 130 pixels.
    static constexpr int kBesideWidth = 360;

    QWidget* m_line;
    QGridLayout* m_grid;
    QWidget* m_badge;
    bool m_beside = true;
};

// A rounded line: the icon on its disc, the title over the subtitle, the badge (beside them, or
// under them when the line is narrow) and, when the line can be tapped, a chevron.
ClickableBox* profileStatusLineWidget(const ProfileLineLook& look, QWidget* parent)
{
    auto* line = new ClickableBox(parent);
    line->setObjectName(QStringLiteral("profileStatusLine"));
    // Lets the widget paint a background that comes from a style sheet, which a plain QWidget
    // subclass does not do by itself.
    line->setAttribute(Qt::WA_StyledBackground, true);
    if (look.tappable) {
        line->setCursor(Qt::PointingHandCursor);
    }
    auto* grid = new QGridLayout(line);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    auto* disc = new TextLabel(line);
    disc->setFixedSize(40, 40);
    disc->setAlignment(Qt::AlignCenter);
    disc->setPixmap(::icons::pixmap(look.icon, look.accent, 20, 2.0));
    // The name must carry the alpha: written as plain RGB, a 10 % tint would turn into the full
    // colour and hide the icon drawn in the same colour. The radius is half of the 40-pixel side,
    // which makes the square a circle.
    disc->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(look.disc.name(QColor::HexArgb)));
    // Spans both rows, so the disc stays centred when the badge takes the second one. The chevron
    // does the same.
    grid->addWidget(disc, 0, 0, 2, 1, Qt::AlignVCenter);
    auto* texts = new QWidget(line);
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(2);
    auto* title = new ElidedLabel(look.title, texts);
    labels::style(title, 14, QFont::Bold, theme::textDark);
    auto* subtitle = new ElidedLabel(look.subtitle, texts);
    labels::style(subtitle, 12, QFont::Normal, theme::textMuted);
    subtitle->setMaximumLines(2);
    textColumn->addWidget(title);
    textColumn->addWidget(subtitle);
    grid->addWidget(texts, 0, 1, Qt::AlignVCenter);
    // The texts take all the spare width; disc, badge and chevron keep their own.
    grid->setColumnStretch(1, 1);
    // Not added to the grid here: the arranger below does it, in the cell that suits the width.
    auto* badge = new Pill(look.badge, look.accent, profileTint(look.accent), line);
    badge->setObjectName(QStringLiteral("statusBadge"));
    badge->setBold(true);
    badge->setFontPixelSize(11);
    if (look.tappable) {
        grid->addWidget(labels::icon(QStringLiteral("chevron_right"), theme::textFaint, 20, line), 0, 3, 2, 1,
                        Qt::AlignVCenter);
    }
    new StatusLineArranger(line, grid, badge);
    // Lets presses on the icon, texts, badge and chevron reach the line itself, so the whole
    // surface reacts as one. findChildren() also goes into nested widgets, but sees only those
    // that exist by now: a child added to the line must be created before this loop.
    for (QWidget* child : line->findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return line;
}

// A figure of the photo card: a value over a caption in capitals.
QWidget* profileStatItem(const QString& value, const QString& caption, QWidget* parent)
{
    auto* item = new QWidget(parent);
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(2);
    auto* shown = new ElidedLabel(value, item);
    labels::style(shown, 14, QFont::Bold, theme::textDark);
    shown->setAlignment(Qt::AlignCenter);
    column->addWidget(shown);
    auto* label = labels::text(caption.toUpper(), 10, QFont::Bold, theme::textFaint, item);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    return item;
}

QFrame* profileVerticalLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedWidth(1);
    // The line is drawn as a filled background one pixel wide, which is why the colour goes into
    // the palette's Window role.
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, theme::cardBorder);
    line->setPalette(p);
    return line;
}

} // namespace

// The player is kept twice: m_inputPlayer is what the owner gave, m_player what is shown. The copy
// has to be made before the move, and members are initialised in the order of their declaration,
// so m_inputPlayer must stay declared before m_player.
AdminPlayerProfileContent::AdminPlayerProfileContent(std::optional<AdminPlayerProfileData> player,
                                                     QList<CustomTeamEntry> teams, QString seasonLabel,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_inputPlayer(player)
    , m_player(std::move(player))
    , m_teams(std::move(teams))
    , m_seasonLabel(std::move(seasonLabel))
{
    setObjectName(QStringLiteral("AdminPlayerProfileContent"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);
    // The placeholder must be added first: showsPlaceholder() and rebuildSheet() rely on it being
    // page 0 and the scroll area page 1.
    m_stack->addWidget(detail::makePlayersEmptyState(
        QStringLiteral("search"), QStringLiteral("Recherchez un joueur"),
        QStringLiteral("Utilisez la barre de recherche du header pour ouvrir la fiche d un joueur depuis la base "
                       "de donnees."),
        m_stack));
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_stack->addWidget(m_scroll);
    // Comes last because it uses both m_scroll and m_stack.
    rebuildSheet();
}

// Takes new values from the owner and rebuilds only when the visible sheet depends on the change.
// New teams alone rebuild nothing, since they are read when the edit dialog opens.
void AdminPlayerProfileContent::setInputs(std::optional<AdminPlayerProfileData> player,
                                          QList<CustomTeamEntry> teams, QString seasonLabel)
{
    // Compared with the last input, not with the player shown. Say the owner gave A and
    // applyUpdatedPlayer() then showed B: a call that repeats A leaves B on screen, while a call
    // with anything other than A replaces it. The comparison must be made before m_inputPlayer is
    // overwritten.
    const bool anotherPlayer = player != m_inputPlayer;
    const bool anotherSeason = seasonLabel != m_seasonLabel;
    if (anotherPlayer) {
        // Copied here, because the parameter is moved from just after.
        m_player = player;
    }
    m_inputPlayer = std::move(player);
    m_teams = std::move(teams);
    m_seasonLabel = std::move(seasonLabel);
    // The season counts too, as the payment line's subtitle and badge are worked out for it.
    if (anotherPlayer || anotherSeason) {
        rebuildSheet();
    }
}

// Greys out the two title buttons. The status lines keep their look, and openStatusDialog()
// refuses their clicks instead.
void AdminPlayerProfileContent::setBusy(bool busy)
{
    m_busy = busy;
    refreshButtons();
}

// Shows a re-read player without touching m_inputPlayer, so that setInputs() can still tell a
// repeated input from a new one.
void AdminPlayerProfileContent::applyUpdatedPlayer(const AdminPlayerProfileData& player)
{
    m_player = player;
    m_lastApplied = player;
    rebuildSheet();
}

bool AdminPlayerProfileContent::showsPlaceholder() const
{
    return m_stack->currentIndex() == 0;
}

// Gives null while the placeholder is shown, as the list is then empty and value() falls back to a
// default.
ClickableBox* AdminPlayerProfileContent::statusLine(StatusLine line) const
{
    return m_statusLines.value(static_cast<int>(line));
}

QString AdminPlayerProfileContent::statusBadgeText(StatusLine line) const
{
    return m_statusBadges.value(static_cast<int>(line));
}

// Expects the caption as buildInfoCard() writes it, for instance "Nom", not the "NOM" seen on
// screen. The value comes back whole even where its label is cut; an unknown caption gives an
// empty text.
QString AdminPlayerProfileContent::infoValue(const QString& caption) const
{
    for (const auto& [shownCaption, value] : m_infoValues) {
        if (shownCaption == caption) {
            return value;
        }
    }
    return QString();
}

QString AdminPlayerProfileContent::titleText() const
{
    return m_title != nullptr ? m_title->text() : QString();
}

QString AdminPlayerProfileContent::summaryText() const
{
    return m_summary != nullptr ? m_summary->text() : QString();
}

void AdminPlayerProfileContent::refreshButtons()
{
    // One test serves for both buttons: they are created together by buildTitleSection() and reset
    // together by rebuildSheet().
    if (m_edit != nullptr) {
        m_edit->setEnabled(!m_busy);
        m_delete->setEnabled(!m_busy);
    }
}

// Builds the whole sheet again rather than updating labels. Everything that points into the old
// body is reset first, so the getters find nothing instead of a deleted widget when there is no
// player to show.
void AdminPlayerProfileContent::rebuildSheet()
{
    m_statusLines.clear();
    m_statusBadges.clear();
    m_infoValues.clear();
    m_edit = nullptr;
    m_delete = nullptr;
    m_title = nullptr;
    m_summary = nullptr;
    // takeWidget() hands the old body over to the caller, who must then delete it. It is hidden at
    // once because the deletion waits for the event loop.
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater(); // a press inside it may still be under way
    }
    if (!m_player) {
        m_stack->setCurrentIndex(0);
        return;
    }
    const AdminPlayerProfileData& player = *m_player;
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("profileBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 8, 16);
    column->setSpacing(20);
    column->addWidget(detail::makePlayersBreadcrumb(QStringLiteral("Profil Joueur"), body));
    column->addWidget(buildTitleSection(player, body));
    auto* grid = new QHBoxLayout;
    grid->setSpacing(24);
    auto* left = new QVBoxLayout;
    left->setSpacing(24);
    left->addWidget(buildPhotoCard(player, body));
    left->addWidget(buildStatusCard(player, body));
    left->addStretch(1);
    // Stretches 4 and 8 share the width one third to two thirds: with 1224 pixels, the 24 of
    // spacing leave 1200, that is 400 and 800, as long as the contents allow it.
    grid->addLayout(left, 4);
    auto* right = new QVBoxLayout;
    right->addWidget(buildInfoCard(player, body));
    right->addStretch(1);
    grid->addLayout(right, 8);
    column->addLayout(grid);
    column->addStretch(1);
    // Done once the body has its layout, as QScrollArea requires.
    m_scroll->setWidget(body);
    // Must follow setWidget(), which switches the automatic background on.
    body->setAutoFillBackground(false); // the page's background shows through
    m_stack->setCurrentIndex(1);
    // The new buttons start enabled; this passes on a busy state set before the rebuild.
    refreshButtons();
}

QWidget* AdminPlayerProfileContent::buildTitleSection(const AdminPlayerProfileData& player, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* row = new QHBoxLayout(section);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = labels::text(player.displayName(), 30, QFont::ExtraBold, theme::textDark, section);
    m_title->setObjectName(QStringLiteral("profileTitle"));
    texts->addWidget(m_title);
    m_summary = labels::text(player.genderLabel() + QStringLiteral(" • ") +
                                 profileOrUnset(player.category(), QStringLiteral("Non renseignee")),
                             15, QFont::Medium, theme::textMuted, section);
    m_summary->setObjectName(QStringLiteral("profileSummary"));
    texts->addWidget(m_summary);
    row->addLayout(texts, 1);
    m_edit = buttons::make(QStringLiteral("Modifier"), QStringLiteral("edit"), buttons::Kind::Secondary, section);
    m_edit->setObjectName(QStringLiteral("profileEditButton"));
    // The returned task is dropped. A QCoro task starts at once and runs on without its handle, so
    // openEditDialog() has to catch its own exceptions.
    connect(m_edit, &QPushButton::clicked, this, [this] { openEditDialog(); });
    row->addWidget(m_edit, 0, Qt::AlignVCenter);
    m_delete = buttons::make(QStringLiteral("Supprimer"), QStringLiteral("delete"), buttons::Kind::Primary, section);
    m_delete->setObjectName(QStringLiteral("profileDeleteButton"));
    connect(m_delete, &QPushButton::clicked, this, [this] { confirmDelete(); });
    row->addWidget(m_delete, 0, Qt::AlignVCenter);
    return section;
}

QWidget* AdminPlayerProfileContent::buildPhotoCard(const AdminPlayerProfileData& player, QWidget* parent)
{
    QFrame* photo = profileCard(parent, QStringLiteral("profilePhotoCard"));
    auto* column = new QVBoxLayout(photo);
    column->setContentsMargins(24, 28, 24, 24);
    column->setSpacing(10);
    auto* avatar = new InitialsAvatar(192, photo);
    avatar->setObjectName(QStringLiteral("profileAvatar"));
    avatar->setPerson(player.initials(), player.imageUrl());
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    auto* name = new ElidedLabel(player.displayName(), photo);
    labels::style(name, 20, QFont::Bold, theme::textDark);
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    // Used twice below, under the name and as the first figure.
    const QString category = profileOrUnset(player.category(), QStringLiteral("Non renseignee"));
    auto* categoryLabel = labels::text(category, 14, QFont::Medium, theme::textMuted, photo);
    categoryLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(categoryLabel);
    column->addWidget(labels::divider(theme::cardBorder, photo));
    auto* stats = new QHBoxLayout;
    stats->setSpacing(0);
    stats->addWidget(profileStatItem(category, QStringLiteral("Categorie"), photo), 1);
    stats->addWidget(profileVerticalLine(photo));
    stats->addWidget(profileStatItem(player.linkedAccountLabel(), QStringLiteral("Compte lie"), photo), 1);
    stats->addWidget(profileVerticalLine(photo));
    stats->addWidget(profileStatItem(player.ageLabel(), QStringLiteral("Age"), photo), 1);
    column->addLayout(stats);
    return photo;
}

// Builds the lines and records each one and its badge text at the same position, which is how
// statusLine() and statusBadgeText() find them by enum value.
QWidget* AdminPlayerProfileContent::buildStatusCard(const AdminPlayerProfileData& player, QWidget* parent)
{
    QFrame* status = profileCard(parent, QStringLiteral("profileStatusCard"));
    auto* column = new QVBoxLayout(status);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    column->addWidget(labels::text(QStringLiteral("Statut Joueur"), 18, QFont::Bold, theme::textDark, status));
    const QList<ProfileLineLook> looks = profileStatusLooks(player, m_seasonLabel);
    for (int i = 0; i < looks.size(); ++i) {
        ClickableBox* line = profileStatusLineWidget(looks.at(i), status);
        if (looks.at(i).tappable) {
            // The position is the enum value: the licence is third in the list, so 2 must be
            // StatusLine::License. The lambda keeps its own copy, since i changes with the loop.
            const auto kind = static_cast<ProfileLine>(i);
            connect(line, &ClickableBox::clicked, this, [this, kind] { openStatusDialog(kind); });
        }
        m_statusLines.append(line);
        m_statusBadges.append(looks.at(i).badge);
        column->addWidget(line);
    }
    return status;
}

QWidget* AdminPlayerProfileContent::buildInfoCard(const AdminPlayerProfileData& player, QWidget* parent)
{
    QFrame* info = profileCard(parent, QStringLiteral("profileInfoCard"));
    auto* column = new QVBoxLayout(info);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    auto* head = new QHBoxLayout;
    head->addWidget(
        labels::text(QStringLiteral("Informations Personnelles"), 18, QFont::Bold, theme::textDark, info), 1);
    auto* more = new QToolButton(info);
    more->setObjectName(QStringLiteral("profileMoreButton"));
    more->setIcon(icons::icon(QStringLiteral("more_vert"), theme::textMuted, 20));
    more->setAutoRaise(true);
    head->addWidget(more);
    column->addLayout(head);
    column->addWidget(labels::divider(theme::cardBorder, info));

    // For the masculine captions; the category takes "Non renseignee".
    const QString unsetMale = QStringLiteral("Non renseigne");
    const QList<std::tuple<QString, QString, QString>> items = {
        {QStringLiteral("person"), QStringLiteral("Nom"), profileOrUnset(player.lastName().toUpper(), unsetMale)},
        {QStringLiteral("person_outline"), QStringLiteral("Prenom"),
         profileOrUnset(text_case::capitalizeFirst(player.firstName()), unsetMale)},
        {QStringLiteral("cake"), QStringLiteral("Date de naissance"), player.birthDateLabel()},
        {QStringLiteral("category"), QStringLiteral("Categorie"),
         profileOrUnset(player.category(), QStringLiteral("Non renseignee"))},
        {QStringLiteral("wc"), QStringLiteral("Sexe"), player.genderLabel()},
        {QStringLiteral("home"), QStringLiteral("Adresse"), player.fullAddressLabel()},
        {QStringLiteral("phone"), QStringLiteral("Telephone"), player.phoneLabel()},
        {QStringLiteral("email"), QStringLiteral("Email"), profileOrUnset(player.email(), unsetMale)},
        {QStringLiteral("link"), QStringLiteral("Compte lie"), player.linkedAccountLabel()},
        {QStringLiteral("fingerprint"), QStringLiteral("Identifiant joueur"), player.id()},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(22);
    for (int i = 0; i < items.size(); ++i) {
        const auto& [icon, caption, value] = items.at(i);
        auto* item = new QWidget(info);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(labels::icon(icon, theme::clubRed, 22, item), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(labels::text(caption.toUpper(), 11, QFont::Bold, theme::textFaint, item));
        auto* shown = new ElidedLabel(value, item);
        labels::style(shown, 15, QFont::DemiBold, theme::textDark);
        texts->addWidget(shown);
        row->addLayout(texts, 1);
        // Fills the two columns row by row: the address, at index 5, lands in row 2, column 1.
        grid->addWidget(item, i / 2, i % 2);
        // Keeps the caption as written, before toUpper(), for the lookup in infoValue().
        m_infoValues.append({caption, value});
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    return info;
}

// Opens the filled form and sends its draft on. Nothing opens when listens() refuses the update
// signal, as the typed values would then have nowhere to go.
QCoro::Task<> AdminPlayerProfileContent::openEditDialog()
{
    if (!listens(&AdminPlayerProfileContent::updateFromProfileRequested) || !m_player || m_busy) {
        co_return;
    }
    // The widget may be destroyed while the dialog is open, and the coroutine would then resume
    // with a dangling `this`.
    QPointer<AdminPlayerProfileContent> self(this);
    // A copy, because m_player may be replaced while the dialog is open. The request then still
    // names the player whose sheet was edited, not the one now shown.
    const AdminPlayerProfileData player = *m_player;
    try {
        const std::optional<AdminCreatePlayerDialogResult> result =
            co_await AdminCreatePlayerDialog::show(this, AdminCreatePlayerDialog::forEdit(m_teams, player));
        // `self` must be tested first, as reading m_busy already needs a living widget. An empty
        // result means the form was closed without being sent. The busy state is read again
        // because it may have changed during the wait.
        if (self && result && !m_busy) {
            Q_EMIT updateFromProfileRequested(player, result->draft);
        }
    } catch (...) {
        logFailure(lcUi(), "the edit of a player sheet", std::current_exception());
    }
}

void AdminPlayerProfileContent::confirmDelete()
{
    // The frame asks the one confirmation.
    if (m_player && !m_busy) {
        Q_EMIT deletePlayerRequested(*m_player);
    }
}

// Runs the small dialog of one line, with the same protection around the wait as openEditDialog():
// a guarded pointer, a copy of the player and a second look at m_busy. Each case first asks
// listens() about its own signal, so one kind of change can be offered without the others.
QCoro::Task<> AdminPlayerProfileContent::openStatusDialog(StatusLine line)
{
    if (!m_player || m_busy) {
        co_return;
    }
    QPointer<AdminPlayerProfileContent> self(this);
    const AdminPlayerProfileData player = *m_player;
    try {
        switch (line) {
        case ProfileLine::License: {
            if (!listens(&AdminPlayerProfileContent::updateLicenseRequested)) {
                co_return;
            }
            const auto number = co_await AdminLicenseDialog::open(this, player.licenseNumber());
            // Tests whether there is an answer, not whether it has text: a present but empty
            // number is sent on as "". Blanks around it are dropped, so " 123 " goes out as "123".
            if (self && number && !m_busy) {
                Q_EMIT updateLicenseRequested(player, number->trimmed());
            }
            break;
        }
        case ProfileLine::Payment: {
            if (!listens(&AdminPlayerProfileContent::updatePaymentRequested)) {
                co_return;
            }
            const auto payment =
                co_await AdminPaymentDialog::open(this, player.paymentAmount(), player.paymentMethod());
            if (self && payment && !m_busy) {
                Q_EMIT updatePaymentRequested(player, payment->amount.trimmed(), payment->method.trimmed());
            }
            break;
        }
        case ProfileLine::Certificate: {
            if (!listens(&AdminPlayerProfileContent::updateMedicalCertificateDateRequested)) {
                co_return;
            }
            const auto date = co_await AdminMedicalCertificateDialog::open(this, player.medicalCertificateDate());
            if (self && date && !m_busy) {
                Q_EMIT updateMedicalCertificateDateRequested(player, date->trimmed());
            }
            break;
        }
        // These two lines only inform. buildStatusCard() does not connect them, and a direct call
        // ends here without effect.
        case ProfileLine::Sheet:
        case ProfileLine::Account:
            break;
        }
    } catch (...) {
        // Caught here because the click handler does not wait for the task, so no caller would see
        // the exception.
        logFailure(lcUi(), "a quick change of a player sheet", std::current_exception());
    }
}
