/*
 * Answers calls on one message channel by opening a file or folder dialog and replying with the
 * chosen paths. The handler turns away messages that do not parse or name another method, and
 * gives the rest to openDialog, which returns while the dialog is still open. The reply goes out
 * later, from the dialog's finished signal.
 */
#include "file_selector_plugin.h"

#include "plugin_call.h"

#include <QFileDialog>
#include <QPointer>

namespace {
const char* const kChannel = "zelk/file_selector";

void openDialog(QWidget* window, const PluginCall& call, BinaryMessenger::Reply reply)
{
    const bool directory = call.method == "getDirectoryPath";
    const bool multiple = call.method == "openFiles";
    auto* dialog = new QFileDialog(window);
    // No pointer to the dialog is kept once it is open, so it has to free itself.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(window != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(directory ? QFileDialog::Directory
                                  : (multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
    if (directory) {
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
    }
    const std::string initial = call.text("initialDirectory");
    if (!initial.empty()) {
        dialog->setDirectory(QString::fromStdString(initial));
    }
    const std::string confirm = call.text("confirmButtonText");
    if (!confirm.empty()) {
        dialog->setLabelText(QFileDialog::Accept, QString::fromStdString(confirm));
    }
    if (!directory) {
        const auto groups = call.args.find("acceptedTypeGroups");
        const QStringList filters =
            groups != call.args.end() ? detail::fileDialogFilters(*groups) : QStringList();
        if (!filters.isEmpty()) {
            dialog->setNameFilters(filters);
        }
    }

    // A cancelled dialog still replies, so the caller is not left waiting: an empty array for
    // openFiles, a default-constructed Json for the other two methods.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, multiple, reply](int result) {
        const QStringList files = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
        channel_codec::Json answer;
        if (multiple) {
            answer = channel_codec::Json::array();
            for (const QString& file : files) {
                answer.push_back(file.toStdString());
            }
        } else if (!files.isEmpty()) {
            answer = files.first().toStdString();
        }
        reply(channel_codec::success(answer));
    });
    dialog->open();
}
} // namespace

namespace detail {
// Builds one name filter per usable group: label "Images (web)" with extensions ".png" and "jpg"
// gives "Images web (*.png *.jpg)". Entries of the wrong type are passed over, not reported.
QStringList fileDialogFilters(const channel_codec::Json& groups)
{
    QStringList filters;
    if (!groups.is_array()) {
        return filters;
    }
    for (const auto& group : groups) {
        if (!group.is_object()) {
            continue;
        }
        QStringList patterns;
        const auto extensions = group.find("extensions");
        if (extensions != group.end() && extensions->is_array()) {
            for (const auto& extension : *extensions) {
                if (!extension.is_string()) {
                    continue;
                }
                QString text = QString::fromStdString(extension.get<std::string>()).trimmed();
                // Leading dots go because the pattern brings its own; inner ones stay, so
                // ".tar.gz" becomes "*.tar.gz".
                while (text.startsWith(u'.')) {
                    text.remove(0, 1);
                }
                // A pattern is a plain suffix: nothing that would widen or break the filter.
                if (!text.isEmpty() && !text.contains(u'*') && !text.contains(u' ') && !text.contains(u'(') &&
                    !text.contains(u')') && !text.contains(u';')) {
                    patterns.append(QStringLiteral("*.") + text);
                }
            }
        }
        QString label = group.contains("label") && group["label"].is_string()
                            ? QString::fromStdString(group["label"].get<std::string>()).trimmed()
                            : QString();
        // The dialog reads the patterns from between parentheses, so the label may not bring its
        // own.
        label.remove(u'(').remove(u')');
        // A group without a usable extension is dropped. When none is left the list is empty, and
        // openDialog then sets no filter.
        if (patterns.isEmpty()) {
            continue;
        }
        filters.append((label.isEmpty() ? QStringLiteral("Fichiers") : label) + QStringLiteral(" (") +
                       patterns.join(u' ') + u')');
    }
    return filters;
}
} // namespace detail

void registerFileSelectorPlugin(const PluginRegistrar& registrar)
{
    BinaryMessenger* messenger = registrar.messenger();
    if (messenger == nullptr) {
        return;
    }
    // Becomes null if the window is destroyed before a call arrives; the dialog then opens without
    // a parent and blocks the whole application instead of one window.
    QPointer<QWidget> window = registrar.window();
    messenger->setMessageHandler(QString::fromLatin1(kChannel), [window](const QByteArray& message,
                                                                         BinaryMessenger::Reply reply) {
        const std::optional<PluginCall> call = PluginCall::parse(message);
        if (!call) {
            replyNotACall(reply);
            return;
        }
        if (call->method != "openFile" && call->method != "openFiles" && call->method != "getDirectoryPath") {
            replyUnknownMethod(reply, call->method);
            return;
        }
        openDialog(window.data(), *call, std::move(reply));
    });
}
