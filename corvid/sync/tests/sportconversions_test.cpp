// The device's sport profiles and exercise sports as web sports, and the
// sport icons as images.
#include "corvid/sync/exesyncphaseconverter.h"
#include "corvid/sync/tests/exercisekit.h"

#include "liborvo/logo/monochrome.h"
#include "liborvo/sport/profile.h"
#include "liborvo/sport/result.h"

#include <gtest/gtest.h>

namespace {

using Corvid::Object::Sports::Sport;
namespace Device = Orvo::Sport;

// A bitmap that is not a one-bit image.
class ColourBitmap : public Orvo::Bitmap {
public:
    bool operator==(const Orvo::Bitmap& other) const override { return &other == this; }
    bool operator!=(const Orvo::Bitmap& other) const override { return &other != this; }
    ColourBitmap* clone() const override { return new ColourBitmap; }
    unsigned int width() const override { return 2; }
    unsigned int height() const override { return 2; }
    unsigned int bpp() const override { return 8; }
};

Device::Profile sportProfile(bool preset, const Orvo::Limited<std::u16string>& name,
                             const Orvo::Enum<Device::Type>& type,
                             const Orvo::Enum<Device::Speed::Unit>& unit,
                             const Device::Icon& icon) {
    const bool cycling = type.usable() && type.value() == Device::Cycling;
    const Orvo::Enum<Device::Equipment> equipment =
        cycling ? Orvo::Enum<Device::Equipment>(static_cast<Device::Equipment>(1),
                                                {static_cast<Device::Equipment>(1)})
                : Orvo::Enum<Device::Equipment>();
    return Device::Profile(preset, name, type, unit, icon, {}, equipment, Orvo::Enum<Device::Show>(),
                           Orvo::Enum<Device::Sensor::State>(), Orvo::Enum<Device::Sensor::State>(),
                           Orvo::Enum<Device::Sensor::State>(), Orvo::Enum<Device::PulseTap>(),
                           Orvo::Optional<Device::SpeedLock>(), Orvo::Product::Autolap(),
                           Orvo::Limited<unsigned int>(), Orvo::Limited<float>(),
                           Orvo::Display::Settings());
}

const std::set<Device::Type> kSportTypes = {Device::Misc, Device::Running, Device::Cycling,
                                            Device::Swimming};
const std::set<Device::Speed::Unit> kSpeedUnits = {Device::Speed::AsSpeed, Device::Speed::AsPace};

TEST(SportConversions, TypeAndSpeedUnitTables) {
    const struct {
        std::uint32_t device;
        Sport::SportType web;
    } types[] = {{0, Sport::MISC},     {1, Sport::RUNNING}, {2, Sport::CYCLING},
                 {3, Sport::SWIMMING}, {4, Sport::RUNNING}, {7, Sport::RUNNING}};
    for (const auto& row : types) {
        const Corvid::Nullable<Sport::SportType> web =
            ExeSyncPhaseConverter::convertSportType(static_cast<Device::Type>(row.device));
        ASSERT_FALSE(web.isNull()) << row.device;
        EXPECT_EQ(web.value(), row.web) << row.device;
    }
    const struct {
        std::uint32_t device;
        Sport::SpeedUnit web;
    } units[] = {{0, Sport::SPEED}, {1, Sport::PACE}, {2, Sport::SPEED}};
    for (const auto& row : units) {
        const Corvid::Nullable<Sport::SpeedUnit> web =
            ExeSyncPhaseConverter::convertSpeedUnit(static_cast<Device::Speed::Unit>(row.device));
        ASSERT_FALSE(web.isNull()) << row.device;
        EXPECT_EQ(web.value(), row.web) << row.device;
    }
}

TEST(SportConversions, ExerciseSportAlwaysHasTypeAndUnit) {
    const Sport named = ExeSyncPhaseConverter::convertSportResultToSport(
        Device::Result(true, u"Road bike", Device::Cycling, Device::Speed::AsSpeed));
    EXPECT_EQ(named.name(), QStringLiteral("Road bike"));
    EXPECT_EQ(named.sportType().value(), Sport::CYCLING);
    EXPECT_EQ(named.speedUnit().value(), Sport::SPEED);
    ASSERT_FALSE(named.preset().isNull());
    EXPECT_TRUE(named.preset().value());
    EXPECT_TRUE(named.sportIcon().isNull());
    EXPECT_TRUE(named.sportIconMimeType().isEmpty());

    const Sport plain = ExeSyncPhaseConverter::convertSportResultToSport(Device::Result());
    EXPECT_TRUE(plain.name().isEmpty());
    ASSERT_FALSE(plain.sportType().isNull());
    EXPECT_EQ(plain.sportType().value(), Sport::MISC);
    ASSERT_FALSE(plain.speedUnit().isNull());
    ASSERT_FALSE(plain.preset().isNull());
    EXPECT_FALSE(plain.preset().value());
}

TEST(SportConversions, ProfileCarriesOnlyWhatTheDeviceHas) {
    const Orvo::Logo::Monochrome dot(2, 1);
    Orvo::Logo::Monochrome icon = dot;
    icon.pixel(1, 0, true);

    const Sport full = ExeSyncPhaseConverter::convertSportProfileToSport(
        sportProfile(false, Orvo::Limited<std::u16string>(u"SWIM", 0, 10, u"SWIMN"),
                     Orvo::Enum<Device::Type>(Device::Swimming, kSportTypes),
                     Orvo::Enum<Device::Speed::Unit>(Device::Speed::AsPace, kSpeedUnits),
                     Device::Icon(icon)));
    EXPECT_EQ(full.name(), QStringLiteral("SWIM"));
    EXPECT_EQ(full.sportType().value(), Sport::SWIMMING);
    EXPECT_EQ(full.speedUnit().value(), Sport::PACE);
    EXPECT_FALSE(full.preset().value());
    EXPECT_EQ(full.sportIconMimeType(), QStringLiteral("image/png"));
    ASSERT_EQ(full.sportIcon().size(), QSize(2, 1));
    EXPECT_EQ(full.sportIcon().pixelIndex(0, 0), 0);
    EXPECT_EQ(full.sportIcon().pixelIndex(1, 0), 1);

    // No type, unit or name on the device: none on the web.
    const Sport bare = ExeSyncPhaseConverter::convertSportProfileToSport(
        sportProfile(true, Orvo::Limited<std::u16string>(),
                     Orvo::Enum<Device::Type>(), Orvo::Enum<Device::Speed::Unit>(),
                     Device::Icon(icon)));
    EXPECT_TRUE(bare.name().isEmpty());
    EXPECT_TRUE(bare.sportType().isNull());
    EXPECT_TRUE(bare.speedUnit().isNull());
    ASSERT_FALSE(bare.preset().isNull());
    EXPECT_TRUE(bare.preset().value());

    // An empty name stays unset; a picture that is not one-bit gives a
    // null image with the type still named.
    const Sport colour = ExeSyncPhaseConverter::convertSportProfileToSport(
        sportProfile(false,
                     Orvo::Limited<std::u16string>(Orvo::Limit<unsigned int const>(0u, 10u),
                                                   std::u16string(u"AB")),
                     Orvo::Enum<Device::Type>(Device::Cycling, kSportTypes),
                     Orvo::Enum<Device::Speed::Unit>(Device::Speed::AsSpeed, kSpeedUnits),
                     Device::Icon(ColourBitmap())));
    EXPECT_TRUE(colour.name().isEmpty());
    EXPECT_EQ(colour.sportType().value(), Sport::CYCLING);
    EXPECT_TRUE(colour.sportIcon().isNull());
    EXPECT_EQ(colour.sportIconMimeType(), QStringLiteral("image/png"));
}

TEST(SportConversions, MonochromeIconBecomesTwoColourIndexedImage) {
    Orvo::Logo::Monochrome bitmap(3, 2);
    bitmap.pixel(0, 0, true);
    bitmap.pixel(2, 1, true);
    const QImage image = ExeSyncPhaseConverter::bitmapToImage(bitmap);
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    ASSERT_EQ(image.size(), QSize(3, 2));
    ASSERT_EQ(image.colorCount(), 2);
    EXPECT_EQ(image.color(0), qRgba(255, 255, 255, 0));
    EXPECT_EQ(image.color(1), qRgba(0, 0, 0, 255));
    const int expected[2][3] = {{1, 0, 0}, {0, 0, 1}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixelIndex(x, y), expected[y][x]) << x << "," << y;

    EXPECT_TRUE(ExeSyncPhaseConverter::bitmapToImage(ColourBitmap()).isNull());
    EXPECT_TRUE(ExeSyncPhaseConverter::bitmapToImage(Orvo::Logo::Monochrome()).isNull());
}

TEST(SportConversions, ProfileListsInDeviceOrder) {
    SyncTest::KitTrainer trainer;
    EXPECT_TRUE(ExeSyncPhaseConverter::getSportsFromMonitor(trainer).isEmpty());
    EXPECT_TRUE(ExeSyncPhaseConverter::getIndexedSportsFromMonitor(trainer).isEmpty());

    const char16_t* names[] = {u"RUN", u"BIKE", u"SWIM"};
    const Device::Type types[] = {Device::Running, Device::Cycling, Device::Swimming};
    for (int i = 0; i < 3; ++i)
        trainer.profileList.push_back(
            sportProfile(i == 0, Orvo::Limited<std::u16string>(names[i], 0, 10, u"RUNBIKESWM"),
                         Orvo::Enum<Device::Type>(types[i], kSportTypes),
                         Orvo::Enum<Device::Speed::Unit>(Device::Speed::AsSpeed, kSpeedUnits),
                         Device::Icon()));

    const QList<Sport> list = ExeSyncPhaseConverter::getSportsFromMonitor(trainer);
    const QHash<int, Sport> indexed = ExeSyncPhaseConverter::getIndexedSportsFromMonitor(trainer);
    ASSERT_EQ(list.size(), 3);
    ASSERT_EQ(indexed.size(), 3);
    const Sport::SportType web[] = {Sport::RUNNING, Sport::CYCLING, Sport::SWIMMING};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].name(), QString::fromStdU16String(names[i]));
        EXPECT_EQ(list[i].sportType().value(), web[i]);
        ASSERT_TRUE(indexed.contains(i));
        EXPECT_EQ(indexed[i].name(), QString::fromStdU16String(names[i]));
    }
    EXPECT_TRUE(list[0].preset().value());
    EXPECT_FALSE(list[1].preset().value());
}

TEST(SportConversions, DeviceRefusalsReachTheCaller) {
    // A device that claims more profiles than it hands out.
    class Short : public SyncTest::KitTrainer {
        unsigned int profiles() override { return 2; }
    } trainer;
    trainer.profileList.push_back(Device::Profile());
    EXPECT_ANY_THROW(ExeSyncPhaseConverter::getSportsFromMonitor(trainer));
    EXPECT_ANY_THROW(ExeSyncPhaseConverter::getIndexedSportsFromMonitor(trainer));
}

} // namespace
