#include "ui/labels.h"

#include "ui/icons.h"
#include "ui/text_label.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <algorithm>

namespace labels {

QLabel* text(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent)
{
    auto* label = new TextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    style(label, pixelSize, weight, color);
    return label;
}

void style(QLabel* label, int pixelSize, QFont::Weight weight, const QColor& color)
{
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

void fitText(QLabel* label, int pixelSize, int width)
{
    QFont f = label->font();
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    const auto widest = [&f, &lines](int size) {
        f.setPixelSize(size);
        const QFontMetrics metrics(f);
        int widest = 0;
        for (const QString& line : lines) {
            widest = std::max(widest, metrics.horizontalAdvance(line));
        }
        return widest;
    };
    constexpr int kSmallest = 8;
    int size = pixelSize;
    if (const int full = widest(pixelSize); full > width && pixelSize > kSmallest) {
        // Each size tried loads the font at that size: start from the size the width allows in
        // proportion (texts widen about as their size grows), then step to the largest that fits.
        size = std::clamp(pixelSize * std::max(width, 0) / full, kSmallest, pixelSize - 1);
        if (widest(size) <= width) {
            while (size + 1 < pixelSize && widest(size + 1) <= width) {
                ++size;
            }
        } else {
            while (size > kSmallest && widest(size - 1) > width) {
                --size;
            }
            size = std::max(kSmallest, size - 1);
        }
    }
    f.setPixelSize(size);
    label->setFont(f);
}

QLabel* icon(const QString& name, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    if (!name.isEmpty()) {
        setIcon(label, name, color, size);
    }
    label->setFixedSize(size, size);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void setIcon(QLabel* label, const QString& name, const QColor& color, int size)
{
    // Drawn at twice the size: sharp on high-density screens too.
    label->setPixmap(icons::pixmap(name, color, size, 2.0));
}

QFrame* divider(const QColor& color, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, color);
    line->setPalette(p);
    return line;
}

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the widget tree at once, so that lookups of children no longer find it.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

} // namespace labels
