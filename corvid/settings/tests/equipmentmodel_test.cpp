// The bikes and the bike in use as the equipment pages hold them: the
// item's defaults and equality, a load's conversion of each profile
// (millimetres and grams, bounds one below the unit's excluded upper
// bound, names, sensors, auto start), the keeping of edits across the
// reload of an unchanged unit, the save of only the changed bikes and of
// only what the pages own, the failures, and the Egret's bikes over the
// simulator.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/equipmentkit.h"
#include "tools/orvod-sim/egret.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/equipment/equipmentdata.h"
#include "corvid/settings/equipment/equipmentmodel.h"
#include "liborvo/text/con7.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace O = Orvo;
using EquipmentKit::BikeSpec;

// Gives the model's own value, not a copy, so a test that wants to edit has to copy it first. The
// cast is not checked: the model must hold an EquipmentData.
const EquipmentData& equipmentTestData(const EquipmentModel& model) {
    return *qobject_cast<const EquipmentData*>(model.data());
}

// Mounts a bike unit on a running service and hands it to the model, without loading. Each test
// first puts its bikes on the unit with hold(), then calls load(), and afterwards compares the
// model's working value, its device copy, the unit's profiles and the noted calls.
class EquipmentModelOnKit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.start());
        unit = EquipmentKit::mountBikes(service, 1);
        ASSERT_NE(unit, nullptr);
        // The unit is held as its feature class, while the model takes the abstract monitor; the
        // dynamic_cast crosses from one base of the mounted object to the other.
        model.setMonitor(dynamic_cast<O::Monitor::Abstract*>(unit));
    }
    const EquipmentData& working() const { return equipmentTestData(model); }
    const EquipmentItem& item(int i) const { return working().items.at(i); }
    // Changes a copy and passes it through setData, which compares it with the current value to
    // decide whether anything changed. The index has to be within the loaded list.
    void edit(int i, const std::function<void(EquipmentItem&)>& change) {
        EquipmentData edited(working());
        change(edited.items[i]);
        model.setData(&edited);
    }
    // Looks into the unit's vector directly, so checking a profile adds nothing to the noted calls
    // and cannot set off a fault.
    const O::Equipment::Profile& held(int i) const { return unit->bikes.at(static_cast<std::size_t>(i)); }
    // Untaught and disabled both count as off here; tests that need to tell them apart ask
    // taught().
    bool sensorOn(int i, unsigned int bit) const {
        return held(i).sensor(static_cast<O::Equipment::Sensor::Type>(bit)).state().value() ==
               O::Equipment::Sensor::Enabled;
    }

    // Declared before the model, so the service is destroyed after it and the monitor's owner
    // outlives its user.
    SyncKit::Service service;
    EquipmentKit::BikeUnitFeature* unit = nullptr;
    EquipmentModel model;
};

