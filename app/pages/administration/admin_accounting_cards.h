#pragma once

#include "pages/desktop/admin_accounting_overview.h"
#include "services/api/accounting_entry.h"
#include "ui/card_frame.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class RatioBar;
class ResponsiveRow;

// The pieces of the accounting section: the formats of its amounts and dates, the geometry of the
// monthly flow chart, and its cards.
namespace detail {

// The corners of the section's cards (their shadow's look follows: CardFrame::shadowLook).
constexpr int kAccountingCardRadius = 24;

// "1.234,50 €": two decimals, "." between thousands, "," before the decimals, "-" for a value
// below 0 (decided on the value: -0.001 gives "-0,00 €").
QString formatAccountingCurrency(double value);
// The absolute value, short: "1.2k", "12k", "12.5€", "12€".
QString formatCompactAccountingAmount(double value);
// A signed flow, short: "+1.2 k€", "-350 €", "+0 €".
QString formatCompactFlowAmount(double value);
// "05 Mar 2025", "14 Juil 2025".
QString formatAccountingLongDate(const QDate& date);
// The share of `amount` in `total` as a whole percentage ("38%"); "0%" when the total is not above 0.
QString formatAccountingPercent(double amount, double total);
// amount / total between 0 and 1; 0 when the total is not above 0.
double accountingShare(double amount, double total);

// One column of the monthly flow chart.
struct AccountingFlowBar {
    QString label;      // the month ("JAN")
    QString amountText; // the net flow, short and signed
    QColor amountColor;
    qreal height = 0.0; // pixels
    QColor color;

    friend bool operator==(const AccountingFlowBar&, const AccountingFlowBar&) = default;
};
inline constexpr int kFlowChartHeight = 250;
inline constexpr int kFlowBarMaxHeight = 180;
inline constexpr int kFlowBarZeroHeight = 10;
inline constexpr int kFlowColumnGap = 10;
// The columns of the chart from the six monthly flows, oldest first. The net flow (income minus
// expenses) of the largest month fills 180 pixels; a zero month is 10 pixels high.
QList<AccountingFlowBar> buildAccountingFlowBars(const QList<AdminAccountingMonthlyFlow>& flows);

// One figure of the metrics row: an icon in a tinted square, a title and a large value, with an
// optional accent bar along the left edge and an optional action icon in the top right corner
// (which emits actionTriggered()).
class AccountingMetricCard : public CardFrame {
    Q_OBJECT
public:
    struct Look {
        QString icon; // ligature of the icon font
        QColor iconColor;
        QColor iconTileColor;
        QString title;
        QColor accentColor; // invalid: no accent bar
        QString actionIcon; // empty: no action
        QString actionToolTip;
    };
    explicit AccountingMetricCard(const Look& look, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString title() const;
    QString value() const;
    // Null when the card has no action.
    QToolButton* actionButton() const { return m_action; }

Q_SIGNALS:
    void actionTriggered();

private:
    QLabel* m_title = nullptr;
    QLabel* m_value = nullptr;
    QToolButton* m_action = nullptr;
};

// The most rows the recent transactions card lists.
inline constexpr int kRecentTransactionRows = 8;
// The most categories the budget card lists.
inline constexpr int kBudgetCategoryRows = 4;

// One transaction of the recent transactions card: date, description, signed amount in green or
// red, and a menu with "Modifier" and "Supprimer".
class TransactionRow : public QWidget {
    Q_OBJECT
public:
    TransactionRow(const AccountingTransactionEntry& transaction, bool separator, QWidget* parent = nullptr);

