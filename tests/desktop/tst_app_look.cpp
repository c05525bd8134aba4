// Every styled screen under a root themed as MyApp themes its own: the one style sheet parses
// without a warning, a few painted colours come from the palette, and each screen is grabbed (to
// $ZELK_GRAB_DIR, or the temporary folder) so that a change of the sheet can be compared by eye.
#include "main/login_page.h"
#include "main/splash_entry_page.h"
#include "pages/desktop/admin_dashboard_calendar_card.h"
#include "pages/desktop/admin_desktop_notifications.h"
#include "pages/desktop/admin_desktop_search.h"
#include "pages/desktop/admin_desktop_sections.h"
#include "pages/desktop/admin_desktop_sidebar.h"
#include "pages/desktop/admin_desktop_top_bar.h"
#include "pages/desktop/admin_update_dialog.h"
#include "pages/players/admin_create_player_dialog.h"
#include "pages/players/admin_player_profile_data.h"
#include "pages/players/admin_player_status_dialogs.h"
#include "services/auth_service.h"
#include "support/program_look.h"
#include "ui/overlay_dialog.h"
#include "ui/theme.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// As MyApp: its palette on the root, the program's look on the application.
struct AppRoot : QWidget {
    // Owned by the root. It has no margins, so a screen added to it fills the window to its edges,
    // which the pixel positions checked in the tests rely on.
    QVBoxLayout* layout;
    explicit AppRoot(QSize size = QSize(1280, 720))
    {
        setPalette(theme::palette());
        useProgramLook();
        setAutoFillBackground(true);
        layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The default height matters in two places: the frame test reads a pixel at half of 720,
        // and the scrolled dialog test needs a window too low for its form.
        resize(size);
    }
    // Kept apart from the constructor so that a test can add its content before the first show. It
    // has to return void because QVERIFY leaves the function with a bare return.
    void showUp()
    {
        show();
        QVERIFY(QTest::qWaitForWindowExposed(this));
    }
};
// Writes the grab as app-<name>.png and returns the image. For example, "login" gives
// app-login.png. A second call with the same name replaces the first picture, so each grab needs
// its own.
QImage save(QWidget* w, const QString& name)
{
    QString dir = qEnvironmentVariable("ZELK_GRAB_DIR");
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    // Pending layouts first: a scroll area shows its bar until its content has its size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Handles what the new layout has queued in turn, so the grab shows the settled state.
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    shot.save(dir + QStringLiteral("/app-") + name + QStringLiteral(".png"));
    return shot;
}
// The colour at the middle of `widget`'s left edge, a few pixels in.
QColor leftEdge(QWidget* widget)
{
    const QImage shot = widget->grab().toImage();
    // Four pixels in lies past a thin border, and half the height stays clear of rounded corners.
    // A caption centred in the widget does not reach this point either.
    return shot.pixelColor(4, shot.height() / 2);
}
} // namespace

