/*
 * Orders team names by cutting each into tokens and comparing the two lists position by position;
 * list length decides only when every shared position is equal.
 */
#include "core/team_names.h"

#include <QRegularExpression>
#include <algorithm>

QStringList splitTeamName(const QString& name)
{
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    QString lowered = name.trimmed().toLower();
    // A whole run becomes one space: "U13 - A" gives "u13 a". A separator at an end, as in "(U9)",
    // leaves a space there, which SkipEmptyParts discards.
    lowered.replace(separators, QStringLiteral(" "));
    return lowered.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

int compareTeamNames(const QString& a, const QString& b)
{
    const QStringList left = splitTeamName(a);
    const QStringList right = splitTeamName(b);
    const qsizetype shared = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < shared; ++i) {
        bool leftIsNumber = false;
        bool rightIsNumber = false;
        const qlonglong leftNumber = left.at(i).toLongLong(&leftIsNumber);
        const qlonglong rightNumber = right.at(i).toLongLong(&rightIsNumber);
        int order = 0;
        // Both tokens must parse: "9" comes before "10", but "u10" before "u9", as texts.
        if (leftIsNumber && rightIsNumber) {
            order = leftNumber < rightNumber ? -1 : (leftNumber > rightNumber ? 1 : 0);
        } else {
            order = left.at(i).compare(right.at(i));
        }
        if (order != 0) {
            return order < 0 ? -1 : 1;
        }
    }
    if (left.size() == right.size()) {
        return 0;
    }
    return left.size() < right.size() ? -1 : 1;
}
