#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// The preferences of a test program: kept in `dir` (a folder of its own) under the organisation
// "zelk-tests" and the program's name, the standard paths in their test mode. False when `dir`
// could not be made.
inline bool useTestSettings(const QTemporaryDir& dir)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("zelk-tests"));
    if (!dir.isValid()) {
        return false;
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    return true;
}

// Forgets every preference the previous test case left.
inline void clearTestSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}
