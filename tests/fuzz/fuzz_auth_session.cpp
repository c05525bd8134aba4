// The stored session of the sign-in plug-in over any bytes of its secret store entry: a session
// or nothing, and a session that reads is written back to bytes that read as the same session.

#include "firebase_auth_store.h"
#include "fuzz_input.h"

#include <cstdlib>

namespace {

bool sameSession(const FirebaseStoredSession& a, const FirebaseStoredSession& b)
{
    return a.uid == b.uid && a.email == b.email && a.displayName == b.displayName &&
           a.refreshToken == b.refreshToken && a.expiresAtMs == b.expiresAtMs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto session = FirebaseAuthStore::decode(fuzzBytes(data, size));
    if (!session) {
        return 0;
    }
    if (session->uid.empty() || session->refreshToken.empty()) {
        std::abort(); // a session without a user or a token was taken
    }
    const auto again = FirebaseAuthStore::decode(FirebaseAuthStore::encode(*session));
    if (!again || !sameSession(*session, *again)) {
        std::abort();
    }
    return 0;
}
