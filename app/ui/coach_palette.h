#pragma once

#include "ui/theme.h"

// The colours of the coach space (dashboard and roster), beside the palette of theme.h.
namespace theme {
// Results of the form strip and its legend.
inline const QColor coachWin{0x2F, 0xA5, 0x6A};
inline const QColor coachDraw{0xF5, 0x9E, 0x0B};
inline const QColor coachLoss{0xE0, 0x52, 0x52};
// Kinds of events (a training takes the club red).
inline const QColor coachMatch{0x25, 0x63, 0xEB};
inline const QColor coachMeal{0xD0, 0xA1, 0x0B};
inline const QColor coachMeeting{0x2F, 0xA5, 0x6A};
// Tiles: the points card, the three quick actions.
inline const QColor coachPointsTint{0xFF, 0xE7, 0xEA};
inline const QColor coachBlueTint{0xE8, 0xF0, 0xFF};
inline const QColor coachViolet{0x7C, 0x3A, 0xED};
inline const QColor coachVioletTint{0xF1, 0xE9, 0xFF};
inline const QColor coachGreenTint{0xE8, 0xF8, 0xEF};
// Convocation status: published (coachWin on coachGreenTint) or to act on (club red on this).
inline const QColor coachActionTint{0xFD, 0xEC, 0xEF};
// An empty form strip, the today cell of the month calendar.
inline const QColor coachEmptyForm{0xE5, 0xE7, 0xEB};
inline const QColor coachTodayCell{0xFA, 0xF2, 0xF3};
// The dark efficiency panel and its bar tracks.
inline const QColor coachPanel{0x1F, 0x24, 0x30};
// Roster: availability badges, key-figure subtitles.
inline const QColor coachAvailableText{0x15, 0x80, 0x3D};
inline const QColor coachAvailableFill{0xDC, 0xFC, 0xE7};
inline const QColor coachAvailableAccent{0x22, 0xC5, 0x5E};
inline const QColor coachVerifyText{0xB4, 0x53, 0x09};
inline const QColor coachVerifyFill{0xFE, 0xF3, 0xC7};
inline const QColor coachWeekGreen{0x16, 0xA3, 0x4A};
inline const QColor coachSubtitleBrown{0x5A, 0x40, 0x40};
inline const QColor coachVerifyRed{0xDC, 0x26, 0x26};
// Convocation page and composition board.
inline const QColor coachRed{0xE6, 0x1E, 0x2A};          // selected, convoked, rules, tokens
inline const QColor coachDots{0xD5, 0xDC, 0xE6};         // dots of the page background
inline const QColor coachSlate{0x47, 0x55, 0x69};        // round header buttons, "COACH" line
inline const QColor coachPitch{0x46, 0x99, 0x4A};        // grass
inline const QColor coachPitchBorder{0xA5, 0xD6, 0xA7};  // pale green edge of the pitch
inline const QColor coachPitchLine{0xE8, 0xF5, 0xE9};    // pitch markings (drawn translucent)
inline const QColor coachBoardPage{0xF2, 0xF5, 0xF9};    // very light grey-blue behind the board
} // namespace theme
