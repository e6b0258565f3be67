// The product settings both ways, the reminder towards the web, the
// activity program towards the device and the product defaults: each value
// crosses only where the other side can take it, a time where the unit can
// hold it.
#include "corvid/sync/tests/synckit.h"

#include "corvid/web/soap/common.h"
#include "corvid/ground/tests/localzone.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/sync/programconversions.h"
#include "corvid/sync/tests/syncrun.h"

#include "otransform/valueconverter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace O = Orvo;
using Corvid::Object::Product::ProductReminder;
using Corvid::Object::Product::ProductSettings;
using O::Product::Settings;

// Makes a Nullable that holds a value; the constructor takes the value's address. A field the
// tests never set this way stays null on the web object, which lets the conversions tell a given
// false from nothing given.
template <typename T>
Corvid::Nullable<T> productConvSet(const T& value) {
    return Corvid::Nullable<T>(&value);
}

// Both bounds are in kilometres. The minimum itself is allowed, the maximum is not, as the log
// note and bound tests of program starts show for the same Limit type.
O::Limit<O::Distance::Sample> productConvKm(double minimum, double maximum) {
    return O::Limit<O::Distance::Sample>(O::Distance::Sample(minimum),
                                         O::Distance::Sample(maximum));
}

// The values the tests vary, with defaults that leave each switch off, so that a true on the other
// side has to come from the test's own change. The face mode is a plain number because the tables
// also try modes by number.
struct ProductConvDevice {
    unsigned int volume = 2;
    unsigned int faceMode = O::Product::Face::ShowDate;
    bool consumption = false;
    O::Product::Autolap::State autolap = O::Product::Autolap::Off;
    bool sound = false;
    bool stamped = true;
};

// Every field present and usable, changed at noon on 1 May 2010 when
// stamped.
Settings productConvSettings(const ProductConvDevice& d = ProductConvDevice()) {
    using namespace O::Product;
    const O::DateTime may1(2010, 5, 1, 12, 0, 0);
    // The value is taken by copy so that decltype gives the plain type, without const or
    // reference, and one lambda serves fields of different types. Both branches build the same
    // Timestamped type, as the conditional operator needs.
    const auto stamp = [&](auto value) {
        using V = decltype(value);
        return d.stamped ? O::Timestamped<V>(value, may1) : O::Timestamped<V>(value);
    };
    // The list holds the modes this face accepts. Mode 1 is cast in by number so that CodesByTable
    // can send it as well as ShowDate. The set names Consumption as a component the face has, and
    // the next statement switches it on or off.
    Face face(O::Enum<Face::Mode>(static_cast<Face::Mode>(d.faceMode),
                                  {Face::ShowDate, static_cast<Face::Mode>(1), Face::ShowLogo,
                                   Face::ShowLabel, Face::ShowUserName}),
              std::set<Face::Component>{Face::Consumption});
    face.set(Face::Consumption, d.consumption);
    // The later tests lean on these values: unlocked, label LBL, metric, language en, a manual
    // keylock that is enabled, and a lap of 1 km. The web edits in AppliesWebValuesByTable choose
    // different ones, so a value that fails to cross is noticed. Changing one here means checking
    // the expectations that name it.
    return Settings(
        stamp(O::Enum<Settings::State>(Settings::Unlocked, {Settings::Unlocked, Settings::Locked})),
        stamp(O::Limited<std::u16string>(u"LBL", 0u, 8u)),
        stamp(O::Enum<Settings::Units>(Settings::Metric, {Settings::Metric, Settings::Imperial})),
        stamp(O::Enum<std::u16string>(u"en", {u"en", u"fi"})),
        stamp(O::Limited<unsigned int>(d.volume, O::Limit<unsigned int>(0, 8))),
        stamp(O::Optional<Face>(face)),
        stamp(O::Optional<Keylock>(Keylock(
            O::Enum<Keylock::Type>(Keylock::Manual, {Keylock::Manual, Keylock::Automatic}),
            O::Enum<Keylock::State>(Keylock::Enabled, {Keylock::Disabled, Keylock::Enabled})))),
        stamp(O::Optional<Buttons>(Buttons(O::Optional<bool>(d.sound)))),
        stamp(O::Optional<Autolap>(Autolap(
            O::Enum<Autolap::State>(d.autolap, {Autolap::Off, Autolap::On}),
            O::Limited<O::Distance::Sample>(O::Distance::Sample(1.0), productConvKm(0.1, 10.0))))));
}

