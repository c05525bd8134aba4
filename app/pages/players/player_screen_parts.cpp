/*
 * Builds two ready-made widget trees, a breadcrumb line and an empty-state card, from the texts
 * and the icon name passed in. Both functions keep no state: the caller gets the root widget, and
 * the pieces inside belong to it through Qt's parent links.
 */
#include "pages/players/player_screen_parts.h"

#include "ui/card_frame.h"
#include "ui/icons.h"
#include "ui/labels.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace detail {

QWidget* makePlayersBreadcrumb(const QString& current, QWidget* parent)
{
    auto* crumb = new QWidget(parent);
    crumb->setObjectName(QStringLiteral("playersBreadcrumb"));
    auto* row = new QHBoxLayout(crumb);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(labels::text(QStringLiteral("Effectif"), 13, QFont::Medium, theme::textMuted, crumb));
    row->addWidget(labels::icon(QStringLiteral("chevron_right"), theme::textFaint, 16, crumb));
    auto* last = labels::text(current, 13, QFont::DemiBold, theme::clubRed, crumb);
    last->setObjectName(QStringLiteral("breadcrumbCurrent"));
    row->addWidget(last);
    // The stretch takes the spare width, which keeps the trail together at the left.
    row->addStretch(1);
    return crumb;
}

QWidget* makePlayersEmptyState(const QString& icon, const QString& title, const QString& text, QWidget* parent)
{
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("playersEmptyState"));
    auto* outer = new QVBoxLayout(area);
    outer->setContentsMargins(24, 24, 24, 24);
    // One share of the free height goes above the card and two below, so the card sits higher than
    // the middle: with 300 spare pixels, 100 are above and 200 below.
    outer->addStretch(1);
    auto* card = new CardFrame(area);
    card->setCornerRadius(24);
    card->setMaximumWidth(560);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(12);
    auto* disc = new TextLabel(card);
    disc->setFixedSize(72, 72);
    disc->setAlignment(Qt::AlignCenter);
    disc->setPixmap(::icons::pixmap(icon, theme::clubRed, 34, 2.0));
    disc->setProperty("variant", "emptyStateDisc");
    column->addWidget(disc, 0, Qt::AlignHCenter);
    auto* heading = labels::text(title, 20, QFont::Bold, theme::textDark, card);
    heading->setObjectName(QStringLiteral("emptyStateTitle"));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto* sentence = labels::text(text, 14, QFont::Normal, theme::textMuted, card);
    sentence->setObjectName(QStringLiteral("emptyStateText"));
    sentence->setAlignment(Qt::AlignCenter);
    sentence->setWordWrap(true);
    column->addWidget(sentence);
    // As wide as 560 allows, centred.
    auto* centred = new QHBoxLayout;
    // The card's share of 100 against 1 on each side gives it nearly the whole width until its
    // maximum stops it. In a row 1000 wide it takes 560, and the two sides share the remaining
    // 440.
    centred->addStretch(1);
    centred->addWidget(card, 100);
    centred->addStretch(1);
    outer->addLayout(centred);
    outer->addStretch(2);
    return area;
}

} // namespace detail
