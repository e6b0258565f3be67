// The common part of the samples that keep one quantity in two units at once
// (distance, speed, energy, weight, length): a converter and the two values,
// in that order. A converter of the family's plain kind holds nothing, so
// every sample with one shares a single instance (decoders make samples by
// the hundred thousand; each would otherwise allocate its own); any other
// converter is the sample's own clone. The family's sample names the two
// units, stores a value in one and lets the converter derive the other; the
// converter also orders samples, by the family's primary unit only.
#pragma once

#include <typeinfo>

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
    Converting() : converter_(Plain()), shared_(true), first_(), second_() {}
    // Both values given, with the plain converter: for a family's own
    // constructor from its primary unit, which derives the second value as
    // the plain converter would, inline, since decoders build samples by the
    // hundred thousand.
    Converting(T first, T second) noexcept
        : converter_(Plain()), shared_(true), first_(first), second_(second) {}
    explicit Converting(Converter const& converter)
        : converter_(Adopt(converter)), shared_(converter_ == Plain()), first_(), second_() {}
    Converting(Converting const& other)
        : converter_(Adopt(*other.converter_)), shared_(converter_ == Plain()),
          first_(other.first_), second_(other.second_) {}
    ~Converting() { release(); }

    Converting& operator=(Converting const& other) {
        if (this != &other) {
            Converter* const converter = Adopt(*other.converter_);
            release();
            converter_ = converter;
            shared_ = converter == Plain();
            first_ = other.first_;
            second_ = other.second_;
        }
        return *this;
    }

    Converter* converter_;
    // converter_ is the shared plain one, never deleted.
    bool shared_;
    T first_;
    T second_;

private:
    // Made on first use and never destroyed, as samples may still be
    // destroyed by other threads while static objects go at exit. The flag
    // above, not this address, says whether a sample owns its converter: a
    // program and the library may each hold an instance of their own.
    static Converter* Plain() {
        static Converter* const plain = new Converter();
        return plain;
    }
    // The plain kind is shared; any other is cloned, as its state is its own.
    static Converter* Adopt(Converter const& converter) {
        return typeid(converter) == typeid(Converter) ? Plain() : converter.clone();
    }
    void release() noexcept {
        if (!shared_)
            delete converter_;
    }

    // This sample's converter decides, whatever the other one's is.
    int order(Sample const& other) const {
        return converter_->compare(static_cast<Sample const&>(*this), other);
    }
};

} // namespace Detail
} // namespace Orvo