TEST(ProductSettingsToWeb, CarriesWhatTheDeviceHas) {
    // Autolap, consumption and sound are off by default, so they are switched on here: the true
    // values expected below can then only stem from the device.
    ProductConvDevice d;
    d.autolap = O::Product::Autolap::On;
    d.consumption = true;
    d.sound = true;
    const Settings device = productConvSettings(d);
    // The web's change time is the instant: this computer's clock showed
    // the unit's change time, noon, at 10:00 UTC in Berlin in May.
    const CorvidTests::LocalZone berlin("Europe/Berlin");
    // The zone must be in force before this call, since the call turns the unit's clock time into
    // an instant. Berlin is two hours ahead of UTC in May, so 12:00 becomes 10:00.
    const ProductSettings web = convertOrvoSettingsToCorvidSettings("Heron", &device);
    EXPECT_EQ(web.updated(), QDateTime(QDate(2010, 5, 1), QTime(10, 0), Qt::UTC));
    // The default volume 2 is LOUD on the web; the table in the next test covers the other levels.
    EXPECT_EQ(web.volume().value(), ProductSettings::LOUD);
    EXPECT_TRUE(web.autolap().value());
    // The unit counts the lap in kilometres, the web in metres: 1.0 becomes 1000.0.
    EXPECT_DOUBLE_EQ(web.autolapDistance().value(), 1000.0);
    EXPECT_TRUE(web.buttonSound().value());
    EXPECT_TRUE(web.calorieView().value());
    EXPECT_EQ(web.keylockType().value(), ProductSettings::MANUAL);
    // An unlocked unit is a statement of its own and goes to the web as false. The null check that
    // follows tells this false from a lock that was left out.
    EXPECT_FALSE(web.settingsLock().value());
    EXPECT_FALSE(web.settingsLock().isNull());
    EXPECT_EQ(web.units().value(), Corvid::Object::UserType::METRIC);
    // Label and face are the Ibis's only; language and keylock state never
    // go to the web.
    EXPECT_TRUE(web.label().isEmpty());
    EXPECT_TRUE(web.face().isNull());
    EXPECT_TRUE(web.language().isEmpty());
    EXPECT_TRUE(web.keylockState().isNull());
}

// The Heron rows vary the face mode although no face is expected, which shows that the model and
// not the mode holds it back. Volume 7 lies inside the unit's range of 0 to 8 but has no level on
// the web, so it goes as NO_SOUND. Modes 0 and 1 both arrive as DATE.
TEST(ProductSettingsToWeb, CodesByTable) {
    const struct {
        const char* model;
        unsigned int volume;
        unsigned int faceMode;
        O::Product::Autolap::State autolap;
        ProductSettings::Volume webVolume;
        int webFace; // -1: none
        bool webAutolap;
    } cases[] = {
        {"Heron", 0, 0, O::Product::Autolap::Off, ProductSettings::NO_SOUND, -1, false},
        {"Heron", 1, 3, O::Product::Autolap::Off, ProductSettings::SOFT, -1, false},
        {"Heron", 3, 4, O::Product::Autolap::On, ProductSettings::VERY_LOUD, -1, true},
        {"Heron", 7, 5, O::Product::Autolap::Off, ProductSettings::NO_SOUND, -1, false},
        {"Ibis", 2, 1, O::Product::Autolap::Off, ProductSettings::LOUD, ProductSettings::DATE,
         false},
        {"Ibis", 2, 0, O::Product::Autolap::Off, ProductSettings::LOUD, ProductSettings::DATE,
         false},
        {"Ibis", 2, 3, O::Product::Autolap::Off, ProductSettings::LOUD, ProductSettings::LOGO,
         false},
        {"Ibis", 2, 4, O::Product::Autolap::Off, ProductSettings::LOUD, ProductSettings::MONITORID,
         false},
        {"Ibis", 2, 5, O::Product::Autolap::Off, ProductSettings::LOUD, ProductSettings::USERNAME,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.model << " volume " << c.volume << " face " << c.faceMode);
        ProductConvDevice d;
        d.volume = c.volume;
        d.faceMode = c.faceMode;
        d.autolap = c.autolap;
        const Settings device = productConvSettings(d);
        const ProductSettings web = convertOrvoSettingsToCorvidSettings(c.model, &device);
        EXPECT_EQ(web.volume().value(), c.webVolume);
        // The face is read only where the row expects one; for the others, being null is the whole
        // check.
        if (c.webFace < 0)
            EXPECT_TRUE(web.face().isNull());
        else
            EXPECT_EQ(static_cast<int>(web.face().value()), c.webFace);
        EXPECT_EQ(web.autolap().value(), c.webAutolap);
        // A lap that is off sends no distance.
        EXPECT_EQ(web.autolapDistance().isNull(), !c.webAutolap);
        // The model is a C string, so it is made a QString first; comparing it directly with a
        // literal would compare pointers, not text.
        EXPECT_EQ(web.label().isEmpty(), QString(c.model) != "Ibis");
    }
}

