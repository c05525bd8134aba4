/*
 * Reads the club's teams and category names from the backend and turns them into the sorted lists
 * held by ClubStructureData. load() awaits the teams, then the categories, and hands both to
 * buildClubStructure, which does no reading of its own. A team left out of the resulting team list
 * still contributes its category.
 */
#include "services/club_structure_service.h"

#include "core/log.h"
#include "services/net/app_error.h"

#include <algorithm>

ClubStructureData detail::buildClubStructure(QList<CustomTeamEntry> teams, const QStringList& categoryNames)
{
    // Sorting the full list first lets the filter below keep this order. Equal keys stay in the
    // order received.
    std::stable_sort(teams.begin(), teams.end(), [](const CustomTeamEntry& a, const CustomTeamEntry& b) {
        const QString categoryA = a.category.trimmed().toLower();
        const QString categoryB = b.category.trimmed().toLower();
        if (categoryA != categoryB) {
            return categoryA < categoryB;
        }
        return a.name.trimmed().toLower() < b.name.trimmed().toLower();
    });

    ClubStructureData data;
    for (const auto& team : teams) {
        if (team.isScorenco && !team.scorencoTeamId.trimmed().isEmpty()) {
            data.teams.append(team);
        }
    }

    QStringList names;
    const auto add = [&names](const QString& name) {
        const QString trimmed = name.trimmed();
        // The comparison is case-sensitive: "U15" and "u15" both stay, while " U15 " and "U15"
        // become one.
        if (!trimmed.isEmpty() && !names.contains(trimmed)) {
            names.append(trimmed);
        }
    };
    for (const auto& name : categoryNames) {
        add(name);
    }
    for (const auto& team : teams) {
        add(team.category);
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    data.categories = names;
    return data;
}

QCoro::Task<ClubStructureData> ClubStructureService::load() const
{
    // Work on a copy: the caller may go away while the reads run.
    ApiService api = m_api;
    // Outside the try block, so a failure here reaches the caller.
    const CustomTeamsResponse teams = co_await api.getCustomTeams();
    QStringList categoryNames;
    try {
        const CustomCategoriesResponse categories = co_await api.getCustomCategories();
        for (const auto& category : categories.categories) {
            categoryNames.append(category.name);
        }
    } catch (...) {
        // The categories are optional: the teams still name theirs.
        logFailure(lcApi(), "reading the team categories", std::current_exception(), QtDebugMsg);
    }
    co_return detail::buildClubStructure(teams.teams, categoryNames);
}
