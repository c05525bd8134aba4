/*
 * Converts between the rows of the home-slides store and typed values.
 * HomeSlidesResponse::fromJson reads the rows, and the fromSlides methods then search them for
 * reserved rows and decode the payload held in sponsorImageUrl. In the other direction, the
 * toHomeSlideEntry methods build such a row through hiddenRow, and HomeSlideEntry::toJson gives
 * its written form. Update settings and live results carry JSON as payload, the result switch a
 * short "key=value" text. The match clock is not stored as it ticks: it is worked out on demand
 * from the stored seconds and a snapshot time.
 */
#include "services/api/home_slide_entry.h"

#include "services/net/app_error.h"
#include "core/clock.h"
#include "core/date_read.h"

#include <algorithm>
#include <limits>

namespace {

// A value outside the range of int becomes 0, not the nearest limit: 3000000000 gives 0.
int toInt(qint64 value)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(value);
}

// Goes through the text form, so 3 and "3" both give 3, while 3.0 (text "3.0") and a missing key
// give 0.
int wholeNumber(const Json& object, std::string_view key)
{
    return toInt(json::count(object, key));
}

// JSON true, the text "1", or a text equal to "true" in any letter case.
bool trueish(const Json& object, std::string_view key)
{
    const Json* value = json::find(object, key);
    if (value == nullptr) {
        return false;
    }
    // The number 1 passes through flag() too. The text is not trimmed, so " true" is false.
    return json::flag(*value) || json::textForm(*value).toLower() == QLatin1String("true");
}

// Integer parse of `value`; missing or not a number gives `fallback`, else clamped to [low, high].
int boundedInt(const std::optional<QString>& value, int low, int high, int fallback)
{
    if (!value) {
        return fallback;
    }
    bool ok = false;
    const qint64 parsed = value->toLongLong(&ok);
    if (!ok) {
        return fallback;
    }
    // Clamped while still 64 bits wide, so the cast cannot wrap: 5000000000 for a minute gives 59.
    return static_cast<int>(std::clamp<qint64>(parsed, low, high));
}

// The payload travels in the image address field. Both flags are false, so the row is marked as
// not visible and its payload is not marked as an asset.
HomeSlideEntry hiddenRow(const QString& label, int order, const QString& tag, const QString& payload)
{
    return HomeSlideEntry(label, false, order, tag, payload, false);
}

} // namespace

// ---- HomeSlideEntry ----

HomeSlideEntry::HomeSlideEntry(QString teamLabel_, bool isVisible_, int displayOrder_, QString sponsorLabel_,
                               QString sponsorImageUrl_, bool sponsorIsAsset_)
    : teamLabel(std::move(teamLabel_))
    , isVisible(isVisible_)
    , displayOrder(displayOrder_)
    , sponsorLabel(std::move(sponsorLabel_))
    , sponsorImageUrl(std::move(sponsorImageUrl_))
    , sponsorIsAsset(sponsorIsAsset_)
{}

HomeSlideEntry HomeSlideEntry::fromMap(const Json& object)
{
    HomeSlideEntry entry;
    entry.teamLabel = json::text(object, "team_label", QString());
    // Unlike trueish(), this reads the string "true" as false; the booleans written by toJson()
    // read back unchanged.
    entry.isVisible = json::flag(object, "is_visible");
    entry.displayOrder = wholeNumber(object, "display_order");
    entry.sponsorLabel = json::text(object, "sponsor_label", QString());
    entry.sponsorImageUrl = json::text(object, "sponsor_image_url", QString());
    entry.sponsorIsAsset = json::flag(object, "sponsor_is_asset");
    return entry;
}

Json HomeSlideEntry::toJson() const
{
    Json row = Json::object();
    row["team_label"] = json::str(teamLabel);
    row["is_visible"] = isVisible;
    row["display_order"] = displayOrder;
    row["sponsor_label"] = json::str(sponsorLabel);
    row["sponsor_image_url"] = json::str(sponsorImageUrl);
    row["sponsor_is_asset"] = sponsorIsAsset;
    return row;
}

HomeSlidesResponse HomeSlidesResponse::fromJson(const Json& body)
{
    HomeSlidesResponse response;
    const Json* list = json::find(body, "slides");
    if (list == nullptr || !list->is_array()) {
        return response;
    }
    for (const auto& item : *list) {
        // One wrong item, null included, rejects the whole response; rows read before it are lost
        // with the exception.
        if (!item.is_object()) {
            throw FormatError(QStringLiteral("Home slide row is not an object: ") + json::textForm(item));
        }
        response.slides.append(HomeSlideEntry::fromMap(item));
    }
    return response;
}

// ---- DesktopAppUpdateSettings ----

Json DesktopAppUpdateSettings::toJson() const
{
    return Json{{"manifest_url", manifestUrl.toStdString()}};
}

