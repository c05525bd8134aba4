/*
 * Drives the licence, medical certificate, payment and date picker dialogs with simulated clicks
 * and keys, and checks what they hand back. A case that opens a dialog gets a task from the static
 * open call, looks up the visible dialog through the host window, acts on it, and only then waits
 * on the task, because nothing would press a button during the wait. Saving or validating gives a
 * value, while leaving by cancel, cross or backdrop gives an empty optional. Other cases call the
 * formatting helpers directly or build a dialog without opening it. The clock override outlives a
 * case unless it is reset, which cleanup does.
 */
#include "ui/admin_dialogs.h"
#include "pages/players/admin_player_profile_data.h"
#include "pages/players/admin_player_status_dialogs.h"
#include "core/clock.h"
#include "support/dialog_host.h"
#include "support/grab.h"
#include "support/wait.h"
#include "ui/overlay_dialog.h"
#include "ui/theme.h"

#include <QCalendarWidget>
#include <QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window to open the dialogs over.

OverlayDialog* topOverlay(QWidget& window)
{
    // The last entry counts as the top one: with the date picker open over the certificate dialog,
    // this gives the picker. Null means that nothing is open.
    const auto overlays = OverlayDialog::openOverlays(&window);
    return overlays.isEmpty() ? nullptr : overlays.last();
}

// The ways out that must give no value. Data rows carry them as int, and dismissals() casts them
// back.
enum class Dismissal { Backdrop, Cancel, Cross };

// Only sends the click. The caller still has to wait on the dialog's task to see the outcome.
// Backdrop needs an open overlay and ignores the dialog argument.
void dismiss(QWidget& window, detail::AdminDialogFrame* dialog, Dismissal how)
{
    switch (how) {
    case Dismissal::Backdrop:
        // The point is local to the overlay, 4 pixels in from its top left corner, so it hits the
        // barrier and not the card. Even in the narrow window of frameLayout the card starts 24
        // pixels in.
        QTest::mouseClick(topOverlay(window), Qt::LeftButton, {}, QPoint(4, 4));
        break;
    case Dismissal::Cancel:
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        break;
    case Dismissal::Cross:
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        break;
    }
}

// Sends one key event per character, so a field that reformats its text does so after each one, as
// with a real user. Text already in the field stays, so callers that want to replace it clear the
// field first.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

} // namespace

// QtTest runs the private slots as cases, except cleanup and those ending in _data, which supply
// the rows for the slot of the same name. QVERIFY and QCOMPARE return from the slot on failure, so
// a check placed before a pointer or an optional is used ends the case in time.
class TestPlayerDialogs : public QObject {
    Q_OBJECT

private slots:
    // Runs after each case and each data row, also when a check has failed and returned early, so
    // a fixed clock cannot leak into the next one. The case's local window is already destroyed
    // when the pending events are processed here.
    void cleanup()
    {
        Clock::resetNowProvider();
        processPendingEvents();
    }

