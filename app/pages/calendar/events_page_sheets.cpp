/*
 * Builds the widgets with which a user chooses an event type, fills in or edits an event, picks
 * several days, switches a match's postponed state and previews an opponent logo. The form
 * prefills itself from a setup, keeps time, dates and logo choice as members, and lets refresh()
 * derive what is displayed from them. Submitting only validates and emits a signal; the receiver
 * reads createFields or updateFields, shows progress through setBusy and does the sending. Pickers
 * run as coroutines that hold a QPointer to their widget and test it after each wait, because the
 * widget can be destroyed meanwhile.
 */
#include "pages/calendar/events_page_sheets.h"

#include "core/clock.h"
#include "core/date_read.h"
#include "core/detached_task.h"
#include "core/log.h"
#include "services/calendar_event.h"
#include "services/events_page_data.h"
#include "services/file_selector.h"
#include "ui/admin_time_picker_dialog.h"
#include "ui/bottom_sheet.h"
#include "ui/icons.h"
#include "ui/labels.h"
#include "ui/network_image.h"
#include "ui/overlay_dialog.h"
#include "ui/progress_ring.h"
#include "ui/snack_bar_host.h"
#include "ui/text_label.h"
#include "ui/theme.h"
#include "ui/toggle_switch.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace events_sheets {

// The order matters: the first entry is the default of a new form and the fallback of venue().
// kOtherVenue is a choice rather than a place, and selecting it reveals the free text field.
const QStringList& venues()
{
    static const QStringList list{QStringLiteral("Stade de Orsimont"), QStringLiteral("Stade de Valbrune"),
                                  kOtherVenue};
    return list;
}

// The form preselects a stored competition title only when it equals one of these entries exactly.
// The first entry is also the fallback when the combo has no shown value.
const QStringList& competitions()
{
    static const QStringList list{QStringLiteral("Championnat"), QStringLiteral("Coupe"), QStringLiteral("Amical")};
    return list;
}

BottomSheet::Options sheetOptions()
{
    BottomSheet::Options options;
    options.dragHandle = true;
    options.maxWidth = 560;
    return options;
}

QPushButton* filledButton(const QString& text, const QColor& fill, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(46);
    // The disabled fill is the same colour at alpha 150. It has to be written with HexArgb, since
    // the plain name() drops the alpha and a disabled button would look enabled.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px;"
                                         " font-size: 15px; font-weight: 700; padding: 0 16px; }"
                                         "QPushButton:disabled { background: %3; }")
                              .arg(fill.name(), theme::onPrimary.name(), theme::withAlpha(fill, 150).name(QColor::HexArgb)));
    return button;
}

} // namespace events_sheets

namespace {

QPushButton* eventsOutlinedButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(38);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                                         " border-radius: 10px; font-weight: 600; padding: 0 14px; }")
                              .arg(theme::cardBackground.name(), theme::navy.name(), theme::fieldOutline.name()));
    return button;
}

QLabel* eventsFieldCaption(const QString& text, QWidget* parent)
{
    return labels::text(text, 13, QFont::DemiBold, theme::navy, parent);
}

QLabel* eventsReadOnlyBox(const QString& text, QWidget* parent)
{
    auto* box = new TextLabel(text, parent);
    box->setObjectName(QStringLiteral("eventsReadOnlyBox"));
    box->setMinimumHeight(40);
    // The object name selector confines the border and padding to this box, so they do not spread
    // to other widgets.
    box->setStyleSheet(QStringLiteral("#eventsReadOnlyBox { color: %1; background: %2; border: 1px solid %3;"
                                      " border-radius: 10px; padding: 0 12px; font-size: 14px; }")
                           .arg(theme::textDark.name(), theme::fieldFill.name(), theme::fieldOutline.name()));
    return box;
}

// The sheet's heading and the column under it.
QVBoxLayout* eventsSheetColumn(QWidget* sheet, QLabel*& heading, const QString& text)
{
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(12);
    heading = labels::text(text, 18, QFont::Bold, theme::navy, sheet);
    heading->setWordWrap(true);
    column->addWidget(heading);
    return column;
}


// Any type other than the two tested here reads as a match, unknown types included.
QString eventsTypeWord(const QString& type)
{
    if (type == QLatin1String("training")) return QStringLiteral("entrainement");
    if (type == QLatin1String("repas")) return QStringLiteral("repas");
    return QStringLiteral("match");
}

void logFileSelectorSilence()
{
    qCWarning(lcUi) << "event sheet: the file selector did not answer";
}

} // namespace

// ---- Type chooser ----

