/*
 * Covers a window with a blurred, tinted picture of itself and a card on top, and yields the
 * card's result asynchronously. open() grabs the window before the overlay shows, lays out the
 * card, then shows it and moves the focus in. Outside clicks, Escape, accept and dismiss lead to
 * finish, which hides the overlay, returns the focus, schedules deletion and settles the shared
 * outcome from the event loop. An empty optional means closed without a result; a filled one holds
 * what accept was given.
 */
#include "ui/overlay_dialog.h"

#include "core/shared_pending.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
constexpr qreal kBlurDownscale = 4.0;

// One horizontal then one vertical running-sum pass over premultiplied ARGB32 pixels.
void boxBlurPass(QImage& image, int radius)
{
    if (radius < 1) {
        return;
    }
    const int width = image.width();
    const int height = image.height();
    const int window = 2 * radius + 1;
    // Results go to a spare line because the window still has to read pixels behind the current
    // one; writing in place would feed blurred values back in.
    std::vector<QRgb> line(static_cast<size_t>(std::max(width, height)));

    auto blurLine = [&](auto pixelAt, int length) {
        // Keeps the window's sum and moves it one pixel a step, so the cost per pixel does not
        // grow with the radius. Positions beyond the line repeat its edge pixel. With radius 1 and
        // alphas 0, 0, 90 the sums are 0, 90, 180, which gives 0, 30, 60.
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](QRgb p, int sign) {
            sum[0] += sign * qAlpha(p);
            sum[1] += sign * qRed(p);
            sum[2] += sign * qGreen(p);
            sum[3] += sign * qBlue(p);
        };
        for (int i = -radius; i <= radius; ++i) {
            add(pixelAt(std::clamp(i, 0, length - 1)), 1);
        }
        for (int i = 0; i < length; ++i) {
            line[static_cast<size_t>(i)] =
                qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(pixelAt(std::clamp(i - radius, 0, length - 1)), -1);
            add(pixelAt(std::clamp(i + radius + 1, 0, length - 1)), 1);
        }
    };

    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        blurLine([row](int x) { return row[x]; }, width);
        std::copy_n(line.begin(), width, row);
    }
    for (int x = 0; x < width; ++x) {
        blurLine([&image, x](int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; },
                 height);
        for (int y = 0; y < height; ++y) {
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = line[static_cast<size_t>(y)];
        }
    }
}

void resolveLater(const std::shared_ptr<SharedPending>& pending, std::optional<std::any> result)
{
    if (!pending || pending->isFinished()) {
        return;
    }
    // The outcome is both the timer's context and held by the lambda, so it is delivered even when
    // the overlay is deleted first.
    QTimer::singleShot(0, pending.get(), [pending, result = std::move(result)]() mutable {
        if (!pending->isFinished()) {
            // The optional itself is wrapped, so a waiter can tell a dismissal from an accept with
            // an empty value. Waiters must cast back to exactly this type.
            pending->resolve(std::any(std::move(result)));
        }
    });
}

bool acceptsTabFocus(const QWidget* widget)
{
    // A widget with a focus proxy is passed over, since focusing it would focus the proxy instead.
    return widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) != 0 &&
           widget->focusProxy() == nullptr;
}
} // namespace

namespace detail {
QImage blurImage(const QImage& image, qreal radius)
{
    if (image.isNull() || radius <= 0.0) {
        return image;
    }
    // Blurring a reduced copy costs a sixteenth and looks the same once scaled back up.
    const QSize small(std::max(1, qRound(image.width() / kBlurDownscale)),
                      std::max(1, qRound(image.height() / kBlurDownscale)));
    // The passes read each pixel as one QRgb, so the format must be 32-bit; premultiplied colours
    // keep transparent pixels from tinting their neighbours.
    QImage reduced = image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes of radius r/sqrt(3) approach a Gaussian of deviation r.
    const int boxRadius = std::max(1, qRound(radius / kBlurDownscale / std::sqrt(3.0) * 1.5));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(reduced, boxRadius);
    }
    // Stays at the reduced size; paintEvent stretches it over the overlay.
    return reduced;
}
} // namespace detail