// A null pointer and settings without a usable value must give the same bare result. The second
// conversion uses the Ibis, the model that does send a face, so the null face there comes from the
// missing value and not from the model.
TEST(ProductSettingsToWeb, WithoutDeviceSettingsOrValuesNothingIsSet) {
    const ProductSettings none = convertOrvoSettingsToCorvidSettings("Heron", nullptr);
    const Settings empty;
    const ProductSettings bare = convertOrvoSettingsToCorvidSettings("Ibis", &empty);
    for (const ProductSettings* web : {&none, &bare}) {
        EXPECT_FALSE(web->updated().isValid());
        EXPECT_TRUE(web->volume().isNull());
        EXPECT_TRUE(web->autolap().isNull());
        EXPECT_TRUE(web->buttonSound().isNull());
        EXPECT_TRUE(web->calorieView().isNull());
        EXPECT_TRUE(web->face().isNull());
        EXPECT_TRUE(web->keylockType().isNull());
        EXPECT_TRUE(web->settingsLock().isNull());
        EXPECT_TRUE(web->units().isNull());
    }
}

TEST(ProductSettingsToDevice, AppliesWebValuesByTable) {
    using Check = std::function<void(const Settings& before, const Settings& after)>;
    using Edit = std::function<void(ProductSettings&)>;
    using namespace O::Product;
    // The face is stamped and optional, so value() takes off the stamp and the star the Optional
    // before the mode can be read; sound below goes the same way. Both need settings that do have
    // a face and buttons, as productConvSettings makes them.
    const auto mode = [](const Settings& s) { return (*s.face().value()).mode().value(); };
    const auto sound = [](const Settings& s) { return *(*s.buttons().value()).sound(); };
    const struct {
        const char* what;
        const char* model;
        Edit edit;
        Check check;
    } cases[] = {
        {"volume", "Heron",
         [](ProductSettings& w) { w.setVolume(productConvSet(ProductSettings::VERY_LOUD)); },
         [](const Settings&, const Settings& a) { EXPECT_EQ(a.volume().value().value(), 3u); }},
        {"autolap on with 1500 m", "Heron",
         [](ProductSettings& w) {
             // The distance crosses from metres to kilometres, 1500 to 1.5, which lies inside the
             // unit's lap range of 0.1 to 10 km.
             w.setAutolap(productConvSet(true));
             w.setAutolapDistance(productConvSet(1500.0));
         },
         [](const Settings&, const Settings& a) {
             EXPECT_EQ((*a.autolap().value()).state().value(), Autolap::On);
             EXPECT_DOUBLE_EQ((*a.autolap().value()).distance().value().kilometers(), 1.5);
         }},
        {"autolap off changes nothing", "Heron",
         [](ProductSettings& w) {
             // The unit's autolap is off already, so this row rests on the distance: it has to
             // stay at 1 km although the web brings 1500 m along with the switch.
             w.setAutolap(productConvSet(false));
             w.setAutolapDistance(productConvSet(1500.0));
         },
         [](const Settings& b, const Settings& a) {
             EXPECT_EQ(*a.autolap().value(), *b.autolap().value());
         }},
        {"Ibis without web sound gets it on", "Ibis", [](ProductSettings&) {},
         [sound](const Settings&, const Settings& a) { EXPECT_TRUE(sound(a)); }},
        {"other model without web sound keeps it", "Heron", [](ProductSettings&) {},
         [sound](const Settings&, const Settings& a) { EXPECT_FALSE(sound(a)); }},
        {"web sound", "Heron", [](ProductSettings& w) { w.setButtonSound(productConvSet(true)); },
         [sound](const Settings&, const Settings& a) { EXPECT_TRUE(sound(a)); }},
        {"calorie view", "Heron",
         [](ProductSettings& w) { w.setCalorieView(productConvSet(true)); },
         [](const Settings&, const Settings& a) {
             EXPECT_TRUE((*a.face().value()).active(Face::Consumption));
         }},
        {"face MONITORID is the label", "Heron",
         [](ProductSettings& w) { w.setFace(productConvSet(ProductSettings::MONITORID)); },
         [mode](const Settings&, const Settings& a) { EXPECT_EQ(mode(a), Face::ShowLabel); }},
        {"face USERNAME", "Heron",
         [](ProductSettings& w) { w.setFace(productConvSet(ProductSettings::USERNAME)); },
         [mode](const Settings&, const Settings& a) { EXPECT_EQ(mode(a), Face::ShowUserName); }},
        {"face LOGO", "Heron",
         [](ProductSettings& w) { w.setFace(productConvSet(ProductSettings::LOGO)); },
         [mode](const Settings&, const Settings& a) { EXPECT_EQ(mode(a), Face::ShowLogo); }},
        {"keylock type, never its state", "Heron",
         [](ProductSettings& w) {
             // The type changes from manual to automatic, while the web's false for the state must
             // not reach the unit, whose keylock stays enabled.
             w.setKeylockType(productConvSet(ProductSettings::AUTOMATIC));
             w.setKeylockState(productConvSet(false));
         },
         [](const Settings&, const Settings& a) {
             EXPECT_EQ((*a.keylock().value()).type().value(), Keylock::Automatic);
             EXPECT_EQ((*a.keylock().value()).state().value(), Keylock::Enabled);
         }},
        {"language", "Heron", [](ProductSettings& w) { w.setLanguage("fi"); },
         [](const Settings&, const Settings& a) {
             EXPECT_EQ(a.language().value().value(), u"fi");
         }},
        {"empty language changes nothing", "Heron", [](ProductSettings& w) { w.setLanguage(""); },
         [](const Settings&, const Settings& a) {
             // An empty string counts as no language given, so the unit's own en remains.
             EXPECT_EQ(a.language().value().value(), u"en");
         }},
        {"settings lock", "Heron",
         [](ProductSettings& w) { w.setSettingsLock(productConvSet(true)); },
         [](const Settings&, const Settings& a) {
             EXPECT_EQ(a.state().value().value(), Settings::Locked);
         }},
        {"units", "Heron",
         [](ProductSettings& w) { w.setUnits(productConvSet(Corvid::Object::UserType::IMPERIAL)); },
         [](const Settings&, const Settings& a) {
             EXPECT_EQ(a.units().value().value(), Settings::Imperial);
         }},
        {"label and time never written", "Ibis",
         [](ProductSettings& w) {
             // The Ibis is the model whose label goes to the web, and even there the label does
             // not come back. The change time has to stay at noon on 1 May 2010 instead of moving
             // to the web's 2020.
             w.setLabel("WEB");
             w.setUpdated(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));
         },
         [](const Settings& b, const Settings& a) {
             EXPECT_EQ(a.label().value().value(), u"LBL");
             EXPECT_EQ(*a.touched(), *b.touched());
         }},
    };
    // Each row edits a blank web object and converts it against the same device settings. The
    // check gets the settings from before as well as after, so a row can also demand that nothing
    // changed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Settings device = productConvSettings();
        ProductSettings web;
        c.edit(web);
        const Settings after = convertCorvidSettingsToOrvoSettings(c.model, device, web);
        c.check(device, after);
    }
}

