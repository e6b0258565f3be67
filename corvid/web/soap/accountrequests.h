// The messages of the client check, activity, test, exercise and user
// operations. Each names its body element through its object name; see
// reqbase.h for the parts they are built from.
#pragma once

#include "corvid/web/objects/exercise.h"
#include "corvid/web/objects/header.h"
#include "corvid/web/objects/program.h"
#include "corvid/web/objects/records.h"
#include "corvid/web/objects/usertype.h"
#include "corvid/web/soap/reqbase.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace Corvid {
namespace Soap {
namespace Requests {

// Carries the client data as one nested value, while the reply spreads the same fields out as
// properties of its own. Common::createClientData() builds a value for it and sets only the client
// name, so the version and update fields keep their defaults unless the caller fills them.
class ClientCheckTaskRequest : public ReqBase {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::ClientData clientData READ clientData WRITE setClientData)
    CORVID_MESSAGE(ClientCheckTaskRequest, "clientCheckTaskRequest")

    const Object::ClientData& clientData() const { return m_clientData; }
    // Assigns the whole value, so a field the caller left at its default also overwrites one set
    // earlier; nothing is merged.
    void setClientData(const Object::ClientData& data) { m_clientData = data; }

private:
    Object::ClientData m_clientData;
};

// The version check reply: the client data's fields directly under the
// reply's element.
class ClientCheckTaskResponse : public ReqBase {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Version required READ required WRITE setRequired)
    Q_PROPERTY(Corvid::Object::Version newest READ newest WRITE setNewest)
    Q_PROPERTY(QString clientName READ clientName WRITE setClientName)
    Q_PROPERTY(QString updateUrl READ updateUrl WRITE setUpdateUrl)
    Q_PROPERTY(QString updateFile READ updateFile WRITE setUpdateFile)
    CORVID_MESSAGE(ClientCheckTaskResponse, "clientCheckTaskResponse")

    const Object::ClientData& clientData() const { return m_clientData; }
    // The property accessors from here down keep no copies. They read and write the one ClientData
    // below, so clientData() shows what the properties were given, with no step needed to assemble
    // it after a reply is read.
    const Object::Version& required() const { return m_clientData.required(); }
    void setRequired(const Object::Version& version) { m_clientData.setRequired(version); }
    const Object::Version& newest() const { return m_clientData.newest(); }
    void setNewest(const Object::Version& version) { m_clientData.setNewest(version); }
    const QString& clientName() const { return m_clientData.clientName(); }
    void setClientName(const QString& name) { m_clientData.setClientName(name); }
    const QString& updateUrl() const { return m_clientData.updateUrl(); }
    // Stores the text as it came. Nothing here checks that it is a well-formed address or that
    // updateFile goes with it, so code that uses the pair must do so itself.
    void setUpdateUrl(const QString& url) { m_clientData.setUpdateUrl(url); }
    const QString& updateFile() const { return m_clientData.updateFile(); }
    void setUpdateFile(const QString& file) { m_clientData.setUpdateFile(file); }

private:
    // The single store behind the five properties. A new reply field needs a Q_PROPERTY and a
    // forwarding accessor pair above; a member held beside this one would be missing from
    // clientData().
    Object::ClientData m_clientData;
};

// The day records, the user's identifier in the activity service and the
// activity program target. Requests only point to the target; responses
// own the target their reply made.
#define CORVID_ACTIVITY_RECORDS(Target)                                                            \
    Q_PROPERTY(List<Corvid::Object::Activity::ActivityRecord> activityRecords READ                 \
                   activityRecordsView)                                                            \
    Q_PROPERTY(QString userId READ userId WRITE setUserId)                                         \
    Q_PROPERTY(Corvid::Object::Program::TrainingProgramInfo* target READ target WRITE setTarget)   \
public:                                                                                            \
    List<Object::Activity::ActivityRecord> activityRecordsView() const {                           \
        return m_activityRecords.view();                                                           \
    }                                                                                              \
    const QList<Object::Activity::ActivityRecord>& activityRecords() const {                       \
        return m_activityRecords.list();                                                           \
    }                                                                                              \
    const QString& userId() const { return m_userId; }                                             \
    void setUserId(const QString& id) { m_userId = id; }                                           \
    Object::Program::TrainingProgramInfo* target() const { return m_target.get(); }                \
    void setTarget(Object::Program::TrainingProgramInfo* target) { m_target.set(target); }         \
                                                                                                   \
