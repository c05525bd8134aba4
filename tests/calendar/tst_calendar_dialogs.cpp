// The calendar's dialogs, offscreen: the multi-date picker, the filter dialog and the event dialog
// in create and edit modes for every type.

#include "core/calendar_dates.h"
#include "core/channels/app_messenger.h"
#include "core/channels/channel_codec.h"
#include "core/clock.h"
#include "pages/calendar/admin_calendar_create_event_dialog.h"
#include "pages/calendar/calendar_filter_dialog.h"
#include "pages/calendar/multi_date_picker_dialog.h"
#include "services/file_selector.h"
#include "support/dialog_host.h"
#include "support/fake_auth_plugin.h"
#include "support/grab.h"
#include "support/wait.h"
#include "ui/choice_chip.h"
#include "ui/filter_chip.h"
#include "ui/overlay_dialog.h"
#include "ui/theme.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using calendar::EventKind;
using Draft = AdminCalendarEventDraft;

namespace {

// Drives the multi-date picker, the filter dialog and the event dialog as a user would, then
// checks what each one hands back. A test opens a dialog over a host window through Opened, or
// builds one on the stack when no host is needed, then clicks or calls it and reads either its
// widgets or result(). An empty optional from result() means the dialog was left without
// confirming. The tests share two process-wide settings, the clock and the app messenger, which
// init and cleanup set and reset around each run. clubTeams and storedDraft supply input with
// stray spaces and shuffled order, so the expected values also check trimming and sorting.
const QDateTime kInitialDate(QDate(2025, 3, 8), QTime(0, 0));

// Fills just the three fields the dialogs are tested with; the rest of the entry keeps its
// defaults.
CustomTeamEntry team(const QString& id, const QString& name, const QString& category)
{
    CustomTeamEntry t;
    t.id = id;
    t.name = name;
    t.category = category;
    return t;
}

// Teams of two categories (out of order), one team without category.
QList<CustomTeamEntry> clubTeams()
{
    // The spaces around t3 and Seniors are deliberate: tests expect the ids and categories back
    // trimmed. t3 also comes first on purpose, because a meeting is saved with the first team
    // given, while the category views must list U13 A before u13 B. Reordering this list changes
    // the expected values of several tests.
    return {team(QStringLiteral(" t3 "), QStringLiteral("u13 B"), QStringLiteral("U13")),
            team(QStringLiteral("t1"), QStringLiteral("Seniors A"), QStringLiteral(" Seniors ")),
            team(QStringLiteral("t2"), QStringLiteral("U13 A"), QStringLiteral("U13")),
            team(QStringLiteral("t4"), QStringLiteral("Loisirs"), QString())};
}

// Pictures of the dialogs, for a look at them, when asked for.
void grabWindow(QWidget& window, const QString& name)
{
    // Leaves before any check, so a normal run writes no picture and cannot fail here.
    if (!grabsAsked()) {
        return;
    }
    processPendingEvents(); // pending layout requests first, as before any paint on screen
    // QVERIFY returns from the function it stands in, so a failed save marks the test as failed
    // but the calling test still goes on to its next line.
    QVERIFY(saveGrab(&window, name));
}

// One dialog open over a 1280x720 window unless told otherwise.
template <typename Dialog, typename Result>
struct Opened : OpenedDialog<Dialog, Result> {
    // The callable receives the host widget and opens the dialog on it. Its type is deduced for
    // each call, so every test can pass its own lambda; the aliases below fix the dialog and
    // result types.
    template <typename Show>
    explicit Opened(Show show, QSize size = QSize(1280, 720))
        : OpenedDialog<Dialog, Result>(show, size)
    {
    }
};

using OpenedEvent = Opened<AdminCalendarCreateEventDialog, Draft>;
using OpenedPicker = Opened<MultiDatePickerDialog, QList<QDate>>;
using OpenedFilter = Opened<CalendarFilterDialog, CalendarFilterResult>;

// Returns a heap object that the caller owns; the tests wrap it in a unique_ptr. Here the event
// dialog is built before its host exists and is then shown on it, whereas the picker and the
// filter are built by their own open() from the host.
OpenedEvent* openEvent(AdminCalendarCreateEventDialog* dialog, QSize size = QSize(1280, 720))
{
    // The pointer is captured by value, so the lambda does not depend on this function's parameter
    // still being alive.
    return new OpenedEvent([dialog](QWidget* host) { return AdminCalendarCreateEventDialog::show(host, dialog); },
                           size);
}

// Builds the draft that an edit starts from. A match fills the match fields and every other type
// the training fields, so a test can tell which group the dialog reads. The spaces around the
// match time and the logo URL must be gone once the dialog shows them.
Draft storedDraft(const QString& type, const QStringList& teamIds)
{
    Draft d;
    d.teamIds = teamIds;
    d.type = type;
    d.date = QStringLiteral("2025-04-12");
    if (type == QLatin1String("match")) {
        d.matchOpponent = QStringLiteral("Stade Club");
        d.matchLocation = QStringLiteral("Stade de Valbrune");
        d.matchTime = QStringLiteral(" 15:00 ");
        d.competitionTitle = QStringLiteral("Coupe");
        d.matchOpponentLogoUrl = QStringLiteral(" http://127.0.0.1:1/o.png ");
    } else {
        d.trainingLocation = QStringLiteral("Gymnase");
        d.trainingTime = QStringLiteral("18:30");
        // The title shares one field across types: a meeting gets Bureau, a meal Repas de fin, and
        // a plain training none.
        d.competitionTitle = type == QLatin1String("reunion") ? QStringLiteral("Bureau")
                             : type == QLatin1String("repas") ? QStringLiteral("Repas de fin")
                                                              : QString();
    }
    // Two roles are ticked beforehand, so the edit test can add a third and see all of them in the
    // saved draft.
    if (type == QLatin1String("reunion")) {
        d.audienceRoles = {QStringLiteral("parent"), QStringLiteral("coach")};
    }
    return d;
}

// Answers the file selector's "openFile" with `path` (none: the user cancelled).
void answerFileSelector(FakeMessenger& messenger, std::optional<QString> path)
{
    // Setting a handler replaces the one before it on that channel, so a test can first answer
    // with a cancel and then with a path. The incoming message is not looked at: whatever is asked
    // on this channel gets the same answer.
    messenger.setMessageHandler(QString::fromLatin1(FileSelector::kChannel),
                                [path](const QByteArray&, BinaryMessenger::Reply reply) {
                                    // A cancel is still a success reply, with a null value in
                                    // place of the path. It is not an error reply, which lets the
                                    // dialog tell a cancel from a failure.
                                    reply(channel_codec::success(path ? channel_codec::Json(path->toStdString())
                                                                      : channel_codec::Json()));
                                });
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data feeds rows to the slot of the
// same name, and init and cleanup run around each test and around each row.
class CalendarDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Freezes the time at 5 March 2025, 10:00, so nothing that asks Clock depends on the day
        // the tests run. It differs from kInitialDate, 8 March, so a field showing the 8th must
        // have taken it from the date passed in.
        Clock::setNowProvider([] { return QDateTime(QDate(2025, 3, 5), QTime(10, 0)); });
    }
    // Tests install messengers that live on their own stack, so the global pointer is cleared
    // before the pending events are processed. With the order reversed, late work could still
    // reach a messenger that is already gone.
    void cleanup()
    {
        Clock::resetNowProvider();
        app_messenger::set(nullptr);
        processPendingEvents();
    }

