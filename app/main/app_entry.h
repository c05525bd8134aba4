#pragma once

#include "engine/engine_context.h"

#include <QtGlobal>

class QWidget;

// The module's one exported entry (see engine_context.h): attaches the engine, makes the root
// view, starts the application (app::main) and gives the view back; null with
// `context->failure` set when start-up stops before the view can be given (settings file
// missing or empty, for one).
extern "C" Q_DECL_EXPORT QWidget* zelk_app_entry(EngineContext* context);
