/*
 * Draws a match's composition board and turns taps and drags into edits of a
 * CompositionBoardState, which holds all players and positions. The first show starts the load;
 * after that, every changed signal runs refresh(), which picks the loading, failure or board view
 * and brings tokens, bench and saving pill in line with the state. Tokens report gestures only: a
 * drag goes through dragSlot() to the state, a tap opens a sheet whose answer goes to the state's
 * pickPlayer(). Leaving passes through a LeaveGuard that flushes the state. Widgets of the board
 * exist only in the board view, so their pointers are null otherwise.
 */
#include "pages/coaching/stitch_equipe_page.h"

#include "core/detached_task.h"
#include "pages/coaching/coach_convocations_state.h"
#include "services/auth_service.h"
#include "ui/bottom_sheet.h"
#include "ui/buttons.h"
#include "ui/card_frame.h"
#include "ui/card_shadow.h"
#include "ui/coach_palette.h"
#include "ui/dot_grid.h"
#include "ui/elided_label.h"
#include "ui/flow_layout.h"
#include "ui/icons.h"
#include "ui/image_box.h"
#include "ui/labels.h"
#include "ui/leave_guard.h"
#include "ui/navigator.h"
#include "ui/progress_ring.h"
#include "ui/snack_bar_host.h"
#include "ui/transparent_scroll_area.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>


namespace {

constexpr int kDisc = 44;
constexpr int kNameGap = 8;
// Disc, gap and 32 px for two lines of name: 44 + 8 + 32 = 84. The painting in
// PitchToken::paintEvent() has to fit this height, since a widget cannot draw outside itself.
constexpr int kTokenPaintHeight = kDisc + kNameGap + 32;
constexpr int kPitchBorder = 2;
// Width divided by height, so a smaller value makes a taller pitch.
constexpr qreal kPitchAspect = 0.76;
// The board keeps the proportions of a phone's column on a wide window.
constexpr int kColumnMaxWidth = 440;
// Used both as the card's layout margins and in sizeBoardColumn(), which derives the pitch and
// card sizes from it; the two have to agree or the fixed sizes no longer fit.
constexpr int kPitchCardMargin = 12;

// Works on a copy, so the widget's own font stays as it is. Sizes are in pixels because the
// token's disc and height are fixed in pixels too.
QFont pixelFont(const QFont& base, int pixelSize, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// The name on at most two lines of `width`, the second cut with an ellipsis.
QStringList twoLines(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width) {
        return {text};
    }
    // Words are added to the first line while they still fit, and the rest goes to the second.
    // With room for "Jean Pierre" but not "Jean Pierre Martin", the loop stops at used = 2 and the
    // result is "Jean Pierre" and "Martin".
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString first;
    int used = 0;
    for (; used < words.size(); ++used) {
        const QString candidate = first.isEmpty() ? words[used] : first + QLatin1Char(' ') + words[used];
        if (metrics.horizontalAdvance(candidate) > width) {
            break;
        }
        first = candidate;
    }
    if (first.isEmpty()) {
        // One word wider than the line: it is cut on the first line.
        return {metrics.elidedText(text, Qt::ElideRight, width)};
    }
    // Starts at the word that did not fit, so no word is lost or repeated between the lines; only
    // the ellipsis can drop text.
    const QString rest = words.mid(used).join(QLatin1Char(' '));
    return {first, metrics.elidedText(rest, Qt::ElideRight, width)};
}

// `_OpponentLogo`: a black disc with a soft shadow holding the opponent's logo, or a white shield.
ImageBox* opponentLogo(const std::optional<QString>& source)
{
    // Created without a parent: the layout it is added to takes ownership. The corner radius of 17
    // is half the 34 px side, which makes the square a disc, and the shadow uses the same radius.
    auto* box = new ImageBox;
    box->setObjectName(QStringLiteral("compositionOpponentLogo"));
    box->setFixedSize(34, 34);
    box->setCornerRadius(17);
    box->setFit(ImageBox::Fit::Cover);
    box->setPlaceholder(Qt::black, QStringLiteral("shield"), 18, Qt::white);
    const QString text = source.value_or(QString()).trimmed();
    // Text beginning with "http" is loaded from the network, and other non-empty text is taken as
    // an asset. A missing or blank source sets neither, which leaves the placeholder shield.
    if (text.startsWith(QLatin1String("http"))) {
        box->setNetworkSource(text);
    } else if (!text.isEmpty()) {
        box->setAssetSource(text);
    }
    CardShadow::attach(box, {theme::withAlpha(Qt::black, 40), {0, 2}, 10, 17});
    return box;
}

QLabel* initialsDisc(const QString& name, int size, int pixelSize)
{
    QLabel* disc = labels::text(composition::detail::initials(name), pixelSize, QFont::Bold, Qt::white);
    disc->setFixedSize(size, size);
    disc->setAlignment(Qt::AlignCenter);
    // Half the side as radius gives a circle: 34 px gets a radius of 17. An odd size is rounded
    // down by the integer division.
    disc->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: %2px;")
                            .arg(theme::coachRed.name())
                            .arg(size / 2));
    return disc;
}

