// The tests' raw client and fixture.
#include "tools/orvod-sim/tests/raw_client.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rawclient {

namespace {

// Guards reads against a simulator that never sends; not a speed check. No
// test waits it out on purpose, so it is generous: a sanitized simulator on
// a loaded machine can take many seconds over an exchange of 65,535 records.
constexpr int kGuardMs = 120000;

} // namespace

// Starts from zeros, so header bytes that no field covers stay 0, then writes each value with its
// highest byte first. frame(6, {{0, 1, 1}, {2, 4, 22}}) gives 01 00 00 00 00 16. A value too large
// for its width loses its high bytes, and a field reaching past the header makes at() throw.
Bytes frame(std::size_t size, std::initializer_list<Field> fields,
            std::initializer_list<Bytes> payload) {
    Bytes out(size, 0);
    for (Field const& f : fields)
        for (std::size_t i = 0; i < f.width; ++i)
            out.at(f.offset + i) = static_cast<std::uint8_t>(f.value >> (8 * (f.width - 1 - i)));
    for (Bytes const& part : payload)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Adds neither a terminator nor a length; the caller puts the length in a header field.
Bytes text(std::string const& s) {
    return Bytes(s.begin(), s.end());
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (Bytes const& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The reverse of a field written by frame(): bytes 01 02 give 258. Widths up to 8 fit the result,
// and reading past the end throws.
std::uint64_t big(Bytes const& bytes, std::size_t offset, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = value << 8 | bytes.at(offset + i);
    return value;
}

std::vector<Layout> const& layouts() {
    // Each pair in lengths is an offset and a width. The header size counts the type and code
    // bytes too. Exchange lists no lengths because its size is only found by walking its records,
    // which readFrame does separately.
    static std::vector<Layout> const table = {
        {"Reserved", 0, 0, 7, {{3, 2}, {5, 2}}},
        {"Handshake", 1, 0, 6, {}},
        {"Available", 1, 1, 14, {{10, 2}, {12, 2}}},
        {"Unavailable", 1, 2, 10, {}},
        {"Attach", 1, 3, 40, {{2, 2}, {28, 4}}},
        {"Detach", 1, 4, 22, {{18, 4}}},
        {"Appear", 1, 5, 36, {{11, 2}, {13, 2}, {15, 2}, {22, 2}, {24, 2}}},
        {"Disappear", 1, 6, 22, {{10, 2}}},
        {"State", 1, 7, 28, {}},
        {"Authenticate", 2, -1, 24, {{17, 2}, {19, 2}, {21, 2}}},
        {"Exchange", 3, -1, 29, {}},
        {"Synchronize", 4, 0, 19, {}},
        {"Lock", 4, 1, 19, {}},
    };
    return table;
}

Bytes record(std::uint8_t flags, std::uint32_t primary, std::uint32_t secondary,
             std::uint32_t minimum, std::uint32_t maximum, Bytes const& message,
             std::vector<Bytes> const& followers) {
    // The message follows the header directly, and each follower comes after it behind its own
    // 4-byte length. A 2-byte message with one 3-byte follower takes 25 + 2 + 4 + 3 = 34 bytes.
    Bytes out = frame(25,
                      {{0, 1, flags},
                       {1, 4, primary},
                       {5, 4, secondary},
                       {9, 4, message.size()},
                       {13, 4, minimum},
                       {17, 4, maximum},
                       {21, 4, followers.size()}},
                      {message});
    for (Bytes const& follower : followers)
        out = concat({out, frame(4, {{0, 4, follower.size()}}), follower});
    return out;
}

Bytes exchange(std::uint64_t id, std::uint64_t session, std::uint64_t key,
               std::vector<Bytes> const& records) {
    // The records must already be encoded by record(); only their count goes into the header, not
    // their total size.
    Bytes out =
        frame(29, {{0, 1, 3}, {1, 8, id}, {9, 8, session}, {17, 8, key}, {25, 4, records.size()}});
    for (Bytes const& r : records)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

Client::Client(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // A failure is recorded but does not throw, so the object still exists and later calls on it
    // fail in turn.
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        ADD_FAILURE() << "connect to 127.0.0.1:" << port << ": " << std::strerror(errno);
}

Client::~Client() {
    if (fd_ >= 0)
        ::close(fd_);
}

void Client::send(Bytes const& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The kernel may accept only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write
        // to a closed connection into an error instead of a SIGPIPE that would end the test
        // process.
        ssize_t const n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            ADD_FAILURE() << "send: " << std::strerror(errno);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

Bytes Client::receive(std::size_t n) {
    Bytes out(n);
    std::size_t done = 0;
    while (done < n) {
        // The guard time starts anew for each chunk. With n = 0 the loop is skipped and the socket
        // is not touched.
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, kGuardMs) <= 0)
            break;
        ssize_t const got = ::recv(fd_, out.data() + done, n - done, 0);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    // Cuts off the part that was never filled, so the caller can detect a short read by the size.
    out.resize(done);
    return out;
}

// Reads in steps, each telling how much to read next: the type, the code, the rest of the header,
// then the payload. A failure at any step returns an empty frame and leaves the bytes in partial.
Bytes Client::readFrame() {
    partial = receive(1);
    if (partial.empty())
        return {};
    std::uint8_t const type = partial[0];
    // Type 0 has a two-byte code, types 1 and 4 have one byte, and the others have none.
    std::size_t codeBytes = type == 0 ? 2 : (type == 1 || type == 4) ? 1 : 0;
    Bytes const code = receive(codeBytes);
    partial = concat({partial, code});
    if (code.size() != codeBytes)
        return {};
    Layout const* layout = nullptr;
    // For type 0 the code's high byte must be 0 and the low byte is compared. The codeBytes check
    // comes first because back() must not be called on an empty vector.
    for (Layout const& l : layouts())
        if (l.type == type &&
            (l.code < 0 || (codeBytes > 0 && l.code == code.back() && (type != 0 || code[0] == 0))))
            layout = &l;
    if (!layout)
        return {};
    // Appends even a short read, so that partial shows how far the stream got.
    auto take = [&](std::size_t n) {
        Bytes const more = receive(n);
        // Appended in place: an exchange of many records grows it often.
        partial.insert(partial.end(), more.begin(), more.end());
        return more.size() == n;
    };
    // The type and code are already in partial, so an Attach needs 38 more of its 40 header bytes.
    if (!take(layout->header - partial.size()))
        return {};
    if (type == 3) {
        std::uint64_t const records = big(partial, 25, 4);
        for (std::uint64_t r = 0; r < records; ++r) {
            // Start of this record. Its message length at 9 and follower count at 21 are relative
            // to it, and the length can only be read once the first take has fetched the 25-byte
            // header.
            std::size_t const at = partial.size();
            if (!take(25) || !take(big(partial, at + 9, 4)))
                return {};
            std::uint64_t const followers = big(partial, at + 21, 4);
            // The follower's length is the four bytes just appended, so it is read from the end of
            // partial.
            for (std::uint64_t f = 0; f < followers; ++f)
                if (!take(4) || !take(big(partial, partial.size() - 4, 4)))
                    return {};
        }
    } else {
        // An Available with texts of 9 and 4 bytes has 13 bytes of payload.
        std::uint64_t length = 0;
        for (auto const& [offset, width] : layout->lengths)
            length += big(partial, offset, width);
        if (!take(length))
            return {};
    }
    Bytes out;
    // Leaves partial empty after a whole frame and avoids copying a large one.
    out.swap(partial);
    return out;
}

End Client::end() {
    for (;;) {
        // The guard limits each silence, not the whole wait; Open means that nothing came for that
        // long.
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, kGuardMs) <= 0)
            return End::Open;
        std::uint8_t buffer[256];
        ssize_t const got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got == 0)
            return End::Closed;
        // Only ECONNRESET counts as a reset; other errors are reported as Closed.
        if (got < 0)
            return errno == ECONNRESET ? End::Reset : End::Closed;
    }
}

Bytes Client::handshake(std::uint32_t version) {
    // The simulator speaks first. Its bytes are returned unchecked for the caller to compare.
    Bytes const theirs = receive(6);
    send(frame(6, {{0, 1, 1}, {1, 1, 0}, {2, 4, version}}));
    return theirs;
}

} // namespace rawclient

