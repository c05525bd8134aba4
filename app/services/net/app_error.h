#pragma once

#include <QString>
#include <QtGlobal>
#include <exception>

class QLoggingCategory;

// Every failure of a backend operation is one of these. `message()` is what the failure says;
// `toString()` is its text form as screens receive it ("Exception: HTTP 500" for a REST failure).
class AppError : public std::exception {
public:
    explicit AppError(QString message);

    const char* what() const noexcept override { return m_utf8.constData(); }
    const QString& message() const { return m_message; }
    virtual QString toString() const { return m_message; }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A status other than 200 from a REST service: "HTTP 500", "HTTP 400: body", ...
class ApiException : public AppError {
public:
    using AppError::AppError;
    QString toString() const override { return QStringLiteral("Exception: ") + message(); }
};

// A deadline of our own that passed before the exchange completed.
class TimeoutError : public AppError {
public:
    explicit TimeoutError(int milliseconds);
    int milliseconds() const { return m_ms; }
    QString toString() const override;

private:
    int m_ms;
};

// Bytes that do not decode in their charset, or text that is not JSON.
class FormatError : public AppError {
public:
    using AppError::AppError;
    QString toString() const override { return QStringLiteral("FormatException: ") + message(); }
};

// No connection, name resolution, refused or reset connection.
class NetworkError : public AppError {
public:
    using AppError::AppError;
    QString toString() const override { return QStringLiteral("ClientException: ") + message(); }
};

// A key of the settings file that is missing, or the settings file never loaded.
class SettingsError : public AppError {
public:
    using AppError::AppError;
};

// An operation on one record called without the record's identifier.
class MissingIdentifierError : public AppError {
public:
    explicit MissingIdentifierError(const QString& what);
};

// An identifier that cannot travel as one path segment ("." or "..", which every HTTP stack folds
// into the neighbouring segments, or a text that the URL layer turns into such a segment).
class InvalidIdentifierError : public AppError {
public:
    explicit InvalidIdentifierError(const QString& identifier);
};

// The text form of any failure caught as std::exception_ptr or std::exception.
QString errorText(const std::exception& error);
QString errorText(std::exception_ptr error);
// The text form without a leading "Exception: ", as most notices show it.
QString errorTextWithoutPrefix(const std::exception& error);

// What may be logged of a failure: its kind and what it says, without an answer's body, the path
// or query of an address, a token or a key ("HTTP 500", "time-out after 20000 ms", "network
// failure: Connection refused", "plug-in error wrong-password").
QString failureSummary(std::exception_ptr error);
// Logs that `what` failed, with the failure's summary, in `category` (a warning unless `type` says
// otherwise). For the failures that no screen shows.
void logFailure(const QLoggingCategory& category, const char* what, std::exception_ptr error,
                QtMsgType type = QtWarningMsg);
