/*
 * Holds the settings in one process-wide map with a flag telling whether anything has been set.
 * Loading runs from the file through parse to setValues, which replaces the whole map; get and
 * getOr both read through find, which refuses to answer until the flag is set. Loading therefore
 * has to come before the first lookup.
 */
#include "services/net/env_file.h"

#include "core/settings_text.h"
#include "services/net/app_error.h"

#include <QDir>
#include <QFile>

namespace {
struct EnvState {
    bool initialized = false;
    QHash<QString, QString> values;
};

EnvState& state()
{
    static EnvState s;
    return s;
}

} // namespace

QHash<QString, QString> EnvFile::parse(const QString& text)
{
    return settings_text::parse(text);
}

void EnvFile::load(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        throw SettingsError(QStringLiteral("Settings file not found: ") + QDir::toNativeSeparators(path));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw SettingsError(QStringLiteral("Settings file cannot be read: ") +
                            QDir::toNativeSeparators(path));
    }
    const QString text = QString::fromUtf8(file.readAll());
    // Text of white space alone counts as empty. The checks all come before the replacement, so a
    // failed load leaves the earlier values in place.
    if (text.trimmed().isEmpty()) {
        throw SettingsError(QStringLiteral("Settings file is empty: ") + QDir::toNativeSeparators(path));
    }
    loadFromText(text);
}

void EnvFile::loadFromText(const QString& text)
{
    setValues(parse(text));
}

void EnvFile::setValues(const QHash<QString, QString>& values)
{
    state().values = values;
    state().initialized = true;
}

// Also marks the settings as initialized, so a single value can be used without a file; looking up
// another key then reports that key as missing.
void EnvFile::setValue(const QString& key, const QString& value)
{
    state().values.insert(key, value);
    state().initialized = true;
}

void EnvFile::removeValue(const QString& key)
{
    state().values.remove(key);
}

void EnvFile::unload()
{
    // Clears the flag together with the values, so later lookups throw instead of finding nothing.
    state() = EnvState{};
}

bool EnvFile::isInitialized()
{
    return state().initialized;
}

std::optional<QString> EnvFile::find(const QString& key)
{
    if (!state().initialized) {
        throw SettingsError(QStringLiteral("NotInitializedError"));
    }
    const auto it = state().values.constFind(key);
    // Absent and empty differ: a key stored with an empty value returns an empty string, so get
    // does not throw and getOr does not use its fallback.
    if (it == state().values.cend()) {
        return std::nullopt;
    }
    return *it;
}

QString EnvFile::get(const QString& key)
{
    if (auto value = find(key)) {
        return *value;
    }
    throw SettingsError(
        key + QStringLiteral(" variable not found. A non-null fallback is required for missing entries"));
}

QString EnvFile::getOr(const QString& key, const QString& fallback)
{
    return find(key).value_or(fallback);
}

QString EnvFile::resolvePath(const QString& dataDir)
{
    const QString fromEnvironment = qEnvironmentVariable("ZELK_ENV_FILE");
    // An empty variable counts as unset. A path given this way is returned unchanged and is not
    // resolved against the data directory.
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    return QDir(dataDir).filePath(QStringLiteral(".env"));
}
