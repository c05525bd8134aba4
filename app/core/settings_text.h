#pragma once

#include <QFile>
#include <QHash>
#include <QString>
#include <optional>

// The settings file's text form, read the same way by the module, the host and its plug-ins:
// KEY=VALUE lines, "#" comments, an optional "export " prefix, values optionally quoted (double
// quotes understand \n and \"), an unquoted value ending at a comment that follows a blank.
namespace settings_text {
inline QString unquote(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first) {
            QString inner = value.mid(1, value.size() - 2);
            if (first == u'"') {
                inner.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
                inner.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            }
            return inner;
        }
    }
    const qsizetype hash = value.indexOf(QStringLiteral(" #"));
    if (hash >= 0) {
        value = value.left(hash).trimmed();
    }
    return value;
}

inline QHash<QString, QString> parse(const QString& text)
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
        if (eq <= 0) {
            continue;
        }
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty()) {
            continue;
        }
        values.insert(key, unquote(line.mid(eq + 1)));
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
} // namespace settings_text
