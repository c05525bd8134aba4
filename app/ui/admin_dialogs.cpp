/*
 * Provides the building blocks of the admin dialogs: input fields that draw their own box,
 * formatters for typed text, and a frame with header, body, error line and buttons. A field wraps
 * a Qt editor, paints the outline around it and repaints when the editor's focus changes; its text
 * and list variants add their own signals for changes made by the user. A frame is shown by
 * showAdminDialog inside an OverlayDialog, and its closing methods find that overlay again to end
 * it, with or without a result. The awaiting caller resumes once the overlay has its result.
 */
#include "ui/admin_dialogs.h"

#include "ui/icons.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail {

namespace {

// Shared by both size hints; with the fixed vertical policy, every field gets this height.
constexpr int kFieldHeight = 50;

QString glyphText(char16_t glyph)
{
    return QString(QChar(glyph));
}

} // namespace

// The label lets mouse events through, so a click on an icon inside a field reaches the field's
// mousePressEvent. The colour is set through the palette.
QLabel* makeIconLabel(char16_t glyph, int pixelSize, QColor color, QWidget* parent)
{
    auto* label = new TextLabel(glyphText(glyph), parent);
    label->setFont(::icons::font(pixelSize));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Maps the error state to the outline: 1.0 wide normally and 1.2 with the focus, 1.4 and 1.6 in
// error. The other values do not depend on it.
AdminDialogDecoration adminDialogDecoration(const QString& placeholder, bool hasError)
{
    AdminDialogDecoration d;
    d.placeholder = placeholder;
    d.hasError = hasError;
    d.fillColor = theme::fieldFill;
    d.outlineColor = hasError ? theme::clubRed : theme::fieldOutline;
    d.outlineWidth = hasError ? 1.4 : 1.0;
    // The focus is red too; a field in error keeps a thicker outline while it has the focus.
    d.focusedOutlineColor = theme::clubRed;
    d.focusedOutlineWidth = hasError ? 1.6 : 1.2;
    d.cornerRadius = 12;
    return d;
}

// Rebuilds the text from its digits alone, at most eight, so slashes typed or deleted by the user
// do not matter. "12032024" becomes "12/03/2024". The cursor goes to the end whatever it was
// before.
TextEditValue formatDateInput(const TextEditValue& newValue)
{
    QString digits;
    for (const QChar c : newValue.text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
            if (digits.size() == 8) {
                break;
            }
        }
    }
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        text.append(digits.at(i));
        // A slash is written only when another digit follows: "12" stays "12" and "123" becomes
        // "12/3". A slash added right after the second digit would come back each time the user
        // deleted it.
        if ((i == 1 || i == 3) && i + 1 < digits.size()) {
            text.append(QLatin1Char('/'));
        }
    }
    return {text, static_cast<int>(text.size())};
}

// Pads with zeros to the form that formatDateInput produces: 5 March 2024 gives "05/03/2024". A
// missing or invalid date gives an empty text.
QString formatDateInputValue(const std::optional<QDate>& date)
{
    if (!date || !date->isValid()) {
        return {};
    }
    return QStringLiteral("%1/%2/%3")
        .arg(date->day(), 2, 10, QLatin1Char('0'))
        .arg(date->month(), 2, 10, QLatin1Char('0'))
        .arg(date->year(), 4, 10, QLatin1Char('0'));
}

// Keeps the cursor after the same digit by counting the digits kept before it. "a1b2" with the
// cursor at 3 becomes "12" with the cursor at 1.
TextEditValue filterDigitsOnly(const TextEditValue& newValue)
{
    QString text;
    int cursor = 0;
    for (qsizetype i = 0; i < newValue.text.size(); ++i) {
        const QChar c = newValue.text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            text.append(c);
            if (i < newValue.cursor) {
                ++cursor;
            }
        }
    }
    return {text, cursor};
}

// ---------------------------------------------------------------------------------------------
// Fields

