#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QStackedLayout;
class QTimer;

// The splash: the club's colours, the crest and a white progress ring for a fixed delay (5 s),
// then the access gate in its own place. The images of the first screens are pre-cached once the
// first frame is drawn; they never hold up or hurry the gate.
class SplashEntryPage : public QWidget {
    Q_OBJECT
public:
    using PrecacheLoader = std::function<QCoro::Task<bool>(QString assetName)>;

    explicit SplashEntryPage(QWidget* parent = nullptr);
    ~SplashEntryPage() override;

    // The four pictures pre-cached after the first frame.
    static const QStringList& precachedAssets();
    // Loads the icon font and draws a glyph of it, which the first screen after the splash would
    // otherwise pay for while it is built (about ten milliseconds); the splash does it once its
    // pictures are in.
    static void warmIconFont();
    // What the frame's first turn and the dashboard's first paint would otherwise make on their
    // own, at screen ratio `ratio`: the icon font (warmIconFont) and the cards' shadows. The
    // splash does it once its pictures are in.
    static void warmFirstScreen(qreal ratio);
    // The logo scaled for each screen that shows it after the sign-in (the frame's sidebar, the
    // settings' branding panel, the administration home), from the full-size picture, which the
    // sign-in drops. The splash does it the turn after warmFirstScreen.
    static void prepareLogos(qreal ratio);
    // Loads the text fonts the style sheet names and renders the interface's characters in each
    // at the quarters of a pixel a glyph can start at (all four for body text, see
    // font_warmup::positionsFor), one font and position a turn of the loop (a few milliseconds
    // each): the frame's first screen uses a score of them and would otherwise open and render
    // them all inside its first frames. Then opens, without rendering, the sizes and weights that
    // code gives texts (font_warmup::codeFonts), a few a turn, which each screen's first build
    // otherwise opened one by one. The splash does it after prepareLogos.
    static QCoro::Task<void> warmTextFonts();
    // The shadows of the cards the frame's other sections show (CardFrame::shadowLook: the
    // accounting cards and the sections' own cards, the settings' panels), one look a turn of the
    // loop: each is blurred the first time a card of its look is painted, which made the first
    // paint of those sections several milliseconds longer. The looks of the full pages (the match
    // composition's pitch, among others) are left to their first paint: each kept look holds
    // about 0.4 MB.
    static QCoro::Task<void> warmSectionShadows(qreal ratio);
    // All of the above, in that order, with a dashboard drawn off screen and dropped
    // (AdminDashboardBody::warmOffScreen: the icons and the fonts its cards draw) before the
    // sections' shadows. The splash does it once its pictures are in.
    static QCoro::Task<void> warmFrame(qreal ratio);

    // The delay before the gate shows (5000 ms); tests shorten it. Read at construction.
    static int loadingDelayMs();
    static void setLoadingDelayMs(int ms);
    // Replaces the pre-caching of one picture (tests); an empty function restores the default.
    static void setPrecacheLoader(PrecacheLoader loader);
    // Starts decoding the crest at its shown size for a screen of `devicePixelRatio` on a worker
    // thread (the entry calls it, so that the decoding runs while the window comes up); the next
    // splash made for that ratio takes the picture from there instead of decoding it itself.
    static void prepareCrest(qreal devicePixelRatio);
    // The crest as the splash shows it, for a screen of `devicePixelRatio`.
    static QImage crestAtShownSize(qreal devicePixelRatio);

    bool isReady() const { return m_ready; }
    // The access gate once ready, else null.
    QWidget* gate() const { return m_gate; }
    bool firstFrameDrawn() const { return m_firstFrameDrawn; }

Q_SIGNALS:
    void firstFrame();
    void precacheFinished(int cachedCount);
    void ready();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onFirstFrame();
    void becomeReady();
    static QCoro::Task<void> precacheAll(QPointer<SplashEntryPage> self);

    bool m_ready = false;
    bool m_firstFrameDrawn = false;
    QStackedLayout* m_stack;
    QPointer<QWidget> m_splash;
    QPointer<QWidget> m_gate;
    QTimer* m_timer;
};
