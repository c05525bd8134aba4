// The module's entry and start-up: the settings file, the engine context, the root screen, the
// splash and the local-notification payloads.

#include "main/app_entry.h"
#include "engine/engine.h"
#include "engine/first_frame.h"
#include "host_engine.h"
#include "main/auth_gate.h"
#include "main/local_notifications.h"
#include "main/main.h"
#include "main/my_app.h"
#include "main/splash_entry_page.h"
#include "plugin_registrant.h"
#include "services/auth_service.h"
#include "services/net/env_file.h"
#include "services/notification_queue.h"
#include "support/json_compare.h"
#include "support/sim_fixture.h"
#include "ui/assets.h"
#include "ui/navigator.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QApplication>
#include <QBuffer>
#include <QCoroTask>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Looks at every widget of the application, shown or hidden, with or without a parent. Derived
// classes count too, since inherits() follows the meta-object chain.
int countWidgets(const char* className)
{
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->inherits(className)) {
            ++count;
        }
    }
    return count;
}

// Replaces any earlier ".env" in the folder. The file is closed when this returns, so the text is
// on disk before the module reads it. The caller's folder must outlive the module, because its
// destruction removes the file.
QString writeSettings(QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral(".env"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
    return path;
}

// The module started the way the host starts it: an engine with the host's plug-ins, then the
// entry.
struct StartedModule {
    // The order of the members matters: the engine takes the window's address, so the window is
    // made first and destroyed last. The context must live as long as the view, since the entry
    // receives a pointer to it.
    QWidget window;
    HostEngine engine{&window};
    EngineContext context;
    QPointer<QWidget> view;
    QStringList fatal;

    explicit StartedModule(const QString& settingsFile)
    {
        registerHostPlugins(engine, HostPluginSettings{settingsFile});
        context.messenger = engine.messenger();
        context.entryArguments = {"--from-test"};
        context.settingsFile = settingsFile;
        // Collects the fatal messages instead of ending the process, so a test can check that
        // there were none or read the first one.
        context.fatal = [this](const QString& message) { fatal.append(message); };
        view = zelk_app_entry(&context);
        // The entry gives null when it cannot start, with the reason in context.failure. The
        // window is then never shown.
        if (view) {
            view->setParent(&window);
            window.resize(800, 600);
            view->resize(800, 600);
            window.show();
        }
    }
    ~StartedModule()
    {
        // The view goes first, while the window, the engine and the context still exist. The
        // pointer is a QPointer, so a view that is already gone reads as null and the delete does
        // nothing. The detach calls then clear what is shared by the whole process before the next
        // module starts.
        delete view.data();
        FirebaseAuth::instance().attach(nullptr);
        Engine::detach();
    }
    // Null without a view, and also until the root screen has been built, which happens after the
    // entry returns. Tests wait for it with waitUntil.
    MyApp* app() const { return view ? view->findChild<MyApp*>() : nullptr; }
};

// The settings of a start that succeeds. The base URL is on the loopback address, so no request to
// it leaves the machine. firebaseFailureAfterViewIsFatal writes the same settings without the API
// key.
const QByteArray kSettings = "WP_BASE_URL=http://127.0.0.1:9\nFIREBASE_API_KEY=k\nFIREBASE_PROJECT_ID=demo\n";
} // namespace

// The tests share one process, and with it the application's style sheet, the pending
// notification, the picture cache and the splash's static settings. Each test therefore begins
// from the state init() sets, and those that depend on more than that reset it themselves.
class TestAppEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void notificationPayloads_data();
    void notificationPayloads();
    void queueKeepsCopiesAndLatest();
    void entryWithoutSettingsFileGivesNoView();
    void entryRunsRootScreen();
    void firebaseFailureAfterViewIsFatal();
    void splashShowsGateAfterDelayEvenWhenImagesFail();
    void splashPrecachesTheFourPictures();
    void pictureDecodesWhateverItsNameSays_data();
    void pictureDecodesWhateverItsNameSays();
    void photoComesOutUpright();
    void logosPreparedAheadAreTheOnesShown();
    void splashRemovedEarlyNeverShowsGate();
    void firstFrameGateRunsWorkAfterTheFrame();
    void slowStartUpWorkWaitsForTheSplashFrame();
};

