/*
 * Builds the expandable card of a pending request and the fixed card of a decided one. Each
 * constructor creates all the widgets at once and also keeps the shown texts as plain strings,
 * which the accessors return. On the pending card, opening and closing only switches the
 * visibility of the details already built, and the two buttons re-emit as signals carrying the
 * card's own copy of the request. The processing state is read once, in the constructor, so
 * showing another state takes a new card.
 */
#include "pages/members/access_request_cards.h"

#include "ui/elided_label.h"
#include "ui/icon_button.h"
#include "ui/icons.h"
#include "ui/labels.h"
#include "ui/progress_ring.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace detail::access {

namespace {

const QColor kCardSurface = theme::withAlpha(theme::cardBackground, 246);

// A disc of `size` holding an icon.
QLabel* accessIconDisc(const QString& icon, const QColor& foreground, const QColor& background, int size,
                       QWidget* parent)
{
    // The icon takes a little over half the disc: a disc of 42 gets an icon of 42 / 2 + 2 = 23.
    QLabel* disc = labels::icon(icon, foreground, size / 2 + 2, parent);
    disc->setFixedSize(size, size);
    disc->setAlignment(Qt::AlignCenter);
    // A radius of half the fixed side turns the square label into a circle.
    disc->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(theme::css(background)).arg(size / 2));
    return disc;
}

// "Label : value", the label part in bold.
QLabel* accessInfoLine(const QString& label, const QString& value, QWidget* parent)
{
    auto* line = new TextLabel(parent);
    line->setTextFormat(Qt::RichText);
    line->setWordWrap(true);
    // The label renders rich text, so both parts are escaped: a message such as "a <b> c" is shown
    // as typed instead of turning the rest bold.
    line->setText(QStringLiteral("<b>") + label.toHtmlEscaped() + QStringLiteral(" : </b>") + value.toHtmlEscaped());
    labels::style(line, 13, QFont::Normal, theme::textDark);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return line;
}

} // namespace

AccessRequestCard::AccessRequestCard(const AccessRequestEntry& request, bool processing, QWidget* parent)
    : CardFrame(parent)
    , m_request(request)
{
    setCornerRadius(18);
    setColors(kCardSurface, kCardSurface);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 12, 12);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(accessIconDisc(QStringLiteral("how_to_reg"), theme::clubRed, theme::clubRedTint, 42, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new ElidedLabel(displayTitle(request), this);
    labels::style(m_title, 15, QFont::Bold, theme::textDark);
    QString subtitle = roleLabel(request.role);
    const QString date = formatAccessDateLabel(request.createdAt);
    if (!date.isEmpty()) {
        subtitle += QStringLiteral(" • ") + date;
    }
    m_subtitle = new ElidedLabel(subtitle, this);
    labels::style(m_subtitle, 12, QFont::Normal, theme::textMuted);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    head->addLayout(texts, 1);

    // The ring takes the place of the approve button while a decision is under way. Otherwise
    // m_spinner stays null, which is what isShowingSpinner() tests.
    if (processing) {
        m_spinner = new ProgressRing(this);
        m_spinner->setColor(theme::success);
        m_spinner->setDiameter(18);
        m_spinner->setStrokeWidth(2.5);
        head->addWidget(m_spinner);
        head->addSpacing(8);
    }
    m_approve = new IconButton(QStringLiteral("check_circle"), theme::success, QStringLiteral("Valider"), this);
    m_reject = new IconButton(QStringLiteral("cancel"), theme::clubRed, QStringLiteral("Refuser"), this);
    for (IconButton* button : {m_approve, m_reject}) {
        button->setDiameter(38);
        button->setGlyphSize(24);
        // Both buttons are disabled during processing so that a second decision can't be clicked;
        // the reject button stays in view, greyed by its disabled state or not as its style
        // decides.
        button->setEnabled(!processing);
    }
    m_approve->setVisible(!processing);
    head->addWidget(m_approve);
    head->addWidget(m_reject);
    m_chevron = labels::icon(QStringLiteral("expand_more"), theme::textMuted, 22, this);
    head->addWidget(m_chevron);
    column->addLayout(head);
    // The signal carries a reference to the card's member, so a receiver that deletes the card and
    // still needs the request has to copy it first.
    connect(m_approve, &QAbstractButton::clicked, this, [this] { Q_EMIT approveRequested(m_request); });
    connect(m_reject, &QAbstractButton::clicked, this, [this] { Q_EMIT rejectRequested(m_request); });

    m_details = new QWidget(this);
    auto* details = new QVBoxLayout(m_details);
    // The left margin of 54 is the disc's 42 plus the header spacing of 12, which lines the
    // details up under the title. Change the three together.
    details->setContentsMargins(54, 2, 8, 6);
    details->setSpacing(6);
    // Adds the widget and the matching text in one step, so that detailLines() stays in line with
    // what is shown. An empty value adds neither.
    auto addLine = [&](const QString& label, const QString& value) {
        if (!value.isEmpty()) {
            details->addWidget(accessInfoLine(label, value, m_details));
            m_detailLines.append(label + QStringLiteral(" : ") + value);
        }
    };
    addLine(QStringLiteral("Email"), request.email);
    addLine(QStringLiteral("UID"), request.firebaseUid);
    // Trimmed before the test in addLine, so a message made of blanks gets no line.
    addLine(QStringLiteral("Message"), request.message.trimmed());
    if (!request.children.isEmpty()) {
        details->addSpacing(4);
        details->addWidget(labels::text(QStringLiteral("Enfants"), 13, QFont::Bold, theme::textDark, m_details));
        m_detailLines.append(QStringLiteral("Enfants"));
        for (const access_api::AccessRequestChild& child : request.children) {
            // A child without a name is shown by its id. With the name "Tom" and the birth date
            // "2012-05-03" the line reads "Tom (2012-05-03)".
            QString line = child.playerName.isEmpty() ? child.playerId : child.playerName;
            if (!child.birthDate.isEmpty()) {
                line += QStringLiteral(" (") + child.birthDate + u')';
            }
            auto* childRow = new QHBoxLayout;
            childRow->setSpacing(8);
            auto* dot = new QWidget(m_details);
            dot->setFixedSize(6, 6);
            dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(theme::css(theme::clubRed)));
            childRow->addWidget(dot, 0, Qt::AlignVCenter);
            childRow->addWidget(labels::text(line, 13, QFont::Normal, theme::textDark, m_details), 1);
            details->addLayout(childRow);
            m_detailLines.append(line);
        }
    }
    column->addWidget(m_details);
    // Has to come after m_details and m_chevron are created, since setExpanded() uses both.
    setExpanded(false);
}

