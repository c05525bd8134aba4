#include "ui/pager.h"

#include "core/paging.h"
#include "ui/icons.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int kButtonSide = 34;

// A page's button has a fixed size (the pager sets it), which is also its size hint. A push button
// would work its hints out from its text and style, measuring the text again, and the layout asks
// every button: hundreds of them in the pager of a long list.
class PageButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
};

QToolButton* makeArrow(const QString& icon, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setProperty("variant", "pagerArrow");
    QIcon both = icons::icon(icon, theme::textDark, 20);
    // The disabled arrow is drawn in the faint colour.
    both.addPixmap(icons::pixmap(icon, theme::textFaint, 20, 1.0), QIcon::Disabled);
    both.addPixmap(icons::pixmap(icon, theme::textFaint, 20, 2.0), QIcon::Disabled);
    button->setIcon(both);
    button->setIconSize(QSize(20, 20));
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kButtonSide, kButtonSide);
    return button;
}

} // namespace

Pager::Pager(QWidget* parent)
    : QWidget(parent)
{
    m_previous = makeArrow(QStringLiteral("chevron_left"), QStringLiteral("Page precedente"), this);
    m_next = makeArrow(QStringLiteral("chevron_right"), QStringLiteral("Page suivante"), this);
    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (m_current > 0) {
            Q_EMIT pageRequested(m_current - 1);
        }
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_current + 1 < pageCount()) {
            Q_EMIT pageRequested(m_current + 1);
        }
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPages(1, 0);
}

void Pager::setPages(int count, int current)
{
    count = std::max(1, count);
    m_count = count;
    m_current = std::clamp(current, 0, count - 1);
    QList<int> wanted;
    if (!m_numbersShown) {
        // The two arrows alone.
    } else if (m_windowed) {
        wanted = paging::visiblePages(count, m_current + 1);
    } else {
        for (int page = 1; page <= count; ++page) {
            wanted.append(page);
        }
    }
    if (wanted != m_shown) {
        // Entries of the right kind are kept and given their new page (a restyled or new button
        // costs far more than a new text); the others are deleted later, as the entries may be
        // rebuilt from the click of one of them.
        for (int i = 0; i < wanted.size(); ++i) {
            const int page = wanted.at(i);
            QWidget* entry = i < m_entries.size() ? m_entries.at(i) : nullptr;
            const bool isGap = entry != nullptr && qobject_cast<QPushButton*>(entry) == nullptr;
            if (entry != nullptr && isGap == (page == 0)) {
                if (auto* button = qobject_cast<QPushButton*>(entry)) {
                    button->setText(QString::number(page));
                    button->setProperty("pageIndex", page - 1);
                }
                continue;
            }
            if (entry != nullptr) {
                entry->hide();
                entry->deleteLater();
            }
            m_entries.insert(i, makeEntry(page));
            if (entry != nullptr) {
                m_entries.removeAt(i + 1);
            }
            // Placed by hand: shown with the pager, or at once if it shows already.
            m_entries.at(i)->show();
        }
        while (m_entries.size() > wanted.size()) {
            QWidget* entry = m_entries.takeLast();
            entry->hide();
            entry->deleteLater();
        }
        m_shown = wanted;
        placeEntries();
    }
    for (QWidget* entry : std::as_const(m_entries)) {
        if (auto* button = qobject_cast<QPushButton*>(entry)) {
            const bool isCurrent = button->property("pageIndex").toInt() == m_current;
            if (button->property("current").toBool() != isCurrent) {
                theme::setStyleProperty(button, "current", isCurrent);
            }
        }
    }
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current + 1 < count);
}

