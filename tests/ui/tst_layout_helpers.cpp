// The shared pieces that let screens fit narrow windows: the elided label (one or more lines, the
// whole text on hover), the table card's footer and column widths, the main and side columns that
// stack, and where menus open; the labels that keep their line laid out, drawn to the pixel as
// Qt draws them; and a changed screen laid out at once.

#include "core/paging.h"
#include "support/wait.h"
#include "ui/adaptive_columns.h"
#include "ui/elided_label.h"
#include "ui/font_warmup.h"
#include "ui/labels.h"
#include "ui/layout_settle.h"
#include "ui/pager.h"
#include "ui/paged_table_card.h"
#include "ui/popup_placement.h"
#include "ui/text_label.h"
#include "ui/text_line.h"
#include "ui/theme.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// A label `width` pixels wide showing `text` on up to `lines` lines.
std::unique_ptr<ElidedLabel> labelOf(const QString& text, int width, int lines = 1)
{
    auto label = std::make_unique<ElidedLabel>(text);
    QFont f = label->font();
    f.setPixelSize(13);
    label->setFont(f);
    label->setMaximumLines(lines);
    label->resize(width, label->heightForWidth(width) > 0 ? label->heightForWidth(width) : 20);
    return label;
}

// `draw` run on a white picture of `size`.
template <typename Draw>
QImage drawnOnWhite(QSize size, Draw draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(0x1F, 0x29, 0x37));
    draw(painter);
    return image;
}

QImage grabbed(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int advance(const QLabel& label, const QString& text)
{
    return label.fontMetrics().horizontalAdvance(text);
}

} // namespace

class TestLayoutHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qApp->setStyleSheet(theme::styleSheet()); }

    void elidedLabelOnOneLine()
    {
        const QString text = QStringLiteral("Football Club Valbrune Orsimont");
        auto wide = labelOf(text, 1000);
        QVERIFY(!wide->isElided());
        QCOMPARE(wide->shownText(), text);
        QVERIFY(wide->effectiveToolTip().isEmpty());

        auto narrow = labelOf(text, advance(*wide, QStringLiteral("Football Club")));
        QVERIFY(narrow->isElided());
        QVERIFY(narrow->shownText().endsWith(QChar(0x2026)));
        QVERIFY(advance(*narrow, narrow->shownText()) <= narrow->width());
        QCOMPARE(narrow->text(), text);
        QCOMPARE(narrow->effectiveToolTip(), text);
        // Hovering shows the whole text.
        narrow->show();
        QVERIFY(QTest::qWaitForWindowExposed(narrow.get()));
        QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), narrow->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(narrow.get(), &hover);
        QVERIFY(waitUntil([] { return QToolTip::isVisible(); }));
        QCOMPARE(QToolTip::text(), text);
        QToolTip::hideText();
        // A tooltip of the label's own wins.
        narrow->setToolTip(QStringLiteral("Nom du club"));
        QCOMPARE(narrow->effectiveToolTip(), QStringLiteral("Nom du club"));
        // Any label can be made narrow: it never asks for its whole text.
        QVERIFY(narrow->minimumSizeHint().width() < advance(*narrow, text));
    }

    void elidedLabelOnSeveralLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("widest");  // the part that sets the width
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("cut");
        QTest::newRow("two words on two lines")
            << QStringLiteral("DERNIÈRE CONNEXION") << QStringLiteral("CONNEXION")
            << QStringList{QStringLiteral("DERNIÈRE"), QStringLiteral("CONNEXION")} << false;
        QTest::newRow("line break of the text")
            << QStringLiteral("MATCHS\nJOUES") << QStringLiteral("MATCHS JOUES")
            << QStringList{QStringLiteral("MATCHS"), QStringLiteral("JOUES")} << false;
        QTest::newRow("one line when it fits")
            << QStringLiteral("11-12-2026 . 21:14:00") << QStringLiteral("11-12-2026 . 21:14:00")
            << QStringList{QStringLiteral("11-12-2026 . 21:14:00")} << false;
        QTest::newRow("day and time")
            << QStringLiteral("11-12-2026 . 21:14:00") << QStringLiteral("11-12-2026 .")
            << QStringList{QStringLiteral("11-12-2026 ."), QStringLiteral("21:14:00")} << false;
    }

    void elidedLabelOnSeveralLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, widest);
        QFETCH(QStringList, shown);
        QFETCH(bool, cut);
        auto probe = labelOf(QString(), 10);
        auto label = labelOf(text, advance(*probe, widest) + 2, 2);
        QCOMPARE(label->shownText(), shown.join(QLatin1Char('\n')));
        QCOMPARE(label->isElided(), cut);
        QCOMPARE(label->heightForWidth(label->width()),
                 int(shown.size()) * label->fontMetrics().lineSpacing());
    }

    void elidedLabelCutsOnlyItsLastLine()
    {
        const QString text = QStringLiteral("Parent (Enfant: Raphael Francois, Romain Bonnet)");
        auto probe = labelOf(QString(), 10);
        auto label = labelOf(text, advance(*probe, QStringLiteral("Parent (Enfant:")) + 2, 2);
        const QStringList lines = label->shownText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first(), QStringLiteral("Parent (Enfant:"));
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        QVERIFY(label->isElided());
        QCOMPARE(label->effectiveToolTip(), text);
    }

    // A kept line lands on the same pixels as drawText, however it is aligned, in a box larger or
    // smaller than the text (clipped then), at any size and weight.
    void textLineDrawsAsDrawText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        const QString name = QStringLiteral("Assemblée générale 2026");
        const int vCenter = Qt::AlignVCenter;
        QTest::newRow("left, centred height") << name << int(Qt::AlignLeft) + vCenter << QRect(3, 2, 220, 25) << 13 << false;
        QTest::newRow("right") << name << int(Qt::AlignRight) + vCenter << QRect(3, 2, 221, 24) << 13 << false;
        QTest::newRow("centre, odd room") << name << int(Qt::AlignCenter) << QRect(0, 0, 229, 31) << 14 << true;
        QTest::newRow("top") << QStringLiteral("+58 448 €") << int(Qt::AlignLeft | Qt::AlignTop) << QRect(5, 5, 200, 30) << 26 << true;
        QTest::newRow("bottom right") << QStringLiteral("Voir tout >") << int(Qt::AlignRight | Qt::AlignBottom) << QRect(0, 0, 150, 29) << 12 << false;
        QTest::newRow("narrower: clipped") << name << int(Qt::AlignLeft) + vCenter << QRect(10, 0, 60, 24) << 13 << false;
        QTest::newRow("lower: clipped") << name << int(Qt::AlignHCenter) + vCenter << QRect(0, 4, 230, 9) << 15 << false;
        QTest::newRow("one glyph") << QStringLiteral("7") << int(Qt::AlignCenter) << QRect(0, 0, 33, 33) << 13 << true;
    }

    void textLineDrawsAsDrawText()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(QRect, box);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFont font = QApplication::font();
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        QVERIFY(TextLine::suits(text));
        const QImage expected = drawnOnWhite(QSize(240, 40), [&](QPainter& painter) {
            painter.setFont(font);
            painter.drawText(box, alignment, text);
        });
        TextLine line;
        const QImage drawn = drawnOnWhite(QSize(240, 40), [&](QPainter& painter) {
            line.setText(text, font, painter.device());
            line.draw(&painter, box, alignment);
        });
        QCOMPARE(drawn, expected);
        // Drawn again from the kept layout.
        QCOMPARE(drawnOnWhite(QSize(240, 40), [&](QPainter& painter) { line.draw(&painter, box, alignment); }), expected);
    }

    void textLineTakesOnlyPlainSingleLines()
    {
        QVERIFY(TextLine::suits(QStringLiteral("Valider les dossiers")));
        for (const QString& text : {QString(), QStringLiteral(" Effectif"), QStringLiteral("Effectif "),
                                    QStringLiteral("Ligne\nsuivante"), QStringLiteral("a\tb"),
                                    QStringLiteral("\u0645\u0631\u062D\u0628\u0627")}) {
            QVERIFY2(!TextLine::suits(text), qPrintable(text));
        }
    }

    // The fonts loaded ahead are those the sheet's rules give texts: a rule's missing size or
    // weight is the base font's, comments and rules without a font add nothing, each font once.
    void styleSheetFontsTakeEachRulesSizeAndWeight()
    {
        QFont base(QStringLiteral("Sans Serif"));
        base.setPointSize(9);
        const QString sheet = QStringLiteral(
            "QLabel[textStyle=\"title\"] { font-size: 22px; font-weight: 800; color: #222; }\n"
            "/* #hidden { font-size: 50px; } */\n"
            "#caption { font-size: 12px; }\n"
            "#badge { font-weight: 700; }\n"
            "#card { background: white; border-radius: 12px; }\n"
            "#other { color: red; font-weight: 800; font-size: 22px; }\n");
        const QList<QFont> fonts = font_warmup::styleSheetFonts(sheet, base);
        QCOMPARE(fonts.size(), 3);
        QCOMPARE(fonts.at(0).pixelSize(), 22);
        QCOMPARE(fonts.at(0).weight(), QFont::ExtraBold);
        QCOMPARE(fonts.at(1).pixelSize(), 12);
        QCOMPARE(fonts.at(1).weight(), QFont::Normal);
        QCOMPARE(fonts.at(2).pointSize(), 9);
        QCOMPARE(fonts.at(2).weight(), QFont::Bold);
        QCOMPARE(fonts.at(2).family(), base.family());

        // The application's own sheet names a score of them; warming one draws nothing visible.
        const QList<QFont> own = font_warmup::styleSheetFonts(theme::styleSheet(), QApplication::font());
        QVERIFY2(own.size() >= 20, qPrintable(QString::number(own.size())));
        font_warmup::warm(own.first());

        // Body sizes are warmed at every quarter pixel, headings and figures at the first only.
        const QList<std::pair<int, int>> positions = {{11, 4}, {16, 4}, {17, 1}, {40, 1}};
        for (const auto& [pixels, expected] : positions) {
            QFont sized = base;
            sized.setPixelSize(pixels);
            QCOMPARE(font_warmup::positionsFor(sized), expected);
        }
        QCOMPARE(font_warmup::positionsFor(base), font_warmup::kPositions); // sized in points
    }

    // A text fitted to a box takes the largest size, the one asked at most, at which each of its
    // lines fits, found by trying every size from the top; 8 pixels when none fits.
    void fitTextTakesTheLargestSizeThatFits()
    {
        struct Case {
            const char* text;
            int pixelSize;
            int width;
        };
        QList<Case> cases;
        // Every width from none to more than enough: a size guessed from the full size's width is
        // sometimes one too large or too small.
        for (const char* text : {"Septembre 2026", "Mai 2026", "Février\nSeptembre"}) {
            for (int width = 0; width <= 240; width += 3) {
                cases.append({text, 22, width});
            }
        }
        cases.append({"Novembre 2026", 9, 40});
        cases.append({"Novembre 2026", 8, 10});
        for (const Case& c : std::as_const(cases)) {
            QLabel label(QString::fromUtf8(c.text));
            labels::style(&label, c.pixelSize, QFont::Bold, Qt::black);
            int expected = 8;
            for (int size = c.pixelSize; size >= 8; --size) {
                QFont font = label.font();
                font.setPixelSize(size);
                const QFontMetrics metrics(font);
                bool fits = true;
                for (const QString& line : label.text().split(QLatin1Char('\n'))) {
                    fits = fits && metrics.horizontalAdvance(line) <= c.width;
                }
                if (fits) {
                    expected = size;
                    break;
                }
            }
            labels::fitText(&label, c.pixelSize, c.width);
            QVERIFY2(label.font().pixelSize() == expected,
                     qPrintable(QStringLiteral("%1 in %2: %3, not %4")
                                    .arg(label.text())
                                    .arg(c.width)
                                    .arg(label.font().pixelSize())
                                    .arg(expected)));
        }
    }

    // Styled by the application's style sheet as every label is, a label that keeps its line shows
    // what a QLabel shows, also after its text or font change; the labels it leaves to QLabel still
    // show the same.
    void textLabelShowsWhatQLabelShows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QByteArray>("textStyle");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("drawsItself");
        const QString text = QStringLiteral("Effectif Total");
        QTest::newRow("plain") << text << int(Qt::AlignLeft | Qt::AlignVCenter) << 0 << QByteArray() << true << true;
        QTest::newRow("right, margin") << text << int(Qt::AlignRight | Qt::AlignVCenter) << 3 << QByteArray() << true << true;
        QTest::newRow("centred, styled") << text << int(Qt::AlignCenter) << 0 << QByteArray("sectionCardTitle") << true << true;
        QTest::newRow("disabled") << text << int(Qt::AlignLeft | Qt::AlignVCenter) << 0 << QByteArray() << false << false;
        QTest::newRow("two lines") << QStringLiteral("Effectif\nTotal") << int(Qt::AlignLeft) << 0 << QByteArray() << true << false;
        QTest::newRow("leading space") << QStringLiteral("  Effectif") << int(Qt::AlignLeft) << 0 << QByteArray() << true << false;
    }

    void textLabelShowsWhatQLabelShows()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(int, margin);
        QFETCH(QByteArray, textStyle);
        QFETCH(bool, enabled);
        QFETCH(bool, drawsItself);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QLabel* labels[] = {new QLabel(text), new TextLabel(text)};
        for (QLabel* label : labels) {
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::Alignment(alignment));
            label->setMargin(margin);
            label->setEnabled(enabled);
            label->setFixedSize(180, 40);
            if (!textStyle.isEmpty()) {
                label->setProperty("textStyle", textStyle);
            }
            QFont f = label->font();
            f.setPixelSize(15);
            label->setFont(f);
            layout->addWidget(label);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* kept = static_cast<TextLabel*>(labels[1]);
        QCOMPARE(kept->drawsItsLine(), drawsItself);
        QCOMPARE(grabbed(*kept), grabbed(*labels[0]));
        for (QLabel* label : labels) {
            label->setText(text.isEmpty() ? text : text + QStringLiteral(" 2026"));
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        QCOMPARE(grabbed(*kept), grabbed(*labels[0]));
    }

    // The range text and the page buttons side by side while both fit, else the buttons under the
    // text; a caption never narrower than its longest word; no sideways scrolling above the
    // table's minimum width.
    void tableFooterAndColumns()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* table = new PagedTableCard({{QStringLiteral("UTILISATEUR"), 4},
                                          {QStringLiteral("DERNIÈRE CONNEXION"), 1},
                                          {QStringLiteral("ACTIONS"), 1, Qt::AlignRight}});
        layout->addWidget(table);
        QList<QList<QWidget*>> rows;
        for (int i = 0; i < 4; ++i) {
            rows.append({new QLabel(QStringLiteral("Nom %1").arg(i)), new QLabel(QStringLiteral("Il y a 4 j")),
                         new QPushButton(QStringLiteral("Gerer"))});
        }
        table->setRows(rows);
        table->setFooter(paging::slice(43, 4, 0), QStringLiteral("utilisateurs"), paging::RangeStyle::Dash);
        window.resize(1100, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        processPendingEvents();
        QVERIFY(table->isFooterOnOneRow());
        QCOMPARE(table->pager()->pageCount(), 11);

        window.resize(620, 600);
        QVERIFY(waitUntil([table] { return !table->isFooterOnOneRow(); }));
        processPendingEvents();
        QVERIFY(!table->scrollArea()->horizontalScrollBar()->isVisible());
        const QRect pager(table->pager()->mapTo(&window, QPoint(0, 0)), table->pager()->size());
        const QRect range(table->footerLabel()->mapTo(&window, QPoint(0, 0)), table->footerLabel()->size());
        QVERIFY(pager.top() >= range.bottom());
        QVERIFY(pager.right() < window.width());
        // The one-share captions keep their words whole: two lines for "DERNIÈRE CONNEXION".
        for (auto* caption : table->findChildren<ElidedLabel*>(QStringLiteral("columnCaption"))) {
            QVERIFY2(!caption->isElided(), qPrintable(caption->text()));
        }
        auto* last = table->findChildren<ElidedLabel*>(QStringLiteral("columnCaption")).at(1);
        QCOMPARE(last->shownText(), QStringLiteral("DERNIÈRE\nCONNEXION"));

        window.resize(1100, 600);
        QVERIFY(waitUntil([table] { return table->isFooterOnOneRow(); }));
    }

    // Pages added while the table is out of sight (a long list prepared before it shows): from the
    // first layout on, the buttons stand side by side at their own width, never piled into the
    // pager's old width, and the card then scrolls sideways to show them all.
    void pagerGrownOutOfSightKeepsItsButtonsApart()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        auto* table = new PagedTableCard({{QStringLiteral("NOM"), 1}});
        column->addWidget(table);
        layout->addWidget(holder);
        table->setRows({{new QLabel(QStringLiteral("Nom"))}});
        window.resize(900, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        holder->hide();
        processPendingEvents();
        Pager* pager = table->pager();
        for (int pages = 40; pages <= 250; pages += 40) {
            pager->setPages(std::min(pages, 250), 0);
            QCoreApplication::processEvents();
        }
        pager->setPages(250, 0);
        const auto apart = [pager] {
            for (int i = 0; i + 1 < pager->pageCount(); ++i) {
                if (pager->pageButton(i + 1)->x() - pager->pageButton(i)->x() != 34 + 6) {
                    return false;
                }
            }
            return pager->previousButton()->geometry().right() < pager->pageButton(0)->x()
                && pager->nextButton()->x() > pager->pageButton(249)->geometry().right();
        };
        holder->show();
        QVERIFY(apart());
        QCoreApplication::processEvents();
        QVERIFY(apart());
        processPendingEvents();
        QVERIFY(apart());
        QCOMPARE(pager->width(), pager->sizeHint().width());
        QVERIFY(table->scrollArea()->horizontalScrollBar()->isVisible());
    }

    // Side by side while the main column keeps its minimum width, else stacked; never asking its
    // parent for the side-by-side width, so a narrower page stacks it instead of cutting it.
    void columnsStackWhenTheMainColumnLacksRoom()
    {
        QScrollArea scroll;
        scroll.setWidgetResizable(true);
        scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* main = new QWidget;
        main->setMinimumWidth(500);
        main->setMinimumHeight(100);
        auto* side = new QWidget;
        side->setMinimumHeight(100);
        auto* columns = new AdaptiveColumns(main, side, 300, 24, AdaptiveColumns::kFitMain);
        scroll.setWidget(columns);
        QCOMPARE(columns->breakpoint(), 500 + 24 + 300);
        QCOMPARE(columns->minimumSizeHint().width(), 500);

        scroll.resize(900, 400);
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        QVERIFY(waitUntil([columns] { return columns->isSideBySide(); }));
        scroll.resize(700, 400);
        QVERIFY(waitUntil([columns] { return !columns->isSideBySide(); }));
        processPendingEvents();
        QVERIFY(columns->width() <= scroll.viewport()->width());
        QCOMPARE(side->width(), columns->width());
    }

    // Lines added inside a card of a shown, scrolled page are shown and the page laid out around
    // them before the event loop turns again (else the next paint drew the old places, then the
    // new ones); widgets hidden on purpose or placed by hand stay hidden.
    void settledLayoutsTakeTheirFinalPlacesAtOnce()
    {
        QScrollArea scroll;
        scroll.setWidgetResizable(true);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* card = new QWidget(content);
        auto* lines = new QVBoxLayout(card);
        auto* first = new QWidget(card);
        first->setFixedHeight(40);
        lines->addWidget(first);
        column->addWidget(card);
        column->addStretch(1);
        scroll.setWidget(content);
        scroll.resize(400, 300);
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        processPendingEvents();
        QCOMPARE(scroll.verticalScrollBar()->maximum(), 0);

        auto* added = new QWidget(card);
        added->setFixedHeight(500);
        auto* row = new QHBoxLayout; // a line inside a nested layout of the card
        row->addWidget(added);
        lines->addLayout(row);
        auto* hiddenOnPurpose = new QWidget(card);
        hiddenOnPurpose->setFixedHeight(30);
        lines->addWidget(hiddenOnPurpose);
        hiddenOnPurpose->hide();
        auto* placedByHand = new QWidget(card);
        placedByHand->setGeometry(0, 0, 20, 20);

        settleLayouts(&scroll);
        QVERIFY(added->isVisible());
        QVERIFY(!hiddenOnPurpose->isVisible());
        QVERIFY(!placedByHand->isVisible());
        QCOMPARE(added->height(), 500);
        QVERIFY(added->geometry().top() >= first->geometry().bottom());
        QVERIFY(content->height() >= 540);
        QVERIFY(scroll.verticalScrollBar()->maximum() >= 540 - scroll.viewport()->height());
    }

    // A tree made in one turn is styled in the caller's steps once its pending polish is dropped
    // (left to Qt, the root's request styles it all on the next turn), and whatever the steps
    // left is styled when the tree is shown.
    void droppedPolishLeavesTheStylingToTheCaller()
    {
        QWidget page;
        page.resize(300, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* content = new QWidget(&page);
        auto* first = new QWidget(content);
        auto* inner = new QLabel(QStringLiteral("Texte"), first);
        auto* second = new QWidget(content);
        const auto polished = [](const QWidget* widget) { return widget->testAttribute(Qt::WA_WState_Polished); };

        dropPendingPolish(content);
        processPendingEvents();
        QVERIFY(!polished(content) && !polished(first) && !polished(inner) && !polished(second));
        first->ensurePolished();
        QVERIFY(polished(first) && polished(inner));
        QVERIFY(!polished(second));
        content->show();
        QVERIFY(polished(content) && polished(second));
    }

    // Below the anchor, starting at its left edge; ending at its right edge when the room ends
    // first; above it when there is no room below; never outside the room.
    void popupPlacement_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("room on the right") << QRect(100, 50, 40, 40) << QSize(200, 100) << QPoint(100, 96);
        QTest::newRow("profile block at the right edge") << QRect(870, 30, 140, 48) << QSize(200, 60)
                                                         << QPoint(810, 84);
        QTest::newRow("no room below") << QRect(600, 580, 40, 40) << QSize(160, 100) << QPoint(600, 474);
        QTest::newRow("wider than the room") << QRect(500, 50, 40, 40) << QSize(1200, 100) << QPoint(0, 96);
    }

    void popupPlacement()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        QCOMPARE(popups::placeBelow(anchor, size, QRect(0, 0, 1024, 640)), expected);
    }

    // A menu opened from a button at the right edge of its window stays in the window.
    void menuOpensInsideTheWindow()
    {
        QWidget window;
        window.resize(600, 400);
        auto* button = new QPushButton(QStringLiteral("Profil"), &window);
        button->setGeometry(520, 20, 70, 40);
        QMenu menu(&window);
        menu.addAction(QStringLiteral("Se deconnecter avec un long libelle"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        popups::openBelow(&menu, button);
        QVERIFY(waitUntil([&menu] { return menu.isVisible(); }));
        const QRect inside = popups::roomAround(button);
        QVERIFY(inside.contains(menu.geometry()));
        // Opened towards the left, the room on the right being too short.
        QVERIFY(menu.geometry().left() < button->mapToGlobal(QPoint(0, 0)).x());
        menu.close();
    }
};

QTEST_MAIN(TestLayoutHelpers)
#include "tst_layout_helpers.moc"
