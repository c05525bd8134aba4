/*
 * Serves reads by key so that concurrent callers share one load. A call returns a fresh entry,
 * else waits on the read registered for the key, else registers its own and runs the loader. The
 * outcome, a value or an exception, reaches the waiters through the shared pending object.
 */
#include "services/response_cache.h"

#include "services/clock.h"

#include <QCoroSignal>

void SharedPending::resolve(std::any value)
{
    m_value = std::move(value);
    m_finished = true;
    Q_EMIT finished();
}

void SharedPending::reject(std::exception_ptr error)
{
    m_error = std::move(error);
    m_finished = true;
    Q_EMIT finished();
}

// Taking the pointer by value keeps the object alive while the coroutine is suspended, even after
// the table drops it.
QCoro::Task<std::any> SharedPending::wait(std::shared_ptr<SharedPending> self)
{
    // A signal already emitted is not repeated, so waiting for it now would never end.
    if (!self->m_finished) {
        co_await qCoro(self.get(), &SharedPending::finished);
    }
    if (self->m_error) {
        std::rethrow_exception(self->m_error);
    }
    co_return self->m_value;
}

ResponseCache& ResponseCache::instance()
{
    static ResponseCache cache;
    return cache;
}

QCoro::Task<std::any> ResponseCache::getCachedAny(QString key, std::function<QCoro::Task<std::any>()> loader,
                                                  int ttlMs)
{
    if (const auto it = m_entries.constFind(key); it != m_entries.cend() && it->expiresAt > Clock::now()) {
        co_return it->value;
    }
    if (const auto it = m_inflight.constFind(key); it != m_inflight.cend()) {
        std::shared_ptr<SharedPending> pending = *it;
        co_return co_await pending->wait(pending);
    }

    auto pending = std::make_shared<SharedPending>();
    // Registered before the loader starts, so a second call for the key during the load joins this
    // one.
    m_inflight.insert(key, pending);
    std::any value;
    std::exception_ptr error;
    try {
        value = co_await loader();
    } catch (...) {
        error = std::current_exception();
    }

    // Only the request still registered under the key may store or unregister: an invalidation
    // that ran meanwhile (or a newer request that took the key) wins.
    const auto it = m_inflight.find(key);
    // Example: read A starts, the key is invalidated, read B registers; A then finds B's object,
    // leaves it registered and stores nothing.
    const bool stillCurrent = it != m_inflight.end() && *it == pending;
    if (stillCurrent) {
        m_inflight.erase(it);
    }
    if (error) {
        pending->reject(error);
        std::rethrow_exception(error);
    }
    if (stillCurrent) {
        m_entries.insert(key, Entry{value, Clock::now().addMSecs(ttlMs)});
    }
    pending->resolve(value);
    co_return value;
}

void ResponseCache::invalidatePrefixes(const QStringList& prefixes)
{
    const auto matches = [&prefixes](const QString& key) {
        for (const auto& prefix : prefixes) {
            if (key.startsWith(prefix)) {
                return true;
            }
        }
        return false;
    };
    m_entries.removeIf([&](const auto& item) { return matches(item.key()); });
    // Removing the pending object also keeps the result of that load from being stored later.
    m_inflight.removeIf([&](const auto& item) { return matches(item.key()); });
}

void ResponseCache::clear()
{
    m_entries.clear();
    m_inflight.clear();
}