    // The expected rule: keep the digits, at most eight of them, and put a slash after the second
    // and fourth only when another digit follows. So 123 gives 12/3, but 12 stays without a slash.
    void dateFormatter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one digit") << "1"
                                   << "1";
        QTest::newRow("two digits") << "12"
                                    << "12";
        QTest::newRow("three digits") << "123"
                                      << "12/3";
        QTest::newRow("four digits") << "1234"
                                     << "12/34";
        QTest::newRow("five digits") << "12345"
                                     << "12/34/5";
        QTest::newRow("eight digits") << "12345678"
                                      << "12/34/5678";
        QTest::newRow("nine digits") << "123456789"
                                     << "12/34/5678";
        QTest::newRow("slash typed after two") << "12/"
                                               << "12";
        // This is what remains when the second slash of 12/34/5 is deleted. The digits are still
        // 12345, so the slash comes back.
        QTest::newRow("slash deleted") << "12/345"
                                       << "12/34/5";
        QTest::newRow("letters dropped") << "1a2b/3"
                                         << "12/3";
        QTest::newRow("empty") << ""
                               << "";
    }
    void dateFormatter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // The cursor goes in as 1 whatever the text, while the check below expects it at the end
        // of the result, so its old position must not carry over.
        const detail::TextEditValue out = detail::formatDateInput({typed, 1});
        QCOMPARE(out.text, shown);
        QCOMPARE(out.cursor, shown.size());
    }

    void dateInputValue()
    {
        // No date gives an empty text, not a placeholder.
        QCOMPARE(detail::formatDateInputValue(std::nullopt), QString());
        QCOMPARE(detail::formatDateInputValue(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
        // The year is padded to four digits, so 987 becomes 0987.
        QCOMPARE(detail::formatDateInputValue(QDate(987, 11, 25)), QStringLiteral("25/11/0987"));
    }

    // Known methods match whatever their case and outer blanks, and liquide shares the label of
    // especes. Anything else keeps its blanks and gets a capital first letter with the rest in
    // lower case.
    void paymentMethodLabel_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("label");
        QTest::newRow("cb with blanks") << "  cB "
                                        << "CB";
        QTest::newRow("cheque") << "cheque"
                                << "Cheque";
        QTest::newRow("cheque accented") << QStringLiteral("Ch\u00e8que") << "Cheque";
        QTest::newRow("liquide capitals") << "LIQUIDE"
                                          << "Especes";
        QTest::newRow("especes") << "Especes"
                                 << "Especes";
        QTest::newRow("virement") << "VIREMENT "
                                  << "Virement";
        QTest::newRow("empty") << ""
                               << "Non renseigne";
        // Only a truly empty text counts as not filled in; blanks come back as they are.
        QTest::newRow("blanks only") << "   "
                                     << "   ";
        QTest::newRow("other") << "carte BLEUE"
                               << "Carte bleue";
        // The first character is a blank, so there is no letter there to capitalise.
        QTest::newRow("other untrimmed") << " paypal"
                                         << " paypal";
    }
    void paymentMethodLabel()
    {
        QFETCH(QString, stored);
        // QTEST compares with the row's column of that name, which is why label is not fetched
        // above.
        QTEST(detail::formatPaymentMethod(stored), "label");
    }

    void decoration()
    {
        const auto normal = detail::adminDialogDecoration(QStringLiteral("Montant"));
        QCOMPARE(normal.placeholder, QStringLiteral("Montant"));
        QCOMPARE(normal.outlineColor, QColor(0xDA, 0xDD, 0xE2));
        QCOMPARE(normal.outlineWidth, 1.0);
        // The focused outline is the same red as the error outline, so only the widths tell the
        // states apart: 1.2 for focus, 1.4 for an error and 1.6 for both.
        QCOMPARE(normal.focusedOutlineColor, QColor(0xAA, 0x17, 0x2C));
        QCOMPARE(normal.focusedOutlineWidth, 1.2);
        const auto error = detail::adminDialogDecoration(QStringLiteral("Nom"), true);
        QCOMPARE(error.outlineColor, QColor(0xAA, 0x17, 0x2C));
        QCOMPARE(error.outlineWidth, 1.4);
        QCOMPARE(error.focusedOutlineColor, QColor(0xAA, 0x17, 0x2C));
        QCOMPARE(error.focusedOutlineWidth, 1.6);
    }

    void frameLayout()
    {
        // Declared before the task, so it is destroyed after it and the window outlives the
        // pending dialog call.
        DialogHost host;
        auto task = AdminPaymentDialog::open(&host.window, QStringLiteral("120"), QStringLiteral("cheque"));
        auto* dialog = visibleDialog<AdminPaymentDialog>(host.window);
        QVERIFY(dialog);
        OverlayDialog* overlay = topOverlay(host.window);
        QVERIFY(overlay);
        QCOMPARE(overlay->options().maxWidth, 680);
        QCOMPARE(overlay->options().blurRadius, 10.0);
        // 102 of 255 is a barrier at 40 percent opacity.
        QCOMPARE(overlay->options().barrierColor.alpha(), 102);
        QVERIFY(overlay->options().dismissible);
        // The host window starts wide enough for the card to reach its maximum width.
        QCOMPARE(overlay->cardGeometry().width(), 680);
        const QMargins margins = dialog->layout()->contentsMargins();
        QCOMPARE(margins, QMargins(40, 40, 40, 28));
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Paiement"));
        QCOMPARE(dialog->subtitleLabel()->text(),
                 QStringLiteral("Renseignez le montant et le mode de paiement du joueur."));
        // No field holds the focus at first.
        QVERIFY(!dialog->amountField()->lineEdit()->hasFocus());
        QVERIFY(!dialog->methodField()->comboBox()->hasFocus());

        // A narrow window keeps the card 24 pixels from its edges.
        host.window.resize(500, 600);
        // The overlay may take up the new size only after events have run, so the card is measured
        // once both rectangles agree.
        QVERIFY(waitUntil([&] { return overlay->geometry() == host.window.rect(); }));
        QCOMPARE(overlay->cardGeometry().left(), 24);
        // 500 less 24 on each side is 452, which is below the maximum of 680 and therefore decides
        // the width.
        QCOMPARE(overlay->cardGeometry().width(), 500 - 48);

        // At 1280 the margins leave 1232, so the card can have its full 680 again in the picture.
        host.window.resize(1280, 720);
        QVERIFY(waitUntil([&] { return overlay->geometry() == host.window.rect(); }));
        processPendingEvents(); // the card's layout follows
        QVERIFY(saveGrab(&host.window, QStringLiteral("zelk-payment_dialog.png")));
        dismiss(host.window, dialog, Dismissal::Cancel);
        QVERIFY(!QCoro::waitFor(task).has_value());
    }

    void dismissals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("how");
        // Three dialogs by three ways out make nine rows. The number indexes the names here and
        // selects the branch in dismissals(), so both must keep the same order.
        for (int kind = 0; kind < 3; ++kind) {
            const char* names[] = {"licence", "certificate", "payment"};
            QTest::addRow("%s backdrop", names[kind]) << kind << int(Dismissal::Backdrop);
            QTest::addRow("%s cancel", names[kind]) << kind << int(Dismissal::Cancel);
            QTest::addRow("%s cross", names[kind]) << kind << int(Dismissal::Cross);
        }
    }
    // Each branch keeps its own task and dialog pointer, because the dialog classes differ and so
    // do their results: a text for the licence, an amount with a method for the payment.
    void dismissals()
    {
        QFETCH(int, kind);
        QFETCH(int, how);
        DialogHost host;
        if (kind == 0) {
            auto task = AdminLicenseDialog::open(&host.window, QStringLiteral("L-1"));
            auto* dialog = visibleDialog<AdminLicenseDialog>(host.window);
            QVERIFY(dialog);
            // Changes the value first, so the empty result also shows that an edit is dropped when
            // the dialog is dismissed.
            dialog->licenseField()->setText(QStringLiteral("L-2"));
            dismiss(host.window, dialog, Dismissal(how));
            QVERIFY(!QCoro::waitFor(task).has_value());
        } else if (kind == 1) {
            auto task = AdminMedicalCertificateDialog::open(&host.window, QStringLiteral("2024-03-10"));
            auto* dialog = visibleDialog<AdminMedicalCertificateDialog>(host.window);
            QVERIFY(dialog);
            // The stored date is readable and could be validated, so the empty result below comes
            // from the dismissal and not from a missing date.
            QVERIFY(dialog->validateButton()->isEnabled());
            dismiss(host.window, dialog, Dismissal(how));
            QVERIFY(!QCoro::waitFor(task).has_value());
        } else {
            auto task = AdminPaymentDialog::open(&host.window, QStringLiteral("120"), QStringLiteral("CB"));
            auto* dialog = visibleDialog<AdminPaymentDialog>(host.window);
            QVERIFY(dialog);
            dismiss(host.window, dialog, Dismissal(how));
            QVERIFY(!QCoro::waitFor(task).has_value());
        }
        // Once the task has finished, the overlay must be gone as well.
        QVERIFY(OverlayDialog::openOverlays(&host.window).isEmpty());
    }

    // An empty typed column means that no key is sent and the initial text is saved as it stands.
    void licence_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("unchanged") << "L-2025-01"
                                   << ""
                                   << "L-2025-01";
        // Only the outer blanks go; the one inside AB 12 stays.
        QTest::newRow("trimmed") << ""
                                 << "  AB 12  "
                                 << "AB 12";
        // Saving blanks gives a present but empty text, which callers can tell from the empty
        // optional of a dismissal.
        QTest::newRow("blanks give empty") << ""
                                           << "   "
                                           << "";
    }
    void licence()
    {
        QFETCH(QString, initial);
        QFETCH(QString, typed);
        DialogHost host;
        auto task = AdminLicenseDialog::open(&host.window, initial);
        auto* dialog = visibleDialog<AdminLicenseDialog>(host.window);
        QVERIFY(dialog);
        QCOMPARE(dialog->licenseField()->text(), initial);
        // The field with the focus is outlined in red.
        QCOMPARE(dialog->licenseField()->currentOutlineColor(), QColor(0xDA, 0xDD, 0xE2));
        dialog->licenseField()->lineEdit()->setFocus();
        // Focus depends on the window being active, which can take a few turns of the event loop,
        // so the check is retried.
        QTRY_VERIFY(dialog->licenseField()->lineEdit()->hasFocus());
        QCOMPARE(dialog->licenseField()->currentOutlineColor(), theme::clubRed);
        QCOMPARE(dialog->licenseField()->currentOutlineWidth(), 1.2);
        // One row is enough for the picture, as each row would use the same file name.
        if (grabsAsked() && initial == QStringLiteral("L-2025-01")) {
            QVERIFY(saveGrab(&host.window, QStringLiteral("licence-dialog-focused-1280x720.png")));
        }
        if (!typed.isEmpty()) {
            typeInto(dialog->licenseField()->lineEdit(), typed);
        }
        // Enter in the field does not close the dialog.
        QTest::keyClick(dialog->licenseField()->lineEdit(), Qt::Key_Return);
        // A close could arrive through the event loop after the key press, so the overlay is
        // watched for a while instead of being checked once.
        QVERIFY(holdsFor([&] { return topOverlay(host.window) != nullptr; }, 10));
        QVERIFY(topOverlay(host.window));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        const std::optional<QString> result = QCoro::waitFor(task);
        QVERIFY(result);
        QTEST(*result, "result");
    }

    // Stored dates are read day first, with outer blanks allowed, or in ISO form, and are shown
    // day first. Text that gives no date leaves the field empty and the button disabled.
    void certificateInitialValue_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("day first") << " 10/03/2024 "
                                   << "10/03/2024" << true;
        QTest::newRow("iso") << "2024-03-10"
                             << "10/03/2024" << true;
        QTest::newRow("unreadable") << "bientot"
                                    << "" << false;
        // Has the right form, but February has no 31st day, so it is treated like unreadable text.
        QTest::newRow("impossible") << "31/02/2024"
                                    << "" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
    }
    void certificateInitialValue()
    {
        QFETCH(QString, stored);
        // Built without a host window or overlay, since only what the constructor fills in is
        // checked.
        AdminMedicalCertificateDialog dialog(stored);
        QTEST(dialog.dateField()->text(), "shown");
        QTEST(dialog.validateButton()->isEnabled(), "enabled");
    }

    void certificateTyping()
    {
        DialogHost host;
        auto task = AdminMedicalCertificateDialog::open(&host.window, QString());
        auto* dialog = visibleDialog<AdminMedicalCertificateDialog>(host.window);
        QVERIFY(dialog);
        QLineEdit* edit = dialog->dateField()->lineEdit();
        QVERIFY(!dialog->validateButton()->isEnabled());

        // 29 February of a year without it never reads.
        typeInto(edit, QStringLiteral("29022023"));
        QCOMPARE(edit->text(), QStringLiteral("29/02/2023"));
        // Eight typed digits and two inserted slashes put the cursor at 10. Had it stayed behind
        // an inserted slash, the next digit would land in the wrong place.
        QCOMPARE(edit->cursorPosition(), 10);
        QVERIFY(!dialog->validateButton()->isEnabled());

        edit->clear();
        // Seven digits show as 29/02/202, which is not accepted. The eighth completes 2024, a leap
        // year, so the same day and month now give a date.
        typeInto(edit, QStringLiteral("2902202"));
        QVERIFY(!dialog->validateButton()->isEnabled());
        QTest::keyClicks(edit, QStringLiteral("4"));
        QCOMPARE(edit->text(), QStringLiteral("29/02/2024"));
        QVERIFY(dialog->validateButton()->isEnabled());
        // Deleting the last digit takes the date away again.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("29/02/202"));
        QVERIFY(!dialog->validateButton()->isEnabled());
        // Puts the date back, because the click below needs the button enabled.
        QTest::keyClicks(edit, QStringLiteral("4"));

        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        // The field shows the date day first, but the result is in ISO form. The fallback text
        // makes an unexpected dismissal fail the comparison instead of reading an empty optional.
        QCOMPARE(QCoro::waitFor(task).value_or(QStringLiteral("none")), QStringLiteral("2024-02-29"));
    }

    void certificateCalendar()
    {
        // Fixes today before the picker opens, since its starting day and its latest day both come
        // from the clock. Without this the dates below would depend on the day of the run.
        Clock::setNowProvider([] { return QDateTime(QDate(2026, 5, 20), QTime(9, 0)); });
        DialogHost host;
        auto task = AdminMedicalCertificateDialog::open(&host.window, QStringLiteral("bientot"));
        auto* dialog = visibleDialog<AdminMedicalCertificateDialog>(host.window);
        QVERIFY(dialog);

        QTest::mouseClick(dialog->calendarButton(), Qt::LeftButton);
        auto* picker = visibleDialog<detail::AdminDatePickerDialog>(host.window);
        QVERIFY(picker);
        QCOMPARE(picker->titleLabel()->text(), QStringLiteral("Date du certificat medical"));
        QCOMPARE(picker->subtitleLabel()->text(),
                 QStringLiteral("Saisissez une date ou choisissez-la dans le calendrier."));
        // The stored text gave no date, so the picker starts on today.
        QCOMPARE(picker->selectedDate(), QDate(2026, 5, 20));
        QCOMPARE(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
        // Today is also the last day on offer, so the calendar cannot give a certificate a future
        // date.
        QCOMPARE(picker->calendar()->maximumDate(), QDate(2026, 5, 20));
        // The picker now lies over the certificate dialog, so this reads the picker's own, wider
        // limit.
        QCOMPARE(topOverlay(host.window)->options().maxWidth, 760);
        processPendingEvents(); // the picker's layout
        QVERIFY(saveGrab(&host.window, QStringLiteral("zelk-date_picker.png")));

        // A day chosen in the calendar comes back into the field.
        picker->calendar()->setSelectedDate(QDate(2026, 4, 2));
        QTest::mouseClick(picker->validateButton(), Qt::LeftButton);
        // The picker's answer reaches the certificate dialog through the event loop after the
        // click, so the date is awaited and not read at once.
        QVERIFY(QTest::qWaitFor([&] { return dialog->certificateDate() == QDate(2026, 4, 2); }));
        QCOMPARE(dialog->dateField()->text(), QStringLiteral("02/04/2026"));
        QVERIFY(dialog->validateButton()->isEnabled());

        // A calendar closed without a date changes nothing.
        QTest::mouseClick(dialog->calendarButton(), Qt::LeftButton);
        // The first picker has closed, so its pointer must not be used again; the second opening
        // is looked up afresh.
        picker = visibleDialog<detail::AdminDatePickerDialog>(host.window);
        QVERIFY(picker);
        // The field now holds a date, and the picker starts there instead of on today.
        QCOMPARE(picker->selectedDate(), QDate(2026, 4, 2));
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        // One overlay left means that the picker has closed and the certificate dialog is still
        // open beneath it.
        QVERIFY(QTest::qWaitFor([&] { return OverlayDialog::openOverlays(&host.window).size() == 1; }));
        QCOMPARE(dialog->dateField()->text(), QStringLiteral("02/04/2026"));

        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        QCOMPARE(QCoro::waitFor(task).value_or(QStringLiteral("none")), QStringLiteral("2026-04-02"));
    }

    void datePicker_data()
    {
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("chosen");
        QTest::addColumn<QDate>("result");
        // A default QDate is invalid, which datePicker() takes as a sign to leave the calendar
        // alone.
        const QDate none;
        QTest::newRow("nothing chosen") << QDate(2024, 6, 1) << none << QDate(2024, 6, 1);
        QTest::newRow("a day chosen") << QDate(2024, 6, 1) << QDate(2024, 6, 12) << QDate(2024, 6, 12);
        // An initial date outside 2000 to 2026 must come back unchanged when no day is chosen,
        // even though the calendar cannot show it.
        QTest::newRow("initial out of range") << QDate(2031, 1, 1) << none << QDate(2031, 1, 1);
        QTest::newRow("initial before range") << QDate(1990, 1, 1) << none << QDate(1990, 1, 1);
    }
    void datePicker()
    {
        QFETCH(QDate, initial);
        QFETCH(QDate, chosen);
        DialogHost host;
        auto task = detail::AdminDatePickerDialog::open(&host.window, QStringLiteral("Date de naissance"),
                                                        detail::datePickerHelpText(), initial,
                                                        QDate(2000, 1, 1), QDate(2026, 12, 31));
        auto* picker = visibleDialog<detail::AdminDatePickerDialog>(host.window);
        QVERIFY(picker);
        // The calendar's selection has to stay within its limits even when the initial date does
        // not. For 2031-01-01 it shows some day in range while the result is still 2031-01-01, so
        // the picker's result cannot simply be read from the calendar.
        QVERIFY(picker->calendar()->selectedDate() >= QDate(2000, 1, 1));
        QVERIFY(picker->calendar()->selectedDate() <= QDate(2026, 12, 31));
        if (chosen.isValid()) {
            picker->calendar()->setSelectedDate(chosen);
        }
        QTest::mouseClick(picker->validateButton(), Qt::LeftButton);
        const std::optional<QDate> result = QCoro::waitFor(task);
        QVERIFY(result);
        QTEST(*result, "result");
    }

    // The selected column is the value the dialog hands back, and shown is the label in the list.
    // Stored text is matched whatever its case, accent or outer blanks.
    void paymentPreselection_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("form's Cheque") << "Cheque"
                                       << "cheque"
                                       << "Cheque";
        QTest::newRow("liquide any case") << "LiQuide"
                                          << "especes"
                                          << "Especes";
        QTest::newRow("cheque accented") << QStringLiteral("ch\u00e8que") << "cheque"
                                         << "Cheque";
        QTest::newRow("virement blanks") << " Virement "
                                         << "virement"
                                         << "Virement";
        QTest::newRow("cb") << "cb"
                            << "CB"
                            << "CB";
        QTest::newRow("empty") << ""
                               << "CB"
                               << "CB";
        // Like an empty text, a method that is not in the list falls back to CB.
        QTest::newRow("unknown") << "Carte"
                                 << "CB"
                                 << "CB";
    }
    void paymentPreselection()
    {
        QFETCH(QString, stored);
        AdminPaymentDialog dialog(QStringLiteral("120"), stored);
        QTEST(dialog.selectedMethod(), "selected");
        QTEST(dialog.methodField()->comboBox()->currentText(), "shown");
        QCOMPARE(dialog.methodField()->comboBox()->count(), 4);
        QCOMPARE(dialog.methodField()->comboBox()->itemText(1), QStringLiteral("Cheque"));
        // Each entry carries its value as item data next to its label. For this one they differ in
        // case, so comparing a label with a stored value would fail.
        QCOMPARE(dialog.methodField()->comboBox()->itemData(1).toString(), QStringLiteral("cheque"));
    }

    // The choice column is an index into the list of methods, so these rows depend on the order of
    // its entries.
    void paymentResult_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("resultAmount");
        QTest::addColumn<QString>("resultMethod");
        QTest::newRow("amount and method") << " 120 " << 3 << "120"
                                           << "virement";
        // Without an amount the method is emptied too, whatever was chosen. The result itself is
        // still present, unlike after a dismissal.
        QTest::newRow("empty amount drops method") << "" << 2 << ""
                                                   << "";
        QTest::newRow("blank amount drops method") << "   " << 1 << ""
                                                   << "";
        // The amount is free text and is not checked to be a number.
        QTest::newRow("any text accepted") << "cent" << 0 << "cent"
                                           << "CB";
    }
    void paymentResult()
    {
        QFETCH(QString, amount);
        QFETCH(int, choice);
        DialogHost host;
        auto task = AdminPaymentDialog::open(&host.window, QStringLiteral("90"), QStringLiteral("cheque"));
        auto* dialog = visibleDialog<AdminPaymentDialog>(host.window);
        QVERIFY(dialog);
        QCOMPARE(dialog->amountField()->text(), QStringLiteral("90"));
        // The dialog opens with 90 and typeInto() adds to what is there, so without this the first
        // row would give 90 followed by the new amount.
        dialog->amountField()->lineEdit()->clear();
        typeInto(dialog->amountField()->lineEdit(), amount);
        QComboBox* combo = dialog->methodField()->comboBox();
        combo->setCurrentIndex(choice);
        // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex.
        // It is emitted by hand so that code listening for a user's choice hears of this one.
        Q_EMIT combo->activated(choice);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        const auto result = QCoro::waitFor(task);
        QVERIFY(result);
        QTEST(result->amount, "resultAmount");
        QTEST(result->method, "resultMethod");
    }

    // A plain closed QComboBox usually changes its entry on these keys. Down and Up would cancel
    // out, but E would then jump to Especes, so it is the last key that shows the value is held.
    void closedListKeepsItsValue()
    {
        DialogHost host;
        auto task = AdminPaymentDialog::open(&host.window, QStringLiteral("90"), QStringLiteral("cheque"));
        auto* dialog = visibleDialog<AdminPaymentDialog>(host.window);
        QVERIFY(dialog);
        QComboBox* combo = dialog->methodField()->comboBox();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Up);
        QTest::keyClick(combo, Qt::Key_E);
        QCOMPARE(dialog->selectedMethod(), QStringLiteral("cheque"));
        QCOMPARE(combo->currentText(), QStringLiteral("Cheque"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // The saved value is checked as well as the displayed one, so the two cannot drift apart
        // unnoticed.
        QCOMPARE(QCoro::waitFor(task)->method, QStringLiteral("cheque"));
    }
};

// Supplies a main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestPlayerDialogs)
#include "tst_player_dialogs.moc"
