#pragma once

#include "ui/overlay_dialog.h"

#include <QColor>
#include <QComboBox>
#include <QCoroTask>
#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;

// What the administration dialogs share (players, teams, calendar, ...): the frame (backdrop, card,
// header, separator, buttons), the look of the fields, the section headings and the date typing rule.
namespace detail {

// Greatest card widths.
inline constexpr int kPlayerFormMaxWidth = 844;
inline constexpr int kCertificateDialogMaxWidth = 760;
inline constexpr int kDatePickerMaxWidth = 760;
inline constexpr int kSmallDialogMaxWidth = 680;

// Glyphs of the Material Icons font used by the dialogs.
namespace icons {
inline constexpr char16_t kPersonAdd = 0xE7FE;
inline constexpr char16_t kBadge = 0xEA67;
inline constexpr char16_t kHealthAndSafety = 0xE1D5;
inline constexpr char16_t kPayments = 0xEF63;
inline constexpr char16_t kCalendarMonth = 0xEBCC;
inline constexpr char16_t kCalendarToday = 0xE935;
inline constexpr char16_t kClose = 0xE5CD;
inline constexpr char16_t kArrowDropDown = 0xE5C5;
inline constexpr char16_t kSchedule = 0xE8B5;
inline constexpr char16_t kEvent = 0xE878;
inline constexpr char16_t kFilterList = 0xE152;
inline constexpr char16_t kChevronLeft = 0xE5CB;
inline constexpr char16_t kChevronRight = 0xE5CC;
inline constexpr char16_t kExpandLess = 0xE5CE;
inline constexpr char16_t kExpandMore = 0xE5CF;
inline constexpr char16_t kPlace = 0xE55F;
inline constexpr char16_t kAdd = 0xE145;
inline constexpr char16_t kGroups = 0xF233;
inline constexpr char16_t kGroup = 0xE7EF;
inline constexpr char16_t kEdit = 0xE3C9;
inline constexpr char16_t kCategory = 0xE574;
} // namespace icons

// A label showing one icon glyph.
QLabel* makeIconLabel(char16_t glyph, int pixelSize, QColor color, QWidget* parent = nullptr);

// The look of one dialog field: a light-grey filled box with rounded corners and an outline that
// turns red for an error and while the field has the focus.
struct AdminDialogDecoration {
    QString placeholder;
    bool hasError = false;
    QColor fillColor;
    QColor outlineColor;
    qreal outlineWidth = 1.0;
    QColor focusedOutlineColor;
    qreal focusedOutlineWidth = 1.2;
    int cornerRadius = 12;
};
AdminDialogDecoration adminDialogDecoration(const QString& placeholder, bool hasError = false);

// A text as the user left it and the place of the caret, before or after a rewrite.
struct TextEditValue {
    QString text;
    int cursor = 0;
    friend bool operator==(const TextEditValue&, const TextEditValue&) = default;
};
// Rewrites each new value of a field as the user types; values set by the program are not rewritten.
using TextInputFormatter = std::function<TextEditValue(const TextEditValue& newValue)>;

// The date typing rule: digits only, at most eight, a "/" after the second and the fourth digit
// when a further digit follows; the caret goes to the end.
TextEditValue formatDateInput(const TextEditValue& newValue);
// dd/MM/yyyy, or "" for no date.
QString formatDateInputValue(const std::optional<QDate>& date);
// Digits only; the caret keeps its place among the digits.
TextEditValue filterDigitsOnly(const TextEditValue& newValue);

// One field of a dialog: the editor (a line edit or a drop-down list) inside the decorated box,
// with an optional sign at its start and buttons at its end.
class AdminDialogField : public QWidget {
    Q_OBJECT
public:
    AdminDialogField(QWidget* editor, const AdminDialogDecoration& decoration, QWidget* parent = nullptr);

    QWidget* editor() const { return m_editor; }
    const AdminDialogDecoration& decoration() const { return m_decoration; }
    void setDecoration(const AdminDialogDecoration& decoration);
    void setHasError(bool hasError);
    bool hasError() const { return m_decoration.hasError; }
    // The outline drawn now: its colour and width.
    QColor currentOutlineColor() const;
    qreal currentOutlineWidth() const;

    void setPrefixIcon(char16_t glyph);
    QToolButton* addSuffixButton(char16_t glyph, const QString& toolTip);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_editor = nullptr;
    QBoxLayout* m_row = nullptr;
    QLabel* m_prefix = nullptr;
    AdminDialogDecoration m_decoration;
};

// A text field of a dialog. `edited` carries every change the user makes, after the formatter.
class AdminTextField : public AdminDialogField {
    Q_OBJECT
public:
    explicit AdminTextField(const QString& placeholder, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_lineEdit; }
    QString text() const;
    // Sets the text as the program's own value: no formatter, no `edited`.
    void setText(const QString& text);
    void setFormatter(TextInputFormatter formatter) { m_formatter = std::move(formatter); }

Q_SIGNALS:
    void edited(const QString& text);

private:
    void onTextEdited();

