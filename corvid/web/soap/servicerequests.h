// The messages of the strength, program, cardio program, product,
// equipment, teaching, reservation, sport, cancellation, exercise target and
// event operations. Each names its body element through its object name;
// see reqbase.h for the parts they are built from.
#pragma once

#include "corvid/web/objects/exercise.h"
#include "corvid/web/objects/header.h"
#include "corvid/web/objects/phases.h"
#include "corvid/web/objects/product.h"
#include "corvid/web/objects/program.h"
#include "corvid/web/objects/sports.h"
#include "corvid/web/objects/strength.h"
#include "corvid/web/objects/usertype.h"
#include "corvid/web/soap/reqbase.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace Corvid {
namespace Soap {
namespace Requests {

// Carries six header fields under its own element instead of the header.
class StrengthReadTaskRequest : public QObject {
    Q_OBJECT
    CORVID_HEADER_FIELDS
public:
    StrengthReadTaskRequest();
    // Explicit, so a CorvidParams passed where a request is wanted does not silently turn into
    // one.
    explicit StrengthReadTaskRequest(const Object::CorvidParams& params);
    // Has to be declared by hand, since QObject cannot be copied and the implicit copy constructor
    // would be deleted. A field added to this class must therefore be copied in the definition
    // too, or copies lose it without a compiler error.
    StrengthReadTaskRequest(const StrengthReadTaskRequest& other);
};

// Two separate lists of the same item type. Each is reached in two ways: the property system reads
// the view, while C++ callers take the QList. Neither property has a WRITE, so
// QObject::setProperty cannot replace a list and returns false.
class StrengthReadTaskResponse : public ReqBase {
    Q_OBJECT
    Q_PROPERTY(List<Corvid::Object::Strength::Workout> favourites READ favouritesView)
    Q_PROPERTY(List<Corvid::Object::Strength::Workout> calendar READ calendarView)
    CORVID_MESSAGE(StrengthReadTaskResponse, "strengthReadTaskResponse")

    List<Object::Strength::Workout> favouritesView() const { return m_favourites.view(); }
    // The reference points into the member, so it is good only while the message lives. A caller
    // that keeps the workouts longer copies the QList, which is cheap because Qt shares the data
    // until one side changes.
    const QList<Object::Strength::Workout>& favourites() const { return m_favourites.list(); }
    List<Object::Strength::Workout> calendarView() const { return m_calendar.view(); }
    const QList<Object::Strength::Workout>& calendar() const { return m_calendar.list(); }

private:
    // The item type is given twice, as the template argument and as text. The compiler does not
    // compare the two, so a renamed or moved type needs both changed.
    ListMember<Object::Strength::Workout> m_favourites{"Corvid::Object::Strength::Workout",
                                                       "favourites"};
    // The text is "calendars" although the property and getter are called calendar, whereas the
    // favourites use one spelling throughout. It cannot be derived from the property's name in a
    // rename.
    ListMember<Object::Strength::Workout> m_calendar{"Corvid::Object::Strength::Workout",
                                                     "calendars"};
};

// Adds no property of its own. ProgramCurrentTask is in the provider's list of repeatable
// operations, so under that action a reply that cannot be used may lead to one more post.
class ProgramCurrentTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_MESSAGE(ProgramCurrentTaskRequest, "programCurrentTaskRequest")
};

// The program info's fields (but its goal) directly under the reply's
// element. The first setter makes the program info; without it the getters
// answer absent or null values.
class ProgramCurrentTaskResponse : public ReqBase {
    Q_OBJECT
    Q_PROPERTY(Corvid::Nullable<int> id READ id WRITE setId)
    Q_PROPERTY(Corvid::Nullable<ProgramType> type READ type WRITE setType)
    Q_PROPERTY(QDateTime start READ start WRITE setStart)
    Q_PROPERTY(QDateTime end READ end WRITE setEnd)
    CORVID_MESSAGE(ProgramCurrentTaskResponse, "programCurrentTaskResponse")
    typedef Object::Program::TrainingProgramInfo::ProgramType ProgramType;

