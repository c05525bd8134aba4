// The sign-in plug-in's readers of the service's answers over any body and status: account
// lookup, sign-in, profile update, token refresh and error answers. Each gives a value or a client
// error; a value always names its user (and carries its tokens where the call needs them), and a
// token lifetime stays within a day.
// The first byte chooses the call and the status; the rest is the answer's body.

#include "firebase_auth_rest.h"
#include "fuzz_input.h"

#include <cstdlib>

namespace {

constexpr std::int64_t kNowMs = 1750000000000;
constexpr std::int64_t kDayMs = 24 * 3600 * 1000;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void checkError(const std::optional<FirebaseAuthError>& error)
{
    check(!error || (!error->code.empty() && !error->message.empty()));
}

void checkTokens(const FirebaseOutcome<FirebaseSignInResult>& outcome, bool needTokens)
{
    checkError(outcome.error);
    if (outcome.ok()) {
        check(!outcome.value.account.uid.empty());
        check(!needTokens || (!outcome.value.tokens.idToken.empty() && !outcome.value.tokens.refreshToken.empty()));
        check(outcome.value.tokens.expiresAtMs >= kNowMs && outcome.value.tokens.expiresAtMs <= kNowMs + kDayMs);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    static constexpr long kStatuses[] = {200, 200, 200, 200, 400, 401, 403, 429, 500, 503, 0};
    FirebaseAuthHttp::Result result;
    result.status = kStatuses[(data[0] >> 2) % (sizeof(kStatuses) / sizeof(kStatuses[0]))];
    result.transportOk = result.status != 0;
    result.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);

    const FirebaseAuthError error = FirebaseAuthRest::errorFor(result);
    check(!error.code.empty() && !error.message.empty());
    const FirebaseOutcome<FirebaseAuthRest::Json> answer = FirebaseAuthRest::readAnswer(result);
    checkError(answer.error);
    check(!answer.ok() || (result.status == 200 && answer.value.is_object()));
    switch (data[0] & 3) {
    case 0: {
        const auto account = FirebaseAuthRest::readLookup(answer);
        checkError(account.error);
        check(!account.ok() || !account.value.uid.empty());
        break;
    }
    case 1: checkTokens(FirebaseAuthRest::readSignIn(answer, kNowMs, true), true); break;
    case 2: checkTokens(FirebaseAuthRest::readSignIn(answer, kNowMs, false), false); break;
    default: checkTokens(FirebaseAuthRest::readRefresh(answer, kNowMs), true); break;
    }
    return 0;
}