TEST(EquipmentItemValue, DefaultsAndAnEqualityThatIgnoresOnlyTheChainUsableFlags) {
    const EquipmentItem d;
    EXPECT_EQ(d.name, QString());
    EXPECT_EQ(d.nameMinLength, 1);
    EXPECT_EQ(d.nameMaxLength, 14);
    EXPECT_TRUE(d.nameUsable && d.wheelUsable && d.autoStart && d.autoStartSupported);
    EXPECT_TRUE(d.speedSensorOn && d.speedSensorPresent && !d.speedSensorTaught);
    EXPECT_TRUE(d.cadenceSensorOn && d.cadenceSensorPresent && !d.cadenceSensorTaught);
    EXPECT_TRUE(d.powerSensorOn && d.powerSensorPresent && !d.powerSensorTaught);
    EXPECT_TRUE(d.chainWeightUsable && d.chainSpanUsable && d.chainLengthUsable);
    // Four triples of value, lowest and highest: wheel, chain weight, chain span, chain length.
    const std::vector<double> numbers{d.wheelSize,   d.wheelSizeMin,   d.wheelSizeMax,   d.chainWeight,
                                      d.chainWeightMin, d.chainWeightMax, d.chainSpan,   d.chainSpanMin,
                                      d.chainSpanMax, d.chainLength,   d.chainLengthMin, d.chainLengthMax};
    EXPECT_EQ(numbers, (std::vector<double>{210, 100, 399, 200, 200, 399, 30, 30, 59.9, 100, 100, 199.9}));

    // One row changes one field of a default item; stillEqual says whether the item must still
    // equal an untouched one. The last three rows, the chain's usable flags, are the ones that
    // must.
    struct Change {
        const char* field;
        std::function<void(EquipmentItem&)> apply;
        bool stillEqual;
    };
    const std::vector<Change> changes{
        {"name", [](EquipmentItem& i) { i.name = "x"; }, false},
        {"nameMinLength", [](EquipmentItem& i) { i.nameMinLength = 2; }, false},
        {"nameMaxLength", [](EquipmentItem& i) { i.nameMaxLength = 2; }, false},
        {"nameUsable", [](EquipmentItem& i) { i.nameUsable = false; }, false},
        {"allowedCharacters", [](EquipmentItem& i) { i.allowedCharacters << QChar('a'); }, false},
        {"wheelSize", [](EquipmentItem& i) { i.wheelSize = 211; }, false},
        {"wheelSizeMax", [](EquipmentItem& i) { i.wheelSizeMax = 398; }, false},
        {"wheelUsable", [](EquipmentItem& i) { i.wheelUsable = false; }, false},
        {"autoStart", [](EquipmentItem& i) { i.autoStart = false; }, false},
        {"autoStartSupported", [](EquipmentItem& i) { i.autoStartSupported = false; }, false},
        {"speedSensorOn", [](EquipmentItem& i) { i.speedSensorOn = false; }, false},
        {"cadenceSensorTaught", [](EquipmentItem& i) { i.cadenceSensorTaught = true; }, false},
        {"powerSensorPresent", [](EquipmentItem& i) { i.powerSensorPresent = false; }, false},
        {"chainWeight", [](EquipmentItem& i) { i.chainWeight = 201; }, false},
        {"chainSpanMax", [](EquipmentItem& i) { i.chainSpanMax = 59; }, false},
        {"chainLengthMin", [](EquipmentItem& i) { i.chainLengthMin = 101; }, false},
        {"chainWeightUsable", [](EquipmentItem& i) { i.chainWeightUsable = false; }, true},
        {"chainSpanUsable", [](EquipmentItem& i) { i.chainSpanUsable = false; }, true},
        {"chainLengthUsable", [](EquipmentItem& i) { i.chainLengthUsable = false; }, true},
    };
    // Each row starts from a fresh item, so changes don't add up. Both operators are checked,
    // because != could disagree with ==, and the field's name identifies a failing row.
    for (const Change& c : changes) {
        EquipmentItem changed;
        c.apply(changed);
        EXPECT_EQ(changed == d, c.stillEqual) << c.field;
        EXPECT_EQ(changed != d, !c.stillEqual) << c.field;
    }

    // Lists differ by length first (two items against one), then by any item: with two each they
    // are equal until the second one's name changes.
    EquipmentData a, b;
    a.items << d << d;
    b.items << d;
    EXPECT_TRUE(a != b);
    b.items << d;
    EXPECT_TRUE(a == b);
    b.items[1].name = "other";
    EXPECT_TRUE(a != b);
    // Both indexes are 0 here, so the inequality can come only from the supported flag.
    EquipmentDataIndex x, y;
    EXPECT_EQ(x.index, 0);
    EXPECT_FALSE(x.supported);
    y.supported = true;
    EXPECT_TRUE(x != y);
}

// No monitor is set, so this covers the model's state before any unit is involved: three
// placeholder bikes, equal in the working value and the device copy and therefore not modified.
TEST(EquipmentModelLife, StartsWithThreeBikesAndAResetEmptiesItKeepingTheModifiedFlag) {
    EquipmentModel model;
    const EquipmentData& data = equipmentTestData(model);
    ASSERT_EQ(data.items.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(data.items[i].name, QString("Bike %1").arg(i + 1));
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(model.isFirstLoad());
    EXPECT_EQ(model.deviceCopy()->items, data.items);

    EquipmentData edited(data);
    edited.items[0].wheelSize = 2000;
    model.setData(&edited);
    ASSERT_TRUE(model.isModified());
    // The spy starts after the edit, so the single signal it counts is the reset's.
    QSignalSpy changed(&model, &Model::dataChanged);
    model.reset();
    ASSERT_EQ(changed.count(), 1);
    // The signal's second argument reports an unmodified value, yet isModified() below still
    // answers true. Code that listens to the signal and code that asks the model see different
    // answers after a reset.
    EXPECT_FALSE(changed[0][1].toBool());
    EXPECT_TRUE(equipmentTestData(model).items.isEmpty());
    EXPECT_TRUE(model.deviceCopy()->items.isEmpty());
    EXPECT_TRUE(model.isFirstLoad());
    EXPECT_TRUE(model.isModified());

    EquipmentIndexModel index;
    const auto* value = qobject_cast<const EquipmentDataIndex*>(index.data());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->index, 0);
    EXPECT_FALSE(value->supported);
}

