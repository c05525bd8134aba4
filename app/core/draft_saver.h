#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <exception>
#include <functional>

// The automatic saving of one draft that the user keeps editing: each change restarts a short
// delay after which the draft is sent as it stands. Saves run one at a time; a change made while a
// save runs is sent by a follow-up save once that one has ended; a failed save is reported and its
// change stays pending until a later save stores it.
//
//   DraftSaver saver([this] { return m_api.saveThing(m_thing); }, this);
//   void edit() { ...; saver.markChanged(); }
//   QCoro::Task<> leave() { co_await saver.flush(); close(); }
class DraftSaver : public QObject {
    Q_OBJECT
public:
    // Sends the draft as it stands when called; fails by throwing.
    using Send = std::function<QCoro::Task<>()>;

    static constexpr int kChangeDelayMs = 700;
    static constexpr int kFollowUpDelayMs = 250;

    explicit DraftSaver(Send send, QObject* parent = nullptr);

    // The wait after the last change, and the wait after a save before its follow-up.
    void setDelays(int changeDelayMs, int followUpDelayMs);
    // Whether there is anything a save could be sent for; while false, saves send nothing.
    void setReady(std::function<bool()> ready) { m_ready = std::move(ready); }

    // One more change: the save waits the change delay again.
    void markChanged();
    // The draft as it stands counts as stored (it was just read).
    void markStored() { m_savedRevision = m_revision; }
    // Cancels the scheduled save.
    void cancelScheduled() { m_timer.stop(); }

    bool saving() const { return m_saving; }
    bool scheduled() const { return m_timer.isActive(); }
    bool hasPendingChanges() const { return m_revision != m_savedRevision; }
    quint64 revision() const { return m_revision; }

    // Sends the draft now, unless a save runs (that one is then followed by another). True when this
    // send stored the draft. `evenWithoutChange` sends (or follows up) even when everything is stored,
    // for a send that means more than its draft (a publication).
    QCoro::Task<bool> saveNow(bool evenWithoutChange = false);
    // Cancels the delay, waits for a save under way and sends what is still pending. True when
    // everything is stored.
    QCoro::Task<bool> flush();

Q_SIGNALS:
    // A save started or ended.
    void savingChanged(bool saving);
    // A save failed (the change stays pending).
    void failed(std::exception_ptr failure);

private:
    QCoro::Task<> scheduledSave();

    Send m_send;
    std::function<bool()> m_ready;
    QTimer m_timer;
    int m_changeDelayMs = kChangeDelayMs;
    int m_followUpDelayMs = kFollowUpDelayMs;
    bool m_saving = false;
    // A save was asked for while another ran (even without a change, for the forced one).
    bool m_followUpAsked = false;
    bool m_followUpForced = false;
    quint64 m_revision = 0;
    quint64 m_savedRevision = 0;
};
