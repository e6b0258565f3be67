// What every SOAP web monitor shares: the provider link, the request
// header, posting and reading.
#include "corvid/web/monitor/soaplink.h"

#include "corvid/web/soap/common.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/soap/xmlhandler.h"

#include "otransform/namingpolicy.h"
#include "otransform/types.h"

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <utility>

namespace Corvid {
namespace Monitor {

// Ties a monitor's list of operations to a provider: requests go out by operation index, and
// replies are matched back to that index by request name. setProvider fills in each operation's
// action and response type, which post and readAnswer then use, so it has to run before them. The
// index is the position in the list given here, so the monitor's enum must follow the same order.
SoapLink::SoapLink(const QString& esn, const QString& wristUnitName,
                   QVector<Operation> operations)
    : m_esn(esn), m_wristUnitName(wristUnitName), m_operations(std::move(operations)) {}

void SoapLink::setProvider(DataTransferProvider* provider, QObject* monitor) {
    m_provider = provider;
    // Null only clears the link: existing connections and the computed actions and types stay as
    // they were.
    if (!provider)
        return;
    // Only the monitor given the provider last hears its replies.
    QObject::disconnect(provider, SIGNAL(SIGNAL_responseReady(QString, QDomDocument)), nullptr,
                        nullptr);
    // A direct connection runs the monitor's slot inside the provider's emit, so the reply is
    // handled before the emit returns.
    QObject::connect(provider, SIGNAL(SIGNAL_responseReady(QString, QDomDocument)), monitor,
                     SLOT(SLOT_processResponse(QString, QDomDocument)), Qt::DirectConnection);
    QObject::disconnect(provider, SIGNAL(SIGNAL_responseUncertain(QString)), nullptr, nullptr);
    // The slot is optional, so it is looked up by its normalised signature first; connecting to a
    // missing one would only fail with a Qt warning.
    if (monitor->metaObject()->indexOfSlot("SLOT_processUncertain(QString)") >= 0)
        QObject::connect(provider, SIGNAL(SIGNAL_responseUncertain(QString)), monitor,
                         SLOT(SLOT_processUncertain(QString)), Qt::DirectConnection);
    const QString ns = provider->soapNamespace();
    const Transform::Types* types = provider->types();
    for (Operation& operation : m_operations) {
        // No separator is added between namespace and word, so the namespace must end with its
        // own.
        operation.action = ns + operation.word;
        const QByteArray className =
            QByteArrayLiteral("Corvid::Soap::Requests::") + operation.responseClass;
        operation.responseType = types ? types->descriptor(className.constData()) : 0;
    }
}

Object::CorvidParams SoapLink::header() const {
    // The created header belongs to the caller; the pointer frees it once the copy is returned.
    const std::unique_ptr<Object::CorvidParams> params(
        Common::createCorvidParams(m_esn, m_wristUnitName));
    return *params;
}

// Needs a provider with a type model, and an index within the operation list.
void SoapLink::post(int operation, const QObject& request, bool checked) const {
    const Transform::CaseDashNamingPolicy policy;
    const QByteArray body =
        XMLhandler().createBodyFromObject(&request, *m_provider->types(), policy,
                                          QStringLiteral("xmlns=") + m_provider->soapNamespace());
    const Operation& op = m_operations.at(operation);
    m_provider->executeRequest(op.requestName, op.action, body, checked, op.responseType);
}

int SoapLink::match(const QString& pendingRequestName) const {
    for (int i = 0; i < m_operations.size(); ++i)
        if (m_operations.at(i).requestName == pendingRequestName)
            return i;
    return -1;
}

XMLhandler::Answer SoapLink::readAnswer(int operation, const QDomDocument& reply) const {
    const Operation& op = m_operations.at(operation);
    // Uses the same request name and response type that post sent out, so the provider can tie the
    // answer to its request.
    return m_provider->takeAnswer(op.requestName, reply, op.responseType);
}

void SoapLink::reconnectSaving(QObject* monitor, const char* savingSignal, const char* saveSlot) {
    // Qt keeps duplicate connections: without this, a third save would run the slot three times.
    QObject::disconnect(monitor, savingSignal, monitor, saveSlot);
    QObject::connect(monitor, savingSignal, monitor, saveSlot, Qt::DirectConnection);
}

} // namespace Monitor
} // namespace Corvid
