// The Plover's and the Avocet's bikes through the emulated unit: the bike
// record code is the family's (its byte-level cases run with the Egret), so
// these cases check that each model's feature reaches it, with each model's
// own exercise record for the bike of an exercise.
#include "liborvo/plover/tests/mounted.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/text/con7.h"
#include "tools/orvod-sim/avocetfile.h"
#include "tools/orvod-sim/egretfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using orvodsim::Bytes;

namespace {

using PloverBikeSensor = O::Equipment::Sensor;
// Drives each model's bike feature against the emulated unit and checks both the values returned
// and the exchanges the unit logged. The fixture supplies a way to mount each model and reduces
// the log to its codes. The tests load the unit's bikes or files first, then mount, and clear the
// log just before an operation whose exchanges are checked, so that the codes compared belong to
// that operation alone.
PloverBikeSensor::Type const PloverSpeedSlot = static_cast<PloverBikeSensor::Type>(2);

// A bike record with the given wheel and speed-sensor state byte.
Bytes PloverBikeRecord(std::u16string const& name, unsigned millimetres, std::uint8_t speed) {
    Bytes record(62, 0);
    O::Text::Con7().encode(name, record.data(), 15);
    // The wheel is stored in millimetres, low byte first: 2096 is 0x0830, so byte 30 holds 0x30
    // and byte 31 holds 0x08.
    record[30] = static_cast<std::uint8_t>(millimetres & 0xFF);
    record[31] = static_cast<std::uint8_t>(millimetres >> 8);
    record[37] = speed;
    record[55] = 0x11;
    record[56] = 0x12;
    record[57] = 0x13;
    return record;
}

// In centimetres, where the record holds millimetres: a stored 2096 gives 209.6.
double PloverWheel(O::Equipment::Profile const& profile) {
    return profile.bike().value().wheel().perimeter().value().centimeters();
}

class PloverBikes : public PloverMounted {
protected:
    std::vector<std::uint16_t> codes() const {
        std::vector<std::uint16_t> codes;
        for (orvodsim::Logged const& logged : unit->log())
            codes.push_back(logged.code);
        return codes;
    }
    // Both models, each mounted in turn.
    std::vector<std::pair<char const*, std::function<O::Equipment::Monitor&()>>> models() {
        // A model is mounted when its function is called, not when this list is built, so a test
        // can set up the unit first. The spelled-out return type keeps the result a reference to
        // the mounted monitor.
        return {{"Plover", [this]() -> O::Equipment::Monitor& { return plover(0); }},
                {"Avocet", [this]() -> O::Equipment::Monitor& { return avocet(0); }}};
    }
};

} // namespace

TEST_F(PloverBikes, BothModelsReadCountAndWriteTheTwoBikeRecords) {
    for (auto const& model : models()) {
        SCOPED_TRACE(model.first);
        // Both slots are set anew in each pass, because the pass before leaves a record in slot 0
        // and a changed one in slot 1. Without this the second model would count two bikes.
        unit->setBike(0, Bytes(62, 0));
        unit->setBike(1, PloverBikeRecord(u"Road", 2096, 1));
        O::Equipment::Monitor& equipment = model.second();
        unit->clearLog();
        // A lone record in slot 1 counts one.
        EXPECT_EQ(equipment.profiles(), 1u);
        O::Equipment::Profile profile = equipment.profile(1);
        // The label counts from one, so slot 1 is "Bike 2".
        EXPECT_EQ(profile.label(), u"Bike 2");
        EXPECT_EQ(profile.name().value(), u"Road");
        EXPECT_DOUBLE_EQ(PloverWheel(profile), 209.6);

        unit->clearLog();
        equipment.profile(1, profile);
        // Writing back an unchanged profile takes exchanges 208 and 211 and sends neither the
        // wheel (132) nor the sensor switch (134).
        EXPECT_EQ(codes(), (std::vector<std::uint16_t>{208, 211}));

        // Bike, wheel and sensor are edited as copies, so each must be set back into its parent
        // before the profile is written.
        O::Equipment::Bike bike(profile.bike().value());
        O::Equipment::Wheel wheel(bike.wheel());
        // 209.65 cm is 2096.5 mm and goes out as 2096. The wheel is still sent although the stored
        // number stays the same, so the half millimetre counts as a change.
        wheel.perimeter(O::Length::Sample(209.65));
        bike.wheel(wheel);
        profile.bike(bike);
        PloverBikeSensor speed(profile.sensor(PloverSpeedSlot));
        speed.enabled(false);
        profile.sensor(PloverSpeedSlot, speed);
        unit->clearLog();
        equipment.profile(1, profile);
        std::vector<orvodsim::Logged> const log = unit->log();
        EXPECT_EQ(codes(), (std::vector<std::uint16_t>{208, 211, 132, 134}));
        ASSERT_EQ(log.size(), 4u);
        // The slot comes first, then the wheel, low byte first: 0x30 + 0x08 * 256 = 2096. The
        // switch below carries the slot and the new state, 0 for off.
        EXPECT_EQ(log[2].payload, (Bytes{1, 0x30, 0x08}));
        EXPECT_EQ(log[3].payload, (Bytes{1, 0}));
        // From the second exchange on, each carries a follower: code 208, low byte first, and slot
        // 1. It is the code the log opens with.
        for (std::size_t i = 1; i < log.size(); ++i)
            EXPECT_EQ(log[i].followers, (std::vector<Bytes>{Bytes{208, 0, 1}})) << i;
        Bytes const held = unit->bike(1);
        EXPECT_EQ(held[30] | held[31] << 8, 2096);
        EXPECT_EQ(held[37], 0);

        // A state byte the unit does not know: no switch is sent for it.
        unit->setBike(0, PloverBikeRecord(u"Spare", 2000, 2));
        O::Equipment::Profile spare = equipment.profile(0);
        PloverBikeSensor off(spare.sensor(PloverSpeedSlot));
        off.enabled(true);
        spare.sensor(PloverSpeedSlot, off);
        unit->clearLog();
        equipment.profile(0, spare);
        EXPECT_EQ(codes(), (std::vector<std::uint16_t>{208, 211}));

        unit->clearLog();
        // The only slots are 0 and 1. Index 2 is refused for reading and writing alike before
        // anything is sent, as the empty log shows.
        EXPECT_THROW(equipment.profile(2), O::Exception::OutOfRange<unsigned int>);
        EXPECT_THROW(equipment.profile(2, spare), O::Exception::OutOfRange<unsigned int>);
        EXPECT_TRUE(unit->log().empty());
    }
}

