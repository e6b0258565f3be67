// How the bit-packed sample streams of the Heron and the Egret family read
// the fields of a time point: each field's reading is looked up by its flag
// and its last two reads instead of branched on, since whether a field is a
// delta or an absolute value, and whether it takes bits at all, follow no
// pattern; and each sample is built in its node at the end of its
// collection, whose time offsets only grow.
#pragma once

#include "liborvo/exercise/bitstream.h"
#include "liborvo/system/duration.h"

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Orvo {
namespace Exercise {

// How one read of a field goes: how many bits, how the value takes them,
// and the row of the field's steps that its next read looks in.
struct FieldStep {
    std::uint32_t width;
    // 63 - width, as the bit reader takes it.
    std::uint32_t rest;
    // The sign bit of the bits: a delta's, or an absolute value's that has
    // a sign; 0 for bits without one.
    std::uint32_t top;
    // Of the value before: all of it for a delta, none for an absolute.
    std::uint32_t kept;
    // Of the bits, sign-extended from `top`: all of them for a delta, those
    // an absolute value keeps.
    std::uint32_t taken;
    // The row after bits of 0 and after other bits.
    std::uint32_t zero;
    std::uint32_t other;
};

// The steps of one field, by row: bit 0 is the field's flag (1 for a
// delta), bits 1 and 2 whether each of its last two reads was a zero delta.
// A delta is the two's complement of its bits added to the value; an
// absolute value replaces it, cut to `absoluteMask` and, where
// `absoluteTop` names a sign bit, sign-extended from it; a delta after two
// zero deltas in a row takes no bits.
struct FieldSteps {
    FieldSteps() = default;
    FieldSteps(unsigned int deltaWidth, unsigned int absoluteWidth, std::uint32_t absoluteMask,
               std::uint32_t absoluteTop = 0) {
        for (unsigned int zeros = 0; zeros < 4; ++zeros) {
            // An absolute value starts the count again; a delta of 0 adds
            // to it.
            std::uint32_t const restarted = (zeros << 1 & 3) << 1;
            std::uint32_t const counted = ((zeros << 1 | 1) & 3) << 1;
            rows[zeros << 1] = FieldStep{absoluteWidth, 63 - absoluteWidth, absoluteTop, 0,
                                         absoluteMask,  restarted,          restarted};
            rows[zeros << 1 | 1] = zeros == 3 ? FieldStep{0, 63, 0, ~0u, ~0u, counted, restarted}
                                              : FieldStep{deltaWidth,
                                                          63 - deltaWidth,
                                                          (std::uint32_t(1) << deltaWidth) >> 1,
                                                          ~0u,
                                                          ~0u,
                                                          counted,
                                                          restarted};
        }
    }

    FieldStep rows[8];
};

// Reads a field's bits by `step` and brings its value and row up to date;
// gives the bits.
inline std::uint32_t ReadField(BitReader& in, FieldStep const& step, std::uint32_t& value,
                               std::uint32_t& row) noexcept {
    std::uint32_t const v = in.take(step.width, step.rest);
    value = (value & step.kept) + (((v ^ step.top) - step.top) & step.taken);
    row = v == 0 ? step.zero : step.other;
    return v;
}

// Runs `run` with n, one of Counts, as a constant of its type, so that each
// number of fields has an instance of its own in which every field's state
// and steps are at places known in advance; gives what `run` gave, false
// for an n among none of them.
template <unsigned int... Counts, typename Run>
bool WithFieldCount(unsigned int n, std::integer_sequence<unsigned int, Counts...>,
                    Run const& run) {
    bool result = false;
    static_cast<void>(
        ((n == Counts && (result = run(std::integral_constant<unsigned int, Counts>()), true)) ||
         ...));
    return result;
}

// Builds the sample at `key`, the last time of its collection so far, in
// its node from the sample's own arguments: no sample is made to be copied.
template <typename Collection, typename... Arguments>
void AppendStreamSample(Collection& samples, Duration const& key, Arguments&&... arguments) {
    samples.emplace_hint(samples.end(), std::piecewise_construct, std::forward_as_tuple(key),
                         std::forward_as_tuple(std::forward<Arguments>(arguments)...));
}

} // namespace Exercise
} // namespace Orvo