// One line of the player sheet: a button holding an icon or a disc and a text.
QPushButton* sheetLine(QWidget* lead, const QString& text, const QString& objectName)
{
    auto* line = new QPushButton;
    line->setObjectName(objectName);
    line->setCursor(Qt::PointingHandCursor);
    line->setFixedHeight(52);
    line->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 12px; }"
                                       "QPushButton:hover { background: %1; }")
                            .arg(theme::fieldFill.name()));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(14);
    row->addWidget(lead);
    QLabel* label = labels::text(text, 15, QFont::DemiBold, theme::textDark);
    label->setObjectName(QStringLiteral("sheetLineText"));
    row->addWidget(label, 1);
    // Runs after both widgets are in the row, because the layout makes them children of the button
    // and findChildren() sees children only. With the attribute set, hover and presses over the
    // text reach the button itself.
    for (QLabel* child : line->findChildren<QLabel*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return line;
}

} // namespace

namespace composition::detail {

// ---- Token ----

PitchToken::PitchToken(composition::SlotRef slot, QWidget* parent)
    : QWidget(parent)
    , m_slot(std::move(slot))
{
    setObjectName(QStringLiteral("pitchToken"));
    setProperty("slotId", m_slot.id);
    setFixedSize(composition::kTokenWidth, kTokenPaintHeight);
    setCursor(Qt::OpenHandCursor);
    // Gives the token its empty look, the slot's label above "Choisir", until placeTokens() passes
    // the real player.
    setPlayer(std::nullopt);
}

// placeTokens() calls this for each token on every board refresh, including each step of a drag,
// so a repaint is asked for only when one of the two texts differs.
void PitchToken::setPlayer(const std::optional<AttendanceEntry>& player)
{
    const QString disc = player ? initials(player->playerName) : m_slot.label;
    const QString name = player ? convocation::displayPlayerName(player->playerName) : QStringLiteral("Choisir");
    if (disc != m_disc || name != m_name) {
        m_disc = disc;
        m_name = name;
        update();
    }
}

void PitchToken::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc is centred at the top of the token. Its outline is 2 px wide and drawn half outside
    // the path, hence the 1 px inset that keeps it from being clipped at the edge.
    const QRectF disc((width() - kDisc) / 2.0, 0, kDisc, kDisc);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(theme::coachRed);
    painter.drawEllipse(disc.adjusted(1, 1, -1, -1));
    painter.setPen(Qt::white);
    painter.setFont(pixelFont(font(), 14, QFont::Black));
    painter.drawText(disc, Qt::AlignCenter, m_disc);

    const QFont nameFont = pixelFont(font(), 12, QFont::DemiBold);
    painter.setFont(nameFont);
    const QFontMetrics metrics(nameFont);
    int top = kDisc + kNameGap;
    for (const QString& line : twoLines(m_name, metrics, width())) {
        painter.drawText(QRect(0, top, width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop, line);
        top += metrics.height();
    }
}

void PitchToken::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A set m_pressedAt means a left press is under way; the move and release handlers rely on it
    // to ignore events that belong to no such press.
    m_pressedAt = event->globalPosition();
    m_dragging = false;
    event->accept();
}

void PitchToken::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedAt) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Small movements of the hand still count as a tap. The distance is horizontal plus vertical
    // travel: with a start distance of 10, moving 6 right and 4 down begins the drag. Once begun,
    // it stays a drag even if the pointer returns to where it was pressed.
    if (!m_dragging &&
        (event->globalPosition() - *m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
    }
    if (m_dragging) {
        // Sent in global coordinates, because the token itself moves during the drag and a
        // position relative to it would shift along.
        Q_EMIT dragMoved(event->globalPosition());
    }
    event->accept();
}