// Puts back the long delay and the splash's own picture loader, lets notifications start, and
// forgets the settings file of an earlier test. A test that wants other values sets them after
// this.
void TestAppEntry::init()
{
    SplashEntryPage::setLoadingDelayMs(5000);
    SplashEntryPage::setPrecacheLoader(nullptr);
    LocalNotifications::instance().resetForTests(true);
    EnvFile::unload();
}

// Runs after a failed test too, so a loader that captures a test's local variables is not left
// behind for the next one.
void TestAppEntry::cleanup()
{
    SplashEntryPage::setLoadingDelayMs(5000);
    SplashEntryPage::setPrecacheLoader(nullptr);
    LocalNotifications::instance().resetForTests();
}

// Only a JSON object with at least one entry may be queued. The rows cover absent and blank text,
// valid JSON of other kinds, an empty object and text that does not parse. The last row has blanks
// around the object, which must not matter.
void TestAppEntry::notificationPayloads_data()
{
    QTest::addColumn<std::optional<QString>>("payload");
    QTest::addColumn<bool>("queued");
    QTest::newRow("absent") << std::optional<QString>() << false;
    QTest::newRow("empty") << std::optional<QString>(QString()) << false;
    QTest::newRow("blanks") << std::optional<QString>(QStringLiteral("  \t\n ")) << false;
    QTest::newRow("list") << std::optional<QString>(QStringLiteral("[{\"a\":1}]")) << false;
    QTest::newRow("text") << std::optional<QString>(QStringLiteral("\"live\"")) << false;
    QTest::newRow("number") << std::optional<QString>(QStringLiteral("42")) << false;
    QTest::newRow("empty object") << std::optional<QString>(QStringLiteral("{}")) << false;
    QTest::newRow("lone brace") << std::optional<QString>(QStringLiteral("{")) << false;
    QTest::newRow("one entry") << std::optional<QString>(QStringLiteral(" {\"matchId\": \"m-7\"} ")) << true;
}

void TestAppEntry::notificationPayloads()
{
    QFETCH(std::optional<QString>, payload);
    QFETCH(bool, queued);
    // A known value put in place before the spy starts. A refused payload must leave it untouched
    // and send no signal, so clearing the queue by mistake would fail as well.
    const Json before{{"before", true}};
    pendingLiveNotification().setValue(before);
    QSignalSpy changes(&pendingLiveNotification(), &PendingLiveNotification::valueChanged);

    // Through the notifications' own tap road, as a click would come.
    QCoro::waitFor(LocalNotifications::instance().initialize({}, &detail::handleLocalNotificationPayload));
    LocalNotifications::instance().notificationTapped(payload);

    QCOMPARE(changes.size(), queued ? 1 : 0);
    QCOMPARE_JSON(*pendingLiveNotification().value(), (queued ? Json{{"matchId", "m-7"}} : before));
}

// The spy starts after the reset, so the counts are those of the queue calls alone: one for the
// first payload, none for the empty object and the array, then two for the repeated payload, three
// in all.
void TestAppEntry::queueKeepsCopiesAndLatest()
{
    pendingLiveNotification().setValue(std::nullopt);
    QSignalSpy changes(&pendingLiveNotification(), &PendingLiveNotification::valueChanged);
    Json data{{"matchId", "1"}, {"score", Json::array({1, 0})}};
    queuePendingLiveNotification(data);
    // Changes the caller's object after queuing. The queued value must still say "1", which shows
    // that it does not share the caller's data.
    data["matchId"] = "changed later";
    QCOMPARE_JSON((*pendingLiveNotification().value())["matchId"], Json("1"));

    queuePendingLiveNotification(Json::object()); // empty: keeps the previous payload
    queuePendingLiveNotification(Json::array({1}));
    QCOMPARE_JSON((*pendingLiveNotification().value())["matchId"], Json("1"));
    QCOMPARE(changes.size(), 1);

    // The same payload twice: replaced (and announced) each time.
    const Json again{{"matchId", "2"}};
    queuePendingLiveNotification(again);
    queuePendingLiveNotification(again);
    QCOMPARE(changes.size(), 3);
    QCOMPARE_JSON(*pendingLiveNotification().value(), again);
}