protected:                                                                                         \
    ListMember<Object::Activity::ActivityRecord> m_activityRecords{                                \
        "Corvid::Object::Activity::ActivityRecord", "activity-record"};                            \
    QString m_userId;                                                                              \
    Target<Object::Program::TrainingProgramInfo> m_target;

// A pointer the message neither copies nor frees.
template <typename T>
class PlainMember {
public:
    // The pointer comes back non-const even from a const message, so code that only holds a const
    // request can still change the caller's object through it.
    T* get() const { return m_object; }
    // Overwrites the old pointer without deleting it; null clears it. The object must outlive
    // every read of the message, since nothing here notices its deletion.
    void set(T* object) { m_object = object; }

private:
    // Null until set, so a message with no target is a normal state and readers must test for it.
    // Copying a PlainMember copies only the address, and both copies then point to the same
    // object.
    T* m_object = nullptr;
};

// Kept apart from CORVID_ACTIVITY_RECORDS so that only requests get a setter. The activityRecords
// property has no WRITE, so QObject::setProperty() cannot fill it and callers need this typed
// method. It works only in a class that also uses the other macro, which declares
// m_activityRecords. It leaves the access public for whatever follows it.
#define CORVID_SET_ACTIVITY_RECORDS                                                                \
public:                                                                                            \
    void setActivityRecords(const QList<Object::Activity::ActivityRecord>& records) {              \
        m_activityRecords.replace(records);                                                        \
    }

// PlainMember replaces the macro's Target parameter, so m_target becomes a
// PlainMember<TrainingProgramInfo>. The caller keeps ownership of the program and must keep it
// alive until the request is no longer read.
class ActivityCheckTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_ACTIVITY_RECORDS(PlainMember)
    CORVID_MESSAGE(ActivityCheckTaskRequest, "activityCheckTaskRequest")
    CORVID_SET_ACTIVITY_RECORDS
};

// With OwnedMember in place of PlainMember, the same setTarget() call means something else: here
// it hands the object over. Passing it a program that somebody else still owns, such as the one a
// request points to, would give that object two owners. A pointer from target() must not be used
// after the response is gone.
class ActivityCheckTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_ACTIVITY_RECORDS(OwnedMember)
    CORVID_MESSAGE(ActivityCheckTaskResponse, "activityCheckTaskResponse")
};

// Adds no property to what ReqBase holds. The element name starts with "vexa", which the class
// name lacks, so the element cannot be derived from the class name; the string is what counts on
// the wire.
class ActivityReadTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_MESSAGE(ActivityReadTaskRequest, "vexaActivityReadTaskRequest")
};

// Has the same prefixed element name as its request and, like it, no property of its own. Records
// and a target come only with the check and save replies.
class ActivityReadTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_MESSAGE(ActivityReadTaskResponse, "vexaActivityReadTaskResponse")
};

// The target's period travels as date-times in the request.
class ActivitySaveTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_ACTIVITY_RECORDS(PlainMember)
    Q_PROPERTY(QDateTime targetStartDate READ targetStartDate WRITE setTargetStartDate)
    Q_PROPERTY(QDateTime targetEndDate READ targetEndDate WRITE setTargetEndDate)
    CORVID_MESSAGE(ActivitySaveTaskRequest, "activitySaveTaskRequest")
    CORVID_SET_ACTIVITY_RECORDS

    QDateTime targetStartDate() const { return m_targetStartDate; }
    // Keeps the date-time with the time spec it was given, and converts nothing. Whether the value
    // is in UTC or local time is therefore settled by the caller before this call.
    void setTargetStartDate(const QDateTime& date) { m_targetStartDate = date; }
    QDateTime targetEndDate() const { return m_targetEndDate; }
    // Stored without being compared with the start, so the order of the two is the caller's to
    // keep, and the setters may be called in either order.
    void setTargetEndDate(const QDateTime& date) { m_targetEndDate = date; }

private:
    // A default QDateTime is null, so a period nobody set can be told from a real one with
    // isNull().
    QDateTime m_targetStartDate;
    QDateTime m_targetEndDate;
};

