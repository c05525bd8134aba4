#pragma once

#include "ui/placeholder_screen.h"

#include <QString>

// PLACEHOLDER of the accounting screen shown by the desktop frame's accounting section, until the
// screen itself replaces this class with the same name, files, inputs and signals.
// Input: `seasonLabel` (the active season). Signal: changed, after each change of its figures
// (the frame then starts its statistics refresh).
class AdminAccountingDesktopPage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit AdminAccountingDesktopPage(QString seasonLabel, QWidget* parent = nullptr);

    // The frame hands its current season at each rebuild.
    void setSeasonLabel(QString seasonLabel);

    const QString& seasonLabel() const { return m_seasonLabel; }

Q_SIGNALS:
    void changed();

private:
    QString m_seasonLabel;
};
