#pragma once

#include <QColor>
#include <QString>

class QToolButton;
class QWidget;

// A round, flat button showing one icon of the icon font, with a tooltip and a tinted disc under
// the pointer: the buttons of cards and top bars.
//
//   auto* hide = makeRoundIconButton(QStringLiteral("visibility_off"), QStringLiteral("Masquer"), grey, card);
QToolButton* makeRoundIconButton(const QString& iconName, const QString& toolTip, const QColor& color,
                                 QWidget* parent = nullptr, int diameter = 38, int iconSize = 22,
                                 const QColor& hoverColor = QColor());
