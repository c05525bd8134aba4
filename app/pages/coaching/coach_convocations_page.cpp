/*
 * Lets a coach choose the players called up for a match and publish the list with a place, a date
 * and a time. The page holds little data: CoachConvocationsState owns it, clicks call its methods,
 * and its changed signal makes rebuild() create the body and footer anew. Publishing goes through
 * CoachPublishDialog::ask(), whose fields are stored in the state before publish() runs. Leaving
 * by the back button or Escape passes through a guard that flushes the state. The load starts at
 * the first show, so the widgets built in the constructor reflect the state before it.
 */
#include "pages/coaching/coach_convocations_page.h"

#include "core/detached_task.h"
#include "pages/coaching/stitch_equipe_page.h"
#include "services/auth_service.h"
#include "ui/admin_date_picker_dialog.h"
#include "ui/admin_dialogs.h"
#include "ui/admin_time_picker_dialog.h"
#include "ui/assets.h"
#include "ui/buttons.h"
#include "ui/coach_palette.h"
#include "ui/dot_grid.h"
#include "ui/icons.h"
#include "ui/image_box.h"
#include "ui/labels.h"
#include "ui/leave_guard.h"
#include "ui/navigator.h"
#include "ui/overlay_dialog.h"
#include "ui/progress_ring.h"
#include "ui/sideways_strip.h"
#include "ui/snack_bar_host.h"
#include "ui/transparent_scroll_area.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// `_Logo`: a white circle with a thin border holding an asset, a fetched picture or a shield.
ImageBox* logo(const std::optional<QString>& source, int size)
{
    auto* box = new ImageBox;
    box->setFixedSize(size, size);
    // Half the side makes a circle: 31 for a logo of 62. The style sheet below repeats the same
    // radius for the border.
    box->setCornerRadius(size / 2);
    // The shield is what remains when the source is missing or blank, since neither branch below
    // then runs.
    box->setPlaceholder(Qt::white, QStringLiteral("shield"), size / 2, theme::textMuted);
    box->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: %2px; background: white;")
                           .arg(theme::cardBorder.name())
                           .arg(size / 2));
    const QString text = source.value_or(QString()).trimmed();
    // The prefix covers http and https alike; other text that is not blank is taken as the name of
    // an asset.
    if (text.startsWith(QLatin1String("http"))) {
        box->setNetworkSource(text);
    } else if (!text.isEmpty()) {
        box->setAssetSource(text);
    }
    return box;
}

// The rules of the chips and player rows, which every rebuild creates anew: set once on the page
// and selected by object name and by the "selected" property, rather than parsed again per widget.
QString pageStyle()
{
    // Several radii are half of sizes set elsewhere and must follow them: 18 for the 36 px chips,
    // 29 for the 58 px badge, 21 for the 42 px add mark. The numbered places take the colours in
    // the order of the arguments, some of them more than once.
    return QStringLiteral(
               "QPushButton#convocationCategoryChip, QPushButton#convocationTab { background: white; color: %1;"
               " border: 1px solid %2; border-radius: 18px; padding: 0 16px; font-weight: 600; }"
               "QPushButton#convocationCategoryChip[selected=\"true\"], QPushButton#convocationTab[selected=\"true\"]"
               " { background: %3; color: white; border: none; font-weight: 700; }"
               "QScrollArea#convocationCategories, #convocationCategories > QWidget, #convocationCategoryStrip"
               " { background: transparent; }"
               "QPushButton#convocationPlayerRow { background: white; border: 1px solid %4; border-radius: 18px;"
               " text-align: left; }"
               "QLabel#convocationPlayerBadge { background: %5; border-radius: 29px; }"
               "#convocationConvokedBar { background: %3; border-radius: 2px; }"
               "QLabel#convocationAddMark { background: white; border: 1px solid %2; border-radius: 21px; }")
        .arg(theme::textDark.name(), theme::fieldOutline.name(), theme::coachRed.name(), theme::softBorder.name(),
             theme::fieldFill.name());
}

// Serves both the categories and the tabs: the object name chooses the rule of pageStyle(), the
// "selected" property its filled variant. The chip is not updated later; a new selection comes
// with a new chip at the next rebuild.
QPushButton* chip(const QString& text, const QString& objectName, bool selected, const QString& iconName = {})
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    // Set before the chip is first styled, so the [selected="true"] rule applies without a refresh
    // of the style.
    button->setProperty("selected", selected);
    button->setFixedHeight(36);
    button->setCursor(Qt::PointingHandCursor);
    if (!iconName.isEmpty()) {
        // The icon is drawn in its colour here, because the style sheet's text colour does not
        // reach it.
        button->setIcon(icons::icon(iconName, selected ? Qt::white : theme::textDark, 18));
    }
    return button;
}

