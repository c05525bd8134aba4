#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QLayout;
class QWidget;

// Small builders for the texts, icons and lines that every screen lays out, styled through the
// font and the palette (no style sheet), so they take the colours of ui/theme.h; and the emptying
// of a layout whose lines are rebuilt.
//
//   auto* title = labels::text(QStringLiteral("Effectif Total"), 17, QFont::Bold, theme::textDark);
//   auto* sign = labels::icon(QStringLiteral("person"), theme::textMuted, 18);
//   column->addWidget(labels::divider(theme::cardBorder));
namespace labels {

// A plain-text label (a TextLabel: a line of it is laid out once, not at every repaint).
QLabel* text(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color,
             QWidget* parent = nullptr);
// Gives `label` that size, weight and colour (for labels of other kinds, such as ElidedLabel).
void style(QLabel* label, int pixelSize, QFont::Weight weight, const QColor& color);
// Sets the font of `label` to the largest pixel size, `pixelSize` at most, at which every line of
// its text fits in `width` pixels (a text in a box of fixed width, such as a month's name).
void fitText(QLabel* label, int pixelSize, int width);
// A square label showing the icon `name` of the icon font (none yet for an empty name).
QLabel* icon(const QString& name, const QColor& color, int size, QWidget* parent = nullptr);
// Shows the icon `name` in a label made by icon(), in place of the one it showed.
void setIcon(QLabel* label, const QString& name, const QColor& color, int size);
// A horizontal line one pixel high.
QFrame* divider(const QColor& color, QWidget* parent = nullptr);
// Empties `layout`: its widgets are hidden and taken out of the widget tree at once and deleted
// later (a press being handled by one of them may still finish), its nested layouts are deleted.
void clearLayout(QLayout* layout);

} // namespace labels
