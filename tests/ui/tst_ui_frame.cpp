// The shared screen machinery: the navigator, the overlay dialog frame, the bottom sheet and the
// snack-bar host.

#include "support/grab.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "ui/bottom_sheet.h"
#include "ui/card_frame.h"
#include "ui/card_shadow.h"
#include "ui/navigator.h"
#include "ui/overlay_dialog.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A task's outcome, collected without blocking so the test can act on the screen meanwhile.
template <typename T>
struct Outcome {
    // Written after value, so a test that sees true can read value at once.
    bool done = false;
    T value{};
};

// QCoro starts a task as soon as it is called, so this runs until the awaited task first suspends,
// and then the caller goes on. The returned task is dropped by the callers and the coroutine
// finishes by itself later. It writes through a plain pointer to an Outcome on the test's stack,
// so a test has to see done before it returns.
template <typename T>
QCoro::Task<void> collect(QCoro::Task<T> task, Outcome<T>* outcome)
{
    outcome->value = co_await std::move(task);
    outcome->done = true;
}

// The content for the dialog tests: a line edit and then a button, two controls for focus and Tab
// to move between. It is made without a parent. The size is only a minimum, so a dialog may
// stretch the card.
QWidget* card(int width = 300, int height = 200)
{
    auto* widget = new QWidget;
    widget->setMinimumSize(width, height);
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(new QLineEdit(widget));
    layout->addWidget(new QPushButton(QStringLiteral("Valider"), widget));
    return widget;
}

// The event goes to the widget named here, in that widget's coordinates, and not to a child lying
// under the point. That is how a test puts a click on the overlay itself, be it over the backdrop
// or over the card.
void clickAt(QWidget* widget, QPoint point)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
}
} // namespace

// Qt Test runs these private slots in the order they are declared. A slot ending in _data fills a
// table first, and the slot of the same name without the ending then runs once per row.
class TestUiFrame : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests, so their widgets are measured and drawn under the program's
    // style.
    void initTestCase() { useProgramLook(); }

    void navigatorPushPopWithResult();
    void navigatorReplaceAndResetGiveNoResult();
    void navigatorKeepsLastPageAndFollowsDeletedPages();
    void overlayAcceptsAndDismisses();
    void overlayNotDismissible();
    void overlayClosesWhenWindowGoes();
    void overlayCardBounds();
    void bottomSheetSitsOnBottomEdge();
    void snackBarsQueueForTheirDuration();
    void styleSheetFromThePalette();
    void cardShadowLooksLikeTheDropShadow();
    void cardShadowOfAnySizeLooksLikeTheDropShadow_data();
    void cardShadowOfAnySizeLooksLikeTheDropShadow();
    void cardShadowFollowsTheCard();
    void cardFaceOfAnySizeLooksDrawnWhole_data();
    void cardFaceOfAnySizeLooksDrawnWhole();
};

// Follows one awaited page from push to pop: the page on top is the one shown, the popped value
// reaches the waiter as a std::any, and the page is destroyed afterwards.
void TestUiFrame::navigatorPushPopWithResult()
{
    Navigator navigator;
    navigator.resize(400, 300);
    navigator.show();
    auto* home = new QWidget;
    navigator.push(home);
    // Made after home is pushed, so that change is not counted. The push and the pop of the second
    // page give the 2 expected at the end.
    QSignalSpy changes(&navigator, &Navigator::currentPageChanged);

    auto* page = new QWidget;
    Outcome<std::any> outcome;
    // The push happens before the task suspends, so depth and current page can be checked right
    // after this call without running the event loop.
    collect(navigator.pushForResult(page), &outcome);
    QCOMPARE(navigator.depth(), 2);
    QCOMPARE(navigator.currentPage(), page);
    QVERIFY(page->isVisible() && !home->isVisible());

    // The raw pointer must not be used once the page is popped; the QPointer turns null when the
    // page is destroyed.
    QPointer<QWidget> popped = page;
    QVERIFY(navigator.pop(QStringLiteral("choisi")));
    QCOMPARE(navigator.currentPage(), home);
    QVERIFY(home->isVisible());
    QVERIFY(!outcome.done); // delivered from the event loop, after the pop
    QVERIFY(waitUntil([&] { return outcome.done; }));
    QCOMPARE(std::any_cast<QString>(outcome.value), QStringLiteral("choisi"));
    QTRY_VERIFY(popped.isNull()); // the navigator owned it
    QCOMPARE(changes.size(), 2);
}

