/*
 * Edits a weekday and a time of day that are fetched from the API and sent back on request. The
 * constructor starts loadSettings, and the stack shows the loading view until that request ends.
 * The weekday box and the time picker write into m_settings and then call refresh, which redraws
 * the widgets from m_settings, m_loading and m_saving. The requests and the picker are coroutines
 * that can resume after the page is gone, so they check a QPointer before touching it again.
 */
#include "pages/matchday/result_switch_settings_page.h"

#include "services/net/app_error.h"
#include "ui/admin_time_picker_dialog.h"
#include "ui/busy_button.h"
#include "ui/icons.h"
#include "ui/outlined_field.h"
#include "ui/section_card.h"
#include "ui/snack_bar_host.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace detail {

const QStringList& switchWeekdayLabels()
{
    static const QStringList labels{QStringLiteral("Lundi"),    QStringLiteral("Mardi"),  QStringLiteral("Mercredi"),
                                    QStringLiteral("Jeudi"),    QStringLiteral("Vendredi"), QStringLiteral("Samedi"),
                                    QStringLiteral("Dimanche")};
    return labels;
}

QString switchTimeText(int hour, int minute)
{
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

} // namespace detail

namespace {

// The tappable tile of the switch time: icon disc, title and hint, and the time on the right.
QPushButton* makeSwitchTimeTile(QLabel*& timeLabel)
{
    auto* tile = new QPushButton;
    tile->setObjectName(QStringLiteral("switchTimeTile"));
    tile->setCursor(Qt::PointingHandCursor);
    tile->setMinimumHeight(72);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 10, 16, 10);
    row->setSpacing(14);
    auto* disc = new TextLabel(tile);
    disc->setFixedSize(44, 44);
    disc->setAlignment(Qt::AlignCenter);
    disc->setPixmap(::icons::pixmap(QStringLiteral("schedule"), theme::clubRed, 24, tile->devicePixelRatioF()));
    disc->setProperty("variant", "switchDisc");
    row->addWidget(disc);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new TextLabel(QStringLiteral("Heure de bascule"), tile);
    title->setProperty("textStyle", "pageItemTitle");
    auto* hint = new TextLabel(QStringLiteral("Appuie pour modifier l heure en quelques secondes."), tile);
    hint->setProperty("textStyle", "pageHint");
    texts->addWidget(title);
    texts->addWidget(hint);
    row->addLayout(texts, 1);
    timeLabel = new TextLabel(tile);
    timeLabel->setObjectName(QStringLiteral("switchTimeText"));
    timeLabel->setProperty("textStyle", "pageTimeValue");
    row->addWidget(timeLabel);
    // The labels lie on top of the button and would otherwise take the mouse press themselves;
    // letting it through makes the whole tile clickable.
    for (QLabel* label : std::initializer_list<QLabel*>{disc, title, hint, timeLabel}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return tile;
}

} // namespace