    // ---- Multi-date picker ------------------------------------------------------------------

    void pickerGrids_data()
    {
        // Each row targets a way of getting a month grid wrong. Where clocks change in October and
        // March, adding 24 hours per cell would repeat or skip a day. February 2027 has 28 days
        // and starts on a Monday, so it fills exactly four rows.
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QString>("caption");
        QTest::newRow("October, autumn change") << QDate(2025, 10, 1) << QStringLiteral("Octobre 2025");
        QTest::newRow("March, spring change") << QDate(2025, 3, 1) << QStringLiteral("Mars 2025");
        QTest::newRow("28-day February from a Monday") << QDate(2027, 2, 1) << QStringLiteral("F\u00e9vrier 2027");
    }

    // Walks the whole grid of one month. It checks weekday, label and month of each cell, then
    // that the cells inside the month add up to the complete month.
    void pickerGrids()
    {
        QFETCH(QDate, month);
        QFETCH(QString, caption);
        // Opens on the 10th rather than the 1st: the month shown must follow from any day in it,
        // and the grid must not start from the day given.
        MultiDatePickerDialog picker({}, month.addDays(9));
        QCOMPARE(picker.monthCaption()->text(), caption);
        QList<int> daysOfMonth;
        // The grid is a fixed six weeks of seven days, whatever the length of the month.
        for (int i = 0; i < 42; ++i) {
            MultiDatePickerDayCell* cell = picker.cell(i);
            // Qt numbers weekdays from Monday as 1 to Sunday as 7. Cell 0 must give 1, cell 6 must
            // give 7 and cell 7 gives 1 again, so each row starts on a Monday.
            QCOMPARE(cell->day().dayOfWeek(), i % 7 + 1);
            QCOMPARE(cell->text(), QString::number(cell->day().day()));
            // Comparing the month number alone is enough, because 42 days in a row cannot reach
            // the same month of another year.
            QCOMPARE(cell->isInMonth(), cell->day().month() == month.month());
            QCOMPARE(cell->isEnabled(), cell->isInMonth()); // only the month's days react
            if (cell->isInMonth()) {
                daysOfMonth.append(cell->day().day());
            }
        }
        QList<int> expected;
        for (int day = 1; day <= month.daysInMonth(); ++day) {
            expected.append(day);
        }
        QCOMPARE(daysOfMonth, expected); // every day once, in order
        if (month.month() == 2) {
            QCOMPARE(picker.cell(0)->day(), month);
            for (int i = 28; i < 42; ++i) {
                // Cell 28 is 1 March and cell 41 is 14 March.
                QCOMPARE(picker.cell(i)->day(), QDate(2027, 3, i - 27)); // two full weeks of March, grey
            }
        }
    }

    // Picks belong to the dialog, not to the visible cells: they must survive going to November
    // and back, and come out together on validation.
    void pickerKeepsPicksAcrossMonths()
    {
        const QList<QDate> callerDays{QDate(2025, 10, 10)};
        OpenedPicker opened([&](QWidget* host) { return MultiDatePickerDialog::open(host, callerDays, QDate(2025, 10, 3)); });
        MultiDatePickerDialog* picker = opened.dialog;
        QVERIFY(picker);
        // Searches the grid as it stands now, so each use must follow the month change it relies
        // on. It returns null for a day outside the 42 cells. The October 2025 grid runs from 29
        // September to 9 November, which is why 3 November can be found before moving on.
        const auto cellOf = [&](QDate day) -> MultiDatePickerDayCell* {
            for (int i = 0; i < 42; ++i) {
                if (picker->cell(i)->day() == day) {
                    return picker->cell(i);
                }
            }
            return nullptr;
        };
        QVERIFY(cellOf(QDate(2025, 10, 10))->isPicked());
        QTest::mouseClick(cellOf(QDate(2025, 10, 20)), Qt::LeftButton);
        QTest::mouseClick(cellOf(QDate(2025, 11, 3)), Qt::LeftButton); // grey: does not react
        QVERIFY(!cellOf(QDate(2025, 11, 3))->isPicked());
        QTest::mouseClick(picker->nextMonthButton(), Qt::LeftButton);
        QCOMPARE(picker->monthCaption()->text(), QStringLiteral("Novembre 2025"));
        QTest::mouseClick(cellOf(QDate(2025, 11, 3)), Qt::LeftButton);
        QTest::mouseClick(cellOf(QDate(2025, 11, 1)), Qt::LeftButton);
        QTest::mouseClick(cellOf(QDate(2025, 11, 1)), Qt::LeftButton); // a second click removes it
        QTest::mouseClick(picker->previousMonthButton(), Qt::LeftButton);
        // A picked day of the next month shows red in the grey part of the grid.
        MultiDatePickerDayCell* greyPicked = cellOf(QDate(2025, 11, 3));
        QVERIFY(greyPicked->isPicked() && !greyPicked->isInMonth());
        QVERIFY(cellOf(QDate(2025, 10, 20))->isPicked());
        // 1 November is missing because its second click removed it, and the grey click on 3
        // November left no trace. The one entry for that day comes from the later click in its own
        // month.
        QCOMPARE(picker->pickedDayTexts(),
                 (QStringList{QStringLiteral("10/10/2025"), QStringLiteral("20/10/2025"), QStringLiteral("03/11/2025")}));
        grabWindow(opened.host->window, QStringLiteral("calendar-multi-date-picker.png"));
        QTest::mouseClick(picker->validateButton(), Qt::LeftButton);
        QCOMPARE(opened.result(), std::optional<QList<QDate>>(
                                      {QDate(2025, 10, 10), QDate(2025, 10, 20), QDate(2025, 11, 3)}));
        // The picks leave through the result alone; the list the caller passed in still holds its
        // single day.
        QCOMPARE(callerDays, QList<QDate>{QDate(2025, 10, 10)});
    }

