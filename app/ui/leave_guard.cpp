/*
 * Saves a page's pending changes, then pops it from its navigator, one attempt at a time.
 */
#include "ui/leave_guard.h"

#include "core/detached_task.h"
#include "ui/navigator.h"

#include <QWidget>

LeaveGuard::LeaveGuard(QWidget* page, Flush flush)
    : QObject(page)
    , m_page(page)
    , m_flush(std::move(flush))
{
}

void LeaveGuard::request()
{
    if (!m_leaving) {
        detachTask(leave());
    }
}

QCoro::Task<> LeaveGuard::leave()
{
    QPointer<LeaveGuard> self(this);
    m_leaving = true;
    const bool stored = co_await m_flush();
    // The guard is the page's child and may be deleted during the flush, so no member is read
    // before `self` is checked.
    if (!self || !m_page) {
        co_return;
    }
    m_leaving = false;
    if (!stored && m_failedLeaves++ == 0) {
        co_return;
    }
    if (Navigator* navigator = Navigator::of(m_page); navigator && navigator->canPop() && navigator->currentPage() == m_page) {
        navigator->pop();
    }
}
