// Picture files as the user may pick them for the logo: whatever the file
// holds, the reader gives a picture within its limits or none, and a picture
// it gives becomes a one-bit picture of the logo's size.
#include "corvid/settings/logo/logopicture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void quietPictureWarnings(QtMsgType, const QMessageLogContext&, const QString&) {}

// The file the reader is given: one per run, in a folder of its own. A
// folder or file that cannot be made is no finding: it is said once and
// the input skipped.
QString pictureFile() {
    static QTemporaryDir* const folder = new QTemporaryDir;
    if (!folder->isValid())
        return QString();
    return QDir(folder->path()).filePath(QStringLiteral("picked.bmp"));
}

bool told = false;

constexpr qint64 kAdjustedPixels = 1 << 22;

void report(const QString& what) {
    if (!told)
        std::fprintf(stderr, "logopicture: set-up failed (%s); inputs are skipped\n",
                     qPrintable(what));
    told = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        qInstallMessageHandler(quietPictureWarnings);
        return true;
    }();
    (void)quiet;
    const QString path = pictureFile();
    if (path.isEmpty()) {
        report(QStringLiteral("temporary folder"));
        return -1;
    }
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
            report(path + QStringLiteral(": ") + file.errorString());
            return -1;
        }
    }
    const QImage picture = LogoPicture::read(path);
    if (picture.isNull())
        return 0;
    if (picture.width() > LogoPicture::kMaxSide || picture.height() > LogoPicture::kMaxSide ||
        qint64(picture.width()) * picture.height() > LogoPicture::kMaxPixels)
        std::abort();
    // Converting a picture near the reader's limits takes several copies of
    // it, which a run's memory cap does not hold beside the sanitizers' own;
    // the conversion is the same for smaller pictures.
    if (qint64(picture.width()) * picture.height() > kAdjustedPixels)
        return 0;
    // The logos of the smallest and the largest unit.
    for (const QSize logo : {QSize(47, 16), QSize(61, 43)}) {
        if (!LogoPicture::needsAdjustment(picture, logo))
            continue;
        const QImage adjusted = LogoPicture::adjust(picture, logo);
        if (adjusted.size() != logo || !LogoPicture::isOneBit(adjusted) ||
            LogoPicture::needsAdjustment(adjusted, logo))
            std::abort();
    }
    return 0;
}