    // Separates the two ways out. Validating with nothing picked is an answer, an empty list that
    // replaces the caller's days, while the cross gives no answer at all.
    void pickerClosings()
    {
        {
            OpenedPicker opened([](QWidget* host) { return MultiDatePickerDialog::open(host, {QDate(2025, 1, 9)}, QDate(2025, 1, 9)); });
            // Going back from January must also change the year.
            QTest::mouseClick(opened.dialog->previousMonthButton(), Qt::LeftButton);
            QCOMPARE(opened.dialog->monthCaption()->text(), QStringLiteral("D\u00e9cembre 2024"));
            // The December 2024 grid ends on 5 January, so the picked 9 January is not on screen
            // here. Clearing must drop it all the same, and must not close the dialog.
            QTest::mouseClick(opened.dialog->clearButton(), Qt::LeftButton);
            QVERIFY(opened.isOpen());
            QVERIFY(opened.dialog->pickedDayTexts().isEmpty());
            QTest::mouseClick(opened.dialog->validateButton(), Qt::LeftButton);
            // The inner QList is spelled out so that the expected optional holds an empty list. An
            // optional without a value would mean the dialog was cancelled.
            QCOMPARE(opened.result(), std::optional<QList<QDate>>(QList<QDate>{}));
        }
        {
            OpenedPicker opened([](QWidget* host) { return MultiDatePickerDialog::open(host, {QDate(2025, 1, 9)}, QDate(2025, 1, 9)); });
            // Makes a change first, so the missing result shows that the cross throws pending
            // picks away.
            opened.dialog->toggleDay(QDate(2025, 1, 10));
            QTest::mouseClick(opened.dialog->closeButton(), Qt::LeftButton);
            QCOMPARE(opened.result(), std::nullopt);
        }
    }

    // ---- Filter dialog ----------------------------------------------------------------------

    void filterDialog()
    {
        const QStringList categories{QStringLiteral("Seniors"), QStringLiteral("U13")};
        OpenedFilter opened([&](QWidget* host) {
            // Starts with one kind and one category already chosen, so the first checks prove that
            // the dialog opens on the current filter rather than on a blank one.
            return CalendarFilterDialog::open(host, {EventKind::match}, QStringLiteral("U13"), categories);
        });
        CalendarFilterDialog* dialog = opened.dialog;
        QVERIFY(dialog);
        QVERIFY(dialog->kindChip(EventKind::match)->isTicked());
        QVERIFY(!dialog->kindChip(EventKind::training)->isTicked());
        QVERIFY(dialog->categoryChip(QStringLiteral("U13"))->isSelected());
        QVERIFY(!dialog->allCategoriesChip()->isSelected());
        QCOMPARE(dialog->kindChip(EventKind::reunion)->text(), QStringLiteral("Reunion"));

        QTest::mouseClick(dialog->kindChip(EventKind::repas), Qt::LeftButton);
        // Match was ticked at opening, so this click unticks it. Kinds toggle independently of one
        // another, while categories are a single choice: picking Seniors releases U13, and a
        // second click on Seniors does not release it.
        QTest::mouseClick(dialog->kindChip(EventKind::match), Qt::LeftButton);
        QTest::mouseClick(dialog->categoryChip(QStringLiteral("Seniors")), Qt::LeftButton);
        QTest::mouseClick(dialog->categoryChip(QStringLiteral("Seniors")), Qt::LeftButton); // stays chosen
        QVERIFY(dialog->categoryChip(QStringLiteral("Seniors"))->isSelected());
        QVERIFY(!dialog->categoryChip(QStringLiteral("U13"))->isSelected());
        grabWindow(opened.host->window, QStringLiteral("calendar-filter-dialog.png"));
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        // Repas was added and match removed, so just repas remains, together with the last
        // category chosen.
        QCOMPARE(opened.result(), std::optional<CalendarFilterResult>(
                                      CalendarFilterResult{{EventKind::repas}, QStringLiteral("Seniors")}));
    }

