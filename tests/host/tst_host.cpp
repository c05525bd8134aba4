// The host program: its pure helpers (arguments, UTF-8, DPI), the engine's message road, the
// plug-ins and their registration order, and the program itself started as a process.

#include "core/channels/method_channel.h"
#include "engine/engine_messenger.h"
#include "engine_project.h"
#include "engine_window.h"
#include "host_engine.h"
#include "plugin_registrant.h"
#include "plugins/file_selector_plugin.h"
#include "plugins/firebase_core_plugin.h"
#include "plugins/url_launcher_plugin.h"
#include "support/json_compare.h"
#include "support/sim_fixture.h"
#include "win32/platform.h"

#include <QApplication>
#include <QCoroTask>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

namespace {
using Json = channel_codec::Json;

// The build folder is fixed at compile time, so the fixtures are found whatever folder the tests
// are started from.
QString binaryDir()
{
    return QStringLiteral(ZELK_BINARY_DIR);
}

// A copy of the program in a folder of its own, with `module` as data/libapp.so.
struct ProgramCopy {
    // The folder is deleted with this object, so a copy has to outlive the runs of its program.
    QTemporaryDir dir;
    QString program;

    // Stops at the first step that fails and returns false. With `link` the module is a symbolic
    // link to the built one instead of a copy; the program itself is copied in both cases.
    bool make(const QString& module, bool link = false)
    {
        program = dir.filePath(QStringLiteral("ZELK"));
        if (!QFile::copy(binaryDir() + QStringLiteral("/ZELK"), program)) {
            return false;
        }
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!QDir(dir.path()).mkpath(QStringLiteral("data"))) {
            return false;
        }
        const QString target = dir.filePath(QStringLiteral("data/libapp.so"));
        return link ? QFile::link(module, target) : QFile::copy(module, target);
    }
};

// The defaults describe a program that did not start: not finished, exit code -1, no output.
struct RunResult {
    int exitCode = -1;
    bool finished = false;
    QByteArray errors;
};

// Blocks until the program ends or the time is up. Standard output is not handed back, so tests
// look for messages in `errors`, which holds standard error.
RunResult run(const QString& program, const QStringList& arguments, const QString& workingDir,
              const QProcessEnvironment& environment, int timeoutMs = 60000)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDir);
    process.setProcessEnvironment(environment);
    process.start();
    RunResult result;
    if (!process.waitForStarted(10000)) {
        return result;
    }
    result.finished = process.waitForFinished(timeoutMs);
    // A program that overruns is killed and waited for, so that it does not outlive the test.
    // `finished` stays false, and the exit code then says nothing about the program's own choice;
    // check `finished` first.
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.exitCode = process.exitCode();
    result.errors = process.readAllStandardError();
    return result;
}

// The offscreen platform lets the program open windows without a display. ZELK_ENV_FILE is removed
// so that a value set in the tester's shell does not reach the program.
QProcessEnvironment headless()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("ZELK_ENV_FILE"));
    return environment;
}

// A registry that only records the order of the registration names.
class RecordingRegistry : public PluginRegistry {
public:
    // All registrars share one messenger, so a test can ask it afterwards which channels have
    // gained a handler.
    PluginRegistrar registrarForPlugin(const QString& name) override
    {
        names.append(name);
        return PluginRegistrar(name, &messenger, nullptr, &owner);
    }
    QStringList names;
    EngineMessenger messenger;
    // Declared after the messenger and so destroyed before it: objects placed under this owner go
    // while the messenger still exists.
    QObject owner;
};

// The outcome of a call: its result or its error (QCoro::waitFor never returns from a task
// that throws, so the error is caught inside).
struct CallOutcome {
    // Stays null when the call ended in an error, so look at `error` before trusting a null
    // result.
    Json result;
    std::optional<PluginError> error;
};

// Turns a thrown PluginError into a value. Other exceptions are not caught and would still leave
// the task.
QCoro::Task<CallOutcome> capture(QCoro::Task<Json> task)
{
    CallOutcome outcome;
    try {
        outcome.result = co_await std::move(task);
    } catch (const PluginError& error) {
        outcome.error = error;
    }
    co_return outcome;
}

