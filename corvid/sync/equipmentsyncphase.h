// The equipment phase: the bikes stored in the training computer sent to
// the web service when any of the first three is as new as the web's copy
// or newer. Writing the web's bikes into the device is switched off.
#pragma once

#include "corvid/sync/syncphase.h"
#include "corvid/web/objects/product.h"

#include <QList>
#include <QString>

namespace Corvid {
namespace Equipment {
class Monitor;
}
} // namespace Corvid

namespace Orvo {
namespace Equipment {
class Monitor;
class Profile;
} // namespace Equipment
} // namespace Orvo

class EquipmentSyncPhase : public SyncPhase {
    Q_OBJECT
public:
    EquipmentSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType = 3);

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

    // Every device profile as web equipment, in profile order.
    static QList<Corvid::Object::Equipments::Equipment>
    getEquipmentsFromMonitor(Orvo::Equipment::Monitor& monitor, const QString& model);
    // A bike profile with its sensors; any other profile, or one without a
    // bike, gives an empty bike.
    static Corvid::Object::Equipments::Equipment convertOrvoEquipmentToCorvidEquipment(
        unsigned int index, const Orvo::Equipment::Profile& profile, const QString& model);

public slots:
    void SLOT_saveEquipmentsReady();
    void SLOT_loadEquipmentsReady();

private:
    Orvo::Equipment::Monitor* _equipmentMonitor = nullptr;
    Corvid::Equipment::Monitor* _webMonitor = nullptr;
    Corvid::Object::Product::ProductIdentifier _productIdentifier;
    QString _unitIdentifier;
    QString _model;
};