    QLineEdit* m_lineEdit = nullptr;
    TextInputFormatter m_formatter;
};

// A drop-down list that, while closed, neither reacts to the mouse wheel (the dialog scrolls) nor
// changes its value with the arrow keys; Enter and Space open it. Its list opens under the whole
// field that holds it, as wide as the field (above it when the screen has no room below).
class AdminDialogComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A list field of a dialog: each item shows a label and carries a stored value. `chosen` carries
// a value the user picked.
class AdminComboField : public AdminDialogField {
    Q_OBJECT
public:
    explicit AdminComboField(const QString& placeholder, QWidget* parent = nullptr);

    QComboBox* comboBox() const { return m_combo; }
    void addChoice(const QString& label, const QString& value);
    // Shows the choice holding `value`, or the placeholder when none holds it.
    void showValue(const std::optional<QString>& value);
    std::optional<QString> shownValue() const;

Q_SIGNALS:
    void chosen(const QString& value);

private:
    AdminDialogComboBox* m_combo = nullptr;
};

// The heading of a group of fields: small, extra-bold, light-grey, letter-spaced type.
class AdminDialogSectionTitle : public QLabel {
    Q_OBJECT
public:
    explicit AdminDialogSectionTitle(const QString& text, QWidget* parent = nullptr);
};

// The card of every administration dialog: inner margins 40 (left, top, right) and 28 (bottom); a
// header with the circular icon badge (none for the glyph 0), the title and subtitle (hidden when
// blank) and a close cross; the body; a separator; the buttons at the right. "Annuler" and the
// cross close the overlay without a result. A frame made with Actions::None has neither separator
// nor buttons (a chooser whose body closes it).
class AdminDialogFrame : public QWidget {
    Q_OBJECT
public:
    enum class Actions { Cancel, None };

    AdminDialogFrame(char16_t iconGlyph, const QString& title, const QString& subtitle,
                     QWidget* parent = nullptr);
    AdminDialogFrame(char16_t iconGlyph, const QString& title, const QString& subtitle, Actions actions,
                     QWidget* parent = nullptr);

    QVBoxLayout* bodyLayout() const { return m_body; }
    // A line between the body and the separator (the error line of a form).
    QVBoxLayout* footerLayout() const { return m_footer; }
    // The form's error line in that place: a message about the input, in red, hidden while there is
    // none (its room is kept, so the buttons never move under the pointer). Made on first use.
    QLabel* errorLine();
    // Shows `text` in the error line, or hides it for an empty text.
    void showError(const QString& text);
    // Null for a frame without actions.
    QPushButton* cancelButton() const { return m_cancel; }
    QToolButton* closeButton() const { return m_close; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    // Adds a button after the others: filled (the main button) or outlined. Not for a frame
    // without actions.
    QPushButton* addButton(const QString& text, bool filled);

    // Width left to the content inside the inner margins.
    int contentWidth() const;

    // Closes the overlay holding this card, with or without a result.
    void closeWith(std::any result);
    void closeWithoutResult();

    // The buttons share the whole width equally (instead of sitting at the right).
    void setButtonsFillWidth();

    // Options of the overlay for a card of the given greatest width; a dialog that is not
    // dismissible ignores a click outside and Escape.
    static OverlayDialog::Options overlayOptions(int maxWidth, bool dismissible = true);

protected:
    // For a card without a body (a confirmation): the gap under the header goes, so that only the
    // separator's own gap stands between the texts and the buttons.
    void dropBodyGap();

private:
    void shareButtonWidth(QPushButton* button);

    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QToolButton* m_close = nullptr;
    QVBoxLayout* m_body = nullptr;
    QVBoxLayout* m_footer = nullptr;
    QSpacerItem* m_bodyGap = nullptr; // between the header and the body
    QLabel* m_errorLine = nullptr;
    QBoxLayout* m_buttons = nullptr;
    QPushButton* m_cancel = nullptr;
    Actions m_actions = Actions::Cancel;
    bool m_buttonsFillWidth = false;
};

// Shows `dialog` over the window of `host` and yields the value it closed with, or nothing. No field
// has the focus when it opens.
QCoro::Task<std::optional<std::any>> showAdminDialog(QWidget* host, AdminDialogFrame* dialog, int maxWidth,
                                                     bool dismissible = true);

template <typename Result>
QCoro::Task<std::optional<Result>> showAdminDialogFor(QWidget* host, AdminDialogFrame* dialog, int maxWidth,
                                                      bool dismissible = true)
{
    const std::optional<std::any> outcome = co_await showAdminDialog(host, dialog, maxWidth, dismissible);
    if (!outcome) {
        co_return std::nullopt;
    }
    if (const auto* value = std::any_cast<Result>(&*outcome)) {
        co_return *value;
    }
    co_return std::nullopt;
}

} // namespace detail