// A page that leaves the stack other than by a pop still has to end its waiter. The waiter then
// gets an empty std::any, where a pop with a value gives a filled one.
void TestUiFrame::navigatorReplaceAndResetGiveNoResult()
{
    Navigator navigator;
    // The route holds a builder, not a page. The object name is how the test recognises a page
    // built by it.
    navigator.setRoute(QStringLiteral("/auth"), [] {
        auto* gate = new QWidget;
        gate->setObjectName(QStringLiteral("gate"));
        return gate;
    });
    navigator.push(new QWidget);
    Outcome<std::any> replaced;
    collect(navigator.pushForResult(new QWidget), &replaced);
    // Replaces only the top page: the depth stays 2, and the waiter of the page taken away is
    // released.
    navigator.replace(new QWidget);
    QCOMPARE(navigator.depth(), 2);
    QVERIFY(waitUntil([&] { return replaced.done; }));
    QVERIFY(!replaced.value.has_value());

    Outcome<std::any> reset;
    collect(navigator.pushForResult(new QWidget), &reset);
    // An unknown route is refused with false and leaves the stack as it was, still 3 deep. A known
    // one drops the three pages and leaves the built one alone.
    QVERIFY(!navigator.resetTo(QStringLiteral("/nowhere")));
    QCOMPARE(navigator.depth(), 3);
    QVERIFY(navigator.resetTo(QStringLiteral("/auth")));
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(navigator.currentPage()->objectName(), QStringLiteral("gate"));
    QVERIFY(waitUntil([&] { return reset.done; }));
    QVERIFY(!reset.value.has_value());

    // The route builds a fresh page every time.
    QWidget* first = navigator.currentPage();
    navigator.resetTo(QStringLiteral("/auth"));
    QVERIFY(navigator.currentPage() != first);
}

// The stack's lower limit and its upkeep: a pop never takes the last page, and a page or a
// navigator destroyed from outside must not leave a waiter hanging.
void TestUiFrame::navigatorKeepsLastPageAndFollowsDeletedPages()
{
    Navigator navigator;
    // With no page at all, pop reports false; with a single page it does the same below, even when
    // given a result.
    QVERIFY(!navigator.pop());
    auto* only = new QWidget;
    navigator.push(only);
    QVERIFY(!navigator.pop(1));
    QCOMPARE(navigator.currentPage(), only);

    auto* doomed = new QWidget;
    Outcome<std::any> outcome;
    collect(navigator.pushForResult(doomed), &outcome);
    // Deleted behind the navigator's back, without a pop. The depth is right on the very next
    // line, so the stack is corrected during the deletion, while the waiter hears of it from the
    // event loop.
    delete doomed;
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(navigator.currentPage(), only);
    QVERIFY(waitUntil([&] { return outcome.done; }));
    QVERIFY(!outcome.value.has_value());

    // A page finds its navigator; the navigator dying gives waiters nothing.
    auto navigator2 = std::make_unique<Navigator>();
    auto* inner = new QWidget;
    auto* child = new QLineEdit(inner);
    Outcome<std::any> orphan;
    collect(navigator2->pushForResult(inner), &orphan);
    // The line edit is not a page itself but a child of one, so the lookup has to climb through
    // its parents.
    QCOMPARE(Navigator::of(child), navigator2.get());
    // Destroys the navigator with a result still awaited. The task must end with an empty value,
    // without touching the navigator again.
    navigator2.reset();
    QVERIFY(waitUntil([&] { return orphan.done; }));
    QVERIFY(!orphan.value.has_value());
}

