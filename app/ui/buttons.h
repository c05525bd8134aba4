#pragma once

#include <QString>

class QPushButton;
class QWidget;

// The push buttons of the administration screens, in their few kinds, with an optional icon of
// the icon font (greyed when the button is disabled):
//
//   auto* add = buttons::make(QStringLiteral("Ajouter"), QStringLiteral("add"), buttons::Kind::Primary);
//   auto* refresh = buttons::make(QStringLiteral("Actualiser"), QStringLiteral("refresh"), buttons::Kind::Secondary);
namespace buttons {

enum class Kind {
    Primary,   // filled in the club red, white text
    Secondary, // white with a thin outline
    Small,     // a smaller secondary button, for table lines
    Text,      // text and icon only (a "Retour" link)
};

QPushButton* make(const QString& text, const QString& icon, Kind kind, QWidget* parent = nullptr);

} // namespace buttons