DesktopAppUpdateSettings DesktopAppUpdateSettings::fromMap(const Json& object)
{
    return DesktopAppUpdateSettings{json::text(object, "manifest_url", QString()).trimmed()};
}

DesktopAppUpdateSettings DesktopAppUpdateSettings::fromSlides(const QList<HomeSlideEntry>& slides)
{
    for (const auto& slide : slides) {
        // Either mark is enough: a row is passed over only when both its label and its tag differ.
        if (slide.teamLabel != kTeamLabel && slide.sponsorLabel != kTag) {
            continue;
        }
        const auto decoded = detail::tryParseJson(slide.sponsorImageUrl);
        if (!decoded) {
            return DesktopAppUpdateSettings{slide.sponsorImageUrl.trimmed()}; // a plain address
        }
        if (decoded->is_object()) {
            // The search ends here even when the object has no "manifest_url"; the address is then
            // empty and later rows are not tried.
            return fromMap(*decoded);
        }
    }
    return {};
}

HomeSlideEntry DesktopAppUpdateSettings::toHomeSlideEntry() const
{
    // The payload is the JSON object form, which fromSlides() reads back through fromMap().
    return hiddenRow(kTeamLabel, kDisplayOrder, kTag, QString::fromUtf8(json::dump(toJson())));
}

// ---- HomeResultSwitchSettings ----

QString HomeResultSwitchSettings::toStoredValue() const
{
    return QStringLiteral("weekday=%1;hour=%2;minute=%3").arg(weekday).arg(hour).arg(minute);
}

// Parts may come in any order, unknown keys are ignored and the last of a repeated key wins.
// "weekday=9;hour=8" gives weekday 7 (clamped), hour 8 and minute 59 (missing).
HomeResultSwitchSettings HomeResultSwitchSettings::fromStoredValue(const QString& text)
{
    std::optional<QString> weekdayText;
    std::optional<QString> hourText;
    std::optional<QString> minuteText;
    for (const QString& part : text.split(u';')) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq <= 0) {
            continue; // no "=", or nothing before it
        }
        // Cut at the first "=" only: "hour=8=9" has the value "8=9", which is no integer, so the
        // hour falls back to 23.
        const QString key = part.left(eq).trimmed();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("weekday")) {
            weekdayText = value;
        } else if (key == QLatin1String("hour")) {
            hourText = value;
        } else if (key == QLatin1String("minute")) {
            minuteText = value;
        }
    }
    HomeResultSwitchSettings settings;
    // The fallbacks equal the member defaults in the class, so an empty text and a list without a
    // settings row give the same moment. Change both together.
    settings.weekday = boundedInt(weekdayText, 1, 7, 1);
    settings.hour = boundedInt(hourText, 0, 23, 23);
    settings.minute = boundedInt(minuteText, 0, 59, 59);
    return settings;
}

HomeResultSwitchSettings HomeResultSwitchSettings::fromSlides(const QList<HomeSlideEntry>& slides)
{
    for (const auto& slide : slides) {
        // Rows are recognised by label alone here, and the first match decides.
        if (isSettingsEntry(slide)) {
            return fromStoredValue(slide.sponsorImageUrl);
        }
    }
    return {};
}

bool HomeResultSwitchSettings::isSettingsEntry(const HomeSlideEntry& slide)
{
    return slide.teamLabel == kTeamLabel;
}

HomeResultSwitchSettings HomeResultSwitchSettings::copyWith(std::optional<int> weekday_,
                                                            std::optional<int> hour_,
                                                            std::optional<int> minute_) const
{
    // An argument left out keeps the current value. Given values are taken as they are; the ranges
    // are applied in fromStoredValue().
    HomeResultSwitchSettings copy = *this;
    copy.weekday = weekday_.value_or(weekday);
    copy.hour = hour_.value_or(hour);
    copy.minute = minute_.value_or(minute);
    return copy;
}

Json HomeResultSwitchSettings::toJson() const
{
    return Json{{"weekday", weekday}, {"hour", hour}, {"minute", minute}};
}

HomeSlideEntry HomeResultSwitchSettings::toHomeSlideEntry() const
{
    return hiddenRow(kTeamLabel, kDisplayOrder, kTag, toStoredValue());
}

// ---- HomeLiveResultEntry ----

