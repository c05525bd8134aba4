/*
 * Shows the crest and a progress ring on a gradient, then replaces them with the access gate. Two
 * independent paths run from there: a timer started in the constructor makes the swap, while the
 * first paint starts the pre-caching and then the warming of fonts, logos and shadows. Neither
 * waits for the other, so the gate may appear while warming still goes on. The delay, the loader
 * and the crest prepared ahead live in function statics, so the delay and the crest must be set
 * before the page is constructed to have an effect on it.
 */
#include "main/splash_entry_page.h"

#include "core/log.h"
#include "core/loop_turn.h"
#include "core/off_thread.h"
#include "main/auth_gate.h"
#include "main/startup_probe.h"
#include "pages/administration/admin_accounting_cards.h"
#include "pages/administration/admin_home_page.h"
#include "pages/administration/admin_settings_desktop_page.h"
#include "pages/calendar/calendar_views.h"
#include "pages/desktop/admin_dashboard_cards.h"
#include "pages/desktop/admin_desktop_sections.h"
#include "pages/desktop/admin_desktop_sidebar.h"
#include "services/club_branding_service.h"
#include "services/net/app_error.h"
#include "ui/assets.h"
#include "ui/card_frame.h"
#include "ui/card_shadow.h"
#include "ui/font_warmup.h"
#include "ui/icons.h"
#include "ui/progress_ring.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QApplication>
#include <QFuture>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {
constexpr int kLogoWidth = 220;

int& delaySetting()
{
    static int ms = 5000;
    return ms;
}

SplashEntryPage::PrecacheLoader& loaderSetting()
{
    static SplashEntryPage::PrecacheLoader loader;
    return loader;
}

// The crest being decoded ahead of the splash, and the ratio it is decoded for.
struct PreparedCrest {
    QFuture<QImage> image;
    qreal devicePixelRatio = 0;
};

PreparedCrest& preparedCrest()
{
    static PreparedCrest prepared;
    return prepared;
}

QImage scaledCrest(const QImage& picture, qreal devicePixelRatio)
{
    if (picture.isNull()) {
        return QImage();
    }
    // The width is in device pixels and the height follows in proportion: at a ratio of 1.5 the
    // crest becomes 330 pixels wide, still 220 logical units on screen.
    return picture.scaledToWidth(qRound(kLogoWidth * devicePixelRatio), Qt::SmoothTransformation);
}

// The club's logo kept on this machine (the last branding read), empty when there is none.
QByteArray keptLogoBytes()
{
    // A failed read counts as having no logo, so it cannot stop the warming that follows.
    try {
        return ClubBrandingService::loadCachedBranding().logoBytes;
    } catch (...) {
        logFailure(lcUi(), "reading the kept branding", std::current_exception());
        return QByteArray();
    }
}
} // namespace

