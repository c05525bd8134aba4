/*
 * Talks to the club-branding, sponsors and push endpoints, with no cache on either side. A call
 * builds its fields, sends them as JSON or, when an image goes along, as a multipart form, checks
 * the status and only then decodes the answer. Sponsor writes go through one shared reader that
 * insists on a JSON body, while the reads accept an empty body and return a default object.
 * Identifiers and image files are checked first, so bad input fails before anything is sent.
 */
#include "services/net/api_request.h"
#include "services/api/api_service.h"
#include "services/net/app_error.h"

using api::FailureShape;

namespace {

// The path of one sponsor. The identifier goes through api::segment because it becomes part of the
// URL path.
QString sponsorPath(const QString& id)
{
    // An empty identifier would leave "/sponsors/", which names no single sponsor, so an update or
    // a delete stops here before any request.
    if (id.isEmpty()) {
        throw MissingIdentifierError(QStringLiteral("sponsor id"));
    }
    return QStringLiteral("/sponsors/") + api::segment(id);
}

// The text parts of a multipart sponsor write. Form values are text, so the flag travels as "1" or
// "0", while the JSON form of the update sends a real boolean. The name is passed on untrimmed in
// both forms.
QList<QPair<QByteArray, QString>> sponsorFields(const QString& name, bool isMain)
{
    QList<QPair<QByteArray, QString>> fields;
    fields.append({"name", name});
    fields.append({"is_main", isMain ? QStringLiteral("1") : QStringLiteral("0")});
    return fields;
}

// The body of a 200 answer decoded as JSON, untrimmed: an empty or invalid body throws FormatError.
Json strictBodyJson(const HttpResponse& response)
{
    // Parsed directly and not through api::bodyJson, which gives no value for an empty body and
    // would let a write without an answer pass.
    return json::parse(decodeBody(response));
}

// Takes the request as a task, so the create and both forms of the update share one check and one
// decoding. The status is checked before the body is parsed: an error page that is not JSON is
// reported as a failed request and not as a format error.
QCoro::Task<SponsorEntry> readSponsorAnswer(QCoro::Task<HttpResponse> request)
{
    const HttpResponse response = co_await std::move(request);
    api::ensureOk(response, FailureShape::CodeOnly);
    co_return SponsorEntry::fromJson(strictBodyJson(response));
}

} // namespace

// ---- Club branding ----

QCoro::Task<ClubBrandingResponse> ApiService::getClubBranding()
{
    const HttpResponse response = co_await api::send("GET", QStringLiteral("/club-branding"));
    api::ensureOk(response, FailureShape::CodeThenBody);
    const auto body = api::bodyJson(response);
    if (body) {
        const Json* branding = json::find(*body, "branding");
        if (branding != nullptr && branding->is_object()) {
            co_return ClubBrandingResponse::fromMap(*branding);
        }
    }
    // Reached with an empty body and also with valid JSON that has no "branding" object; both give
    // the default branding.
    co_return ClubBrandingResponse{};
}

