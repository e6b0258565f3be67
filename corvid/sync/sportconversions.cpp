// The device's sport profiles and exercise sports as web sports.
#include "corvid/sync/exesyncphaseconverter.h"

#include "liborvo/logo/monochrome.h"
#include "liborvo/sport/profile.h"
#include "liborvo/sport/result.h"
#include "liborvo/sport/trainer.h"

#include <climits>

namespace ExeSyncPhaseConverter {

using WebSport = Corvid::Object::Sports::Sport;

// Translates sport data read from the unit into the web layer's Sport objects. One converter takes
// a stored profile, the other the sport of an exercise result; both use the same mappings for type
// and speed unit, and the profile one adds an icon drawn by bitmapToImage. Two further functions
// walk a trainer's profiles and convert each. No state is shared, and a sport type without a case
// of its own becomes RUNNING.
Corvid::Nullable<WebSport::SportType> convertSportType(Orvo::Sport::Type type) {
    WebSport::SportType converted;
    switch (type) {
    case Orvo::Sport::Misc:
        converted = WebSport::MISC;
        break;
    case Orvo::Sport::Cycling:
        converted = WebSport::CYCLING;
        break;
    case Orvo::Sport::Swimming:
        converted = WebSport::SWIMMING;
        break;
    default:
        converted = WebSport::RUNNING;
        break;
    }
    return Corvid::Nullable<WebSport::SportType>(&converted);
}

Corvid::Nullable<WebSport::SpeedUnit> convertSpeedUnit(Orvo::Sport::Speed::Unit unit) {
    const WebSport::SpeedUnit converted =
        unit == Orvo::Sport::Speed::AsPace ? WebSport::PACE : WebSport::SPEED;
    return Corvid::Nullable<WebSport::SpeedUnit>(&converted);
}

// Type, speed unit and preset are set unconditionally, while an empty name leaves the web sport's
// name unset. No icon is set here.
WebSport convertSportResultToSport(const Orvo::Sport::Result& result) {
    WebSport sport;
    if (!result.sport().empty())
        sport.setName(QString::fromStdU16String(result.sport()));
    sport.setSportType(convertSportType(result.type()));
    sport.setSpeedUnit(convertSpeedUnit(result.speed_unit()));
    const bool preset = result.preset();
    sport.setPreset(Corvid::Nullable<bool>(&preset));
    return sport;
}

// Fields the unit marks as not usable are skipped and stay as the new Sport left them. The preset
// flag has no such mark and is set in every case.
WebSport convertSportProfileToSport(const Orvo::Sport::Profile& profile) {
    WebSport sport;
    if (profile.name().usable() && !profile.name().value().empty())
        sport.setName(QString::fromStdU16String(profile.name().value()));
    if (profile.type().usable())
        sport.setSportType(convertSportType(profile.type().value()));
    if (profile.speed_unit().usable())
        sport.setSpeedUnit(convertSpeedUnit(profile.speed_unit().value()));
    const bool preset = profile.preset();
    sport.setPreset(Corvid::Nullable<bool>(&preset));
    if (const Orvo::Bitmap* bitmap = profile.icon().bitmap())
        sport.setSportIcon(bitmapToImage(*bitmap));
    // The web layer always writes the icon as PNG data.
    sport.setSportIconMimeType(QStringLiteral("image/png"));
    return sport;
}

QImage bitmapToImage(const Orvo::Bitmap& bitmap) {
    const auto* monochrome = dynamic_cast<const Orvo::Logo::Monochrome*>(&bitmap);
    if (!monochrome)
        return QImage();
    const unsigned int width = monochrome->width();
    const unsigned int height = monochrome->height();
    // QImage takes int sizes: a width of 3000000000 fits the unsigned type but not a 32-bit int,
    // and the cast would give a wrong size.
    if (width > static_cast<unsigned int>(INT_MAX) || height > static_cast<unsigned int>(INT_MAX))
        return QImage();
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_Indexed8);
    // Besides a failed allocation, a zero width or height also gives a null QImage, so an empty
    // bitmap ends here.
    if (image.isNull())
        return QImage();
    // Index 0 is fully transparent, index 1 opaque black. A new QImage holds uninitialised pixels,
    // so the fill clears them before the loop marks the set ones.
    image.setColorTable({qRgba(255, 255, 255, 0), qRgba(0, 0, 0, 255)});
    image.fill(0);
    for (unsigned int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(static_cast<int>(y));
        for (unsigned int x = 0; x < width; ++x) {
            if (monochrome->pixel(x, y))
                line[x] = 1;
        }
    }
    return image;
}

QList<WebSport> getSportsFromMonitor(Orvo::Sport::Trainer& trainer) {
    QList<WebSport> sports;
    const unsigned int count = trainer.profiles();
    for (unsigned int i = 0; i < count; ++i)
        sports.append(convertSportProfileToSport(trainer.profile(i)));
    return sports;
}

// Keyed by the profile's index in the trainer, so a sport can be looked up by that index directly.
QHash<int, WebSport> getIndexedSportsFromMonitor(Orvo::Sport::Trainer& trainer) {
    QHash<int, WebSport> sports;
    const unsigned int count = trainer.profiles();
    for (unsigned int i = 0; i < count; ++i)
        sports.insert(static_cast<int>(i), convertSportProfileToSport(trainer.profile(i)));
    return sports;
}

} // namespace ExeSyncPhaseConverter
