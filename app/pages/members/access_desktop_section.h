#pragma once

#include "pages/members/access_request_labels.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

class AdaptiveColumns;
class CardFrame;
class IconButton;
class ProgressRing;
class QLabel;
class QVBoxLayout;

namespace detail::access {

class AccessPagination;

// What the views of the access requests show; the page rebuilds them at every change.
struct AccessViewState {
    bool loading = false;             // a load runs
    bool failed = false;              // the newest load failed
    QString errorText;                // the failure's text
    QList<AccessRequestEntry> requests; // every request of the newest answer (kept while a reload runs)
    QSet<QString> processingIds;      // requests whose decision runs
    int page = 0;                     // the page asked for (the views limit it)
};

// Width of the section from which the side column stands beside the table.
inline constexpr int kAccessSideBySideWidth = 1220;

// One pending request of the table: identity, kind chip, date, status, "Valider" and "Refuser".
class DesktopAccessRequestRow : public QWidget {
    Q_OBJECT
public:
    DesktopAccessRequestRow(const AccessRequestEntry& request, bool processing, QWidget* parent = nullptr);

    const AccessRequestEntry& request() const { return m_request; }
    IconButton* approveButton() const { return m_approve; }
    IconButton* rejectButton() const { return m_reject; }
    bool isShowingSpinner() const;
    // The texts shown, left to right: title, subtitle, kind, date, status.
    QStringList texts() const;

Q_SIGNALS:
    void approveRequested(const AccessRequestEntry& request);
    void rejectRequested(const AccessRequestEntry& request);

private:
    AccessRequestEntry m_request;
    QStringList m_texts;
    IconButton* m_approve = nullptr;
    IconButton* m_reject = nullptr;
    ProgressRing* m_spinner = nullptr;
};

// The access section of the desktop frame: the pending requests, ten to a page, and beside them
// (from 1220 pixels) or below them the figures of all requests and the three latest decisions.
class AccessDesktopSection : public QWidget {
    Q_OBJECT
public:
    explicit AccessDesktopSection(QWidget* parent = nullptr);

    void present(const AccessViewState& state);
    // Fills the hidden list for `state`, so that the next present() only shows it: filling the
    // list and laying it out on screen are then two stretches of work. Any other present() in
    // between fills it again.
    void prefill(const AccessViewState& state);

    QList<DesktopAccessRequestRow*> rows() const;
    AccessPagination* pagination() const { return m_pagination; }
    AdaptiveColumns* columns() const { return m_columns; }
    bool isShowingLoading() const;
    // The message card's text ("" while hidden) and the table's empty text ("" while hidden).
    QString messageText() const;
    QString emptyText() const;
    QString totalText() const;
    // Count and ratio of the players' and the parents' cards.
    QString playersCountText() const;
    QString parentsCountText() const;
    qreal playersRatio() const;
    qreal parentsRatio() const;
    // "text | date" per recent line; "Aucune activite recente." when there is none.
    QStringList recentLines() const;

Q_SIGNALS:
    void approveRequested(const AccessRequestEntry& request);
    void rejectRequested(const AccessRequestEntry& request);
    void pageRequested(int page);

private:
    class SideStatCard;
    void presentList(const QList<AccessRequestEntry>& pageRequests, const QSet<QString>& processing);
    void presentSide(const QList<AccessRequestEntry>& requests);

    CardFrame* m_loadingCard;
    CardFrame* m_messageCard;
    QLabel* m_message;
    CardFrame* m_listCard;
    QVBoxLayout* m_listRows;
    QLabel* m_empty;
    AccessPagination* m_pagination;
    AdaptiveColumns* m_columns;
    QLabel* m_total;
    SideStatCard* m_players;
    SideStatCard* m_parents;
    QVBoxLayout* m_recentLines;
    QStringList m_recentTexts;
    QList<QPointer<DesktopAccessRequestRow>> m_rows;
    int m_shownPage = 0;
    bool m_prefilled = false;
};

} // namespace detail::access
