/*
 * Parses settings text of KEY=value lines and keeps the result in one process-wide table. load()
 * reads a file, parse() turns its text into a map and setValues() replaces the whole table, so a
 * load that throws leaves the earlier values in force. Lookups go through find(), which throws
 * until values have been loaded or set; get() also throws for a missing key, while getOr() returns
 * its fallback.
 */
#include "services/env_file.h"

#include "services/app_error.h"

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

QString unquote(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first) {
            // Inside quotes a " #" is kept as text. Escapes are replaced only between double
            // quotes; single quotes keep backslashes as written.
            QString inner = value.mid(1, value.size() - 2);
            if (first == u'"') {
                inner.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
                inner.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            }
            return inner;
        }
    }
    // An unquoted value ends at a comment that follows a blank.
    const qsizetype hash = value.indexOf(QStringLiteral(" #"));
    // "abc # note" gives "abc", while "a#b" stays whole because no blank precedes the sign.
    if (hash >= 0) {
        value = value.left(hash).trimmed();
    }
    return value;
}
} // namespace

QHash<QString, QString> EnvFile::parse(const QString& text)
{
    QHash<QString, QString> values;
    const auto lines = text.split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(QStringLiteral("export "))) {
            line = line.mid(7).trimmed();
        }
        const qsizetype eq = line.indexOf(u'=');
        // Covers both a line without "=" (-1) and one that starts with it (0, no key).
        if (eq <= 0) {
            continue;
        }
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty()) {
            continue;
        }
        // Only the first "=" separates, so "A=b=c" gives A the value "b=c". A repeated key keeps
        // its last value.
        values.insert(key, unquote(line.mid(eq + 1)));
    }
    return values;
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
    // A file holding only comments passes this check and loads as an empty table.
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

void EnvFile::setValue(const QString& key, const QString& value)
{
    state().values.insert(key, value);
    state().initialized = true;
}

void EnvFile::removeValue(const QString& key)
{
    // The table stays initialized even when its last key goes, so find() then returns nothing
    // instead of throwing.
    state().values.remove(key);
}

void EnvFile::unload()
{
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
    // A non-empty environment variable wins over the data directory and is returned as written.
    const QString fromEnvironment = qEnvironmentVariable("ZELK_ENV_FILE");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    return QDir(dataDir).filePath(QStringLiteral(".env"));
}
