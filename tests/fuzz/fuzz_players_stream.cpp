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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const auto tree = read([&bytes] { return PlayersResponse::fromJson(json::parse(bytes)); });
    const auto stream = read([&bytes] { return PlayersResponse::fromJsonText(bytes); });
    if (tree.has_value() != stream.has_value() || (tree && tree->players != stream->players)) {
        std::abort(); // the two readers disagree
    }
    return 0;
}
