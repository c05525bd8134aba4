#pragma once

#include "core/write_turns.h"
#include "services/api/api_service.h"
#include "services/api/sponsor_entry.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

// One sponsor as the screens show it.
class SponsorLocal {
public:
    QString id;
    QString name;
    QString imageUrl;
    bool isMain = false;

    static SponsorLocal fromEntry(const SponsorEntry& entry);
    SponsorLocal copyWith(bool isMain) const;

    bool operator==(const SponsorLocal&) const = default;
};

// The process-wide list of sponsors shared by the sponsors page and the home slides editor. Every
// change goes to the backend first, then replaces the list and emits `changed()` once.
//
// Indexes given by callers refer to the list as it was when the call started. An operation that
// waited on the backend finds its sponsor again by identifier before writing back, so a change that
// overlaps another (a removal, a refresh) never lands on a different sponsor. Writes to one sponsor
// run one at a time in the order they were asked, so the list ends with what the backend holds
// after the last one.
class SponsorsStore : public QObject {
    Q_OBJECT
public:
    static SponsorsStore& instance();

    // A copy of the current list (the store never changes a list it handed out).
    QList<SponsorLocal> sponsors() const { return m_sponsors; }

    // Reads the sponsors and replaces the list; never fails (an error keeps the list, silently).
    QCoro::Task<void> refresh();
    // Creates the sponsor and puts the answer first. Errors propagate, the list stays.
    QCoro::Task<void> addSponsor(QString imagePath, bool isMain, QString name);
    // Updates the sponsor at `index` (a new image only when `imagePath` is not empty) and puts the
    // answer in its place. An index outside the list does nothing. Errors propagate, the list stays.
    QCoro::Task<void> updateSponsor(QString imagePath, int index, bool isMain, QString name);
    // Deletes the sponsor at `index`. An index outside the list does nothing. Errors propagate.
    QCoro::Task<void> removeAt(int index);
    // Flips the main flag at once (one notification), then saves it: true when the backend accepted
    // (the answer replaces the sponsor), false otherwise (the sponsor is put back as it was).
    QCoro::Task<bool> toggleMain(int index);

    // Tests start from an empty list.
    void resetForTests();

Q_SIGNALS:
    void changed();

private:
    SponsorsStore() = default;

    // Where the sponsor with `id` stands now: `hint` when it still holds it, else the first
    // sponsor with that id; -1 when it is gone.
    int locate(const QString& id, int hint) const;
    void replaceList(QList<SponsorLocal> next);

    ApiService m_api;
    QList<SponsorLocal> m_sponsors;
    WriteTurns m_turns; // by sponsor identifier
};