// waitFor runs the event loop until the answer is in, which the messenger needs because it
// delivers messages from that loop. The channel object is a local that lives until then.
CallOutcome invoke(BinaryMessenger* messenger, const char* channel, const std::string& method, Json args)
{
    MethodChannel methodChannel(messenger, QString::fromLatin1(channel));
    return QCoro::waitFor(capture(methodChannel.invoke(method, std::move(args))));
}

// For calls expected to succeed. An error prints a warning and gives a null result instead of
// failing at once, and the caller's comparison decides.
Json call(BinaryMessenger* messenger, const char* channel, const std::string& method,
          Json args = Json::object())
{
    CallOutcome outcome = invoke(messenger, channel, method, std::move(args));
    if (outcome.error) {
        qWarning("unexpected plug-in error %s", outcome.error->what());
    }
    return outcome.result;
}

// For calls expected to fail. An empty string means that the call succeeded.
QString pluginErrorCode(BinaryMessenger* messenger, const char* channel, const std::string& method,
                        Json args = Json::object())
{
    CallOutcome outcome = invoke(messenger, channel, method, std::move(args));
    return outcome.error ? QString::fromStdString(outcome.error->code()) : QString();
}
} // namespace

class TestHost : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void toUtf8_data();
    void toUtf8();
    void argumentsAfterProgramName();
    void dpiScaling_data();
    void dpiScaling();
    void messengerDeliversFromEventLoopAndAnswersOnce();
    void messengerAnswersNothingForSilentHandlers();
    void pluginsRegisterInOrder();
    void fakesOnTheSameChannels();
    void firebaseCoreReadsSettingsFile();
    void urlLauncher();
    void authWithoutSettingsReportsNobody();
    void authRestoresOnlyAfterFirstFrame();
    void fileSelectorFiltersAndDialog();
    void programFindsDataFolderAndPassesArguments();
    void windowPaintsOnceItsViewHoldsAScreen();
    void windowFitsItsScreen();
    void programExitsWithOneWithoutView();
    void programExitsWithOneWithoutSettingsFile();
};

void TestHost::toUtf8_data()
{
    QTest::addColumn<std::u16string>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << std::u16string() << QByteArray();
    QTest::newRow("ascii") << std::u16string(u"abc") << QByteArray("abc");
    QTest::newRow("blank kept") << std::u16string(u"b c") << QByteArray("b c");
    // U+00E9 lies above the single-byte range and takes two bytes, c3 a9, on either side of a
    // plain "t".
    QTest::newRow("accents") << std::u16string(u"\u00e9t\u00e9") << QByteArray("\xc3\xa9t\xc3\xa9");
    QTest::newRow("three bytes") << std::u16string(u"\u20ac") << QByteArray("\xe2\x82\xac");
    // U+1F600 is stored as the two units D83D and DE00 and must become one character of four
    // bytes. The next two rows feed each half alone.
    QTest::newRow("surrogate pair") << std::u16string(u"\U0001F600") << QByteArray("\xf0\x9f\x98\x80");
    // Built from a count and a unit because a string literal may not name a lone surrogate.
    QTest::newRow("lone high surrogate") << std::u16string(1, char16_t(0xD83D)) << QByteArray();
    QTest::newRow("lone low surrogate") << std::u16string(1, char16_t(0xDE00)) << QByteArray();
    // One bad unit empties the whole result; neither "abcd" nor a replacement character is
    // accepted.
    QTest::newRow("bad unit spoils the whole text")
        << (u"ab" + std::u16string(1, char16_t(0xD800)) + u"cd") << QByteArray();
    // The length 5 carries the zero unit into the string. The converter gets a plain pointer, so
    // it ends at that zero and gives "ab".
    QTest::newRow("stops at the terminator") << std::u16string(u"ab\0cd", 5) << QByteArray("ab");
}

void TestHost::toUtf8()
{
    QFETCH(std::u16string, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(hostwin::toUtf8(input.c_str())), expected);
    // A null pointer gives empty text as well. This does not depend on the row and is simply
    // repeated with each.
    QCOMPARE(QByteArray::fromStdString(hostwin::toUtf8(nullptr)), QByteArray());
}