// 1 is an answer of its own, apart from 0 for success and -1 for a failure, and it leaves the
// three placeholder bikes in place.
TEST(EquipmentModelLife, WithoutAMonitorLoadAndSaveAnswerOne) {
    EquipmentModel bikes;
    EquipmentIndexModel inUse;
    EXPECT_EQ(bikes.load(), 1);
    EXPECT_EQ(bikes.save(), 1);
    EXPECT_EQ(inUse.load(), 1);
    EXPECT_EQ(inUse.save(), 1);
    EXPECT_EQ(equipmentTestData(bikes).items.size(), 3);
}

// Centimetres are multiplied by 10 and kilograms by 1000, and one is then taken off the upper
// bound, because the unit excludes it. The wheel's 400 cm become 4000 mm, shown as 3999; the
// chain's 0.4 kg become 400 g, shown as 399; a name limit of 15 becomes 14.
TEST_F(EquipmentModelOnKit, ALoadConvertsEachProfileToMillimetresAndGramsWithTheBoundsShownOneLower) {
    BikeSpec first;
    first.wheel = 211.0;
    // The second bike shows one slot of each kind: speed untaught, cadence missing, power taught
    // but switched off.
    BikeSpec second;
    second.sensorSlots = EquipmentKit::kSpeedSlot | EquipmentKit::kPowerSlot;
    second.speedState = EquipmentKit::kUntaught;
    second.powerState = 0;
    second.autostartOffered = false;
    unit->hold({first, second});
    ASSERT_EQ(model.load(), 0);
    ASSERT_EQ(working().items.size(), 2);

    const EquipmentItem& a = item(0);
    EXPECT_EQ(a.name, "Road");
    EXPECT_TRUE(a.nameUsable);
    EXPECT_EQ(a.nameMinLength, 1);
    EXPECT_EQ(a.nameMaxLength, 14);
    // The characters come back in code order, capitals first, not in the order "eBdRao" of the
    // spec.
    EXPECT_EQ(a.allowedCharacters, (QList<QChar>{'B', 'R', 'a', 'd', 'e', 'o'}));
    EXPECT_TRUE(a.wheelUsable);
    EXPECT_DOUBLE_EQ(a.wheelSize, 2110.0);
    EXPECT_DOUBLE_EQ(a.wheelSizeMin, 1000.0);
    EXPECT_DOUBLE_EQ(a.wheelSizeMax, 3999.0);
    EXPECT_DOUBLE_EQ(a.chainWeight, 300.0);
    EXPECT_DOUBLE_EQ(a.chainWeightMin, 200.0);
    EXPECT_DOUBLE_EQ(a.chainWeightMax, 399.0);
    EXPECT_DOUBLE_EQ(a.chainLength, 120.0);
    EXPECT_DOUBLE_EQ(a.chainLengthMin, 100.0);
    EXPECT_DOUBLE_EQ(a.chainLengthMax, 199.0);
    EXPECT_DOUBLE_EQ(a.chainSpan, 40.0);
    EXPECT_DOUBLE_EQ(a.chainSpanMin, 30.0);
    EXPECT_DOUBLE_EQ(a.chainSpanMax, 59.0);
    EXPECT_TRUE(a.autoStartSupported && a.autoStart);
    EXPECT_TRUE(a.speedSensorPresent && a.speedSensorTaught && a.speedSensorOn);
    EXPECT_TRUE(a.cadenceSensorPresent && a.cadenceSensorTaught && a.cadenceSensorOn);
    EXPECT_TRUE(a.powerSensorPresent && a.powerSensorTaught && a.powerSensorOn);

    // An untaught slot is present but neither taught nor on; a missing slot
    // is none of the three; a paired one switched off is taught, not on.
    const EquipmentItem& b = item(1);
    EXPECT_TRUE(b.speedSensorPresent);
    EXPECT_FALSE(b.speedSensorTaught || b.speedSensorOn);
    EXPECT_FALSE(b.cadenceSensorPresent || b.cadenceSensorTaught || b.cadenceSensorOn);
    EXPECT_TRUE(b.powerSensorPresent && b.powerSensorTaught);
    EXPECT_FALSE(b.powerSensorOn);
    // The spec still has autostart set to true; since the unit doesn't offer it, the item must
    // show it as off.
    EXPECT_FALSE(b.autoStartSupported || b.autoStart);

    EXPECT_FALSE(model.isModified());
    EXPECT_FALSE(model.isFirstLoad());
    // hold() emptied the list, so this is the whole traffic of a load: the count once, then each
    // profile once.
    EXPECT_EQ(unit->calls, (std::vector<std::string>{"profiles", "read 0", "read 1"}));
}