SplashEntryPage::SplashEntryPage(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
    , m_timer(new QTimer(this))
{
    m_stack->setContentsMargins(0, 0, 0, 0);

    auto* splash = new QWidget(this);
    auto* column = new QVBoxLayout(splash);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(24);
    auto* crest = new TextLabel(splash);
    crest->setObjectName(QStringLiteral("splashCrest"));
    const qreal dpr = devicePixelRatioF();
    QImage shown;
    PreparedCrest& prepared = preparedCrest();
    // The prepared crest serves only at exactly this ratio; otherwise the picture is scaled here,
    // on the calling thread. result() blocks until the worker has finished, so preparing late
    // costs a wait but never shows a half-decoded crest.
    if (prepared.image.isValid() && prepared.devicePixelRatio == dpr) {
        shown = prepared.image.result();
    } else {
        shown = crestAtShownSize(dpr);
    }
    // Emptied whether used or not: the image is not kept twice, and prepareCrest can start again
    // for a later splash.
    prepared = PreparedCrest{};
    if (!shown.isNull()) {
        QPixmap scaled = QPixmap::fromImage(shown);
        // Without the ratio, the 330 pixels of the example at 1.5 would count as 330 logical units
        // and overflow the label's fixed 220.
        scaled.setDevicePixelRatio(dpr);
        crest->setPixmap(scaled);
    }
    crest->setFixedWidth(kLogoWidth);
    crest->setAlignment(Qt::AlignCenter);
    column->addWidget(crest, 0, Qt::AlignHCenter);
    auto* ring = new ProgressRing(splash);
    ring->setObjectName(QStringLiteral("splashProgress"));
    ring->setColor(Qt::white);
    column->addWidget(ring, 0, Qt::AlignHCenter);
    m_splash = splash;
    m_stack->addWidget(splash);

    // The gate comes after the fixed delay, whatever the pre-caching does.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SplashEntryPage::becomeReady);
    // The delay counts from construction, not from the first frame, and is read once: changing the
    // setting later does not move a running timer.
    m_timer->start(delaySetting());
}

SplashEntryPage::~SplashEntryPage() = default;

const QStringList& SplashEntryPage::precachedAssets()
{
    static const QStringList names = {
        QString::fromLatin1(assets::kCrest),
        QString::fromLatin1(assets::kLogo),
        QString::fromLatin1(assets::kBackground),
        QString::fromLatin1(assets::kCoachBackground),
    };
    return names;
}

void SplashEntryPage::prepareCrest(qreal devicePixelRatio)
{
    const QString resource = assets::path(QString::fromLatin1(assets::kCrest));
    // While a prepared crest waits to be taken, further calls are ignored, even for another ratio;
    // the constructor then finds the mismatch and scales its own.
    if (resource.isEmpty() || preparedCrest().image.isValid()) {
        return;
    }
    preparedCrest().devicePixelRatio = devicePixelRatio;
    // The worker gets copies and returns a QImage, which may be handled off the GUI thread; the
    // constructor makes the QPixmap.
    preparedCrest().image = QtConcurrent::run(&workPool(), [resource, devicePixelRatio]() {
        return scaledCrest(assets::decode(resource), devicePixelRatio);
    });
}

QImage SplashEntryPage::crestAtShownSize(qreal devicePixelRatio)
{
    return scaledCrest(assets::image(QString::fromLatin1(assets::kCrest)), devicePixelRatio);
}

int SplashEntryPage::loadingDelayMs()
{
    return delaySetting();
}

void SplashEntryPage::setLoadingDelayMs(int ms)
{
    // Negative delays become 0, which still lets the event loop turn before the gate is built.
    delaySetting() = std::max(0, ms);
}

// An empty loader brings back the default, assets::precache. The setting is read when pre-caching
// starts, after the first frame.
void SplashEntryPage::setPrecacheLoader(PrecacheLoader loader)
{
    loaderSetting() = std::move(loader);
}

void SplashEntryPage::paintEvent(QPaintEvent*)
{
    if (!m_ready) {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0.0, theme::clubRed);
        gradient.setColorAt(1.0, theme::navy);
        painter.fillRect(rect(), gradient);
    }
    // Set before anything is scheduled, so later repaints cannot start a second pre-caching.
    if (!m_firstFrameDrawn) {
        m_firstFrameDrawn = true;
        startup_probe::firstFrameDrawn();
        // After this frame, not inside it.
        QTimer::singleShot(0, this, &SplashEntryPage::onFirstFrame);
    }
}

void SplashEntryPage::onFirstFrame()
{
    Q_EMIT firstFrame();
    // The returned task is dropped and the coroutine runs on by itself. It may outlive the page,
    // hence the guarded pointer instead of a plain one.
    precacheAll(QPointer<SplashEntryPage>(this));
}

void SplashEntryPage::warmIconFont()
{
    icons::pixmap(QStringLiteral("notifications_none"), theme::charcoal, 26);
}

void SplashEntryPage::warmFirstScreen(qreal ratio)
{
    warmIconFont();
    CardShadow::prepare(AdminDashboardCard::shadowLook(), ratio);
}

void SplashEntryPage::prepareLogos(qreal ratio)
{
    // The frame's sidebar and the settings show the branding kept on this machine first.
    const QByteArray keptLogo = keptLogoBytes();
    detail::DesktopAdminSidebar::prepareLogo(keptLogo, ratio);
    AdminSettingsDesktopPage::prepareLogo(keptLogo, ratio);
    AdminHomePage::prepareLogo(ratio);
    detail::MonthCalendarCard::prepareLogos(ratio);
}

