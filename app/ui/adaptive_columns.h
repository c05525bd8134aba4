#pragma once

#include <QWidget>

class QBoxLayout;

// A main widget with a side column: side by side (the side column at a fixed width to the right)
// when the widget is at least `breakpoint` pixels wide, otherwise stacked (the side column below,
// full width). `spacing` separates the two in both arrangements. A breakpoint of kFitMain puts them
// side by side whenever the main widget keeps its minimum width beside the side column.
class AdaptiveColumns : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFitMain = -1;

    AdaptiveColumns(QWidget* main, QWidget* side, int sideWidth, int spacing, int breakpoint,
                    QWidget* parent = nullptr);

    bool isSideBySide() const { return m_sideBySide; }
    // The narrowest width that lays the two side by side.
    int breakpoint() const;

    // Never more than the stacked arrangement needs: a narrower room stacks the two.
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool sideBySide);

    QWidget* m_main;
    QWidget* m_side;
    int m_sideWidth;
    int m_breakpoint;
    bool m_sideBySide = false;
    QBoxLayout* m_layout;
};
