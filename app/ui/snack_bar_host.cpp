#include "ui/snack_bar_host.h"

#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {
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

SnackBarHost::SnackBarHost(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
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
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
    QWidget::hide();
}

SnackBarHost::~SnackBarHost() = default;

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
    place();
    QWidget::show();
    raise();
    update();
    const int duration = durationOverride() > 0 ? durationOverride() : m_current->durationMs;
    m_timer->start(std::max(0, duration));
    Q_EMIT noticeShown(m_current->text);
}

void SnackBarHost::place()
{
    QWidget* host = parentWidget();
    if (host == nullptr) {
        return;
    }
    const int width = host->width();
    const int height = std::max(48, heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height());
    setGeometry(0, host->height() - height, width, height);
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_current) {
        place();
    } else if (watched == parentWidget() && event->type() == QEvent::ChildAdded && m_current) {
        // A page added above us must not cover the notice.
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
