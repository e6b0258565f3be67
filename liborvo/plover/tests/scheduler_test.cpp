// The Plover's and the Avocet's training programs through the emulated
// unit: the settings exchange of a write with each model's sport record,
// the links to any of the five sports, and the sport an appended program
// gets. The rest of the scheduler is the family's and runs with the Egret.
#include "liborvo/plover/features.h"
#include "liborvo/plover/tests/mounted.h"
#include "liborvo/system/exception_templates.h"

#include <gtest/gtest.h>

#include <functional>

using orvodsim::Bytes;

namespace {

O::Exercise::Setup PloverEasy() {
    O::Exercise::Setup setup(O::Plover::Exercise::Scheduler::Default());
    setup.name(u"Easy");
    setup.standard(O::Duration(0u, 30, 0, 0));
    return setup;
}

class PloverPrograms : public PloverMounted {
protected:
    std::vector<unsigned> codes() const {
        std::vector<unsigned> codes;
        for (orvodsim::Logged const& logged : unit->log())
            codes.push_back(logged.code);
        return codes;
    }
    std::vector<std::pair<char const*, std::function<O::Exercise::Scheduler&()>>> models() {
        return {{"Plover", [this]() -> O::Exercise::Scheduler& { return plover(0); }},
                {"Avocet", [this]() -> O::Exercise::Scheduler& { return avocet(0); }}};
    }
};

} // namespace

TEST_F(PloverPrograms, AWriteReadsTheSettingsWithEachModelsSportRecordAndLinksToTheFifthSport) {
    for (auto const& model : models()) {
        SCOPED_TRACE(model.first);
        unit->setPrograms({});
        O::Exercise::Scheduler& scheduler = model.second();
        unit->clearLog();
        scheduler.program(0, PloverEasy());
        EXPECT_EQ(codes(), (std::vector<unsigned>{200, 53, 47, 203, 199, 231, 42}));
        std::vector<orvodsim::Logged> log = unit->log();
        ASSERT_EQ(log.size(), 7u);
        EXPECT_TRUE(log[1].payload.empty());
        EXPECT_TRUE(log[2].payload.empty());
        EXPECT_EQ(log[3].payload, (Bytes{0}));
        // The unit's maximum heart rate, 190, sets the zone limits.
        EXPECT_EQ(log[6].payload, (Bytes{95, 0, 114, 0, 133, 0, 152, 0, 171, 0, 190, 0}));
        // Appended: sport 4, the fifth sport here, as an empty slot also answers.
        EXPECT_EQ(log[4].payload[1 + 30], 4);
        EXPECT_EQ(scheduler.linked(0), 4u);
        EXPECT_EQ(scheduler.linked(1), 4u);

        unit->clearLog();
        scheduler.link(0, 3);
        scheduler.link(0, 4);
        log = unit->log();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2].code, 256u);
        EXPECT_EQ(log[log.size() - 2].payload, (Bytes{0, 4}));
        EXPECT_EQ(log.back().code, 231u);
        EXPECT_EQ(unit->programs().at(0).header[30], 4);
        EXPECT_EQ(scheduler.linked(0), 4u);

        unit->clearLog();
        try {
            scheduler.link(0, 5);
            ADD_FAILURE() << "sport 5 linked";
        } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
            EXPECT_EQ(refused.value(), 5u);
            EXPECT_EQ(refused.limit().minimum(), 0u);
            EXPECT_EQ(refused.limit().maximum(), 5u);
        }
        EXPECT_EQ(unit->count(256), 0u);
    }
}

TEST_F(PloverPrograms, FailedAmountsRefuseTheChangesOnBothModels) {
    for (auto const& model : models()) {
        SCOPED_TRACE(model.first);
        O::Exercise::Scheduler& scheduler = model.second();
        unit->failCode(200);
        unit->clearLog();
        EXPECT_THROW(scheduler.program(0, PloverEasy()), O::Connection::Exception);
        EXPECT_THROW(scheduler.erase(0), O::Connection::Exception);
        EXPECT_THROW(scheduler.clear(), O::Connection::Exception);
        EXPECT_THROW(scheduler.link(0, 0), O::Connection::Exception);
        EXPECT_EQ(codes(), (std::vector<unsigned>{200, 200, 200, 200}));
        unit->failCode(200, false);
    }
}
