// The library's build data and its identity line.
#include "liborvo/system/build.h"

#include <gtest/gtest.h>

namespace {

// Compares the library's build data with fixed values, first field by field and then as the joined
// tag line, so new build data needs new expectations here. The 16-bit texts pass through narrow,
// which cuts each unit to a char and so suits only ASCII.
std::string narrow(std::u16string const& text) {
    return std::string(text.begin(), text.end());
}

} // namespace

TEST(Build, ValuesReadFromTheRepositoryLocationAndRevision) {
    auto const& version = Orvo::Build::Version();
    EXPECT_EQ(version.major(), 3u);
    EXPECT_EQ(version.minor(), 5u);
    EXPECT_EQ(version.build(), 0u);
    EXPECT_TRUE(version.stage().empty());
    EXPECT_EQ(narrow(version.type()), "tag");

    auto const& revision = Orvo::Build::Revision();
    EXPECT_EQ(revision.initial(), 4u);
    EXPECT_EQ(revision.number(), 1583u);
    EXPECT_EQ(revision.modifiers(), std::set<Orvo::Revision::Modifier>{Orvo::Revision::Modified});

    EXPECT_EQ(static_cast<long long>(Orvo::Build::Timestamp()), 1361895070000LL);
    // A second call must return the same object, not an equal copy.
    EXPECT_EQ(&Orvo::Build::Version(), &version);
}

TEST(Build, TagJoinsKindVersionRevisionCompilerAndTime) {
    std::string const compiler = narrow(Orvo::Build::Compiler());
    // Stops the test before front and back are called on an empty text.
    ASSERT_GE(compiler.size(), 3u);
    EXPECT_EQ(compiler.front(), '`');
    EXPECT_EQ(compiler.back(), '\'');
    EXPECT_EQ(narrow(Orvo::Build::Tag()),
              "Distribution build of liborvo-3.5.0-r1583 (modified) / " + compiler +
                  " (2013-02-26 16:11:10)");
}
