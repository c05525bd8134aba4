/*
 * Shows short notices one after another in a bar along the bottom of an anchor widget. The static
 * calls reach the messenger held in key(), if there is one. A notice is queued first; m_current
 * says whether the bar is busy, and showNext() takes the head of the queue, moves the bar onto the
 * anchor's window, places it and starts the timer. The timer and a call to hide end a notice by
 * the same path, which brings up the next one from the event loop.
 */
#include "ui/snack_bar_host.h"

#include "ui/text_label.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {
// Function-local, so the list is built at first use; it grows until clearShownTexts().
QStringList& history()
{
    static QStringList texts;
    return texts;
}

int& durationOverride()
{
    static int ms = 0;
    return ms;
}
} // namespace

SnackBarHost::SnackBarHost(QWidget* anchor)
    : QWidget(anchor)
    , m_anchor(anchor)
    , m_label(new TextLabel(this))
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_StyledBackground, false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(m_label);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    QFont font = m_label->font();
    font.setPixelSize(14);
    m_label->setFont(font);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, theme::onInverseSurface);
    m_label->setPalette(palette);

    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SnackBarHost::hideCurrentNotice);
    if (anchor != nullptr) {
        anchor->installEventFilter(this);
        // Once moved onto the window, the bar is no longer the anchor's child.
        connect(anchor, &QObject::destroyed, this, [this]() {
            if (parent() != nullptr) {
                deleteLater();
            }
        });
    }
    // Hidden explicitly, so that showing the anchor does not bring up an empty bar with it.
    QWidget::hide();
}

SnackBarHost::~SnackBarHost() = default;

// The QPointer turns null by itself when the messenger is deleted, so the static calls then find
// no host.
QPointer<SnackBarHost>& SnackBarHost::key()
{
    static QPointer<SnackBarHost> host;
    return host;
}

void SnackBarHost::show(const QString& text, int durationMs)
{
    show(Notice{text, durationMs, QColor()});
}

void SnackBarHost::show(const Notice& notice)
{
    history().append(notice.text);
    if (SnackBarHost* host = key().data()) {
        host->showNotice(notice);
    }
}

void SnackBarHost::hideCurrent()
{
    if (SnackBarHost* host = key().data()) {
        host->hideCurrentNotice();
    }
}

const QStringList& SnackBarHost::shownTexts()
{
    return history();
}

void SnackBarHost::clearShownTexts()
{
    history().clear();
}

void SnackBarHost::setDurationOverrideForTests(int durationMs)
{
    durationOverride() = durationMs;
}

void SnackBarHost::showNotice(const Notice& notice)
{
    m_queue.enqueue(notice);
    if (!m_current) {
        showNext();
    }
}

void SnackBarHost::hideCurrentNotice()
{
    if (!m_current) {
        return;
    }
    m_timer->stop();
    const QString text = m_current->text;
    // Cleared before the signal: a slot that calls showNotice() gets the bar at once, and the
    // check in the deferred step then leaves that notice alone.
    m_current.reset();
    QWidget::hide();
    Q_EMIT noticeHidden(text);
    // The next notice comes from the event loop, as a fresh bar.
    QTimer::singleShot(0, this, [this]() {
        if (!m_current) {
            showNext();
        }
    });
}

void SnackBarHost::clearNotices()
{
    // Emptied first, so the deferred step of hideCurrentNotice() finds nothing left to show.
    m_queue.clear();
    hideCurrentNotice();
}

void SnackBarHost::showNext()
{
    if (m_queue.isEmpty()) {
        return;
    }
    m_current = m_queue.dequeue();
    m_label->setText(m_current->text);
    moveToTheWindow();
    place();
    // setParent() hides a widget, so the bar is shown after the move. The static show() overloads
    // hide the inherited one, hence the qualified name.
    QWidget::show();
    raise();
    update();
    const int duration = durationOverride() > 0 ? durationOverride() : m_current->durationMs;
    // A negative duration counts as 0: the notice ends at the next pass of the event loop.
    m_timer->start(std::max(0, duration));
    Q_EMIT noticeShown(m_current->text);
}

// Dialogs and sheets open over the whole window, beside the anchor: a notice shown on the anchor
// would lie under them. The bar lives on the window instead, in front of everything there.
void SnackBarHost::moveToTheWindow()
{
    if (m_anchor.isNull()) {
        return;
    }
    QWidget* window = m_anchor->window();
    if (window == parentWidget()) {
        return;
    }
    // The anchor keeps the filter it got in the constructor; a former window gives its own up.
    if (parentWidget() != nullptr && parentWidget() != m_anchor) {
        parentWidget()->removeEventFilter(this);
    }
    setParent(window);
    if (window != m_anchor) {
        window->installEventFilter(this);
    }
}

void SnackBarHost::place()
{
    QWidget* host = parentWidget();
    if (host == nullptr) {
        return;
    }
    const QWidget* area = m_anchor.isNull() ? host : m_anchor.data();
    const QPoint origin = area == host ? QPoint(0, 0) : area->mapTo(host, QPoint(0, 0));
    const int width = area->width();
    // The wrapped label makes the height depend on the width. In an area 600 high, a needed height
    // of 45 becomes 48 and the bar starts at 552; a needed 62 starts it at 538.
    const int height = std::max(48, heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height());
    setGeometry(origin.x(), origin.y() + area->height() - height, width, height);
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event)
{
    const bool ours = watched == parentWidget() || watched == m_anchor.data();
    // With no notice up there is nothing to place: showNext() does it before showing.
    if (ours && event->type() == QEvent::Resize && m_current) {
        place();
    } else if (watched == parentWidget() && event->type() == QEvent::ChildAdded && m_current) {
        // A page or a dialog added above us must not cover the notice.
        QTimer::singleShot(0, this, [this]() {
            if (m_current) {
                raise();
            }
        });
    }
    return QWidget::eventFilter(watched, event);
}

void SnackBarHost::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background =
        m_current && m_current->background.isValid() ? m_current->background : theme::inverseSurface;
    painter.fillRect(rect(), background);
}