// The three ways a user ends a dialog. The result has two layers: an accepted dialog gives an
// optional holding the std::any, a dismissed one gives an empty optional, so the two can be told
// apart even if the accepted value were empty.
void TestUiFrame::overlayAcceptsAndDismisses()
{
    QWidget window;
    window.resize(800, 600);
    auto* field = new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Gives the window a known focus before the dialog opens, which is what the check for the
    // returned focus compares with.
    field->setFocus();

    // A button of the card gives the result.
    QWidget* content = card();
    auto* button = content->findChild<QPushButton*>();
    // The overlay does not exist yet when this is connected, so the handler looks it up from the
    // button at the moment of the click. Naming the button as context ends the connection with it.
    QObject::connect(button, &QPushButton::clicked, button,
                     [button] { OverlayDialog::of(button)->accept(42); });
    Outcome<std::optional<std::any>> accepted;
    // Opened from the line edit, not from the window: the overlay still becomes a child of the
    // top-level window and covers its whole area.
    collect(OverlayDialog::show(field, content), &accepted);
    OverlayDialog* overlay = OverlayDialog::of(content);
    QVERIFY(overlay != nullptr);
    QCOMPARE(overlay->parentWidget(), &window);
    QCOMPARE(overlay->geometry(), window.rect());
    QVERIFY(overlay->isAncestorOf(QApplication::focusWidget())); // focus moved into the card
    // Tab stays inside the dialog.
    for (int i = 0; i < 4; ++i) {
        // Sent to whatever holds the focus at that moment. Four presses are more than the card's
        // two controls, so the focus has to wrap round at the end of the card and not walk out to
        // the field behind.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(overlay->isAncestorOf(QApplication::focusWidget()));
    }
    // A click on the card's own blank area does not close it.
    clickAt(overlay, overlay->cardGeometry().topLeft() + QPoint(2, 2));
    QVERIFY(!overlay->isFinished());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return accepted.done; }));
    QVERIFY(accepted.value.has_value());
    QCOMPARE(std::any_cast<int>(*accepted.value), 42);
    QCOMPARE(QApplication::focusWidget(), field); // focus back where it was

    // A click on the backdrop: nothing.
    Outcome<std::optional<std::any>> outside;
    collect(OverlayDialog::show(&window, card()), &outside);
    // Only the new dialog is listed; the accepted one has already left the list.
    QCOMPARE(OverlayDialog::openOverlays(&window).size(), 1);
    overlay = OverlayDialog::openOverlays(&window).first();
    // A card keeps 24 pixels from the window's edges, so (5, 5) is on the backdrop whatever the
    // card's size.
    clickAt(overlay, QPoint(5, 5));
    QVERIFY(waitUntil([&] { return outside.done; }));
    QVERIFY(!outside.value.has_value());

    // Escape: nothing.
    Outcome<std::optional<std::any>> escaped;
    collect(OverlayDialog::show(&window, card()), &escaped);
    // The key goes to the focused control inside the card, so Escape has to find its way from
    // there to the overlay.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(waitUntil([&] { return escaped.done; }));
    QVERIFY(!escaped.value.has_value());
    QVERIFY(waitUntil([&] { return OverlayDialog::openOverlays(&window).isEmpty(); }));
}

// With dismissible off, neither the backdrop nor Escape closes the dialog, but the program still
// can by calling dismiss().
void TestUiFrame::overlayNotDismissible()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    OverlayDialog::Options options;
    options.dismissible = false;
    Outcome<std::optional<std::any>> outcome;
    QWidget* content = card();
    collect(OverlayDialog::show(&window, content, options), &outcome);
    OverlayDialog* overlay = OverlayDialog::of(content);
    clickAt(overlay, QPoint(5, 5));
    QTest::keyClick(overlay, Qt::Key_Escape);
    // A result would arrive through the event loop, so checking done straight after the click and
    // the key would prove nothing. The condition has to hold for 50 ms.
    QVERIFY(holdsFor([&] { return !outcome.done; }, 50));
    QVERIFY(!outcome.done);
    // The option stops only the user's gestures. Called from code, dismiss() ends the dialog, with
    // an empty result.
    overlay->dismiss();
    QVERIFY(waitUntil([&] { return outcome.done; }));
    QVERIFY(!outcome.value.has_value());
}

// A dialog must not outlive its window, nor leave its caller waiting, and one asked for without a
// window gives no result.
void TestUiFrame::overlayClosesWhenWindowGoes()
{
    auto* window = new QWidget;
    window->resize(500, 400);
    window->show();
    Outcome<std::optional<std::any>> outcome;
    collect(OverlayDialog::show(window, card()), &outcome);
    // The overlay is a child of the window and is destroyed with it, so the waiter has to be
    // released from that destruction.
    delete window;
    QVERIFY(waitUntil([&] { return outcome.done; }));
    QVERIFY(!outcome.value.has_value());

    Outcome<std::optional<std::any>> nothing;
    collect(OverlayDialog::show(nullptr, card()), &nothing);
    // No wait here: with no window to open on, the task finishes inside the call to collect, so
    // done is already true.
    QVERIFY(nothing.done && !nothing.value.has_value());
}