OverlayDialog::OverlayDialog(QWidget* window, QWidget* card, Options options)
    : QWidget(window)
    , m_options(std::move(options))
    , m_window(window)
    , m_card(card)
    , m_pending(std::make_shared<SharedPending>())
{
    setAttribute(Qt::WA_NoSystemBackground);
    // Lets the overlay hold the focus itself when the card has no widget to take it, so that
    // Escape still arrives here.
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(window->rect());

    if (m_options.scrollable) {
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("overlayScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setAttribute(Qt::WA_TranslucentBackground);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(card);
        // Must follow setWidget, which turns the fill on: a filled card would cover the rounded
        // corners that the overlay paints.
        card->setAutoFillBackground(false);
        // The bars were styled while the scroll area was built, before it had its name: style them
        // again so that the rule keeping the bar inside the card's rounded corners reaches them.
        for (QScrollBar* bar : {scroll->verticalScrollBar(), scroll->horizontalScrollBar()}) {
            bar->style()->unpolish(bar);
            bar->style()->polish(bar);
        }
        m_body = scroll;
    } else {
        card->setParent(this);
        m_body = card;
    }
    // The card is watched for layout requests, the window for resizes.
    card->installEventFilter(this);
    window->installEventFilter(this);
}

OverlayDialog::~OverlayDialog()
{
    // Settles the wait when the overlay is deleted without being closed, for instance with its
    // window. After finish the pointer is null and this does nothing.
    resolveLater(m_pending, std::nullopt);
}

QCoro::Task<std::optional<std::any>> OverlayDialog::show(QWidget* host, QWidget* card)
{
    return show(host, card, Options());
}

QCoro::Task<std::optional<std::any>> OverlayDialog::show(QWidget* host, QWidget* card, Options options)
{
    OverlayDialog* overlay = open(host, card, std::move(options));
    if (overlay == nullptr) {
        co_return std::nullopt;
    }
    // Keep the outcome alive on its own: the overlay deletes itself when it closes.
    std::shared_ptr<SharedPending> pending = overlay->m_pending;
    const std::any outcome = co_await pending->wait(pending);
    co_return std::any_cast<std::optional<std::any>>(outcome);
}

OverlayDialog* OverlayDialog::open(QWidget* host, QWidget* card)
{
    return open(host, card, Options());
}

OverlayDialog* OverlayDialog::open(QWidget* host, QWidget* card, Options options)
{
    if (host == nullptr || card == nullptr) {
        // The card is taken over even when nothing can be opened, so the caller never has to
        // delete it.
        delete card;
        return nullptr;
    }
    QWidget* window = host->window();
    auto* overlay = new OverlayDialog(window, card, std::move(options));
    // Noted before the overlay takes the focus, so that finish can give it back.
    overlay->m_previousFocus = window->focusWidget();
    overlay->grabBackdrop();
    overlay->layoutCard();
    // Qualified because the static show overloads of this class hide the one of QWidget.
    overlay->QWidget::show();
    overlay->raise();
    if (!overlay->focusNextPrevChild(true)) {
        overlay->setFocus(Qt::PopupFocusReason);
    }
    return overlay;
}

OverlayDialog* OverlayDialog::of(const QWidget* widget)
{
    // Begins at the widget itself, so an overlay passed in is its own answer.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* overlay = qobject_cast<OverlayDialog*>(const_cast<QWidget*>(w))) {
            return overlay;
        }
    }
    return nullptr;
}

QList<OverlayDialog*> OverlayDialog::openOverlays(const QWidget* host)
{
    QList<OverlayDialog*> result;
    if (host == nullptr) {
        return result;
    }
    const QList<OverlayDialog*> children =
        host->window()->findChildren<OverlayDialog*>(Qt::FindDirectChildrenOnly);
    for (OverlayDialog* overlay : children) {
        // A closed overlay remains a child of the window until its deferred deletion, so it is
        // filtered out here.
        if (!overlay->isFinished()) {
            result.append(overlay);
        }
    }
    return result;
}

void OverlayDialog::accept(std::any result)
{
    finish(std::move(result));
}

void OverlayDialog::dismiss()
{
    finish(std::nullopt);
}

