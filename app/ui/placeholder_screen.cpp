/*
 * Builds a centred column with a headline, the screen's name and a block of detail lines, and
 * paints the backdrop that suits the form. Subclasses fill the details through setDetails, and
 * detailLines reads them back from the label, which is their only store. A page's back button
 * calls closePage with backResult, and the result goes to the navigator found for the page.
 */
#include "ui/placeholder_screen.h"

#include "ui/labels.h"
#include "ui/navigator.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel* label(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent)
{
    QLabel* out = labels::text(text, pixelSize, weight, color, parent);
    out->setAlignment(Qt::AlignCenter);
    out->setWordWrap(true);
    return out;
}
} // namespace

QString placeholderFlag(bool value)
{
    return value ? QStringLiteral("oui") : QStringLiteral("non");
}

PlaceholderScreen::PlaceholderScreen(QString screenName, QString headline, Form form, QWidget* parent)
    : QWidget(parent)
    , m_screenName(std::move(screenName))
    , m_form(form)
{
    setObjectName(m_screenName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(10);
    if (form == Form::Page) {
        auto* top = new QHBoxLayout;
        m_back = new QPushButton(QStringLiteral("Retour"), this);
        m_back->setObjectName(QStringLiteral("placeholderBack"));
        m_back->setCursor(Qt::PointingHandCursor);
        m_back->setMinimumHeight(40);
        // backResult is asked at the click, so an override can answer with the state of that
        // moment.
        connect(m_back, &QPushButton::clicked, this, [this] { closePage(backResult()); });
        top->addWidget(m_back);
        top->addStretch(1);
        column->addLayout(top);
    }
    column->addStretch(1);
    column->addWidget(label(headline, 22, QFont::ExtraBold, theme::textDark, this));
    auto* name = label(m_screenName, 14, QFont::DemiBold, theme::clubRed, this);
    name->setObjectName(QStringLiteral("placeholderName"));
    column->addWidget(name);
    m_details = label(QString(), 13, QFont::Normal, theme::textMuted, this);
    m_details->setObjectName(QStringLiteral("placeholderDetails"));
    column->addWidget(m_details);
    column->addStretch(2);
}

QStringList PlaceholderScreen::detailLines() const
{
    // Splitting an empty text would give one empty line rather than none.
    return m_details->text().isEmpty() ? QStringList() : m_details->text().split(u'\n');
}

void PlaceholderScreen::setDetails(const QStringList& lines)
{
    m_details->setText(lines.join(u'\n'));
}

void PlaceholderScreen::closePage(std::any result)
{
    // Without a navigator the result is dropped and the widget stays as it is.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop(std::move(result));
    }
}

void PlaceholderScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_form == Form::Page) {
        painter.fillRect(rect(), theme::pageBackground);
        return;
    }
    QPainterPath path;
    // The half-pixel inset centres the 1-pixel border on the edge pixels: at a width of 100 the
    // path runs from 0.5 to 99.5, so the stroke is not clipped.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 24, 24);
    painter.fillPath(path, Qt::white);
    painter.setPen(QPen(theme::softBorder, 1.0));
    painter.drawPath(path);
}