// `_MatchMetaBlock`: an icon, a small label and a value under it.
QWidget* metaBlock(const QString& iconName, const QString& caption, const QString& value)
{
    auto* block = new QWidget;
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(labels::icon(iconName, theme::coachRed, 24), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(labels::text(caption, 11, QFont::Bold, theme::textMuted));
    QLabel* shown = labels::text(value, 15, QFont::Bold, theme::textDark);
    // A long venue wraps within its half of the row instead of widening the page.
    shown->setWordWrap(true);
    texts->addWidget(shown);
    row->addLayout(texts, 1);
    return block;
}

// `_ConvocationPlayerRow`.
QWidget* playerRow(const AttendanceEntry& entry, bool convoked, bool enabled, std::function<void()> onTap)
{
    // A push button serves as the row, so the whole width can be tapped; its look comes from
    // pageStyle() through the object name.
    auto* row = new QPushButton;
    row->setObjectName(QStringLiteral("convocationPlayerRow"));
    row->setProperty("playerId", entry.playerId);
    row->setProperty("convoked", convoked);
    row->setEnabled(enabled);
    // The 58 px badge plus the margins of 8 above and below.
    row->setFixedHeight(74);
    row->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 8, 16, 8);
    layout->setSpacing(14);
    QLabel* badge = labels::text(convocation::playerInitials(entry.playerName), 18, QFont::Black, theme::textDark);
    badge->setObjectName(QStringLiteral("convocationPlayerBadge"));
    badge->setFixedSize(58, 58);
    badge->setAlignment(Qt::AlignCenter);
    layout->addWidget(badge);
    QLabel* name = labels::text(convocation::displayPlayerName(entry.playerName), 16, QFont::Bold, theme::textDark);
    name->setObjectName(QStringLiteral("convocationPlayerName"));
    name->setMinimumWidth(0);
    // With the width hint ignored, a long name cannot widen the list: it gets what the badge and
    // the mark leave, and is cut beyond that.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(name, 1);
    // The mark at the right tells the state: a small red bar for a player already called up, a
    // plus for one who can be added.
    if (convoked) {
        auto* bar = new QWidget;
        bar->setObjectName(QStringLiteral("convocationConvokedBar"));
        bar->setFixedSize(25, 4);
        layout->addWidget(bar);
    } else {
        QLabel* plus = labels::icon(QStringLiteral("add"), enabled ? theme::textMuted : theme::fieldOutline, 24);
        plus->setObjectName(QStringLiteral("convocationAddMark"));
        plus->setFixedSize(42, 42);
        plus->setAlignment(Qt::AlignCenter);
        layout->addWidget(plus);
    }
    // The labels lie over the button; without this they could take the mouse in its place, and
    // parts of the row would not react like the rest.
    for (QLabel* label : row->findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // std::move hands the callback to the connection, and the row as context ends that connection
    // when a rebuild deletes it. An empty callback is not connected, as calling it would throw.
    if (enabled && onTap) {
        QObject::connect(row, &QPushButton::clicked, row, std::move(onTap));
    }
    return row;
}

} // namespace

// ---- Publish dialog ----