QCoro::Task<void> SplashEntryPage::warmTextFonts()
{
    const QList<QFont> fonts = font_warmup::styleSheetFonts(theme::styleSheet(), QApplication::font());
    for (const QFont& font : fonts) {
        // One event loop turn per font and position keeps the ring moving and input handled
        // between the slow steps.
        for (int position = 0; position < font_warmup::positionsFor(font); ++position) {
            co_await nextLoopTurn();
            font_warmup::warm(font, position);
        }
    }
    // The sizes and weights set in code are only opened: a screen renders few glyphs of each.
    const QList<QFont> opened = font_warmup::codeFonts(QApplication::font());
    for (qsizetype index = 0; index < opened.size(); ++index) {
        // Opening is cheaper, so four fonts share a turn: ten fonts yield at indexes 0, 4 and 8.
        if (index % 4 == 0) {
            co_await nextLoopTurn();
        }
        font_warmup::open(opened.at(index));
    }
}

// Works from the ratio alone and never touches the page, so it can finish after the page is gone.
// The first screen's needs come before the first yield, in case the gate appears early.
QCoro::Task<void> SplashEntryPage::warmFrame(qreal ratio)
{
    warmFirstScreen(ratio);
    co_await nextLoopTurn();
    prepareLogos(ratio);
    co_await warmTextFonts();
    co_await AdminDashboardBody::warmOffScreen();
    co_await warmSectionShadows(ratio);
}

QCoro::Task<void> SplashEntryPage::warmSectionShadows(qreal ratio)
{
    // Looks already kept (equal corners) cost nothing more.
    for (const int radius : {detail::kAccountingCardRadius, detail::DesktopCard::kDefaultRadius,
                             AdminSettingsDesktopPage::kPanelRadius}) {
        co_await nextLoopTurn();
        CardShadow::prepare(CardFrame::shadowLook(radius), ratio);
    }
}

QCoro::Task<void> SplashEntryPage::precacheAll(QPointer<SplashEntryPage> self)
{
    const PrecacheLoader loader = loaderSetting() ? loaderSetting() : PrecacheLoader(&assets::precache);
    std::vector<QCoro::Task<bool>> loads;
    for (const QString& name : precachedAssets()) {
        // The loader and the name are parameters, not captures: a coroutine keeps its parameters
        // in its own frame, whereas captures would die with this temporary lambda at the first
        // suspension.
        loads.push_back([](PrecacheLoader load, QString asset) -> QCoro::Task<bool> {
            try {
                co_return co_await load(asset);
            } catch (...) {
                logFailure(lcUi(), qPrintable(QStringLiteral("precaching %1").arg(asset)),
                           std::current_exception());
                co_return false;
            }
        }(loader, name));
    }
    int cached = 0;
    for (auto& load : loads) {
        // Every load has been started before the first is awaited. A load that throws or returns
        // false adds 0, so one failure among the four assets gives 3.
        cached += (co_await std::move(load)) ? 1 : 0;
    }
    if (!self) {
        co_return;
    }
    co_await warmFrame(self->devicePixelRatioF());
    // Checked again because the page may have been destroyed during the warming's many turns.
    if (self) {
        Q_EMIT self->precacheFinished(cached);
    }
}

void SplashEntryPage::becomeReady()
{
    if (m_ready) {
        return;
    }
    // Set before the repaint requested below, so that paintEvent stops drawing the gradient behind
    // the gate.
    m_ready = true;
    m_gate = new AuthGate(this);
    m_stack->addWidget(m_gate);
    m_stack->setCurrentWidget(m_gate);
    if (m_splash) {
        // The gate is already current here, so the stack is never without a page. removeWidget
        // only takes the splash out of the layout; deleting it is a separate step.
        m_stack->removeWidget(m_splash);
        m_splash->deleteLater();
    }
    update();
    // Emitted last, so listeners find the gate in place.
    Q_EMIT ready();
}
