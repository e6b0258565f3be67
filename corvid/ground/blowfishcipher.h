// The 64-bit block cipher behind the saved-password encoding: 16 rounds
// over an 18-word P-array and four 256-word S-boxes, each 8-byte block read
// as two little-endian 32-bit halves, blocks handled one by one without
// chaining. Build one per job: the destructor puts the initial tables back,
// so no key-derived table stays in memory.
#pragma once

#include <QByteArray>

#include <cstdint>

class BlowfishCipher {
public:
    BlowfishCipher();
    ~BlowfishCipher();
    BlowfishCipher(const BlowfishCipher&) = delete;
    BlowfishCipher& operator=(const BlowfishCipher&) = delete;

    // Resets the tables, then schedules the key: at most its first 56 bytes,
    // and of those only the bytes before the first zero byte. An empty key
    // leaves the initial tables.
    void setKey(const QByteArray& key);

    // In place, block by block. A length that is not a multiple of 8 writes
    // a warning and returns false with the bytes untouched.
    bool encryptBuffer(QByteArray& bytes) const;
    bool decryptBuffer(QByteArray& bytes) const;

    void encryptBlock(std::uint32_t& left, std::uint32_t& right) const;
    void decryptBlock(std::uint32_t& left, std::uint32_t& right) const;

private:
    std::uint32_t round(std::uint32_t half) const;
    void resetTables();
    template <typename Block>
    bool eachBlock(QByteArray& bytes, Block block) const;

    std::uint32_t m_p[18];
    std::uint32_t m_s[4][256];
};