// Three cases side by side: a normal bike, one whose limits accept nothing, and a profile without
// a bike. The last two keep the same default numbers but differ in the usable flags.
TEST_F(EquipmentModelOnKit, UnusableLimitsKeepTheDefaultsAndAnUnusableNameIsNeverWritten) {
    BikeSpec usable;
    BikeSpec unusable;
    unusable.nameUpper = 1; // (1, 1): no length accepted
    // Equal bounds make build() leave the value out, here for the wheel and below for weight,
    // length and span.
    unusable.wheelUpper = unusable.wheelLower;
    unusable.weightUpper = unusable.weightLower;
    unusable.lengthUpper = unusable.lengthLower;
    unusable.spanUpper = unusable.spanLower;
    BikeSpec shoes;
    shoes.hasBike = false;
    unit->hold({usable, unusable, shoes});
    ASSERT_EQ(model.load(), 0);
    ASSERT_EQ(working().items.size(), 3);

    const EquipmentItem& b = item(1);
    const EquipmentItem defaults;
    EXPECT_FALSE(b.nameUsable);
    // The placeholder name is numbered from the position in the list: index 1 gives "Bike 2".
    EXPECT_EQ(b.name, "Bike 2");
    EXPECT_EQ(b.nameMinLength, 1);
    EXPECT_EQ(b.nameMaxLength, 14);
    EXPECT_FALSE(b.wheelUsable || b.chainWeightUsable || b.chainLengthUsable || b.chainSpanUsable);
    EXPECT_EQ(b.wheelSize, defaults.wheelSize);
    EXPECT_EQ(b.chainWeight, defaults.chainWeight);
    EXPECT_EQ(b.chainLengthMax, defaults.chainLengthMax);
    EXPECT_EQ(b.chainSpanMin, defaults.chainSpanMin);
    // A profile without a bike keeps every wheel and chain default.
    const EquipmentItem& c = item(2);
    // The flags stay true here, unlike for the bike above, since there is no wheel or chain whose
    // limits could turn them off.
    EXPECT_TRUE(c.wheelUsable && c.chainWeightUsable);
    EXPECT_EQ(c.wheelSize, defaults.wheelSize);
    EXPECT_EQ(c.chainSpanMax, defaults.chainSpanMax);

    // Changing the shown name of the unnamed bike writes the profile but
    // leaves its name alone (the unit's name would refuse any text).
    edit(1, [](EquipmentItem& i) {
        // The auto start is changed along with the name so that the write leaves a visible trace,
        // even though the name is held back.
        i.name = "Renamed";
        i.autoStart = false;
    });
    unit->calls.clear();
    ASSERT_EQ(model.save(), 0);
    EXPECT_EQ(unit->calls, (std::vector<std::string>{"read 1", "write 1"}));
    // The profile was written, as the auto start below shows, but its name is still the empty one
    // the unit had.
    EXPECT_EQ(held(1).name().value(), u"");
    EXPECT_FALSE(held(1).autostart().value());
}

