#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>
#include <any>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QPainter;
class QToolButton;
class QVBoxLayout;

// Paints the club's page background over `rect`: the shipped picture "assets/images/fond.jpeg"
// scaled to cover it, under a vertical gradient from the club red at 90 % opacity (top) to the
// navy at 96 % opacity (bottom).
void paintClubPageBackground(QPainter& painter, const QRect& rect);

// The frame of a full-screen page of the second navigation (push sender, slides editor, sponsors,
// ...): the club background, a transparent top bar 56 pixels high with the back arrow, the bold
// white title and the page's own buttons at the right, and the page's content below the bar.
//
//   class SponsorsPage : public FullScreenPage {
//       SponsorsPage() : FullScreenPage(QStringLiteral("Sponsors")) {
//           addBarButton(QStringLiteral("refresh"), QStringLiteral("Recharger"));
//           setContent(list);
//       }
//   };
//
// A press anywhere outside a control removes the keyboard focus.
// The back arrow calls requestBack(), which by default closes the page through its navigator
// without a result; a page that must do something first overrides it.
class FullScreenPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 56;

    explicit FullScreenPage(const QString& title, QWidget* parent = nullptr);

    QToolButton* backButton() const { return m_back; }
    QLabel* titleLabel() const { return m_title; }
    // A white icon button at the right end of the bar (after those added before).
    QToolButton* addBarButton(const QString& iconName, const QString& toolTip);
    // Any widget at the right end of the bar.
    void addBarWidget(QWidget* widget);
    // The page's content, below the bar; replaces the previous content (which is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // What the back arrow asks for. The default closes the page (no result).
    virtual void requestBack();

    // A transparent vertical scroll area over the background holding one column; `column` is set
    // to the column's layout (16 pixels between its items, `margins` around them).
    static QScrollArea* makeScrollingColumn(QVBoxLayout*& column, const QMargins& margins = QMargins(16, 12, 16, 24));
    // A white progress ring in the middle of the content area, for pages that are loading.
    static QWidget* makeLoadingView();

protected:
    // Closes the page through its navigator with `result`; false when it is not on one.
    bool closePage(std::any result = {});

    void paintEvent(QPaintEvent* event) override;
    // A press outside every control takes the keyboard focus away.
    void mousePressEvent(QMouseEvent* event) override;

private:
    QToolButton* m_back;
    QLabel* m_title;
    QHBoxLayout* m_bar;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
};
