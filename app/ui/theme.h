#pragma once

#include <QColor>
#include <QPalette>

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

// Accents and greys of the full-screen pages.
inline const QColor amber{0xFF, 0xC1, 0x07};        // main-sponsor star, unsaved changes
inline const QColor paleClubRed{0xF9, 0xED, 0xEF};  // discs and tiles behind club-red icons
inline const QColor cardSurface{0xF7, 0xF8, 0xFA};  // light cards over the page background
inline const QColor fieldOutline{0xD0, 0xD4, 0xDA}; // resting outline of input fields
inline const QColor darkText{0x1F, 0x24, 0x30};     // headings on light cards
inline const QColor mutedText{0x6B, 0x72, 0x80};    // secondary lines on light cards
inline const QColor placeholderGrey{0xEE, 0xEE, 0xEE}; // stands in for a picture that is missing

// The splash gradient, top to bottom.
inline const QColor splashTop{0xAA, 0x17, 0x2C};
inline const QColor splashBottom{0x24, 0x2A, 0x40};

// Palette of the scheme above, for the root screen.
QPalette palette();
// Applies the palette and the base font to `root` (everything below it inherits them).
void apply(QWidget* root);
} // namespace theme