// The first bike is left alone and the second gets a change in nearly every field, so the noted
// calls show which profiles a save touches and the profile shows what it alters.
TEST_F(EquipmentModelOnKit, EditingTheSecondBikeReadsAndWritesOnlyItsProfileAndOnlyWhatThePagesOwn) {
    BikeSpec first;
    BikeSpec second;
    second.speedState = EquipmentKit::kUntaught;
    second.cadenceState = 1;
    second.powerState = EquipmentKit::kUntaught;
    unit->hold({first, second});
    ASSERT_EQ(model.load(), 0);

    edit(1, [](EquipmentItem& i) {
        // The same name as loaded, so it makes no difference to the item.
        i.name = "Road";
        i.wheelSize = 2105.0;
        i.chainWeight = 250.0;
        i.chainLength = 150.0;
        i.chainSpan = 45.0;
        i.autoStart = false;
        // The speed slot is not taught: switching it changes nothing; the
        // power slot is switched even so; the cadence slot is taught.
        i.speedSensorOn = true;
        i.cadenceSensorOn = false;
        i.powerSensorOn = true;
    });
    ASSERT_TRUE(model.isModified());
    unit->calls.clear();
    ASSERT_EQ(model.save(), 0);
    // The save reads the unit's profile again before writing it. The edits go into that profile,
    // which keeps the parts the pages don't show.
    EXPECT_EQ(unit->calls, (std::vector<std::string>{"read 1", "write 1"}));
    EXPECT_FALSE(model.isModified());
    // A successful save makes the device copy equal to the working value, which is what clears the
    // modified state.
    EXPECT_EQ(*model.deviceCopy(), working());

    const O::Equipment::Profile& p = held(1);
    // The way back divides by the same factors: 2105 mm give 210.5 cm, 250 g give 0.25 kg, 150 mm
    // give 15 cm and 45 mm give 4.5 cm.
    EXPECT_DOUBLE_EQ(p.bike().value().wheel().perimeter().value().centimeters(), 210.5);
    EXPECT_DOUBLE_EQ(p.bike().value().chain().weight().value().kilograms(), 0.25);
    EXPECT_DOUBLE_EQ(p.bike().value().chain().length().value().centimeters(), 15.0);
    EXPECT_DOUBLE_EQ(p.bike().value().chain().span().value().centimeters(), 4.5);
    EXPECT_FALSE(p.autostart().value());
    EXPECT_FALSE(p.sensor(static_cast<O::Equipment::Sensor::Type>(EquipmentKit::kSpeedSlot)).taught());
    EXPECT_FALSE(sensorOn(1, EquipmentKit::kCadenceSlot));
    EXPECT_TRUE(sensorOn(1, EquipmentKit::kPowerSlot));
    // The first bike was not touched.
    EXPECT_DOUBLE_EQ(held(0).bike().value().wheel().perimeter().value().centimeters(), 210.0);

    // A reload of what was written reads it back as saved.
    ASSERT_EQ(model.load(), 0);
    // Reading back gives the same item, so no rounding on the way to the unit and back makes the
    // bike look changed.
    EXPECT_FALSE(model.isModified());
    EXPECT_DOUBLE_EQ(item(1).wheelSize, 2105.0);
    EXPECT_FALSE(item(1).cadenceSensorOn);

    // Unmodified, a save touches nothing.
    unit->calls.clear();
    // The save answers success without even reading a profile.
    ASSERT_EQ(model.save(), 0);
    EXPECT_TRUE(unit->calls.empty());
}

// A load compares what it read with the device copy from the load before. If the two are equal,
// the working value with its edits stays; if they differ, the unit's value replaces both copies.
TEST_F(EquipmentModelOnKit, AnEditSurvivesTheReloadOfAnUnchangedUnitAndAChangedUnitDiscardsIt) {
    unit->hold({BikeSpec(), BikeSpec()});
    ASSERT_EQ(model.load(), 0);
    edit(0, [](EquipmentItem& i) { i.wheelSize = 2000.0; });
    ASSERT_TRUE(model.isModified());

    QSignalSpy changed(&model, &Model::dataChanged);
    ASSERT_EQ(model.load(), 0);
    EXPECT_DOUBLE_EQ(item(0).wheelSize, 2000.0);
    EXPECT_TRUE(model.isModified());
    // The signal is sent although the value stayed the same, and its flag still says modified.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed[0][1].toBool());

    BikeSpec changedOnUnit;
    // The unit goes from 210 to 220 cm, so its 2200 mm win over the edited 2000 mm.
    changedOnUnit.wheel = 220.0;
    unit->hold({changedOnUnit, BikeSpec()});
    ASSERT_EQ(model.load(), 0);
    EXPECT_DOUBLE_EQ(item(0).wheelSize, 2200.0);
    EXPECT_FALSE(model.isModified());

    // Four bikes, then two: the list follows the unit.
    unit->hold({BikeSpec(), BikeSpec(), BikeSpec(), BikeSpec()});
    ASSERT_EQ(model.load(), 0);
    EXPECT_EQ(working().items.size(), 4);
    unit->hold({BikeSpec(), BikeSpec()});
    ASSERT_EQ(model.load(), 0);
    EXPECT_EQ(working().items.size(), 2);
    EXPECT_EQ(model.deviceCopy()->items.size(), 2);
}

