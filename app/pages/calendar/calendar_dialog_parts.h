#pragma once

#include <QDate>
#include <QList>
#include <QString>

class QLabel;
class QToolButton;
class QWidget;

// Pieces shared by the calendar's dialogs.
namespace calendar_parts {

// A small grey box holding one picked day as dd/MM/yyyy.
QLabel* makeDayBox(QDate day, QWidget* parent);
// A wrapping row of day boxes for `days` (already in the order to show), or a box with `emptyText`
// when there are none.
QWidget* makeDayBoxes(const QList<QDate>& days, const QString& emptyText, QWidget* parent);
// A round icon button (chevrons of the month row).
QToolButton* makeRoundIconButton(char16_t glyph, const QString& toolTip, QWidget* parent);
// The texts shown by the day boxes under `widget`, in their order.
QStringList dayBoxTexts(const QWidget* widget);

} // namespace calendar_parts