void OverlayDialog::finish(std::optional<std::any> result)
{
    if (isFinished()) {
        return;
    }
    // Emptying the member marks the overlay finished before anything below runs, so a second close
    // triggered by hiding, the focus change or closed() stops at the check above.
    std::shared_ptr<SharedPending> pending = std::exchange(m_pending, nullptr);
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    hide();
    // Comes after hide, which can itself move the focus elsewhere. The earlier widget may since
    // have been deleted or hidden, and is then left alone.
    if (m_previousFocus && m_previousFocus->isVisible()) {
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    }
    Q_EMIT closed();
    deleteLater();
    // The waiter resumes from the event loop, after closed() has been emitted and this call has
    // returned.
    resolveLater(pending, std::move(result));
}

QCoro::Task<std::optional<std::any>> OverlayDialog::result()
{
    // Must be called before the overlay closes: afterwards the member is null and the answer is
    // empty, even if a result was accepted. The local copy outlives the overlay during the wait.
    std::shared_ptr<SharedPending> pending = m_pending;
    if (!pending) {
        co_return std::nullopt;
    }
    const std::any outcome = co_await pending->wait(pending);
    co_return std::any_cast<std::optional<std::any>>(outcome);
}

bool OverlayDialog::isFinished() const
{
    return !m_pending || m_pending->isFinished();
}

QRect OverlayDialog::cardGeometry() const
{
    // For a scrollable card this is the visible scroll area, not the full height of its content.
    return m_body != nullptr ? m_body->geometry() : QRect();
}

void OverlayDialog::grabBackdrop()
{
    // Without a blur no picture is kept, and the barrier colour is painted straight over the
    // window.
    if (!m_window || m_options.blurRadius <= 0.0) {
        m_backdrop = QImage();
        return;
    }
    // The window as it stands right now, this overlay not shown yet.
    const QImage shot = m_window->grab().toImage();
    // The grab is in device pixels: on a screen with ratio 2, a radius of 8 must become 16 to look
    // the same.
    m_backdrop = detail::blurImage(shot, m_options.blurRadius * shot.devicePixelRatio());
}

void OverlayDialog::layoutCard()
{
    if (m_body == nullptr || m_card.isNull()) {
        return;
    }
    const bool bottom = m_options.placement == Placement::Bottom;
    const int margin = std::max(0, m_options.margin);
    // A sheet touches the side and bottom edges and keeps the margin only above; a centred card
    // keeps it all round.
    const QRect room =
        bottom ? rect().adjusted(0, margin, 0, 0) : rect().adjusted(margin, margin, -margin, -margin);

    // What the card asks for: its size hint, never below its minimum size.
    const QSize hint =
        m_card->sizeHint().expandedTo(m_card->minimumSize()).expandedTo(m_card->minimumSizeHint());
    // A set maxWidth is the width itself, not just a cap: 400 in a window 360 wide with a margin
    // of 20 is cut to 320. Without one, a sheet fills the room and a centred card takes its hint.
    int width = m_options.maxWidth > 0 ? m_options.maxWidth : (bottom ? room.width() : hint.width());
    width = std::max(1, std::min(width, room.width()));

    int maxHeight = room.height();
    if (m_options.maxHeight > 0) {
        maxHeight = std::min(maxHeight, m_options.maxHeight);
    }
    if (m_options.maxHeightFactor > 0.0) {
        // The factor applies to the overlay's full height, not to the room, and the tightest limit
        // wins: at height 800, margin 20, maxHeight 700 and factor 0.5, the limits 760, 700 and
        // 400 give 400.
        maxHeight = std::min(maxHeight, static_cast<int>(height() * m_options.maxHeightFactor));
    }
    // Wrapped texts grow taller as they get narrower, so the height can be asked for only once the
    // width is settled.
    int wanted = m_card->hasHeightForWidth() ? m_card->heightForWidth(width) : hint.height();
    wanted = std::max(wanted, m_card->minimumHeight());
    if (wanted <= 0) {
        wanted = hint.height();
    }
    const int height = std::max(1, std::min(wanted, maxHeight));
    // A card that fits has no scroll bar: the scroll area would otherwise keep one that it showed
    // while the card was laid out at another width (the bar then narrows the card, whose wrapped
    // texts grow taller, which keeps the bar).
    if (auto* scroll = qobject_cast<QScrollArea*>(m_body)) {
        scroll->setVerticalScrollBarPolicy(wanted <= maxHeight ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    }

    QRect geometry(0, 0, width, height);
    if (bottom) {
        geometry.moveBottom(rect().bottom());
        geometry.moveLeft(rect().left() + (rect().width() - width) / 2);
    } else {
        geometry.moveCenter(room.center());
    }
    m_body->setGeometry(geometry);
    // The overlay paints the card's surface and shadow, so moving the body alone would leave them
    // at the old place.
    update();
}

void OverlayDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_backdrop.isNull()) {
        painter.drawImage(rect(), m_backdrop);
    }
    painter.fillRect(rect(), m_options.barrierColor);

    const QRect card = cardGeometry();
    // With an invalid card colour neither surface nor shadow is painted, and the card has to draw
    // its own.
    if (!card.isValid() || !m_options.cardColor.isValid()) {
        return;
    }
    const qreal radius = m_options.cornerRadius;
    const bool bottom = m_options.placement == Placement::Bottom;
    auto shape = [&](const QRectF& r) {
        QPainterPath path;
        // A sheet rounds its top corners only: its lower edge runs past the window's bottom.
        path.addRoundedRect(bottom ? r.adjusted(0, 0, 0, radius + 8) : r, radius, radius);
        return path;
    };
    if (m_options.shadow) {
        painter.setPen(Qt::NoPen);
        // Eight faint layers, largest first, overlap more towards the card, so the shade deepens
        // inwards. The shift of 4 moves it down: the outermost layer reaches 4 pixels above the
        // card and 12 below.
        for (int i = 8; i >= 1; --i) {
            painter.setBrush(theme::withAlpha(Qt::black, 6));
            painter.drawPath(shape(QRectF(card).adjusted(-i, -i + 4, i, i + 4)));
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_options.cardColor);
    painter.drawPath(shape(QRectF(card)));
}

