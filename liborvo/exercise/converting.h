// The common part of the samples that keep one quantity in two units at once
// (distance, speed, energy, weight, length): an owned converter and the two
// values, in that order. The family's sample names the two units, stores a
// value in one and lets the converter derive the other; the converter also
// orders samples, by the family's primary unit only.
#pragma once

namespace Orvo {
namespace Detail {

// -1, 0 or 1; anything compared with a NaN is 0.
template <typename T>
int Compare(T const& a, T const& b) noexcept {
    if (a < b)
        return -1;
    return b < a ? 1 : 0;
}

template <typename Sample, typename Converter, typename T>
class Converting {
public:
    Converter const& converter() const noexcept { return *converter_; }

    friend bool operator==(Sample const& a, Sample const& b) { return a.order(b) == 0; }
    friend bool operator!=(Sample const& a, Sample const& b) { return a.order(b) != 0; }
    friend bool operator<(Sample const& a, Sample const& b) { return a.order(b) < 0; }
    friend bool operator<=(Sample const& a, Sample const& b) { return a.order(b) <= 0; }
    friend bool operator>(Sample const& a, Sample const& b) { return a.order(b) > 0; }
    friend bool operator>=(Sample const& a, Sample const& b) { return a.order(b) >= 0; }

protected:
    Converting() : converter_(new Converter()), first_(), second_() {}
    explicit Converting(Converter const& converter)
        : converter_(converter.clone()), first_(), second_() {}
    Converting(Converting const& other)
        : converter_(other.converter_->clone()), first_(other.first_), second_(other.second_) {}
    ~Converting() { delete converter_; }

    Converting& operator=(Converting const& other) {
        if (this != &other) {
            Converter* const converter = other.converter_->clone();
            delete converter_;
            converter_ = converter;
            first_ = other.first_;
            second_ = other.second_;
        }
        return *this;
    }

    Converter* converter_;
    T first_;
    T second_;

private:
    // This sample's converter decides, whatever the other one's is.
    int order(Sample const& other) const {
        return converter_->compare(static_cast<Sample const&>(*this), other);
    }
};

} // namespace Detail
} // namespace Orvo
