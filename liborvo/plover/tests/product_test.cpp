// The Plover's product settings, which the Avocet shares, against the
// simulator's Plover emulator: the Egret's five settings bytes, and sensor
// addresses of which the unit reports only the first two.
#include "liborvo/plover/tests/mounted.h"

namespace {

O::Equipment::Sensor::Type PloverKind(unsigned k) {
    return static_cast<O::Equipment::Sensor::Type>(k);
}

class PloverProduct : public PloverMounted {
protected:
    std::vector<unsigned> Codes() const {
        std::vector<unsigned> codes;
        for (orvodsim::Logged const& l : unit->log())
            codes.push_back(l.code);
        return codes;
    }
};

} // namespace

TEST_F(PloverProduct, TheThirdSensorIsAlwaysOnAndTakesNoAddressFromTheUnit) {
    for (bool avocet : {false, true}) {
        O::Product::Monitor& product =
            avocet ? static_cast<O::Product::Monitor&>(this->avocet(0)) : plover(0);
        unit->setSensors({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
        unit->clearLog();
        O::Product::Monitor::Sensors const& none = product.sensors();
        EXPECT_EQ(Codes(), (std::vector<unsigned>{177}));
        ASSERT_EQ(none.size(), 3u);
        EXPECT_EQ(none.at(PloverKind(1)).state().value(), O::Equipment::Sensor::Untaught);
        EXPECT_EQ(none.at(PloverKind(32)).state().value(), O::Equipment::Sensor::Untaught);
        EXPECT_EQ(none.at(PloverKind(16)).state().value(), O::Equipment::Sensor::Enabled);
        EXPECT_TRUE(none.at(PloverKind(16)).address().value().empty());

        // Bytes 7-9 are not read; 1-3 and 4-6 are learned as on the Egret.
        unit->setSensors({0, 0, 0}, {4, 5, 6}, {1, 2, 3});
        O::Product::Monitor::Sensors const& learned = product.sensors();
        EXPECT_TRUE(learned.at(PloverKind(16)).address().value().empty()) << avocet;
        EXPECT_EQ(learned.at(PloverKind(16)).state().value(), O::Equipment::Sensor::Enabled);
        EXPECT_EQ(learned.at(PloverKind(32)).address().value(), (std::vector<unsigned char>{4, 5, 6}));
        EXPECT_EQ(learned.at(PloverKind(32)).state().value(), O::Equipment::Sensor::Enabled);
        EXPECT_EQ(learned.at(PloverKind(1)).state().value(), O::Equipment::Sensor::Untaught);

        // A sensor once learned stays when the unit reports zeros again.
        unit->setSensors({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
        EXPECT_EQ(product.sensors().at(PloverKind(32)).address().value(),
                  (std::vector<unsigned char>{4, 5, 6}));
    }
}

TEST_F(PloverProduct, AFailedSensorReadThrowsAndOnlyTheNextGoodReadEnablesTheThird) {
    O::Product::Monitor& product = plover(0);
    unit->failCode(177);
    // As the Egret's: the refused reply passes as the message layer reports it.
    EXPECT_ANY_THROW(product.sensors());
    unit->failCode(177, false);
    // The first read that succeeds is the one that turns the third sensor on.
    EXPECT_EQ(product.sensors().at(PloverKind(16)).state().value(), O::Equipment::Sensor::Enabled);
}

TEST_F(PloverProduct, SettingsAreTheEgretsFiveBytesReadAndWrittenAsThere) {
    O::Product::Monitor& product = avocet(0);
    unit->setSetting(66, {10});
    O::Product::Settings settings = product.settings();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{149, 176, 66, 147, 47}));
    EXPECT_EQ(settings.language().value().value(), u"sv");
    unit->clearLog();

    settings.language(u"de");
    product.settings(settings);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{149, 176, 66, 147, 47, 67}));
    EXPECT_EQ(unit->setting(66), orvodsim::Bytes{1});
}
