// One of the transfer page's three lists of rows (running, failed,
// completed). The pool points to rows it does not own; a row is in at most
// one pool at a time. Only adding and removing take the pool's lock: every
// user runs in the GUI thread.
#pragma once

#include <QList>
#include <QMutex>
#include <QString>

class CorvidTransferWidget;
class HRMLocal;

class SyncPool {
public:
    SyncPool();
    ~SyncPool();
    SyncPool(const SyncPool&) = delete;
    SyncPool& operator=(const SyncPool&) = delete;

    int count() const;
    bool add(CorvidTransferWidget* row);
    // The first occurrence, if any.
    bool remove(CorvidTransferWidget* row);
    CorvidTransferWidget* contains(CorvidTransferWidget* row) const;
    // The first row of the training computer; null for an empty identifier,
    // even when a row has an empty one.
    CorvidTransferWidget* find(const QString& identifier) const;
    CorvidTransferWidget* findByHrm(HRMLocal* hrm) const;
    // Starts a run on every row whose run is not going. A row that fails at
    // once may leave the pool on the way; the rows are taken as they stood.
    bool runStopped();
    // Moves every row whose training computer has no row in the target.
    bool moveMissingTo(SyncPool& target);

private:
    QList<CorvidTransferWidget*>* m_rows;
    QMutex m_mutex;
};