void TestAppEntry::entryWithoutSettingsFileGivesNoView()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("absent/.env"));
    {
        // The inner block ends this module, and with it detaches its engine, before the next one
        // is started below.
        StartedModule module(missing);
        QVERIFY(module.view.isNull());
        // The message must name the path in the platform's own form, with backslashes on Windows,
        // hence the conversion before the comparison.
        QVERIFY2(module.context.failure.contains(QDir::toNativeSeparators(missing)),
                 qPrintable(module.context.failure));
        QVERIFY(module.fatal.isEmpty());
    }
    // A file that exists but holds only blank lines is refused like a missing one.
    const QString empty = writeSettings(dir, "\n   \n");
    Q_UNUSED(empty);
    StartedModule module(dir.filePath(QStringLiteral(".env")));
    QVERIFY(module.view.isNull());
    QVERIFY(module.context.failure.contains(QStringLiteral(".env")));

    // A context whose layout number differs from the entry's own must be refused with a reason.
    // Here it is one higher.
    EngineContext wrongLayout;
    wrongLayout.layoutVersion = EngineContext::kLayoutVersion + 1;
    QVERIFY(zelk_app_entry(&wrongLayout) == nullptr);
    QVERIFY(!wrongLayout.failure.isEmpty());
}

void TestAppEntry::entryRunsRootScreen()
{
    QTemporaryDir dir;
    // Notifications that cannot start do not stop the application.
    LocalNotifications::instance().resetForTests(false);
    StartedModule module(writeSettings(dir, kSettings));
    QVERIFY2(module.view, qPrintable(module.context.failure));
    QCOMPARE(Engine::entryArguments(), QStringList{QStringLiteral("--from-test")});
    // The entry returns its view before the root screen is there, so the screen has to be awaited
    // through the event loop.
    QVERIFY(waitUntil([&] { return module.app() != nullptr; }));
    QVERIFY(module.fatal.isEmpty());
    QVERIFY(!LocalNotifications::instance().isInitialized());
    QCOMPARE(EnvFile::get(QStringLiteral("WP_BASE_URL")), QStringLiteral("http://127.0.0.1:9"));

    MyApp* app = module.app();
    QCOMPARE(app->locale(), QLocale(QLocale::French, QLocale::France));
    QCOMPARE(QLocale().name(), QStringLiteral("fr_FR"));
    QCOMPARE(Navigator::key().data(), app->navigator());
    QCOMPARE(SnackBarHost::key().data(), app->messenger());
    QCOMPARE(app->navigator()->depth(), 1);
    QVERIFY(qobject_cast<SplashEntryPage*>(app->navigator()->currentPage()));
    QVERIFY(app->navigator()->hasRoute(QStringLiteral("/auth")));

    // The sign-outs' road: "/auth" alone, a fresh gate, no splash.
    app->navigator()->push(new QWidget);
    // The extra page brings the stack to two; the reset must leave one, and it must be the gate
    // itself rather than a splash leading to it.
    QVERIFY(app->navigator()->resetTo(QStringLiteral("/auth")));
    QCOMPARE(app->navigator()->depth(), 1);
    QVERIFY(qobject_cast<AuthGate*>(app->navigator()->currentPage()));
    QCOMPARE(app->navigator()->pages().size(), 1);
}

// Without the API key the entry still returns a view, because the settings file can be read. The
// failure comes later, so it has to arrive through the fatal callback and not through
// context.failure.
void TestAppEntry::firebaseFailureAfterViewIsFatal()
{
    QTemporaryDir dir;
    StartedModule module(writeSettings(dir, "WP_BASE_URL=http://127.0.0.1:9\nFIREBASE_PROJECT_ID=demo\n"));
    QVERIFY(module.view); // the settings file itself is there
    QVERIFY(waitUntil([&] { return !module.fatal.isEmpty(); }));
    QVERIFY2(module.fatal.first().contains(QStringLiteral("FIREBASE_API_KEY")),
             qPrintable(module.fatal.first()));
    QVERIFY(module.app() == nullptr); // no root screen
}

