#pragma once

// What every fuzz target shares: the input as bytes and as text, and the one entry point that
// libFuzzer calls (or the replay program, over the files of a corpus, when not built with clang).

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The readers log what they pass over; a run of millions of inputs keeps quiet.
inline const bool kQuietFuzzLogs = [] {
    QLoggingCategory::setFilterRules(QStringLiteral("zelk.*=false"));
    return true;
}();