    const AccountingTransactionEntry& transaction() const { return m_transaction; }
    bool hasSeparator() const { return m_separator; }
    QLabel* dateLabel() const { return m_date; }
    QLabel* descriptionLabel() const { return m_description; }
    QLabel* amountLabel() const { return m_amount; }
    QToolButton* menuButton() const { return m_menuButton; }
    QMenu* menu() const { return m_menu; }
    // The menu's entries: "Modifier" (data "edit") and "Supprimer" (data "delete").
    QAction* editAction() const { return m_edit; }
    QAction* deleteAction() const { return m_delete; }

Q_SIGNALS:
    void editRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AccountingTransactionEntry m_transaction;
    bool m_separator;
    QLabel* m_date = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_amount = nullptr;
    QToolButton* m_menuButton = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_edit = nullptr;
    QAction* m_delete = nullptr;
};

// "Transactions Recentes": the newest eight transactions and the button "Nouveau".
class RecentTransactionsCard : public CardFrame {
    Q_OBJECT
public:
    explicit RecentTransactionsCard(QWidget* parent = nullptr);

    // The transactions, newest first (only the first eight are listed).
    void setTransactions(const QList<AccountingTransactionEntry>& transactions);
    // Marks the transactions whose deletion runs: their "Supprimer" entry is disabled.
    void setDeletingIds(const QSet<QString>& ids);

    QPushButton* createButton() const { return m_create; }
    const QList<TransactionRow*>& rows() const { return m_rows; }
    // "Aucune transaction enregistree pour le moment." while there is none (hidden otherwise).
    QLabel* emptyLabel() const { return m_empty; }

Q_SIGNALS:
    void createRequested();
    void editRequested(const AccountingTransactionEntry& transaction);
    void deleteRequested(const AccountingTransactionEntry& transaction);

private:
    QPushButton* m_create = nullptr;
    QLabel* m_empty = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<TransactionRow*> m_rows;
    QSet<QString> m_deleting;
};

// The bars of the monthly flow chart, painted.
class MonthlyFlowChart : public QWidget {
    Q_OBJECT
public:
    explicit MonthlyFlowChart(QWidget* parent = nullptr);

    void setFlows(const QList<AdminAccountingMonthlyFlow>& flows);
    const QList<AccountingFlowBar>& bars() const { return m_bars; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<AccountingFlowBar> m_bars;
};

// "Evolution des Flux": the flows of the last six months.
class MonthlyFlowCard : public CardFrame {
    Q_OBJECT
public:
    explicit MonthlyFlowCard(QWidget* parent = nullptr);

    void setFlows(const QList<AdminAccountingMonthlyFlow>& flows);
    MonthlyFlowChart* chart() const { return m_chart; }

private:
    MonthlyFlowChart* m_chart = nullptr;
};

// One line of a breakdown card, as shown.
struct CategoryLine {
    QString label;   // "Buvette (350€)"
    QString percent; // "38%"
    qreal share = 0.0;
    QColor color;

    friend bool operator==(const CategoryLine&, const CategoryLine&) = default;
};

// A card of categories with their share of a total: the revenue breakdown ("Repartition des
// Recettes", every category, bars 10 pixels high) or the budget distribution ("Distribution
// Budgetaire", the four largest, bars 12 pixels high).
class CategoryBreakdownCard : public CardFrame {
    Q_OBJECT
public:
    enum class Kind { revenue, budget };

    explicit CategoryBreakdownCard(Kind kind, QWidget* parent = nullptr);

    void setCategories(const QList<AdminAccountingCategoryAmount>& categories, double total);
    Kind kind() const { return m_kind; }
    QString titleText() const;
    const QList<CategoryLine>& lines() const { return m_lines; }
    // The sentence shown when there is no category (hidden otherwise).
    QLabel* emptyLabel() const { return m_empty; }

    // The lines a card of `kind` shows for these categories and this total.
    static QList<CategoryLine> buildLines(Kind kind, const QList<AdminAccountingCategoryAmount>& categories,
                                          double total);

private:
    Kind m_kind;
    QLabel* m_title = nullptr;
    QLabel* m_empty = nullptr;
    QVBoxLayout* m_linesLayout = nullptr;
    QList<CategoryLine> m_lines;
};

// "Audit Annuel": a brand-red card whose button only announces the report.
class AuditAnnualCard : public CardFrame {
    Q_OBJECT
public:
    explicit AuditAnnualCard(QWidget* parent = nullptr);

    QPushButton* reportButton() const { return m_button; }

private:
    QPushButton* m_button = nullptr;
};

} // namespace detail
