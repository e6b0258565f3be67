// The energy family: an amount of energy kept in calories and joules (the
// primary unit) at once, whole numbers both, and the energy part of zones
// and reminders.
#pragma once

#include "liborvo/exercise/converting.h"
#include "liborvo/exercise/part.h"
#include "liborvo/reminder/result.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/optional.h"
#include "liborvo/zone/base.h"

namespace Orvo {
namespace Consumption {

class Sample;

// The conversions round to the nearest whole unit.
class ORVO_EXPORT Converter {
public:
    Converter() noexcept {}
    Converter(Converter const&) noexcept {}
    Converter& operator=(Converter const&) noexcept { return *this; }
    virtual ~Converter();

    virtual Converter* clone() const;
    // An energy in joules, in calories.
    virtual unsigned int calories(unsigned int joules) const;
    // An energy in calories, in joules.
    virtual unsigned int joules(unsigned int calories) const;
    virtual int compare(Sample const& a, Sample const& b) const;
};

class ORVO_EXPORT Sample : public Detail::Converting<Sample, Converter, unsigned int> {
public:
    Sample();
    explicit Sample(unsigned int joules);
    Sample(unsigned int joules, Converter const& converter);
    Sample(Sample const& other);
    Sample& operator=(Sample const& other);
    ~Sample();

    unsigned int calories() const noexcept { return first_; }
    unsigned int joules() const noexcept { return second_; }
    // Store the value, then the other unit's as the converter gives it.
    void calories(unsigned int value);
    void joules(unsigned int value);
};

// The energy spent in a zone.
class ORVO_EXPORT Zone : public Detail::Part<Zone, ::Orvo::Zone::Base, Sample> {
public:
    Zone();
    explicit Zone(Sample const& consumption);
    Zone(Zone const& other);
    Zone& operator=(Zone const& other);
    ~Zone() override;

    Sample const& consumption() const noexcept { return part_; }
    void consumption(Sample const& value) { part_ = value; }
};

class ORVO_EXPORT Reminder : public ::Orvo::Detail::Triggered<Sample> {
public:
    Reminder();
    Reminder(Duration const& duration, Sample const& consumption);
    Reminder(std::u16string const& name, Duration const& duration, Sample const& consumption);
    Reminder(Reminder const& other);
    Reminder& operator=(Reminder const& other);
    ~Reminder() override;

    Sample const& consumption() const noexcept { return threshold_; }
};

} // namespace Consumption

#define ORVO_CONSUMPTION_INSTANCES(Extern)                                                         \
    Extern template class Exception::Argument<Consumption::Sample&>;                               \
    Extern template class Exception::Argument<Limited<Consumption::Sample>&>;                      \
    Extern template class Exception::OutOfRange<Consumption::Sample>;

ORVO_CONSUMPTION_INSTANCES(extern)

} // namespace Orvo
