/*
 * Keeps a list of pages, the last one on top, in step with a stacked layout that shows one at a
 * time. Pages enter through addPage, and showTop makes the last one current and announces it. An
 * entry made by pushForResult also carries an outcome shared with the waiting coroutine; each way
 * off the stack settles it from the event loop, with an empty value unless pop was given one.
 */
#include "ui/navigator.h"

#include "core/shared_pending.h"
#include "services/auth_service.h"

#include <QStackedLayout>
#include <QTimer>

namespace {
// Hands `result` to the waiter of a page from the event loop, once the page has left the stack.
void resolveLater(const std::shared_ptr<SharedPending>& pending, std::any result)
{
    if (!pending || pending->isFinished()) {
        return;
    }
    // The lambda holds the outcome that is also the timer's context, so the call still runs after
    // the navigator is gone. The second check covers an outcome settled in between.
    QTimer::singleShot(0, pending.get(), [pending, result = std::move(result)]() mutable {
        if (!pending->isFinished()) {
            pending->resolve(std::move(result));
        }
    });
}
} // namespace

Navigator::Navigator(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QStackedLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setStackingMode(QStackedLayout::StackOne);
}

Navigator::~Navigator()
{
    const QList<Entry> entries = std::exchange(m_pages, {});
    for (const Entry& entry : entries) {
        if (entry.page) {
            // The base destructor deletes the child pages after this body. Disconnected, they
            // cannot call pageDestroyed on a half-destroyed navigator.
            disconnect(entry.page, &QObject::destroyed, this, nullptr);
        }
        resolveLater(entry.pending, {});
    }
}

QPointer<Navigator>& Navigator::key()
{
    // The sign-out connection is made once, on the first call; a sign-out before that resets
    // nothing from here.
    static QPointer<Navigator> navigator;
    // A completed sign-out, from wherever it started, shows the sign-in route alone.
    static const QMetaObject::Connection onSignOut =
        QObject::connect(AuthService::notifier(), &AuthNotifier::signedOut, [] {
            if (navigator) {
                navigator->resetTo(QStringLiteral("/auth"));
            }
        });
    Q_UNUSED(onSignOut);
    return navigator;
}

Navigator* Navigator::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        // The widget itself is skipped, so a navigator nested in a page finds the outer one.
        if (auto* navigator = qobject_cast<Navigator*>(const_cast<QWidget*>(w));
            navigator != nullptr && w != widget) {
            return navigator;
        }
    }
    return nullptr;
}

void Navigator::setRoute(const QString& name, RouteFactory factory)
{
    // An empty factory withdraws the route, so a stored factory can be called without a check.
    if (factory) {
        m_routes.insert(name, std::move(factory));
    } else {
        m_routes.remove(name);
    }
}

bool Navigator::hasRoute(const QString& name) const
{
    return m_routes.contains(name);
}

void Navigator::push(QWidget* page)
{
    if (page == nullptr) {
        return;
    }
    addPage(page, nullptr);
    showTop();
}

QCoro::Task<std::any> Navigator::pushForResult(QWidget* page)
{
    if (page == nullptr) {
        co_return std::any();
    }
    auto pending = std::make_shared<SharedPending>();
    addPage(page, pending);
    showTop();
    co_return co_await pending->wait(pending);
}

bool Navigator::pushNamed(const QString& name)
{
    const auto it = m_routes.constFind(name);
    if (it == m_routes.cend()) {
        return false;
    }
    push((*it)());
    return true;
}

void Navigator::replace(QWidget* page)
{
    if (page == nullptr) {
        return;
    }
    if (!m_pages.isEmpty()) {
        // The new page is made current before the old one is taken out; otherwise QStackedLayout
        // would choose a remaining page itself in between.
        Entry top = m_pages.takeLast();
        addPage(page, nullptr);
        showTop();
        removeEntry(std::move(top), {});
    } else {
        push(page);
    }
}

bool Navigator::pop(std::any result)
{
    if (m_pages.size() <= 1) {
        return false;
    }
    Entry top = m_pages.takeLast();
    showTop();
    removeEntry(std::move(top), std::move(result));
    return true;
}

bool Navigator::resetTo(const QString& routeName)
{
    const auto it = m_routes.constFind(routeName);
    if (it == m_routes.cend()) {
        return false;
    }
    resetToPage((*it)());
    return true;
}

void Navigator::resetToPage(QWidget* page)
{
    // Swapped out before showTop, so listeners to currentPageChanged already see the new stack.
    QList<Entry> old = std::exchange(m_pages, {});
    if (page != nullptr) {
        addPage(page, nullptr);
    }
    showTop();
    // Top first, as a pop of every page would go.
    for (auto it = old.rbegin(); it != old.rend(); ++it) {
        removeEntry(std::move(*it), {});
    }
}

QWidget* Navigator::currentPage() const
{
    return m_pages.isEmpty() ? nullptr : m_pages.last().page.data();
}

QList<QWidget*> Navigator::pages() const
{
    QList<QWidget*> result;
    result.reserve(m_pages.size());
    for (const Entry& entry : m_pages) {
        result.append(entry.page.data());
    }
    return result;
}

void Navigator::addPage(QWidget* page, std::shared_ptr<SharedPending> pending)
{
    m_layout->addWidget(page);
    connect(page, &QObject::destroyed, this, &Navigator::pageDestroyed);
    m_pages.append(Entry{QPointer<QWidget>(page), std::move(pending)});
}

void Navigator::removeEntry(Entry entry, std::any result)
{
    if (QWidget* page = entry.page.data()) {
        // Disconnected first: the entry is already off the list, and the deferred deletion must
        // not reach pageDestroyed.
        disconnect(page, &QObject::destroyed, this, nullptr);
        m_layout->removeWidget(page);
        page->hide();
        page->deleteLater();
    }
    resolveLater(entry.pending, std::move(result));
}

void Navigator::pageDestroyed(QObject* page)
{
    // A page deleted by someone else leaves the stack without a result.
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        // A QPointer is already cleared when its object emits destroyed, so the emptied entry is
        // the one to drop.
        if (m_pages[i].page.isNull() || m_pages[i].page.data() == page) {
            const bool wasTop = i == m_pages.size() - 1;
            Entry entry = m_pages.takeAt(i);
            resolveLater(entry.pending, {});
            if (wasTop) {
                showTop();
            }
            return;
        }
    }
}

void Navigator::showTop()
{
    QWidget* top = currentPage();
    if (top != nullptr) {
        m_layout->setCurrentWidget(top);
        top->show();
    }
    Q_EMIT currentPageChanged(top);
}