CoachPublishDialog::CoachPublishDialog(QString location, QString date, QString time, QWidget* parent)
    : QWidget(parent)
    , m_location(std::move(location))
    , m_date(std::move(date))
    , m_time(std::move(time))
{
    // The look of the other dialogs: their fields, separator and buttons.
    setObjectName(QStringLiteral("coachPublishDialog"));
    // Place, date and time arrive as display text and are kept as text in m_location, m_date and
    // m_time. The fields show these copies, and confirm() reads the copies rather than the fields.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 30, 32, 26);
    column->setSpacing(8);
    QLabel* title = labels::text(QStringLiteral("Publier la convocation"), 22, QFont::Black, theme::textDark);
    column->addWidget(title);
    column->addSpacing(10);

    // Capturing by reference is fine for this helper, as it is called only while the constructor
    // runs and column is still in scope.
    const auto caption = [&](const QString& iconName, const QString& text) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(labels::icon(iconName, theme::clubRed, 18));
        line->addWidget(labels::text(text, 12, QFont::Bold, theme::textMuted), 1);
        column->addLayout(line);
    };
    // A field whose value comes from a picker: read only, a tap or its button opens the picker.
    const auto pickerField = [this](const QString& name, const QString& blank, char16_t glyph) {
        // Shared by the date and the time, so both open their picker in the same two ways: a click
        // in the text, caught by eventFilter(), or the button at its end.
        auto* field = new detail::AdminTextField(blank, this);
        field->lineEdit()->setObjectName(name);
        field->lineEdit()->setReadOnly(true);
        field->lineEdit()->setCursor(Qt::PointingHandCursor);
        // A read-only line edit has no clicked signal, so its mouse events are watched instead.
        field->lineEdit()->installEventFilter(this);
        QToolButton* button = field->addSuffixButton(glyph, name);
        // The field is captured by value: the pointer outlives this lambda's call, whereas a
        // reference to the local variable would not.
        connect(button, &QToolButton::clicked, this, [this, field] { openPicker(field); });
        return field;
    };

    caption(QStringLiteral("place"), QStringLiteral("Lieu de convocation"));
    m_placeField = new detail::AdminTextField(QString(), this);
    m_placeField->lineEdit()->setObjectName(QStringLiteral("Lieu de convocation"));
    m_placeField->setText(m_location);
    // Keeps m_location equal to what is typed, since confirm() reads the copy, and removes the red
    // outline as soon as the text is edited.
    connect(m_placeField, &detail::AdminTextField::edited, this, [this](const QString& text) {
        m_location = text;
        m_placeField->setHasError(false);
    });
    column->addWidget(m_placeField);
    column->addSpacing(6);

    caption(QStringLiteral("calendar_today"), QStringLiteral("Date"));
    m_dateField = pickerField(QStringLiteral("Date"), QStringLiteral("Choisir une date"),
                              detail::icons::kCalendarMonth);
    column->addWidget(m_dateField);
    column->addSpacing(6);

    caption(QStringLiteral("schedule"), QStringLiteral("Heure"));
    m_timeField =
        pickerField(QStringLiteral("Heure"), QStringLiteral("Choisir une heure"), detail::icons::kSchedule);
    column->addWidget(m_timeField);
    // Writes into both picker fields, so it has to come after the two have been created.
    refreshPickers();

    column->addSpacing(22);
    auto* separator = new QFrame(this);
    separator->setProperty("variant", "dialogSeparator");
    separator->setFrameShape(QFrame::NoFrame);
    separator->setFixedHeight(1);
    column->addWidget(separator);
    column->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    // Both buttons are made here so that they keep one height and cursor; the variant property
    // selects the look.
    const auto button = [this](const QString& text, const char* variant) {
        auto* made = new QPushButton(text, this);
        made->setProperty("variant", variant);
        made->setCursor(Qt::PointingHandCursor);
        // Neither button becomes the default one of a surrounding dialog, so Enter in the place
        // field does not press it.
        made->setAutoDefault(false);
        made->setMinimumHeight(46);
        return made;
    };
    QPushButton* cancel = button(QStringLiteral("Annuler"), "dialogOutlined");
    // The result is a bool, not a ConvocationPublishFields: ask() tells the two apart by type and
    // reports a cancelled dialog as no value.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (OverlayDialog* overlay = OverlayDialog::of(this)) {
            overlay->accept(false);
        }
    });
    QPushButton* publish = button(QStringLiteral("Publier"), "dialogFilled");
    connect(publish, &QPushButton::clicked, this, &CoachPublishDialog::confirm);
    buttons->addWidget(cancel);
    buttons->addWidget(publish);
    column->addLayout(buttons);
}

