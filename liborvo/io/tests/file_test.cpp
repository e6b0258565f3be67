// Files, entries and directories: existence by name and by pattern, the
// ordering that device sets rely on, the separator, and the file exception.
#include "liborvo/io/file.h"

#include "liborvo/system/error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace IO = Orvo::IO;
namespace fs = std::filesystem;

namespace {

std::u16string wide(std::string const& text) {
    return std::u16string(text.begin(), text.end());
}

// A temporary folder holding a file, a hidden file, an empty folder and a
// dangling link.
class Folder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "orvo-file-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        root = pattern;
        std::ofstream(root / "hidraw3") << "x";
        std::ofstream(root / ".hidden") << "x";
        std::ofstream(root / "odd[1]") << "x";
        fs::create_directory(root / "empty");
        fs::create_directory(root / "sub*dir");
        fs::create_symlink(root / "gone", root / "dangling");
    }
    void TearDown() override { fs::remove_all(root); }

    IO::File file(std::string const& relative) const {
        return IO::File(wide((root / relative).string()));
    }

    fs::path root;
};

} // namespace

TEST_F(Folder, ExistsByNameAndByPattern) {
    struct Case {
        char const* name;
        bool exists;
    } const cases[] = {
        {"hidraw3", true},  // a file
        {"empty", true},    // a directory counts as well
        {"dangling", true}, // the link itself is there
        {"missing", false}, // no match
        {"empty/missing", false},
        {"hidraw*", true}, // a pattern that matches
        {"hid?aw3", true},
        {"usb*", false}, // a pattern that matches nothing
        {"hidraw3?", false},
        {"empty/*", true},    // a folder's contents: true even when it is empty
        {"missing/*", false}, // but not when the folder is missing
        {"*", true},
        {".hid*", true},  // names that begin with a full stop match too
        {"odd[1]", true}, // brackets are plain characters
        {"odd[1]*", true},
        {"odd1", false},
        {"sub*dir/*", true}, // wildcards count in the last component only
        {"su*dir/*", false},
    };
    for (auto const& c : cases)
        EXPECT_EQ(file(c.name).exists(), c.exists) << c.name;
}

TEST(File, NamesThatFindNothing) {
    Orvo::System::SetLastError(0);
    EXPECT_FALSE(IO::File().exists()) << "the empty name";
    EXPECT_FALSE(IO::File(u"/no/such/folder/at/all").exists());
    EXPECT_FALSE(IO::File(std::u16string(u"/tmp\0x", 6)).exists()) << "an embedded NUL";
    EXPECT_TRUE(IO::File(u"/").exists());
    EXPECT_EQ(Orvo::System::LastError(), 0u) << "a failed look-up reports nothing";
}

TEST(File, ComparesAndOrdersByNameCaseSensitively) {
    IO::File upper(u"/dev/Hidraw0"), lower(u"/dev/hidraw0");
    EXPECT_NE(upper, lower);
    EXPECT_FALSE(upper == lower);
    EXPECT_LT(upper, lower) << "the upper-case letter orders first";
    EXPECT_LE(upper, lower);
    EXPECT_GT(lower, upper);
    EXPECT_GE(lower, upper);
    EXPECT_EQ(lower, IO::File(u"/dev/hidraw0"));
    EXPECT_LE(lower, IO::File(u"/dev/hidraw0"));
    // Unit by unit: a unit above the surrogates orders after them.
    EXPECT_LT(IO::File(u"\xD800"), IO::File(u"\xFF00"));

    std::set<IO::File> devices{IO::File(u"/dev/hidraw1"), IO::File(u"/dev/hidraw0"),
                               IO::File(u"/dev/hidraw1")};
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices.begin()->name(), u"/dev/hidraw0");

    IO::File renamed(u"a");
    renamed.name(u"b");
    EXPECT_EQ(renamed.name(), u"b");
    IO::File copy(renamed);
    EXPECT_EQ(copy, renamed);
}

TEST(Entry, NeverExistsAndComparesByName) {
    IO::Entry tmp(u"/tmp");
    EXPECT_FALSE(tmp.exists()) << "not even an existing folder";
    EXPECT_FALSE(IO::Entry().exists());
    EXPECT_LT(IO::Entry(u"A"), IO::Entry(u"a"));
    EXPECT_EQ(IO::Entry(u"a"), IO::Entry(u"a"));
    EXPECT_NE(IO::Entry(u"a"), IO::Entry(u"b"));
    EXPECT_GE(IO::Entry(u"b"), IO::Entry(u"a"));
    tmp.name(u"x");
    EXPECT_EQ(tmp.name(), u"x");
}

TEST(Directory, SeparatorOfThePlatform) {
    EXPECT_EQ(IO::Directory::AsciiSeparator(), '/');
    EXPECT_EQ(IO::Directory::Separator(), u'/');
    EXPECT_EQ(IO::Directory::UnicodeSeparator(), IO::Directory::Separator());

    // A directory that can look itself up.
    struct Here : IO::Directory {
        using Directory::Directory;
        bool exists() const override { return IO::File(name()).exists(); }
    };
    Here here(u"/tmp");
    EXPECT_TRUE(here.exists());
    IO::Directory& base = here;
    base.name(u"/no/such/folder");
    EXPECT_FALSE(here.exists()) << "the setter is virtual";
}

TEST(IOException, NameAndCloneKeepTheCause) {
    IO::Exception<void> plain;
    EXPECT_STREQ(plain.name(), "class Orvo::IO::Exception<void>");
    EXPECT_EQ(plain.cause(), nullptr);

    IO::Exception<void> caused{Orvo::System::Inaccessible()};
    std::unique_ptr<Orvo::Exception::Abstract> copy(Orvo::Exception::Clone(caused));
    EXPECT_STREQ(copy->name(), "class Orvo::IO::Exception<void>");
    ASSERT_NE(copy->cause(), nullptr);
    EXPECT_STREQ(copy->cause()->name(), caused.cause()->name());
    EXPECT_STREQ(copy->cause()->name(), "class Orvo::System::Inaccessible");

    std::unique_ptr<Orvo::Exception::Abstract> bare(Orvo::Exception::Clone(plain));
    EXPECT_EQ(bare->cause(), nullptr);
    try {
        throw IO::Exception<void>();
    } catch (Orvo::Exception::Abstract const& e) {
        EXPECT_NE(dynamic_cast<IO::Exception<void> const*>(&e), nullptr);
    }
}
