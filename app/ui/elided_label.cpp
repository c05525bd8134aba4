/*
 * Draws a label's text on one or more lines, cut with an ellipsis to the width at hand. The
 * height, the tooltip, the cut state and the painting all go through linesFor(), which keeps one
 * layout and calls layOut() again once the width, line limit, text or font differs. As that check
 * reads the live text and font, no setter has to clear the cache. Painting then hands each line to
 * a kept TextLine or to plain drawText().
 */
#include "ui/elided_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedLabel::setMaximumLines(int lines)
{
    // Zero or a negative count becomes one line, so layOut() can rely on at least one.
    m_maximumLines = std::max(1, lines);
    QSizePolicy policy = sizePolicy();
    // Kept in step with hasHeightForWidth(), so that the policy and the override give parent
    // layouts the same answer.
    policy.setHeightForWidth(m_maximumLines > 1);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

ElidedLabel::Lines ElidedLabel::linesFor(int width) const
{
    // The cache starts with a limit of 0 lines, which m_maximumLines never holds, so the first
    // call lays out.
    if (m_laidOut.width != width || m_laidOut.maximumLines != m_maximumLines || m_laidOut.text != text()
        || m_laidOut.font != font()) {
        m_laidOut = {width, m_maximumLines, text(), font(), layOut(width)};
    }
    return m_laidOut.lines;
}

ElidedLabel::Lines ElidedLabel::layOut(int width) const
{
    const QString whole = text();
    const QFontMetrics metrics = fontMetrics();
    Lines out;
    // An empty text gives one empty line that does not count as cut.
    if (m_maximumLines <= 1 || whole.isEmpty()) {
        const QString shown = metrics.elidedText(whole, Qt::ElideRight, width);
        out.lines.append(shown);
        out.cut = shown != whole;
        return out;
    }
    // A line break of the text starts a new line.
    QString laid = whole;
    // QTextLayout breaks at this separator, not at a plain newline. One character replaces one, so
    // the positions stay valid.
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With a limit of 2 and a text that wraps onto three lines, the second pass has one line
        // stored, 1 + 1 == 2, and its piece runs to the end of the text.
        const bool last = out.lines.size() + 1 == m_maximumLines;
        // The last line allowed takes the rest of the text.
        QString piece = last ? laid.mid(line.textStart()) : laid.mid(line.textStart(), line.textLength());
        // Trimming comes before the comparison below, so the space left at a wrap does not count
        // as a cut.
        piece = piece.replace(QChar::LineSeparator, QLatin1Char(' ')).trimmed();
        // Lines before the last can be cut too: word wrap does not split a single word wider than
        // the label.
        const QString shown = metrics.elidedText(piece, Qt::ElideRight, width);
        out.cut = out.cut || shown != piece;
        out.lines.append(shown);
        if (last) {
            break;
        }
    }
    layout.endLayout();
    return out;
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("M...")) + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

bool ElidedLabel::hasHeightForWidth() const
{
    return m_maximumLines > 1;
}

int ElidedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // The same width contentsRect() gives once the label has that size, so measuring and painting
    // share one cache entry.
    const int room = width - margins.left() - margins.right();
    const auto count = static_cast<int>(linesFor(room).lines.size());
    return std::max(1, count) * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

bool ElidedLabel::isElided() const
{
    return linesFor(contentsRect().width()).cut;
}

QString ElidedLabel::shownText() const
{
    return linesFor(contentsRect().width()).lines.join(QLatin1Char('\n'));
}

QString ElidedLabel::effectiveToolTip() const
{
    if (!toolTip().isEmpty()) {
        return toolTip();
    }
    return isElided() ? text() : QString();
}

bool ElidedLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString tip = effectiveToolTip();
        if (tip.isEmpty()) {
            // Hides a tip still showing from before. The ignored event then goes on to the parent
            // widget, which may show its own.
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        }
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect box = contentsRect();
    const QStringList lines = linesFor(box.width()).lines;
    const int lineHeight = fontMetrics().lineSpacing();
    const auto count = static_cast<int>(lines.size());
    const int used = count * lineHeight;
    int top = box.top();
    if (alignment() & Qt::AlignBottom) {
        // QRect::bottom() is the last row inside the box, hence the + 1: rows 0 to 39 with 30 used
        // start at 10.
        top = box.bottom() + 1 - used;
    } else if (!(alignment() & Qt::AlignTop)) {
        // Neither top nor bottom means centred: 40 high with 30 used starts 5 down.
        top = box.top() + (box.height() - used) / 2;
    }
    const int horizontal = static_cast<int>(alignment() & Qt::AlignHorizontal_Mask);
    // Each line is kept laid out while it reads the same (TextLine), when it can be.
    m_drawn.resize(lines.size());
    for (int i = 0; i < count; ++i) {
        const QRect lineBox(box.left(), top + i * lineHeight, box.width(), lineHeight);
        const QString& line = lines.at(i);
        // These lines bypass the kept layout, and their slot stays as it was.
        if (!TextLine::suits(line) || layoutDirection() != Qt::LeftToRight) {
            painter.drawText(lineBox, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, line);
            continue;
        }
        if (!m_drawn[i]) {
            m_drawn[i] = std::make_unique<TextLine>();
        }
        m_drawn[i]->setText(line, font(), this);
        m_drawn[i]->draw(&painter, lineBox, horizontal | Qt::AlignVCenter);
    }
}