// Name text RUN usable or not; limits 0 to 100 km, 0 to 10000 kcal,
// 0 to 10 hours.
O::Reminder::Target productConvTarget(O::Reminder::Target::Type type, bool nameUsable) {
    // A Limited built without a value stands for a name that is not usable, the case in which the
    // web reminder needs another short name.
    const O::Limited<std::u16string> name =
        nameUsable ? O::Limited<std::u16string>(u"RUN", 0u, 8u) : O::Limited<std::u16string>();
    O::Consumption::Sample kcal;
    kcal.calories(450000); // 450 kcal, in the library's thousandths
    O::Consumption::Sample top;
    top.calories(10000000);
    // Duration, distance and consumption are filled in whatever the type is, so that the test can
    // see distance and calories held back when the type does not call for them. Durations are in
    // milliseconds: 1800000 is 30 minutes, 36000000 is 10 hours.
    return O::Reminder::Target(
        type, true, false, name, O::Optional<O::DateTime>(),
        O::Limited<O::Duration>(O::Duration(1800000u),
                                O::Limit<O::Duration>(O::Duration(0u), O::Duration(36000000u))),
        O::Limited<O::Distance::Sample>(O::Distance::Sample(2.5), productConvKm(0.0, 100.0)),
        O::Limited<O::Consumption::Sample>(
            kcal, O::Limit<O::Consumption::Sample>(O::Consumption::Sample(), top)));
}

