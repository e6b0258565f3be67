// What a link thread reports to the connection besides whole frames: a
// frame that stopped short, named by its family, the kinds of network
// failure, and the thread's end. Each report returns 0 to let the thread go
// on; any other value ends the thread with that value as its result. The
// receiving and the transmitting thread each have these reports; a class
// that derives from both answers each once, for both sides.
#pragma once

#include "liborvo/gannet/frame.h"
#include "liborvo/net/exception.h"
#include "liborvo/net/slave/slave.h"
#include "liborvo/system/error.h"
#include "liborvo/system/export.h"
#include "liborvo/system/trace.h"

#include <cstddef>
#include <exception>
#include <vector>

namespace Orvo {
namespace Gannet {

// The frame families by which a short read or write is reported. `Header`
// stands for the connection itself: a frame header that did not move whole
// (an exchange header, a missing type byte, or a write that moved nothing).
namespace Family {
struct Failure;
struct Control;
struct Authentication;
struct Header;
struct Hint;
} // namespace Family

// The bytes of a frame of one family that did move, `count` of them.
template <typename F>
struct Fragment {
    unsigned char const* bytes;
    std::size_t count;
};

class ORVO_EXPORT Reports {
public:
    using Side = ::Orvo::Net::Transmission;

    virtual ~Reports();

    // A frame stopped short; the bytes that did move, by family. After any
    // of them the stream cannot be trusted, so the thread ends: a family
    // form that returns 0 is followed by the Header form, and the thread
    // ends with the first nonzero value, or 1.
    virtual int lag(Side side, Fragment<Family::Hint> const& bytes) = 0;
    // An exchange stopped inside its records; the records that did arrive.
    // Only the receiving side reports this form.
    virtual int lag(Side side, Exchange const& header, std::vector<Bytes> const& records) = 0;
    virtual int lag(Side side, Fragment<Family::Authentication> const& bytes) = 0;
    virtual int lag(Side side, Fragment<Family::Control> const& bytes) = 0;
    virtual int lag(Side side, Fragment<Family::Header> const& bytes) = 0;
    virtual int lag(Side side, Fragment<Family::Failure> const& bytes) = 0;

    // The network layer failed; the thread ends after the report.
    virtual int busy(Side side) = 0;
    virtual int reset(Side side) = 0;
    virtual int shutdown(Side side) = 0;
    virtual int unhandled(Side side, ::Orvo::Net::Exception const& exception) = 0;

    // The thread was asked to stop; its loop has ended. Results unused.
    virtual int terminated(Side side) = 0;
    virtual int finalized(Side side) = 0;

protected:
    // Runs a thread's loop: a network failure (or a cancelled wait) ends it
    // through its report, anything else with 1; nothing leaves the thread.
    template <typename Loop>
    int guarded(Side side, Loop loop) noexcept;
    // The reports whose results are not used, kept from throwing.
    void told(int (Reports::*report)(Side), Side side) noexcept;
};

template <typename Loop>
int Reports::guarded(Side side, Loop loop) noexcept {
    try {
        try {
            return loop();
        } catch (::Orvo::System::Canceled const&) {
            return shutdown(side);
        } catch (::Orvo::Net::Busy const&) {
            return busy(side);
        } catch (::Orvo::Net::Reset const&) {
            return reset(side);
        } catch (::Orvo::Net::Shutdown const&) {
            return shutdown(side);
        } catch (::Orvo::Net::Exception const& e) {
            return unhandled(side, e);
        }
    } catch (::Orvo::Exception::Abstract const& e) {
        ORVO_TRACE("Link thread %d ended by %s.", static_cast<int>(side), e.name());
    } catch (std::exception const& e) {
        ORVO_TRACE("Link thread %d ended by %s.", static_cast<int>(side), e.what());
    } catch (...) {
    }
    return 1;
}

} // namespace Gannet
} // namespace Orvo
