// The desktop frame at the window sizes people use, on the demo club: from the smallest window on,
// every section leaves the top bar's bell and profile menu whole inside the window and never asks
// for a larger window; at 1280 by 720 every table shows its actions and its pages without sideways
// scrolling, and the texts that used to be cut show whole.

#include "main/my_app.h"
#include "pages/coaching/admin_coach_roster_desktop_page.h"
#include "pages/desktop/admin_dashboard_cards.h"
#include "pages/desktop/admin_desktop_notifications.h"
#include "pages/desktop/admin_desktop_page.h"
#include "pages/desktop/admin_desktop_sidebar.h"
#include "pages/desktop/admin_desktop_top_bar.h"
#include "pages/desktop/admin_player_operations.h"
#include "pages/players/admin_player_profile_content.h"
#include "services/app_update_service.h"
#include "services/session_role_cache.h"
#include "core/clock.h"
#include "support/admin_frame_fixture.h"
#include "support/grab.h"
#include "support/sim_fixture.h"
#include "support/test_settings.h"
#include "support/wait.h"
#include "ui/adaptive_columns.h"
#include "ui/elided_label.h"
#include "ui/navigator.h"
#include "ui/paged_table_card.h"
#include "ui/pager.h"
#include "ui/pill.h"
#include "ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

using Section = AdminDesktopSection;

namespace {

// The sections an administrator reaches from the sidebar, and the coach roster.
const QList<Section> kSections = {Section::dashboard, Section::players, Section::teams,   Section::users,
                                  Section::access,    Section::events,  Section::accounting,
                                  Section::support,   Section::settings, Section::coachRoster};

// `widget`'s rectangle in the coordinates of its window.
QRect inWindow(const QWidget* widget)
{
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

// Shown, with a size, and wholly inside its window.
bool wholeInWindow(const QWidget* widget)
{
    return widget != nullptr && widget->isVisible() && !widget->size().isEmpty() &&
           widget->window()->rect().contains(inWindow(widget));
}

// `widget` lies, from left to right, within `container` (a table in the section's width, even
// when it is scrolled below the window's bottom).
bool acrossInside(const QWidget* widget, const QWidget* container)
{
    if (widget == nullptr || widget->isHidden() || widget->width() == 0) {
        return false;
    }
    const int left = widget->mapTo(container, QPoint(0, 0)).x();
    return left >= 0 && left + widget->width() <= container->width();
}

// The answers the screen waits for have come and the layouts they caused are done.
bool settle()
{
    if (!waitUntil(networkIdle)) {
        return false;
    }
    QTest::qWait(50); // loads that start from the answers of others
    const bool idle = waitUntil(networkIdle);
    processPendingEvents();
    return idle;
}

QString describe(Section section, QSize size)
{
    return QStringLiteral("section %1 at %2x%3").arg(int(section)).arg(size.width()).arg(size.height());
}

} // namespace

class FrameSizesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    std::unique_ptr<SimFixture> m_sim;

private Q_SLOTS:
    void initTestCase()
    {
        qApp->setStyleSheet(theme::styleSheet());
        QVERIFY(useTestSettings(m_settingsDir));
        QCoreApplication::setApplicationName(QStringLiteral("tst_frame_sizes"));
        AppUpdateService::setInstalledVersionProvider([] { return QStringLiteral("1.0.0"); });
        Clock::setNowProvider([] { return kDemoClubNow; });
    }

    void cleanupTestCase() { Clock::resetNowProvider(); }

    void init()
    {
        clearTestSettings();
        m_sim = std::make_unique<SimFixture>();
        loadDemoClub(*m_sim);
    }

    void cleanup() { m_sim.reset(); }