// Three values must be ignored without a signal: one equal to the current value, one of another
// data type, and null.
TEST_F(EquipmentModelOnKit, SetDataTakesOnlyAChangedEquipmentValueAndRevertRestoresTheDeviceCopy) {
    unit->hold({BikeSpec()});
    ASSERT_EQ(model.load(), 0);
    QSignalSpy changed(&model, &Model::dataChanged);
    EquipmentData same(working());
    model.setData(&same);
    EquipmentDataIndex other;
    model.setData(&other);
    model.setData(nullptr);
    EXPECT_EQ(changed.count(), 0);

    edit(0, [](EquipmentItem& i) { i.chainSpan = 50.0; });
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed[0][1].toBool());
    // Back to the unit's value by hand: not modified.
    edit(0, [](EquipmentItem& i) { i.chainSpan = 40.0; });
    // The flag comes from comparing with the device copy, not from the fact that something was
    // set: the chain span of 40 mm is the unit's 4 cm again. The signal is still sent, because the
    // working value changed.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_FALSE(changed[1][1].toBool());

    edit(0, [](EquipmentItem& i) { i.chainSpan = 50.0; });
    model.revert();
    EXPECT_DOUBLE_EQ(item(0).chainSpan, 40.0);
    EXPECT_FALSE(model.isModified());
    changed.clear();
    // With nothing to undo, a second revert sends no signal.
    model.revert();
    EXPECT_EQ(changed.count(), 0);
}

// First the load fails in the middle, then the save fails on its write, then the unit refuses a
// value. Each answers -1, and no exception reaches the caller.
TEST_F(EquipmentModelOnKit, AFailedLoadOrSaveKeepsBothCopiesAndTheSaveCanBeRepeated) {
    unit->hold({BikeSpec(), BikeSpec()});
    ASSERT_EQ(model.load(), 0);
    // A copy, not a reference, so that it still shows the old state after the failed calls.
    const EquipmentData before(working());

    // One of each kind the models have to catch: a lost connection, another error of the library,
    // and a plain standard exception.
    struct Failure {
        const char* name;
        std::function<void()> raise;
    };
    const std::vector<Failure> failures{
        {"offline", [] { throw O::Connection::Offline(); }},
        {"library", [] { throw O::Exception::Unsupported<>(); }},
        {"other", [] { throw std::runtime_error("kit"); }},
    };
    for (const Failure& f : failures) {
        // The second bike's read fails: nothing of the first is taken.
        BikeSpec changed;
        // The first bike is read successfully with 250 cm before the second fails. If the load
        // took over bikes one by one, that value would show up in the comparison with before.
        changed.wheel = 250.0;
        unit->hold({changed, BikeSpec()});
        unit->fault = [&f](const std::string& call) {
            if (call == "read 1")
                f.raise();
        };
        EXPECT_EQ(model.load(), -1) << f.name;
        EXPECT_EQ(working(), before) << f.name;
        EXPECT_EQ(*model.deviceCopy(), before) << f.name;
        // The fault refers to f and has to go before the next pass. The unit then gets its
        // original bikes back, matching the device copy the model still holds.
        unit->fault = nullptr;
        unit->hold({BikeSpec(), BikeSpec()});
    }

    edit(1, [](EquipmentItem& i) { i.wheelSize = 2500.0; });
    // The read of the profile passes and the write throws before the unit's bike is replaced, so
    // the unit keeps its old wheel.
    unit->fault = [](const std::string& call) {
        if (call == "write 1")
            throw O::Connection::Offline();
    };
    EXPECT_EQ(model.save(), -1);
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(*model.deviceCopy(), before);
    unit->fault = nullptr;
    // The edit is still in the working value, so the repeated save needs no new input: 2500 mm
    // arrive as 250 cm.
    EXPECT_EQ(model.save(), 0);
    EXPECT_FALSE(model.isModified());
    EXPECT_DOUBLE_EQ(held(1).bike().value().wheel().perimeter().value().centimeters(), 250.0);

    // A value the unit refuses fails the save the same way.
    edit(0, [](EquipmentItem& i) { i.wheelSize = 4000.0; });
    EXPECT_EQ(model.save(), -1);
    EXPECT_TRUE(model.isModified());
}