    // Three separate dialogs, each in its own block, so that one is destroyed before the next
    // opens.
    void filterResets()
    {
        {
            // "Reinitialiser" then the cross: nothing reaches the page.
            OpenedFilter opened([](QWidget* host) {
                return CalendarFilterDialog::open(host, {EventKind::match}, QStringLiteral("U13"), {QStringLiteral("U13")});
            });
            // The reset changes only what the dialog shows and leaves it open. The new state would
            // reach the caller through the apply button, which this block never presses.
            QTest::mouseClick(opened.dialog->resetButton(), Qt::LeftButton);
            QVERIFY(opened.isOpen());
            QVERIFY(opened.dialog->allCategoriesChip()->isSelected());
            QVERIFY(!opened.dialog->kindChip(EventKind::match)->isTicked());
            QTest::mouseClick(opened.dialog->closeButton(), Qt::LeftButton);
            QCOMPARE(opened.result(), std::nullopt);
        }
        {
            // A category that no longer occurs has no chip and stays filtered until another choice.
            OpenedFilter opened([](QWidget* host) {
                return CalendarFilterDialog::open(host, {}, QStringLiteral("U9"), {QStringLiteral("U13")});
            });
            // A category without a chip gives a null pointer, so callers must know the category is
            // listed before they use the chip.
            QCOMPARE(opened.dialog->categoryChip(QStringLiteral("U9")), nullptr);
            QVERIFY(!opened.dialog->allCategoriesChip()->isSelected());
            QVERIFY(!opened.dialog->categoryChip(QStringLiteral("U13"))->isSelected());
            QTest::mouseClick(opened.dialog->applyButton(), Qt::LeftButton);
            QCOMPARE(opened.result(), std::optional<CalendarFilterResult>(CalendarFilterResult{{}, QStringLiteral("U9")}));
        }
        {
            // No kind and "Toutes": every entry.
            OpenedFilter opened([](QWidget* host) {
                // A blank category counts as no category, hence the chip for all categories is
                // selected at opening.
                return CalendarFilterDialog::open(host, {EventKind::medical}, QStringLiteral(" "), {QStringLiteral("U13")});
            });
            QVERIFY(opened.dialog->allCategoriesChip()->isSelected());
            // Medical was passed in as ticked, so this click removes the last kind. The expected
            // result is then a default-built CalendarFilterResult.
            QTest::mouseClick(opened.dialog->kindChip(EventKind::medical), Qt::LeftButton);
            QTest::mouseClick(opened.dialog->allCategoriesChip(), Qt::LeftButton);
            QTest::mouseClick(opened.dialog->applyButton(), Qt::LeftButton);
            QCOMPARE(opened.result(), std::optional<CalendarFilterResult>(CalendarFilterResult{}));
        }
    }

    // ---- Event dialog: creating -------------------------------------------------------------

    void createTraining()
    {
        std::unique_ptr<OpenedEvent> opened(openEvent(AdminCalendarCreateEventDialog::forCreate(clubTeams(), kInitialDate)));
        AdminCalendarCreateEventDialog* dialog = opened->dialog;
        QVERIFY(dialog);
        QVERIFY(dialog->isWideLayout());
        QCOMPARE(dialog->type(), QStringLiteral("training"));
        // Each category appears once, trimmed and sorted, although a U13 team comes first in the
        // input. The team without a category adds no entry. The first one, Seniors, is selected at
        // opening.
        QCOMPARE(dialog->categories(), (QStringList{QStringLiteral("Seniors"), QStringLiteral("U13")}));
        QCOMPARE(dialog->selectedCategory(), std::optional<QString>(QStringLiteral("Seniors")));
        // A new training takes its days from the picker only: the Date field is left out.
        QVERIFY(!dialog->dateField()->isVisible());
        QVERIFY(dialog->chooseDatesButton()->isVisible());
        QCOMPARE(dialog->trainingDayTexts(), QStringList{QStringLiteral("08/03/2025")});
        dialog->selectCategory(QStringLiteral("U13"));
        // The heading, the category and the team names. The names are sorted, since u13 B precedes
        // U13 A in clubTeams.
        QCOMPARE(dialog->targetTexts(), (QStringList{QStringLiteral("Categorie concernee"), QStringLiteral("U13"),
                                                     QStringLiteral("U13 A, u13 B")}));

        // The multi-date picker opens on the picked days; its result replaces them.
        const auto pick = [&](const std::function<void(MultiDatePickerDialog*)>& change, int expectedCount) {
            // The lambda runs one full round: open the picker, check its month, apply the change,
            // validate and wait for the event dialog to take the result. The checks inside it
            // return from the lambda only, so a failure here does not stop the test at once.
            QTest::mouseClick(dialog->chooseDatesButton(), Qt::LeftButton);
            QPointer<MultiDatePickerDialog> picker;
            QVERIFY(QTest::qWaitFor([&] {
                for (auto* p : opened->host->window.findChildren<MultiDatePickerDialog*>()) {
                    // The picker from an earlier round may still be a child of the window after
                    // closing, so a finished one is skipped. Otherwise the second round could act
                    // on the first picker.
                    if (p->isVisible() && !OverlayDialog::of(p)->isFinished()) {
                        picker = p;
                    }
                }
                return !picker.isNull();
            }));
            // Holds for both rounds, including the second, which opens with no day picked at all.
            QCOMPARE(picker->visibleMonth(), QDate(2025, 3, 1));
            change(picker);
            QTest::mouseClick(picker->validateButton(), Qt::LeftButton);
            // The days arrive some time after the click, so this polls. The count must differ from
            // the one before, as in 1 to 0 and then 0 to 3, or the wait would end before the
            // result is in.
            QTRY_COMPARE(dialog->trainingDates().size(), expectedCount);
        };
        pick([](MultiDatePickerDialog* picker) { QTest::mouseClick(picker->clearButton(), Qt::LeftButton); }, 0);
        QCOMPARE(dialog->trainingDayTexts(), QStringList());
        // With a time set, the missing day is the one thing that can make this submit fail. The
        // field is emptied afterwards so that the later submit fails for the time instead; both
        // cases share one message.
        dialog->timeField()->setText(QStringLiteral("18:30"));
        dialog->submit();
        QCOMPARE(dialog->errorText(),
                 std::optional<QString>(QStringLiteral("Selectionnez au moins une date, avec une heure et un lieu communs.")));
        dialog->timeField()->setText(QString());

        // Days picked out of order come back ascending.
        pick([](MultiDatePickerDialog* picker) {
            // The picker opens empty in this round, so each toggle adds its day.
            picker->toggleDay(QDate(2025, 3, 22));
            picker->toggleDay(QDate(2025, 3, 8));
            picker->toggleDay(QDate(2025, 3, 1));
        }, 3);
        QCOMPARE(dialog->trainingDates().size(), 3);
        QCOMPARE(dialog->trainingDayTexts(), (QStringList{QStringLiteral("01/03/2025"), QStringLiteral("08/03/2025"),
                                                          QStringLiteral("22/03/2025")}));

        dialog->submit(); // no time yet
        QCOMPARE(dialog->errorText(),
                 std::optional<QString>(QStringLiteral("Selectionnez au moins une date, avec une heure et un lieu communs.")));
        QVERIFY(dialog->errorLabel()->isVisible());
        dialog->timeField()->setText(QStringLiteral("18:30"));
        grabWindow(opened->host->window, QStringLiteral("calendar-event-create-training.png"));
        dialog->submit();
        const std::optional<Draft> draft = opened->result();
        QVERIFY(draft);
        QCOMPARE(draft->teamIds, (QStringList{QStringLiteral("t2"), QStringLiteral("t3")}));
        QCOMPARE(draft->type, QStringLiteral("training"));
        // No venue was chosen, so this is the one the dialog starts with.
        QCOMPARE(draft->trainingLocation, QStringLiteral("Stade de Orsimont"));
        QCOMPARE(draft->trainingTime, QStringLiteral("18:30"));
        // The single date keeps the initial day, 8 March, even though the earliest picked day is 1
        // March. The picked days travel in trainingDates.
        QCOMPARE(draft->date, QStringLiteral("2025-03-08"));
        QCOMPARE(draft->trainingDates,
                 (QStringList{QStringLiteral("2025-03-01"), QStringLiteral("2025-03-08"), QStringLiteral("2025-03-22")}));
        QVERIFY(draft->matchOpponent.isEmpty() && draft->matchLocation.isEmpty() && draft->matchTime.isEmpty());
        QVERIFY(draft->competitionTitle.isEmpty());
        QCOMPARE(draft->matchOpponentLogoPath, std::nullopt);
    }

