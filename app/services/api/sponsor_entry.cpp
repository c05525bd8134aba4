/*
 * Reads the sponsor list element by element through SponsorEntry::fromJson, which accepts any kind
 * of value, so the result has as many entries as the JSON list, in the same order.
 */
#include "services/api/sponsor_entry.h"

SponsorEntry SponsorEntry::fromJson(const Json& value)
{
    SponsorEntry sponsor;
    if (!value.is_object()) {
        return sponsor;
    }
    sponsor.id = json::text(value, "id", QString());
    sponsor.name = json::text(value, "name", QString());
    sponsor.imageUrl = json::text(value, "image_url", QString());
    const Json* main = json::find(value, "is_main");
    // Comparing the text form lets the string "1" and the number 1 pass through one test.
    sponsor.isMain = main != nullptr && json::textForm(*main) == QLatin1String("1");
    return sponsor;
}

SponsorsResponse SponsorsResponse::fromJson(const Json& body)
{
    SponsorsResponse response;
    const Json* list = json::find(body, "sponsors");
    if (list == nullptr || !list->is_array()) {
        return response;
    }
    response.sponsors.reserve(static_cast<qsizetype>(list->size()));
    for (const auto& item : *list) {
        response.sponsors.append(SponsorEntry::fromJson(item));
    }
    return response;
}
