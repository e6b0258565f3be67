// The application log file behind one mutex.
#include "corvid/core/applog.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace AppLog {
namespace {

// Appends timestamped lines to one process-wide file, whose pointer is null while no log is open.
// The three public functions each hold the mutex from start to end, so lines never interleave and
// no write meets a file being replaced.
QMutex& mutex() {
    static QMutex* m = new QMutex;
    return *m;
}

// Immortal, so a line written during static destruction finds it.
QFile*& file() {
    static QFile* f = nullptr;
    return f;
}

// Null marks a level that is not written: with the file open, write() at level 0 or 4 returns true
// and adds nothing.
const char* indent(int level) {
    switch (level) {
    case 1: return "  ";
    case 2: return "  \t";
    case 3: return "  \t\t";
    default: return nullptr;
    }
}

} // namespace

bool open(const QString& path) {
    QMutexLocker lock(&mutex());
    // Deleting the QFile closes it, so reopening leaks no handle; a failed open leaves no log at
    // all, not the previous one.
    delete file();
    file() = new QFile(path);
    if (!file()->open(QIODevice::Append | QIODevice::Text)) {
        delete file();
        file() = nullptr;
        return false;
    }
    return true;
}

void close() {
    QMutexLocker lock(&mutex());
    delete file();
    file() = nullptr;
}

bool write(int level, QString text) {
    QMutexLocker lock(&mutex());
    QFile* f = file();
    if (!f)
        return false;
    const char* prefix = indent(level);
    if (!prefix)
        return true;
    QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8();
    line += prefix;
    line += text.toUtf8();
    line += '\n';
    f->write(line);
    // Hands the line to the system at once, so it outlives a crash of the process.
    f->flush();
    return true;
}

} // namespace AppLog
