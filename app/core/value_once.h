#pragma once

#include <QHash>

// For a value that depends on its key alone and repeats from row to row (a date text, an amount
// text, a category): worked out the first time its key comes, taken from `known` afterwards.
template <typename Key, typename Value, typename Make>
Value valueOnce(QHash<Key, Value>& known, const Key& key, Make make)
{
    auto it = known.constFind(key);
    if (it == known.constEnd()) {
        it = known.insert(key, make());
    }
    return *it;
}
