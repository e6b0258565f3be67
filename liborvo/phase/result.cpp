// The recorded phase and the copying of its focus by kind.
#include "liborvo/phase/result.h"

#include "liborvo/heartrate/heartrate.h"
#include "liborvo/speed/speed.h"

namespace Orvo {
namespace Phase {

namespace {

// A copy of the same kind; a focus of neither kind is not kept.
Focus::Base* CopyOf(Focus::Base const* focus) {
    if (auto const* heartrate = dynamic_cast<Heartrate::Focus const*>(focus))
        return new Heartrate::Focus(*heartrate);
    if (auto const* speed = dynamic_cast<Speed::Focus const*>(focus))
        return new Speed::Focus(*speed);
    return nullptr;
}

} // namespace

Result::Result() : name_(), type_(0), target_(0), repeat_(0), focus_(nullptr), duration_() {}

Result::Result(std::u16string const& name, unsigned char type, unsigned int target,
               unsigned int repeat, Cumulative<Duration> const& duration)
    : name_(name), type_(type), target_(target), repeat_(repeat), focus_(nullptr),
      duration_(duration) {}

Result::Result(std::u16string const& name, unsigned char type, unsigned int target,
               unsigned int repeat, Cumulative<Duration> const& duration,
               Heartrate::Focus const& focus)
    : name_(name), type_(type), target_(target), repeat_(repeat),
      focus_(new Heartrate::Focus(focus)), duration_(duration) {}

Result::Result(std::u16string const& name, unsigned char type, unsigned int target,
               unsigned int repeat, Cumulative<Duration> const& duration, Speed::Focus const& focus)
    : name_(name), type_(type), target_(target), repeat_(repeat), focus_(new Speed::Focus(focus)),
      duration_(duration) {}

Result::Result(Result const& other)
    : name_(other.name_), type_(other.type_), target_(other.target_), repeat_(other.repeat_),
      focus_(CopyOf(other.focus_)), duration_(other.duration_) {}

Result& Result::operator=(Result const& other) {
    if (this == &other)
        return *this;
    // The copy is made first, so a failing copy leaves this result whole.
    Focus::Base* const focus = CopyOf(other.focus_);
    name_ = other.name_;
    type_ = other.type_;
    target_ = other.target_;
    repeat_ = other.repeat_;
    duration_ = other.duration_;
    delete focus_;
    focus_ = focus;
    return *this;
}

Result::~Result() {
    delete focus_;
}

} // namespace Phase
} // namespace Orvo