// The reply gives the target's period as dates.
class ActivitySaveTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_ACTIVITY_RECORDS(OwnedMember)
    Q_PROPERTY(QDate targetStartDate READ targetStartDate WRITE setTargetStartDate)
    Q_PROPERTY(QDate targetEndDate READ targetEndDate WRITE setTargetEndDate)
    CORVID_MESSAGE(ActivitySaveTaskResponse, "activitySaveTaskResponse")

    QDate targetStartDate() const { return m_targetStartDate; }
    // Takes a QDate where the request's setter of the same name takes a QDateTime. Code that reads
    // targetStartDate by name through the meta-object gets a different QVariant type from each
    // message and must handle both.
    void setTargetStartDate(const QDate& date) { m_targetStartDate = date; }
    QDate targetEndDate() const { return m_targetEndDate; }
    void setTargetEndDate(const QDate& date) { m_targetEndDate = date; }

private:
    // A QDate has no time or zone, so it names the same day everywhere. As a date-time, 1 March
    // 23:30 UTC would read as 2 March on a computer two hours ahead; turning this date into a
    // date-time means choosing a time and zone first.
    QDate m_targetStartDate;
    QDate m_targetEndDate;
};

#undef CORVID_SET_ACTIVITY_RECORDS
#undef CORVID_ACTIVITY_RECORDS

// Test results; the message never frees them: a request's are its
// caller's, and those a read put into a response go with the answer unless
// taken out (XMLhandler::AnswerDeleter). Each item is named after the test's
// own class.
#define CORVID_TESTS                                                                               \
    Q_PROPERTY(List<Corvid::Object::Tests::Test*> tests READ testsView)                            \
public:                                                                                            \
    List<Object::Tests::Test*> testsView() const { return m_tests.view(); }                        \
    const QList<Object::Tests::Test*>& tests() const { return m_tests.list(); }                    \
    /* The tests, the caller's from now on; the message holds none after. */                       \
    QList<Object::Tests::Test*> takeTests() { return m_tests.take(); }                             \
                                                                                                   \
private:                                                                                           \
    ListMember<Object::Tests::Test*> m_tests{"Corvid::Object::Tests::Test*", nullptr};

// For requests only, like the activity records' setter. The list holds pointers, so the tests
// themselves must stay alive until the request has been written; replacing the list drops the old
// pointers without deleting their tests.
#define CORVID_SET_TESTS                                                                           \
public:                                                                                            \
    void setTests(const QList<Object::Tests::Test*>& tests) { m_tests.replace(tests); }

// takeTests() comes with the shared macro and works on a request too. Calling it before the
// request is written leaves no tests to send.
class TestCheckTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_TESTS
    CORVID_MESSAGE(TestCheckTaskRequest, "testCheckTaskRequest")
    CORVID_SET_TESTS
};

// A caller that needs the tests for longer than the answer must call takeTests() and delete them
// itself. Pointers copied out of tests() are still the answer's and dangle once it is deleted.
class TestCheckTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_TESTS
    CORVID_MESSAGE(TestCheckTaskResponse, "testCheckTaskResponse")
};

// Differs from the check request only in its type and element name, so the choice of class alone
// decides which operation the tests go to.
class TestSaveTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_TESTS
    CORVID_MESSAGE(TestSaveTaskRequest, "testSaveTaskRequest")
    CORVID_SET_TESTS
};

// Follows the same ownership rule as the check reply: take the tests out before the answer is
// deleted, or copy what is needed from them.
class TestSaveTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_TESTS
    CORVID_MESSAGE(TestSaveTaskResponse, "testSaveTaskResponse")
};

#undef CORVID_SET_TESTS
#undef CORVID_TESTS

// Shared by the check request, the check reply and the save reply. The headers are held by value,
// so unlike the tests they need no ownership rule. The macro ends in a protected section, and a
// member written after it stays protected until the next access label.
#define CORVID_EXERCISE_HEADERS                                                                    \
    Q_PROPERTY(List<Corvid::Object::Exercises::ExerciseHeader> exerciseHeaders READ                \
                   exerciseHeadersView)                                                            \
public:                                                                                            \
    List<Object::Exercises::ExerciseHeader> exerciseHeadersView() const {                          \
        return m_exerciseHeaders.view();                                                           \
    }                                                                                              \
    const QList<Object::Exercises::ExerciseHeader>& exerciseHeaders() const {                      \
        return m_exerciseHeaders.list();                                                           \
    }                                                                                              \
                                                                                                   \
