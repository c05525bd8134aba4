// The dialogs under the program's own look (the one the root screen gives the application): each
// confirming button drawn in the style of its kind, the drop-down lists and menus (windows of their
// own) styled like the rest, and a notice raised over the dialog it is about.

#include "core/detached_task.h"
#include "pages/administration/admin_accounting_dialogs.h"
#include "pages/administration/admin_settings_desktop_page.h"
#include "pages/administration/admin_support_desktop_page.h"
#include "pages/calendar/admin_calendar_create_event_dialog.h"
#include "pages/calendar/calendar_filter_dialog.h"
#include "pages/calendar/multi_date_picker_dialog.h"
#include "pages/coaching/coach_convocations_page.h"
#include "pages/desktop/admin_update_dialog.h"
#include "pages/members/request_player_link_dialog.h"
#include "pages/members/users_admin_dialogs.h"
#include "pages/players/admin_create_player_dialog.h"
#include "pages/players/admin_player_status_dialogs.h"
#include "pages/teams/admin_team_dialogs.h"
#include "support/dialog_host.h"
#include "support/grab.h"
#include "support/program_look.h"
#include "ui/admin_date_picker_dialog.h"
#include "ui/admin_time_picker_dialog.h"
#include "ui/bottom_sheet.h"
#include "ui/confirm_dialog.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace detail;
using detail::access::RequestPlayerLinkDialog;

namespace {

// The colour drawn a few pixels inside the left edge of `button`, half-way down (clear of the
// rounded corners and of the label).
QColor fillOf(QPushButton* button)
{
    // The button is rendered alone into an image, so nothing lying over it in the window can
    // change the result. For a picture 44 pixels high the sample is the pixel at (6, 22).
    const QImage shot = button->grab().toImage();
    return shot.pixelColor(6, shot.height() / 2);
}

// A dialog of each kind, opened over `host`; gives its confirming and its cancelling button.
struct Opened {
    // Both start as null so that an opener which looks its buttons up by label can report a
    // missing one; the test checks the two pointers before it uses them.
    QPushButton* confirm = nullptr;
    QPushButton* cancel = nullptr;
};
using Opener = std::function<Opened(QWidget* host)>;

// Runs a dialog's own way of opening (its result is not wanted).
template <typename Task>
void openWith(Task task)
{
    // The lambda captures nothing and takes the task by value: the parameter is moved into the
    // coroutine's own frame and lives there until the dialog finishes, while the lambda object
    // itself is gone at the end of this statement. A captured task would be destroyed with it,
    // leaving the suspended coroutine reading freed memory.
    detachTask([](Task awaited) -> QCoro::Task<> { co_await std::move(awaited); }(std::move(task)));
}

// As the support page opens its conversation dialog.
OverlayDialog::Options supportDialogOptions()
{
    // Shared by the two pictures of the conversation dialog, with and without its menu open, so
    // that both show it at the same size.
    OverlayDialog::Options options;
    options.maxWidth = 640;
    options.maxHeightFactor = 0.86;
    options.scrollable = false;
    options.cornerRadius = 24;
    return options;
}

QList<CustomTeamEntry> someTeams()
{
    // Two teams in different categories, so the dialogs that take a team list have more than one
    // choice to offer. They serve the player creation and the calendar event pictures.
    return {CustomTeamEntry{QStringLiteral("t1"), QStringLiteral("Seniors A"), QStringLiteral("Senior"), false, {}},
            CustomTeamEntry{QStringLiteral("t2"), QStringLiteral("U17 Elite"), QStringLiteral("U17"), false, {}}};
}

} // namespace

// Test table columns are stored by meta type, which is how addColumn and QFETCH carry a
// std::function. The macro has to stand at global scope, hence its place after the unnamed
// namespace and before the class that uses it.
Q_DECLARE_METATYPE(Opener)

