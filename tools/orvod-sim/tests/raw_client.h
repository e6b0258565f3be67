// The tests' own client of the simulator: a loopback socket that reads and
// writes frames byte by byte from a table of the frame layouts, sharing no
// code with the simulator's codec. Also the fixture every simulator test
// starts from.
#pragma once

#include "tools/orvod-sim/simulator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace rawclient {

using Bytes = std::vector<std::uint8_t>;

// One header field: written big-endian at its offset.
struct Field {
    std::size_t offset;
    std::size_t width;
    std::uint64_t value;
};

// A header of `size` bytes from its fields, followed by the payload parts.
Bytes frame(std::size_t size, std::initializer_list<Field> fields,
            std::initializer_list<Bytes> payload = {});
Bytes text(std::string const& s);
Bytes concat(std::initializer_list<Bytes> parts);
std::uint64_t big(Bytes const& bytes, std::size_t offset, std::size_t width);

// A frame kind as the protocol lays it out: header size and the header
// fields whose sum is the payload length.
struct Layout {
    char const* name;
    std::uint8_t type;
    int code; // -1: the family has no code
    std::size_t header;
    std::vector<std::pair<std::size_t, std::size_t>> lengths;
};
std::vector<Layout> const& layouts();

// An exchange record: the 25-byte header, the message and the follow-ups.
Bytes record(std::uint8_t flags, std::uint32_t primary, std::uint32_t secondary,
             std::uint32_t minimum, std::uint32_t maximum, Bytes const& message,
             std::vector<Bytes> const& followers = {});

// An Exchange frame with the given records.
Bytes exchange(std::uint64_t id, std::uint64_t session, std::uint64_t key,
               std::vector<Bytes> const& records);

enum class End { Open, Closed, Reset };

class Client {
public:
    explicit Client(std::uint16_t port);
    ~Client();
    Client(Client const&) = delete;
    Client& operator=(Client const&) = delete;

    void send(Bytes const& bytes);
    // Up to n bytes: fewer when the stream ends, or after a generous guard
    // time so that a broken simulator fails the test instead of hanging it.
    Bytes receive(std::size_t n);
    // One whole frame read by the layout table; empty when the stream ended
    // or the type is unknown (the bytes read so far are in `partial`).
    Bytes readFrame();
    // Reads and discards until the stream ends; how it ended.
    End end();
    // Receives the simulator's handshake and answers with `version`.
    Bytes handshake(std::uint32_t version = 22);

    Bytes partial;

private:
    int fd_ = -1;
};

} // namespace rawclient

// A started simulator on a temporary registry root, with its log captured.
class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A client that has passed the handshake, registered with the simulator.
    std::unique_ptr<rawclient::Client> connect();
    std::vector<std::string> logLines();

    std::string root_;
    std::unique_ptr<orvodsim::Simulator> sim_;
    unsigned clients_ = 0;

private:
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

// A mount used across the tests: link type 1, monitor type 7, a 6-byte
// address; its session and key (big-endian) are these.
orvodsim::Mount sampleMount();
constexpr std::uint64_t kSampleSession = 0x0102030405060708;
constexpr std::uint64_t kSampleKey = 0xA0A1A2A3A4A5A6A7;

// A connected client for which sampleMount() is attached (its Attach read).
class MountedTest : public SimulatorTest {
protected:
    void SetUp() override;
    std::unique_ptr<rawclient::Client> client_;
};
