/*
 * Fills a card with a column made of a title, an optional subtitle and an empty body layout for
 * the caller's content.
 */
#include "ui/section_card.h"

#include "ui/text_label.h"
#include "ui/theme.h"

#include <QLabel>
#include <QVBoxLayout>

SectionCard::SectionCard(const QString& title, const QString& subtitle, QWidget* parent)
    : CardFrame(parent)
    , m_title(new TextLabel(title, this))
    , m_body(new QVBoxLayout)
{
    setObjectName(QStringLiteral("sectionCard"));
    setCornerRadius(20);
    setColors(theme::pageBackground, QColor());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(6);
    // Plain text shows markup characters in a title as typed.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setProperty("textStyle", "sectionCardTitle");
    column->addWidget(m_title);
    // Without a sentence no label is made, so the pointer stays null and no gap is left.
    if (!subtitle.isEmpty()) {
        m_subtitle = new TextLabel(subtitle, this);
        m_subtitle->setTextFormat(Qt::PlainText);
        m_subtitle->setWordWrap(true);
        m_subtitle->setProperty("textStyle", "sectionCardSubtitle");
        column->addWidget(m_subtitle);
    }
    column->addSpacing(8);
    m_body->setSpacing(12);
    // The column takes ownership of the body layout, which was created without a parent.
    column->addLayout(m_body);
}
