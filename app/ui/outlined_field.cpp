/*
 * Frames an editor with a painted rounded box and follows its focus through an event filter. A
 * focus event leads to updateFocus, which restyles the caption and repaints the box only when the
 * state has changed.
 */
#include "ui/outlined_field.h"

#include "ui/text_label.h"
#include "ui/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

OutlinedField::OutlinedField(const QString& label, QWidget* editor, QWidget* parent)
    : QWidget(parent)
    , m_label(new TextLabel(label, this))
    , m_editor(editor)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 8, 14, 8);
    column->setSpacing(2);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setProperty("textStyle", "outlinedCaption");
    m_label->setProperty("focused", false);
    column->addWidget(m_label);
    if (editor != nullptr) {
        editor->setParent(this);
        editor->setAttribute(Qt::WA_MacShowFocusRect, false);
        theme::setStyleProperty(editor, "outlinedEditor", true);
        column->addWidget(editor);
        editor->installEventFilter(this);
        // The focus may sit in a widget inside the editor, so the children that exist now are
        // watched too.
        for (QWidget* child : editor->findChildren<QWidget*>()) {
            child->installEventFilter(this);
        }
    }
    // Focusing the frame hands the focus to the editor.
    setFocusProxy(editor);
}

bool OutlinedField::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        updateFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void OutlinedField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // The box's fill depends on the enabled state.
        update();
    }
    QWidget::changeEvent(event);
}

void OutlinedField::updateFocus()
{
    const QWidget* focus = QApplication::focusWidget();
    // Judged by where the focus is now, not by the kind of event, so a move between two widgets of
    // the editor changes nothing.
    const bool focused = m_editor != nullptr && focus != nullptr &&
                         (focus == m_editor || m_editor->isAncestorOf(focus));
    if (focused != m_focused) {
        m_focused = focused;
        theme::setStyleProperty(m_label, "focused", focused);
        update();
    }
}

void OutlinedField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = m_focused ? 2.0 : 1.0;
    // A pen is centred on its path: insetting by half the stroke, 0.5 or 1 pixel, keeps the whole
    // outline inside the widget.
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    painter.setPen(QPen(m_focused ? theme::clubRed : theme::fieldOutline, stroke));
    painter.setBrush(isEnabled() ? QColor(Qt::white) : theme::pageBackground);
    painter.drawRoundedRect(box, 12, 12);
}
