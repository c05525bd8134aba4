// The match-day pages against the local club backend: the push sender, the result switch settings,
// the home slides editor with its auto-save and the sponsors page over the process-wide store.

#include "core/clock.h"
#include "engine/engine.h"
#include "pages/matchday/push_sender_page.h"
#include "pages/matchday/result_switch_settings_page.h"
#include "pages/matchday/slide_home_page.h"
#include "pages/matchday/sponsors_page.h"
#include "services/file_selector.h"
#include "services/net/http_client.h"
#include "services/net/response_cache.h"
#include "services/sponsors_store.h"
#include "support/await_task.h"
#include "support/fake_auth_plugin.h"
#include "support/open_card.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "ui/admin_time_picker_dialog.h"
#include "ui/busy_button.h"
#include "ui/elided_label.h"
#include "ui/image_box.h"
#include "ui/navigator.h"
#include "ui/network_image.h"
#include "ui/overlay_dialog.h"
#include "ui/reorderable_list.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using clubsim::Json;

namespace {

// Prefix of the club routes. bodies() and count() add it themselves and take short paths such as
// "/push-send"; setFault() and requests() called on the fixture need it written out.
const std::string kApi = "/wp-json/club/v1";

// An empty last_seen_at stands for a user who was never seen. The push test relies on it: of two
// coaches, the seen one is expected to count as sent and the other as failed.
Json user(int id, const std::string& role, bool seen)
{
    return Json{{"id", id},
                {"firebase_uid", "uid-" + std::to_string(id)},
                {"email", "u" + std::to_string(id) + "@club.fr"},
                {"roles", Json::array({role})},
                {"account_status", "active"},
                {"last_seen_at", seen ? "2026-03-01 10:00:00" : ""}};
}

// The name goes into the store untouched, blanks included, so a test can hand in " A " or " " and
// check that the page trims or drops it.
Json team(int id, const std::string& name)
{
    return Json{{"id", id}, {"name", name}, {"category", "Seniors"}, {"is_scorenco", false}};
}

// Serves both as stored data and as the expected form of a posted row. Some tests compare whole
// dumps against it, so a field added here must also be one the editor sends.
Json slideRow(const std::string& label, bool visible, int order, const std::string& sponsor = "Sponsor maison",
              const std::string& image = "https://media.example.org/s.png", bool asset = false)
{
    return Json{{"team_label", label},       {"is_visible", visible},         {"display_order", order},
                {"sponsor_label", sponsor}, {"sponsor_image_url", image}, {"sponsor_is_asset", asset}};
}

// The settings share the table of the home slides: a hidden row with a reserved label and order
// 9999, whose sponsor_image_url carries the payload, for example "weekday=5;hour=8;minute=0".
// Slide tests store it to check that the editor neither lists it as a team nor loses it.
Json switchRow(const std::string& payload)
{
    return slideRow("__home_result_switch_settings", false, 9999, "home_result_switch", payload);
}

// is_main is stored as the text "1" or "0", while an edit sends a JSON boolean. Tests over this
// data therefore also cover reading the flag from text.
Json sponsor(int id, const std::string& name, const std::string& image, bool main)
{
    return Json{{"id", id}, {"name", name}, {"image_url", image}, {"is_main", main ? "1" : "0"}};
}

// The JSON bodies the club API received for `method` on `path`, oldest first.
QList<Json> bodies(SimFixture& sim, const std::string& method, const std::string& path)
{
    // Callers compare the size of the list before they index it, so that a request that was never
    // sent fails the comparison instead of reading past the end.
    QList<Json> out;
    for (const auto& request : sim->requests(method, kApi + path)) {
        out.append(request.json());
    }
    return out;
}

// Requests answered by a fault are counted too: a save refused with 500 and its successful repeat
// make 2. The result is a size_t, hence the size_t(n) in the comparisons, as QCOMPARE wants equal
// types on both sides.
size_t count(SimFixture& sim, const std::string& method, const std::string& path)
{
    return sim->countRequests(method, kApi + path);
}

// Screenshots go to the folder named by ZELK_GRAB_DIR, or to the temporary folder when it is not
// set. The folder must exist already, because QImage::save does not create it and save() below
// then fails the test.
QString grabDir()
{
    return qEnvironmentVariableIsSet("ZELK_GRAB_DIR") ? qEnvironmentVariable("ZELK_GRAB_DIR") : QDir::tempPath();
}

// A PNG picture on disk.
QString writePicture(const QTemporaryDir& dir, const QString& name, QSize size, QColor color)
{
    // The file lives in the caller's temporary folder and goes with it, so the QTemporaryDir must
    // outlast each page or sheet that still reads the picture.
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

} // namespace

// Each test starts its own backend with the data it needs, opens a navigator, pushes the page and
// drives it through its widgets. It then checks three outlets: the state of the widgets, the
// notices shown so far and the requests the backend received. Notices, sponsors, images, the
// messenger and the clock are process-wide, so init() and cleanup() reset them around each test
// and each data row. Faults must be set before the action that sends the request they are meant
// for.
class MatchdayPagesTest : public QObject {
    Q_OBJECT

private:
    // Null until a test creates it, because each test chooses its own starting data.
    std::unique_ptr<SimFixture> m_sim;
    std::unique_ptr<Navigator> m_navigator;
    // Owned here; Engine is given the bare pointer, which cleanup() takes back before the object
    // is destroyed.
    std::unique_ptr<FakeMessenger> m_messenger;
    QStringList m_pickedPaths; // answers of the fake file selector, first first
    // Counts a call even when the answer is a cancel. A cancelled selector changes nothing on
    // screen, so this counter is the one sign a test can wait for.
    int m_selectorCalls = 0;

    // Dereferences without a check: call it only after the test has created m_sim.
    SimFixture& sim() { return *m_sim; }

    // A navigator window 1280x720 with a home page, ready for a page to be pushed on it.
    void openNavigator()
    {
        // The plain widget is the bottom page, so a depth of 1 means that the page under test has
        // been left. Note that a failing QVERIFY in a helper leaves the helper only; the test goes
        // on, already marked as failed.
        m_navigator = std::make_unique<Navigator>();
        m_navigator->push(new QWidget);
        m_navigator->resize(1280, 720);
        m_navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }

    // Returns the pointer with its own type, so a test can create, push and keep the page in one
    // line. The pointer is good only while the page is on the navigator, since a removed page is
    // deleted from the event loop.
    template <typename Page>
    Page* pushPage(Page* page)
    {
        m_navigator->push(page);
        return page;
    }

