#pragma once

#include "pages/members/access_request_labels.h"
#include "pages/players/admin_create_player_dialog.h"
#include "pages/players/admin_player_profile_data.h"
#include "services/api/player_entry.h"
#include "services/api/user_entry.h"

#include <QList>
#include <QString>
#include <optional>

// Tying a player's access request to a player record: names are compared by a key that keeps only
// lower-case ASCII letters and digits, the requester's account is found by uid or e-mail.
namespace detail::access {

// Trimmed, lower-cased, then everything but a-z and 0-9 dropped ("Jean-Luc D'Arc" -> "jeanlucdarc").
QString normalizePlayerMatchKey(const QString& text);
QString playerMatchKey(const QString& firstName, const QString& lastName);

// The first player whose name key is the key of the request's title; none for an empty key.
std::optional<PlayerEntry> findMatchingPlayer(const QList<PlayerEntry>& players, const AccessRequestEntry& request);
// The first account with the request's uid or (any case) its e-mail.
std::optional<UserEntry> findMatchingUser(const QList<UserEntry>& users, const AccessRequestEntry& request);
// Whether `player` already belongs to an account other than the requester's (`user`: the
// requester's account when found). A linked user id "0" links nobody.
bool isLinkedToOtherAccount(const std::optional<PlayerEntry>& player, const AccessRequestEntry& request,
                            const std::optional<UserEntry>& user);
// The record created from `draft`: from the end of the list, the first with the same name key and
// birth date, else the first with the same name key.
std::optional<PlayerEntry> findCreatedPlayer(const QList<PlayerEntry>& players, const AdminPlayerDraft& draft);
// The create dialog's starting sheet: first word of the title as first name, the other words as
// last name, the request's uid and e-mail.
AdminPlayerProfileData buildRequestInitialPlayer(const AccessRequestEntry& request);

} // namespace detail::access