    void categoryWithoutTeams()
    {
        // A category without teams: a new training reports the date message, a meal the general one.
        AdminCalendarCreateEventDialog empty({team(QStringLiteral("t1"), QStringLiteral("A"), QStringLiteral("U7")),
                                              team(QStringLiteral(" "), QStringLiteral("B"), QStringLiteral("U9"))},
                                             kInitialDate, std::nullopt, QString(), QString(), QString(), false);
        empty.timeField()->setText(QStringLiteral("10:00"));
        // The only team of U9 has a blank id, so the category can be chosen but gives no usable
        // team.
        empty.selectCategory(QStringLiteral("U9"));
        empty.submit();
        QCOMPARE(empty.errorText(),
                 std::optional<QString>(QStringLiteral("Selectionnez au moins une date, avec une heure et un lieu communs.")));
        empty.selectType(QStringLiteral("repas"));
        QCOMPARE(empty.errorText(), std::nullopt); // a type change clears the message
        empty.titleField()->setText(QStringLiteral("Repas"));
        // Time and title are filled in and the date comes from kInitialDate, so the missing target
        // is what remains to be reported.
        empty.submit();
        QCOMPARE(empty.errorText(), std::optional<QString>(QStringLiteral("Type, cible, date, heure et lieu sont obligatoires.")));
    }

    void createMatchWithLogo()
    {
        QTemporaryDir dir;
        const QString logoPath = dir.filePath(QStringLiteral("opponent.png"));
        // One solid colour, so a single pixel of the preview is enough later to recognise the
        // picture.
        QImage logo(40, 40, QImage::Format_ARGB32);
        logo.fill(QColor(0x25, 0x63, 0xEB));
        QVERIFY(logo.save(logoPath));
        FakeMessenger messenger;
        // The messenger is declared before the dialog, so it is destroyed after it and stays valid
        // for as long as the dialog may use it.
        app_messenger::set(&messenger);

        std::unique_ptr<OpenedEvent> opened(openEvent(AdminCalendarCreateEventDialog::forCreate(clubTeams(), kInitialDate)));
        AdminCalendarCreateEventDialog* dialog = opened->dialog;
        dialog->selectCategory(QStringLiteral("U13"));
        QTest::mouseClick(dialog->typeButton(QStringLiteral("match")), Qt::LeftButton);
        QVERIFY(dialog->isMatch());
        QVERIFY(dialog->selectedTeamIds().isEmpty()); // switching to Match while creating clears the team
        QVERIFY(dialog->dateField()->isVisible());
        QCOMPARE(dialog->dateField()->text(), QStringLiteral("08/03/2025"));
        QCOMPARE(dialog->venueField()->decoration().placeholder, QStringLiteral("Lieu du match"));
        // A field with the focus is outlined in red.
        dialog->opponentField()->lineEdit()->setFocus();
        // Focus may arrive only after the window system has answered, hence the wait before the
        // outline colour is read.
        QTRY_VERIFY(dialog->opponentField()->lineEdit()->hasFocus());
        QCOMPARE(dialog->opponentField()->currentOutlineColor(), theme::clubRed);
        if (grabsAsked()) {
            QVERIFY(saveGrab(&opened->host->window, QStringLiteral("calendar-event-focused-1280x720.png")));
        }
        QCOMPARE(dialog->titleField()->currentOutlineColor(), QColor(0xDA, 0xDD, 0xE2));
        dialog->timeField()->setText(QStringLiteral("15:00"));
        // The submit checks run in a fixed order. With the team, opponent and competition all
        // missing, the general message comes first; once t3 is chosen, the next submit reports the
        // opponent and competition.
        dialog->submit();
        QCOMPARE(dialog->errorText(), std::optional<QString>(QStringLiteral("Type, cible, date, heure et lieu sont obligatoires.")));
        QVERIFY(dialog->teamChip(QStringLiteral("t3")));
        QTest::mouseClick(dialog->teamChip(QStringLiteral("t3")), Qt::LeftButton);
        QCOMPARE(dialog->selectedTeamIds(), QStringList{QStringLiteral("t3")});
        QVERIFY(dialog->teamChip(QStringLiteral("t3"))->isSelected());
        dialog->submit();
        QCOMPARE(dialog->errorText(), std::optional<QString>(QStringLiteral("Adversaire et competition sont obligatoires.")));
        dialog->opponentField()->setText(QStringLiteral(" Stade Club "));
        dialog->titleField()->setText(QStringLiteral(" Coupe de Vendee "));

        // A cancelled pick changes nothing; a picked file gives its path and bytes.
        answerFileSelector(messenger, std::nullopt);
        // waitFor runs an event loop until the coroutine ends, so the pick has finished when the
        // next line reads the path.
        QCoro::waitFor(dialog->pickMatchLogo());
        QCOMPARE(dialog->logoPath(), std::nullopt);
        answerFileSelector(messenger, logoPath);
        QCoro::waitFor(dialog->pickMatchLogo());
        QCOMPARE(dialog->logoPath(), std::optional<QString>(logoPath));
        QVERIFY(!dialog->logoBytes()->isEmpty());
        QCOMPARE(dialog->errorText(), std::nullopt); // a successful pick clears the message
        // The point lies near the far corner, so the preview must be filled by the picture and not
        // just contain it somewhere near the origin.
        QCOMPARE(dialog->logoPreview()->pixmap().toImage().pixelColor(36, 36), QColor(0x25, 0x63, 0xEB));

        // Switching the category keeps the match team only when it belongs to the new category.
        dialog->selectCategory(QStringLiteral("Seniors"));
        QVERIFY(dialog->selectedTeamIds().isEmpty());
        dialog->selectCategory(QStringLiteral("U13"));
        dialog->selectTeam(QStringLiteral("t2"));
        // Autre is the entry that opens a free text field. The draft must carry the text typed
        // there, trimmed, and not the word Autre.
        dialog->selectVenue(QStringLiteral("Autre"));
        QVERIFY(dialog->otherLocationField()->isVisible());
        dialog->otherLocationField()->setText(QStringLiteral(" Parc des sports "));
        grabWindow(opened->host->window, QStringLiteral("calendar-event-create-match.png"));
        dialog->submit();
        const std::optional<Draft> draft = opened->result();
        QVERIFY(draft);
        QCOMPARE(draft->teamIds, QStringList{QStringLiteral("t2")});
        QCOMPARE(draft->type, QStringLiteral("match"));
        QCOMPARE(draft->matchOpponent, QStringLiteral("Stade Club"));
        QCOMPARE(draft->competitionTitle, QStringLiteral("Coupe de Vendee"));
        QCOMPARE(draft->matchLocation, QStringLiteral("Parc des sports"));
        QCOMPARE(draft->matchTime, QStringLiteral("15:00"));
        QVERIFY(draft->trainingLocation.isEmpty() && draft->trainingTime.isEmpty());
        QCOMPARE(draft->date, QStringLiteral("2025-03-08"));
        QCOMPARE(draft->matchOpponentLogoPath, std::optional<QString>(logoPath));
        QVERIFY(draft->trainingDates.isEmpty());
    }

