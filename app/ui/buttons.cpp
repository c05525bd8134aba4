#include "ui/buttons.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QPushButton>

namespace buttons {

namespace {

QString styleOf(Kind kind)
{
    switch (kind) {
    case Kind::Primary:
        return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px; "
                              "padding: 0 20px; font-size: 14px; font-weight: 700; }"
                              "QPushButton:hover { background: %3; }"
                              "QPushButton:disabled { background: %4; color: %5; }")
            .arg(theme::clubRed.name(), theme::onPrimary.name(), theme::clubDarkRed.name(), theme::cardBorder.name(),
                 theme::textFaint.name());
    case Kind::Secondary:
    case Kind::Small: {
        const bool small = kind == Kind::Small;
        return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                              "border-radius: %4px; padding: 0 %5px; font-size: 13px; font-weight: 600; }"
                              "QPushButton:hover { background: %6; border-color: %7; }"
                              "QPushButton:disabled { color: %8; }")
            .arg(theme::cardBackground.name(), theme::textDark.name(), theme::cardBorder.name())
            .arg(small ? 8 : 12)
            .arg(small ? 14 : 16)
            .arg(theme::accentTint.name(), theme::clubRed.name(), theme::textFaint.name());
    }
    case Kind::Text:
        break;
    }
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: none; "
                          "font-size: 14px; font-weight: 600; padding: 0 8px; }"
                          "QPushButton:hover { color: %2; }"
                          "QPushButton:disabled { color: %3; }")
        .arg(theme::textDark.name(), theme::clubRed.name(), theme::textFaint.name());
}

int heightOf(Kind kind)
{
    switch (kind) {
    case Kind::Primary:
        return 42;
    case Kind::Small:
        return 34;
    case Kind::Secondary:
    case Kind::Text:
        break;
    }
    return 40;
}

} // namespace

QPushButton* make(const QString& text, const QString& icon, Kind kind, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    if (!icon.isEmpty()) {
        QIcon both = icons::icon(icon, kind == Kind::Primary ? theme::onPrimary : theme::textDark, 18);
        both.addPixmap(icons::pixmap(icon, theme::textFaint, 18, 1.0), QIcon::Disabled);
        both.addPixmap(icons::pixmap(icon, theme::textFaint, 18, 2.0), QIcon::Disabled);
        button->setIcon(both);
        button->setIconSize(QSize(18, 18));
    }
    button->setMinimumHeight(heightOf(kind));
    button->setStyleSheet(styleOf(kind));
    return button;
}

} // namespace buttons
