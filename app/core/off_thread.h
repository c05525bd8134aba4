#pragma once

#include "core/write_turns.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace detail {
// What another thread hands back: the value, or what the work threw.
template <typename Result>
struct OffThreadOutcome {
    std::shared_ptr<Result> value;
    std::exception_ptr error;

    // On the caller's thread: the value, or what the work threw, thrown again.
    Result take()
    {
        if (error) {
            std::rethrow_exception(error);
        }
        return std::move(*value);
    }
};
} // namespace detail

// The threads the program's own background work runs on (reading answers, sorting and counting
// lists, decoding pictures, writing files). Qt's raster engine splits a large fill into slices on
// QThreadPool::globalInstance() and the painting thread waits for all of them: with the program's
// work on that pool too, a repaint waited behind whole reads of large answers.
// Drained when the application object goes, before the libraries tear their own state down.
QThreadPool& workPool();

// Runs `work` on workPool() and resumes the caller on its own thread with the result;
// an exception thrown by `work` is rethrown to the caller. For pure work on values only (reading a
// large body into records, converting lists): `work` must own everything it touches. Hand it
// over as a named object (`runOffThread(std::move(work))`): g++ 12 destroys twice a closure built
// inside a co_await expression as an argument of a coroutine.
template <typename Work, typename Result = std::invoke_result_t<Work&>>
QCoro::Task<Result> runOffThread(Work work)
{
    static_assert(!std::is_void_v<Result>, "the work hands back a value");
    using Outcome = detail::OffThreadOutcome<Result>;
    auto promise = std::make_shared<QPromise<Outcome>>();
    QFuture<Outcome> future = promise->future();
    promise->start();
    workPool().start([promise, work = std::move(work)]() mutable {
        Outcome outcome;
        try {
            outcome.value = std::make_shared<Result>(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        promise->addResult(std::move(outcome));
        promise->finish();
    });
    Outcome outcome = co_await future;
    co_return outcome.take();
}

// runOffThread in the turn of `key` among `turns` (which outlives the call): the works of one key
// run one after the other, in the order they were asked, as writes of one record to a file must.
template <typename Work, typename Result = std::invoke_result_t<Work&>>
QCoro::Task<Result> runOffThreadInTurn(WriteTurns& turns, QString key, Work work)
{
    const WriteTurns::Turn turn = co_await turns.take(std::move(key));
    co_return co_await runOffThread(std::move(work));
}
