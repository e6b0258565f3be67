// Linux side of the log. The formatter exists because the C library's wide
// printf reads "%s" and "%S" by other rules and with a 32-bit wchar_t, while
// the library's formats carry 16-bit strings.
#include "liborvo/system/log/platform_linux.h"

#include "liborvo/system/platform_linux.h"

#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace Orvo {
namespace System {
namespace Linux {

namespace {

// These overloads let printed and padded append either character width to either output; where the
// widths differ, the text passes through Utf8 or Utf16.
void append(std::string& out, std::string const& text) {
    out += text;
}
void append(std::u16string& out, std::string const& text) {
    out += Utf16(text);
}
void append(std::string& out, std::u16string const& text) {
    out += Utf8(text);
}
void append(std::u16string& out, std::u16string const& text) {
    out += text;
}

template <typename C>
std::size_t length(C const* text) {
    std::size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

// One pass over a format of characters C, writing into an Out string.
template <typename C, typename Out>
class Formatter {
public:
    // Works on its own copy of the argument list, so the caller's list doesn't advance and the
    // caller still has to end it. The format is only pointed to and must outlive the object.
    Formatter(C const* format, std::va_list args) : format_(format) { va_copy(args_, args); }
    ~Formatter() { va_end(args_); }

    // Call it once per object: the conversions use up args_, and a second pass would read beyond
    // the arguments of the first.
    Out run() {
        Out out;
        if (!format_)
            return out;
        for (C const* p = format_; *p;) {
            if (*p != C('%')) {
                out += static_cast<typename Out::value_type>(*p++);
                continue;
            }
            p = conversion(p, out);
        }
        return out;
    }

private:
    // The character width that "h", "l" and "w" ask for.
    enum class Width { Default, Narrow, Wide };

    // A va_copy needs exactly one va_end, which a copied object would break.
    Formatter(Formatter const&) = delete;
    Formatter& operator=(Formatter const&) = delete;

    static bool in(C c, char const* set) {
        for (; *set; ++set)
            if (c == C(*set))
                return true;
        return false;
    }

    // Formats the conversion at `p` (its "%") and returns what follows it.
    C const* conversion(C const* start, Out& out) {
        // The parts come in a fixed order: flags, width, precision, length, letter. Arguments for
        // stars are taken on the way, before the value itself, as the caller passed them.
        C const* p = start + 1;
        std::string flags;
        while (*p && in(*p, "-+ #0"))
            flags += static_cast<char>(*p++);
        bool left = flags.find('-') != std::string::npos;

        long long width = -1;
        if (*p == C('*')) {
            int w = va_arg(args_, int);
            // A negative width from the arguments means left alignment, as in the C library: -5
            // becomes the flag "-" and width 5. Negating as long long also holds for the lowest
            // int.
            if (w < 0) {
                left = true;
                flags += '-';
                width = -static_cast<long long>(w);
            } else {
                width = w;
            }
            ++p;
        } else if (*p >= C('0') && *p <= C('9')) {
            // The cap of 1073741824 keeps a long run of digits from overflowing and its result
            // within an int.
            width = 0;
            for (; *p >= C('0') && *p <= C('9'); ++p)
                width = std::min(width * 10 + (*p - C('0')), 1LL << 30);
        }

        long long precision = -1;
        if (*p == C('.')) {
            ++p;
            // A point without digits means precision 0, so "%.s" prints no text.
            precision = 0;
            if (*p == C('*')) {
                int q = va_arg(args_, int);
                precision = q < 0 ? -1 : q;
                ++p;
            } else {
                for (; *p >= C('0') && *p <= C('9'); ++p)
                    precision = std::min(precision * 10 + (*p - C('0')), 1LL << 30);
            }
        }

        // The length, in the C library's spelling.
        std::string size;
        Width text = Width::Default;
        // "I64", "I32" and plain "I" become "ll", nothing and "z", so "%I64d" reaches snprintf as
        // "%lld". The longer forms are tested first, since plain "I" would match them too.
        if (p[0] == C('I') && p[1] == C('6') && p[2] == C('4')) {
            size = "ll";
            p += 3;
        } else if (p[0] == C('I') && p[1] == C('3') && p[2] == C('2')) {
            p += 3;
        } else if (*p == C('I')) {
            size = "z";
            ++p;
        } else if (*p == C('h')) {
            size = "h";
            text = Width::Narrow;
            if (*++p == C('h')) {
                size = "hh";
                ++p;
            }
        } else if (*p == C('l')) {
            size = "l";
            text = Width::Wide;
            if (*++p == C('l')) {
                size = "ll";
                ++p;
            }
        } else if (*p == C('w')) {
            text = Width::Wide;
            ++p;
        } else if (in(*p, "Lqjzt")) {
            size = *p == C('q') ? "ll" : std::string(1, static_cast<char>(*p));
            ++p;
        }

        C const c = *p;
        // A format that ends inside a conversion, such as "%-5", has its tail copied. The pointer
        // returned is at the terminator, which ends the loop in run.
        if (!c) {
            literal(start, p, out);
            return p;
        }
        ++p;
        // Rebuilds the conversion with star values written as digits, so snprintf takes just one
        // argument: "%-*.*f" with 8 and 2 becomes "%-8.2f".
        std::string spec = "%" + flags;
        if (width >= 0)
            spec += std::to_string(width);
        if (precision >= 0)
            spec += "." + std::to_string(precision);

        switch (static_cast<char32_t>(c)) {
        case U'%':
            out += static_cast<typename Out::value_type>('%');
            break;
        case U'd':
        case U'i':
            number(spec + size + static_cast<char>(c), size, true, out);
            break;
        case U'u':
        case U'o':
        case U'x':
        case U'X':
            number(spec + size + static_cast<char>(c), size, false, out);
            break;
        case U'f':
        case U'F':
        case U'e':
        case U'E':
        case U'g':
        case U'G':
        case U'a':
        case U'A':
            // A float arrives as a double, so "l" makes no difference here and is dropped; "L"
            // alone changes the type read.
            if (size == "L")
                printed(spec + "L" + static_cast<char>(c), out, va_arg(args_, long double));
            else
                printed(spec + static_cast<char>(c), out, va_arg(args_, double));
            break;
        case U'p':
            printed(spec + "p", out, va_arg(args_, void*));
            break;
        // The argument is still taken, or each later conversion would read the one before its own.
        case U'n':
            (void)va_arg(args_, void*);
            break;
        case U'c':
        case U'C':
            // Characters arrive promoted to int, whatever their width. Passing -1 to padded keeps
            // a precision in the format from cutting the character.
            if (wide(c, text)) {
                char16_t unit = static_cast<char16_t>(va_arg(args_, int));
                padded(std::u16string(1, unit), width, -1, left, out);
            } else {
                char byte = static_cast<char>(va_arg(args_, int));
                padded(std::string(1, byte), width, -1, left, out);
            }
            break;
        case U's':
        case U'S':
            if (wide(c, text)) {
                // "(null)" obeys width and precision like other text: "%.3s" prints "(nu".
                char16_t const* s = va_arg(args_, char16_t const*);
                padded(s ? std::u16string(s, length(s)) : std::u16string(u"(null)"), width,
                       precision, left, out);
            } else {
                char const* s = va_arg(args_, char const*);
                padded(s ? std::string(s, length(s)) : std::string("(null)"), width, precision,
                       left, out);
            }
            break;
        default:
            literal(start, p, out);
            break;
        }
        return p;
    }

    // Whether a "c", "C", "s" or "S" conversion takes 16-bit characters.
    static bool wide(C conversion, Width text) {
        // A length letter decides before the case of the conversion letter does, so "%hS" is
        // narrow in both kinds of format.
        if (text == Width::Narrow)
            return false;
        if (text == Width::Wide)
            return true;
        bool lower = conversion == C('c') || conversion == C('s');
        return sizeof(C) == 1 ? !lower : lower;
    }

    // A conversion this formatter does not know is copied as it stands.
    static void literal(C const* from, C const* to, Out& out) {
        for (; from != to; ++from)
            out += static_cast<typename Out::value_type>(*from);
    }

    // The type read must match size, because va_arg steps by it and snprintf reads the value by
    // the same spec. "hh" and "h" read an int, as smaller types arrive promoted; snprintf narrows
    // the value itself.
    void number(std::string const& spec, std::string const& size, bool sign, Out& out) {
        if (size == "hh" || size == "h" || size.empty())
            sign ? printed(spec, out, va_arg(args_, int))
                 : printed(spec, out, va_arg(args_, unsigned int));
        else if (size == "l")
            sign ? printed(spec, out, va_arg(args_, long))
                 : printed(spec, out, va_arg(args_, unsigned long));
        else if (size == "ll")
            sign ? printed(spec, out, va_arg(args_, long long))
                 : printed(spec, out, va_arg(args_, unsigned long long));
        else if (size == "j")
            sign ? printed(spec, out, va_arg(args_, std::intmax_t))
                 : printed(spec, out, va_arg(args_, std::uintmax_t));
        else if (size == "z")
            sign ? printed(spec, out, va_arg(args_, std::ptrdiff_t))
                 : printed(spec, out, va_arg(args_, std::size_t));
        else if (size == "t")
            sign ? printed(spec, out, va_arg(args_, std::ptrdiff_t))
                 : printed(spec, out, va_arg(args_, std::size_t));
        else
            printed(spec, out, va_arg(args_, int));
    }

    template <typename T>
    static void printed(std::string const& spec, Out& out, T value) {
        // The first call only measures, the second writes into a buffer with one more byte for the
        // terminator. A failure and an empty result, such as "%.0d" with 0, both add nothing.
        int n = std::snprintf(nullptr, 0, spec.c_str(), value);
        if (n <= 0)
            return;
        std::vector<char> text(static_cast<std::size_t>(n) + 1);
        std::snprintf(text.data(), text.size(), spec.c_str(), value);
        append(out, std::string(text.data(), static_cast<std::size_t>(n)));
    }

    // A text cut to `precision` units of its own width and padded with
    // blanks to `width` units.
    template <typename S>
    static void padded(S text, long long width, long long precision, bool left, Out& out) {
        // Cutting and padding count units before conversion to Out: "%5.2s" with "abcd" gives
        // three blanks and "ab". A narrow text can be cut inside a UTF-8 sequence, which 16-bit
        // output then shows as U+FFFD.
        if (precision >= 0 && text.size() > static_cast<std::size_t>(precision))
            text.resize(static_cast<std::size_t>(precision));
        std::size_t fill = width > static_cast<long long>(text.size())
                               ? static_cast<std::size_t>(width) - text.size()
                               : 0;
        Out blanks(fill, static_cast<typename Out::value_type>(' '));
        if (!left)
            out += blanks;
        append(out, text);
        if (left)
            out += blanks;
    }

    C const* format_;
    std::va_list args_;
};

} // namespace

std::string Format(char const* format, std::va_list args) {
    return Formatter<char, std::string>(format, args).run();
}

std::u16string Format(char16_t const* format, std::va_list args) {
    return Formatter<char16_t, std::u16string>(format, args).run();
}

std::u16string Utf16(std::string const& text) {
    std::u16string out;
    // Enough for any input, as no sequence yields more units than it has bytes; four bytes give
    // two units.
    out.reserve(text.size());
    std::size_t i = 0;
    std::size_t const n = text.size();
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    while (i < n) {
        unsigned char lead = byte(i);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        // The count of continuation bytes and the range of the first one
        // (which rules out overlong forms, surrogates and values above
        // U+10FFFF).
        std::size_t more = 0;
        unsigned char low = 0x80, high = 0xBF;
        std::uint32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            code = lead & 0x0Fu;
            // E0 9F BF would spell U+07FF, which fits two bytes.
            if (lead == 0xE0)
                low = 0xA0;
            // ED A0 80 would spell U+D800, a surrogate.
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07u;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            // Stray continuation bytes, 0xC0, 0xC1 and 0xF5 to 0xFF start no sequence; each gives
            // one U+FFFD.
            out += u'\uFFFD';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool whole = true;
        for (std::size_t k = 0; k < more; ++k, ++j) {
            unsigned char b = j < n ? byte(j) : 0;
            if (j >= n || b < (k == 0 ? low : 0x80) || b > (k == 0 ? high : 0xBF)) {
                whole = false;
                break;
            }
            code = code << 6 | (b & 0x3Fu);
        }
        if (!whole) {
            // Reading resumes at the byte that didn't fit, as it may start a sequence itself: E2
            // 82 41 gives U+FFFD and "A". Since j is at least i + 1, the loop still advances.
            out += u'\uFFFD';
            i = j;
            continue;
        }
        if (code >= 0x10000) {
            // Splits the 20 bits left into a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D
            // and 0xDE00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i = j;
    }
    return out;
}

std::string TimeText() {
    std::time_t now = std::time(nullptr);
    char text[64] = {};
    if (!ctime_r(&now, text))
        return std::string();
    std::string result(text);
    if (!result.empty() && result.back() == '\n')
        result.pop_back();
    return result;
}

void StandardError(std::string const& text) noexcept {
    char const* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // write may take only part of the text, so the loop goes on from where it stopped. An
        // interruption is retried; after another error the rest is dropped.
        ssize_t n = ::write(2, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

SystemLog::~SystemLog() {
    close();
}

bool SystemLog::open(std::string const& name) {
    // Closing comes before name_ changes, because syslog may still point into the old text.
    close();
    name_ = name;
    open_ = true;
    return true;
}

void SystemLog::close() {
    // closelog acts on the whole process, so only an open channel calls it. Another channel that
    // is still open recovers, since its report calls openlog each time.
    if (open_)
        closelog();
    open_ = false;
}

// syslog keeps the identity pointer, and one process has one identity, so it
// is set again before every event: several sinks may take turns.
void SystemLog::report(unsigned short, std::uint32_t event, std::string const& message) {
    if (!open_)
        return;
    openlog(name_.c_str(), LOG_PID, LOG_USER);
    // The low three bits of the event are the priority, 0 to 7. The message goes in through "%s"
    // so that percent signs in it stay text.
    syslog(LOG_USER | static_cast<int>(event & 7u), "%s", message.c_str());
}

} // namespace Linux
} // namespace System
} // namespace Orvo
