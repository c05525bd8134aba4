#include "services/file_selector.h"

#include "core/channels/app_messenger.h"
#include "core/channels/method_channel.h"
#include "core/log.h"

#include <QFile>

namespace {

// Logs a failure that no screen shows. Kept out of the coroutines, whose frames must not hold the
// category's local state.
void fileSelectorLog(QtMsgType type, const char* text)
{
    if (type == QtWarningMsg) {
        qCWarning(lcUi, "%s", text);
    } else {
        qCInfo(lcUi, "%s", text);
    }
}
} // namespace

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
        groups.push_back({{"label", group.label.toStdString()}, {"extensions", extensions}});
    }
    channel_codec::Json args = channel_codec::Json::object();
    if (!groups.empty()) {
        args["acceptedTypeGroups"] = groups;
    }
    std::string method = "openFile";
    const channel_codec::Json result = co_await channel.invoke(std::move(method), std::move(args));
    if (!result.is_string()) {
        co_return std::nullopt;
    }
    const QString path = QString::fromStdString(result.get<std::string>());
    if (path.isEmpty()) {
        co_return std::nullopt;
    }
    co_return path;
}

QCoro::Task<std::optional<FileSelector::PickedFile>> FileSelector::pickFile(QList<TypeGroup> acceptedTypeGroups) const
{
    const std::optional<QString> path = co_await openFile(std::move(acceptedTypeGroups));
    if (!path) {
        co_return std::nullopt;
    }
    PickedFile picked;
    picked.path = *path;
    QFile file(*path);
    if (file.open(QIODevice::ReadOnly)) {
        picked.bytes = file.readAll();
    } else {
        fileSelectorLog(QtWarningMsg, "The chosen file could not be read");
    }
    co_return picked;
}

QList<FileSelector::TypeGroup> FileSelector::imageTypes()
{
    return {{QStringLiteral("Images"),
             {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
              QStringLiteral("bmp"), QStringLiteral("webp")}}};
}
