// Reads one HTTP/1.x reply from the bytes of a connection as they arrive:
// the status line and header fields, then a body framed by
// "Transfer-Encoding: chunked", by "Content-Length" or by the end of the
// connection. Interim (1xx) replies are skipped. Everything it reads comes
// from outside, so every length is checked and a body beyond the cap stops
// the reading instead of growing.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

class HttpReplyReader {
public:
    enum class State { Head, Body, Done, Broken, Oversized };

    // A head longer than this is broken.
    static constexpr int maxHeadBytes = 256 * 1024;

    explicit HttpReplyReader(qint64 maxBodyBytes) : m_maxBody(maxBodyBytes) {}

    // Takes the next bytes of the connection; bytes after the end of the
    // reply are ignored.
    void feed(const char* data, qint64 size);
    void feed(const QByteArray& bytes) { feed(bytes.constData(), bytes.size()); }
    // The connection has ended: a body that runs to the end is complete,
    // anything else unfinished is cut short (the state stays as it was).
    void close();

    State state() const { return m_state; }
    bool done() const { return m_state == State::Done; }
    // True once the final status line and header fields are read.
    bool headRead() const { return m_headDone; }
    int status() const { return m_status; }
    const QByteArray& reason() const { return m_reason; }
    // The value of the first field of that name (case-insensitive).
    QByteArray header(const QByteArray& name) const;
    // The declared length, or -1 when the reply declares none.
    qint64 declaredLength() const { return m_declared; }
    const QByteArray& body() const { return m_body; }
    QByteArray takeBody();
    // True for a complete reply after which the connection may carry the
    // next request: framed by its length or by chunks, nothing sent after
    // it, and no "close" (HTTP/1.1) or an explicit "keep-alive" (HTTP/1.0).
    bool keepsConnection() const;

private:
    enum class Framing { None, Length, Chunked, UntilClose };
    enum class ChunkStep { Size, Data, DataEnd, Trailer };

    // Each returns false when it needs more bytes.
    bool readHead();
    bool readBody();
    bool readChunked();
    bool startBody();
    bool takeLine(QByteArray& line, int limit);
    bool takeHeadLine(QByteArray& line);
    void appendBody(const char* data, qint64 size);
    void fail(State state);

    qint64 m_maxBody;
    State m_state = State::Head;
    QByteArray m_pending; // bytes read but not yet consumed
    int m_pendingAt = 0;
    int m_searchFrom = 0; // where the search for the next line end goes on
    int m_status = 0;
    QByteArray m_reason;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    int m_headBytes = 0;
    bool m_statusLineRead = false;
    bool m_http10 = false;
    bool m_surplus = false; // bytes came after the end of the reply
    bool m_headDone = false;
    qint64 m_declared = -1;
    Framing m_framing = Framing::None;
    ChunkStep m_chunkStep = ChunkStep::Size;
    qint64 m_chunkLeft = 0;
    qint64 m_lengthLeft = 0;
    QByteArray m_body;
};
