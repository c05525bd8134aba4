/*
 * Stacks a figure above its caption and styles both once, in the constructor, by size. Later
 * setters write straight to the two labels; the figure has no copy here, so value() reads back the
 * label's text.
 */
#include "ui/metric_tile.h"

#include "ui/labels.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QLabel>
#include <QVBoxLayout>

MetricTile::MetricTile(const QString& caption, Size size, QWidget* parent)
    : QWidget(parent)
    , m_caption(caption)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(size == Size::Large ? 2 : 0);
    m_value = new TextLabel(QStringLiteral("0"), this);
    m_value->setTextFormat(Qt::PlainText);
    m_value->setObjectName(QStringLiteral("metricValue"));
    m_captionLabel = new TextLabel(caption, this);
    m_captionLabel->setTextFormat(Qt::PlainText);
    m_captionLabel->setObjectName(QStringLiteral("metricCaption"));
    if (size == Size::Large) {
        labels::style(m_value, 44, QFont::ExtraBold, theme::textDark);
        labels::style(m_captionLabel, 12, QFont::Bold, theme::textMuted);
        // Starts from the label's present font, so that only the letter spacing differs from the
        // style just applied.
        QFont spaced = m_captionLabel->font();
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        m_captionLabel->setFont(spaced);
    } else {
        labels::style(m_value, 22, QFont::Bold, theme::textDark);
        labels::style(m_captionLabel, 12, QFont::DemiBold, theme::textMuted);
    }
    column->addWidget(m_value);
    column->addWidget(m_captionLabel);
}

void MetricTile::setValue(int value)
{
    setValue(QString::number(value));
}

void MetricTile::setValue(const QString& value)
{
    m_value->setText(value);
}

QString MetricTile::value() const
{
    return m_value->text();
}

void MetricTile::setCaptionUppercase(bool uppercase)
{
    // Works from the stored caption, not the label's text, so turning capitals off brings back the
    // original spelling.
    m_captionLabel->setText(uppercase ? m_caption.toUpper() : m_caption);
}

void MetricTile::setValueColor(const QColor& color)
{
    // Changes the text colour in a copy of the label's palette, which keeps the other roles as
    // they were.
    QPalette p = m_value->palette();
    p.setColor(QPalette::WindowText, color);
    m_value->setPalette(p);
}