void TestHost::argumentsAfterProgramName()
{
    // Arrays, not literals, because the argument list takes pointers to writable characters.
    char program[] = "ZELK";
    char a[] = "a";
    char bc[] = "b c";
    char invalid[] = "\xff\xfe";
    // Shaped like the list main() receives: a null pointer at the end that the count leaves out.
    // With a count of 1 there is just the program name and the result is empty.
    char* none[] = {program, nullptr};
    QCOMPARE(hostwin::collectEntrypointArguments(1, none).size(), size_t(0));
    char* two[] = {program, a, bc, nullptr};
    QCOMPARE(hostwin::collectEntrypointArguments(3, two), (std::vector<std::string>{"a", "b c"}));
    // An argument that is not UTF-8 keeps its place as the empty text.
    char* bad[] = {program, a, invalid, bc, nullptr};
    // The bytes ff and fe do not occur in UTF-8. Dropping the argument would move "b c" from third
    // place to second, so an empty text stands in for it.
    QCOMPARE(hostwin::collectEntrypointArguments(4, bad), (std::vector<std::string>{"a", "", "b c"}));
    QVERIFY(hostwin::isValidUtf8("\xc3\xa9"));
    // c0 af would spell "/" (2f) in two bytes where one is enough, which UTF-8 forbids.
    QVERIFY(!hostwin::isValidUtf8("\xc0\xaf"));     // overlong
    // ed a0 80 works out to U+D800, a surrogate, which is not a character of its own.
    QVERIFY(!hostwin::isValidUtf8("\xed\xa0\x80")); // surrogate
    // The first two bytes of the three that make the euro sign.
    QVERIFY(!hostwin::isValidUtf8("\xe2\x82"));     // cut short
}

// Values scale by dpi / 96 and fractions are cut off. At 120 the factor is 1.25, so 10 becomes
// 12.5 and then 12; at 100, 1280 becomes 1333.3 and then 1333, while 720 gives exactly 750.
void TestHost::dpiScaling_data()
{
    QTest::addColumn<unsigned>("dpi");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("96") << 96u << QRect(10, 10, 1280, 720);
    QTest::newRow("144") << 144u << QRect(15, 15, 1920, 1080);
    QTest::newRow("120") << 120u << QRect(12, 12, 1600, 900);
    QTest::newRow("truncated") << 100u << QRect(10, 10, 1333, 750);
}

void TestHost::dpiScaling()
{
    QFETCH(unsigned, dpi);
    QFETCH(QRect, expected);
    // Position and size are both scaled, from the same unscaled rectangle in each row.
    const hostwin::WindowRect rect = hostwin::scaleWindowRect(10, 10, 1280, 720, dpi);
    QCOMPARE(QRect(rect.x, rect.y, rect.width, rect.height), expected);
}

void TestHost::messengerDeliversFromEventLoopAndAnswersOnce()
{
    EngineMessenger messenger;
    QStringList seen;
    messenger.setMessageHandler(QStringLiteral("echo"),
                                [&seen](const QByteArray& message, BinaryMessenger::Reply reply) {
                                    seen.append(QString::fromUtf8(message));
                                    reply(message + "!");
                                    // Deliberately answers twice; the sender must receive the
                                    // first answer alone.
                                    reply("second answer");
                                });
    QList<QByteArray> answers;
    messenger.send(QStringLiteral("echo"), "hi",
                   [&answers](const QByteArray& reply) { answers.append(reply); });
    QVERIFY(seen.isEmpty()); // never inside the sender's call
    QVERIFY(waitUntil([&] { return !answers.isEmpty(); }));
    // Keeps watching for a moment after the first answer, since a second one would also arrive
    // through the event loop and could come later.
    QVERIFY(holdsFor([&] { return seen.size() == 1 && answers.size() == 1; }, 20));
    QCOMPARE(seen, QStringList{QStringLiteral("hi")});
    QCOMPARE(answers, QList<QByteArray>{"hi!"});

    // Nobody on the channel: an empty answer, which a method call reports as an error.
    QCOMPARE(pluginErrorCode(&messenger, "nobody", "anything"), QStringLiteral("channel-error"));
}

