#pragma once

#include <QColor>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QLabel;
class QTimer;

// The application's snack-bar messenger: short notices along the bottom edge of the root screen,
// above every page and every dialog open over the window (a notice about a dialog's input shows
// over that dialog), one at a time, each for its duration (4 seconds unless told otherwise);
// notices asked for while one shows wait their turn.
//
//   SnackBarHost::show(QStringLiteral("Joueur cree."));   // from any screen
//   SnackBarHost::hideCurrent();                          // end the notice shown now
//
// The root screen makes the one messenger and installs it as SnackBarHost::key(). Without one the
// static calls do nothing (apart from being recorded in shownTexts(), which tests read).
class SnackBarHost : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultDurationMs = 4000;

    struct Notice {
        QString text;
        int durationMs = kDefaultDurationMs;
        // Background of the bar; invalid: the scheme's inverse surface.
        QColor background;
    };

    // Lies over the bottom edge of `anchor` and follows its size. A notice is shown on the window
    // that holds `anchor`, above everything in it; the bar goes away with `anchor`.
    explicit SnackBarHost(QWidget* anchor);
    ~SnackBarHost() override;

    // The application-wide messenger (null while no root screen is shown).
    static QPointer<SnackBarHost>& key();

    // Queues a notice on the application-wide messenger.
    static void show(const QString& text, int durationMs = kDefaultDurationMs);
    static void show(const Notice& notice);
    // Ends the notice shown now on the application-wide messenger; the next queued one follows.
    static void hideCurrent();
    // Every text given to show() in this process, oldest first (for tests).
    static const QStringList& shownTexts();
    static void clearShownTexts();

    void showNotice(const Notice& notice);
    void hideCurrentNotice();
    // Ends the notice shown now and drops every queued one.
    void clearNotices();

    bool isShowingNotice() const { return m_current.has_value(); }
    QString currentText() const { return m_current ? m_current->text : QString(); }
    int queuedCount() const { return static_cast<int>(m_queue.size()); }
    // The duration the host will wait for, per notice; tests may shorten it (0: as given).
    static void setDurationOverrideForTests(int durationMs);

Q_SIGNALS:
    void noticeShown(const QString& text);
    void noticeHidden(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showNext();
    void place();
    void moveToTheWindow();

    QPointer<QWidget> m_anchor;

    QLabel* m_label;
    QTimer* m_timer;
    QQueue<Notice> m_queue;
    std::optional<Notice> m_current;
};
