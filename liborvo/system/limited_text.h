// Limited texts: Orvo::Limited<std::u16string> (UTF-16 units) and
// Orvo::Limited<std::string> (bytes) hold a text with a limit on its length,
// both bounds inclusive, and the set of characters it may contain. Every
// text a training computer stores is held this way, limited to the device's
// length and character set. A text is tested before it is stored: the length
// first (Exception::OutOfRange<unsigned int> over the length), then the
// characters (Exception::Unsupported<char16_t> or Unsupported<char> with the
// first character outside the set).
#pragma once

#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/text/charset.h"

#include <set>
#include <string>

namespace Orvo {

template <typename Char>
class ORVO_EXPORT Limited<std::basic_string<Char>>
    : public Detail::Assignment<Limited<std::basic_string<Char>>, std::basic_string<Char>> {
public:
    using String = std::basic_string<Char>;
    using Set = std::set<Char>;
    using Length = Limit<unsigned int const>;

    // Where no bounds are given the length is limited to 0 to the largest
    // 32-bit value; where only a maximum is given, to 0 to that maximum. Where
    // no set is given the characters are the 62 ASCII letters and digits.
    // `chars` is a text whose characters form the set. The constructors
    // without a text hold the empty text untested.

    // Limit (0, 0) and the empty set: not usable.
    Limited();
    Limited(Limited const& other);
    Limited(Length const& limit, String const& chars);
    Limited(Length const& limit, Set const& set);
    Limited(unsigned int maximum, String const& chars);
    Limited(unsigned int maximum, Set const& set);
    // A single text is the set of characters, not the text.
    explicit Limited(String const& chars);
    explicit Limited(Set const& set);
    explicit Limited(unsigned int maximum);

    // These test the text and throw on refusal.
    Limited(String const& text, Length const& limit, String const& chars);
    Limited(String const& text, Length const& limit, Set const& set);
    Limited(String const& text, unsigned int minimum, unsigned int maximum, String const& chars);
    Limited(String const& text, unsigned int minimum, unsigned int maximum, Set const& set);
    Limited(String const& text, unsigned int maximum, String const& chars);
    Limited(String const& text, unsigned int maximum, Set const& set);
    Limited(String const& text, String const& chars);
    Limited(String const& text, Set const& set);
    Limited(String const& text, Length const& limit);
    Limited(String const& text, unsigned int minimum, unsigned int maximum);
    Limited(String const& text, unsigned int maximum);

    ~Limited();

    String const& value() const noexcept { return value_; }
    String const& operator*() const noexcept { return value_; }
    operator String const&() const noexcept { return value_; }
    String const* operator->() const noexcept { return &value_; }
    Length const& limit() const noexcept { return limit_; }
    Set const& set() const noexcept { return set_; }

    // A length can be accepted (minimum < maximum) and a character allowed.
    bool usable() const;
    bool unusable() const { return !usable(); }
    // Whether the held text would be accepted now.
    bool valid() const;
    bool invalid() const { return !valid(); }
    // The index of the first character of `text` outside the set, or npos;
    // the length plays no part.
    unsigned int invalid(String const& text) const;
    // How far the length of `text` lies outside the limit: the characters
    // too many (positive), 0 within, and, at or below the minimum, the
    // length minus (minimum + 1), so the minimum itself gives -1. The largest
    // int when the limit accepts no length.
    int exceed(String const& text) const;

    // Tests the text, then stores it; the held text is kept on refusal.
    void value(String const& text);

    using Detail::Assignment<Limited, String>::operator=;
    Limited& operator=(Limited const& other) { return this->assign(other); }

    // The default text of the type, one empty string, and the test for it.
    static String const& Default();
    static bool Default(String const& text);

private:
    void test(String const& text) const;

    String value_;
    Length limit_;
    Set set_;
};

#define ORVO_LIMITED_TEXT_INSTANCES(Extern)                                                        \
    Extern template class Limited<std::string>;                                                    \
    Extern template class Limited<std::u16string>;                                                 \
    Extern template class Exception::Argument<Limited<std::string>&>;                              \
    Extern template class Exception::Argument<Limited<std::u16string>&>;

ORVO_LIMITED_TEXT_INSTANCES(extern)

} // namespace Orvo
