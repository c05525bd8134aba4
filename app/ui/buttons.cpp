/*
 * Builds ready-configured Qt buttons and leaves connecting their signals to the caller. make only
 * tags its button with a "variant" property, so the colours come from a style sheet set elsewhere,
 * whereas round carries its own style and shadow. A parent passed in owns the button; without one,
 * the caller does.
 */
#include "ui/buttons.h"

#include "ui/card_shadow.h"
#include "ui/coach_palette.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QPushButton>
#include <QToolButton>

namespace buttons {

namespace {

// The value of the "variant" property that selects the kind's rules in the style sheet.
const char* variantOf(Kind kind)
{
    switch (kind) {
    case Kind::Primary:
        return "primary";
    case Kind::Secondary:
        return "secondary";
    case Kind::Small:
        return "secondarySmall";
    case Kind::Text:
        break;
    }
    return "text";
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
    // Set before the button is first shown: Qt does not reapply property selectors by itself when
    // the property changes later.
    button->setProperty("variant", variantOf(kind));
    button->setCursor(Qt::PointingHandCursor);
    // Inside a QDialog, push buttons are auto-default and Enter could press one unintentionally.
    button->setAutoDefault(false);
    if (!icon.isEmpty()) {
        QIcon both = icons::icon(icon, kind == Kind::Primary ? theme::onPrimary : theme::textDark, 18);
        // Without pixmaps for the disabled state, Qt would derive a greyed one from the normal
        // icon. The two serve screen ratios 1 and 2.
        both.addPixmap(icons::pixmap(icon, theme::textFaint, 18, 1.0), QIcon::Disabled);
        both.addPixmap(icons::pixmap(icon, theme::textFaint, 18, 2.0), QIcon::Disabled);
        button->setIcon(both);
        button->setIconSize(QSize(18, 18));
    }
    button->setMinimumHeight(heightOf(kind));
    return button;
}

QToolButton* round(const QString& icon, const QString& objectName, int diameter, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setFixedSize(diameter, diameter);
    button->setIcon(icons::icon(icon, theme::coachSlate, 28));
    button->setIconSize(QSize(28, 28));
    button->setCursor(Qt::PointingHandCursor);
    // Half the side as radius makes the square a disc: 44 gives 22px.
    button->setStyleSheet(
        QStringLiteral("QToolButton { background: white; border: none; border-radius: %1px; }").arg(diameter / 2));
    // A widget holds one graphics effect, so setting another on this button removes the shadow.
    CardShadow::attach(button, {theme::withAlpha(Qt::black, 30), {0, 2}, 12, diameter / 2.0});
    return button;
}

} // namespace buttons
