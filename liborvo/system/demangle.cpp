// Turns the compiler's mangled type names into the library's readable form:
// "class " before every class name (including class template arguments),
// template arguments joined by "," without blanks, a blank between "> >",
// a blank before a trailing "&" or "*", and the 64-bit integers spelled
// "__int64" and "unsigned __int64".
#include "liborvo/system/demangle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <typeindex>

namespace Orvo {
namespace {

struct Names {
    std::mutex lock;
    std::map<std::type_index, std::string> texts;
};

// Never destroyed: names may be asked for by threads still running while
// static objects are destroyed at exit.
Names& names() {
    static Names* n = new Names;
    return *n;
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':';
}

// Words the compiler writes for built-in types; everything else that is a
// name is a class.
bool isBuiltinWord(std::string const& w) {
    static char const* const words[] = {"void",     "bool",     "char",     "signed",  "unsigned",
                                        "short",    "int",      "long",     "float",   "double",
                                        "wchar_t",  "char16_t", "char32_t", "char8_t", "__int64",
                                        "__int128", "const",    "volatile", "decltype"};
    for (char const* k : words)
        if (w == k)
            return true;
    return false;
}

void replaceAll(std::string& s, std::string const& from, std::string const& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

std::string readable(char const* mangled) {
    int status = 0;
    char* raw = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string in = (status == 0 && raw) ? raw : mangled;
    std::free(raw);

    replaceAll(in, "unsigned long long", "unsigned __int64");
    replaceAll(in, "long long", "__int64");
    replaceAll(in, ", ", ",");

    std::string out;
    bool top = true; // the outermost name, always a class, struct or enum here
    for (std::size_t i = 0; i < in.size();) {
        char c = in[i];
        if (isNameChar(c) && !(c >= '0' && c <= '9')) {
            std::size_t j = i;
            while (j < in.size() && isNameChar(in[j]))
                ++j;
            std::string word = in.substr(i, j - i);
            if (!isBuiltinWord(word) && (top || word.find("::") != std::string::npos))
                out += "class ";
            top = false;
            out += word;
            i = j;
            continue;
        }
        if (c == '>' && !out.empty() && out.back() == '>')
            out += ' ';
        if ((c == '&' || c == '*') && !out.empty() && out.back() != ' ' && out.back() != '&' &&
            out.back() != '*')
            out += ' ';
        out += c;
        ++i;
    }
    return out;
}

} // namespace

char const* Demangle(std::type_info const& type) {
    Names& n = names();
    std::lock_guard<std::mutex> guard(n.lock);
    auto found = n.texts.find(std::type_index(type));
    if (found == n.texts.end())
        found = n.texts.emplace(std::type_index(type), readable(type.name())).first;
    return found->second.c_str();
}

} // namespace Orvo