AdminDialogField::AdminDialogField(QWidget* editor, const AdminDialogDecoration& decoration, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_decoration(decoration)
{
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 0, 8, 0);
    m_row->setSpacing(8);
    // The subclasses create the editor without a parent; from here the field owns it.
    editor->setParent(this);
    m_row->addWidget(editor, 1);
    // The focus belongs to the editor, not to this widget, so its focus events have to be watched
    // for the outline to follow.
    editor->installEventFilter(this);
    // Giving the focus to the field gives it to the editor.
    setFocusProxy(editor);
}

// The placeholder is copied into the editor, whichever of the two kinds it is; colours and widths
// are read from m_decoration at the next paint.
void AdminDialogField::setDecoration(const AdminDialogDecoration& decoration)
{
    m_decoration = decoration;
    if (auto* edit = qobject_cast<QLineEdit*>(m_editor)) {
        edit->setPlaceholderText(decoration.placeholder);
    } else if (auto* combo = qobject_cast<QComboBox*>(m_editor)) {
        combo->setPlaceholderText(decoration.placeholder);
    }
    update();
}

void AdminDialogField::setHasError(bool hasError)
{
    if (hasError != m_decoration.hasError) {
        // Builds a standard decoration anew: only the placeholder is carried over, and other
        // values given to setDecoration are replaced.
        setDecoration(adminDialogDecoration(m_decoration.placeholder, hasError));
    }
}

QColor AdminDialogField::currentOutlineColor() const
{
    return m_editor->hasFocus() ? m_decoration.focusedOutlineColor : m_decoration.outlineColor;
}

qreal AdminDialogField::currentOutlineWidth() const
{
    return m_editor->hasFocus() ? m_decoration.focusedOutlineWidth : m_decoration.outlineWidth;
}

// The label is created on the first call and inserted before the editor; later calls only change
// its glyph.
void AdminDialogField::setPrefixIcon(char16_t glyph)
{
    if (m_prefix == nullptr) {
        m_prefix = makeIconLabel(glyph, 20, theme::textMuted, this);
        m_prefix->setFixedWidth(24);
        m_row->insertWidget(0, m_prefix);
    } else {
        m_prefix->setText(glyphText(glyph));
    }
}

QToolButton* AdminDialogField::addSuffixButton(char16_t glyph, const QString& toolTip)
{
    auto* button = new QToolButton(this);
    button->setProperty("variant", "fieldAction");
    button->setText(glyphText(glyph));
    button->setFont(::icons::font(20));
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    // A click on the button leaves the focus in the editor, so the outline does not change and
    // typing can go on.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setFixedSize(36, 36);
    m_row->addWidget(button);
    return button;
}

QSize AdminDialogField::sizeHint() const
{
    return {240, kFieldHeight};
}

QSize AdminDialogField::minimumSizeHint() const
{
    return {120, kFieldHeight};
}

void AdminDialogField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = currentOutlineWidth();
    // A pen is centred on its path, so the box is inset by half its width: 0.7 on each side for an
    // outline of 1.4. Otherwise the outer half would be cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setBrush(m_decoration.fillColor);
    painter.setPen(QPen(currentOutlineColor(), width));
    painter.drawRoundedRect(box, m_decoration.cornerRadius, m_decoration.cornerRadius);
}

void AdminDialogField::mousePressEvent(QMouseEvent* event)
{
    // A click on the box around the editor acts on the editor.
    if (auto* combo = qobject_cast<QComboBox*>(m_editor)) {
        combo->setFocus(Qt::MouseFocusReason);
        combo->showPopup();
    } else {
        m_editor->setFocus(Qt::MouseFocusReason);
    }
    event->accept();
}

bool AdminDialogField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    // The event is only observed; the editor still receives it.
    return QWidget::eventFilter(watched, event);
}

AdminTextField::AdminTextField(const QString& placeholder, QWidget* parent)
    : AdminDialogField(new QLineEdit, adminDialogDecoration(placeholder), parent)
{
    // The cast holds because this constructor passed a QLineEdit to the base class.
    m_lineEdit = static_cast<QLineEdit*>(editor());
    m_lineEdit->setProperty("variant", "dialogField");
    m_lineEdit->setFrame(false);
    m_lineEdit->setPlaceholderText(placeholder);
    QPalette palette = m_lineEdit->palette();
    palette.setColor(QPalette::PlaceholderText, theme::placeholderText);
    m_lineEdit->setPalette(palette);
    // textEdited is emitted for the user's changes but not for setText, so the formatter's own
    // rewriting does not call onTextEdited again.
    connect(m_lineEdit, &QLineEdit::textEdited, this, &AdminTextField::onTextEdited);
}

