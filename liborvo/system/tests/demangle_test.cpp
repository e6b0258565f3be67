// Readable type names in the library's form, and their one-time making.
#include "liborvo/system/demangle.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/optional.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace DemangleTest {
class Widget {};
template <typename T>
class Box {
public:
    class Inner {};
};
template <int N>
class Count {};
// Kept for the one test that registers it as a struct, so its spelling there doesn't depend on
// another test.
struct Plain {};
enum class Colour { red };
enum Shade { light };
// Must stay out of Spell and of the exception templates, as its test expects the spelling of an
// enumeration that nobody has made known.
enum class Unnamed { none };
// Used by the thread test alone, so that the text for Box<Lonely> has not been made when the
// threads start.
class Lonely {};
} // namespace DemangleTest

namespace {
// An unnamed namespace has a spelling of its own, which the last row of the table below checks.
class Hidden {};
} // namespace

namespace DemangleCases {

using namespace DemangleTest;
using namespace Orvo::Exception;
using Orvo::Demangle;

// The expected texts follow the Windows compiler: the keyword class or struct stands before each
// type, closing brackets are kept apart by a space, and const follows the type. long is spelled
// __int64 because it has 64 bits here, and char16_t becomes unsigned short.
TEST(Demangle, WindowsSpelling) {
    struct Case {
        // A reference is enough, since the object that typeid yields lives until the program ends.
        std::type_info const& type;
        char const* text;
    };
    Case const cases[] = {
        {typeid(int), "int"},
        {typeid(unsigned char), "unsigned char"},
        {typeid(long long), "__int64"},
        {typeid(unsigned long long), "unsigned __int64"},
        {typeid(long), "__int64"},
        {typeid(unsigned long), "unsigned __int64"},
        {typeid(char16_t), "unsigned short"},
        {typeid(Timeout), "class Orvo::Exception::Timeout"},
        {typeid(std::string),
         "class std::basic_string<char,struct std::char_traits<char>,class std::allocator<char> >"},
        {typeid(std::u16string), "class std::basic_string<unsigned short,struct "
                                 "std::char_traits<unsigned short>,class std::allocator<unsigned "
                                 "short> >"},
        {typeid(std::vector<unsigned char>),
         "class std::vector<unsigned char,class std::allocator<unsigned char> >"},
        {typeid(std::vector<bool>), "class std::vector<bool,class std::allocator<bool> >"},
        {typeid(Argument<Widget&>),
         "class Orvo::Exception::Argument<class DemangleTest::Widget &>"},
        {typeid(Unsupported<Widget const&>),
         "class Orvo::Exception::Unsupported<class DemangleTest::Widget const &>"},
        {typeid(Argument<char const*>), "class Orvo::Exception::Argument<char const *>"},
        {typeid(Argument<char16_t const*>),
         "class Orvo::Exception::Argument<unsigned short const *>"},
        {typeid(Argument<unsigned char*>), "class Orvo::Exception::Argument<unsigned char *>"},
        {typeid(Argument<long long>), "class Orvo::Exception::Argument<__int64>"},
        {typeid(NotFound<unsigned long long>), "class Orvo::Exception::NotFound<unsigned __int64>"},
        {typeid(Argument<std::vector<Widget*>&>),
         "class Orvo::Exception::Argument<class std::vector<class DemangleTest::Widget *,class "
         "std::allocator<class DemangleTest::Widget *> > &>"},
        {typeid(Argument<Orvo::Optional<unsigned int>&>),
         "class Orvo::Exception::Argument<class Orvo::Optional<unsigned int> &>"},
        {typeid(Box<Box<int>>), "class DemangleTest::Box<class DemangleTest::Box<int> >"},
        {typeid(Box<int>::Inner), "class DemangleTest::Box<int>::Inner"},
        {typeid(Count<3>), "class DemangleTest::Count<3>"},
        {typeid(Count<-2>), "class DemangleTest::Count<-2>"},
        {typeid(Hidden), "class `anonymous namespace'::Hidden"},
    };
    for (auto const& c : cases)
        EXPECT_STREQ(Demangle(c.type), c.text);
}

TEST(Demangle, TextIsMadeOncePerType) {
    char const* first = Demangle(typeid(Box<double>));
    // This compares the addresses, not the characters: a second request must return the very same
    // text, so callers can keep the pointer.
    EXPECT_EQ(Demangle(typeid(Box<double>)), first);
    EXPECT_NE(Demangle(typeid(Box<float>)), first);
}

TEST(Demangle, ThreadsAskingAtOnceGetOneText) {
    // The vector gets its full size here and never grows, so each thread can write to its own
    // element through a reference that stays valid. The results are read only after all threads
    // have been joined.
    std::vector<char const*> seen(8);
    std::vector<std::thread> threads;
    for (auto& s : seen)
        threads.emplace_back([&s] { s = Demangle(typeid(Box<Lonely>)); });
    for (auto& t : threads)
        t.join();
    for (auto* s : seen)
        EXPECT_EQ(s, seen[0]);
    EXPECT_STREQ(seen[0], "class DemangleTest::Box<class DemangleTest::Lonely>");
}

TEST(Demangle, StructsAreSpelledOnceMadeKnown) {
    // Type information doesn't tell a struct from a class, so the keyword has to be registered.
    // This comes before the first Demangle of Box<Plain>, because a text is made once and then
    // kept.
    Orvo::Spell(typeid(Plain), Orvo::Keyword::Struct);
    EXPECT_STREQ(Demangle(typeid(Box<Plain>)),
                 "class DemangleTest::Box<struct DemangleTest::Plain>");
}

TEST(Demangle, EnumerationsInExceptionNamesAreFoundByThemselves) {
    // There is no call to Spell here: using the enumeration as the argument of an exception
    // template is enough to have it spelled as enum.
    NotFound<Colour> found(Colour::red);
    // Asked through the base, the name is still that of the full derived type.
    Abstract const& asBase = found;
    EXPECT_STREQ(asBase.name(), "class Orvo::Exception::NotFound<enum DemangleTest::Colour>");
    Orvo::Optional<Shade> shade;
    // The enumeration is found even when it sits inside an Optional and behind a reference.
    Argument<Orvo::Optional<Shade>&> wrapped(shade);
    EXPECT_STREQ(
        wrapped.name(),
        "class Orvo::Exception::Argument<class Orvo::Optional<enum DemangleTest::Shade> &>");
}

TEST(Demangle, UnknownShapesKeepTheCompilersText) {
    // A function pointer as argument isn't translated. The whole name is then left alone, so even
    // the outer Box goes without its class keyword.
    EXPECT_STREQ(Demangle(typeid(Box<void (*)(int)>)), "DemangleTest::Box<void (*)(int)>");
    // Without registration an enumeration reads as a class: the type
    // information alone cannot tell them apart.
    EXPECT_STREQ(Demangle(typeid(Box<Unnamed>)),
                 "class DemangleTest::Box<class DemangleTest::Unnamed>");
}

} // namespace DemangleCases