void SimulatorTest::SetUp() {
    char folder[] = "/tmp/orvod-sim-test.XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    root_ = folder;
    orvodsim::Options options;
    options.registryRoot = root_;
    options.log = [this](std::string const& line) {
        // The lock lets the simulator log from another thread while a test reads the lines.
        std::lock_guard<std::mutex> lock(logMutex_);
        log_.push_back(line);
    };
    sim_ = std::make_unique<orvodsim::Simulator>(options);
    sim_->start();
}

void SimulatorTest::TearDown() {
    // The simulator goes first, so its registry folder is not removed while it is still running.
    sim_.reset();
    std::filesystem::remove_all(root_);
}

std::unique_ptr<rawclient::Client> SimulatorTest::connect() {
    auto client = std::make_unique<rawclient::Client>(sim_->port());
    EXPECT_EQ(client->handshake(), rawclient::frame(6, {{0, 1, 1}, {2, 4, 22}}));
    // Waits for the running total of clients: 1 on the first call, 2 on the second. Without this a
    // report sent at once could miss the new client.
    EXPECT_TRUE(sim_->waitForClient(std::chrono::seconds(10), ++clients_));
    return client;
}

std::vector<std::string> SimulatorTest::logLines() {
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_;
}

orvodsim::Mount sampleMount() {
    orvodsim::Mount mount;
    mount.session = kSampleSession;
    // The same bytes as kSampleKey written big-endian, so expected frames can use the constant.
    mount.key = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
    mount.linkType = 1;
    mount.monitorType = 7;
    mount.address = {0x00, 0x22, 0xD0, 0x01, 0x02, 0x03};
    mount.identification = {9, 8, 7};
    mount.state = 0x1122334455667788;
    return mount;
}

void MountedTest::SetUp() {
    SimulatorTest::SetUp();
    client_ = connect();
    ASSERT_TRUE(sim_->attach(sampleMount()));
    // Takes the Attach off the stream, so the first frame a test reads is one it caused itself.
    ASSERT_FALSE(client_->readFrame().empty());
}
