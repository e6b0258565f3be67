// Construction and copying of the user's physical settings.
#include "corvid/web/objects/usertype.h"

namespace Corvid {
namespace Object {

// Names a new user type "userType" and lets it be copied by value, with the copy constructor
// leaving all the work to the assignment operator.
UserType::UserType() {
    setObjectName(QStringLiteral("userType"));
}

UserType::UserType(const UserType& other) : QObject() {
    *this = other;
}

UserType& UserType::operator=(const UserType& other) {
    if (this == &other)
        return *this;
    // QObject offers no copying, so the name is carried over by hand. A member added to the class
    // needs a line here too.
    setObjectName(other.objectName());
    m_units = other.m_units;
    m_gender = other.m_gender;
    m_activityLevel = other.m_activityLevel;
    m_hrMax = other.m_hrMax;
    m_hrRest = other.m_hrRest;
    m_hrSit = other.m_hrSit;
    m_language = other.m_language;
    m_weight = other.m_weight;
    m_height = other.m_height;
    m_birthday = other.m_birthday;
    m_vo2max = other.m_vo2max;
    m_lastChange = other.m_lastChange;
    m_userName = other.m_userName;
    m_userId = other.m_userId;
    return *this;
}

} // namespace Object
} // namespace Corvid