ResultSwitchSettingsPage::ResultSwitchSettingsPage(QWidget* parent)
    : FullScreenPage(QStringLiteral("Bascule scores"), parent)
    , m_stack(new QStackedWidget)
    , m_weekday(new QComboBox)
    , m_save(new BusyButton(QStringLiteral("save"), QStringLiteral("Enregistrer")))
{
    setObjectName(QStringLiteral("ResultSwitchSettingsPage"));
    // Fills m_timeLabel through the reference parameter as well, so it has to run before the first
    // refresh, which writes to that label.
    m_timeTile = makeSwitchTimeTile(m_timeLabel);

    // The order of insertion matters: refresh selects index 0 for the loading view and index 1 for
    // the form.
    m_stack->addWidget(makeLoadingView());
    QVBoxLayout* layout = nullptr;
    QScrollArea* scroll = makeScrollingColumn(layout);
    auto* card = new SectionCard(QStringLiteral("Reglage de la bascule"),
                                 QStringLiteral("Choisis le jour et l heure ou la home repasse automatiquement des "
                                                "derniers scores aux prochains matchs."));
    // Each entry carries its weekday number as data, so index 0 holds 1 (Lundi) and index 6 holds
    // 7 (Dimanche).
    for (int day = 1; day <= 7; ++day) {
        m_weekday->addItem(detail::switchWeekdayLabels().at(day - 1), day);
    }
    card->body()->addWidget(new OutlinedField(QStringLiteral("Jour de bascule"), m_weekday));
    card->body()->addWidget(m_timeTile);
    layout->addWidget(card);
    m_save->setRingDiameter(16);
    layout->addWidget(m_save);
    layout->addStretch(1);
    m_stack->addWidget(scroll);
    setContent(m_stack);

    // The activated signal comes from a user's choice only, so the setCurrentIndex call in refresh
    // does not lead back here.
    connect(m_weekday, &QComboBox::activated, this, [this](int index) {
        m_settings = m_settings.copyWith(m_weekday->itemData(index).toInt());
        refresh();
    });
    connect(m_timeTile, &QPushButton::clicked, this, [this] { pickTime(); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    refresh();
    loadSettings();
}

QString ResultSwitchSettingsPage::timeText() const
{
    return detail::switchTimeText(m_settings.hour, m_settings.minute);
}

void ResultSwitchSettingsPage::refresh()
{
    m_stack->setCurrentIndex(m_loading ? 0 : 1);
    // The clamp keeps the index within 0 to 6 whatever number was loaded: a weekday of 3 selects
    // index 2, while 0 selects index 0.
    m_weekday->setCurrentIndex(std::clamp(m_settings.weekday, 1, 7) - 1);
    m_timeLabel->setText(timeText());
    m_weekday->setEnabled(!m_saving);
    m_timeTile->setEnabled(!m_saving);
    m_save->setEnabled(!m_saving);
    m_save->setBusy(m_saving, QStringLiteral("Sauvegarde..."));
}

QCoro::Task<> ResultSwitchSettingsPage::loadSettings()
{
    QPointer<ResultSwitchSettingsPage> self(this);
    // The coroutine works on its own copy of the service, because the member goes away with the
    // page while the request may still be running.
    ApiService api = m_api;
    try {
        const HomeResultSwitchSettings stored = co_await api.getHomeResultSwitchSettings();
        if (!self) {
            co_return;
        }
        m_settings = stored;
        m_loading = false;
        refresh();
    } catch (const std::exception&) {
        if (!self) {
            co_return;
        }
        // A failed load also ends the loading state: the form opens with the values m_settings
        // already had, and the snack bar tells the user.
        m_loading = false;
        refresh();
        SnackBarHost::show(QStringLiteral("Erreur de chargement."));
    }
}

QCoro::Task<> ResultSwitchSettingsPage::pickTime()
{
    if (m_saving || m_loading) {
        co_return;
    }
    QPointer<ResultSwitchSettingsPage> self(this);
    const std::optional<QTime> picked =
        co_await detail::AdminTimePickerDialog::open(this, QStringLiteral("Heure de bascule"), QString(),
                                                     QTime(m_settings.hour, m_settings.minute));
    if (!self || !picked) {
        co_return;
    }
    // Only the hour and minute are replaced; the empty first argument leaves the weekday as it is.
    m_settings = m_settings.copyWith(std::nullopt, picked->hour(), picked->minute());
    refresh();
}

QCoro::Task<> ResultSwitchSettingsPage::save()
{
    if (m_saving || m_loading) {
        co_return;
    }
    // Set before the first suspension, so a second click finds the guard above closed; refresh
    // also disables the inputs for the duration.
    m_saving = true;
    refresh();
    QPointer<ResultSwitchSettingsPage> self(this);
    ApiService api = m_api;
    const HomeResultSwitchSettings settings = m_settings;
    try {
        co_await api.saveHomeResultSwitchSettings(settings);
        if (!self) {
            co_return;
        }
        SnackBarHost::show(QStringLiteral("Reglage sauvegarde."));
    } catch (const std::exception& error) {
        if (!self) {
            co_return;
        }
        SnackBarHost::show(QStringLiteral("Erreur API : ") + errorText(error));
    }
    // Reached after success and failure alike, so the inputs are enabled again and a failed save
    // can be repeated with the same values.
    m_saving = false;
    refresh();
}
