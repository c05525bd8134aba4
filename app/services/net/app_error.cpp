#include "services/net/app_error.h"

AppError::AppError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{}

TimeoutError::TimeoutError(int milliseconds)
    : AppError(QStringLiteral("Future not completed"))
    , m_ms(milliseconds)
{}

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
    if (const auto* app = dynamic_cast<const AppError*>(&error)) {
        return app->toString();
    }
    return QString::fromUtf8(error.what());
}

QString errorText(std::exception_ptr error)
{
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
    if (text.startsWith(prefix)) {
        text.remove(0, prefix.size());
    }
    return text;
}
