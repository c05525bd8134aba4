/*
 * Runs the slides editor as an awaited page and passes its result back to the opener, which may be
 * destroyed while the editor is open; guarded pointers are checked after the wait.
 */
#include "pages/desktop/slide_order_flow.h"

#include "pages/matchday/slide_home_page.h"
#include "ui/navigator.h"

#include <QPointer>
#include <any>

QCoro::Task<std::optional<QStringList>> editSlideOrder(QWidget* opener, QStringList order)
{
    QPointer<QWidget> self(opener);
    QPointer<Navigator> navigator = Navigator::of(opener);
    if (!navigator) {
        co_return std::nullopt;
    }
    const std::any result = co_await navigator->pushForResult(new SlideHomePage(std::move(order)));
    // The pointer form of any_cast yields null for an empty or differently typed result, where the
    // value form would throw.
    const auto* edited = std::any_cast<QStringList>(&result);
    if (!self || edited == nullptr || edited->isEmpty()) {
        co_return std::nullopt;
    }
    co_return *edited;
}

QCoro::Task<> editAndKeepSlideOrder(QWidget* opener, QStringList* order, const SlideOrderCallback* onChanged)
{
    QPointer<QWidget> self(opener);
    const std::optional<QStringList> edited = co_await editSlideOrder(opener, *order);
    if (!self || !edited) {
        co_return;
    }
    *order = *edited;
    // A copy: the screen may go while the new order is being saved.
    const SlideOrderCallback callback = *onChanged;
    // The stored order is already updated here, so it stays changed even if the callback throws.
    if (callback) {
        co_await callback(*edited);
    }
}
