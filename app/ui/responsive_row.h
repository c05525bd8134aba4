#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;

// Lays its widgets side by side while it is at least `breakpoint` pixels wide, else one under the
// other (each then takes the whole width). Side by side, the widgets share the width by their
// stretch factors, `spacing` pixels apart; stacked, they are `spacing` pixels apart too.
//
//   auto* row = new ResponsiveRow(900, 24, this);
//   row->addWidget(cardA, 1);
//   row->addWidget(cardB, 1);
class ResponsiveRow : public QWidget {
    Q_OBJECT
public:
    ResponsiveRow(int breakpoint, int spacing, QWidget* parent = nullptr);

    void addWidget(QWidget* widget, int stretch = 1);
    int breakpoint() const { return m_breakpoint; }
    bool isSideBySide() const { return m_sideBySide; }
    // Whether a width of `width` pixels lays the widgets side by side.
    bool sideBySideAt(int width) const { return width >= m_breakpoint; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidth(int width);

    int m_breakpoint;
    bool m_sideBySide = true;
    QBoxLayout* m_layout;
    QList<QWidget*> m_widgets;
    QList<int> m_stretches;
};
