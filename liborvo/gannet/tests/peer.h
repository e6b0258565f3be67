// A scripted stand-in for the device service in tests: a raw loopback socket
// that sends and expects exact bytes, written with plain POSIX calls so that
// it shares no code with the library it checks.
#pragma once

#include <cstdint>
#include <string>

namespace Peer {

using Bytes = std::basic_string<unsigned char>;

// Listens on 127.0.0.1 at a port the system picks.
class Listener {
public:
    Listener();
    ~Listener();
    std::uint16_t port() const { return port_; }
    // The accepted socket, or -1 when nobody connected in time.
    int accept(int milliseconds = 10000);

private:
    int fd_;
    std::uint16_t port_;
};

// One accepted connection.
class Script {
public:
    // Sends give up after 10 s without progress, so a test cannot hang.
    explicit Script(int fd);
    ~Script();
    void send(Bytes const& bytes);
    // Up to `count` bytes, fewer when the other side stops or time runs out.
    Bytes receive(std::size_t count, int milliseconds = 10000);
    // Stops sending; the library reads the end of the stream.
    void finish();
    void close();
    // Closes with a reset instead of an orderly end.
    void reset();

private:
    int fd_;
};

// Bytes from text such as "01 00 ff" or "0100ff", and back ("0100ff").
Bytes Hex(std::string const& text);
std::string Text(unsigned char const* bytes, std::size_t count);
inline std::string Text(Bytes const& bytes) {
    return Text(bytes.data(), bytes.size());
}

} // namespace Peer
