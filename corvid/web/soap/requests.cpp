// The constructors of the messages that take more than a header, and the
// forwarding of the current program reply into its program info.
#include "corvid/web/soap/accountrequests.h"
#include "corvid/web/soap/servicerequests.h"

namespace Corvid {
namespace Soap {
namespace Requests {

// The constructors fill requests with a header and, where given, the data to save; the accessors
// of ProgramCurrentTaskResponse pass through to its program info. The user and strength read
// requests hold the header themselves and set their object name here, while the save requests run
// their own header constructor first and then store the rest. Reading a reply that has no program
// info gives default values, whereas info() creates the object.
UserReadTaskRequest::UserReadTaskRequest() {
    setObjectName(QStringLiteral("userReadTaskRequest"));
}

UserReadTaskRequest::UserReadTaskRequest(const Object::CorvidParams& params)
    : m_corvidParams(params) {
    setObjectName(QStringLiteral("userReadTaskRequest"));
}

// A QObject cannot be copied, so the base starts afresh, without the parent or connections of the
// source, and the name has to be carried over by hand.
UserReadTaskRequest::UserReadTaskRequest(const UserReadTaskRequest& other)
    : QObject(), m_corvidParams(other.m_corvidParams) {
    setObjectName(other.objectName());
}

UserSaveTaskRequest::UserSaveTaskRequest(const Object::CorvidParams& params,
                                         const Object::UserType& userType)
    : UserSaveTaskRequest(params) {
    m_userType = userType;
}

StrengthReadTaskRequest::StrengthReadTaskRequest() {
    setObjectName(QStringLiteral("strengthReadTaskRequest"));
}

StrengthReadTaskRequest::StrengthReadTaskRequest(const Object::CorvidParams& params)
    : m_corvidParams(params) {
    setObjectName(QStringLiteral("strengthReadTaskRequest"));
}

StrengthReadTaskRequest::StrengthReadTaskRequest(const StrengthReadTaskRequest& other)
    : QObject(), m_corvidParams(other.m_corvidParams) {
    setObjectName(other.objectName());
}

Nullable<int> ProgramCurrentTaskResponse::id() const {
    return programInfo() ? programInfo()->id() : Nullable<int>();
}

Nullable<ProgramCurrentTaskResponse::ProgramType> ProgramCurrentTaskResponse::type() const {
    return programInfo() ? programInfo()->type() : Nullable<ProgramType>();
}

// Without program info the result is a null QDateTime, for which isValid() is false.
QDateTime ProgramCurrentTaskResponse::start() const {
    return programInfo() ? programInfo()->start() : QDateTime();
}

QDateTime ProgramCurrentTaskResponse::end() const {
    return programInfo() ? programInfo()->end() : QDateTime();
}

// The new object is handed to m_programInfo, so later calls return the same one until it is
// replaced; a reference must not be kept beyond that.
Object::Program::TrainingProgramInfo& ProgramCurrentTaskResponse::info() {
    if (!m_programInfo.get())
        m_programInfo.set(new Object::Program::TrainingProgramInfo());
    return *m_programInfo.get();
}

CardioProgramSaveTaskRequest::CardioProgramSaveTaskRequest(
    const Object::CorvidParams& params, const Object::Program::CardioProgram& program,
    const QList<Object::Summary::Week>& weeks)
    : CardioProgramSaveTaskRequest(params) {
    m_cardioProgram = program;
    // The list is emptied before the items are appended, so it ends up with just the given weeks
    // in their order.
    m_weeks.replace(weeks);
}

EquipmentSaveTaskRequest::EquipmentSaveTaskRequest(
    const Object::CorvidParams& params, const QList<Object::Equipments::Equipment>& equipments,
    const Object::Product::ProductIdentifier& identifier)
    : EquipmentSaveTaskRequest(params) {
    m_equipments.replace(equipments);
    m_productIdentifier = identifier;
}

SportSaveTaskRequest::SportSaveTaskRequest(const Object::CorvidParams& params,
                                           const QList<Object::Sports::Sport>& sports)
    : SportSaveTaskRequest(params) {
    m_sports.replace(sports);
}

} // namespace Requests
} // namespace Soap
} // namespace Corvid
