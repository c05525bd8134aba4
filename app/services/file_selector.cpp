#include "services/file_selector.h"

#include "core/channels/app_messenger.h"
#include "core/channels/method_channel.h"

FileSelector::TypeGroup FileSelector::imageTypes()
{
    return TypeGroup{QStringLiteral("Images"),
                     {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                      QStringLiteral("webp"), QStringLiteral("bmp")}};
}

QCoro::Task<std::optional<QString>> FileSelector::openFile(QList<TypeGroup> acceptedTypes,
                                                           QString initialDirectory) const
{
    BinaryMessenger* messenger = m_messenger != nullptr ? m_messenger : app_messenger::get();
    const MethodChannel channel(messenger, QString::fromLatin1(kChannel));
    channel_codec::Json args = channel_codec::Json::object();
    if (!acceptedTypes.isEmpty()) {
        channel_codec::Json groups = channel_codec::Json::array();
        for (const TypeGroup& group : acceptedTypes) {
            channel_codec::Json extensions = channel_codec::Json::array();
            for (const QString& extension : group.extensions) {
                extensions.push_back(extension.toStdString());
            }
            groups.push_back({{"label", group.label.toStdString()}, {"extensions", extensions}});
        }
        args["acceptedTypeGroups"] = groups;
    }
    if (!initialDirectory.isEmpty()) {
        args["initialDirectory"] = initialDirectory.toStdString();
    }
    const channel_codec::Json result = co_await channel.invoke("openFile", args);
    if (result.is_string() && !result.get<std::string>().empty()) {
        co_return QString::fromStdString(result.get<std::string>());
    }
    co_return std::nullopt;
}
