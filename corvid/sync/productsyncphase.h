// The product phase: the training computer's general settings and its
// reminder against the web service's copy, the newer side copied over the
// older one. Also the product identifier that the product and equipment
// requests carry.
#pragma once

#include "corvid/sync/syncphase.h"
#include "corvid/web/objects/product.h"

#include <QString>

namespace Corvid {
namespace Product {
class Monitor;
}
} // namespace Corvid

namespace Orvo {
namespace Product {
class Monitor;
}
namespace Reminder {
class Monitor;
}
} // namespace Orvo

// The device's identifier, link type and address; empty for no device.
Corvid::Object::Product::ProductIdentifier buildProductIdentifier(HRMLocal* hrmLocal);

class ProductSyncPhase : public SyncPhase {
    Q_OBJECT
public:
    ProductSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType = 1);

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

public slots:
    void SLOT_productSettingsRead();
    void SLOT_productSettingsSaved();

private:
    void writeToDevice(const Corvid::Object::Product::ProductSettings& web,
                       const Corvid::Object::Product::ProductReminder* webReminder);
    void writeReminderToDevice(const Corvid::Object::Product::ProductReminder& web);
    void writeToWeb();

    Orvo::Product::Monitor* _productMonitor = nullptr;
    Orvo::Reminder::Monitor* _reminderMonitor = nullptr;
    Corvid::Product::Monitor* _webMonitor = nullptr;
    Corvid::Object::Product::ProductIdentifier _productIdentifier;
    QString _model;
};
