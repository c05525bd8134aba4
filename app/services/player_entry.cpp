/*
 * Turns the JSON of a players response into typed entries. The text is parsed into a document, its
 * "players" member goes to the list reader, and each usable object there becomes one entry. Once
 * the text is parsed, a wrong shape gives an empty list and an unusable item is left out, so
 * neither fails the whole response.
 */
#include "services/player_entry.h"

// Fills the fields without checking them; parsePlayers decides whether the entry is kept.
PlayerEntry PlayerEntry::fromJson(const Json& object)
{
    PlayerEntry p;
    p.id = json::text(object, {"id"});
    p.teamId = json::text(object, {"team_id"});
    p.firstName = json::text(object, {"first_name"});
    p.lastName = json::text(object, {"last_name"});
    p.gender = json::text(object, {"gender"});
    p.category = json::text(object, {"category"});
    p.birthDate = json::text(object, {"birth_date"});
    p.imageUrl = json::text(object, {"image_url"});
    p.linkedFirebaseUid = json::text(object, {"linked_firebase_uid"});
    p.linkedUserId = json::text(object, {"linked_user_id"});
    p.address = json::text(object, {"address"});
    p.postalCode = json::text(object, {"postal_code"});
    p.city = json::text(object, {"city"});
    p.phone = json::text(object, {"phone"});
    p.email = json::text(object, {"email"});
    p.licenseNumber = json::text(object, {"license_number"});
    p.paymentAmount = json::text(object, {"payment_amount"});
    p.paymentMethod = json::text(object, {"payment_method"});
    p.paymentSeason = json::text(object, {"payment_season"});
    p.medicalCertificateUrl = json::text(object, {"medical_certificate_url"});
    // The one field that is looked up with two keys.
    p.medicalCertificateDate = json::text(object, {"medical_certificate_date", "medical_certificate_name"});
    return p;
}

QList<PlayerEntry> PlayersResponse::parsePlayers(const Json* list)
{
    QList<PlayerEntry> players;
    // Null is accepted, so the result of json::find can be passed straight in.
    if (list == nullptr || !list->is_array()) {
        return players;
    }
    players.reserve(static_cast<qsizetype>(list->size()));
    for (const auto& item : *list) {
        if (!item.is_object()) {
            continue;
        }
        PlayerEntry player = PlayerEntry::fromJson(item);
        // Both names are required: of three items, one with an empty last name, two come back in
        // their original order.
        if (player.firstName.isEmpty() || player.lastName.isEmpty()) {
            continue;
        }
        players.push_back(std::move(player));
    }
    return players;
}

PlayersResponse PlayersResponse::fromJson(const Json& body)
{
    PlayersResponse response;
    if (body.is_object()) {
        response.players = parsePlayers(json::find(body, "players"));
    }
    return response;
}

PlayersResponse PlayersResponse::fromJsonText(const QByteArray& utf8)
{
    return fromJson(json::parse(utf8));
}