    void save(QWidget* widget, const QString& name)
    {
        QTest::qWait(50); // let the pending layouts and paints settle before the grab
        // Grabs the whole window rather than the widget alone, so a card open above the page is in
        // the picture. The size check also catches a scaled screen: at a ratio of 2 the grab would
        // measure 2560x1440.
        const QImage shot = widget->window()->grab().toImage();
        QCOMPARE(shot.size(), QSize(1280, 720));
        QVERIFY(shot.save(grabDir() + QStringLiteral("/") + name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once, before all tests. The auto-save delay of 120 ms leaves room to see a change
        // pending, yet keeps the waits short; tests that delay an answer use 200 ms or more.
        useProgramLook();
        SlideHomePage::setAutoSaveDelayMs(120);
        network_image::limits().timeoutMs = 3000;
    }

    void init()
    {
        // Runs before each test and again before each data row. Tests compare the full list of
        // notices, so one left from an earlier test would break them.
        SnackBarHost::clearShownTexts();
        // The store outlives the pages: without this reset, sponsors loaded from one test's
        // backend would still be there in the next.
        SponsorsStore::instance().resetForTests();
        network_image::clearCache();
        m_pickedPaths.clear();
        m_selectorCalls = 0;
        m_messenger = std::make_unique<FakeMessenger>();
        // Stands in for the platform's file selector. Each call takes the next queued path; an
        // empty queue answers null, which is a cancel. With one path queued, the first call picks
        // the picture and the second is cancelled.
        m_messenger->setMessageHandler(QString::fromLatin1(FileSelector::kChannel),
                                       [this](const QByteArray&, BinaryMessenger::Reply reply) {
                                           ++m_selectorCalls;
                                           const QString path = m_pickedPaths.isEmpty() ? QString()
                                                                                        : m_pickedPaths.takeFirst();
                                           reply(channel_codec::success(
                                               path.isEmpty() ? channel_codec::Json(nullptr)
                                                              : channel_codec::Json(path.toStdString())));
                                       });
        // Installed after the handler is in place and before a test creates a page, so no selector
        // call can go unanswered.
        Engine::setMessenger(m_messenger.get());
    }

    void cleanup()
    {
        // Runs after a failed test too, so each step copes with what was never created. The pages
        // go first, while the backend and the messenger they may use still exist; the short wait
        // lets their deferred deletes run. Engine drops its pointer before the messenger is
        // destroyed, otherwise it would keep a dangling one.
        m_navigator.reset();
        QTest::qWait(20); // pages removed from the navigator go from the event loop
        m_sim.reset();
        Engine::setMessenger(nullptr);
        m_messenger.reset();
        Clock::resetNowProvider();
    }

    // ---- push sender ----

    void pushSendsTrimmedTextsAndShowsTheResult()
    {
        // Role "coach" matches two users, one never seen, so the expected result is 1 sent and 1
        // failed. If the role were ignored, the seen player would raise the first number to 2.
        m_sim = std::make_unique<SimFixture>(
            Json{{"users", Json::array({user(1, "coach", true), user(2, "coach", false), user(3, "player", true)})}});
        // A fixed time makes sent_at predictable. The 412 ms are there to check that the
        // milliseconds reach the request: "2026-03-14T18:05:09.412".
        Clock::setNowProvider([] { return QDateTime(QDate(2026, 3, 14), QTime(18, 5, 9, 412)); });
        openNavigator();
        auto* page = pushPage(new PushSenderPage);
        // The page starts on everyone. Eight entries with "Visiteurs" at index 7 pin both the
        // length of the list and its last entry.
        QCOMPARE(page->targetRole(), QStringLiteral("all"));
        QCOMPARE(page->targetBox()->count(), 8);
        QCOMPARE(page->targetBox()->itemText(7), QStringLiteral("Visiteurs"));

        // Blanks only keep the button disabled.
        QTest::keyClicks(page->titleField(), QStringLiteral("   "));
        // A line break among the blanks checks that the message is trimmed of all white space and
        // not of spaces only.
        page->messageField()->setPlainText(QStringLiteral("  \n "));
        QVERIFY(!page->sendButton()->isEnabled());

        page->targetBox()->setCurrentIndex(2); // "Coachs"
        page->titleField()->setText(QStringLiteral("  Match samedi  "));
        page->messageField()->setPlainText(QStringLiteral("\n Rendez-vous a 14h au stade. \n"));
        QVERIFY(page->sendButton()->isEnabled());
        // The answer waits a little, so that the page is seen sending first.
        sim()->setFault("POST", kApi + "/push-send", clubsim::Fault{.delayMs = 200});
        QTest::mouseClick(page->sendButton(), Qt::LeftButton);
        // Read straight after the click, with no wait: the page must enter the sending state
        // within the click itself, or a second click could send the push twice.
        QVERIFY(page->isSending());
        QVERIFY(!page->sendButton()->isEnabled());
        QCOMPARE(page->sendButton()->labelText(), QStringLiteral("Envoi..."));
        QVERIFY(waitUntil([&] { return !page->isSending(); }));

        const QList<Json> sent = bodies(sim(), "POST", "/push-send");
        QCOMPARE(sent.size(), 1);
        // Comparing whole dumps fixes the complete body: an extra field, a missing one or an
        // untrimmed text fails. The blanks and line breaks around both texts are gone, those
        // inside remain.
        QCOMPARE(sent[0].dump(), Json({{"role", "coach"},
                                       {"title", "Match samedi"},
                                       {"body", "Rendez-vous a 14h au stade."},
                                       {"data", {{"notification_type", "manual_push"},
                                                 {"sent_at", "2026-03-14T18:05:09.412"}}}})
                                     .dump());
        // Equality with the full list shows that one send gives exactly one notice. The counts
        // come first, then the text of the backend.
        QCOMPARE(SnackBarHost::shownTexts(),
                 QStringList{QStringLiteral("Push : 1 envoye(s), 1 echec(s). Notification envoyee a 1 appareil(s).")});
        QVERIFY(page->titleField()->text().isEmpty());
        QVERIFY(page->messageField()->toPlainText().isEmpty());
        // A success clears both texts but keeps the chosen role; the button is disabled again
        // because the texts are empty, not because a send still runs.
        QCOMPARE(page->targetRole(), QStringLiteral("coach"));
        QVERIFY(!page->sendButton()->isEnabled());
        QCOMPARE(page->sendButton()->labelText(), QStringLiteral("Envoyer"));

        // Blank texts reach the send operation only from code: refused before any request.
        page->titleField()->setText(QStringLiteral(" "));
        // Called directly, as the disabled button would swallow a click. The request count stays
        // at the 1 from the first send.
        awaitTask(page->sendPush());
        QCOMPARE(SnackBarHost::shownTexts().last(), QStringLiteral("Titre et message requis."));
        QCOMPARE(count(sim(), "POST", "/push-send"), size_t(1));
    }

    // Each row gives the backend's answer, the one notice it must produce and whether the texts
    // are cleared. A 200 with an unusable body still counts as a success with zero counts.
    void pushResultNotices_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("empty answer") << 200 << "" << "Push : 0 envoye(s), 0 echec(s)." << true;
        QTest::newRow("not an object") << 200 << "[1, 2]" << "Push : 0 envoye(s), 0 echec(s)." << true;
        // The counts are read both from the text "4" and from the number 2. A message of blanks
        // adds nothing, not even a space after the counts.
        QTest::newRow("blank message") << 200 << R"({"sent": "4", "failed": 2, "message": "   "})"
                                       << "Push : 4 envoye(s), 2 echec(s)." << true;
        // The body is trimmed before it is put into the notice. The texts stay, so the user can
        // try again without typing them twice.
        QTest::newRow("refused") << 500 << " Service indisponible " << "Erreur API : Exception: HTTP 500: Service indisponible"
                                 << false;
    }

    void pushResultNotices()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, notice);
        QFETCH(bool, cleared);
        m_sim = std::make_unique<SimFixture>();
        // With a body given, the fault answers in place of the normal handling, for status 200 as
        // well, so the page meets exactly the text of the row.
        sim()->setFault("POST", kApi + "/push-send", clubsim::Fault{.status = status, .body = body.toStdString()});
        openNavigator();
        auto* page = pushPage(new PushSenderPage);
        page->titleField()->setText(QStringLiteral("Titre"));
        page->messageField()->setPlainText(QStringLiteral("Message"));
        QTest::mouseClick(page->sendButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !page->isSending(); }));
        QCOMPARE(SnackBarHost::shownTexts(), QStringList{notice});
        QCOMPARE(page->titleField()->text().isEmpty(), cleared);
        // The button follows the texts: disabled after a success has emptied them, enabled again
        // after a refusal has kept them.
        QCOMPARE(page->sendButton()->isEnabled(), !cleared);
    }

    void pushLeftWhileSendingSaysNothing()
    {
        m_sim = std::make_unique<SimFixture>();
        sim()->setFault("POST", kApi + "/push-send", clubsim::Fault{.delayMs = 300});
        openNavigator();
        auto* page = pushPage(new PushSenderPage);
        page->titleField()->setText(QStringLiteral("Titre"));
        page->messageField()->setPlainText(QStringLiteral("Message"));
        // Counts finished requests on the shared network manager, which outlives the page. The
        // connection is bound to listening, declared after the counter and so destroyed before it:
        // the lambda can never write to a counter that is gone.
        int answered = 0;
        QObject listening;
        QObject::connect(HttpClient::sharedManager(), &QNetworkAccessManager::finished, &listening,
                         [&answered] { ++answered; });
        QTest::mouseClick(page->sendButton(), Qt::LeftButton);
        // Waits until the backend has the request, so that the page is left with an answer still
        // due. Left earlier, the test could pass without one.
        QVERIFY(waitUntil([&] { return count(sim(), "POST", "/push-send") == 1; }));
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        QPointer<PushSenderPage> gone(page);
        // The page is removed by a deferred delete, which a nested wait may not run by itself, so
        // these events are sent explicitly until the guarded pointer turns null.
        QVERIFY(waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return gone.isNull();
        }));
        // Proves the order the test is about: the page is destroyed while the answer, held back
        // for 300 ms, has not come.
        QCOMPARE(answered, 0);
        // The answer arrives after the page went: no notice.
        QVERIFY(waitUntil([&] { return answered == 1; }));
        // One more turn of the event loop lets work queued by the answer run, so that a late
        // notice would be seen here.
        QCoreApplication::processEvents();
        QVERIFY(SnackBarHost::shownTexts().isEmpty());
    }

    // ---- result switch settings ----

    void resultSwitchReadsPartByPart_data()
    {
        // Each part of the payload is read alone: a bad one falls back or is clamped without
        // spoiling the others. Weekdays run from 1, Monday, to 7, Sunday.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("weekday");
        QTest::addColumn<QString>("time");
        // Without a settings row the page shows its defaults, Monday at 23:59.
        QTest::newRow("no row") << false << "" << "Lundi" << "23:59";
        QTest::newRow("friday 8:00") << true << "weekday=5;hour=8;minute=0" << "Vendredi" << "08:00";
        // Values out of range are clamped to the nearest limit: weekday 9 becomes 7, hour 30
        // becomes 23 and minute -4 becomes 0. The part without a name is skipped.
        QTest::newRow("out of range") << true << "=x;weekday=9;hour=30;minute=-4" << "Dimanche" << "23:00";
        // "deux" is not a number and "minute" has no value, so both keep their defaults, Monday
        // and 59. The blanks around hour and 7 are trimmed, which gives 07:59.
        QTest::newRow("unreadable") << true << "weekday=deux; hour = 7 ;minute" << "Lundi" << "07:59";
    }

    void resultSwitchReadsPartByPart()
    {
        QFETCH(bool, stored);
        QFETCH(QString, payload);
        QFETCH(QString, weekday);
        QFETCH(QString, time);
        m_sim = std::make_unique<SimFixture>(
            stored ? Json{{"home_slides", Json::array({switchRow(payload.toStdString())})}} : Json::object());
        // The answer waits a little: a loopback answer can otherwise be read before the page is.
        sim()->setFault("GET", kApi + "/home-slides", clubsim::Fault{.delayMs = 200});
        openNavigator();
        auto* page = pushPage(new ResultSwitchSettingsPage);
        QVERIFY(page->isLoading());
        QVERIFY(waitUntil([&] { return !page->isLoading(); }));
        QCOMPARE(page->weekdayBox()->currentText(), weekday);
        QCOMPARE(page->timeLabel()->text(), time);
        // A payload that is partly unreadable is not an error for the user: defaults fill the gaps
        // and no notice is shown.
        QVERIFY(SnackBarHost::shownTexts().isEmpty());
    }

    void resultSwitchSavesOneSettingsRow()
    {
        // The team slide beside the settings row is a witness: a save that replaced the whole
        // table would lose it.
        m_sim = std::make_unique<SimFixture>(Json{
            {"home_slides", Json::array({slideRow("Seniors A", true, 0), switchRow("weekday=5;hour=8;minute=0")})}});
        openNavigator();
        auto* page = pushPage(new ResultSwitchSettingsPage);
        QVERIFY(waitUntil([&] { return !page->isLoading(); }));

        // A weekday chosen, then the page left: nothing stored.
        page->weekdayBox()->setCurrentIndex(2);
        Q_EMIT page->weekdayBox()->activated(2);
        QCOMPARE(page->settings().weekday, 3);
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return m_navigator->depth() == 1; }));
        QCOMPARE(count(sim(), "POST", "/home-slides"), size_t(0));

        // A fresh page reads the backend again. Friday, and not the Wednesday chosen before, shows
        // that the abandoned choice was not stored.
        page = pushPage(new ResultSwitchSettingsPage);
        QVERIFY(waitUntil([&] { return !page->isLoading(); }));
        QCOMPARE(page->weekdayBox()->currentText(), QStringLiteral("Vendredi"));
        page->weekdayBox()->setCurrentIndex(6);
        Q_EMIT page->weekdayBox()->activated(6);

        // The time picker: 7:05 shows 07:05; a cancelled picker changes nothing.
        QTest::mouseClick(page->timeTile(), Qt::LeftButton);
        auto* picker = openCard<detail::AdminTimePickerDialog>(*m_navigator);
        QVERIFY(picker != nullptr);
        // The picker opens on the loaded time, not on the default of 23:59.
        QCOMPARE(picker->selectedTime(), QTime(8, 0));
        picker->hourBox()->setValue(7);
        picker->minuteBox()->setValue(5);
        QTest::mouseClick(picker->validateButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page->timeText() == QStringLiteral("07:05"); }));
        QCOMPARE(page->timeLabel()->text(), QStringLiteral("07:05"));
        QTest::mouseClick(page->timeTile(), Qt::LeftButton);
        picker = openCard<detail::AdminTimePickerDialog>(*m_navigator);
        QVERIFY(picker != nullptr);
        picker->hourBox()->setValue(0);
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        // A change that must not happen gives nothing to wait for, so a fixed pause is used. Had
        // the cancelled hour 0 been taken over, the text would read 00:05.
        QTest::qWait(50);
        QCOMPARE(page->timeText(), QStringLiteral("07:05"));
        // Choosing a weekday or validating the picker changes the page only; the request waits for
        // the save button.
        QCOMPARE(count(sim(), "POST", "/home-slides"), size_t(0));

        sim()->setFault("POST", kApi + "/home-slides", clubsim::Fault{.delayMs = 200, .times = 1});
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(page->isSaving());
        // All inputs are locked while the save runs, so what is on screen stays what was sent.
        QVERIFY(!page->weekdayBox()->isEnabled() && !page->timeTile()->isEnabled() && !page->saveButton()->isEnabled());
        QCOMPARE(page->saveButton()->labelText(), QStringLiteral("Sauvegarde..."));
        QVERIFY(waitUntil([&] { return !page->isSaving(); }));
        QCOMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Reglage sauvegarde.")});
        QCOMPARE(m_navigator->currentPage(), page); // saving keeps the page open

        const QList<Json> posts = bodies(sim(), "POST", "/home-slides");
        QCOMPARE(posts.size(), 1);
        // One row is posted, the settings row alone; the team slide is not sent back. Index 6 of
        // the box became weekday 7, and the numbers carry no leading zeros: hour=7, minute=5.
        QCOMPARE(posts[0].dump(),
                 Json({{"slides", Json::array({{{"team_label", "__home_result_switch_settings"},
                                                {"is_visible", false},
                                                {"display_order", 9999},
                                                {"sponsor_label", "home_result_switch"},
                                                {"sponsor_image_url", "weekday=7;hour=7;minute=5"},
                                                {"sponsor_is_asset", false}}})}})
                     .dump());
        // The team slide is untouched.
        const auto slides = awaitTask(ApiService().getHomeSlides()).slides;
        QCOMPARE(slides.size(), 2);
        QCOMPARE(slides[0].teamLabel, QStringLiteral("Seniors A"));
    }

    void resultSwitchFailures()
    {
        m_sim = std::make_unique<SimFixture>();
        // The two faults are independent: loading fails once, saving is refused. The page must
        // stay usable after the first to reach the second.
        sim()->setFault("GET", kApi + "/home-slides", clubsim::Fault{.status = 500, .times = 1});
        sim()->setFault("POST", kApi + "/home-slides", clubsim::Fault{.status = 503, .body = "maintenance"});
        openNavigator();
        auto* page = pushPage(new ResultSwitchSettingsPage);
        QVERIFY(waitUntil([&] { return !page->isLoading(); }));
        QCOMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Erreur de chargement.")});
        QCOMPARE(page->weekdayBox()->currentText(), QStringLiteral("Lundi"));
        QCOMPARE(page->timeText(), QStringLiteral("23:59"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !page->isSaving(); }));
        QCOMPARE(SnackBarHost::shownTexts().last(), QStringLiteral("Erreur API : Exception: HTTP 503: maintenance"));
        // A failed load leaves the defaults, and saving then sends exactly those: Monday, 23:59.
        QCOMPARE(bodies(sim(), "POST", "/home-slides").value(0)["slides"][0]["sponsor_image_url"],
                 Json("weekday=1;hour=23;minute=59"));
        // After a refused save the button is free again, so the user can repeat it.
        QVERIFY(page->saveButton()->isEnabled());
    }

    // ---- home slides editor ----

    void slidesConfigFromTeamsAndRows_data()
    {
        // teams is what the backend lists, rows the stored slides, opener the order handed in by
        // the caller. The last two columns are the expected results: the teams offered and the
        // visible ones in display order.
        QTest::addColumn<QStringList>("teams");
        QTest::addColumn<QStringList>("rows"); // "label:visible"
        QTest::addColumn<QStringList>("opener");
        QTest::addColumn<QStringList>("allTeams");
        QTest::addColumn<QStringList>("visible");
        // " d " is trimmed, the empty name dropped and the second A ignored. The sort ignores
        // case: by character code, b would come after C.
        QTest::newRow("no row, no opener order: all visible, sorted")
            << QStringList{" d ", "A", "", "b", "C", "A"} << QStringList{} << QStringList{}
            << QStringList{"A", "b", "C", "d"} << QStringList{"A", "b", "C", "d"};
        // The settings row is no team row, so the table counts as empty and the opener's order
        // applies. X is no known team and the second C is a repeat, which leaves C, A.
        QTest::newRow("no row: the opener's known teams")
            << QStringList{"A", "b", "C"} << QStringList{"__home_result_switch_settings:0"} << QStringList{"C", "X", "C", "A"}
            << QStringList{"A", "b", "C"} << QStringList{"C", "A"};
        // As soon as one team row exists, the opener is ignored. The visible rows give C, A in
        // their own order, the unknown X is dropped, and d, which has no row, is hidden like b.
        QTest::newRow("rows for some teams: the others hidden")
            << QStringList{"A", "b", "C", "d"} << QStringList{"C:1", "X:1", "A:1", "b:0"} << QStringList{"d"}
            << QStringList{"A", "b", "C", "d"} << QStringList{"C", "A"};
        // Rows that hide every team are a valid choice: the result is empty and does not fall back
        // on the opener's A.
        QTest::newRow("rows all hidden") << QStringList{"A", "b"} << QStringList{"b:0"} << QStringList{"A"}
                                         << QStringList{"A", "b"} << QStringList{};
    }

    void slidesConfigFromTeamsAndRows()
    {
        QFETCH(QStringList, teams);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, opener);
        QFETCH(QStringList, allTeams);
        QFETCH(QStringList, visible);
        QList<CustomTeamEntry> teamEntries;
        for (const QString& name : teams) {
            CustomTeamEntry entry;
            entry.name = name;
            teamEntries.append(entry);
        }
        QList<HomeSlideEntry> rowEntries;
        for (const QString& row : rows) {
            // The text before the first colon is the label, the rest the flag: "C:1" gives a
            // visible C. All orders are 0, so the sequence of the rows is what decides. The
            // sponsor label is left empty on purpose, for the check below.
            rowEntries.append(HomeSlideEntry(row.section(u':', 0, 0), row.section(u':', 1) == QStringLiteral("1"), 0,
                                             QString(), QStringLiteral("https://x.org/s.png"), false));
        }
        const detail::SlidesConfig config = detail::buildSlidesConfig(teamEntries, rowEntries, opener);
        QCOMPARE(config.allTeams, allTeams);
        QCOMPARE(config.visibleOrder, visible);
        for (const QString& name : allTeams) {
            const bool hasRow = std::any_of(rowEntries.begin(), rowEntries.end(),
                                            [&](const HomeSlideEntry& r) { return r.teamLabel == name; });
            // A team with a row but no sponsor label gets the generic label "Sponsor" and keeps
            // its own image; a team without a row gets the logo bundled with the program, marked
            // as an asset.
            const detail::SponsorChoice choice = config.sponsorByTeam.value(name);
            QCOMPARE(choice.label, hasRow ? QStringLiteral("Sponsor") : QStringLiteral("Logo Velnor"));
            QCOMPARE(choice.isAsset, !hasRow);
        }
    }

    // Teams A, b, C, d with b and d hidden: one save sends every team, in team order.
    void slidesSaveOrderAndAutoSave()
    {
        // The teams are stored out of order, one with blanks around its name and one with nothing
        // but a blank. d has no slide row, and b is hidden by its row although the opener asks for
        // it.
        m_sim = std::make_unique<SimFixture>(
            Json{{"custom_teams", Json::array({team(1, "C"), team(2, "d"), team(3, " A "), team(4, "b"), team(5, " ")})},
                 {"home_slides", Json::array({slideRow("C", true, 0, "Garage Lenoir"), slideRow("A", true, 1),
                                              slideRow("b", false, 4), switchRow("weekday=5;hour=8;minute=0")})}});
        openNavigator();
        auto* page = pushPage(new SlideHomePage({QStringLiteral("b")}));
        QVERIFY(waitUntil([&] { return !page->isLoading(); }));
        QCOMPARE(page->allTeams(), QStringList({"A", "b", "C", "d"}));
        QCOMPARE(page->visibleOrder(), QStringList({"C", "A"}));
        QCOMPARE(page->hiddenSlides(), QStringList({"b", "d"}));
        // Loading sets the reference for later comparisons, so a freshly loaded page counts as
        // saved even though d has no row yet.
        QCOMPARE(page->saveState(), SlideHomePage::SaveState::Saved);
        QCOMPARE(page->teamCard(QStringLiteral("C"))->subtitle(), QStringLiteral("Garage Lenoir"));
        QCOMPARE(page->teamCard(QStringLiteral("d"))->subtitle(), QStringLiteral("Non visible pour la prochaine rencontre"));
        // A card offers only the action that makes sense for it: a hidden team can be shown, not
        // hidden again.
        QVERIFY(page->teamCard(QStringLiteral("d"))->showButton() != nullptr);
        QVERIFY(page->teamCard(QStringLiteral("d"))->hideButton() == nullptr);
        QVERIFY(page->resetButton()->isEnabled());

        // A change and its reversal within the delay send nothing.
        page->hideSlide(QStringLiteral("C"));
        // From here to the reversal no event loop runs, so the 120 ms timer cannot fire in between
        // and the checks do not depend on the speed of the machine.
        QCOMPARE(page->saveState(), SlideHomePage::SaveState::Unsaved);
        QVERIFY(page->isAutoSavePending());
        // A team shown again goes to the end of the visible order, which gives A, C. It takes the
        // move from 1 to 0 to get back to C, A, and only then is the pending save dropped.
        page->showSlide(QStringLiteral("C"));
        QCOMPARE(page->visibleOrder(), QStringList({"A", "C"}));
        page->moveVisible(1, 0);
        QCOMPARE(page->visibleOrder(), QStringList({"C", "A"}));
        QVERIFY(!page->isAutoSavePending());
        QCOMPARE(page->saveState(), SlideHomePage::SaveState::Saved);

        // A drag of A by its handle above C: saved after the delay.
        ReorderableList* list = page->visibleList();
        // The drop point is computed from the geometry of the rows, so both must be laid out one
        // below the other first.
        QVERIFY(waitUntil([&] {
            return list->count() == 2 && list->row(1)->geometry().top() > list->row(0)->geometry().bottom();
        }));
        QWidget* handle = page->teamCard(QStringLiteral("A"))->dragHandle();
        const QPoint start = handle->rect().center();
        // Mouse positions are relative to the widget that gets them, so the point 4 pixels below
        // the top of the first row is translated from the list to the handle.
        const QPoint target = handle->mapFrom(list, QPoint(20, list->row(0)->geometry().top() + 4));
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        // Built by hand so that the left button is reported as held while no button causes the
        // event, as in a real drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(target), handle->mapToGlobal(QPointF(target)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        // The drop slot is checked before the release: slot 0 is the place above C. The order
        // itself changes on release.
        QCOMPARE(list->dropSlot(), 0);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, target);
        QCOMPARE(page->visibleOrder(), QStringList({"A", "C"}));
        QVERIFY(page->isAutoSavePending());
        // The drag alone sends nothing; the request leaves when the delay has run out.
        QCOMPARE(count(sim(), "POST", "/home-slides"), size_t(0));
        QVERIFY(waitUntil([&] { return page->saveState() == SlideHomePage::SaveState::Saved; }));

        const QList<Json> posts = bodies(sim(), "POST", "/home-slides");
        QCOMPARE(posts.size(), 1);
        const Json rows = posts[0]["slides"];
        // Four rows for four real teams: neither the blank team nor the settings row is posted.
        QCOMPARE(rows.size(), size_t(4));
        // A failing comparison returns from the lambda only, but still marks the test as failed.
        const auto expect = [&](size_t i, const char* label, bool visible, int order) {
            QCOMPARE(rows[i]["team_label"], Json(label));
            QCOMPARE(rows[i]["is_visible"], Json(visible));
            QCOMPARE(rows[i]["display_order"], Json(order));
        };
        // Rows come in team order, while display_order carries the position. The visible teams are
        // numbered by their place, A 0 and C 1; the hidden b and d get 4 and 5, after all visible
        // ones.
        expect(0, "A", true, 0);
        expect(1, "b", false, 4);
        expect(2, "C", true, 1);
        expect(3, "d", false, 5);
        // Moving a team leaves its sponsor alone: C is sent with the label and image it was loaded
        // with.
        QCOMPARE(rows[2]["sponsor_label"], Json("Garage Lenoir"));
        QCOMPARE(rows[2]["sponsor_image_url"], Json("https://media.example.org/s.png"));
        // d had no stored row, so its first save writes out the default: the bundled logo, with
        // the asset flag set.
        QCOMPARE(rows[3].dump(), slideRow("d", false, 5, "Logo Velnor", "assets/images/sponsors/principaux/logo_velnor.jpg", true).dump());

        // The stored order is what the editor shows next time; the settings row is kept.
        auto* again = pushPage(new SlideHomePage({}));
        QVERIFY(waitUntil([&] { return !again->isLoading(); }));
        QCOMPARE(again->visibleOrder(), QStringList({"A", "C"}));
        // The posts held team rows only, yet weekday 5 is still stored.
        QCOMPARE(awaitTask(ApiService().getHomeResultSwitchSettings()).weekday, 5);

        // Reset: every team visible, in team order.
        again->resetOrder();
        QCOMPARE(again->visibleOrder(), QStringList({"A", "b", "C", "d"}));
        // The count rises when the backend receives the request, before the page has its answer,
        // so the end of the save is awaited as well.
        QVERIFY(waitUntil([&] { return count(sim(), "POST", "/home-slides") == 2 && !again->isSaving(); }));
        QCOMPARE(again->saveState(), SlideHomePage::SaveState::Saved);
    }

    void slidesEditDuringASaveIsSentByAFollowUp()
    {
        m_sim = std::make_unique<SimFixture>(
            Json{{"custom_teams", Json::array({team(1, "A"), team(2, "B"), team(3, "C")})}});
        openNavigator();
        auto* page = pushPage(new SlideHomePage({}));
        QVERIFY(waitUntil([&] { return !page->isLoading(); }));
        QCOMPARE(page->visibleOrder(), QStringList({"A", "B", "C"}));

        // Only the first save is slowed down, which gives 400 ms to edit during it; the follow-up
        // runs at normal speed.
        sim()->setFault("POST", kApi + "/home-slides", clubsim::Fault{.delayMs = 400, .times = 1});
        page->hideSlide(QStringLiteral("B"));
        QVERIFY(waitUntil([&] { return page->isSaving(); }));
        QCOMPARE(page->saveState(), SlideHomePage::SaveState::Saving);
        page->hideSlide(QStringLiteral("C")); // during the save
        // Back while a save runs does nothing.
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        QCOMPARE(m_navigator->currentPage(), page);
        // The second request is awaited before the saved state, so the check cannot be met by the
        // end of the first save alone.
        QVERIFY(waitUntil([&] { return count(sim(), "POST", "/home-slides") == 2; }));
        QVERIFY(waitUntil([&] { return page->saveState() == SlideHomePage::SaveState::Saved; }));
        QCOMPARE(m_navigator->currentPage(), page);

        const QList<Json> posts = bodies(sim(), "POST", "/home-slides");
        // The first body still has C visible: it is fixed when the save starts, and the change
        // made during it appears only in the second body, together with B.
        QCOMPARE(posts[0]["slides"][2]["is_visible"], Json(true));
        QCOMPARE(posts[1]["slides"][1]["is_visible"], Json(false));
        QCOMPARE(posts[1]["slides"][2]["is_visible"], Json(false));
        const auto stored = awaitTask(ApiService().getHomeSlides()).slides;
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored[0].teamLabel, QStringLiteral("A"));
        QVERIFY(stored[0].isVisible && !stored[1].isVisible && !stored[2].isVisible);
    }

    void slidesBackSavesFirstAndGivesTheOrder()
    {
        m_sim = std::make_unique<SimFixture>(
            Json{{"custom_teams", Json::array({team(1, "A"), team(2, "B"), team(3, "C")})}});
        openNavigator();
        // What the editor closed with (shared: the wait may outlive a failed test function).
        auto result = std::make_shared<std::optional<std::any>>();
        std::optional<std::any>& popped = *result;
        const auto open = [&](SlideHomePage* page) {
            // Emptied before each opening, so that a value found later belongs to this page and
            // not to the one before.
            popped.reset();
            // The lambda captures nothing and takes all it needs as parameters: they are copied
            // into the coroutine and survive its suspension, while captures would die with the
            // temporary lambda.
            [](Navigator* navigator, SlideHomePage* page,
               std::shared_ptr<std::optional<std::any>> out) -> QCoro::Task<> {
                *out = co_await navigator->pushForResult(page);
            }(m_navigator.get(), page, result);
        };
        auto* page = new SlideHomePage({QStringLiteral("C"), QStringLiteral("A")});
        open(page);
        QVERIFY(waitUntil([&] { return !page->isLoading(); }));
        // No rows are stored, so the opener's order applies and B starts hidden.
        QCOMPARE(page->visibleOrder(), QStringList({"C", "A"}));

        // A failing save keeps the page and the change.
        sim()->setFault("POST", kApi + "/home-slides", clubsim::Fault{.status = 500, .body = "down", .times = 1});
        page->showSlide(QStringLiteral("B"));
        // Back does not wait for the auto-save delay: it starts the save itself and closes only if
        // that succeeds.
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !SnackBarHost::shownTexts().isEmpty(); }));
        QCOMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Erreur API : Exception: HTTP 500: down")});
        QCOMPARE(m_navigator->currentPage(), page);
        QCOMPARE(page->saveState(), SlideHomePage::SaveState::Unsaved);
        // After a failure no new auto-save is scheduled. The change stays unsaved until the next
        // edit or the next press on back.
        QVERIFY(!page->isAutoSavePending());

        // Back again: saved, then closed with the visible order.
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return popped.has_value(); }));
        QCOMPARE(std::any_cast<QStringList>(*popped), QStringList({"C", "A", "B"}));
        // The refused save and its repeat make two; the auto-save added none of its own.
        QCOMPARE(count(sim(), "POST", "/home-slides"), size_t(2));
        QVERIFY(awaitTask(ApiService().getHomeSlides()).slides.size() == 3);

        // Nothing changed: closed at once with the order, nothing sent.
        page = new SlideHomePage({});
        open(page);
        QVERIFY(waitUntil([&] { return !page->isLoading(); }));
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return popped.has_value(); }));
        QCOMPARE(std::any_cast<QStringList>(*popped), QStringList({"C", "A", "B"}));
        QCOMPARE(count(sim(), "POST", "/home-slides"), size_t(2));

        // Teams unreadable: no team, nothing to edit; back gives the opener's order unchanged.
        sim()->setFault("GET", kApi + "/custom-teams", clubsim::Fault{.status = 500});
        // Emptied so that the teams are asked for again and the fault is met, instead of an answer
        // from the earlier pages being reused.
        ResponseCache::instance().clear();
        page = new SlideHomePage({QStringLiteral("X")});
        open(page);
        QVERIFY(waitUntil([&] { return !page->isLoading(); }));
        QCOMPARE(page->emptyText(), QStringLiteral("Aucune equipe disponible."));
        QVERIFY(!page->resetButton()->isEnabled());
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return popped.has_value(); }));
        // With no teams loaded, X cannot be checked against them. It is handed back as it came, so
        // that a failed load does not wipe the caller's order.
        QCOMPARE(std::any_cast<QStringList>(*popped), QStringList{QStringLiteral("X")});
    }

    // A page closed by another road (a sign-out) still sends its pending change, after the save
    // that runs.
    void slidesClosedWithAPendingChangeStillSaves()
    {
        m_sim = std::make_unique<SimFixture>(Json{{"custom_teams", Json::array({team(1, "A"), team(2, "B")})}});
        openNavigator();
        auto* page = pushPage(new SlideHomePage({}));
        QVERIFY(waitUntil([&] { return !page->isLoading(); }));
        // Slows down the first save only, so that the second change and the closing both fall
        // while it runs.
        sim()->setFault("POST", kApi + "/home-slides", clubsim::Fault{.delayMs = 300, .times = 1});
        page->hideSlide(QStringLiteral("A"));
        QVERIFY(waitUntil([&] { return page->isSaving(); }));
        page->hideSlide(QStringLiteral("B"));
        // Popped directly, because the back button is ignored during a save. The page pointer must
        // not be used after this line.
        m_navigator->pop();
        QVERIFY(waitUntil([&] { return count(sim(), "POST", "/home-slides") == 2; }));
        // A received request is not yet a stored one, so the store itself is polled until both
        // teams are hidden.
        QVERIFY(waitUntil([&] {
            const auto slides = awaitTask(ApiService().getHomeSlides()).slides;
            return slides.size() == 2 && !slides[0].isVisible && !slides[1].isVisible;
        }));
    }

    void slidesSponsorPickerAndSettings()
    {
        // The stored slide has an outdated label but the image of the first sponsor, which sets up
        // the match by image below. U13 has no row and is therefore hidden.
        m_sim = std::make_unique<SimFixture>(
            Json{{"custom_teams", Json::array({team(1, "Seniors A"), team(2, "U13")})},
                 {"home_slides", Json::array({slideRow("Seniors A", true, 0, "Ancien nom", "/wp-content/uploads/sponsors/g.png")})},
                 {"sponsors", Json::array({sponsor(7, "Garage Lenoir", "/wp-content/uploads/sponsors/g.png", true),
                                           sponsor(8, "Boulangerie", "http://127.0.0.1:1/b.png", false)})}});
        openNavigator();
        auto* page = pushPage(new SlideHomePage({}));
        // Slides and sponsors arrive in separate answers, so both are awaited. Three options are
        // the bundled logo, in first place, and the two sponsors.
        QVERIFY(waitUntil([&] { return !page->isLoading() && page->sponsorOptions().size() == 3; }));
        QCOMPARE(page->sponsorOptions()[0].label, QStringLiteral("Logo Velnor"));
        QCOMPARE(page->sponsorOptions()[1].label, QStringLiteral("Garage Lenoir"));
        QCOMPARE(page->hiddenSlides(), QStringList{QStringLiteral("U13")});

        // Same image, another label: the store's sponsor is the one selected.
        QTest::mouseClick(page->teamCard(QStringLiteral("Seniors A"))->sponsorButton(), Qt::LeftButton);
        auto* picker = openCard<detail::SponsorPickerCard>(*m_navigator);
        QVERIFY(picker != nullptr);
        QCOMPARE(picker->optionsBox()->currentText(), QStringLiteral("Garage Lenoir"));
        QCOMPARE(picker->optionsBox()->placeholderText(), QStringLiteral("Choisir un sponsor"));
        save(page, QStringLiteral("matchday-slides-sponsor-picker-1280x720.png"));
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        QTest::qWait(50);
        // Cancelling leaves the choice alone, so no save is scheduled.
        QCOMPARE(page->saveState(), SlideHomePage::SaveState::Saved);

        QTest::mouseClick(page->teamCard(QStringLiteral("Seniors A"))->sponsorButton(), Qt::LeftButton);
        picker = openCard<detail::SponsorPickerCard>(*m_navigator);
        QVERIFY(picker != nullptr);
        // The box lists the options in the same order as sponsorOptions(), so index 2 is the
        // second sponsor.
        picker->optionsBox()->setCurrentIndex(2);
        QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page->sponsorOf(QStringLiteral("Seniors A")).label == QStringLiteral("Boulangerie"); }));
        QCOMPARE(page->teamCard(QStringLiteral("Seniors A"))->subtitle(), QStringLiteral("Boulangerie"));
        // A newly chosen sponsor is auto-saved like any other edit. State and count together make
        // sure that this save has been both received and answered.
        QVERIFY(waitUntil([&] { return page->saveState() == SlideHomePage::SaveState::Saved && count(sim(), "POST", "/home-slides") == 1; }));
        const Json row = bodies(sim(), "POST", "/home-slides")[0]["slides"][0];
        QCOMPARE(row.dump(), slideRow("Seniors A", true, 0, "Boulangerie", "http://127.0.0.1:1/b.png", false).dump());

        save(page, QStringLiteral("matchday-slides-1280x720.png"));

        // The result switch settings open from the bar.
        QTest::mouseClick(page->settingsButton(), Qt::LeftButton);
        // The cast gives null for any other page, so this checks what the button opened before the
        // pointer is used below.
        QVERIFY(qobject_cast<ResultSwitchSettingsPage*>(m_navigator->currentPage()) != nullptr);
        auto* settings = qobject_cast<ResultSwitchSettingsPage*>(m_navigator->currentPage());
        QVERIFY(waitUntil([&] { return !settings->isLoading(); }));
        save(settings, QStringLiteral("matchday-result-switch-1280x720.png"));
    }

    // ---- sponsors ----

    void sponsorsAddEditFlagAndRemove()
    {
        m_sim = std::make_unique<SimFixture>();
        QTemporaryDir dir;
        // Larger than the upload limit, to see it scaled: the longer side goes from 2400 to 1200
        // and the other follows to 600.
        const QString big = writePicture(dir, QStringLiteral("garage lenoir.png"), QSize(2400, 1200), QColor(0xAA, 0x17, 0x2C));
        openNavigator();
        auto* page = pushPage(new SponsorsPage);
        QVERIFY(waitUntil([&] { return count(sim(), "GET", "/sponsors") == 1; }));
        QCOMPARE(page->emptyText(), QStringLiteral("Aucun sponsor."));
        save(page, QStringLiteral("matchday-sponsors-empty-1280x720.png"));

        // The add sheet: a blank name or no picture is refused, and sends nothing.
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        auto* sheet = openCard<detail::SponsorFormSheet>(*m_navigator);
        QVERIFY(sheet != nullptr && !sheet->isEdit());
        QCOMPARE(sheet->fileLabel()->text(), QStringLiteral("Aucune image selectionnee"));
        QVERIFY(!sheet->preview()->isVisible());
        sheet->nameField()->setText(QStringLiteral("   "));
        // A single path is queued, so the second press on the gallery button further down gets the
        // cancel answer.
        m_pickedPaths = {big};
        QTest::mouseClick(sheet->galleryButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return sheet->pickedImage().has_value(); }));
        QCOMPARE(m_selectorCalls, 1);
        QCOMPARE(sheet->fileLabel()->text(), QStringLiteral("garage lenoir.png"));
        QVERIFY(sheet->preview()->isVisible());
        // The scaling happens when the picture is picked, not when it is sent: the sheet already
        // holds the smaller file.
        QCOMPARE(QImage(sheet->pickedImage()->path).size(), QSize(1200, 600));
        QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
        QCOMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Nom et image requis.")});

        // A cancelled selector changes nothing.
        QTest::mouseClick(sheet->galleryButton(), Qt::LeftButton);
        // The label stays the same on a cancel, so the number of calls shows that the answer has
        // been given.
        QVERIFY(waitUntil([&] { return m_selectorCalls == 2; }));
        QCOMPARE(sheet->fileLabel()->text(), QStringLiteral("garage lenoir.png"));

        sheet->nameField()->setText(QStringLiteral("  Garage Lenoir "));
        QTest::mouseClick(sheet->mainRow(), Qt::LeftButton);
        QVERIFY(sheet->isMain());
        save(page, QStringLiteral("matchday-sponsors-add-sheet-1280x720.png"));
        QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page->cards().size() == 1; }));
        // Still the one request from the opening of the page: the new card is built from the
        // answer to the upload.
        QCOMPARE(count(sim(), "GET", "/sponsors"), size_t(1)); // listed without a reload
        const auto posted = sim()->requests("POST", kApi + "/sponsors");
        QCOMPARE(posted.size(), size_t(1));
        // The form sends the name trimmed, and the flag as the text "1".
        QCOMPARE(posted[0].part("name")->content, std::string("Garage Lenoir"));
        QCOMPARE(posted[0].part("is_main")->content, std::string("1"));
        // The upload is the picture scaled down and re-encoded, under the picked file's name.
        QCOMPARE(posted[0].part("image")->fileName, std::string("garage lenoir.jpg"));
        // The pointer is used right here only. Later steps fetch the card from page->cards()
        // again, so they do not depend on a card surviving a change of the list.
        detail::SponsorCard* card = page->cards()[0];
        QCOMPARE(card->nameText(), QStringLiteral("Garage Lenoir"));
        QCOMPARE(card->kindText(), QStringLiteral("Sponsor principal"));
        // The picture comes back from the backend's web address.
        QVERIFY(waitUntil([&] { return page->cards()[0]->image()->hasImage(); }));

        // Another sponsor, stored meanwhile, comes with a reload.
        sim()->withStore([&](Json& store) {
            store["sponsors"].push_back(sponsor(40, "Boulangerie Martin", "/etc/passwd", false));
        });
        awaitTask(SponsorsStore::instance().refresh());
        QCOMPARE(page->cards().size(), 2);
        QCOMPARE(page->cards()[1]->nameText(), QStringLiteral("Boulangerie Martin"));
        // A backend value is never read as a local file.
        QVERIFY(!page->cards()[1]->image()->hasImage());
        // Not loading either: the value is turned down at once, so the missing picture is final
        // and not just late.
        QVERIFY(!page->cards()[1]->image()->isLoading());

        // Edit without a new picture: JSON with the name and the flag.
        QTest::mouseClick(page->cards()[1]->editButton(), Qt::LeftButton);
        sheet = openCard<detail::SponsorFormSheet>(*m_navigator);
        QVERIFY(sheet != nullptr && sheet->isEdit());
        QCOMPARE(sheet->nameField()->text(), QStringLiteral("Boulangerie Martin"));
        QCOMPARE(sheet->fileLabel()->text(), QStringLiteral("Garder limage actuelle"));
        QVERIFY(sheet->currentImage()->isVisible());
        sheet->nameField()->setText(QStringLiteral(" "));
        QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
        // On an edit the current picture may stay, so only the name is required and the notice
        // differs from that of the add sheet.
        QCOMPARE(SnackBarHost::shownTexts().last(), QStringLiteral("Nom requis."));
        sheet->nameField()->setText(QStringLiteral("Boulangerie Martin & fils"));
        QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page->cards()[1]->nameText() == QStringLiteral("Boulangerie Martin & fils"); }));
        // The last PUT is the one from this sheet. The body has no image field, and the flag is a
        // JSON boolean here, unlike the text in the upload form.
        QCOMPARE(sim()->requests("PUT", kApi + "/sponsors/40").back().json().dump(),
                 Json({{"name", "Boulangerie Martin & fils"}, {"is_main", false}}).dump());

        // Main flag: shown at once, kept when the backend accepts.
        sim()->setFault("PUT", kApi + "/sponsors/40", clubsim::Fault{.delayMs = 300, .times = 1});
        QTest::mouseClick(page->cards()[1]->starButton(), Qt::LeftButton);
        QCOMPARE(page->cards()[1]->kindText(), QStringLiteral("Sponsor principal"));
        // Locked until the answer is in, so two changes of the same flag cannot overtake each
        // other. The button coming free again is the sign that the answer has arrived.
        QVERIFY(!page->cards()[1]->starButton()->isEnabled());
        QVERIFY(waitUntil([&] { return page->cards()[1]->starButton()->isEnabled(); }));
        QCOMPARE(page->cards()[1]->kindText(), QStringLiteral("Sponsor principal"));
        // The two notices are those of the blank names above; an accepted change says nothing.
        QCOMPARE(SnackBarHost::shownTexts().size(), 2);
        save(page, QStringLiteral("matchday-sponsors-1280x720.png"));

        // Removal asks nothing; the card goes when the backend has confirmed.
        sim()->setFault("DELETE", kApi + "/sponsors/40", clubsim::Fault{.delayMs = 300, .times = 1});
        QTest::mouseClick(page->cards()[1]->deleteButton(), Qt::LeftButton);
        // No dialog opens, so a single click is enough to remove the sponsor. The disabled button
        // then blocks a second request while the card is still shown.
        QVERIFY(OverlayDialog::openOverlays(m_navigator.get()).isEmpty());
        QCOMPARE(page->cards().size(), 2);
        QVERIFY(!page->cards()[1]->deleteButton()->isEnabled());
        QVERIFY(waitUntil([&] { return page->cards().size() == 1; }));
        QCOMPARE(page->cards()[0]->nameText(), QStringLiteral("Garage Lenoir"));
        QCOMPARE(SnackBarHost::shownTexts().size(), 2);
    }

    void sponsorFailuresAreReported_data()
    {
        // The action picks the branch in the test below; "main" stands for a click on the star.
        QTest::addColumn<QString>("action");
        QTest::newRow("add") << "add";
        QTest::newRow("edit") << "edit";
        QTest::newRow("remove") << "remove";
        QTest::newRow("main flag") << "main";
    }

    // Each change the backend refuses: "Erreur lors de la mise a jour." and the list as the backend
    // holds it (here a sponsor someone else added meanwhile shows up too).
    void sponsorFailuresAreReported()
    {
        QFETCH(QString, action);
        m_sim = std::make_unique<SimFixture>(
            Json{{"sponsors", Json::array({sponsor(1, "Garage Lenoir", "http://127.0.0.1:1/g.png", false)})}});
        QTemporaryDir dir;
        // Queued for every row, though the removal and the star never open the selector. What is
        // left over is cleared by the next init().
        m_pickedPaths = {writePicture(dir, QStringLiteral("b.png"), QSize(40, 40), Qt::blue)};
        openNavigator();
        auto* page = pushPage(new SponsorsPage);
        QVERIFY(waitUntil([&] { return page->cards().size() == 1; }));
        // The refusals wait a little, so that the change shown at once can be seen before them.
        const clubsim::Fault refused{.status = 500, .body = "refus", .delayMs = 200};
        sim()->setFault("POST", kApi + "/sponsors", refused);
        // The :id part stands for whichever sponsor is addressed, so the fault does not depend on
        // a number, unlike the one set for sponsor 40 in the previous test.
        sim()->setFault("PUT", kApi + "/sponsors/:id", refused);
        sim()->setFault("DELETE", kApi + "/sponsors/:id", refused);
        // Added after the page has loaded its list, so the second card can appear only if the page
        // reads the list again after the refusal.
        sim()->withStore([](Json& store) { store["sponsors"].push_back(sponsor(2, "Nouveau", "", false)); });

        if (action == QLatin1String("main")) {
            QTest::mouseClick(page->cards()[0]->starButton(), Qt::LeftButton);
            QCOMPARE(page->cards()[0]->kindText(), QStringLiteral("Sponsor principal"));
            QVERIFY(waitUntil([&] { return !SnackBarHost::shownTexts().isEmpty(); }));
            // The flag shown at once is taken back by the time the notice is up; no further wait
            // is needed.
            QCOMPARE(page->cards()[0]->kindText(), QStringLiteral("Sponsor"));
        } else if (action == QLatin1String("remove")) {
            QTest::mouseClick(page->cards()[0]->deleteButton(), Qt::LeftButton);
        } else {
            // The two buttons are of different types, so one is cast to QWidget* to give both
            // branches a common one.
            QTest::mouseClick(action == QLatin1String("add") ? static_cast<QWidget*>(page->addButton())
                                                            : page->cards()[0]->editButton(),
                              Qt::LeftButton);
            auto* sheet = openCard<detail::SponsorFormSheet>(*m_navigator);
            QVERIFY(sheet != nullptr);
            // A picture is picked on the edit sheet too, so the refused edit is the one with a new
            // picture; the plain edit is covered by the previous test.
            QTest::mouseClick(sheet->galleryButton(), Qt::LeftButton);
            QVERIFY(waitUntil([&] { return sheet->pickedImage().has_value(); }));
            sheet->nameField()->setText(QStringLiteral("Autre nom"));
            QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
        }
        QVERIFY(waitUntil([&] { return !SnackBarHost::shownTexts().isEmpty(); }));
        // One refusal gives one notice, the same for all four actions. The text "refus" from the
        // backend is not shown.
        QCOMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Erreur lors de la mise a jour.")});
        // For the star only the flag going back is checked; the other three must also show the
        // sponsor added meanwhile.
        if (action != QLatin1String("main")) {
            QVERIFY(waitUntil([&] { return page->cards().size() == 2; }));
        }
        // The first card proves that nothing was kept from the refused action: an edit still shows
        // the old name, and a removal still has its card.
        QCOMPARE(page->cards()[0]->nameText(), QStringLiteral("Garage Lenoir"));
        QCOMPARE(page->cards()[0]->kindText(), QStringLiteral("Sponsor"));
    }

    void pushScreenshot()
    {
        // An empty backend is enough: the texts are filled in for the picture and nothing is sent.
        m_sim = std::make_unique<SimFixture>();
        openNavigator();
        auto* page = pushPage(new PushSenderPage);
        page->titleField()->setText(QStringLiteral("Match de samedi"));
        page->messageField()->setPlainText(QStringLiteral("Rendez-vous a 14h au stade municipal."));
        save(page, QStringLiteral("matchday-push-1280x720.png"));
    }
};

// Creates the application object and runs the slots. The moc file is included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(MatchdayPagesTest)
#include "tst_matchday_pages.moc"
