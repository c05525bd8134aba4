/*
 * Turns the backend's branding object into a ClubBrandingResponse, filling a blank club name or
 * season with its default.
 */
#include "services/api/club_branding_response.h"

namespace {
// Trims before testing, so a club name of "  " becomes the default just as a missing one does.
QString trimmedOr(const Json& object, std::string_view key, const QString& fallback)
{
    const QString value = json::text(object, key, QString()).trimmed();
    return value.isEmpty() ? fallback : value;
}
} // namespace

ClubBrandingResponse ClubBrandingResponse::fromMap(const Json& object)
{
    ClubBrandingResponse branding;
    branding.clubName = trimmedOr(object, "club_name", kDefaultClubName);
    branding.contactEmail = json::text(object, "contact_email", QString()).trimmed();
    branding.activeSeason = trimmedOr(object, "active_season", kDefaultSeason);
    branding.updateManifestUrl = json::text(object, "update_manifest_url", QString()).trimmed();
    branding.logoUrl = json::text(object, "logo_url", QString());
    // Set whatever the fields held, so even an object with no known key counts as a record.
    branding.isRecord = true;
    return branding;
}
