/*
 * Asks the host for a file over a method channel and, on request, loads its content.
 * pickFileWithBytes awaits openFile and hands the path to readChosenFile only when one came back,
 * so a cancelled dialog never touches the disk. The two steps fail differently: a channel failure
 * leaves as an exception, while a read failure is only logged and yields empty bytes beside the
 * path.
 */
#include "services/file_selector.h"

#include "core/channels/app_messenger.h"
#include "core/channels/method_channel.h"
#include "core/log.h"

#include <QFile>

FileSelector::TypeGroup FileSelector::imageTypes()
{
    return {QStringLiteral("Images"),
            {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
             QStringLiteral("webp"), QStringLiteral("bmp")}};
}

QCoro::Task<std::optional<QString>> FileSelector::openFile(QList<TypeGroup> acceptedTypeGroups) const
{
    BinaryMessenger* messenger = m_messenger != nullptr ? m_messenger : app_messenger::get();
    const MethodChannel channel(messenger, QString::fromLatin1(kChannel));
    channel_codec::Json groups = channel_codec::Json::array();
    for (const TypeGroup& group : acceptedTypeGroups) {
        channel_codec::Json extensions = channel_codec::Json::array();
        for (const QString& extension : group.extensions) {
            extensions.push_back(extension.toStdString());
        }
        groups.push_back({{"label", group.label.toStdString()}, {"extensions", std::move(extensions)}});
    }
    channel_codec::Json args = channel_codec::Json::object();
    // With no groups the key is left out altogether, rather than sent as an empty list.
    if (!groups.empty()) {
        args["acceptedTypeGroups"] = std::move(groups);
    }
    const channel_codec::Json result = co_await channel.invoke("openFile", std::move(args));
    // An answer that is not a string, null included, counts as a cancelled dialog.
    if (!result.is_string()) {
        co_return std::nullopt;
    }
    co_return QString::fromStdString(result.get<std::string>());
}

namespace {

// The bytes of a chosen file; nothing when it cannot be read or is too large to keep in memory.
QByteArray readChosenFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUi) << "Chosen file could not be opened:" << file.errorString();
        return {};
    }
    // The size is checked before readAll, so an oversized file is not loaded; one of exactly
    // kMaxBytes still passes.
    if (file.size() > FileSelector::kMaxBytes) {
        qCWarning(lcUi) << "Chosen file is too large to be read:" << file.size() << "bytes";
        return {};
    }
    return file.readAll();
}

} // namespace

QCoro::Task<std::optional<FileSelector::PickedFile>>
FileSelector::pickFileWithBytes(QList<TypeGroup> acceptedTypeGroups) const
{
    const std::optional<QString> path = co_await openFile(std::move(acceptedTypeGroups));
    if (!path) {
        co_return std::nullopt;
    }
    co_return PickedFile{*path, readChosenFile(*path)};
}