// Opens the picker when the mouse is released over the text of the date or time field. Other
// events, and those of other objects, go on to the base class.
bool CoachPublishDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (detail::AdminTextField* field : {m_dateField, m_timeField}) {
            // The watched object is the inner line edit, not the field around it, hence the
            // comparison with lineEdit().
            if (field != nullptr && watched == field->lineEdit()) {
                openPicker(field);
                // Consumed, so the line edit does not also act on the click that opened the
                // picker.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Two fields use it, so whatever is not the date field is the time field; a third picker would
// need its own case. The coroutine is detached because a click handler cannot wait.
void CoachPublishDialog::openPicker(detail::AdminTextField* field)
{
    detachTask(field == m_dateField ? pickDate() : pickTime());
}

// Copies m_date and m_time into their fields. It is called after each change of a copy, so that
// text and copy agree.
void CoachPublishDialog::refreshPickers()
{
    // A blank copy shows the field's paler placeholder ("Choisir une date", "Choisir une heure").
    m_dateField->setText(m_date.trimmed().isEmpty() ? QString() : m_date);
    m_timeField->setText(m_time.trimmed().isEmpty() ? QString() : m_time);
    // An outline is removed only where there is now a value: choosing the date leaves a missing
    // time marked in red.
    if (!m_date.trimmed().isEmpty()) {
        m_dateField->setHasError(false);
    }
    if (!m_time.trimmed().isEmpty()) {
        m_timeField->setHasError(false);
    }
}

// The way a chosen date enters the dialog: the copy changes first, then the field is drawn from
// it.
void CoachPublishDialog::setDateCopy(const QString& date)
{
    m_date = date;
    refreshPickers();
}

// Counterpart of setDateCopy() for the time.
void CoachPublishDialog::setTimeCopy(const QString& time)
{
    m_time = time;
    refreshPickers();
}

// Offers the current date, waits for the choice and stores it in display form. The stored text is
// parsed loosely, as it may come from earlier data and not from this picker.
QCoro::Task<> CoachPublishDialog::pickDate()
{
    QPointer<CoachPublishDialog> self(this);
    // The same two bounds limit the calendar and the date it opens on, so they must stay in step.
    const QDate first(2024, 1, 1);
    const QDate last(2035, 1, 1);
    // The calendar cannot open outside its range: a stored day beyond it opens at the nearest end.
    const QDate initial =
        std::clamp(convocation::tryParseLooseDate(m_date).value_or(QDate::currentDate()), first, last);
    const std::optional<QDate> chosen =
        co_await detail::AdminDatePickerDialog::open(this, QStringLiteral("Date de convocation"), QString(), initial,
                                                     first, last);
    // self is tested first: the dialog may have been closed and deleted while the picker was open.
    // Without a choice the former date stays.
    if (self && chosen) {
        setDateCopy(convocation::formatDateForDisplay(*chosen));
    }
}

// Same steps as pickDate(), without bounds, since a time of day has no range to respect.
QCoro::Task<> CoachPublishDialog::pickTime()
{
    QPointer<CoachPublishDialog> self(this);
    // Opens at 18:00 when the stored text is blank or cannot be read as a time.
    const QTime initial = convocation::tryParseLooseTime(m_time).value_or(QTime(18, 0));
    const std::optional<QTime> chosen =
        co_await detail::AdminTimePickerDialog::open(this, QStringLiteral("Heure de convocation"), QString(), initial);
    if (self && chosen) {
        setTimeCopy(convocation::formatTimeOfDay(*chosen));
    }
}

// Closes the dialog with the three values, or keeps it open and marks what is missing. It is the
// only path by which ask() receives fields.
void CoachPublishDialog::confirm()
{
    // Trimmed before the test, so a place made of spaces counts as missing and the result carries
    // no stray blanks.
    const ConvocationPublishFields fields{m_location.trimmed(), m_date.trimmed(), m_time.trimmed()};
    if (fields.location.isEmpty() || fields.date.isEmpty() || fields.time.isEmpty()) {
        // The dialog stays open, what is missing outlined in red; the notice shows over it.
        m_placeField->setHasError(fields.location.isEmpty());
        // Set from the test and not just switched on, so a field filled since the last attempt
        // loses its outline.
        m_dateField->setHasError(fields.date.isEmpty());
        m_timeField->setHasError(fields.time.isEmpty());
        SnackBarHost::show(QStringLiteral("Renseigne le lieu, la date et l heure."));
        // Returns before accept(), which leaves what was already entered in place for another try.
        return;
    }
    if (OverlayDialog* overlay = OverlayDialog::of(this)) {
        // Travels as a std::any; ask() recognises it by this exact type, so a change of type here
        // must be made there too.
        overlay->accept(fields);
    }
}

// Shows the dialog over the host and waits for its end. The caller gets the fields, or nothing if
// the dialog was cancelled or closed without a result. The texts are taken by value because the
// coroutine may outlive the caller's strings.
QCoro::Task<std::optional<ConvocationPublishFields>> CoachPublishDialog::ask(QWidget* host, QString location,
                                                                             QString date, QString time)
{
    auto* card = new CoachPublishDialog(std::move(location), std::move(date), std::move(time));
    const std::optional<std::any> result =
        co_await OverlayDialog::show(host, card, {.maxWidth = 520, .cornerRadius = 24});
    // Checked before the cast, because any_cast would throw on the bool sent by the cancel button.
    if (result && result->type() == typeid(ConvocationPublishFields)) {
        co_return std::any_cast<ConvocationPublishFields>(*result);
    }
    co_return std::nullopt;
}

// ---- Page ----

CoachConvocationsPage::CoachConvocationsPage(EventEntry event, QWidget* parent)
    : QWidget(parent)
    , m_event(std::move(event))
    , m_state(new CoachConvocationsState(m_event, this))
    , m_leave(new LeaveGuard(this, [this] { return m_state->flush(); }))
{
    // The state is a child of the page and is created from m_event, so m_event has to be
    // initialised before it. The guard's callback flushes the state, which lets pending changes be
    // dealt with before the page is left.
    setObjectName(QStringLiteral("CoachConvocationsPage"));
    // Set on the page itself, so rows and chips made by later rebuilds pick up their rules without
    // a sheet of their own.
    setStyleSheet(pageStyle());
    // Without a focus policy the page would not take keyboard focus itself, and keyPressEvent()
    // could miss Escape.
    setFocusPolicy(Qt::StrongFocus);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The header and the divider are added once and stay; rebuild() replaces what comes under
    // them.
    m_column->addWidget(buildHeader());
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(theme::cardBorder.name()));
    m_column->addWidget(divider);
    // One signal for whatever changes in the state: the page does not work out what differs, it
    // makes the body and footer again.
    connect(m_state, &CoachConvocationsState::changed, this, &CoachConvocationsPage::rebuild);
    connect(m_state, &CoachConvocationsState::notice, this, [](const QString& text) { SnackBarHost::show(text); });
    // Gives the page a body and a footer at once, before the load has started and sent its first
    // change.
    rebuild();
}

CoachConvocationsPage::~CoachConvocationsPage() = default;

// The first show starts the load; the flag keeps a page that is hidden and shown again from
// loading a second time.
void CoachConvocationsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loadStarted) {
        // Raised before the task starts, so a show event arriving during the load finds it already
        // set.
        m_loadStarted = true;
        detachTask(m_state->loadData());
    }
}

