// The Heron EEPROM through the emulated unit: how requests are cut into
// chunks both ways, the 64 KiB range, and a failed read that leaves the
// caller's buffer alone.
#include "liborvo/heron/tests/mounted.h"
#include "liborvo/memory/memory.h"
#include "liborvo/system/exception_templates.h"

#include <gtest/gtest.h>

#include <utility>


namespace {

// (address, length) of each EEPROM command the unit was sent.
std::vector<std::pair<unsigned, unsigned>> Chunks(HeronDevice const& unit, std::uint16_t code) {
    // Filters by code, so reads (70) and writes (71) in one log can be told apart, and keeps the
    // order of sending.
    std::vector<std::pair<unsigned, unsigned>> chunks;
    // Payload byte 0 is the length and bytes 1 to 4 are the address, low byte first. The pair puts
    // the address in front, so the order is turned round here.
    for (orvodsim::Logged const& logged : unit.log())
        if (logged.code == code)
            chunks.emplace_back(logged.payload[1] | logged.payload[2] << 8 |
                                    logged.payload[3] << 16 | logged.payload[4] << 24,
                                logged.payload[0]);
    return chunks;
}

// The step 7 shares no factor with 256, so the bytes repeat only after 256 places. A chunk put 110
// bytes off would show, as 110 * 7 leaves 2 modulo 256.
orvodsim::Bytes Pattern(std::size_t length, unsigned seed) {
    orvodsim::Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

using Chunking = std::vector<std::pair<unsigned, unsigned>>;

// Each test file its own suite over the shared mounting.
class EepromAccess : public Mounted {};

} // namespace

TEST_F(EepromAccess, EepromReadsInChunksOf110AndFillsTheBufferInAddressOrder) {
    O::Memory::Eeprom& eeprom = attach();
    unit->setEeprom(0, Pattern(0x400, 3));
    struct Case {
        unsigned address;
        std::size_t length;
        Chunking chunks;
    };
    // The cases sit on the borders: 110 bytes still fit one chunk, 111 spill a single byte, 0x100
    // + 110 gives the second address 0x16E, and 0xFFFF is the last byte there is.
    for (Case const& c :
         {Case{0, 110, {{0, 110}}}, Case{0, 111, {{0, 110}, {110, 1}}},
          Case{0x100, 220, {{0x100, 110}, {0x16E, 110}}}, Case{0xFFFF, 1, {{0xFFFF, 1}}}}) {
        unit->clearLog();
        // The buffer's size is the length of the read.
        std::vector<unsigned char> buffer(c.length, 0xEE);
        eeprom.read(c.address, buffer);
        EXPECT_EQ(Chunks(*unit, 70), c.chunks) << c.address << "+" << c.length;
        EXPECT_EQ(orvodsim::Bytes(buffer.begin(), buffer.end()), unit->eeprom(c.address, c.length));
    }
}

TEST_F(EepromAccess, EepromWritesInChunksOf63) {
    O::Memory::Eeprom& eeprom = attach();
    struct Case {
        unsigned address;
        std::size_t length;
        Chunking chunks;
    };
    // 0x200 + 63 = 0x23F starts the second chunk. 0xFFC1 + 63 = 0x10000, so the last case ends
    // exactly at the top of the range and must still be accepted.
    for (Case const& c :
         {Case{0x200, 64, {{0x200, 63}, {0x23F, 1}}}, Case{0x300, 126, {{0x300, 63}, {0x33F, 63}}},
          Case{0xFFC1, 63, {{0xFFC1, 63}}}}) {
        unit->clearLog();
        orvodsim::Bytes const data = Pattern(c.length, c.address);
        eeprom.write(c.address, std::vector<unsigned char>(data.begin(), data.end()));
        EXPECT_EQ(Chunks(*unit, 71), c.chunks) << c.address << "+" << c.length;
        // Compared with the unit's own memory and not through eeprom.read, so a fault in reading
        // cannot hide one in writing.
        EXPECT_EQ(unit->eeprom(c.address, c.length), data);
    }
}

TEST_F(EepromAccess, EepromRefusesWhatLiesOutside64KiBBeforeSendingAnything) {
    O::Memory::Eeprom& eeprom = attach();
    struct Case {
        unsigned address;
        std::size_t length;
        unsigned position;
    };
    // Position 0 blames the address and 1 the length. An address past 0xFFFF is blamed whatever
    // the length; with a good address, zero length or an end past 0x10000 is refused: 0xFF00 +
    // 0x101 = 0x10001, one too many.
    for (Case const& c : {Case{0x10000, 1, 0}, Case{0x7FFFF, 1, 0}, Case{0, 0, 1},
                          Case{0xFFFF, 2, 1}, Case{0xFF00, 0x101, 1}, Case{0, 0x10001, 1}}) {
        std::vector<unsigned char> buffer(c.length);
        for (int write = 0; write < 2; ++write) {
            try {
                if (write)
                    eeprom.write(c.address, buffer);
                else
                    eeprom.read(c.address, buffer);
                // Reached only when the call did not throw.
                ADD_FAILURE() << "accepted " << c.address << "+" << c.length;
            } catch (O::Exception::Argument<void> const& refused) {
                EXPECT_EQ(refused.position(), c.position) << c.address << "+" << c.length;
                EXPECT_NE(
                    dynamic_cast<O::Exception::OutOfRange<unsigned int> const*>(refused.cause()),
                    nullptr);
            }
        }
    }
    // The log is never cleared in this test, so it covers both directions of the six cases.
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(EepromAccess, AFailedEepromReadLeavesTheBufferAsItWas) {
    O::Memory::Eeprom& eeprom = attach();
    unit->setEeprom(0, Pattern(300, 1));
    unit->garble(70); // the first chunk's answer is one byte too long
    // 300 bytes need three chunks, 110, 110 and 80.
    std::vector<unsigned char> buffer(300, 0xAB);
    EXPECT_THROW(eeprom.read(0, buffer), O::Connection::Exception);
    EXPECT_EQ(buffer, std::vector<unsigned char>(300, 0xAB));
}