void TestAppEntry::splashShowsGateAfterDelayEvenWhenImagesFail()
{
    QCOMPARE(SplashEntryPage::loadingDelayMs(), 5000);
    SplashEntryPage::setLoadingDelayMs(1500);
    QStringList asked;
    SplashEntryPage::setPrecacheLoader([&asked](QString name) -> QCoro::Task<bool> {
        asked.append(name);
        // The name is added first, so the 1st and 3rd requests return false and the 2nd and 4th
        // throw. Both ways of failing must be survived, and each name must still be asked for in
        // order.
        if (asked.size() % 2 == 0) {
            throw std::runtime_error("cannot decode");
        }
        co_return false;
    });
    QWidget host;
    host.resize(640, 480);
    auto* splash = new SplashEntryPage(&host);
    splash->resize(host.size());
    QSignalSpy precached(splash, &SplashEntryPage::precacheFinished);
    QSignalSpy ready(splash, &SplashEntryPage::ready);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // wait() only sees a signal sent after it starts. The loads may all have failed while the
    // window was being exposed, so a signal already recorded counts too.
    QVERIFY(precached.wait(1000) || precached.size() == 1);
    QCOMPARE(precached.first().first().toInt(), 0);
    QCOMPARE(asked, SplashEntryPage::precachedAssets());
    QVERIFY(!splash->isReady()); // the failures did not hurry it
    QVERIFY(splash->gate() == nullptr);
    // The delay is 1500 ms, so 4000 ms leaves room for a slow machine while still being shorter
    // than the usual 5000 ms.
    QVERIFY(ready.wait(4000));
    QVERIFY(qobject_cast<AuthGate*>(splash->gate()));
    QVERIFY(splash->gate()->isVisible());
    // The splash's picture may be deleted or merely hidden once the gate is up; both are accepted.
    QVERIFY(splash->findChild<QWidget*>(QStringLiteral("splashCrest")) == nullptr ||
            !splash->findChild<QWidget*>(QStringLiteral("splashCrest"))->isVisible());
}

void TestAppEntry::splashPrecachesTheFourPictures()
{
    // Pictures cached by earlier tests would make the isCached checks below pass without any
    // loading.
    assets::clearCache();
    QWidget host;
    auto* splash = new SplashEntryPage(&host);
    QSignalSpy precached(splash, &SplashEntryPage::precacheFinished);
    host.show();
    QVERIFY(precached.wait(10000));
    QCOMPARE(precached.first().first().toInt(), 4);
    for (const QString& name : SplashEntryPage::precachedAssets()) {
        QVERIFY2(assets::isCached(name), qPrintable(name));
        QVERIFY(!assets::image(name).isNull());
    }
    // A name that steps up through a parent folder or starts at the root gives an empty path, even
    // where the first of these would lead back to a real picture.
    QVERIFY(assets::path(QStringLiteral("assets/../assets/images/logo.png")).isEmpty());
    QVERIFY(assets::path(QStringLiteral("/etc/passwd")).isEmpty());
    QVERIFY(assets::image(QStringLiteral("assets/images/none.png")).isNull());
}

// The file name and the real format vary independently, so a decoder that trusted the suffix would
// fail on "misnamed.jpeg" and "bare". Cut and empty data must give a null image, not a partly
// filled one.
void TestAppEntry::pictureDecodesWhateverItsNameSays_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytesFormat");
    QTest::addColumn<int>("keptBytes"); // -1: all of them
    QTest::addColumn<bool>("decodes");
    QTest::newRow("png named png") << "crest.png" << QByteArray("PNG") << -1 << true;
    QTest::newRow("jpeg named jpeg") << "fond.jpeg" << QByteArray("JPEG") << -1 << true;
    QTest::newRow("png named jpeg") << "misnamed.jpeg" << QByteArray("PNG") << -1 << true;
    QTest::newRow("png without suffix") << "bare" << QByteArray("PNG") << -1 << true;
    QTest::newRow("bmp without suffix") << "bare-bmp" << QByteArray("BMP") << -1 << true;
    QTest::newRow("png cut short") << "cut.png" << QByteArray("PNG") << 40 << false;
    QTest::newRow("jpeg cut short") << "cut.jpeg" << QByteArray("JPEG") << 40 << false;
    QTest::newRow("empty") << "empty.png" << QByteArray("PNG") << 0 << false;
    QTest::newRow("not a picture") << "broken.png" << QByteArray() << -1 << false;
}

