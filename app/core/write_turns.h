#pragma once

#include "core/shared_pending.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <memory>

// Writes to one record run one at a time, in the order they asked: a write takes the record's
// turn, waits until every earlier turn of that record has ended, and holds its own until the
// returned object goes away (so the next write can be built from what this one left).
class WriteTurns {
public:
    class Turn {
    public:
        Turn() = default;
        Turn(Turn&& other) noexcept = default;
        Turn& operator=(Turn&& other) noexcept;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() { release(); }

    private:
        friend class WriteTurns;
        Turn(WriteTurns* owner, QString key, std::shared_ptr<SharedPending> done);
        void release();

        WriteTurns* m_owner = nullptr;
        QString m_key;
        std::shared_ptr<SharedPending> m_done;
    };

    // Waits for the turn of `key`; a turn whose owner failed ends like any other.
    QCoro::Task<Turn> take(QString key);
    // Whether a write of `key` runs or waits.
    bool isBusy(const QString& key) const { return m_last.contains(key); }

private:
    // The latest turn asked for each key, until it ends.
    QHash<QString, std::shared_ptr<SharedPending>> m_last;
};
