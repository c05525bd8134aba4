#pragma once

#include "services/api/api_service.h"
#include "ui/card_frame.h"
#include "ui/full_screen_page.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class ReorderableList;

namespace detail {

// The sponsor of one home slide: the label shown, an image address (or, with `isAsset`, the name
// of a picture shipped with the application). Two choices are the same sponsor when their image
// and asset flag are equal, whatever their labels.
struct SponsorChoice {
    QString label;
    QString imageUrl;
    bool isAsset = false;

    bool sameSponsor(const SponsorChoice& other) const
    {
        return imageUrl == other.imageUrl && isAsset == other.isAsset;
    }
    // ("Logo Velnor", "assets/images/sponsors/principaux/logo_velnor.jpg", shipped).
    static SponsorChoice defaultChoice();
};

// What the editor shows after reading the club's teams and the stored slides.
struct SlidesConfig {
    QStringList allTeams;     // trimmed, non-empty, once each, sorted by their lower-case forms
    QStringList visibleOrder; // visible teams in slide order
    QHash<QString, SponsorChoice> sponsorByTeam;
};
// The stored rows that name a known team give the visible order (in the order received) and the
// sponsors; without such a row the opener's order (known teams only), else every team, is visible.
// Every team without a stored sponsor gets the default one.
SlidesConfig buildSlidesConfig(const QList<CustomTeamEntry>& teams, const QList<HomeSlideEntry>& rows,
                               const QStringList& openerOrder);
// One row per team, in team order: visible teams numbered by their place in `visibleOrder`,
// hidden ones after every team (team count + their place among the hidden teams).
QList<HomeSlideEntry> buildSlideRows(const SlidesConfig& config);
// A text that changes whenever anything a save would send changes.
QString slidesFingerprint(const SlidesConfig& config);

// One team of the editor: its name, a line under it and its buttons (a visible team: sponsor,
// hide and the drag handle; a hidden one: show).
class SlideTeamCard : public CardFrame {
    Q_OBJECT
public:
    SlideTeamCard(const QString& team, const QString& subtitle, bool visible, QWidget* parent = nullptr);

    const QString& team() const { return m_team; }
    QString subtitle() const;
    QToolButton* sponsorButton() const { return m_sponsor; }
    QToolButton* hideButton() const { return m_hide; }
    QToolButton* showButton() const { return m_show; }
    QWidget* dragHandle() const { return m_handle; }

Q_SIGNALS:
    void sponsorRequested();
    void hideRequested();
    void showRequested();

private:
    QString m_team;
    QLabel* m_subtitle;
    QToolButton* m_sponsor = nullptr;
    QToolButton* m_hide = nullptr;
    QToolButton* m_show = nullptr;
    QWidget* m_handle = nullptr;
};

// The content of the sponsor dialog of one team: a list of the sponsor options, "Annuler" and
// "Valider" (which gives the selected option, or nothing when none is selected).
class SponsorPickerCard : public QWidget {
    Q_OBJECT
public:
    SponsorPickerCard(const QString& team, const QList<SponsorChoice>& options, const SponsorChoice& current,
                      QWidget* parent = nullptr);

    QComboBox* optionsBox() const { return m_options; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    QList<SponsorChoice> m_choices;
    QComboBox* m_options;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
};

} // namespace detail

// The editor of the club's home slides ("Slides home"): which teams have a visible slide, in which
// order, and which sponsor each slide shows. Every change is saved 800 ms after the last edit, one
// save at a time; leaving saves what is pending first and gives the visible order back to the
// opener (a QStringList). From its bar it opens the result switch settings.
class SlideHomePage : public FullScreenPage {
    Q_OBJECT
public:
    enum class SaveState { Saved, Unsaved, Saving };

    // `slideOrder`: the opener's visible order, used only when no stored slide names a known team.
    explicit SlideHomePage(QStringList slideOrder, QWidget* parent = nullptr);
    ~SlideHomePage() override;

    // Delay between the last edit and its save (800 ms; tests shorten it).
    static void setAutoSaveDelayMs(int milliseconds);
    static int autoSaveDelayMs();

    const QStringList& slideOrder() const { return m_slideOrder; }
    const QStringList& allTeams() const { return m_config.allTeams; }
    const QStringList& visibleOrder() const { return m_config.visibleOrder; }
    QStringList hiddenSlides() const;
    detail::SponsorChoice sponsorOf(const QString& team) const;
    const QList<detail::SponsorChoice>& sponsorOptions() const { return m_sponsorOptions; }
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    bool isDirty() const { return m_dirty; }
    bool isAutoSavePending() const;
    SaveState saveState() const;

    QToolButton* settingsButton() const { return m_settingsButton; }
    QToolButton* resetButton() const { return m_resetButton; }
    // The card of `team` as shown now (visible or hidden), or null.
    detail::SlideTeamCard* teamCard(const QString& team) const;
    ReorderableList* visibleList() const { return m_visibleList; }
    // The sentence shown instead of the cards ("Aucune equipe disponible."), or empty.
    QString emptyText() const;

    // Editing, as the controls do it.
    // A visible card dragged from `oldIndex` to the slot `newIndex` (counted before the move).
    void moveVisible(int oldIndex, int newIndex);
    void hideSlide(const QString& team);
    void showSlide(const QString& team);
    void resetOrder();
    QCoro::Task<> openSponsorPicker(QString team);

    // Saves the current state: true when it is stored or nothing needed saving, false when a save
    // is already running (a follow-up save is then queued) or the save failed.
    QCoro::Task<bool> saveConfig();
    // What the back arrow runs: saves what is pending, then closes with the visible order.
    QCoro::Task<> handlePopRequest();
    void requestBack() override;

private:
    // The saves of one editor. It outlives the page, so that changes still pending when the page
    // goes away are sent after the running save, one request at a time.
    struct SaveTrack {
        bool running = false;
        std::optional<QList<HomeSlideEntry>> leftBehind;
    };
    // Sends the rows a closed editor left unsaved, once no save runs.
    static QCoro::Task<> sendLeftBehind(std::shared_ptr<SaveTrack> track, ApiService api);

    QCoro::Task<> loadConfig();
    void onSponsorsChanged();
    void markDirtyAndScheduleSave();
    QString buildFingerprint() const;
    void rebuild();
    void refreshStatus();

    QStringList m_slideOrder;
    ApiService m_api;
    detail::SlidesConfig m_config;
    QList<detail::SponsorChoice> m_sponsorOptions;
    QTimer* m_autoSaveTimer;
    bool m_loading = true;
    bool m_saving = false;
    bool m_dirty = false;
    bool m_saveQueued = false;
    QString m_savedFingerprint;
    std::shared_ptr<SaveTrack> m_track;

    QToolButton* m_settingsButton = nullptr;
    QToolButton* m_resetButton = nullptr;
    QStackedWidget* m_statusIcon = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_noTeams = nullptr;
    QWidget* m_visibleBox = nullptr;
    ReorderableList* m_visibleList = nullptr;
    QLabel* m_noVisible = nullptr;
    QVBoxLayout* m_hiddenColumn = nullptr;
    QLabel* m_noHidden = nullptr;
    QList<QPointer<detail::SlideTeamCard>> m_cards; // the cards shown now
};
