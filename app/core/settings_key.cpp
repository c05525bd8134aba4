/*
 * Escapes text byte by byte into key parts, and carries a stored value over from its older key the
 * first time it is asked for under the new one.
 */
#include "core/settings_key.h"

#include <QSettings>

namespace settings_key {

QString part(const QString& text)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    const QByteArray bytes = text.toUtf8();
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // A plain char may be signed: without the cast, 0xC3 could be negative and the shift below
        // would index outside hexDigits.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.') {
            out.append(QLatin1Char(c));
        } else {
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(hexDigits[byte >> 4]));
            out.append(QLatin1Char(hexDigits[byte & 0x0F]));
        }
    }
    return out;
}

QVariant readMovingOldKey(QSettings& settings, const QString& key, const QString& oldKey)
{
    QVariant value = settings.value(key);
    if (value.isValid() || oldKey == key || oldKey.contains(QLatin1Char('%'))) {
        return value;
    }
    value = settings.value(oldKey);
    if (value.isValid()) {
        // Stored under the new key before the old one is removed.
        settings.setValue(key, value);
        settings.remove(oldKey);
    }
    return value;
}

} // namespace settings_key
