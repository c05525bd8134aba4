#pragma once

#include "pages/desktop/admin_desktop_section.h"
#include "pages/desktop/admin_desktop_stats.h"
#include "ui/card_shadow.h"

#include <QColor>
#include <QCoroTask>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class AdminDashboardCalendarCard;
class AdaptiveColumns;

namespace detail {

// An amount of the finance card: rounded to a whole number (halves away from zero), digits grouped
// by three with a blank, "+" above 0, "-" below, then " €" ("+1 234 567 €", "-2 500 €", "0 €").
QString formatDashboardCurrency(double amount);

// A figure of a card in its text style's large type. A figure wider than the room the card gives
// it (five digits in the 188-pixel roster card) is drawn in a smaller size of the same type, whole:
// a figure is never cut.
class FigureLabel : public QLabel {
    Q_OBJECT
public:
    // Width asked for in the layout: three digits at full size; a longer figure fits itself in.
    static constexpr int kAskedDigits = 3;
    explicit FigureLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The font the figure is drawn with at the present width.
    QFont fittedFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One bar of the expense breakdown.
struct ExpenseItem {
    QString label;
    QString amountLabel; // "+450 € (38%)"
    double share = 0.0;  // 0..1 of all expenses

    friend bool operator==(const ExpenseItem&, const ExpenseItem&) = default;
};
// The four largest expense categories with their share of all expenses.
QList<ExpenseItem> buildExpenseItems(const AdminAccountingOverview& overview);

// One booking of the fixed pitch occupation card.
struct PitchEntry {
    QString timeRange;
    QString group;
    QString activity;
    bool active = false;
};

} // namespace detail

// A white card with rounded corners, a thin border and a soft shadow. With an action the whole card
// reacts to a click.
class AdminDashboardCard : public QFrame {
    Q_OBJECT
public:
    explicit AdminDashboardCard(QWidget* parent = nullptr);

    // The cards' shadow.
    static ShadowLook shadowLook();

    void setAction(std::function<void()> action);
    bool hasAction() const { return static_cast<bool>(m_action); }
    void trigger();
    QVBoxLayout* bodyLayout() const { return m_body; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_action;
    QVBoxLayout* m_body = nullptr;
};

// A small white tile: an icon in a tinted square, a large value in the colour and a label.
class AdminMiniMetricCard : public QFrame {
    Q_OBJECT
public:
    AdminMiniMetricCard(const QString& label, int value, const QColor& color, const QString& icon,
                        QWidget* parent = nullptr);

    void setValue(int value);
    QString label() const;
    int value() const { return m_value; }

private:
    QLabel* m_valueLabel = nullptr;
    QLabel* m_label = nullptr;
    int m_value = 0;
};

// The dashboard section: cards drawn from the statistics, each leading to the section or filtered
// roster where its matter is handled. It fetches nothing itself; its cards ask the frame through
// its signals.
class AdminDashboardBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRosterCardWidth = 188;
    static constexpr int kSideColumnWidth = 296;

    // At once, or in steps: the columns first, then a card or two on each later turn of the event
    // loop, the figures once the last card is there (a page of cards made and styled in one go
    // holds the window up for tens of milliseconds).
    enum class Building { atOnce, inSteps };

    explicit AdminDashboardBody(QWidget* parent = nullptr, Building building = Building::atOnce);

    // Builds a dashboard off screen in steps, draws each of its cards once (a card a turn of the
    // event loop, at the ratio of the screen it would show on), then drops it: the icons its cards
    // draw stay in the shared pixmap cache, and the fonts of its figures and texts are loaded and
    // their characters rendered. The frame's dashboard would otherwise make them all inside its
    // first frames. The splash does it; a dashboard made meanwhile is not touched.
    static QCoro::Task<> warmOffScreen();

    // False while cards are still to come (built in steps).
    bool isBuilt() const { return m_built; }
    void setStats(const AdminDesktopStats& stats);
    const AdminDesktopStats& stats() const { return m_stats; }
    AdminDashboardCalendarCard* calendarCard() const { return m_calendar; }
    // The main column and the side column (beside it, or below it in a narrow window).
    AdaptiveColumns* columns() const { return m_columns; }
    // The expense bars shown now.
    QList<detail::ExpenseItem> expenseItems() const { return m_expenseItems; }

Q_SIGNALS:
    void sectionTapped(AdminDesktopSection section);
    void openIncompleteProfilesRequested();
    void openCertificateIssuesRequested();
    void openPendingPaymentsRequested();
    void openAccountingRequested();

private:
    // The two columns, then one function per card, each returning its card; buildStep() adds the
    // cards of step `step` (false once there was none left).
    void buildColumns();
    bool buildStep(int step);
    static QCoro::Task<> buildInSteps(QPointer<AdminDashboardBody> body);
    // Puts `card` at `index` of `layout`; hidden and kept in m_held while the cards are held.
    void place(QBoxLayout* layout, int index, QWidget* card, int stretch = 0);
    QWidget* buildRosterCard(QWidget* parent);
    QWidget* buildPendingDocumentsCard(QWidget* parent);
    QWidget* buildFinanceCard(QWidget* parent);
    QWidget* buildPitchCard(QWidget* parent);
    QWidget* buildActionCard(QWidget* parent);
    QWidget* buildCalendarCard(QWidget* parent);
    QWidget* buildPendingRequestsCard(QWidget* parent);
    void refresh();
    void showExpenseBars(QList<detail::ExpenseItem> items);

    AdminDesktopStats m_stats;
    QList<detail::ExpenseItem> m_expenseItems;
    bool m_built = false;
    // Figures handed over while built in steps and not shown yet.
    bool m_figuresDue = false;
    // While built in steps, the cards made so far, hidden until the last one is made.
    bool m_holding = false;
    QList<QWidget*> m_held;
    QHBoxLayout* m_topRow = nullptr;
    QVBoxLayout* m_main = nullptr;
    QVBoxLayout* m_side = nullptr;

    QLabel* m_rosterCount = nullptr;
    QLabel* m_certificateCount = nullptr;
    QLabel* m_paymentCount = nullptr;
    QLabel* m_actionText = nullptr;
    QLabel* m_revenue = nullptr;
    QLabel* m_expenses = nullptr;
    QLabel* m_balance = nullptr;
    QWidget* m_financeCard = nullptr;
    QVBoxLayout* m_expenseBars = nullptr;
    QLabel* m_accessSubtitle = nullptr;
    QLabel* m_supportSubtitle = nullptr;
    AdminDashboardCalendarCard* m_calendar = nullptr;
    AdaptiveColumns* m_columns = nullptr;
};
