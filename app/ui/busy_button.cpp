/*
 * A push button whose face is a row of child widgets: icon, ring and text. setBusy swaps the icon
 * for the ring and changes the text, while restyle recolours everything at construction, on a new
 * fill and whenever the enabled state changes. Being busy does not disable the button; that is
 * left to the caller.
 */
#include "ui/busy_button.h"

#include "ui/icons.h"
#include "ui/progress_ring.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

BusyButton::BusyButton(const QString& iconName, const QString& label, QWidget* parent)
    : QPushButton(parent)
    , m_iconName(iconName)
    , m_label(label)
    , m_fill(theme::clubRed)
    , m_icon(new TextLabel(this))
    , m_ring(new ProgressRing(this))
    , m_text(new TextLabel(label, this))
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(50);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(10);
    // This stretch and the equal one at the end keep the content centred, whichever of icon and
    // ring is visible.
    row->addStretch(1);
    row->addWidget(m_icon);
    row->addWidget(m_ring);
    row->addWidget(m_text);
    row->addStretch(1);
    m_icon->setFixedSize(20, 20);
    // The children let the mouse through, so that clicks and hovering reach the button beneath
    // them.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setTextFormat(Qt::PlainText);
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ring->setColor(theme::onPrimary);
    m_ring->setStrokeWidth(2);
    m_ring->setDiameter(18);
    m_ring->hide();
    restyle();
}

void BusyButton::setFillColor(const QColor& color)
{
    m_fill = color;
    restyle();
}

void BusyButton::setRingDiameter(int diameter)
{
    m_ring->setDiameter(diameter);
}

// m_label is never overwritten, so the normal label returns after any number of busy calls. With
// no `busyLabel` the ring stands alone; when `busy` is false that argument is ignored.
void BusyButton::setBusy(bool busy, const QString& busyLabel)
{
    m_busy = busy;
    m_text->setText(busy ? busyLabel : m_label);
    m_icon->setVisible(!busy);
    m_ring->setVisible(busy);
}

QString BusyButton::labelText() const
{
    return m_text->text();
}

void BusyButton::changeEvent(QEvent* event)
{
    // Qt also sends this when a parent is enabled or disabled. restyle sets style sheets, which
    // raises other change events; testing the type keeps those from calling it again.
    if (event->type() == QEvent::EnabledChange) {
        restyle();
    }
    QPushButton::changeEvent(event);
}

void BusyButton::restyle()
{
    const QColor content = isEnabled() ? theme::onPrimary : theme::disabledButtonText;
    // A pixmap ignores style sheet colours, so the icon is drawn again in the content colour.
    m_icon->setPixmap(::icons::pixmap(m_iconName, content, 20, devicePixelRatioF()));
    m_text->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; font-weight: 700; background: transparent;")
                              .arg(content.name()));
    // name() gives #rrggbb, so a fill's transparency is dropped. darker(110) divides the
    // brightness by 1.1: 220 becomes 200 on hover.
    setStyleSheet(QStringLiteral("BusyButton { background: %1; border: none; border-radius: 14px; }"
                                 "BusyButton:hover { background: %2; }"
                                 "BusyButton:disabled { background: %3; }")
                      .arg(m_fill.name(), m_fill.darker(110).name(), theme::disabledButtonFill.name()));
}
