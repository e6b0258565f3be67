// The two faces that a command and its reply show to a transaction: what a
// request record needs of the command, and how a reply record's flags and
// message reach the reply.
#pragma once

#include "liborvo/gannet/frame.h"
#include "liborvo/system/export.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Gannet {

class ORVO_EXPORT Request {
public:
    virtual ~Request();
    // Bit 0 of the record's flag byte; by default set when follow-ups travel.
    virtual bool flagged() const;
    // The record's words at offsets 1 and 5.
    virtual std::uint32_t primary() const;
    virtual std::uint32_t secondary() const;
    // Requests that travel in the same record after this one.
    virtual std::vector<Request*> const& followers() const;
    // Appends the request message to `bytes`.
    virtual void serialize(Bytes& bytes) const = 0;
};

class ORVO_EXPORT Response {
public:
    virtual ~Response();
    // The shortest and longest reply message taken.
    virtual std::uint32_t minimum() const;
    virtual std::uint32_t maximum() const;
    // Takes over a received reply message.
    virtual void parse(Bytes const& message) = 0;

    // Set from the reply record by the transaction.
    void primary(bool value) noexcept { primary_ = value; }
    void flagged(bool value) noexcept { flagged_ = value; }
    void failed(bool value) noexcept { failed_ = value; }
    bool primary() const noexcept { return primary_; }
    bool flagged() const noexcept { return flagged_; }
    // The service reports the request as failed; the reply holds no data.
    bool failed() const noexcept { return failed_; }

private:
    bool primary_ = false;
    bool flagged_ = false;
    bool failed_ = false;
};

} // namespace Gannet
} // namespace Orvo
