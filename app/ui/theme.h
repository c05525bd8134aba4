#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QVariant>

class QWidget;

// The look of the application: one palette of named colours and one style sheet.
//
// Colours. Every colour of the screens has a name below: a screen never spells a colour out, in
// C++ or in a rule. Need a new colour? Add a name here, one name per colour and meaning, and add it
// to the table at the top of theme.cpp so that the style sheet knows it. A translucent variant is
// a named colour with an alpha: withAlpha(theme::navy, 0x14) in C++, rgba(@navy, 0.08) in a rule.
//
// Style sheet. Every rule lives in one file, app/assets/style/zelk.qss (":/assets/style/zelk.qss").
// A rule names a colour of this palette as @name, the C++ name (`@clubRed`, `@textMuted`);
// `rgba(@name, alpha)` keeps the alpha as written. styleSheet() fills the names in from the values
// below, so a colour changes here and nowhere else. applyToApplication() sets the sheet once on the
// application (the root screen after its first frame, a test before it shows a screen), and every
// widget of every window follows it. A screen never calls setStyleSheet with rules: it
// gives its widgets an object name or a dynamic property that a rule of zelk.qss selects:
//
//     auto* save = new QPushButton(QStringLiteral("Enregistrer"), this);
//     save->setProperty("variant", "accent");      // QPushButton[variant="accent"] { ... }
//     title->setProperty("textStyle", "heading");  // QLabel[textStyle="heading"] { ... }
//
// Set the name or property right after creating the widget: Qt matches a widget against the rules
// once, when it is first polished, and a size hint may already do that (a scroll area polishes its
// bars while it is built, so its bars are selected through a parent named before it, as
// `#LoginPage QScrollBar`). To change a property later, use setStyleProperty(), which matches the
// widget and everything inside it again.
//
// Shared properties: "variant" (the look of a button, field or frame) and "textStyle" (size,
// weight and colour of a label); zelk.qss lists their values. A new screen adds its rules in its
// own commented block of zelk.qss, selected by its object names. Only a colour that comes from data
// (a notification's tint) may still be set inline, on that one widget.
//
// All rules share one sheet, so when two of them set the same property of one widget the more
// specific selector wins (an object name beats a property, a property beats a class name), then
// the later one: not the nearer widget, as between sheets set on several widgets.
//
// Under a style sheet Qt hands no palette and no font down from a parent: a widget takes its
// colours and font from its own palette and font (setPalette, setFont on the widget itself), from
// a rule, or from the application's defaults. The root's palette below only paints the root. A
// label inside a button writes in the button-text colour unless its foreground role is set.
namespace theme {
// Seed of the colour scheme.
inline const QColor seed{0x00, 0x96, 0x88};

// Light scheme generated from the seed (teal).
inline const QColor primary{0x00, 0x6A, 0x60};
inline const QColor onPrimary{0xFF, 0xFF, 0xFF};
inline const QColor primaryContainer{0x74, 0xF8, 0xE5};
inline const QColor onPrimaryContainer{0x00, 0x20, 0x1C};
inline const QColor secondary{0x4A, 0x63, 0x5F};
inline const QColor onSecondary{0xFF, 0xFF, 0xFF};
inline const QColor secondaryContainer{0xCC, 0xE8, 0xE2};
inline const QColor onSecondaryContainer{0x05, 0x20, 0x1C};
inline const QColor tertiary{0x45, 0x61, 0x79};
inline const QColor error{0xBA, 0x1A, 0x1A}; // also the count badges of the sidebar, the bell and the profile page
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
inline const QColor clubRed{0xAA, 0x17, 0x2C};     // accent: primary buttons, focused outlines, selection
inline const QColor clubDarkRed{0x98, 0x00, 0x1A}; // selected page buttons, figures
inline const QColor navy{0x24, 0x2A, 0x40};        // dark text, sidebar, avatars, opponent indicators

// Administration screens: page, cards and texts.
inline const QColor pageBackground{0xF8, 0xF9, 0xFA}; // light grey behind the cards, tiles on white cards
inline const QColor cardBackground{0xFF, 0xFF, 0xFF};
inline const QColor cardBorder{0xE6, 0xE8, 0xEC};     // card outlines, separators, above a dialog's buttons
inline const QColor softBorder{0xEC, 0xEE, 0xF1};     // outline of the dashboard's cards, dividers in them
inline const QColor rowDivider{0xEF, 0xF1, 0xF4};     // lines between table rows
inline const QColor tableHeader{0xF9, 0xFA, 0xFB};    // band of the column captions
inline const QColor textDark{0x1F, 0x24, 0x30};       // titles and values
inline const QColor textMuted{0x6B, 0x72, 0x80};      // subtitles, secondary lines, quiet icons
inline const QColor textFaint{0xA0, 0xA6, 0xB1};      // captions, section titles of dialogs, times, disabled text
inline const QColor fieldFill{0xF4, 0xF5, 0xF7};      // inside the dialog fields, skeleton bars
inline const QColor fieldOutline{0xDA, 0xDD, 0xE2};   // thin grey outlines of fields, chips and day cells
inline const QColor accentTint{0xFB, 0xEC, 0xEE};     // club red at about 8 % on white

// Status colours.
inline const QColor statusGreen{0x21, 0xA5, 0x5A};  // free, available
inline const QColor successGreen{0x16, 0xA3, 0x4A}; // valid, paid, confirmed, meetings, income
inline const QColor statusAmber{0xD9, 0x77, 0x06};  // expired medical certificate, warnings
inline const QColor statusGrey{0x63, 0x64, 0x67};   // nothing planned, other roles

// Player screens (roster cards, profile status lines, profile page).
inline const QColor rosterCardBorder{0xE9, 0xEE, 0xF3};     // plain outline of a player card
inline const QColor linkedBadgeBackground{0xFC, 0xEC, 0xEE}; // "Lie" pill (text: clubRed)
inline const QColor unlinkedBadgeText{0x94, 0xA3, 0xB8};     // "Non lie" pill
inline const QColor unlinkedBadgeBackground{0xF1, 0xF5, 0xF9};
inline const QColor profileGreen{0x4C, 0xAF, 0x50};          // complete sheet, paid, valid certificate
inline const QColor profileGrey{0x5A, 0x40, 0x40};           // neutral accent of the status lines
inline const QColor profileGreyDisc{0xE1, 0xE3, 0xE4};
inline const QColor profileOrangeDisc{0xFF, 0xF1, 0xE6};     // expired certificate
inline const QColor statusLineFill{0xF3, 0xF4, 0xF5};        // background of a status line
inline const QColor avatarGradientTop{0x46, 0x3C, 0x45};
inline const QColor avatarGradientBottom{0x18, 0x14, 0x1A};

// Team badges: background and text of each kind.
inline const QColor badgeFirstBackground{0xFF, 0xDA, 0xD9}; // first teams ("Senior A", "... A"), disc of a missing item
inline const QColor badgeFirstText{0x92, 0x00, 0x1F};
inline const QColor badgeSecondBackground{0xE2, 0xE2, 0xE5}; // second teams ("Senior B", "... B"), other roles
inline const QColor badgeSecondText{0x45, 0x47, 0x49};
inline const QColor badgeWomenBackground{0xE0, 0xE3, 0xE8}; // women's teams
inline const QColor badgeWomenText{0x43, 0x47, 0x4B};
inline const QColor badgeU15Background{0xF4, 0xD7, 0xDB};
inline const QColor badgeOtherBackground{0xE7, 0xE8, 0xE9}; // text: navy

// Member accounts: role chips, statuses, avatars and the red gradients.
inline const QColor clubRedDeep{0x7F, 0x12, 0x22};  // dark end of the red gradients
inline const QColor clubRedTint{0xF8, 0xE8, 0xEA};  // light tint behind red icons
inline const QColor clubRedButton{0xB5, 0x16, 0x2B}; // filled buttons of the account dialogs
inline const QColor success{0x2E, 0x7D, 0x32};      // restoring actions (unban)
inline const QColor successTint{0xE4, 0xF7, 0xEC};  // light tint behind green icons, coach chip, active pill
inline const QColor adminRing{0xFF, 0xD5, 0x4F};    // ring of administrator avatars

// Role chips: text and background per role name (coach: statusActiveText on successTint, player:
// statusInactiveText on statusInactiveBackground, visitor on overflowChipBackground, others:
// statusGrey on badgeSecondBackground).
inline const QColor roleAdminText{0x35, 0x54, 0xD1};
inline const QColor roleAdminBackground{0xE8, 0xEC, 0xFF};
inline const QColor roleParentText{0xB4, 0x53, 0x09};
inline const QColor roleParentBackground{0xFF, 0xF0, 0xDB};
inline const QColor roleBarmanText{0x7C, 0x3A, 0xED};
inline const QColor roleBarmanBackground{0xF3, 0xE8, 0xFF};
inline const QColor roleReporterText{0x03, 0x69, 0xA1};
inline const QColor roleReporterBackground{0xE1, 0xF4, 0xFF};
inline const QColor roleVisitorText{0x5F, 0x63, 0x68};
inline const QColor overflowChipBackground{0xEA, 0xEC, 0xEF};

// Status pills.
inline const QColor statusActiveText{0x15, 0x80, 0x3D};       // on successTint
inline const QColor statusInactiveText{0xB4, 0x23, 0x18};     // also the amount above a negative flow bar
inline const QColor statusInactiveBackground{0xFF, 0xE3, 0xE3};

// Accents of the full-screen pages.
inline const QColor amber{0xFF, 0xC1, 0x07};           // main-sponsor star, unsaved changes
inline const QColor placeholderGrey{0xEE, 0xEE, 0xEE}; // stands in for a picture that is missing

// Reds around the accent.
inline const QColor clubRedHover{0xC1, 0x1F, 0x36};     // accent buttons of the desktop under the pointer
inline const QColor clubRedHoverDeep{0x93, 0x13, 0x26}; // filled dialog buttons under the pointer
inline const QColor clubRedFocus{0x5E, 0x0B, 0x17};     // focus ring of the filled dialog buttons
inline const QColor selectedBadge{0xCC, 0x2B, 0x40};    // count badge of the selected sidebar entry
inline const QColor crimson{0xB2, 0x1B, 0x31};          // the events figure
inline const QColor signInErrorBox{0x5C, 0x13, 0x21};   // error box of the sign-in card
inline const QColor signInDot{0xE0, 0x2A, 0x44};        // dot before the sign-in card's caption

// Pinks: tints of the accent.
inline const QColor paleRose{0xF9, 0xED, 0xEF};   // icon tile of a section
inline const QColor palePink{0xFB, 0xE9, 0xEC};   // day shown in the dashboard calendar
inline const QColor roseTint{0xFD, 0xF3, 0xF5};   // events box of the dashboard calendar
inline const QColor roseBorder{0xF3, 0xC9, 0xD0}; // its outline and dividers

// Other accents.
inline const QColor emerald{0x1F, 0x9D, 0x73};     // the players figure
inline const QColor charcoal{0x2E, 0x32, 0x40};    // the bell, the teams figure
inline const QColor skyBlue{0x5C, 0xAA, 0xE6};     // the desktop icon of the top bar

// Texts of the administration screens, darkest first.
inline const QColor sidebarCaption{0x8C, 0x92, 0xA4};  // captions on the sidebar's navy
inline const QColor placeholderText{0x8A, 0x90, 0x9C}; // placeholder of a dialog field
inline const QColor captionText{0x9A, 0xA0, 0xAB};     // small capitals, weekday names
inline const QColor fieldIcon{0x9A, 0xA0, 0xAC};       // search icon of the top bar
inline const QColor disabledText{0xC4, 0xC8, 0xCF};    // days out of range
inline const QColor sidebarText{0xC6, 0xC6, 0xC9};     // idle sidebar entries

// Greys of the administration screens, lightest first.
inline const QColor hoverGreyLight{0xF6, 0xF7, 0xF9}; // outlined dialog buttons under the pointer
inline const QColor logoTile{0xF4, 0xF5, 0xF8};       // behind the club logo of the sidebar
inline const QColor hoverGrey{0xF3, 0xF4, 0xF6};      // rows and quiet buttons under the pointer
inline const QColor hoverGreyDark{0xF1, 0xF2, 0xF4};  // round icon buttons under the pointer
inline const QColor tileHover{0xEE, 0xF0, 0xF3};      // tiles under the pointer
inline const QColor disabledFill{0xE4, 0xE6, 0xEA};   // disabled filled button
inline const QColor popupBorder{0xE3, 0xE6, 0xEB};    // outline of popups and menus
inline const QColor barBorder{0xE3, 0xE5, 0xEA};      // search field and separator of the top bar
inline const QColor avatarRing{0xD9, 0xDC, 0xE1};     // outline of the profile avatar
inline const QColor roseBorderLight{0xF3, 0xDD, 0xE1};    // pale-rose buttons under the pointer
inline const QColor disabledButtonFill{0xDD, 0xDE, 0xE3}; // disabled busy button
inline const QColor disabledButtonText{0x8A, 0x8F, 0x99}; // its icon and text
inline const QColor pillInk{0xD5, 0xD8, 0xDE};            // text of an unselected filter pill on a picture

// The dashboard.
inline const QColor trendTint{0xDC, 0xFC, 0xE7};         // behind the season's trend
inline const QColor roseBadge{0xFC, 0xE7, 0xEA};         // initials of the support tile
inline const QColor roseWash{0xFD, 0xF2, 0xF4};          // highlighted tile, "today" tag
inline const QColor actionPink{0xFF, 0xB4, 0xC0};        // caption of the dark action card
inline const QColor actionText{0xD6, 0xD8, 0xE0};        // body text of the dark action card
inline const QColor actionGradientEnd{0x3A, 0x14, 0x20}; // the action card runs from navy to this
inline const QColor slateShadow{0x0F, 0x17, 0x2A};       // soft shadow of the cards (with an alpha)

// Veils behind overlays.
inline const QColor barrier{0x21, 0x21, 0x21};     // behind a dialog (with an alpha)
inline const QColor sheetHandle{0x79, 0x74, 0x7E}; // drag handle of a bottom sheet (with an alpha)

// Club administration: accounting, settings and support.
inline const QColor danger{0xDC, 0x26, 0x26};     // expenses, negative amounts, fourth budget share
inline const QColor errorFill{0xFD, 0xEC, 0xEE};  // background of an error box
inline const QColor burgundy{0x8B, 0x00, 0x1A};   // error box text, largest positive month, first shares
inline const QColor ratioTrack{0xE8, 0xEA, 0xEE}; // grey track of the share bars
inline const QColor flowPositiveLow{0xF1, 0xD8, 0xDD};  // flow bar of a small positive month
inline const QColor flowNegative{0xE7, 0xA9, 0xB3};     // flow bar of a negative month
inline const QColor flowPositiveText{0x6B, 0x0D, 0x1B}; // amount above a positive flow bar
// Share bars of the revenue breakdown (burgundy, second, others) and of the budget (burgundy, then
// by position, danger fourth).
inline const QColor revenueShare2{0xC7, 0x7F, 0x92};
inline const QColor revenueShareOther{0xE0, 0xC9, 0xCF};
inline const QColor budgetShare2{0xFF, 0x6B, 0x0B};
inline const QColor budgetShare3{0x3B, 0x82, 0xF6};
// Status chips of the support conversations: text and background.
inline const QColor chipResolvedText{0x35, 0x38, 0x3C};
inline const QColor chipResolvedFill{0xE5, 0xE7, 0xEB};
inline const QColor chipReadText{0x46, 0x50, 0x5A};
inline const QColor chipReadFill{0xE9, 0xEE, 0xF5};
inline const QColor chipUnreadText{0x9A, 0x4B, 0x00};
inline const QColor chipUnreadFill{0xFD, 0xE8, 0xD7};

// Trainings and matches page.
inline const QColor mealButton{0x2B, 0x2B, 0x2B};   // "Repas" in the type chooser
inline const QColor subtitleGrey{0x6E, 0x75, 0x89}; // row subtitles, the match options button
inline const QColor logoOutline{0xE5, 0xE7, 0xEB};  // border of the placeholder logo
inline const QColor dayOutline{0xE0, 0xE0, 0xE0};   // unpicked days of the day picker

// Drop shadows (with an alpha).
inline const QColor shadow{0x00, 0x00, 0x00};

// Access requests: statuses, request kinds and the side cards.
inline const QColor accessRejected{0xE0, 0x5A, 0x5A};      // text and dot of a refused request
inline const QColor accessPending{0xFF, 0x6B, 0x00};       // text and dot of a pending request, player figures
inline const QColor accessApprovedDot{0x00, 0xB1, 0x40};   // dot of an approved request
inline const QColor accessPlayerChipText{0x8A, 0x11, 0x23};
inline const QColor accessPlayerChipFill{0xF0, 0xE1, 0xE5};
inline const QColor accessParentChipFill{0x6A, 0x6F, 0x76}; // text: white
inline const QColor accessOtherChipText{0x4E, 0x54, 0x5A};
inline const QColor accessOtherChipFill{0xEA, 0xEC, 0xEF};
inline const QColor accessHeroCard{0x98, 0x00, 0x1D};       // the card of the total
inline const QColor accessPlayerIconFill{0xFC, 0xE5, 0xC7};
inline const QColor accessParentIcon{0x53, 0x57, 0x5B};
inline const QColor accessParentIconFill{0xE2, 0xE2, 0xE5};
inline const QColor accessParentBar{0x2E, 0x31, 0x32};

// The live match page: its grey page, the status badges and the colours of the timeline events.
inline const QColor livePage{0xF3, 0xF5, 0xF8};
inline const QColor liveTeal{0x1F, 0x7A, 0x8C};      // "A VENIR", shots, the assister icon
inline const QColor liveRed{0xE5, 0x39, 0x35};       // "LIVE", red cards
inline const QColor liveAmber{0xFF, 0xA0, 0x00};     // "MI-TEMPS"
inline const QColor liveYellowCard{0xE0, 0xA1, 0x00}; // yellow cards on the timeline
inline const QColor liveGrey{0x6E, 0x75, 0x89};      // white cards, event details
inline const QColor liveBrown{0x8E, 0x5A, 0x2B};     // fouls
inline const QColor livePaleRed{0xFF, 0xCD, 0xD2};   // the error under the header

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

// Corner radii of the popups, as the rules of zelk.qss draw them: the menus and the lists that drop
// down from a choice box. applyToApplication() cuts those windows to the same shape.
inline constexpr int kMenuRadius = 10;
inline constexpr int kListRadius = 10;

// Palette of the scheme above, for the root screen.
QPalette palette();
// The style sheet of the application: the rules of zelk.qss with the colours filled in.
QString styleSheet();
// The look of every window of the program: the style sheet and the club's selection colours on
// the whole application, so that the windows of their own (drop-down lists, menus, tooltips) look
// like the screens and the dialogs. The root screen calls it once its first frame is drawn; a test
// calls it (through tests/support/program_look.h) before it shows a screen, so that what it grabs
// is what a user sees. Calling it again changes nothing.
void applyToApplication();
// Sets a dynamic property that rules select, and matches `widget` and everything inside it against
// the rules again if they were already polished.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);
} // namespace theme
