// The streaming players reader against the tree reader: the same players, or the same failure.

#include "fuzz_input.h"
#include "services/api/player_entry.h"
#include "services/net/app_error.h"

#include <cstdlib>
#include <optional>

namespace {

std::optional<PlayersResponse> read(const std::function<PlayersResponse()>& reader)
{
    try {
        return reader();
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

// Every field of the record, so that the two readers agree on all of them.
constexpr QString PlayerEntry::*kFields[] = {
    &PlayerEntry::id,           &PlayerEntry::teamId,         &PlayerEntry::firstName,
    &PlayerEntry::lastName,     &PlayerEntry::gender,         &PlayerEntry::category,
    &PlayerEntry::birthDate,    &PlayerEntry::imageUrl,       &PlayerEntry::linkedFirebaseUid,
    &PlayerEntry::linkedUserId, &PlayerEntry::address,        &PlayerEntry::postalCode,
    &PlayerEntry::city,         &PlayerEntry::phone,          &PlayerEntry::email,
    &PlayerEntry::licenseNumber, &PlayerEntry::paymentAmount, &PlayerEntry::paymentMethod,
    &PlayerEntry::paymentSeason, &PlayerEntry::medicalCertificateUrl, &PlayerEntry::medicalCertificateDate,
};
static_assert(sizeof(kFields) / sizeof(kFields[0]) == 21);
static_assert(sizeof(PlayerEntry) == 21 * sizeof(QString), "a field was added: compare it too");

bool samePlayers(const PlayersResponse& a, const PlayersResponse& b)
{
    if (a.players.size() != b.players.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.players.size(); ++i) {
        for (const auto field : kFields) {
            if (a.players[i].*field != b.players[i].*field) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const auto tree = read([&bytes] { return PlayersResponse::fromJson(json::parse(bytes)); });
    const auto stream = read([&bytes] { return PlayersResponse::fromJsonText(bytes); });
    if (tree.has_value() != stream.has_value() || (tree && !samePlayers(*tree, *stream))) {
        std::abort(); // the two readers disagree
    }
    return 0;
}