QString AdminTextField::text() const
{
    return m_lineEdit->text();
}

// Neither runs the formatter nor emits `edited`: the caller gives the text in its final form.
void AdminTextField::setText(const QString& text)
{
    m_lineEdit->setText(text);
}

void AdminTextField::onTextEdited()
{
    if (m_formatter) {
        const TextEditValue typed{m_lineEdit->text(), m_lineEdit->cursorPosition()};
        const TextEditValue rewritten = m_formatter(typed);
        // setText clears the undo history and moves the cursor, so it is called only when the
        // formatter changed something.
        if (rewritten.text != typed.text) {
            m_lineEdit->setText(rewritten.text);
        }
        // Placed after setText, which would override it. The clamp keeps a formatter's cursor
        // within the rewritten text.
        m_lineEdit->setCursorPosition(
            std::clamp(rewritten.cursor, 0, static_cast<int>(rewritten.text.size())));
    }
    // Read from the editor again, so listeners receive the formatted text and not what was typed.
    Q_EMIT edited(m_lineEdit->text());
}

void AdminDialogComboBox::wheelEvent(QWheelEvent* event)
{
    // Scrolling over a closed list scrolls the dialog instead of changing the value.
    event->ignore();
}

// Enter, Return and Space open the list; F4 and Alt with an arrow are left to QComboBox, which
// opens it too. Other keys, such as plain arrows and letters, would change the value of a closed
// list, so they are ignored and pass on to the parent widget.
void AdminDialogComboBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Space:
        showPopup();
        event->accept();
        return;
    case Qt::Key_F4:
        QComboBox::keyPressEvent(event);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (event->modifiers() & Qt::AltModifier) {
            QComboBox::keyPressEvent(event);
            return;
        }
        break;
    default:
        break;
    }
    // The value changes only through the open list.
    event->ignore();
}

void AdminDialogComboBox::showPopup()
{
    // The base class comes first: the popup has its window and its height only once it is shown.
    // What follows moves it.
    QComboBox::showPopup();
    QWidget* popup = view() != nullptr ? view()->window() : nullptr;
    QWidget* field = parentWidget();
    // Without a visible window of its own for the list there is nothing to move, and setGeometry
    // must not hit the window that holds the combo box.
    if (popup == nullptr || popup == window() || field == nullptr || !popup->isVisible()) {
        return;
    }
    constexpr int gap = 6;
    const QRect screen = field->screen() != nullptr ? field->screen()->availableGeometry() : QRect();
    const QPoint topLeft = field->mapToGlobal(QPoint(0, 0));
    // Below the whole field, as wide as the field and not only as the combo box inside it.
    QRect geometry(topLeft.x(), topLeft.y() + field->height() + gap, field->width(), popup->height());
    if (screen.isValid() && geometry.bottom() > screen.bottom()) {
        const int above = topLeft.y() - gap - popup->height();
        // With a field at 900, 50 high, a list of 300 and a screen from 0 to 1079, the list would
        // run from 956 to 1255. Above it starts at 900 - 6 - 300 = 594, which fits, so it moves
        // there.
        if (above >= screen.top()) {
            geometry.moveTop(above);
        } else {
            // No room for the whole list on either side: the larger side, the list scrolling.
            const int roomBelow = screen.bottom() - geometry.top();
            const int roomAbove = topLeft.y() - gap - screen.top();
            // On a screen from 0 to 599, a field at 200 and a list of 400 leave 343 below and 194
            // above: the list stays below, cut to 343.
            if (roomBelow >= roomAbove) {
                geometry.setHeight(roomBelow);
            } else {
                geometry = QRect(geometry.left(), screen.top(), geometry.width(), roomAbove);
            }
        }
    }
    popup->setGeometry(geometry);
}

