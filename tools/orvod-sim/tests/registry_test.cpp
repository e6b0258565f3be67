// The port value in the registry store: its path, bytes, permissions and
// atomic replacement.
#include "tools/orvod-sim/registry.h"
#include "tools/orvod-sim/tests/raw_client.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Checks the port value that a running simulator leaves as a file under its registry root. The
// fixture tests look at the store of the simulator already started as sim_, and compare the raw
// file with bytes that qword builds on its own, so the writer's encoding is not used to check
// itself. The plain tests call writePort and registryRoot directly, or start a simulator on a root
// that cannot work. Those that touch the disk make their own folder with mkdtemp and remove it at
// the end.
std::string const kKey = "/HKEY_LOCAL_MACHINE/SOFTWARE/Orvo Labs/Orvo Daemon/Volatile";

rawclient::Bytes readFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return rawclient::Bytes(std::istreambuf_iterator<char>(in), {});
}

// Type 11 (QWORD) then the value, both little-endian.
rawclient::Bytes qword(std::uint64_t value) {
    // For 70536, which is 0x11388, the bytes after the type are 88 13 01 00 00 00 00 00.
    rawclient::Bytes out = {11, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return out;
}

mode_t modeOf(std::string const& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // The mask drops the file type bits of st_mode, so the result can be tested against plain
    // permission bits such as 022.
    return st.st_mode & 07777;
}

} // namespace

TEST_F(SimulatorTest, PublishesItsPortAsQwordInTheRegistryStore) {
    std::string const path = root_ + kKey + "/Port";
    EXPECT_EQ(orvodsim::portPath(root_), path);
    EXPECT_EQ(readFile(path), qword(sim_->port()));
    EXPECT_NE(sim_->port(), 0);
    EXPECT_EQ(sim_->registryRoot(), root_);

    // Writable by the owner only, down from the root; no temporary file left.
    EXPECT_EQ(modeOf(path) & 022, 0u);
    // The walk ends just below root_, whose own mode is not checked. It relies on root_ being
    // spelled exactly as in path, because parent_path of "/" is "/" again and the loop would not
    // end.
    for (fs::path folder = fs::path(path).parent_path(); folder != fs::path(root_);
         folder = folder.parent_path())
        EXPECT_EQ(modeOf(folder) & 022, 0u) << folder;
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ + kKey), fs::directory_iterator()), 1);
}

TEST_F(SimulatorTest, RewritesThePortAtEveryStartByReplacingTheFile) {
    std::string const path = root_ + kKey + "/Port";
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    sim_->stop();

    orvodsim::Options options;
    options.registryRoot = root_;
    orvodsim::Simulator second(options);
    second.start();
    EXPECT_EQ(readFile(path), qword(second.port()));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // A file renamed into place has an inode of its own, while writing over the old one would keep
    // the number.
    EXPECT_NE(before.st_ino, after.st_ino) << "the value is replaced, not written over";
}

TEST(Registry, WritesTheWholeSixtyFourBitValue) {
    char folder[] = "/tmp/orvod-sim-registry.XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    std::string const root = std::string(folder) + "/nested/root";
    // The value needs more than 16 bits: cut to a port's width, 70536 would come back as 5000.
    orvodsim::writePort(root, 65536 + 5000);
    EXPECT_EQ(readFile(orvodsim::portPath(root)), qword(65536 + 5000));
    fs::remove_all(folder);
}

TEST(Registry, RootComesFromTheArgumentThenTheEnvironmentThenTheDefault) {
    ::setenv("ORVO_REGISTRY_ROOT", "/tmp/from-environment", 1);
    // The variable is still set here, which shows that the argument wins over it.
    EXPECT_EQ(orvodsim::registryRoot("/tmp/given"), "/tmp/given");
    EXPECT_EQ(orvodsim::registryRoot(), "/tmp/from-environment");
    ::unsetenv("ORVO_REGISTRY_ROOT");
    EXPECT_EQ(orvodsim::registryRoot(), "/var/lib/orvo/registry");
}

TEST(Registry, AStartThatCannotPublishThePortFails) {
    char folder[] = "/tmp/orvod-sim-registry.XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    std::string const file = std::string(folder) + "/plain-file";
    std::ofstream(file) << "x";
    orvodsim::Options options;
    options.registryRoot = file; // a file where the root folder should be
    orvodsim::Simulator sim(options);
    EXPECT_THROW(sim.start(), std::system_error);
    fs::remove_all(folder);
}