class TestDialogLook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The look belongs to the whole application, so it is installed once, before any test
        // builds a dialog; the colours checked below all depend on it.
        useProgramLook();
        // The notice test keeps looking at the bar while it opens a second dialog. A notice that
        // ran out in between would make those lookups fail for a reason unrelated to stacking,
        // hence the long duration.
        SnackBarHost::setDurationOverrideForTests(60000);
    }

    // Qt Test pairs this with the test of the same name without "_data" and runs that test once
    // for each row. The openers are only stored here; each is called inside the test, where a host
    // window exists.
    void confirmingButtonsCarryTheirKind_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QString>("label");

        QTest::newRow("player deletion") << Opener([](QWidget* host) {
            auto* dialog =
                new ConfirmDialog(QStringLiteral("Supprimer le joueur"),
                                  QStringLiteral("Voulez-vous supprimer definitivement Clara ANDRE ?"),
                                  QStringLiteral("Supprimer"));
            // Opened directly rather than through ConfirmDialog::ask, which takes only the texts
            // and gives no access to the dialog, whereas the row needs its two buttons.
            OverlayDialog::open(host, dialog);
            return Opened{dialog->confirmButton(), dialog->cancelButton()};
        }) << theme::clubRed << QStringLiteral("Supprimer");
        QTest::newRow("payment") << Opener([](QWidget* host) {
            auto* dialog = new AdminPaymentDialog(QStringLiteral("150"), QStringLiteral("cb"));
            // AdminPaymentDialog::show is awaited until the dialog is answered, so it runs
            // detached and the opener can return the buttons while the dialog is still up. Host
            // and dialog are passed as parameters, not captured, because parameters are copied
            // into the coroutine and outlive the temporary lambda.
            detachTask([](QWidget* h, AdminPaymentDialog* d) -> QCoro::Task<> {
                co_await AdminPaymentDialog::show(h, d);
            }(host, dialog));
            return Opened{dialog->saveButton(), dialog->cancelButton()};
        }) << theme::clubRed << QStringLiteral("Enregistrer");
        QTest::newRow("account ban") << Opener([](QWidget* host) {
            auto* dialog = new detail::UsersAdminConfirmDialog(
                QStringLiteral("block"), theme::clubRed, theme::clubRedTint,
                QStringLiteral("Bannir cet utilisateur ?"),
                QStringLiteral("Confirmer le bannissement de Jean DUPONT jusqu'a nouvel ordre ?"),
                QStringLiteral("Confirmer"), theme::clubRed);
            detachTask([](QWidget* h, detail::UsersAdminConfirmDialog* d) -> QCoro::Task<> {
                co_await detail::UsersAdminConfirmDialog::ask(h, d);
            }(host, dialog));
            return Opened{dialog->confirmButton(), dialog->cancelButton()};
        }) << theme::clubRed << QStringLiteral("Confirmer");
        QTest::newRow("support reply") << Opener([](QWidget* host) {
            SupportConversationSummary summary;
            summary.name = QStringLiteral("Franck Martin");
            summary.email = QStringLiteral("franck.martin@fcvo.fr");
            // The summary holds no message: this row looks only at the buttons in the footer, not
            // at the conversation.
            auto* dialog = new detail::SupportConversationDialog(summary, QDateTime::currentDateTime());
            OverlayDialog::open(host, dialog);
            return Opened{dialog->replyButton(), dialog->footerCloseButton()};
        }) << theme::clubRed << QStringLiteral("Repondre");
        QTest::newRow("convocation") << Opener([](QWidget* host) {
            auto* dialog = new CoachPublishDialog(QString(), QString(), QString());
            OverlayDialog::open(host, dialog);
            QPushButton* publish = nullptr;
            QPushButton* cancel = nullptr;
            // This dialog's buttons are told apart by their text. The one reading "Publier" goes
            // to publish and any other goes to cancel, so the dialog is expected to have a single
            // other button; with several, the last one found would be kept. If no label matches,
            // publish stays null and the test stops at its first check.
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                (button->text() == QStringLiteral("Publier") ? publish : cancel) = button;
            }
            return Opened{publish, cancel};
        }) << theme::clubRed << QStringLiteral("Publier");
    }

    void confirmingButtonsCarryTheirKind()
    {
        QFETCH(Opener, open);
        QFETCH(QColor, fill);
        QFETCH(QString, label);
        DialogHost host;
        const Opened opened = open(&host.window);
        // A failed QVERIFY returns from the test, so the lines below can use both pointers without
        // checking again.
        QVERIFY(opened.confirm != nullptr && opened.cancel != nullptr);
        // Some rows open their dialog through a coroutine, so visibility is polled with the event
        // loop running. Grabbing earlier could catch a button not yet laid out.
        QTRY_VERIFY(opened.confirm->isVisible());
        QCOMPARE(opened.confirm->text(), label);
        // Filled in club red with white text; the way out is white, outlined.
        QCOMPARE(fillOf(opened.confirm), fill);
        // The text colour is read from the palette because the smoothed edges of the letters mix
        // text and fill, which makes a sampled pixel unreliable.
        QCOMPARE(opened.confirm->palette().color(QPalette::ButtonText), QColor(Qt::white));
        QCOMPARE(fillOf(opened.cancel), QColor(Qt::white));
        // The minimum is checked, not the current height: a button that merely happens to be tall
        // here could still be squeezed by a tighter layout.
        QVERIFY(opened.confirm->minimumHeight() >= 44);
        if (grabsAsked()) {
            // The row's tag goes into the file name as it is, spaces included: the row "account
            // ban" gives "dialog-look-account ban.png".
            saveGrab(&host.window,
                     QStringLiteral("dialog-look-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
        }
        // The dialogs are closed while the host window, a local of this test, still exists; the
        // rows that await an answer still have a suspended coroutine behind them at this point.
        for (OverlayDialog* overlay : OverlayDialog::openOverlays(&host.window)) {
            overlay->dismiss();
        }
    }

    void dropDownListsOpenUnderTheirField()
    {
        DialogHost host;
        auto* dialog = new AdminPaymentDialog(QStringLiteral("150"), QStringLiteral("cheque"));
        OverlayDialog::open(&host.window, dialog);
        QTRY_VERIFY(dialog->isVisible());
        detail::AdminComboField* field = dialog->methodField();
        QComboBox* combo = field->comboBox();
        combo->showPopup();
        // An open list sits in a top-level container of its own. The view's window is that
        // container, whereas the combo box's window would be the host.
        QWidget* list = combo->view()->window();
        QTRY_VERIFY(list->isVisible());
        // One field, one list: the list spans the whole field, just under it, on a white card.
        const QRect fieldOnScreen(field->mapToGlobal(QPoint(0, 0)), field->size());
        // The list is a top-level window, so its x and y are already screen coordinates and
        // compare directly with the field's mapped rectangle. The width is that of the whole
        // field, not of the combo box inside it.
        QCOMPARE(list->width(), fieldOnScreen.width());
        QCOMPARE(list->x(), fieldOnScreen.x());
        // QRect::bottom() is the last row inside the rectangle. For a field at y = 100 and 40 high
        // it is 139, so the list may start anywhere from 140 to 151: never over the field, and at
        // most a small gap below it.
        QVERIFY(list->y() > fieldOnScreen.bottom() && list->y() <= fieldOnScreen.bottom() + 12);
        // Sampled three pixels above the lower edge at half width, where a background left
        // unpainted or in another colour would show.
        const QImage shot = combo->view()->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() - 3), QColor(Qt::white));
        combo->hidePopup();
        // Their selection, and every other one, is in the club's red, not the toolkit's blue.
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), theme::clubRed);
    }

    void menusOpenedFromADialogAreWhite()
    {
        DialogHost host;
        SupportConversationSummary summary;
        summary.name = QStringLiteral("Franck Martin");
        auto* dialog = new detail::SupportConversationDialog(summary, QDateTime::currentDateTime());
        OverlayDialog::open(&host.window, dialog);
        QTRY_VERIFY(dialog->isVisible());
        // A menu is a window of its own: the dialog's transparent inside must not reach it.
        QMenu* menu = dialog->menuButton()->menu();
        // Checked first because a tool or push button without a menu returns null here, and the
        // next line would crash on it.
        QVERIFY(menu != nullptr);
        // popup() returns at once, while exec() would run its own event loop until the menu closed
        // and the checks below would never be reached. The point is the button's lower left
        // corner, turned into screen coordinates.
        menu->popup(dialog->menuButton()->mapToGlobal(QPoint(0, dialog->menuButton()->height())));
        QTRY_VERIFY(menu->isVisible());
        const QImage shot = menu->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, 4), QColor(Qt::white));
        menu->hide();
    }

    void aNoticeShowsOverTheDialogItIsAbout()
    {
        // As the program: the notices along the root screen, the dialog over the whole window.
        DialogHost host;
        // The root fills the window and is created before the dialog, so the dialog's overlay,
        // opened on the window itself, is stacked above it. A bar that stayed at the root's level
        // would therefore be hidden.
        auto* root = new QWidget(&host.window);
        root->setGeometry(host.window.rect());
        root->show();
        auto* notices = new SnackBarHost(root);
        // SnackBarHost::show is given only a text, so the bar that must display it is registered
        // beforehand through the reference key() returns.
        SnackBarHost::key() = notices;
        auto* dialog = new AdminPaymentDialog(QStringLiteral("150"), QStringLiteral("cb"));
        OverlayDialog::open(&host.window, dialog);
        QTRY_VERIFY(dialog->isVisible());
        SnackBarHost::show(QStringLiteral("Renseigne la description et un montant valide."));
        QTRY_VERIFY(notices->isVisible());
        // The centre of the bar in the window's coordinates. It is computed once and used again
        // after the second dialog opens, since the bar is expected to stay where it is.
        const QPoint middle = notices->mapTo(&host.window, notices->rect().center());
        QWidget* top = host.window.childAt(middle);
        // childAt returns the innermost visible widget on top at that point. It may be the bar or
        // a label within it, hence the two conditions; with the overlay above the bar it would be
        // one of the dialog's widgets instead.
        QVERIFY(top == notices || notices->isAncestorOf(top));
        // The geometry is relative to the bar's parent and the rectangle to the window. The two
        // agree because the root has the window's size and origin: in a window 720 high both
        // bottoms are 719.
        QCOMPARE(notices->geometry().bottom(), host.window.rect().bottom());
        // A dialog opened while the notice shows does not cover it either.
        OverlayDialog::open(&host.window, new ConfirmDialog(QStringLiteral("Supprimer ?"), QString(),
                                                            QStringLiteral("Supprimer")));
        // QTRY_VERIFY evaluates its expression again at each try, so the lambda is called on the
        // spot and repeats the whole lookup instead of testing a widget found once.
        QTRY_VERIFY([&] {
            QWidget* shown = host.window.childAt(middle);
            return shown == notices || notices->isAncestorOf(shown);
        }());
        notices->clearNotices();
        // The bar goes away with the root screen it belongs to.
        QPointer<SnackBarHost> gone(notices);
        // From here the plain pointer to the bar must not be used. The guarded pointer turns null
        // by itself when the bar is destroyed, and polling it also allows for a deletion left to
        // the event loop.
        delete root;
        QTRY_VERIFY(gone.isNull());
        // Two dialogs are still open, the payment and the confirmation. They were opened on the
        // window rather than on the root, so deleting the root did not close them.
        for (OverlayDialog* overlay : OverlayDialog::openOverlays(&host.window)) {
            overlay->dismiss();
        }
    }

    // Not a check: with $ZELK_GRAB_DIR set, a picture at 1280x720 of every dialog of the program as
    // it opens, under the program's look, named by dialog, to be looked at.
    void picturesOfEveryDialog()
    {
        // QSKIP leaves the function, so an ordinary run builds none of the dialogs below.
        if (!grabsAsked()) {
            QSKIP("pictures only with ZELK_GRAB_DIR");
        }
        using Open = std::function<void(QWidget*)>;
        // Each entry pairs a file name with a function that opens one dialog over the given
        // window. Names must differ, or a later picture would replace an earlier one. Calls that
        // return an awaitable task go through openWith; OverlayDialog::open is called directly.
        const QList<std::pair<QString, Open>> dialogs{
            {QStringLiteral("confirm-delete-player"),
             [](QWidget* h) {
                 openWith(ConfirmDialog::ask(h, QStringLiteral("Supprimer le joueur"),
                                             QStringLiteral("Voulez-vous supprimer definitivement Clara ANDRE ? "
                                                            "Cette action est irreversible.")));
             }},
            {QStringLiteral("confirm-renew-payments"),
             [](QWidget* h) {
                 openWith(ConfirmDialog::ask(h, QStringLiteral("Renouvellement des paiements"),
                                             QStringLiteral("Confirmer le renouvellement ? Les informations de "
                                                            "paiement passeront en invalide pour tout l effectif."),
                                             QStringLiteral("Confirmer")));
             }},
            {QStringLiteral("user-ban"),
             [](QWidget* h) {
                 openWith(detail::UsersAdminConfirmDialog::ask(
                     h, new detail::UsersAdminConfirmDialog(
                            QStringLiteral("block"), theme::clubRed, theme::clubRedTint,
                            QStringLiteral("Bannir cet utilisateur ?"),
                            QStringLiteral("Confirmer le bannissement de Jean DUPONT jusqu'a nouvel ordre ?"),
                            QStringLiteral("Confirmer"), theme::clubRed)));
             }},
            {QStringLiteral("user-actions"),
             [](QWidget* h) {
                 // The template argument is the type of the answer the dialog gives, which
                 // openWith then drops.
                 openWith(detail::showUsersDialog<detail::UserAction>(
                     h, new detail::UserActionsDialog(QStringLiteral("Jean DUPONT"))));
             }},
            {QStringLiteral("user-edit-name"),
             [](QWidget* h) {
                 openWith(detail::showUsersDialog<detail::NameFields>(
                     h, new detail::EditNameDialog(QStringLiteral("Jean DUPONT"))));
             }},
            {QStringLiteral("user-password-mismatch"),
             [](QWidget* h) {
                 auto* dialog = new detail::PasswordDialog;
                 // The dialog is opened first, then filled and submitted. The entries differ,
                 // "secret1" against "secret2", so that the click is refused: the loop below waits
                 // for an open overlay, and a dialog that accepted the input and closed would
                 // leave nothing to picture.
                 openWith(detail::showUsersDialog<detail::PasswordInput>(h, dialog));
                 dialog->passwordField()->setText(QStringLiteral("secret1"));
                 dialog->confirmationField()->setText(QStringLiteral("secret2"));
                 dialog->saveButton()->click();
             }},
            {QStringLiteral("player-create"),
             [](QWidget* h) {
                 openWith(AdminCreatePlayerDialog::show(h, AdminCreatePlayerDialog::forCreate(someTeams())));
             }},
            {QStringLiteral("player-payment"),
             [](QWidget* h) { openWith(AdminPaymentDialog::open(h, QStringLiteral("150"), QStringLiteral("cb"))); }},
            {QStringLiteral("player-licence"),
             [](QWidget* h) { openWith(AdminLicenseDialog::open(h, QStringLiteral("2534987120"))); }},
            {QStringLiteral("player-certificate"),
             [](QWidget* h) { openWith(AdminMedicalCertificateDialog::open(h, QStringLiteral("2025-09-01"))); }},
            {QStringLiteral("access-request-player-check"),
             [](QWidget* h) {
                 openWith(RequestPlayerLinkDialog::show(
                     h, new RequestPlayerLinkDialog(QStringLiteral("Clara ANDRE"), QStringLiteral("clara@fcvo.fr"),
                                                    std::nullopt, false)));
             }},
            {QStringLiteral("accounting-transaction"),
             [](QWidget* h) { openWith(CreateAccountingTransactionDialog::open(h, std::nullopt)); }},
            {QStringLiteral("accounting-opening-balance"),
             [](QWidget* h) { openWith(AccountingOpeningBalanceDialog::open(h, 1250.0)); }},
            {QStringLiteral("settings-season"), [](QWidget* h) { openWith(SeasonYearDialog::open(h, 2025, 2025)); }},
            {QStringLiteral("support-conversation"),
             [](QWidget* h) {
                 SupportConversationSummary summary;
                 summary.name = QStringLiteral("Franck Martin");
                 summary.email = QStringLiteral("franck.martin@fcvo.fr");
                 SupportMessageEntry message;
                 message.displayName = summary.name;
                 message.title = QStringLiteral("Acces au calendrier");
                 message.body = QStringLiteral("Bonjour, je ne vois plus les entrainements de mon fils.");
                 message.createdAt = QStringLiteral("2025-10-02T18:30:00Z");
                 // The summary keeps the list and the latest message separately, so the same
                 // message is given to both, after its own fields are filled in.
                 summary.messages = {message};
                 summary.latest = message;
                 OverlayDialog::open(h, new detail::SupportConversationDialog(summary, QDateTime::currentDateTime()),
                                     supportDialogOptions());
             }},
            {QStringLiteral("calendar-event"),
             [](QWidget* h) {
                 openWith(AdminCalendarCreateEventDialog::show(
                     h, AdminCalendarCreateEventDialog::forCreate(someTeams(), QDateTime::currentDateTime())));
             }},
            {QStringLiteral("calendar-filter"),
             [](QWidget* h) {
                 openWith(CalendarFilterDialog::open(h, {}, std::nullopt,
                                                     {QStringLiteral("Senior"), QStringLiteral("U17")}));
             }},
            {QStringLiteral("calendar-training-days"),
             [](QWidget* h) {
                 // Today is read once, so the chosen days and the reference day agree even if
                 // midnight passes. The second day can fall in the next month: 28 October gives 4
                 // November.
                 const QDate today = QDate::currentDate();
                 openWith(MultiDatePickerDialog::open(h, {today, today.addDays(7)}, today));
             }},
            {QStringLiteral("date-picker"),
             [](QWidget* h) {
                 // The date passed first, twenty years back, lies between the other two, ninety
                 // years back and today.
                 const QDate today = QDate::currentDate();
                 openWith(AdminDatePickerDialog::open(h, QStringLiteral("Date de naissance"),
                                                      QStringLiteral("Choisis la date."), today.addYears(-20),
                                                      today.addYears(-90), today));
             }},
            {QStringLiteral("time-picker"),
             [](QWidget* h) {
                 openWith(AdminTimePickerDialog::open(h, QStringLiteral("Heure"), QStringLiteral("Choisis l heure."),
                                                      QTime(18, 30)));
             }},
            {QStringLiteral("convocation-publish"),
             [](QWidget* h) { openWith(CoachPublishDialog::ask(h, QString(), QString(), QString())); }},
            {QStringLiteral("update-prompt"),
             [](QWidget* h) {
                 // The latest version is higher than the current one, 1.3.0 against 1.2.0, so
                 // there is an update to offer. The same info goes to the dialog and to the
                 // function that chooses its overlay options.
                 AppUpdateInfo info;
                 info.currentVersion = QStringLiteral("1.2.0");
                 info.latestVersion = QStringLiteral("1.3.0");
                 info.installerUrl = QStringLiteral("https://fcvo.fr/ZELK-Setup-1.3.0.exe");
                 info.notes = {QStringLiteral("Calendrier plus rapide."), QStringLiteral("Corrections.")};
                 OverlayDialog::open(h, new detail::AdminUpdateDialog(info),
                                     detail::AdminUpdateDialog::overlayOptions(info));
             }},
            {QStringLiteral("team-add-choice"),
             [](QWidget* h) {
                 openWith(detail::showAdminDialogFor<detail::AddChoiceDialog::Choice>(h, new detail::AddChoiceDialog,
                                                                                     520));
             }},
            {QStringLiteral("team-create"),
             [](QWidget* h) {
                 const QStringList categories{QStringLiteral("Toutes"), QStringLiteral("Senior"), QStringLiteral("U17")};
                 // The form gets a default-made ApiService: it is only displayed, and nothing in
                 // this test presses its buttons.
                 openWith(detail::showAdminDialogFor<bool>(
                     h,
                     new detail::TeamFormDialog(detail::TeamFormDialog::Mode::Create, ApiService(),
                                                detail::createTeamFormValues(categories)),
                     560));
             }},
            {QStringLiteral("category-create"),
             [](QWidget* h) {
                 openWith(detail::showAdminDialogFor<bool>(h, new detail::CategoryFormDialog(ApiService()), 520));
             }},
            {QStringLiteral("category-settings-sheet"),
             [](QWidget* h) {
                 BottomSheet::Options options;
                 options.dragHandle = true;
                 openWith(BottomSheet::show(h, new CategorySettingsSheet(QStringLiteral("U17"), QStringLiteral("c7")),
                                            options));
             }},
            {QStringLiteral("category-rename-sheet"),
             [](QWidget* h) {
                 BottomSheet::Options options;
                 options.dragHandle = true;
                 openWith(BottomSheet::show(
                     h, new RenameCategorySheet(ApiService(), QStringLiteral("c7"), QStringLiteral("U17")), options));
             }},
        };
        for (const auto& [name, open] : dialogs) {
            // A new window for each entry keeps one dialog's remains out of the next picture.
            DialogHost host;
            open(&host.window);
            // The name is given as the message because all entries share this line; without it a
            // failure would not tell which dialog did not open.
            QTRY_VERIFY2(!OverlayDialog::openOverlays(&host.window).isEmpty(), qPrintable(name));
            QTRY_VERIFY(OverlayDialog::openOverlays(&host.window).constLast()->card()->isVisible());
            QVERIFY(saveGrab(&host.window, name + QStringLiteral(".png")));
            for (OverlayDialog* overlay : OverlayDialog::openOverlays(&host.window)) {
                overlay->dismiss();
            }
            // The overlays must have left the window's list before the host is destroyed at the
            // end of this turn of the loop, and closing may need the event loop to run.
            QTRY_VERIFY(OverlayDialog::openOverlays(&host.window).isEmpty());
        }

        // The windows of their own, drawn where they open over the window: a drop-down list and a
        // dialog's menu.
        const auto saveWithPopup = [](QWidget* window, QWidget* popup, const QString& name) {
            // Grabbing a window renders that window and its children only. A list or menu is a
            // separate top-level window and would be absent, so it is grabbed on its own and
            // painted in.
            QPixmap shot = window->grab();
            QPainter painter(&shot);
            // The difference of the two screen positions is the popup's place in the picture: a
            // popup at (500, 400) over a window at (100, 50) is drawn at (400, 350). Whatever
            // reaches past the window's edges is cut off.
            painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), popup->grab());
            // Painting is ended before the pixmap is read, since the painter would otherwise still
            // be active on it.
            painter.end();
            // Inside a lambda a failed QVERIFY returns from the lambda only: the test is marked as
            // failed, but the caller goes on and hides its popup.
            QVERIFY(saveGrab(shot.toImage(), name));
        };
        {
            DialogHost host;
            auto* dialog = new AdminPaymentDialog(QStringLiteral("150"), QStringLiteral("cheque"));
            OverlayDialog::open(&host.window, dialog);
            QTRY_VERIFY(dialog->isVisible());
            QComboBox* combo = dialog->methodField()->comboBox();
            combo->showPopup();
            // The popup has to be on screen before it is grabbed, because both its size and its
            // position go into the picture.
            QTRY_VERIFY(combo->view()->window()->isVisible());
            saveWithPopup(&host.window, combo->view()->window(), QStringLiteral("drop-down-list.png"));
            combo->hidePopup();
        }
        {
            DialogHost host;
            SupportConversationSummary summary;
            summary.name = QStringLiteral("Franck Martin");
            auto* dialog = new SupportConversationDialog(summary, QDateTime::currentDateTime());
            OverlayDialog::open(&host.window, dialog, supportDialogOptions());
            QTRY_VERIFY(dialog->isVisible());
            QMenu* menu = dialog->menuButton()->menu();
            menu->popup(dialog->menuButton()->mapToGlobal(QPoint(0, dialog->menuButton()->height())));
            QTRY_VERIFY(menu->isVisible());
            saveWithPopup(&host.window, menu, QStringLiteral("support-conversation-menu.png"));
            // The menu is hidden before the block ends and destroys the window and dialog it was
            // opened from.
            menu->hide();
        }
    }
};

// Provides a main() that creates the QApplication widgets need and runs the slots in order of
// declaration. The class is declared in a source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestDialogLook)
#include "tst_dialog_look.moc"