QCoro::Task<ClubBrandingResponse> ApiService::saveClubBranding(QString activeSeason, QString clubName,
                                                               QString contactEmail, QByteArray logoBytes,
                                                               QString updateManifestUrl)
{
    // The cleaned values serve twice: they are what is sent, and they are the result when the
    // answer holds no branding. A club name of only blanks becomes kDefaultClubName and a blank
    // season becomes kDefaultSeason, but a blank email or manifest address stays empty and is sent
    // that way.
    ClubBrandingResponse prepared;
    prepared.clubName =
        clubName.trimmed().isEmpty() ? ClubBrandingResponse::kDefaultClubName : clubName.trimmed();
    prepared.contactEmail = contactEmail.trimmed();
    prepared.activeSeason =
        activeSeason.trimmed().isEmpty() ? ClubBrandingResponse::kDefaultSeason : activeSeason.trimmed();
    prepared.updateManifestUrl = updateManifestUrl.trimmed();

    HttpResponse response;
    // Empty logo bytes mean that no logo is sent, so the request is plain JSON. Both branches must
    // carry the same four keys; a field added to one has to be added to the other.
    if (!logoBytes.isEmpty()) {
        QList<QPair<QByteArray, QString>> fields;
        fields.append({"club_name", prepared.clubName});
        fields.append({"contact_email", prepared.contactEmail});
        fields.append({"active_season", prepared.activeSeason});
        fields.append({"update_manifest_url", prepared.updateManifestUrl});
        api::UploadFile logo;
        logo.fileName = QStringLiteral("club-branding.png");
        logo.bytes = logoBytes;
        response = co_await api::sendMultipart("POST", QStringLiteral("/club-branding"), std::move(fields),
                                               std::move(logo));
    } else {
        Json body = Json::object();
        body["club_name"] = json::str(prepared.clubName);
        body["contact_email"] = json::str(prepared.contactEmail);
        body["active_season"] = json::str(prepared.activeSeason);
        body["update_manifest_url"] = json::str(prepared.updateManifestUrl);
        response = co_await api::send("POST", QStringLiteral("/club-branding"), std::move(body));
    }
    api::ensureOk(response, FailureShape::CodeThenBody);
    // Stricter than the read: an empty 200 answer throws here instead of counting as saved.
    const Json answer = strictBodyJson(response);
    const Json* branding = json::find(answer, "branding");
    if (branding != nullptr && branding->is_object()) {
        co_return ClubBrandingResponse::fromMap(*branding);
    }
    // Valid JSON without a "branding" object: the caller gets back the values that were sent,
    // which include nothing about the logo.
    co_return prepared;
}

// ---- Sponsors ----

QCoro::Task<SponsorsResponse> ApiService::getSponsors()
{
    const HttpResponse response = co_await api::send("GET", QStringLiteral("/sponsors"));
    api::ensureOk(response, FailureShape::CodeOnly);
    const auto body = api::bodyJson(response);
    co_return body ? SponsorsResponse::fromJson(*body) : SponsorsResponse{};
}

// An image is required here: the path is read even when it is empty, unlike in updateSponsor.
QCoro::Task<SponsorEntry> ApiService::createSponsor(QString imagePath, bool isMain, QString name)
{
    api::UploadFile image = api::readUploadFile(imagePath); // fails before any request
    QList<QPair<QByteArray, QString>> fields = sponsorFields(name, isMain);
    co_return co_await readSponsorAnswer(
        api::sendMultipart("POST", QStringLiteral("/sponsors"), std::move(fields), std::move(image)));
}

QCoro::Task<SponsorEntry> ApiService::updateSponsor(QString id, bool isMain, QString name, QString imagePath)
{
    const QString path = sponsorPath(id);
    // With an image path the update is a multipart form. Without one it is JSON that has no image
    // key at all, so the request says nothing about the image.
    if (!imagePath.isEmpty()) {
        api::UploadFile image = api::readUploadFile(imagePath);
        QList<QPair<QByteArray, QString>> fields = sponsorFields(name, isMain);
        co_return co_await readSponsorAnswer(
            api::sendMultipart("PUT", path, std::move(fields), std::move(image)));
    }
    Json body = Json::object();
    body["name"] = json::str(name);
    body["is_main"] = isMain;
    co_return co_await readSponsorAnswer(api::send("PUT", path, std::move(body)));
}

QCoro::Task<void> ApiService::deleteSponsor(QString id)
{
    const QString path = sponsorPath(id);
    const HttpResponse response = co_await api::send("DELETE", path);
    api::ensureOk(response, FailureShape::CodeOnly);
}

// ---- Push ----

QCoro::Task<PushSendResult> ApiService::sendPushNotification(QString body, QString role, QString title,
                                                             Json data)
{
    Json request = Json::object();
    request["role"] = json::str(role);
    request["title"] = json::str(title);
    request["body"] = json::str(body);
    // The key is left out for null, for an empty object and for anything that is not an object,
    // such as an array.
    if (data.is_object() && !data.empty()) {
        request["data"] = std::move(data);
    }
    const HttpResponse response =
        co_await api::send("POST", QStringLiteral("/push-send"), std::move(request));
    api::ensureOk(response, FailureShape::CodeThenBody);
    const auto answer = api::bodyJson(response);
    // An accepted push with an empty answer gives a default result, not an error.
    co_return answer ? PushSendResult::fromJson(*answer) : PushSendResult{};
}
