/*
 * Shows the modal choosers of a live match report and hands each answer back to the caller as a
 * typed optional. The pickers are coroutines: they build a widget, pass it to BottomSheet or
 * OverlayDialog, and wait for the outcome. A click handler sends its value through finishWith as a
 * std::any, and resultAs unpacks it after the wait, so the type sent and the type read must match
 * exactly. An empty optional means that no answer was given, which callers must keep apart from
 * answers that are merely empty, such as "no assister" or "no goals missing". No state is shared
 * between calls.
 */
#include "pages/matchday/match_lives_sheets.h"

#include "ui/bottom_sheet.h"
#include "ui/buttons.h"
#include "ui/icons.h"
#include "ui/labels.h"
#include "ui/outlined_field.h"
#include "ui/overlay_dialog.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <any>
#include <memory>


namespace live_sheets {

namespace {

QLabel* makeTitle(const QString& text, QWidget* parent, int pixelSize = 18)
{
    QLabel* label = labels::text(text, pixelSize, QFont::Bold, theme::textDark, parent);
    label->setWordWrap(true);
    return label;
}

QLabel* makeText(const QString& text, QWidget* parent, const QColor& color = theme::textMuted, int pixelSize = 14)
{
    QLabel* label = labels::text(text, pixelSize, QFont::Normal, color, parent);
    label->setWordWrap(true);
    return label;
}

// A white sheet body with its title.
QWidget* sheetBody(const QString& title, QVBoxLayout*& layout)
{
    // The body is created without a parent, because the pickers hand it to BottomSheet::show. The
    // generic object name set here is replaced by each chooser with its own.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("LiveSheet"));
    // The layout goes back through the reference parameter so that the caller can add its rows
    // under the title.
    layout = new QVBoxLayout(body);
    layout->setContentsMargins(20, 20, 20, 24);
    layout->setSpacing(12);
    layout->addWidget(makeTitle(title, body));
    return body;
}

// One choice of a sheet: a rounded tile with its text, an optional leading widget and an icon at
// its end. The text is the button's own text, so it reads as the choice.
class ChoiceTile : public QPushButton {
public:
    ChoiceTile(const QString& text, QWidget* parent)
        : QPushButton(text, parent)
    {
        setObjectName(QStringLiteral("LiveChoiceTile"));
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(48);
        setFlat(true);
    }
    // An empty name removes the icon, which also gives the text back the room reserved for it when
    // painting.
    void setTrailingIcon(const QString& name, const QColor& color)
    {
        m_icon = name.isEmpty() ? QPixmap() : icons::pixmap(name, color, 24);
    }
    // A default QColor is invalid and means "no swatch", so white still counts as a real swatch
    // colour.
    void setSwatch(const QColor& color) { m_swatch = color; }

protected:
    // Replaces the button's own painting entirely, so the frame, hover colour, swatch, text and
    // icon all have to be drawn here.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the 1 px outline inside the widget: at a width of 100 the
        // box runs from 0.5 to 99.5, so the stroke is not cut off at the edges.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(theme::fieldOutline, 1));
        painter.setBrush(underMouse() ? theme::hoverGrey : theme::fieldFill);
        painter.drawRoundedRect(box, 12, 12);
        int x = 16;
        if (m_swatch.isValid()) {
            const QRectF card(x, (height() - 26) / 2.0, 18, 26);
            painter.setPen(QPen(theme::textDark, 1.5));
            painter.setBrush(m_swatch);
            painter.drawRoundedRect(card, 3, 3);
            // The swatch is 18 px wide and starts at 16, so moving on by 32 starts the text at 48
            // and leaves a 14 px gap.
            x += 32;
        }
        QFont font = this->font();
        font.setPixelSize(15);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(theme::textDark);
        // Room kept free on the right: a plain 16 px margin, or 48 px with an icon. In a 300 px
        // tile with an icon and no swatch, the text may run from 16 to 252 and the icon is drawn
        // from 260 to 284.
        const int iconRoom = m_icon.isNull() ? 16 : 48;
        painter.drawText(QRect(x, 0, width() - x - iconRoom, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(text(), Qt::ElideRight, width() - x - iconRoom));
        if (!m_icon.isNull()) {
            painter.drawPixmap(width() - 40, (height() - 24) / 2, m_icon);
        }
    }

private:
    QPixmap m_icon; // drawn once, when it is set
    QColor m_swatch;
};

// Closes the overlay that contains `inside` with `value` as its result. When no overlay is found
// nothing happens and the value is dropped. The bottom sheets and the centred dialogs both answer
// through here.
void finishWith(QWidget* inside, std::any value)
{
    if (OverlayDialog* overlay = OverlayDialog::of(inside)) {
        overlay->accept(std::move(value));
    }
}

QLineEdit* makeNumberField(const QString& text, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setPlaceholderText(QStringLiteral("Ex: 42"));
    field->setProperty("variant", QStringLiteral("dialogField"));
    // The hints only steer an on-screen keyboard and reject nothing typed or pasted, so the text
    // still has to go through readWholeNumber.
    field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferNumbers);
    return field;
}

// Unpacks an overlay's result. Both a missing result and one of another type give nullopt.
template <typename T>
std::optional<T> resultAs(const std::optional<std::any>& result)
{
    if (!result) {
        return std::nullopt;
    }
    // The pointer form of any_cast returns null on a type mismatch instead of throwing. It does
    // not convert: a value stored as qint64 would not be read as int.
    if (const T* value = std::any_cast<T>(&*result)) {
        return *value;
    }
    return std::nullopt;
}

BottomSheet::Options sheetOptions()
{
    BottomSheet::Options options;
    options.maxWidth = 560;
    options.maxHeightFactor = 0.85;
    return options;
}


// The colour chooser: one tile per card colour.
QWidget* cardColorSheet(const QString& title)
{
    QVBoxLayout* layout = nullptr;
    QWidget* body = sheetBody(title, layout);
    body->setObjectName(QStringLiteral("LiveCardColorSheet"));
    for (live_match::CardColor color :
         {live_match::CardColor::yellow, live_match::CardColor::red, live_match::CardColor::white}) {
        auto* tile = new ChoiceTile(QStringLiteral("Carton ") + cardWord(color), body);
        tile->setSwatch(cardSwatchColor(color));
        // The colour is sent as a CardColor, the type pickCardColor asks resultAs for.
        QObject::connect(tile, &QPushButton::clicked, body, [body, color] { finishWith(body, color); });
        layout->addWidget(tile);
    }
    return body;
}

// A player chooser: one tile per name, after "Aucun passeur" when `withNone`.
QWidget* playerSheet(const QStringList& names, const QString& title, const QString& icon, const QColor& iconColor,
                     bool withNone)
{
    QVBoxLayout* layout = nullptr;
    QWidget* body = sheetBody(title, layout);
    body->setObjectName(withNone ? QStringLiteral("LiveAssisterSheet") : QStringLiteral("LivePlayerSheet"));
    layout->setSpacing(8);
    if (withNone) {
        auto* none = new ChoiceTile(QStringLiteral("Aucun passeur"), body);
        none->setTrailingIcon(QStringLiteral("close"), theme::liveGrey);
        // An empty QString is a real answer here. pickOptionalPlayer then returns an optional that
        // holds an empty name, whereas a sheet closed without a choice gives nullopt.
        QObject::connect(none, &QPushButton::clicked, body, [body] { finishWith(body, QString()); });
        layout->addWidget(none);
    }
    for (const QString& name : names) {
        auto* tile = new ChoiceTile(name, body);
        tile->setTrailingIcon(icon, iconColor);
        // The name is captured by copy, since the click comes long after the loop's reference and
        // possibly the list itself are gone.
        QObject::connect(tile, &QPushButton::clicked, body, [body, name] { finishWith(body, name); });
        layout->addWidget(tile);
    }
    return body;
}

} // namespace