    // Null until a field was set.
    Object::Program::TrainingProgramInfo* programInfo() const { return m_programInfo.get(); }
    // Being const, the getter cannot call info(), which is not: reading a field never makes the
    // program info as a side effect.
    Nullable<int> id() const;
    // Goes through info(), so even a null value makes the program info: after setId with a null
    // id, programInfo() is no longer null although id() still answers null.
    void setId(const Nullable<int>& id) { info().setId(id); }
    // The null state keeps a type that was not given apart from the enum's own values, so a caller
    // checks for null before using it.
    Nullable<ProgramType> type() const;
    void setType(const Nullable<ProgramType>& type) { info().setType(type); }
    QDateTime start() const;
    // The setters may run in any order: whichever comes first makes the program info, and the
    // later ones fill the same object.
    void setStart(const QDateTime& start) { info().setStart(start); }
    QDateTime end() const;
    // Passed on as given; this setter does not compare the end with the start.
    void setEnd(const QDateTime& end) { info().setEnd(end); }

private:
    // Not const, because it may have to make the object before handing out a reference. Here it
    // serves the setters; a getter that used it would make an absent program look present.
    Object::Program::TrainingProgramInfo& info();

    // Owns the program info, so the pointer from programInfo() is borrowed: it must not be deleted
    // by the caller or used after the message is gone.
    OwnedMember<Object::Program::TrainingProgramInfo> m_programInfo;
};

// Has no property that names a program. ProgramRemoveTask is missing from the provider's
// repeatable operations, so under that action an unusable reply is reported as a failure and not
// answered with a second post.
class ProgramRemoveTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_MESSAGE(ProgramRemoveTaskRequest, "programRemoveTaskRequest")
};

// Brings no property of its own, so what a receiver learns beyond the base's part is that the
// matching reply arrived.
class ProgramRemoveTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_MESSAGE(ProgramRemoveTaskResponse, "programRemoveTaskResponse")
};

// Shared by the save request and its reply, so a property added here appears in both messages. The
// program is held by value and has no absent state; the weeks have a view and a getter but no
// setter. The macro ends in a protected section, so whatever follows it in a class is protected
// until the next access specifier.
#define CORVID_CARDIO_PROGRAM                                                                      \
    Q_PROPERTY(Corvid::Object::Program::CardioProgram cardioProgram READ cardioProgram WRITE       \
                   setCardioProgram)                                                               \
    Q_PROPERTY(List<Corvid::Object::Summary::Week> weeks READ weeksView)                           \
public:                                                                                            \
    const Object::Program::CardioProgram& cardioProgram() const { return m_cardioProgram; }        \
    void setCardioProgram(const Object::Program::CardioProgram& program) {                         \
        m_cardioProgram = program;                                                                 \
    }                                                                                              \
    List<Object::Summary::Week> weeksView() const { return m_weeks.view(); }                       \
    const QList<Object::Summary::Week>& weeks() const { return m_weeks.list(); }                   \
                                                                                                   \
protected:                                                                                         \
    Object::Program::CardioProgram m_cardioProgram;                                                \
    ListMember<Object::Summary::Week> m_weeks{"Corvid::Object::Summary::Week", nullptr};

// The weeks are handed over in the three-argument constructor, as the macro offers no setter for
// them. CardioProgramSaveTask is not among the provider's repeatable operations, since a second
// post could leave the program stored twice.
class CardioProgramSaveTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_CARDIO_PROGRAM
    CORVID_MESSAGE(CardioProgramSaveTaskRequest, "cardioProgramSaveTaskRequest")
    CardioProgramSaveTaskRequest(const Object::CorvidParams& params,
                                 const Object::Program::CardioProgram& program,
                                 const QList<Object::Summary::Week>& weeks);
};

// Has the same properties as the request but not its three-argument constructor: a reply is filled
// after it was made.
class CardioProgramSaveTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_CARDIO_PROGRAM
    CORVID_MESSAGE(CardioProgramSaveTaskResponse, "cardioProgramSaveTaskResponse")
};

#undef CORVID_CARDIO_PROGRAM

