#pragma once

#include "ui/placeholder_screen.h"

#include <QCoroTask>
#include <QString>
#include <functional>

// PLACEHOLDER of the accounting screen shown by the desktop frame's accounting section, until the
// screen itself replaces this class with the same name, files and inputs.
// Inputs: `seasonLabel` (the active season) and `onChanged`, which it calls and waits for after each
// change of its figures.
class AdminAccountingDesktopPage : public PlaceholderScreen {
    Q_OBJECT
public:
    using ChangedCallback = std::function<QCoro::Task<>()>;

    AdminAccountingDesktopPage(QString seasonLabel, ChangedCallback onChanged, QWidget* parent = nullptr);

    // The frame hands its current season at each rebuild.
    void setSeasonLabel(QString seasonLabel);

    const QString& seasonLabel() const { return m_seasonLabel; }
    const ChangedCallback& onChanged() const { return m_onChanged; }

private:
    QString m_seasonLabel;
    ChangedCallback m_onChanged;
};
