/*
 * Lets rows in a column be dragged by their handles, but leaves the order itself to whoever
 * receives reorderRequested. The event filter on the handles follows a press into a drag,
 * followPointer turns the pointer into a slot, paintEvent marks that slot, and finishDrag resets
 * the drag and reports the move. Rows and handles are held in parallel lists, so one index serves
 * both.
 */
#include "ui/reorderable_list.h"

#include "ui/theme.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

ReorderableList::ReorderableList(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
}

void ReorderableList::setSpacing(int spacing)
{
    m_layout->setSpacing(spacing);
}

void ReorderableList::setRows(const QList<QWidget*>& rows, const QList<QWidget*>& handles)
{
    // Ends a drag while its index still refers to the old lists.
    finishDrag(false);
    for (const QPointer<QWidget>& handle : std::as_const(m_handles)) {
        if (handle) {
            handle->removeEventFilter(this);
        }
    }
    for (const QPointer<QWidget>& row : std::as_const(m_rows)) {
        if (row) {
            m_layout->removeWidget(row);
            row->hide();
            // Deletion waits for the event loop, because this can run from reorderRequested while
            // a handle's release is still being handled. A widget already in the list is deleted
            // even if it is passed in again, so `rows` must hold new ones.
            row->deleteLater();
        }
    }
    m_rows.clear();
    m_handles.clear();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QWidget* row = rows[i];
        row->setParent(this);
        m_layout->addWidget(row);
        row->show();
        m_rows.append(row);
        QWidget* handle = i < handles.size() ? handles[i] : nullptr;
        // A missing handle is stored as null to keep the indexes aligned.
        m_handles.append(handle);
        if (handle != nullptr) {
            handle->setCursor(Qt::OpenHandCursor);
            handle->installEventFilter(this);
        }
    }
}

QWidget* ReorderableList::row(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows[index].data() : nullptr;
}

int ReorderableList::slotAt(int y) const
{
    int slot = 0;
    for (const QPointer<QWidget>& row : m_rows) {
        // A row destroyed elsewhere leaves a null entry, which is not counted. With middles at 20
        // and 64, y = 30 gives slot 1 and y = 70 gives slot 2.
        if (row && row->geometry().center().y() < y) {
            ++slot;
        }
    }
    return slot;
}

bool ReorderableList::eventFilter(QObject* watched, QEvent* event)
{
    const int index = static_cast<int>(m_handles.indexOf(qobject_cast<QWidget*>(watched)));
    if (index < 0) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressedIndex = index;
            m_pressGlobal = mouse->globalPosition().toPoint();
            // Not a drag yet: a release before the start distance is reached requests no move.
            m_dragging = false;
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_pressedIndex != index || !(mouse->buttons() & Qt::LeftButton)) {
            break;
        }
        const QPoint global = mouse->globalPosition().toPoint();
        if (!m_dragging &&
            (global - m_pressGlobal).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            if (QWidget* dragged = row(m_pressedIndex)) {
                auto* faded = new QGraphicsOpacityEffect(dragged);
                faded->setOpacity(0.55);
                // The row owns the effect; finishDrag sets null in its place, which deletes it.
                dragged->setGraphicsEffect(faded);
            }
            if (auto* handle = qobject_cast<QWidget*>(watched)) {
                handle->setCursor(Qt::ClosedHandCursor);
            }
        }
        if (m_dragging) {
            followPointer(global);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_pressedIndex == index) {
            if (m_dragging) {
                // The release may lie beyond the last move seen, so the slot is worked out again.
                followPointer(mouse->globalPosition().toPoint());
            }
            finishDrag(true);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ReorderableList::followPointer(const QPoint& globalPos)
{
    const QPoint local = mapFromGlobal(globalPos);
    m_slot = slotAt(local.y());
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        // Just the nearest enclosing scroll area is moved, with a vertical margin of 24 pixels
        // around the pointer.
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            area->ensureVisible(local.x(), local.y(), 0, 24);
            break;
        }
    }
    update();
}

void ReorderableList::finishDrag(bool drop)
{
    // Copied here and reset before the signal, because a receiver may call setRows, which comes
    // back through finishDrag(false).
    const int from = m_pressedIndex;
    const int slot = m_slot;
    const bool wasDragging = m_dragging;
    if (QWidget* dragged = row(from)) {
        dragged->setGraphicsEffect(nullptr);
    }
    if (from >= 0 && from < m_handles.size() && m_handles[from]) {
        m_handles[from]->setCursor(Qt::OpenHandCursor);
    }
    m_pressedIndex = -1;
    m_dragging = false;
    m_slot = -1;
    update();
    // Slots `from` and `from + 1` are the gaps on either side of the row: row 1 dropped in slot 1
    // or 2 stays, while slot 3 asks for a move.
    if (drop && wasDragging && from >= 0 && slot >= 0 && slot != from && slot != from + 1) {
        Q_EMIT reorderRequested(from, slot);
    }
}

void ReorderableList::paintEvent(QPaintEvent*)
{
    if (!m_dragging || m_slot < 0) {
        return;
    }
    // The line where the dragged row would land.
    int y = 0;
    if (m_slot < m_rows.size() && m_rows[m_slot]) {
        // Half the spacing centres the line in the gap: with a spacing of 8 and a row top at 44, y
        // is 40 and the line covers 38 to 42.
        y = m_rows[m_slot]->geometry().top() - m_layout->spacing() / 2;
    } else if (!m_rows.isEmpty() && m_rows.last()) {
        y = m_rows.last()->geometry().bottom() + m_layout->spacing() / 2;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::amber);
    // Before the first row y can be negative; max then starts the line at the widget's top edge.
    painter.drawRoundedRect(QRectF(4, std::max(0, y - 2), width() - 8, 4), 2, 2);
}