// Holds the identifier by value, so a message has one even before it is set, then
// default-constructed. CORVID_IDENTIFIER_CONSTRUCTOR assigns m_productIdentifier by name, so a
// class that uses that macro needs this one as well. The equipment messages use it too, which is
// why its #undef comes after them and not after the product messages.
#define CORVID_PRODUCT_IDENTIFIER                                                                  \
    Q_PROPERTY(Corvid::Object::Product::ProductIdentifier productIdentifier READ                   \
                   productIdentifier WRITE setProductIdentifier)                                   \
public:                                                                                            \
    const Object::Product::ProductIdentifier& productIdentifier() const {                          \
        return m_productIdentifier;                                                                \
    }                                                                                              \
    void setProductIdentifier(const Object::Product::ProductIdentifier& identifier) {              \
        m_productIdentifier = identifier;                                                          \
    }                                                                                              \
                                                                                                   \
protected:                                                                                         \
    Object::Product::ProductIdentifier m_productIdentifier;

// Both parts are held through pointers the message owns, so a part can be missing and a reader
// checks for null first. An object passed to a setter belongs to the message from then on: the
// caller must not delete it or give it to a second message as well.
#define CORVID_PRODUCT_SETTINGS_AND_REMINDER                                                       \
    Q_PROPERTY(Corvid::Object::Product::ProductSettings* productSettings READ productSettings      \
                   WRITE setProductSettings)                                                       \
    Q_PROPERTY(Corvid::Object::Product::ProductReminder* productReminder READ productReminder      \
                   WRITE setProductReminder)                                                       \
public:                                                                                            \
    Object::Product::ProductSettings* productSettings() const { return m_productSettings.get(); }  \
    void setProductSettings(Object::Product::ProductSettings* settings) {                          \
        m_productSettings.set(settings);                                                           \
    }                                                                                              \
    Object::Product::ProductReminder* productReminder() const { return m_productReminder.get(); }  \
    void setProductReminder(Object::Product::ProductReminder* reminder) {                          \
        m_productReminder.set(reminder);                                                           \
    }                                                                                              \
                                                                                                   \
protected:                                                                                         \
    OwnedMember<Object::Product::ProductSettings> m_productSettings;                               \
    OwnedMember<Object::Product::ProductReminder> m_productReminder;

// The identifier constructor of the product and equipment requests.
#define CORVID_IDENTIFIER_CONSTRUCTOR(Class)                                                       \
public:                                                                                            \
    Class(const Object::CorvidParams& params,                                                      \
          const Object::Product::ProductIdentifier& identifier)                                    \
        : Class(params) {                                                                          \
        m_productIdentifier = identifier;                                                          \
    }

// The two-argument constructor delegates to the one that takes the parameters alone. C++ allows no
// member initialiser beside a delegation, so the identifier is assigned in the body, after the
// rest of the message is complete.
class ProductReadTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_PRODUCT_IDENTIFIER
    CORVID_MESSAGE(ProductReadTaskRequest, "productReadTaskRequest")
    CORVID_IDENTIFIER_CONSTRUCTOR(ProductReadTaskRequest)
};

// Declares no identifier, so a receiver that needs to know which product the settings belong to
// has to remember what it asked for.
class ProductReadTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_PRODUCT_SETTINGS_AND_REMINDER
    CORVID_MESSAGE(ProductReadTaskResponse, "productReadTaskResponse")
};

// The identifier constructor leaves settings and reminder unset. They have to be set before the
// message is serialised, or it goes out without their values.
class ProductSaveTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_PRODUCT_IDENTIFIER
    CORVID_PRODUCT_SETTINGS_AND_REMINDER
    CORVID_MESSAGE(ProductSaveTaskRequest, "productSaveTaskRequest")
    CORVID_IDENTIFIER_CONSTRUCTOR(ProductSaveTaskRequest)
};

// Unlike the read reply, this one has the identifier beside settings and reminder, so it can be
// matched to a product by its own content.
class ProductSaveTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_PRODUCT_IDENTIFIER
    CORVID_PRODUCT_SETTINGS_AND_REMINDER
    CORVID_MESSAGE(ProductSaveTaskResponse, "productSaveTaskResponse")
};

#undef CORVID_PRODUCT_SETTINGS_AND_REMINDER