// A usable name from the unit becomes the short name and the fixed text "remind" the long one.
// Without a usable name "remind" moves to the short name and the long name stays empty.
TEST(ProductReminderToWeb, NameAndValueByTargetType) {
    const struct {
        O::Reminder::Target::Type type;
        bool nameUsable;
        const char* name;
        const char* shortName;
        ProductReminder::ReminderType webType;
    } cases[] = {
        {O::Reminder::Target::ByDistance, true, "remind", "RUN", ProductReminder::DISTANCE},
        {O::Reminder::Target::ByConsumption, false, "", "remind", ProductReminder::CALORIE},
        {O::Reminder::Target::ByDuration, true, "remind", "RUN", ProductReminder::DURATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SyncKit::Fake<SyncKit::ReminderFeature> unit(u"Finch");
        // An empty target fills slot 0 and the real one sits in slot 1, the index given to the
        // conversion. A conversion that ignored the index would read the empty target and fail
        // here.
        unit.targets_.push_back(O::Reminder::Target());
        unit.targets_.push_back(productConvTarget(c.type, c.nameUsable));
        const ProductReminder web = convertOrvoReminderToCorvidReminder(unit, 1);
        EXPECT_EQ(web.name(), c.name);
        EXPECT_EQ(web.shortName(), c.shortName);
        EXPECT_TRUE(web.enabled().value());
        EXPECT_EQ(web.type().value(), c.webType);
        EXPECT_EQ(web.distance().isNull(), c.webType != ProductReminder::DISTANCE);
        EXPECT_EQ(web.calories().isNull(), c.webType != ProductReminder::CALORIE);
        if (c.webType == ProductReminder::DISTANCE) {
            // Kilometres become metres: 2.5 is sent as 2500.
            EXPECT_DOUBLE_EQ(web.distance().value(), 2500.0);
        } else if (c.webType == ProductReminder::CALORIE) {
            EXPECT_EQ(web.calories().value(), 450); // whole kilocalories
        } else {
            EXPECT_EQ(web.duration().toMilliseconds(), 1800000u);
        }
    }
}

// The unit's program is switched off and the test sets no switch on the web side, yet the result
// must be active. In the row without a web goal the unit's own Goal90 stays.
TEST(ActivityProgramToDevice, GoalStartAndSwitch) {
    using Info = Corvid::Object::Program::TrainingProgramInfo;
    const O::Limited<O::DateTime> start(
        O::DateTime(2010, 1, 1, 0, 0, 0),
        O::Limit<O::DateTime>(O::DateTime(2000, 1, 1, 0, 0, 0), O::DateTime(2030, 1, 1, 0, 0, 0)));
    const struct {
        int webGoal; // -1: none
        O::Activity::Goal goal;
    } cases[] = {
        {Info::T60, O::Activity::Goal60},
        {Info::T90, O::Activity::Goal90},
        {Info::T120, O::Activity::Goal120},
        {-1, O::Activity::Goal90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.webGoal);
        const O::Activity::Program device(false, start, O::Activity::Goal90);
        Info web;
        if (c.webGoal >= 0)
            web.setGoal(productConvSet(static_cast<Info::Goal>(c.webGoal)));
        // The unit's clock time, as the service's "Z" form reads.
        web.setStart(QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7), Qt::UTC));
        const O::Activity::Program after =
            convertCorvidActivityProgramToOrvoActivityProgram("Ibis", device, web);
        EXPECT_EQ(after.goal(), c.goal);
        EXPECT_TRUE(after.active());
        // The clock time crosses digit for digit, with no shift by the computer's zone, so no
        // LocalZone is needed. This differs from the settings' change time, which is converted to
        // an instant.
        EXPECT_EQ(Common::toQDateTime(after.start().value()),
                  QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7), Qt::UTC));
    }
}