// Reads an int from the whole text, ignoring outer spaces: " 42 " gives 42, while "", "4.5" and a
// number too large for int give nullopt. A minus sign is accepted, so callers that need a minute
// clamp the result themselves.
std::optional<int> readWholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QColor cardSwatchColor(live_match::CardColor color)
{
    switch (color) {
    case live_match::CardColor::yellow: return theme::amber;
    case live_match::CardColor::red: return theme::liveRed;
    case live_match::CardColor::white: return Qt::white;
    }
    // Reached only by a value outside the three enumerators. The switch has no default, so a
    // compiler can warn when a new colour is added without a case.
    return Qt::white;
}

QString cardWord(live_match::CardColor color)
{
    switch (color) {
    case live_match::CardColor::yellow: return QStringLiteral("jaune");
    case live_match::CardColor::red: return QStringLiteral("rouge");
    case live_match::CardColor::white: return QStringLiteral("blanc");
    }
    return {};
}

// Asks for the minute of an event and returns nullopt if the sheet ends without an answer. The
// parameters are taken by value because the coroutine can outlive the caller's temporaries while
// it waits.
QCoro::Task<std::optional<int>> pickEventMinute(QWidget* host, QString fieldLabel, QString title,
                                                std::function<qint64()> currentMinute)
{
    QVBoxLayout* layout = nullptr;
    QWidget* body = sheetBody(title, layout);
    body->setObjectName(QStringLiteral("LiveMinuteSheet"));
    QLineEdit* field = makeNumberField(QString::number(currentMinute()), body);
    field->setObjectName(QStringLiteral("LiveMinuteField"));
    layout->addWidget(new OutlinedField(fieldLabel, field, body));
    QPushButton* validate = buttons::make(QStringLiteral("Valider"), QString(), buttons::Kind::Primary, body);
    validate->setMinimumHeight(44);
    layout->addWidget(validate);
    QObject::connect(validate, &QPushButton::clicked, body, [field, currentMinute, body] {
        // `currentMinute` is called again on validation instead of reusing the prefilled number.
        // If the sheet opened at 42, the field was cleared and the function now returns 44, the
        // event gets 44.
        int minute = readWholeNumber(field->text()).value_or(static_cast<int>(currentMinute()));
        // A typed "-5" becomes 0, so the minute returned is never negative.
        finishWith(body, std::max(minute, 0));
    });
    // Enter goes through the button's click, so both ways of confirming share the same parsing and
    // clamping.
    QObject::connect(field, &QLineEdit::returnPressed, validate, &QPushButton::click);
    field->setFocus();
    co_return resultAs<int>(co_await BottomSheet::show(host, body, sheetOptions()));
}