void CoachConvocationsPage::paintEvent(QPaintEvent*)
{
    // `_DotGridPainter`: pale dots every 34 px over a light page.
    QPainter painter(this);
    dotGrid::paint(painter, rect(), {theme::pageBackground, theme::coachDots, 34, 0, 1.1});
}

void CoachConvocationsPage::keyPressEvent(QKeyEvent* event)
{
    // Takes the same way out as the back button, guard included; other keys keep their usual
    // handling.
    if (event->key() == Qt::Key_Escape) {
        requestBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Built once by the constructor, so the coach's name is the one known at that moment and does not
// follow a later change of user.
QWidget* CoachConvocationsPage::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 14, 24, 12);
    QToolButton* back = buttons::round(QStringLiteral("arrow_back"), QStringLiteral("convocationBack"), 56);
    connect(back, &QToolButton::clicked, this, &CoachConvocationsPage::requestBack);
    m_back = back;
    row->addWidget(back);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    QLabel* title = labels::text(QStringLiteral("CONVOCATION"), 22, QFont::Black, theme::textDark);
    title->setAlignment(Qt::AlignCenter);
    middle->addWidget(title);
    auto* rule = new QWidget;
    rule->setFixedSize(74, 2);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(theme::coachRed.name()));
    middle->addWidget(rule, 0, Qt::AlignHCenter);
    const std::optional<AuthUser> user = FirebaseAuth::instance().currentUser();
    // Without a user an empty optional is passed on, leaving the choice of a fallback name to
    // coachFirstName().
    const std::optional<QString> displayName = user ? std::optional<QString>(user->displayName) : std::nullopt;
    QLabel* coach = labels::text(QStringLiteral("COACH ") + convocation::coachFirstName(displayName).toUpper(), 12,
                              QFont::Bold, theme::coachSlate);
    coach->setObjectName(QStringLiteral("convocationCoach"));
    coach->setAlignment(Qt::AlignCenter);
    middle->addWidget(coach);
    // The stretch on the middle, between two round buttons of the same 56 px, keeps the title
    // centred in the page.
    row->addLayout(middle, 1);
    QToolButton* board = buttons::round(QStringLiteral("assignment"), QStringLiteral("convocationBoard"), 56);
    connect(board, &QToolButton::clicked, this, &CoachConvocationsPage::openTacticsBoard);
    m_board = board;
    row->addWidget(board);
    return header;
}

