/*
 * Loads a picture file under strict limits and reduces it to a one-bit image of a given size.
 * Callers use read() first, then needsAdjustment(), and adjust() only when that says so.
 */
#include "corvid/settings/logo/logopicture.h"

#include <QByteArray>
#include <QFileInfo>
#include <QImageReader>

namespace LogoPicture {

QImage read(const QString& path) {
    if (!QFileInfo(path).isFile())
        return QImage();
    QImageReader probe(path);
    probe.setDecideFormatFromContent(true);
    // The format comes from the content, not the file's extension; unrecognised content gives an
    // empty name, which is not in the list.
    const QByteArray format = probe.format().toLower();
    static const QList<QByteArray> offered = {"bmp", "jpeg", "jpg", "png", "gif"};
    if (!offered.contains(format))
        return QImage();
    // The decoder that was checked is the one that reads.
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    const QSize declared = reader.size();
    // 10000 by 4000 just passes, while 10000 by 4001 exceeds the pixel limit. A format handler
    // that cannot tell the size beforehand is refused too.
    if (!declared.isValid() || declared.isEmpty() || declared.width() > kMaxSide ||
        declared.height() > kMaxSide || qint64(declared.width()) * declared.height() > kMaxPixels)
        return QImage();
    QImage picture;
    if (!reader.read(&picture) || picture.size() != declared)
        return QImage();
    return picture;
}

bool isOneBit(const QImage& picture) {
    return picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB;
}

bool needsAdjustment(const QImage& picture, const QSize& logoSize) {
    return !(isOneBit(picture) && picture.size() == logoSize);
}

QImage adjust(const QImage& picture, const QSize& logoSize) {
    QImage result = picture;
    if (!isOneBit(result)) {
        if (result.hasAlphaChannel())
            result = result.createAlphaMask();
        else
            result = result.convertToFormat(QImage::Format_MonoLSB, Qt::MonoOnly);
    }
    // Scaling comes after the reduction and picks existing pixels without blending.
    if (result.size() != logoSize)
        result = result.scaled(logoSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return result;
}

} // namespace LogoPicture