QCoro::Task<std::optional<live_match::CardColor>> pickCardColor(QWidget* host, QString title)
{
    QWidget* body = cardColorSheet(title);
    co_return resultAs<live_match::CardColor>(co_await BottomSheet::show(host, body, sheetOptions()));
}

QCoro::Task<std::optional<QString>> pickPlayer(QWidget* host, QStringList names, QString title, QString icon,
                                               QColor iconColor)
{
    QWidget* body = playerSheet(names, title, icon, iconColor, false);
    co_return resultAs<QString>(co_await BottomSheet::show(host, body, sheetOptions()));
}

// Has three outcomes: a name, an empty string for "Aucun passeur", or nullopt when nothing was
// chosen. Testing only whether the optional is set does not tell the first two apart.
QCoro::Task<std::optional<QString>> pickOptionalPlayer(QWidget* host, QStringList names, QString title)
{
    QWidget* body = playerSheet(names, title, QStringLiteral("assistant_direction"), theme::liveTeal, true);
    co_return resultAs<QString>(co_await BottomSheet::show(host, body, sheetOptions()));
}

// ---- End of match ----

namespace {

// A score of the end-of-match dialog: its label over a large centred field.
QWidget* scoreEditor(const QString& label, int value, int& target, QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QLabel* caption = makeText(label, column, theme::textMuted, 13);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    auto* field = new QLineEdit(QString::number(value), column);
    field->setObjectName(QStringLiteral("LiveScoreField"));
    field->setAlignment(Qt::AlignCenter);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    QFont font = field->font();
    font.setPixelSize(26);
    font.setBold(true);
    field->setFont(font);
    field->setMinimumHeight(56);
    layout->addWidget(field);
    // Connected after the initial text is set, so `target` must already hold the starting score.
    // An emptied or unreadable field counts as 0 until a number is typed again.
    QObject::connect(field, &QLineEdit::textChanged, column,
                     [&target](const QString& text) { target = readWholeNumber(text).value_or(0); });
    return column;
}

// Builds a right-aligned button row and returns both buttons through the reference parameters. The
// caller has to connect them, as nothing is wired here.
QWidget* dialogButtons(QWidget* parent, const QString& cancelText, const QString& okText, QPushButton*& cancel,
                       QPushButton*& ok)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(10);
    layout->addStretch(1);
    cancel = buttons::make(cancelText, QString(), buttons::Kind::Secondary, row);
    ok = buttons::make(okText, QString(), buttons::Kind::Primary, row);
    layout->addWidget(cancel);
    layout->addWidget(ok);
    return row;
}

} // namespace

