#pragma once

#include "support/program_look.h"
#include "support/wait.h"
#include "ui/overlay_dialog.h"
#include "ui/theme.h"

#include <QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <optional>

// A shown, active window that looks like a page of the desktop, for dialogs to open over.
struct DialogHost {
    QWidget window;

    explicit DialogHost(QSize size = QSize(1280, 720))
    {
        window.resize(size);
        // The program's look, and a grey page behind the dialog.
        useProgramLook();
        QPalette grey = window.palette();
        grey.setColor(QPalette::Window, theme::tileHover);
        window.setPalette(grey);
        window.setAutoFillBackground(true);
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

// The shown one among the dialogs of that kind over the window right now, or null (no waiting).
template <typename Dialog>
Dialog* shownDialog(QWidget& window)
{
    for (Dialog* d : window.findChildren<Dialog*>()) {
        if (d->isVisible()) {
            return d;
        }
    }
    return nullptr;
}

// One dialog open over a window of the given size, and the task awaiting its result. `show` opens
// the dialog over the window it is given and returns that task. A dialog still open at the end is
// dismissed and its task awaited.
template <typename Dialog, typename Result>
struct OpenedDialog {
    std::unique_ptr<DialogHost> host;
    QPointer<Dialog> dialog;
    std::optional<QCoro::Task<std::optional<Result>>> task;

    template <typename Show>
    OpenedDialog(Show show, QSize size)
        : host(std::make_unique<DialogHost>(size))
    {
        task.emplace(show(&host->window));
        dialog = visibleDialog<Dialog>(host->window);
        processPendingEvents(); // the arrangement follows the card's width
    }
    OpenedDialog(const OpenedDialog&) = delete;
    OpenedDialog& operator=(const OpenedDialog&) = delete;

    ~OpenedDialog()
    {
        if (task && !task->isReady()) {
            for (OverlayDialog* overlay : OverlayDialog::openOverlays(&host->window)) {
                overlay->dismiss();
            }
            QCoro::waitFor(std::move(*task));
        }
    }

    std::optional<Result> result() { return QCoro::waitFor(std::move(*task)); }
    bool isOpen() const { return task && !task->isReady(); }
};
