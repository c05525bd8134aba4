#include "ui/metric_tile.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

MetricTile::MetricTile(const Look& look, QWidget* parent)
    : SurfaceCard(parent)
{
    setAccentColor(look.accentColor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(look.accentColor.isValid() ? 26 : 22, 20, 18, 20);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* tile = new QLabel(this);
    tile->setObjectName(QStringLiteral("metricTileIcon"));
    tile->setFixedSize(46, 46);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("#metricTileIcon { background: %1; border-radius: 14px; }")
                            .arg(look.iconTileColor.name(QColor::HexArgb)));
    tile->setPixmap(icons::pixmap(look.icon, look.iconColor, 24, devicePixelRatioF()));
    top->addWidget(tile);
    top->addStretch(1);
    if (!look.actionIcon.isEmpty()) {
        m_action = new QToolButton(this);
        m_action->setObjectName(QStringLiteral("metricTileAction"));
        m_action->setIcon(icons::icon(look.actionIcon, theme::mutedText, 20));
        m_action->setIconSize(QSize(20, 20));
        m_action->setToolTip(look.actionToolTip);
        m_action->setCursor(Qt::PointingHandCursor);
        m_action->setAutoRaise(true);
        m_action->setFixedSize(34, 34);
        m_action->setStyleSheet(QStringLiteral("#metricTileAction { border: none; border-radius: 17px; }"
                                               "#metricTileAction:hover { background: %1; }")
                                    .arg(theme::softFill.name()));
        connect(m_action, &QToolButton::clicked, this, &MetricTile::actionTriggered);
        top->addWidget(m_action, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    column->addSpacing(6);

    m_title = new QLabel(look.title, this);
    m_title->setObjectName(QStringLiteral("metricTileTitle"));
    m_title->setStyleSheet(QStringLiteral("#metricTileTitle { color: %1; font-size: 13px; font-weight: 600; }")
                               .arg(theme::mutedText.name()));
    column->addWidget(m_title);

    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("metricTileValue"));
    m_value->setTextFormat(Qt::PlainText);
    m_value->setStyleSheet(QStringLiteral("#metricTileValue { color: %1; font-size: 24px; font-weight: 800; }")
                               .arg(theme::pageText.name()));
    column->addWidget(m_value);
}

void MetricTile::setValue(const QString& value)
{
    m_value->setText(value);
}

QString MetricTile::title() const
{
    return m_title->text();
}

QString MetricTile::value() const
{
    return m_value->text();
}
