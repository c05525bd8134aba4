/*
 * Builds the dialog that shows a request beside the player found for it and offers a single
 * button. Two facts given by the caller, whether there is a match and whether it is tied to
 * another account, decide the sentence, the match box and the button. The dialog changes no data
 * itself: a click closes it with an action, which show() hands to the waiting caller.
 */
#include "pages/members/request_player_link_dialog.h"

#include "pages/members/access_request_labels.h"
#include "ui/card_frame.h"
#include "ui/initials_avatar.h"
#include "ui/labels.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace detail::access {

namespace {

constexpr char16_t kPersonSearchGlyph = 0xF106;

// A light box holding one section's content.
CardFrame* linkDialogBox(QWidget* parent)
{
    auto* box = new CardFrame(parent);
    box->setColors(theme::fieldFill, theme::fieldOutline);
    box->setCornerRadius(14);
    return box;
}

} // namespace

// Static, because the constructor calls it for the base class before the dialog itself exists.
// Without a match the second flag is ignored: (false, true) gives the same sentence as (false,
// false).
QString RequestPlayerLinkDialog::sentence(bool matched, bool linkedToOtherAccount)
{
    if (!matched) {
        return QStringLiteral("Aucun joueur correspondant n a ete trouve. Vous pouvez creer une nouvelle fiche joueur.");
    }
    return linkedToOtherAccount
               ? QStringLiteral("Un joueur correspondant existe deja, mais il est deja lie a un autre compte.")
               : QStringLiteral("Voulez vous le lier a ce joueur ?");
}

// The texts are laid out once from the arguments, so a dialog stands for one request and one
// match; another match needs a new dialog.
RequestPlayerLinkDialog::RequestPlayerLinkDialog(const QString& requestTitle, const QString& requestEmail,
                                                 std::optional<PlayerEntry> matchedPlayer,
                                                 bool linkedToOtherAccount, QWidget* parent)
    : AdminDialogFrame(kPersonSearchGlyph, QStringLiteral("Verification joueur"),
                       sentence(matchedPlayer.has_value(), linkedToOtherAccount), parent)
{
    QVBoxLayout* body = bodyLayout();
    body->setSpacing(10);

    body->addWidget(new AdminDialogSectionTitle(QStringLiteral("DEMANDE"), this));
    CardFrame* requestBox = linkDialogBox(this);
    auto* requestColumn = new QVBoxLayout(requestBox);
    requestColumn->setContentsMargins(18, 14, 18, 14);
    requestColumn->setSpacing(4);
    requestColumn->addWidget(labels::text(requestTitle, 15, QFont::Bold, theme::textDark, requestBox));
    // Without an e-mail the row is left out, so no blank line remains under the title.
    if (!requestEmail.isEmpty()) {
        requestColumn->addWidget(labels::text(requestEmail, 13, QFont::Normal, theme::textMuted, requestBox));
    }
    body->addWidget(requestBox);
    body->addSpacing(8);

    body->addWidget(new AdminDialogSectionTitle(QStringLiteral("CORRESPONDANCE"), this));
    CardFrame* matchBox = linkDialogBox(this);
    auto* matchRow = new QHBoxLayout(matchBox);
    matchRow->setContentsMargins(18, 14, 18, 14);
    matchRow->setSpacing(14);
    if (matchedPlayer) {
        // The blank between the names is there even when both are empty, so the name is trimmed
        // before its first letter is taken. "lea" and "martin" give "Lea MARTIN" and the disc "L";
        // with no name at all the disc shows "?".
        const QString name = formatAccessDisplayName(matchedPlayer->firstName + u' ' + matchedPlayer->lastName);
        const QString trimmedName = name.trimmed();
        auto* disc = new InitialsAvatar(40, matchBox);
        disc->setDiscColor(theme::clubRed);
        disc->setPerson(trimmedName.isEmpty() ? QStringLiteral("?") : trimmedName.left(1), QString());
        matchRow->addWidget(disc);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(labels::text(name, 15, QFont::Bold, theme::textDark, matchBox));
        // A category made of blanks counts as missing and gets the substitute text.
        const QString category = matchedPlayer->category.trimmed();
        texts->addWidget(labels::text(category.isEmpty() ? QStringLiteral("Categorie non renseignee") : category, 13,
                                      QFont::Normal, theme::textMuted, matchBox));
        matchRow->addLayout(texts, 1);
    } else {
        auto* none = labels::text(QStringLiteral("Aucun joueur correspondant trouve pour cette demande."), 14,
                                  QFont::Normal, theme::textMuted, matchBox);
        none->setWordWrap(true);
        matchRow->addWidget(none, 1);
    }
    body->addWidget(matchBox);

    // Must agree with sentence(): a free match gives the link button; no match, or one tied to
    // another account, gives the create button. So a player who already belongs to another account
    // cannot be linked from here. The button that is not added keeps its null pointer, which the
    // getters pass on.
    if (!matchedPlayer || linkedToOtherAccount) {
        m_create = addButton(QStringLiteral("Creer un joueur"), true);
        connect(m_create, &QPushButton::clicked, this, [this] { closeWith(RequestPlayerDialogAction::create); });
    } else {
        m_link = addButton(QStringLiteral("Lier ce joueur"), true);
        connect(m_link, &QPushButton::clicked, this, [this] { closeWith(RequestPlayerDialogAction::link); });
    }
}

// The caller waits here until the dialog closes. The result has a value when a button was pressed
// and none when the dialog was dismissed, which openPlayerLinkDialog() takes as giving up the
// approval.
QCoro::Task<std::optional<RequestPlayerDialogAction>> RequestPlayerLinkDialog::show(QWidget* host,
                                                                                  RequestPlayerLinkDialog* dialog)
{
    return showAdminDialogFor<RequestPlayerDialogAction>(host, dialog, kMaxWidth);
}

} // namespace detail::access
