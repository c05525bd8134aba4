// The club settings section and the support section against the local club backend: the season
// dialog, the logo pick and its resizing, the screen-only panels, the save through the frame (the
// sidebar, the forced update check, a picked logo kept over the frame's reloads); the support
// conversations (loading fallback, grouping, states, read stamps, ages, pages), the conversation
// dialog's reply and resolution, the purge, and the screenshots of both sections.

#include "core/channels/channel_codec.h"
#include "core/clock.h"
#include "engine/engine.h"
#include "pages/administration/admin_home_support_panel.h"
#include "pages/administration/admin_settings_desktop_page.h"
#include "pages/administration/admin_support_desktop_page.h"
#include "pages/desktop/admin_desktop_sidebar.h"
#include "pages/desktop/admin_update_dialog.h"
#include "services/app_update_service.h"
#include "services/file_selector.h"
#include "services/net/response_cache.h"
#include "support/admin_frame_fixture.h"
#include "support/await_task.h"
#include "support/dialog_host.h"
#include "support/grab.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "ui/confirm_dialog.h"
#include "ui/overlay_dialog.h"
#include "ui/paged_table_card.h"
#include "ui/pager.h"
#include "ui/pill.h"
#include "ui/progress_ring.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"
#include "ui/toggle_switch.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoroTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using clubsim::Json;
using Section = AdminDesktopSection;

namespace {

// Kept without the host, because the simulator's request log, its fault table and the route
// patterns below are addressed by path. Tests that need a full address put `baseUrl()` in front
// themselves.
const std::string kApi = "/wp-json/club/v1";
// Built from `kApi`, so it has to stay below it: globals of one source are initialised in the
// order they are written.
const std::string kMessages = kApi + "/support-messages";
// Sunday 15 March 2026, 10:00 in Paris (UTC+1).
const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 0));

// Builds one record of the store's `support_messages`. The id, uid and creation time have no
// defaults because grouping and ordering rest on them. A time without a zone, such as "2026-03-15
// 09:30:00", is read as local time. With both uid and e-mail left empty the message forms a
// conversation of its own.
Json message(const std::string& id, const std::string& uid, const std::string& createdAt,
             const std::string& status = "open", const std::string& name = "", const std::string& email = "",
             const std::string& title = "", const std::string& body = "Bonjour", const std::string& reply = "")
{
    return Json{{"id", id},           {"firebase_uid", uid}, {"display_name", name}, {"email", email},
                {"title", title},     {"body", body},        {"status", status},     {"admin_reply", reply},
                {"created_at", createdAt}};
}

// Runs the record through the model's own JSON parsing, so the grouping tests start from what that
// parsing yields, without a request to the simulator.
SupportMessageEntry entry(const Json& json)
{
    return SupportMessageEntry::fromJson(json);
}

// The whole store a simulator starts with. The update address is empty here, so a test that wants
// the update check to reach a manifest has to write one into `club_branding` itself.
Json seed(Json messages = Json::array())
{
    return Json{{"support_messages", std::move(messages)},
                {"club_branding", Json{{"club_name", "FC Valbrune Orsimont"},
                                       {"contact_email", "contact@valbrune.fr"},
                                       {"active_season", "2026 - 2027"},
                                       {"update_manifest_url", ""},
                                       {"logo_url", ""}}},
                {"home_slides", Json::array()}};
}

// Three conversations: Karine (two messages, one answered), Marc by e-mail only, and a message
// with neither uid nor e-mail.
Json supportSeed()
{
    // The times fix the order the table tests expect at 10:00 on 15 March: Karine (09:30), Marc
    // (08:00), then the nameless message of 10 March. Karine's newest message is open although her
    // older one is answered, so her conversation counts as open. Marc's address has capitals on
    // purpose, since addresses are compared in lower case.
    return Json::array({
        message("1", "uid-karine", "2026-03-14 18:00:00", "answered", "Karine Riviere", "karine@club.fr",
                "Licence de Hugo", "La licence est-elle validee ?", "Oui, depuis le 10/03."),
        message("2", "uid-karine", "2026-03-15 09:30:00", "open", "Karine Riviere", "karine@club.fr",
                "Certificat medical", "J ai depose le certificat."),
        message("3", "", "2026-03-15 08:00:00", "open", "Marc Dupuis", "Marc@Club.fr", "", "Horaires U11 ?"),
        message("4", "", "2026-03-10 12:00:00", "open", "", "", "", ""),
    });
}

// Encodes a plain one-colour picture of the given size in memory. Two sizes give different bytes,
// which lets the tests tell a stored logo from a picked one by comparing byte arrays.
QByteArray imageBytes(QSize size, const char* format = "PNG")
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(0xAA, 0x17, 0x2C));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

struct SaveRecord {
    int calls = 0;
    QStringList values; // season, name, e-mail, address
    QByteArray logo;
    bool fail = false;
};

// Answers a save request as the frame does: busy inside the emit, the result on the next turn of
// the event loop.
QCoro::Task<> serveSave(QPointer<AdminSettingsDesktopPage> page, SaveRecord* record, QString activeSeason,
                        QString clubName, QString contactEmail, QByteArray logoBytes, QString updateManifestUrl)
{
    // This part runs inside the emit, since a QCoro task starts at once and runs up to its first
    // wait. The page is therefore already busy when the click returns. The arguments are taken by
    // value because the signal's references are no longer valid after the wait.
    page->setBusy(true);
    ++record->calls;
    record->values = {activeSeason, clubName, contactEmail, updateManifestUrl};
    record->logo = logoBytes;
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    // The page may have been deleted during the wait; the `QPointer` is then null and the answer
    // is dropped.
    if (page) {
        // An empty optional means success, a text means the error. The result comes before the
        // busy state ends, and both happen in the same turn, so a test that sees the notice also
        // finds the button enabled again.
        page->applySaveResult(record->fail ? std::optional<QString>(QStringLiteral("HTTP 500")) : std::nullopt);
        page->setBusy(false);
    }
}

// Names of the lines on the current page, from top to bottom. Comparing the whole list checks
// content, order and paging in one go.
QStringList rowNames(const AdminSupportDesktopPage& page)
{
    QStringList out;
    for (const auto* row : page.rows()) {
        out.append(row->nameLabel()->text());
    }
    return out;
}

} // namespace

