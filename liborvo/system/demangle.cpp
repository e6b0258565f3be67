// Turns the compiler's mangled type names into the library's readable form,
// the one the Windows compiler gives: "class ", "struct " or "enum " before
// every user-defined name, template arguments joined by "," without blanks, a
// blank between "> >" and before a trailing "&" or "*", the 64-bit integers
// spelled "__int64" and "unsigned __int64", and the 16-bit text character
// spelled "unsigned short" (the library's wide character).
#include "liborvo/system/demangle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <typeindex>

namespace Orvo {
namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBuiltinWord(std::string const& w) {
    static char const* const words[] = {
        "void",  "bool",   "char",    "signed",  "unsigned", "short",    "int",      "long",
        "float", "double", "wchar_t", "char8_t", "char16_t", "char32_t", "__int128", "__float128"};
    for (char const* k : words)
        if (w == k)
            return true;
    return false;
}

// Built-in types the Windows compiler spells otherwise. A Linux "long" is the
// 64-bit integer, which that compiler only knows as __int64.
std::string builtinSpelling(std::string const& words) {
    static std::pair<char const*, char const*> const renamed[] = {
        {"long long", "__int64"},
        {"unsigned long long", "unsigned __int64"},
        {"long", "__int64"},
        {"unsigned long", "unsigned __int64"},
        {"char16_t", "unsigned short"},
    };
    for (auto const& r : renamed)
        if (words == r.first)
            return r.second;
    return words;
}

// Reads one type of the compiler's demangled text and writes it in the
// readable form. Returns false for text it does not know (function types,
// arrays, lambdas); the caller then keeps the demangled text.
class Rewriter {
public:
    Rewriter(std::string const& in, std::map<std::string, Keyword> const& keywords)
        : in_(in), keywords_(keywords) {}

    bool whole(std::string& out) { return type(out) && (blanks(), at_ == in_.size()); }

    // The key under which a name's keyword is kept: its qualified name with
    // the arguments of its templates left out.
    bool key(std::string& out) {
        std::string ignored;
        return qualified(ignored, out) && (blanks(), at_ == in_.size());
    }

private:
    void blanks() {
        while (at_ < in_.size() && in_[at_] == ' ')
            ++at_;
    }

    bool next(char const* text) {
        std::size_t n = std::strlen(text);
        if (in_.compare(at_, n, text) != 0)
            return false;
        at_ += n;
        return true;
    }

    std::string word() {
        std::size_t from = at_;
        if (at_ < in_.size() && isLetter(in_[at_]))
            while (at_ < in_.size() && (isLetter(in_[at_]) || isDigit(in_[at_])))
                ++at_;
        return in_.substr(from, at_ - from);
    }

    bool type(std::string& out) {
        blanks();
        std::size_t start = at_;
        std::string first = word();
        if (first.empty() && !(at_ < in_.size() && in_[at_] == '('))
            return false;
        if (isBuiltinWord(first)) {
            std::string words = first;
            for (;;) {
                std::size_t before = at_;
                blanks();
                std::string w = word();
                if (!isBuiltinWord(w)) {
                    at_ = before;
                    break;
                }
                words += ' ' + w;
            }
            out += builtinSpelling(words);
        } else {
            at_ = start;
            std::string text, key;
            if (!qualified(text, key))
                return false;
            auto found = keywords_.find(key);
            Keyword k = found == keywords_.end() ? Keyword::Class : found->second;
            out += k == Keyword::Struct ? "struct " : k == Keyword::Enum ? "enum " : "class ";
            out += text;
        }
        return suffixes(out);
    }

    // Qualifiers and declarators after a type: " const", " volatile", and a
    // run of "*" and "&" with one blank before it.
    bool suffixes(std::string& out) {
        for (;;) {
            std::size_t before = at_;
            blanks();
            std::string w = word();
            if (w == "const" || w == "volatile") {
                out += ' ' + w;
                continue;
            }
            if (!w.empty()) {
                at_ = before;
                return true;
            }
            if (at_ < in_.size() && (in_[at_] == '*' || in_[at_] == '&')) {
                if (out.back() != '*' && out.back() != '&')
                    out += ' ';
                out += in_[at_++];
                continue;
            }
            at_ = before;
            return true;
        }
    }

