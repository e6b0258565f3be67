// The bit-packed sample streams of the Heron and the Egret family: the bytes
// of a file with its embedded records and its header cut out, read most
// significant bit first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Orvo {
namespace Exercise {

// The bytes that are left of a file once embedded records and everything
// before the sample area are cut out, kept as ranges of file offsets. Each
// cut counts its position in what the earlier cuts left, so records that
// overlap are cut as a sequence of their bits would be.
class Remains {
public:
    explicit Remains(std::uint64_t size) {
        if (size > 0)
            ranges_.push_back({0, size});
    }
    void cut(std::uint64_t at, std::uint64_t length) {
        std::vector<Span> kept;
        std::uint64_t position = 0;
        std::uint64_t const end = at + length;
        for (Span const& r : ranges_) {
            std::uint64_t const n = r.end - r.begin;
            // The part of r before `at` and the part after `end`, in sequence positions.
            if (position < at)
                kept.push_back({r.begin, r.begin + std::min(n, at - position)});
            if (position + n > end) {
                std::uint64_t const skip = end > position ? end - position : 0;
                kept.push_back({r.begin + skip, r.end});
            }
            position += n;
        }
        ranges_.clear();
        for (Span const& r : kept)
            if (r.end > r.begin)
                ranges_.push_back(r);
    }
    // The remaining bytes, followed by `pad` zero bytes.
    std::vector<unsigned char> bytes(std::vector<unsigned char> const& file,
                                     std::size_t pad) const {
        std::vector<unsigned char> out;
        std::uint64_t total = 0;
        for (Span const& r : ranges_)
            total += r.end - r.begin;
        out.reserve(total + pad);
        for (Span const& r : ranges_)
            out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(r.begin),
                       file.begin() + static_cast<std::ptrdiff_t>(r.end));
        out.resize(total + pad, 0);
        return out;
    }

private:
    struct Span {
        std::uint64_t begin, end;
    };
    std::vector<Span> ranges_;
};

inline std::uint64_t BigEndian(std::uint64_t word) noexcept {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return word;
#else
    return __builtin_bswap64(word);
#endif
}

// Reads a byte string as bits, most significant first; the string carries
// eight zero bytes behind its `bits` so that a read never leaves it.
class BitReader {
public:
    BitReader(std::vector<unsigned char> const& bytes, std::uint64_t bits)
        : data_(bytes.data()), bits_(bits) {}
    std::uint64_t left() const noexcept { return bits_ - at_; }
    std::uint64_t at() const noexcept { return at_; }
    void skip(std::uint64_t n) noexcept { at_ += n; }
    unsigned int bit(std::uint64_t position) const noexcept {
        return (data_[position >> 3] >> (7 - (position & 7))) & 1u;
    }
    // Up to 32 bits, from the eight bytes at the byte of the first, read as
    // one big-endian word: decoders take a field of every channel of every
    // sample.
    std::uint32_t take(unsigned int width) noexcept { return take(width, 63 - width); }
    // The same with 63 - width given, for a decoder that keeps both.
    std::uint32_t take(unsigned int width, unsigned int rest) noexcept {
        std::uint64_t word;
        std::memcpy(&word, data_ + (at_ >> 3), sizeof word);
        word = BigEndian(word) << (at_ & 7);
        at_ += width;
        // Shifted in two steps, so that a width of 0 gives 0.
        return static_cast<std::uint32_t>((word >> 1) >> rest);
    }

private:
    unsigned char const* data_;
    std::uint64_t bits_;
    std::uint64_t at_ = 0;
};

} // namespace Exercise
} // namespace Orvo