// Covers the card's limits in a large window and in a shrunken one, then the stacking of dialogs
// and the blur helper.
void TestUiFrame::overlayCardBounds()
{
    QWidget window;
    window.resize(1000, 700);
    window.show();
    OverlayDialog::Options options;
    options.maxWidth = 760;
    // The content asks for 200 by 2000 in a window of 1000 by 700: narrower than the limit and
    // taller than the window, so both the stretching to 760 and the scrolling come into play.
    OverlayDialog* overlay = OverlayDialog::open(&window, card(200, 2000), options);
    // As wide as allowed, centred, kept 24 pixels inside the window; the rest scrolls.
    QCOMPARE(overlay->cardGeometry().width(), 760);
    QCOMPARE(overlay->cardGeometry().center().x(), window.rect().center().x());
    QCOMPARE(overlay->cardGeometry().top(), 24);
    // QRect::bottom() is the last row inside, top + height - 1. A card from row 24 with 24 free
    // rows below is 652 high, and 24 + 652 - 1 = 675.
    QCOMPARE(overlay->cardGeometry().bottom(), 700 - 24 - 1);

    // Its bar runs inside the card, clear of the rounded corners.
    auto* scroll = overlay->findChild<QScrollArea*>(QStringLiteral("overlayScroll"));
    QVERIFY(scroll != nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    // The bar shows only once the layout has found the content too tall, which may need a turn of
    // the event loop. Its geometry means nothing before that.
    QVERIFY(waitUntil([&] { return bar->isVisible(); }));
    // The bar's own initStyleOption is protected, so the option is filled by hand with the values
    // the style needs to place the parts of the bar.
    QStyleOptionSlider slider;
    slider.initFrom(bar);
    slider.orientation = Qt::Vertical;
    slider.minimum = bar->minimum();
    slider.maximum = bar->maximum();
    slider.sliderPosition = bar->sliderPosition();
    slider.sliderValue = bar->value();
    slider.pageStep = bar->pageStep();
    slider.singleStep = bar->singleStep();
    slider.subControls = QStyle::SC_All;
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &slider, QStyle::SC_ScrollBarGroove, bar);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(overlay->cardGeometry()), options.cornerRadius, options.cornerRadius);
    // The style answers in the bar's coordinates while the card's rectangle is in the overlay's.
    // Only the corner needs mapping, as the size is the same in both.
    const QRect grooveInOverlay(bar->mapTo(overlay, groove.topLeft()), groove.size());
    // Contains is true only if the whole rectangle lies inside the path, so a groove running into
    // a rounded corner fails even though it is within the card's plain rectangle.
    QVERIFY2(rounded.contains(QRectF(grooveInOverlay)),
             qPrintable(QStringLiteral("groove %1,%2 %3x%4")
                            .arg(grooveInOverlay.x())
                            .arg(grooveInOverlay.y())
                            .arg(grooveInOverlay.width())
                            .arg(grooveInOverlay.height())));

    window.resize(600, 500);
    // The limit of 760 no longer fits in 600, so the margins decide: 600 - 2 * 24 = 552. The
    // overlay follows the window's resize, hence the wait.
    QVERIFY(waitUntil([&] { return overlay->cardGeometry().width() == 600 - 48; }));
    QCOMPARE(overlay->geometry(), window.rect());
    overlay->dismiss();

    // Nested dialogs stack; the newest is on top.
    OverlayDialog* first = OverlayDialog::open(&window, card());
    OverlayDialog* second = OverlayDialog::open(&window, card());
    // The list runs from oldest to newest and leaves out the dialog dismissed just above.
    QCOMPARE(OverlayDialog::openOverlays(&window), (QList<OverlayDialog*>{first, second}));
    clickAt(second, QPoint(3, 3));
    QVERIFY(second->isFinished());
    QVERIFY(!first->isFinished());
    first->dismiss();

    // The blur keeps the picture's look: a uniform picture stays uniform.
    QImage plain(64, 48, QImage::Format_ARGB32_Premultiplied);
    plain.fill(QColor(10, 120, 200));
    const QImage blurred = detail::blurImage(plain, 10);
    QVERIFY(!blurred.isNull());
    // The sample point comes from the result's own size, so the check does not depend on the
    // blurred image keeping 64 by 48.
    QCOMPARE(QColor(blurred.pixel(blurred.width() / 2, blurred.height() / 2)), QColor(10, 120, 200));
}

