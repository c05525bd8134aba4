#pragma once

#include <QString>
#include <QVariant>

class QSettings;

// Preference keys built from outside text (a uid, an e-mail, a conversation key). Every variable
// part of such a key goes through part(), so that a "/" or "\" cannot open a group, a "_" cannot
// move the boundary between two parts, and letter case cannot make two records one: some stores
// (the Windows registry, the INI files of Windows) compare keys without regard to case.
//
//   const QString key = QStringLiteral("support_seen_") + settings_key::part(adminUid) + u'_' +
//                       settings_key::part(memberUid);
namespace settings_key {

// The text as a key part: the lower-case letters a to z, the digits, "-" and "." stay as they
// are; every other character becomes "%" followed by the two lower-case hexadecimal digits of each
// of its UTF-8 bytes ("A" gives "%41", "/" gives "%2f", "%" gives "%25"). The result holds only
// lower-case ASCII, no "/", "\" or "_", and two different texts never give the same part: "Ab"
// and "ab" stay apart ("%41b" and "ab") on every store. The empty text gives the empty part.
QString part(const QString& text);

// The value stored under `key`. When `key` holds nothing, the value that the same record had
// under `oldKey` (its key from before the parts were encoded) is read once: it is stored under
// `key` and `oldKey` is removed. An invalid QVariant when neither holds a value. An old key that
// holds a "%" is never read, since it might be another record's encoded key.
QVariant readMovingOldKey(QSettings& settings, const QString& key, const QString& oldKey);

} // namespace settings_key
