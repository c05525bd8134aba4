#pragma once

#include "core/resident_pages.h"

#include <QList>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// Work over a long list of items (records read from a list's text, records converted to another
// form) split into slices done side by side on helper threads, then joined in order. `items` is
// any contiguous list (data() and size()); it is only read, so the slices share it.
namespace in_slices {

// From this many items on, a list is done in slices.
inline constexpr std::size_t kSlicedFrom = 2000;
inline constexpr unsigned kMaxSlices = 4;

// What `doSlice(first, last)` gives for each slice of `items`, in order: one slice for a short
// list, slices done side by side on helper threads for a long one. What a slice throws reaches the
// caller.
template <typename Items, typename DoSlice>
auto eachSlice(const Items& items, DoSlice doSlice)
{
    using Item = std::remove_cvref_t<decltype(*items.data())>;
    using Part = std::invoke_result_t<DoSlice&, const Item*, const Item*>;
    const auto count = static_cast<std::size_t>(items.size());
    const unsigned slices =
        count < kSlicedFrom ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, kMaxSlices);
    std::vector<Part> parts(slices);
    std::vector<std::exception_ptr> errors(slices);
    const std::size_t step = (count + slices - 1) / slices;
    const auto doOne = [&](unsigned slice) {
        const std::size_t from = std::min(count, slice * step);
        const std::size_t to = std::min(count, from + step);
        try {
            parts[slice] = doSlice(items.data() + from, items.data() + to);
        } catch (...) {
            errors[slice] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(slices - 1);
    for (unsigned slice = 1; slice < slices; ++slice) {
        helpers.emplace_back(doOne, slice);
    }
    doOne(0);
    for (auto& helper : helpers) {
        helper.join();
    }
    for (const auto& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    return parts;
}

// Gives `records` room for `count` records, the free part of its block made resident in one call:
// the block of thousands of records is fresh pages, and faulting them in one by one as the records
// are written costs far more on some machines than having the kernel fill them in a row.
template <typename Record>
void reserveResident(QList<Record>& records, qsizetype count)
{
    records.reserve(count);
    makeResident(records.constData() + records.size(),
                 static_cast<std::size_t>(records.capacity() - records.size()) * sizeof(Record));
}

// eachSlice(items, doSlice), and for a long list, a list of one default Record per item made
// meanwhile on a helper thread (empty for a short list, done in one slice). The list that joins
// the slices of a long list is new memory, slow to touch the first time: made beside, it is ready
// when they are, and joining them only moves their records in.
template <typename Record, typename Items, typename DoSlice>
auto eachSliceWithListBeside(const Items& items, DoSlice doSlice)
{
    QList<Record> records;
    if (static_cast<std::size_t>(items.size()) < kSlicedFrom) {
        return std::pair(eachSlice(items, doSlice), std::move(records));
    }
    std::jthread making([&records, count = static_cast<qsizetype>(items.size())] {
        reserveResident(records, count);
        records.resize(count);
    });
    auto parts = eachSlice(items, doSlice);
    making.join();
    return std::pair(std::move(parts), std::move(records));
}

// The records of `items` made by `doSlice(first, last)` (a QList<Record> per slice, at most one
// record per item), joined in order.
template <typename Record, typename Items, typename DoSlice>
QList<Record> joinedSlices(const Items& items, DoSlice doSlice)
{
    auto [parts, records] = eachSliceWithListBeside<Record>(items, doSlice);
    if (parts.size() == 1) {
        return std::move(parts[0]);
    }
    Record* next = records.data();
    for (auto& part : parts) {
        next = std::move(part.begin(), part.end(), next);
    }
    records.resize(next - records.data()); // the items that gave no record
    return std::move(records);             // a name bound to a pair's part is not moved by itself
}

} // namespace in_slices
