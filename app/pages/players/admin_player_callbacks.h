#pragma once

#include "pages/players/admin_create_player_dialog.h"
#include "pages/players/admin_player_profile_data.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

// The player operations that the desktop frame hands to the player screens (roster, profile, coach
// roster). The screens never write players themselves: they call these and the frame answers by
// rebuilding them with the re-read list.
namespace player_callbacks {

// An update gives back the player as re-read after the change, or nothing (the frame has then shown
// its own notice).
using UpdateResult = QCoro::Task<std::optional<AdminPlayerProfileData>>;

using AddPlayer = std::function<QCoro::Task<>()>;
using RenewAll = std::function<QCoro::Task<>()>;
using UpdateLicense = std::function<UpdateResult(AdminPlayerProfileData player, QString licenseNumber)>;
using UpdatePayment =
    std::function<UpdateResult(AdminPlayerProfileData player, QString amount, QString method)>;
using UpdateMedicalCertificateDate = std::function<UpdateResult(AdminPlayerProfileData player, QString date)>;
using UpdateFromProfile = std::function<UpdateResult(AdminPlayerProfileData player, AdminPlayerDraft draft)>;
using OpenPlayer = std::function<void(AdminPlayerProfileData player)>;
// The roster's deletion: the frame asks for confirmation itself.
using DeletePlayer = std::function<QCoro::Task<>(AdminPlayerProfileData player)>;
// The profile's deletion: true when the player was deleted.
using DeletePlayerWithResult = std::function<QCoro::Task<bool>(AdminPlayerProfileData player)>;

} // namespace player_callbacks
