// The values of the application language page: the languages offered, by
// display name and in order, and the one chosen.
#pragma once

#include "corvid/settings/framework/data.h"

#include <QString>
#include <QStringList>

class SystemSettingsData : public Data {
    Q_OBJECT
public:
    SystemSettingsData() = default;
    SystemSettingsData(const SystemSettingsData& other)
        : Data(other), language(other.language), languages(other.languages) {}
    SystemSettingsData& operator=(const SystemSettingsData& other) {
        language = other.language;
        languages = other.languages;
        return *this;
    }
    bool operator==(const SystemSettingsData& o) const {
        return languages == o.languages && language == o.language;
    }
    bool operator!=(const SystemSettingsData& o) const { return !(*this == o); }

    QString language;
    QStringList languages;
};
