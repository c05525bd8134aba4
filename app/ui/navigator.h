#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <any>
#include <functional>
#include <memory>

class QStackedLayout;
class SharedPending;

// The application's page stack. Only the top page is shown; the pages beneath keep their state
// until they are popped or removed. The navigator owns every page it holds: a page that leaves the
// stack is deleted (later, from the event loop, so the code that popped it may still run).
//
//   navigator->push(new PlayersPage);                       // show a page
//   std::any r = co_await navigator->pushForResult(page);   // ...and wait for its result
//   navigator->pop(QString("ok"));                          // close the top page with a result
//   navigator->resetTo("/auth");                            // drop everything, show the named route
//
// A page finds its navigator with Navigator::of(this); the application-wide one is Navigator::key().
class Navigator : public QWidget {
    Q_OBJECT
public:
    using RouteFactory = std::function<QWidget*()>;

    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    // The application-wide navigator (the root screen installs it; sign-outs navigate through it).
    // Null while no root screen is shown. Assign it to install a navigator.
    static QPointer<Navigator>& key();
    // The navigator holding `widget` (a page or any widget inside one), or null.
    static Navigator* of(const QWidget* widget);

    // Declares the named route `name`; `factory` builds a fresh page each time the route is used.
    void setRoute(const QString& name, RouteFactory factory);
    bool hasRoute(const QString& name) const;

    // Shows `page` on top of the stack. Null pages are ignored.
    void push(QWidget* page);
    // Shows `page` and yields the result it was popped with; an empty std::any when the page leaves
    // the stack without a result (removed by replace/resetTo, deleted, navigator destroyed). The
    // result arrives from the event loop, after the page has left the stack.
    QCoro::Task<std::any> pushForResult(QWidget* page);
    // Builds the named route and pushes it; false when no such route is declared.
    bool pushNamed(const QString& name);
    // Puts `page` in place of the top page (which is removed without a result). On an empty stack
    // this is a push.
    void replace(QWidget* page);
    // Removes the top page and hands `result` to whoever waits on it. The last page is never
    // popped: returns false then (and when the stack is empty).
    bool pop(std::any result = {});
    // Removes every page (none of them gets a result) and shows a fresh page of the named route.
    // False, with the stack left as it was, when the route is not declared.
    bool resetTo(const QString& routeName);
    // Removes every page and shows `page` as the only one.
    void resetToPage(QWidget* page);

    QWidget* currentPage() const;
    int depth() const { return static_cast<int>(m_pages.size()); }
    bool canPop() const { return m_pages.size() > 1; }
    QList<QWidget*> pages() const;

Q_SIGNALS:
    // The page now shown (null when the stack became empty).
    void currentPageChanged(QWidget* page);

private:
    struct Entry {
        QPointer<QWidget> page;
        std::shared_ptr<SharedPending> pending;
    };

    void addPage(QWidget* page, std::shared_ptr<SharedPending> pending);
    void removeEntry(Entry entry, std::any result);
    void pageDestroyed(QObject* page);
    void showTop();

    QStackedLayout* m_layout;
    QList<Entry> m_pages;
    QHash<QString, RouteFactory> m_routes;
};
