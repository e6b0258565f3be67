// The bytes of an export file gathered into pieces of 64 KiB, each handed
// to the file's writer as it fills: a day-long exercise is tens of
// megabytes of text, which never stand whole in memory. After a failed
// write nothing more is written, and finish() says so.
#pragma once

#include <QByteArray>

#include <functional>
#include <utility>

class ExportPieces {
public:
    using Sink = std::function<bool(const char* bytes, qint64 size)>;

    // slack: the longest single addition, so that the buffer never grows.
    ExportPieces(Sink sink, int slack) : m_sink(std::move(sink)) { m_buffer.reserve(pieceSize + slack); }

    void append(const QByteArray& bytes) {
        m_buffer += bytes;
        spill(false);
    }
    void append(const char* bytes, int size) {
        m_buffer.append(bytes, size);
        spill(false);
    }
    // Writes what is left; false when any write failed.
    bool finish() {
        spill(true);
        return m_good;
    }

private:
    static constexpr int pieceSize = 64 * 1024;

    void spill(bool all) {
        if (m_buffer.size() < pieceSize && !(all && !m_buffer.isEmpty()))
            return;
        if (m_good)
            m_good = m_sink(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
    }

    Sink m_sink;
    QByteArray m_buffer;
    bool m_good = true;
};