// The sheet is an overlay dialog with its card placed at the bottom, so the lookup, the geometry
// and the closing by the backdrop are checked through OverlayDialog.
void TestUiFrame::bottomSheetSitsOnBottomEdge()
{
    QWidget window;
    window.resize(1200, 800);
    window.show();
    Outcome<std::optional<std::any>> outcome;
    QWidget* content = card(200, 150);
    BottomSheet::Options options;
    options.dragHandle = true;
    collect(BottomSheet::show(&window, content, options), &outcome);
    OverlayDialog* sheet = OverlayDialog::of(content);
    QVERIFY(sheet != nullptr);
    const QRect geometry = sheet->cardGeometry();
    QCOMPARE(geometry.bottom(), window.rect().bottom());
    // The content needs only 200, yet the sheet takes 640 of the 1200 available, from x = 280 to
    // 919.
    QCOMPARE(geometry.width(), 640);
    QCOMPARE(geometry.center().x(), window.rect().center().x());
    // At least the content's minimum of 150, and at most nine tenths of the window, 720 here.
    QVERIFY(geometry.height() >= 150 && geometry.height() <= 800 * 0.9);
    // Twenty pixels above the sheet's top edge is backdrop, so this click dismisses it.
    clickAt(sheet, QPoint(geometry.center().x(), geometry.top() - 20));
    QVERIFY(waitUntil([&] { return outcome.done; }));
    QVERIFY(!outcome.value.has_value());
}

// Notices are shown one at a time in the order asked for, each for its own duration. The static
// calls reach the host through a shared key.
void TestUiFrame::snackBarsQueueForTheirDuration()
{
    QWidget root;
    root.resize(800, 600);
    auto* host = new SnackBarHost(&root);
    // key() gives a reference to the shared pointer, so this assignment registers the host. It has
    // to come before the static show calls, which do nothing without a host.
    SnackBarHost::key() = host;
    root.show();
    // The record of shown texts is static and not tied to this host. Emptied here, it holds just
    // the two texts compared below.
    SnackBarHost::clearShownTexts();
    QSignalSpy shown(host, &SnackBarHost::noticeShown);
    QSignalSpy hidden(host, &SnackBarHost::noticeHidden);

    SnackBarHost::show(QStringLiteral("Joueur cree."), 150);
    SnackBarHost::show(QStringLiteral("Erreur API."), 150);
    QCOMPARE(host->currentText(), QStringLiteral("Joueur cree."));
    // The first notice is on screen and no longer counts as queued; only the second waits.
    QCOMPARE(host->queuedCount(), 1);
    QVERIFY(host->isVisible());
    QCOMPARE(host->geometry().bottom(), root.rect().bottom());
    QCOMPARE(host->width(), root.width());
    // 60 ms is well inside the 150 asked for, so the second notice must not have pushed the first
    // away.
    QVERIFY(holdsFor([&] { return host->currentText() == QStringLiteral("Joueur cree."); }, 60));
    QCOMPARE(host->currentText(), QStringLiteral("Joueur cree.")); // still within its time
    QVERIFY(waitUntil([&] { return host->currentText() == QStringLiteral("Erreur API."); }));
    QVERIFY(waitUntil([&] { return !host->isShowingNotice(); }));
    QCOMPARE(hidden.size(), 2);
    QCOMPARE(SnackBarHost::shownTexts(),
             (QStringList{QStringLiteral("Joueur cree."), QStringLiteral("Erreur API.")}));

    // The default is 4 seconds; hideCurrent ends a notice at once and the next follows.
    SnackBarHost::show(QStringLiteral("Un"));
    SnackBarHost::show(QStringLiteral("Deux"));
    QVERIFY(holdsFor([&] { return host->currentText() == QStringLiteral("Un"); }, 100));
    QCOMPARE(host->currentText(), QStringLiteral("Un"));
    SnackBarHost::hideCurrent();
    QVERIFY(waitUntil([&] { return host->currentText() == QStringLiteral("Deux"); }));
    host->clearNotices();
    QVERIFY(!host->isShowingNotice());
    // Two notices from the first part, then Un and Deux. Clearing ends the current notice without
    // showing another.
    QCOMPARE(shown.size(), 4);

    // A page pushed later does not cover it.
    SnackBarHost::show(QStringLiteral("Trois"));
    auto* page = new QWidget(&root);
    page->setGeometry(root.rect());
    page->show();
    // childAt gives the deepest widget at the point, which may be the host or something inside it,
    // so both are accepted. The check is repeated because the host may come back on top only after
    // the page is shown.
    QVERIFY(waitUntil([&] {
        return root.childAt(host->geometry().center()) == host ||
               host->isAncestorOf(root.childAt(host->geometry().center()));
    }));

    // The key is a guarded pointer: it turns null with the host, and a later show finds nobody
    // instead of a dangling address.
    delete host;
    QVERIFY(SnackBarHost::key().isNull());
    SnackBarHost::show(QStringLiteral("nobody listens")); // no messenger: nothing happens
}

