#pragma once

#include "ui/placeholder_screen.h"

#include <QStringList>

// PLACEHOLDER of the home slides editor ("Slides home"), until the editor itself replaces this
// class with the same name, files and inputs. Input: the visible order of the home slides (team
// names). When it closes it gives back a copy of its current visible order.
class SlideHomePage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit SlideHomePage(QStringList slideOrder, QWidget* parent = nullptr);

    const QStringList& slideOrder() const { return m_slideOrder; }
    // Closes the page giving back `order` (what an edited editor would give back).
    void closeWithOrder(QStringList order);

protected:
    std::any backResult() const override { return QStringList(m_slideOrder); }

private:
    QStringList m_slideOrder;
};