// Asks by product identifier, as the product read does, and shares its constructor macro; the
// #undef of that macro therefore has to stay below this class.
class EquipmentReadTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_PRODUCT_IDENTIFIER
    CORVID_MESSAGE(EquipmentReadTaskRequest, "equipmentReadTaskRequest")
    CORVID_IDENTIFIER_CONSTRUCTOR(EquipmentReadTaskRequest)
};

#undef CORVID_IDENTIFIER_CONSTRUCTOR

// The list has no setter. Messages that include the macro give a view to the property system and a
// const reference to C++ callers. The member is protected, not private, so the including class can
// also fill it from a constructor defined outside the class.
#define CORVID_EQUIPMENTS                                                                          \
    Q_PROPERTY(List<Corvid::Object::Equipments::Equipment> equipments READ equipmentsView)         \
public:                                                                                            \
    List<Object::Equipments::Equipment> equipmentsView() const { return m_equipments.view(); }     \
    const QList<Object::Equipments::Equipment>& equipments() const {                               \
        return m_equipments.list();                                                                \
    }                                                                                              \
                                                                                                   \
protected:                                                                                         \
    ListMember<Object::Equipments::Equipment> m_equipments{                                        \
        "Corvid::Object::Equipments::Equipment", nullptr};

// Has the equipment but no product identifier, so the receiver must know from its own request
// whose equipment this is.
class EquipmentReadTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_EQUIPMENTS
    CORVID_MESSAGE(EquipmentReadTaskResponse, "equipmentReadTaskResponse")
};

// The identifier is written after the list.
class EquipmentSaveTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_EQUIPMENTS
    CORVID_PRODUCT_IDENTIFIER
    CORVID_MESSAGE(EquipmentSaveTaskRequest, "EquipmentSaveTaskRequest")
    EquipmentSaveTaskRequest(const Object::CorvidParams& params,
                             const QList<Object::Equipments::Equipment>& equipments,
                             const Object::Product::ProductIdentifier& identifier);
};

// Returns a list without the identifier that the save request carried.
class EquipmentSaveTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_EQUIPMENTS
    CORVID_MESSAGE(EquipmentSaveTaskResponse, "equipmentSaveTaskResponse")
};

#undef CORVID_EQUIPMENTS
#undef CORVID_PRODUCT_IDENTIFIER

// The label taught to the wrist unit.
#define CORVID_MONITOR_LABEL(Class)                                                                \
    Q_PROPERTY(QString monitorLabel READ monitorLabel WRITE setMonitorLabel)                       \
public:                                                                                            \
    Class(const Object::CorvidParams& params, const QString& label) : Class(params) {              \
        m_monitorLabel = label;                                                                    \
    }                                                                                              \
    const QString& monitorLabel() const { return m_monitorLabel; }                                 \
    void setMonitorLabel(const QString& label) { m_monitorLabel = label; }                         \
                                                                                                   \
private:                                                                                           \
    QString m_monitorLabel;

// The label macro's constructor calls the one that takes only the parameters, although
// CORVID_MESSAGE comes after it. That works because bodies and initialisers of constructors
// written inside a class are compiled once the whole class is known.
class TeachingReadTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_MONITOR_LABEL(TeachingReadTaskRequest)
    CORVID_MESSAGE(TeachingReadTaskRequest, "vexaTeachingReadTaskRequest")
};

// Three outcomes can be told apart: taught, not taught, and nothing said. A receiver has to test
// for null before it reads the value as a bool.
class TeachingReadTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_MONITOR_LABEL(TeachingReadTaskResponse)
    Q_PROPERTY(Corvid::Nullable<bool> teached READ teached WRITE setTeached)
    CORVID_MESSAGE(TeachingReadTaskResponse, "vexaTeachingReadTaskResponse")

    Nullable<bool> teached() const { return m_teached; }
    // Takes the nullable type, so passing a null value puts the message back to saying nothing,
    // which is different from setting false.
    void setTeached(const Nullable<bool>& teached) { m_teached = teached; }

private:
    // A plain bool would turn a missing value into false and so into the statement that the label
    // is not taught.
    Nullable<bool> m_teached;
};