void PitchToken::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressedAt || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The outcome is kept in a local and the press state cleared before a signal goes out, so
    // whatever the signal sets off finds the token idle. Each completed left press ends in exactly
    // one of dragEnded or tapped.
    const bool dragged = m_dragging;
    m_pressedAt.reset();
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    event->accept();
    if (dragged) {
        Q_EMIT dragEnded();
    } else {
        Q_EMIT tapped();
    }
}

// ---- Pitch ----

CompositionPitch::CompositionPitch(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("compositionPitch"));
}

// Height follows from width through the aspect: the widest pitch, 440 - 2 * 12 = 416 px, gets 416
// / 0.76 = 547 px after rounding.
int CompositionPitch::heightFor(int width)
{
    return qRound(width / kPitchAspect);
}

// The area within the border. Field markings are drawn in it and placeTokens() places the tokens
// against it, so a change here moves both.
QRectF CompositionPitch::innerRect() const
{
    return QRectF(rect()).adjusted(kPitchBorder, kPitchBorder, -kPitchBorder, -kPitchBorder);
}

void CompositionPitch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Token positions are kept as fractions, so a new pitch size calls for new pixel positions;
    // the page answers this signal with placeTokens().
    Q_EMIT resized();
}

void CompositionPitch::paintEvent(QPaintEvent*)
{
    // `_CompositionPitchPainter`.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::coachPitchBorder, kPitchBorder));
    painter.setBrush(theme::coachPitch);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 20, 20);

    const QRectF inner = innerRect();
    const qreal w = inner.width();
    const qreal h = inner.height();
    // From here on, coordinates count from the corner of the inner area, so the markings need only
    // w and h.
    painter.translate(inner.topLeft());
    painter.setPen(QPen(theme::withAlpha(theme::coachPitchLine, 0xB4), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(QPointF(10, 10), QPointF(w - 10, h - 10)), 4, 4);
    painter.drawLine(QPointF(10, h / 2), QPointF(w - 10, h / 2));
    painter.drawEllipse(QPointF(w / 2, h / 2), 40, 40);
    // Box widths scale with the pitch while their depths are fixed. For an inner width of 316, the
    // large box runs from 0.26 * 316 = 82 to 0.74 * 316 = 234 and is 34 px deep; the lower pair
    // mirrors the upper one from h.
    painter.drawRect(QRectF(QPointF(0.26 * w, 10), QPointF(0.74 * w, 44)));
    painter.drawRect(QRectF(QPointF(0.38 * w, 10), QPointF(0.62 * w, 26)));
    painter.drawRect(QRectF(QPointF(0.26 * w, h - 44), QPointF(0.74 * w, h - 10)));
    painter.drawRect(QRectF(QPointF(0.38 * w, h - 26), QPointF(0.62 * w, h - 10)));
}

} // namespace composition::detail

// ---- Page ----

StitchEquipePage::StitchEquipePage(std::optional<EventEntry> event, QWidget* parent)
    : QWidget(parent)
    , m_event(std::move(event))
    , m_state(new CompositionBoardState(m_event, this))
    , m_leave(new LeaveGuard(this, [this] { return m_state->flush(); }))
{
    setObjectName(QStringLiteral("StitchEquipePage"));
    setFocusPolicy(Qt::StrongFocus);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    // The pill is a child of the page but in no layout, so it floats over the content and
    // placeSavingPill() has to place it by hand. It must exist before the refresh() at the end of
    // the constructor, which uses it without a null check.
    auto* pill = new QFrame(this);
    pill->setObjectName(QStringLiteral("compositionSaving"));
    pill->setStyleSheet(QStringLiteral("QFrame#compositionSaving { background: %1; border-radius: 17px; }")
                            .arg(theme::coachPanel.name()));
    pill->setFixedHeight(34);
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(12, 0, 14, 0);
    pillRow->setSpacing(8);
    auto* ring = new ProgressRing;
    ring->setColor(Qt::white);
    ring->setDiameter(14);
    ring->setStrokeWidth(2);
    pillRow->addWidget(ring);
    pillRow->addWidget(labels::text(QStringLiteral("Enregistrement..."), 12, QFont::Bold, Qt::white));
    pill->hide();
    m_savingPill = pill;

    connect(m_state, &CompositionBoardState::changed, this, &StitchEquipePage::refresh);
    connect(m_state, &CompositionBoardState::notice, this, [](const QString& text) { SnackBarHost::show(text); });
    // The state begins as loading, so this first call asks for the loading view before any data is
    // requested.
    refresh();
}

