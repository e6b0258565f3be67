// Orvo::Polymorphic<Base, Kinds...>: one concrete lap made of up to ten lap
// kinds, so a decoder can build a lap that is, say, a heart-rate, a speed
// and a distance lap at once. Every kind derives publicly and virtually from
// Base (the common lap), so the object holds one Base part, built here from
// the first argument; each kind is copied from its argument, which copies
// only the kind's own fields. Readers see a Base and find a kind by a
// dynamic cast; the lap is deleted through Base's virtual destructor.
#pragma once

#include <type_traits>
#include <utility>

namespace Orvo {

template <typename Base, typename... Kinds>
class Polymorphic : public Kinds... {
    static_assert(sizeof...(Kinds) >= 1 && sizeof...(Kinds) <= 10, "one to ten lap kinds");
    static_assert((std::is_base_of_v<Base, Kinds> && ...), "every kind is a kind of Base");
    static_assert(std::has_virtual_destructor_v<Base>, "laps are deleted through Base");

public:
    // Kinds are built in their order after the shared Base part; a throwing
    // copy destroys what was built and passes on.
    explicit Polymorphic(Base const& base, Kinds const&... kinds) : Base(base), Kinds(kinds)... {}

    // Each kind built by its own constructor from the argument in its place
    // (its value, say), so that no ready kind is built only to be copied.
    template <typename... Args, typename = std::enable_if_t<sizeof...(Args) == sizeof...(Kinds)>>
    Polymorphic(std::in_place_t, Base const& base, Args const&... args)
        : Base(base), Kinds(args)... {}

    Polymorphic(Polymorphic const&) = delete;
    Polymorphic& operator=(Polymorphic const&) = delete;
};

} // namespace Orvo
