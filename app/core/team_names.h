#pragma once

#include <QString>
#include <QStringList>

// The order of the club's team names, shared by the teams screens and the trainings page.

// Lower-case tokens of a name: letters a to z and digits; anything else separates tokens (an
// accented letter too: "Séniors" gives "s" and "niors").
QStringList splitTeamName(const QString& name);
// Natural order of two team names: token by token, numbers as numbers, other tokens as texts; a
// name that is a prefix of the other comes first. Negative, zero or positive.
int compareTeamNames(const QString& a, const QString& b);