HomeLiveResultEntry HomeLiveResultEntry::fromMap(const Json& object)
{
    HomeLiveResultEntry entry;
    entry.teamLabel = json::text(object, "team_label", QString());
    entry.teamId = json::text(object, "team_id", QString());
    entry.matchId = json::text(object, "match_id", QString());
    // The fallback names stand in for a missing or null key only; a name sent as "" stays empty.
    entry.clubName = json::text(object, "club_name", QStringLiteral("ZELK"));
    entry.opponentName = json::text(object, "opponent_name", QStringLiteral("Adversaire"));
    entry.clubScore = wholeNumber(object, "club_score");
    entry.opponentScore = wholeNumber(object, "opponent_score");
    entry.clubIsHome = trueish(object, "club_is_home");
    entry.matchDateIso = json::text(object, "match_date_iso", QString());
    entry.elapsedSeconds = wholeNumber(object, "elapsed_seconds");
    entry.clockRunning = trueish(object, "clock_running");
    entry.clockSnapshotIso = json::text(object, "clock_snapshot_iso", QString());
    if (const Json* events = json::find(object, "events"); events != nullptr && events->is_array()) {
        for (const auto& event : *events) {
            if (event.is_object()) {
                entry.events.append(event);
            }
        }
    }
    // This overload keeps "absent" apart from "empty". The difference does not survive storage:
    // toJson() writes an absent logo as "", which reads back as a present, empty text.
    entry.opponentLogo = json::text(object, "opponent_logo");
    // Anything but an object leaves the default empty object in place, so `raw` is an object after
    // reading.
    if (const Json* raw = json::find(object, "raw"); raw != nullptr && raw->is_object()) {
        entry.raw = *raw;
    }
    return entry;
}

Json HomeLiveResultEntry::toJson() const
{
    Json out = Json::object();
    out["team_label"] = json::str(teamLabel);
    out["team_id"] = json::str(teamId);
    out["match_id"] = json::str(matchId);
    out["club_name"] = json::str(clubName);
    out["opponent_name"] = json::str(opponentName);
    out["club_score"] = clubScore;
    out["opponent_score"] = opponentScore;
    out["club_is_home"] = clubIsHome;
    out["match_date_iso"] = json::str(matchDateIso);
    out["elapsed_seconds"] = elapsedSeconds;
    out["clock_running"] = clockRunning;
    out["clock_snapshot_iso"] = json::str(clockSnapshotIso);
    Json list = Json::array();
    for (const auto& event : events) {
        list.push_back(event);
    }
    out["events"] = std::move(list);
    out["opponent_logo"] = json::str(opponentLogo.value_or(QString()));
    // The field is public and may have been given another kind of value; the written form holds an
    // object in any case.
    out["raw"] = raw.is_object() ? raw : Json::object();
    return out;
}

HomeSlideEntry HomeLiveResultEntry::toHomeSlideEntry() const
{
    // The label is built from the team id, so two entries of the same team get the same row label.
    return hiddenRow(storageTeamLabel(), kDisplayOrder, kTag, QString::fromUtf8(json::dump(toJson())));
}

QList<HomeLiveResultEntry> HomeLiveResultEntry::fromSlides(const QList<HomeSlideEntry>& slides)
{
    QList<HomeLiveResultEntry> out;
    for (const auto& slide : slides) {
        if (!slide.teamLabel.startsWith(kLabelPrefix) && slide.sponsorLabel != kTag) {
            continue;
        }
        const auto decoded = detail::tryParseJson(slide.sponsorImageUrl);
        // A marked row whose payload does not parse, or is no object, is dropped without an error.
        // The entry is filled from the payload alone, not from the row's label.
        if (decoded && decoded->is_object()) {
            out.append(fromMap(*decoded));
        }
    }
    return out;
}

// Adds the time since the snapshot to the stored seconds while the clock runs. With 600 stored and
// a snapshot 90.9 seconds old the result is 690. A stopped clock, or a snapshot that is empty or
// unreadable, gives the stored seconds.
int HomeLiveResultEntry::effectiveElapsedSeconds() const
{
    if (!clockRunning || clockSnapshotIso.isEmpty()) {
        return elapsedSeconds;
    }
    const auto snapshot = dates::readDateTime(clockSnapshotIso, dates::kStrictIso);
    if (!snapshot) {
        return elapsedSeconds;
    }
    const qint64 seconds = snapshot->msecsTo(Clock::now()) / 1000; // truncated
    // A snapshot later than the present, as when two devices' clocks disagree, must not turn the
    // match clock back.
    if (seconds <= 0) {
        return elapsedSeconds;
    }
    // Summed in 64 bits to avoid int overflow; a sum beyond int gives 0 through toInt().
    return toInt(static_cast<qint64>(elapsedSeconds) + seconds);
}

// ---- helpers ----

namespace detail {

QString localIsoDateTime(const QDateTime& time)
{
    // The text carries no offset, so it names the same moment only when read back as local time in
    // the same zone.
    return dates::toLocal(time).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<Json> tryParseJson(const QString& text)
{
    // The named byte array keeps the bytes alive while the view on them is parsed.
    const QByteArray utf8 = text.toUtf8();
    return json::tryParse(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

} // namespace detail