// A start no unit holds (year 1, as .NET and Go write a time never set)
// or outside the unit's bounds (the epoch) is none: the unit keeps its own
// start, the goal and the switch still cross, and the log names the start.
TEST(ActivityProgramToDevice, AStartNoUnitHoldsIsNone) {
    using Info = Corvid::Object::Program::TrainingProgramInfo;
    const O::Limited<O::DateTime> start(
        O::DateTime(2010, 1, 1, 0, 0, 0),
        O::Limit<O::DateTime>(O::DateTime(2000, 1, 1, 0, 0, 0), O::DateTime(2030, 1, 1, 0, 0, 0)));
    const O::Activity::Program device(false, start, O::Activity::Goal60);
    // Year 1 is tried without and with a zone mark. The epoch lies before the unit's lower bound
    // of 2000, and the start of 2030 is the upper bound itself, which is already outside.
    for (const char* text : {"0001-01-01T00:00:00", "0001-01-01T00:00:00Z", "1970-01-01T00:00:00Z",
                             "2030-01-01T00:00:00Z"}) {
        SCOPED_TRACE(text);
        Info web;
        web.setGoal(productConvSet(Info::T120));
        web.setStart(Transform::dateTimeFromText(QString::fromLatin1(text)));
        // The text has to parse, otherwise the start would be dropped as unreadable and the test
        // would pass without trying the bounds.
        ASSERT_TRUE(web.start().isValid());
        // The watch is set up before the conversion, so that the note written during it counts as
        // added. A new one for each text keeps an earlier note from satisfying a later check.
        const SyncRunTest::LogWatch log;
        const O::Activity::Program after =
            convertCorvidActivityProgramToOrvoActivityProgram("Ibis", device, web);
        EXPECT_EQ(after.start().value(), O::DateTime(2010, 1, 1, 0, 0, 0));
        // The unit had Goal60 and was off, so Goal120 and the active switch show that refusing the
        // start does not stop the rest of the program.
        EXPECT_EQ(after.goal(), O::Activity::Goal120);
        EXPECT_TRUE(after.active());
        EXPECT_TRUE(log.added().contains(QStringLiteral("NOTE! The service's program start is '")))
            << log.added().toStdString();
    }
}

TEST(ProductDefaults, FaceShowsTheLabelAndSettingsUnlock) {
    // The settings start with the logo on the face and the lock on, so both defaults have
    // something to change. The volume stands for what the defaults leave as it was.
    ProductConvDevice d;
    d.faceMode = O::Product::Face::ShowLogo;
    Settings device = productConvSettings(d);
    device.state(Settings::Locked);
    const Settings defaults = Common::applyProductDefaults(device);
    EXPECT_EQ((*defaults.face().value()).mode().value(), O::Product::Face::ShowLabel);
    EXPECT_EQ(defaults.state().value().value(), Settings::Unlocked);
    EXPECT_EQ(defaults.volume().value().value(), device.volume().value().value());

    SyncKit::Fake<SyncKit::ProductFeature> unit(u"Heron");
    // The unit must hold the locked settings before the defaults are asked for, so that Unlocked
    // is the work of the defaults and not of what the unit had.
    unit.hold(device);
    EXPECT_EQ(Common::defaultProductSettings(&unit).state().value().value(), Settings::Unlocked);
    // Without a unit there are no settings to start from: the state comes back unusable, not as
    // Unlocked, so a caller has to test usable() before reading it.
    EXPECT_FALSE(Common::defaultProductSettings(nullptr).state().value().usable());
}

} // namespace
