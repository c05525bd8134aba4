#include "ui/icon_button.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QToolButton>

QToolButton* makeRoundIconButton(const QString& iconName, const QString& toolTip, const QColor& color,
                                 QWidget* parent, int diameter, int iconSize, const QColor& hoverColor)
{
    auto* button = new QToolButton(parent);
    button->setIcon(::icons::icon(iconName, color, iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setFixedSize(diameter, diameter);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    const QColor hover = hoverColor.isValid() ? hoverColor : theme::accentTint;
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: %1px; background: transparent; }"
                                         "QToolButton:hover { background: %2; }"
                                         "QToolButton:disabled { background: transparent; }")
                              .arg(diameter / 2)
                              .arg(hover.name(QColor::HexArgb)));
    return button;
}
