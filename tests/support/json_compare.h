#pragma once

#include <QTest>
#include <nlohmann/json.hpp>

// JSON values compared with their text in the failure message (QCOMPARE cannot print them).
#define QCOMPARE_JSON(actual, expected)                                                                      \
    do {                                                                                                     \
        const nlohmann::ordered_json actualValue_ = (actual);                                                \
        const nlohmann::ordered_json expectedValue_ = (expected);                                            \
        QVERIFY2(actualValue_ == expectedValue_,                                                             \
                 (actualValue_.dump() + " != " + expectedValue_.dump()).c_str());                            \
    } while (false)