    // A logo picked for a match must not slip into an event of another type when the user changes
    // the type before saving.
    void logoNotReturnedOnceTheTypeChanges()
    {
        std::unique_ptr<OpenedEvent> opened(openEvent(AdminCalendarCreateEventDialog::forCreate(clubTeams(), kInitialDate)));
        AdminCalendarCreateEventDialog* dialog = opened->dialog;
        dialog->selectType(QStringLiteral("match"));
        // The path is trimmed and accepted even with no bytes to preview.
        dialog->applyPickedLogo(QStringLiteral(" /tmp/logo.png "), QByteArray());
        QCOMPARE(dialog->logoPath(), std::optional<QString>(QStringLiteral("/tmp/logo.png")));
        dialog->selectType(QStringLiteral("repas"));
        QVERIFY(!dialog->logoPreview()->isVisible());
        dialog->titleField()->setText(QStringLiteral("Repas du club"));
        dialog->timeField()->setText(QStringLiteral("19:00"));
        dialog->submit();
        const std::optional<Draft> draft = opened->result();
        QVERIFY(draft);
        QCOMPARE(draft->type, QStringLiteral("repas"));
        QCOMPARE(draft->matchOpponentLogoPath, std::nullopt);
        QCOMPARE(draft->competitionTitle, QStringLiteral("Repas du club"));
        // The match had cleared the team, but the category was still Seniors. The meal takes its
        // teams from the category, which gives t1.
        QCOMPARE(draft->teamIds, QStringList{QStringLiteral("t1")});
        QCOMPARE(draft->trainingLocation, QStringLiteral("Stade de Orsimont"));
        QVERIFY(draft->matchLocation.isEmpty());
    }

    // Covers two ways for a logo to fail, a blank path and a channel nobody answers. Both end in
    // the same message.
    void unreadableLogo()
    {
        AdminCalendarCreateEventDialog dialog(clubTeams(), kInitialDate, std::nullopt, QString(), QString(),
                                              QString(), false);
        dialog.selectType(QStringLiteral("match"));
        dialog.applyPickedLogo(QStringLiteral("  "), QByteArray());
        QCOMPARE(dialog.errorText(), std::optional<QString>(QStringLiteral("Impossible de lire ce logo.")));
        QCOMPARE(dialog.logoPath(), std::nullopt);
        // No file selector on the channel: the same message, nothing else changes.
        FakeMessenger messenger;
        app_messenger::set(&messenger);
        // Changing the type clears the message left by the blank path, so the one checked below
        // can only come from the failed pick.
        dialog.selectType(QStringLiteral("training"));
        dialog.selectType(QStringLiteral("match"));
        QCoro::waitFor(dialog.pickMatchLogo());
        QCOMPARE(dialog.errorText(), std::optional<QString>(QStringLiteral("Impossible de lire ce logo.")));
    }

