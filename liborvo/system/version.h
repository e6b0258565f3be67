// Orvo::Version and Orvo::Revision: where a piece of software comes from in a
// version-control repository. A version is read from the last segment of a
// repository location (a trunk, a branch "3.5", a tag "3.5.0", with an
// optional stage after a hyphen); a revision from the text of a working-copy
// revision query ("1583", "4:1583M").
#pragma once

#include "liborvo/system/export.h"

#include <cstdint>
#include <set>
#include <string>

namespace Orvo {

class ORVO_EXPORT Version {
public:
    // 0.0.0, no stage: a tag.
    Version();
    // The numbers stay nested: an undefined major makes the minor undefined,
    // an undefined minor the build.
    explicit Version(unsigned int major);
    Version(unsigned int major, std::u16string const& stage);
    Version(unsigned int major, unsigned int minor);
    Version(unsigned int major, unsigned int minor, std::u16string const& stage);
    Version(unsigned int major, unsigned int minor, unsigned int build);
    Version(unsigned int major, unsigned int minor, unsigned int build,
            std::u16string const& stage);
    // Reads the segment after the last "/"; without one, the version is undefined.
    explicit Version(std::u16string const& location);
    // Reads the segment `depth` + 1 places before the last one.
    Version(std::u16string const& location, unsigned int depth);
    Version(Version const& other);
    ~Version();

    // Takes the numbers only; the stage keeps its text.
    Version& operator=(Version const& other);
    Version& operator=(std::u16string const& text);

    unsigned int major() const noexcept { return major_; }
    unsigned int minor() const noexcept { return minor_; }
    unsigned int build() const noexcept { return build_; }
    void major(unsigned int value) noexcept { major_ = value; }
    void minor(unsigned int value) noexcept { minor_ = value; }
    void build(unsigned int value) noexcept { build_ = value; }
    std::u16string const& stage() const noexcept { return stage_; }
    void stage(std::u16string const& value) { stage_ = value; }

    static constexpr unsigned int Undefined() noexcept { return 4294967295u; }

    // "trunk", "branch" or "tag".
    std::u16string type() const;

    // "3", "3.5" or "3.5.0"; empty when major is undefined. The stage is no
    // part of it.
    std::u16string string() const;
    operator std::u16string() const { return string(); }
    // Sets the numbers from a version text (no segments); a stage is taken
    // only when the text carries one.
    void string(std::u16string const& text);

    // The stage takes no part; an undefined number sorts after every defined one.
    bool operator==(Version const& other) const noexcept;
    bool operator!=(Version const& other) const noexcept { return !(*this == other); }
    bool operator<(Version const& other) const noexcept;
    bool operator<=(Version const& other) const noexcept { return *this < other || *this == other; }
    bool operator>(Version const& other) const noexcept { return other < *this; }
    bool operator>=(Version const& other) const noexcept { return *this > other || *this == other; }

private:
    unsigned int major_;
    unsigned int minor_;
    unsigned int build_;
    std::u16string stage_;
};

class ORVO_EXPORT Revision {
public:
    // The flags of a working copy, by their letters; a set of them reads M, P, S.
    enum Modifier : std::uint32_t { Modified = 77, Partial = 80, Switched = 83 };

    // Number undefined, initial 0, no modifiers.
    Revision();
    explicit Revision(unsigned int number);
    // An initial above the number becomes 0.
    Revision(unsigned int initial, unsigned int number);
    Revision(unsigned int initial, unsigned int number, std::set<Modifier> const& modifiers);
    // Parsing stores both numbers as read, without that correction.
    explicit Revision(std::u16string const& text);
    Revision(Revision const& other);
    ~Revision();

    Revision& operator=(Revision const& other);
    Revision& operator=(std::u16string const& text);

    unsigned int number() const noexcept { return number_; }
    // The initial becomes 0 when it now exceeds the number.
    void number(unsigned int value) noexcept;
    unsigned int initial() const noexcept { return initial_; }
    // A value above the number sets 0.
    void initial(unsigned int value) noexcept;
    bool mixed() const noexcept { return initial_ > 0; }
    std::set<Modifier> const& modifiers() const noexcept { return modifiers_; }
    void modifiers(std::set<Modifier> const& value) { modifiers_ = value; }

    static constexpr unsigned int Undefined() noexcept { return 4294967295u; }

    // "4:1583M", "1583", "1200:1583MS"; empty when the number is undefined.
    std::u16string string() const;
    operator std::u16string() const { return string(); }
    void string(std::u16string const& text);

    // Only the numbers take part.
    bool operator==(Revision const& other) const noexcept { return number_ == other.number_; }
    bool operator!=(Revision const& other) const noexcept { return number_ != other.number_; }
    bool operator<(Revision const& other) const noexcept { return number_ < other.number_; }
    bool operator<=(Revision const& other) const noexcept { return number_ <= other.number_; }
    bool operator>(Revision const& other) const noexcept { return number_ > other.number_; }
    bool operator>=(Revision const& other) const noexcept { return number_ >= other.number_; }

private:
    unsigned int number_;
    unsigned int initial_;
    std::set<Modifier> modifiers_;
};

} // namespace Orvo
