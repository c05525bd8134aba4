#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// A column of rows that the user puts in another order by dragging a row by its handle (dragging
// starts only from the handle). The rows are the caller's widgets; the list shows where the row
// would land while dragging and, on release, asks for the move: the caller changes its own order
// and hands the rows again.
//
//   list->setRows({rowA, rowB}, {rowA->handle(), rowB->handle()});
//   connect(list, &ReorderableList::reorderRequested, this, [](int from, int slot) { ... });
//
// Inside a scroll area, the area follows the pointer while a row is dragged.
class ReorderableList : public QWidget {
    Q_OBJECT
public:
    explicit ReorderableList(QWidget* parent = nullptr);

    void setSpacing(int spacing);
    // Replaces the rows (the former ones are deleted later). `handles[i]` is a widget inside
    // `rows[i]` from which that row is dragged; a missing handle makes the row fixed.
    void setRows(const QList<QWidget*>& rows, const QList<QWidget*>& handles);
    int count() const { return static_cast<int>(m_rows.size()); }
    QWidget* row(int index) const;
    // The row being dragged (-1: none) and the slot it would be dropped in.
    int draggedIndex() const { return m_dragging ? m_pressedIndex : -1; }
    int dropSlot() const { return m_slot; }
    // The slot (0 .. count()) for a pointer at `y` in the list's coordinates: the number of rows
    // whose middle lies above it.
    int slotAt(int y) const;

Q_SIGNALS:
    // The row at `oldIndex` was dropped in `slot` (0: before the first row, count(): after the last;
    // both counted in the list as it stood before the drag). Not sent when the row would stay
    // where it was.
    void reorderRequested(int oldIndex, int slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void finishDrag(bool drop);
    void followPointer(const QPoint& globalPos);

    QVBoxLayout* m_layout;
    QList<QPointer<QWidget>> m_rows;
    QList<QPointer<QWidget>> m_handles;
    int m_pressedIndex = -1;
    QPoint m_pressGlobal;
    bool m_dragging = false;
    int m_slot = -1;
};
