#include "services/api/player_entry.h"

#include "services/api/list_text_read.h"
#include "services/net/app_error.h"

#include <array>

namespace {

// The values that many players of one list have in common (team, gender, category, city, postal
// code, payment, season, dates): one text each per list rather than one copy per player (some
// 40,000 texts for a club of 5,000 players).
void shareRepeated(json::SharedTexts& shared, PlayerEntry& p)
{
    shared.share({&p.teamId, &p.gender, &p.category, &p.birthDate, &p.postalCode, &p.city, &p.paymentAmount,
                  &p.paymentMethod, &p.paymentSeason, &p.medicalCertificateDate});
}

} // namespace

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
    p.medicalCertificateDate = json::text(object, {"medical_certificate_date", "medical_certificate_name"});
    return p;
}

QList<PlayerEntry> PlayersResponse::parsePlayers(const Json* list)
{
    QList<PlayerEntry> players;
    if (list == nullptr || !list->is_array()) {
        return players;
    }
    players.reserve(static_cast<qsizetype>(list->size()));
    json::SharedTexts shared;
    for (const auto& item : *list) {
        if (!item.is_object()) {
            continue;
        }
        PlayerEntry player = PlayerEntry::fromJson(item);
        if (player.firstName.isEmpty() || player.lastName.isEmpty()) {
            continue;
        }
        shareRepeated(shared, player);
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

#ifdef ZELK_HAVE_SIMDJSON
namespace {

enum Field : int {
    Id,
    TeamId,
    FirstName,
    LastName,
    Gender,
    Category,
    BirthDate,
    ImageUrl,
    LinkedFirebaseUid,
    LinkedUserId,
    Address,
    PostalCode,
    City,
    Phone,
    Email,
    LicenseNumber,
    PaymentAmount,
    PaymentMethod,
    PaymentSeason,
    MedicalCertificateUrl,
    MedicalCertificateDate,
    MedicalCertificateName,
    FieldCount
};

constexpr std::array<std::string_view, FieldCount> kKeys{"id",
                                                         "team_id",
                                                         "first_name",
                                                         "last_name",
                                                         "gender",
                                                         "category",
                                                         "birth_date",
                                                         "image_url",
                                                         "linked_firebase_uid",
                                                         "linked_user_id",
                                                         "address",
                                                         "postal_code",
                                                         "city",
                                                         "phone",
                                                         "email",
                                                         "license_number",
                                                         "payment_amount",
                                                         "payment_method",
                                                         "payment_season",
                                                         "medical_certificate_url",
                                                         "medical_certificate_date",
                                                         "medical_certificate_name"};

// One record of the list; nothing for an item that is not an object or has no first or last name.
// The values that many players have in common come from `repeated`.
std::optional<PlayerEntry> readPlayer(simdjson::dom::element item, json::simd::RepeatedTexts& repeated)
{
    const auto values = json::simd::valuesOf(item, kKeys);
    if (!values) {
        return std::nullopt;
    }
    const auto own = [&values](Field f) {
        const auto& value = (*values)[f];
        return value ? json::simd::textForm(*value) : std::nullopt;
    };
    const auto common = [&values, &repeated](Field f) {
        const auto& value = (*values)[f];
        return value ? repeated.textForm(*value) : std::nullopt;
    };
    PlayerEntry p;
    p.firstName = own(FirstName).value_or(QString());
    p.lastName = own(LastName).value_or(QString());
    if (p.firstName.isEmpty() || p.lastName.isEmpty()) {
        return std::nullopt;
    }
    p.id = own(Id).value_or(QString());
    p.teamId = common(TeamId).value_or(QString());
    p.gender = common(Gender).value_or(QString());
    p.category = common(Category).value_or(QString());
    p.birthDate = common(BirthDate).value_or(QString());
    p.imageUrl = own(ImageUrl).value_or(QString());
    p.linkedFirebaseUid = own(LinkedFirebaseUid).value_or(QString());
    p.linkedUserId = own(LinkedUserId).value_or(QString());
    p.address = own(Address).value_or(QString());
    p.postalCode = common(PostalCode).value_or(QString());
    p.city = common(City).value_or(QString());
    p.phone = own(Phone).value_or(QString());
    p.email = own(Email).value_or(QString());
    p.licenseNumber = own(LicenseNumber).value_or(QString());
    p.paymentAmount = common(PaymentAmount).value_or(QString());
    p.paymentMethod = common(PaymentMethod).value_or(QString());
    p.paymentSeason = common(PaymentSeason).value_or(QString());
    p.medicalCertificateUrl = own(MedicalCertificateUrl).value_or(QString());
    // The certificate's name stands in for a date that is missing or null.
    std::optional<QString> certificateDate = common(MedicalCertificateDate);
    p.medicalCertificateDate =
        certificateDate ? std::move(*certificateDate) : common(MedicalCertificateName).value_or(QString());
    return p;
}

QList<PlayerEntry> readSlice(const simdjson::dom::element* first, const simdjson::dom::element* last)
{
    QList<PlayerEntry> players;
    in_slices::reserveResident(players, last - first);
    json::simd::RepeatedTexts repeated;
    for (; first != last; ++first) {
        if (auto player = readPlayer(*first, repeated)) {
            players.push_back(std::move(*player));
        }
    }
    return players;
}

} // namespace

PlayersResponse PlayersResponse::fromJsonText(const QByteArray& utf8)
{
    const json::simd::Document document(utf8);
    if (!document.ok()) {
        // Numbers beyond 64 bits and the like: the tree reader knows them; it also reports text
        // that is not JSON with its own format error.
        return fromJson(json::parse(utf8));
    }
    // The values many players have in common are one text per slice: sharing them again over the
    // joined list would save a few kilobytes for a pass of some milliseconds over every player, at
    // the end of the read, when the list is awaited.
    PlayersResponse response;
    response.players = in_slices::joinedSlices<PlayerEntry>(document.listUnder("players"), readSlice);
    return response;
}
#else
PlayersResponse PlayersResponse::fromJsonText(const QByteArray& utf8)
{
    return fromJson(json::parse(utf8));
}
#endif