void TestHost::messengerAnswersNothingForSilentHandlers()
{
    EngineMessenger messenger;
    // The handler lets go of its reply without using it. The call must still end, here with an
    // error; otherwise the caller would wait for good.
    messenger.setMessageHandler(QStringLiteral("silent"), [](const QByteArray&, BinaryMessenger::Reply) {});
    QCOMPARE(pluginErrorCode(&messenger, "silent", "anything"), QStringLiteral("channel-error"));

    // A reply given later from another thread arrives on this one.
    BinaryMessenger::Reply kept;
    // The reply is copied out of the handler, so it can be used after the handler has returned.
    messenger.setMessageHandler(QStringLiteral("later"),
                                [&kept](const QByteArray&, BinaryMessenger::Reply reply) { kept = reply; });
    QThread* answeredOn = nullptr;
    bool done = false;
    messenger.send(QStringLiteral("later"), channel_codec::call("x", Json::object()), [&](const QByteArray&) {
        answeredOn = QThread::currentThread();
        done = true;
    });
    // The handler runs from the event loop, so there is no reply to use until the loop has turned.
    QVERIFY(waitUntil([&] { return bool(kept); }));
    // The worker is joined before `kept` is touched again, so the two threads do not use the
    // variable at the same time.
    std::thread worker([&kept] { kept(channel_codec::success(1)); });
    worker.join();
    // Released before the wait, so the answer has to arrive without the reply object being kept
    // alive.
    kept = nullptr;
    QVERIFY(waitUntil([&] { return done; }));
    // The worker gave the answer, yet the callback must run on the thread that sent the message.
    QCOMPARE(answeredOn, QThread::currentThread());
}

void TestHost::pluginsRegisterInOrder()
{
    RecordingRegistry registry;
    // The settings path leads nowhere on purpose: registering the plug-ins must not depend on the
    // file being there.
    registerHostPlugins(registry, HostPluginSettings{QStringLiteral("/nonexistent/.env")});
    // The comparison covers the order as well as the names, so a new plug-in or a changed order
    // has to be entered here.
    QCOMPARE(registry.names, (QStringList{QString::fromLatin1(kFileSelectorRegistrationName),
                                          QStringLiteral("FirebaseAuthPluginCApi"),
                                          QString::fromLatin1(kFirebaseCoreRegistrationName),
                                          QString::fromLatin1(kUrlLauncherRegistrationName)}));
    // A registered name alone would not show that a plug-in listens; this checks that its channel
    // has a handler, and names the channel if not.
    for (const char* channel :
         {"zelk/file_selector", "zelk/firebase_auth", "zelk/firebase_core", "zelk/url_launcher"}) {
        QVERIFY2(registry.messenger.hasHandler(QString::fromLatin1(channel)), channel);
    }
}

void TestHost::fakesOnTheSameChannels()
{
    // The application reaches a plug-in only by its channel: a fake there answers in its place.
    HostEngine engine(nullptr);
    registerHostPlugins(engine, HostPluginSettings{QStringLiteral("/nonexistent/.env")});
    QStringList urls;
    // Set after the registration, because the later handler on a channel takes the place of the
    // earlier one. The other way round the plug-ins would replace the fakes.
    engine.messenger()->setMessageHandler(
        QStringLiteral("zelk/url_launcher"),
        [&urls](const QByteArray& message, BinaryMessenger::Reply reply) {
            const Json decoded = channel_codec::decode(message);
            urls.append(QString::fromStdString(decoded["args"].value("url", std::string())));
            reply(channel_codec::success(true));
        });
    engine.messenger()->setMessageHandler(QStringLiteral("zelk/firebase_core"),
                                          [](const QByteArray&, BinaryMessenger::Reply reply) {
                                              reply(channel_codec::success(Json{{"name", "fake"}}));
                                          });
    QCOMPARE_JSON(
        call(engine.messenger(), "zelk/url_launcher", "launch", Json{{"url", "https://club.example.org/x"}}),
        Json(true));
    QCOMPARE(urls, QStringList{QStringLiteral("https://club.example.org/x")});
    QCOMPARE_JSON(call(engine.messenger(), "zelk/firebase_core", "initializeApp")["name"], Json("fake"));
    // Replacing the handlers leaves the list of registered plug-ins as it was.
    QCOMPARE(engine.registeredPlugins().size(), 4);
}

