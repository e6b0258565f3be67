// The base of the web service messages.
#include "corvid/web/soap/reqbase.h"

namespace Corvid {
namespace Soap {
namespace Requests {

ReqBase::ReqBase(const Object::CorvidParams& params) : m_corvidParams(params) {}

ReqBase::ReqBase(const ReqBase& other) : QObject(), m_corvidParams(other.m_corvidParams) {
    setObjectName(other.objectName());
}

} // namespace Requests
} // namespace Soap
} // namespace Corvid
