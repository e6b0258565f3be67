// Picture files chosen for the logo: read only as one of the formats the
// file dialog offers and only up to a size, both checked from the file's
// header before a pixel is decoded; then turned into a one-bit picture of
// the logo's size.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace LogoPicture {

// Beyond these a file is refused unread: a small header could otherwise
// ask for gigabytes of pixels.
constexpr int kMaxSide = 10000;
constexpr qint64 kMaxPixels = 40000000;

// Null for a missing or unreadable file, a format other than BMP, JPEG,
// PNG or GIF (whatever the name says), or a picture beyond the limits.
QImage read(const QString& path);

bool isOneBit(const QImage& picture);
// Whether the picture must be converted or scaled before it can be the
// logo; the user is asked first.
bool needsAdjustment(const QImage& picture, const QSize& logoSize);
// One bit deep (an alpha channel gives the shape of the opaque pixels,
// colours are dithered; index 1 is a dot) and scaled to the logo's size,
// the aspect not kept.
QImage adjust(const QImage& picture, const QSize& logoSize);

} // namespace LogoPicture