QWidget* Pager::makeEntry(int page)
{
    if (page == 0) {
        auto* gap = new TextLabel(QStringLiteral("..."), this);
        gap->setObjectName(QStringLiteral("pageGap"));
        gap->setAlignment(Qt::AlignCenter);
        gap->setFixedSize(m_side, m_side);
        QFont f = gap->font();
        f.setPixelSize(13);
        f.setWeight(QFont::Bold);
        gap->setFont(f);
        return gap;
    }
    auto* button = new PageButton(QString::number(page), this);
    button->setObjectName(QStringLiteral("pageButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setFixedSize(m_side, m_side);
    button->setProperty("pageIndex", page - 1);
    button->setProperty("current", false);
    button->setProperty("accent", m_accent);
    // The page is read at the click: a kept button shows another page after a move.
    connect(button, &QPushButton::clicked, this,
            [this, button] { Q_EMIT pageRequested(button->property("pageIndex").toInt()); });
    return button;
}

QPushButton* Pager::pageButton(int index) const
{
    const int at = static_cast<int>(m_shown.indexOf(index + 1));
    return at >= 0 && index >= 0 ? qobject_cast<QPushButton*>(m_entries.at(at)) : nullptr;
}

void Pager::setWindowed(bool windowed)
{
    if (m_windowed != windowed) {
        m_windowed = windowed;
        setPages(m_count, m_current);
    }
}

void Pager::setPageNumbersShown(bool shown)
{
    if (m_numbersShown != shown) {
        m_numbersShown = shown;
        setPages(m_count, m_current);
    }
}

void Pager::setButtonSide(int side)
{
    m_side = side;
    for (QToolButton* arrow : {m_previous, m_next}) {
        if (arrow->text().isEmpty()) {
            arrow->setFixedSize(side, side);
        } else {
            arrow->setFixedHeight(side); // a word keeps its own width
        }
    }
    for (QWidget* entry : std::as_const(m_entries)) {
        entry->setFixedSize(side, side);
    }
    placeEntries();
}

void Pager::setSpacing(int spacing)
{
    m_spacing = spacing;
    placeEntries();
}

int Pager::arrowWidth(const QToolButton* arrow) const
{
    // An arrow with a word keeps the word's width.
    return arrow->text().isEmpty() ? arrow->width() : arrow->sizeHint().width();
}

QSize Pager::sizeHint() const
{
    int width = arrowWidth(m_previous) + m_spacing + arrowWidth(m_next);
    for (const QWidget* entry : m_entries) {
        width += entry->width() + m_spacing;
    }
    return {width, std::max({m_side, m_previous->height(), m_next->height()})};
}

QSize Pager::minimumSizeHint() const
{
    return sizeHint();
}

void Pager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeEntries();
}

void Pager::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A word on an arrow takes the style sheet's font once styled.
    placeEntries();
}

bool Pager::event(QEvent* event)
{
    // An entry's size hint changed (an arrow's word restyled, say).
    if (event->type() == QEvent::LayoutRequest) {
        placeEntries();
    }
    return QWidget::event(event);
}

void Pager::placeEntries()
{
    // Left to right from the previous arrow, each at its own width, centred on the row. The pager
    // places them itself at the width it needs, even while its owner's layout has not given it
    // that width yet (its pages changed out of sight, say): the entries beyond its edge are cut
    // off and not drawn, where a layout would pile hundreds of buttons into the old width.
    const int rowHeight = height();
    int x = 0;
    const auto place = [&x, rowHeight, this](QWidget* widget, int width) {
        widget->setGeometry(x, (rowHeight - widget->height()) / 2, width, widget->height());
        x += width + m_spacing;
    };
    place(m_previous, arrowWidth(m_previous));
    for (QWidget* entry : std::as_const(m_entries)) {
        place(entry, entry->width());
    }
    place(m_next, arrowWidth(m_next));
    if (const QSize hint = sizeHint(); hint != m_hint) {
        m_hint = hint;
        updateGeometry();
    }
}

QStringList Pager::entryTexts() const
{
    QStringList texts;
    for (int page : m_shown) {
        texts.append(page == 0 ? QStringLiteral("...") : QString::number(page));
    }
    return texts;
}

void Pager::setArrowTexts(const QString& previous, const QString& next)
{
    for (auto [button, text] : {std::pair{m_previous, previous}, std::pair{m_next, next}}) {
        button->setIcon(QIcon());
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumWidth(0);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
        button->setFixedHeight(m_side);
        theme::setStyleProperty(button, "withText", true);
    }
    placeEntries();
}

void Pager::setCurrentPageAccent(const QString& accent)
{
    m_accent = accent;
    for (QWidget* entry : std::as_const(m_entries)) {
        if (auto* button = qobject_cast<QPushButton*>(entry)) {
            theme::setStyleProperty(button, "accent", m_accent);
        }
    }
}
