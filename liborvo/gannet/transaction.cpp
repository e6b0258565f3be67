// Request records out, reply records in, and the caller's wait between them.
#include "liborvo/gannet/transaction.h"

#include "liborvo/gannet/handover.h"

#include "liborvo/system/error.h"
#include "liborvo/system/uptime.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Orvo {
namespace Gannet {

namespace {

// The status of an exchange whose answer holds fewer records than items.
constexpr std::uint32_t Lagging = 7;

std::uint32_t Length(std::size_t size) {
    return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(size);
}

} // namespace

Transaction::Item::Item(Request& request, Response& response) noexcept
    : owned_(false), request_(&request), response_(&response) {}

Transaction::Item::Item(std::unique_ptr<Request> request, std::unique_ptr<Response> response)
    : owned_(true), request_(request.get()), response_(response.get()) {
    struct Pair {
        std::unique_ptr<Request> request;
        std::unique_ptr<Response> response;
    };
    keep_ = std::make_shared<Pair>(Pair{std::move(request), std::move(response)});
}

void Transaction::Item::serialize(Bytes& record) const {
    record.clear();
    append(record);
}

void Transaction::Item::append(Bytes& bytes) const {
    // The message is serialized in place behind room for the header, which
    // is written once its length is known.
    std::size_t const at = bytes.size();
    bytes.resize(at + sizeof(Record));
    request_->serialize(bytes);
    std::vector<Request*> const& followers = request_->followers();
    Record header;
    header.flags = request_->flagged() ? 1 : 0;
    header.primary = request_->primary();
    header.secondary = request_->secondary();
    header.length = Length(bytes.size() - at - sizeof(Record));
    header.minimum = response_->minimum();
    header.maximum = response_->maximum();
    header.followers = Length(followers.size());
    std::memcpy(&bytes[at], &header, sizeof header);
    for (Request const* follower : followers) {
        std::size_t const word = bytes.size();
        bytes.resize(word + sizeof(std::uint32_t));
        follower->serialize(bytes);
        BigEndian<std::uint32_t> const length(
            Length(bytes.size() - word - sizeof(std::uint32_t)));
        std::memcpy(&bytes[word], &length, sizeof length);
    }
}

std::size_t Transaction::Item::flags(Bytes const& record) const {
    // The receiving thread hands over whole records only; a short one still
    // gives no more than the bytes it has, which the reply's checks refuse.
    Record header;
    if (record.size() >= sizeof(Record))
        header = Deserialize<Record>(record.data());
    else
        header.primary = 0xFFFFFFFFu;
    response_->primary(header.primary != 0xFFFFFFFFu);
    response_->flagged(header.flags & 0x01);
    response_->failed(header.secondary != 0);
    std::size_t const at = sizeof(Record);
    return record.size() > at ? std::min<std::size_t>(header.length, record.size() - at) : 0;
}

void Transaction::Item::parse(Bytes const& record) const {
    std::size_t const length = flags(record);
    response_->parse(length ? record.substr(sizeof(Record), length) : Bytes());
}

void Transaction::Item::take(Bytes& record) const {
    // The record is the caller's to spend: the message is cut out of it in
    // place instead of copied.
    std::size_t const length = flags(record);
    record.erase(0, std::min(record.size(), sizeof(Record)));
    record.resize(length);
    response_->parse(record);
}

Transaction::Transaction(Monitor* monitor, Request& request, Response& response)
    : Transaction(monitor, std::vector<Item>{Item(request, response)}) {}

Transaction::Transaction(Monitor* monitor, std::vector<Item> const& items)
    : monitor_(monitor), status_(0), begun_(0), took_(0), items_(items), id_(0) {}

Transaction::~Transaction() {}

void Transaction::start(std::uint64_t id) {
    id_ = id;
    status_ = 0;
    // The request records go out with the frame; only the answer's are
    // kept.
    records_.clear();
    took_ = 0;
}

std::vector<Bytes> Transaction::prepare(std::uint64_t id) {
    done_.reset();
    auto hold = mutex_.lock();
    start(id);
    std::vector<Bytes> records(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i].serialize(records[i]);
    begun_ = ::Orvo::System::Uptime();
    return records;
}

void Transaction::prepare(std::uint64_t id, Bytes& frame) {
    done_.reset();
    auto hold = mutex_.lock();
    start(id);
    for (Item const& item : items_)
        item.append(frame);
    begun_ = ::Orvo::System::Uptime();
}

void Transaction::stop() {
    took_ = begun_ > 0 ? static_cast<std::uint32_t>(::Orvo::System::Uptime() - begun_) : 0;
}

std::uint32_t Transaction::complete(std::vector<Bytes> const& records) {
    return complete(std::vector<Bytes>(records));
}

std::uint32_t Transaction::complete(std::vector<Bytes>&& records) {
    std::uint32_t took;
    {
        auto hold = mutex_.lock();
        stop();
        records_ = std::move(records);
        took = took_;
    }
    // The last touch: the waiter returns only through the event.
    done_.signal();
    return took;
}

::Orvo::System::Event Transaction::answer(std::vector<Bytes>&& records) {
    auto hold = mutex_.lock();
    stop();
    records_ = std::move(records);
    return done_;
}

// Under the lock, for a waiter that sees the status without the event (see
// Await).

void Transaction::cancel(std::uint32_t status) {
    auto hold = mutex_.lock();
    stop();
    status_ = status;
    done_.cancel();
}

void Transaction::wait() {
    Await(mutex_, status_, done_, ::Orvo::System::Event::Infinite());
    take();
}

bool Transaction::wait(std::uint32_t milliseconds) {
    if (!Await(mutex_, status_, done_, milliseconds))
        return false;
    take();
    return true;
}

void Transaction::take() {
    // Once done is signalled only this thread touches the items and records,
    // so the replies are parsed without the lock.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i >= records_.size()) {
            status_ = Lagging;
            throw ::Orvo::System::Canceled();
        }
        items_[i].take(records_[i]);
    }
}

std::uint32_t Transaction::elapsed() const {
    auto hold = mutex_.lock();
    if (begun_ <= 0)
        return 0;
    if (took_ != 0)
        return took_;
    return static_cast<std::uint32_t>(::Orvo::System::Uptime() - begun_);
}

} // namespace Gannet
} // namespace Orvo
