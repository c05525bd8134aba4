/*
 * Turns failures into text for two audiences. The errorText functions give the full wording, using
 * the virtual toString of AppError types, while failureSummary gives a shortened form that
 * logFailure writes to the log. The overloads taking an exception pointer rethrow it to recover
 * its type, so the order of their handlers decides the result.
 */
#include "services/net/app_error.h"

#include "core/channels/channel_codec.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

// The second member reads m_message, not the parameter, which has been moved from by then. This
// relies on m_message being declared before m_utf8. The stored bytes back the pointer that what()
// returns, which stays valid as long as the object.
AppError::AppError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{}

TimeoutError::TimeoutError(int milliseconds)
    : AppError(QStringLiteral("Future not completed"))
    , m_ms(milliseconds)
{}

// Formats the limit as hours, minutes, seconds and microseconds: 83456 ms gives 83 seconds and
// 456000 microseconds, hence "0:01:23.456000". Hours are not padded.
QString TimeoutError::toString() const
{
    const int totalSeconds = m_ms / 1000;
    const int micros = (m_ms % 1000) * 1000;
    return QStringLiteral("TimeoutException after %1:%2:%3.%4: Future not completed")
        .arg(totalSeconds / 3600)
        .arg((totalSeconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(totalSeconds % 60, 2, 10, QLatin1Char('0'))
        .arg(micros, 6, 10, QLatin1Char('0'));
}

MissingIdentifierError::MissingIdentifierError(const QString& what)
    : AppError(QStringLiteral("Missing identifier: ") + what)
{}

InvalidIdentifierError::InvalidIdentifierError(const QString& identifier)
    : AppError(QStringLiteral("Invalid identifier: ") + identifier)
{}

QString errorText(const std::exception& error)
{
    // The cast reaches toString, which adds the prefix of the error's type; what() would return
    // the bare message.
    if (const auto* app = dynamic_cast<const AppError*>(&error)) {
        return app->toString();
    }
    return QString::fromUtf8(error.what());
}

QString errorText(std::exception_ptr error)
{
    // Rethrowing a null pointer is undefined, so no error gives an empty text.
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QString errorTextWithoutPrefix(const std::exception& error)
{
    QString text = errorText(error);
    static const QString prefix = QStringLiteral("Exception: ");
    // Only a leading "Exception: " goes; "FormatException: " does not start with it and stays.
    if (text.startsWith(prefix)) {
        text.remove(0, prefix.size());
    }
    return text;
}

namespace {

// `text` with every web address cut to its scheme and host: paths and queries may name files,
// people or signed links.
QString withoutAddressDetails(QString text)
{
    // The group captures the scheme and everything up to the first "/", "?", "#" or space; the
    // rest up to the next space is matched and dropped. A port therefore survives.
    static const QRegularExpression address(
        QStringLiteral("\\b([A-Za-z][A-Za-z0-9+.-]*://[^/\\s?#]*)[^\\s]*"));
    return text.replace(address, QStringLiteral("\\1"));
}

} // namespace

QString failureSummary(std::exception_ptr error)
{
    if (!error) {
        return QStringLiteral("no failure");
    }
    // Handlers run from derived to base: the specific AppError types must stand before AppError,
    // and std::exception after it, or their own wording would never be used.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        // "HTTP 500", never the body that follows it.
        static const QRegularExpression status(QStringLiteral("^HTTP \\d+"));
        const QRegularExpressionMatch match = status.match(e.message());
        return match.hasMatch() ? match.captured() : QStringLiteral("REST failure");
    } catch (const TimeoutError& e) {
        return QStringLiteral("time-out after %1 ms").arg(e.milliseconds());
    } catch (const FormatError&) {
        return QStringLiteral("unreadable answer"); // its message may quote the answer
    } catch (const NetworkError& e) {
        // A NetworkError can quote a whole address, as the one thrown by joinAddress does, so it
        // is cut down here.
        return QStringLiteral("network failure: ") + withoutAddressDetails(e.message());
    } catch (const AppError& e) {
        return withoutAddressDetails(e.message());
    } catch (const PluginError& e) {
        return QStringLiteral("plug-in error ") + QString::fromStdString(e.code());
    } catch (const nlohmann::json::exception& e) {
        return QStringLiteral("JSON error %1").arg(e.id); // its message may quote the text read
    } catch (const std::exception& e) {
        return withoutAddressDetails(QString::fromUtf8(e.what()));
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

void logFailure(const QLoggingCategory& category, const char* what, std::exception_ptr error, QtMsgType type)
{
    const QString summary = failureSummary(error);
    switch (type) {
    case QtDebugMsg:
        qCDebug(category, "%s failed: %s", what, qUtf8Printable(summary));
        break;
    case QtInfoMsg:
        qCInfo(category, "%s failed: %s", what, qUtf8Printable(summary));
        break;
    // Critical and fatal types land here too and are logged as warnings, so passing QtFatalMsg
    // does not end the program.
    default:
        qCWarning(category, "%s failed: %s", what, qUtf8Printable(summary));
        break;
    }
}