// TeachingSaveTask counts as repeatable in the provider: it sets the label whole, so a second post
// with the same label leaves the service as the first did.
class TeachingSaveTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_MONITOR_LABEL(TeachingSaveTaskRequest)
    CORVID_MESSAGE(TeachingSaveTaskRequest, "vexaTeachingSaveTaskRequest")
};

// Has the label but no teached value; whether the label is taught has to come from the read
// operation.
class TeachingSaveTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_MONITOR_LABEL(TeachingSaveTaskResponse)
    CORVID_MESSAGE(TeachingSaveTaskResponse, "vexaTeachingSaveTaskResponse")
};

#undef CORVID_MONITOR_LABEL

// The id is kept as text, so a value such as "007" keeps its zeros, and nothing here checks that
// it is a number. CORVID_RESERVATION uses this macro inside its own body, and a nested macro is
// expanded where the outer one is used. The #undef must therefore stay below the last class that
// uses either.
#define CORVID_USER_NAME_AND_ID                                                                    \
    Q_PROPERTY(QString userName READ userName WRITE setUserName)                                   \
    Q_PROPERTY(QString userId READ userId WRITE setUserId)                                         \
public:                                                                                            \
    const QString& userName() const { return m_userName; }                                         \
    void setUserName(const QString& name) { m_userName = name; }                                   \
    const QString& userId() const { return m_userId; }                                             \
    void setUserId(const QString& id) { m_userId = id; }                                           \
                                                                                                   \
private:                                                                                           \
    QString m_userName;                                                                            \
    QString m_userId;

// The reserved user's physical settings, activity target and product
// settings, owned by the message.
#define CORVID_RESERVATION                                                                         \
    CORVID_USER_NAME_AND_ID                                                                        \
    Q_PROPERTY(Corvid::Object::UserType* userType READ userType WRITE setUserType)                 \
    Q_PROPERTY(Corvid::Object::Program::TrainingProgramInfo* target READ target WRITE setTarget)   \
    Q_PROPERTY(Corvid::Object::Product::ProductSettings* productSettings READ productSettings      \
                   WRITE setProductSettings)                                                       \
public:                                                                                            \
    Object::UserType* userType() const { return m_userType.get(); }                                \
    void setUserType(Object::UserType* userType) { m_userType.set(userType); }                     \
    Object::Program::TrainingProgramInfo* target() const { return m_target.get(); }                \
    void setTarget(Object::Program::TrainingProgramInfo* target) { m_target.set(target); }         \
    Object::Product::ProductSettings* productSettings() const { return m_productSettings.get(); }  \
    void setProductSettings(Object::Product::ProductSettings* settings) {                          \
        m_productSettings.set(settings);                                                           \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    OwnedMember<Object::UserType> m_userType;                                                      \
    OwnedMember<Object::Program::TrainingProgramInfo> m_target;                                    \
    OwnedMember<Object::Product::ProductSettings> m_productSettings;

// Carries the name and id alone, without the three owned objects that the reply adds.
class ReservationReadTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_USER_NAME_AND_ID
    CORVID_MESSAGE(ReservationReadTaskRequest, "vexaReservationReadTaskRequest")
};

// Each of the three objects may be missing independently of the others, so a receiver tests
// userType(), target() and productSettings() separately before following a pointer.
class ReservationReadTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_RESERVATION
    CORVID_MESSAGE(ReservationReadTaskResponse, "vexaReservationReadTaskResponse")
};

// ReservationSaveTask is not among the provider's repeatable operations, while ReservationReadTask
// is. When its reply cannot be used, the provider reports the save as possibly processed and does
// not post it again.
class ReservationSaveTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_RESERVATION
    CORVID_MESSAGE(ReservationSaveTaskRequest, "vexaReservationSaveTaskRequest")
};

// Shares the reservation macro with the save request, so its pointers are owned by this message
// and end with it. A receiver that needs the objects longer has to copy what it wants out of them.
class ReservationSaveTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_RESERVATION
    CORVID_MESSAGE(ReservationSaveTaskResponse, "vexaReservationSaveTaskResponse")
};

#undef CORVID_RESERVATION
#undef CORVID_USER_NAME_AND_ID

