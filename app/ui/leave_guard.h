#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// The way out of a page whose changes are saved in the background: asked to leave, the page
// first stores what is pending (`flush`, true when everything is stored), then its navigator pops
// it. A store that fails keeps the page open once (the page's notice says why); asked again, the
// page closes.
//
//   m_leave = new LeaveGuard(this, [this] { return m_state->flush(); });
//   connect(back, &QToolButton::clicked, m_leave, &LeaveGuard::request);
class LeaveGuard : public QObject {
    Q_OBJECT
public:
    using Flush = std::function<QCoro::Task<bool>()>;

    LeaveGuard(QWidget* page, Flush flush);

    void request();
    bool leaving() const { return m_leaving; }

private:
    QCoro::Task<> leave();

    QPointer<QWidget> m_page;
    Flush m_flush;
    bool m_leaving = false;
    int m_failedLeaves = 0;
};
