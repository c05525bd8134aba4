/*
 * A label dressed by a style sheet of its own, rebuilt from the two colours each time setLook()
 * runs.
 */
#include "ui/status_chip.h"

StatusChip::StatusChip(const QString& text, const QColor& textColor, const QColor& fillColor, QWidget* parent)
    : QLabel(parent)
{
    // The rule in setLook() selects by this name.
    setObjectName(QStringLiteral("statusChip"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLook(text, textColor, fillColor);
}

void StatusChip::setLook(const QString& text, const QColor& textColor, const QColor& fillColor)
{
    m_text = textColor;
    m_fill = fillColor;
    setText(text);
    // name() gives #rrggbb, so a colour's alpha is not drawn, though textColor() and fillColor()
    // still return it.
    setStyleSheet(QStringLiteral("#statusChip { color: %1; background: %2; border-radius: 10px; padding: 4px 10px;"
                                 " font-size: 11px; font-weight: 800; letter-spacing: 0.5px; }")
                      .arg(textColor.name(), fillColor.name()));
}