EventTypeChooser::EventTypeChooser(bool singleMode, QWidget* parent)
    : QWidget(parent)
{
    auto* column = eventsSheetColumn(this, m_heading,
                               singleMode ? QStringLiteral("Quel type d'evenement ?")
                                          : QStringLiteral("Quel type d'evenements ?"));
    const QList<std::tuple<QString, QString, QColor>> choices{
        {QStringLiteral("match"), QStringLiteral("Match"), theme::navy},
        {QStringLiteral("training"), QStringLiteral("Entrainement"), theme::clubRed},
        {QStringLiteral("repas"), QStringLiteral("Repas"), theme::mealButton}};
    for (const auto& [type, label, fill] : choices) {
        auto* button = events_sheets::filledButton(label, fill, this);
        m_buttons.insert(type, button);
        column->addWidget(button);
        // The init-capture copies the type into the lambda. The list of choices is a local of this
        // constructor and is gone by the time a button is clicked.
        connect(button, &QPushButton::clicked, this, [this, type = type] {
            // The overlay is looked up at the click, not at construction, because pick() creates
            // the chooser without a parent before handing it to the sheet.
            if (auto* overlay = OverlayDialog::of(this)) {
                overlay->accept(type);
            }
        });
    }
}

// Shows the chooser and waits for the type its clicked button passes to accept(). The any_cast
// needs the payload to be exactly a QString; accepting with another type, such as a string
// literal, would throw std::bad_any_cast.
QCoro::Task<std::optional<QString>> EventTypeChooser::pick(QWidget* host, bool singleMode)
{
    const auto outcome = co_await BottomSheet::show(host, new EventTypeChooser(singleMode), events_sheets::sheetOptions());
    // Two empty cases both mean that nothing was chosen: no outcome at all, and an outcome that
    // carries no value.
    if (!outcome || !outcome->has_value()) {
        co_return std::nullopt;
    }
    co_return std::any_cast<QString>(*outcome);
}

// ---- Day picker ----

namespace {

// One day of the picker: navy with white bold figures when picked, grey outline otherwise.
class EventsPickerDay : public QAbstractButton {
public:
    EventsPickerDay(int day, bool picked, QWidget* parent)
        : QAbstractButton(parent)
        , m_picked(picked)
    {
        setText(QString::number(day));
        setCursor(Qt::PointingHandCursor);
        // Same minimum size as the empty cells in rebuildGrid(), so the columns keep an even
        // width.
        setMinimumSize(33, 30);
    }
    // Repaints this one cell, which lets a click change the look of a day without rebuilding the
    // grid.
    void setPicked(bool picked)
    {
        m_picked = picked;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset keeps the antialiased outline inside the widget, where it is not cut off at
        // the edges.
        const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        painter.setPen(m_picked ? Qt::NoPen : QPen(theme::dayOutline, 1));
        painter.setBrush(m_picked ? theme::navy : theme::cardBackground);
        painter.drawRoundedRect(box, 8, 8);
        QFont font = painter.font();
        font.setPixelSize(13);
        font.setBold(m_picked);
        painter.setFont(font);
        painter.setPen(m_picked ? theme::onPrimary : theme::navy);
        painter.drawText(box, Qt::AlignCenter, text());
    }

private:
    bool m_picked;
};

} // namespace

// The given days are copied into a set, which drops duplicates and keeps picks from other months
// while the user pages. The month is reduced to its first day because rebuildGrid() reads the
// weekday of the 1st from it.
EventDaysPickerDialog::EventDaysPickerDialog(const QList<QDate>& days, QDate month, QWidget* parent)
    : AdminDialogFrame(0, QStringLiteral("Selectionne les jours"), QString(), parent)
    , m_selected(days.begin(), days.end())
    , m_month(QDate(month.year(), month.month(), 1))
{
    auto* header = new QHBoxLayout;
    auto* previous = eventsOutlinedButton(QStringLiteral("<"), this);
    auto* next = eventsOutlinedButton(QStringLiteral(">"), this);
    previous->setObjectName(QStringLiteral("previousMonth"));
    next->setObjectName(QStringLiteral("nextMonth"));
    m_caption = labels::text(QString(), 15, QFont::Bold, theme::navy, this);
    m_caption->setAlignment(Qt::AlignCenter);
    header->addWidget(previous);
    header->addWidget(m_caption, 1);
    header->addWidget(next);
    bodyLayout()->addLayout(header);
    auto* initials = new QHBoxLayout;
    // Monday comes first, which matches the dayOfWeek() - 1 offset used to place the days.
    for (const QString& letter : {QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("J"),
                                  QStringLiteral("V"), QStringLiteral("S"), QStringLiteral("D")}) {
        auto* label = labels::text(letter, 12, QFont::Bold, theme::textMuted, this);
        label->setAlignment(Qt::AlignCenter);
        initials->addWidget(label, 1);
    }
    bodyLayout()->addLayout(initials);
    m_grid = new QWidget(this);
    bodyLayout()->addWidget(m_grid);
    m_validate = addButton(QStringLiteral("Valider"), true);
    connect(previous, &QPushButton::clicked, this, [this] { showMonth(-1); });
    connect(next, &QPushButton::clicked, this, [this] { showMonth(1); });
    connect(m_validate, &QPushButton::clicked, this, [this] { closeWith(selectedDays()); });
    rebuildGrid();
}

