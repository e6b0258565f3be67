// How far the process's resident memory rose above its level at a starting
// point: the kernel's high-water mark is reset to the current level, and
// its later value is read back. Memory that a call only reserves and never
// touches does not count; what a decoder fills does.
#pragma once

#include <QByteArray>
#include <QFile>

namespace PeakMemory {

inline long long highWaterKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts a measure; false where the system cannot reset the mark.
inline bool reset() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1 && refs.flush();
}

// Resets the mark, runs `work` and returns the rise in MiB; -1 where the
// mark cannot be reset or read.
template <typename F>
long long riseMiB(F&& work) {
    if (!reset())
        return -1;
    const long long before = highWaterKb();
    work();
    const long long after = highWaterKb();
    if (before < 0 || after < 0)
        return -1;
    return (after - before) / 1024;
}

} // namespace PeakMemory