void AdminDialogComboBox::paintEvent(QPaintEvent* event)
{
    // A chosen value, or a box without a placeholder, is painted the usual way. Below, only the
    // text is drawn; the box comes from the surrounding field.
    if (currentIndex() >= 0 || placeholderText().isEmpty()) {
        QComboBox::paintEvent(event);
        return;
    }
    // The placeholder in the placeholder colour (the style sheet style paints it as a value).
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect text =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // The text starts 2 pixels in, so the width allowed before eliding is reduced by the same 2.
    painter.drawText(text.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     fontMetrics().elidedText(placeholderText(), Qt::ElideRight, text.width() - 2));
}

AdminComboField::AdminComboField(const QString& placeholder, QWidget* parent)
    : AdminDialogField(new AdminDialogComboBox, adminDialogDecoration(placeholder), parent)
{
    m_combo = static_cast<AdminDialogComboBox*>(editor());
    // No text colour in the style sheet's rule: the palette's placeholder colour must show while
    // nothing is chosen.
    m_combo->setProperty("variant", "dialogField");
    m_combo->setPlaceholderText(placeholder);
    m_combo->setFocusPolicy(Qt::StrongFocus);
    m_combo->setCursor(Qt::PointingHandCursor);
    QPalette palette = m_combo->palette();
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText}) {
        palette.setColor(role, theme::textDark);
    }
    palette.setColor(QPalette::PlaceholderText, theme::placeholderText);
    m_combo->setPalette(palette);
    // Nothing is chosen at first, so the placeholder shows.
    m_combo->setCurrentIndex(-1);
    auto* arrow = makeIconLabel(icons::kArrowDropDown, 24, theme::textMuted, this);
    arrow->setFixedWidth(28);
    // Added after the editor, at the right end. The label ignores the mouse, so a click on the
    // arrow reaches the field, which opens the list.
    layout()->addWidget(arrow);
    // activated is emitted only for a choice made by the user, even of the value already shown;
    // showValue and addChoice therefore do not emit `chosen`.
    connect(m_combo, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index >= 0) {
            Q_EMIT chosen(m_combo->itemData(index).toString());
        }
    });
}

void AdminComboField::addChoice(const QString& label, const QString& value)
{
    // QComboBox can select the first item added to an empty list by itself; restoring the index
    // keeps the placeholder until a value is set.
    const int shown = m_combo->currentIndex();
    m_combo->addItem(label, value);
    m_combo->setCurrentIndex(shown);
}

// A value that is not among the choices gives index -1 from findData and shows the placeholder,
// like no value at all.
void AdminComboField::showValue(const std::optional<QString>& value)
{
    m_combo->setCurrentIndex(value ? m_combo->findData(*value) : -1);
}

std::optional<QString> AdminComboField::shownValue() const
{
    const int index = m_combo->currentIndex();
    // No choice is told apart from a choice whose value is an empty string.
    if (index < 0) {
        return std::nullopt;
    }
    return m_combo->itemData(index).toString();
}

