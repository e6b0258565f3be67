// Orvo::Height: a body height as two whole-number measures held side by
// side, metric (metres and centimetres) and imperial (feet and inches).
// Setting the smaller unit carries whole larger units over; the two measures
// of a sample are independent (whoever fills one derives the other), and a
// sample compares by its metric measure alone. Totals are taken in 64 bits,
// so an absurd height cannot wrap round to a plausible one.
#pragma once

#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/measure.h"
#include "liborvo/system/optional.h"

namespace Orvo {
namespace Height {

class ORVO_EXPORT Measure : public ::Orvo::Measure {
public:
    Measure() {}
    Measure(Measure const& other) : ::Orvo::Measure(other) {}
    Measure& operator=(Measure const&) { return *this; }
    ~Measure() override;
};

// A measure of a whole number of large units and the small units beyond
// them, `Radix` small units to the large one.
template <unsigned int Radix>
class Carrying : public Measure {
public:
    // The total in small units.
    operator double() const noexcept { return static_cast<double>(total()); }

    friend bool operator==(Carrying const& a, Carrying const& b) { return a.total() == b.total(); }
    friend bool operator!=(Carrying const& a, Carrying const& b) { return a.total() != b.total(); }
    friend bool operator<(Carrying const& a, Carrying const& b) { return a.total() < b.total(); }
    friend bool operator<=(Carrying const& a, Carrying const& b) { return a.total() <= b.total(); }
    friend bool operator>(Carrying const& a, Carrying const& b) { return a.total() > b.total(); }
    friend bool operator>=(Carrying const& a, Carrying const& b) { return a.total() >= b.total(); }

protected:
    Carrying() : small_(0), large_(0) {}

    // Whole large units carry over; the earlier small units are replaced.
    void carry(unsigned int small) {
        large_ += small / Radix;
        small_ = small % Radix;
    }

    unsigned long long total() const noexcept {
        return static_cast<unsigned long long>(large_) * Radix + small_;
    }

    unsigned int small_;
    unsigned int large_;
};

class ORVO_EXPORT Metric : public Carrying<100> {
public:
    Metric();
    explicit Metric(unsigned int centimeters);
    // The centimetres first (with their carry), then the metres added.
    Metric(unsigned int centimeters, unsigned int meters);
    ~Metric() override;

    unsigned int centimeters() const noexcept { return small_; }
    unsigned int meters() const noexcept { return large_; }
    void centimeters(unsigned int value) { carry(value); }
    void meters(unsigned int value) noexcept { large_ = value; }
};

class ORVO_EXPORT Imperial : public Carrying<12> {
public:
    Imperial();
    explicit Imperial(unsigned int inches);
    // The inches first (with their carry), then the feet added.
    Imperial(unsigned int inches, unsigned int feet);
    ~Imperial() override;

    unsigned int inches() const noexcept { return small_; }
    unsigned int feet() const noexcept { return large_; }
    void inches(unsigned int value) { carry(value); }
    void feet(unsigned int value) noexcept { large_ = value; }
};

class ORVO_EXPORT Sample {
public:
    Sample();
    Sample(Metric const& metric, Imperial const& imperial);

    Metric const& metric() const noexcept { return metric_; }
    Imperial const& imperial() const noexcept { return imperial_; }
    void metric(Metric const& value) { metric_ = value; }
    void imperial(Imperial const& value) { imperial_ = value; }

    bool operator==(Sample const& other) const noexcept { return metric_ == other.metric_; }
    bool operator!=(Sample const& other) const noexcept { return metric_ != other.metric_; }
    bool operator<(Sample const& other) const noexcept { return metric_ < other.metric_; }
    bool operator<=(Sample const& other) const noexcept { return metric_ <= other.metric_; }
    bool operator>(Sample const& other) const noexcept { return metric_ > other.metric_; }
    bool operator>=(Sample const& other) const noexcept { return metric_ >= other.metric_; }

private:
    Metric metric_;
    Imperial imperial_;
};

} // namespace Height

#define ORVO_HEIGHT_INSTANCES(Extern)                                                              \
    Extern template class Optional<Height::Sample>;                                                \
    Extern template class Exception::Argument<Height::Sample&>;                                    \
    Extern template class Exception::Argument<Optional<Height::Sample>&>;                          \
    Extern template class Exception::Argument<Limited<Height::Sample>&>;                           \
    Extern template class Exception::OutOfRange<Height::Sample>;

ORVO_HEIGHT_INSTANCES(extern)

} // namespace Orvo