QString AccessRequestCard::titleText() const
{
    return m_title->text();
}

QString AccessRequestCard::subtitleText() const
{
    return m_subtitle->text();
}

void AccessRequestCard::setExpanded(bool expanded)
{
    m_details->setVisible(expanded);
    m_chevron->setPixmap(::icons::pixmap(expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                                         theme::textMuted, 22, 2.0));
}

bool AccessRequestCard::isExpanded() const
{
    // isHidden() reads the widget's own flag. isVisible() would also be false for an opened card
    // whose page is not on screen, and the next click would then fail to close it.
    return !m_details->isHidden();
}

void AccessRequestCard::mouseReleaseEvent(QMouseEvent* event)
{
    // The position test lets the user cancel: pressing on the card and releasing outside it leaves
    // it as it was.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        setExpanded(!isExpanded());
    }
    CardFrame::mouseReleaseEvent(event);
}

// The icon and the colour are set before the body runs because the disc and the outcome line are
// built from them. Both come from the history helpers, which treat a status other than approved as
// a refusal.
AccessHistoryCard::AccessHistoryCard(const AccessRequestEntry& request, QWidget* parent)
    : CardFrame(parent)
    , m_icon(historyStatusIcon(request.status))
    , m_color(historyStatusColor(request.status))
{
    setCornerRadius(18);
    setColors(kCardSurface, kCardSurface);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    row->addWidget(accessIconDisc(m_icon, m_color, theme::withAlpha(m_color, 31), 42, this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    // The labels below read this list by index, so its order is the order on the card. The second
    // entry becomes "Joueur • Validee" for role "player" and status "approved"; the decision date
    // is shown as received, without reformatting.
    m_texts = {historyTitle(request),
               roleLabel(request.role) + QStringLiteral(" • ") + historyStatusLabel(request.status),
               QStringLiteral("Traitee par : ") + request.decidedByNameOrEmail(),
               request.decidedAt.isEmpty() ? QStringLiteral("-") : request.decidedAt};
    auto* title = new ElidedLabel(m_texts.at(0), this);
    labels::style(title, 15, QFont::Bold, theme::textDark);
    texts->addWidget(title);
    texts->addWidget(labels::text(m_texts.at(1), 13, QFont::DemiBold, m_color, this));
    texts->addWidget(labels::text(m_texts.at(2), 12, QFont::Normal, theme::textMuted, this));
    texts->addWidget(labels::text(m_texts.at(3), 12, QFont::Normal, theme::textMuted, this));
    row->addLayout(texts, 1);
}

} // namespace detail::access
