// The strict Base64 reader of the kept logo: what it accepts encodes back to the same text.

#include "fuzz_input.h"
#include "services/club_branding_service.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(fuzzBytes(data, size));
    const QByteArray decoded = detail::decodeBase64Strict(text);
    if (!decoded.isEmpty() && QString::fromLatin1(decoded.toBase64()) != text) {
        std::abort();
    }
    return 0;
}