QCoro::Task<std::optional<std::pair<int, int>>> confirmFinalScore(QWidget* host, QString clubName,
                                                                   QString opponentName, int clubScore,
                                                                   int opponentScore)
{
    // Starts with the current scores, so confirming without edits returns them unchanged. The pair
    // lives in the coroutine's frame across the wait, which keeps the editors' references to its
    // two members valid.
    auto values = std::make_shared<std::pair<int, int>>(clubScore, opponentScore);
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("LiveFinishDialog"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(14);
    layout->addWidget(makeTitle(QStringLiteral("Fin du match"), card, 20));
    layout->addWidget(makeText(QStringLiteral("Confirmer ou corriger le score final"), card));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(scoreEditor(clubName, clubScore, values->first, card), 1);
    QLabel* dash = makeTitle(QStringLiteral("-"), card, 24);
    // Bottom alignment sets the dash beside the number fields rather than the captions, and the
    // margin lifts it off the bottom edge.
    dash->setContentsMargins(0, 0, 0, 12);
    row->addWidget(dash, 0, Qt::AlignBottom);
    row->addWidget(scoreEditor(opponentName, opponentScore, values->second, card), 1);
    layout->addLayout(row);
    QPushButton* cancel = nullptr;
    QPushButton* confirm = nullptr;
    layout->addWidget(dialogButtons(card, QStringLiteral("Annuler"), QStringLiteral("Confirmer"), cancel, confirm));
    // Cancelling answers with false rather than with no result; the check after the wait treats
    // both the same way.
    QObject::connect(cancel, &QPushButton::clicked, card, [card] { finishWith(card, false); });
    QObject::connect(confirm, &QPushButton::clicked, card, [card] { finishWith(card, true); });
    OverlayDialog::Options options;
    options.maxWidth = 460;
    const std::optional<bool> confirmed =
        resultAs<bool>(co_await OverlayDialog::show(host, card, options));
    if (!confirmed || !*confirmed) {
        co_return std::nullopt;
    }
    // The edits are already in the pair by now: opening at 2-1 and typing 3 in the first field
    // returns (3, 1).
    co_return *values;
}

namespace {

// The missing scorers: one block per goal with its minute, scorer and assister.
class MissingGoalsCard : public QWidget {
public:
    // Expects `total` to be greater than `recorded`, which pickMissingGoals checks first. With 1
    // recorded out of 3, two blocks are built, titled "But 2/3" and "But 3/3".
    MissingGoalsCard(int recorded, int total, const QStringList& names, int defaultMinute)
        : m_recorded(recorded)
        , m_names(names)
        , m_defaultMinute(defaultMinute)
    {
        setObjectName(QStringLiteral("LiveMissingGoalsDialog"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 22, 24, 20);
        layout->setSpacing(12);
        layout->addWidget(makeTitle(QStringLiteral("Buteurs manquants"), this, 20));
        const int missing = total - recorded;
        layout->addWidget(makeText(QStringLiteral("Le score ZELK est de ") + QString::number(total) +
                                       QStringLiteral(" but(s). Renseigne les ") + QString::number(missing) +
                                       QStringLiteral(" buteur(s) manquant(s)."),
                                   this));
        for (int i = 0; i < missing; ++i) {
            layout->addWidget(makeEntry(i, total));
        }
        // Created after the blocks although their handlers use it. This works because those
        // handlers run on a user's choice, which cannot happen before the constructor ends.
        m_error = makeText(QString(), this, theme::liveRed, 13);
        m_error->setObjectName(QStringLiteral("LiveMissingGoalsError"));
        m_error->hide();
        layout->addWidget(m_error);
        QPushButton* cancel = nullptr;
        QPushButton* validate = nullptr;
        layout->addWidget(dialogButtons(this, QStringLiteral("Annuler"), QStringLiteral("Valider"), cancel, validate));
        // Cancel passes no value to the overlay, unlike validation, which accepts with the list of
        // goals.
        connect(cancel, &QPushButton::clicked, this, [this] {
            if (OverlayDialog* overlay = OverlayDialog::of(this)) {
                overlay->dismiss();
            }
        });
        connect(validate, &QPushButton::clicked, this, [this] { submit(); });
    }

private:
    // One goal's inputs and its current choices. The chosen names are kept apart from the boxes
    // because the assister list is rebuilt whenever the scorer changes, and submit reads these
    // strings rather than the boxes.
    struct Entry {
        QLineEdit* minute = nullptr;
        QComboBox* scorer = nullptr;
        QComboBox* assister = nullptr;
        QString chosenScorer;
        QString chosenAssister;
    };

    QWidget* makeEntry(int index, int total)
    {
        auto* block = new QWidget(this);
        block->setObjectName(QStringLiteral("LiveMissingGoal"));
        auto* layout = new QVBoxLayout(block);
        layout->setContentsMargins(0, 6, 0, 6);
        layout->setSpacing(6);
        layout->addWidget(makeTitle(QStringLiteral("But ") + QString::number(m_recorded + index + 1) +
                                        QLatin1Char('/') + QString::number(total),
                                    block, 15));
        Entry entry;
        entry.minute = makeNumberField(QString::number(m_defaultMinute), block);
        layout->addWidget(new OutlinedField(QStringLiteral("Minute"), entry.minute, block));
        entry.scorer = new QComboBox(block);
        entry.scorer->setObjectName(QStringLiteral("LiveScorerBox"));
        entry.scorer->setProperty("variant", QStringLiteral("dialogField"));
        entry.scorer->addItems(m_names);
        // Adding items to an empty combo box selects the first one. Without this reset the box
        // would show a player as scorer while `chosenScorer` is still empty.
        entry.scorer->setCurrentIndex(-1);
        layout->addWidget(new OutlinedField(QStringLiteral("Buteur"), entry.scorer, block));
        entry.assister = new QComboBox(block);
        entry.assister->setObjectName(QStringLiteral("LiveAssisterBox"));
        entry.assister->setProperty("variant", QStringLiteral("dialogField"));
        layout->addWidget(new OutlinedField(QStringLiteral("Passeur"), entry.assister, block));
        // Must come before fillAssisters, which looks the entry up by index. Blocks are built in
        // order, so the position in the list equals `index`.
        m_entries.append(entry);
        fillAssisters(index);
        // The handlers capture the index, not a reference to the entry, since appending later
        // entries may move the list's storage. `activated` fires on a user's choice only, so
        // refilling a box from code does not come back here.
        connect(entry.scorer, &QComboBox::activated, this, [this, index](int row) {
            Entry& e = m_entries[index];
            e.chosenScorer = e.scorer->itemText(row);
            // A player cannot assist their own goal, so choosing the current assister as scorer
            // drops the assist.
            if (e.chosenAssister == e.chosenScorer) {
                e.chosenAssister.clear();
            }
            fillAssisters(index);
            clearError();
        });
        connect(entry.assister, &QComboBox::activated, this, [this, index](int row) {
            Entry& e = m_entries[index];
            // Row 0 is the "Aucun passeur" label, which must be stored as an empty name and not as
            // a player called that.
            e.chosenAssister = row == 0 ? QString() : e.assister->itemText(row);
            clearError();
        });
        return block;
    }

    // Rebuilds the assister box without the chosen scorer and restores the previous assister where
    // possible.
    void fillAssisters(int index)
    {
        Entry& e = m_entries[index];
        e.assister->clear();
        e.assister->addItem(QStringLiteral("Aucun passeur"));
        for (const QString& name : m_names) {
            if (name != e.chosenScorer) {
                e.assister->addItem(name);
            }
        }
        // The choice is found by name because rows shift. With players A, B, C and assister C on
        // row 3, choosing B as scorer leaves "Aucun passeur", A, C, and C is now on row 2.
        const int shown = e.chosenAssister.isEmpty() ? 0 : e.assister->findText(e.chosenAssister);
        // The stored name is no longer offered, so it is forgotten and row 0 is shown, keeping the
        // box and the stored choice in agreement.
        if (shown < 0) {
            e.chosenAssister.clear();
        }
        e.assister->setCurrentIndex(std::max(shown, 0));
    }

    void clearError()
    {
        m_error->clear();
        m_error->hide();
    }

    // Checks the goals in order and stops at the first without a scorer, leaving the dialog open
    // with its inputs intact. The list is sent only once every goal is complete.
    void submit()
    {
        QList<live_match::GoalSelection> selections;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            const Entry& e = m_entries.at(i);
            const QString scorer = e.chosenScorer.trimmed();
            if (scorer.isEmpty()) {
                // Uses the same numbering as the block titles: with 1 goal recorded, the first
                // block is reported as goal 2.
                m_error->setText(QStringLiteral("Choisis le buteur pour le but ") +
                                 QString::number(m_recorded + i + 1) + QLatin1Char('.'));
                m_error->show();
                return;
            }
            // An unreadable minute falls back to the default given when the dialog was built,
            // which does not advance while it is open. The clamp covers the default as well as
            // typed text.
            const int minute = std::max(readWholeNumber(e.minute->text()).value_or(m_defaultMinute), 0);
            const QString assister = e.chosenAssister.trimmed();
            live_match::GoalSelection selection;
            selection.scorer = scorer;
            selection.minute = minute;
            // The assister box is filtered on untrimmed names, so "Ana" and "Ana " can both be
            // picked. They are equal once trimmed, and the assister is then left unset.
            if (!assister.isEmpty() && assister != scorer) {
                selection.assister = assister;
            }
            selections.append(selection);
        }
        finishWith(this, selections);
    }

    // Goals that already have a scorer; used as the offset for the numbers shown.
    int m_recorded;
    QStringList m_names;
    int m_defaultMinute;
    QList<Entry> m_entries;
    QLabel* m_error = nullptr;
};

QWidget* missingGoalsCard(int recorded, int total, const QStringList& names, int defaultMinute)
{
    return new MissingGoalsCard(recorded, total, names, defaultMinute);
}

} // namespace

// Collects the details of the goals that have no scorer yet. nullopt means the dialog gave no
// answer, while an empty list means there was nothing to ask.
QCoro::Task<std::optional<QList<live_match::GoalSelection>>> pickMissingGoals(QWidget* host, int recorded, int total,
                                                                  QStringList names, int defaultMinute)
{
    // Also covers more goals recorded than scored: 3 recorded for a total of 2 gives -1, and no
    // dialog is shown.
    if (total - recorded < 1) {
        co_return QList<live_match::GoalSelection>();
    }
    OverlayDialog::Options options;
    options.dismissible = false;
    options.maxWidth = 520;
    options.maxHeightFactor = 0.9;
    QWidget* card = missingGoalsCard(recorded, total, names, defaultMinute);
    co_return resultAs<QList<live_match::GoalSelection>>(co_await OverlayDialog::show(host, card, options));
}

} // namespace live_sheets
