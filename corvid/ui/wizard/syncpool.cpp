/*
 * Keeps row pointers in the order they were added and finds them by pointer or by identifier.
 * runStopped and moveMissingTo both walk a copy of the list, since their steps can change it.
 */
#include "corvid/ui/wizard/syncpool.h"

#include "corvid/presence/hrmlocal.h"
// The row's header needs the dialog it points to.
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidtransferwidget.h"

#include <QMutexLocker>
#include <QPointer>

SyncPool::SyncPool() : m_rows(new QList<CorvidTransferWidget*>) {}

SyncPool::~SyncPool() {
    delete m_rows;
}

int SyncPool::count() const {
    return m_rows->count();
}

bool SyncPool::add(CorvidTransferWidget* row) {
    QMutexLocker lock(&m_mutex);
    m_rows->append(row);
    return true;
}

bool SyncPool::remove(CorvidTransferWidget* row) {
    QMutexLocker lock(&m_mutex);
    m_rows->removeOne(row);
    return true;
}

CorvidTransferWidget* SyncPool::contains(CorvidTransferWidget* row) const {
    return m_rows->contains(row) ? row : nullptr;
}

CorvidTransferWidget* SyncPool::find(const QString& identifier) const {
    if (identifier.isEmpty())
        return nullptr;
    for (CorvidTransferWidget* row : qAsConst(*m_rows)) {
        if (row->hrmIdentifier() == identifier)
            return row;
    }
    return nullptr;
}

CorvidTransferWidget* SyncPool::findByHrm(HRMLocal* hrm) const {
    return hrm ? find(hrm->identifier()) : nullptr;
}

bool SyncPool::runStopped() {
    // A run that cannot start reports so at once, and the transfer page
    // moves its row to another pool while this loop goes on.
    QList<QPointer<CorvidTransferWidget>> rows;
    for (CorvidTransferWidget* row : qAsConst(*m_rows))
        rows.append(row);
    // A row deleted by an earlier step has become null here and is skipped.
    for (const QPointer<CorvidTransferWidget>& row : qAsConst(rows)) {
        if (row && !row->isSyncRunning())
            row->runSyncProcess();
    }
    return true;
}

// No lock is held here, because remove and add each take their pool's lock and it cannot be taken
// twice. Of two rows with the same identifier the first moves and the second stays, as the target
// then has one; rows with an empty identifier are never found there, so they move.
bool SyncPool::moveMissingTo(SyncPool& target) {
    const QList<CorvidTransferWidget*> rows = *m_rows;
    for (CorvidTransferWidget* row : rows) {
        if (target.find(row->hrmIdentifier()))
            continue;
        remove(row);
        target.add(row);
    }
    return true;
}