StitchEquipePage::~StitchEquipePage() = default;

void StitchEquipePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The load starts with the first show and runs once; hiding and showing the page again keeps
    // the board and any edits as they are.
    if (!m_loadStarted) {
        m_loadStarted = true;
        detachTask(m_state->loadComposition());
    }
}

void StitchEquipePage::paintEvent(QPaintEvent*)
{
    // `_CompositionDotGrid`.
    QPainter painter(this);
    dotGrid::paint(painter, rect(), {theme::coachBoardPage, theme::coachDots, 28, 2, 0.9});
}

void StitchEquipePage::keyPressEvent(QKeyEvent* event)
{
    // Handled keys return without reaching the base class, so the parent widget does not see them
    // and cannot act on the same key.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        requestBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StitchEquipePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    sizeBoardColumn();
    placeSavingPill();
}

void StitchEquipePage::refresh()
{
    // Loading wins over an error, and the board appears only when neither holds.
    const View view = m_state->loading() ? View::loading : m_state->error() ? View::failure : View::board;
    // The content is rebuilt only when the kind of view changes. Changes within the board update
    // the existing widgets, so a token being dragged is not destroyed under the pointer by the
    // refresh its own movement causes.
    if (view != m_view) {
        showView(view);
    }
    if (m_view == View::board) {
        placeTokens();
        refreshBench();
    }
    m_savingPill->setVisible(m_state->saving());
    placeSavingPill();
}