    // Meals and meetings both require a title, but they aim at different audiences: a meal at a
    // category, a meeting at roles.
    void createMealAndMeeting()
    {
        AdminCalendarCreateEventDialog meal(clubTeams(), kInitialDate, std::nullopt, QString(), QString(), QString(),
                                            false);
        meal.selectType(QStringLiteral("repas"));
        meal.timeField()->setText(QStringLiteral("19:00"));
        meal.submit();
        QCOMPARE(meal.errorText(), std::optional<QString>(QStringLiteral("Le titre de l evenement est obligatoire.")));
        QCOMPARE(meal.titleField()->decoration().placeholder, QStringLiteral("Titre de l evenement"));
        QCOMPARE(meal.targetTexts().first(), QStringLiteral("Categories concernees"));

        std::unique_ptr<OpenedEvent> opened(openEvent(AdminCalendarCreateEventDialog::forCreate(clubTeams(), kInitialDate)));
        AdminCalendarCreateEventDialog* dialog = opened->dialog;
        QTest::mouseClick(dialog->typeButton(QStringLiteral("reunion")), Qt::LeftButton);
        QVERIFY(!dialog->categoryField()->isVisible());
        QVERIFY(dialog->roleChip(QStringLiteral("player"))->isVisible());
        QCOMPARE(dialog->roleChip(QStringLiteral("player"))->text(), QStringLiteral("Joueur"));
        QCOMPARE(dialog->titleField()->decoration().placeholder, QStringLiteral("Titre de la reunion"));
        dialog->timeField()->setText(QStringLiteral("20:00"));
        // A title made of a typed marker alone is no title.
        dialog->titleField()->setText(QStringLiteral("[[roles:admin]]"));
        dialog->submit();
        QCOMPARE(dialog->errorText(), std::optional<QString>(QStringLiteral("Le titre de l evenement est obligatoire.")));
        // The typed marker is set aside and Bureau remains as a valid title, so the check moves on
        // to the roles, where nothing is ticked yet.
        dialog->titleField()->setText(QStringLiteral(" Bureau [[roles:admin]] "));
        dialog->submit();
        QCOMPARE(dialog->errorText(), std::optional<QString>(QStringLiteral("Selectionnez au moins un role concerne.")));
        QTest::mouseClick(dialog->roleChip(QStringLiteral("coach")), Qt::LeftButton);
        QTest::mouseClick(dialog->roleChip(QStringLiteral("parent")), Qt::LeftButton);
        QTest::mouseClick(dialog->roleChip(QStringLiteral("admin")), Qt::LeftButton);
        // The second click on parent unticks it, which leaves coach and admin.
        QTest::mouseClick(dialog->roleChip(QStringLiteral("parent")), Qt::LeftButton);
        QVERIFY(dialog->roleChip(QStringLiteral("coach"))->isTicked());
        grabWindow(opened->host->window, QStringLiteral("calendar-event-create-meeting.png"));
        dialog->submit();
        const std::optional<Draft> draft = opened->result();
        QVERIFY(draft);
        // The first team given, whatever the category; the typed marker gives way to the ticked roles.
        QCOMPARE(draft->teamIds, QStringList{QStringLiteral("t3")});
        QCOMPARE(draft->competitionTitle, QStringLiteral("Bureau [[roles:coach,admin]]"));
        QCOMPARE(draft->audienceRoles, (QStringList{QStringLiteral("coach"), QStringLiteral("admin")}));
        QCOMPARE(draft->trainingLocation, QStringLiteral("Stade de Orsimont"));

        // Everything is filled in except the teams. A meeting shows no category, yet its draft
        // still carries a team id, so an empty team list makes it fail.
        AdminCalendarCreateEventDialog noTeams({}, kInitialDate, std::nullopt, QString(), QString(), QString(), false);
        noTeams.selectType(QStringLiteral("reunion"));
        noTeams.timeField()->setText(QStringLiteral("20:00"));
        noTeams.titleField()->setText(QStringLiteral("Bureau"));
        noTeams.toggleRole(QStringLiteral("admin"));
        noTeams.submit();
        QCOMPARE(noTeams.errorText(), std::optional<QString>(QStringLiteral("Type, cible, date, heure et lieu sont obligatoires.")));
    }

    // ---- Event dialog: editing --------------------------------------------------------------

