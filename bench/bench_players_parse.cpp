// Reading a large player list: our reader against the plain Qt way (QJsonDocument plus a
// conversion of each object), on the same generated 10,000-player body, in a warm loop; and the
// first read in a fresh process (BM_FirstRead), as after sign-in: every iteration starts this
// program again to read a body of 5,000 or 10,000 players once, with the program's heap settings,
// and reports that read's time. simdjson's on-demand reader building the same records is the
// baseline when the library is found. Goal: our first read at least 2.5 times faster than the
// plain Qt way and within 1.5 times simdjson on-demand.

#include "core/heap_release.h"
#include "services/api/player_entry.h"
#include "support/bench_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>
#include <cstring>
#include <random>
#include <string>
#ifdef ZELK_HAVE_SIMDJSON
#include <simdjson.h>
#endif

namespace {

// Compares ways of reading one generated player list into PlayersResponse records. The warm
// benchmarks read a shared 10,000-player body again and again in this process. BM_FirstRead
// instead writes its body to a temporary file and starts this same program once per read; the
// child times a single read and prints two figures, which the parent parses from its output. main
// has to recognise the child's arguments before it hands over to the benchmark library.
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
        // Months 01 to 09 and days 10 to 19, so each date exists, such as 2014-03-17.
        p["birth_date"] = "20" + std::to_string(10 + random() % 10) + "-0" +
                          std::to_string(1 + random() % 9) + "-1" + std::to_string(random() % 10);
        p["image_url"] =
            "https://club.example.org/wp-content/uploads/2026/09/player-" + std::to_string(i) + "-photo.jpg";
        p["linked_firebase_uid"] = random() % 3 ? "" : "fGh3kLmN0pQrStUvWxYz" + std::to_string(i);
        // Drawn apart from the uid above, so a player may have one link without the other; the
        // value is null or a number, never text.
        p["linked_user_id"] = random() % 3 ? Json(nullptr) : Json(100 + i);
        p["address"] =
            std::to_string(1 + random() % 120) + " avenue de la République, Résidence des Tilleuls";
        p["postal_code"] = "75" + std::to_string(100 + random() % 900);
        p["city"] = "Valbrune-sur-Orsimont";
        // The sum always has eight digits, which makes ten with the prefix.
        p["phone"] = "06" + std::to_string(10000000 + random() % 89999999);
        p["email"] = "joueur." + std::to_string(i) + "@famille-exemple.fr";
        // The ULL suffix makes the sum 64-bit: these numbers exceed the 32-bit signed range.
        p["license_number"] = std::to_string(2500000000ULL + random() % 99999999);
        // One amount is floating and the other an integer, so the readers meet both kinds of
        // number.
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

// Built at the first call and then shared by the three warm benchmarks. Each calls it before its
// loop, so building the body is not timed.
const QByteArray& body()
{
    static const QByteArray text = makeBody(10000);
    return text;
}

// The room the HTTP client leaves after each body.
constexpr qsizetype kRoomAfterBody = 64;

QString qtText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        // Seventeen significant digits keep every double exact: 150.0 gives "150", while 0.1 would
        // give "0.10000000000000001".
        return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Null, a missing key, an array and an object all end up as an empty text.
    default:
        return {};
    }
}

// Builds the whole Qt document first, then converts each object by looking up its keys. Text that
// does not parse gives an empty document, hence a response without players.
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
        // The names are read before the 17 fields below, so a player lacking either is dropped
        // without converting the rest.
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

