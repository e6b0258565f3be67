// The receiving thread's loop: the opening handshake, then frame after frame
// until a report ends it. Whatever the peer sends ends in a report or a
// clean end of the thread: lengths are capped before they size a buffer, a
// short frame ends the thread (its place in the stream is lost), and no
// exception leaves the thread.
#include "liborvo/gannet/receiver.h"

#include "liborvo/constants/constants.h"
#include "liborvo/system/error.h"
#include "liborvo/system/trace.h"
#include "liborvo/system/uptime.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <type_traits>

namespace Orvo {
namespace Gannet {

namespace {

// Bounds the whole handshake, not each receive: initialize() adds it once to the uptime and gives
// each receive what is left.
constexpr unsigned int HandshakeTimeout = 10000;
using ::Orvo::Net::Receiving;

// Thrown out of a receive step when the peer has closed the stream.
struct Closed {};

// Tells an orderly close by the peer, which arrives as a Reset caused by Done, from a true reset.
// A Reset without a cause counts as a true one.
bool Ended(::Orvo::Net::Reset const& e) {
    return e.cause() && dynamic_cast<::Orvo::System::Done const*>(e.cause());
}

} // namespace

// `ahead_` is built on the member `slave_`, so `slave_` has to be declared before it in the class.
Receiver::Receiver(::Orvo::Net::TCP::Slave& slave, unsigned int throughput)
    : ::Orvo::Net::TCP::Receiver(slave, throughput), slave_(slave), ahead_(slave_) {}

Receiver::~Receiver() {}

// Both ways of reading an exchange, buffered() and the stepwise one, end here, so the handler
// meets the same whole records either way.
int Receiver::deliver(Exchange const& header, std::vector<Bytes>& records) {
    return received(header, records);
}

// Reads the opening handshake straight from the socket and asks for no byte beyond it, so `ahead_`
// starts at the first frame after it. A time-out, a short read, a wrong start or an exception
// gives 1; otherwise match() or mismatch() decides the result.
int Receiver::initialize() {
    try {
        unsigned char bytes[sizeof(Handshake)];
        unsigned int got = 0;
        long long const deadline = ::Orvo::System::Uptime() + HandshakeTimeout;
        while (got < sizeof bytes) {
            // Worked out anew for each piece: when the first takes 4000 of the 10000, the next may
            // wait 6000 at most. A peer that sends single bytes slowly cannot stretch the
            // deadline.
            long long const left = deadline - ::Orvo::System::Uptime();
            if (left <= 0)
                break;
            unsigned int n =
                slave_.receive(bytes + got, sizeof bytes - got, static_cast<unsigned int>(left));
            if (n == 0)
                break;
            got += n;
        }
        // The second byte is the control code 0, under which frame() also reads a Handshake. The
        // length is tested first, so no unread byte is looked at.
        if (got < sizeof bytes || bytes[0] != 1 || bytes[1] != 0)
            return 1;
        std::uint32_t const version = Deserialize<Handshake>(bytes).version;
        return version == CurrentVersion() ? match(version) : mismatch(CurrentVersion(), version);
    } catch (...) {
        return 1;
    }
}

// The first value other than 0 from a frame ends the loop and becomes the thread's result. The one
// buffer serves all frames, and frame() empties it each time.
int Receiver::main() {
    return guarded(Receiving, [this] {
        Bytes buffer;
        for (;;) {
            int value = frame(buffer);
            if (value != 0)
                return value;
        }
    });
}

// A shutdown that throws is ignored, so the report is made and the result is true in either case.
bool Receiver::terminate() {
    try {
        slave_.shutdown(Receiving);
    } catch (...) {
    }
    told(&Reports::terminated, Receiving);
    return true;
}

int Receiver::finalize(int value) {
    told(&Reports::finalized, Receiving);
    return value;
}

// Appends `count` bytes to `buffer`, first from what was read ahead and then from the socket. On
// false after a short read the buffer keeps exactly what arrived, which is what cut() reports; a
// count over the cap leaves it unchanged.
bool Receiver::more(Bytes& buffer, std::uint64_t count, bool untimed) {
    if (count == 0)
        return true;
    // Callers cap counts far below this; a count beyond it is a short read.
    if (count > MaximumPayload)
        return false;
    std::size_t const at = buffer.size();
    buffer.resize(at + count);
    // Bytes already read ahead need no wait: no time-out, no throughput
    // step. Only the rest is received under the throughput rule.
    unsigned int got = ahead_.take(&buffer[at], static_cast<unsigned int>(count));
    if (got == count)
        return true;
    // The guarded step counts its offsets from here, behind the bytes taken from `ahead_`. With 3
    // of 10 bytes read ahead, 7 are left to receive and offset 0 is the fourth new byte.
    std::size_t const from = at + got;
    try {
        guard(static_cast<unsigned int>(count - got), untimed,
              [&](unsigned int offset, unsigned int size, unsigned int limit) {
                  unsigned int n;
                  try {
                      n = ahead_.receive(&buffer[from + offset], size, limit);
                  } catch (::Orvo::Net::Reset const& e) {
                      // The peer's close ends the stream like a stall: what
                      // came is kept and reported. A true reset goes on up.
                      if (!Ended(e))
                          throw;
                      // Leaves guard() at once and is caught just below, so a close becomes a
                      // short count instead of an error.
                      throw Closed();
                  }
                  // Counted here and not taken from guard()'s result, so the total is still right
                  // when Closed cuts the step short.
                  got += n;
                  return n;
              });
    } catch (Closed const&) {
    }
    // Drops the zero bytes that the resize above put in place of data that never came.
    buffer.resize(at + got);
    return got == count;
}

// Reports a frame that broke off, first as its own family and then, if that report returns 0, as a
// bare header. The result is never 0, so main() stops: the next frame's start is no longer known.
template <typename F>
int Receiver::cut(Bytes const& bytes) {
    int value = lag(Receiving, Fragment<F>{bytes.data(), bytes.size()});
    if (value == 0 && !std::is_same<F, Family::Header>::value)
        value = lag(Receiving, Fragment<Family::Header>{bytes.data(), bytes.size()});
    return value != 0 ? value : 1;
}

// Reads a frame that is a header alone. The bytes frame() used to choose the type are already in
// the buffer and count towards the header, so `Header` must be at least that long.
template <typename Header, typename F>
int Receiver::plain(Bytes& buffer) {
    if (!more(buffer, sizeof(Header) - buffer.size()))
        return cut<F>(buffer);
    return received(Deserialize<Header>(buffer.data()));
}

// Reads a header and then the payload whose length the header gives. The length is checked before
// more() sizes the buffer by it.
template <typename Header, typename F>
int Receiver::carrying(Bytes& buffer) {
    if (!more(buffer, sizeof(Header) - buffer.size()))
        return cut<F>(buffer);
    Header const header = Deserialize<Header>(buffer.data());
    std::uint64_t const length = header.payload();
    if (length > MaximumPayload) {
        ORVO_TRACE("Refused a payload of %llu bytes.", static_cast<unsigned long long>(length));
        return 1;
    }
    buffer.clear();
    // The buffer now holds the payload alone, so a cut frame is put together again from the header
    // and the part that came. A length of 0 passes without a read and hands on an empty payload.
    if (!more(buffer, length))
        return cut<F>(Serialize(header) + buffer);
    return received(header, buffer);
}

// Reads one frame and hands it to its handler, fetching just enough bytes to choose the header
// type. An unknown type or code gives 1, since the length of such a frame cannot be told.
int Receiver::frame(Bytes& buffer) {
    buffer.clear();
    // The one read that passes `untimed`: the link may be idle between frames, while the rest of a
    // begun frame is read without that flag.
    if (!more(buffer, 1, true))
        return cut<Family::Header>(buffer);
    unsigned char const type = buffer[0];
    switch (static_cast<Type>(type)) {
    case Type::Failure: {
        if (!more(buffer, 2))
            return cut<Family::Failure>(buffer);
        // The high byte comes first: 1 and 2 make 258. Only code 0 goes on, as a Reserved frame.
        unsigned long const code = (static_cast<unsigned long>(buffer[1]) << 8) | buffer[2];
        if (code != 0) {
            ORVO_TRACE("Invalid failure code %lu received.", code);
            return 1;
        }
        return carrying<Reserved, Family::Failure>(buffer);
    }
    case Type::Control:
        if (!more(buffer, 1))
            return cut<Family::Control>(buffer);
        switch (buffer[1]) {
        case 0:
            return plain<Handshake, Family::Control>(buffer);
        case 1:
            return carrying<Available, Family::Control>(buffer);
        case 2:
            return plain<Unavailable, Family::Control>(buffer);
        case 3:
            return carrying<Attach, Family::Control>(buffer);
        case 4:
            return carrying<Detach, Family::Control>(buffer);
        case 5:
            return carrying<Appear, Family::Control>(buffer);
        case 6:
            return carrying<Disappear, Family::Control>(buffer);
        case 7:
            return plain<State, Family::Control>(buffer);
        }
        ORVO_TRACE("Invalid control code %lu received.", static_cast<unsigned long>(buffer[1]));
        return 1;
    case Type::Authentication:
        return carrying<Authenticate, Family::Authentication>(buffer);
    case Type::Exchange:
        return exchange(buffer);
    case Type::Hint:
        if (!more(buffer, 1))
            return cut<Family::Hint>(buffer);
        switch (buffer[1]) {
        case 0:
            return plain<Synchronize, Family::Hint>(buffer);
        case 1:
            return plain<Lock, Family::Hint>(buffer);
        }
        ORVO_TRACE("Invalid hint code %lu received.", static_cast<unsigned long>(buffer[1]));
        return 1;
    }
    ORVO_TRACE("Invalid message type %lu received.", static_cast<unsigned long>(type));
    return 1;
}

namespace {

// The end of the record that begins `at` bytes into `bytes` (header,
// message, follow-ups), when all of it lies within `available` bytes;
// otherwise 0.
std::uint64_t RecordEnd(unsigned char const* bytes, std::uint64_t at, std::uint64_t available) {
    // Reads a big-endian 32-bit number and widens it, so that the sums below cannot wrap at 32
    // bits.
    auto const word = [bytes](std::uint64_t offset) {
        return static_cast<std::uint64_t>(
            Deserialize<BigEndian<std::uint32_t>>(bytes + static_cast<std::size_t>(offset)));
    };
    if (available - at < sizeof(Record))
        return 0;
    std::uint64_t const followers = word(at + 21);
    // With a 10-byte message and two follow-ups of 4 and 0 bytes, the end lies 10 + (4 + 4) + (4 +
    // 0) = 22 bytes past the record's header.
    at += sizeof(Record) + word(at + 9);
    for (std::uint64_t f = 0; f < followers; ++f) {
        // `at` may have passed the end through the length just added. Testing that first keeps the
        // unsigned subtraction from wrapping and stops the walk before it reads outside the
        // buffer.
        if (at > available || available - at < sizeof(std::uint32_t))
            return 0;
        at += sizeof(std::uint32_t) + word(at);
    }
    return at <= available ? at : 0;
}

} // namespace

// Handles an exchange that has been read ahead completely. On false nothing was consumed and
// `value` is untouched, so exchange() can begin again from the same bytes.
bool Receiver::buffered(int& value) {
    // Walks the records' lengths in what was read ahead; anything short of
    // a whole frame within the caps goes the step-by-step way, which also
    // refuses what breaks them.
    std::uint64_t const available = ahead_.buffered();
    // The type byte was already taken by frame(), so the header lacks its first byte here; `head`
    // puts it back before decoding.
    std::size_t const rest = sizeof(Exchange) - 1;
    if (available < rest)
        return false;
    unsigned char const* const bytes = ahead_.peek();
    unsigned char head[sizeof(Exchange)];
    head[0] = static_cast<unsigned char>(Type::Exchange);
    std::memcpy(head + 1, bytes, rest);
    Exchange const header = Deserialize<Exchange>(head);
    std::uint32_t const count = header.count;
    if (count > MaximumRecords)
        return false;
    std::uint64_t at = rest;
    for (std::uint32_t i = 0; i < count; ++i) {
        at = RecordEnd(bytes, at, available);
        // Record headers and follow-up lengths count towards the cap too, as they do in
        // exchange().
        if (at == 0 || at - rest > MaximumPayload)
            return false;
    }
    std::vector<Bytes> records;
    records.reserve(count);
    at = rest;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t const end = RecordEnd(bytes, at, available);
        records.emplace_back(bytes + at, bytes + end);
        at = end;
    }
    // Skipped only after every record was copied, since `bytes` points into what was read ahead.
    ahead_.skip(static_cast<std::size_t>(at));
    value = deliver(header, records);
    return true;
}

// Expects only the type byte in `buffer`. A frame over a cap gives 1 without a report, while one
// that breaks off is reported through lag() with the records that came whole.
int Receiver::exchange(Bytes& buffer) {
    int handled;
    if (buffered(handled))
        return handled;
    if (!more(buffer, sizeof(Exchange) - buffer.size()))
        return cut<Family::Header>(buffer);
    Exchange const header = Deserialize<Exchange>(buffer.data());
    std::uint32_t const count = header.count;
    if (count > MaximumRecords) {
        ORVO_TRACE("Refused an exchange of %lu records.", static_cast<unsigned long>(count));
        return 1;
    }
    std::vector<Bytes> records;
    records.reserve(count);
    std::uint64_t total = 0;
    // Adds `n` bytes to the frame's total; false beyond the cap.
    auto within = [&total](std::uint64_t n) {
        total += n;
        return total <= MaximumPayload;
    };
    bool whole = true;
    Bytes start; // a record's header, read before its length is known
    for (std::uint32_t i = 0; whole && i < count; ++i) {
        // Each part is added to the total before it is read, so a length the peer claims is
        // refused before it sizes a buffer.
        if (!within(sizeof(Record)))
            return 1;
        start.clear();
        if (!more(start, sizeof(Record))) {
            whole = false;
            break;
        }
        Record const head = Deserialize<Record>(start.data());
        if (!within(head.length))
            return 1;
        Bytes record;
        record.reserve(sizeof(Record) + head.length);
        record = start;
        whole = more(record, head.length);
        for (std::uint32_t f = 0, followers = head.followers; whole && f < followers; ++f) {
            if (!within(sizeof(std::uint32_t)))
                return 1;
            // Kept as an index, because more() may move the record's storage when it grows.
            std::size_t const at = record.size();
            whole = more(record, sizeof(std::uint32_t));
            if (!whole)
                break;
            std::uint32_t const length = Deserialize<BigEndian<std::uint32_t>>(&record[at]);
            if (!within(length))
                return 1;
            whole = more(record, length);
        }
        if (whole)
            records.push_back(std::move(record));
    }
    if (whole)
        return deliver(header, records);
    // `records` leaves out the record that broke off, so it can hold fewer than the header's
    // count. If this report returns 0, the header alone is reported next.
    int value = lag(Receiving, header, records);
    if (value == 0) {
        Bytes const bytes = Serialize(header);
        value = lag(Receiving, Fragment<Family::Header>{bytes.data(), bytes.size()});
    }
    return value != 0 ? value : 1;
}

} // namespace Gannet
} // namespace Orvo