void TestHost::firebaseCoreReadsSettingsFile()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral(".env"));
    HostEngine engine(nullptr);
    registerHostPlugins(engine, HostPluginSettings{settings});
    // The default app belongs to the process, not to the engine, so one left by an earlier test
    // would distort the checks below.
    resetFirebaseAppsForTests();

    // The path was handed over before the file exists. The later calls see the file as it is by
    // then, so it is read at the call and not at registration.
    QCOMPARE(pluginErrorCode(engine.messenger(), "zelk/firebase_core", "initializeApp"),
             QStringLiteral("settings-missing"));

    QFile file(settings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("FIREBASE_API_KEY=\nFIREBASE_PROJECT_ID=club-demo\n");
    file.close();
    // A key that is present but empty is refused with a different code from a missing file, and
    // the failed call must leave no default app behind.
    QCOMPARE(pluginErrorCode(engine.messenger(), "zelk/firebase_core", "initializeApp"),
             QStringLiteral("invalid-options"));
    QVERIFY(!firebaseDefaultApp().has_value());

    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Three forms the reader has to accept: a comment line, an `export` prefix and a value in
    // double quotes.
    file.write("# demo\nFIREBASE_API_KEY=secret-key\nexport FIREBASE_PROJECT_ID=\"club-demo\"\n");
    file.close();
    const Json app = call(engine.messenger(), "zelk/firebase_core", "initializeApp");
    QCOMPARE_JSON(app["name"], Json("[DEFAULT]"));
    QCOMPARE_JSON(app["options"]["projectId"], Json("club-demo"));
    // The file does not give this value; it is made from the project id, "club-demo" followed by
    // ".firebaseapp.com".
    QCOMPARE_JSON(app["options"]["authDomain"], Json("club-demo.firebaseapp.com"));
    QVERIFY(app.dump().find("secret-key") == std::string::npos); // the key never travels back
    QVERIFY(firebaseDefaultApp().has_value());
    // Code inside the process can still read the key here, although the answer on the channel
    // leaves it out.
    QCOMPARE(firebaseDefaultApp()->apiKey, std::string("secret-key"));
    QCOMPARE(pluginErrorCode(engine.messenger(), "zelk/firebase_core", "deleteApp"),
             QStringLiteral("unimplemented"));
}

