/*
 * Gives each declared logging category its single definition, under the name that logging filter
 * rules match.
 */
#include "core/log.h"

Q_LOGGING_CATEGORY(lcApi, "zelk.api")
Q_LOGGING_CATEGORY(lcAuth, "zelk.auth")
Q_LOGGING_CATEGORY(lcMatchData, "zelk.matchdata")
Q_LOGGING_CATEGORY(lcBranding, "zelk.branding")
Q_LOGGING_CATEGORY(lcUpdate, "zelk.update")
Q_LOGGING_CATEGORY(lcNotify, "zelk.notify")
Q_LOGGING_CATEGORY(lcUi, "zelk.ui")
