// The Curlew family's production record and the unit identifier made from
// it, and what a family monitor keeps of the two: the identifier text,
// read once, and the production data its Production::Monitor answers with.
//
// The identifier is the Ascii85 text of nine bytes: 0x01, the model code
// (16 bits, low byte first), record bytes 7 to 10 and 16 to 17. The model
// codes: Pipit 1, Siskin 2, Linnet 3, Dunlin 4.
#pragma once

#include "liborvo/curlew/commands.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/production/monitor.h"
#include "liborvo/system/optional.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Orvo {
namespace Curlew {
namespace Production {

namespace Model {
constexpr std::uint16_t Pipit = 1;
constexpr std::uint16_t Siskin = 2;
constexpr std::uint16_t Linnet = 3;
constexpr std::uint16_t Dunlin = 4;
} // namespace Model

namespace Read {
using Command = ::Orvo::Finch::Production::Read::Command;

// 75 or 82 bytes; any other length between them is refused with
// Petrel::Corrupted carrying the code, and the reply keeps what it held.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Short = 75;
    static constexpr std::uint32_t Long = 82;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;
    std::u16string identifier(unsigned int model) const;
};
} // namespace Read

// A family monitor's production record: each operation reads the record in
// one transaction of `monitor` the first time, and again after a failure
// (which leaves as Exchange maps it, curlew/exchange.h, and keeps nothing).
class ORVO_EXPORT Keeper {
public:
    explicit Keeper(std::uint16_t model);
    Keeper(Keeper const&) = delete;
    Keeper& operator=(Keeper const&) = delete;
    ~Keeper();

    Optional<std::u16string> const& identifier(::Orvo::Gannet::Monitor const& monitor);
    ::Orvo::Production::Data const& data(::Orvo::Gannet::Monitor const& monitor);

private:
    std::uint16_t model_;
    Optional<std::u16string> identifier_;
    std::unique_ptr<::Orvo::Production::Data> data_;
};

} // namespace Production
} // namespace Curlew
} // namespace Orvo
