// Registry configuration over the file-backed store: the stored layout of
// each type, reads of values written by other programs, the volatile key
// that reading needs, refused types and names, and write access.
#include "liborvo/system/configuration/configuration.h"

#include "liborvo/system/error.h"
#include "liborvo/system/exception_templates.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace System = Orvo::System;
using Config = System::Configuration;
namespace fs = std::filesystem;

namespace {

// Each test gets an empty store of its own in a new folder. The variable must be set before a
// Configuration is built, and the helpers below reach the same files directly, so layout and reads
// are checked independently of each other.
class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so this must be a writable array and not a pointer
        // to a literal.
        char folder[] = "/tmp/orvo-registry-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root_ = folder;
        setenv("ORVO_REGISTRY_ROOT", folder, 1);
    }
    void TearDown() override {
        unsetenv("ORVO_REGISTRY_ROOT");
        fs::remove_all(root_);
    }

    // The folder where the store keeps the values of one key, with one file per value.
    fs::path key(char const* lifespan = "Volatile") const {
        return root_ / "HKEY_LOCAL_MACHINE/SOFTWARE/Orvo Labs/Orvo Daemon" / lifespan;
    }

    // Stores a value as another program would: its type, then its data.
    void store(std::string const& name, std::uint32_t type, std::string const& data) {
        // Creates the whole key path too, so a test that calls store() needs no writer first. A
        // second call for the same name replaces the file.
        fs::create_directories(key());
        std::ofstream out(key() / name, std::ios::binary);
        std::string content;
        // The type takes four bytes with the lowest first, so type 11 becomes 0B 00 00 00.
        for (int i = 0; i < 4; ++i)
            content += static_cast<char>((type >> (8 * i)) & 0xFF);
        out << content << data;
    }

    // Returns the raw file with its four type bytes in front. A file that doesn't exist gives an
    // empty text, not an error.
    std::string stored(std::string const& name) const {
        std::ifstream in(key() / name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // The constructor already opens the key and throws when it is missing, so a test must have
    // created the key before it calls this.
    static Config reader(std::u16string const& name = u"Port") {
        return Config(Config::Read, Config::Volatile, u"Orvo Labs", u"Orvo Daemon", name);
    }
    static Config writer(std::u16string const& name = u"Port") {
        return Config(Config::Write, Config::Volatile, u"Orvo Labs", u"Orvo Daemon", name);
    }

    fs::path root_;
};

// Takes int so that bytes above 127 can be listed without a cast at each use.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list)
        s += static_cast<char>(b);
    return s;
}

} // namespace

TEST_F(ConfigurationTest, PortWrittenAsQwordReadsBack) {
    writer().natural(5000);
    // Type 11 is REG_QWORD. 5000 is 0x1388, stored as 88 13 and filled up with zeros to eight
    // bytes.
    EXPECT_EQ(stored("Port"), bytes({11, 0, 0, 0, 0x88, 0x13, 0, 0, 0, 0, 0, 0}));
    Config config = reader();
    auto const& port = config.natural();
    ASSERT_TRUE(port.valid());
    EXPECT_EQ(*port, 5000u);

    struct stat info;
    ASSERT_EQ(stat((key() / "Port").c_str(), &info), 0);
    // The mask drops the file type bits. Value and key must be open to their owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(key().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(ConfigurationTest, ReadingNeedsTheVolatileKey) {
    EXPECT_THROW(reader(), System::Unsupported) << "no key at all";
    // Writing creates the permanent key and leaves the volatile one missing, so the reader is
    // still refused. Opening the permanent key for reading then works.
    Config(Config::Write, Config::Permanent, u"Orvo Labs", u"Orvo Daemon", u"Port").natural(1);
    EXPECT_THROW(reader(), System::Unsupported) << "only the permanent key exists";
    EXPECT_NO_THROW(Config(Config::Read, Config::Permanent, u"Orvo Labs", u"Orvo Daemon", u"Port"));
}

TEST_F(ConfigurationTest, MissingValueIsEmptyAndNotCreated) {
    fs::create_directories(key());
    // Unlike a missing key, a missing value isn't an error: each getter returns an optional that
    // isn't valid.
    Config c = reader();
    EXPECT_FALSE(c.natural().valid());
    EXPECT_FALSE(c.unicode().valid());
    EXPECT_FALSE(c.ascii().valid());
    EXPECT_FALSE(fs::exists(key() / "Port"));
}

TEST_F(ConfigurationTest, NumbersAreTheLowBitsOfAQword) {
    // The first case is 2^32 + 80, of which the low 32 bits leave 80. Eight bytes of FF read as
    // 4294967295 without a sign and as -1 with one. In the last, the two bytes 34 12 give 0x1234,
    // the absent higher bytes counting as zero.
    struct Case {
        std::string data;
        unsigned int natural;
        int integer;
    } const cases[] = {
        {bytes({80, 0, 0, 0, 1, 0, 0, 0}), 80, 80}, // 2^32 + 80
        {bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 4294967295u, -1},
        {bytes({0x34, 0x12}), 0x1234, 0x1234}, // shorter than 8 bytes
    };
    for (auto const& c : cases) {
        store("Port", 11, c.data);
        // A new reader for each case, so that no value cached from the case before can answer.
        Config config = reader();
        EXPECT_EQ(*config.natural(), c.natural);
        EXPECT_EQ(*config.integer(), c.integer);
    }
}

