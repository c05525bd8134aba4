#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

// Colours of the application. The scheme is the tonal scheme generated from the seed colour teal
// (#009688); the club colours are the accents the screens use throughout.
namespace theme {
// Seed of the colour scheme.
inline const QColor seed{0x00, 0x96, 0x88};

// Light scheme generated from the seed.
inline const QColor primary{0x00, 0x6A, 0x60};
inline const QColor onPrimary{0xFF, 0xFF, 0xFF};
inline const QColor primaryContainer{0x74, 0xF8, 0xE5};
inline const QColor onPrimaryContainer{0x00, 0x20, 0x1C};
inline const QColor secondary{0x4A, 0x63, 0x5F};
inline const QColor onSecondary{0xFF, 0xFF, 0xFF};
inline const QColor secondaryContainer{0xCC, 0xE8, 0xE2};
inline const QColor onSecondaryContainer{0x05, 0x20, 0x1C};
inline const QColor tertiary{0x45, 0x61, 0x79};
inline const QColor error{0xBA, 0x1A, 0x1A};
inline const QColor onError{0xFF, 0xFF, 0xFF};
inline const QColor surface{0xF4, 0xFB, 0xF8};
inline const QColor onSurface{0x17, 0x1D, 0x1C};
inline const QColor surfaceVariant{0xDA, 0xE5, 0xE1};
inline const QColor onSurfaceVariant{0x3F, 0x49, 0x47};
inline const QColor outline{0x6F, 0x79, 0x77};
inline const QColor outlineVariant{0xBE, 0xC9, 0xC6};
inline const QColor inverseSurface{0x2B, 0x32, 0x30};
inline const QColor onInverseSurface{0xEC, 0xF2, 0xEF};

// Club colours.
inline const QColor clubRed{0xAA, 0x17, 0x2C};     // primary buttons, focused outlines
inline const QColor clubDarkRed{0x98, 0x00, 0x1A}; // selected page buttons, figures
inline const QColor navy{0x24, 0x2A, 0x40};        // dark text, opponent indicators

// Administration screens: page, cards and texts.
inline const QColor pageBackground{0xF8, 0xF9, 0xFA}; // light grey behind the cards
inline const QColor cardBackground{0xFF, 0xFF, 0xFF};
inline const QColor cardBorder{0xE6, 0xE8, 0xEC};     // card outlines, separators
inline const QColor rowDivider{0xEF, 0xF1, 0xF4};     // lines between table rows
inline const QColor tableHeader{0xF9, 0xFA, 0xFB};    // band of the column captions
inline const QColor textDark{0x1F, 0x24, 0x30};
inline const QColor textMuted{0x6B, 0x72, 0x80};
inline const QColor textFaint{0xA0, 0xA6, 0xB1};      // captions, disabled controls
inline const QColor fieldFill{0xF4, 0xF5, 0xF7};      // inside the dialog fields, skeleton bars
inline const QColor accentTint{0xFB, 0xEC, 0xEE};     // club red at about 8 % on white

// Status colours.
inline const QColor statusGreen{0x21, 0xA5, 0x5A}; // free, available
inline const QColor statusGrey{0x63, 0x64, 0x67};  // nothing planned

// Player screens (roster cards, profile status lines, profile page).
inline const QColor rosterCardBorder{0xE9, 0xEE, 0xF3};     // plain outline of a player card
inline const QColor linkedBadgeBackground{0xFC, 0xEC, 0xEE}; // "Lie" pill (text: clubRed)
inline const QColor unlinkedBadgeText{0x94, 0xA3, 0xB8};     // "Non lie" pill
inline const QColor unlinkedBadgeBackground{0xF1, 0xF5, 0xF9};
inline const QColor profileGreen{0x4C, 0xAF, 0x50};          // complete sheet, paid, valid certificate
inline const QColor profilePink{0xFF, 0xDA, 0xD9};           // icon disc of a missing item
inline const QColor profileGrey{0x5A, 0x40, 0x40};           // neutral accent of the status lines
inline const QColor profileGreyDisc{0xE1, 0xE3, 0xE4};
inline const QColor profileOrangeDisc{0xFF, 0xF1, 0xE6};     // expired certificate
inline const QColor statusLineFill{0xF3, 0xF4, 0xF5};        // background of a status line
inline const QColor navBadgeRed{0xBA, 0x1A, 0x1A};
inline const QColor navItemText{0xC6, 0xC6, 0xC9};
inline const QColor desktopIconBlue{0x5C, 0xAA, 0xE6};
inline const QColor avatarGradientTop{0x46, 0x3C, 0x45};
inline const QColor avatarGradientBottom{0x18, 0x14, 0x1A};

// Team badges: background and text of each kind.
inline const QColor badgeFirstBackground{0xFF, 0xDA, 0xD9}; // first teams ("Senior A", "... A")
inline const QColor badgeFirstText{0x92, 0x00, 0x1F};
inline const QColor badgeSecondBackground{0xE2, 0xE2, 0xE5}; // second teams ("Senior B", "... B")
inline const QColor badgeSecondText{0x45, 0x47, 0x49};
inline const QColor badgeWomenBackground{0xE0, 0xE3, 0xE8}; // women's teams
inline const QColor badgeWomenText{0x43, 0x47, 0x4B};
inline const QColor badgeU15Background{0xF4, 0xD7, 0xDB};
inline const QColor badgeOtherBackground{0xE7, 0xE8, 0xE9}; // text: navy

// Member accounts: role chips, statuses, avatars and the red gradients.
inline const QColor clubRedDeep{0x7F, 0x12, 0x22};  // dark end of the red gradients
inline const QColor clubRedTint{0xF8, 0xE8, 0xEA};  // light tint behind red icons
inline const QColor clubRedButton{0xB5, 0x16, 0x2B}; // filled buttons of the account dialogs
inline const QColor success{0x2E, 0x7D, 0x32};      // restoring actions (unban), active status
inline const QColor successTint{0xE4, 0xF7, 0xEC};  // light tint behind green icons
inline const QColor adminRing{0xFF, 0xD5, 0x4F};    // ring of administrator avatars

// Role chips: text and background per role name.
inline const QColor roleAdminText{0x35, 0x54, 0xD1};
inline const QColor roleAdminBackground{0xE8, 0xEC, 0xFF};
inline const QColor roleCoachText{0x15, 0x80, 0x3D};
inline const QColor roleCoachBackground{0xE4, 0xF7, 0xEC};
inline const QColor roleParentText{0xB4, 0x53, 0x09};
inline const QColor roleParentBackground{0xFF, 0xF0, 0xDB};
inline const QColor rolePlayerText{0xB4, 0x23, 0x18};
inline const QColor rolePlayerBackground{0xFF, 0xE3, 0xE3};
inline const QColor roleBarmanText{0x7C, 0x3A, 0xED};
inline const QColor roleBarmanBackground{0xF3, 0xE8, 0xFF};
inline const QColor roleReporterText{0x03, 0x69, 0xA1};
inline const QColor roleReporterBackground{0xE1, 0xF4, 0xFF};
inline const QColor roleVisitorText{0x5F, 0x63, 0x68};
inline const QColor roleVisitorBackground{0xEA, 0xEC, 0xEF};
inline const QColor roleOtherText{0x63, 0x64, 0x67};
inline const QColor roleOtherBackground{0xE2, 0xE2, 0xE5};
inline const QColor overflowChipBackground{0xEA, 0xEC, 0xEF};

// Status pills.
inline const QColor statusActiveText{0x15, 0x80, 0x3D};
inline const QColor statusActiveBackground{0xE4, 0xF7, 0xEC};
inline const QColor statusInactiveText{0xB4, 0x23, 0x18};
inline const QColor statusInactiveBackground{0xFF, 0xE3, 0xE3};

// Accents of the full-screen pages.
inline const QColor amber{0xFF, 0xC1, 0x07};           // main-sponsor star, unsaved changes
inline const QColor placeholderGrey{0xEE, 0xEE, 0xEE}; // stands in for a picture that is missing

// The splash gradient, top to bottom.
inline const QColor splashTop{0xAA, 0x17, 0x2C};
inline const QColor splashBottom{0x24, 0x2A, 0x40};

// Club administration: accounting, settings and support.
inline const QColor successGreen{0x16, 0xA3, 0x4A};  // income, positive amounts
inline const QColor danger{0xDC, 0x26, 0x26};        // expenses, negative amounts
inline const QColor warning{0xD9, 0x77, 0x06};       // amber warnings
inline const QColor errorFill{0xFD, 0xEC, 0xEE};     // background of an error box
inline const QColor errorText{0x8B, 0x00, 0x1A};     // bold dark red text of an error box
inline const QColor ratioTrack{0xE8, 0xEA, 0xEE};    // grey track of the share bars
inline const QColor flowPositiveLow{0xF1, 0xD8, 0xDD};  // flow bar of a small positive month
inline const QColor flowPositiveHigh{0x8B, 0x00, 0x1A}; // flow bar of the largest positive month
inline const QColor flowNegative{0xE7, 0xA9, 0xB3};     // flow bar of a negative month
inline const QColor flowPositiveText{0x6B, 0x0D, 0x1B}; // amount above a positive flow bar
inline const QColor flowNegativeText{0xB4, 0x23, 0x18}; // amount above a negative flow bar
// Share bars of the revenue breakdown (first, second, others) and of the budget (by position).
inline const QColor revenueShare1{0x8B, 0x00, 0x1A};
inline const QColor revenueShare2{0xC7, 0x7F, 0x92};
inline const QColor revenueShareOther{0xE0, 0xC9, 0xCF};
inline const QColor budgetShare1{0x8B, 0x00, 0x1A};
inline const QColor budgetShare2{0xFF, 0x6B, 0x0B};
inline const QColor budgetShare3{0x3B, 0x82, 0xF6};
inline const QColor budgetShare4{0xDC, 0x26, 0x26};
// Status chips of the support conversations: text and background.
inline const QColor chipResolvedText{0x35, 0x38, 0x3C};
inline const QColor chipResolvedFill{0xE5, 0xE7, 0xEB};
inline const QColor chipReadText{0x46, 0x50, 0x5A};
inline const QColor chipReadFill{0xE9, 0xEE, 0xF5};
inline const QColor chipUnreadText{0x9A, 0x4B, 0x00};
inline const QColor chipUnreadFill{0xFD, 0xE8, 0xD7};
// Off state of a switch.

// Administration forms and dialogs (with fieldFill and the texts above).
inline const QColor fieldOutline{0xDA, 0xDD, 0xE2}; // thin grey outlines of fields, chips and day cells
inline const QColor disabledText{0xC4, 0xC8, 0xCF}; // days out of range

// Trainings and matches page.
inline const QColor mealButton{0x2B, 0x2B, 0x2B};   // "Repas" in the type chooser
inline const QColor subtitleGrey{0x6E, 0x75, 0x89}; // row subtitles, the match options button
inline const QColor logoOutline{0xE5, 0xE7, 0xEB};  // border of the placeholder logo
inline const QColor dayOutline{0xE0, 0xE0, 0xE0};   // unpicked days of the day picker

// Drop shadows (with an alpha).
inline const QColor shadow{0x00, 0x00, 0x00};

// `color` with the alpha `alpha` (0 to 255).
inline QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

// `color` as a style-sheet colour, its alpha included (#AARRGGBB).
inline QString css(const QColor& color)
{
    return color.name(QColor::HexArgb);
}

// The colours of the calendar's kinds of entries: `accent` for the left border of chips and cards,
// the chip text and the badge text, `tint` for their background.
struct EventPalette {
    QColor accent;
    QColor tint;
};
inline const EventPalette trainingPalette{QColor(0xB5, 0x12, 0x2B), QColor(0xFB, 0xEF, 0xF2)}; // club red
inline const EventPalette matchPalette{QColor(0x25, 0x63, 0xEB), QColor(0xEA, 0xF1, 0xFF)};    // blue
inline const EventPalette repasPalette{QColor(0xE0, 0xA8, 0x00), QColor(0xFF, 0xF7, 0xD6)};    // amber
inline const EventPalette reunionPalette{QColor(0x2E, 0x9E, 0x5B), QColor(0xE8, 0xF7, 0xEE)};  // green
inline const EventPalette medicalPalette{QColor(0xFF, 0x98, 0x00), QColor(0xFF, 0xF4, 0xDA)};  // orange

// Palette of the scheme above, for the root screen.
QPalette palette();
// Applies the palette and the base font to `root` (everything below it inherits them).
void apply(QWidget* root);
} // namespace theme