    void editEachType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("teamIds");
        QTest::addColumn<bool>("lockScope");
        QTest::addColumn<QStringList>("target");
        // Differs from teamIds for the meeting alone: it is stored with t2 but saved with t3, the
        // first team given, just as when creating one.
        QTest::addColumn<QStringList>("expectedTeams");
        QTest::newRow("training") << "training" << QStringList{"t2", "t3"} << true
                                  << QStringList{"Cible concernee", "U13", "U13 A, u13 B"} << QStringList{"t2", "t3"};
        QTest::newRow("match") << "match" << QStringList{"t1"} << true
                               << QStringList{"Cible concernee", "Seniors", "Seniors A"} << QStringList{"t1"};
        QTest::newRow("meal") << "repas" << QStringList{"t1"} << true
                              << QStringList{"Cible concernee", "Seniors", "Seniors A"} << QStringList{"t1"};
        QTest::newRow("meeting") << "reunion" << QStringList{"t2"} << false << QStringList{} << QStringList{"t3"};
    }

    // Opens a stored draft and saves it almost unchanged, so that whatever the dialog would lose
    // or alter on the way shows up in the result. The meeting is the one row with an edit, an
    // added role.
    void editEachType()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, teamIds);
        QFETCH(bool, lockScope);
        QFETCH(QStringList, target);
        QFETCH(QStringList, expectedTeams);
        std::unique_ptr<OpenedEvent> opened(openEvent(AdminCalendarCreateEventDialog::forEdit(
            clubTeams(), QDateTime(QDate(2025, 4, 12), QTime(18, 30)), storedDraft(type, teamIds), lockScope)));
        AdminCalendarCreateEventDialog* dialog = opened->dialog;
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Modifier l evenement"));
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Enregistrer"));
        QCOMPARE(dialog->type(), type);
        QVERIFY(dialog->dateField()->isVisible()); // an edited training has its Date field
        QCOMPARE(dialog->dateField()->text(), QStringLiteral("12/04/2025"));
        QCOMPARE(dialog->targetTexts(), target);
        QCOMPARE(dialog->categoryField()->isVisible(), false); // locked scope, or a meeting
        if (lockScope) {
            // The selector ignores taps.
            QVERIFY(!dialog->typeButton(QStringLiteral("repas") == type ? QStringLiteral("match") : QStringLiteral("repas"))
                         ->isEnabled());
            // Goes past the disabled buttons to check that the lock also holds for a direct call.
            dialog->selectType(QStringLiteral("reunion"));
            QCOMPARE(dialog->type(), type);
        }
        if (type == QLatin1String("match")) {
            QCOMPARE(dialog->existingLogoUrl(), QStringLiteral("http://127.0.0.1:1/o.png"));
            QCOMPARE(dialog->location(), QStringLiteral("Stade de Valbrune"));
            QCOMPARE(dialog->timeField()->text(), QStringLiteral("15:00"));
        } else {
            // A stored venue that is not an entry opens as "Autre" with its text.
            QCOMPARE(dialog->location(), QStringLiteral("Autre"));
            QCOMPARE(dialog->otherLocationField()->text(), QStringLiteral("Gymnase"));
            QCOMPARE(dialog->timeField()->text(), QStringLiteral("18:30"));
        }
        if (type == QLatin1String("reunion")) {
            QVERIFY(dialog->roleChip(QStringLiteral("parent"))->isTicked());
            QTest::mouseClick(dialog->roleChip(QStringLiteral("admin")), Qt::LeftButton);
        }
        grabWindow(opened->host->window, QStringLiteral("calendar-event-edit-%1.png").arg(type));
        dialog->submit();
        const std::optional<Draft> draft = opened->result();
        QVERIFY(draft);
        QCOMPARE(draft->type, type);
        QCOMPARE(draft->teamIds, expectedTeams);
        QCOMPARE(draft->date, QStringLiteral("2025-04-12"));
        // An edited training is one event on one date, so the list of days used for creation stays
        // empty.
        QVERIFY(draft->trainingDates.isEmpty());
        QCOMPARE(draft->matchOpponentLogoPath, std::nullopt);
        if (type == QLatin1String("match")) {
            // No new logo was picked, so the stored address goes back, trimmed, and the path stays
            // unset.
            QCOMPARE(draft->matchOpponentLogoUrl, QStringLiteral("http://127.0.0.1:1/o.png"));
            QCOMPARE(draft->matchLocation, QStringLiteral("Stade de Valbrune"));
            QCOMPARE(draft->competitionTitle, QStringLiteral("Coupe"));
        } else {
            QCOMPARE(draft->trainingLocation, QStringLiteral("Gymnase"));
            QCOMPARE(draft->trainingTime, QStringLiteral("18:30"));
        }
        if (type == QLatin1String("reunion")) {
            QCOMPARE(draft->audienceRoles,
                     (QStringList{QStringLiteral("parent"), QStringLiteral("coach"), QStringLiteral("admin")}));
            // The roles are saved twice, in audienceRoles and as a marker appended to the title.
            QCOMPARE(draft->competitionTitle, QStringLiteral("Bureau [[roles:parent,coach,admin]]"));
        }
    }

    void editFallbacks()
    {
        // A blank or unreadable stored date shows the initial date; an empty venue opens as "Autre"
        // and fails the check until filled.
        Draft stored = storedDraft(QStringLiteral("training"), {QStringLiteral("t1")});
        // This is the format shown on screen, not the year-first form that drafts use, so it
        // cannot be read. The initial date below is one day later, the 13th, which makes it clear
        // which of the two dates was shown.
        stored.date = QStringLiteral("12/04/2025");
        stored.trainingLocation = QStringLiteral(" ");
        AdminCalendarCreateEventDialog dialog(clubTeams(), QDateTime(QDate(2025, 4, 13), QTime(9, 0)), stored,
                                              QString(), QString(), QString(), true);
        QCOMPARE(dialog.dateField()->text(), QStringLiteral("13/04/2025"));
        QVERIFY(dialog.isOtherLocation());
        QCOMPARE(dialog.otherLocationField()->text(), QString());
        dialog.submit();
        QCOMPARE(dialog.errorText(), std::optional<QString>(QStringLiteral("Type, cible, date, heure et lieu sont obligatoires.")));

        // A match whose team is not among the given teams cannot be saved: the locked target cannot change.
        AdminCalendarCreateEventDialog lost(clubTeams(), kInitialDate,
                                            storedDraft(QStringLiteral("match"), {QStringLiteral("gone")}), QString(),
                                            QString(), QString(), true);
        // With the team unknown, the dialog falls back to the first category but must not quietly
        // adopt its team t1, so the save is refused.
        QCOMPARE(lost.selectedCategory(), std::optional<QString>(QStringLiteral("Seniors")));
        lost.submit();
        QCOMPARE(lost.errorText(), std::optional<QString>(QStringLiteral("Type, cible, date, heure et lieu sont obligatoires.")));
    }

    // Checks both sides of the limit: content 720 wide puts the two columns side by side, and 719
    // stacks them.
    void layoutSwitchesAtContentWidth720()
    {
        AdminCalendarCreateEventDialog dialog(clubTeams(), kInitialDate, std::nullopt, QString(), QString(),
                                              QString(), false);
        const QMargins margins = dialog.layout()->contentsMargins();
        // The limit applies to the content, so the side margins are added to each width below to
        // land on exactly 720 and 719.
        const int frame = margins.left() + margins.right();
        dialog.resize(720 + frame, 900);
        // The class has its own show, taking a host and a dialog, which hides the one from
        // QWidget; the plain version has to be named in full.
        dialog.QWidget::show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.contentWidth(), 720);
        QTRY_VERIFY(dialog.isWideLayout());
        // Resizing and laying out take effect through events, so the positions are polled. Equal y
        // with a larger x means side by side; further down, equal x with a larger y means stacked.
        QTRY_VERIFY(dialog.detailsColumn()->x() > dialog.configurationColumn()->x());
        QCOMPARE(dialog.detailsColumn()->y(), dialog.configurationColumn()->y());
        dialog.resize(719 + frame, 900);
        QTRY_VERIFY(!dialog.isWideLayout());
        QTRY_VERIFY(dialog.detailsColumn()->y() > dialog.configurationColumn()->y());
        QCOMPARE(dialog.detailsColumn()->x(), dialog.configurationColumn()->x());

        // In a window too narrow for the card, the dialog opens in one column.
        std::unique_ptr<OpenedEvent> opened(
            openEvent(AdminCalendarCreateEventDialog::forCreate(clubTeams(), kInitialDate), QSize(760, 720)));
        QTRY_VERIFY(!opened->dialog->isWideLayout());
        grabWindow(opened->host->window, QStringLiteral("calendar-event-narrow.png"));
    }
};

// Supplies main() with an application object for the widgets. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CalendarDialogsTest)
#include "tst_calendar_dialogs.moc"
