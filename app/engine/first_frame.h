#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

// Work that the first picture on screen does not need waits for it: the callbacks given to
// whenDrawn() run once the watched widget or anything inside it has drawn its first frame, just
// after that frame (queued behind the paint, so it reaches the screen first). The widget may be
// named after the callbacks (watch()). The paints are seen through an application-wide event
// filter, kept only until the first one: an opaque child paints over its parents, which then get
// no paint event of their own. A widget that draws nothing within
// `fallbackMs` (never shown, no screen) does not hold them back longer. Callbacks given once the
// frame is drawn run at the next turn of the event loop. Header-only: the host and the module share it.
class FirstFrameGate : public QObject {
public:
    static constexpr int kFallbackMs = 1000;

    explicit FirstFrameGate(QObject* parent = nullptr, int fallbackMs = kFallbackMs)
        : QObject(parent)
        , m_fallbackMs(fallbackMs)
    {}

    // The widget whose first frame counts; the first one named stays.
    void watch(QWidget* widget)
    {
        if (m_watched || widget == nullptr || m_drawn) {
            return;
        }
        m_watched = widget;
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->installEventFilter(this);
        }
    }

    bool drawn() const { return m_drawn; }

    void whenDrawn(std::function<void()> callback)
    {
        if (!callback) {
            return;
        }
        m_waiting.push_back(std::move(callback));
        if (m_drawn || m_fallbackPassed) {
            scheduleRelease();
        } else if (!m_fallbackStarted) {
            m_fallbackStarted = true;
            QTimer::singleShot(m_fallbackMs, this, [this]() {
                m_fallbackPassed = true;
                release();
            });
        }
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (!m_drawn && event->type() == QEvent::Paint && target->isWidgetType() && m_watched) {
            auto* widget = static_cast<QWidget*>(target);
            if (widget == m_watched || m_watched->isAncestorOf(widget)) {
                m_drawn = true;
                QCoreApplication::instance()->removeEventFilter(this);
                scheduleRelease();
            }
        }
        return false;
    }

private:
    void scheduleRelease()
    {
        QTimer::singleShot(0, this, [this]() { release(); });
    }

    void release()
    {
        // A callback may ask for more; those wait for the next turn.
        std::vector<std::function<void()>> ready = std::move(m_waiting);
        m_waiting.clear();
        for (auto& callback : ready) {
            callback();
        }
    }

    QPointer<QWidget> m_watched;
    int m_fallbackMs;
    bool m_drawn = false;
    bool m_fallbackStarted = false;
    bool m_fallbackPassed = false;
    std::vector<std::function<void()>> m_waiting;
};
