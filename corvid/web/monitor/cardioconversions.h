// The training computer's cardio program and weekly summaries as the web
// objects the program monitor saves. The web client converts them itself,
// so that it needs nothing of the sync engine.
#pragma once

#include "corvid/web/objects/program.h"

#include <QList>

#include <vector>

namespace Orvo {
namespace Cardio {
class Program;
}
namespace Summary {
class Data;
class Week;
} // namespace Summary
} // namespace Orvo

// Active flag, duration, number of exercises and one web zone per device
// zone in order (time inside, heart-rate bounds, whole kilocalories); id and
// calories of the program stay 0.
Corvid::Object::Program::CardioProgram
convertOrvoCardioProgramToCorvidCardioProgram(const Orvo::Cardio::Program& program);

// Duration, whole kilocalories, exercises, the distance in whole
// kilometres (0 without one) and one summary zone per zone time.
Corvid::Object::Summary::SummaryData
convertOrvoSummaryDataToCorvidSummaryData(const Orvo::Summary::Data& data);

// One web week per device week, in order: dates, advice and feedback codes
// when the week has them, targets when present, and results.
QList<Corvid::Object::Summary::Week>
convertOrvoSummaryWeeksToCorvidWeeks(const std::vector<Orvo::Summary::Week>& weeks);
