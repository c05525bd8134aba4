#pragma once

#include "ui/text_line.h"

#include <QLabel>
#include <QStringList>

#include <memory>
#include <vector>

// A label that cuts its text with an ellipsis when it gets less room than the text needs (names
// in table cells, titles in narrow cards, the club's name in the sidebar). On one line by default;
// with setMaximumLines(n) the text wraps at word boundaries onto up to n lines and only the last
// one is cut (column captions, a caption beside a badge). text() stays the whole text, and while
// the text is cut, hovering the label shows the whole text in a tooltip (a tooltip set on the label
// wins).
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    void setMaximumLines(int lines);
    int maximumLines() const { return m_maximumLines; }

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // Whether the text is cut at the present width.
    bool isElided() const;
    // The text as drawn now (lines joined by "\n", with an ellipsis where cut).
    QString shownText() const;
    // The tooltip shown on hover: the whole text while it is cut, else the label's own tooltip.
    QString effectiveToolTip() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Lines {
        QStringList lines;
        bool cut = false;
    };
    // The text laid out on lines of `width` pixels, at most maximumLines() of them; kept for the
    // last width, text and font asked (every repaint asks again).
    Lines linesFor(int width) const;
    Lines layOut(int width) const;

    int m_maximumLines = 1;
    struct LaidOut {
        int width = -1;
        int maximumLines = 0;
        QString text;
        QFont font;
        Lines lines;
    };
    mutable LaidOut m_laidOut;
    // The lines as last drawn.
    std::vector<std::unique_ptr<TextLine>> m_drawn;
};
