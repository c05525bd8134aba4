#include "services/api/player_entry.h"

#include "services/net/app_error.h"

#include <QSet>

#ifdef ZELK_HAVE_SIMDJSON
#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <simdjson.h>
#include <thread>
#include <vector>
#endif

namespace {

// The values that many players of one list have in common (team, gender, category, city, postal
// code, payment, season, dates): one text each per list, shared by every player that has it,
// rather than one copy per player (some 40,000 texts for a club of 5,000 players).
class SharedTexts {
public:
    void share(QString& text)
    {
        if (const auto it = m_texts.constFind(text); it != m_texts.cend()) {
            text = *it;
        } else {
            m_texts.insert(text);
        }
    }

    void shareRepeated(PlayerEntry& p)
    {
        for (QString* text : {&p.teamId, &p.gender, &p.category, &p.birthDate, &p.postalCode, &p.city,
                              &p.paymentAmount, &p.paymentMethod, &p.paymentSeason, &p.medicalCertificateDate}) {
            share(*text);
        }
    }

private:
    QSet<QString> m_texts;
};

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
    SharedTexts shared;
    for (const auto& item : *list) {
        if (!item.is_object()) {
            continue;
        }
        PlayerEntry player = PlayerEntry::fromJson(item);
        if (player.firstName.isEmpty() || player.lastName.isEmpty()) {
            continue;
        }
        shared.shareRepeated(player);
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

int fieldOf(std::string_view key)
{
    for (int i = 0; i < FieldCount; ++i) {
        if (kKeys[static_cast<size_t>(i)] == key) {
            return i;
        }
    }
    return -1;
}

// The text form of one value under the same rules as json::textForm; nothing for null.
std::optional<QString> textForm(simdjson::dom::element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::STRING: {
        const std::string_view text = value.get_string().value_unsafe();
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case simdjson::dom::element_type::INT64:
        return QString::number(value.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        return QString::number(value.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
        return json::formatDouble(value.get_double().value_unsafe());
    case simdjson::dom::element_type::BOOL:
        return value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    case simdjson::dom::element_type::NULL_VALUE:
        return std::nullopt;
    default:
        // A nested object or list: its compact JSON text, as the tree reader gives it.
        return json::textForm(json::parse(simdjson::minify(value)));
    }
}

// One record of the list; nothing for an item that is not an object or has no first or last name.
std::optional<PlayerEntry> readPlayer(simdjson::dom::element item)
{
    simdjson::dom::object object;
    if (item.get_object().get(object) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    std::array<std::optional<QString>, FieldCount> fields;
    for (const auto field : object) {
        const int index = fieldOf(field.key);
        if (index >= 0) {
            fields[static_cast<size_t>(index)] = textForm(field.value);
        }
    }
    const auto take = [&fields](Field f) { return fields[f] ? std::move(*fields[f]) : QString(); };
    PlayerEntry p;
    p.firstName = take(FirstName);
    p.lastName = take(LastName);
    if (p.firstName.isEmpty() || p.lastName.isEmpty()) {
        return std::nullopt;
    }
    p.id = take(Id);
    p.teamId = take(TeamId);
    p.gender = take(Gender);
    p.category = take(Category);
    p.birthDate = take(BirthDate);
    p.imageUrl = take(ImageUrl);
    p.linkedFirebaseUid = take(LinkedFirebaseUid);
    p.linkedUserId = take(LinkedUserId);
    p.address = take(Address);
    p.postalCode = take(PostalCode);
    p.city = take(City);
    p.phone = take(Phone);
    p.email = take(Email);
    p.licenseNumber = take(LicenseNumber);
    p.paymentAmount = take(PaymentAmount);
    p.paymentMethod = take(PaymentMethod);
    p.paymentSeason = take(PaymentSeason);
    p.medicalCertificateUrl = take(MedicalCertificateUrl);
    p.medicalCertificateDate =
        fields[MedicalCertificateDate] ? take(MedicalCertificateDate) : take(MedicalCertificateName);
    return p;
}

QList<PlayerEntry> readSlice(const simdjson::dom::element* first, const simdjson::dom::element* last)
{
    QList<PlayerEntry> players;
    players.reserve(last - first);
    for (; first != last; ++first) {
        if (auto player = readPlayer(*first)) {
            players.push_back(std::move(*player));
        }
    }
    return players;
}

// From this many records on, a list is read in slices side by side (the parsed document is only
// read, so the slices share it), then joined in order.
constexpr size_t kSlicedFrom = 2000;
constexpr unsigned kMaxSlices = 4;

QList<PlayerEntry> readPlayers(const std::vector<simdjson::dom::element>& items)
{
    const unsigned slices =
        items.size() < kSlicedFrom ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, kMaxSlices);
    if (slices == 1) {
        return readSlice(items.data(), items.data() + items.size());
    }
    std::vector<QList<PlayerEntry>> parts(slices);
    std::vector<std::exception_ptr> errors(slices);
    const size_t step = (items.size() + slices - 1) / slices;
    const auto read = [&](unsigned slice) {
        const size_t from = std::min(items.size(), slice * step);
        const size_t to = std::min(items.size(), from + step);
        try {
            parts[slice] = readSlice(items.data() + from, items.data() + to);
        } catch (...) {
            errors[slice] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(slices - 1);
    for (unsigned slice = 1; slice < slices; ++slice) {
        helpers.emplace_back(read, slice);
    }
    read(0);
    for (auto& helper : helpers) {
        helper.join();
    }
    for (const auto& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    QList<PlayerEntry> players = std::move(parts[0]);
    players.reserve(static_cast<qsizetype>(items.size()));
    for (unsigned slice = 1; slice < slices; ++slice) {
        for (auto& player : parts[slice]) {
            players.push_back(std::move(player));
        }
    }
    return players;
}

} // namespace

PlayersResponse PlayersResponse::fromJsonText(const QByteArray& utf8)
{
    // No deeper than the tree reader goes: what this reader takes, the tree reader takes too.
    // On failure a parser allocates on first use and every document goes to the tree reader.
    const auto makeParser = [] {
        simdjson::dom::parser p;
        [[maybe_unused]] const auto allocated = p.allocate(simdjson::SIMDJSON_PADDING, json::kMaxDepth);
        return p;
    };
    // A parser's buffers grow to about twelve bytes per byte of the largest text it has read (some
    // 35 MB for a club of 5,000 players). Small lists share one parser per thread; a large one gets
    // a parser of its own, freed with it, rather than one that would hold those buffers for the
    // rest of the session (the price: some milliseconds of fresh pages per large read).
    constexpr qsizetype kSharedParserMaxBytes = 256 * 1024;
    thread_local simdjson::dom::parser sharedParser = makeParser();
    std::optional<simdjson::dom::parser> ownParser;
    if (utf8.size() > kSharedParserMaxBytes) {
        ownParser.emplace(makeParser());
    }
    simdjson::dom::parser& parser = ownParser ? *ownParser : sharedParser;
    simdjson::dom::element document;
    const auto error = parser.parse(utf8.constData(), static_cast<size_t>(utf8.size()), true).get(document);
    if (error != simdjson::SUCCESS) {
        // Numbers beyond 64 bits and the like: the tree reader knows them; it also reports text
        // that is not JSON with its own format error.
        return fromJson(json::parse(utf8));
    }
    PlayersResponse response;
    simdjson::dom::object root;
    simdjson::dom::array list;
    if (document.get_object().get(root) != simdjson::SUCCESS ||
        root["players"].get_array().get(list) != simdjson::SUCCESS) {
        return response;
    }
    std::vector<simdjson::dom::element> items;
    items.reserve(list.size());
    for (simdjson::dom::element item : list) {
        items.push_back(item);
    }
    response.players = readPlayers(items);
    // Shared over the whole list once its slices are joined.
    SharedTexts shared;
    for (PlayerEntry& player : response.players) {
        shared.shareRepeated(player);
    }
    return response;
}
#else
PlayersResponse PlayersResponse::fromJsonText(const QByteArray& utf8)
{
    return fromJson(json::parse(utf8));
}
#endif
