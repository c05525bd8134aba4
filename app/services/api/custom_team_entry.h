#pragma once

#include "services/api/json_read.h"

#include <QList>
#include <QString>

// A team of the club: its name, the player category it belongs to, and whether (and under which
// identifier) the match-data service knows it. Values are not trimmed.
class CustomTeamEntry {
public:
    QString id;
    QString name;
    QString category;
    bool isScorenco = false;
    QString scorencoTeamId;

    static CustomTeamEntry fromJson(const Json& object);
};

class CustomTeamsResponse {
public:
    QList<CustomTeamEntry> teams;

    // Reads {"teams": [...]}: another shape gives the empty list; items that are not objects are
    // skipped.
    static CustomTeamsResponse fromJson(const Json& body);
};

// A player category of the club.
class CustomCategoryEntry {
public:
    QString id;
    QString name;

    static CustomCategoryEntry fromJson(const Json& object);
};

class CustomCategoriesResponse {
public:
    QList<CustomCategoryEntry> categories;

    // Reads {"categories": [...]}, with the same rules as the teams.
    static CustomCategoriesResponse fromJson(const Json& body);
};
