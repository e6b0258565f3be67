/*
 * Answers per-model feature questions from maps that are filled once from a matrix of rows and
 * columns. The constructor turns each row into one map, table() creates the single instance on the
 * first question, and each has...() function looks the model name up in its own map. Adding a
 * model means extending the name array and every row at the same position.
 */
#include "corvid/settings/framework/modelfeaturetable.h"

#include <initializer_list>

namespace {

// The models in the column order of the rows below.
const char* const kFeatureTableModels[] = {"Egret",  "Heron", "Plover", "Finch", "Dunlin",
                                           "Siskin", "Linnet", "Pipit", "Wren",  "Robin"};

// One row per feature: -1 leaves the model without an entry, which reads
// like 0; an explicit 0 is kept all the same, as the map holds it.
void fillFeatureRow(QMap<QString, uchar>& map, std::initializer_list<int> row) {
    // The position in the row selects the name: in {0, 1, 0, ...} the second value belongs to
    // kFeatureTableModels[1], "Heron". A row must not be longer than the name array, since the
    // index is not checked; a shorter one leaves the last models without an entry.
    int column = 0;
    for (int value : row) {
        if (value >= 0)
            map.insert(QString::fromLatin1(kFeatureTableModels[column]), static_cast<uchar>(value));
        ++column;
    }
}

} // namespace

ModelFeatureTable::ModelFeatureTable() {
    // clang-format off
    //                                       Egr Her Plo Fin Dun Sis Lin Pip Wre Rob
    fillFeatureRow(m_userSettings,            {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    // Only the first four models, Egret to Finch, have this.
    fillFeatureRow(m_deviceSettings,          {1, 1, 1, 1, 0, 0, 0, 0, 0, 0});
    fillFeatureRow(m_equipment,               {0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    fillFeatureRow(m_sportReminders,          {0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    fillFeatureRow(m_sportDisplaySettings,    {0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    fillFeatureRow(m_equipmentDisplaySettings, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    fillFeatureRow(m_sports,                  {1, 1, 1, 0, 0, 0, 0, 0, 0, 0});
    fillFeatureRow(m_trainingData,            {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    // Each model has an entry here, yet every answer is 0.
    fillFeatureRow(m_sportZones,              {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Has 1 for Dunlin, Siskin, Pipit and Wren; the other six have no entry and read 0.
    fillFeatureRow(m_doubleWeight,            {-1, -1, -1, -1, 1, 1, -1, 1, 1, -1});
    // This row and the next complement each other: Finch alone has the training settings, and all
    // others have the general settings.
    fillFeatureRow(m_deviceGeneralSettings,   {1, 1, 1, 0, 1, 1, 1, 1, 1, 1});
    fillFeatureRow(m_deviceTrainingSettings,  {0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    // Only Heron has 1. Egret, Plover and Finch hold an explicit 0, the last six nothing, and
    // callers cannot tell the two apart.
    fillFeatureRow(m_paceLock,                {0, 1, 0, 0, -1, -1, -1, -1, -1, -1});
    // clang-format on
}

const ModelFeatureTable& ModelFeatureTable::table() {
    // Built on first use, under the compiler's guard, and never changed.
    static const ModelFeatureTable built;
    return built;
}

uchar ModelFeatureTable::hasUserSettings(QString model) {
    // value() never inserts, so lookups leave the shared maps unchanged. For example,
    // hasSports("Plover") gives 1, while hasSports("plover") falls back to 0.
    return table().m_userSettings.value(model, 0);
}
uchar ModelFeatureTable::hasDeviceSettings(QString model) {
    return table().m_deviceSettings.value(model, 0);
}
uchar ModelFeatureTable::hasEquipment(QString model) {
    return table().m_equipment.value(model, 0);
}
uchar ModelFeatureTable::hasSportReminders(QString model) {
    return table().m_sportReminders.value(model, 0);
}
uchar ModelFeatureTable::hasSportDisplaySettings(QString model) {
    return table().m_sportDisplaySettings.value(model, 0);
}
uchar ModelFeatureTable::hasEquipmentDisplaySettings(QString model) {
    return table().m_equipmentDisplaySettings.value(model, 0);
}
uchar ModelFeatureTable::hasSports(QString model) {
    return table().m_sports.value(model, 0);
}
uchar ModelFeatureTable::hasTrainingData(QString model) {
    return table().m_trainingData.value(model, 0);
}
uchar ModelFeatureTable::hasSportZones(QString model) {
    return table().m_sportZones.value(model, 0);
}
uchar ModelFeatureTable::hasDoubleWeight(QString model) {
    return table().m_doubleWeight.value(model, 0);
}
uchar ModelFeatureTable::hasDeviceGeneralSettings(QString model) {
    return table().m_deviceGeneralSettings.value(model, 0);
}
uchar ModelFeatureTable::hasDeviceTrainingSettings(QString model) {
    return table().m_deviceTrainingSettings.value(model, 0);
}
uchar ModelFeatureTable::hasPaceLock(QString model) {
    return table().m_paceLock.value(model, 0);
}
