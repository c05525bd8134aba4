#pragma once

#include "services/calendar_event.h"
#include "ui/admin_dialogs.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class ChoiceChip;
class FilterChip;
class QPushButton;
class QWidget;

// What the calendar shows after the filter dialog: the kinds (none: every kind) and the category
// (nothing or blank: every category).
struct CalendarFilterResult {
    calendar::EventKindSet kinds;
    std::optional<QString> category;

    friend bool operator==(const CalendarFilterResult&, const CalendarFilterResult&) = default;
};

// Narrows the calendar to some kinds of entries and to one category. Works on its own copy of the
// filters: the page's change only when "Appliquer" closes the dialog with them.
class CalendarFilterDialog : public detail::AdminDialogFrame {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 760;

    CalendarFilterDialog(calendar::EventKindSet initialKinds, std::optional<QString> initialCategory,
                         QStringList categories, QWidget* parent = nullptr);

    // Shows the dialog over the window of `host`; yields the chosen filters, or nothing when it was
    // closed by the cross or the backdrop.
    static QCoro::Task<std::optional<CalendarFilterResult>> open(QWidget* host, calendar::EventKindSet initialKinds,
                                                                 std::optional<QString> initialCategory,
                                                                 QStringList categories);

    const calendar::EventKindSet& selectedKinds() const { return m_selectedKinds; }
    const std::optional<QString>& selectedCategory() const { return m_selectedCategory; }
    CalendarFilterResult currentResult() const { return {m_selectedKinds, m_selectedCategory}; }

    FilterChip* kindChip(calendar::EventKind kind) const { return m_kindChips.at(static_cast<size_t>(kind)); }
    ChoiceChip* allCategoriesChip() const { return m_allChip; }
    // The chip of a category, or null when the category is not offered.
    ChoiceChip* categoryChip(const QString& category) const;
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* applyButton() const { return m_apply; }

private:
    void refresh();

    QStringList m_categories;
    calendar::EventKindSet m_selectedKinds;
    std::optional<QString> m_selectedCategory;

    std::array<FilterChip*, calendar::kEventKinds.size()> m_kindChips{};
    ChoiceChip* m_allChip = nullptr;
    QList<ChoiceChip*> m_categoryChips;
    QPushButton* m_reset = nullptr;
    QPushButton* m_apply = nullptr;
};
