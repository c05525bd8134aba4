#include "ui/choice_chip.h"

#include "ui/chip_painting.h"
#include "ui/theme.h"

#include <QEvent>

ChoiceChip::ChoiceChip(const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_accent(theme::clubRed)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChoiceChip::setSelected(bool selected)
{
    if (selected != m_selected) {
        m_selected = selected;
        update();
    }
}

void ChoiceChip::setAccent(const QColor& accent)
{
    m_accent = accent;
    update();
}

QSize ChoiceChip::sizeHint() const
{
    return chip_painting::sizeFor(this, false);
}

void ChoiceChip::paintEvent(QPaintEvent*)
{
    chip_painting::paint(this, m_selected, false, m_accent);
}

void ChoiceChip::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry(); // the label's width follows the font
    }
}
