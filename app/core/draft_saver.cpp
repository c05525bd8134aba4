#include "core/draft_saver.h"

#include "core/detached_task.h"

#include <QCoroSignal>
#include <QPointer>

DraftSaver::DraftSaver(Send send, QObject* parent)
    : QObject(parent)
    , m_send(std::move(send))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(m_changeDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { detachTask(scheduledSave()); });
}

void DraftSaver::setDelays(int changeDelayMs, int followUpDelayMs)
{
    m_changeDelayMs = changeDelayMs;
    m_followUpDelayMs = followUpDelayMs;
}

void DraftSaver::markChanged()
{
    ++m_revision;
    m_timer.start(m_changeDelayMs);
}

QCoro::Task<> DraftSaver::scheduledSave()
{
    co_await saveNow(m_followUpForced);
}

QCoro::Task<bool> DraftSaver::saveNow(bool evenWithoutChange)
{
    if (m_ready && !m_ready()) {
        co_return false;
    }
    if (m_saving) {
        m_followUpAsked = true;
        m_followUpForced = m_followUpForced || evenWithoutChange;
        co_return false;
    }
    QPointer<DraftSaver> self(this);
    // This send carries everything changed so far, and any follow-up that waited for it.
    m_timer.stop();
    m_followUpForced = false;
    const quint64 revision = m_revision;
    m_saving = true;
    Q_EMIT savingChanged(true);
    std::exception_ptr failure;
    try {
        co_await m_send();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return false;
    }
    m_saving = false;
    if (!failure) {
        m_savedRevision = revision;
    }
    // A change made during the save is sent shortly after it. After a failure, a change made during
    // it is sent when its own delay ends (or at once if that delay already ended during the save).
    const bool changedMeanwhile = m_revision != revision;
    if (m_followUpForced || (hasPendingChanges() && (m_followUpAsked || (!failure && changedMeanwhile)))) {
        m_timer.start(m_followUpDelayMs);
    }
    m_followUpAsked = false;
    if (failure) {
        Q_EMIT failed(failure);
    }
    Q_EMIT savingChanged(false);
    co_return !failure;
}

QCoro::Task<bool> DraftSaver::flush()
{
    QPointer<DraftSaver> self(this);
    for (;;) {
        m_timer.stop();
        if (m_saving) {
            co_await qCoro(this, &DraftSaver::savingChanged);
            if (!self) {
                co_return false;
            }
            continue;
        }
        if ((!hasPendingChanges() && !m_followUpForced) || (m_ready && !m_ready())) {
            break;
        }
        const bool stored = co_await saveNow(m_followUpForced);
        if (!self) {
            co_return false;
        }
        if (!stored) {
            break;
        }
    }
    m_timer.stop();
    co_return !hasPendingChanges();
}