class AppLook : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test because QtTest forgets the warning patterns when a test function ends;
    // setting them once for the class would cover only the first.
    void init()
    {
        // A rule Qt cannot read is dropped with a warning: the sheet must have none.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("parse|unknown colour")));
    }
    void login()
    {
        AppRoot root(QSize(900, 800));
        root.layout->addWidget(new LoginPage(AuthService(), [] {}, true));
        root.showUp();
        save(&root, "login");
        // Compares a painted pixel and not a property, so it fails if the sheet's rule no longer
        // reaches the button.
        QCOMPARE(leftEdge(root.findChild<QPushButton*>(QStringLiteral("loginSubmit"))), theme::clubRed);
    }
    void splash()
    {
        // The delay is static, so it is set before the page is built. 1000000 ms is more than 16
        // minutes, which keeps the splash in its loading state while it is grabbed.
        SplashEntryPage::setLoadingDelayMs(1000000);
        AppRoot root;
        root.layout->addWidget(new SplashEntryPage);
        root.showUp();
        save(&root, "splash");
    }
    void frame()
    {
        AppRoot root;
        auto* row = new QHBoxLayout;
        detail::DesktopAdminSidebar::Inputs side;
        side.clubName = QStringLiteral("Football Club");
        side.season = QStringLiteral("2026 - 2027");
        side.pendingAccessRequests = 4;
        row->addWidget(new detail::DesktopAdminSidebar(side));
        auto* column = new QVBoxLayout;
        detail::DesktopAdminTopBar::Inputs top;
        top.title = QStringLiteral("TABLEAU DE BORD");
        top.subtitle = QStringLiteral("Panneau administratif");
        top.searchHint = QStringLiteral("Rechercher un joueur ou un utilisateur...");
        top.adminName = QStringLiteral("Philippe");
        top.roleLabel = QStringLiteral("Coach");
        top.showOpenButton = true;
        column->addWidget(new detail::DesktopAdminTopBar(top));
        AdminDesktopStats stats;
        column->addWidget(new detail::DesktopSectionBody(AdminDesktopSection::teams, stats), 1);
        auto* calendar = new AdminDashboardCalendarCard;
        DashboardCalendarEventSummary e;
        // Built from today, like the marked day below, so the event always falls in the current
        // month. This part of the picture therefore changes from day to day.
        e.date = QDateTime(QDate::currentDate(), QTime(20, 0));
        e.day = QDate::currentDate().day();
        e.title = QStringLiteral("Assemblee generale");
        e.subtitle = QStringLiteral("20:00 - Salle du club");
        e.icon = QStringLiteral("groups");
        e.color = QColor(0x16, 0xA3, 0x4A);
        calendar->setEvents({e}, {e.day});
        row->addLayout(column, 1);
        row->addWidget(calendar);
        root.layout->addLayout(row);
        root.showUp();
        save(&root, "frame");
        const QImage frame = root.grab().toImage();
        // The sidebar is the first item of the row, so a point 28 pixels from the left at
        // mid-height falls on it.
        QCOMPARE(frame.pixelColor(28, 360), theme::navy); // the sidebar
        auto* search = root.findChild<QWidget*>(QStringLiteral("desktopSearchField"));
        // Two pixels below the top edge, the sample lies above the hint text and shows the field's
        // background.
        QCOMPARE(search->grab().toImage().pixelColor(search->width() / 2, 2), QColor(Qt::white));
        // The profile menu.
        auto* menu = root.findChild<QMenu*>(QStringLiteral("profileMenu"));
        // popup() returns at once where exec() would block, so the test can wait for the menu and
        // grab it. A menu is a window of its own and would be absent from the root's grab.
        menu->popup(QPoint(100, 100));
        QTRY_VERIFY(menu->isVisible());
        save(menu, "profile-menu");
        menu->close();
    }
    void notifications()
    {
        AppRoot root(QSize(600, 200));
        auto* bell = new AdminNotificationBell(&root);
        // No layout manages the bell, so it is placed by hand, near the right edge of the 600
        // pixel wide root.
        bell->move(500, 20);
        AdminHeaderNotification a;
        a.section = AdminDesktopSection::access;
        a.icon = QStringLiteral("person_add");
        a.color = QColor(0xAA, 0x17, 0x2C);
        a.title = QStringLiteral("Demande d acces");
        a.subtitle = QStringLiteral("Marie Dupont");
        a.timeLabel = QStringLiteral("12/05 - 14:30");
        // One entry with a count of 3: the list and the number are given separately and need not
        // agree.
        bell->setNotifications({a}, 3);
        root.showUp();
        auto* menu = root.findChild<QMenu*>(QStringLiteral("notificationMenu"));
        bell->click();
        QTRY_VERIFY(menu->isVisible());
        save(menu, "notifications");
        menu->close();
    }
    void search()
    {
        AppRoot root(QSize(600, 400));
        auto* popup = new AdminSearchPopup(&root);
        AdminDesktopSearchOption p;
        p.title = QStringLiteral("Jean DUPONT");
        p.subtitle = QStringLiteral("U13");
        p.initials = QStringLiteral("JD");
        // Copied from the player, so the subtitle "U13" and the initials "JD" also appear on Marie
        // Curie's row in the grab.
        AdminDesktopSearchOption u = p;
        u.kind = AdminSearchResultKind::user;
        u.title = QStringLiteral("Marie Curie");
        popup->setOptions({p, u});
        popup->move(20, 20);
        // A child shown before its parent stays invisible until the parent is shown, so the list
        // appears together with the root.
        popup->show();
        root.showUp();
        save(&root, "search");
    }
    // Each block has its own root, so a dialog and its overlay are gone before the next block
    // counts open overlays.
    void dialogs()
    {
        {
            AppRoot root(QSize(1280, 800));
            root.showUp();
            auto* dialog = AdminCreatePlayerDialog::forCreate({});
            // The task is declared after the root and so is destroyed before it. It is held in a
            // variable to last until the grabs are done.
            auto task = AdminCreatePlayerDialog::show(&root, dialog);
            QTRY_VERIFY(dialog->isVisible());
            save(&root, "create-player");
            // A value in a list field.
            auto* combo = dialog->findChild<QComboBox*>();
            combo->setCurrentIndex(0);
            save(&root, "create-player-value");
            combo->showPopup();
            QTRY_VERIFY(combo->view()->isVisible());
            // The list of a combo box opens in a separate window, so that window is grabbed and
            // not the root.
            if (QWidget* view = combo->view()->window()) {
                save(view, "combo-popup");
            }
            // The rows follow the sheet's item rule, not Qt's own compact rows.
            QVERIFY(combo->view()->visualRect(combo->model()->index(0, 0)).height() >= 32);
            // Closes the list while the dialog that owns the combo box still exists.
            combo->hidePopup();
        }
        {
            // Taller than the window: scrolled to its end, the bar shows inside the card.
            AppRoot root;
            root.showUp();
            auto* dialog = AdminCreatePlayerDialog::forCreate({});
            auto task = AdminCreatePlayerDialog::show(&root, dialog);
            QTRY_VERIFY(dialog->isVisible());
            auto* scroll = root.findChild<QScrollArea*>(QStringLiteral("overlayScroll"));
            QVERIFY(scroll != nullptr);
            // The bar's range is known only once the form has been laid out. Reading maximum()
            // earlier could give 0 and leave the form at its top.
            QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            save(&root, "create-player-scrolled");
        }
        {
            AppRoot root;
            root.showUp();
            auto task = AdminPaymentDialog::open(&root, QStringLiteral("120"), QStringLiteral("cheque"));
            // Waits until the overlay is registered on this root, because the grab that follows
            // would otherwise show an empty window.
            QTRY_COMPARE(OverlayDialog::openOverlays(&root).size(), 1);
            save(&root, "payment");
        }
        {
            AppRoot root;
            root.showUp();
            // Uses fixed dates, unlike the calendar card above, so the chosen day does not move
            // with the date of the run.
            auto task = detail::AdminDatePickerDialog::open(&root, QStringLiteral("Date"), QStringLiteral("Aide"),
                                                            QDate(2026, 5, 20), QDate(2000, 1, 1), QDate(2026, 5, 25));
            QTRY_COMPARE(OverlayDialog::openOverlays(&root).size(), 1);
            save(&root, "date-picker");
        }
        {
            AppRoot root;
            root.showUp();
            AppUpdateInfo info;
            info.currentVersion = QStringLiteral("1.2.0");
            info.latestVersion = QStringLiteral("1.3.0");
            info.notes = {QStringLiteral("Nouveau tableau de bord")};
            // The dialog and its overlay options are made from the same info, so both describe the
            // same update.
            OverlayDialog::open(&root, new detail::AdminUpdateDialog(info), detail::AdminUpdateDialog::overlayOptions(info));
            QTRY_COMPARE(OverlayDialog::openOverlays(&root).size(), 1);
            save(&root, "update");
        }
    }
};

QTEST_MAIN(AppLook)
#include "tst_app_look.moc"
