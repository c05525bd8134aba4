#pragma once

#include "services/auth_service.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// PLACEHOLDER of the administration desktop frame, until the frame itself (sidebar, top bar,
// sections) replaces this class with the same name, files and constructor. It shows the signed-in
// user's name and a working "Se deconnecter", so that the road sign-in -> desktop -> sign-out can
// be followed.
class AdminDesktopPage : public QWidget {
    Q_OBJECT
public:
    // Receives the new visible order of the home slides; completes when it has been kept.
    using SlideOrderCallback = std::function<QCoro::Task<void>(QStringList slideOrder)>;

    explicit AdminDesktopPage(QStringList slideOrder = {}, SlideOrderCallback onSlideOrderChanged = {},
                              QWidget* parent = nullptr);
    ~AdminDesktopPage() override;

    const QStringList& slideOrder() const { return m_slideOrder; }
    bool hasSlideOrderCallback() const { return static_cast<bool>(m_onSlideOrderChanged); }

    // The name shown for the signed-in user.
    QString userName() const;
    QPushButton* signOutButton() const { return m_signOutButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> signOut();

    AuthService m_authService;
    QStringList m_slideOrder;
    SlideOrderCallback m_onSlideOrderChanged;
    QLabel* m_name;
    QPushButton* m_signOutButton;
    bool m_signingOut = false;
};