void TestUiFrame::styleSheetFromThePalette()
{
    // Every colour the rules name is one of the palette's: none is left as written.
    const QString sheet = theme::styleSheet();
    QVERIFY(!sheet.isEmpty());
    // On failure this prints the 60 characters from the first marker left, enough to find the
    // rule.
    QVERIFY2(!sheet.contains(u'@'), qPrintable(sheet.mid(sheet.indexOf(u'@'), 60)));
    // One palette red written in two ways: #aa172c is 170, 23, 44, and the rgba rule uses the same
    // three numbers with an alpha.
    QVERIFY(sheet.contains(QStringLiteral("background: #aa172c;")));
    QVERIFY(sheet.contains(QStringLiteral("rgba(170, 23, 44, 0.08)")));

    // The program's look styles the widgets by their properties, and again when one changes.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("parse")));
    QWidget root;
    useProgramLook();
    auto* layout = new QVBoxLayout(&root);
    auto* button = new QPushButton(QStringLiteral("Valider"), &root);
    button->setProperty("variant", "accent");
    auto* label = new QLabel(QStringLiteral("Titre"), &root);
    label->setProperty("textStyle", "detail");
    layout->addWidget(button);
    layout->addWidget(label);
    root.resize(300, 200);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    const QImage shot = button->grab().toImage();
    // Two pixels in at mid-height is clear of the rounded corners and of the centred text, so the
    // sample is plain background.
    QCOMPARE(shot.pixelColor(2, shot.height() / 2), theme::clubRed);
    QCOMPARE(label->palette().color(QPalette::WindowText), theme::textMuted);
    // Qt does not match the rules again when a dynamic property changes, so a bare setProperty
    // could leave the old look. The colour and font read next show that this helper brings the new
    // rules into force.
    theme::setStyleProperty(label, "textStyle", QStringLiteral("accentDetail"));
    QCOMPARE(label->palette().color(QPalette::WindowText), theme::clubRed);
    QCOMPARE(label->font().pixelSize(), 12);
    QCOMPARE(label->font().weight(), QFont::Bold);
}

namespace {
// A white card of `size` and `radius` at (40, 30) on a white window, with the shadow `attach`
// gives it.
QImage shadowedCard(const std::function<void(CardFrame*)>& attach, QSize size = QSize(240, 140),
                    int radius = 20)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    // Leaves 40 pixels on either side, 30 above and 50 below the card. There is more room below
    // because the shadows tested fall downwards.
    window.resize(size + QSize(80, 80));
    auto* card = new CardFrame(&window);
    card->setCornerRadius(radius);
    card->setColors(Qt::white, Qt::white);
    card->setGeometry(QRect(QPoint(40, 30), size));
    attach(card);
    window.show();
    // Both pictures of a comparison are brought to one format, so pixel values can be compared
    // directly.
    return window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Takes the worst single channel over the picture, not an average, so one wrong pixel is enough to
// fail: differences of 3, 5 and 2 count as 5. Alpha is ignored. It walks a's size, so the callers
// compare sizes first.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}
} // namespace

// The card's shadow comes from an image shared by the cards of its size and look, and looks as
// Qt's drop-shadow effect of the same colour, offset and blur does.
void TestUiFrame::cardShadowLooksLikeTheDropShadow()
{
    // The last number is the corner radius and has to match the default radius of 20 that
    // shadowedCard gives the card.
    const ShadowLook look{QColor(0, 0, 0, 90), QPointF(0, 6), 24, 20};
    const QImage cached = shadowedCard([&look](CardFrame* card) { CardShadow::attach(card, look); });
    const QImage effect = shadowedCard([&look](CardFrame* card) {
        auto* shadow = new QGraphicsDropShadowEffect(card);
        shadow->setColor(look.color);
        shadow->setOffset(look.offset);
        shadow->setBlurRadius(look.blurRadius);
        card->setGraphicsEffect(shadow);
    });
    // The pictures are written only on request, for comparing by eye.
    if (grabsAsked()) {
        saveGrab(cached, QStringLiteral("card-shadow-cached.png"));
        saveGrab(effect, QStringLiteral("card-shadow-effect.png"));
    }
    QCOMPARE(cached.size(), effect.size());
    // Under the card's bottom edge the shadow is drawn, beyond its reach the window is white.
    QVERIFY(qRed(cached.pixel(160, 30 + 140 + 6)) < 230);
    // The card ends at 30 + 140 = 170 and the shadow reaches 6 + 24 = 30 further, to 200. Row 215
    // is past that and still inside the window, which is 220 high.
    QCOMPARE(cached.pixel(160, 215), qRgb(255, 255, 255));
    QCOMPARE(cached.pixel(160, 100), qRgb(255, 255, 255)); // the card itself, over its shadow
    QVERIFY2(largestDifference(cached, effect) <= 6,
             qPrintable(QStringLiteral("%1").arg(largestDifference(cached, effect))));

    // One image per size and look, made once.
    const QPixmap first = CardShadow::shadowImage(QSize(240, 140), look);
    // Equal cache keys mean the very same pixmap data, so the second request was served from the
    // first. One pixel more in width is a different image, and an empty size gives a null one.
    QCOMPARE(CardShadow::shadowImage(QSize(240, 140), look).cacheKey(), first.cacheKey());
    QVERIFY(CardShadow::shadowImage(QSize(241, 140), look).cacheKey() != first.cacheKey());
    QVERIFY(CardShadow::shadowImage(QSize(0, 140), look).isNull());
}

