/*
 * Runs each model name of one table against each feature lookup of another and compares the answer
 * with what the model's set says. A set lists the flags by their text names, and a flag missing
 * from it must read 0, so a feature gained by accident fails as surely as one lost. The 14 names
 * and 13 flags make 182 checks, and one mismatch does not stop the rest.
 */
#include "corvid/settings/framework/modelfeaturetable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Only a static member or a free function fits this plain pointer, so a lookup must not need an
// instance.
typedef uchar (*FeatureLookup)(QString);

struct FeatureFlag {
    const char* name;
    FeatureLookup lookup;
};

// The sets below match these names by spelling: a misspelt one leaves its flag expected to be 0.
// No set has sportZones, so it must read 0 throughout.
const FeatureFlag kFeatureFlags[] = {
    {"user", &ModelFeatureTable::hasUserSettings},
    {"device", &ModelFeatureTable::hasDeviceSettings},
    {"equipment", &ModelFeatureTable::hasEquipment},
    {"sportReminders", &ModelFeatureTable::hasSportReminders},
    {"sportDisplay", &ModelFeatureTable::hasSportDisplaySettings},
    {"equipmentDisplay", &ModelFeatureTable::hasEquipmentDisplaySettings},
    {"sports", &ModelFeatureTable::hasSports},
    {"trainingData", &ModelFeatureTable::hasTrainingData},
    {"sportZones", &ModelFeatureTable::hasSportZones},
    {"doubleWeight", &ModelFeatureTable::hasDoubleWeight},
    {"deviceGeneral", &ModelFeatureTable::hasDeviceGeneralSettings},
    {"deviceTraining", &ModelFeatureTable::hasDeviceTrainingSettings},
    {"paceLock", &ModelFeatureTable::hasPaceLock},
};

// Per model, the features it has; every other flag reads 0.
struct FeatureModelCase {
    const char* model;
    std::set<std::string> has;
};

TEST(ModelFeatureTable, EachModelHasExactlyItsFeatures) {
    const std::set<std::string> multisport = {"user",   "device",       "sports",
                                              "trainingData", "deviceGeneral"};
    const std::set<std::string> wrist = {"user", "trainingData", "deviceGeneral"};
    const std::set<std::string> weighing = {"user", "trainingData", "deviceGeneral", "doubleWeight"};
    const FeatureModelCase cases[] = {
        {"Egret", multisport},
        {"Plover", multisport},
        {"Heron",
         {"user", "device", "sports", "sportReminders", "sportDisplay", "trainingData",
          "deviceGeneral", "paceLock"}},
        {"Finch",
         {"user", "device", "equipment", "equipmentDisplay", "trainingData", "deviceTraining"}},
        {"Dunlin", weighing},
        {"Siskin", weighing},
        {"Linnet", wrist},
        {"Pipit", weighing},
        {"Wren", weighing},
        {"Robin", wrist},
        // Exact names only: other letter case, a model without an entry and
        // the empty name have nothing.
        {"heron", {}},
        {"FINCH", {}},
        {"Ibis", {}},
        {"", {}},
    };
    for (const FeatureModelCase& c : cases) {
        for (const FeatureFlag& flag : kFeatureFlags) {
            // For Heron, paceLock is in the set and gives 1, while equipment is not and gives 0.
            // The lookup must return exactly 1, not just something nonzero.
            const uchar expected = c.has.count(flag.name) ? 1 : 0;
            EXPECT_EQ(flag.lookup(QString::fromLatin1(c.model)), expected)
                << c.model << " " << flag.name;
        }
    }
}

} // namespace