// Our own pictures by their resource path (decode), and the same bytes come from elsewhere,
// without a name (decodeData).
void TestAppEntry::pictureDecodesWhateverItsNameSays()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytesFormat);
    QFETCH(int, keptBytes);
    QFETCH(bool, decodes);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(fileName);
    QImage original(37, 21, QImage::Format_RGB32);
    original.fill(QColor(200, 30, 40));
    // Stays as it is when the row names no format; otherwise it is cleared and filled with the
    // encoded picture.
    QByteArray bytes("not a picture at all");
    if (!bytesFormat.isEmpty()) {
        QBuffer buffer(&bytes);
        bytes.clear();
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(original.save(&buffer, bytesFormat.constData()));
    }
    if (keptBytes >= 0) {
        bytes.truncate(keptBytes);
    }
    {
        // The block closes the file, so its bytes are written out before decode() opens the same
        // path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    for (const QImage& decoded : {assets::decode(path), assets::decodeData(bytes)}) {
        QCOMPARE(!decoded.isNull(), decodes);
        if (decodes) {
            QCOMPARE(decoded.size(), original.size());
            // JPEG is lossy, so the red of 200 may come back slightly different; up to 8 either
            // way is accepted.
            QVERIFY(qAbs(decoded.pixelColor(5, 5).red() - 200) <= 8);
        }
    }
}

// A phone's photo is stored as the sensor saw it, with the turn to show it upright noted in its
// EXIF block (orientation 6: a quarter turn clockwise); a 37 by 21 picture comes out 21 by 37.
void TestAppEntry::photoComesOutUpright()
{
    QImage original(37, 21, QImage::Format_RGB32);
    original.fill(QColor(200, 30, 40));
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(original.save(&buffer, "JPEG"));
    }
    // APP1 "Exif": a little-endian TIFF header and one IFD entry, orientation (0x0112) = 6.
    const QByteArray exif = QByteArray::fromHex("ffe10022" "457869660000"
                                                "49492a0008000000"
                                                "0100" "120103000100000006000000" "00000000");
    // A JPEG segment's length counts its own two bytes but not the two of the marker: 2 + 34 = 36
    // bytes. A mistake in the hex text would show here rather than as a picture that is not
    // turned.
    QCOMPARE(exif.size(), 2 + 0x22);
    // The segment goes right after the two-byte start marker that opens every JPEG. The same
    // picture without it, checked last, keeps its 37 by 21.
    const QByteArray photo = jpeg.left(2) + exif + jpeg.mid(2);
    QCOMPARE(assets::decodeData(photo).size(), QSize(21, 37));
    QCOMPARE(assets::decodeData(jpeg).size(), QSize(37, 21));
}

// A club's logo made on the thread pool for several boxes is the one fittedLogo then gives, at
// the screen's ratio; unreadable bytes give the application's own logo, as fittedLogo does; a box
// already made is left as it is, and new bytes replace a box's logo.
void TestAppEntry::logosPreparedAheadAreTheOnesShown()
{
    const auto png = [](QColor colour) {
        QImage original(60, 30, QImage::Format_RGB32);
        original.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        original.save(&buffer, "PNG");
        return bytes;
    };
    const QByteArray red = png(QColor(200, 30, 40));
    const QSize small(20, 20);
    const QSize large(50, 50);
    // Nothing may be there beforehand, or the checks after the preparation would prove nothing.
    QVERIFY(!assets::hasFittedLogo(red, small, 2.0));
    QCoro::waitFor(assets::prepareFittedLogos(red, {small, large}, 2.0));
    QVERIFY(assets::hasFittedLogo(red, small, 2.0));
    QVERIFY(assets::hasFittedLogo(red, large, 2.0));
    // A logo made for ratio 2 does not serve a screen of ratio 1, although the box is the same.
    QVERIFY(!assets::hasFittedLogo(red, small, 1.0));
    const assets::FittedLogo shown = assets::fittedLogo(red, small, 2.0);
    QVERIFY(shown.fromBytes);
    // The 20 by 20 box at ratio 2 has 40 by 40 device pixels. The 60 by 30 picture keeps its 2:1
    // shape inside it, so it comes out 40 by 20; the larger box gives 100 by 50 in the same way.
    QCOMPARE(shown.image.size(), QSize(40, 20));
    QCOMPARE(shown.image.devicePixelRatio(), 2.0);
    QVERIFY(qAbs(shown.image.pixelColor(20, 10).red() - 200) <= 8);
    QCOMPARE(assets::fittedLogo(red, large, 2.0).image.size(), QSize(100, 50));

    QCoro::waitFor(assets::prepareFittedLogos(red, {small}, 2.0));
    // Equal cache keys mean the very same image data, so the second preparation did not draw the
    // logo again.
    QCOMPARE(assets::fittedLogo(red, small, 2.0).image.cacheKey(), shown.image.cacheKey());

    const QByteArray unreadable("not a picture");
    QCoro::waitFor(assets::prepareFittedLogos(unreadable, {small}, 1.0));
    QVERIFY(assets::hasFittedLogo(unreadable, small, 1.0));
    // A box holds one logo at a time: preparing other bytes for 20 by 20 pushed the red one out,
    // even though the ratio was different.
    QVERIFY(!assets::hasFittedLogo(red, small, 2.0));
    const assets::FittedLogo own = assets::fittedLogo(unreadable, small, 1.0);
    QVERIFY(!own.fromBytes);
    QCOMPARE(own.image.size(), small);
}