// Shows both logos, the title and a badge. The logos follow the home side; the title keeps the
// club first whether it plays at home or away.
QWidget* CoachConvocationsPage::buildMatchHero(const CoachMatchRef& match)
{
    auto* hero = new QWidget;
    hero->setObjectName(QStringLiteral("convocationHero"));
    auto* row = new QHBoxLayout(hero);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);
    auto* logos = new QWidget;
    logos->setFixedSize(104, 74);
    // The home side's logo comes first: the club's own for a home match, the opponent's for an
    // away one. The opponent may have none, and logo() then leaves the shield.
    const std::optional<QString> first = match.isHome ? std::optional<QString>(match.homeLogoAsset) : match.opponentLogoUrl;
    const std::optional<QString> second = match.isHome ? match.opponentLogoUrl : std::optional<QString>(match.homeLogoAsset);
    // Placed by hand, not by a layout, so that they overlap: the first covers x 0 to 62, the
    // second 42 to 104, which fills the 104 by 74 holder exactly with 20 px in common. The second
    // is made a child later, so it lies on top.
    ImageBox* back = logo(first, 62);
    back->setParent(logos);
    back->move(0, 12);
    back->setObjectName(QStringLiteral("convocationLogoFirst"));
    ImageBox* front = logo(second, 62);
    front->setParent(logos);
    front->move(42, 0);
    front->setObjectName(QStringLiteral("convocationLogoSecond"));
    row->addWidget(logos);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    QLabel* title = labels::text(QString(), 22, QFont::Black, theme::textDark);
    title->setObjectName(QStringLiteral("convocationOpponent"));
    title->setTextFormat(Qt::RichText);
    title->setWordWrap(true);
    // Upper case comes before the escaping, or entities such as &lt; would be changed too. The
    // escaping keeps a < or & in a name from being read as markup. The three values are filled in
    // by one call, so a %1 inside a name is left as it is.
    title->setText(QStringLiteral("<span style='color:%1'>ZELK </span><span style='color:%2'>VS </span>%3")
                       .arg(theme::textDark.name(), theme::textFaint.name(), match.opponentName.toUpper().toHtmlEscaped()));
    // Room for two lines of the title's own font and 4 px more; a longer name is cut there and
    // does not push the list down.
    title->setMaximumHeight(2 * title->fontMetrics().lineSpacing() + 4);
    texts->addWidget(title);
    QLabel* badge = labels::text(QStringLiteral("MATCH OFFICIEL"), 11, QFont::Black, theme::coachRed);
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 4px 10px;")
                             .arg(theme::coachActionTint.name()));
    texts->addWidget(badge, 0, Qt::AlignLeft);
    row->addLayout(texts, 1);
    return hero;
}

