// Reading and writing versions and revisions. The numbers are read the way
// the C library's formatted input reads an unsigned long ("%lu"), 32 bits wide.
#include "liborvo/system/version.h"

#include <tuple>

namespace Orvo {

namespace {

// Turns dotted versions and revision ranges into numbers and back, with None standing for a part
// that is absent. Text for a Version goes through Segment, which collects up to three numbers and
// a stage, and both location constructors cut one path segment out and hand it to the same
// string() setter. Revision parses its own text but shares readNumber and decimal. Parts go
// missing from the right: without a minor there is no build, and type() and the text form depend
// on that. The stage takes no part in comparison or in the text form.
constexpr unsigned int None = Version::Undefined();

bool blank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Reads one number at `at` like "%lu": leading blanks, an optional sign, at
// least one digit, wrapping at 32 bits (a minus negates). Moves `at` behind
// the number; false when there is none.
bool readNumber(std::u16string const& text, std::size_t& at, unsigned int& value) {
    // The scan runs on a copy, and the outputs are written only on success, so a failed read
    // leaves the caller's position and a None slot as they were.
    std::size_t i = at;
    while (i < text.size() && blank(text[i]))
        ++i;
    bool negative = false;
    // At most one sign is taken, so "+-5" fails for want of a digit right after it.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    std::size_t first = i;
    std::uint32_t result = 0;
    // Unsigned arithmetic drops the carry instead of reporting overflow: "4294967297" reads as 1.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        result = result * 10u + static_cast<std::uint32_t>(text[i] - u'0');
    if (i == first)
        return false;
    // "-1" becomes 4294967295, the modulo 2^32 negation.
    value = negative ? 0u - result : result;
    at = i;
    return true;
}

std::u16string decimal(unsigned int value) {
    std::u16string text;
    // Digits come out lowest first and are put in front: 305 gives 5, then 05, then 305. The test
    // sits at the end so that 0 still yields "0".
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value);
    return text;
}

// One segment read as "%lu%n.%lu%n.%lu%n", then a stage after a hyphen at
// the position behind the last number.
struct Segment {
    unsigned int numbers[3] = {None, None, None};
    bool staged = false;
    std::u16string stage;

    explicit Segment(std::u16string const& s) {
        std::size_t at = 0;
        unsigned int count = 0;
        while (count < 3) {
            // A dot is consumed only together with the number behind it. In "1.x" the position
            // stays on the dot, so no stage is looked for further on; "1.2-beta" stops at the
            // hyphen and gives 1, 2 and the stage "beta".
            std::size_t next = at;
            if (count > 0) {
                if (next >= s.size() || s[next] != u'.')
                    break;
                ++next;
            }
            if (!readNumber(s, next, numbers[count]))
                break;
            at = next;
            ++count;
        }
        if (count == 0) {
            // Without a leading number the first hyphen anywhere starts the stage, so "trunk-rc1"
            // yields "rc1". With no hyphen, position 0 cannot match the test below.
            at = s.find(u'-');
            if (at == std::u16string::npos)
                at = 0;
        }
        if (at < s.size() && s[at] == u'-') {
            // Tells "1-", which has an empty stage, from "1", which has none.
            staged = true;
            stage = s.substr(at + 1);
        }
    }
};

} // namespace

Version::Version() : major_(0), minor_(0), build_(0) {}

Version::Version(unsigned int major) : Version(major, None, None) {}

Version::Version(unsigned int major, std::u16string const& stage)
    : Version(major, None, None, stage) {}

Version::Version(unsigned int major, unsigned int minor) : Version(major, minor, None) {}

Version::Version(unsigned int major, unsigned int minor, std::u16string const& stage)
    : Version(major, minor, None, stage) {}

Version::Version(unsigned int major, unsigned int minor, unsigned int build)
    : Version(major, minor, build, std::u16string()) {}

// The other numeric constructors end here, where a missing part also drops those after it: (1,
// None, 3) becomes 1 alone. The build test reads the member minor_, not the parameter, so minor_
// must be declared before build_ in the class.
Version::Version(unsigned int major, unsigned int minor, unsigned int build,
                 std::u16string const& stage)
    : major_(major), minor_(major == None ? None : minor), build_(minor_ == None ? None : build),
      stage_(stage) {}

Version::Version(std::u16string const& location) : major_(None), minor_(None), build_(None) {
    // Only the text after the last slash is read: "repo/tags/1.2" gives 1.2. Without a slash, or
    // with nothing behind it, the version stays undefined.
    std::size_t slash = location.rfind(u'/');
    if (slash != std::u16string::npos)
        string(location.substr(slash + 1));
}

Version::Version(std::u16string const& location, unsigned int depth)
    : major_(None), minor_(None), build_(None) {
    std::u16string rest = location;
    // Drops depth + 1 trailing segments: with depth 1, "a/1.2/src/x" shrinks to "a/1.2" and the
    // version is 1.2. The counter is wider than depth, so the <= test ends even for the largest
    // depth.
    for (unsigned long long cut = 0; cut <= depth; ++cut) {
        std::size_t slash = rest.rfind(u'/');
        if (slash == std::u16string::npos)
            return;
        rest.erase(slash);
    }
    // What remains must still contain a slash; "1.2/src" at depth 0 leaves a bare "1.2" and stays
    // undefined.
    std::size_t slash = rest.rfind(u'/');
    if (slash != std::u16string::npos)
        string(rest.substr(slash + 1));
}

