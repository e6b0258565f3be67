// Device message replies as the receiving thread hands them to a waiting
// exchange: reply records (record header, message) taken over by replies of
// bounded length, and the identification record of a mount.
//
// Input: one byte with the number of command/reply pairs (1 to 8), for each
// pair its code (2 bytes) and its reply's shortest and longest payload (one
// byte each, times 4), then the reply records, each after a two-byte length.
#include "liborvo/gannet/transaction.h"
#include "liborvo/petrel/message.h"
#include "liborvo/system/exception.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Petrel = Orvo::Petrel;
namespace Gannet = Orvo::Gannet;

namespace {

struct Input {
    std::uint8_t const* data;
    std::size_t size;
    std::size_t at = 0;

    bool has(std::size_t n) const { return size - at >= n; }
    std::uint8_t byte() { return has(1) ? data[at++] : 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    Input in{data, size};
    std::size_t const pairs = in.byte() % 8 + 1;
    std::vector<std::unique_ptr<Petrel::Debug::Command>> commands;
    std::vector<std::unique_ptr<Petrel::Debug::Reply>> replies;
    std::vector<Gannet::Transaction::Item> items;
    for (std::size_t i = 0; i < pairs; ++i) {
        std::uint16_t const code = static_cast<std::uint16_t>(in.byte() | in.byte() << 8);
        std::uint32_t const least = in.byte() * 4u;
        std::uint32_t const most = in.byte() * 4u;
        commands.push_back(std::make_unique<Petrel::Debug::Command>(code, Gannet::Bytes()));
        replies.push_back(std::make_unique<Petrel::Debug::Reply>(*commands.back(), least, most));
        items.emplace_back(*commands.back(), *replies.back());
    }
    std::vector<Gannet::Bytes> records;
    while (in.has(2)) {
        std::size_t length = in.byte() << 8;
        length |= in.byte();
        if (length > size - in.at)
            length = size - in.at;
        records.emplace_back(data + in.at, length);
        in.at += length;
    }

    Gannet::Transaction transaction(nullptr, items);
    transaction.prepare(1);
    transaction.complete(records);
    try {
        transaction.wait(0);
        for (std::size_t i = 0; i < pairs; ++i) {
            // A reply taken over holds its payload, within its bounds.
            auto const& reply = *replies[i];
            if (reply.failed())
                continue;
            if (reply.payload().size() + 2 < reply.minimum() ||
                reply.payload().size() + 2 > reply.maximum() ||
                reply.payload().size() != reply.length())
                std::abort();
        }
    } catch (Orvo::Exception::Abstract const&) {
    }
    for (auto const& record : records)
        (void)Petrel::Identification(record).release();
    return 0;
}