void TestUiFrame::cardShadowOfAnySizeLooksLikeTheDropShadow_data()
{
    // The values in a row are matched to these columns by position and type, so a row must keep
    // this order.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("blur");
    QTest::addColumn<int>("drop");
    QTest::addColumn<bool>("opaque");
    QTest::newRow("odd sides") << QSize(241, 141) << 16 << 24 << 6 << false;
    QTest::newRow("wide and low") << QSize(900, 150) << 20 << 24 << 6 << false;
    QTest::newRow("narrow and tall") << QSize(151, 500) << 16 << 24 << 6 << false;
    QTest::newRow("small blur, odd height") << QSize(200, 81) << 12 << 12 << 4 << false;
    QTest::newRow("too small for slices") << QSize(90, 60) << 20 << 24 << 6 << false;
    // The radius is half the side, so no straight edge is left and the card is a circle.
    QTest::newRow("disc") << QSize(40, 40) << 20 << 12 << 2 << false;
    // Under an opaque card what it covers of its shadow is left out: nothing shows the difference.
    QTest::newRow("opaque, odd sides") << QSize(241, 141) << 16 << 24 << 6 << true;
    QTest::newRow("opaque, small blur") << QSize(200, 81) << 12 << 12 << 4 << true;
    QTest::newRow("opaque, wide and low") << QSize(900, 150) << 20 << 24 << 6 << true;
    // The drop of 20 exceeds the blur of 12, so the shadow starts 8 pixels below the card's top
    // edge, entirely hidden there, and reaches 32 below its bottom edge.
    QTest::newRow("opaque, far drop") << QSize(240, 140) << 16 << 12 << 20 << true;
}

// Whatever the card's size (drawn in slices, or whole when small), its shadow looks as the
// drop-shadow effect's.
void TestUiFrame::cardShadowOfAnySizeLooksLikeTheDropShadow()
{
    QFETCH(QSize, size);
    QFETCH(int, radius);
    QFETCH(int, blur);
    QFETCH(int, drop);
    QFETCH(bool, opaque);
    const ShadowLook look{QColor(0, 0, 0, 90), QPointF(0, drop), qreal(blur), qreal(radius), opaque};
    const QImage cached = shadowedCard([&look](CardFrame* card) { CardShadow::attach(card, look); }, size, radius);
    const QImage effect = shadowedCard(
        [&look](CardFrame* card) {
            auto* shadow = new QGraphicsDropShadowEffect(card);
            shadow->setColor(look.color);
            shadow->setOffset(look.offset);
            shadow->setBlurRadius(look.blurRadius);
            card->setGraphicsEffect(shadow);
        },
        size, radius);
    QCOMPARE(cached.size(), effect.size());
    // Two pixels below the middle of the bottom edge there must be a visible shadow. For the 241
    // by 141 card that is x = 40 + 120 = 160, y = 30 + 141 + 2 = 173.
    QVERIFY(qRed(cached.pixel(40 + size.width() / 2, 30 + size.height() + 2)) < 230);
    QVERIFY2(largestDifference(cached, effect) <= 6,
             qPrintable(QStringLiteral("%1").arg(largestDifference(cached, effect))));
    if (opaque) {
        // What is left out under the card changes no pixel: the shadow drawn whole looks the same.
        ShadowLook whole = look;
        whole.opaqueSurface = false;
        // An exact match, unlike the tolerance of 6 above: both pictures come from CardShadow, so
        // leaving out the covered part may not alter a single pixel.
        QCOMPARE(shadowedCard([&whole](CardFrame* card) { CardShadow::attach(card, whole); }, size, radius),
                 cached);
    }
}