// Makes the widget for the state as it is now: a ring, an error, a notice that there is no match,
// or the match with its players. The early returns leave m_list null, which tells rebuild() that
// there is no list to scroll.
QWidget* CoachConvocationsPage::buildBody()
{
    const CoachConvocationsState& s = *m_state;
    // Two stretches around the content centre it vertically; used by the three cases that have a
    // single widget to show.
    const auto centred = [](QWidget* content) {
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->addStretch(1);
        layout->addWidget(content, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        return holder;
    };
    // Tested first, so neither an older error nor an absent match is announced while data is still
    // on its way.
    if (s.loading()) {
        auto* spinner = new ProgressRing;
        spinner->setObjectName(QStringLiteral("convocationLoading"));
        spinner->setColor(theme::coachRed);
        return centred(spinner);
    }
    if (s.error()) {
        QLabel* text = labels::text(*s.error(), 15, QFont::DemiBold, theme::textMuted);
        text->setObjectName(QStringLiteral("convocationError"));
        return centred(text);
    }
    // From here on the match is dereferenced, so this test must stay above the rest.
    if (!s.match()) {
        return centred(labels::text(QStringLiteral("Aucun match pour Equipe"), 15, QFont::DemiBold, theme::textMuted));
    }
    const CoachMatchRef& match = *s.match();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 18, 24, 8);
    column->setSpacing(16);
    column->addWidget(buildMatchHero(match));

    auto* meta = new QHBoxLayout;
    meta->setSpacing(24);
    meta->addWidget(metaBlock(QStringLiteral("calendar_today"), QStringLiteral("DATE"),
                              match.dateLabel + QStringLiteral(" \u2022 ") + match.kickoffTime),
                    1);
    meta->addWidget(metaBlock(QStringLiteral("place"), QStringLiteral("LIEU"),
                              match.venue.isEmpty() ? QStringLiteral("Lieu a confirmer") : match.venue),
                    1);
    column->addLayout(meta);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    auto* bar = new QWidget;
    bar->setFixedSize(6, 30);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(theme::coachRed.name()));
    heading->addWidget(bar);
    heading->addWidget(labels::text(QStringLiteral("LISTE DES JOUEURS"), 17, QFont::Black, theme::textDark), 1);
    auto* pill = new QWidget;
    pill->setStyleSheet(QStringLiteral("background: %1; border-radius: 14px;").arg(theme::coachAvailableFill.name()));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(10, 4, 12, 4);
    pillRow->setSpacing(6);
    pillRow->addWidget(labels::icon(QStringLiteral("check_circle"), theme::successGreen, 16));
    // Counts the players called up, which need not be the rows listed below: those come from
    // visiblePlayers().
    QLabel* count = labels::text(QStringLiteral("Convoques %1").arg(s.convokedPlayers().size()), 13, QFont::Bold,
                              theme::coachAvailableText);
    count->setObjectName(QStringLiteral("convocationCount"));
    pillRow->addWidget(count);
    heading->addWidget(pill);
    column->addLayout(heading);

    // The state decides whether a choice of category is useful; otherwise the strip takes no room
    // at all.
    if (s.showCategorySlider()) {
        auto* strip = new QWidget;
        strip->setObjectName(QStringLiteral("convocationCategoryStrip"));
        auto* chips = new QHBoxLayout(strip);
        chips->setContentsMargins(0, 0, 0, 0);
        chips->setSpacing(8);
        for (const QString& label : s.categoryLabels()) {
            QPushButton* c = chip(label, QStringLiteral("convocationCategoryChip"), s.selectedCategory() == label);
            // The label is captured by value, as the loop's reference ends with its list while the
            // chip stays clickable.
            connect(c, &QPushButton::clicked, this, [this, label] { m_state->selectCategory(label); });
            chips->addWidget(c);
        }
        chips->addStretch(1);
        // The chips go into a strip 40 px high that scrolls sideways, so many categories do not
        // widen the page.
        auto* scroller = new SidewaysStrip(strip, 40);
        scroller->setObjectName(QStringLiteral("convocationCategories"));
        column->addWidget(scroller);
    }

    const QList<AttendanceEntry> rows = s.visiblePlayers();
    // The header, tabs and publish button remain when the list is empty, so another tab or
    // category can still be chosen.
    if (rows.isEmpty()) {
        QLabel* none = labels::text(QStringLiteral("Aucun joueur"), 15, QFont::DemiBold, theme::textMuted);
        none->setObjectName(QStringLiteral("convocationNoPlayer"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none, 1);
        return body;
    }
    // Players under the absent tab are shown but cannot be called up: their rows are disabled and
    // get no click handler.
    const bool enabled = s.tab() != CoachConvocationTab::Absent;
    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(18);
    for (const AttendanceEntry& entry : rows) {
        // Each handler holds its own copy of the entry, because rows is a local list that is gone
        // when the tap comes.
        listColumn->addWidget(playerRow(entry, s.isConvoque(entry), enabled,
                                        [this, entry] { m_state->toggleConvocation(entry); }));
    }
    // Takes the spare height, so a short list stays at the top with its 18 px gaps unchanged.
    listColumn->addStretch(1);
    QScrollArea* scroll = makeTransparentScrollArea(body);
    scroll->setObjectName(QStringLiteral("convocationList"));
    scroll->setWidget(list);
    // The scroll area paints its widget's background unless told not to: the card shows through.
    list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // Kept so that the next rebuild can read how far the list was scrolled before it is thrown
    // away.
    m_list = scroll;
    return body;
}

// Makes the tabs, the status line and the publish button from the current state. It is made again
// with the body, so its colours, texts and enabled state need no updating of their own.
QWidget* CoachConvocationsPage::buildFooter()
{
    const CoachConvocationsState& s = *m_state;
    auto* footer = new QWidget;
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(24, 10, 24, 18);
    column->setSpacing(10);
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(12);
    // One entry per tab, in the order shown. An empty icon name makes chip() leave the icon out,
    // so only the present tab has one.
    const struct {
        CoachConvocationTab tab;
        const char* label;
        const char* icon;
    } tabRows[] = {{CoachConvocationTab::Present, "Present", "check"},
                   {CoachConvocationTab::Absent, "Absent", ""},
                   {CoachConvocationTab::AllPlayers, "Tout le monde", ""}};
    for (const auto& row : tabRows) {
        QPushButton* c = chip(QString::fromLatin1(row.label), QStringLiteral("convocationTab"), s.tab() == row.tab,
                              QString::fromLatin1(row.icon));
        // Copied because row refers to an array that ends with this method, long before a click.
        const CoachConvocationTab tab = row.tab;
        connect(c, &QPushButton::clicked, this, [this, tab] { m_state->selectTab(tab); });
        tabs->addWidget(c);
    }
    tabs->addStretch(1);
    column->addLayout(tabs);
    QLabel* status = labels::text(s.statusText().toUpper(), 12, QFont::Bold,
                               s.isPublished() ? theme::successGreen : theme::textMuted);
    status->setObjectName(QStringLiteral("convocationStatus"));
    status->setAlignment(Qt::AlignCenter);
    column->addWidget(status);
    auto* publish = new QPushButton(s.publishing() ? QStringLiteral("PUBLICATION...") : QStringLiteral("PUBLIER"));
    publish->setObjectName(QStringLiteral("convocationPublish"));
    publish->setIcon(icons::icon(QStringLiteral("campaign"), Qt::white, 22));
    publish->setFixedHeight(54);
    publish->setCursor(Qt::PointingHandCursor);
    // Disabled for as long as the state is busy, which keeps a second publication from being
    // started by another click.
    publish->setEnabled(!s.busy());
    // This button has a look of its own, so its rules sit on it and not in pageStyle(); the radius
    // of 27 is half its height.
    publish->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 27px;"
                                          " font-size: 16px; font-weight: 900; letter-spacing: 1px; }"
                                          "QPushButton:disabled { background: %2; }")
                               .arg(theme::coachRed.name(), theme::textFaint.name()));
    connect(publish, &QPushButton::clicked, this, &CoachConvocationsPage::saveConvocation);
    column->addWidget(publish);
    return footer;
}

