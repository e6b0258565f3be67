// One exchange with one mounted monitor: the command/reply pairs that travel
// together in one Exchange frame, the request records built from them, the
// hand-over of the reply records from the receiving thread to the caller,
// and the outcome (a status when the link gives the exchange up, and the
// time it took).
#pragma once

#include "liborvo/gannet/frame.h"
#include "liborvo/gannet/request.h"
#include "liborvo/system/event/event.h"
#include "liborvo/system/export.h"
#include "liborvo/system/mutex/synced.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Orvo {
namespace Gannet {

class Monitor;

class ORVO_EXPORT Transaction {
public:
    // One command and the reply that takes its answer.
    class Item {
    public:
        // Borrows both: the caller keeps them alive for the transaction.
        Item(Request& request, Response& response) noexcept;
        // Owns both; copies share them and the last copy deletes them.
        Item(std::unique_ptr<Request> request, std::unique_ptr<Response> response);

        bool owned() const noexcept { return owned_; }
        Request* request() const noexcept { return request_; }
        Response* response() const noexcept { return response_; }

        // Builds the request record: header, message, follow-up messages.
        void serialize(Bytes& record) const;
        // The same, appended to `bytes` (the frame being built).
        void append(Bytes& bytes) const;
        // Takes a reply record over: its flags, then its message.
        void parse(Bytes const& record) const;
        // The same, spending the record.
        void take(Bytes& record) const;

    private:
        // Sets the reply's flags from the record; gives its message length.
        std::size_t flags(Bytes const& record) const;

        bool owned_;
        std::shared_ptr<void> keep_; // both owned objects, deleted together
        Request* request_;
        Response* response_;
    };

    Transaction(Monitor* monitor, Request& request, Response& response);
    Transaction(Monitor* monitor, std::vector<Item> const& items);
    Transaction(Transaction const&) = delete;
    Transaction& operator=(Transaction const&) = delete;
    virtual ~Transaction();

    // Called by the connection under the lock of its pending transactions:
    // the id the service echoes, and the request records to send.
    std::vector<Bytes> prepare(std::uint64_t id);
    // The same, with the records appended to `frame`, the Exchange frame
    // whose header is already in it.
    void prepare(std::uint64_t id, Bytes& frame);
    // Called with the reply records of the answer; gives the time taken.
    std::uint32_t complete(std::vector<Bytes> const& records);
    // The same, taking the records over.
    std::uint32_t complete(std::vector<Bytes>&& records);
    // Takes the records over as complete() does, but leaves the waiter's
    // wake-up to the caller: gives a copy of the event that wakes it, to be
    // signalled once the caller holds no lock the woken waiter reaches for.
    // The copy keeps the event alive, so it may be signalled after a waiter
    // that gave up has destroyed the transaction.
    ::Orvo::System::Event answer(std::vector<Bytes>&& records);
    // The number of items, and so of request records.
    std::size_t size() const noexcept { return items_.size(); }
    // Gives the transaction up with `status`; a waiter sees Canceled.
    void cancel(std::uint32_t status);

    // Waits for the answer and takes every reply over. Throws
    // Orvo::System::Canceled when the transaction is or gets given up
    // (status() says why), and the message-layer checks of a reply.
    void wait();
    // The same; false when the answer has not come within `milliseconds`.
    bool wait(std::uint32_t milliseconds);

    std::uint32_t status() const noexcept { return status_.load(); }
    // Milliseconds from prepare to the answer, so far while pending, 0
    // before prepare.
    std::uint32_t elapsed() const;
    Monitor* monitor() const noexcept { return monitor_; }
    std::uint64_t id() const noexcept { return id_; }

private:
    void start(std::uint64_t id); // resets the outcome for a new exchange
    void stop();                  // sets took_ from begun_; mutex_ held
    void take(); // parses the records into the items

    Monitor* monitor_;
    ::Orvo::System::Synced<> mutex_;
    std::atomic<std::uint32_t> status_;
    ::Orvo::System::Event done_;
    long long begun_;
    std::uint32_t took_;
    std::vector<Bytes> records_;
    std::vector<Item> items_;
    std::uint64_t id_;
};

} // namespace Gannet
} // namespace Orvo
