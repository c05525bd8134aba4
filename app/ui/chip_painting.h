#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

class QAbstractButton;

// The shape shared by the selectable chips: a rounded box 36 pixels high, a semi-bold 13-pixel
// label, and, when `marked`, a check mark before it.
namespace chip_painting {
QFont labelFont(const QFont& base);
QSize sizeFor(const QAbstractButton* chip, bool withMark);
void paint(QAbstractButton* chip, bool selected, bool withMark, const QColor& accent);
} // namespace chip_painting