// Each test function, and each data row, runs between `init` and `cleanup` with its own simulator,
// messenger and empty settings. The clock, the installed version, the refresh interval and the
// shown notices are process-wide, so a test that changes one of them affects the next unless it is
// put back.
class SettingsSupportTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    // Lives as long as the whole run, so a name used twice is simply overwritten by `writeFile`.
    QTemporaryDir m_files;
    // Replaced for each test, so requests, faults and stored records do not carry over from one
    // test to the next.
    std::unique_ptr<SimFixture> m_sim;
    // `Engine` is given a plain pointer to this object, so the pointer has to be withdrawn before
    // the messenger is destroyed.
    std::unique_ptr<FakeMessenger> m_messenger;
    // What the file selector answers: a path, or nothing for a cancelled dialog.
    std::optional<QString> m_pickedPath;
    // Counts the calls that reach the plug-in, which shows that a pick really opened the selector
    // and did so once.
    int m_pickCalls = 0;

    SimFixture& sim() { return *m_sim; }

    // The file selector plug-in, on `messenger`.
    void installFileSelector(FakeMessenger& messenger)
    {
        // The handler captures `this` and reads `m_pickedPath` only when it is called, so a test
        // may choose the path long after installation. A JSON null stands for a cancelled dialog.
        // A frame fixture brings its own messenger and needs its own installation.
        messenger.setMessageHandler(QString::fromLatin1(FileSelector::kChannel),
                                    [this](const QByteArray&, BinaryMessenger::Reply reply) {
                                        ++m_pickCalls;
                                        reply(channel_codec::success(
                                            m_pickedPath ? Json(m_pickedPath->toStdString()) : Json(nullptr)));
                                    });
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // The file is closed, and so flushed, when `file` goes out of scope. The content is
        // therefore complete on disk before the caller can hand out the path.
        const QString path = m_files.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // The settings section alone in a window, its saves recorded.
    struct SettingsHost {
        DialogHost host;
        SaveRecord record;
        AdminSettingsDesktopPage* page = nullptr;

        // The defaults are the values most tests compare against. An empty `logo` means that the
        // club has none stored, so after a cancel the edited logo must be empty again.
        explicit SettingsHost(const QString& season = QStringLiteral("2025 - 2026"), QByteArray logo = {})
        {
            page = new AdminSettingsDesktopPage(
                QStringLiteral("FC Valbrune"), QStringLiteral("contact@valbrune.fr"), season,
                QStringLiteral("https://club.example.org/version.json"), std::move(logo));
            // The page is also the context object of the connection, so the lambda cannot run
            // after the page is gone. The returned task is not awaited: the answer finishes by
            // itself from the event loop.
            QObject::connect(page, &AdminSettingsDesktopPage::saveRequested, page,
                             [this](const QString& a, const QString& b, const QString& c, const QByteArray& d,
                                    const QString& e) { serveSave(page, &record, a, b, c, d, e); });
            // Adding the page to the layout gives it the window as parent, which then owns and
            // deletes it. The raw `page` pointer is therefore valid only as long as this host.
            host.window.layout()->addWidget(page);
            // The lower panels come over the first turns of the event loop.
            QTRY_VERIFY(page->isBuilt());
        }
    };

    // The support section alone in a window, its refreshes of the frame counted.
    struct SupportHost {
        DialogHost host;
        int changes = 0;
        // A guarded pointer: the window owns the page, and this becomes null when the page is
        // deleted.
        QPointer<AdminSupportDesktopPage> page;

        SupportHost()
        {
            page = new AdminSupportDesktopPage;
            // Counts how often the section asks its surroundings to refresh. The reply test
            // follows this number step by step to show which actions ask and which do not.
            QObject::connect(page, &AdminSupportDesktopPage::changed, page, [this] { ++changes; });
            host.window.layout()->addWidget(page);
            page->show();
        }
        // Waits for the end of loading, not for its success: when all requests fail, loading ends
        // as well and the list is empty.
        bool waitLoaded() const
        {
            return waitUntil([this] { return !page->isLoading(); });
        }
        // Looks the line up by name at each call, because lines are rebuilt when the list changes
        // and an older pointer may be dead. Only the current page is searched; an absent name
        // gives null.
        detail::SupportConversationRow* row(const QString& name) const
        {
            for (auto* row : page->rows()) {
                if (row->nameLabel()->text() == name) {
                    return row;
                }
            }
            return nullptr;
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        useProgramLook();
        // Test mode moves the standard locations away from those of the user who runs the tests.
        QStandardPaths::setTestModeEnabled(true);
        // A `QSettings` built without arguments takes its storage place from these two names, so
        // they must be set before the first one is created.
        QCoreApplication::setOrganizationName(QStringLiteral("zelk-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_settings_support"));
        QVERIFY(m_settingsDir.isValid() && m_files.isValid());
        // Both formats are sent to the temporary folder, so the seen stamps end up there and
        // vanish with it. Qt ignores the path for a native format that is not kept in files; the
        // organisation name set above still keeps the records apart.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
        // The version panel shows this number, and the manifest in `saveThroughTheFrame` carries
        // the same one, so the update check there finds nothing newer.
        AppUpdateService::setInstalledVersionProvider([] { return QStringLiteral("1.0.0"); });
        // With a fixed time, ages such as "Il y a 30 min", the year marked as current and the
        // fallback start year do not depend on the day of the run.
        Clock::setNowProvider([] { return kNow; });
    }

    // Gives the process back its real clock, since the provider is global and not bound to this
    // object.
    void cleanupTestCase() { Clock::resetNowProvider(); }

    void init()
    {
        // A seen stamp left by an earlier test would turn a conversation that should be "NON LU"
        // into a read one.
        QSettings().clear();
        m_sim = std::make_unique<SimFixture>(seed(supportSeed()));
        // The list of shown notices is shared by the process. Many checks compare it as a whole,
        // so it has to start empty.
        SnackBarHost::clearShownTexts();
        m_messenger = std::make_unique<FakeMessenger>();
        // The handler is in place before the engine gets the messenger, so no call can find the
        // channel without an answer.
        installFileSelector(*m_messenger);
        Engine::setMessenger(m_messenger.get());
        m_pickedPath.reset();
        m_pickCalls = 0;
    }

    void cleanup()
    {
        // Lets the event loop turn while the simulator and the messenger still exist, so short
        // waits such as the one millisecond in `serveSave` can end.
        QTest::qWait(10);
        // Withdrawn before the messenger is destroyed on the next line; otherwise the engine would
        // keep a pointer to a dead object.
        Engine::setMessenger(nullptr);
        m_messenger.reset();
        m_sim.reset();
        // Restores five minutes even when `saveThroughTheFrame` left early on a failed check, with
        // its interval of 150 ms still set.
        AdminDesktopPage::setRefreshIntervalMs(300 * 1000);
    }

    // ---- settings ----

    void seasonDialog_data()
    {
        // Three values per row: what the page is given, what it shows, and the year the dialog
        // opens on. The year comes from the four digits of the season, so " 2031 - 2032 " gives
        // 2031. "Saison 26" has no four digits in a row: the text is shown unchanged and the
        // dialog opens on 2026, the year of the fixed clock.
        QTest::addColumn<QString>("handed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("startYear");
        QTest::newRow("a season") << "2025 - 2026" << "2025 - 2026" << 2025;
        QTest::newRow("empty") << "" << "2025 - 2026" << 2025;
        QTest::newRow("blank") << "   " << "2025 - 2026" << 2025;
        QTest::newRow("trimmed") << " 2031 - 2032 " << "2031 - 2032" << 2031;
        QTest::newRow("without four digits") << "Saison 26" << "Saison 26" << 2026; // the current year
    }

    // Goes through the dialog twice, once cancelled and once confirmed, because a click on a year
    // changes only the dialog's own label until "Valider".
    void seasonDialog()
    {
        QFETCH(QString, handed);
        QFETCH(QString, shown);
        QFETCH(int, startYear);
        SettingsHost settings(handed);
        AdminSettingsDesktopPage* page = settings.page;
        QCOMPARE(page->seasonText()->text(), shown);

        // "Annuler" keeps the season.
        QTest::mouseClick(page->seasonField(), Qt::LeftButton);
        auto* dialog = visibleDialog<detail::SeasonYearDialog>(settings.host.window);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Choisir l annee de debut"));
        QCOMPARE(dialog->selectedYear(), startYear);
        QCOMPARE(dialog->seasonLabel()->text(), QStringLiteral("Saison ") + detail::buildSeasonLabel(startYear));
        // The range is the same for each row, 2031 included, so it does not move with the season
        // handed in.
        QCOMPARE(dialog->firstYear(), 2020);
        QCOMPARE(dialog->lastYear(), 2036);
        QVERIFY(dialog->yearButton(2036) != nullptr && dialog->yearButton(2037) == nullptr);
        // "current" marks the year of the clock, not the selected one: it sits on 2026 even in the
        // rows where 2025 is selected.
        QVERIFY(dialog->yearButton(2026)->property("current").toBool());
        QTest::mouseClick(dialog->yearButton(2031), Qt::LeftButton);
        QCOMPARE(dialog->seasonLabel()->text(), QStringLiteral("Saison 2031 - 2032"));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // The dialog goes away over later turns of the event loop, so its absence is awaited and
        // not checked at once.
        QTRY_VERIFY(shownDialog<detail::SeasonYearDialog>(settings.host.window) == nullptr);
        QCOMPARE(page->selectedSeason(), shown);

        // "Valider" takes the chosen year; nothing is saved yet.
        QTest::mouseClick(page->seasonField(), Qt::LeftButton);
        // Fetched again, because the first dialog is gone and its pointer must not be used any
        // more.
        dialog = visibleDialog<detail::SeasonYearDialog>(settings.host.window);
        QTest::mouseClick(dialog->yearButton(2029), Qt::LeftButton);
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        QTRY_COMPARE(page->selectedSeason(), QStringLiteral("2029 - 2030"));
        QCOMPARE(page->seasonText()->text(), QStringLiteral("2029 - 2030"));
        // Choosing a season only edits the page; without a click on the save button no request
        // reaches the frame.
        QCOMPARE(settings.record.calls, 0);
    }

    void logoResizing_data()
    {
        // The picture is fitted into a square of 256 with its proportions kept. For 1000x500 the
        // width decides: 500 * 256 / 1000 = 128. For 300x900 the height decides: 300 * 256 / 900 =
        // 85.3, so 85.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("notice");
        QTest::newRow("1000x500") << imageBytes(QSize(1000, 500)) << QSize(256, 128) << QString();
        QTest::newRow("300x900") << imageBytes(QSize(300, 900)) << QSize(85, 256) << QString();
        // The scaling works in both directions, so a small picture is brought up to 256 as well.
        QTest::newRow("100x100 enlarged") << imageBytes(QSize(100, 100)) << QSize(256, 256) << QString();
        QTest::newRow("jpeg") << imageBytes(QSize(640, 480), "JPG") << QSize(256, 192) << QString();
        // The two failures are told apart: content that is no picture is reported as an
        // unsupported format, while a file with no bytes is reported as unreadable. Both rows
        // leave the size unset, since no picture results.
        QTest::newRow("text file") << QByteArray("Ceci n est pas une image.") << QSize()
                                   << QStringLiteral("Format d image non supporte.");
        QTest::newRow("empty file") << QByteArray() << QSize() << QStringLiteral("Impossible de lire cette image.");
    }

    void logoResizing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QSize, size);
        QFETCH(QString, notice);
        // A stored logo that is not empty makes the failure rows meaningful: "unchanged" can then
        // be told from "cleared".
        const QByteArray stored = imageBytes(QSize(64, 64));
        SettingsHost settings(QStringLiteral("2025 - 2026"), stored);
        // Named as an image whatever it holds: the content decides.
        m_pickedPath = writeFile(QStringLiteral("logo.png"), content);
        // Runs the event loop until the pick has ended, so the notice or the new logo can be
        // compared directly afterwards.
        awaitTask(settings.page->pickLogo());
        QCOMPARE(m_pickCalls, 1);
        if (!notice.isEmpty()) {
            QCOMPARE(SnackBarHost::shownTexts(), QStringList{notice});
            QCOMPARE(settings.page->editedLogoBytes(), stored);
            return;
        }
        QVERIFY(SnackBarHost::shownTexts().isEmpty());
        const QByteArray png = settings.page->editedLogoBytes();
        // The result is a PNG whatever was picked, the JPEG row included. The escape in the
        // literal ends before the "P", which is not a hexadecimal digit.
        QVERIFY(png.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(png).size(), size);
        // The preview fits the resized logo into 82 by 82, again with its proportions kept:
        // 256x128 is shown as 82x41.
        QCOMPARE(settings.page->logoView()->pixmap().size(), size.scaled(82, 82, Qt::KeepAspectRatio));
        QCOMPARE(settings.record.calls, 0); // kept only by a save

        // A cancelled dialog changes nothing.
        m_pickedPath.reset();
        // The selector now answers null, and the previously picked logo must stay, neither cleared
        // nor replaced by the stored one.
        awaitTask(settings.page->pickLogo());
        QCOMPARE(settings.page->editedLogoBytes(), png);
    }

    void panelsAndCancel()
    {
        // Held by pointer so that the section can be thrown away and built anew at the end of the
        // test.
        auto settings = std::make_unique<SettingsHost>();
        AdminSettingsDesktopPage* page = settings->page;
        QCOMPARE(page->versionLabel()->text(), QStringLiteral("Version actuelle : 1.0.0"));
        QCOMPARE(page->logoNameLabel()->text(), QStringLiteral("FC Valbrune"));
        page->clubNameField()->clear();
        // With the name field empty, the label beside the logo falls back to "ZELK". The label
        // follows the field while typing and drops the outer blanks, but the field itself keeps
        // them.
        QCOMPARE(page->logoNameLabel()->text(), QStringLiteral("ZELK"));
        QTest::keyClicks(page->clubNameField(), QStringLiteral("  FC Nouveau  "));
        QCOMPARE(page->logoNameLabel()->text(), QStringLiteral("FC Nouveau"));

        // The link tiles only announce themselves.
        QCOMPARE(page->linkTiles().size(), 4);
        QCOMPARE(page->linkTiles().at(3)->text(), QStringLiteral("OVH"));
        QTest::mouseClick(page->linkTiles().at(3), Qt::LeftButton);
        QCOMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Ouverture de OVH prochainement.")});

        // The screen-only values.
        QVERIFY(!page->maintenanceEnabled());
        QTest::mouseClick(page->maintenanceSwitch(), Qt::LeftButton);
        QVERIFY(page->maintenanceEnabled() && page->maintenanceSwitch()->isChecked());
        QCOMPARE(page->maintenancePage(), QStringLiteral("Tableau de bord"));
        QCOMPARE(page->maintenancePageField()->comboBox()->count(), 6);
        page->maintenancePageField()->comboBox()->setCurrentIndex(4);
        // Setting the index from code does not emit `activated`, which Qt reserves for a choice
        // made by the user, so it is emitted by hand. The role field below needs the same.
        Q_EMIT page->maintenancePageField()->comboBox()->activated(4);
        QCOMPARE(page->maintenancePage(), QStringLiteral("Comptabilite"));
        QVERIFY(!page->maintenancePageSwitch()->isChecked());
        QTest::mouseClick(page->maintenancePageSwitch(), Qt::LeftButton);
        // The switch belongs to the page chosen in the list: "Comptabilite" is now flagged while
        // "Effectif" keeps its own value.
        QVERIFY(page->maintenancePageFlag(QStringLiteral("Comptabilite")));
        QVERIFY(!page->maintenancePageFlag(QStringLiteral("Effectif")));
        QVERIFY(page->permission(QStringLiteral("Modifier l effectif")));
        QTest::mouseClick(page->permissionSwitches().at(1), Qt::LeftButton);
        // The second switch is off at the start, as the new section at the end of the test shows,
        // so one click turns it on.
        QVERIFY(page->permission(QStringLiteral("Gerer la comptabilite")));
        page->roleField()->comboBox()->setCurrentIndex(2);
        Q_EMIT page->roleField()->comboBox()->activated(2);
        QCOMPARE(page->selectedRole(), QStringLiteral("Secretaire"));

        // "Annuler" after a pick and an edit: the stored values come back, the panels stay.
        m_pickedPath = writeFile(QStringLiteral("new.png"), imageBytes(QSize(300, 300)));
        awaitTask(page->pickLogo());
        QVERIFY(!page->editedLogoBytes().isEmpty());
        SnackBarHost::clearShownTexts();
        QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
        QCOMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Modifications annulees.")});
        QCOMPARE(page->clubNameField()->text(), QStringLiteral("FC Valbrune"));
        // The host handed in no logo, so going back to the stored value means an empty one and not
        // the picture just picked.
        QVERIFY(page->editedLogoBytes().isEmpty());
        QVERIFY(page->maintenanceEnabled());
        QCOMPARE(page->selectedRole(), QStringLiteral("Secretaire"));

        // A new section starts again from the start values.
        settings = std::make_unique<SettingsHost>();
        // The checks go through `settings->page`: the assignment destroyed the first host, and
        // with it the section that `page` still points to.
        QVERIFY(!settings->page->maintenanceEnabled());
        QCOMPARE(settings->page->selectedRole(), QStringLiteral("Administrateur"));
        QVERIFY(!settings->page->permission(QStringLiteral("Gerer la comptabilite")));
    }

    void saveAndUpdateRule()
    {
        SettingsHost settings;
        AdminSettingsDesktopPage* page = settings.page;
        // Values go as typed; the storing side trims them.
        page->clubNameField()->setText(QStringLiteral(" FC Nouveau "));
        // A plain http address with a port and a local host passes the rule for update addresses.
        page->updateManifestField()->setText(QStringLiteral("http://127.0.0.1:8787/updates/manifest.json"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        // `value(0)` gives an empty text while no notice has been shown, so the comparison can be
        // repeated until the answer arrives without reading past the end of the list.
        QTRY_COMPARE(SnackBarHost::shownTexts().value(0), QStringLiteral("Logo et nom du club mis a jour."));
        QCOMPARE(settings.record.calls, 1);
        QCOMPARE(settings.record.values,
                 (QStringList{"2025 - 2026", " FC Nouveau ", "contact@valbrune.fr",
                              "http://127.0.0.1:8787/updates/manifest.json"}));
        QVERIFY(page->saveButton()->isEnabled());

        // D6: only a web address is kept as the update address.
        for (const QString& address : {QStringLiteral("C:\\\\ZELK\\\\version.json"),
                                       QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://club.fr/v.json"),
                                       QStringLiteral("version.json")}) {
            // The refusal happens inside the click, before a save is requested. The notice can
            // therefore be compared without waiting, and the number of saves stays at one after
            // the loop.
            SnackBarHost::clearShownTexts();
            page->updateManifestField()->setText(address);
            QTest::mouseClick(page->saveButton(), Qt::LeftButton);
            QCOMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Lien de mise a jour invalide.")});
        }
        QCOMPARE(settings.record.calls, 1);

        // A failed save keeps the edited values.
        SnackBarHost::clearShownTexts();
        // An empty address is not refused as invalid: the save goes out and reaches the prepared
        // failure.
        page->updateManifestField()->clear();
        settings.record.fail = true;
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(SnackBarHost::shownTexts().value(0), QStringLiteral("Erreur lors de la sauvegarde du branding."));
        QCOMPARE(page->clubNameField()->text(), QStringLiteral(" FC Nouveau "));
        QVERIFY(page->saveButton()->isEnabled());

        // New values from the frame: only those that changed replace the edited ones.
        const QByteArray logo = imageBytes(QSize(40, 40));
        // Each value is compared with the one handed in before, not with the edited one. The club
        // name is again "FC Valbrune", so the edit " FC Nouveau " stays; the e-mail is new and
        // replaces the field. The blank season is shown as "2025 - 2026". The logo went from none
        // to one, so it is taken over.
        page->setInputs(QStringLiteral("FC Valbrune"), QStringLiteral("nouveau@valbrune.fr"), QStringLiteral(" "),
                        QStringLiteral("https://club.example.org/version.json"), logo);
        QCOMPARE(page->clubNameField()->text(), QStringLiteral(" FC Nouveau "));
        QCOMPARE(page->contactEmailField()->text(), QStringLiteral("nouveau@valbrune.fr"));
        QCOMPARE(page->selectedSeason(), QStringLiteral("2025 - 2026"));
        QCOMPARE(page->editedLogoBytes(), logo);
        // D19: the same logo in a new buffer keeps a picked one.
        m_pickedPath = writeFile(QStringLiteral("picked.png"), imageBytes(QSize(512, 512)));
        awaitTask(page->pickLogo());
        const QByteArray picked = page->editedLogoBytes();
        // Makes sure the pick took effect; without this the last comparison could pass with the
        // stored logo still in place.
        QVERIFY(picked != logo);
        // This constructor copies the bytes, so the array equals `logo` in content but has a
        // buffer of its own. The comparison must go by content, or each reload of the branding
        // would throw away a picked logo.
        page->setInputs(QStringLiteral("FC Valbrune"), QStringLiteral("nouveau@valbrune.fr"), QStringLiteral(" "),
                        QStringLiteral("https://club.example.org/version.json"), QByteArray(logo.constData(), logo.size()));
        QCOMPARE(page->editedLogoBytes(), picked);
    }

    void saveThroughTheFrame()
    {
        // A stored logo, an update manifest of the installed version and a short frame refresh.
        const QByteArray storedLogo = imageBytes(QSize(64, 64));
        // The logo is stored through the real service, which uploads it, so the frame later loads
        // it back from the simulator like one saved earlier.
        ClubBrandingService service;
        awaitTask(service.save(QStringLiteral("2026 - 2027"), QStringLiteral("FC Valbrune Orsimont"),
                               QStringLiteral("contact@valbrune.fr"), storedLogo, QString()));
        const QString manifest = sim().baseUrl() + QStringLiteral("/updates/manifest.json");
        sim()->withStore([&](Json& store) {
            // Same version as the installed one, so the check finds no update. The address is
            // written straight into the store because the save above sent an empty one.
            store["update_manifest"] = Json{{"version", "1.0.0"}, {"installerUrl", "installers/ZELK.exe"}};
            store["club_branding"]["update_manifest_url"] = manifest.toStdString();
        });
        // Set before the frame is built, so that its periodic reloads run at this pace from the
        // start.
        AdminDesktopPage::setRefreshIntervalMs(150);
        AdminFrameFixture fixture;
        // The frame fixture works with a messenger of its own, so the selector installed in `init`
        // would not be asked.
        installFileSelector(fixture.messenger());
        QVERIFY(fixture.show());
        QVERIFY(fixture.openSection(Section::settings));
        auto* page = fixture.content<AdminSettingsDesktopPage>();
        QVERIFY(page != nullptr);
        // The section can be open before the stored logo has been downloaded. Picking earlier
        // would mix the first load with the case under test, a reload after the pick.
        QVERIFY(waitUntil([page] { return !page->logoBytes().isEmpty(); }));

        // A picked logo survives the frame's periodic reloads of its branding.
        m_pickedPath = writeFile(QStringLiteral("frame-logo.png"), imageBytes(QSize(600, 300)));
        QTest::mouseClick(page->changeLogoButton(), Qt::LeftButton);
        // The click starts the pick without waiting for it, so the change is awaited.
        QTRY_VERIFY(page->editedLogoBytes() != page->logoBytes());
        const QByteArray picked = page->editedLogoBytes();
        sim()->clearLog();
        // The log was emptied after the pick, so three reads of the branding here are reloads that
        // all came later than it.
        QVERIFY(waitUntil([this] { return sim()->countRequests("GET", kApi + "/club-branding") >= 3; }));
        // The same object must still be there: a section built anew would have lost the pick and
        // the other edited values.
        QCOMPARE(fixture.content<AdminSettingsDesktopPage>(), page);
        QCOMPARE(page->editedLogoBytes(), picked);

        // Saved through the frame: the sidebar follows and the update check runs again at once.
        AdminDesktopPage::setRefreshIntervalMs(300 * 1000);
        page->clubNameField()->setText(QStringLiteral("FC Nouveau nom"));
        QTest::mouseClick(page->seasonField(), Qt::LeftButton);
        // Inside the frame the dialogs belong to the frame's window and not to a `DialogHost`.
        auto* season = visibleDialog<detail::SeasonYearDialog>(*fixture.frame().window());
        QVERIFY(season != nullptr);
        QTest::mouseClick(season->yearButton(2027), Qt::LeftButton);
        QTest::mouseClick(season->validateButton(), Qt::LeftButton);
        QTRY_COMPARE(page->selectedSeason(), QStringLiteral("2027 - 2028"));
        // Emptied just before the save, so the one POST and the manifest request found below can
        // only come after this click.
        sim()->clearLog();
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(SnackBarHost::shownTexts().value(0), QStringLiteral("Logo et nom du club mis a jour."));
        QCOMPARE(fixture.frame().sidebar()->clubNameText(), QStringLiteral("FC Nouveau nom"));
        QCOMPARE(fixture.frame().sidebar()->seasonText(), QStringLiteral("SAISON 2027 - 2028"));
        const auto posts = sim()->requests("POST", kApi + "/club-branding");
        QCOMPARE(posts.size(), size_t(1));
        // The logo travels as a file part named "image" of the form. Comparing its content with
        // `picked` shows that the resized PNG is sent, not the file chosen on disk.
        const clubsim::FormPart* image = posts.back().part("image");
        QVERIFY(image != nullptr && image->isFile);
        QCOMPARE(QByteArray::fromStdString(image->content), picked);
        QVERIFY(waitUntil([this] { return sim()->countRequests("GET", "/updates/manifest.json") >= 1; }));
        // The section shows the stored values.
        QCOMPARE(page->clubName(), QStringLiteral("FC Nouveau nom"));
        QCOMPARE(page->activeSeason(), QStringLiteral("2027 - 2028"));
        QCOMPARE(page->logoBytes(), picked);
    }

    // ---- support: the model ----

    void groupingAndStates()
    {
        const QList<SupportMessageEntry> messages = {
            entry(message("1", " uid-a ", "2026-03-14 10:00:00", "open", "Anne  Marie   Durand")),
            entry(message("2", "uid-a", "2026-03-15 09:00:00", " Closed ", "Anne Marie Durand")),
            entry(message("3", "", "2026-03-13 10:00:00", "open", "", " Eve@Club.FR ")),
            entry(message("4", "", "2026-03-14 11:00:00", "resolved", "Eve", "eve@club.fr", "", "  ")),
            entry(message("5", "", "2026-03-12 10:00:00", "open", "", "", "", "Mon message")),
            entry(message("6", "", "hier", "open", "", "", "Sans date")),
        };
        const auto conversations = detail::buildSupportConversations(messages);
        // Six messages become four conversations: two for the uid, two for the e-mail, and one
        // each for the others, keyed by their message id.
        QCOMPARE(conversations.size(), 4);
        // Newest first; the conversation without a readable time is last.
        QCOMPARE(conversations.at(0).key, QStringLiteral("uid:uid-a"));
        QCOMPARE(conversations.at(1).key, QStringLiteral("email:eve@club.fr"));
        QCOMPARE(conversations.at(2).key, QStringLiteral("message:5"));
        QCOMPARE(conversations.at(3).key, QStringLiteral("message:6"));

        const auto& anne = conversations.at(0);
        QCOMPARE(anne.messages.size(), 2);
        QCOMPARE(anne.latest.id, QStringLiteral("2"));
        QCOMPARE(anne.uid, QStringLiteral("uid-a"));
        // The newest message decides the state: message 2 is closed, so the older open one no
        // longer counts.
        QCOMPARE(anne.state, detail::SupportConversationState::resolved);
        // The initials come from the first two words, so "Durand" adds nothing.
        QCOMPARE(anne.initials(), QStringLiteral("AM"));
        // The subject is the title of the newest message, or its body when the title is empty.
        // When both are blank, as for Eve below, a fixed text is used.
        QCOMPARE(anne.subject(), QStringLiteral("Bonjour"));
        QCOMPARE(anne.date, QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        const auto& eve = conversations.at(1);
        QCOMPARE(eve.uid, QString());
        QCOMPARE(eve.state, detail::SupportConversationState::resolved);
        QCOMPARE(eve.name, QStringLiteral("Eve"));
        QCOMPARE(eve.initials(), QStringLiteral("E"));
        QCOMPARE(eve.subject(), QStringLiteral("Demande support"));
        const auto& unknown = conversations.at(2);
        QCOMPARE(unknown.name, QStringLiteral("Utilisateur inconnu"));
        QCOMPARE(unknown.initials(), QStringLiteral("UI"));
        QCOMPARE(unknown.subject(), QStringLiteral("Mon message"));
        QCOMPARE(unknown.state, detail::SupportConversationState::open);
        // The start of the epoch stands for "no readable time". It keeps the date valid and puts
        // such a conversation behind the dated ones.
        QCOMPARE(conversations.at(3).date, QDateTime::fromMSecsSinceEpoch(0));

        // A newer message of the member reopens a resolved conversation.
        QList<SupportMessageEntry> reopened = messages.mid(0, 2);
        // Message 7 at 09:30 is later than the closed one at 09:00, so the state is open again.
        // The name follows the newest message as well and becomes "Anne".
        reopened.append(entry(message("7", "uid-a", "2026-03-15 09:30:00", "pending", "Anne")));
        const auto again = detail::buildSupportConversations(reopened);
        QCOMPARE(again.size(), 1);
        QCOMPARE(again.first().state, detail::SupportConversationState::open);
        QCOMPARE(again.first().name, QStringLiteral("Anne"));
        // An unreadable time sorts before the dated ones inside a conversation.
        const auto mixed = detail::SupportConversationSummary::fromMessages(
            {entry(message("8", "u", "2026-03-01 10:00:00")), entry(message("9", "u", "n/a"))}, "uid:u", kNow);
        // Message 9 has the higher id and comes last in the list, yet its time cannot be read, so
        // message 8 stays the newest. The last argument is the time up to which the conversation
        // was seen: 15 March lies after 1 March, so it is read.
        QCOMPARE(mixed.latest.id, QStringLiteral("8"));
        QVERIFY(mixed.isRead);
    }

    void seenStamps()
    {
        // The uid of the signed-in administrator is part of each seen key, so the stamps need a
        // session.
        AdminFrameFixture signedIn; // "uid-admin" is signed in
        const auto local = detail::parseSupportMessageTime(QStringLiteral("2026-03-15 09:30:00"));
        QVERIFY(local && !local->zoned);
        // A time without a zone is written back without one, with three digits of milliseconds.
        // One with a zone is turned into UTC and gets a "Z": 09:30 at +02:00 becomes 07:30.
        QCOMPARE(detail::formatSupportSeenStamp(*local), QStringLiteral("2026-03-15T09:30:00.000"));
        const auto zoned = detail::parseSupportMessageTime(QStringLiteral("2026-03-15T09:30:00.25+02:00"));
        QVERIFY(zoned && zoned->zoned);
        QCOMPARE(detail::formatSupportSeenStamp(*zoned), QStringLiteral("2026-03-15T07:30:00.250Z"));
        QVERIFY(detail::parseSupportMessageTime(QStringLiteral("2026-03-15 09:30:00 Z"))->zoned);
        QVERIFY(!detail::parseSupportMessageTime(QStringLiteral("2026-03-15"))->zoned);
        QVERIFY(!detail::parseSupportMessageTime(QStringLiteral("15/03/2026")));
        // The colon of the conversation key is written as `%3a`, so look-alike keys can be told
        // apart in the settings.
        QCOMPARE(detail::supportSeenKey(QStringLiteral("uid:x")), QStringLiteral("desktop_support_seen_uid-admin_uid%3ax"));

        const SupportMessageEntry first = entry(message("1", "u1", "2026-03-15T08:00:00Z"));
        auto summary = detail::buildSupportConversations({first}).first();
        QVERIFY(!summary.isRead);
        // Returns true when a stamp was written. The stamp is the time of the newest message and
        // not the current time, so a message that arrives later is always recognised as newer.
        QVERIFY(awaitTask(detail::markSupportConversationSeen(summary)));
        QCOMPARE(QSettings().value(QStringLiteral("desktop_support_seen_uid-admin_uid%3au1")).toString(),
                 QStringLiteral("2026-03-15T08:00:00.000Z"));
        // The summaries are built again because they read the stamp while being built; the one in
        // hand keeps its old `isRead`.
        QVERIFY(detail::buildSupportConversations({first}).first().isRead);
        // A newer message makes it unread again; a message without a time can never be read.
        const SupportMessageEntry newer = entry(message("2", "u1", "2026-03-15 09:30:00"));
        // 09:30 local time is 08:30 UTC when the zone is one hour ahead, later than the stamp of
        // 08:00 UTC.
        QVERIFY(!detail::buildSupportConversations({first, newer}).first().isRead);
        const SupportMessageEntry undated = entry(message("3", "u3", "bientot"));
        summary = detail::buildSupportConversations({undated}).first();
        // Without a readable time there is nothing to stamp, so the call reports false. Even a
        // stamp from 2030 put in by hand does not make the conversation read.
        QVERIFY(!awaitTask(detail::markSupportConversationSeen(summary)));
        QSettings().setValue(detail::supportSeenKey(QStringLiteral("uid:u3")), QStringLiteral("2030-01-01T00:00:00"));
        QVERIFY(!detail::buildSupportConversations({undated}).first().isRead);
        // An unreadable stamp counts as absent.
        QSettings().setValue(detail::supportSeenKey(QStringLiteral("uid:u1")), QStringLiteral("jamais"));
        QVERIFY(!detail::buildSupportConversations({first}).first().isRead);
    }

    // The support section and the home's panel keep one seen record per member, whatever uids
    // alike in all but letter case or "/" and "\\"; records of earlier versions are still read.
    void seenRecordsOfLookAlikeMembers()
    {
        AdminFrameFixture signedIn; // "uid-admin" is signed in
        // Two pairs of uids that a settings store can confuse: `QSettings` takes "/" as a group
        // separator, and some of its back ends ignore letter case or treat a backslash like a
        // slash. Each uid must keep a record of its own.
        const QList<SupportMessageEntry> messages = {entry(message("1", "Karine", "2026-03-15T08:00:00Z")),
                                                     entry(message("2", "karine", "2026-03-15T08:00:00Z")),
                                                     entry(message("3", "a/b", "2026-03-15T08:00:00Z")),
                                                     entry(message("4", "a\\b", "2026-03-15T08:00:00Z"))};
        // Sorted, so the comparisons do not depend on the order of conversations that share the
        // same time.
        const auto readKeys = [](const QList<detail::SupportConversationSummary>& list) {
            QStringList keys;
            for (const auto& summary : list) {
                if (summary.isRead) {
                    keys << summary.key;
                }
            }
            keys.sort();
            return keys;
        };
        // The support section.
        QVERIFY(awaitTask(detail::markSupportConversationSeen(detail::buildSupportConversations({messages.at(0)}).first())));
        QVERIFY(awaitTask(detail::markSupportConversationSeen(detail::buildSupportConversations({messages.at(2)}).first())));
        // Only the two marked members are read; their look-alikes "karine" and "a\b" are still
        // unread.
        QCOMPARE(readKeys(detail::buildSupportConversations(messages)), (QStringList{"uid:Karine", "uid:a/b"}));
        // A record of an earlier version, under the uids as they are: read, and moved.
        const QString oldKey = QStringLiteral("desktop_support_seen_uid-admin_uid:a\\b");
        QSettings().setValue(oldKey, QStringLiteral("2026-03-15T08:00:00.000Z"));
        QCOMPARE(readKeys(detail::buildSupportConversations(messages)),
                 (QStringList{"uid:Karine", "uid:a/b", "uid:a\\b"}));
        // Reading moved the old record to the encoded key and removed it. The second build finds
        // three read conversations although the old key is gone, so the stamp was carried over.
        QVERIFY(!QSettings().contains(oldKey));
        QCOMPARE(readKeys(detail::buildSupportConversations(messages)).size(), 3);

        // The home's panel, apart from the section's records.
        QHash<QString, int> unread = detail::computeHomeSupportUnread(messages, QString());
        // Each member still has one unread message here, although the section has marked some as
        // read: the two places use different key prefixes and do not share stamps.
        QCOMPARE(unread, (QHash<QString, int>{{"Karine", 1}, {"karine", 1}, {"a/b", 1}, {"a\\b", 1}}));
        QVERIFY(awaitTask(detail::markHomeSupportSeen(messages, QStringLiteral("Karine"))));
        QVERIFY(awaitTask(detail::markHomeSupportSeen(messages, QStringLiteral("a/b"))));
        unread = detail::computeHomeSupportUnread(messages, QString());
        QCOMPARE(unread, (QHash<QString, int>{{"Karine", 0}, {"karine", 1}, {"a/b", 0}, {"a\\b", 1}}));
        // The capital K is written as `%4b`, which keeps "Karine" apart from "karine". Small
        // letters need no encoding, so the key of "karine" is the same as before and has nothing
        // to move.
        QCOMPARE(detail::homeSupportSeenKey(QStringLiteral("Karine")), QStringLiteral("support_seen_uid-admin_%4barine"));
        const QString oldHomeKey = QStringLiteral("support_seen_uid-admin_karine");
        QCOMPARE(detail::homeSupportSeenKey(QStringLiteral("karine")), oldHomeKey); // nothing to encode: one key
        const QString oldHomeSlash = QStringLiteral("support_seen_uid-admin_a\\b");
        QSettings().setValue(oldHomeSlash, QStringLiteral("2026-03-15T08:00:00.000Z"));
        unread = detail::computeHomeSupportUnread(messages, QString());
        QCOMPARE(unread.value(QStringLiteral("a\\b")), 0);
        // Moving the record of "a\b" must not touch a neighbour: "karine" still has its unread
        // message.
        QCOMPARE(unread.value(QStringLiteral("karine")), 1);
        QVERIFY(!QSettings().contains(oldHomeSlash));
        QCOMPARE(QSettings().value(detail::homeSupportSeenKey(QStringLiteral("a\\b"))).toString(),
                 QStringLiteral("2026-03-15T08:00:00.000Z"));
    }

    void relativeTimes_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        // The reference for most rows. Minutes come first, then the calendar day, then the hours.
        const QDateTime morning(QDate(2026, 3, 15), QTime(10, 0));
        QTest::newRow("30 seconds") << morning << "2026-03-15 09:59:30" << "A l instant";
        QTest::newRow("in the future") << morning << "2026-03-15 11:00:00" << "A l instant";
        QTest::newRow("59 minutes") << morning << "2026-03-15 09:01:00" << "Il y a 59 min";
        // 125 minutes, shown as hours and minutes, with the minutes padded to two digits.
        QTest::newRow("2 h 5 min") << morning << "2026-03-15 07:55:00" << "2h 05min";
        // 06:55 UTC is 07:55 local only where local time is one hour ahead, so this row needs the
        // Paris zone.
        QTest::newRow("a zoned time") << morning << "2026-03-15T06:55:00Z" << "2h 05min";
        // Only three hours lie between the two times, but the day has changed, so "Hier" wins over
        // a count of hours. The next row shows the limit of this rule: below one hour, the minutes
        // win even across midnight.
        QTest::newRow("yesterday evening, past midnight")
            << QDateTime(QDate(2026, 3, 15), QTime(1, 0)) << "2026-03-14 22:00:00" << "Hier, 22:00";
        QTest::newRow("across midnight, 20 minutes")
            << QDateTime(QDate(2026, 3, 15), QTime(0, 10)) << "2026-03-14 23:50:00" << "Il y a 20 min";
        QTest::newRow("yesterday, more than 24 hours") << morning << "2026-03-14 08:00:00" << "Hier, 08:00";
        QTest::newRow("three days ago") << morning << "2026-03-12 10:00:00" << "12/03/2026";
        QTest::newRow("unreadable") << morning << "hier" << "-";
    }

    void relativeTimes()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, time);
        QFETCH(QString, shown);
        QCOMPARE(detail::formatSupportRelativeDate(time, now), shown);
    }

    void loadingFallback_data()
    {
        // The loader asks for "all", then "open", "pending" and at last the default status, which
        // is "all" again. It stops at the first answer: three failures leave the fourth request to
        // succeed, four leave nothing.
        QTest::addColumn<int>("failures");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<int>("conversations");
        QTest::newRow("all answers") << 0 << QStringList{"all"} << 3;
        QTest::newRow("default status answers") << 3 << QStringList{"all", "open", "pending", "all"} << 3;
        QTest::newRow("every status fails") << 4 << QStringList{"all", "open", "pending", "all"} << 0;
    }

    void loadingFallback()
    {
        QFETCH(int, failures);
        QFETCH(QStringList, statuses);
        QFETCH(int, conversations);
        if (failures > 0) {
            // The fault is used up after `times` answers, so the number of failures alone decides
            // which step of the fallback succeeds.
            clubsim::Fault failing;
            failing.status = 503;
            failing.times = failures;
            sim()->setFault("GET", kMessages, failing);
        }
        SupportHost host;
        // While it loads, a progress ring stands in place of the lines, not grey bars.
        QVERIFY(!host.page->isLoading() || host.page->table()->bodyState() == PagedTableCard::BodyState::Progress);
        QVERIFY(host.waitLoaded());
        QStringList asked;
        for (const auto& request : sim()->requests("GET", kMessages)) {
            asked.append(QString::fromStdString(request.queryValue("status").value_or("")));
        }
        QCOMPARE(asked, statuses);
        QCOMPARE(host.page->conversations().size(), conversations);
        // Even when each status fails, no notice is shown; the empty state of the table is the
        // only sign.
        QVERIFY(SnackBarHost::shownTexts().isEmpty());
        QVERIFY(host.page->table()->bodyState() != PagedTableCard::BodyState::Progress);
        QVERIFY(host.page->table()->findChild<ProgressRing*>() == nullptr);
        if (conversations == 0) {
            QCOMPARE(host.page->table()->bodyState(), PagedTableCard::BodyState::Empty);
            QVERIFY(host.page->table()->findChild<QWidget*>(QStringLiteral("supportEmptyState")) != nullptr);
            QVERIFY(!host.page->table()->pager()->isVisible());
            QCOMPARE(host.page->table()->footerLabel()->text(), QStringLiteral("Aucune demande support."));
        }

        // An empty first answer ends the search.
        sim()->clearFaults();
        // The requests of the first host are removed, so the count below belongs to the second
        // host alone.
        sim()->clearLog();
        sim()->withStore([](Json& store) { store["support_messages"] = Json::array(); });
        SupportHost empty;
        QVERIFY(empty.waitLoaded());
        // An empty list is a valid answer, not a failure, so no other status is asked for.
        QCOMPARE(sim()->countRequests("GET", kMessages), size_t(1));
        QVERIFY(empty.page->conversations().isEmpty());
    }

    // While the conversations load, the table shows a turning ring in the club's red.
    void loadingShowsAProgressRing()
    {
        // The delay of 400 ms keeps the section loading long enough to be observed; it applies to
        // one request only.
        sim()->setFault("GET", kMessages, clubsim::Fault{.delayMs = 400, .times = 1});
        SupportHost host;
        QVERIFY(host.page->isLoading());
        QCOMPARE(host.page->table()->bodyState(), PagedTableCard::BodyState::Progress);
        ProgressRing* ring = nullptr;
        // The ring is looked up again on each try, because it may be created only after the table
        // has entered its loading state.
        QVERIFY(waitUntil([&] {
            ring = host.page->table()->findChild<ProgressRing*>();
            return ring != nullptr && ring->isVisible();
        }));
        // Still loading once the ring is visible, which shows that it appears during the wait and
        // not after it.
        QVERIFY(host.page->isLoading());
        QCOMPARE(ring->color(), theme::clubRed);
        QVERIFY(host.waitLoaded());
        QCOMPARE(host.page->table()->bodyState(), PagedTableCard::BodyState::Rows);
        QVERIFY(host.page->table()->findChild<ProgressRing*>() == nullptr);
    }

    // The home's support panel: a strip of member cards 64 high and a strip of tabs 36 high, which
    // the wheel moves sideways when they hold more than the panel's width.
    void homePanelStrips()
    {
        AdminFrameFixture signedIn;
        Json messages = Json::array();
        // The remainder keeps the hour to one digit, so the time stays well formed: messages 10
        // and 11 fall back to 00:00 and 01:00. The uids differ, so there are twelve conversations
        // all the same.
        for (int i = 0; i < 12; ++i) {
            messages.push_back(message(std::to_string(i + 1), "uid-" + std::to_string(i),
                                       "2026-03-15T0" + std::to_string(i % 10) + ":00:00Z", "open",
                                       "membre numero" + std::to_string(i)));
        }
        sim()->withStore([&](Json& store) { store["support_messages"] = messages; });
        QWidget home;
        home.resize(1280, 720);
        auto* panel = new AdminHomeSupportPanel(ApiService(), &home);
        home.show();
        panel->place();
        panel->start();
        panel->openSupportPanel();
        // The messages and the unread count have separate loading states; both must be over before
        // the cards are measured.
        QVERIFY(waitUntil([&] { return !panel->isLoadingMessages() && !panel->isCountLoading(); }));
        QCOMPARE(panel->conversations().size(), 12);
        QCOMPARE(panel->cardsStrip()->height(), 64);
        QCOMPARE(panel->conversationCard(QStringLiteral("uid-3"))->size(), QSize(140, 64));
        // Hidden until a first conversation is opened as a tab.
        QVERIFY(!panel->tabsStrip()->isVisible());
        panel->openConversationTab(QStringLiteral("uid-3"));
        panel->openConversationTab(QStringLiteral("uid-5"));
        QVERIFY(panel->tabsStrip()->isVisible());
        QCOMPARE(panel->tabsStrip()->height(), 36);
        QCOMPARE(panel->tabPill(QStringLiteral("uid-3"))->height(), 36);
        processPendingEvents();
        if (grabsAsked()) {
            QVERIFY(saveGrab(&home, QStringLiteral("home_support_panel_1280x720.png")));
        }

        // Twelve cards do not fit: turning the wheel moves them sideways, and back.
        QScrollBar* bar = panel->cardsStrip()->horizontalScrollBar();
        // Twelve cards of 140 need at least 1680, more than the 1280 of the window, so there must
        // be something to scroll.
        QVERIFY(bar->maximum() > 0);
        // Sends one wheel event with a purely vertical angle; 120 is one notch. `sendEvent`
        // delivers it at once, so the bar can be read right after. A negative angle moves the
        // cards forward, a positive one back, and two notches back stop at 0.
        const auto turn = [&](int angle) {
            QWidget* viewport = panel->cardsStrip()->viewport();
            const QPointF at(40, 30);
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &wheel);
        };
        turn(-120);
        QVERIFY(bar->value() > 0);
        turn(240);
        QCOMPARE(bar->value(), 0);
    }

    void tableAndPages()
    {
        // The table's columns, rows and chips.
        SupportHost host;
        QVERIFY(host.waitLoaded());
        QCOMPARE(host.page->table()->captions(), (QStringList{"UTILISATEUR", "SUJET DU MESSAGE", "STATUT", "DATE", "ACTIONS"}));
        QCOMPARE(rowNames(*host.page), (QStringList{"Karine Riviere", "Marc Dupuis", "Utilisateur inconnu"}));
        auto* karine = host.row(QStringLiteral("Karine Riviere"));
        // The title of Karine's newest message; that of the older one is not shown in the table.
        QCOMPARE(karine->subjectLabel()->text(), QStringLiteral("Certificat medical"));
        QCOMPARE(karine->chip()->text(), QStringLiteral("NON LU"));
        QCOMPARE(karine->chip()->background(), theme::chipUnreadFill);
        QCOMPARE(karine->ageLabel()->text(), QStringLiteral("Il y a 30 min"));
        QCOMPARE(karine->emailLabel()->text(), QStringLiteral("karine@club.fr"));
        // A conversation without an e-mail address shows a fixed text in its place.
        QCOMPARE(host.row(QStringLiteral("Utilisateur inconnu"))->emailLabel()->text(), QStringLiteral("Support club"));
        QCOMPARE(host.page->table()->footerLabel()->text(), QStringLiteral("Affichage de 1-3 sur 3 demandes"));
        // The state comes before the read mark: a resolved conversation shows "RESOLU", read or
        // not, while an open one switches between "NON LU" and "LU".
        QCOMPARE(detail::supportChipLook(detail::SupportConversationState::resolved, true).text,
                 QStringLiteral("RESOLU"));
        QCOMPARE(detail::supportChipLook(detail::SupportConversationState::open, true).textColor, theme::chipReadText);

        // Twelve conversations: three pages.
        Json many = Json::array();
        // Each message is one hour later than the one before, so "Membre 12" is the newest and the
        // last page holds "Membre 2" and "Membre 1", in this order.
        for (int i = 1; i <= 12; ++i) {
            many.push_back(message(std::to_string(i), "u" + std::to_string(i),
                                   QDateTime(QDate(2026, 3, 1), QTime(10, 0)).addSecs(i * 3600).toString(Qt::ISODate).toStdString(),
                                   "open", "Membre " + std::to_string(i)));
        }
        sim()->withStore([&](Json& store) { store["support_messages"] = many; });
        SupportHost paged;
        QVERIFY(paged.waitLoaded());
        Pager* pager = paged.page->table()->pager();
        // Five lines to a page, so twelve conversations need three pages. Page numbers count from
        // 0: `pageButton(2)` is the third page.
        QCOMPARE(pager->pageCount(), 3);
        QVERIFY(!pager->previousButton()->isEnabled() && pager->nextButton()->isEnabled());
        QCOMPARE(paged.page->rows().size(), 5);
        QTest::mouseClick(pager->pageButton(2), Qt::LeftButton);
        QCOMPARE(paged.page->currentPage(), 2);
        QCOMPARE(paged.page->table()->footerLabel()->text(), QStringLiteral("Affichage de 11-12 sur 12 demandes"));
        QVERIFY(paged.page->table()->pager()->pageButton(2)->property("current").toBool());
        QVERIFY(paged.page->table()->pager()->previousButton()->isEnabled());
        QVERIFY(!paged.page->table()->pager()->nextButton()->isEnabled());
        QCOMPARE(rowNames(*paged.page), (QStringList{"Membre 2", "Membre 1"}));
        QTest::mouseClick(paged.page->table()->pager()->previousButton(), Qt::LeftButton);
        QCOMPARE(paged.page->currentPage(), 1);
        QTest::mouseClick(paged.page->table()->pager()->pageButton(2), Qt::LeftButton);

        // A purge that leaves ten conversations moves to the last page that exists.
        auto* last = paged.page->rows().at(0);
        QTest::mouseClick(last->deleteButton(), Qt::LeftButton);
        auto* confirm = visibleDialog<ConfirmDialog>(paged.host.window);
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
        // The purge runs after the click, so the shorter list is awaited. "Membre 1" is still on
        // the third page, which is why the page does not change yet.
        QTRY_COMPARE(paged.page->conversations().size(), 11);
        QCOMPARE(paged.page->currentPage(), 2);
        // The lines were built anew after the first purge, so the earlier `last` must not be used
        // again.
        last = paged.page->rows().at(0);
        QTest::mouseClick(last->deleteButton(), Qt::LeftButton);
        confirm = visibleDialog<ConfirmDialog>(paged.host.window);
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(paged.page->conversations().size(), 10);
        // Ten conversations fill exactly two pages, so page 2 no longer exists and the section
        // steps back to page 1, showing 6 to 10.
        QCOMPARE(paged.page->currentPage(), 1);
        QCOMPARE(paged.page->table()->footerLabel()->text(), QStringLiteral("Affichage de 6-10 sur 10 demandes"));

        // Five conversations: one page, both moves disabled.
        sim()->withStore([&](Json& store) {
            // Taken from `many`, which the purges did not touch, so the number is exactly five
            // whatever the store held before.
            Json five = Json::array();
            for (int i = 0; i < 5; ++i) {
                five.push_back(many.at(static_cast<size_t>(i)));
            }
            store["support_messages"] = five;
        });
        SupportHost one;
        QVERIFY(one.waitLoaded());
        QCOMPARE(one.page->table()->pager()->pageCount(), 1);
        QVERIFY(!one.page->table()->pager()->previousButton()->isEnabled());
        QVERIFY(!one.page->table()->pager()->nextButton()->isEnabled());
    }

    // ---- support: the dialog and the actions ----

    void replyResolvePurge()
    {
        AdminFrameFixture signedIn; // replies are signed by "uid-admin"
        SupportHost host;
        QVERIFY(host.waitLoaded());

        // Opening an unread conversation reads it: the table says "LU" at once, the dialog still
        // shows the chip it was opened with, and the frame is asked once to refresh.
        QTest::mouseClick(host.row(QStringLiteral("Karine Riviere"))->viewButton(), Qt::LeftButton);
        auto* dialog = visibleDialog<detail::SupportConversationDialog>(host.host.window);
        QVERIFY(dialog != nullptr);
        // The counter tells the story of this test: 1 for reading Karine, 2 for the reply, 3 for
        // reading Marc, 4 for the resolution and 5 for the purge. Steps that change nothing must
        // leave it alone.
        QCOMPARE(host.changes, 1);
        QCOMPARE(host.row(QStringLiteral("Karine Riviere"))->chip()->text(), QStringLiteral("LU"));
        QCOMPARE(dialog->chip()->text(), QStringLiteral("NON LU"));
        QCOMPARE(dialog->messageCards().size(), 2);
        QCOMPARE(dialog->menuButton()->toolTip(), QStringLiteral("Options"));
        QCOMPARE(dialog->resolveAction()->text(), QStringLiteral("Mettre en RESOLU"));
        // Karine's older message carries an answer, which is shown with it in the conversation.
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("supportReplyText")) != nullptr);
        QCOMPARE(dialog->replyField()->placeholderText(), QStringLiteral("Saisissez votre reponse ici..."));

        // A reply of blanks is refused.
        QTest::keyClicks(dialog->replyField(), QStringLiteral("   "));
        QTest::mouseClick(dialog->replyButton(), Qt::LeftButton);
        QCOMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Reponse requise.")});
        QCOMPARE(sim()->countRequests("POST", kMessages), size_t(0));
        QVERIFY(dialog->isVisible());

        // A refused reply keeps the dialog and the text.
        SnackBarHost::clearShownTexts();
        // One failing answer, held back for 200 ms, so the disabled controls can be checked while
        // the request is still under way. The second click then meets no fault.
        clubsim::Fault failing;
        failing.status = 500;
        failing.delayMs = 200;
        failing.times = 1;
        sim()->setFault("POST", kMessages + "/:id/reply", failing);
        dialog->replyField()->setPlainText(QStringLiteral(" Merci, bien recu. "));
        QTest::mouseClick(dialog->replyButton(), Qt::LeftButton);
        // The busy state is set inside the click. With the menu and the close button disabled too,
        // the dialog cannot be left or used for another action while the reply is being sent.
        QVERIFY(!dialog->replyButton()->isEnabled() && !dialog->replyField()->isEnabled());
        QVERIFY(!dialog->menuButton()->isEnabled() && !dialog->closeButton()->isEnabled());
        QTRY_COMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Erreur API.")});
        QVERIFY(dialog->isVisible() && dialog->replyButton()->isEnabled());
        QCOMPARE(dialog->replyButton()->text(), QStringLiteral("Repondre"));
        // The text comes back exactly as typed, outer blanks included; trimming happens only in
        // what is sent.
        QCOMPARE(dialog->replyText(), QStringLiteral(" Merci, bien recu. "));

        // The reply goes to the newest message, signed by the administrator.
        SnackBarHost::clearShownTexts();
        sim()->clearLog();
        QTest::mouseClick(dialog->replyButton(), Qt::LeftButton);
        QTRY_COMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Reponse envoyee.")});
        QTRY_VERIFY(shownDialog<detail::SupportConversationDialog>(host.host.window) == nullptr);
        // Message 2 is the newest of the conversation, so the address carries its id, while
        // message 1 already has an answer.
        const auto replies = sim()->requests("POST", kMessages + "/2/reply");
        QCOMPARE(replies.size(), size_t(1));
        const Json body = replies.back().json();
        QCOMPARE(body["reply"], Json("Merci, bien recu."));
        QCOMPARE(body["replied_by_uid"], Json("uid-admin"));
        QCOMPARE(body["replied_by_name"], Json("Alice Martin"));
        QCOMPARE(body["replied_by_email"], Json("admin@club.fr"));
        // One reload of the list follows the reply, and one request to the frame to refresh.
        QCOMPARE(sim()->countRequests("GET", kMessages), size_t(1));
        QCOMPARE(host.changes, 2);
        QVERIFY(!host.page->isSendingReply());

        // "Mettre en RESOLU": an e-mail conversation has nobody to close.
        SnackBarHost::clearShownTexts();
        sim()->clearLog();
        // A click on the line itself opens the conversation just as its view button does.
        QTest::mouseClick(host.row(QStringLiteral("Marc Dupuis")), Qt::LeftButton);
        dialog = visibleDialog<detail::SupportConversationDialog>(host.host.window);
        QVERIFY(dialog != nullptr);
        QCOMPARE(host.changes, 3);
        dialog->resolveAction()->trigger();
        // Nothing visible is expected, so there is no event to wait for; the pause gives an
        // unwanted request the time to show up in the log.
        QTest::qWait(50);
        QCOMPARE(sim()->countRequests("POST", kMessages), size_t(0));
        QVERIFY(SnackBarHost::shownTexts().isEmpty() && dialog->isVisible());
        // Closing sends and reloads nothing.
        QTest::mouseClick(dialog->footerCloseButton(), Qt::LeftButton);
        QTRY_VERIFY(shownDialog<detail::SupportConversationDialog>(host.host.window) == nullptr);
        QCOMPARE(sim()->countRequests("GET", kMessages), size_t(0));

        // Karine's conversation is read now: opening it asks the frame for nothing.
        QTest::mouseClick(host.row(QStringLiteral("Karine Riviere")), Qt::LeftButton);
        dialog = visibleDialog<detail::SupportConversationDialog>(host.host.window);
        QCOMPARE(dialog->chip()->text(), QStringLiteral("LU"));
        // The stamp written at the first opening still covers the newest message, so the counter
        // stays at 3.
        QCOMPARE(host.changes, 3);
        dialog->resolveAction()->trigger();
        QTRY_COMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Conversation resolue.")});
        const auto closes = sim()->requests("POST", kMessages + "/close");
        QCOMPARE(closes.size(), size_t(1));
        // The whole conversation is closed by the member's uid and not by a message id, which is
        // why an e-mail conversation cannot be resolved.
        QCOMPARE(closes.back().json()["firebase_uid"], Json("uid-karine"));
        QTRY_COMPARE(host.row(QStringLiteral("Karine Riviere"))->chip()->text(), QStringLiteral("RESOLU"));
        QCOMPARE(host.changes, 4);

        // Purge: refused for an e-mail conversation, asked then sent for a member.
        SnackBarHost::clearShownTexts();
        sim()->clearLog();
        QTest::mouseClick(host.row(QStringLiteral("Marc Dupuis"))->deleteButton(), Qt::LeftButton);
        // The refusal is immediate and comes before the confirmation, since a purge needs a uid
        // too.
        QCOMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Suppression impossible pour ce message.")});
        QVERIFY(shownDialog<ConfirmDialog>(host.host.window) == nullptr);
        QTest::mouseClick(host.row(QStringLiteral("Karine Riviere"))->deleteButton(), Qt::LeftButton);
        auto* confirm = visibleDialog<ConfirmDialog>(host.host.window);
        QVERIFY(confirm != nullptr);
        QCOMPARE(confirm->titleLabel()->text(), QStringLiteral("Supprimer la conversation"));
        QCOMPARE(confirm->textLabel()->text(),
                 QStringLiteral("Supprimer definitivement la conversation de Karine Riviere ?"));
        QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(shownDialog<ConfirmDialog>(host.host.window) == nullptr);
        // A cancelled confirmation must not have sent anything.
        QCOMPARE(sim()->countRequests("DELETE", kMessages), size_t(0));
        // A slow purge, so that its busy state can be seen.
        clubsim::Fault slow;
        slow.delayMs = 400;
        sim()->setFault("DELETE", kMessages + "/purge", slow);
        QTest::mouseClick(host.row(QStringLiteral("Karine Riviere"))->deleteButton(), Qt::LeftButton);
        confirm = visibleDialog<ConfirmDialog>(host.host.window);
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
        // While it runs, every row's "Supprimer" is disabled.
        QTRY_VERIFY(host.page->isDeleting());
        QVERIFY(!host.row(QStringLiteral("Marc Dupuis"))->deleteButton()->isEnabled());
        // The last notice is compared because the list still holds the refusal for Marc, shown
        // earlier.
        QTRY_COMPARE(SnackBarHost::shownTexts().last(), QStringLiteral("Conversation supprimee."));
        const auto purges = sim()->requests("DELETE", kMessages + "/purge");
        QCOMPARE(purges.size(), size_t(1));
        // The uid travels in the query of the DELETE request and not in a body.
        QCOMPARE(purges.back().queryValue("firebase_uid").value_or(""), std::string("uid-karine"));
        QCOMPARE(rowNames(*host.page), (QStringList{"Marc Dupuis", "Utilisateur inconnu"}));
        QVERIFY(host.row(QStringLiteral("Marc Dupuis"))->deleteButton()->isEnabled());
        QCOMPARE(host.changes, 5);
    }

    void frameRefreshAfterReading()
    {
        AdminFrameFixture fixture;
        QVERIFY(fixture.show());
        QVERIFY(fixture.openSection(Section::support));
        auto* page = fixture.content<AdminSupportDesktopPage>();
        QVERIFY(page != nullptr);
        // Both the section and the frame's own statistics must be at rest before counting,
        // otherwise requests of the first load would be taken for the refresh.
        QVERIFY(waitUntil([page] { return !page->isLoading() && !page->rows().isEmpty(); }));
        QVERIFY(waitUntil([&fixture] { return !fixture.frame().isLoadingStats(); }));
        QTest::qWait(100);
        // A cached answer would not reach the simulator, and the refresh would be missing from the
        // log.
        ResponseCache::instance().clear();
        sim()->clearLog();
        // The first line is Karine's unread conversation; opening a read one would not make the
        // section ask for a refresh.
        QTest::mouseClick(page->rows().at(0), Qt::LeftButton);
        auto* dialog = visibleDialog<detail::SupportConversationDialog>(*fixture.frame().window());
        QVERIFY(dialog != nullptr);
        // One statistics refresh of the frame: one read of its events.
        QVERIFY(waitUntil([this] { return sim()->countRequests("GET", kApi + "/events") == 1; }));
        QVERIFY(waitUntil([&fixture] { return !fixture.frame().isLoadingStats(); }));
        // A second refresh would come after the first, so the count is checked again once things
        // have settled: exactly one.
        QTest::qWait(100);
        QCOMPARE(sim()->countRequests("GET", kApi + "/events"), size_t(1));
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    }

    // ---- screenshots ----

    void screenshots()
    {
        // The demo club has its own date, so ages and seasons in the pictures match its data and
        // not `kNow`.
        Clock::setNowProvider([] { return kDemoClubNow; });
        loadDemoClub(sim());
        {
            // Lives in a block of its own, so the frame is destroyed while the demo time still
            // applies and before the clock is set back.
            const auto demo = makeDemoFrame();
            AdminFrameFixture& fixture = *demo;
            QVERIFY(fixture.show());
            QVERIFY(fixture.openSection(Section::settings));
            auto* settings = fixture.content<AdminSettingsDesktopPage>();
            QTRY_VERIFY(settings->isBuilt());
            QTest::qWait(300);
            QVERIFY(saveGrab(fixture.grab(), QStringLiteral("settings-section-1280x720.png")));
            auto* scroll = settings->findChild<QScrollArea*>();
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QTest::qWait(100);
            QVERIFY(saveGrab(fixture.grab(), QStringLiteral("settings-section-bottom-1280x720.png")));
            scroll->verticalScrollBar()->setValue(0);
            QTest::mouseClick(settings->seasonField(), Qt::LeftButton);
            auto* season = visibleDialog<detail::SeasonYearDialog>(*fixture.frame().window());
            QVERIFY(season != nullptr);
            QTest::qWait(200);
            QVERIFY(saveGrab(fixture.grab(), QStringLiteral("settings-season-dialog-1280x720.png")));
            QTest::mouseClick(season->cancelButton(), Qt::LeftButton);

            // Holds the first answer back for a second and a half, long enough to take a picture
            // of the loading state.
            sim()->setFault("GET", kMessages, clubsim::Fault{.delayMs = 1500, .times = 1});
            QVERIFY(fixture.openSection(Section::support));
            auto* support = fixture.content<AdminSupportDesktopPage>();
            QVERIFY(waitUntil([support] {
                const auto* ring = support->table()->findChild<ProgressRing*>();
                return ring != nullptr && ring->isVisible();
            }));
            // Two pictures that differ prove that the ring is moving; a ring drawn once would
            // leave them equal.
            const QImage still = fixture.grab();
            QVERIFY(waitUntil([&] { return fixture.grab() != still; })); // the ring has turned a little
            QVERIFY(saveGrab(fixture.grab(), QStringLiteral("support-section-loading-1280x720.png")));
            QVERIFY(waitUntil([support] { return !support->isLoading(); }));
            QTest::qWait(300);
            QVERIFY(saveGrab(fixture.grab(), QStringLiteral("support-section-1280x720.png")));
            // The second line, so this picture depends on the order of the demo conversations.
            QTest::mouseClick(support->rows().at(1)->viewButton(), Qt::LeftButton);
            auto* dialog = visibleDialog<detail::SupportConversationDialog>(*fixture.frame().window());
            QVERIFY(dialog != nullptr);
            QTest::qWait(300);
            QVERIFY(saveGrab(fixture.grab(), QStringLiteral("support-conversation-dialog-1280x720.png")));
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        }
        // The provider is process-wide, so the usual test time is put back here.
        Clock::setNowProvider([] { return kNow; });
    }
};

// Provides `main` with the application object the widgets need. The include after it is required
// because the class with `Q_OBJECT` is defined in a source and not in a header; without it the
// slots would have no meta-object code.
QTEST_MAIN(SettingsSupportTest)
#include "tst_settings_support.moc"
