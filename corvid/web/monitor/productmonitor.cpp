// The product monitor over SOAP.
#include "corvid/web/monitor/productmonitor.h"

#include "corvid/web/objects/members.h"
#include "corvid/web/soap/servicerequests.h"

namespace Corvid {
namespace Product {

using Corvid::Object::copyOwned;
using Corvid::Object::replaceOwned;
using Corvid::Object::Product::ProductReminder;
using Corvid::Object::Product::ProductSettings;

namespace {

// Reads and saves product settings and a reminder over SOAP, holding the account's copies apart
// from the values waiting to be sent. A save stores its three arguments, then signals doSave(),
// which decides which parts go into the request. Replies to either operation update the held
// copies before the matching signal is emitted. The enum gives the operation numbers, in the order
// of the constructor's request rows.
enum { Read, Save };

// The service refuses a reminder that would remind of nothing.
bool worthSending(const ProductReminder& reminder) {
    // The null test on the type must precede the value() call in the switch.
    if (reminder.shortName().isEmpty() || reminder.type().isNull())
        return false;
    // The type decides which amount counts: a CALORIE reminder with 0 calories is refused even if
    // its distance is set, while a DISTANCE reminder of 0.5 passes.
    switch (reminder.type().value()) {
    case ProductReminder::DURATION:
        return reminder.duration().toMilliseconds() != 0;
    case ProductReminder::CALORIE:
        return !reminder.calories().isNull() && reminder.calories().value() > 0;
    case ProductReminder::DISTANCE:
        return !reminder.distance().isNull() && reminder.distance().value() > 0.0;
    }
    // Reached by a type value outside the three cases, which is then not sent.
    return false;
}

} // namespace

SoapMonitor::SoapMonitor(const QString& esn, const QString& wristUnitName,
                         const QString& readRequestName, const QString& readResponseName,
                         const QString& saveRequestName, const QString& saveResponseName)
    : m_link(esn, wristUnitName,
             {{QStringLiteral("ProductReadTask"), readRequestName, readResponseName,
               "ProductReadTaskResponse"},
              {QStringLiteral("ProductSaveTask"), saveRequestName, saveResponseName,
               "ProductSaveTaskResponse"}}) {}

SoapMonitor::~SoapMonitor() {
    delete m_settings;
    delete m_reminder;
}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

void SoapMonitor::load(const Corvid::Object::Product::ProductIdentifier& identifier) {
    Soap::Requests::ProductReadTaskRequest request(m_link.header(), identifier);
    m_link.post(Read, request);
}

void SoapMonitor::save(const Corvid::Object::Product::ProductIdentifier& identifier,
                       const ProductSettings& settings, const ProductReminder& reminder) {
    // These copies are separate from m_settings and m_reminder, so saving does not alter what
    // productSettings() and productReminder() return; the reply does that.
    m_identifierToSave = identifier;
    m_settingsToSave = settings;
    m_reminderToSave = reminder;
    Corvid::Monitor::SoapLink::reconnectSaving(this, SIGNAL(productSettingsSaving()),
                                               SLOT(doSave()));
    emit productSettingsSaving();
}

void SoapMonitor::doSave() {
    Soap::Requests::ProductSaveTaskRequest request(m_link.header(), m_identifierToSave);
    // Settings without a valid update time are left out. The reminder is judged on its own, and
    // the request is posted even when neither part is included.
    if (m_settingsToSave.updated().isValid())
        request.setProductSettings(new ProductSettings(m_settingsToSave));
    if (worthSending(m_reminderToSave))
        request.setProductReminder(new ProductReminder(m_reminderToSave));
    m_link.post(Save, request);
}

void SoapMonitor::setProductSettings(ProductSettings* settings) {
    if (settings == m_settings)
        return;
    replaceOwned(m_settings, copyOwned(settings));
}

void SoapMonitor::setFace(ProductSettings::Face face) {
    if (m_settings)
        m_settings->setFace(Nullable<ProductSettings::Face>(&face));
}

void SoapMonitor::setSettingsLock(bool on) {
    if (m_settings)
        m_settings->setSettingsLock(Nullable<bool>(&on));
}

void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    const int operation = m_link.match(pendingRequestName);
    // A negative number means the name belongs to neither operation; without this return it would
    // fall into the save branch below.
    if (operation < 0)
        return;
    // Read and save replies carry the same two objects.
    auto keep = [this](ProductSettings* settings, ProductReminder* reminder) {
        // A part missing from the reply leaves the held one as it is, so a reply with just a
        // reminder keeps the current settings.
        if (settings)
            replaceOwned(m_settings, new ProductSettings(*settings));
        if (reminder)
            replaceOwned(m_reminder, new ProductReminder(*reminder));
    };
    if (operation == Read) {
        const auto reply = m_link.read<Soap::Requests::ProductReadTaskResponse>(Read, response);
        if (!reply)
            return;
        // The held objects are replaced before the signal, and pointers obtained earlier from
        // productSettings() or productReminder() may no longer be valid afterwards.
        keep(reply->productSettings(), reply->productReminder());
        emit productSettingsRead();
    } else {
        const auto reply = m_link.read<Soap::Requests::ProductSaveTaskResponse>(Save, response);
        if (!reply)
            return;
        keep(reply->productSettings(), reply->productReminder());
        emit productSettingsSaved();
    }
}

} // namespace Product
} // namespace Corvid
