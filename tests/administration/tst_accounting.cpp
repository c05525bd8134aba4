// The accounting section and its dialogs against the local club backend: the formats of its
// figures, the flow chart, the two layouts, the load and its failures, the transaction and opening
// balance dialogs, the deletion, and the screenshots of the section and the dialogs.

#include "core/clock.h"
#include "pages/administration/admin_accounting_cards.h"
#include "pages/administration/admin_accounting_desktop_page.h"
#include "pages/administration/admin_accounting_dialogs.h"
#include "services/net/response_cache.h"
#include "support/admin_frame_fixture.h"
#include "support/await_task.h"
#include "support/dialog_host.h"
#include "support/grab.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "ui/confirm_dialog.h"
#include "ui/linear_progress_bar.h"
#include "ui/overlay_dialog.h"
#include "ui/responsive_row.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using clubsim::Json;

namespace {

// Root of every path below. The paths given to the simulated backend for faults and request counts
// are built on it, so it must stay defined above the two constants that use it.
const std::string kApi = "/wp-json/club/v1";
// Serves the list (GET) and the save (POST, for a new transaction as well as an edited one). A
// deletion adds the identifier, as in "/t2", or "/:id" when a fault is to match any transaction.
const std::string kTransactions = kApi + "/accounting/transactions";
const std::string kSettings = kApi + "/accounting/settings";
// A Sunday in March: the flows run from October to March.
const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 0));

// The amount is text, as "120". An empty amount and method make a licence that counts as unpaid.
Json player(int id, const std::string& amount, const std::string& method)
{
    return Json{{"id", id},
                {"first_name", "Joueur" + std::to_string(id)},
                {"last_name", "Test"},
                {"payment_amount", amount},
                {"payment_method", method}};
}

// The creation time is derived from the date, at 08:00 of the same day. createEditDelete relies on
// it to prove that an edit sends back the stored creation time and not a new one.
Json transaction(const std::string& id, const std::string& date, const std::string& description, double amount,
                 const std::string& type, const std::string& category)
{
    return Json{{"id", id},       {"date_iso", date},         {"description", description},
                {"amount", amount}, {"type", type},           {"category", category},
                {"created_at_iso", date + "T08:00:00.000"}};
}

// Two paid licences (120 + 80) and one unpaid; an opening balance of 1000; four transactions.
Json seed()
{
    // Most expected figures in the tests are worked out from these values, so a change here moves
    // balances, month totals and row positions. The transactions are not stored in date order (t1
    // of 2 March stands before t2 of 5 March), which lets the newest-first check prove that the
    // section sorts them.
    return Json{
        {"players", Json::array({player(1, "120", "cheque"), player(2, "80", "CB"), player(3, "", "")})},
        {"accounting_settings", Json{{"opening_balance", 1000.0}, {"updated_at", "2026-01-01 10:00:00"}}},
        {"accounting_transactions",
         Json::array({transaction("t1", "2026-03-02", "Buvette tournoi", 350, "income", "Buvette"),
                      transaction("t2", "2026-03-05", "Achat ballons U13", 12.5, "expense", "Equipements"),
                      transaction("t3", "2026-02-10", "Arbitres fevrier", 240, "expense", "Arbitrage"),
                      transaction("t4", "2025-12-01", "Subvention mairie", 1500, "income", "Subventions")})},
        {"home_slides", Json::array()},
    };
}

// Reads the rows in the order the card holds them, so that one comparison covers both the content
// and the sorting.
QStringList rowDescriptions(const detail::RecentTransactionsCard* card)
{
    QStringList out;
    for (const detail::TransactionRow* row : card->rows()) {
        out.append(row->transaction().description);
    }
    return out;
}

} // namespace

// Runs the accounting section and its dialogs against a simulated club backend and checks both
// what is shown and what is sent. Before each test, init builds a new backend with the seeded
// club. Most tests then create a PageHost, wait for its load, act through real clicks or menu
// actions, and compare the figures, the request log and the notices. The clock is frozen for the
// whole run because the default date, the month totals and the flows depend on the current day.
// Dialogs can also be opened alone, in which case the test awaits the task that reports how they
// were closed.
class AccountingTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    // Made again by init and dropped by cleanup. A PageHost is local to its test, so it is gone
    // before the backend it talks to.
    std::unique_ptr<SimFixture> m_sim;

    // The section alone in a 1280 x 720 window, its statistics refresh counted.
    struct PageHost {
        // Owns the page through its layout, so the page ends with the window.
        QWidget window;
        // Does not own the page. The pointer turns null if the page is destroyed first.
        QPointer<AdminAccountingDesktopPage> page;
        // Runs over the whole life of the host and is not reset by clearLog, so a test with
        // several saves expects 1, then 2, then 3.
        int changes = 0;

        // The counter is connected before the window is shown, so no signal of the page is lost.
        // Faults meant for the first load have to be set before a PageHost is created.
        PageHost()
        {
            window.resize(1280, 720);
            auto* layout = new QVBoxLayout(&window);
            page = new AdminAccountingDesktopPage(QStringLiteral("2025 - 2026"));
            QObject::connect(page, &AdminAccountingDesktopPage::changed, page, [this] { ++changes; });
            layout->addWidget(page);
            window.show();
            (void)QTest::qWaitForWindowExposed(&window);
        }
        // Both conditions are needed: during a reload the page keeps its earlier figures while it
        // is loading again, so having a result does not mean that it is at rest.
        bool waitLoaded()
        {
            return waitUntil([this] { return page->hasResult() && !page->isLoading(); });
        }
        // Finds the open dialog of the given type within this window. Callers compare the result
        // with nullptr before they use it when the opening itself is under test.
        template <typename Dialog>
        Dialog* dialog()
        {
            return visibleDialog<Dialog>(window);
        }
    };

    SimFixture& sim() { return *m_sim; }
    // Counts the logged requests of one method on one path. Tests call clearLog after the first
    // load, so that the numbers cover only what the user action caused.
    size_t count(const std::string& method, const std::string& path)
    {
        return sim()->countRequests(method, path);
    }

    // Opens the transaction dialog from "Nouveau" and fills it.
    detail::CreateAccountingTransactionDialog* openCreate(PageHost& host)
    {
        // A real click on the card's button, so the wiring from button to dialog is tested too.
        QTest::mouseClick(host.page->transactionsCard()->createButton(), Qt::LeftButton);
        return host.dialog<detail::CreateAccountingTransactionDialog>();
    }

    // As typed (the euro sign is not a key QTest can press).
    static void typeInto(detail::AdminTextField* field, const QString& text)
    {
        // Replaces the content: the old text goes first, then insert passes the new one through
        // the field's own validation. An empty text leaves the field empty.
        field->lineEdit()->clear();
        field->lineEdit()->insert(text);
    }

    // Picks an entry by its stored value ("income"), not by its label ("Depense (-)"). A failed
    // check here leaves only this helper, and the calling test goes on with the failure recorded.
    static void choose(detail::AdminComboField* field, const QString& value)
    {
        QComboBox* combo = field->comboBox();
        // findData gives -1 when no entry holds the value, for instance a category that does not
        // belong to the chosen type.
        const int index = combo->findData(value);
        QVERIFY2(index >= 0, qPrintable(value));
        combo->setCurrentIndex(index);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
        // emitted by hand to make the dialog react as it does to a real choice.
        Q_EMIT combo->activated(index);
    }