// Covers both ways a splash can go before its delay ends: a deferred delete and a navigator reset.
// The gates are compared with a count taken at the start, since the test only claims that none is
// added.
void TestAppEntry::splashRemovedEarlyNeverShowsGate()
{
    SplashEntryPage::setLoadingDelayMs(100);
    const int gatesBefore = countWidgets("AuthGate");
    {
        QWidget host;
        auto* splash = new SplashEntryPage(&host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Removed the way the navigator removes a page: hidden, deleted from the event loop.
        splash->hide();
        splash->deleteLater();
        // 300 ms is well past the 100 ms delay, so a timer that outlived its page would have made
        // a gate by now.
        QVERIFY(holdsFor([gatesBefore] { return countWidgets("AuthGate") == gatesBefore; }, 300));
    }
    QCOMPARE(countWidgets("AuthGate"), gatesBefore);

    // Removed by a navigator reset before its delay.
    Navigator navigator;
    navigator.setRoute(QStringLiteral("/other"), [] { return new QWidget; });
    navigator.push(new SplashEntryPage);
    // The reset replaces the splash while its delay is still running.
    navigator.resetTo(QStringLiteral("/other"));
    QVERIFY(holdsFor([gatesBefore] { return countWidgets("AuthGate") == gatesBefore; }, 300));
    QCOMPARE(countWidgets("AuthGate"), gatesBefore);
}

namespace {
// Notes its paints in a shared list.
class PaintRecorder : public QWidget {
public:
    PaintRecorder(QStringList* log, QWidget* parent)
        : QWidget(parent)
        , m_log(log)
    {}

protected:
    void paintEvent(QPaintEvent*) override { m_log->append(QStringLiteral("paint")); }

private:
    QStringList* m_log;
};
} // namespace

void TestAppEntry::firstFrameGateRunsWorkAfterTheFrame()
{
    QStringList log;
    QWidget window;
    window.resize(200, 100);
    auto* screen = new QWidget(&window);
    auto* inside = new PaintRecorder(&log, screen);
    inside->resize(50, 50);
    // With a fallback of a minute, work that runs in this part of the test can only have been
    // released by the frame.
    FirstFrameGate gate(nullptr, 60000);

    // Work given before the widget is named, and while it is hidden, waits.
    gate.whenDrawn([&log] { log.append(QStringLiteral("first")); });
    gate.watch(screen);
    gate.whenDrawn([&log] { log.append(QStringLiteral("second")); });
    QVERIFY(holdsFor([&] { return log.isEmpty(); }, 100));

    window.show();
    QVERIFY(waitUntil([&] { return log.contains(QStringLiteral("second")); }));
    // After the frame, in the order given.
    QCOMPARE(log.mid(0, 3), (QStringList{QStringLiteral("paint"), QStringLiteral("first"), QStringLiteral("second")}));
    QVERIFY(gate.drawn());

    // Once drawn: at the next turn of the event loop, never inside the call.
    bool late = false;
    gate.whenDrawn([&late] { late = true; });
    // Checked straight after the call, before the event loop turns: running the work at once would
    // surprise a caller that is still in the middle of its own steps.
    QVERIFY(!late);
    QVERIFY(waitUntil([&] { return late; }));

    // Nothing drawn (never shown): the work still runs after the fallback delay.
    QWidget hidden;
    FirstFrameGate fallback(nullptr, 50);
    fallback.watch(&hidden);
    bool ran = false;
    fallback.whenDrawn([&ran] { ran = true; });
    QVERIFY(waitUntil([&] { return ran; }, 5000));
    // The delay releases the work without pretending that a frame was drawn, so a caller can still
    // tell the two apart.
    QVERIFY(!fallback.drawn());
    // ... and from then on nothing waits any more.
    bool after = false;
    fallback.whenDrawn([&after] { after = true; });
    QVERIFY(waitUntil([&] { return after; }, 1000));
}

void TestAppEntry::slowStartUpWorkWaitsForTheSplashFrame()
{
    // The style sheet, the local notifications and the secret store (host side, through the
    // context) are put off until the splash's first frame; the splash looks the same without the
    // style sheet, and everything is in place right after.
    QTemporaryDir dir;
    // The modules started by the tests before this one leave the application styled.
    qApp->setStyleSheet(QString());
    QStringList seenAtFrame;
    // Installed on the application, so it sees each widget's events before the widget does. It
    // notes the state at the splash's first paint only: once the list has entries, later paints
    // are ignored. Returning false lets the paint go on as usual.
    struct FrameSpy : QObject {
        QStringList* seen;
        bool eventFilter(QObject* target, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && seen->isEmpty() && qobject_cast<SplashEntryPage*>(target)) {
                const QWidget* window = static_cast<QWidget*>(target)->window();
                const auto* app = window->findChild<MyApp*>();
                seen->append(app != nullptr && qApp->styleSheet().isEmpty() && window->styleSheet().isEmpty()
                                 ? QStringLiteral("no sheet")
                                 : QStringLiteral("sheet"));
                seen->append(LocalNotifications::instance().isInitialized() ? QStringLiteral("notifications")
                                                                            : QStringLiteral("no notifications"));
            }
            return false;
        }
    } spy;
    spy.seen = &seenAtFrame;
    qApp->installEventFilter(&spy);

    // Started after the filter is in place, since the constructor already shows the window and the
    // first paint may follow soon after.
    StartedModule module(writeSettings(dir, kSettings));
    QVERIFY2(module.view, qPrintable(module.context.failure));
    // The entry fills in this function; the host uses it to hand over its own slow work.
    QVERIFY(module.context.afterFirstFrame);
    bool hostWorkRan = false;
    module.context.afterFirstFrame([&hostWorkRan] { hostWorkRan = true; });

    QVERIFY(waitUntil([&] { return !seenAtFrame.isEmpty(); }));
    // Removed before the style sheet is changed and the splash is painted again below.
    qApp->removeEventFilter(&spy);
    QCOMPARE(seenAtFrame, (QStringList{QStringLiteral("no sheet"), QStringLiteral("no notifications")}));
    QVERIFY(waitUntil([&] { return hostWorkRan && LocalNotifications::instance().isInitialized(); }));
    MyApp* app = module.app();
    // On the whole application, so that every window has it: the dialogs and sheets opened over the
    // window, and the menus and drop-down lists, which are windows of their own.
    QCOMPARE(app->window(), &module.window);
    // The sheet is set on the application alone. The window's own sheet stays empty, as the check
    // after next confirms.
    QCOMPARE(qApp->styleSheet(), theme::styleSheet());
    QVERIFY(!qApp->styleSheet().isEmpty());
    QVERIFY(module.window.styleSheet().isEmpty());
    QCOMPARE(QApplication::palette().color(QPalette::Highlight), theme::clubRed);

    // The same splash with and without the style sheet (the turning ring set aside).
    auto* splash = qobject_cast<SplashEntryPage*>(app->navigator()->currentPage());
    QVERIFY(splash);
    // The ring moves between the two grabs, so the images would differ for a reason that has
    // nothing to do with the style sheet.
    splash->findChild<QWidget*>(QStringLiteral("splashProgress"))->hide();
    const QImage styled = splash->grab().toImage();
    qApp->setStyleSheet(QString());
    const QImage plain = splash->grab().toImage();
    QVERIFY(!plain.isNull());
    // Compares the pixels, so even a small shift of text or colour when the sheet arrives after
    // the first frame would fail here.
    QVERIFY(styled == plain);
}

// Makes a full QApplication, as the widgets need, and runs the slots in the order they are
// declared. The generated file included after it holds the meta-object code for the Q_OBJECT class
// defined in this source.
QTEST_MAIN(TestAppEntry)
#include "tst_app_entry.moc"
