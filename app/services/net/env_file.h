#pragma once

#include <QHash>
#include <QString>
#include <optional>

// The settings file (".env"): KEY=VALUE lines, loaded once at start-up. Values are read at every
// request and never copied elsewhere, so a test can change them between two calls.
class EnvFile {
public:
    // Loads `path`. A missing, unreadable or empty file throws SettingsError naming the file.
    static void load(const QString& path);
    // Parses settings text; replaces whatever was loaded before.
    static void loadFromText(const QString& text);
    static void setValues(const QHash<QString, QString>& values);
    static void setValue(const QString& key, const QString& value);
    static void removeValue(const QString& key);
    static void unload();
    static bool isInitialized();

    // The value of `key`, or nothing when the key is absent. Throws SettingsError when no file was
    // loaded.
    static std::optional<QString> find(const QString& key);
    // The value of `key`; throws SettingsError "<KEY> variable not found. ..." when it is absent.
    static QString get(const QString& key);
    // The value of `key`, or `fallback` when it is absent.
    static QString getOr(const QString& key, const QString& fallback);

    // The settings file to use: the file named by ZELK_ENV_FILE, else ".env" inside `dataDir`.
    static QString resolvePath(const QString& dataDir);

    static QHash<QString, QString> parse(const QString& text);
};
