#pragma once

#include "ui/theme.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// A shown, active window that looks like a page of the desktop, for dialogs to open over.
struct DialogHost {
    QWidget window;

    explicit DialogHost(QSize size = QSize(1280, 720))
    {
        window.resize(size);
        // The application's style sheet, as MyApp sets it on its root, then the page's grey under
        // everything no rule of it paints.
        window.setStyleSheet(theme::styleSheet() + QStringLiteral("* { background: #EEF1F5; }"));
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel(QStringLiteral("Effectif du club"), &window);
        label->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: 700; color: #1F2430;"));
        layout->addWidget(label, 0, Qt::AlignTop | Qt::AlignLeft);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        (void)QTest::qWaitForWindowActive(&window);
    }
};

// The shown one among the dialogs of that kind over the window (closed ones go away later).
template <typename Dialog>
Dialog* visibleDialog(QWidget& window)
{
    Dialog* found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (Dialog* d : window.findChildren<Dialog*>()) {
            if (d->isVisible()) {
                found = d;
                return true;
            }
        }
        return false;
    });
    return found;
}
