/*
 * Lets the user pick event kinds and one category on a private copy of the filters. A click on a
 * chip or on the reset button changes m_selectedKinds or m_selectedCategory and then calls
 * refresh(), which sets the chips from those two members. The apply button closes the dialog with
 * currentResult(), and open() hands that result to its caller as an awaitable task.
 */
#include "pages/calendar/calendar_filter_dialog.h"

#include "ui/choice_chip.h"
#include "ui/filter_chip.h"
#include "ui/flow_layout.h"

#include <QPushButton>

namespace {

// No value, an empty string and a string of spaces count alike as "no category chosen".
bool categoryIsBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

} // namespace

CalendarFilterDialog::CalendarFilterDialog(calendar::EventKindSet initialKinds,
                                           std::optional<QString> initialCategory, QStringList categories,
                                           QWidget* parent)
    : AdminDialogFrame(detail::icons::kFilterList, QStringLiteral("Filtres calendrier"),
                       QStringLiteral("Filtrez les evenements par type ou par categorie."), parent)
    , m_categories(std::move(categories))
    , m_selectedKinds(std::move(initialKinds))
    , m_selectedCategory(std::move(initialCategory))
{
    bodyLayout()->addWidget(new detail::AdminDialogSectionTitle(QStringLiteral("TYPE"), this));
    auto* kinds = new QWidget(this);
    auto* kindsFlow = new FlowLayout(kinds, 10, 10);
    for (const calendar::EventKind kind : calendar::kEventKinds) {
        auto* chip = new FilterChip(calendar::kindLabel(kind), kinds);
        // The enum value is the array index, and kindChip() reads with the same cast. A kind whose
        // value is not below the size of kEventKinds would make at() throw.
        m_kindChips.at(static_cast<size_t>(kind)) = chip;
        kindsFlow->addWidget(chip);
        connect(chip, &QAbstractButton::clicked, this, [this, kind] {
            // erase() returns how many items it removed. 0 means the kind was not chosen, so it is
            // added; 1 means it was, and the click has just taken it out.
            if (m_selectedKinds.erase(kind) == 0) {
                m_selectedKinds.insert(kind);
            }
            refresh();
        });
    }
    bodyLayout()->addWidget(kinds);
    bodyLayout()->addSpacing(8);

    bodyLayout()->addWidget(new detail::AdminDialogSectionTitle(QStringLiteral("CATEGORIE"), this));
    auto* categoriesRow = new QWidget(this);
    auto* categoriesFlow = new FlowLayout(categoriesRow, 10, 10);
    m_allChip = new ChoiceChip(QStringLiteral("Toutes"), categoriesRow);
    categoriesFlow->addWidget(m_allChip);
    connect(m_allChip, &QAbstractButton::clicked, this, [this] {
        m_selectedCategory.reset();
        refresh();
    });
    for (const QString& category : std::as_const(m_categories)) {
        auto* chip = new ChoiceChip(category, categoriesRow);
        // Appended in the order of m_categories, because categoryChip() and refresh() use one
        // index for both lists.
        m_categoryChips.append(chip);
        categoriesFlow->addWidget(chip);
        connect(chip, &QAbstractButton::clicked, this, [this, category] {
            m_selectedCategory = category; // also when already chosen: only "Toutes" leaves a category
            refresh();
        });
    }
    bodyLayout()->addWidget(categoriesRow);

    cancelButton()->hide();
    m_reset = addButton(QStringLiteral("Reinitialiser"), false);
    m_apply = addButton(QStringLiteral("Appliquer"), true);
    // Resetting only empties the dialog's copy and leaves the dialog open; the result goes out
    // when the apply button is clicked.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        m_selectedKinds.clear();
        m_selectedCategory.reset();
        refresh();
    });
    connect(m_apply, &QPushButton::clicked, this, [this] { closeWith(currentResult()); });
    // Must come after the chips are built, since refresh() goes through them to show the initial
    // filters.
    refresh();
}

QCoro::Task<std::optional<CalendarFilterResult>>
CalendarFilterDialog::open(QWidget* host, calendar::EventKindSet initialKinds, std::optional<QString> initialCategory,
                           QStringList categories)
{
    auto* dialog = new CalendarFilterDialog(std::move(initialKinds), std::move(initialCategory), std::move(categories));
    return detail::showAdminDialogFor<CalendarFilterResult>(host, dialog, kMaxWidth);
}

ChoiceChip* CalendarFilterDialog::categoryChip(const QString& category) const
{
    const qsizetype index = m_categories.indexOf(category);
    return index < 0 ? nullptr : m_categoryChips.at(index);
}

void CalendarFilterDialog::refresh()
{
    for (const calendar::EventKind kind : calendar::kEventKinds) {
        kindChip(kind)->setTicked(m_selectedKinds.contains(kind));
    }
    // A category that is not blank but is missing from m_categories selects no chip at all, not
    // even this one, yet currentResult() still carries it.
    m_allChip->setSelected(categoryIsBlank(m_selectedCategory));
    for (qsizetype i = 0; i < m_categories.size(); ++i) {
        m_categoryChips.at(i)->setSelected(m_selectedCategory && *m_selectedCategory == m_categories.at(i));
    }
}
