// What every SOAP web monitor shares: its training computer's identity, its
// operations (element names, SOAP actions and response classes), the
// provider it posts through, and the four steps of an exchange: taking the provider's replies
// (setProvider), building a request header, posting a request and reading a
// reply into a response object.
//
// How a kind uses it: the SoapMonitor holds one SoapLink, built in its
// constructor from the esn, the wrist-unit name and one Operation per
// operation in the kind's order:
//
//   m_link(esn, wristUnitName,
//          {{"UserReadTask", readRequest, readResponse, "UserReadTaskResponse"},
//           {"UserSaveTask", saveRequest, saveResponse, "UserSaveTaskResponse"}})
//
//   void setProvider(DataTransferProvider* p) override { m_link.setProvider(p, this); }
//   void load() override {
//       Soap::Requests::UserReadTaskRequest request(m_link.header());
//       m_link.post(Read, request);
//   }
//   void SLOT_processResponse(QString pending, QDomDocument reply) override {
//       switch (m_link.match(pending)) {          // -1: not ours, nothing happens
//       case Read: {
//           const auto response =
//               m_link.read<Soap::Requests::UserReadTaskResponse>(Read, reply);
//           if (!response)                        // no answer: the provider said so
//               return;
//           ...keep, emit...
//       } }
//   }
//
// A save through the saving signal stores its arguments, then
//   SoapLink::reconnectSaving(this, SIGNAL(userTypeSaving()), SLOT(doSave()));
//   emit userTypeSaving();
// so doSave() runs once, at once, however often save was called before.
#pragma once

#include "corvid/web/objects/header.h"
#include "corvid/web/soap/xmlhandler.h"
#include "otransform/metatype.h"

#include <QDomDocument>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>
#include <utility>

class DataTransferProvider;

namespace Corvid {
namespace Monitor {

struct Operation {
    Operation(QString word, QString requestName, QString responseName, const char* responseClass)
        : word(std::move(word)), requestName(std::move(requestName)),
          responseName(std::move(responseName)), responseClass(responseClass) {}

    // The SOAP operation word ("UserReadTask"); the action is the provider's
    // namespace followed by it.
    QString word;
    // The name under which the request is posted and its reply recognised.
    QString requestName;
    // The reply's root tag name in the plain form (a dialect's request may
    // be answered under its own); names the operation in the log.
    QString responseName;
    // The class the reply is read into, in the type model as
    // "Corvid::Soap::Requests::" followed by this ("UserReadTaskResponse").
    const char* responseClass;
    // Empty until setProvider.
    QString action;
    // The response class's descriptor in the provider's type model; 0 until
    // setProvider.
    Transform::Descriptor responseType = 0;
};

class SoapLink {
public:
    SoapLink(const QString& esn, const QString& wristUnitName, QVector<Operation> operations);

    // The training computer's identifier and model name.
    const QString& esn() const { return m_esn; }
    const QString& wristUnitName() const { return m_wristUnitName; }
    // Null until setProvider; not owned.
    DataTransferProvider* provider() const { return m_provider; }
    const Operation& operation(int index) const { return m_operations.at(index); }

    // Makes the monitor the one receiver of the provider's replies: every
    // other receiver of SIGNAL_responseReady and SIGNAL_responseUncertain is
    // cut off, and the monitor's SLOT_processResponse(QString,QDomDocument)
    // (and SLOT_processUncertain(QString), where it has one) is connected
    // directly. Then computes every operation's SOAP action and finds its
    // response class in the type model.
    void setProvider(DataTransferProvider* provider, QObject* monitor);

    // A fresh request header for this training computer; it takes the
    // pending server data with it.
    Object::CorvidParams header() const;

    // Renders the request (its object name names the body's root element,
    // which carries the service namespace) and posts it under the
    // operation's request name and action, with its response class: a
    // reply that class cannot be read from whole never reaches the monitor
    // as a response. A `checked` request that may have been processed
    // without a reply comes back to the monitor's SLOT_processUncertain
    // instead of failing the run.
    void post(int operation, const QObject& request, bool checked = false) const;

    // The first operation, in the kind's order, whose request name is the
    // pending request name; -1 when none is.
    int match(const QString& pendingRequestName) const;

    // The answer of the reply to the operation, as its response class: the
    // one object the transport read the answer into, whose read decided that
    // the reply is an answer, whatever name the answer came under (a
    // dialect's "vexa" name too); an empty one for a fault the provider
    // hands on as a response. Null when the reply is no answer: the provider
    // has then failed the request, and the monitor hands nothing on. The
    // items of its lists of pointers that the monitor takes out of them are
    // the monitor's; those it leaves go with the response
    // (XMLhandler::AnswerDeleter).
    template <typename Response>
    XMLhandler::AnswerOf<Response> read(int operation, const QDomDocument& reply) const {
        XMLhandler::Answer answer = readAnswer(operation, reply);
        auto* response = qobject_cast<Response*>(answer.get());
        if (!response)
            return nullptr;
        const XMLhandler::AnswerDeleter deleter = answer.get_deleter();
        answer.release();
        return XMLhandler::AnswerOf<Response>(response, deleter);
    }

    // Connects the monitor's own saving signal to its own save slot exactly
    // once, directly, whatever was connected before.
    static void reconnectSaving(QObject* monitor, const char* savingSignal, const char* saveSlot);

private:
    XMLhandler::Answer readAnswer(int operation, const QDomDocument& reply) const;

    QString m_esn;
    QString m_wristUnitName;
    QVector<Operation> m_operations;
    DataTransferProvider* m_provider = nullptr;
};

} // namespace Monitor
} // namespace Corvid
