// The device's sport profiles and exercise sports as web sports, and the
// sport icons as images.
#include "corvid/sync/exesyncphaseconverter.h"
#include "corvid/sync/tests/exercisekit.h"

#include "liborvo/logo/monochrome.h"
#include "liborvo/sport/profile.h"
#include "liborvo/sport/result.h"

#include <gtest/gtest.h>

namespace {

using WebSport = Corvid::Object::Sports::Sport;
namespace DeviceSport = Orvo::Sport;

// A bitmap that is not a one-bit image.
class ColourBitmap : public Orvo::Bitmap {
public:
    // Equality is identity here: an instance equals only itself, and even its own clone compares
    // unequal. Both operators compare addresses, so they stay exact opposites.
    bool operator==(const Orvo::Bitmap& other) const override { return &other == this; }
    bool operator!=(const Orvo::Bitmap& other) const override { return &other != this; }
    // The class has no state to copy, so a fresh object is a complete clone. It is allocated with
    // new.
    ColourBitmap* clone() const override { return new ColourBitmap; }
    // The size is a non-empty 2 by 2, so when a conversion of this bitmap gives a null image,
    // emptiness cannot be the reason; what sets it apart is the depth of 8 below.
    unsigned int width() const override { return 2; }
    unsigned int height() const override { return 2; }
    unsigned int bpp() const override { return 8; }
};

// Builds a profile from the five fields the tests vary. Apart from the equipment, which follows
// from the type, everything else is default-constructed, so a conversion result can depend only on
// what the caller passed.
DeviceSport::Profile sportProfile(bool preset, const Orvo::Limited<std::u16string>& name,
                                  const Orvo::Enum<DeviceSport::Type>& type,
                                  const Orvo::Enum<DeviceSport::Speed::Unit>& unit,
                                  const DeviceSport::Icon& icon) {
    // usable() must come first: for an unset type the && stops there and value() is not called.
    const bool cycling = type.usable() && type.value() == DeviceSport::Cycling;
    // Cycling gets an equipment value of 1 with a permitted set holding just that 1; any other
    // type, or an unset one, gets the default-constructed Enum.
    const Orvo::Enum<DeviceSport::Equipment> equipment =
        cycling ? Orvo::Enum<DeviceSport::Equipment>(static_cast<DeviceSport::Equipment>(1),
                                                     {static_cast<DeviceSport::Equipment>(1)})
                : Orvo::Enum<DeviceSport::Equipment>();
    // The arguments are positional, and the three Sensor::State values share one type, so the
    // compiler would not notice if they were swapped.
    return DeviceSport::Profile(
        preset, name, type, unit, icon, {}, equipment, Orvo::Enum<DeviceSport::Show>(),
        Orvo::Enum<DeviceSport::Sensor::State>(), Orvo::Enum<DeviceSport::Sensor::State>(),
        Orvo::Enum<DeviceSport::Sensor::State>(), Orvo::Enum<DeviceSport::PulseTap>(),
        Orvo::Optional<DeviceSport::SpeedLock>(), Orvo::Product::Autolap(),
        Orvo::Limited<unsigned int>(), Orvo::Limited<float>(), Orvo::Display::Settings());
}

// The permitted values handed to Enum beside the value itself. Every type the tests below pair
// with this set is a member of it.
const std::set<DeviceSport::Type> kSportTypes = {DeviceSport::Misc, DeviceSport::Running,
                                                 DeviceSport::Cycling, DeviceSport::Swimming};
const std::set<DeviceSport::Speed::Unit> kSpeedUnits = {DeviceSport::Speed::AsSpeed,
                                                        DeviceSport::Speed::AsPace};

// The device side is written as raw numbers and cast, so the tables pin the numeric values and not
// just the enumerator names. The mapping is many to one: 1, 4 and 7 all become RUNNING.
TEST(SportConversions, TypeAndSpeedUnitTables) {
    const struct {
        std::uint32_t device;
        WebSport::SportType web;
    } types[] = {{0, WebSport::MISC},     {1, WebSport::RUNNING}, {2, WebSport::CYCLING},
                 {3, WebSport::SWIMMING}, {4, WebSport::RUNNING}, {7, WebSport::RUNNING}};
    for (const auto& row : types) {
        const Corvid::Nullable<WebSport::SportType> web =
            ExeSyncPhaseConverter::convertSportType(static_cast<DeviceSport::Type>(row.device));
        // The assertion ends the test before value() could be read from a null result; the
        // streamed number tells which row failed.
        ASSERT_FALSE(web.isNull()) << row.device;
        EXPECT_EQ(web.value(), row.web) << row.device;
    }
    // Units are many to one as well: 0 and 2 both give SPEED, and only 1 gives PACE.
    const struct {
        std::uint32_t device;
        WebSport::SpeedUnit web;
    } units[] = {{0, WebSport::SPEED}, {1, WebSport::PACE}, {2, WebSport::SPEED}};
    for (const auto& row : units) {
        const Corvid::Nullable<WebSport::SpeedUnit> web = ExeSyncPhaseConverter::convertSpeedUnit(
            static_cast<DeviceSport::Speed::Unit>(row.device));
        ASSERT_FALSE(web.isNull()) << row.device;
        EXPECT_EQ(web.value(), row.web) << row.device;
    }
}

// An exercise result is converted with fallbacks, unlike a profile, whose unset fields stay null
// on the web.
TEST(SportConversions, ExerciseSportAlwaysHasTypeAndUnit) {
    const WebSport named = ExeSyncPhaseConverter::convertSportResultToSport(
        DeviceSport::Result(true, u"Road bike", DeviceSport::Cycling, DeviceSport::Speed::AsSpeed));
    EXPECT_EQ(named.name(), QStringLiteral("Road bike"));
    EXPECT_EQ(named.sportType().value(), WebSport::CYCLING);
    EXPECT_EQ(named.speedUnit().value(), WebSport::SPEED);
    ASSERT_FALSE(named.preset().isNull());
    EXPECT_TRUE(named.preset().value());
    // A sport taken from an exercise result carries no picture, so the image and its MIME type are
    // both expected to be empty.
    EXPECT_TRUE(named.sportIcon().isNull());
    EXPECT_TRUE(named.sportIconMimeType().isEmpty());

    // A default-constructed result shows the fallbacks: type MISC, some non-null unit, and preset
    // false. The unit's value is left open; only its presence is checked.
    const WebSport plain = ExeSyncPhaseConverter::convertSportResultToSport(DeviceSport::Result());
    EXPECT_TRUE(plain.name().isEmpty());
    ASSERT_FALSE(plain.sportType().isNull());
    EXPECT_EQ(plain.sportType().value(), WebSport::MISC);
    ASSERT_FALSE(plain.speedUnit().isNull());
    ASSERT_FALSE(plain.preset().isNull());
    EXPECT_FALSE(plain.preset().value());
}

TEST(SportConversions, ProfileCarriesOnlyWhatTheDeviceHas) {
    const Orvo::Logo::Monochrome dot(2, 1);
    Orvo::Logo::Monochrome icon = dot;
    // Only the right-hand pixel of the 2 by 1 icon is set, so the expected indexes are 0 then 1,
    // and a mirrored row would show up.
    icon.pixel(1, 0, true);

    const WebSport full = ExeSyncPhaseConverter::convertSportProfileToSport(
        sportProfile(false, Orvo::Limited<std::u16string>(u"SWIM", 0, 10, u"SWIMN"),
                     Orvo::Enum<DeviceSport::Type>(DeviceSport::Swimming, kSportTypes),
                     Orvo::Enum<DeviceSport::Speed::Unit>(DeviceSport::Speed::AsPace, kSpeedUnits),
                     DeviceSport::Icon(icon)));
    EXPECT_EQ(full.name(), QStringLiteral("SWIM"));
    EXPECT_EQ(full.sportType().value(), WebSport::SWIMMING);
    EXPECT_EQ(full.speedUnit().value(), WebSport::PACE);
    EXPECT_FALSE(full.preset().value());
    EXPECT_EQ(full.sportIconMimeType(), QStringLiteral("image/png"));
    // The size is asserted first because pixelIndex needs a position inside the image.
    ASSERT_EQ(full.sportIcon().size(), QSize(2, 1));
    EXPECT_EQ(full.sportIcon().pixelIndex(0, 0), 0);
    EXPECT_EQ(full.sportIcon().pixelIndex(1, 0), 1);

    // No type, unit or name on the device: none on the web.
    const WebSport bare = ExeSyncPhaseConverter::convertSportProfileToSport(
        sportProfile(true, Orvo::Limited<std::u16string>(), Orvo::Enum<DeviceSport::Type>(),
                     Orvo::Enum<DeviceSport::Speed::Unit>(), DeviceSport::Icon(icon)));
    EXPECT_TRUE(bare.name().isEmpty());
    EXPECT_TRUE(bare.sportType().isNull());
    EXPECT_TRUE(bare.speedUnit().isNull());
    // Preset is a plain bool in the profile, with no unset state, so it reaches the web even when
    // name, type and unit are all null.
    ASSERT_FALSE(bare.preset().isNull());
    EXPECT_TRUE(bare.preset().value());

    // An empty name stays unset; a picture that is not one-bit gives a
    // null image with the type still named.
    const WebSport colour = ExeSyncPhaseConverter::convertSportProfileToSport(
        sportProfile(false,
                     Orvo::Limited<std::u16string>(Orvo::Limit<unsigned int const>(0u, 10u),
                                                   std::u16string(u"AB")),
                     Orvo::Enum<DeviceSport::Type>(DeviceSport::Cycling, kSportTypes),
                     Orvo::Enum<DeviceSport::Speed::Unit>(DeviceSport::Speed::AsSpeed, kSpeedUnits),
                     DeviceSport::Icon(ColourBitmap())));
    // The constructor used here takes the limit first, and the text AB after it does not become
    // the name, hence the empty result.
    EXPECT_TRUE(colour.name().isEmpty());
    // The unusable picture does not stop the conversion: the type still comes through.
    EXPECT_EQ(colour.sportType().value(), WebSport::CYCLING);
    EXPECT_TRUE(colour.sportIcon().isNull());
    EXPECT_EQ(colour.sportIconMimeType(), QStringLiteral("image/png"));
}

TEST(SportConversions, MonochromeIconBecomesTwoColourIndexedImage) {
    // Width and height differ, so swapped axes fail the size check. The two set pixels sit in
    // opposite corners, so a flip along a single axis moves them and fails the pixel check.
    Orvo::Logo::Monochrome bitmap(3, 2);
    bitmap.pixel(0, 0, true);
    bitmap.pixel(2, 1, true);
    const QImage image = ExeSyncPhaseConverter::bitmapToImage(bitmap);
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    ASSERT_EQ(image.size(), QSize(3, 2));
    ASSERT_EQ(image.colorCount(), 2);
    // Clear pixels use index 0, fully transparent white; set pixels use index 1, opaque black. The
    // last argument of qRgba is the alpha.
    EXPECT_EQ(image.color(0), qRgba(255, 255, 255, 0));
    EXPECT_EQ(image.color(1), qRgba(0, 0, 0, 255));
    // The table is indexed row first, while pixel and pixelIndex take x first. The 1 in row 0 is
    // pixel (0, 0); the 1 in row 1 is pixel (2, 1).
    const int expected[2][3] = {{1, 0, 0}, {0, 0, 1}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixelIndex(x, y), expected[y][x]) << x << "," << y;

    // Two inputs give a null image rather than an error: a bitmap that is not monochrome, and a
    // monochrome one that was default-constructed.
    EXPECT_TRUE(ExeSyncPhaseConverter::bitmapToImage(ColourBitmap()).isNull());
    EXPECT_TRUE(ExeSyncPhaseConverter::bitmapToImage(Orvo::Logo::Monochrome()).isNull());
}

TEST(SportConversions, ProfileListsInDeviceOrder) {
    SyncTest::KitTrainer trainer;
    // With no profiles added yet, both functions must return empty containers without throwing.
    EXPECT_TRUE(ExeSyncPhaseConverter::getSportsFromMonitor(trainer).isEmpty());
    EXPECT_TRUE(ExeSyncPhaseConverter::getIndexedSportsFromMonitor(trainer).isEmpty());

    const char16_t* names[] = {u"RUN", u"BIKE", u"SWIM"};
    const DeviceSport::Type types[] = {DeviceSport::Running, DeviceSport::Cycling,
                                       DeviceSport::Swimming};
    // Position i picks the name and the type, and only position 0 is a preset, so each entry can
    // be told from its neighbours if the order changes.
    for (int i = 0; i < 3; ++i)
        trainer.profileList.push_back(sportProfile(
            i == 0, Orvo::Limited<std::u16string>(names[i], 0, 10, u"RUNBIKESWM"),
            Orvo::Enum<DeviceSport::Type>(types[i], kSportTypes),
            Orvo::Enum<DeviceSport::Speed::Unit>(DeviceSport::Speed::AsSpeed, kSpeedUnits),
            DeviceSport::Icon()));

    const QList<WebSport> list = ExeSyncPhaseConverter::getSportsFromMonitor(trainer);
    const QHash<int, WebSport> indexed =
        ExeSyncPhaseConverter::getIndexedSportsFromMonitor(trainer);
    ASSERT_EQ(list.size(), 3);
    ASSERT_EQ(indexed.size(), 3);
    const WebSport::SportType web[] = {WebSport::RUNNING, WebSport::CYCLING, WebSport::SWIMMING};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].name(), QString::fromStdU16String(names[i]));
        EXPECT_EQ(list[i].sportType().value(), web[i]);
        // Indexing a const QHash with a missing key returns a default-constructed value, so the
        // key's presence is asserted before the name is compared.
        ASSERT_TRUE(indexed.contains(i));
        EXPECT_EQ(indexed[i].name(), QString::fromStdU16String(names[i]));
    }
    EXPECT_TRUE(list[0].preset().value());
    EXPECT_FALSE(list[1].preset().value());
}

TEST(SportConversions, DeviceRefusalsReachTheCaller) {
    // A device that claims more profiles than it hands out.
    class Short : public SyncTest::KitTrainer {
        // The count says 2 while the list below holds one profile, so index 0 can be served and
        // index 1 has nothing behind it.
        unsigned int profiles() override { return 2; }
    } trainer;
    trainer.profileList.push_back(DeviceSport::Profile());
    // The exception has to pass through both functions; returning the one profile that was read
    // would fail here. Any exception type is accepted.
    EXPECT_ANY_THROW(ExeSyncPhaseConverter::getSportsFromMonitor(trainer));
    EXPECT_ANY_THROW(ExeSyncPhaseConverter::getIndexedSportsFromMonitor(trainer));
}

} // namespace
