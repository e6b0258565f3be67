// The product monitor: reads and writes the training computer's product
// settings and its reminder in the user's web account.
#pragma once

#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"
#include "corvid/web/objects/product.h"

#include <QDomDocument>
#include <QString>

class DataTransferProvider;

namespace Corvid {
namespace Product {

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    virtual void load(const Corvid::Object::Product::ProductIdentifier& identifier) = 0;
    virtual void save(const Corvid::Object::Product::ProductIdentifier& identifier,
                      const Corvid::Object::Product::ProductSettings& settings,
                      const Corvid::Object::Product::ProductReminder& reminder) = 0;
    virtual void setProductSettings(Corvid::Object::Product::ProductSettings* settings) = 0;
    virtual Corvid::Object::Product::ProductSettings* productSettings() = 0;
    virtual Corvid::Object::Product::ProductReminder* productReminder() = 0;
    virtual void setFace(Corvid::Object::Product::ProductSettings::Face face) = 0;
    virtual void setSettingsLock(bool on) = 0;

signals:
    void productSettingsRead();
    void productSettingsSaved();

public slots:
    virtual void SLOT_processResponse(QString pendingRequestName, QDomDocument response) = 0;
};

class SoapMonitor : public Monitor {
    Q_OBJECT
public:
    SoapMonitor(const QString& esn, const QString& wristUnitName, const QString& readRequestName,
                const QString& readResponseName, const QString& saveRequestName,
                const QString& saveResponseName);
    ~SoapMonitor() override;

    void setProvider(DataTransferProvider* provider) override;
    void load(const Corvid::Object::Product::ProductIdentifier& identifier) override;
    // Keeps copies of the three and sends them at once through doSave().
    void save(const Corvid::Object::Product::ProductIdentifier& identifier,
              const Corvid::Object::Product::ProductSettings& settings,
              const Corvid::Object::Product::ProductReminder& reminder) override;
    // Holds a copy of the given settings, or none for null; the held
    // pointer itself changes nothing.
    void setProductSettings(Corvid::Object::Product::ProductSettings* settings) override;
    // Owned by the monitor; null when the account has none.
    Corvid::Object::Product::ProductSettings* productSettings() override { return m_settings; }
    Corvid::Object::Product::ProductReminder* productReminder() override { return m_reminder; }
    // Change the held settings; nothing when none are held.
    void setFace(Corvid::Object::Product::ProductSettings::Face face) override;
    void setSettingsLock(bool on) override;

signals:
    void productSettingsSaving();

public slots:
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;
    void doSave();

private:
    Corvid::Monitor::SoapLink m_link;
    Corvid::Object::Product::ProductSettings* m_settings = nullptr;
    Corvid::Object::Product::ProductReminder* m_reminder = nullptr;
    Corvid::Object::Product::ProductIdentifier m_identifierToSave;
    Corvid::Object::Product::ProductSettings m_settingsToSave;
    Corvid::Object::Product::ProductReminder m_reminderToSave;
};

} // namespace Product
} // namespace Corvid
