#include "services/net/response_cache.h"

#include "core/clock.h"
#include "core/heap_release.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QTimer>
#include <algorithm>
#include <limits>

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
        dropWhenExpired(key, ttlMs);
    }
    pending->resolve(value);
    // What the reader built on the way (the reply's text, its parse) is freed by now.
    heap_release::releaseFreedMemorySoon();
    co_return value;
}

void ResponseCache::dropWhenExpired(const QString& key, int ttlMs)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return;
    }
    // A stale entry is never served again: once its time is over it only holds memory (the whole
    // list of players of a large club, for one). A newer entry of the key keeps its own time.
    const int delayMs = std::clamp(ttlMs, 0, std::numeric_limits<int>::max() - 1) + 1;
    QTimer::singleShot(delayMs, Qt::PreciseTimer, application, [alive = std::weak_ptr<int>(m_alive), this, key] {
        if (alive.expired()) {
            return;
        }
        const auto it = m_entries.constFind(key);
        if (it == m_entries.cend()) {
            return;
        }
        const qint64 leftMs = Clock::now().msecsTo(it->expiresAt);
        if (leftMs > 0) {
            // Not over yet by the clock: a newer entry of the key, or a timer a little early.
            dropWhenExpired(key, static_cast<int>(std::min<qint64>(leftMs, std::numeric_limits<int>::max())));
            return;
        }
        m_entries.erase(it);
        heap_release::releaseFreedMemorySoon();
    });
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
    m_inflight.removeIf([&](const auto& item) { return matches(item.key()); });
}

void ResponseCache::clear()
{
    m_entries.clear();
    m_inflight.clear();
}