    // From the smallest window on, whatever the section: the bell, the profile menu and the search
    // field stay whole in the window, the section is no wider than the content area, and no
    // section makes the frame ask for more than the window.
    void topBarInWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smallest window") << MyApp::kMinimumSize;
        QTest::newRow("1152x700") << QSize(1152, 700);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }

    void topBarInWindow()
    {
        QFETCH(QSize, size);
        QVERIFY(MyApp::kMinimumSize.width() <= 1024 && MyApp::kMinimumSize.height() <= 640);
        const auto demo = makeDemoFrame(size);
        AdminFrameFixture& fixture = *demo;
        QVERIFY(fixture.show());
        AdminDesktopPage& frame = fixture.frame();
        detail::DesktopAdminTopBar* topBar = frame.topBar();
        auto* contentArea = frame.findChild<QStackedWidget*>(QStringLiteral("desktopContentArea"));
        QVERIFY(contentArea != nullptr);

        for (const Section section : kSections) {
            QVERIFY(fixture.openSection(section));
            QVERIFY(settle());
            const QString where = describe(section, size);
            QCOMPARE(fixture.navigator().size(), size);
            const QSize asked = frame.minimumSizeHint();
            QVERIFY2(asked.width() <= size.width() && asked.height() <= size.height(), qPrintable(where));
            QVERIFY2(wholeInWindow(topBar->bellButton()), qPrintable(where));
            QVERIFY2(wholeInWindow(topBar->profileButton()), qPrintable(where));
            QVERIFY2(wholeInWindow(topBar->searchField()), qPrintable(where));
            // The title shows whole: the search field moves below it rather than cut it.
            auto* title = topBar->findChild<ElidedLabel*>(QStringLiteral("topBarTitle"));
            QVERIFY2(!title->isElided(), qPrintable(where));
            QWidget* content = frame.sectionContent();
            QVERIFY2(content->width() <= contentArea->width(), qPrintable(where));
            QVERIFY2(wholeInWindow(content), qPrintable(where));
        }
        // Below 1280 the search field goes to a row of its own; at 1280 it stands beside the title.
        QCOMPARE(topBar->isOneRow(), size.width() >= 1280);

        // The profile menu, and with it the sign-out, opens inside the window.
        QTest::mouseClick(topBar->profileButton(), Qt::LeftButton);
        QMenu* menu = topBar->profileMenu();
        QVERIFY(waitUntil([menu] { return menu->isVisible(); }));
        const QRect window(frame.window()->mapToGlobal(QPoint(0, 0)), frame.window()->size());
        QVERIFY2(window.contains(menu->geometry()), qPrintable(QStringLiteral("menu at %1,%2 %3x%4")
                                                                  .arg(menu->x())
                                                                  .arg(menu->y())
                                                                  .arg(menu->width())
                                                                  .arg(menu->height())));
        QVERIFY(menu->actions().contains(topBar->signOutAction()));
        menu->close();

        if (grabsAsked()) {
            QVERIFY(fixture.openSection(Section::dashboard));
            QVERIFY(settle());
            QVERIFY(saveGrab(fixture.grab(),
                             QStringLiteral("frame-%1x%2.png").arg(size.width()).arg(size.height())));
        }
    }

    // At 1280 by 720 each table of a section takes the room it is given: no sideways scrolling, its
    // last column and its page buttons in sight.
    void tablesWithoutSidewaysScrolling()
    {
        const QSize size(1280, 720);
        const auto demo = makeDemoFrame(size);
        AdminFrameFixture& fixture = *demo;
        QVERIFY(fixture.show());
        for (const Section section : {Section::teams, Section::users, Section::support, Section::coachRoster}) {
            QVERIFY(fixture.openSection(section));
            QVERIFY(settle());
            const QString where = describe(section, size);
            const QList<PagedTableCard*> tables = fixture.frame().sectionContent()->findChildren<PagedTableCard*>();
            QVERIFY2(!tables.isEmpty(), qPrintable(where));
            for (PagedTableCard* table : tables) {
                QVERIFY2(waitUntil([table] { return table->bodyState() == PagedTableCard::BodyState::Rows; }),
                         qPrintable(where));
                processPendingEvents();
                QWidget* content = fixture.frame().sectionContent();
                QScrollArea* sideways = table->scrollArea();
                QVERIFY2(!sideways->horizontalScrollBar()->isVisible(), qPrintable(where));
                QVERIFY2(sideways->widget()->width() <= sideways->viewport()->width(), qPrintable(where));
                QVERIFY2(acrossInside(table->pager(), content), qPrintable(where));
                // Every caption whole (two lines at most), "DERNIÈRE CONNEXION" included.
                for (auto* caption : table->findChildren<ElidedLabel*>(QStringLiteral("columnCaption"))) {
                    QVERIFY2(!caption->isElided(), qPrintable(where + QStringLiteral(": ") + caption->text()));
                }
                // The last cell of the first line (the actions) in sight.
                const QList<QWidget*> lines = table->rowLines();
                QWidget* actions = lines.isEmpty() ? table->cell(0, int(table->captions().size()) - 1) : lines.first();
                QVERIFY2(acrossInside(actions, content), qPrintable(where));
            }
        }

        // Coach roster: every availability chip whole.
        QVERIFY(fixture.openSection(Section::coachRoster));
        QVERIFY(settle());
        const QList<Pill*> chips = fixture.frame().sectionContent()->findChildren<Pill*>(QStringLiteral("rosterStatus"));
        QVERIFY(!chips.isEmpty());
        for (Pill* chip : chips) {
            QVERIFY2(chip->width() >= chip->sizeHint().width(), qPrintable(chip->text()));
        }

        // Teams: "Gerer" and the delete button of each line, and pages 2 to 4.
        QVERIFY(fixture.openSection(Section::teams));
        QVERIFY(settle());
        QWidget* section = fixture.frame().sectionContent();
        auto* teams = section->findChild<PagedTableCard*>();
        int shownManage = 0;
        for (QPushButton* button : teams->findChildren<QPushButton*>()) {
            if (button->text().contains(QStringLiteral("Gerer")) && button->isVisible()) {
                QVERIFY(acrossInside(button, section));
                ++shownManage;
            }
        }
        QCOMPARE(shownManage, 5);
        for (QWidget* remove : teams->findChildren<QWidget*>()) {
            if (remove->toolTip() == QStringLiteral("Supprimer") && remove->isVisible()) {
                QVERIFY(acrossInside(remove, section));
            }
        }
        QVERIFY(teams->pager()->pageCount() >= 4);
        for (int page = 1; page < teams->pager()->pageCount(); ++page) {
            QVERIFY(acrossInside(teams->pager()->pageButton(page), section));
        }
    }

    // At 1280 by 720 the texts that did not fit show whole: the calendar's month, the dashboard's
    // pending requests title beside "Voir tout", the access requests' dates, and the licence line
    // of the player profile. The club's name stays on one line (the whole name on hover) and the
    // sidebar keeps its place when the branding arrives.
    void textsShowWhole()
    {
        const QSize size(1280, 720);
        const auto demo = makeDemoFrame(size);
        AdminFrameFixture& fixture = *demo;
        QVERIFY(fixture.show());
        AdminDesktopPage& frame = fixture.frame();
        QVERIFY(settle());

        detail::DesktopAdminSidebar* sidebar = frame.sidebar();
        auto* clubName = sidebar->findChild<ElidedLabel*>(QStringLiteral("sidebarClubName"));
        QCOMPARE(clubName->text(), frame.branding().clubName);
        QVERIFY(!clubName->shownText().contains(QLatin1Char('\n')));
        QCOMPARE(clubName->effectiveToolTip(), clubName->isElided() ? clubName->text() : QString());
        // A short name in place of the long one moves no entry.
        const int firstEntry = sidebar->item(Section::dashboard)->y();
        detail::DesktopAdminSidebar::Inputs shortName = sidebar->inputs();
        shortName.clubName = QStringLiteral("ZELK");
        sidebar->setInputs(shortName);
        processPendingEvents();
        QCOMPARE(sidebar->item(Section::dashboard)->y(), firstEntry);

        auto* dashboard = qobject_cast<AdminDashboardBody*>(frame.sectionContent());
        QVERIFY(dashboard != nullptr);
        auto* requestsTitle = dashboard->findChild<ElidedLabel*>(QStringLiteral("pendingRequestsTitle"));
        auto* seeAll = dashboard->findChild<QPushButton*>(QStringLiteral("pendingRequestsSeeAll"));
        QVERIFY(!requestsTitle->isElided());
        QVERIFY(!inWindow(requestsTitle).intersects(inWindow(seeAll)));

        // The calendar card of a day without meetings, in the side column.
        {
            AdminDashboardBody empty;
            empty.resize(dashboard->size());
            empty.show();
            QVERIFY(QTest::qWaitForWindowExposed(&empty));
            processPendingEvents();
            QVERIFY(empty.columns()->isSideBySide());
            auto* none = empty.findChild<ElidedLabel*>(QStringLiteral("calendarEmptyText"));
            QVERIFY(none != nullptr);
            QCOMPARE(none->text(), QStringLiteral("Aucun evenement selectionne"));
            QVERIFY(!none->isElided());
        }

        QVERIFY(fixture.openSection(Section::events));
        QVERIFY(settle());
        auto* month = frame.sectionContent()->findChild<QLabel*>(QStringLiteral("calendarMonthTitle"));
        QVERIFY(waitUntil([month] { return month->isVisible() && !month->text().isEmpty(); }));
        for (const QString& line : month->text().split(QLatin1Char('\n'))) {
            QVERIFY2(month->fontMetrics().horizontalAdvance(line) <= month->contentsRect().width(),
                     qPrintable(line));
        }

        QVERIFY(fixture.openSection(Section::access));
        QVERIFY(settle());
        const auto dates = frame.sectionContent()->findChildren<ElidedLabel*>(QStringLiteral("accessRequestDate"));
        QVERIFY(!dates.isEmpty());
        for (ElidedLabel* date : dates) {
            QVERIFY2(!date->isElided(), qPrintable(date->text()));
        }

        // A player with a licence number.
        const QList<AdminPlayerProfileData>& players = frame.players();
        const auto licensed = std::find_if(players.cbegin(), players.cend(), [](const AdminPlayerProfileData& p) {
            return p.licenseNumber().size() >= 10;
        });
        QVERIFY(licensed != players.cend());
        frame.playerOperations()->openPlayerProfile(*licensed);
        QVERIFY(waitUntil([&frame] { return qobject_cast<AdminPlayerProfileContent*>(frame.sectionContent()); }));
        QVERIFY(settle());
        auto* profile = qobject_cast<AdminPlayerProfileContent*>(frame.sectionContent());
        bool licenceSeen = false;
        for (Pill* badge : profile->findChildren<Pill*>(QStringLiteral("statusBadge"))) {
            QVERIFY2(badge->width() >= badge->sizeHint().width(), qPrintable(badge->text()));
            licenceSeen = licenceSeen || badge->text() == licensed->licenseNumber();
        }
        QVERIFY(licenceSeen);
        bool captionSeen = false;
        for (ElidedLabel* text : profile->findChildren<ElidedLabel*>()) {
            if (text->text() == QStringLiteral("Numero de licence")) {
                captionSeen = true;
                // On one line, not one word a line.
                QCOMPARE(text->shownText(), text->text());
            }
        }
        QVERIFY(captionSeen);
    }
};

QTEST_MAIN(FrameSizesTest)
#include "tst_frame_sizes.moc"
