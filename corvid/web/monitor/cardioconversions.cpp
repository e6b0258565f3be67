// The training computer's cardio program and weekly summaries as the web
// objects the program monitor saves.
#include "corvid/web/monitor/cardioconversions.h"

#include "corvid/web/soap/common.h"

#include "liborvo/cardio/program.h"
#include "liborvo/summary/summary.h"

using Corvid::Object::Duration;

Corvid::Object::Program::CardioProgram
convertOrvoCardioProgramToCorvidCardioProgram(const Orvo::Cardio::Program& program) {
    Corvid::Object::Program::CardioProgram result;
    result.setActive(program.active());
    result.setDuration(Duration(program.duration()));
    result.setExercises(static_cast<int>(program.exercises()));
    QList<Corvid::Object::Zones::Zone*> zones;
    for (const Orvo::Cardio::Zone& zone : program.zones()) {
        const Orvo::Limit<Orvo::Heartrate::Sample>& limit = zone.limit();
        // The Zone constructor takes the calories by address, so the converted value needs a
        // variable of its own.
        const int calories = Common::toKilocalories(zone.consumption());
        // Allocated with new and not deleted here: the raw pointers leave with the result through
        // setZones.
        zones.append(new Corvid::Object::Zones::Zone(Duration(zone.inside()), limit.minimum().bpm(),
                                                     limit.maximum().bpm(), &calories));
    }
    result.setZones(zones);
    return result;
}

// Serves both the targets and the results of a week, so a change here alters both.
Corvid::Object::Summary::SummaryData
convertOrvoSummaryDataToCorvidSummaryData(const Orvo::Summary::Data& data) {
    Corvid::Object::Summary::SummaryData result;
    result.setDuration(Duration(data.duration()));
    result.setCalories(Common::toKilocalories(data.consumption()));
    result.setExercises(static_cast<int>(data.exercises()));
    // Validity is tested before the dereference. The cast cuts the fraction instead of rounding:
    // 7.9 km becomes 7, and 0.6 km becomes 0, the same as no distance.
    result.setDistance(data.distance().valid() ? static_cast<int>((*data.distance()).kilometers())
                                               : 0);
    QList<Corvid::Object::Zones::SummaryZone> zones;
    for (const Orvo::Duration& inZone : data.zones())
        zones.append(Corvid::Object::Zones::SummaryZone(Duration(inZone)));
    result.setZones(zones);
    return result;
}

QList<Corvid::Object::Summary::Week>
convertOrvoSummaryWeeksToCorvidWeeks(const std::vector<Orvo::Summary::Week>& weeks) {
    using Corvid::Object::Summary::Week;
    QList<Week> result;
    for (const Orvo::Summary::Week& week : weeks) {
        Week converted;
        // The code is carried over by number, without a table or range check, so the device's
        // values and WeekAdvice must agree: a 3 turns into whichever advice has the value 3. The
        // feedback below follows the same rule.
        if (week.advice().valid())
            converted.setAdvice(static_cast<Week::WeekAdvice>(*week.advice()));
        if (week.feedback().valid())
            converted.setFeedback(static_cast<Week::WeekFeedback>(*week.feedback()));
        converted.setStartDate(Common::toQDate(week.start()));
        converted.setEndDate(Common::toQDate(week.end()));
        // Without targets the week keeps those of a default-built Week; the results have no such
        // test and are always converted.
        if (week.targets().valid())
            converted.setTargets(convertOrvoSummaryDataToCorvidSummaryData(*week.targets()));
        converted.setResults(convertOrvoSummaryDataToCorvidSummaryData(week.results()));
        result.append(converted);
    }
    return result;
}
