#pragma once

#include "services/api/player_entry.h"
#include "ui/admin_dialogs.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class QPushButton;

namespace detail::access {

// What the player check of an access request chose; no value when it was closed.
enum class RequestPlayerDialogAction { link, create };

// "Verification joueur": the request, the player whose name matches it (or none), and the one way
// forward: link a free player, or create a new sheet when none matches or the match belongs to
// another account.
class RequestPlayerLinkDialog : public AdminDialogFrame {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 760;

    RequestPlayerLinkDialog(const QString& requestTitle, const QString& requestEmail,
                            std::optional<PlayerEntry> matchedPlayer, bool linkedToOtherAccount,
                            QWidget* parent = nullptr);

    static QCoro::Task<std::optional<RequestPlayerDialogAction>> show(QWidget* host, RequestPlayerLinkDialog* dialog);

    // Null when not offered.
    QPushButton* createButton() const { return m_create; }
    QPushButton* linkButton() const { return m_link; }
    // The sentence under the title.
    static QString sentence(bool matched, bool linkedToOtherAccount);

private:
    QPushButton* m_create = nullptr;
    QPushButton* m_link = nullptr;
};

} // namespace detail::access
