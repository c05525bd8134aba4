#pragma once

#include "services/api/api_service.h"
#include "services/auth_service.h"

#include <QCoroTask>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class ProgressRing;

namespace detail {
// A single-line filled field with its caption and, while it holds text, a clear button at its end.
// Enter never submits anything: the form's owner decides where the focus goes next.
class ClearableField : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Text, Email, Password };

    ClearableField(const QString& label, Kind kind, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QString text() const;
    void setText(const QString& text);
    QString label() const { return m_label; }
    // Whether the clear button is offered now (only while the field holds text).
    bool isClearButtonShown() const;
    // Empties the field, as the clear button does.
    void clear();

private:
    QString m_label;
    QLineEdit* m_edit;
    QAction* m_clear;
};
} // namespace detail

// The sign-in and account-creation page: one card with the two modes, the fields of each, one
// message box and the main button. It never navigates: the access gate follows the authentication
// state and replaces the page once somebody is signed in.
class LoginPage : public QWidget {
    Q_OBJECT
public:
    LoginPage(AuthService authService, std::function<void()> onContinueAsVisitor, bool showVisitorButton,
              QWidget* parent = nullptr);
    ~LoginPage() override;

    // How long a sign-in or an account creation may keep the page waiting (20 s). Tests shorten it.
    static int requestTimeLimitMs();
    static void setRequestTimeLimitMs(int ms);

    // What the page shows now (tests and the gate read these).
    bool isSignUp() const { return m_isSignUp; }
    bool isBusy() const { return m_busy; }
    // The message of the card's box, or nothing when the box is hidden.
    std::optional<QString> error() const { return m_error; }

    detail::ClearableField* firstNameField() const { return m_firstNameField; }
    detail::ClearableField* lastNameField() const { return m_lastNameField; }
    detail::ClearableField* emailField() const { return m_emailField; }
    detail::ClearableField* passwordField() const { return m_passwordField; }
    QPushButton* submitButton() const { return m_submitButton; }
    QPushButton* modeButton() const { return m_modeButton; }
    // Null when the visitor option is off.
    QPushButton* visitorButton() const { return m_visitorButton; }

Q_SIGNALS:
    // A submission ended (validation refused, request done or failed, time limit reached).
    void submitFinished();
    // The authentication service reported `uid` signed in after this page's submission.
    void signedIn(const QString& uid);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The main button's action. Completes when the request and the record update are done.
    QCoro::Task<> submit();
    void startSubmit();
    void toggleMode();
    void setBusy(bool busy);
    void setError(std::optional<QString> error);
    void applyMode();

    AuthService m_authService;
    ApiService m_api;
    std::function<void()> m_onContinueAsVisitor;
    bool m_showVisitorButton;
    bool m_busy = false;
    std::optional<QString> m_error;
    bool m_isSignUp = false;

    QPixmap m_background;
    QLabel* m_title;
    QLabel* m_subtitle;
    detail::ClearableField* m_firstNameField;
    detail::ClearableField* m_lastNameField;
    detail::ClearableField* m_emailField;
    detail::ClearableField* m_passwordField;
    QLabel* m_errorBox;
    QPushButton* m_submitButton;
    ProgressRing* m_submitRing;
    QPushButton* m_modeButton;
    QPushButton* m_visitorButton = nullptr;
};
