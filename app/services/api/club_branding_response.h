#pragma once

#include "services/api/json_read.h"

#include <QString>

// The club's public face as the backend keeps it: name, contact, season, update manifest, logo.
class ClubBrandingResponse {
public:
    static inline const QString kDefaultClubName = QStringLiteral("ZELK");
    static inline const QString kDefaultSeason = QStringLiteral("2025 - 2026");

    QString clubName = kDefaultClubName;
    QString contactEmail;
    QString activeSeason = kDefaultSeason;
    QString updateManifestUrl;
    QString logoUrl;
    // Read from a branding record of the backend (false: the defaults of an answer without one).
    bool isRecord = false;

    // Texts trimmed (the logo address excepted); a blank name or season takes its default.
    static ClubBrandingResponse fromMap(const Json& object);
};
