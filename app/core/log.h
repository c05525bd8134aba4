#pragma once

#include <QLoggingCategory>

// Logging categories of the application. Failures that no screen shows are logged here, never
// with a secret, a token, a password or a request or response body.
Q_DECLARE_LOGGING_CATEGORY(lcApi)        // "zelk.api": club REST API
Q_DECLARE_LOGGING_CATEGORY(lcAuth)       // "zelk.auth": sign-in, sign-out, access gate
Q_DECLARE_LOGGING_CATEGORY(lcMatchData)  // "zelk.matchdata": match-data service
Q_DECLARE_LOGGING_CATEGORY(lcBranding)   // "zelk.branding": club branding and its kept copy
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)     // "zelk.update": update check
Q_DECLARE_LOGGING_CATEGORY(lcNotify)     // "zelk.notify": local notifications and their queue
Q_DECLARE_LOGGING_CATEGORY(lcUi)         // "zelk.ui": screens and their background loads
