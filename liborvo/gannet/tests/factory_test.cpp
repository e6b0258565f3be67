// The creator registry: the first creator of a key stays (also when a later
// registration of the key goes), a key is free again once its registration
// has gone, and a creator that throws counts as none.
#include "liborvo/gannet/factory.h"
#include "liborvo/system/log/log.h"
#include "liborvo/system/tests/log_support.h"

#include "link.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Orvo::Gannet;
using Link::Probe;
using Link::Recorder;
using Link::Wire;
namespace Log = Orvo::System::Log;

namespace {

// Each creator builds a probe at an address of its own, so the test sees
// which one ran.
Monitor* First(Connection& connection, Identity const& identity,
               Orvo::Optional<std::vector<unsigned char>>, Bytes const&) {
    return new Probe(connection, identity, std::vector<unsigned char>{1});
}

Monitor* Second(Connection& connection, Identity const& identity,
                Orvo::Optional<std::vector<unsigned char>>, Bytes const&) {
    return new Probe(connection, identity, std::vector<unsigned char>{2});
}

Monitor* Throwing(Connection&, Identity const&, Orvo::Optional<std::vector<unsigned char>>,
                  Bytes const&) {
    throw std::runtime_error("a broken model");
}

// Which creator built the monitor for `key`: 0 for none.
int Built(Connection& connection, Factory::Key const& key) {
    std::unique_ptr<Monitor> monitor(
        Factory::Create(key, connection, Link::Identify(7, 1), {}, Bytes{}));
    return monitor ? (*monitor->address())[0] : 0;
}

} // namespace

TEST(GannetFactory, TheFirstCreatorOfAKeyStays) {
    Recorder recorder;
    Wire w(recorder);
    Connection& c = w.connection();
    Factory::Key const key(0x7E57, 100);
    EXPECT_FALSE(Factory::Registered(key));
    EXPECT_EQ(Built(c, key), 0);
    {
        Factory::Registration const first(key, &First);
        EXPECT_TRUE(first.registered());
        {
            Factory::Registration const second(key, &Second);
            EXPECT_FALSE(second.registered());
            EXPECT_EQ(Built(c, key), 1);
        }
        EXPECT_EQ(Built(c, key), 1) << "the ignored registration took nothing with it";
        EXPECT_EQ(Built(c, {0x7E57, 101}), 0) << "keys differ by the monitor type";
    }
    EXPECT_FALSE(Factory::Registered(key));
    EXPECT_EQ(Built(c, key), 0);
    Factory::Registration const again(key, &Second);
    EXPECT_EQ(Built(c, key), 2);
}

TEST(GannetFactory, ACreatorThatThrowsIsNoCreatorAndIsLogged) {
    Recorder recorder;
    Wire w(recorder);
    int const probes = Probe::Alive();
    Factory::Key const key(0x7E57, 103);
    Factory::Registration const broken(key, &Throwing);
    StandardErrorCapture captured;
    Log::Standard sink;
    sink.identity("link-test");
    *Log::sink().lock() = &sink;
    EXPECT_EQ(Built(w.connection(), key), 0);
    *Log::sink().lock() = nullptr;
    EXPECT_EQ(Probe::Alive(), probes);
    EXPECT_NE(captured.text().find("monitor type 103 threw a broken model"), std::string::npos)
        << captured.text();
}
