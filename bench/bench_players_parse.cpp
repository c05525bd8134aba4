// Reading a large player list: our reader against the plain Qt way (QJsonDocument plus a
// conversion of each object), on the same generated 10,000-player body.

#include "services/api/player_entry.h"
#include "support/bench_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <random>

namespace {

QByteArray makeBody(int count)
{
    std::mt19937 random(42);
    const char* firstNames[] = {"Lina", "Hugo",  "Zoé",  "Léo",  "Inès",
                                "Noah", "Chloé", "Adam", "Jade", "Éloïse"};
    const char* lastNames[] = {"Martin", "Bernard", "Dubois", "Thomas",
                               "Robert", "Richard", "Petit",  "Durand"};
    Json players = Json::array();
    for (int i = 0; i < count; ++i) {
        Json p = Json::object();
        p["id"] = i + 1;
        p["team_id"] = std::to_string(1 + random() % 20);
        p["first_name"] = firstNames[random() % 10];
        p["last_name"] = lastNames[random() % 8];
        p["gender"] = random() % 2 ? "M" : "F";
        p["category"] = "U" + std::to_string(7 + random() % 12);
        p["birth_date"] = "20" + std::to_string(10 + random() % 10) + "-0" +
                          std::to_string(1 + random() % 9) + "-1" + std::to_string(random() % 10);
        p["image_url"] =
            "https://club.example.org/wp-content/uploads/2026/09/player-" + std::to_string(i) + "-photo.jpg";
        p["linked_firebase_uid"] = random() % 3 ? "" : "fGh3kLmN0pQrStUvWxYz" + std::to_string(i);
        p["linked_user_id"] = random() % 3 ? Json(nullptr) : Json(100 + i);
        p["address"] =
            std::to_string(1 + random() % 120) + " avenue de la République, Résidence des Tilleuls";
        p["postal_code"] = "75" + std::to_string(100 + random() % 900);
        p["city"] = "Valbrune-sur-Orsimont";
        p["phone"] = "06" + std::to_string(10000000 + random() % 89999999);
        p["email"] = "joueur." + std::to_string(i) + "@famille-exemple.fr";
        p["license_number"] = std::to_string(2500000000ULL + random() % 99999999);
        if (random() % 2) {
            p["payment_amount"] = 150.0;
        } else {
            p["payment_amount"] = 120;
        }
        p["payment_method"] = random() % 2 ? "CB" : "chèque";
        p["payment_season"] = "2026 - 2027";
        p["medical_certificate_url"] =
            "https://club.example.org/wp-content/uploads/certificats/certificat-medical-" +
            std::to_string(i) + ".pdf";
        p["medical_certificate_date"] = "2026-09-0" + std::to_string(1 + random() % 9);
        p["medical_certificate_name"] = "certificat-" + std::to_string(i) + ".pdf";
        players.push_back(std::move(p));
    }
    return json::dump(Json{{"players", players}});
}

const QByteArray& body()
{
    static const QByteArray text = makeBody(10000);
    return text;
}

QString qtText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

PlayersResponse readTheQtWay(const QByteArray& text)
{
    PlayersResponse response;
    const QJsonDocument document = QJsonDocument::fromJson(text);
    const QJsonArray list = document.object().value(QLatin1String("players")).toArray();
    response.players.reserve(list.size());
    for (const QJsonValue& item : list) {
        if (!item.isObject()) {
            continue;
        }
        const QJsonObject o = item.toObject();
        PlayerEntry p;
        p.id = qtText(o.value(QLatin1String("id")));
        p.teamId = qtText(o.value(QLatin1String("team_id")));
        p.firstName = qtText(o.value(QLatin1String("first_name")));
        p.lastName = qtText(o.value(QLatin1String("last_name")));
        if (p.firstName.isEmpty() || p.lastName.isEmpty()) {
            continue;
        }
        p.gender = qtText(o.value(QLatin1String("gender")));
        p.category = qtText(o.value(QLatin1String("category")));
        p.birthDate = qtText(o.value(QLatin1String("birth_date")));
        p.imageUrl = qtText(o.value(QLatin1String("image_url")));
        p.linkedFirebaseUid = qtText(o.value(QLatin1String("linked_firebase_uid")));
        p.linkedUserId = qtText(o.value(QLatin1String("linked_user_id")));
        p.address = qtText(o.value(QLatin1String("address")));
        p.postalCode = qtText(o.value(QLatin1String("postal_code")));
        p.city = qtText(o.value(QLatin1String("city")));
        p.phone = qtText(o.value(QLatin1String("phone")));
        p.email = qtText(o.value(QLatin1String("email")));
        p.licenseNumber = qtText(o.value(QLatin1String("license_number")));
        p.paymentAmount = qtText(o.value(QLatin1String("payment_amount")));
        p.paymentMethod = qtText(o.value(QLatin1String("payment_method")));
        p.paymentSeason = qtText(o.value(QLatin1String("payment_season")));
        p.medicalCertificateUrl = qtText(o.value(QLatin1String("medical_certificate_url")));
        p.medicalCertificateDate = qtText(o.value(QLatin1String("medical_certificate_date")));
        response.players.push_back(std::move(p));
    }
    return response;
}

void BM_PlayersOurReader(benchmark::State& state)
{
    const QByteArray& text = body();
    for (auto _ : state) {
        PlayersResponse response = PlayersResponse::fromJsonText(text);
        benchmark::DoNotOptimize(response.players.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
    state.counters["players"] = static_cast<double>(PlayersResponse::fromJsonText(text).players.size());
}

void BM_PlayersTreeReader(benchmark::State& state)
{
    const QByteArray& text = body();
    for (auto _ : state) {
        PlayersResponse response = PlayersResponse::fromJson(json::parse(text));
        benchmark::DoNotOptimize(response.players.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

void BM_PlayersQtWay(benchmark::State& state)
{
    const QByteArray& text = body();
    for (auto _ : state) {
        PlayersResponse response = readTheQtWay(text);
        benchmark::DoNotOptimize(response.players.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

} // namespace

BENCHMARK(BM_PlayersOurReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayersQtWay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayersTreeReader)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, BenchApplication::Core);
}
