#include "ui/layout_settle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace {

bool holds(const QLayout* layout, const QWidget* widget)
{
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem* item = layout->itemAt(index);
        if (item->widget() == widget) {
            return true;
        }
        if (const QLayout* inner = item->layout(); inner != nullptr && holds(inner, widget)) {
            return true;
        }
    }
    return false;
}

// Counts the layout requests handed out while it is installed on the application.
class LayoutRequestCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            ++count;
        }
        return false;
    }
};

// Deeper nestings settle on the loop's later turns as before.
constexpr int kMaxLevels = 16;

} // namespace

void settleLayouts(QWidget* root)
{
    if (root == nullptr || !root->isVisible()) {
        return;
    }
    // Parents come before their children here: a widget shown shows its own children with it.
    for (QWidget* child : root->findChildren<QWidget*>()) {
        QWidget* parent = child->parentWidget();
        // Hidden by Qt until its queued show, not hidden on purpose (that sets ExplicitShowHide).
        if (child->isHidden() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide) && !child->isWindow()
            && parent != nullptr && parent->isVisible() && parent->layout() != nullptr
            && holds(parent->layout(), child)) {
            child->show();
        }
    }
    LayoutRequestCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    for (int level = 0; level < kMaxLevels; ++level) {
        counter.count = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (counter.count == 0) {
            break;
        }
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
}

void dropPendingPolish(QWidget* root)
{
    QCoreApplication::removePostedEvents(root, QEvent::PolishRequest);
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        QCoreApplication::removePostedEvents(widget, QEvent::PolishRequest);
    }
}