AdminDialogSectionTitle::AdminDialogSectionTitle(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setProperty("textStyle", "dialogSection");
    QFont f = font();
    f.setPixelSize(11);
    f.setWeight(QFont::ExtraBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    setFont(f);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// ---------------------------------------------------------------------------------------------
// Frame

AdminDialogFrame::AdminDialogFrame(char16_t iconGlyph, const QString& title, const QString& subtitle,
                                   QWidget* parent)
    : AdminDialogFrame(iconGlyph, title, subtitle, Actions::Cancel, parent)
{}

AdminDialogFrame::AdminDialogFrame(char16_t iconGlyph, const QString& title, const QString& subtitle,
                                   Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(actions)
{
    // A click on an empty part of the dialog takes the focus away from a field, while the frame
    // itself stays out of the Tab order.
    setFocusPolicy(Qt::ClickFocus);
    // The overlay paints the card: a rule of the style sheet keeps this class and everything inside
    // it transparent.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(40, 40, 40, 28);
    root->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    if (iconGlyph != 0) {
        auto* badge = makeIconLabel(iconGlyph, 26, theme::clubRed, this);
        badge->setObjectName(QStringLiteral("adminDialogBadge"));
        badge->setFixedSize(52, 52);
        header->addWidget(badge, 0, Qt::AlignTop);
    }

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new TextLabel(title, this);
    m_title->setProperty("textStyle", "dialogTitle");
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(24);
    titleFont.setWeight(QFont::Bold);
    m_title->setFont(titleFont);
    m_title->setWordWrap(true);
    m_subtitle = new TextLabel(subtitle, this);
    m_subtitle->setProperty("textStyle", "dialogSubtitle");
    QFont subtitleFont = m_subtitle->font();
    subtitleFont.setPixelSize(14);
    m_subtitle->setFont(subtitleFont);
    m_subtitle->setWordWrap(true);
    // A blank subtitle is hidden, so the header keeps no room for it.
    m_subtitle->setVisible(!subtitle.trimmed().isEmpty());
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    header->addLayout(texts, 1);

    m_close = new QToolButton(this);
    m_close->setProperty("variant", "dialogClose");
    m_close->setText(glyphText(icons::kClose));
    m_close->setFont(::icons::font(22));
    m_close->setToolTip(QStringLiteral("Fermer"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setAutoRaise(true);
    m_close->setFixedSize(40, 40);
    header->addWidget(m_close, 0, Qt::AlignTop);
    root->addLayout(header);
    // Kept in a member so that dropBodyGap can close it later; the layout owns it.
    m_bodyGap = new QSpacerItem(0, 28, QSizePolicy::Minimum, QSizePolicy::Fixed);
    root->addSpacerItem(m_bodyGap);

    m_body = new QVBoxLayout;
    m_body->setSpacing(16);
    root->addLayout(m_body);

    // Empty until errorLine puts its label here, which places the message between the body and the
    // buttons.
    m_footer = new QVBoxLayout;
    m_footer->setSpacing(0);
    root->addLayout(m_footer);
    // Without actions the frame ends here: no separator, button row or cancel button is created,
    // and the cross is the only control the frame offers for closing.
    if (actions == Actions::None) {
        connect(m_close, &QToolButton::clicked, this, &AdminDialogFrame::closeWithoutResult);
        return;
    }
    root->addSpacing(28);

    auto* separator = new QFrame(this);
    separator->setProperty("variant", "dialogSeparator");
    separator->setFrameShape(QFrame::NoFrame);
    separator->setFixedHeight(1);
    root->addWidget(separator);
    root->addSpacing(20);

    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(12);
    // Pushes the buttons to the right; setButtonsFillWidth removes it.
    m_buttons->addStretch(1);
    root->addLayout(m_buttons);

    // Has to come after m_buttons is created, because addButton inserts into it. Being first, it
    // stands left of the buttons that subclasses add.
    m_cancel = addButton(QStringLiteral("Annuler"), false);
    connect(m_cancel, &QPushButton::clicked, this, &AdminDialogFrame::closeWithoutResult);
    connect(m_close, &QToolButton::clicked, this, &AdminDialogFrame::closeWithoutResult);
}

// Creates the label on first use, so a dialog that never asks for it reserves no room.
QLabel* AdminDialogFrame::errorLine()
{
    if (m_errorLine == nullptr) {
        m_errorLine = new TextLabel(this);
        m_errorLine->setProperty("textStyle", "dialogError");
        m_errorLine->setWordWrap(true);
        // A message with angle brackets is shown as written instead of being read as markup.
        m_errorLine->setTextFormat(Qt::PlainText);
        QSizePolicy policy = m_errorLine->sizePolicy();
        // The hidden line keeps its height, so the buttons do not jump when a one-line message
        // appears or goes.
        policy.setRetainSizeWhenHidden(true);
        m_errorLine->setSizePolicy(policy);
        m_errorLine->hide();
        m_footer->addWidget(m_errorLine);
    }
    return m_errorLine;
}

// An empty text hides the line; its place stays reserved.
void AdminDialogFrame::showError(const QString& text)
{
    QLabel* line = errorLine();
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

// Needs the button row, so it is not for frames built with Actions::None. Buttons appear from left
// to right in the order they are added.
QPushButton* AdminDialogFrame::addButton(const QString& text, bool filled)
{
    auto* button = new QPushButton(text, this);
    button->setProperty("variant", filled ? "dialogFilled" : "dialogOutlined");
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setMinimumHeight(46);
    // Buttons added after setButtonsFillWidth get the same treatment as those it found, so the
    // order of the calls does not matter.
    if (m_buttonsFillWidth) {
        shareButtonWidth(button);
    }
    m_buttons->addWidget(button, m_buttonsFillWidth ? 1 : 0);
    return button;
}

void AdminDialogFrame::setButtonsFillWidth()
{
    // A second call, or a frame without a button row, changes nothing.
    if (m_buttonsFillWidth || m_buttons == nullptr) {
        return;
    }
    m_buttonsFillWidth = true;
    // Drop the stretch that keeps the buttons at the right; each button then takes an equal share.
    for (int i = m_buttons->count() - 1; i >= 0; --i) {
        QLayoutItem* item = m_buttons->itemAt(i);
        if (auto* button = qobject_cast<QPushButton*>(item->widget())) {
            shareButtonWidth(button);
            m_buttons->setStretch(i, 1);
        } else if (item->spacerItem() != nullptr) {
            // takeAt hands the item over, hence the delete. The loop runs from the end because a
            // removal shifts only later indexes: for stretch, cancel and confirm, items 2 and 1
            // are done before 0 is removed.
            delete m_buttons->takeAt(i);
        }
    }
}

void AdminDialogFrame::shareButtonWidth(QPushButton* button)
{
    // Equal shares whatever the labels' lengths; the label is centred, so a long one needs little
    // side padding to fit its share.
    button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
    theme::setStyleProperty(button, "sharedWidth", true);
}

void AdminDialogFrame::dropBodyGap()
{
    m_bodyGap->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A spacer's new size takes effect only once its layout has been invalidated.
    layout()->invalidate();
}

// The width between the side margins: a frame 560 wide with margins of 40 leaves 480. It depends
// on the current width, so it is meaningful only once the frame has been laid out.
int AdminDialogFrame::contentWidth() const
{
    const QMargins m = layout()->contentsMargins();
    return width() - m.left() - m.right();
}

// The overlay is looked up at the time of the call; a frame that is not inside one ignores the
// request. The type held by `result` must be the one the waiting caller expects.
void AdminDialogFrame::closeWith(std::any result)
{
    if (auto* overlay = OverlayDialog::of(this)) {
        overlay->accept(std::move(result));
    }
}

void AdminDialogFrame::closeWithoutResult()
{
    if (auto* overlay = OverlayDialog::of(this)) {
        overlay->dismiss();
    }
}

// The look shared by all admin dialogs; only the widest card and whether it can be dismissed vary.
OverlayDialog::Options AdminDialogFrame::overlayOptions(int maxWidth, bool dismissible)
{
    OverlayDialog::Options options;
    options.dismissible = dismissible;
    options.maxWidth = maxWidth;
    options.margin = 24;
    options.scrollable = true;
    options.blurRadius = 10.0;
    options.barrierColor = theme::withAlpha(theme::barrier, 102); // 40 %
    options.cardColor = Qt::white;
    options.cornerRadius = 24;
    options.shadow = true;
    return options;
}

QCoro::Task<std::optional<std::any>> showAdminDialog(QWidget* host, AdminDialogFrame* dialog, int maxWidth,
                                                     bool dismissible)
{
    OverlayDialog* overlay =
        OverlayDialog::open(host, dialog, AdminDialogFrame::overlayOptions(maxWidth, dismissible));
    // When no overlay could be opened, the caller gets the empty result at once instead of
    // waiting.
    if (overlay == nullptr) {
        co_return std::nullopt;
    }
    // The overlay hands the focus to the first control it finds; a dialog opens with none.
    dialog->setFocus(Qt::OtherFocusReason);
    co_return co_await overlay->result();
}

} // namespace detail
