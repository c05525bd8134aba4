/*
 * Turns wheel, touchpad and left-button movements into one pull distance, and a long enough pull
 * into a reload request. Both input paths write the distance through setPull and finish in
 * release, which either calls refresh or takes the pull back to 0. Wheel events are handled by the
 * area itself, while drags are read by a filter on the whole application, installed on show and
 * removed on hide. Once refresh has set the refreshing flag, no new pull starts until endRefresh
 * clears it.
 */
#include "ui/pull_refresh_scroll_area.h"

#include "ui/progress_ring.h"
#include "ui/theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace {

constexpr int kIndicatorSide = 40;
// A movement that brought the content to its top must have ended this long ago to pull.
constexpr qint64 kSettleMs = 250;
// A wheel pull that stops short goes back after this pause.
constexpr int kWheelIdleMs = 400;
// A drag pulls half its length, as a thing that resists.
constexpr int kDragResistance = 2;

} // namespace

// The round indicator: a white disc whose red arc grows with the pull, then turns while the
// reload runs.
class PullRefreshScrollArea::Indicator : public QWidget {
public:
    explicit Indicator(QWidget* parent)
        : QWidget(parent)
        , m_ring(new ProgressRing(this))
    {
        setObjectName(QStringLiteral("pullRefreshIndicator"));
        setFixedSize(kIndicatorSide, kIndicatorSide);
        // Mouse events pass through the disc to what lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_ring->setColor(theme::clubRed);
        m_ring->setStrokeWidth(3);
        m_ring->setDiameter(24);
        m_ring->move((kIndicatorSide - 24) / 2, (kIndicatorSide - 24) / 2);
        m_ring->hide();
    }

