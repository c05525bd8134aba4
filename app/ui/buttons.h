#pragma once

#include <QString>

class QPushButton;
class QToolButton;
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

// A white disc of `diameter` px, slightly raised, holding a slate icon of 28 px: the header
// buttons of the coach's full pages.
QToolButton* round(const QString& icon, const QString& objectName, int diameter, QWidget* parent = nullptr);

} // namespace buttons