// A monitor without the equipment interface is not an error: loads and saves answer 0, unlike the
// 1 given when no monitor is set.
TEST(EquipmentModelBare, AUnitWithoutEquipmentLoadsNoBikesAndASaveStillClearsTheModifiedState) {
    SyncKit::Service service;
    ASSERT_TRUE(service.start());
    O::Monitor::Abstract* bare = EquipmentKit::mountBare(service, 3);
    ASSERT_NE(bare, nullptr);
    EquipmentModel model;
    model.setMonitor(bare);
    ASSERT_EQ(model.load(), 0);
    EXPECT_TRUE(equipmentTestData(model).items.isEmpty());

    EquipmentData edited;
    // The loaded list is empty, so the test adds an item by hand to have something modified.
    edited.items << EquipmentItem();
    model.setData(&edited);
    ASSERT_TRUE(model.isModified());
    ASSERT_EQ(model.save(), 0);
    EXPECT_FALSE(model.isModified());
    // Nothing could be written, yet the device copy takes over the working value as after any
    // other save.
    EXPECT_EQ(model.deviceCopy()->items.size(), 1);

    EquipmentIndexModel index;
    index.setMonitor(bare);
    ASSERT_EQ(index.load(), 0);
    EXPECT_FALSE(qobject_cast<const EquipmentDataIndex*>(index.data())->supported);
}

// Reuses the mounted unit and adds the model of the bike in use. Being a member of the derived
// class, it is destroyed before the service.
class EquipmentIndexOnKit : public EquipmentModelOnKit {
protected:
    const EquipmentDataIndex& inUse() const { return *qobject_cast<const EquipmentDataIndex*>(index.data()); }
    EquipmentIndexModel index;
};

TEST_F(EquipmentIndexOnKit, TheBikeInUseIsReadAndWrittenOnlyWhereTheUnitKeepsOne) {
    // The base's SetUp gave the monitor only to the bikes' model.
    index.setMonitor(dynamic_cast<O::Monitor::Abstract*>(unit));
    unit->hold({BikeSpec(), BikeSpec(), BikeSpec()});
    unit->selectable_ = false;
    // A value is set even though the unit doesn't offer it; an index that stays 0 proves it was
    // not taken over.
    unit->current_ = 2;
    ASSERT_EQ(index.load(), 0);
    EXPECT_FALSE(inUse().supported);
    EXPECT_EQ(inUse().index, 0);
    EXPECT_EQ(unit->calls, (std::vector<std::string>{"selectable"}));

    unit->selectable_ = true;
    unit->calls.clear();
    ASSERT_EQ(index.load(), 0);
    EXPECT_TRUE(inUse().supported);
    EXPECT_EQ(inUse().index, 2);
    EXPECT_FALSE(index.isModified());

    EquipmentDataIndex chosen(inUse());
    chosen.index = 1;
    index.setData(&chosen);
    ASSERT_TRUE(index.isModified());
    // Unchanged on the unit: the choice survives a reload.
    ASSERT_EQ(index.load(), 0);
    EXPECT_EQ(inUse().index, 1);
    unit->calls.clear();
    ASSERT_EQ(index.save(), 0);
    // The save asks again whether the unit keeps a bike in use, instead of relying on the answer
    // of the last load, and then writes without reading the old index.
    EXPECT_EQ(unit->calls, (std::vector<std::string>{"selectable", "current 1"}));
    EXPECT_EQ(unit->current_, 1u);
    EXPECT_FALSE(index.isModified());

    // Unmodified: nothing is asked.
    unit->calls.clear();
    ASSERT_EQ(index.save(), 0);
    EXPECT_TRUE(unit->calls.empty());

    // A unit that stopped keeping one: the choice is not written, yet saved.
    chosen.index = 0;
    index.setData(&chosen);
    unit->selectable_ = false;
    unit->calls.clear();
    ASSERT_EQ(index.save(), 0);
    EXPECT_EQ(unit->calls, (std::vector<std::string>{"selectable"}));
    EXPECT_FALSE(index.isModified());

    unit->selectable_ = true;
    // Matches the read alone; the write is noted as "current" with a number after it. The load
    // gets past selectable() and fails on the next call.
    unit->fault = [](const std::string& call) {
        if (call == "current")
            throw O::Connection::Offline();
    };
    EXPECT_EQ(index.load(), -1);
    // The unit holds 1 from the earlier save, so 0 shows that the failed load left the last choice
    // alone.
    EXPECT_EQ(inUse().index, 0);
}

