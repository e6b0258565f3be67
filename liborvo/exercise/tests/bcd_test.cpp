// Packed decimal bytes, including the unchecked nibbles above 9.
#include "liborvo/exercise/bcd.h"

#include <gtest/gtest.h>

// Packs and unpacks each pair; a nibble counts at face value even above 9, so 100 packs as tens 10
// and units 0, giving 0xA0.
TEST(Bcd, BothDirections) {
    struct Case {
        unsigned char value, byte;
    } const cases[] = {{0, 0x00}, {9, 0x09}, {10, 0x10}, {59, 0x59}, {99, 0x99}, {100, 0xA0}};
    for (auto const& c : cases) {
        EXPECT_EQ(Orvo::ToBcd(c.value), c.byte) << int(c.value);
        EXPECT_EQ(Orvo::FromBcd(c.byte), c.value) << int(c.byte);
    }
    // High nibble times ten plus low nibble: 1 * 10 + 15 gives 25.
    EXPECT_EQ(Orvo::FromBcd(0x1F), 25);
    EXPECT_EQ(Orvo::FromBcd(0xFF), 165);
}