// A card's shadow follows its rounding, and goes with setShadow(false).
void TestUiFrame::cardShadowFollowsTheCard()
{
    CardFrame card;
    // The shadow is installed as the card's graphics effect, which is where the test finds it. The
    // card need not be shown for its look to be followed.
    card.setShadow(true);
    auto* shadow = qobject_cast<CardShadow*>(card.graphicsEffect());
    QVERIFY(shadow != nullptr);
    QCOMPARE(shadow->look().cornerRadius, 16.0);
    card.setCornerRadius(28);
    QCOMPARE(shadow->look().cornerRadius, 28.0);
    // The shadow's extent comes from blur 24 and drop 6, not from the rounding: left -24, top 6 -
    // 24 = -18, width 100 + 48 = 148, height 50 + 48 = 98.
    QCOMPARE(shadow->boundingRectFor(QRectF(0, 0, 100, 50)), QRectF(-24, -18, 148, 98));
    // Its middle is drawn only under a translucent card.
    QVERIFY(shadow->look().opaqueSurface);
    // An alpha of 128 lets the shadow show through the card, so its covered middle may no longer
    // be skipped. The invalid second colour means no outline.
    card.setColors(QColor(255, 255, 255, 128), QColor());
    QVERIFY(!shadow->look().opaqueSurface);
    // Qt deletes an effect when it is taken off its widget, so the shadow pointer is not used
    // after this.
    card.setShadow(false);
    QVERIFY(card.graphicsEffect() == nullptr);
}

void TestUiFrame::cardFaceOfAnySizeLooksDrawnWhole_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("borderWidth");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("border");
    const QColor white(Qt::white);
    const QColor outline(0xE5, 0xE7, 0xEB);
    QTest::newRow("white, outlined") << QSize(300, 180) << 16 << 1 << white << outline;
    QTest::newRow("odd sides, wide") << QSize(901, 141) << 16 << 1 << white << outline;
    QTest::newRow("thick outline, small radius") << QSize(241, 101) << 12 << 2 << white << outline;
    // An invalid border colour means no outline, whatever the border width says.
    QTest::newRow("translucent, no outline") << QSize(200, 90) << 20 << 1 << QColor(255, 255, 255, 128) << QColor();
    // The radius of 16 is more than half the side of 30, so the corners meet and no straight
    // stretch is left to repeat.
    QTest::newRow("too small for slices") << QSize(30, 30) << 16 << 1 << white << outline;
}

// A card is drawn in slices of a small card of its look: it looks exactly as the same fill and
// outline drawn whole, over a coloured window, whatever its size.
void TestUiFrame::cardFaceOfAnySizeLooksDrawnWhole()
{
    QFETCH(QSize, size);
    QFETCH(int, radius);
    QFETCH(int, borderWidth);
    QFETCH(QColor, background);
    QFETCH(QColor, border);
    // A strong colour behind the card makes errors show in the translucent fill and in the
    // smoothed edge pixels, where the card blends with the window.
    const QColor behind(0x20, 0x40, 0x90);
    const QRect place(QPoint(40, 30), size);

    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, behind);
    window.setPalette(palette);
    window.resize(size + QSize(80, 80));
    auto* card = new CardFrame(&window);
    card->setCornerRadius(radius);
    card->setColors(background, border);
    card->setBorderWidth(borderWidth);
    card->setGeometry(place);
    window.show();
    const QImage sliced = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);

    QImage whole(window.size(), QImage::Format_ARGB32);
    whole.fill(behind);
    {
        // The painter lives in its own block, so it has finished with the image before the pixels
        // are read.
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool outlined = border.isValid();
        // A pen paints half its width on either side of the path, so the path is moved in by that
        // half to keep the outline inside the card: 0.5 for a width of 1, 1.0 for a width of 2.
        // Without an outline the inset is 0.5.
        const qreal inset = outlined ? borderWidth / 2.0 : 0.5;
        QPainterPath path;
        path.addRoundedRect(QRectF(place).adjusted(inset, inset, -inset, -inset), radius, radius);
        // The fill comes first, so the outline lies over the fill's edge.
        painter.fillPath(path, background);
        if (outlined) {
            painter.setPen(QPen(border, borderWidth));
            painter.drawPath(path);
        }
    }
    QCOMPARE(sliced.size(), whole.size());
    // One level per channel is allowed, for rounding when colours are blended.
    QVERIFY2(largestDifference(sliced, whole) <= 1,
             qPrintable(QStringLiteral("%1").arg(largestDifference(sliced, whole))));
}

// Provides main with a QApplication. As the class with Q_OBJECT is declared in a source file and
// not in a header, its moc output has to be included after it.
QTEST_MAIN(TestUiFrame)
#include "tst_ui_frame.moc"