    // A qualified name: components joined by "::", each a name with optional
    // template arguments. `text` receives the readable form without keyword.
    bool qualified(std::string& text, std::string& key) {
        bool firstComponent = true;
        do {
            std::string component;
            if (next("(anonymous namespace)")) {
                component = "`anonymous namespace'";
            } else {
                component = word();
                if (component.empty())
                    return false;
            }
            // The library's standard library hides its strings in an inline
            // namespace that the Windows spelling does not have.
            if (component == "__cxx11")
                continue;
            if (!firstComponent) {
                text += "::";
                key += "::";
            }
            firstComponent = false;
            text += component;
            key += component;
            if (at_ < in_.size() && in_[at_] == '<' && !arguments(text))
                return false;
        } while (next("::"));
        return true;
    }

    bool arguments(std::string& out) {
        ++at_; // '<'
        out += '<';
        blanks();
        if (!next(">")) {
            for (bool first = true;; first = false) {
                if (!first)
                    out += ',';
                if (!argument(out))
                    return false;
                blanks();
                if (next(","))
                    continue;
                if (next(">"))
                    break;
                return false;
            }
        }
        if (out.back() == '>')
            out += ' ';
        out += '>';
        return true;
    }

    // A template argument: a type, or a constant (written without the cast
    // and the suffix the compiler's demangler adds).
    bool argument(std::string& out) {
        blanks();
        std::size_t start = at_;
        if (at_ < in_.size() && in_[at_] == '(') {
            std::size_t close = in_.find(')', at_);
            if (close == std::string::npos)
                return false;
            at_ = close + 1;
        }
        bool negative = next("-");
        if (at_ < in_.size() && isDigit(in_[at_])) {
            if (negative)
                out += '-';
            while (at_ < in_.size() && isDigit(in_[at_]))
                out += in_[at_++];
            while (at_ < in_.size() && (in_[at_] == 'u' || in_[at_] == 'l'))
                ++at_;
            return true;
        }
        at_ = start;
        std::string w = word();
        if (w == "true" || w == "false") {
            out += w;
            return true;
        }
        at_ = start;
        return type(out);
    }

    std::string const& in_;
    std::map<std::string, Keyword> const& keywords_;
    std::size_t at_ = 0;
};

std::string demangled(char const* mangled) {
    int status = 0;
    char* raw = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string text = (status == 0 && raw) ? raw : mangled;
    std::free(raw);
    return text;
}

struct Names {
    std::mutex lock;
    std::map<std::type_index, std::string> texts;
    // The standard library's structs as the Windows compiler declares them.
    std::map<std::string, Keyword> keywords{
        {"std::char_traits", Keyword::Struct}, {"std::less", Keyword::Struct},
        {"std::pair", Keyword::Struct},        {"std::hash", Keyword::Struct},
        {"std::equal_to", Keyword::Struct},    {"std::default_delete", Keyword::Struct},
    };
};

// Never destroyed: names may be asked for by threads still running while
// static objects are destroyed at exit.
Names& names() {
    static Names* n = new Names;
    return *n;
}

} // namespace

char const* Demangle(std::type_info const& type) {
    Names& n = names();
    std::lock_guard<std::mutex> guard(n.lock);
    auto found = n.texts.find(std::type_index(type));
    if (found == n.texts.end()) {
        std::string in = demangled(type.name());
        std::string out;
        if (!Rewriter(in, n.keywords).whole(out))
            out = in;
        found = n.texts.emplace(std::type_index(type), std::move(out)).first;
    }
    return found->second.c_str();
}

void Spell(std::type_info const& type, Keyword keyword) {
    Names& n = names();
    std::lock_guard<std::mutex> guard(n.lock);
    std::string in = demangled(type.name());
    std::string key;
    if (Rewriter(in, n.keywords).key(key))
        n.keywords[key] = keyword;
}

} // namespace Orvo
