// The bytes of an export file gathered into pieces of 64 KiB, each handed
// to the file's writer as it fills: a day-long exercise is tens of
// megabytes of text, which never stand whole in memory. After a failed
// write nothing more is written, and finish() says so.
#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

class ExportPieces {
public:
    using Sink = std::function<bool(const char* bytes, qint64 size)>;

    // slack: the longest text a caller puts through room() and done().
    ExportPieces(Sink sink, int slack)
        : m_sink(std::move(sink)), m_buffer(new char[pieceSize + slack]),
          m_end(m_buffer.get() + pieceSize + slack), m_at(m_buffer.get()) {}

    void append(const QByteArray& bytes) { append(bytes.constData(), bytes.size()); }
    // Any length: a longer text fills as many pieces as it needs.
    void append(const char* bytes, qint64 size) {
        for (;;) {
            const qint64 take = std::min<qint64>(size, m_end - m_at);
            std::memcpy(m_at, bytes, std::size_t(take));
            m_at += take;
            bytes += take;
            size -= take;
            if (m_at - m_buffer.get() >= pieceSize)
                spill();
            if (size == 0)
                return;
        }
    }
    // Where the next text goes, with room for `slack` bytes: the caller
    // writes there and hands the end of what it wrote to done(). Spares a
    // copy of every line.
    char* room() { return m_at; }
    void done(char* end) {
        m_at = end;
        if (m_at - m_buffer.get() >= pieceSize)
            spill();
    }
    // Writes what is left; false when any write failed.
    bool finish() {
        if (m_at != m_buffer.get())
            spill();
        return m_good;
    }

private:
    static constexpr int pieceSize = 64 * 1024;

    void spill() {
        if (m_good)
            m_good = m_sink(m_buffer.get(), m_at - m_buffer.get());
        m_at = m_buffer.get();
    }

    Sink m_sink;
    std::unique_ptr<char[]> m_buffer;
    char* m_end;
    char* m_at;
    bool m_good = true;
};
