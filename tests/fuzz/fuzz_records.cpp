// Every record reader of the club API over any document: a result or a FormatError, nothing else.
// The first byte chooses the reader; the rest is the answer's body.

#include "fuzz_input.h"
#include "services/api/api_service.h"
#include "services/net/app_error.h"

namespace {

void readAs(uint8_t reader, const Json& body)
{
    switch (reader % 18) {
    case 0: (void)UsersResponse::fromJson(body); break;
    case 1: (void)PlayersResponse::fromJson(body); break;
    case 2: (void)EventsResponse::fromJson(body); break;
    case 3: (void)CustomTeamsResponse::fromJson(body); break;
    case 4: (void)CustomCategoriesResponse::fromJson(body); break;
    case 5: (void)AttendanceResponse::fromJson(body); break;
    case 6: (void)ConvocationDetails::fromJson(body); break;
    case 7: (void)MatchStatsResponse::fromJson(body); break;
    case 8: (void)MatchFlag::fromJson(body); break;
    case 9: (void)CoachTacticsBoard::fromJson(body); break;
    case 10: (void)SupportMessageEntry::fromJson(body); break;
    case 11: (void)AccessRequestEntry::fromJson(body); break;
    case 12: {
        const HomeSlidesResponse slides = HomeSlidesResponse::fromJson(body);
        (void)DesktopAppUpdateSettings::fromSlides(slides.slides);
        (void)HomeResultSwitchSettings::fromSlides(slides.slides);
        (void)HomeLiveResultEntry::fromSlides(slides.slides);
        (void)AccountingSettingsResponse::fromSlides(slides.slides);
        break;
    }
    case 13: (void)ClubBrandingResponse::fromMap(body); break;
    case 14: (void)SponsorsResponse::fromJson(body); break;
    case 15: (void)PushSendResult::fromJson(body); break;
    case 16: (void)AccountingTransactionEntry::fromMap(body); break;
    default: (void)AccountingSettingsResponse::fromMap(body); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    try {
        readAs(data[0], json::parse(fuzzBytes(data + 1, size - 1)));
    } catch (const FormatError&) {
        // Not JSON, or nested too deep: the operation fails with this, as it should.
    }
    return 0;
}
