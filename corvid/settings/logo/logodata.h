// LogoData: the values of the logo page: the watch face's mode among the
// device's allowed modes, and the one-bit logo, either as the device holds
// it or as prepared from a picture file.
#pragma once

#include "corvid/settings/framework/data.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class LogoData : public Data {
    Q_OBJECT
public:
    LogoData();
    LogoData(const LogoData& other);
    LogoData& operator=(const LogoData& other);

    // Images compare by identity (QImage::cacheKey), not by pixels; the
    // face names take no part.
    bool operator==(const LogoData& other) const;
    bool operator!=(const LogoData& other) const { return !(*this == other); }

    bool faceSupported = false;
    int faceIndex = -1;
    QList<int> faceModes;
    QStringList faceNames;
    bool logoPresent = false;
    // The device's logo in logo form (a set device bit is colour index 0),
    // or a picture prepared from a file (index 1 is a dot).
    QImage image;
    QString fileName;
};
