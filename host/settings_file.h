#pragma once

#include <QFile>
#include <QHash>
#include <QString>
#include <optional>

// The settings file as the host's plug-ins read it: KEY=VALUE lines, "#" comments, an optional
// "export " prefix, values optionally quoted; the same rules as the module's reader.
namespace settings_file {
inline QHash<QString, QString> parse(const QString& text)
{
    QHash<QString, QString> values;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(QStringLiteral("export "))) {
            line = line.mid(7).trimmed();
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) {
            continue;
        }
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front()) {
            const bool doubleQuoted = value.front() == u'"';
            value = value.mid(1, value.size() - 2);
            if (doubleQuoted) {
                value.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
                value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            }
        } else if (const qsizetype hash = value.indexOf(QStringLiteral(" #")); hash >= 0) {
            value = value.left(hash).trimmed();
        }
        if (!key.isEmpty()) {
            values.insert(key, value);
        }
    }
    return values;
}

// The values of the file at `path`; nothing when it cannot be read.
inline std::optional<QHash<QString, QString>> read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return parse(QString::fromUtf8(file.readAll()));
}
} // namespace settings_file
