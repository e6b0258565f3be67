// The model of the application language page. It touches no training
// computer: it offers a fixed table of languages and keeps the choice in
// memory only. Saving marks the choice saved; the language the program
// runs in is chosen at its start and does not change here.
#pragma once

#include "corvid/settings/framework/model.h"
#include "corvid/settings/system/systemsettingsdata.h"

#include <QMap>
#include <QMutex>

class SystemSettingsModel : public Model {
    Q_OBJECT
public:
    // Loads the table once.
    explicit SystemSettingsModel(QObject* parent = nullptr);

    int load() override;
    // Both answer 1, always; the caller ignores it.
    int save() override;
    int revert() override;
    void setData(const Data* data) override;
    const Data* data() const override { return &m_working; }
    void reset() override;

    const SystemSettingsData& saved() const { return m_saved; }

private:
    SystemSettingsData m_working;
    SystemSettingsData m_saved;
    QMap<int, QString> m_table;
    QMutex m_loadSave;
};
