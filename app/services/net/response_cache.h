#pragma once

#include "core/shared_pending.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <any>
#include <exception>
#include <functional>
#include <memory>

// The process-wide cache of read results and the table of reads in flight, shared by every
// service instance. Entries live until a newer read of the key replaces them, an invalidation
// drops them, or (with an event loop running) their time is over: a stale entry is never served,
// so it is dropped then rather than kept for the rest of the session.
class ResponseCache {
public:
    static ResponseCache& instance();

    // Cached read: a fresh entry is served as is, a read in flight is shared, otherwise `loader`
    // runs. A result is stored only if its key was not invalidated while it was under way.
    template <typename T>
    QCoro::Task<T> getCached(QString key, std::function<QCoro::Task<T>()> loader, int ttlMs = 20000)
    {
        std::any value = co_await getCachedAny(std::move(key), wrap<T>(std::move(loader)), ttlMs);
        co_return std::any_cast<T>(std::move(value));
    }

    // Drops every cached entry, then every entry in flight, whose key starts with one of `prefixes`.
    // Reads in flight are not cancelled: their waiters still get their result.
    void invalidatePrefixes(const QStringList& prefixes);

    bool hasEntry(const QString& key) const { return m_entries.contains(key); }
    bool isInFlight(const QString& key) const { return m_inflight.contains(key); }
    // How many results are kept, and how many reads are in flight.
    qsizetype entryCount() const { return m_entries.size(); }
    qsizetype inFlightCount() const { return m_inflight.size(); }
    // Tests start each case from an empty cache.
    void clear();

private:
    struct Entry {
        std::any value;
        QDateTime expiresAt;
    };

    template <typename T>
    static std::function<QCoro::Task<std::any>()> wrap(std::function<QCoro::Task<T>()> loader)
    {
        return [loader = std::move(loader)]() { return toAny<T>(loader()); };
    }
    template <typename T>
    static QCoro::Task<std::any> toAny(QCoro::Task<T> task)
    {
        co_return std::any(co_await std::move(task));
    }

    QCoro::Task<std::any> getCachedAny(QString key, std::function<QCoro::Task<std::any>()> loader, int ttlMs);
    void dropWhenExpired(const QString& key, int ttlMs);

    QHash<QString, Entry> m_entries;
    QHash<QString, std::shared_ptr<SharedPending>> m_inflight;
    // Expiry timers check it: they may outlive a cache that is not the process-wide one.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
