#pragma once

#include "ui/theme.h"

#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <any>
#include <memory>
#include <optional>

class SharedPending;

// The frame every dialog of the application is shown in: a backdrop over the whole window that
// blurs and dims what lies behind it, and the dialog's card on top of it. Non-modal as far as the
// event loop goes (nothing nests); the caller awaits the outcome:
//
//   auto* card = new PaymentDialogCard(...);     // the dialog's content, any QWidget
//   std::optional<std::any> r = co_await OverlayDialog::show(this, card, {.maxWidth = 680});
//   if (!r) return;                              // closed by the backdrop, Escape or the host going away
//   auto value = std::any_cast<Payment>(*r);
//
// Inside the card, a button ends the dialog with OverlayDialog::of(this)->accept(value) (a result)
// or ->dismiss() (no result). The overlay owns the card and deletes it (later) when it closes.
class OverlayDialog : public QWidget {
    Q_OBJECT
public:
    enum class Placement {
        Center, // a card centred over the window
        Bottom, // a sheet along the bottom edge (see BottomSheet)
    };

    struct Options {
        // A click on the backdrop and the Escape key close the dialog without a result.
        bool dismissible = true;
        // Width of the card while the window leaves room for it (it narrows with the window);
        // 0: the card's own size hint. Its height is its height for that width (or its size hint),
        // at most `maxHeight` (0: no limit of its own) and `maxHeightFactor` times the window's
        // height (0: no limit of its own). The card always stays `margin` away from the window's
        // edges (a bottom sheet touches the bottom edge).
        int maxWidth = 0;
        int maxHeight = 0;
        qreal maxHeightFactor = 0.0;
        int margin = 24;
        // The card scrolls vertically when it is taller than the room it gets.
        bool scrollable = true;
        // Backdrop: blur radius (0: none) and the tint laid over the blurred window.
        qreal blurRadius = 10.0;
        QColor barrierColor = theme::withAlpha(theme::barrier, 102); // 40 %
        // Card decoration painted behind the card's widgets: background (an invalid colour paints
        // nothing, the card draws itself), corner radius and a soft shadow.
        QColor cardColor = Qt::white;
        int cornerRadius = 16;
        bool shadow = true;
        Placement placement = Placement::Center;
    };

    // Opens `card` over the window of `host` and yields the result given to accept(), or nothing
    // when the dialog closed otherwise (backdrop, Escape, dismiss(), host window deleted).
    // A null host or card yields nothing at once.
    static QCoro::Task<std::optional<std::any>> show(QWidget* host, QWidget* card, Options options);
    static QCoro::Task<std::optional<std::any>> show(QWidget* host, QWidget* card);
    // Opens without waiting; the returned overlay can be awaited with result() or closed later.
    static OverlayDialog* open(QWidget* host, QWidget* card, Options options);
    static OverlayDialog* open(QWidget* host, QWidget* card);
    // The overlay holding `widget` (the card or any widget inside it), or null.
    static OverlayDialog* of(const QWidget* widget);
    // Every overlay currently open over the window of `host`, bottom first.
    static QList<OverlayDialog*> openOverlays(const QWidget* host);

    ~OverlayDialog() override;

    // Closes with `result`. Later calls do nothing.
    void accept(std::any result = {});
    // Closes without a result. Later calls do nothing.
    void dismiss();
    // Closes with `result` (nothing = no result).
    void finish(std::optional<std::any> result);
    // Yields the outcome (at once when already closed).
    QCoro::Task<std::optional<std::any>> result();

    QWidget* card() const { return m_card; }
    const Options& options() const { return m_options; }
    bool isFinished() const;
    // Where the card sits, in the overlay's coordinates.
    QRect cardGeometry() const;

Q_SIGNALS:
    // The dialog closed (accepted or not). The overlay deletes itself afterwards.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    OverlayDialog(QWidget* window, QWidget* card, Options options);

    void grabBackdrop();
    void layoutCard();

    Options m_options;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_card;
    QWidget* m_body = nullptr; // the card, or the scroll area around it
    QPointer<QWidget> m_previousFocus;
    QImage m_backdrop;
    std::shared_ptr<SharedPending> m_pending;
    bool m_pressOutside = false;
};

namespace detail {
// Box-blurs `image` three times (close to a Gaussian of the given radius). Used for the backdrop.
QImage blurImage(const QImage& image, qreal radius);
} // namespace detail