void TestHost::urlLauncher()
{
    HostEngine engine(nullptr);
    registerHostPlugins(engine, HostPluginSettings{});
    QList<QUrl> opened;
    // Takes the place of the system's opener: the address is noted, success is reported, and no
    // browser starts.
    setUrlOpenerForTests([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    QCOMPARE_JSON(call(engine.messenger(), "zelk/url_launcher", "canLaunch",
                       Json{{"url", "https://club.example.org/setup.exe"}}),
                  Json(true));
    QCOMPARE_JSON(call(engine.messenger(), "zelk/url_launcher", "canLaunch", Json{{"url", "relative/path"}}),
                  Json(false));
    // Asking whether an address can be opened must not open it.
    QVERIFY(opened.isEmpty());
    QCOMPARE_JSON(call(engine.messenger(), "zelk/url_launcher", "launch",
                       Json{{"url", "https://club.example.org/setup.exe"}}),
                  Json(true));
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://club.example.org/setup.exe"))});
    QCOMPARE(pluginErrorCode(engine.messenger(), "zelk/url_launcher", "launch", Json{{"url", ""}}),
             QStringLiteral("invalid-url"));
    // The plug-in itself opens web addresses only, whoever asks.
    for (const char* address : {"file:///etc/passwd", "data:text/html,<b>x</b>", "javascript:alert(1)",
                                "smb://server/share", "http:no-host"}) {
        // The list includes "http:no-host", which has a web scheme but names no host, so the
        // scheme alone does not decide. For each address the question and the launch have to
        // agree.
        QCOMPARE_JSON(call(engine.messenger(), "zelk/url_launcher", "canLaunch", Json{{"url", address}}),
                      Json(false));
        QCOMPARE(pluginErrorCode(engine.messenger(), "zelk/url_launcher", "launch", Json{{"url", address}}),
                 QStringLiteral("invalid-url"));
    }
    QCOMPARE_JSON(
        call(engine.messenger(), "zelk/url_launcher", "launch", Json{{"url", "HTTP://club.example.org/"}}),
        Json(true));
    // The two web addresses launched above. The refused ones must not have reached the opener.
    QCOMPARE(opened.size(), 2);
    // The opener refers to the local list `opened`, so it has to be taken back before this
    // function returns.
    setUrlOpenerForTests(nullptr);
}

void TestHost::authWithoutSettingsReportsNobody()
{
    HostEngine engine(nullptr);
    QList<Json> events;
    // The listener is in place before the plug-ins are registered, so the first state cannot slip
    // past it.
    MethodChannel::listen(engine.messenger(), QStringLiteral("zelk/firebase_auth/events"),
                          [&events](const std::string& event, const Json& data) {
                              events.append(Json{{event, data}});
                          });
    registerHostPlugins(engine, HostPluginSettings{});
    // Asking for the user still works without settings and answers null; signing in, further down,
    // is what needs the key.
    QCOMPARE_JSON(call(engine.messenger(), "zelk/firebase_auth", "currentUser"), Json(nullptr));
    QVERIFY(waitUntil([&] { return !events.isEmpty(); }));
    QCOMPARE_JSON(events.first(), (Json{{"authStateChanged", nullptr}}));
    QCOMPARE(pluginErrorCode(engine.messenger(), "zelk/firebase_auth", "signInWithEmailAndPassword",
                             Json{{"email", "a@b.c"}, {"password", "secret"}}),
             QStringLiteral("invalid-api-key"));
}

// Asks the authentication plug-in for its user and notes when the answer came.
QCoro::Task<void> askCurrentUser(BinaryMessenger* messenger, bool* answered)
{
    // The channel is a temporary, but it lives until this whole statement ends and so across the
    // wait. `answered` is a plain pointer and must outlive the task.
    co_await capture(
        MethodChannel(messenger, QStringLiteral("zelk/firebase_auth")).invoke("currentUser", Json::object()));
    *answered = true;
}

void TestHost::authRestoresOnlyAfterFirstFrame()
{
    // The secret store is not touched before the module's first frame: the plug-in answers
    // nothing until the work put off until then has run.
    HostEngine engine(nullptr);
    std::vector<std::function<void()>> putOff;
    // Set before the registration, because that is when the plug-in hands over the work to be put
    // off. The test keeps the work and plays the first frame itself further down.
    engine.setFrameScheduler([&putOff](std::function<void()> work) { putOff.push_back(std::move(work)); });
    QList<Json> events;
    MethodChannel::listen(engine.messenger(), QStringLiteral("zelk/firebase_auth/events"),
                          [&events](const std::string& event, const Json& data) {
                              events.append(Json{{event, data}});
                          });
    registerHostPlugins(engine, HostPluginSettings{});
    QCOMPARE(putOff.size(), size_t(1));

    bool answered = false;
    // A QCoro task starts at once, so the question is on its way while the test carries on. call()
    // would not do here: it would wait for an answer that must not come yet.
    QCoro::Task<void> asking = askCurrentUser(engine.messenger(), &answered);
    // The event loop runs throughout this time, so an answer or event that was merely slow would
    // be caught.
    QVERIFY(holdsFor([&] { return !answered && events.isEmpty(); }, 200));

    for (auto& work : putOff) {
        work();
    }
    QVERIFY(waitUntil([&] { return answered; }));
    QCOMPARE_JSON(events.value(0), (Json{{"authStateChanged", nullptr}}));
}

void TestHost::fileSelectorFiltersAndDialog()
{
    // From the first group "png" and ".jpg" become "*.png *.jpg", while "*" and "a b" are dropped.
    // "Rien" has no extension and gives no filter, the group without a label is called "Fichiers",
    // and the number 3 is no group and is skipped.
    const Json groups = Json::parse(R"([{"label": "Images", "extensions": ["png", ".jpg", "*", "a b"]},
                                        {"label": "Rien", "extensions": []}, {"extensions": ["pdf"]}, 3])");
    QCOMPARE(detail::fileDialogFilters(groups),
             (QStringList{QStringLiteral("Images (*.png *.jpg)"), QStringLiteral("Fichiers (*.pdf)")}));
    QVERIFY(detail::fileDialogFilters(Json()).isEmpty());

    QTemporaryDir dir;
    QFile picture(dir.filePath(QStringLiteral("logo.png")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write("png");
    picture.close();

    QWidget window;
    window.show();
    HostEngine engine(&window);
    registerHostPlugins(engine, HostPluginSettings{});
    MethodChannel channel(engine.messenger(), QStringLiteral("zelk/file_selector"));

    // Chosen: the path. The dialog never blocks the event loop.
    auto chosen = channel.invoke(
        "openFile", Json{{"initialDirectory", dir.path().toStdString()}, {"acceptedTypeGroups", groups}});
    QFileDialog* dialog = nullptr;
    // The call opens the dialog from the event loop. The condition stores the pointer it finds,
    // and waits for the dialog to be visible as well as present.
    QVERIFY(waitUntil(
        [&] { return (dialog = window.findChild<QFileDialog*>()) != nullptr && dialog->isVisible(); }));
    QCOMPARE(dialog->nameFilters().first(), QStringLiteral("Images (*.png *.jpg)"));
    // As a user would: the name typed in the dialog's own field, then "Open".
    auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(nameField != nullptr);
    nameField->setText(QStringLiteral("logo.png"));
    // The typed name has no folder, so this full path comes out only if the dialog was opened in
    // initialDirectory.
    QCOMPARE(dialog->selectedFiles(), QStringList{picture.fileName()});
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
    CallOutcome picked = QCoro::waitFor(capture(std::move(chosen)));
    QVERIFY2(!picked.error, picked.error ? picked.error->what() : "");
    QCOMPARE_JSON(picked.result, Json(picture.fileName().toStdString()));

    // Cancelled: null.
    auto cancelled = channel.invoke("openFile");
    // The first dialog may still be a child of the window, so the newest child is taken.
    QVERIFY(waitUntil([&] {
        const auto dialogs = window.findChildren<QFileDialog*>();
        return !dialogs.isEmpty() && dialogs.last()->isVisible() && (dialog = dialogs.last());
    }));
    static_cast<QDialog*>(dialog)->reject();
    CallOutcome none = QCoro::waitFor(capture(std::move(cancelled)));
    // Cancelling is an ordinary result and not an error.
    QVERIFY(!none.error);
    QCOMPARE_JSON(none.result, Json(nullptr));
}

void TestHost::windowPaintsOnceItsViewHoldsAScreen()
{
    // The stand-in module's view holds nothing at first: the window is shown, but not painted
    // until a screen comes into the view, or a second has passed.
    const QTemporaryDir data;
    EngineProject project;
    project.dataDirectory = data.path();
    project.modulePath = binaryDir() + QStringLiteral("/host-fixtures/view/app");
    qputenv("ZELK_FAKE_MODULE_OUT", data.filePath(QStringLiteral("module.txt")).toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("ZELK_FAKE_MODULE_OUT"); });
    // First pass: a screen comes into the view. Second pass: nothing comes and the time limit has
    // to do the work.
    for (const bool screenComes : {true, false}) {
        EngineWindow window(project);
        QVERIFY(window.createHostWindow(QStringLiteral("ZELK"), QPoint(10, 10), QSize(400, 300)));
        QVERIFY(window.isVisible());
        QVERIFY(!window.updatesEnabled());
        if (screenComes) {
            // The view owns the new widget, so nothing deletes it here. Updates are checked
            // straight away, with no turn of the event loop in between.
            new QWidget(window.viewController()->view());
            QVERIFY(window.updatesEnabled());
        } else {
            // Waits up to three seconds for a one-second limit, which leaves room for a slow
            // machine.
            QTRY_VERIFY_WITH_TIMEOUT(window.updatesEnabled(), 3000);
        }
    }
}

void TestHost::windowFitsItsScreen()
{
    // A window asked larger than its screen gets the screen's room, moved wholly onto it; a smaller
    // one keeps its place and size.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    // Starts 10 pixels inside the room and is 256 by 80 larger than it, so both the place and the
    // size have to change.
    const QRect large = fitWindowToScreen(room.topLeft() + QPoint(10, 10), room.size() + QSize(256, 80));
    QCOMPARE(large, room);
    const QRect small = fitWindowToScreen(room.topLeft() + QPoint(10, 10), QSize(400, 300));
    QCOMPARE(small, QRect(room.topLeft() + QPoint(10, 10), QSize(400, 300)));
    // Asked to start 100 before the right edge, a width of 400 would reach 299 past it, so the
    // window moves left by 299. Downwards a height of 300 would reach 199 too far. bottomRight()
    // is the last pixel inside, hence 399 and 299 in the expected corner.
    const QRect pushed = fitWindowToScreen(room.bottomRight() - QPoint(100, 100), QSize(400, 300));
    QCOMPARE(pushed, QRect(room.bottomRight() - QPoint(399, 299), QSize(400, 300)));
}

void TestHost::programFindsDataFolderAndPassesArguments()
{
    ProgramCopy copy;
    QVERIFY(copy.make(binaryDir() + QStringLiteral("/host-fixtures/view/libapp.so")));
    // The program runs from here, away from its own folder, so finding `data` through the working
    // folder would give the wrong path.
    QTemporaryDir elsewhere;
    const QString out = elsewhere.filePath(QStringLiteral("module.txt"));
    QProcessEnvironment environment = headless();
    environment.insert(QStringLiteral("ZELK_FAKE_MODULE_OUT"), out);

    // Started from another folder, with "a" and "b c": the module gets exactly those, and the
    // window closing ends the program with 0.
    RunResult result =
        run(copy.program, {QStringLiteral("a"), QStringLiteral("b c")}, elsewhere.path(), environment);
    QVERIFY2(result.finished, result.errors.constData());
    QCOMPARE(result.exitCode, 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.value(0),
             "data " + QDir(copy.dir.filePath(QStringLiteral("data"))).absolutePath().toUtf8());
    QCOMPARE(lines.value(1), QByteArray("messenger yes"));
    QCOMPARE(lines.value(2), "arg " + QByteArray("a").toHex());
    QCOMPARE(lines.value(3), "arg " + QByteArray("b c").toHex());
    // An empty fifth entry: no third argument was passed.
    QCOMPARE(lines.value(4), QByteArray());
    file.close();

    // No arguments: an empty list.
    result = run(copy.program, {}, elsewhere.path(), environment);
    QCOMPARE(result.exitCode, 0);
    // Opened again to read what the second run wrote. Argument lines left from the first run would
    // fail the next check.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("arg "));
}

void TestHost::programExitsWithOneWithoutView()
{
    ProgramCopy copy;
    QVERIFY(copy.make(binaryDir() + QStringLiteral("/host-fixtures/noview/libapp.so")));
    RunResult result = run(copy.program, {}, QDir::tempPath(), headless());
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 1);

    // No module at all.
    QVERIFY(QFile::remove(copy.dir.filePath(QStringLiteral("data/libapp.so"))));
    result = run(copy.program, {}, QDir::tempPath(), headless());
    QCOMPARE(result.exitCode, 1);
    // Both failures end with 1, so the message is what tells a missing module from a module
    // without a view.
    QVERIFY(result.errors.contains("application module"));
}

void TestHost::programExitsWithOneWithoutSettingsFile()
{
    // The real module: no settings file beside the program stops start-up with a message naming it.
    ProgramCopy copy;
    QVERIFY(copy.make(binaryDir() + QStringLiteral("/data/libapp.so"), true));
    // The message has to name the path beside this copy, so a settings file found elsewhere would
    // not satisfy the test.
    const QString expected = QDir::toNativeSeparators(copy.dir.filePath(QStringLiteral("data/.env")));
    RunResult result = run(copy.program, {}, QDir::tempPath(), headless());
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.errors.contains(expected.toUtf8()), result.errors.constData());

    // An empty file: the same.
    QFile empty(copy.dir.filePath(QStringLiteral("data/.env")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    // Blank lines and spaces alone count as empty.
    empty.write("\n  \n");
    empty.close();
    result = run(copy.program, {}, QDir::tempPath(), headless());
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.errors.contains(expected.toUtf8()), result.errors.constData());

    // A settings file without the Firebase key: the failure comes once the view is given (while
    // the window is being made, before the event loop runs) and still ends the program with 1.
    QVERIFY(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The settings now have content, so start-up gets past the earlier check and stops at the
    // missing key instead.
    empty.write("WP_BASE_URL=http://127.0.0.1:9\nFIREBASE_PROJECT_ID=demo\n");
    empty.close();
    // A shorter limit than the usual 60 seconds: if the program entered its event loop instead of
    // ending, it is killed and `finished` is false.
    result = run(copy.program, {}, QDir::tempPath(), headless(), 20000);
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.errors.contains("FIREBASE_API_KEY"), result.errors.constData());
}

// Creates a full QApplication, which the window and file dialog tests need for their widgets.
QTEST_MAIN(TestHost)
#include "tst_host.moc"
