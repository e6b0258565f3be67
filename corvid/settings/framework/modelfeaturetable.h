// Which settings pages and page sections each training computer model has.
// The program keeps this itself rather than asking the device: one fixed
// map per feature from the model name the library reports to 1 (has it) or
// 0. Names match exactly and case-sensitively; a name without an entry
// reads 0. Built once, read only afterwards, from any thread.
#pragma once

#include <QMap>
#include <QString>

class ModelFeatureTable {
public:
    static uchar hasUserSettings(QString model);
    static uchar hasDeviceSettings(QString model);
    static uchar hasEquipment(QString model);
    static uchar hasSportReminders(QString model);
    static uchar hasSportDisplaySettings(QString model);
    static uchar hasEquipmentDisplaySettings(QString model);
    static uchar hasSports(QString model);
    static uchar hasTrainingData(QString model);
    static uchar hasSportZones(QString model);
    static uchar hasDoubleWeight(QString model);
    static uchar hasDeviceGeneralSettings(QString model);
    static uchar hasDeviceTrainingSettings(QString model);
    static uchar hasPaceLock(QString model);

private:
    ModelFeatureTable();
    static const ModelFeatureTable& table();

    QMap<QString, uchar> m_userSettings;
    QMap<QString, uchar> m_deviceSettings;
    QMap<QString, uchar> m_equipment;
    QMap<QString, uchar> m_sportReminders;
    QMap<QString, uchar> m_sportDisplaySettings;
    QMap<QString, uchar> m_equipmentDisplaySettings;
    QMap<QString, uchar> m_sports;
    QMap<QString, uchar> m_trainingData;
    QMap<QString, uchar> m_sportZones;
    QMap<QString, uchar> m_doubleWeight;
    QMap<QString, uchar> m_deviceGeneralSettings;
    QMap<QString, uchar> m_deviceTrainingSettings;
    QMap<QString, uchar> m_paceLock;
};