void StitchEquipePage::showView(View view)
{
    // The old content leaves the layout and is hidden at once but deleted later, from the event
    // loop, because this can run inside a signal from one of its own children.
    if (m_content) {
        m_column->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    // All of these point into the content being dropped. They are cleared before the switch, since
    // buildBoard() sets them anew; the other views leave them null, which sizeBoardColumn(),
    // placeTokens() and refreshBench() test for.
    m_tokens.clear();
    m_pitch = nullptr;
    m_boardColumn = nullptr;
    m_back = nullptr;
    m_reset = nullptr;
    m_benchTitle = nullptr;
    m_benchChips = nullptr;
    m_view = view;
    switch (view) {
    case View::none:
    case View::loading: {
        m_content = new QWidget;
        auto* center = new QVBoxLayout(m_content);
        auto* ring = new ProgressRing;
        ring->setObjectName(QStringLiteral("compositionLoading"));
        ring->setColor(theme::coachRed);
        center->addWidget(ring, 0, Qt::AlignCenter);
        break;
    }
    case View::failure: {
        m_content = new QWidget;
        auto* center = new QVBoxLayout(m_content);
        center->setContentsMargins(24, 24, 24, 24);
        QLabel* message = labels::text(m_state->error().value_or(QString()), 15, QFont::DemiBold, theme::textMuted);
        message->setObjectName(QStringLiteral("compositionError"));
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        center->addWidget(message);
        break;
    }
    case View::board:
        m_content = buildBoard();
        break;
    }
    m_column->addWidget(m_content, 1);
    sizeBoardColumn();
    // The new content became a child of the page after the pill and so lies over it until the pill
    // is raised again.
    m_savingPill->raise();
}

void StitchEquipePage::sizeBoardColumn()
{
    if (!m_boardColumn || !m_pitch) {
        return;
    }
    // A phone's column on a wide window; room is kept for the page's margins and a scroll bar.
    const int columnWidth = std::clamp(width() - 56, 200, kColumnMaxWidth);
    // For a page 400 px wide the column is 400 - 56 = 344, the pitch 344 - 24 = 320 by 421 and the
    // card 421 + 24 = 445 high. The column never goes below 200 or above 440. Of the 56 px, 40 are
    // the left and right margins set in buildBoard().
    m_boardColumn->setFixedWidth(columnWidth);
    const int pitchWidth = columnWidth - 2 * kPitchCardMargin;
    const int pitchHeight = composition::detail::CompositionPitch::heightFor(pitchWidth);
    m_pitch->setFixedSize(pitchWidth, pitchHeight);
    // The pitch's parent is the card, because the card's layout took the pitch over in
    // buildPitchCard().
    m_pitch->parentWidget()->setFixedHeight(pitchHeight + 2 * kPitchCardMargin);
}

QWidget* StitchEquipePage::buildBoard()
{
    auto* board = new QWidget;
    auto* column = new QVBoxLayout(board);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(labels::divider(theme::cardBorder));

    QScrollArea* scroll = makeTransparentScrollArea(board);
    auto* content = new QWidget;
    auto* centred = new QHBoxLayout(content);
    centred->setContentsMargins(20, 18, 20, 24);
    auto* inner = new QWidget;
    m_boardColumn = inner;
    auto* items = new QVBoxLayout(inner);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(18);
    items->addWidget(buildOpponentRow());
    items->addWidget(buildPitchCard());

    auto* bench = new CardFrame;
    bench->setObjectName(QStringLiteral("compositionBench"));
    bench->setCornerRadius(20);
    bench->setColors(Qt::white, theme::softBorder);
    auto* benchColumn = new QVBoxLayout(bench);
    benchColumn->setContentsMargins(18, 16, 18, 18);
    benchColumn->setSpacing(12);
    m_benchTitle = labels::text(QString(), 18, QFont::Black, theme::textDark);
    m_benchTitle->setObjectName(QStringLiteral("compositionBenchTitle"));
    benchColumn->addWidget(m_benchTitle);
    m_benchChips = new QWidget;
    // The layout installs itself on its parent widget, so no pointer is kept; refreshBench() gets
    // it back through layout().
    new FlowLayout(m_benchChips, 10, 10);
    benchColumn->addWidget(m_benchChips);
    items->addWidget(bench);
    items->addStretch(1);

    // Equal stretches on both sides keep the fixed-width column in the middle of a wide page.
    centred->addStretch(1);
    centred->addWidget(inner);
    centred->addStretch(1);
    scroll->setWidget(content);
    // Has to follow setWidget(), which turns the background filling on for the widget it is given.
    content->setAutoFillBackground(false); // the dotted page shows through
    column->addWidget(scroll, 1);
    return board;
}

QWidget* StitchEquipePage::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 14, 24, 12);
    m_back = buttons::round(QStringLiteral("arrow_back"), QStringLiteral("compositionBack"), 52);
    connect(m_back, &QToolButton::clicked, this, &StitchEquipePage::requestBack);
    row->addWidget(m_back);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    QLabel* title = labels::text(QStringLiteral("COMPOSITION"), 21, QFont::Black, theme::textDark);
    title->setAlignment(Qt::AlignCenter);
    middle->addWidget(title);
    auto* rule = new QWidget;
    rule->setFixedSize(62, 2);
    rule->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;").arg(theme::coachRed.name()));
    middle->addWidget(rule, 0, Qt::AlignHCenter);
    const std::optional<AuthUser> user = FirebaseAuth::instance().currentUser();
    // Without a signed-in user, coachFirstName() receives an empty optional rather than an empty
    // name.
    const std::optional<QString> displayName = user ? std::optional<QString>(user->displayName) : std::nullopt;
    QLabel* coach = labels::text(QStringLiteral("COACH ") + convocation::coachFirstName(displayName).toUpper(), 12,
                                 QFont::Bold, theme::coachSlate);
    coach->setObjectName(QStringLiteral("compositionCoach"));
    QFont spaced = coach->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    coach->setFont(spaced);
    coach->setAlignment(Qt::AlignCenter);
    middle->addWidget(coach);
    row->addLayout(middle, 1);

    m_reset = buttons::round(QStringLiteral("refresh"), QStringLiteral("compositionReset"), 52);
    // Connected straight to the state, with no question asked first; the tokens and bench follow
    // through the changed signal.
    connect(m_reset, &QToolButton::clicked, m_state, &CompositionBoardState::resetBoard);
    row->addWidget(m_reset);
    return header;
}

QWidget* StitchEquipePage::buildOpponentRow()
{
    // Read once, while the board is built: refresh() does not touch this row again. Without match
    // data it shows "Adversaire" and the placeholder logo.
    const std::optional<composition::CompositionMatchData>& match = m_state->matchData();
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(12);
    row->addWidget(labels::text(QStringLiteral("VS"), 18, QFont::Black, theme::coachSlate));
    row->addWidget(opponentLogo(match ? match->opponentLogoUrl : std::nullopt));
    auto* name = new ElidedLabel(match ? match->opponentName : QStringLiteral("Adversaire"));
    name->setObjectName(QStringLiteral("compositionOpponent"));
    labels::style(name, 17, QFont::ExtraBold, theme::textDark);
    row->addWidget(name, 1);
    return line;
}