// An empty list differs from no result: validating with no day picked returns an empty list, which
// makes addDate() clear the form's dates, while no result leaves them alone.
QCoro::Task<std::optional<QList<QDate>>> EventDaysPickerDialog::open(QWidget* host, QList<QDate> days, QDate month)
{
    co_return co_await detail::showAdminDialogFor<QList<QDate>>(host, new EventDaysPickerDialog(days, month), kWidth);
}

// The set has no defined order, so the days are sorted to give callers a chronological list.
QList<QDate> EventDaysPickerDialog::selectedDays() const
{
    QList<QDate> days(m_selected.begin(), m_selected.end());
    std::sort(days.begin(), days.end());
    return days;
}

void EventDaysPickerDialog::showMonth(int delta)
{
    m_month = m_month.addMonths(delta);
    rebuildGrid();
}

// Replaces the whole grid for the current month; the picks live in m_selected and so survive. The
// arrow buttons sit outside m_grid, so deleting its children during their click never destroys the
// button being handled.
void EventDaysPickerDialog::rebuildGrid()
{
    m_caption->setText(events_page::monthLabel(m_month));
    // The old layout has to go first, since a widget holds only one and Qt would refuse to install
    // the new grid.
    delete m_grid->layout();
    // Only direct children are listed, because each of them deletes its own descendants and a
    // recursive list would free those twice. The pointers in m_dayButtons dangle after this, hence
    // the clear() that follows.
    qDeleteAll(m_grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_dayButtons.clear();
    auto* grid = new QGridLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    const int lead = m_month.dayOfWeek() - 1;
    const int days = m_month.daysInMonth();
    // Rounds up to whole weeks by integer division. A 31-day month starting on a Thursday has lead
    // 3, and (3 + 31 + 6) / 7 * 7 gives 35 cells: the 1st lands in cell 3, the 31st in cell 33,
    // and cell 34 stays empty.
    m_cellCount = (lead + days + 6) / 7 * 7;
    for (int i = 0; i < m_cellCount; ++i) {
        const int number = i + 1 - lead;
        if (number < 1 || number > days) {
            auto* empty = new QWidget(m_grid);
            empty->setMinimumSize(33, 30);
            grid->addWidget(empty, i / 7, i % 7);
            continue;
        }
        const QDate day(m_month.year(), m_month.month(), number);
        auto* cell = new EventsPickerDay(number, m_selected.contains(day), m_grid);
        // The set is the source of truth and the cell merely mirrors it. The day is captured by
        // value because it is local to the loop.
        connect(cell, &QAbstractButton::clicked, this, [this, cell, day] {
            if (m_selected.contains(day)) {
                m_selected.remove(day);
            } else {
                m_selected.insert(day);
            }
            cell->setPicked(m_selected.contains(day));
        });
        m_dayButtons.append(cell);
        grid->addWidget(cell, i / 7, i % 7);
    }
}

// ---- Form ----

EventFormSheet::EventFormSheet(Setup setup, QWidget* parent)
    : QWidget(parent)
    , m_setup(std::move(setup))
    , m_type(m_setup.type)
    , m_dates(m_setup.dates)
{
    using events_page::normalizeEventType;
    QString storedVenue;
    QString competition = QStringLiteral("Championnat");
    QString name;
    // Prefills the form from an existing event. When isCreate() is false the setup must carry an
    // event, since the date box below and updateFields() dereference it without a check.
    if (m_setup.event) {
        const EventEntry& event = *m_setup.event;
        // The stored type replaces the one given in the setup, and is set before the tests of kind
        // that follow.
        m_type = normalizeEventType(event.type);
        const QString opponent = event.matchOpponent.trimmed();
        const QString title = event.competitionTitle.trimmed();
        if (isTraining()) {
            m_time = event.trainingTime.trimmed();
            storedVenue = event.trainingLocation.trimmed();
        } else if (isMeal() || isMeeting()) {
            // Meals and meetings may hold their time in either field, and a filled training time
            // wins. With an empty trainingTime and a matchTime of 19:30, the form shows 19:30.
            m_time = event.trainingTime.trimmed().isEmpty() ? event.matchTime.trimmed() : event.trainingTime.trimmed();
            storedVenue = events_page::eventPlace(event);
        } else {
            m_time = event.matchTime.trimmed();
            storedVenue = event.matchLocation.trimmed();
        }
        // Where the name is read from depends on the kind: a meal prefers its title and falls back
        // to the opponent, the others prefer the opponent and fall back to the title.
        if (isMeal()) {
            name = title.isEmpty() ? opponent : title;
        } else if (isMeeting()) {
            // The audience marker is the calendar's: the field shows the visible title only.
            name = opponent.isEmpty() ? calendar::visibleEventTitle(title) : opponent;
        } else {
            name = opponent.isEmpty() ? title : opponent;
        }
        if (events_sheets::competitions().contains(title)) {
            competition = title;
        }
        m_storedLogo = event.matchOpponentLogoUrl.trimmed();
    }
    // Kept so that updateFields() can tell whether the name of a meeting was edited, and otherwise
    // leave its stored title untouched.
    m_initialName = name;

    QLabel* heading = nullptr;
    auto* column = eventsSheetColumn(this, heading, QString());
    m_heading = heading;
    m_heading->setText(headingText());

    if (!isCreate()) {
        column->addWidget(eventsFieldCaption(QStringLiteral("Type"), this));
        column->addWidget(eventsReadOnlyBox(isTraining() ? QStringLiteral("Entrainement")
                                                   : isMeal() ? QStringLiteral("Repas") : QStringLiteral("Match"),
                                      this));
        column->addWidget(eventsFieldCaption(QStringLiteral("Date"), this));
        const auto day = events_page::parseEventDay(m_setup.event->date);
        column->addWidget(eventsReadOnlyBox(day ? events_page::dayLabel(*day) : m_setup.event->date, this));
    }
    // Trainings have no name, so m_name stays null for them and its readers test for that.
    if (!isTraining()) {
        const QString label = isMeal() ? QStringLiteral("Nom evenement") : QStringLiteral("Nom de l'equipe adverse");
        column->addWidget(eventsFieldCaption(label, this));
        m_name = new detail::AdminTextField(label, this);
        m_name->setText(name);
        column->addWidget(m_name);
    }
    // The competition and logo controls exist only for matches that are not meetings, and the team
    // combo only when creating one. createFields() reads m_competition unchecked for match-like
    // types, so such a type must have come through this block.
    if (isMatchLike() && !isMeeting()) {
        if (isCreate()) {
            column->addWidget(eventsFieldCaption(QStringLiteral("Equipe"), this));
            m_team = new detail::AdminComboField(QStringLiteral("Equipe"), this);
            for (const QString& id : m_setup.teamChoices) {
                // A team without a label is listed under its id. The id is the value of the choice
                // in either case.
                m_team->addChoice(m_setup.teamLabels.value(id, id), id);
            }
            m_team->showValue(m_setup.team);
            column->addWidget(m_team);
        }
        column->addWidget(eventsFieldCaption(QStringLiteral("Competition"), this));
        m_competition = new detail::AdminComboField(QStringLiteral("Competition"), this);
        for (const QString& item : events_sheets::competitions()) {
            m_competition->addChoice(item, item);
        }
        m_competition->showValue(competition);
        column->addWidget(m_competition);

        m_logoRow = new QWidget(this);
        auto* logoRow = new QHBoxLayout(m_logoRow);
        logoRow->setContentsMargins(0, 0, 0, 0);
        m_logoButton = eventsOutlinedButton(QString(), m_logoRow);
        m_noLogoButton = eventsOutlinedButton(QStringLiteral("Sans logo"), m_logoRow);
        m_logoHolder = new QWidget(m_logoRow);
        // The holder keeps its size while refresh() swaps the preview inside it, so the buttons
        // beside it do not move.
        m_logoHolder->setFixedSize(58, 58);
        auto* holderLayout = new QVBoxLayout(m_logoHolder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        logoRow->addWidget(m_logoHolder);
        logoRow->addWidget(m_logoButton);
        logoRow->addWidget(m_noLogoButton);
        logoRow->addStretch();
        column->addWidget(m_logoRow);
        connect(m_logoButton, &QPushButton::clicked, this, [this] { detachTask(pickLogo()); });
        connect(m_noLogoButton, &QPushButton::clicked, this, [this] {
            m_logoPath.clear();
            // When editing, an empty path alone would also mean that the logo was not touched, so
            // the removal is recorded in its own flag. A new event has no stored logo, and
            // clearing the path is enough.
            if (!isCreate()) {
                m_storedLogo.clear();
                m_removeLogo = true;
            }
            refresh();
        });
    }

    column->addWidget(eventsFieldCaption(QStringLiteral("Lieu"), this));
    m_venue = new detail::AdminComboField(QStringLiteral("Lieu"), this);
    for (const QString& item : events_sheets::venues()) {
        m_venue->addChoice(item, item);
    }
    // A stored venue that is not in the list selects kOtherVenue and goes into the free text
    // field. A stored "Gymnase", for example, shows up there and is returned unchanged by venue().
    // With no stored venue the first entry is preselected.
    QString venueChoice = events_sheets::venues().first();
    if (!storedVenue.isEmpty()) {
        venueChoice = events_sheets::venues().contains(storedVenue) && storedVenue != events_sheets::kOtherVenue
                          ? storedVenue
                          : events_sheets::kOtherVenue;
    }
    m_venue->showValue(venueChoice);
    column->addWidget(m_venue);
    m_otherVenue = new detail::AdminTextField(QStringLiteral("Autre lieu"), this);
    if (venueChoice == events_sheets::kOtherVenue) {
        m_otherVenue->setText(storedVenue);
    }
    column->addWidget(m_otherVenue);
    // refresh() uses m_timeButton and m_submit, which are created further down, so it must not run
    // before the constructor has reached its end.
    connect(m_venue, &detail::AdminComboField::chosen, this, [this] { refresh(); });

    column->addWidget(eventsFieldCaption(QStringLiteral("Heure"), this));
    m_timeButton = eventsOutlinedButton(QString(), this);
    m_timeButton->setObjectName(QStringLiteral("eventTimeField"));
    column->addWidget(m_timeButton);
    connect(m_timeButton, &QPushButton::clicked, this, [this] { detachTask(pickTime()); });

    // Only this mode builds the date counter. refresh() recognises it by a non-null m_dateCount
    // and then expects m_dateWord and m_noDates to exist as well.
    if (m_setup.mode == Mode::CreateSeveral) {
        auto* row = new QHBoxLayout;
        m_addDate = events_sheets::filledButton(QStringLiteral("Ajout date"), theme::navy, this);
        auto* countBox = new QVBoxLayout;
        countBox->setSpacing(0);
        m_dateCount = labels::text(QString(), 26, QFont::Black, theme::clubRed, this);
        m_dateWord = labels::text(QString(), 12, QFont::DemiBold, theme::navy, this);
        m_dateCount->setAlignment(Qt::AlignCenter);
        m_dateWord->setAlignment(Qt::AlignCenter);
        countBox->addWidget(m_dateCount);
        countBox->addWidget(m_dateWord);
        row->addWidget(m_addDate, 3);
        row->addLayout(countBox, 1);
        column->addLayout(row);
        m_noDates = labels::text(QStringLiteral("Aucune date selectionnee"), 13, QFont::Normal, theme::textMuted, this);
        column->addWidget(m_noDates);
        connect(m_addDate, &QPushButton::clicked, this, [this] { detachTask(addDate()); });
    }

    m_submit = events_sheets::filledButton(isCreate() ? QStringLiteral("Programmer") : QStringLiteral("Enregistrer"), theme::navy, this);
    auto* ring = new ProgressRing(m_submit);
    // refresh() finds the ring by this name and uses the result without a null check, so both
    // strings must stay equal. The ring is in no layout and is positioned there by hand.
    ring->setObjectName(QStringLiteral("submitRing"));
    ring->setColor(theme::onPrimary);
    ring->setFixedSize(22, 22);
    ring->hide();
    column->addWidget(m_submit);
    // An incomplete form only shows the notice, and a click during a running request does nothing.
    // The signal carries no data, so the receiver reads the values from the form.
    connect(m_submit, &QPushButton::clicked, this, [this] {
        if (m_busy) {
            return;
        }
        if (const auto notice = missingValuesNotice()) {
            SnackBarHost::show(*notice);
            return;
        }
        emit submitRequested();
    });
    // Fills in the texts left empty above, such as those of the time and logo buttons, and sets
    // the visibility of the free venue field.
    refresh();
}

QString EventFormSheet::headingText() const
{
    switch (m_setup.mode) {
    case Mode::CreateSingle: {
        // value(0) yields an empty string when there is no date, where indexing would be out of
        // bounds. A date that cannot be parsed is shown as it was given.
        const QString first = m_dates.value(0);
        const auto day = events_page::parseEventDay(first);
        return QStringLiteral("Ajout d'un ") + eventsTypeWord(m_type) + QStringLiteral(" - ") + (day ? events_page::dayLabel(*day) : first);
    }
    case Mode::CreateSeveral:
        return m_type == QLatin1String("training") ? QStringLiteral("Programmer plusieurs entrainements")
               : m_type == QLatin1String("repas")  ? QStringLiteral("Programmer plusieurs repas")
                                                   : QStringLiteral("Programmer plusieurs matchs");
    case Mode::Edit:
        break;
    }
    return QStringLiteral("Modifier evenement");
}

// Returns the listed venue, or the trimmed free text under kOtherVenue. That text can be empty,
// which missingValuesNotice() counts as a missing venue.
QString EventFormSheet::venue() const
{
    const QString choice = m_venue->shownValue().value_or(events_sheets::venues().first());
    return choice == events_sheets::kOtherVenue ? m_otherVenue->text().trimmed() : choice;
}

// Returns nothing when the form can be submitted. The notice names all that the mode and kind
// require, not just what is absent. Dates count only when creating, since an edited event keeps
// its own.
std::optional<QString> EventFormSheet::missingValuesNotice() const
{
    const bool named = isTraining() || (m_name != nullptr && !m_name->text().trimmed().isEmpty());
    const bool dated = !isCreate() || !m_dates.isEmpty();
    if (!venue().isEmpty() && !m_time.trimmed().isEmpty() && named && dated) {
        return std::nullopt;
    }
    if (isCreate()) {
        return isTraining() ? QStringLiteral("Lieu, heure et au moins une date.")
                            : QStringLiteral("Nom, lieu, heure et au moins une date.");
    }
    return isTraining() ? QStringLiteral("Lieu et heure requis.") : QStringLiteral("Nom, lieu et heure requis.");
}

// Describes one event on one date, so several dates take one call each. Every kind puts the date
// in trainingDate, while place and time go to the match fields or the training fields depending on
// the kind.
ApiService::EventFields EventFormSheet::createFields(const QString& date) const
{
    ApiService::EventFields fields;
    const QString name = m_name != nullptr ? m_name->text().trimmed() : QString();
    const QString time = m_time.trimmed();
    fields.type = m_type;
    fields.trainingDate = date;
    if (isMatchLike()) {
        // The team chosen in the form wins, and the setup's team stands in when there is no combo
        // or no shown value. Trainings and meals take the current team instead.
        fields.teamId = m_team != nullptr ? m_team->shownValue().value_or(m_setup.team) : m_setup.team;
        fields.matchOpponent = name;
        fields.matchLocation = venue();
        fields.matchTime = time;
        fields.competitionTitle = m_competition->shownValue().value_or(events_sheets::competitions().first());
    } else {
        fields.teamId = m_setup.currentTeamId;
        fields.trainingLocation = venue();
        fields.trainingTime = time;
        // A meal's name is stored as the competition title, which is the first place the
        // constructor looks for it on the next edit.
        fields.competitionTitle = isMeal() ? name : QString();
    }
    return fields;
}

// Requires the setup's event. Team, date and convocation values cannot be edited in this form, so
// they are copied from the event to reach the receiver unchanged.
ApiService::EventFields EventFormSheet::updateFields() const
{
    const EventEntry& event = *m_setup.event;
    ApiService::EventFields fields;
    fields.teamId = event.teamId;
    fields.type = m_type;
    fields.trainingDate = event.date;
    fields.convocationLocation = event.convocationLocation;
    fields.convocationTime = event.convocationTime;
    const QString name = m_name != nullptr ? m_name->text().trimmed() : QString();
    const QString time = m_time.trimmed();
    if (isMeeting()) {
        // A meeting keeps what only the calendar sets: its title with the audience marker, its venue
        // and its time fields, each rewritten only when edited here.
        const bool nameFromOpponent = !event.matchOpponent.trimmed().isEmpty();
        // The name goes back to the field it was read from; the opponent is rewritten only if it
        // supplied the name.
        fields.matchOpponent = nameFromOpponent ? name : event.matchOpponent;
        fields.competitionTitle = event.competitionTitle;
        // An unedited name keeps the stored title, audience marker included. An edited one is
        // encoded again with the same roles, or stored plain when the title carried none; without
        // this, renaming a meeting would lose its audience.
        if (!nameFromOpponent && name != m_initialName) {
            const QStringList roles = calendar::decodeAudienceRoles(event.competitionTitle);
            fields.competitionTitle = roles.isEmpty() ? name : calendar::encodeAudienceRoles(name, roles);
        }
        // The venue counts as a match value only if the training field is blank and the match
        // field is not. With an empty trainingLocation and a matchLocation of "Salle A", changing
        // it to "Salle B" rewrites matchLocation alone. If both are blank, the training field
        // receives the new text.
        const bool venueInMatch = event.trainingLocation.trimmed().isEmpty() && !event.matchLocation.trimmed().isEmpty();
        const QString storedVenue = events_page::eventPlace(event);
        // An unedited venue sends the stored field back as it was, rather than the form's own
        // reading of it.
        const QString newVenue = venue() == storedVenue ? (venueInMatch ? event.matchLocation : event.trainingLocation)
                                                        : venue();
        fields.trainingLocation = venueInMatch ? event.trainingLocation : newVenue;
        fields.matchLocation = venueInMatch ? newVenue : event.matchLocation;
        const bool timeInMatch = event.trainingTime.trimmed().isEmpty() && !event.matchTime.trimmed().isEmpty();
        // The same rule as for the venue: the time returns to the field that held it and the other
        // field keeps its stored value.
        fields.trainingTime = timeInMatch ? event.trainingTime : time;
        fields.matchTime = timeInMatch ? time : event.matchTime;
        return fields;
    }
    if (isMatchLike()) {
        fields.matchOpponent = name;
        fields.matchLocation = venue();
        fields.matchTime = time;
        fields.competitionTitle = m_competition->shownValue().value_or(events_sheets::competitions().first());
    } else {
        fields.trainingLocation = venue();
        fields.trainingTime = time;
        fields.competitionTitle = isMeal() ? name : QString();
    }
    return fields;
}

void EventFormSheet::setDates(const QStringList& dates)
{
    m_dates = dates;
    refresh();
}

void EventFormSheet::setTime(const QString& time)
{
    m_time = time;
    refresh();
}

// Choosing a file cancels an earlier removal, so the two requests never stand together.
void EventFormSheet::setLogoPath(const QString& path)
{
    m_logoPath = path;
    m_removeLogo = false;
    refresh();
}

void EventFormSheet::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

// Brings the controls in line with the members, and has to be called after a change of time,
// dates, logo or busy state. It may be repeated freely, since it derives everything anew.
void EventFormSheet::refresh()
{
    const bool other = m_venue->shownValue() == events_sheets::kOtherVenue;
    m_otherVenue->setVisible(other);
    m_timeButton->setText(m_time.isEmpty() ? QStringLiteral("Choisir l'heure") : m_time);
    if (m_logoRow != nullptr) {
        // The preview takes its sources only at construction, so a change needs a new one.
        // Deleting the old widget also takes it out of the holder's layout, and a download it
        // started ends at its own QPointer test.
        delete m_logoPreview;
        m_logoPreview = new MatchLogoPreview(58, m_logoPath, m_removeLogo ? QString() : m_storedLogo, m_logoHolder);
        m_logoHolder->layout()->addWidget(m_logoPreview);
        const bool hasLogo = !m_logoPath.isEmpty() || (!isCreate() && !m_storedLogo.isEmpty());
        m_logoButton->setText(hasLogo ? QStringLiteral("Changer le logo") : QStringLiteral("Telecharger un logo"));
    }
    if (m_dateCount != nullptr) {
        m_dateCount->setText(QString::number(m_dates.size()));
        // French uses the singular for zero, so the plural starts at two.
        m_dateWord->setText(m_dates.size() >= 2 ? QStringLiteral("Dates") : QStringLiteral("Date"));
        m_noDates->setVisible(m_dates.isEmpty());
    }
    auto* ring = m_submit->findChild<ProgressRing*>(QStringLiteral("submitRing"));
    m_submit->setEnabled(!m_busy);
    // The label is blanked while busy so that the ring drawn over the button stands alone.
    m_submit->setText(m_busy ? QString() : (isCreate() ? QStringLiteral("Programmer") : QStringLiteral("Enregistrer")));
    ring->setVisible(m_busy);
    // Centres the ring by the button's present size: in a button 300 wide, the ring of 22 starts
    // at 139. The call from the constructor comes before layout has sized the button, so it
    // matters that setBusy() computes this again.
    ring->move((m_submit->width() - ring->width()) / 2, (m_submit->height() - ring->height()) / 2);
}

QCoro::Task<> EventFormSheet::pickTime()
{
    QPointer<EventFormSheet> self(this);
    const auto time = co_await detail::AdminTimePickerDialog::open(this, QStringLiteral("Heure"), QString(),
                                                                   Clock::now().time());
    // The first test must come before any use of a member, as the sheet may have been closed
    // during the wait. A cancelled picker leaves the time as it was.
    if (!self || !time) {
        co_return;
    }
    setTime(dates::hourMinute(*time));
}

QCoro::Task<> EventFormSheet::pickLogo()
{
    QPointer<EventFormSheet> self(this);
    std::optional<QString> path;
    QList<FileSelector::TypeGroup> types;
    types.append(FileSelector::imageTypes());
    try {
        // If the selector throws, the path stays unset and the function leaves through the same
        // exit as a cancelled choice.
        path = co_await FileSelector().openFile(types);
    } catch (const std::exception&) {
        logFileSelectorSilence();
    }
    if (!self || !path || path->isEmpty()) {
        co_return;
    }
    setLogoPath(*path);
}

QCoro::Task<> EventFormSheet::addDate()
{
    QPointer<EventFormSheet> self(this);
    QList<QDate> days;
    for (const QString& text : m_dates) {
        // Dates that cannot be parsed are not offered as picked. As the result replaces the whole
        // list, validating the picker also drops them from the form.
        if (const auto day = events_page::parseEventDay(text)) {
            days.append(*day);
        }
    }
    const auto picked = co_await EventDaysPickerDialog::open(this, days, m_setup.pickerMonth);
    if (!self || !picked) {
        co_return;
    }
    QStringList texts;
    for (const QDate& day : *picked) {
        texts.append(dates::isoDate(day));
    }
    // Replaces the dates instead of adding to them, because the picker started with the existing
    // ones and lets the user unpick them.
    setDates(texts);
}

// ---- Match options ----

MatchOptionsSheet::MatchOptionsSheet(bool postponed, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 8, 24, 24);
    row->addWidget(labels::text(QStringLiteral("Match Reporter"), 16, QFont::Bold, theme::navy, this), 1);
    m_switch = new ToggleSwitch(this);
    m_switch->setChecked(postponed);
    row->addWidget(m_switch);
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool checked) {
        // The switch shows the stored state until the request has succeeded.
        m_switch->setChecked(!checked);
        // Allows one request at a time. The receiver must answer each toggleRequested with
        // setStoredState() or endRequest(), or the switch stays disabled. Restoring the old
        // position above causes no second round, since setChecked() does not emit clicked.
        m_switch->setEnabled(false);
        emit toggleRequested(checked);
    });
}