protected:                                                                                         \
    ListMember<Object::Exercises::ExerciseHeader> m_exerciseHeaders{                               \
        "Corvid::Object::Exercises::ExerciseHeader", nullptr};

// The only one of the three header messages with a setter, so it is written out here and not in a
// macro. No access label stands before it, so it gets whatever access CORVID_MESSAGE leaves.
class ExerciseCheckTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_EXERCISE_HEADERS
    CORVID_MESSAGE(ExerciseCheckTaskRequest, "exeCheckTaskRequest")
    void setExerciseHeaders(const QList<Object::Exercises::ExerciseHeader>& headers) {
        m_exerciseHeaders.replace(headers);
    }
};

// Offers the headers to C++ callers only for reading. The reference from exerciseHeaders() lasts
// as long as the message, so copy the list to keep it longer.
class ExerciseCheckTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_EXERCISE_HEADERS
    CORVID_MESSAGE(ExerciseCheckTaskResponse, "exeCheckTaskResponse")
};

// Sends whole exercises, while the check request sends only their headers. The two lists have
// different element types, so a checked header list cannot be passed on to this message.
class ExerciseSaveTaskRequest : public ReqBase {
    Q_OBJECT
    Q_PROPERTY(List<Corvid::Object::Exercises::Exercise> exercises READ exercisesView)
    CORVID_MESSAGE(ExerciseSaveTaskRequest, "exeSaveTaskRequest")

    List<Object::Exercises::Exercise> exercisesView() const { return m_exercises.view(); }
    // For C++ callers, a plain typed list; exercisesView() exists for the property, whose declared
    // type is List. Both read the same member.
    const QList<Object::Exercises::Exercise>& exercises() const { return m_exercises.list(); }
    void setExercises(const QList<Object::Exercises::Exercise>& exercises) {
        m_exercises.replace(exercises);
    }

private:
    // The string repeats the element type by name, and the compiler does not compare it with the
    // template argument. Renaming or moving the type means changing both, as well as the
    // Q_PROPERTY.
    ListMember<Object::Exercises::Exercise> m_exercises{"Corvid::Object::Exercises::Exercise",
                                                        nullptr};
};

// The save reply returns headers, not exercises.
class ExerciseSaveTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_EXERCISE_HEADERS
    CORVID_MESSAGE(ExerciseSaveTaskResponse, "exeSaveTaskResponse")
};

#undef CORVID_EXERCISE_HEADERS

// Carries six header fields under its own element instead of the header.
class UserReadTaskRequest : public QObject {
    Q_OBJECT
    CORVID_HEADER_FIELDS
public:
    UserReadTaskRequest();
    // Takes the parameters by const reference, so an object made by Common::createCorvidParams()
    // still has to be freed by its caller. That function also empties the thread's server data
    // into the object it returns, so a second one made before the next reply is applied carries
    // none.
    explicit UserReadTaskRequest(const Object::CorvidParams& params);
    // Written by hand because QObject cannot be copied, which rules out a generated copy
    // constructor. It has to start a fresh QObject base and copy the fields itself, so a field
    // added to this class must be added to its definition too.
    UserReadTaskRequest(const UserReadTaskRequest& other);
};

// The user type's fields directly under the reply's element.
#define CORVID_USER_TYPE_FIELDS                                                                    \
    Q_PROPERTY(Corvid::Object::UserType::Units units READ units WRITE setUnits)                    \
    Q_PROPERTY(Corvid::Object::UserType::Gender gender READ gender WRITE setGender)                \
    Q_PROPERTY(Corvid::Nullable<ActivityLevel> activityLevel READ activityLevel WRITE              \
                   setActivityLevel)                                                               \
    Q_PROPERTY(Corvid::Nullable<int> hrMax READ hrMax WRITE setHrMax)                              \
    Q_PROPERTY(Corvid::Nullable<int> hrRest READ hrRest WRITE setHrRest)                           \
    Q_PROPERTY(Corvid::Nullable<int> hrSit READ hrSit WRITE setHrSit)                              \
    Q_PROPERTY(QString language READ language WRITE setLanguage)                                  \
    Q_PROPERTY(Corvid::Nullable<double> weight READ weight WRITE setWeight)                        \
    Q_PROPERTY(Corvid::Nullable<double> height READ height WRITE setHeight)                        \
    Q_PROPERTY(QDate birthday READ birthday WRITE setBirthday)                                     \
    Q_PROPERTY(Corvid::Nullable<int> vo2max READ vo2max WRITE setVo2max)                           \
    Q_PROPERTY(QDateTime lastChange READ lastChange WRITE setLastChange)                           \
