#include "main/auth_gate.h"

#include "ui/assets.h"
#include "ui/theme.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

AuthGate::AuthGate(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("authGatePlaceholder"));
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(16);

    auto* logo = new QLabel(this);
    const QPixmap picture = assets::pixmap(QString::fromLatin1(assets::kLogo));
    if (!picture.isNull()) {
        logo->setPixmap(picture.scaledToWidth(160, Qt::SmoothTransformation));
    }
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo, 0, Qt::AlignHCenter);

    auto* title = new QLabel(QStringLiteral("Football Club Valbrune Orsimont"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPixelSize(26);
    font.setBold(true);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(palette);
    layout->addWidget(title, 0, Qt::AlignHCenter);
}

void AuthGate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, theme::splashTop);
    gradient.setColorAt(1.0, theme::splashBottom);
    painter.fillRect(rect(), gradient);
}
