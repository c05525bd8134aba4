#pragma once

#include <QCoroTask>
#include <QObject>
#include <any>
#include <exception>
#include <memory>

// A result that several waiters share: the first caller starts the work, everyone who asks while
// it runs waits for the same outcome (value or error).
class SharedPending : public QObject {
    Q_OBJECT
public:
    bool isFinished() const { return m_finished; }
    void resolve(std::any value);
    void reject(std::exception_ptr error);
    // Waits for the outcome; rethrows the shared error.
    QCoro::Task<std::any> wait(std::shared_ptr<SharedPending> self);

Q_SIGNALS:
    void finished();

private:
    bool m_finished = false;
    std::any m_value;
    std::exception_ptr m_error;
};
