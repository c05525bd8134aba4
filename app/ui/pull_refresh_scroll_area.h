#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

class ProgressRing;

// A vertical scroll area that asks for a reload when it is pulled down past its top: by the mouse
// wheel or the touchpad turned toward the top while the area already stands at its top, or by a
// drag of the left button (or a finger) downward from there. While it is pulled, a round indicator
// comes down from the top edge, its arc growing with the pull; a pull of kTriggerDistance pixels
// that is let go (a touchpad lifted, a button released; a wheel, which has no release, as soon as
// it gets there) turns the indicator and emits refreshRequested. A shorter pull goes back. A wheel
// or touchpad movement that carried the content up to its top does not pull: the pull starts with
// the next movement.
//
//   auto* scroll = new PullRefreshScrollArea(this);
//   connect(scroll, &PullRefreshScrollArea::refreshRequested, this, &Page::reload);
//   // F5: scroll->refresh();   when the reload ends (or the area is hidden): scroll->endRefresh();
class PullRefreshScrollArea : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kTriggerDistance = 80;

    explicit PullRefreshScrollArea(QWidget* parent = nullptr);

    // How far the area is pulled now (0 when it is not).
    int pullDistance() const { return m_pull; }
    bool isRefreshing() const { return m_refreshing; }
    QWidget* indicator() const;
    // Whether the content stands at its top and has been still long enough for a wheel or
    // touchpad movement toward the top to pull.
    bool isSettledAtTop() const;

    // Shows the indicator turning and asks for a reload, as a pull does (a key, say). Nothing while
    // a reload asked for is still running.
    void refresh();
    // The reload has ended: the indicator goes. Hiding the area does the same.
    void endRefresh();

Q_SIGNALS:
    void refreshRequested();

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool atTop() const;
    void setPull(int distance);
    // The pull is let go: a reload when it went far enough, else it goes back.
    void release();
    void placeIndicator();
    bool isInsideViewport(const QObject* object) const;

    class Indicator;
    Indicator* m_indicator = nullptr;
    int m_pull = 0;
    bool m_refreshing = false;
    QElapsedTimer m_lastMove; // since the content last moved
    QTimer m_wheelIdle;       // a wheel pull that stops short goes back after a while

    // A drag that may become a pull.
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_cancelling = false; // the widget under the press is being told to let go
    QPoint m_pressAt; // global
    quint64 m_pressTime = 0; // the press's time stamp: the same press passed on to a parent is not a new one
    QPointer<QWidget> m_pressTarget;
};
