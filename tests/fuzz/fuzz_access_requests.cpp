// The access requests over any body: the screen's fuller records with the children a parent
// named (a list, or the JSON text of one inside a string), and the short form the desktop counts.
// Both read the same requests in the same order.

#include "fuzz_input.h"
#include "services/api/access_request_entry.h"
#include "services/api/access_request_record.h"
#include "services/net/app_error.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Json body;
    try {
        body = json::parse(fuzzBytes(data, size));
    } catch (const FormatError&) {
        return 0; // the read fails with this, as it should
    }
    const QList<access_api::AccessRequestEntry> requests = access_api::AccessRequestEntry::listFromJson(body);
    const QList<AccessRequestEntry> counted = AccessRequestEntry::listFromJson(body);
    if (requests.size() != counted.size()) {
        std::abort(); // the screen and the desktop frame would not see the same requests
    }
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const access_api::AccessRequestEntry& request = requests[i];
        if (request.id != counted[i].id || request.firebaseUid != counted[i].firebaseUid ||
            request.decidedByNameOrEmail().isEmpty()) {
            std::abort();
        }
        for (const access_api::AccessRequestChild& child : request.children) {
            (void)child.playerName.trimmed();
        }
    }
    if (body.is_object()) {
        (void)access_api::AccessRequestEntry::fromJson(body);
        (void)AccessRequestEntry::fromJson(body);
    }
    return 0;
}
