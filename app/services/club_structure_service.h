#pragma once

#include "services/api/api_service.h"
#include "services/api/custom_team_entry.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

// The club's structure as the screens that assign players need it.
class ClubStructureData {
public:
    // The teams known to the match-data service (flag set and identifier not blank), sorted by
    // category, then name, both compared trimmed and in lower case.
    QList<CustomTeamEntry> teams;
    // Every category name (from the categories resource, then from all teams), trimmed, without
    // blanks or exact repeats, sorted by their lower-case forms.
    QStringList categories;
};

class ClubStructureService {
public:
    explicit ClubStructureService(ApiService api)
        : m_api(std::move(api))
    {}

    // A failed teams read fails the load; a failed categories read counts as no categories.
    QCoro::Task<ClubStructureData> load() const;

private:
    ApiService m_api;
};

namespace detail {
// Builds the structure from the teams and the category names that were read.
ClubStructureData buildClubStructure(QList<CustomTeamEntry> teams, const QStringList& categoryNames);
} // namespace detail