public:                                                                                            \
    typedef Object::UserType::ActivityLevel ActivityLevel;                                         \
    const Object::UserType& userType() const { return m_userType; }                                \
    Object::UserType::Units units() const { return m_userType.units(); }                           \
    void setUnits(Object::UserType::Units units) { m_userType.setUnits(units); }                   \
    Object::UserType::Gender gender() const { return m_userType.gender(); }                        \
    void setGender(Object::UserType::Gender gender) { m_userType.setGender(gender); }              \
    Nullable<ActivityLevel> activityLevel() const { return m_userType.activityLevel(); }           \
    void setActivityLevel(const Nullable<ActivityLevel>& level) {                                  \
        m_userType.setActivityLevel(level);                                                        \
    }                                                                                              \
    Nullable<int> hrMax() const { return m_userType.hrMax(); }                                     \
    void setHrMax(const Nullable<int>& rate) { m_userType.setHrMax(rate); }                        \
    Nullable<int> hrRest() const { return m_userType.hrRest(); }                                   \
    void setHrRest(const Nullable<int>& rate) { m_userType.setHrRest(rate); }                      \
    Nullable<int> hrSit() const { return m_userType.hrSit(); }                                     \
    void setHrSit(const Nullable<int>& rate) { m_userType.setHrSit(rate); }                        \
    const QString& language() const { return m_userType.language(); }                              \
    void setLanguage(const QString& language) { m_userType.setLanguage(language); }                \
    Nullable<double> weight() const { return m_userType.weight(); }                                \
    void setWeight(const Nullable<double>& weight) { m_userType.setWeight(weight); }               \
    Nullable<double> height() const { return m_userType.height(); }                                \
    void setHeight(const Nullable<double>& height) { m_userType.setHeight(height); }               \
    QDate birthday() const { return m_userType.birthday(); }                                       \
    void setBirthday(const QDate& birthday) { m_userType.setBirthday(birthday); }                  \
    Nullable<int> vo2max() const { return m_userType.vo2max(); }                                   \
    void setVo2max(const Nullable<int>& vo2max) { m_userType.setVo2max(vo2max); }                  \
    QDateTime lastChange() const { return m_userType.lastChange(); }                               \
    void setLastChange(const QDateTime& time) { m_userType.setLastChange(time); }                  \
                                                                                                   \
private:                                                                                           \
    Object::UserType m_userType;

// The accessors forward to one UserType, so userType() gives the result as a whole. The Nullable
// fields keep "not given" apart from a real 0: a reply without hrRest need not read as a rate of
// 0. Callers must test isNull() before using value(). Units and gender are plain enums and offer
// no such test.
class UserReadTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_USER_TYPE_FIELDS
    CORVID_MESSAGE(UserReadTaskResponse, "userReadTaskResponse")
};

// Sends the user type as one nested element, while the save reply has its fields directly under
// its own. It therefore declares its own m_userType; adding CORVID_USER_TYPE_FIELDS here would
// declare that member and userType() a second time.
class UserSaveTaskRequest : public ReqBase {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::UserType userType READ userType WRITE setUserType)
    CORVID_MESSAGE(UserSaveTaskRequest, "userSaveTaskRequest")
    UserSaveTaskRequest(const Object::CorvidParams& params, const Object::UserType& userType);

    const Object::UserType& userType() const { return m_userType; }
    // Replaces the whole user type, lastChange included. To change one field, copy userType(),
    // alter the copy and set it back.
    void setUserType(const Object::UserType& userType) { m_userType = userType; }

private:
    Object::UserType m_userType;
};

// Has the same fields as the read reply, but the two classes share only ReqBase. Code that handles
// both should work on the UserType from userType() and not on the message class.
class UserSaveTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_USER_TYPE_FIELDS
    CORVID_MESSAGE(UserSaveTaskResponse, "userSaveTaskResponse")
};

#undef CORVID_USER_TYPE_FIELDS

} // namespace Requests
} // namespace Soap
} // namespace Corvid
