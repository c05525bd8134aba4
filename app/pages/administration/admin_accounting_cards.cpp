/*
 * Builds the cards of the accounting screen and the texts, shares and bar heights they show. The
 * widgets hold no accounting logic of their own: callers push data through the setters, the format
 * and build functions turn it into ready strings, colours and sizes, and the widgets lay these out
 * or paint them. User actions travel the other way as signals, from a row's menu through its card
 * to whoever listens. Setters replace the former content entirely, so they can be called again
 * with each new load.
 */
#include "pages/administration/admin_accounting_cards.h"

#include "ui/elided_label.h"

#include "ui/icons.h"
#include "ui/labels.h"
#include "ui/ratio_bar.h"
#include "ui/snack_bar_host.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

namespace detail {

namespace {

// The look the accounting cards share: white, corners of radius 24, a soft shadow.
void decorateAccountingCard(CardFrame* card)
{
    card->setCornerRadius(kAccountingCardRadius);
    card->setShadow(true);
}

// A plain-text label styled by the rule of zelk.qss for its object name.
QLabel* accountingLabel(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new TextLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* accountingCardTitle(const QString& text, QWidget* parent)
{
    return accountingLabel(text, QStringLiteral("accountingCardTitle"), parent);
}

// Digits of a whole number grouped by three with `separator`.
QString groupThousandsWith(const QString& digits, QChar separator)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before a digit when the count of digits left, that one included, is a
        // multiple of three. For "1234567" that happens at indexes 1 and 4 and gives "1.234.567"
        // with a dot. The input must be digits only, as a sign would be counted too.
        if (i > 0 && (n - i) % 3 == 0) {
            out.append(separator);
        }
        out.append(digits.at(i));
    }
    return out;
}

// `value` with one decimal and every ".0" taken out ("1.0" gives "1", "12.5" stays).
QString oneDecimalWithoutZero(double value)
{
    // With a single decimal, ".0" can only stand at the end of the text, so the removal never
    // touches other digits: "10.0" gives "10".
    return QString::number(value, 'f', 1).remove(QStringLiteral(".0"));
}

// Blends each channel on its own and rounds it: from 100 to 200 at t = 0.25 gives 125. t must stay
// within 0 to 1 to keep the channels in range, and the result is opaque whatever the alpha of the
// inputs.
QColor lerpFlowColor(const QColor& from, const QColor& to, qreal t)
{
    const auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Metric card

AccountingMetricCard::AccountingMetricCard(const Look& look, QWidget* parent)
    : CardFrame(parent)
{
    decorateAccountingCard(this);
    setAccentColor(look.accentColor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    // With an accent colour the left margin grows from 22 to 26 pixels.
    column->setContentsMargins(look.accentColor.isValid() ? 26 : 22, 20, 18, 20);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* tile = new TextLabel(this);
    tile->setObjectName(QStringLiteral("metricCardIcon"));
    tile->setFixedSize(46, 46);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("#metricCardIcon { background: %1; border-radius: 14px; }")
                            .arg(look.iconTileColor.name(QColor::HexArgb)));
    // The pixmap is rendered once, for the pixel ratio the widget has at construction.
    tile->setPixmap(icons::pixmap(look.icon, look.iconColor, 24, devicePixelRatioF()));
    top->addWidget(tile);
    top->addStretch(1);
    // The button exists only for looks that name an action icon; without one, nothing in this card
    // triggers actionTriggered.
    if (!look.actionIcon.isEmpty()) {
        m_action = new QToolButton(this);
        m_action->setObjectName(QStringLiteral("metricCardAction"));
        m_action->setIcon(icons::icon(look.actionIcon, theme::textMuted, 20));
        m_action->setIconSize(QSize(20, 20));
        m_action->setToolTip(look.actionToolTip);
        m_action->setCursor(Qt::PointingHandCursor);
        m_action->setAutoRaise(true);
        m_action->setFixedSize(34, 34);
        connect(m_action, &QToolButton::clicked, this, &AccountingMetricCard::actionTriggered);
        top->addWidget(m_action, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    column->addSpacing(6);

    m_title = labels::text(look.title, 13, QFont::DemiBold, theme::textMuted, this);
    column->addWidget(m_title);
    // Empty until the first setValue, so the card can be shown before its figure is known.
    m_value = labels::text(QString(), 24, QFont::ExtraBold, theme::textDark, this);
    column->addWidget(m_value);
}

void AccountingMetricCard::setValue(const QString& value)
{
    m_value->setText(value);
}

QString AccountingMetricCard::title() const
{
    return m_title->text();
}

QString AccountingMetricCard::value() const
{
    return m_value->text();
}

// ---------------------------------------------------------------------------------------------
// Formats

QString formatAccountingCurrency(double value)
{
    // QString::number rounds the exact value of the double, halves away from zero.
    const QString fixed = QString::number(std::fabs(value), 'f', 2);
    // The sign is set aside first so that grouping sees digits only. For -1234.5 the fixed text is
    // "1234.50", which splits into "1234" and "50" and is joined again as "-1.234,50 €".
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? fixed : fixed.left(point);
    const QString decimals = point < 0 ? QStringLiteral("00") : fixed.mid(point + 1);
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    return sign + groupThousandsWith(whole, QLatin1Char('.')) + QLatin1Char(',') + decimals + QStringLiteral(" €");
}

QString formatCompactAccountingAmount(double value)
{
    // The sign is dropped here, so callers get a magnitude only: 12500 gives "12.5k", 2000 gives
    // "2k", 12.5 gives "12.5€" and 40 gives "40€".
    const double a = std::fabs(value);
    if (a >= 1000) {
        return oneDecimalWithoutZero(a / 1000.0) + QLatin1Char('k');
    }
    if (a != std::floor(a)) {
        return oneDecimalWithoutZero(a) + QStringLiteral("€");
    }
    return QString::number(a, 'f', 0) + QStringLiteral("€");
}

QString formatCompactFlowAmount(double value)
{
    // Zero counts as positive and reads "+0 €". From a thousand up the amount is given in
    // thousands with at most one decimal, so 1234 gives "+1.2 k€"; below that it is a whole
    // number, so -850 gives "-850 €".
    const QString sign = value >= 0 ? QStringLiteral("+") : QStringLiteral("-");
    const double a = std::fabs(value);
    if (a >= 1000) {
        return sign + oneDecimalWithoutZero(a / 1000.0) + QStringLiteral(" k€");
    }
    return sign + QString::number(a, 'f', 0) + QStringLiteral(" €");
}

QString formatAccountingLongDate(const QDate& date)
{
    static const std::array<const char*, 12> months = {"Jan", "Fev", "Mar", "Avr", "Mai",  "Juin",
                                                       "Juil", "Aou", "Sep", "Oct", "Nov", "Dec"};
    // This check must come before the month lookup: an invalid date has month 0, and the index
    // below would then be out of range and throw. A valid 5 March 2024 gives "05 Mar 2024".
    if (!date.isValid()) {
        return QString();
    }
    return QStringLiteral("%1 %2 %3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(months.at(static_cast<size_t>(date.month() - 1))))
        .arg(date.year());
}

double accountingShare(double amount, double total)
{
    // Written as a negation so that a NaN total is caught as well as zero and negative ones.
    if (!(total > 0)) {
        return 0.0;
    }
    const double share = amount / total;
    // A division that yields infinity or NaN counts as no share. Finite results are not clamped:
    // 150 out of 100 gives 1.5, and a negative amount gives a negative share.
    return std::isfinite(share) ? share : 0.0;
}

QString formatAccountingPercent(double amount, double total)
{
    if (!(total > 0)) {
        return QStringLiteral("0%");
    }
    // Each percentage is rounded alone, so a list need not add up to 100: three equal thirds read
    // 33% each. One out of eight is 12.5 and becomes 13%.
    const double percent = std::round(amount / total * 100.0); // halves away from zero
    return QString::number(percent, 'f', 0) + QLatin1Char('%');
}

QList<AccountingFlowBar> buildAccountingFlowBars(const QList<AdminAccountingMonthlyFlow>& flows)
{
    // The scale is the largest net amount of the list, gains and losses taken together, so bars
    // compare only within one list. Nets of 200, -100 and 0 give t = 1, 0.5 and 0: a bar of full
    // height, one of half height and one of the fixed zero height.
    double scale = 0.0;
    for (const auto& flow : flows) {
        scale = std::max(scale, std::fabs(flow.income - flow.expenses));
    }
    // When each month balances out, or the list is empty, the scale would be zero and the division
    // below would be 0/0.
    if (!(scale > 0)) {
        scale = 1.0;
    }
    QList<AccountingFlowBar> bars;
    bars.reserve(flows.size());
    for (const auto& flow : flows) {
        const double net = flow.income - flow.expenses;
        const double t = std::min(1.0, std::fabs(net) / scale);
        AccountingFlowBar bar;
        bar.label = flow.label;
        bar.amountText = formatCompactFlowAmount(net);
        bar.amountColor = net >= 0 ? theme::flowPositiveText : theme::statusInactiveText;
        // A month with a net of exactly zero gets a height of its own, independent of the scale.
        bar.height = net == 0 ? kFlowBarZeroHeight : kFlowBarMaxHeight * t;
        // Positive bars darken or lighten with their size through t, while negative bars share one
        // colour. Zero falls on the positive side, in line with the "+" of its text.
        bar.color = net >= 0 ? lerpFlowColor(theme::flowPositiveLow, theme::burgundy, t) : theme::flowNegative;
        bars.append(bar);
    }
    return bars;
}

// ---------------------------------------------------------------------------------------------
// Transaction row

TransactionRow::TransactionRow(const AccountingTransactionEntry& transaction, bool separator, QWidget* parent)
    : QWidget(parent)
    , m_transaction(transaction)
    , m_separator(separator)
{
    setObjectName(QStringLiteral("transactionRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(12);
    m_date = accountingLabel(formatAccountingLongDate(transaction.date().date()),
                             QStringLiteral("transactionDate"), this);
    // The label may shorten the description to fit its column, so the tooltip carries the whole
    // text.
    m_description = new ::ElidedLabel(transaction.description, this);
    m_description->setObjectName(QStringLiteral("transactionDescription"));
    m_description->setToolTip(transaction.description);
    // The sign shown comes from the kind of transaction, not from the number. The currency format
    // adds a minus of its own for a negative value, so the amount is expected to be a magnitude:
    // an expense of 45 reads "-45,00 €".
    const bool income = isIncomeAccountingTransaction(transaction);
    m_amount = accountingLabel((income ? QStringLiteral("+") : QStringLiteral("-")) +
                                   formatAccountingCurrency(transaction.amount),
                               QStringLiteral("transactionAmount"), this);
    // A dynamic property, which style sheet rules can select on. It is set before the label is
    // first shown, so the label needs no restyling afterwards.
    m_amount->setProperty("income", income);
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With an ignored width hint the length of the text no longer matters, and the stretch factors
    // 2, 4 and 2 decide the widths. The column titles of RecentTransactionsCard use the same
    // factors; change both together.
    m_date->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_amount->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_date, 2);
    row->addWidget(m_description, 4);
    row->addWidget(m_amount, 2);

    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("transactionMenuButton"));
    m_menuButton->setToolTip(QStringLiteral("Actions"));
    m_menuButton->setIcon(icons::icon(QStringLiteral("more_vert"), theme::textMuted, 20));
    m_menuButton->setIconSize(QSize(20, 20));
    m_menuButton->setFixedSize(32, 32);
    m_menuButton->setAutoRaise(true);
    m_menuButton->setCursor(Qt::PointingHandCursor);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    // Parented to the button because setMenu does not take ownership; the menu is thus destroyed
    // with its row.
    m_menu = new QMenu(m_menuButton);
    m_edit = m_menu->addAction(icons::icon(QStringLiteral("edit"), theme::textDark, 18), QStringLiteral("Modifier"));
    m_edit->setData(QStringLiteral("edit"));
    m_delete =
        m_menu->addAction(icons::icon(QStringLiteral("delete"), theme::clubRed, 18), QStringLiteral("Supprimer"));
    m_delete->setData(QStringLiteral("delete"));
    m_menuButton->setMenu(m_menu);
    connect(m_edit, &QAction::triggered, this, &TransactionRow::editRequested);
    connect(m_delete, &QAction::triggered, this, &TransactionRow::deleteRequested);
    row->addWidget(m_menuButton);
}

void TransactionRow::paintEvent(QPaintEvent*)
{
    // The row paints nothing but the separator, a line one pixel high along its bottom edge,
    // inside its own height.
    if (!m_separator) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), theme::cardBorder);
}

// ---------------------------------------------------------------------------------------------
// Recent transactions

RecentTransactionsCard::RecentTransactionsCard(QWidget* parent)
    : CardFrame(parent)
{
    decorateAccountingCard(this);
    setObjectName(QStringLiteral("recentTransactionsCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);

    auto* heading = new QHBoxLayout;
    heading->addWidget(accountingCardTitle(QStringLiteral("Transactions Recentes"), this), 1);
    m_create = new QPushButton(icons::icon(QStringLiteral("add"), Qt::white, 18), QStringLiteral("Nouveau"), this);
    m_create->setObjectName(QStringLiteral("newTransactionButton"));
    m_create->setCursor(Qt::PointingHandCursor);
    m_create->setMinimumHeight(38);
    connect(m_create, &QPushButton::clicked, this, &RecentTransactionsCard::createRequested);
    heading->addWidget(m_create);
    column->addLayout(heading);

    auto* titles = new QHBoxLayout;
    titles->setSpacing(12);
    auto* dateTitle = accountingLabel(QStringLiteral("Date"), QStringLiteral("transactionColumnTitle"), this);
    auto* descriptionTitle =
        accountingLabel(QStringLiteral("Description"), QStringLiteral("transactionColumnTitle"), this);
    auto* amountTitle =
        accountingLabel(QStringLiteral("Montant"), QStringLiteral("transactionColumnTitle"), this);
    amountTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The titles ignore their text width like the cells of the rows, so that the stretch factors
    // below govern both.
    for (QLabel* label : std::initializer_list<QLabel*>{dateTitle, descriptionTitle, amountTitle}) {
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    titles->addWidget(dateTitle, 2);
    titles->addWidget(descriptionTitle, 4);
    titles->addWidget(amountTitle, 2);
    // Keeps room on the right for the rows' menu button, which is 32 pixels wide and has no title.
    titles->addSpacing(32);
    column->addLayout(titles);

    m_empty = accountingLabel(QStringLiteral("Aucune transaction enregistree pour le moment."),
                              QStringLiteral("transactionsEmpty"), this);
    column->addWidget(m_empty);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(0);
    column->addLayout(m_rowsLayout);
}

void RecentTransactionsCard::setTransactions(const QList<AccountingTransactionEntry>& transactions)
{
    // Deletion is deferred because this method may be reached from a signal of one of these rows,
    // whose code would still be running. Hiding them at once takes them off the screen and out of
    // the layout's calculation in the meantime.
    for (TransactionRow* row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    // Takes the first entries in the order received, without sorting, so the caller decides which
    // ones count as recent.
    const qsizetype shown = std::min<qsizetype>(kRecentTransactionRows, transactions.size());
    for (qsizetype i = 0; i < shown; ++i) {
        const AccountingTransactionEntry& transaction = transactions.at(i);
        // The last row shown gets no separator: with three rows, only the first two draw one.
        auto* row = new TransactionRow(transaction, i + 1 < shown, this);
        // The set of pending deletions outlives the rows, so a reload during a deletion does not
        // enable the action again.
        row->deleteAction()->setEnabled(!m_deleting.contains(transaction.id));
        // The lambda holds its own copy of the transaction, so the signal stays valid after the
        // caller's list has gone.
        connect(row, &TransactionRow::editRequested, this, [this, transaction] { Q_EMIT editRequested(transaction); });
        connect(row, &TransactionRow::deleteRequested, this,
                [this, transaction] { Q_EMIT deleteRequested(transaction); });
        // Styled now, with the figures' turn: left to the style's later request, the lines'
        // styling would fall in the turn that paints them.
        row->ensurePolished();
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
    m_empty->setVisible(transactions.isEmpty());
}

void RecentTransactionsCard::setDeletingIds(const QSet<QString>& ids)
{
    // Kept for rows built later, while the loop updates those already there. This and
    // setTransactions can therefore be called in either order with the same result. The set
    // replaces the former one, so an id left out becomes deletable again.
    m_deleting = ids;
    for (TransactionRow* row : std::as_const(m_rows)) {
        row->deleteAction()->setEnabled(!ids.contains(row->transaction().id));
    }
}

// ---------------------------------------------------------------------------------------------
// Monthly flows

MonthlyFlowChart::MonthlyFlowChart(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kFlowChartHeight);
}

void MonthlyFlowChart::setFlows(const QList<AdminAccountingMonthlyFlow>& flows)
{
    // Heights, colours and texts are worked out once here, and painting only reads them. An empty
    // list clears the chart, since paintEvent then draws nothing.
    m_bars = buildAccountingFlowBars(flows);
    update();
}

QSize MonthlyFlowChart::sizeHint() const
{
    return {360, kFlowChartHeight};
}

QSize MonthlyFlowChart::minimumSizeHint() const
{
    return {120, kFlowChartHeight};
}

void MonthlyFlowChart::paintEvent(QPaintEvent*)
{
    if (m_bars.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int count = static_cast<int>(m_bars.size());
    // The width left after the gaps between columns is shared equally. The lower bound of one
    // pixel keeps the size positive when the widget is narrower than its gaps.
    const qreal columnWidth = std::max<qreal>(1.0, (width() - kFlowColumnGap * (count - 1)) / qreal(count));
    QFont amountFont = font();
    amountFont.setPixelSize(11);
    amountFont.setBold(true);
    QFont labelFont = font();
    labelFont.setPixelSize(11);
    labelFont.setWeight(QFont::DemiBold);
    const int labelHeight = 22;
    // The bottom 22 pixels are kept for the month labels, and the amounts need 20 more above the
    // tallest bar. kFlowChartHeight must therefore be at least kFlowBarMaxHeight + 42, or the
    // highest amount is drawn partly outside the widget.
    const qreal baseline = height() - labelHeight; // bars stand on this line
    // Bars stop widening at 44 pixels and are centred in their column: in a column of 60 the bar
    // starts 8 pixels in.
    const qreal barWidth = std::min<qreal>(columnWidth, 44.0);
    for (int i = 0; i < count; ++i) {
        const AccountingFlowBar& bar = m_bars.at(i);
        const qreal left = i * (columnWidth + kFlowColumnGap);
        const QRectF barRect(left + (columnWidth - barWidth) / 2.0, baseline - bar.height, barWidth, bar.height);
        QPainterPath path;
        // The radius is at most half of the shorter side, so a bar 6 pixels high gets corners of 3
        // instead of 8.
        const qreal radius = std::min<qreal>(8.0, std::min(barWidth, bar.height) / 2.0);
        path.addRoundedRect(barRect, radius, radius);
        painter.fillPath(path, bar.color);

        painter.setFont(amountFont);
        painter.setPen(bar.amountColor);
        // The text box is 18 pixels high and ends 2 pixels above the bar, so the amount follows
        // the bar's height. It spans the whole column, which can be wider than the bar.
        const QRectF amountRect(left, barRect.top() - 20, columnWidth, 18);
        painter.drawText(amountRect, Qt::AlignHCenter | Qt::AlignBottom,
                         QFontMetrics(amountFont).elidedText(bar.amountText, Qt::ElideRight,
                                                             static_cast<int>(columnWidth)));
        painter.setFont(labelFont);
        painter.setPen(theme::textMuted);
        painter.drawText(QRectF(left, baseline + 4, columnWidth, labelHeight - 4), Qt::AlignHCenter | Qt::AlignTop,
                         bar.label);
    }
}

MonthlyFlowCard::MonthlyFlowCard(QWidget* parent)
    : CardFrame(parent)
{
    decorateAccountingCard(this);
    setObjectName(QStringLiteral("monthlyFlowCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(12);
    column->addWidget(accountingCardTitle(QStringLiteral("Evolution des Flux"), this));
    m_chart = new MonthlyFlowChart(this);
    column->addWidget(m_chart);
    column->addStretch(1);
}

void MonthlyFlowCard::setFlows(const QList<AdminAccountingMonthlyFlow>& flows)
{
    m_chart->setFlows(flows);
}

// ---------------------------------------------------------------------------------------------
// Category breakdowns

CategoryBreakdownCard::CategoryBreakdownCard(Kind kind, QWidget* parent)
    : CardFrame(parent)
    , m_kind(kind)
{
    decorateAccountingCard(this);
    setObjectName(kind == Kind::revenue ? QStringLiteral("revenueBreakdownCard")
                                        : QStringLiteral("budgetDistributionCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 22);
    column->setSpacing(14);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    m_title = accountingCardTitle(kind == Kind::revenue ? QStringLiteral("Repartition des Recettes")
                                                  : QStringLiteral("Distribution Budgetaire"),
                            this);
    heading->addWidget(m_title, 1);
    if (kind == Kind::budget) {
        auto* icon = new TextLabel(this);
        icon->setPixmap(icons::pixmap(QStringLiteral("pie_chart"), theme::clubRed, 22, devicePixelRatioF()));
        heading->addWidget(icon);
    }
    column->addLayout(heading);
    m_empty = accountingLabel(kind == Kind::revenue ? QStringLiteral("Aucune recette enregistree.")
                                                    : QStringLiteral("Aucune depense enregistree."),
                              QStringLiteral("breakdownEmpty"), this);
    column->addWidget(m_empty);
    m_linesLayout = new QVBoxLayout;
    m_linesLayout->setSpacing(14);
    column->addLayout(m_linesLayout);
    // The stretch takes up spare height, so the lines stay together at the top when the card is
    // made taller than its content.
    column->addStretch(1);
}

QString CategoryBreakdownCard::titleText() const
{
    return m_title->text();
}

QList<CategoryLine> CategoryBreakdownCard::buildLines(Kind kind, const QList<AdminAccountingCategoryAmount>& categories,
                                                      double total)
{
    // One colour per budget row, read by index with a checked access. kBudgetCategoryRows must not
    // exceed four unless colours are added here, as a fifth row would throw.
    static const std::array<QColor, 4> budgetColors = {theme::burgundy, theme::budgetShare2, theme::budgetShare3,
                                                       theme::danger};
    // Only the budget card cuts its list; the revenue card shows each category. Percentages are
    // taken from the total passed in, so the rows left by the cut need not reach 100%.
    const qsizetype shown = kind == Kind::budget ? std::min<qsizetype>(kBudgetCategoryRows, categories.size())
                                                 : categories.size();
    QList<CategoryLine> lines;
    for (qsizetype i = 0; i < shown; ++i) {
        const AdminAccountingCategoryAmount& category = categories.at(i);
        CategoryLine line;
        // A category "Loyer" of 1500 in a total of 6000 gives the label "Loyer (1.5k)", the
        // percentage "25%" and the share 0.25.
        line.label = category.label + QStringLiteral(" (") + formatCompactAccountingAmount(category.amount) +
                     QLatin1Char(')');
        line.percent = formatAccountingPercent(category.amount, total);
        line.share = accountingShare(category.amount, total);
        if (kind == Kind::budget) {
            line.color = budgetColors.at(static_cast<size_t>(i));
        } else {
            // Colours follow the position in the list, not the category: the first two have their
            // own and the rest share a third. The order given by the caller thus decides the look.
            line.color = i == 0 ? theme::burgundy : (i == 1 ? theme::revenueShare2 : theme::revenueShareOther);
        }
        lines.append(line);
    }
    return lines;
}

void CategoryBreakdownCard::setCategories(const QList<AdminAccountingCategoryAmount>& categories, double total)
{
    m_lines = buildLines(m_kind, categories, total);
    // takeAt hands the layout item over to the caller, hence the delete. The item does not own its
    // widget, which is hidden now and destroyed later by the event loop.
    while (QLayoutItem* item = m_linesLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const int thickness = m_kind == Kind::budget ? 12 : 10;
    for (const CategoryLine& line : std::as_const(m_lines)) {
        auto* block = new QWidget(this);
        block->setObjectName(QStringLiteral("categoryLine"));
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto* texts = new QHBoxLayout;
        auto* label = accountingLabel(line.label, QStringLiteral("categoryLabel"), block);
        // The category label gives way when space is short, while the percentage keeps the width
        // of its text.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* percent = accountingLabel(line.percent, QStringLiteral("categoryPercent"), block);
        texts->addWidget(label, 1);
        texts->addWidget(percent);
        column->addLayout(texts);
        column->addWidget(new RatioBar(line.share, line.color, theme::ratioTrack, thickness, block));
        m_linesLayout->addWidget(block);
    }
    // Tested on the input list, which is empty exactly when no line was built as long as the row
    // limit is above zero.
    m_empty->setVisible(categories.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Annual audit

AuditAnnualCard::AuditAnnualCard(QWidget* parent)
    : CardFrame(parent)
{
    decorateAccountingCard(this);
    setObjectName(QStringLiteral("auditAnnualCard"));
    // The shared decoration sets only the corners and the shadow, so the colour chosen here is
    // kept. The icon below is drawn in white to stand out against the red.
    setColors(theme::clubRed, QColor());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto* icon = new TextLabel(this);
    icon->setPixmap(icons::pixmap(QStringLiteral("assignment"), Qt::white, 28, devicePixelRatioF()));
    column->addWidget(icon);
    column->addWidget(accountingLabel(QStringLiteral("Audit Annuel"), QStringLiteral("auditTitle"), this));
    auto* text = accountingLabel(
        QStringLiteral("Generez votre rapport financier complet pour l assemblee generale annuelle."),
        QStringLiteral("auditText"), this);
    // Without wrapping, a QLabel asks for the width of its whole text on one line, and this
    // sentence would force the card to be that wide.
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(4);
    m_button = new QPushButton(QStringLiteral("Generer le rapport"), this);
    m_button->setObjectName(QStringLiteral("auditReportButton"));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setMinimumHeight(42);
    connect(m_button, &QPushButton::clicked, this,
            [] { SnackBarHost::show(QStringLiteral("Generation du rapport bientot disponible.")); });
    column->addWidget(m_button);
}

} // namespace detail