// The Egret keeps two bikes and no bike in use.
TEST(EquipmentModelOnTheEgret, TheBikesLoadAndAWheelEditSendsTheNameAndTheWheelWrites) {
    // The test keeps its own shared pointer, to look at the device's records and log after the
    // service has mounted it.
    auto egret = std::make_shared<orvodsim::EgretDevice>();
    for (std::size_t i = 0; i < 2; ++i) {
        orvodsim::Bytes record(62, 0);
        const std::u16string name = i == 0 ? u"Road" : u"Tourer";
        // The name is encoded at the start of the record, in a field of 15 bytes.
        O::Text::Con7().encode(name, record.data(), 15);
        // The wheel is stored in millimetres with the low byte first: 0x0830 = 8 * 256 + 48 =
        // 2096.
        record[30] = 0x30; // 2096 mm
        record[31] = 0x08;
        record[37] = 1;
        egret->setBike(i, record);
    }
    SyncKit::Service service;
    HRMLocal* handle = service.mountShared(egret, 1, 9, 1, {0x0e, 0x09},
                                           orvodsim::FinchDevice::identification({0x04, 0x12, 0x07, 0x00}, 0));
    ASSERT_NE(handle, nullptr);

    EquipmentModel model;
    EquipmentIndexModel index;
    model.setMonitor(handle->monitor());
    index.setMonitor(handle->monitor());
    ASSERT_EQ(model.load(), 0);
    ASSERT_EQ(index.load(), 0);
    EXPECT_FALSE(qobject_cast<const EquipmentDataIndex*>(index.data())->supported);
    const EquipmentData& read = equipmentTestData(model);
    ASSERT_EQ(read.items.size(), 2);
    EXPECT_EQ(read.items[0].name, "Road");
    EXPECT_EQ(read.items[1].name, "Tourer");
    EXPECT_DOUBLE_EQ(read.items[1].wheelSize, 2096.0);
    EXPECT_DOUBLE_EQ(read.items[1].wheelSizeMin, 1000.0);
    EXPECT_DOUBLE_EQ(read.items[1].wheelSizeMax, 3999.0);
    EXPECT_TRUE(read.items[1].speedSensorOn);

    EquipmentData edited(read);
    edited.items[1].wheelSize = 2105.0;
    model.setData(&edited);
    // Drops the traffic of mounting and loading, so that the log holds only what the save sends.
    egret->clearLog();
    ASSERT_EQ(model.save(), 0);
    std::vector<std::uint16_t> writes;
    for (const orvodsim::Logged& logged : egret->log()) {
        // Entries with code 208 are left out; the check below covers the remaining codes and their
        // order.
        if (logged.code != 208)
            writes.push_back(logged.code);
    }
    EXPECT_EQ(writes, (std::vector<std::uint16_t>{211, 132}));
    const orvodsim::Bytes written = egret->bike(1);
    // The bytes are joined low byte first, as they were filled in above. The first bike's record
    // must still give its old 2096.
    EXPECT_EQ(written[30] | (written[31] << 8), 2105);
    EXPECT_EQ(egret->bike(0)[30] | (egret->bike(0)[31] << 8), 2096);
}

} // namespace
