// The application log file behind the program-wide log mutex.
#include "corvid/ground/applog.h"

#include "corvid/ground/constants.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QSysInfo>

namespace AppLog {
namespace {

// A log of more than this many bytes is replaced at start; a run itself has
// no limit.
constexpr qint64 kLogSizeLimit = 1024000;

// Immortal, so a line written during static destruction finds it.
QFile*& logFile() {
    static QFile* file = nullptr;
    return file;
}

const char* logIndent(int level) {
    switch (level) {
    case 1:
        return "  ";
    case 2:
        return "  \t";
    case 3:
        return "  \t\t";
    default:
        return nullptr;
    }
}

// The per-user data folder stands where the program elsewhere keeps its
// "Application Data"; without it the log goes to the home folder itself.
QDir logParentFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir folder(data);
    if (data.isEmpty() || !folder.exists())
        return QDir::home();
    return folder;
}

QString startHeader(const QString& distribution, const QString& version) {
    const QString stars(98, QLatin1Char('*'));
    return QLatin1String("\n") + stars +
           QStringLiteral(
               "\n** Orvo Corvid started (this log file is replaced when file size is over 1 MB)") +
           QStringLiteral("\n**  CV ver: Running %0 version of Corvid-%1")
               .arg(distribution, version) +
           QStringLiteral("\n**  Qt ver: %0").arg(QString::fromLatin1(qVersion())) +
           QStringLiteral("\n**  OS ver: %0, kernel %1 %2bit")
               .arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion())
               .arg(QSysInfo::WordSize) +
           QLatin1String("\n") + stars;
}

} // namespace

QString open(const QString& fileName, const QString& distribution, const QString& version) {
    QFile* opened = nullptr;
    QString path;
    QDir folder = logParentFolder();
    const QString name = QStringLiteral("Orvo Corvid");
    if (folder.cd(name) || (folder.mkdir(name) && folder.cd(name))) {
        path = folder.filePath(fileName);
        const QFileInfo existing(path);
        if (existing.exists() && existing.size() > kLogSizeLimit)
            QFile::remove(path);
        opened = new QFile(path);
        if (!opened->open(QIODevice::ReadWrite | QIODevice::Append)) {
            delete opened;
            opened = nullptr;
            path.clear();
        }
    }
    {
        QMutexLocker lock(&CorvidConstants::logMutex());
        delete logFile();
        logFile() = opened;
    }
    if (opened)
        write(1, startHeader(distribution, version));
    return path;
}

bool write(int level, const QString& text) {
    QMutexLocker lock(&CorvidConstants::logMutex());
    QFile* file = logFile();
    if (!file || !file->isOpen())
        return false;
    const char* indent = logIndent(level);
    if (!indent)
        return true;
    QByteArray line =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toUtf8();
    line += indent;
    line += text.toUtf8();
    line += '\n';
    // Another running instance may have appended since the last entry.
    file->seek(file->size());
    file->write(line);
    file->flush();
    return true;
}

bool writeTrainingComputer(int level, const QString& text) {
    return write(level, QStringLiteral("[TC] ") + text);
}

} // namespace AppLog