// The sports are passed in the constructor, as there is no setter for the list. When the provider
// compares the reply's element with the name expected from the request, it ignores case, so the
// capital first letter here and the small one in the reply's name do not matter to that
// comparison.
class SportSaveTaskRequest : public ReqBase {
    Q_OBJECT
    Q_PROPERTY(List<Corvid::Object::Sports::Sport> sports READ sportsView)
    CORVID_MESSAGE(SportSaveTaskRequest, "SportSaveTaskRequest")
    SportSaveTaskRequest(const Object::CorvidParams& params,
                         const QList<Object::Sports::Sport>& sports);

    List<Object::Sports::Sport> sportsView() const { return m_sports.view(); }
    // Gives a reference into the message, not a copy; it must not outlive the request.
    const QList<Object::Sports::Sport>& sports() const { return m_sports.list(); }

private:
    ListMember<Object::Sports::Sport> m_sports{"Corvid::Object::Sports::Sport", nullptr};
};

// The reply's list is "sport", not "sports".
class SportSaveTaskResponse : public ReqBase {
    Q_OBJECT
    Q_PROPERTY(List<Corvid::Object::Sports::Sport> sport READ sportView)
    CORVID_MESSAGE(SportSaveTaskResponse, "sportSaveTaskResponse")

    List<Object::Sports::Sport> sportView() const { return m_sport.view(); }
    const QList<Object::Sports::Sport>& sport() const { return m_sport.list(); }

private:
    // As in the request, the second argument is nullptr and no name is given, so the list's name
    // is not repeated here.
    ListMember<Object::Sports::Sport> m_sport{"Corvid::Object::Sports::Sport", nullptr};
};

// The flag is a plain bool that starts as false. A reply that never sets it therefore reads as not
// cancelled, and a missing value cannot be told from a false one, unlike the nullable teached of
// the teaching reply.
#define CORVID_CANCELLATION                                                                        \
    Q_PROPERTY(bool reservationCancelled READ reservationCancelled WRITE                           \
                   setReservationCancelled)                                                        \
    Q_PROPERTY(QString userId READ userId WRITE setUserId)                                         \
public:                                                                                            \
    bool reservationCancelled() const { return m_reservationCancelled; }                           \
    void setReservationCancelled(bool cancelled) { m_reservationCancelled = cancelled; }           \
    const QString& userId() const { return m_userId; }                                             \
    void setUserId(const QString& id) { m_userId = id; }                                           \
                                                                                                   \
private:                                                                                           \
    bool m_reservationCancelled = false;                                                           \
    QString m_userId;

// Has no property for a user; the user id comes back in the reply.
class CancellationReadTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_MESSAGE(CancellationReadTaskRequest, "vexaCancellationReadTaskRequest")
};

// Check the flag before acting on the id: the id has no default other than an empty string, and it
// is set independently of the flag.
class CancellationReadTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_CANCELLATION
    CORVID_MESSAGE(CancellationReadTaskResponse, "vexaCancellationReadTaskResponse")
};

// Neither name of the save pair has the prefix of the read pair. The provider derives the expected
// reply from the request's root element by replacing "-request" with "-response", so a name
// changed on one side has to be changed on the other too.
class CancellationSaveTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_MESSAGE(CancellationSaveTaskRequest, "cancellationSaveTaskRequest")
};

// Reports the same two values as the read reply, through the same macro, so both replies can be
// evaluated alike.
class CancellationSaveTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_CANCELLATION
    CORVID_MESSAGE(CancellationSaveTaskResponse, "cancellationSaveTaskResponse")
};

#undef CORVID_CANCELLATION

class ExerciseTargetReadTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_MESSAGE(ExerciseTargetReadTaskRequest, "exerciseTargetReadTaskRequest")
};

// When the provider has the response type and cannot read the reply whole, it reports a failure
// and does not pass on a shorter list. A receiver need not treat a short list as a sign of a
// damaged reply.
class ExerciseTargetReadTaskResponse : public ReqBase {
    Q_OBJECT
    Q_PROPERTY(List<Corvid::Object::Exercises::ExerciseTarget> exerciseTargets READ
                   exerciseTargetsView)
    CORVID_MESSAGE(ExerciseTargetReadTaskResponse, "exerciseTargetReadTaskResponse")

