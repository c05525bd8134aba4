#pragma once

#include <QString>

class QWidget;

// Pieces that the roster and the profile sheet both show.
namespace detail {

// "Effectif", a chevron, then `current`.
QWidget* makePlayersBreadcrumb(const QString& current, QWidget* parent = nullptr);

// The placeholder of a view with nothing to show: a centred card at most 560 wide with an icon,
// a title and a sentence. The returned widget fills its room and centres the card.
QWidget* makePlayersEmptyState(const QString& icon, const QString& title, const QString& text,
                               QWidget* parent = nullptr);

} // namespace detail
