#pragma once

#include "services/live_match_model.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

// The choosers and dialogs of the live match page. Each is shown over the window of `host` and
// answers what the reporter chose, or nothing when it was closed another way.
namespace live_sheets {

// Minute of an event: the field starts at `currentMinute()`; "Valider" reads it (not a number:
// the current minute again; below 0: 0).
QCoro::Task<std::optional<int>> pickEventMinute(QWidget* host, QString fieldLabel, QString title,
                                                std::function<qint64()> currentMinute);
QCoro::Task<std::optional<live_match::CardColor>> pickCardColor(QWidget* host, QString title);
// One of `names` (no free entry). `icon`: an icon-font name drawn at the end of each tile.
QCoro::Task<std::optional<QString>> pickPlayer(QWidget* host, QStringList names, QString title, QString icon,
                                               QColor iconColor);
// "Aucun passeur" (the empty text) or one of `names`.
QCoro::Task<std::optional<QString>> pickOptionalPlayer(QWidget* host, QStringList names, QString title);

// The end-of-match dialog: the final score confirmed (club, opponent), or nothing ("Annuler" or
// closed).
QCoro::Task<std::optional<std::pair<int, int>>> confirmFinalScore(QWidget* host, QString clubName,
                                                                   QString opponentName, int clubScore,
                                                                   int opponentScore);
// The missing scorers of goals recorded+1 .. total; nothing when cancelled.
QCoro::Task<std::optional<QList<live_match::GoalSelection>>> pickMissingGoals(QWidget* host, int recorded, int total,
                                                                              QStringList names, int defaultMinute);

QColor cardSwatchColor(live_match::CardColor color);
QString cardWord(live_match::CardColor color);
// A whole number typed by the reporter, else nothing.
std::optional<int> readWholeNumber(const QString& text);

} // namespace live_sheets
