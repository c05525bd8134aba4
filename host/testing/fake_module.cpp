// A stand-in application module for the host's tests, built twice:
//   ZELK_FAKE_NO_VIEW defined: the entry gives no view (and no message);
//   otherwise: the entry writes its arguments (one per line, hex-encoded UTF-8) and its data
//   folder to the file named by ZELK_FAKE_MODULE_OUT, gives a view, and closes the window once
//   the view is shown.

#include "engine/engine_context.h"

#include <QFile>
#include <QTimer>
#include <QWidget>

extern "C" Q_DECL_EXPORT QWidget* zelk_app_entry(EngineContext* context)
{
#ifdef ZELK_FAKE_NO_VIEW
    Q_UNUSED(context);
    return nullptr;
#else
    QFile out(qEnvironmentVariable("ZELK_FAKE_MODULE_OUT"));
    if (out.open(QIODevice::WriteOnly)) {
        out.write("data " + context->dataDirectory.toUtf8() + "\n");
        out.write("messenger " + QByteArray(context->messenger != nullptr ? "yes" : "no") + "\n");
        for (const std::string& argument : context->entryArguments) {
            out.write("arg " + QByteArray::fromStdString(argument).toHex() + "\n");
        }
        out.close();
    }
    auto* view = new QWidget;
    QTimer::singleShot(200, view, [view]() {
        if (QWidget* window = view->window(); window != view) {
            window->close();
        }
    });
    return view;
#endif
}
