// The bytes of XML text as Qt's DOM writes them through a UTF-8 stream: the
// escapes, character references, indentation and UTF-8 of its save, shared
// by the writer that saves a DOM and the one that writes objects straight
// to bytes, so that both give the same bytes.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QTextCodec>

#include <charconv>
#include <cstring>
#include <utility>

namespace Transform {

// Where the bytes go: one buffer, grown as it fills...
struct XmlByteSink {
    QByteArray bytes;
    int used = 0;

    char* room(int count) {
        if (used + count > bytes.size())
            bytes.resize(qMax(used + count, bytes.size() * 2));
        char* at = bytes.data() + used;
        used += count;
        return at;
    }
    void put(char c) { *room(1) = c; }
    void put(const char* text, int count) { std::memcpy(room(count), text, size_t(count)); }
    // UTF-16 units below 0x80, one byte each.
    void ascii(const ushort* text, int count) {
        char* at = room(count);
        for (int i = 0; i < count; ++i)
            at[i] = char(text[i]);
    }
    void repeat(char c, int count) { std::memset(room(count), c, size_t(count)); }
    QByteArray take() {
        bytes.truncate(used);
        used = 0;
        return std::move(bytes);
    }
};

// ... or only their count.
struct XmlByteCounter {
    qint64 used = 0;
    void put(char) { ++used; }
    void put(const char*, int count) { used += count; }
    void ascii(const ushort*, int count) { used += count; }
    void repeat(char, int count) { used += count; }
};

// Writes text as QDom's save does with a UTF-8 stream at the given
// indentation: the same escapes, the same character references where the
// codec cannot encode a character, and the same UTF-8, a lone surrogate as
// "?". A high surrogate waits for the next unit, which may come from the
// next text, as in QDom's stream.
template <typename Sink>
class XmlBytes {
public:
    XmlBytes(Sink& sink, int indent) : m_sink(sink), m_indent(indent) {}

    Sink& sink() { return m_sink; }

    void indentation(int depth) {
        flushSurrogate();
        m_sink.repeat(' ', m_indent < 1 ? 0 : depth * m_indent);
    }
    void lineEnd() {
        if (m_indent != -1)
            unit('\n');
    }
    // Names are written as they are.
    void ascii(const QString& text) { units(text.utf16(), text.size()); }

    // QDom's escapes: "<" and "&" always, '"' where asked, ">" after "]]",
    // tab, line feed and carriage return as references in attribute values,
    // and carriage return in texts; a character the codec cannot encode as
    // a reference.
    void escaped(const QString& text, bool quotes, bool attributeValue, bool carriageReturns) {
        const ushort* const chars = text.utf16();
        const int size = text.size();
        for (int i = 0; i < size; ++i) {
            // Printable ASCII that needs no escape goes out a run at a time.
            int run = i;
            while (run < size && chars[run] >= 0x20 && chars[run] < 0x7f && chars[run] != '<' &&
                   chars[run] != '&' && chars[run] != '>' && chars[run] != '"')
                ++run;
            if (run > i) {
                flushSurrogate();
                m_sink.ascii(chars + i, run - i);
                i = run;
                if (i == size)
                    break;
            }
            const ushort c = chars[i];
            if (c == '<') {
                put("&lt;");
            } else if (quotes && c == '"') {
                put("&quot;");
            } else if (c == '&') {
                put("&amp;");
            } else if (c == '>' && i >= 2 && chars[i - 1] == ']' && chars[i - 2] == ']') {
                put("&gt;");
            } else if (attributeValue && (c == 0xA || c == 0xD || c == 0x9)) {
                reference(c);
            } else if (carriageReturns && c == 0xD) {
                put("&#xd;");
            } else if (QChar::isSurrogate(c) && !utf8CanEncode(c)) {
                reference(c);
            } else {
                unit(c);
            }
        }
    }

    // Markup, after any surrogate still waiting.
    template <int N>
    void put(const char (&text)[N]) {
        flushSurrogate();
        m_sink.put(text, N - 1);
    }
    // Bytes already encoded (a name written once through ascii()).
    void encoded(const QByteArray& bytes) {
        flushSurrogate();
        m_sink.put(bytes.constData(), bytes.size());
    }

    // A high surrogate that no low one followed.
    void flushSurrogate() {
        if (m_high) {
            m_high = 0;
            m_sink.put('?');
        }
    }

private:
    // The UTF-8 codec's answer for one unit on its own, which is what QDom
    // asks of the stream's codec before it writes a character.
    static bool utf8CanEncode(ushort c) {
        static const QTextCodec* const utf8 = QTextCodec::codecForMib(106);
        return utf8->canEncode(QChar(c));
    }

    void units(const ushort* text, int count) {
        for (int i = 0; i < count; ++i)
            unit(text[i]);
    }

    void reference(ushort code) {
        char digits[8];
        const std::to_chars_result written =
            std::to_chars(digits, digits + sizeof digits, code, 16);
        unit('&');
        unit('#');
        unit('x');
        for (const char* d = digits; d != written.ptr; ++d)
            unit(ushort(*d));
        unit(';');
    }

    // One UTF-16 unit as UTF-8; a high surrogate waits for its low one.
    void unit(ushort c) {
        if (m_high) {
            if (QChar::isLowSurrogate(c)) {
                const uint code = QChar::surrogateToUcs4(m_high, c);
                m_high = 0;
                const char bytes[4] = {
                    char(0xf0 | (code >> 18)), char(0x80 | ((code >> 12) & 0x3f)),
                    char(0x80 | ((code >> 6) & 0x3f)), char(0x80 | (code & 0x3f))};
                m_sink.put(bytes, 4);
                return;
            }
            flushSurrogate();
        }
        if (c < 0x80) {
            m_sink.put(char(c));
        } else if (c < 0x800) {
            const char bytes[2] = {char(0xc0 | (c >> 6)), char(0x80 | (c & 0x3f))};
            m_sink.put(bytes, 2);
        } else if (QChar::isHighSurrogate(c)) {
            m_high = c;
        } else if (QChar::isLowSurrogate(c)) {
            m_sink.put('?');
        } else {
            const char bytes[3] = {char(0xe0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3f)),
                                   char(0x80 | (c & 0x3f))};
            m_sink.put(bytes, 3);
        }
    }

    Sink& m_sink;
    const int m_indent;
    ushort m_high = 0;
};

} // namespace Transform
