#pragma once

#include "services/live_match_launch.h"
#include "ui/placeholder_screen.h"

#include <optional>

// PLACEHOLDER of the live match reporting page, until the page itself replaces this class with the
// same name and files. It keeps the launch record it was opened with and lists its fields.
class MatchLivesPage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit MatchLivesPage(std::optional<LiveMatchLaunchData> launchData, QWidget* parent = nullptr);

    const std::optional<LiveMatchLaunchData>& launchData() const { return m_launchData; }

private:
    std::optional<LiveMatchLaunchData> m_launchData;
};
