// The update manifest over any body: an update, nothing, or a FormatError.

#include "fuzz_input.h"
#include "services/app_update_service.h"
#include "services/net/app_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString body = QString::fromUtf8(fuzzBytes(data, size)).trimmed();
    if (body.isEmpty()) {
        return 0;
    }
    try {
        (void)detail::readManifest(QStringLiteral("https://club.example.org/updates/manifest.json"),
                                   QStringLiteral("1.0.2"), body);
    } catch (const FormatError&) {
    }
    (void)detail::parseVersion(body);
    return 0;
}
