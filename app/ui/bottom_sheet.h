#pragma once

#include "ui/overlay_dialog.h"

// A modal sheet that rises from the bottom edge of the window: white, top corners rounded, over a
// dimmed backdrop; a click above it (or Escape) closes it without a result unless told not to.
// Built on the overlay dialog frame, so it is awaited and closed the same way:
//
//   std::optional<std::any> minute = co_await BottomSheet::show(this, new MinutePicker(...));
//   // inside the sheet: OverlayDialog::of(this)->accept(42);
class BottomSheet {
public:
    struct Options {
        bool dismissible = true;
        // Width of the sheet while the window leaves room for it (0: the window's whole width).
        int maxWidth = 640;
        // The sheet takes the height it needs, at most this share of the window's height; taller
        // content scrolls.
        qreal maxHeightFactor = 0.9;
        QColor barrierColor = theme::withAlpha(Qt::black, 0x8A);
        qreal blurRadius = 0.0;
        QColor color = Qt::white;
        int cornerRadius = 28;
        // A small grab bar drawn above the content.
        bool dragHandle = false;
    };

    static QCoro::Task<std::optional<std::any>> show(QWidget* host, QWidget* content, Options options);
    static QCoro::Task<std::optional<std::any>> show(QWidget* host, QWidget* content);
    // Opens without waiting (await OverlayDialog::result() or close it later).
    static OverlayDialog* open(QWidget* host, QWidget* content, Options options);
    static OverlayDialog* open(QWidget* host, QWidget* content);

    // The overlay options a sheet is shown with (exposed for the frame's tests).
    static OverlayDialog::Options overlayOptions(const Options& options);
};
