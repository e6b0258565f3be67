/*
 * Holds the logo page's values and defines which differences between two copies count as a change.
 */
#include "corvid/settings/logo/logodata.h"

#include <QMetaType>

namespace {

// Shared by every fresh Data, so that two pages without a device logo
// hold the same image.
const QImage& logoDataDefaultImage() {
    static const QImage image = [] {
        QImage blank(64, 30, QImage::Format_MonoLSB);
        blank.fill(0);
        return blank;
    }();
    return image;
}

} // namespace

LogoData::LogoData() : image(logoDataDefaultImage()) {
    qRegisterMetaType<LogoData>("LogoData");
    qRegisterMetaType<LogoData*>("LogoData*");
    qRegisterMetaType<const LogoData*>("const LogoData*");
}

LogoData::LogoData(const LogoData& other) : Data(other) {
    *this = other;
}

// Fields are copied by hand, and the copy constructor relies on this too, so a new field must be
// added here. A copied QImage keeps its cache key, which is why a plain copy still equals its
// source.
LogoData& LogoData::operator=(const LogoData& o) {
    faceSupported = o.faceSupported;
    faceIndex = o.faceIndex;
    faceModes = o.faceModes;
    faceNames = o.faceNames;
    logoPresent = o.logoPresent;
    image = o.image;
    fileName = o.fileName;
    return *this;
}

bool LogoData::operator==(const LogoData& o) const {
    return faceSupported == o.faceSupported && faceIndex == o.faceIndex && faceModes == o.faceModes &&
           logoPresent == o.logoPresent && fileName == o.fileName && image.cacheKey() == o.image.cacheKey();
}
