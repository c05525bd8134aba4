/*
 * Holds the sponsor list in memory and keeps it in step with the backend. Answers from the API are
 * converted with fromEntry, and each operation that succeeds builds a complete new list and hands
 * it to replaceList, the one place that swaps it and notifies. Writes to an existing sponsor note
 * its identifier, wait for that sponsor's turn, call the API and then look its position up again,
 * since the list can change during each co_await. toggleMain differs by showing its change before
 * the backend has answered.
 */
#include "services/sponsors_store.h"

#include "core/log.h"
#include "services/net/app_error.h"

SponsorLocal SponsorLocal::fromEntry(const SponsorEntry& entry)
{
    return SponsorLocal{entry.id, entry.name, entry.imageUrl, entry.isMain};
}

SponsorLocal SponsorLocal::copyWith(bool isMain_) const
{
    SponsorLocal copy = *this;
    copy.isMain = isMain_;
    return copy;
}

SponsorsStore& SponsorsStore::instance()
{
    static SponsorsStore* store = new SponsorsStore(); // lives as long as the process
    return *store;
}

// Empties the list without emitting `changed()`; a listener is not told.
void SponsorsStore::resetForTests()
{
    m_sponsors.clear();
}

// Tries the remembered position first and scans only when it no longer fits. With A, B, C and hint
// 2 for C, the removal of A leaves two sponsors: 2 is out of range and the scan returns 1.
int SponsorsStore::locate(const QString& id, int hint) const
{
    if (hint >= 0 && hint < m_sponsors.size() && m_sponsors[hint].id == id) {
        return hint;
    }
    for (int i = 0; i < m_sponsors.size(); ++i) {
        if (m_sponsors[i].id == id) {
            return i;
        }
    }
    return -1;
}

// The list is assigned before the signal, so a slot that calls sponsors() already reads the new
// one.
void SponsorsStore::replaceList(QList<SponsorLocal> next)
{
    m_sponsors = std::move(next);
    Q_EMIT changed();
}

QCoro::Task<void> SponsorsStore::refresh()
{
    SponsorsResponse response;
    try {
        response = co_await m_api.getSponsors();
    } catch (const std::exception&) {
        logFailure(lcApi(), "loading the sponsors", std::current_exception());
        co_return; // the list stays as it was, nobody is notified
    }
    QList<SponsorLocal> next;
    next.reserve(response.sponsors.size());
    for (const auto& entry : response.sponsors) {
        next.append(SponsorLocal::fromEntry(entry));
    }
    replaceList(std::move(next));
}

QCoro::Task<void> SponsorsStore::addSponsor(QString imagePath, bool isMain, QString name)
{
    // No turn is taken: the sponsor has no identifier until the backend answers. The list is read
    // after this wait, so changes finished meanwhile are kept.
    const SponsorEntry created = co_await m_api.createSponsor(imagePath, isMain, name);
    QList<SponsorLocal> next;
    next.reserve(m_sponsors.size() + 1);
    next.append(SponsorLocal::fromEntry(created));
    next.append(m_sponsors);
    replaceList(std::move(next));
}

QCoro::Task<void> SponsorsStore::updateSponsor(QString imagePath, int index, bool isMain, QString name)
{
    if (index < 0 || index >= m_sponsors.size()) {
        co_return;
    }
    // Copied before the first wait; afterwards `index` may point at another sponsor and serves
    // only as a hint.
    const QString id = m_sponsors[index].id;
    const WriteTurns::Turn turn = co_await m_turns.take(id);
    const SponsorEntry stored = co_await m_api.updateSponsor(id, isMain, name, imagePath);
    const int at = locate(id, index);
    if (at < 0) {
        co_return; // removed meanwhile: nothing to write back
    }
    QList<SponsorLocal> next = m_sponsors;
    next[at] = SponsorLocal::fromEntry(stored);
    replaceList(std::move(next));
}

QCoro::Task<void> SponsorsStore::removeAt(int index)
{
    if (index < 0 || index >= m_sponsors.size()) {
        co_return;
    }
    const QString id = m_sponsors[index].id;
    const WriteTurns::Turn turn = co_await m_turns.take(id);
    co_await m_api.deleteSponsor(id);
    const int at = locate(id, index);
    if (at < 0) {
        co_return; // already gone from the list
    }
    QList<SponsorLocal> next = m_sponsors;
    next.removeAt(at);
    replaceList(std::move(next));
}

QCoro::Task<bool> SponsorsStore::toggleMain(int index)
{
    if (index < 0 || index >= m_sponsors.size()) {
        co_return false;
    }
    const SponsorLocal before = m_sponsors[index];
    const SponsorLocal flipped = before.copyWith(!before.isMain);
    {
        QList<SponsorLocal> next = m_sponsors;
        next[index] = flipped;
        replaceList(std::move(next));
    }

    // After the writes asked before this one: the name sent is the one they left.
    const WriteTurns::Turn turn = co_await m_turns.take(before.id);
    // If the sponsor has left the list, the name it had at the click is sent instead.
    int at = locate(before.id, index);
    const QString name = at >= 0 ? m_sponsors[at].name : before.name;
    // Stays empty when the call throws; that decides both what goes back into the list and the
    // returned value.
    std::optional<SponsorEntry> stored;
    try {
        stored = co_await m_api.updateSponsor(before.id, flipped.isMain, name);
    } catch (const std::exception&) {
        // Refused or unreachable: the sponsor is put back below; the caller reports it.
    }

    // Looked up a second time, because the list may have changed again while the update was under
    // way.
    at = locate(before.id, index);
    if (at >= 0) {
        QList<SponsorLocal> next = m_sponsors;
        next[at] = stored ? SponsorLocal::fromEntry(*stored) : before;
        replaceList(std::move(next));
    }
    co_return stored.has_value();
}