// Replaces the body and the footer with new ones built from the state. It often runs from a click
// on a widget of the old body or footer, so the old ones must outlive the call.
void CoachConvocationsPage::rebuild()
{
    // Read before anything is replaced, since m_list belongs to the old body. Without a list the
    // position counts as 0.
    const int scrolled = m_list ? m_list->verticalScrollBar()->value() : 0;
    for (QWidget* old : {m_body, m_footer}) {
        // Both are null on the first call, made by the constructor.
        if (old) {
            m_column->removeWidget(old);
            // Hidden at once, because deleteLater() acts when control is back in the event loop
            // and the old widgets would otherwise stay visible until then.
            old->hide();
            // A plain delete could destroy the button whose clicked signal is still being
            // delivered.
            old->deleteLater();
        }
    }
    // Reset before buildBody(), which sets it only when it makes a list; otherwise it could keep
    // pointing into the old body.
    m_list = nullptr;
    m_body = buildBody();
    m_footer = buildFooter();
    // The stretch gives the body the free height, which holds the footer at the bottom of the
    // page.
    m_column->addWidget(m_body, 1);
    m_column->addWidget(m_footer);
    if (m_list) {
        m_list->verticalScrollBar()->setValue(scrolled);
    }
}

// A plain slot for the button, which cannot wait for the coroutine itself.
void CoachConvocationsPage::saveConvocation()
{
    detachTask(runPublish());
}

// Asks for place, date and time, starting from those the state holds, and publishes only if the
// dialog was confirmed.
QCoro::Task<> CoachConvocationsPage::runPublish()
{
    QPointer<CoachConvocationsPage> self(this);
    const std::optional<ConvocationPublishFields> fields = co_await CoachPublishDialog::ask(
        this, m_state->convocationLocation(), m_state->convocationDate(), m_state->convocationTime());
    // self comes first: the page may have been closed while the dialog was open, and m_state, its
    // child, would be gone with it.
    if (!self || !fields) {
        co_return;
    }
    // Stored before publish(), which takes no arguments and has to find the fields in the state.
    m_state->setConvocationFields(fields->location, fields->date, fields->time);
    co_await m_state->publish();
}

// Opens the line-up page for this match. It needs a match and at least one player called up, and
// otherwise says so in a notice.
void CoachConvocationsPage::openTacticsBoard()
{
    const std::optional<CoachMatchRef>& match = m_state->match();
    if (!match || m_state->convokedPlayers().isEmpty()) {
        SnackBarHost::show(QStringLiteral("Aucun joueur convoque pour la composition."));
        return;
    }
    Navigator* navigator = Navigator::of(this);
    // A page shown outside a navigator has nowhere to push to, so the tap does nothing.
    if (navigator == nullptr) {
        return;
    }
    // A new event is filled from the loaded match instead of passing m_event on, so the next page
    // gets the opponent, venue and time shown here. The fields not set below keep their defaults.
    EventEntry event;
    event.id = match->matchId;
    event.teamId = match->teamId;
    event.type = QStringLiteral("match");
    event.matchOpponent = match->opponentName;
    event.matchLocation = match->venue;
    event.matchTime = match->kickoffTime;
    // The event holds a plain string, so a missing logo becomes an empty one.
    event.matchOpponentLogoUrl = match->opponentLogoUrl.value_or(QString());
    navigator->push(new StitchEquipePage(std::move(event)));
}

// Shared by the back button and Escape. The page does not close itself: the guard handles the
// request, with the flush given to it in the constructor.
void CoachConvocationsPage::requestBack()
{
    m_leave->request();
}