QWidget* StitchEquipePage::buildPitchCard()
{
    auto* card = new CardFrame;
    card->setCornerRadius(22);
    card->setColors(Qt::white, theme::softBorder);
    card->setShadow(true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kPitchCardMargin, kPitchCardMargin, kPitchCardMargin, kPitchCardMargin);
    m_pitch = new composition::detail::CompositionPitch;
    column->addWidget(m_pitch);
    for (const composition::SlotRef& slot : composition::slotTable()) {
        // Tokens are children of the pitch, so they move in its coordinates and are deleted with
        // it. The lambdas below hold their own copy of the slot id, as they outlive the loop.
        auto* token = new composition::detail::PitchToken(slot, m_pitch);
        const QString slotId = slot.id;
        connect(token, &composition::detail::PitchToken::tapped, this, [this, slotId] { pickPlayer(slotId); });
        connect(token, &composition::detail::PitchToken::dragMoved, this,
                [this, slotId](QPointF global) { dragSlot(slotId, global); });
        connect(token, &composition::detail::PitchToken::dragEnded, m_state, &CompositionBoardState::endDrag);
        m_tokens.insert(slot.id, token);
    }
    // Connected after the loop, so a resize cannot reach placeTokens() while m_tokens is still
    // incomplete.
    connect(m_pitch, &composition::detail::CompositionPitch::resized, this, &StitchEquipePage::placeTokens);
    return card;
}

void StitchEquipePage::placeTokens()
{
    if (!m_pitch) {
        return;
    }
    const QRectF inner = m_pitch->innerRect();
    for (const composition::SlotRef& slot : composition::slotTable()) {
        // The token is used without a null check. This relies on buildPitchCard() having inserted
        // one for each entry of the same slot table.
        composition::detail::PitchToken* token = m_tokens.value(slot.id);
        token->setPlayer(m_state->playerAt(slot.id));
        // tokenTopLeft() works within the size of the inner area, so the corner of that area is
        // added to get pitch coordinates.
        const QPointF topLeft = inner.topLeft() + composition::detail::tokenTopLeft(m_state->positionOf(slot.id), inner.size());
        token->move(topLeft.toPoint());
        // Table order is drawing order: a later token lies over an earlier one.
        token->raise();
    }
}

void StitchEquipePage::refreshBench()
{
    if (!m_benchTitle) {
        return;
    }
    const QList<AttendanceEntry> bench = m_state->benchPlayers();
    QStringList shown;
    for (const AttendanceEntry& player : bench) {
        // Id and name together form the comparison key, so a changed name rebuilds the chips even
        // when the same players are on the bench.
        shown.append(player.playerId + QLatin1Char('\n') + player.playerName);
    }
    // A drag changes positions only: the chips stay as they are.
    if (m_benchChips->layout()->count() > 0 && shown == m_benchShown) {
        return;
    }
    m_benchShown = shown;
    m_benchTitle->setText(QStringLiteral("BANC (%1)").arg(bench.size()));
    labels::clearLayout(m_benchChips->layout());
    if (bench.isEmpty()) {
        QLabel* none =
            labels::text(QStringLiteral("Tous les joueurs convoques sont places."), 14, QFont::DemiBold, theme::textFaint);
        none->setObjectName(QStringLiteral("compositionBenchEmpty"));
        m_benchChips->layout()->addWidget(none);
        return;
    }
    for (const AttendanceEntry& player : bench) {
        QLabel* chip =
            labels::text(convocation::displayPlayerName(player.playerName), 15, QFont::Bold, theme::textDark);
        chip->setObjectName(QStringLiteral("compositionBenchChip"));
        chip->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 12px; padding: 8px 14px; }")
                                .arg(theme::fieldFill.name(), theme::textDark.name()));
        m_benchChips->layout()->addWidget(chip);
    }
}

void StitchEquipePage::placeSavingPill()
{
    if (!m_savingPill) {
        return;
    }
    // No layout sizes the pill, so it takes its preferred size first, and the position is worked
    // out from that. A pill of 150 by 34 on a page of 800 by 600 lands at 800 - 150 - 18 = 632 and
    // 600 - 34 - 18 = 548.
    m_savingPill->adjustSize();
    m_savingPill->move(width() - m_savingPill->width() - 18, height() - m_savingPill->height() - 18);
    m_savingPill->raise();
}

