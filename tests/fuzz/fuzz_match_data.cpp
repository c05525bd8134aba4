// The match-data readers over any document: lists of matches and ranking rows, and every value
// the screens read of a match.

#include "fuzz_input.h"
#include "services/match_data.h"
#include "services/net/app_error.h"

// The parse and the readers share one try block. A FormatError from any of them is an accepted
// result, while an exception of another type leaves the function and counts as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const Json document = json::parse(fuzzBytes(data, size));
        for (const Json& match : matchdata::extractScorencoMatches(document)) {
            (void)matchdata::parseScorencoDate(match);
            (void)matchdata::matchId(match);
            (void)matchdata::competitionText(match);
            (void)matchdata::venueText(match);
            (void)matchdata::opponentLogo(match);
            // Each side's own name is handed over as the name to look for, so the opponent search
            // runs with names that do occur in the match.
            for (const Json& team : matchdata::teams(match)) {
                (void)matchdata::teamName(team);
                (void)matchdata::opponentName(match, matchdata::teamName(team));
            }
            // Passed on unchecked, so a match without a home side reaches scoreValue as well.
            const auto home = matchdata::teamByRole(match, QStringLiteral("home"));
            (void)matchdata::scoreValue(home);
            (void)matchdata::opponentById(match, QStringLiteral("1"));
        }
        // The same document goes to both list readers, whatever its shape.
        const QList<Json> rows = matchdata::extractRankingRows(document);
        for (const Json& row : rows) {
            (void)matchdata::rowInt(row, {"rank", "points"});
        }
        (void)matchdata::findRankingRowById(rows, QStringLiteral("1"));
    } catch (const FormatError&) {
    }
    return 0;
}
