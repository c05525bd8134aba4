/*
 * Turns a request for a sheet into an overlay dialog. Both show and open check their pointers, put
 * the content under a painted grab bar when the options ask for one, translate the options and
 * hand everything to OverlayDialog. They differ in what comes back: a task to await, or the dialog
 * itself.
 */
#include "ui/bottom_sheet.h"

#include "ui/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
// The grab bar: a short rounded grey stroke centred at the top of the sheet.
class DragHandle : public QWidget {
public:
    explicit DragHandle(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedHeight(22);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::withAlpha(theme::sheetHandle, 0x66));
        // Centred both ways: in a widget 400 wide the bar starts at x = (400 - 32) / 2 = 184, and
        // 9 + 4 + 9 fills the fixed height of 22.
        const QRectF bar((width() - 32) / 2.0, 9, 32, 4);
        painter.drawRoundedRect(bar, 2, 2);
    }
};

// The layout reparents `content` to the frame, so deleting the frame deletes both. The frame has
// no parent yet: the caller must hand it on.
QWidget* withHandle(QWidget* content)
{
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new DragHandle(frame));
    layout->addWidget(content);
    return frame;
}
} // namespace

// dragHandle has no counterpart here, as it changes the content and not the overlay.
OverlayDialog::Options BottomSheet::overlayOptions(const Options& options)
{
    OverlayDialog::Options overlay;
    overlay.dismissible = options.dismissible;
    overlay.maxWidth = options.maxWidth;
    overlay.maxHeightFactor = options.maxHeightFactor;
    overlay.margin = 0;
    overlay.blurRadius = options.blurRadius;
    overlay.barrierColor = options.barrierColor;
    overlay.cardColor = options.color;
    overlay.cornerRadius = options.cornerRadius;
    overlay.shadow = true;
    overlay.placement = OverlayDialog::Placement::Bottom;
    overlay.scrollable = true;
    return overlay;
}

QCoro::Task<std::optional<std::any>> BottomSheet::show(QWidget* host, QWidget* content)
{
    return show(host, content, Options());
}

QCoro::Task<std::optional<std::any>> BottomSheet::show(QWidget* host, QWidget* content, Options options)
{
    // `content` is taken over even when nothing can be shown, so the caller must not use or delete
    // it afterwards.
    if (host == nullptr || content == nullptr) {
        delete content;
        return OverlayDialog::show(nullptr, nullptr);
    }
    return OverlayDialog::show(host, options.dragHandle ? withHandle(content) : content,
                               overlayOptions(options));
}

OverlayDialog* BottomSheet::open(QWidget* host, QWidget* content)
{
    return open(host, content, Options());
}

OverlayDialog* BottomSheet::open(QWidget* host, QWidget* content, Options options)
{
    // Same ownership as in show, but the caller gets null and has to test for it.
    if (host == nullptr || content == nullptr) {
        delete content;
        return nullptr;
    }
    return OverlayDialog::open(host, options.dragHandle ? withHandle(content) : content,
                               overlayOptions(options));
}