#ifdef ZELK_HAVE_SIMDJSON
// Turns a value into the same kind of text as qtText, so both readers fill the records alike. A
// failed access makes value() throw, as simdjson does when exceptions are enabled.
QString onDemandText(simdjson::ondemand::value value)
{
    switch (value.type().value()) {
    case simdjson::ondemand::json_type::string: {
        const std::string_view text = value.get_string().value();
        // The view points into memory owned by the parser, so the text is copied into the QString.
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case simdjson::ondemand::json_type::number: {
        if (value.get_number_type().value() == simdjson::ondemand::number_type::floating_point_number) {
            return QString::number(value.get_double().value(), 'g', 17);
        }
        int64_t integer = 0;
        // Integers go through int64; one too large for it is read as a double instead.
        if (value.get_int64().get(integer) == simdjson::SUCCESS) {
            return QString::number(integer);
        }
        return QString::number(value.get_double().value(), 'g', 17);
    }
    case simdjson::ondemand::json_type::boolean:
        return value.get_bool().value() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

// simdjson's on-demand reader filling the same records: the baseline of the fastest reading.
PlayersResponse readOnDemand(const QByteArray& text)
{
    // A new parser for each call, so allocating its buffers counts in the read's time. The records
    // hold their own texts and can outlive it.
    simdjson::ondemand::parser parser;
    // simdjson may read beyond the end of the text, so it is told the block's capacity; firstRead
    // reserves that room.
    const simdjson::padded_string_view view(text.constData(), static_cast<size_t>(text.size()),
                                            static_cast<size_t>(text.capacity()));
    simdjson::ondemand::document document = parser.iterate(view).value();
    PlayersResponse response;
    simdjson::ondemand::array list = document["players"].get_array().value();
    for (simdjson::ondemand::value item : list) {
        PlayerEntry p;
        // The document is read forward only, so the fields are taken in the order they come and
        // matched by key instead of being looked up one after the other.
        for (simdjson::ondemand::field field : item.get_object().value()) {
            const std::string_view key = field.unescaped_key().value();
            // Converted before the key is matched, so a field that no record member takes, such as
            // medical_certificate_name, still costs a conversion.
            QString value = onDemandText(field.value());
            QString* target = key == "id"                         ? &p.id
                              : key == "team_id"                  ? &p.teamId
                              : key == "first_name"               ? &p.firstName
                              : key == "last_name"                ? &p.lastName
                              : key == "gender"                   ? &p.gender
                              : key == "category"                 ? &p.category
                              : key == "birth_date"               ? &p.birthDate
                              : key == "image_url"                ? &p.imageUrl
                              : key == "linked_firebase_uid"      ? &p.linkedFirebaseUid
                              : key == "linked_user_id"           ? &p.linkedUserId
                              : key == "address"                  ? &p.address
                              : key == "postal_code"              ? &p.postalCode
                              : key == "city"                     ? &p.city
                              : key == "phone"                    ? &p.phone
                              : key == "email"                    ? &p.email
                              : key == "license_number"           ? &p.licenseNumber
                              : key == "payment_amount"           ? &p.paymentAmount
                              : key == "payment_method"           ? &p.paymentMethod
                              : key == "payment_season"           ? &p.paymentSeason
                              : key == "medical_certificate_url"  ? &p.medicalCertificateUrl
                              : key == "medical_certificate_date" ? &p.medicalCertificateDate
                                                                  : nullptr;
            if (target != nullptr) {
                *target = std::move(value);
            }
        }
        // The names may come anywhere in the object, so this check waits for its last field. It
        // keeps the same players as readTheQtWay.
        if (!p.firstName.isEmpty() && !p.lastName.isEmpty()) {
            response.players.push_back(std::move(p));
        }
    }
    return response;
}
#endif

// The values are also the indexes of the timing lists in BM_FirstRead and the number passed to the
// child process, so they must stay 0, 1 and 2.
enum Reader { ours, qt, onDemand };
const char* const kReaderNames[] = {"ours", "qt", "simdjson-ondemand"};

// Where the bodies of the first reads are kept, one file per size.
QString bodyFile(int count)
{
    return QDir::temp().filePath(QStringLiteral("zelk-bench-players-%1.json").arg(count));
}

// The child's part of BM_FirstRead: reads `file` as the HTTP client hands a body (one block with
// room after it), reads it once with `reader` and prints the milliseconds and the players read.
int firstRead(int reader, const char* file)
{
    // Comes before the body is allocated, so that block already falls under these settings.
    heap_release::tuneForLargeReads();
    QFile in(QString::fromLocal8Bit(file));
    if (!in.open(QIODevice::ReadOnly)) {
        // Any exit code other than 0 makes the parent give up on the read: 2 for a file that
        // cannot be opened, 3 for a reader that was not built in.
        return 2;
    }
    QByteArray text;
    // Reserved before the append, so the text and the room after it lie in one block.
    text.reserve(in.size() + kRoomAfterBody);
    text.append(in.readAll());
    // The clock starts once the file is in memory, so disk access is left out.
    const auto start = std::chrono::steady_clock::now();
    PlayersResponse response;
    if (reader == ours) {
        response = PlayersResponse::fromJsonText(text);
    } else if (reader == qt) {
        response = readTheQtWay(text);
    } else {
#ifdef ZELK_HAVE_SIMDJSON
        response = readOnDemand(text);
#else
        return 3;
#endif
    }
    const double millis =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The parent splits this line at the space, so the order and the separator must match
    // readInFreshProcess: "12.3456 10000" means 12.3456 ms and 10,000 players.
    std::printf("%.4f %lld\n", millis, static_cast<long long>(response.players.size()));
    return 0;
}

// Runs this program afresh for one read of `file` with `reader`: the read's milliseconds and the
// players read, or nothing when the process failed.
std::optional<std::pair<double, double>> readInFreshProcess(int reader, const QString& file)
{
    QProcess child;
    // With the program's path these make the four arguments main expects.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-read"), QString::number(reader), file});
    // Covers a child that did not start, ran past 60 seconds, crashed or returned an error code.
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        return std::nullopt;
    }
    // A figure absent from the output reads as 0.
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    return std::make_pair(figures.value(0).toDouble(), figures.value(1).toDouble());
}

// Takes a copy, so sorting leaves the caller's list in order. Fifteen values give the eighth, an
// even count gives the upper of the two middle ones, and an empty list gives 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Each iteration reads the body of `players` once in a fresh process with each reader, in turn
// (our reader, the plain Qt way, simdjson on-demand when found), so the three are measured side by
// side as the machine's speed drifts. The iteration's time is our reader's; the counters give each
// reader's median and our reader's ratios to the two baselines.
void BM_FirstRead(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QString file = bodyFile(count);
    // An existing file is used as it is, so after a change to makeBody it must be deleted for the
    // new body to be read. The QFile closes at the end of this block, which puts the whole body on
    // disk before a child opens it.
    if (!QFile::exists(file)) {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(makeBody(count)) < 0) {
            state.SkipWithError("the body could not be written");
            return;
        }
    }
#ifdef ZELK_HAVE_SIMDJSON
    const std::vector<int> readers = {ours, qt, onDemand};
#else
    const std::vector<int> readers = {ours, qt};
#endif
    // Always three lists; the last stays empty without simdjson, and the counters below test for
    // that.
    std::vector<std::vector<double>> millis(3);
    double players = 0;
    for (auto _ : state) {
        for (const int reader : readers) {
            const auto read = readInFreshProcess(reader, file);
            if (!read) {
                state.SkipWithError("a reading process failed");
                return;
            }
            millis[static_cast<size_t>(reader)].push_back(read->first);
            if (reader == ours) {
                // Given in seconds, from the child's own clock, so starting the process does not
                // count. This goes with UseManualTime in the registration.
                state.SetIterationTime(read->first / 1000.0);
                players = read->second;
            }
        }
    }
    state.counters["players"] = players;
    state.counters["ours_ms"] = median(millis[ours]);
    state.counters["qt_ms"] = median(millis[qt]);
    // Below 1 means our reader is faster: 10 ms against 25 ms gives 0.4, which is the goal of 2.5
    // times.
    state.counters["qt_ratio"] = median(millis[ours]) / median(millis[qt]);
    if (!millis[onDemand].empty()) {
        state.counters["ondemand_ms"] = median(millis[onDemand]);
        state.counters["ondemand_ratio"] = median(millis[ours]) / median(millis[onDemand]);
    }
}

// The response is destroyed inside the loop, so freeing the records is timed along with reading
// them.
void BM_PlayersOurReader(benchmark::State& state)
{
    const QByteArray& text = body();
    for (auto _ : state) {
        PlayersResponse response = PlayersResponse::fromJsonText(text);
        benchmark::DoNotOptimize(response.players.data());
    }
    // Bytes read over all iterations, from which the library derives a throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
    // One more read after the loop, outside the timing, just to count the players.
    state.counters["players"] = static_cast<double>(PlayersResponse::fromJsonText(text).players.size());
}

void BM_PlayersTreeReader(benchmark::State& state)
{
    const QByteArray& text = body();
    for (auto _ : state) {
        // Parses into a complete Json tree, then converts that tree, where BM_PlayersOurReader
        // hands the text over directly.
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
// Fifteen iterations for each size, each one starting a process per reader; the odd number gives
// the median a true middle value.
BENCHMARK(BM_FirstRead)
    ->ArgNames({"players"})
    ->Arg(5000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Tested first so that a child does its single read without setting up the benchmarks; any
    // other arguments go to the benchmark runner.
    if (argc == 4 && std::strcmp(argv[1], "--first-read") == 0) {
        return firstRead(std::atoi(argv[2]), argv[3]);
    }
    return runBenchmarks(argc, argv, BenchApplication::Core);
}