TEST_F(PloverBikes, AnExercisesBikeIsTheNameItsHeaderHoldsOnEitherModel) {
    namespace ef = orvodsim::egretfile;
    namespace af = orvodsim::avocetfile;
    ef::Header ride;
    ride.code = 1; // cycling
    O::Text::Con7().encode(u"Commuter", ride.bike.data(), ride.bike.size());
    ride.start = {2021, 8, 14, 8, 0, 0};
    ride.duration.minutes = 10;
    // Only the sport code differs from the ride; the bike name stays in the header. The missing
    // bike expected for the run therefore comes from its sport, not from an empty name. The Avocet
    // pair below is made the same way.
    ef::Header run = ride;
    run.code = 0;
    af::Header avocetRide;
    avocetRide.code = 1;
    O::Text::Con7().encode(u"Gravel", avocetRide.equipment.data(), avocetRide.equipment.size());
    avocetRide.start = {2021, 8, 15, 8, 0, 0};
    avocetRide.duration.minutes = 10;
    af::Header avocetRun = avocetRide;
    avocetRun.code = 0;

    struct Case {
        char const* model;
        std::vector<Bytes> files;
        char16_t const* bike;
    };
    Case const cases[] = {
        {"Plover", {ef::write(ride), ef::write(run)}, u"Commuter"},
        {"Avocet", {af::write(avocetRide), af::write(avocetRun)}, u"Gravel"},
    };
    O::Exercise::Abstract* foreign = nullptr;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.model);
        unit->setFiles(c.files);
        // Both arms are cast to the common base because the conditional needs one type, and only
        // the arm chosen mounts its model. The feature interfaces are then reached by
        // dynamic_cast, since a static_cast cannot lead down from a virtual base.
        O::Monitor::Abstract& m = std::string(c.model) == "Plover"
                                      ? static_cast<O::Monitor::Abstract&>(plover(2))
                                      : static_cast<O::Monitor::Abstract&>(avocet(2));
        O::Equipment::Monitor& equipment = dynamic_cast<O::Equipment::Monitor&>(m);
        O::Exercise::Monitor& exercises = dynamic_cast<O::Exercise::Monitor&>(m);
        std::vector<O::Exercise::Abstract*> const& list = exercises.exercises();
        // Assertions rather than expectations, because both entries are dereferenced below.
        ASSERT_EQ(list.size(), 2u);
        ASSERT_NE(list[0], nullptr);
        ASSERT_NE(list[1], nullptr);
        EXPECT_EQ(equipment.equipment(*list[0]), O::Optional<std::u16string>(c.bike));
        EXPECT_FALSE(equipment.equipment(*list[1]).valid());
        // The other model's exercise is not of this monitor's list.
        if (foreign) {
            EXPECT_THROW(equipment.equipment(*foreign),
                         O::Exception::Argument<O::Exercise::Abstract&>);
        }
        // Null in the first pass, so the refusal is checked in the Avocet's pass only, with the
        // Plover's ride. The Plover's list owns that record, so its monitor must still exist then.
        foreign = list[0];
    }
}