TEST_F(ConfigurationTest, OtherTypesAreUnsupported) {
    // The number 80 would fit, but the stored type decides: only a 64-bit value is read as a
    // number. The constructor succeeds, and the getter is what throws.
    store("Port", 4, bytes({80, 0, 0, 0}));
    EXPECT_THROW(reader().natural(), System::Unsupported) << "REG_DWORD";
    EXPECT_THROW(reader().unicode(), System::Unsupported);
    store("Port", 1, bytes({'8', 0}));
    EXPECT_THROW(reader().integer(), System::Unsupported) << "REG_SZ";
    // Two bytes can't hold the four-byte type. The temporary stream closes at the end of the
    // statement, so the file is complete before the read.
    std::ofstream(key() / "Port", std::ios::binary) << bytes({11, 0});
    EXPECT_THROW(reader().natural(), System::Unsupported) << "no room for the type";
}

TEST_F(ConfigurationTest, WritesKeepTheirTypes) {
    Config c = writer(u"Value");
    c.integer(-1);
    // The sign is carried into all 64 bits, giving eight bytes of FF. The natural read below then
    // takes the low 32 of them.
    EXPECT_EQ(stored("Value"), bytes({11, 0, 0, 0}) + std::string(8, '\xFF'));
    EXPECT_EQ(*c.natural(), 4294967295u);

    c.ascii("abc");
    // Narrow text is stored as UTF-16 with the low byte first, under type 1, REG_SZ, and without a
    // terminator.
    EXPECT_EQ(stored("Value"), bytes({1, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0}));
    EXPECT_EQ(*c.ascii(), "abc");

    c.unicode(u"Gr\u00fc\u00dfe \u20ac");
    EXPECT_EQ(*c.unicode(), u"Gr\u00fc\u00dfe \u20ac");
    // The umlaut and the sharp s become their single Latin-1 bytes, while the euro sign has none
    // there and turns into a question mark. The literal is split because the e after \xdf would be
    // read as one more hex digit.
    EXPECT_EQ(*c.ascii(), "Gr\xfc\xdf"
                          "e ?");
    EXPECT_EQ(&c.string(), &c.unicode()) << "one cache for both";
}

TEST_F(ConfigurationTest, TextWrittenWithATerminatorKeepsIt) {
    store("Name", 1, bytes({'o', 0, 'k', 0, 0, 0}));
    // The length 3 is given explicitly, since a plain literal would end the expected text at the
    // zero.
    EXPECT_EQ(*reader(u"Name").unicode(), std::u16string(u"ok\0", 3));
    store("Name", 1, bytes({'o', 0, 'k'})); // an odd byte is not a code unit
    EXPECT_EQ(*reader(u"Name").unicode(), u"o");
}

TEST_F(ConfigurationTest, CopiesShareKeyAndCaches) {
    writer().natural(7);
    Config c = reader();
    Config copy(c);
    // The copy is made before the first read, yet both return the same object, so the cache itself
    // is shared and not just its content.
    EXPECT_EQ(&c.natural(), &copy.natural());
    EXPECT_EQ(*copy.natural(), 7u);
}

TEST_F(ConfigurationTest, ReadAccessCannotWrite) {
    writer().natural(7);
    Config c = reader();
    // The getter and the setter share a name, and the argument makes this a write. The refusal
    // must leave the stored 7 in place, as the last check shows.
    EXPECT_THROW(c.natural(8), System::Inaccessible);
    EXPECT_THROW(c.unicode(u"x"), System::Inaccessible);
    EXPECT_EQ(*c.natural(), 7u);
}

// The positions are zero-based in the constructor: access is 0, lifespan 1, company 2, application
// 3 and the value's name 4. Refused are dot names, both kinds of slash, an embedded zero and an
// empty name.
TEST_F(ConfigurationTest, NamesThatLeaveTheStoreAreRefused) {
    struct Case {
        std::u16string company, application, key;
        unsigned int position;
    } const cases[] = {
        {u"..", u"Orvo Daemon", u"Port", 2},
        {u"Orvo Labs", u"a/b", u"Port", 3},
        {u"Orvo Labs", u"Orvo Daemon", u"..\\..\\x", 4},
        {u"Orvo Labs", u"Orvo Daemon", std::u16string(u"P\0", 2), 4},
        {u"Orvo Labs", u".", u"Port", 3},
        {u"Orvo Labs", u"Orvo Daemon", u"", 4},
    };
    for (auto const& c : cases) {
        try {
            // Write access would create the key, so the names must be checked before anything
            // touches the disk.
            Config(Config::Write, Config::Volatile, c.company, c.application, c.key);
            ADD_FAILURE() << "accepted case " << c.position;
        } catch (Orvo::Exception::Argument<std::u16string> const& e) {
            EXPECT_EQ(e.position(), c.position);
        }
    }
    // Counts the entries of the root folder: not even the topmost key folder may have been made.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 0)
        << "nothing was created";
}