    List<Object::Exercises::ExerciseTarget> exerciseTargetsView() const {
        // The view is returned by value from a const method, as the property's READ requires a
        // getter without arguments.
        return m_exerciseTargets.view();
    }
    // For C++ callers, who get the plain QList by const reference and so cannot change the message
    // through it.
    const QList<Object::Exercises::ExerciseTarget>& exerciseTargets() const {
        return m_exerciseTargets.list();
    }

private:
    ListMember<Object::Exercises::ExerciseTarget> m_exerciseTargets{
        "Corvid::Object::Exercises::ExerciseTarget", nullptr};
};

// The identifiers can be read through the property but set only by setIds.
class ExerciseTargetSaveTaskRequest : public ReqBase {
    Q_OBJECT
    Q_PROPERTY(QString ids READ ids)
    CORVID_MESSAGE(ExerciseTargetSaveTaskRequest, "exerciseTargetSaveTaskRequest")

    QString ids() const { return m_ids; }
    // Stores the text as given, without splitting or checking it, so the caller has to supply it
    // in the form the service expects.
    void setIds(const QString& ids) { m_ids = ids; }

private:
    QString m_ids;
};

// Here the property has a WRITE, unlike in the request, so a reply can also be filled by name
// through the property system.
class ExerciseTargetSaveTaskResponse : public ReqBase {
    Q_OBJECT
    Q_PROPERTY(QString ids READ ids WRITE setIds)
    CORVID_MESSAGE(ExerciseTargetSaveTaskResponse, "exerciseTargetSaveTaskResponse")

    QString ids() const { return m_ids; }
    void setIds(const QString& ids) { m_ids = ids; }

private:
    QString m_ids;
};

// Has no property that selects an event.
class EventReadTaskRequest : public ReqBase {
    Q_OBJECT
    CORVID_MESSAGE(EventReadTaskRequest, "eventReadTaskRequest")
};

// The message's event is named as the element; QObject's event handler
// stays reachable beside it, not hidden.
#define CORVID_OWNED_EVENT                                                                         \
    Q_PROPERTY(Corvid::Object::Calendar::Event* event READ event WRITE setEvent)                   \
public:                                                                                            \
    using QObject::event;                                                                          \
    Object::Calendar::Event* event() const { return m_event.get(); }                               \
    void setEvent(Object::Calendar::Event* event) { m_event.set(event); }                          \
                                                                                                   \
private:                                                                                           \
    OwnedMember<Object::Calendar::Event> m_event;

// The event is held by pointer, so a reply without one leaves event() null and a receiver has to
// test for that.
class EventReadTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_OWNED_EVENT
    CORVID_MESSAGE(EventReadTaskResponse, "eventReadTaskResponse")
};

// Holds the event by value, unlike the two replies: the request cannot be without one, and if
// setEvent was never called it carries a default-constructed event.
class EventSaveTaskRequest : public ReqBase {
    Q_OBJECT
    Q_PROPERTY(Corvid::Object::Calendar::Event event READ event WRITE setEvent)
    CORVID_MESSAGE(EventSaveTaskRequest, "eventSaveTaskRequest")

    using QObject::event;
    // Shares its name with QObject::event(QEvent*). Calls are told apart by their arguments, but
    // taking the address of event needs a cast that selects one of the two.
    const Object::Calendar::Event& event() const { return m_event; }
    // Copies the event, so later changes to the caller's object do not reach the request.
    void setEvent(const Object::Calendar::Event& event) { m_event = event; }

private:
    Object::Calendar::Event m_event;
};

// Owns its event as the read reply does, so a pointer taken from it is not valid after the message
// is destroyed.
class EventSaveTaskResponse : public ReqBase {
    Q_OBJECT
    CORVID_OWNED_EVENT
    CORVID_MESSAGE(EventSaveTaskResponse, "eventSaveTaskResponse")
};

#undef CORVID_OWNED_EVENT

} // namespace Requests
} // namespace Soap
} // namespace Corvid
