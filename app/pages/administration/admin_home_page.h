#pragma once

#include "pages/desktop/slide_order_flow.h"
#include "services/api/access_request_entry.h"
#include "services/api/api_service.h"
#include "ui/clickable_box.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class AdminHomeSupportPanel;
class QLabel;
class QScrollArea;
class QToolButton;

namespace detail {

// An access request waits when its status, trimmed and in lower case, is empty or "pending".
bool isPendingHomeRequest(const AccessRequestEntry& request);

// One shortcut of the home: its icon in a small rounded square, a count badge at the top right,
// the title, the subtitle and "Ouvrir" with a forward arrow; clicked as a whole.
class AdminHomeTile : public ClickableBox {
    Q_OBJECT
public:
    AdminHomeTile(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    void setBadgeCount(int count);
    // The badge as shown ("" when hidden).
    QString badgeText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_title;
    QString m_subtitle;
    QLabel* m_badge = nullptr;
    QWidget* m_iconBox = nullptr;
};

} // namespace detail

// The single-column administration home: a header with the club logo and three figures (accounts,
// players, teams), eight shortcuts to the full-screen administration pages, each pushed on top of
// the home, and the floating support button with its panel. Opened over another page (the desktop
// frame), it shows a back arrow; the arrow and Escape close it (Escape closes the support panel
// first when it is open).
class AdminHomePage : public QWidget {
    Q_OBJECT
public:
    using SlideOrderCallback = ::SlideOrderCallback;

    AdminHomePage(QStringList slideOrder, SlideOrderCallback onSlideOrderChanged, QWidget* parent = nullptr);

    // Makes the header's logo ahead (at screen ratio `ratio`): the page is then built without
    // decoding the full picture.
    static void prepareLogo(qreal ratio);

    const QStringList& slideOrder() const { return m_slideOrder; }
    int usersCount() const { return m_usersCount; }
    int playersCount() const { return m_playersCount; }
    int teamsCount() const { return m_teamsCount; }
    int pendingCount() const { return m_pendingCount; }
    // Loads of the figures still under way (0 once the three figures and the pending count came).
    int loadsRunning() const { return m_loadsRunning; }

    QList<detail::AdminHomeTile*> tiles() const { return m_tiles; }
    detail::AdminHomeTile* tile(const QString& title) const;
    // The value shown by the figure card labelled `label`.
    QString statValue(const QString& label) const;
    AdminHomeSupportPanel* supportPanel() const { return m_support; }
    QToolButton* backButton() const { return m_back; }
    QWidget* topBar() const { return m_bar; }
    QScrollArea* scrollArea() const { return m_scroll; }

Q_SIGNALS:
    // A figure or the pending count arrived.
    void figuresChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Closes the home when it is the page shown and a page lies beneath it.
    void goBack();
    // The ground of the top bar for the list scrolled by `scrolled` pixels.
    void updateBarGround(int scrolled);
    // Reads one figure with `count`; 0 when the read fails.
    QCoro::Task<> loadFigure(int AdminHomePage::*figure, std::function<QCoro::Task<int>(ApiService)> count,
                             const char* what);
    QCoro::Task<> loadPendingCount();
    QCoro::Task<> openTile(int index);
    QCoro::Task<> openSlides();
    void refreshPendingCount();
    void refreshFigures();
    QWidget* buildHeader();

    ApiService m_api;
    QStringList m_slideOrder;
    SlideOrderCallback m_onSlideOrderChanged;
    int m_usersCount = 0;
    int m_playersCount = 0;
    int m_teamsCount = 0;
    int m_pendingCount = 0;
    int m_pendingGeneration = 0;
    int m_loadsRunning = 0;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_bar = nullptr;
    QToolButton* m_back = nullptr;
    QList<QLabel*> m_statValues;
    QList<detail::AdminHomeTile*> m_tiles;
    AdminHomeSupportPanel* m_support = nullptr;
};