Version::Version(Version const& other)
    : major_(other.major_), minor_(other.minor_), build_(other.build_), stage_(other.stage_) {}

Version::~Version() {}

Version& Version::operator=(Version const& other) {
    major_ = other.major_;
    minor_ = other.minor_;
    build_ = other.build_;
    return *this;
}

Version& Version::operator=(std::u16string const& text) {
    string(text);
    return *this;
}

std::u16string Version::type() const {
    // Testing the build alone is enough for a tag because a build implies the other two: 1.2.3 is
    // a tag, 1.2 a branch.
    if (build_ != None)
        return u"tag";
    return major_ == None ? u"trunk" : u"branch";
}

std::u16string Version::string() const {
    std::u16string text;
    if (major_ == None)
        return text;
    text = decimal(major_);
    if (minor_ != None) {
        text += u'.' + decimal(minor_);
        if (build_ != None)
            text += u'.' + decimal(build_);
    }
    return text;
}

void Version::string(std::u16string const& text) {
    Segment segment(text);
    // All three numbers are replaced even when nothing could be read, so text without a number
    // makes the version undefined.
    major_ = segment.numbers[0];
    minor_ = segment.numbers[1];
    build_ = segment.numbers[2];
    if (segment.staged)
        stage_ = segment.stage;
}

bool Version::operator==(Version const& other) const noexcept {
    return major_ == other.major_ && minor_ == other.minor_ && build_ == other.build_;
}

bool Version::operator<(Version const& other) const noexcept {
    // Compares number by number, major first, so 1.9.0 sorts before 1.10.0 although its text would
    // not.
    return std::tie(major_, minor_, build_) < std::tie(other.major_, other.minor_, other.build_);
}

Revision::Revision() : number_(None), initial_(0) {}

Revision::Revision(unsigned int number) : number_(number), initial_(0) {}

// An initial of 0 means no range. One above the number is dropped, so (5, 3) is plain 3, while an
// equal pair such as (7, 7) is kept.
Revision::Revision(unsigned int initial, unsigned int number)
    : number_(number), initial_(initial > number ? 0 : initial) {}

Revision::Revision(unsigned int initial, unsigned int number, std::set<Modifier> const& modifiers)
    : number_(number), initial_(initial > number ? 0 : initial), modifiers_(modifiers) {}

Revision::Revision(std::u16string const& text) : Revision() {
    string(text);
}

Revision::Revision(Revision const& other)
    : number_(other.number_), initial_(other.initial_), modifiers_(other.modifiers_) {}

Revision::~Revision() {}

Revision& Revision::operator=(Revision const& other) {
    if (this != &other) {
        number_ = other.number_;
        initial_ = other.initial_;
        modifiers_ = other.modifiers_;
    }
    return *this;
}

Revision& Revision::operator=(std::u16string const& text) {
    string(text);
    return *this;
}

void Revision::number(unsigned int value) noexcept {
    number_ = value;
    // Lowering the number below the start of the range drops the range: 10:20 set to 5 becomes 5.
    if (initial_ > number_)
        initial_ = 0;
}

void Revision::initial(unsigned int value) noexcept {
    // Checked against the current number, so when both change, set the number first or a higher
    // initial is lost.
    initial_ = value > number_ ? 0 : value;
}

std::u16string Revision::string() const {
    std::u16string text;
    if (number_ == None)
        return text;
    if (initial_ != 0)
        text = decimal(initial_) + u':';
    text += decimal(number_);
    // Each modifier's value is its own letter, and the set yields them in ascending order,
    // whatever order they were read in.
    for (Modifier modifier : modifiers_)
        text += static_cast<char16_t>(modifier);
    return text;
}

// Read as "%lu%n:%lu%n", then flags letter by letter. A text that does not
// read to its end leaves the revision undefined.
void Revision::string(std::u16string const& text) {
    // Reset first, so that every early return below leaves the number undefined.
    number_ = None;
    initial_ = 0;
    modifiers_.clear();
    std::size_t at = 0;
    unsigned int first = 0;
    if (!readNumber(text, at, first))
        return;
    unsigned int second = 0;
    bool pair = false;
    if (at < text.size() && text[at] == u':') {
        // Without a number after the colon the position stays on the colon, and the flag loop
        // judges it.
        std::size_t next = at + 1;
        if (readNumber(text, next, second)) {
            pair = true;
            at = next;
        }
    }
    for (; at < text.size(); ++at) {
        char16_t c = text[at];
        if (c != Modified && c != Partial && c != Switched)
            return;
        // A flag that is already in the set makes insert report false, and the whole text is
        // refused.
        if (!modifiers_.insert(static_cast<Modifier>(c)).second) {
            modifiers_.clear();
            return;
        }
    }
    // The numbers are stored only once the text has been read to its end: "10:20" gives initial 10
    // and number 20, "20" only the number.
    if (pair) {
        initial_ = first;
        number_ = second;
    } else {
        number_ = first;
    }
}

} // namespace Orvo