// Ends a successful request. Switching on from off, for example, emits true while the switch still
// shows off, and this call then moves it to on.
void MatchOptionsSheet::setStoredState(bool postponed)
{
    m_switch->setChecked(postponed);
    m_switch->setEnabled(true);
}

// Ends a request without a new state: the switch already shows the stored one and only has to
// accept clicks again.
void MatchOptionsSheet::endRequest()
{
    m_switch->setEnabled(true);
}

// ---- Logo ----

MatchLogoPreview::MatchLogoPreview(int size, const QString& localPath, const QString& remoteUrl, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
{
    setFixedSize(size, size);
    // A local file takes precedence over the address. If it cannot be read, the picture stays null
    // and the placeholder is drawn; the address is not tried.
    if (!localPath.trimmed().isEmpty()) {
        m_picture = QImage(localPath.trimmed());
    } else if (!remoteUrl.trimmed().isEmpty()) {
        // A cached picture is there for the first paint, so the placeholder does not flash up.
        // Only a miss starts a download.
        m_picture = network_image::cached(remoteUrl.trimmed());
        if (m_picture.isNull()) {
            detachTask(load(remoteUrl.trimmed()));
        }
    }
}

// Widens the preview only once there is a picture, so the placeholder stays square. If the picture
// arrives later, load() applies the remembered width, and the order of the two does not matter.
void MatchLogoPreview::setFitWidth(int width)
{
    m_fitWidth = width;
    if (!m_picture.isNull()) {
        setFixedSize(width, m_size);
    }
}

// The address is taken by value because the coroutine outlives the temporary string passed by the
// constructor.
QCoro::Task<> MatchLogoPreview::load(QString address)
{
    QPointer<MatchLogoPreview> self(this);
    const QImage picture = co_await network_image::load(address);
    // A failed download leaves the placeholder in place, without a message or a new attempt.
    if (!self || picture.isNull()) {
        co_return;
    }
    m_picture = picture;
    if (m_fitWidth > 0) {
        setFixedSize(m_fitWidth, m_size);
    }
    update();
}

void MatchLogoPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_picture.isNull()) {
        if (m_fitWidth > 0) {
            // Shows the whole picture with empty margins. In an area of 120 by 58, a picture of
            // 200 by 100 becomes 116 by 58 and starts at x = 2.
            const QImage scaled = m_picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawImage(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
            return;
        }
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 10, 10);
        painter.setClipPath(clip);
        // Fills the square and crops the excess. At size 58, a picture of 200 by 100 becomes 116
        // by 58 and is drawn from x = -29, so the middle shows and the rounded clip cuts both
        // sides.
        const QImage scaled = m_picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawImage(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        return;
    }
    // The half-pixel inset puts the one-pixel outline exactly on a pixel row, which keeps it sharp
    // under antialiasing.
    const QRectF box = QRectF(0, 0, m_size, m_size).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(theme::logoOutline, 1));
    painter.setBrush(theme::cardBackground);
    painter.drawRoundedRect(box, 10, 10);
    const int glyph = m_size / 2;
    // The icon takes half the size, so 58 gives a glyph of 29 at offset 14. Passing the device
    // pixel ratio keeps it crisp on high-density screens.
    painter.drawPixmap(QPoint((m_size - glyph) / 2, (m_size - glyph) / 2),
                       icons::pixmap(QStringLiteral("security"), theme::navy, glyph, devicePixelRatioF()));
}
