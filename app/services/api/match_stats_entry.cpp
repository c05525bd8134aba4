/*
 * Reads match statistics, postponement flags and tactics boards out of parsed JSON, and writes a
 * single slot back. A body's reader looks its list up by key and passes it to json::records with
 * the record's own fromJson; json::find hands on a null pointer for a key it does not find, so the
 * helpers accept null. Slot coordinates are the strict part: a value of the wrong kind throws
 * instead of falling back to a default.
 */
#include "services/api/match_stats_entry.h"

#include "services/net/app_error.h"

StatsLeaderEntry StatsLeaderEntry::fromJson(const Json& object)
{
    StatsLeaderEntry entry;
    entry.name = json::text(object, {"name"});
    entry.total = json::count(object, "total");
    entry.teamLabel = json::text(object, {"team_label"});
    entry.teamCategory = json::text(object, {"team_category"});
    return entry;
}

QList<StatsLeaderEntry> detail::parseStatsLeaders(const Json* value)
{
    return json::records<StatsLeaderEntry>(value, &StatsLeaderEntry::fromJson);
}

MatchStatsResponse MatchStatsResponse::fromJson(const Json& body)
{
    MatchStatsResponse response;
    response.scorers = detail::parseStatsLeaders(json::find(body, "scorers"));
    response.passers = detail::parseStatsLeaders(json::find(body, "passers"));
    return response;
}

bool detail::readPostponed(const Json* value)
{
    if (value == nullptr) {
        return false;
    }
    if (json::flag(*value)) {
        return true;
    }
    // The string check has to come first, since get_ref throws on a value of another kind. The
    // match is exact: "True" does not pass here.
    return value->is_string() && value->get_ref<const std::string&>() == "true";
}

MatchFlag MatchFlag::fromJson(const Json& object)
{
    MatchFlag flag;
    flag.matchId = json::text(object, {"match_id"});
    flag.teamId = json::text(object, {"team_id"});
    flag.postponed = detail::readPostponed(json::find(object, "postponed"));
    return flag;
}

QList<MatchFlag> MatchFlag::listFromJson(const Json& body)
{
    // A "flags" list wins even when it is empty, so {"flags": [], "flag": {...}} gives no flags. A
    // "flags" that is not a list falls through to "flag".
    if (const Json* flags = json::find(body, "flags"); flags != nullptr && flags->is_array()) {
        return json::records<MatchFlag>(flags, &MatchFlag::fromJson);
    }
    if (const Json* single = json::find(body, "flag"); single != nullptr && single->is_object()) {
        return {MatchFlag::fromJson(*single)};
    }
    return {};
}

namespace {

double coordinate(const Json& object, const char* key)
{
    const Json* value = json::find(object, key);
    if (value == nullptr) {
        return 0;
    }
    // Text such as "12.5" throws too: reading it as 0 would silently move the player to the edge
    // of the range.
    if (!value->is_number()) {
        throw FormatError(QStringLiteral("Slot coordinate \"%1\" is not a number: %2")
                              .arg(QLatin1String(key), json::textForm(*value)));
    }
    return value->get<double>();
}

} // namespace

CoachTacticsSlot CoachTacticsSlot::fromJson(const Json& object)
{
    CoachTacticsSlot slot;
    slot.slotId = json::text(object, {"slot_id"});
    slot.label = json::text(object, {"label"});
    slot.playerId = json::text(object, {"player_id"});
    slot.playerName = json::text(object, {"player_name"});
    slot.x = coordinate(object, "x");
    slot.y = coordinate(object, "y");
    return slot;
}

Json CoachTacticsSlot::toJson() const
{
    Json object = Json::object();
    object["slot_id"] = json::str(slotId);
    object["label"] = json::str(label);
    object["player_id"] = json::str(playerId);
    object["player_name"] = json::str(playerName);
    // Stored as JSON numbers because coordinate() refuses text when the slot is read back.
    object["x"] = x;
    object["y"] = y;
    return object;
}

CoachTacticsBoard CoachTacticsBoard::fromJson(const Json& body)
{
    CoachTacticsBoard board;
    board.boardSlots =
        json::records<CoachTacticsSlot>(json::find(body, "slots"), &CoachTacticsSlot::fromJson);
    return board;
}
