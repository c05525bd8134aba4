#include "ui/section_card.h"

#include "ui/theme.h"

#include <QLabel>
#include <QVBoxLayout>

SectionCard::SectionCard(const QString& title, const QString& subtitle, QWidget* parent)
    : CardFrame(parent)
    , m_title(new QLabel(title, this))
    , m_body(new QVBoxLayout)
{
    setObjectName(QStringLiteral("sectionCard"));
    setCornerRadius(20);
    setColors(theme::pageBackground, QColor());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(6);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: 800; background: transparent;")
                               .arg(theme::textDark.name()));
    column->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        m_subtitle = new QLabel(subtitle, this);
        m_subtitle->setTextFormat(Qt::PlainText);
        m_subtitle->setWordWrap(true);
        m_subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; background: transparent;")
                                      .arg(theme::textMuted.name()));
        column->addWidget(m_subtitle);
    }
    column->addSpacing(8);
    m_body->setSpacing(12);
    column->addLayout(m_body);
}
