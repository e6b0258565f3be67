// Detail::Part: what one quantity adds to a shared virtual base (a lap, a
// phase result, a focus): one value of its own. `Self`, the quantity's class,
// keeps the parts of different quantities apart, so a model's class can
// combine several of them over one shared base.
//
// The quantity's class is the one that builds the virtual base when it is
// the complete object; its implicit copy constructor copies that base as
// well, and the implicit assignment assigns the base, then the value.
#pragma once

namespace Orvo {
namespace Detail {

// A part's value given by the function that builds it, so that a lap made
// from values read out of a record builds each value in its place instead
// of building it first and copying it in.
template <typename Make>
struct Made {
    Make make;
};

template <typename Make>
Made<Make> MadeBy(Make make) {
    return Made<Make>{make};
}

template <typename Self, typename Base, typename T>
class Part : public virtual Base {
protected:
    Part() : part_() {}
    explicit Part(T const& part) : part_(part) {}
    template <typename Make>
    explicit Part(Made<Make> const& made) : part_(made.make()) {}

    T part_;
};

} // namespace Detail
} // namespace Orvo
