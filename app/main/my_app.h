#pragma once

#include <QSize>
#include <QWidget>

class Navigator;
class SnackBarHost;

// The root screen: the application-wide navigator (installed as Navigator::key()) starting on the
// splash, the snack-bar messenger over every page (SnackBarHost::key()), the one named route
// "/auth" (a fresh access gate), French locale and the theme generated from the seed teal.
class MyApp : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kAuthRoute = "/auth";
    static constexpr const char* kTitle = "ZELK";
    // The smallest window the desktop is laid out for: the sidebar at its full width beside a top
    // bar that keeps the title, the bell and the profile menu whole (the sections scroll or wrap
    // within it); the window cannot be made smaller.
    static constexpr QSize kMinimumSize{1024, 640};

    explicit MyApp(QWidget* parent = nullptr);
    ~MyApp() override;

    Navigator* navigator() const { return m_navigator; }
    SnackBarHost* messenger() const { return m_messenger; }

private:
    Navigator* m_navigator;
    SnackBarHost* m_messenger;
};
