#pragma once

#include "pages/members/access_request_labels.h"
#include "ui/card_frame.h"

#include <QStringList>

class IconButton;
class ProgressRing;
class QLabel;

namespace detail::access {

// A pending request on the full page: an expandable card with its title, kind and date, the
// buttons "Valider" and "Refuser", and, once opened, the e-mail, uid, message and children.
class AccessRequestCard : public CardFrame {
    Q_OBJECT
public:
    AccessRequestCard(const AccessRequestEntry& request, bool processing, QWidget* parent = nullptr);

    const AccessRequestEntry& request() const { return m_request; }
    QString titleText() const;
    QString subtitleText() const;
    IconButton* approveButton() const { return m_approve; }
    IconButton* rejectButton() const { return m_reject; }
    bool isShowingSpinner() const { return m_spinner != nullptr; }
    void setExpanded(bool expanded);
    bool isExpanded() const;
    // The lines shown when opened: "Email : a@b.fr", "UID : ...", "Message : ...", "Enfants", one per child.
    QStringList detailLines() const { return m_detailLines; }

Q_SIGNALS:
    void approveRequested(const AccessRequestEntry& request);
    void rejectRequested(const AccessRequestEntry& request);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AccessRequestEntry m_request;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_chevron;
    QWidget* m_details;
    IconButton* m_approve;
    IconButton* m_reject;
    ProgressRing* m_spinner = nullptr;
    QStringList m_detailLines;
};

// A decided request on the history page: status icon, title, kind and outcome, who decided, when.
class AccessHistoryCard : public CardFrame {
    Q_OBJECT
public:
    explicit AccessHistoryCard(const AccessRequestEntry& request, QWidget* parent = nullptr);

    // Title, "kind • outcome", "Traitee par : ...", date.
    QStringList texts() const { return m_texts; }
    QString iconName() const { return m_icon; }
    QColor statusColor() const { return m_color; }

private:
    QStringList m_texts;
    QString m_icon;
    QColor m_color;
};

} // namespace detail::access
