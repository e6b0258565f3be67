// Orvo::Enum<T>: a value held together with the set of values it may take,
// for every setting whose choices depend on the training computer. The set
// is fixed when the holder is built; a holder with an empty set stands for a
// setting the device does not have and accepts no value. A value outside the
// set is refused with Exception::NotFound<T> before anything is stored;
// assignment follows the convention of Limited (see limited.h).
#pragma once

#include "liborvo/system/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/limited.h"

#include <set>
#include <string>

namespace Orvo {

template <typename T>
class Enum : public Detail::Assignment<Enum<T>, T> {
public:
    // Not usable: the set is empty.
    Enum() : value_(), variations_() {}
    // The value is T() (0, false, the empty text), which need not be allowed.
    explicit Enum(std::set<T> const& variations) : value_(), variations_(variations) {}
    // Throws Exception::NotFound<T> when the value is not allowed.
    Enum(T const& value, std::set<T> const& variations) : value_(value), variations_(variations) {
        check(value_);
    }
    Enum(Enum const& other) = default;

    T const& value() const noexcept { return value_; }
    std::set<T> const& variations() const noexcept { return variations_; }
    bool usable() const noexcept { return !variations_.empty(); }

    // Throws Exception::NotFound<T>; the value is kept on refusal.
    void value(T const& value) {
        check(value);
        value_ = value;
    }

    using Detail::Assignment<Enum, T>::operator=;
    Enum& operator=(Enum const& other) { return this->assign(other); }

private:
    // Membership by the set's own ordering, so texts compare exactly.
    void check(T const& value) const {
        if (variations_.find(value) == variations_.end())
            throw Exception::NotFound<T>(value);
    }

    T value_;
    std::set<T> variations_;
};

#define ORVO_ENUM_INSTANCES(Extern)                                                                \
    Extern template class Exception::Argument<Enum<bool>&>;                                        \
    Extern template class Exception::Argument<Enum<unsigned short>&>;                              \
    Extern template class Exception::Argument<Enum<std::u16string>&>;

ORVO_ENUM_INSTANCES(extern)

} // namespace Orvo