void OverlayDialog::mousePressEvent(QMouseEvent* event)
{
    // Press and release must both fall outside the card, so a drag that crosses its edge does not
    // close the dialog.
    m_pressOutside = !cardGeometry().contains(event->position().toPoint());
    // Accepted so that the click is not passed on to the window, which is the overlay's parent.
    event->accept();
}

void OverlayDialog::mouseReleaseEvent(QMouseEvent* event)
{
    const bool outside = !cardGeometry().contains(event->position().toPoint());
    event->accept();
    if (outside && m_pressOutside && m_options.dismissible && event->button() == Qt::LeftButton) {
        dismiss();
    }
    // Still valid after dismiss, since the overlay is deleted only later from the event loop.
    m_pressOutside = false;
}

void OverlayDialog::keyPressEvent(QKeyEvent* event)
{
    // Keys the card left unused end here instead of reaching the window behind, including Escape
    // when the dialog may not be dismissed.
    event->accept();
    if (event->key() == Qt::Key_Escape && m_options.dismissible) {
        dismiss();
    }
}

bool OverlayDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        // The backdrop is a blurred picture: stretched to the new size it still reads as the
        // window behind.
        setGeometry(m_window->rect());
        layoutCard();
    } else if (watched == m_card && event->type() == QEvent::LayoutRequest) {
        // The filter sees the request before the card does. Waiting a turn lets the card's layout
        // handle it first, so the sizes read are the new ones; an overlay deleted meanwhile gets
        // no call.
        QTimer::singleShot(0, this, &OverlayDialog::layoutCard);
    }
    return QWidget::eventFilter(watched, event);
}

bool OverlayDialog::focusNextPrevChild(bool next)
{
    // Tab stays inside the dialog: walk the focus chain and keep to our own widgets.
    QWidget* start = QApplication::focusWidget();
    // With the focus outside, the walk begins at the overlay itself; open() relies on this to
    // reach the card's first widget.
    if (start == nullptr || !isAncestorOf(start)) {
        start = this;
    }
    QWidget* candidate = start;
    // The chain is a ring through the whole window, so coming back to the start means there is no
    // other widget to focus. The bound ends a walk that never returns there.
    for (int guard = 0; guard < 10000; ++guard) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate == nullptr || candidate == start) {
            break;
        }
        if (candidate != this && isAncestorOf(candidate) && acceptsTabFocus(candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // The focus has not moved; open() then gives it to the overlay.
    return false;
}
