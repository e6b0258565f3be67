// The HTTP reply reader.
#include "corvid/web/soap/httpreply.h"

#include <algorithm>

namespace {

// Bytes given to feed gather in m_pending and are consumed from m_pendingAt, line by line for the
// head, then by the framing that startBody picks from the header fields, until m_state leaves Head
// and Body. The step methods return true when another pass may get further with the bytes at hand,
// and false when they must wait or reading has stopped, so the input may be split at any byte.
// Failures go through fail, which drops the buffered bytes and the body. A body without length or
// chunks needs close to become Done.
bool httpReplyIsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool httpReplyIsHexDigit(char c) {
    return httpReplyIsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A decimal length of at most 18 digits (no sign, no blanks), or -1.
qint64 httpReplyDecimal(const QByteArray& text) {
    // Eighteen digits stay below 10^18, which fits a qint64, so the loop needs no overflow test.
    // "007" gives 7, "+7" gives -1.
    if (text.isEmpty() || text.size() > 18)
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (!httpReplyIsDigit(c))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

void HttpReplyReader::feed(const char* data, qint64 size) {
    if (size <= 0)
        return;
    // A finished or failed reader takes nothing more. After Done, late bytes are still noted in
    // m_surplus, which makes keepsConnection return false.
    if (m_state != State::Head && m_state != State::Body) {
        m_surplus = m_surplus || m_state == State::Done;
        return;
    }
    if (m_pendingAt >= m_pending.size()) {
        m_pending.clear();
        m_pendingAt = 0;
        m_searchFrom = 0;
    }
    // The usual case, a body of known length or one that runs to the end,
    // goes to the body without a stop in between.
    if (m_state == State::Body && m_pending.isEmpty() &&
        (m_framing == Framing::Length || m_framing == Framing::UntilClose)) {
        const qint64 take = m_framing == Framing::Length ? std::min(size, m_lengthLeft) : size;
        appendBody(data, take);
        // appendBody may have set Oversized, and that state must not be overwritten with Done.
        if (m_state == State::Body && m_framing == Framing::Length) {
            m_lengthLeft -= take;
            if (m_lengthLeft == 0)
                m_state = State::Done;
        }
        m_surplus = m_surplus || (m_state == State::Done && take < size);
        return;
    }
    if (size > maxHeadBytes + m_maxBody + 64) {
        // More than any reply could hold: feed it in parts.
        const qint64 half = size / 2;
        feed(data, half);
        feed(data + half, size - half);
        return;
    }
    m_pending.append(data, int(size));
    for (;;) {
        bool progressed = false;
        if (m_state == State::Head)
            progressed = readHead();
        else if (m_state == State::Body)
            progressed = readBody();
        if (!progressed)
            break;
    }
    if (m_state != State::Head && m_state != State::Body) {
        m_surplus = m_surplus || (m_state == State::Done && m_pendingAt < m_pending.size());
        // readBody may have moved m_pendingAt after fail had cleared it, so it is reset here
        // again.
        m_pending.clear();
        m_pendingAt = 0;
        m_searchFrom = 0;
    } else if (m_pendingAt > 0) {
        m_pending.remove(0, m_pendingAt);
        // The search position moves with the bytes. After "HTTP/1.1 200 OK\r\nSer" 17 bytes are
        // consumed and m_searchFrom is 20; it becomes 3, so the next search starts at the new
        // bytes.
        m_searchFrom = std::max(0, m_searchFrom - m_pendingAt);
        m_pendingAt = 0;
    }
}

// readBody cannot see the end of an UntilClose body: it takes what there is and stays in Body.
// With a head, a length or chunks still open the state is left alone, so done() stays false.
void HttpReplyReader::close() {
    if (m_state == State::Body && m_framing == Framing::UntilClose)
        m_state = State::Done;
}

QByteArray HttpReplyReader::header(const QByteArray& name) const {
    for (const auto& field : m_headers) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return field.second;
    }
    return QByteArray();
}

// An UntilClose body used the end of the connection as its own end, so nothing can follow it.
// Options are gathered from all Connection fields, where header() would give the first alone, and
// "close" outweighs "keep-alive".
bool HttpReplyReader::keepsConnection() const {
    if (m_state != State::Done || m_surplus || m_framing == Framing::UntilClose)
        return false;
    bool close = false, keepAlive = false;
    for (const auto& field : m_headers) {
        if (field.first.compare("Connection", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& option : field.second.split(',')) {
            const QByteArray token = option.trimmed().toLower();
            close = close || token == "close";
            keepAlive = keepAlive || token == "keep-alive";
        }
    }
    return !close && (!m_http10 || keepAlive);
}

QByteArray HttpReplyReader::takeBody() {
    QByteArray body;
    body.swap(m_body);
    return body;
}

// Takes one line without its line end, which may be "\n" or "\r\n". The limit counts the bytes
// before "\n", a "\r" included, and is also tested while no line end has come, so an endless line
// cannot grow m_pending without bound. False means more bytes are needed or the state is now
// Broken.
bool HttpReplyReader::takeLine(QByteArray& line, int limit) {
    const int end = m_pending.indexOf('\n', std::max(m_pendingAt, m_searchFrom));
    if (end < 0) {
        m_searchFrom = m_pending.size();
        if (m_pending.size() - m_pendingAt > limit)
            fail(State::Broken);
        return false;
    }
    if (end - m_pendingAt > limit) {
        fail(State::Broken);
        return false;
    }
    int length = end - m_pendingAt;
    if (length > 0 && m_pending.at(end - 1) == '\r')
        --length;
    line = m_pending.mid(m_pendingAt, length);
    m_pendingAt = end + 1;
    return true;
}

// Head and trailer lines share one budget.
bool HttpReplyReader::takeHeadLine(QByteArray& line) {
    if (!takeLine(line, maxHeadBytes - m_headBytes))
        return false;
    // Two bytes are charged even for a bare "\n". The count is not reset after an interim reply,
    // so an endless run of those ends in Broken too.
    m_headBytes += line.size() + 2;
    if (m_headBytes > maxHeadBytes) {
        fail(State::Broken);
        return false;
    }
    return true;
}

bool HttpReplyReader::readHead() {
    QByteArray line;
    if (!takeHeadLine(line))
        return false;
    if (!m_statusLineRead) {
        // "HTTP/1.x 200 Reason"
        const bool shaped = line.size() >= 12 && line.startsWith("HTTP/1.") &&
                            httpReplyIsDigit(line.at(7)) && line.at(8) == ' ' &&
                            httpReplyIsDigit(line.at(9)) && httpReplyIsDigit(line.at(10)) &&
                            httpReplyIsDigit(line.at(11)) && (line.size() == 12 || line.at(12) == ' ');
        if (!shaped) {
            fail(State::Broken);
            return false;
        }
        // "HTTP/1.1 404 Not Found" gives 4 * 100 + 0 * 10 + 4 = 404. The reason starts behind the
        // blank at 12 and is empty when the line stops after the status.
        m_status = (line.at(9) - '0') * 100 + (line.at(10) - '0') * 10 + (line.at(11) - '0');
        m_reason = line.mid(13);
        m_http10 = line.at(7) == '0';
        m_statusLineRead = true;
        return true;
    }
    if (line.isEmpty()) {
        if (m_status >= 100 && m_status < 200) {
            // An interim reply ("100 Continue"): the real one follows. A
            // switch of protocols was never asked for.
            if (m_status == 101) {
                fail(State::Broken);
                return false;
            }
            m_statusLineRead = false;
            m_status = 0;
            m_reason.clear();
            m_headers.clear();
            return true;
        }
        return startBody();
    }
    if (line.at(0) == ' ' || line.at(0) == '\t') {
        // An old-style continuation of the field before: the fold becomes
        // one blank, and the value is read without the blanks around it
        // (a value may stand on the continuation line alone).
        if (m_headers.isEmpty()) {
            fail(State::Broken);
            return false;
        }
        QByteArray& value = m_headers.last().second;
        value = (value + ' ' + line.trimmed()).trimmed();
        return true;
    }
    const int colon = line.indexOf(':');
    const QByteArray name = line.left(colon);
    // No name, or a name with blanks in it.
    if (colon <= 0 || name.contains(' ') || name.contains('\t')) {
        fail(State::Broken);
        return false;
    }
    m_headers.append({name, line.mid(colon + 1).trimmed()});
    return true;
}

// Chooses the framing once an empty line has ended the head. False means the reply is already Done
// or has failed; true lets feed go on to readBody with bytes that came along with the head.
bool HttpReplyReader::startBody() {
    m_state = State::Body;
    m_headDone = true;
    // These statuses have no body, whatever the fields say. The framing stays None, which does not
    // stop keepsConnection.
    if (m_status == 204 || m_status == 304) {
        m_state = State::Done;
        return false;
    }
    QList<QByteArray> codings;
    bool lengthSeen = false;
    for (const auto& field : m_headers) {
        if (field.first.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            for (const QByteArray& coding : field.second.split(','))
                codings.append(coding.trimmed().toLower());
        } else if (field.first.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            const qint64 length = httpReplyDecimal(field.second);
            // The same length given twice is accepted. A bad or contradicting one breaks the reply
            // even beside a transfer coding, because the fields are checked before the codings are
            // looked at.
            if (length < 0 || (lengthSeen && length != m_declared)) {
                fail(State::Broken);
                return false;
            }
            lengthSeen = true;
            m_declared = length;
        }
    }
    if (!codings.isEmpty()) {
        // A length means nothing beside a transfer coding. Chunked last
        // frames the body; any other coding last leaves it to run to the end.
        m_declared = -1;
        // "gzip, chunked" is read as Chunked: the chunk framing is removed, but the gzip data stay
        // packed in the body.
        m_framing = codings.last() == "chunked" ? Framing::Chunked : Framing::UntilClose;
        return true;
    }
    if (lengthSeen) {
        if (m_declared > m_maxBody) {
            fail(State::Oversized);
            return false;
        }
        m_framing = Framing::Length;
        m_lengthLeft = m_declared;
        if (m_lengthLeft == 0) {
            m_state = State::Done;
            return false;
        }
        return true;
    }
    m_framing = Framing::UntilClose;
    return true;
}

bool HttpReplyReader::readBody() {
    const qint64 available = m_pending.size() - m_pendingAt;
    switch (m_framing) {
    case Framing::Length: {
        const qint64 take = std::min(available, m_lengthLeft);
        appendBody(m_pending.constData() + m_pendingAt, take);
        m_pendingAt += int(take);
        m_lengthLeft -= take;
        if (m_state == State::Body && m_lengthLeft == 0)
            m_state = State::Done;
        return false;
    }
    case Framing::UntilClose:
        appendBody(m_pending.constData() + m_pendingAt, available);
        m_pendingAt += int(available);
        return false;
    case Framing::Chunked:
        return readChunked();
    case Framing::None:
        break;
    }
    return false;
}

// "5\r\nhello\r\n0\r\n\r\n" runs through Size, Data, DataEnd, Size and Trailer and yields "hello".
// m_chunkStep and m_chunkLeft keep the place between calls, so a chunk may arrive in pieces.
bool HttpReplyReader::readChunked() {
    QByteArray line;
    switch (m_chunkStep) {
    case ChunkStep::Size: {
        // The size in hexadecimal, then perhaps ";" and extensions.
        if (!takeLine(line, 4096))
            return false;
        int digits = 0;
        while (digits < line.size() && httpReplyIsHexDigit(line.at(digits)))
            ++digits;
        const QByteArray rest = line.mid(digits).trimmed();
        // Fifteen hexadecimal digits are 60 bits, so the conversion cannot overflow a qint64.
        // "1A;x=1" has two digits and gives 26; "1G" is refused because its rest does not begin
        // with ";".
        if (digits == 0 || digits > 15 || (!rest.isEmpty() && rest.at(0) != ';')) {
            fail(State::Broken);
            return false;
        }
        const qint64 size = line.left(digits).toLongLong(nullptr, 16);
        if (size == 0) {
            m_chunkStep = ChunkStep::Trailer;
            return true;
        }
        // Compared by subtraction, since adding a huge size to the body size could overflow.
        if (size > m_maxBody - m_body.size()) {
            fail(State::Oversized);
            return false;
        }
        m_chunkLeft = size;
        m_chunkStep = ChunkStep::Data;
        return true;
    }
    case ChunkStep::Data: {
        const qint64 take = std::min(qint64(m_pending.size() - m_pendingAt), m_chunkLeft);
        appendBody(m_pending.constData() + m_pendingAt, take);
        m_pendingAt += int(take);
        m_chunkLeft -= take;
        if (m_chunkLeft > 0 || m_state != State::Body)
            return false;
        m_chunkStep = ChunkStep::DataEnd;
        return true;
    }
    case ChunkStep::DataEnd:
        // The limit of 1 leaves room for the "\r". Anything but an empty line here means that the
        // chunk's size and its data do not agree.
        if (!takeLine(line, 1))
            return false;
        if (!line.isEmpty()) {
            fail(State::Broken);
            return false;
        }
        m_chunkStep = ChunkStep::Size;
        return true;
    case ChunkStep::Trailer:
        // Trailer fields are skipped; an empty line ends the reply.
        if (!takeHeadLine(line))
            return false;
        if (line.isEmpty()) {
            m_state = State::Done;
            return false;
        }
        return true;
    }
    return false;
}

void HttpReplyReader::appendBody(const char* data, qint64 size) {
    if (size <= 0)
        return;
    if (size > m_maxBody - m_body.size()) {
        fail(State::Oversized);
        return;
    }
    m_body.append(data, int(size));
}

// Clears the partial body so that a failed reply shows none, while the status and the header
// fields read so far stay available.
void HttpReplyReader::fail(State state) {
    m_state = state;
    m_pending.clear();
    m_pendingAt = 0;
    m_searchFrom = 0;
    m_body.clear();
}