void StitchEquipePage::dragSlot(const QString& slotId, QPointF globalPosition)
{
    // A pitch without width or height has nothing to take fractions of, so the movement is
    // dropped.
    if (!m_pitch || m_pitch->width() <= 0 || m_pitch->height() <= 0) {
        return;
    }
    const QPointF local = m_pitch->mapFromGlobal(globalPosition);
    m_state->updateSlotPosition(slotId, composition::detail::fractionsAt(local, m_pitch->size()));
}

void StitchEquipePage::pickPlayer(const QString& slotId)
{
    // One sheet at a time: runPlayerSheet() sets m_sheetOpen before it first waits, so a second
    // tap does nothing until the first sheet is done.
    if (!m_sheetOpen && m_state->editable()) {
        detachTask(runPlayerSheet(slotId));
    }
}

QWidget* StitchEquipePage::buildPlayerSheet(const QString& slotId)
{
    QString label;
    for (const composition::SlotRef& slot : composition::slotTable()) {
        if (slot.id == slotId) {
            label = slot.label;
        }
    }
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("compositionPlayerSheet"));
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(22, 20, 22, 22);
    column->setSpacing(6);
    QLabel* title =
        labels::text(QStringLiteral("Choisir un joueur - ") + label, 16, QFont::ExtraBold, theme::textDark);
    title->setObjectName(QStringLiteral("sheetTitle"));
    column->addWidget(title);
    column->addSpacing(6);

    // The overlay is looked up at the click, because the sheet is not yet inside one while it is
    // being built. The parameter type matters: both an entry and nullopt become
    // std::optional<AttendanceEntry>, the type runPlayerSheet() tests for.
    const auto choose = [sheet](std::optional<AttendanceEntry> player) {
        if (OverlayDialog* overlay = OverlayDialog::of(sheet)) {
            overlay->accept(std::move(player));
        }
    };
    // Removal is offered only for an occupied slot. It accepts the sheet with an empty optional,
    // which is a choice, unlike closing the sheet.
    if (m_state->playerAt(slotId)) {
        QPushButton* remove = sheetLine(labels::icon(QStringLiteral("remove_circle_outline"), theme::coachRed, 24),
                                        QStringLiteral("Retirer ce joueur"), QStringLiteral("sheetRemove"));
        connect(remove, &QPushButton::clicked, sheet, [choose] { choose(std::nullopt); });
        column->addWidget(remove);
    }
    const QList<AttendanceEntry> offered = m_state->offeredPlayers(slotId);
    for (const AttendanceEntry& player : offered) {
        QPushButton* line = sheetLine(initialsDisc(player.playerName, 34, 11),
                                      convocation::displayPlayerName(player.playerName), QStringLiteral("sheetPlayer"));
        line->setProperty("playerId", player.playerId);
        // The entry is captured by value, since the list it comes from is gone by the time the
        // line is clicked.
        connect(line, &QPushButton::clicked, sheet, [choose, player] { choose(player); });
        column->addWidget(line);
    }
    if (offered.isEmpty()) {
        QLabel* none =
            labels::text(QStringLiteral("Aucun joueur convoque disponible."), 14, QFont::DemiBold, theme::textMuted);
        none->setObjectName(QStringLiteral("sheetNone"));
        column->addWidget(none);
    }
    return sheet;
}

// The slot id is taken by value so that it lives in the coroutine's frame; a reference could
// dangle once the caller returns during the wait.
QCoro::Task<> StitchEquipePage::runPlayerSheet(QString slotId)
{
    // The page can be destroyed while the sheet is open. The guarded pointer then turns null, and
    // the check after the wait has to come before any member is used.
    QPointer<StitchEquipePage> self(this);
    QWidget* sheet = buildPlayerSheet(slotId);
    m_sheet = sheet;
    m_sheetOpen = true;
    const std::optional<std::any> result = co_await BottomSheet::show(this, sheet);
    if (!self) {
        co_return;
    }
    // A sheet closed without a choice leaves the slot as it was.
    if (result && result->type() == typeid(std::optional<AttendanceEntry>)) {
        m_state->pickPlayer(slotId, std::any_cast<std::optional<AttendanceEntry>>(*result));
    }
    m_sheetOpen = false;
}

// The back button and the Escape and Back keys all end here, so each of them goes through the
// guard and its flush.
void StitchEquipePage::requestBack()
{
    // A clean board closes at once; changes not stored yet are sent first.
    m_leave->request();
}
