/*
 * Builds a queue per key out of SharedPending objects: take() puts its own at the tail, kept in
 * m_last, and waits for the one before it; release() resolves its own and so lets the next waiter
 * go on.
 */
#include "core/write_turns.h"

WriteTurns::Turn::Turn(WriteTurns* owner, QString key, std::shared_ptr<SharedPending> done)
    : m_owner(owner)
    , m_key(std::move(key))
    , m_done(std::move(done))
{}

WriteTurns::Turn& WriteTurns::Turn::operator=(Turn&& other) noexcept
{
    if (this != &other) {
        release();
        m_owner = std::exchange(other.m_owner, nullptr);
        m_key = std::move(other.m_key);
        m_done = std::move(other.m_done);
    }
    return *this;
}

void WriteTurns::Turn::release()
{
    if (!m_done) {
        return;
    }
    // Moving the pointer out empties m_done, so a second release() does nothing.
    const std::shared_ptr<SharedPending> done = std::move(m_done);
    if (m_owner != nullptr) {
        const auto it = m_owner->m_last.constFind(m_key);
        // A later take() may have replaced the tail; its entry must stay.
        if (it != m_owner->m_last.cend() && *it == done) {
            m_owner->m_last.erase(it); // nobody waits behind this turn
        }
    }
    m_owner = nullptr;
    done->resolve({});
}

QCoro::Task<WriteTurns::Turn> WriteTurns::take(QString key)
{
    const std::shared_ptr<SharedPending> previous = m_last.value(key);
    auto mine = std::make_shared<SharedPending>();
    // Registered before the wait, so a request arriving meanwhile queues behind this one.
    m_last.insert(key, mine);
    if (previous && !previous->isFinished()) {
        co_await previous->wait(previous);
    }
    co_return Turn(this, std::move(key), std::move(mine));
}
