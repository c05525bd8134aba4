#pragma once

#include <QWidget>

// PLACEHOLDER of the access gate. The real gate (sign-in page or desktop frame, from the
// authentication state) replaces this class with the same name and files; until then it shows
// the club's name over the splash colours so that the road splash -> gate can be followed.
class AuthGate : public QWidget {
    Q_OBJECT
public:
    explicit AuthGate(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
