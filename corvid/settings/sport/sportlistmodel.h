// SportListModel: every sport profile of the connected training computer.
// A load reads each profile through the unit's sport interface and turns it
// into a SportData with a fixed, ordered list of per-setting conversions
// (the same order SportModel writes in, so a "parameter index" names the
// same setting in both); a setting that cannot be converted is logged and
// skipped, a connection failure ends the load. A save deletes on the unit
// the profiles the pages marked deleted; writing one profile is SportModel's.
#pragma once

#include "corvid/settings/framework/model.h"
#include "corvid/settings/sport/sportlistdata.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Orvo {
namespace Sport {
class Profile;
}
} // namespace Orvo

class SportListModel : public Model {
    Q_OBJECT
public:
    explicit SportListModel(QObject* parent = nullptr);
    ~SportListModel() override;

    // A sport to be added after the working profiles; the caller owns it.
    SportData* newSport() const;
    // How many working profiles the unit offers in its sport selection.
    int visibleCount() const;

    int load() override;
    int save() override;
    int revert() override;
    void setData(const Data* data) override;
    const Data* data() const override { return m_working.get(); }
    void reset() override;

private:
    // What one load has read beside the profile: the unit, its model name
    // and which sensors are paired with it.
    struct LoadContext {
        Orvo::Monitor::Abstract* monitor = nullptr;
        QString modelName;
    };
    using Conversion = std::function<void(const Orvo::Sport::Profile&, SportData&, const LoadContext&)>;

    void readUnit(Orvo::Monitor::Abstract& monitor, SportListData& loaded);

    std::vector<Conversion> m_conversions;
    QString m_modelName;
    std::unique_ptr<SportListData> m_device;
    std::unique_ptr<SportListData> m_working;
};
