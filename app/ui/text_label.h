#pragma once

#include "ui/text_line.h"

#include <QLabel>

// A QLabel that keeps its text laid out between repaints when it is one plain line (TextLine):
// the same pixels as QLabel, without shaping the text again at each repaint. Any other label
// (rich or selectable text, several lines, a picture, an indent, a frame, a disabled label) is
// drawn by QLabel itself. The interface's labels are these (labels::text() makes them too).
class TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(QWidget* parent = nullptr);
    explicit TextLabel(const QString& text, QWidget* parent = nullptr);

    // Whether the label draws its line itself at present (otherwise QLabel draws it).
    bool drawsItsLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLine m_line;
};
