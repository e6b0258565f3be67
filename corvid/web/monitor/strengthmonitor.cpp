// The strength monitor over SOAP.
#include "corvid/web/monitor/strengthmonitor.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/servicerequests.h"

#include "liborvo/system/exception.h"
#include "liborvo/system/limit.h"
#include "liborvo/weight/weight.h"

#include <vector>

namespace Corvid {
namespace Strength {

namespace {

// Reads strength workouts from the web service and turns them into the device library's form as
// soon as the reply arrives. load posts the one operation, whose index is this enum's value; the
// reply's two lists each go through convert, which calls toDevice for one workout at a time. The
// finished maps replace the old ones together, and then the signal goes out.
enum { Read };

// Half a unit of the fourth decimal place, added to every converted load so
// that a load converting a hair below a round figure is not cut below it.
constexpr double kPoundsRounding = 0.00005;

// Throws the device library's exception when it refuses a value; convert catches it, so one bad
// exercise drops its whole workout.
Orvo::Strength::Workout toDevice(const Corvid::Object::Strength::Workout& workout,
                                 const Orvo::Weight::Converter& converter) {
    std::vector<Orvo::Strength::Exercise> exercises;
    for (const Corvid::Object::Strength::StrengthExercise& exercise :
         workout.strengthExerciseList()) {
        const Orvo::Limit<unsigned int> repetitions(
            static_cast<unsigned int>(exercise.repetitions().minimum()),
            static_cast<unsigned int>(exercise.repetitions().maximum()));
        // The web weight is converted to pounds first. A load that comes out as 99.99996 becomes
        // 100.00001, so cutting the decimals gives 100 and not 99.
        const Orvo::Weight::Sample weight(converter.pounds(exercise.weight()) + kPoundsRounding);
        exercises.emplace_back(exercise.name().toStdU16String(), repetitions,
                               static_cast<unsigned int>(exercise.sets()), weight);
    }
    return Orvo::Strength::Workout(workout.name().toStdU16String(), exercises);
}

} // namespace

SoapMonitor::SoapMonitor(const QString& esn, const QString& wristUnitName,
                         const QString& requestName, const QString& responseName)
    : m_link(esn, wristUnitName,
             {{QStringLiteral("StrengthReadTask"), requestName, responseName,
               "StrengthReadTaskResponse"}}) {}

void SoapMonitor::setProvider(DataTransferProvider* provider) {
    m_link.setProvider(provider, this);
}

void SoapMonitor::load() {
    Soap::Requests::StrengthReadTaskRequest request(m_link.header());
    m_link.post(Read, request);
}

Workouts SoapMonitor::convert(const QList<Corvid::Object::Strength::Workout>& workouts,
                              const Orvo::Weight::Converter& converter) {
    Workouts converted;
    for (int i = 0; i < workouts.size(); ++i) {
        // The try stands inside the loop, so a refused workout ends only its own turn.
        try {
            // The key is the list position, so a refusal leaves a gap: with the second of three
            // refused, the keys are 0 and 2. The workout is built before the map is touched, so a
            // throw leaves no half-made entry.
            converted.emplace(i, toDevice(workouts.at(i), converter));
        } catch (const Orvo::Exception::Abstract& e) {
            AppLog::write(1, QStringLiteral("Error in converting strength workout %0. Message: %1")
                                 .arg(i)
                                 .arg(QString::fromLatin1(e.name())));
        }
    }
    return converted;
}

void SoapMonitor::SLOT_processResponse(QString pendingRequestName, QDomDocument response) {
    if (m_link.match(pendingRequestName) != Read)
        return;
    const auto reply = m_link.read<Soap::Requests::StrengthReadTaskResponse>(Read, response);
    // With no answer, the maps keep the workouts of the previous reply.
    if (!reply)
        return;
    // Each map is built whole before it replaces the member.
    const Orvo::Weight::Converter converter;
    Workouts favourites = convert(reply->favourites(), converter);
    Workouts calendar = convert(reply->calendar(), converter);
    // Swapping keeps the map objects in place, so pointers from favourites() and calendar() stay
    // valid; the old workouts go with the locals.
    m_favourites.swap(favourites);
    m_calendar.swap(calendar);
    emit workoutsLoaded();
}

} // namespace Strength
} // namespace Corvid
