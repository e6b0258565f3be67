// The library's build data and its identity line.
#include "liborvo/system/build.h"

namespace Orvo {
namespace Build {

namespace {

// Where the library's sources live in the version-control repository, and
// the working-copy revision they were built from.
constexpr char16_t Location[] = u"https://repository.orvo.example/liborvo/tags/3.5.0";
constexpr char16_t Built[] = u"4:1583M";

#if defined(__clang__)
#define ORVO_COMPILER "`" __VERSION__ "'"
#else
#define ORVO_COMPILER "`g++ " __VERSION__ "'"
#endif

// Values that threads may still read while the process exits are never
// destroyed.
template <typename T, typename... A>
T const& Kept(A const&... arguments) {
    return *new T(arguments...);
}

std::u16string decimal(unsigned int value) {
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// The revision with its flags spelled out, the initial left out:
// "1583 (modified)".
std::u16string revisionText(::Orvo::Revision const& revision) {
    if (revision.number() == ::Orvo::Revision::Undefined())
        return std::u16string();
    std::u16string text = decimal(revision.number());
    std::u16string flags;
    for (auto modifier : revision.modifiers()) {
        if (!flags.empty())
            flags += u", ";
        switch (modifier) {
        case ::Orvo::Revision::Modified:
            flags += u"modified";
            break;
        case ::Orvo::Revision::Partial:
            flags += u"partial";
            break;
        case ::Orvo::Revision::Switched:
            flags += u"switched";
            break;
        }
    }
    if (!flags.empty())
        text += u" (" + flags + u")";
    return text;
}

std::u16string tag() {
    std::u16string const version = Version().string();
    std::u16string const revision = revisionText(Revision());
    std::u16string suffix;
    if (!Version().stage().empty())
        suffix = u"-" + Version().stage();
    else if (!revision.empty())
        suffix = u"-r" + revision;
    return u"Distribution build of " + std::u16string(version.empty() ? u"liborvo" : u"liborvo-") +
           version + suffix + u" / " + Compiler() + u" (" + Timestamp().string() + u")";
}

} // namespace

std::u16string const& Compiler() {
    static std::u16string const& value = Kept<std::u16string>(u"" ORVO_COMPILER);
    return value;
}

DateTime const& Timestamp() {
    static DateTime const& value = Kept<DateTime>(1361895070000LL);
    return value;
}

::Orvo::Version const& Version() {
    static ::Orvo::Version const& value = Kept<::Orvo::Version>(std::u16string(Location));
    return value;
}

::Orvo::Revision const& Revision() {
    static ::Orvo::Revision const& value = Kept<::Orvo::Revision>(std::u16string(Built));
    return value;
}

std::u16string const& Tag() {
    static std::u16string const& value = Kept<std::u16string>(tag());
    return value;
}

} // namespace Build
} // namespace Orvo

#undef ORVO_COMPILER
