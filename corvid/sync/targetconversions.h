// Conversions from the web service's planned exercises to the training
// computer's training programs: one exercise target into the setup of one
// program slot, each web phase into a phase target with its guidance and
// end, and a distance brought inside the device's limit. Each starts from a
// template the training computer gave, which carries its limits. Names and
// description lines lose the characters the unit cannot show, with a note
// in the log; other values the device library refuses leave these
// functions as its exceptions.
#pragma once

#include "corvid/web/objects/exercise.h"
#include "corvid/web/objects/nullable.h"
#include "corvid/web/objects/phases.h"
#include "corvid/web/objects/sports.h"

#include "liborvo/distance/distance.h"
#include "liborvo/exercise/setup.h"
#include "liborvo/phase/target.h"
#include "liborvo/system/limited.h"

// The template's setup with what the target supplies: identifier from the
// hash, name, date, duration and distance, race pace or standard, the
// description and the interval program of its phases. `speedUnit` is the
// speed unit of the device sport the target goes with (null: none).
Orvo::Exercise::Setup convertCorvidExerciseTargetToOrvoSetup(
    const Orvo::Exercise::Setup& templateSetup,
    const Corvid::Object::Exercises::ExerciseTarget& target,
    const Corvid::Nullable<Corvid::Object::Sports::Sport::SpeedUnit>& speedUnit);

// The template target named after the phase (the name fitted as the
// target's is), with its guidance and end.
Orvo::Phase::Target convertCorvidPhaseToOrvoTarget(const Orvo::Phase::Target& templateTarget,
                                                   const Corvid::Object::Phases::Phase& phase);

// Sets the target's guidance from the first sub-limit present and its end
// from the ending condition; either may be null. Without both the target
// is free (ended by hand, unguided).
void createOrvoGuidance(Orvo::Phase::Target& target,
                        const Corvid::Object::Guidance::GuidanceLimit* limit,
                        const Corvid::Object::Conditions::EndingCondition* endingCondition);

// The kilometres inside the limited distance: 0.1 km inside the bound they
// leave (the upper bound is exclusive, so a distance at it is moved too).
Orvo::Distance::Sample clampKilometers(const Orvo::Limited<Orvo::Distance::Sample>& limited,
                                       double kilometers);
