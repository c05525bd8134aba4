/*
 * Loads and saves the home-slide rows, and keeps several settings in the same list. The typed
 * calls are thin layers over one load and one save: a read fetches all rows and lets the settings
 * type pick its own, a write turns the setting into a row. Nothing is cached, so each settings
 * read costs a full request.
 */
#include "services/net/api_request.h"
#include "services/api/api_service.h"

using api::FailureShape;

// The home-slides store: team slides and the hidden settings rows. Each setting is written as a
// one-row list (the backend keeps the rows the list does not hold) and read by scanning all rows.

QCoro::Task<HomeSlidesResponse> ApiService::getHomeSlides()
{
    const HttpResponse response = co_await api::send("GET", QStringLiteral("/home-slides"));
    api::ensureOk(response, FailureShape::CodeOnly);
    const auto body = api::bodyJson(response);
    co_return body ? HomeSlidesResponse::fromJson(*body) : HomeSlidesResponse{};
}

QCoro::Task<void> ApiService::saveHomeSlides(QList<HomeSlideEntry> slides)
{
    // An explicit array, so an empty list is sent as [] and not as null.
    Json rows = Json::array();
    for (const auto& slide : slides) {
        rows.push_back(slide.toJson());
    }
    Json body = Json::object();
    body["slides"] = std::move(rows);
    const HttpResponse response = co_await api::send("POST", QStringLiteral("/home-slides"), std::move(body));
    api::ensureOk(response, FailureShape::CodeAndBody);
}

QCoro::Task<DesktopAppUpdateSettings> ApiService::getDesktopAppUpdateSettings()
{
    const HomeSlidesResponse rows = co_await getHomeSlides();
    co_return DesktopAppUpdateSettings::fromSlides(rows.slides);
}

QCoro::Task<void> ApiService::saveDesktopAppUpdateSettings(QString manifestUrl)
{
    // The address is trimmed but not checked: a blank one is still written as a row with an empty
    // value.
    const DesktopAppUpdateSettings settings{manifestUrl.trimmed()};
    QList<HomeSlideEntry> rows;
    rows.append(settings.toHomeSlideEntry());
    co_await saveHomeSlides(std::move(rows));
}

QCoro::Task<HomeResultSwitchSettings> ApiService::getHomeResultSwitchSettings()
{
    const HomeSlidesResponse rows = co_await getHomeSlides();
    co_return HomeResultSwitchSettings::fromSlides(rows.slides);
}

QCoro::Task<void> ApiService::saveHomeResultSwitchSettings(HomeResultSwitchSettings settings)
{
    QList<HomeSlideEntry> rows;
    rows.append(settings.toHomeSlideEntry());
    co_await saveHomeSlides(std::move(rows));
}

// Writes one live result as a single row. The status check in saveHomeSlides decides the outcome,
// so a refused save reaches the caller as an exception.
QCoro::Task<void> ApiService::saveHomeLiveResult(HomeLiveResultEntry entry)
{
    QList<HomeSlideEntry> rows;
    rows.append(entry.toHomeSlideEntry());
    co_await saveHomeSlides(std::move(rows));
}
