#pragma once

#include "services/api/access_request_record.h"
#include "services/api/api_service.h"
#include "services/api/custom_team_entry.h"
#include "services/api/player_entry.h"
#include "services/api/user_entry.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

namespace detail::access {
class AccessDesktopSection;
class AccessFullPage;
struct AccessViewState;
} // namespace detail::access

// The sign-up requests of new members: staff approve or refuse them. Approving a player's request
// first ties it to a player record, found by name or created from the request, so that the new
// account sees its own sheet.
//
// Two views of one state: `embedded` fills the desktop frame's access section (a table of the
// pending requests with figures beside it); otherwise a page of its own with a history of the
// decided requests. After every successful decision the requests are read again and the views
// return to their first page.
class AccessRequestsPage : public QWidget {
    Q_OBJECT
public:
    explicit AccessRequestsPage(bool embedded, QWidget* parent = nullptr);
    ~AccessRequestsPage() override;

    bool embedded() const { return m_embedded; }

    // What the page holds now.
    bool isLoading() const { return m_loadState == LoadState::Running; }
    bool hasLoadFailed() const { return m_loadState == LoadState::Failed; }
    // Every request of the newest answer, whatever its status (kept while a reload runs).
    const QList<access_api::AccessRequestEntry>& requests() const { return m_requests; }
    int pageIndex() const { return m_page; }
    // Requests with a decision (or an approval's player step) under way: their buttons are disabled.
    bool isProcessing(const QString& requestId) const { return m_processingIds.contains(requestId); }

    // The view shown (the other one is null).
    detail::access::AccessDesktopSection* desktopSection() const { return m_desktop; }
    detail::access::AccessFullPage* fullPage() const { return m_fullPage; }

    // Reads the requests again and goes back to the first page.
    void reload();
    // "Valider" and "Refuser" of a request; a request that is already being decided is left alone.
    QCoro::Task<> handleApproveRequest(access_api::AccessRequestEntry request);
    QCoro::Task<> rejectRequest(access_api::AccessRequestEntry request);
    // "Historique": the decided requests of the current load (once it has ended).
    QCoro::Task<> openHistory();

Q_SIGNALS:
    // A load ended (the newest one): the requests or the failure are in place.
    void loadSettled();
    // A decision was stored (the counts of pending requests elsewhere are out of date).
    void decided();

private:
    enum class LoadState { Running, Done, Failed };
    class ProcessingScope;

    void buildView();
    void rebuild();
    detail::access::AccessViewState viewState() const;
    void setPageIndex(int page);
    void closePage();

    void startLoad();
    QCoro::Task<> load(int generation);

    // Sends the decision; on success reloads and tells "Demande validee." / "Demande refusee.". A
    // failure is told and leaves the list as it is (no reload).
    QCoro::Task<> setDecision(QString requestId, QString decision);
    // The player step of an approval: true when the request may now be approved.
    QCoro::Task<bool> openPlayerLinkDialog(access_api::AccessRequestEntry request);
    QCoro::Task<bool> createPlayerFromRequest(access_api::AccessRequestEntry request, QList<CustomTeamEntry> teams,
                                              std::optional<UserEntry> account);
    QCoro::Task<> linkRequestToPlayer(PlayerEntry player, access_api::AccessRequestEntry request,
                                      std::optional<UserEntry> account);

    bool m_embedded;
    ApiService m_api;

    LoadState m_loadState = LoadState::Running;
    int m_generation = 0;
    QList<access_api::AccessRequestEntry> m_requests;
    QString m_errorText;
    QSet<QString> m_processingIds;
    int m_page = 0;

    detail::access::AccessDesktopSection* m_desktop = nullptr;
    detail::access::AccessFullPage* m_fullPage = nullptr;
};