private Q_SLOTS:
    // Settings, application names and clock are put in place before any page exists, because pages
    // created later read them.
    void initTestCase()
    {
        useProgramLook();
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("zelk-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_accounting"));
        QVERIFY(m_settingsDir.isValid());
        // Sends both settings formats to a temporary folder, before any QSettings object is made,
        // since existing ones keep their path. On Windows and macOS the native path cannot be
        // moved, and there the names set above keep the keys of the test apart.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
        // Freezes today at 15 March 2026. The default date of a new transaction and the "this
        // month" figures follow from it.
        Clock::setNowProvider([] { return kNow; });
        // The function returns a reference, so the limit can be set from here. It stays well above
        // the delays of 300 and 600 ms that some tests put on the backend.
        detail::accountingTimeoutMs() = 3000;
    }

    void cleanupTestCase() { Clock::resetNowProvider(); }

    // Qt Test calls this before each test and before each data row, so no row sees what another
    // one saved.
    void init()
    {
        m_sim = std::make_unique<SimFixture>(seed());
        // The shown notices are kept in static storage. Without this, value(0) in a test could
        // read a notice from the test before.
        SnackBarHost::clearShownTexts();
    }

    // The short wait lets the event loop finish deferred deletions and late replies while the
    // backend still exists.
    void cleanup()
    {
        QTest::qWait(10);
        m_sim.reset();
    }

    // ---- formats ----

    void amountFormats_data()
    {
        // Names the function to call in amountFormats, so one table covers four formats.
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, const char* format, double value, const QString& expected) {
            QTest::newRow(name) << QString::fromLatin1(format) << value << expected;
        };
        // Dot between thousands, comma before the cents, and two decimals even for whole amounts.
        row("currency thousands", "currency", 1234.5, QStringLiteral("1.234,50 €"));
        row("currency zero", "currency", 0, QStringLiteral("0,00 €"));
        row("currency negative", "currency", -350, QStringLiteral("-350,00 €"));
        row("currency millions", "currency", 1234567.891, QStringLiteral("1.234.567,89 €"));
        // The sign survives rounding: -0.001 rounds to zero cents but is still written with a
        // minus.
        row("currency tiny negative", "currency", -0.001, QStringLiteral("-0,00 €"));
        // 0.125 is exact in binary, so this is a true tie. Rounding to the even digit would give
        // 0,12.
        row("currency half away from zero", "currency", 0.125, QStringLiteral("0,13 €"));
        // From thousands on, the amount is divided by 1000 and ends in "k" without a euro sign;
        // one decimal is kept unless it is zero, so 12000 gives "12k".
        row("compact 1200", "compact", 1200, QStringLiteral("1.2k"));
        row("compact 12000", "compact", 12000, QStringLiteral("12k"));
        // The compact form drops the sign: -1200 reads the same as 1200. The flow form below keeps
        // it.
        row("compact negative", "compact", -1200, QStringLiteral("1.2k"));
        row("compact fraction", "compact", 12.5, QStringLiteral("12.5€"));
        // 12.04 rounds to 12.0 at one decimal, and a zero decimal is not written.
        row("compact fraction rounding to whole", "compact", 12.04, QStringLiteral("12€"));
        row("compact whole", "compact", 12, QStringLiteral("12€"));
        // Flow amounts carry their sign, plus included, and zero counts as positive.
        row("flow 1200", "flow", 1200, QStringLiteral("+1.2 k€"));
        row("flow -350", "flow", -350, QStringLiteral("-350 €"));
        row("flow zero", "flow", 0, QStringLiteral("+0 €"));
        row("flow -12000", "flow", -12000, QStringLiteral("-12 k€"));
        // Below a thousand, a flow amount is rounded to whole euros.
        row("flow rounded", "flow", 350.4, QStringLiteral("+350 €"));
        // The share is 0.375 of 1.0, thus 37.5 %, which rounds up to 38.
        row("percent", "percent", 0.375, QStringLiteral("38%"));
        // Here the value is 5 and the total 0: a share of nothing is 0 % instead of a division by
        // zero.
        row("percent of nothing", "percentOfZero", 5, QStringLiteral("0%"));
    }

    // Calls the function named by the row. A percentage is taken of a total of 1.0, so the value
    // is the share itself.
    void amountFormats()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QString shown;
        if (format == QLatin1String("currency")) {
            shown = detail::formatAccountingCurrency(value);
        } else if (format == QLatin1String("compact")) {
            shown = detail::formatCompactAccountingAmount(value);
        } else if (format == QLatin1String("flow")) {
            shown = detail::formatCompactFlowAmount(value);
        } else if (format == QLatin1String("percent")) {
            shown = detail::formatAccountingPercent(value, 1.0);
        } else {
            // Reached by "percentOfZero", and by any format name not handled above.
            shown = detail::formatAccountingPercent(value, 0.0);
        }
        QCOMPARE(shown, expected);
    }

    void dateFormats()
    {
        // The day has two digits and the month is a short French name without accents. The next
        // two lines tell July ("Juil") from June ("Juin"), which three letters could not do.
        QCOMPARE(detail::formatAccountingLongDate(QDate(2025, 3, 5)), QStringLiteral("05 Mar 2025"));
        QCOMPARE(detail::formatAccountingLongDate(QDate(2025, 7, 14)), QStringLiteral("14 Juil 2025"));
        QCOMPARE(detail::formatAccountingLongDate(QDate(2025, 6, 1)), QStringLiteral("01 Juin 2025"));
        QCOMPARE(detail::formatAccountingInputDate(QDate(2025, 3, 5)), QStringLiteral("05/03/2025"));
        // Dates are sent as midnight of the chosen day, without a time zone.
        QCOMPARE(detail::accountingTransactionDateIso(QDate(2025, 3, 5)), QStringLiteral("2025-03-05T00:00:00.000"));
        // A transaction amount fills its field with two decimals, even when whole: 30 gives
        // "30,00".
        QCOMPARE(detail::formatTransactionAmountInput(12.5), QStringLiteral("12,50"));
        QCOMPARE(detail::formatTransactionAmountInput(30), QStringLiteral("30,00"));
        // An opening balance drops the cents when there are none, so 2500 stays "2500" while
        // 2500.5 becomes "2500,50". It may also be negative.
        QCOMPARE(detail::formatOpeningBalanceInput(2500), QStringLiteral("2500"));
        QCOMPARE(detail::formatOpeningBalanceInput(-300), QStringLiteral("-300"));
        QCOMPARE(detail::formatOpeningBalanceInput(0), QStringLiteral("0"));
        QCOMPARE(detail::formatOpeningBalanceInput(2500.5), QStringLiteral("2500,50"));
    }

    // ---- flow chart ----

    void flowBars_data()
    {
        QTest::addColumn<QList<double>>("nets");
        QTest::addColumn<QList<qreal>>("heights");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<QRgb>>("colors");
        // The colours are compared as plain RGB values, so the theme colours are converted once
        // here.
        const QRgb low = theme::flowPositiveLow.rgb();
        const QRgb negative = theme::flowNegative.rgb();
        const QRgb high = theme::burgundy.rgb();
        // With six zero months there is no largest value to scale on. Each bar gets the least
        // height, 10, and the colour of the lowest positive flow.
        QTest::newRow("all zero") << QList<double>{0, 0, 0, 0, 0, 0} << QList<qreal>{10, 10, 10, 10, 10, 10}
                                  << QStringList(6, QStringLiteral("+0 €"))
                                  << QList<QRgb>{low, low, low, low, low, low};
        // The scale uses the size of the net, not its sign: -500 is the largest here and takes the
        // full height of 180, in the negative colour.
        QTest::newRow("one negative month")
            << QList<double>{0, 0, -500, 0, 0, 0} << QList<qreal>{10, 10, 180, 10, 10, 10}
            << QStringList{"+0 €", "+0 €", "-500 €", "+0 €", "+0 €", "+0 €"}
            << QList<QRgb>{low, low, negative, low, low, low};
        // The largest size is 2000, which gives 180. So 1000 gives 1000 / 2000 * 180 = 90, 500
        // gives 45, -250 gives 22.5, and 0 is lifted to 10. The positive colour follows the same
        // share: zero takes the low colour, 2000 the burgundy, and the shares of a half and a
        // quarter have shades of their own.
        QTest::newRow("scaled on the largest")
            << QList<double>{1000, 500, -250, 0, 2000, -2000} << QList<qreal>{90, 45, 22.5, 10, 180, 180}
            << QStringList{"+1 k€", "+500 €", "-250 €", "+0 €", "+2 k€", "-2 k€"}
            << QList<QRgb>{QColor(0xBE, 0x6C, 0x7C).rgb(), QColor(0xD8, 0xA2, 0xAC).rgb(), negative, low, high,
                           negative};
    }

    // Rebuilds an income and an expense for each wanted net, then checks every property of the
    // bars that come out.
    void flowBars()
    {
        QFETCH(QList<double>, nets);
        QFETCH(QList<qreal>, heights);
        QFETCH(QStringList, texts);
        QFETCH(QList<QRgb>, colors);
        QList<AdminAccountingMonthlyFlow> flows;
        const QStringList months = {"OCT", "NOV", "DEC", "JAN", "FEV", "MAR"};
        // For a net of -500 this gives an income of 100 and expenses of 600; for 1000 it gives
        // 1100 and 100.
        for (qsizetype i = 0; i < nets.size(); ++i) {
            // Income and expenses both count: only their difference makes the bar.
            flows.append({months.at(i), 100 + std::max(0.0, nets.at(i)), 100 + std::max(0.0, -nets.at(i))});
        }
        const QList<detail::AccountingFlowBar> bars = detail::buildAccountingFlowBars(flows);
        // Checked before the loop, which indexes the expected lists by the bar's position.
        QCOMPARE(bars.size(), nets.size());
        for (qsizetype i = 0; i < bars.size(); ++i) {
            QCOMPARE(bars.at(i).label, months.at(i));
            QCOMPARE(bars.at(i).height, heights.at(i));
            QCOMPARE(bars.at(i).amountText, texts.at(i));
            QCOMPARE(bars.at(i).color.rgb(), colors.at(i));
            // The colour of the text depends on the sign alone, with zero on the positive side,
            // unlike the colour of the bar, which also follows its height.
            QCOMPARE(bars.at(i).amountColor, nets.at(i) >= 0 ? theme::flowPositiveText : theme::statusInactiveText);
        }
    }

    // ---- layouts ----

    void breakpoints_data()
    {
        // Taken from the program's constants, while the widths are plain numbers. The rows stand
        // one pixel on either side of the switch, so a changed constant makes one of them fail.
        QTest::addColumn<int>("breakpoint");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("metrics 899") << detail::kAccountingMetricsRowWidth << 899 << false;
        // The breakpoint itself already belongs to the side-by-side layout.
        QTest::newRow("metrics 900") << detail::kAccountingMetricsRowWidth << 900 << true;
        QTest::newRow("columns 1179") << detail::kAccountingColumnsRowWidth << 1179 << false;
        QTest::newRow("columns 1180") << detail::kAccountingColumnsRowWidth << 1180 << true;
    }

    void breakpoints()
    {
        QFETCH(int, breakpoint);
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        QWidget window;
        // The row is put in the window without a layout, so that the width given by resize below
        // is the one it keeps.
        auto* row = new ResponsiveRow(breakpoint, 24, &window);
        auto* first = new QWidget;
        auto* second = new QWidget;
        // The minimum height keeps stacked widgets at different vertical positions; with no height
        // both could share one position and look side by side.
        first->setMinimumHeight(40);
        second->setMinimumHeight(40);
        // Stretch factors of 2 and 1, checked below by the widths.
        row->addWidget(first, 2);
        row->addWidget(second, 1);
        row->resize(width, 200);
        window.show();
        QCOMPARE(row->isSideBySide(), sideBySide);
        // The positions follow once the layout has run, so this is retried, whereas the mode is
        // known at once.
        QTRY_COMPARE(first->y() == second->y(), sideBySide);
        if (sideBySide) {
            // Two thirds and one third of the width, 24 pixels apart.
            QVERIFY(std::abs(first->width() - 2 * second->width()) <= 2);
        } else {
            QCOMPARE(first->width(), width);
        }

    }

    // ---- load ----

    void loadAndFailures_data()
    {
        // The two flags make the four combinations of failing requests. A failure leaves the other
        // figures standing, so each row has its own balance.
        QTest::addColumn<bool>("playersFail");
        QTest::addColumn<bool>("transactionsFail");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("unpaid");
        QTest::addColumn<int>("rows");
        // 1000 + 200 licences + 350 + 1500 - 12.5 - 240.
        QTest::newRow("everything") << false << false << QString() << QStringLiteral("2.797,50 €") << "1" << 4;
        // The 200 of licences leaves the balance: 2797.50 - 200 = 2597.50. The unpaid count drops
        // to 0, since no player is known.
        QTest::newRow("players fail") << true << false << QStringLiteral("Impossible de charger les joueurs.")
                                      << QStringLiteral("2.597,50 €") << "0" << 4;
        // Opening balance and licences remain: 1000 + 200 = 1200.
        QTest::newRow("transactions fail")
            << false << true << QStringLiteral("Impossible de charger les transactions.")
            << QStringLiteral("1.200,00 €") << "1" << 0;
        // Only the opening balance is left. The two failures share one message, whose second part
        // is shorter than the text for the transactions alone.
        QTest::newRow("both fail") << true << true
                                   << QStringLiteral("Impossible de charger les joueurs. Transactions indisponibles.")
                                   << QStringLiteral("1.000,00 €") << "0" << 0;
    }

    // Sets the faults, loads the page once and compares the whole section with the row.
    void loadAndFailures()
    {
        QFETCH(bool, playersFail);
        QFETCH(bool, transactionsFail);
        QFETCH(QString, message);
        QFETCH(QString, balance);
        QFETCH(QString, unpaid);
        QFETCH(int, rows);
        // Answers with a server error. The faults are set before the page is created, because its
        // first load has to meet them.
        clubsim::Fault failing;
        failing.status = 500;
        if (playersFail) {
            sim()->setFault("GET", kApi + "/players", failing);
        }
        if (transactionsFail) {
            sim()->setFault("GET", kTransactions, failing);
        }
        PageHost host;
        // Before the first result: the bar and the empty figures.
        QVERIFY(host.page->progressBar()->isVisible());
        // Tile 0 is the balance. It shows a formatted zero until the first result is in.
        QCOMPARE(host.page->metricTiles().at(0)->value(), QStringLiteral("0,00 €"));
        QVERIFY(host.waitLoaded());
        QVERIFY(!host.page->progressBar()->isVisible());

        // No message at all and an empty text are taken as equal, so the row where everything
        // loads needs no branch of its own.
        QCOMPARE(host.page->shownMessage().value_or(QString()), message);
        QCOMPARE(host.page->messageLabel()->isVisible(), !message.isEmpty());
        QCOMPARE(host.page->messageLabel()->text(), message);
        // Fixed order: balance, income of the month, expenses of the month, unpaid licences.
        const QList<detail::AccountingMetricCard*>& tiles = host.page->metricTiles();
        QCOMPARE(tiles.at(0)->title(), QStringLiteral("Solde Total"));
        QCOMPARE(tiles.at(0)->value(), balance);
        QCOMPARE(tiles.at(3)->title(), QStringLiteral("Licences Impayees"));
        QCOMPARE(tiles.at(3)->value(), unpaid);
        QCOMPARE(host.page->transactionsCard()->rows().size(), rows);
        // The empty text shows in exactly the cases where no row does, so a failed load of the
        // transactions also leads to it.
        QCOMPARE(host.page->transactionsCard()->emptyLabel()->isVisible(), rows == 0);
        // The checks below index the rows, which is valid only when the transactions were loaded.
        if (rows > 0) {
            // Newest first; income in green with "+", expenses in red with "-".
            const auto& shown = host.page->transactionsCard()->rows();
            QCOMPARE(rowDescriptions(host.page->transactionsCard()),
                     (QStringList{"Achat ballons U13", "Buvette tournoi", "Arbitres fevrier", "Subvention mairie"}));
            QCOMPARE(shown.at(0)->amountLabel()->text(), QStringLiteral("-12,50 €"));
            QCOMPARE(shown.at(1)->amountLabel()->text(), QStringLiteral("+350,00 €"));
            QCOMPARE(shown.at(0)->dateLabel()->text(), QStringLiteral("05 Mar 2026"));
            // A separator stands between rows, so the last one has none.
            QVERIFY(shown.at(0)->hasSeparator() && !shown.last()->hasSeparator());
            // This month: 350 in and the 200 of licences (players read) or not; 12.50 out.
            QCOMPARE(host.page->metricTiles().at(1)->value(),
                     playersFail ? QStringLiteral("350,00 €") : QStringLiteral("550,00 €"));
            QCOMPARE(host.page->metricTiles().at(2)->value(), QStringLiteral("12,50 €"));
        }
    }

    // An opening balance that cannot be read is not reported: the section counts it as zero and
    // shows no message, unlike a failure of the players or the transactions.
    void openingBalanceUnreadableCountsZero()
    {
        clubsim::Fault failing;
        failing.status = 500;
        sim()->setFault("GET", kSettings, failing);
        // The slides hold the hidden row that serves as the second store of the balance, so both
        // places have to fail.
        sim()->setFault("GET", kApi + "/home-slides", failing);
        PageHost host;
        QVERIFY(host.waitLoaded());
        QVERIFY(!host.page->shownMessage().has_value());
        QCOMPARE(host.page->overview().openingBalance, 0.0);
        // The full balance without its opening part: 2797.50 - 1000 = 1797.50.
        QCOMPARE(host.page->metricTiles().at(0)->value(), QStringLiteral("1.797,50 €"));
    }

    void listsAreCut()
    {
        // Nine transactions, six expense categories and six revenue categories.
        Json list = Json::array();
        const char* expenses[] = {"Equipements", "Arbitrage", "Maintenance", "Deplacements", "Salaires", "Autre"};
        const char* incomes[] = {"Buvette", "Boutique", "Don", "Sponsoring", "Subventions", "Tombola"};
        // Each pass adds an expense in March, from 10 to 60 euros, and an income in February, from
        // 100 to 600. The later the entry, the larger the amount, so the last name in each array
        // leads both by date and by amount.
        for (int i = 0; i < 6; ++i) {
            list.push_back(transaction("e" + std::to_string(i), "2026-03-0" + std::to_string(i + 1),
                                       std::string("Depense ") + expenses[i], 10.0 * (i + 1), "expense", expenses[i]));
            list.push_back(transaction("i" + std::to_string(i), "2026-02-0" + std::to_string(i + 1),
                                       std::string("Recette ") + incomes[i], 100.0 * (i + 1), "income", incomes[i]));
        }
        // Changes the store before the page is created. Without players, no licence money joins
        // the figures, and the revenue comes from the six listed categories alone.
        sim()->withStore([&](Json& store) {
            store["accounting_transactions"] = list;
            store["players"] = Json::array();
        });
        PageHost host;
        // The page uses the same two widths that the breakpoints test checks on a bare row.
        QCOMPARE(host.page->metricsRow()->breakpoint(), 900);
        QCOMPARE(host.page->columnsRow()->breakpoint(), 1180);
        QVERIFY(host.waitLoaded());
        // The card stops at eight rows: the six expenses of March, then the two latest incomes of
        // February.
        QCOMPARE(host.page->transactionsCard()->rows().size(), 8);
        QCOMPARE(host.page->transactionsCard()->rows().first()->transaction().description,
                 QStringLiteral("Depense Autre"));
        QVERIFY(!host.page->transactionsCard()->rows().last()->hasSeparator());
        // The budget keeps the four largest expense categories: 60, 50, 40 and 30 euros.
        const auto budget = host.page->budgetCard()->lines();
        QCOMPARE(host.page->budgetCard()->titleText(), QStringLiteral("Distribution Budgetaire"));
        QCOMPARE(budget.size(), 4);
        // 210 of expenses: 60 is 29 %, the four shown add up to less than 100 %.
        QCOMPARE(budget.first().label, QStringLiteral("Autre (60€)"));
        // 60 / 210 is 28.57 %. The share is taken of all expenses, not of the 180 that are shown.
        QCOMPARE(budget.first().percent, QStringLiteral("29%"));
        // Colours go by rank in the list, not by category.
        QCOMPARE(budget.at(1).color, theme::budgetShare2);
        QCOMPARE(budget.at(3).color, theme::danger);
        // The revenue card has room for all six categories, again with the largest first.
        const auto revenue = host.page->revenueCard()->lines();
        QCOMPARE(revenue.size(), 6);
        QCOMPARE(revenue.first().label, QStringLiteral("Tombola (600€)"));
        QCOMPARE(revenue.first().color, theme::burgundy);
        QCOMPARE(revenue.at(1).color, theme::revenueShare2);
        QCOMPARE(revenue.at(5).color, theme::revenueShareOther);
        QCOMPARE(revenue.at(1).label, QStringLiteral("Subventions (500€)"));

        // No category at all: the two sentences.
        detail::CategoryBreakdownCard empty(detail::CategoryBreakdownCard::Kind::revenue);
        empty.setCategories({}, 0);
        QCOMPARE(empty.emptyLabel()->text(), QStringLiteral("Aucune recette enregistree."));
        // isHidden is used because the card itself is not on screen: isVisible would be false for
        // any child, while isHidden tells whether the label was hidden on purpose.
        QVERIFY(!empty.emptyLabel()->isHidden());
    }

    // ---- the transaction dialog ----

    void amountReading_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("amount");
        // Zero can stand for a refusal because a valid amount has to be greater than zero.
        QTest::addColumn<double>("sent"); // 0: refused, nothing sent
        QTest::newRow("decimal comma") << "Ballons" << "12,50" << 12.5;
        // Blanks between thousands and the euro sign are dropped before the number is read.
        QTest::newRow("blanks and euro sign") << "Ballons" << "1 234,50 €" << 1234.5;
        QTest::newRow("decimal point") << "Ballons" << "45.20" << 45.2;
        // A comma and a point both work as the decimal mark, but not together in one amount.
        QTest::newRow("dot between thousands") << "Ballons" << "1.234,50" << 0.0;
        QTest::newRow("zero") << "Ballons" << "0" << 0.0;
        QTest::newRow("negative") << "Ballons" << "-5" << 0.0;
        QTest::newRow("empty amount") << "Ballons" << "" << 0.0;
        // The amount is valid here, so the refusal comes from the description alone.
        QTest::newRow("blank description") << "   " << "12,50" << 0.0;
    }

    // Goes through the dialog and not through a parsing function, so the row proves what really
    // reaches the backend, or that nothing does.
    void amountReading()
    {
        QFETCH(QString, description);
        QFETCH(QString, amount);
        QFETCH(double, sent);
        PageHost host;
        QVERIFY(host.waitLoaded());
        // Forgets the requests of the first load.
        sim()->clearLog();
        auto* dialog = openCreate(host);
        QVERIFY(dialog != nullptr);
        typeInto(dialog->descriptionField(), description);
        typeInto(dialog->amountField(), amount);
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        if (sent == 0.0) {
            // Gives a request sent by mistake the time to reach the log, so that the count of zero
            // means something.
            QTest::qWait(50);
            QCOMPARE(SnackBarHost::shownTexts().value(0),
                     QStringLiteral("Renseigne la description et un montant valide."));
            QCOMPARE(count("POST", kTransactions), size_t(0));
            QVERIFY(dialog->isVisible() && dialog->submitButton()->isEnabled());
            // What was typed stays, the field to correct outlined.
            QCOMPARE(dialog->amountField()->text(), amount);
            // One field is outlined at a time: the description if it is blank, otherwise the
            // amount.
            QCOMPARE(dialog->descriptionField()->hasError(), description.trimmed().isEmpty());
            QCOMPARE(dialog->amountField()->hasError(), !description.trimmed().isEmpty());
            return;
        }
        // The page signals a change after the save succeeded, so the request is in the log from
        // here on.
        QTRY_COMPARE(host.changes, 1);
        const Json body = sim()->requests("POST", kTransactions).back().json();
        QCOMPARE(body["amount"].get<double>(), sent);
    }

    // The three steps build on each other in one page: the transaction created first shifts the
    // rows used later, and the change counter runs on. The request log is cleared before each
    // step.
    void createEditDelete()
    {
        PageHost host;
        QVERIFY(host.waitLoaded());
        sim()->clearLog();

        // Create: the defaults are an expense of "Equipements" today.
        auto* dialog = openCreate(host);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Nouvelle Transaction"));
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Ajouter la transaction"));
        // Today of the frozen clock, in the input format.
        QCOMPARE(dialog->dateField()->text(), QStringLiteral("15/03/2026"));
        QCOMPARE(dialog->typeField()->comboBox()->currentText(), QStringLiteral("Depense (-)"));
        QCOMPARE(dialog->categoryField()->comboBox()->currentText(), QStringLiteral("Equipements"));
        // The outer blanks are there to be removed: the request below must hold "Maillots U11".
        typeInto(dialog->descriptionField(), QStringLiteral("  Maillots U11  "));
        typeInto(dialog->amountField(), QStringLiteral("250"));
        // The type comes before the category, because a change of type resets the category.
        choose(dialog->typeField(), QStringLiteral("income"));
        choose(dialog->categoryField(), QStringLiteral("Sponsoring"));
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(host.changes, 1);
        QTRY_VERIFY(host.page->transactionsCard()->rows().size() == 5);
        QCOMPARE(count("POST", kTransactions), size_t(1));
        // One reload follows the save; the first load was cleared from the log.
        QCOMPARE(count("GET", kTransactions), size_t(1));
        Json body = sim()->requests("POST", kTransactions).back().json();
        QCOMPARE(QString::fromStdString(body["date_iso"].get<std::string>()),
                 QStringLiteral("2026-03-15T00:00:00.000"));
        QCOMPARE(body["description"], Json("Maillots U11"));
        QCOMPARE(body["type"], Json("income"));
        QCOMPARE(body["category"], Json("Sponsoring"));
        QCOMPARE(body["amount"].get<double>(), 250.0);
        // Dated 15 March, the new entry is the latest and takes the first row.
        QCOMPARE(host.page->transactionsCard()->rows().first()->transaction().description,
                 QStringLiteral("Maillots U11"));
        QVERIFY(SnackBarHost::shownTexts().isEmpty()); // no notice: the reload shows the result

        // Edit the expense of 12.50: its values fill the dialog; the identifier and creation time stay.
        sim()->clearLog();
        // The expense t2 of 5 March now stands second, behind the new transaction of 15 March.
        detail::TransactionRow* row = host.page->transactionsCard()->rows().at(1);
        QCOMPARE(row->transaction().id, QStringLiteral("t2"));
        QCOMPARE(row->menuButton()->toolTip(), QStringLiteral("Actions"));
        QCOMPARE(row->editAction()->text(), QStringLiteral("Modifier"));
        row->editAction()->trigger();
        dialog = host.dialog<detail::CreateAccountingTransactionDialog>();
        // The same dialog class serves creation and editing; isEditing tells which of the two was
        // opened.
        QVERIFY(dialog != nullptr && dialog->isEditing());
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Modifier la transaction"));
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Enregistrer les modifications"));
        QCOMPARE(dialog->dateField()->text(), QStringLiteral("05/03/2026"));
        QCOMPARE(dialog->descriptionField()->text(), QStringLiteral("Achat ballons U13"));
        QCOMPARE(dialog->amountField()->text(), QStringLiteral("12,50"));
        typeInto(dialog->amountField(), QStringLiteral("14,90"));
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(host.changes, 2);
        // An edit is a POST on the same path as a creation. The identifier in the body makes it an
        // update.
        QCOMPARE(count("POST", kTransactions), size_t(1));
        body = sim()->requests("POST", kTransactions).back().json();
        QCOMPARE(body["id"], Json("t2"));
        QCOMPARE(body["created_at_iso"], Json("2026-03-05T08:00:00.000"));
        // The seed holds the plain date "2026-03-05"; the dialog sends it back with midnight
        // added, even though the date was not touched.
        QCOMPARE(body["date_iso"], Json("2026-03-05T00:00:00.000"));
        QCOMPARE(body["category"], Json("Equipements"));
        QCOMPARE(body["amount"].get<double>(), 14.9);
        QTRY_COMPARE(count("GET", kTransactions), size_t(1));

        // Delete: "Annuler" and a click outside delete nothing.
        sim()->clearLog();
        // Rows are looked up again after each reload and not kept from before it.
        row = host.page->transactionsCard()->rows().at(1);
        row->deleteAction()->trigger();
        auto* confirm = host.dialog<ConfirmDialog>();
        QVERIFY(confirm != nullptr);
        QCOMPARE(confirm->titleLabel()->text(), QStringLiteral("Supprimer la transaction"));
        QCOMPARE(confirm->textLabel()->text(), QStringLiteral("Supprimer definitivement \"Achat ballons U13\" ?"));
        QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(shownDialog<ConfirmDialog>(host.window) == nullptr);
        row = host.page->transactionsCard()->rows().at(1);
        row->deleteAction()->trigger();
        confirm = host.dialog<ConfirmDialog>();
        QVERIFY(confirm != nullptr);
        // The overlay surrounds the dialog, so a click at its corner (5, 5) falls outside the
        // dialog. This confirmation closes on such a click, whereas the transaction dialog stays
        // open.
        OverlayDialog* overlay = OverlayDialog::of(confirm);
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(shownDialog<ConfirmDialog>(host.window) == nullptr);
        QTest::qWait(50);
        QCOMPARE(count("DELETE", kTransactions), size_t(0));
        // Still 2 from the creation and the edit: neither way of backing out announces a change.
        QCOMPARE(host.changes, 2);

        row = host.page->transactionsCard()->rows().at(1);
        row->deleteAction()->trigger();
        confirm = host.dialog<ConfirmDialog>();
        QVERIFY(confirm != nullptr);
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(host.changes, 3);
        // Creating and editing gave no notice, so this one is the first in the list.
        QTRY_COMPARE(SnackBarHost::shownTexts().value(0), QStringLiteral("Transaction supprimee."));
        // The identifier is part of the path, and one confirmation sends one request.
        QCOMPARE(count("DELETE", kTransactions + "/t2"), size_t(1));
        QTRY_COMPARE(count("GET", kTransactions), size_t(1));
        QTRY_VERIFY(!rowDescriptions(host.page->transactionsCard()).contains(QStringLiteral("Achat ballons U13")));
    }

    void categoryMapping_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // "Buvette" is a category for income. An expense that carries it falls back to the first
        // expense category.
        QTest::newRow("expense stored as Buvette") << "expense" << "Buvette" << "Equipements";
        // "licence" is not a known name, so the first income category is taken.
        QTest::newRow("income in lower case") << "income" << "licence" << "Licences";
        QTest::newRow("income known") << "income" << "Sponsoring" << "Sponsoring";
        // Names are compared exactly: the leading blank is enough to miss "Arbitrage".
        QTest::newRow("blanks count") << "expense" << " Arbitrage" << "Equipements";
        QTest::newRow("letter case counts") << "expense" << "arbitrage" << "Equipements";
        QTest::newRow("expense known") << "expense" << "Salaires Staff" << "Salaires Staff";
        QTest::newRow("income Autre") << "income" << "Autre" << "Autre";
        // An income without a category gets the same default as an unknown one.
        QTest::newRow("empty category") << "income" << "" << "Licences";
    }

    void categoryMapping()
    {
        QFETCH(QString, type);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The mapping is first checked alone, then through a dialog opened on such an entry.
        QCOMPARE(detail::accountingDialogCategory(type, stored), shown);
        AccountingTransactionEntry entry;
        entry.id = QStringLiteral("x");
        entry.type = type;
        entry.category = stored;
        entry.dateIso = QStringLiteral("2026-02-30"); // not a date: 01/01/1970
        entry.amount = 30;
        DialogHost host;
        // The dialog runs as a task that ends when it is closed. The task is held here until it is
        // awaited at the end.
        auto task = detail::CreateAccountingTransactionDialog::open(&host.window, entry);
        auto* dialog = visibleDialog<detail::CreateAccountingTransactionDialog>(host.window);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->category(), shown);
        QCOMPARE(dialog->categoryField()->comboBox()->currentText(), shown);
        // The type is kept as stored; only the category is adapted.
        QCOMPARE(dialog->typeField()->shownValue(), std::optional<QString>(type));
        QCOMPARE(dialog->dateField()->text(), QStringLiteral("01/01/1970"));
        QCOMPARE(dialog->amountField()->text(), QStringLiteral("30,00"));
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        // False means that the dialog was closed without a save.
        QCOMPARE(awaitTask(std::move(task)), false);
    }

    // Each type has its own list of categories, so a change of type replaces the list and picks a
    // default.
    void typeChangeResetsCategory()
    {
        DialogHost host;
        // Without an entry, the dialog opens for a new transaction.
        auto task = detail::CreateAccountingTransactionDialog::open(&host.window, std::nullopt);
        auto* dialog = visibleDialog<detail::CreateAccountingTransactionDialog>(host.window);
        QVERIFY(dialog != nullptr);
        choose(dialog->categoryField(), QStringLiteral("Arbitrage"));
        QCOMPARE(dialog->category(), QStringLiteral("Arbitrage"));
        choose(dialog->typeField(), QStringLiteral("income"));
        // A switch to income picks "Autre", although "Licences" is first in the list. This differs
        // from categoryMapping, where an unknown income category becomes "Licences".
        QCOMPARE(dialog->category(), QStringLiteral("Autre"));
        QCOMPARE(dialog->categoryField()->comboBox()->count(), 7);
        QCOMPARE(dialog->categoryField()->comboBox()->itemText(0), QStringLiteral("Licences"));
        choose(dialog->typeField(), QStringLiteral("expense"));
        // Back on expense, the default is the first entry again. The earlier choice of "Arbitrage"
        // is not restored.
        QCOMPARE(dialog->category(), QStringLiteral("Equipements"));
        QCOMPARE(dialog->categoryField()->comboBox()->count(), 6);
        QCOMPARE(dialog->categoryField()->comboBox()->currentText(), QStringLiteral("Equipements"));
        // A picked day replaces the date.
        dialog->setSelectedDate(QDate(2026, 1, 31));
        QCOMPARE(dialog->dateField()->text(), QStringLiteral("31/01/2026"));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QCOMPARE(awaitTask(std::move(task)), false);
    }

    // Fills or opens each dialog and leaves it without saving, then checks that the backend saw no
    // request at all, not even a reload.
    void closingSendsNothing()
    {
        PageHost host;
        QVERIFY(host.waitLoaded());
        sim()->clearLog();
        // The close cross and "Annuler" of the transaction dialog; a click outside does nothing.
        auto* dialog = openCreate(host);
        typeInto(dialog->descriptionField(), QStringLiteral("Rien"));
        typeInto(dialog->amountField(), QStringLiteral("10"));
        // A stray click beside the form must not throw away what was typed.
        QTest::mouseClick(OverlayDialog::of(dialog), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::qWait(50);
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(shownDialog<detail::CreateAccountingTransactionDialog>(host.window) == nullptr);
        dialog = openCreate(host);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(shownDialog<detail::CreateAccountingTransactionDialog>(host.window) == nullptr);
        // The opening balance dialog, from the balance card's action.
        QTest::mouseClick(host.page->metricTiles().at(0)->actionButton(), Qt::LeftButton);
        auto* balance = host.dialog<detail::AccountingOpeningBalanceDialog>();
        QVERIFY(balance != nullptr);
        QCOMPARE(balance->titleLabel()->text(), QStringLiteral("Solde de l annee d avant"));
        // The current opening balance from the settings, without decimals as it is a whole amount.
        QCOMPARE(balance->amountField()->text(), QStringLiteral("1000"));
        QTest::mouseClick(balance->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(shownDialog<detail::AccountingOpeningBalanceDialog>(host.window) == nullptr);
        QTest::qWait(50);
        // Counts every request of any method since clearLog, so a needless reload would show up as
        // well.
        QCOMPARE(sim()->requests().size(), size_t(0));
        QCOMPARE(host.changes, 0);
    }

    void openingBalance_data()
    {
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("saved");
        // The opening balance may be negative, and the blank between thousands is dropped: "-1
        // 250,5" is read as -1250.5.
        QTest::newRow("settings resource") << false << QStringLiteral("-1 250,5") << -1250.5;
        // Text that is no number is saved as zero here, whereas the transaction dialog refuses it.
        QTest::newRow("unreadable text") << false << QStringLiteral("abc") << 0.0;
        // Same saving, with the settings resource answering 404.
        QTest::newRow("fallback store") << true << QStringLiteral("2500") << 2500.0;
    }

    void openingBalance()
    {
        QFETCH(bool, fallback);
        QFETCH(QString, typed);
        QFETCH(double, saved);
        PageHost host;
        QVERIFY(host.waitLoaded());
        // The fault is set after the first load, so the dialog still opens on a balance read from
        // the settings.
        if (fallback) {
            // The settings resource is gone: the value goes to the hidden row and is read from there.
            clubsim::Fault missing;
            missing.status = 404;
            // Covers all methods: the save has to turn to the other store, and so does the reload
            // that reads the value back.
            sim()->setFault("*", kSettings, missing);
        }
        sim()->clearLog();
        QTest::mouseClick(host.page->metricTiles().at(0)->actionButton(), Qt::LeftButton);
        auto* dialog = host.dialog<detail::AccountingOpeningBalanceDialog>();
        QVERIFY(dialog != nullptr);
        typeInto(dialog->amountField(), typed);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(host.changes, 1);
        // Comes from the reload, so it proves that the value was stored and read again, not just
        // kept in the dialog.
        QTRY_COMPARE(host.page->overview().openingBalance, saved);
        QCOMPARE(count("GET", kTransactions), size_t(1));
        // The settings resource is tried first in either case. The log holds the request even when
        // it is answered with 404.
        const auto posts = sim()->requests("POST", kSettings);
        QCOMPARE(posts.size(), size_t(1));
        QCOMPARE(posts.back().json()["opening_balance"].get<double>(), saved);
        if (fallback) {
            const auto rows = sim()->requests("POST", kApi + "/home-slides");
            QCOMPARE(rows.size(), size_t(1));
            // The hidden row is an entry among the home slides, recognised by this label.
            QCOMPARE(rows.back().json()["slides"][0]["team_label"], Json("__accounting_settings"));
        } else {
            // While the settings resource works, the slides are left alone.
            QCOMPARE(count("POST", kApi + "/home-slides"), size_t(0));
        }
        QTRY_VERIFY(shownDialog<detail::AccountingOpeningBalanceDialog>(host.window) == nullptr);
    }

    // Three refused requests in turn: a transaction, the opening balance and a deletion. Each must
    // show its notice, let the user try again and leave the page as it was.
    void failedSavesKeepTheDialog()
    {
        PageHost host;
        QVERIFY(host.waitLoaded());
        clubsim::Fault failing;
        failing.status = 500;
        // The delay leaves time to look at the dialog while the request is still running.
        failing.delayMs = 300;
        sim()->setFault("POST", kTransactions, failing);
        sim()->clearLog();
        auto* dialog = openCreate(host);
        typeInto(dialog->descriptionField(), QStringLiteral("Maillots"));
        typeInto(dialog->amountField(), QStringLiteral("80"));
        // One press, one request: while it runs the buttons and the choices are disabled.
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        // Checked right after the click, without waiting: the dialog has to lock itself before it
        // gives control back, or a quick second press could send the transaction twice.
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Ajout..."));
        QVERIFY(!dialog->submitButton()->isEnabled() && !dialog->cancelButton()->isEnabled());
        QVERIFY(!dialog->closeButton()->isEnabled() && !dialog->typeField()->isEnabled());
        QVERIFY(dialog->descriptionField()->isEnabled());
        // A press on the disabled button does nothing, as the count of one request below confirms.
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(SnackBarHost::shownTexts().value(0), QStringLiteral("Erreur API lors de l ajout de la transaction."));
        QCOMPARE(count("POST", kTransactions), size_t(1));
        // After the refusal the dialog is open and usable again, with the typed text in place.
        QVERIFY(dialog->isVisible() && dialog->submitButton()->isEnabled());
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Ajouter la transaction"));
        QCOMPARE(dialog->descriptionField()->text(), QStringLiteral("Maillots"));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(shownDialog<detail::CreateAccountingTransactionDialog>(host.window) == nullptr);

        // The opening balance: both the resource and the hidden row refuse.
        SnackBarHost::clearShownTexts();
        // A refusal of the settings alone is not enough, since the save then turns to the hidden
        // row.
        sim()->setFault("POST", kSettings, failing);
        sim()->setFault("POST", kApi + "/home-slides", failing);
        QTest::mouseClick(host.page->metricTiles().at(0)->actionButton(), Qt::LeftButton);
        auto* balance = host.dialog<detail::AccountingOpeningBalanceDialog>();
        QTest::mouseClick(balance->saveButton(), Qt::LeftButton);
        QCOMPARE(balance->saveButton()->text(), QStringLiteral("Enregistrement..."));
        // Unlike the description in the transaction dialog, the amount is locked here during the
        // save.
        QVERIFY(!balance->amountField()->isEnabled() && !balance->cancelButton()->isEnabled());
        QTRY_COMPARE(SnackBarHost::shownTexts().value(0), QStringLiteral("Erreur API lors de l enregistrement du solde."));
        QVERIFY(balance->isVisible() && balance->saveButton()->isEnabled());

        // A refused deletion.
        QTest::mouseClick(balance->cancelButton(), Qt::LeftButton);
        // Makes the notice of the deletion the first one in the list again.
        SnackBarHost::clearShownTexts();
        // The pattern matches the deletion of any transaction, so the test does not depend on
        // which one is in the first row.
        sim()->setFault("DELETE", kTransactions + "/:id", failing);
        host.page->transactionsCard()->rows().at(0)->deleteAction()->trigger();
        auto* confirm = host.dialog<ConfirmDialog>();
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
        // While the deletion runs, the same row cannot be deleted again.
        QTRY_VERIFY(!host.page->transactionsCard()->rows().at(0)->deleteAction()->isEnabled());
        QTRY_COMPARE(SnackBarHost::shownTexts().value(0), QStringLiteral("Erreur API lors de la suppression."));
        QVERIFY(host.page->transactionsCard()->rows().at(0)->deleteAction()->isEnabled());
        // The refused row stays in the list, and no change was announced by any of the three
        // steps.
        QCOMPARE(host.page->transactionsCard()->rows().size(), 4);
        QCOMPARE(host.changes, 0);
    }

    // Makes the reload after a save slow enough to be seen, and checks that the old figures stay
    // until the new ones are in.
    void reloadKeepsTheFigures()
    {
        PageHost host;
        QVERIFY(host.waitLoaded());
        const QString before = host.page->metricTiles().at(0)->value();
        clubsim::Fault slow;
        // Only a delay and no error status: the answer is late but good. It is set after the first
        // load, so only the reload is slowed.
        slow.delayMs = 600;
        sim()->setFault("GET", kTransactions, slow);
        auto* dialog = openCreate(host);
        typeInto(dialog->descriptionField(), QStringLiteral("Tombola"));
        typeInto(dialog->amountField(), QStringLiteral("100"));
        choose(dialog->typeField(), QStringLiteral("income"));
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        // The change is announced once the save is done, before the delayed list arrives.
        QTRY_COMPARE(host.changes, 1);
        // The reload runs: the old figures stay, without the progress bar.
        QVERIFY(host.page->isLoading());
        QVERIFY(!host.page->progressBar()->isVisible());
        QCOMPARE(host.page->metricTiles().at(0)->value(), before);
        // The old balance with the new income: 2797.50 + 100 = 2897.50.
        QTRY_COMPARE(host.page->metricTiles().at(0)->value(), QStringLiteral("2.897,50 €"));
    }

    // ---- screenshots ----

    void screenshots()
    {
        // The demo club has its own present day, so the clock moves to it before the data is
        // loaded and the frame is made.
        Clock::setNowProvider([] { return kDemoClubNow; });
        loadDemoClub(sim());
        {
            // The inner block ends the frame before the clock is set back below.
            const auto demo = makeDemoFrame();
            AdminFrameFixture& fixture = *demo;
            QVERIFY(fixture.show());
            QVERIFY(fixture.openSection(AdminDesktopSection::accounting));
            auto* page = fixture.content<AdminAccountingDesktopPage>();
            QVERIFY(page != nullptr);
            QVERIFY(waitUntil([page] { return page->hasResult() && !page->isLoading(); }));
            // The demo club has enough transactions to fill the card up to its limit of eight
            // rows.
            QCOMPARE(page->transactionsCard()->rows().size(), 8);
            QCOMPARE(page->flowCard()->chart()->bars().size(), 6);
            // These waits let layout and painting settle before the picture is taken.
            QTest::qWait(200);
            QVERIFY(saveGrab(fixture.grab(), QStringLiteral("accounting-section-1280x720.png")));
            // Further down the section: the flows and the revenue, then the budget and the audit.
            auto* scroll = page->findChild<QScrollArea*>();
            // Scrolls to the top of the flow card, measured inside the scrolled content, and
            // leaves 8 pixels above it.
            scroll->verticalScrollBar()->setValue(page->flowCard()->mapTo(scroll->widget(), QPoint(0, 0)).y() - 8);
            QTest::qWait(100);
            QVERIFY(saveGrab(fixture.grab(), QStringLiteral("accounting-section-middle-1280x720.png")));
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QTest::qWait(100);
            QVERIFY(saveGrab(fixture.grab(), QStringLiteral("accounting-section-bottom-1280x720.png")));

            page->transactionsCard()->rows().at(0)->editAction()->trigger();
            // The dialog is looked up from the window that holds the frame, not from the page.
            auto* dialog = visibleDialog<detail::CreateAccountingTransactionDialog>(*fixture.frame().window());
            QVERIFY(dialog != nullptr);
            QTest::qWait(200);
            QVERIFY(saveGrab(fixture.grab(), QStringLiteral("accounting-transaction-dialog-1280x720.png")));
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY(shownDialog<detail::CreateAccountingTransactionDialog>(*fixture.frame().window()) ==
                        nullptr);

            QTest::mouseClick(page->metricTiles().at(0)->actionButton(), Qt::LeftButton);
            auto* balance = visibleDialog<detail::AccountingOpeningBalanceDialog>(*fixture.frame().window());
            QVERIFY(balance != nullptr);
            // The opening balance of the demo club, not the 1000 of the seed.
            QCOMPARE(balance->amountField()->text(), QStringLiteral("4850"));
            QTest::qWait(200);
            QVERIFY(saveGrab(fixture.grab(), QStringLiteral("accounting-opening-balance-1280x720.png")));
            QTest::mouseClick(balance->cancelButton(), Qt::LeftButton);

            page->transactionsCard()->rows().at(0)->deleteAction()->trigger();
            auto* confirm = visibleDialog<ConfirmDialog>(*fixture.frame().window());
            QVERIFY(confirm != nullptr);
            QTest::qWait(200);
            QVERIFY(saveGrab(fixture.grab(), QStringLiteral("accounting-delete-1280x720.png")));
            QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        }
        // Returns to the frozen day of the other tests, once the demo frame is gone.
        Clock::setNowProvider([] { return kNow; });
    }
};

// Provides main with a QApplication, which the widgets need. The test class is declared in this
// source file, so its generated moc code has to be included after it.
QTEST_MAIN(AccountingTest)
#include "tst_accounting.moc"
