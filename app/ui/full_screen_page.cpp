/*
 * Builds a page with a bar on top (back button, title, added widgets) and one replaceable content
 * widget below, over a painted background. A click on the back button goes through requestBack()
 * and closePage() to the Navigator, which is asked to pop only while this page is its current one.
 * The background is a picture under a translucent gradient, and its scaled copy is shared by all
 * pages.
 */
#include "ui/full_screen_page.h"

#include "ui/assets.h"
#include "ui/icon_button.h"
#include "ui/progress_ring.h"
#include "ui/navigator.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The background picture scaled to cover `size`, kept for the last size asked.
const QImage& coveringBackground(const QSize& size)
{
    // One entry serves all callers, so painting two sizes in turn scales the picture each time.
    // The reference returned changes content at the next call with another size, and nothing locks
    // it: use it on the GUI thread and at once.
    static QSize lastSize;
    static QImage scaled;
    if (size != lastSize) {
        // Noted before loading, so a picture that cannot be loaded is not tried again until the
        // size changes.
        lastSize = size;
        const QImage picture = assets::image(QString::fromLatin1(assets::kBackground));
        scaled = picture.isNull() || size.isEmpty()
                     ? QImage()
                     : picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    }
    return scaled;
}

QToolButton* makeBarButton(const QString& iconName, const QString& toolTip, QWidget* parent)
{
    return makeRoundIconButton(iconName, toolTip, theme::onPrimary, parent, 40, 24, theme::withAlpha(theme::onPrimary, 40));
}
} // namespace

void paintClubPageBackground(QPainter& painter, const QRect& rect)
{
    const QImage& picture = coveringBackground(rect.size());
    if (!picture.isNull()) {
        // Centres the overhang of the covering picture: 1000 pixels over a rect of 800 start 100
        // to its left.
        painter.drawImage(QPoint(rect.left() - (picture.width() - rect.width()) / 2,
                                 rect.top() - (picture.height() - rect.height()) / 2),
                          picture);
    } else {
        painter.fillRect(rect, theme::navy);
    }
    QColor top = theme::clubRed;
    // Below full opacity, so a tenth of the picture shows through at the top and 4 % at the
    // bottom.
    top.setAlphaF(0.90);
    QColor bottom = theme::navy;
    bottom.setAlphaF(0.96);
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    painter.fillRect(rect, gradient);
}

FullScreenPage::FullScreenPage(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_back(makeBarButton(QStringLiteral("arrow_back"), QStringLiteral("Retour"), this))
    , m_title(new TextLabel(title, this))
    , m_bar(new QHBoxLayout)
    , m_column(new QVBoxLayout(this))
{
    // Tells Qt not to clear the page before painting. paintEvent() must therefore cover every
    // pixel, which the picture or the plain navy does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("fullScreenPageBar"));
    bar->setFixedHeight(kBarHeight);
    // The bar widget takes over the layout, and the widgets added to it become the bar's children,
    // though they were made with the page as parent.
    bar->setLayout(m_bar);
    m_bar->setContentsMargins(8, 0, 12, 0);
    m_bar->setSpacing(4);
    m_title->setObjectName(QStringLiteral("fullScreenPageTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_bar->addWidget(m_back);
    m_bar->addSpacing(8);
    // The stretch gives the title the spare width, which pushes widgets added later to the right
    // end in the order of the calls.
    m_bar->addWidget(m_title, 1);
    m_column->addWidget(bar);

    connect(m_back, &QToolButton::clicked, this, [this] { requestBack(); });
}

QToolButton* FullScreenPage::addBarButton(const QString& iconName, const QString& toolTip)
{
    QToolButton* button = makeBarButton(iconName, toolTip, this);
    addBarWidget(button);
    return button;
}

void FullScreenPage::addBarWidget(QWidget* widget)
{
    m_bar->addWidget(widget, 0, Qt::AlignVCenter);
}

void FullScreenPage::setContent(QWidget* content)
{
    if (m_content != nullptr) {
        m_column->removeWidget(m_content);
        // Deferred deletion lets the old content ask for its own replacement from one of its
        // signal handlers. A null content just leaves the space empty.
        m_content->deleteLater();
    }
    m_content = content;
    if (content != nullptr) {
        // The stretch gives the content the height left under the fixed bar.
        m_column->addWidget(content, 1);
    }
}

void FullScreenPage::requestBack()
{
    closePage();
}

bool FullScreenPage::closePage(std::any result)
{
    Navigator* navigator = Navigator::of(this);
    // pop() acts on the navigator's current page, so a call from a page that is covered or already
    // left would close another one. The result is then dropped and false returned.
    if (navigator == nullptr || navigator->currentPage() != this) {
        return false;
    }
    return navigator->pop(std::move(result));
}

void FullScreenPage::mousePressEvent(QMouseEvent* event)
{
    // A press that no child took, such as one on the bare background, ends typing in a field of
    // this page. Focus held outside the page is left alone.
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && isAncestorOf(focused)) {
        focused->clearFocus();
    }
    QWidget::mousePressEvent(event);
}

void FullScreenPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Given the whole page and not just the damaged part, so the picture and gradient stay in
    // place on partial repaints.
    paintClubPageBackground(painter, rect());
}

// Returns a scroll area without a parent, so the caller must place it, for instance with
// setContent(). `column` is an output: it is set to the inner layout, where the caller adds its
// rows.
QScrollArea* FullScreenPage::makeScrollingColumn(QVBoxLayout*& column, const QMargins& margins)
{
    auto* scroll = new QScrollArea;
    scroll->setProperty("variant", "transparent");
    // The holder follows the viewport's width instead of keeping its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page's background show through behind the rows.
    scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("scrollingColumn"));
    column = new QVBoxLayout(holder);
    column->setContentsMargins(margins);
    column->setSpacing(16);
    // Called once the holder has its layout, as QScrollArea expects; the scroll area then owns the
    // holder.
    scroll->setWidget(holder);
    return scroll;
}

QWidget* FullScreenPage::makeLoadingView()
{
    // Made without a parent like the scrolling column, so whoever places the view takes it over.
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    auto* ring = new ProgressRing(view);
    ring->setColor(theme::onPrimary);
    layout->addWidget(ring, 0, Qt::AlignCenter);
    return view;
}