    void setProgress(qreal progress)
    {
        m_progress = std::clamp(progress, 0.0, 1.0);
        update();
    }
    void setTurning(bool turning)
    {
        // Showing the ring also starts its animation, and paintEvent reads its visibility to leave
        // out the pull arc.
        m_ring->setVisible(turning);
        update();
    }
    bool isTurning() const { return m_ring->isVisible(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.setPen(QPen(theme::cardBorder, 1));
        painter.setBrush(theme::cardBackground);
        painter.drawEllipse(disc);
        if (m_ring->isVisible()) {
            return;
        }
        // The arc: up to three quarters of a turn, turning a little as it grows.
        QPen pen(m_progress >= 1.0 ? theme::clubRed : theme::clubRed.lighter(130), 3, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF arc = disc.adjusted(8, 8, -8, -8);
        const qreal sweep = 270.0 * m_progress;
        // The arc turns as it grows: at progress 0.5 it starts at 0 degrees and covers 135, at 1.0
        // it starts at -90 and covers 270. The negative span below draws it clockwise.
        const qreal start = 90.0 - 180.0 * m_progress;
        painter.drawArc(arc, static_cast<int>(start * 16.0), static_cast<int>(-sweep * 16.0));
    }

private:
    ProgressRing* m_ring;
    qreal m_progress = 0.0;
};

PullRefreshScrollArea::PullRefreshScrollArea(QWidget* parent)
    : QScrollArea(parent)
    , m_indicator(new Indicator(this))
{
    m_indicator->hide();
    m_wheelIdle.setSingleShot(true);
    m_wheelIdle.setInterval(kWheelIdleMs);
    connect(&m_wheelIdle, &QTimer::timeout, this, [this] {
        // A running reload or a mouse drag is left alone when the pause runs out.
        if (!m_refreshing && !m_dragging) {
            setPull(0);
        }
    });
    // Each change of the scroll position restarts the clock that isSettledAtTop reads. Until the
    // first change the clock is invalid, and being at the top is enough.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_lastMove.start(); });
}

QWidget* PullRefreshScrollArea::indicator() const
{
    return m_indicator;
}

void PullRefreshScrollArea::refresh()
{
    if (m_refreshing) {
        return;
    }
    m_wheelIdle.stop();
    m_refreshing = true;
    // Written directly so that placeIndicator sees a full pull even when refresh was called
    // without one. All state is set before the signal, so a receiver that calls endRefresh at once
    // finds it complete and nothing here overwrites the result.
    m_pull = kTriggerDistance;
    m_indicator->setProgress(1.0);
    m_indicator->setTurning(true);
    placeIndicator();
    m_indicator->show();
    m_indicator->raise();
    Q_EMIT refreshRequested(); // a receiver may hide this area at once
}

void PullRefreshScrollArea::endRefresh()
{
    // Cleared first, since setPull leaves the indicator untouched while the flag is set. With no
    // reload running, this just cancels a pull.
    m_refreshing = false;
    m_indicator->setTurning(false);
    setPull(0);
}

bool PullRefreshScrollArea::atTop() const
{
    const QScrollBar* bar = verticalScrollBar();
    return bar->value() <= bar->minimum();
}

bool PullRefreshScrollArea::isSettledAtTop() const
{
    return atTop() && (!m_lastMove.isValid() || m_lastMove.elapsed() >= kSettleMs);
}

void PullRefreshScrollArea::setPull(int distance)
{
    m_pull = std::max(0, distance);
    // During a reload just the number changes; the indicator stays as refresh set it.
    if (m_refreshing) {
        return;
    }
    m_indicator->setProgress(static_cast<qreal>(m_pull) / kTriggerDistance);
    m_indicator->setVisible(m_pull > 0);
    if (m_pull > 0) {
        placeIndicator();
        m_indicator->raise();
    }
}

void PullRefreshScrollArea::release()
{
    m_wheelIdle.stop();
    if (m_refreshing) {
        return;
    }
    if (m_pull >= kTriggerDistance) {
        refresh();
    } else {
        setPull(0);
    }
}

void PullRefreshScrollArea::placeIndicator()
{
    const QRect area = viewport()->geometry();
    const int travel = std::min(m_pull, kTriggerDistance);
    // The disc moves half as fast as the pull: its top lies 24 pixels above the viewport's edge at
    // a pull of 0, 4 above at 40 and 16 below at 80, where the travel stops.
    m_indicator->move(area.x() + (area.width() - kIndicatorSide) / 2, area.y() - kIndicatorSide + travel / 2 + 16);
}

void PullRefreshScrollArea::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    const bool vertical = std::abs(angle.y()) >= std::abs(angle.x());
    // A touchpad gives pixels; a wheel gives eighths of a degree, 120 a notch: 40 pixels a notch.
    const int step = event->pixelDelta().isNull() ? angle.y() / 3 : event->pixelDelta().y();
    const Qt::ScrollPhase phase = event->phase();
    // While a reload runs, the wheel scrolls the content as usual.
    if (m_refreshing) {
        QScrollArea::wheelEvent(event);
        return;
    }
    const bool pulling = m_pull > 0;
    // A pull in progress takes steps in both directions, so turning back shortens it; a new one
    // needs a step toward the top from a settled top. Momentum goes to the base class and does not
    // pull. A wheel with 120 a notch gives 40, then 80, so the second notch triggers the reload.
    if (vertical && phase != Qt::ScrollMomentum && (pulling || (step > 0 && isSettledAtTop()))) {
        setPull(m_pull + step);
        if (phase == Qt::NoScrollPhase) {
            // A wheel has no release: far enough is enough; short of it, the pull goes back later.
            if (m_pull >= kTriggerDistance) {
                release();
            } else if (m_pull > 0) {
                m_wheelIdle.start();
            }
        } else if (phase == Qt::ScrollEnd) {
            release();
        }
        event->accept();
        return;
    }
    // Reached when the closing event is mostly sideways; without this the pull would miss its
    // release.
    if (phase == Qt::ScrollEnd && pulling) {
        release();
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

bool PullRefreshScrollArea::isInsideViewport(const QObject* object) const
{
    // The filter sees objects of the whole application, including ones that are not widgets, for
    // which the cast gives null.
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget != nullptr && (widget == viewport() || viewport()->isAncestorOf(widget));
}

bool PullRefreshScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that a child ignores comes by again for its parent with the same time stamp and
        // position. Skipping it keeps m_pressTarget at the first receiver.
        if (m_pressed && mouse->timestamp() == m_pressTime && mouse->globalPosition().toPoint() == m_pressAt) {
            break; // the press a child did not take, passed on to its parent
        }
        m_pressed = false;
        if (mouse->button() == Qt::LeftButton && !m_refreshing && isInsideViewport(watched) && atTop()) {
            m_pressed = true;
            m_dragging = false;
            m_pressAt = mouse->globalPosition().toPoint();
            m_pressTime = mouse->timestamp();
            m_pressTarget = qobject_cast<QWidget*>(watched);
        }
        break;
    }
    case QEvent::MouseMove: {
        if (!m_pressed || !isInsideViewport(watched)) {
            break;
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The button came up without this filter seeing it, so the press is forgotten.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            m_pressed = false;
            break;
        }
        const QPoint moved = mouse->globalPosition().toPoint() - m_pressAt;
        if (!m_dragging) {
            // A pull needs enough downward movement, at least as much down as sideways, and
            // content at its top. Otherwise the event goes on to the widget, and a later move may
            // still qualify.
            if (moved.y() < QApplication::startDragDistance() || std::abs(moved.x()) > moved.y() || !atTop()) {
                if (moved.y() < -QApplication::startDragDistance()) {
                    m_pressed = false; // an upward drag is not a pull
                }
                break;
            }
            m_dragging = true;
            // The widget under the press lets go without a click.
            if (m_pressTarget) {
                // The point (-1, -1) lies outside the target, so a button there does not take the
                // release for a click.
                QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1), Qt::LeftButton,
                                   Qt::NoButton, mouse->modifiers());
                // sendEvent runs this filter again before it returns. The flag lets the made-up
                // release pass; without it the release branch would end the drag that has just
                // begun and swallow the event.
                m_cancelling = true;
                QCoreApplication::sendEvent(m_pressTarget, &cancel);
                m_cancelling = false;
            }
        }
        // A drag of 160 pixels gives the 80 needed. Moving above the press point holds the pull at
        // 0 without ending the drag.
        setPull(std::max(0, moved.y()) / kDragResistance);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressed || m_cancelling) {
            break;
        }
        const bool wasDragging = m_dragging;
        // The drag state is cleared before release(), whose signal may lead a receiver back into
        // this object, for instance through hideEvent.
        m_pressed = false;
        m_dragging = false;
        m_pressTarget = nullptr;
        if (wasDragging) {
            release();
            // Consumed, because the widget under the press was sent its release when the drag
            // began.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void PullRefreshScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The indicator is placed by hand, so a new viewport width would otherwise leave it off
    // centre.
    if (m_indicator->isVisible()) {
        placeIndicator();
    }
}

void PullRefreshScrollArea::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // Drags may start on any widget of the content: the application's events are watched while
    // the area is shown.
    qApp->installEventFilter(this);
}

void PullRefreshScrollArea::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    m_pressed = false;
    m_dragging = false;
    m_pressTarget = nullptr;
    // This also drops a pull in progress, so the area comes back with no indicator.
    endRefresh();
    QScrollArea::hideEvent(event);
}
