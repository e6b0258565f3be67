// Rendering and filling through the mapping library, parsing behind a scan
// that bounds depth and size, and the document-order walk.
#include "corvid/web/soap/xmlhandler.h"

#include "corvid/ground/applog.h"
#include "otransform/domreader.h"
#include "otransform/domwriter.h"
#include "otransform/objectreader.h"
#include "otransform/objectwriter.h"

#include <QBuffer>
#include <QIODevice>
#include <QTextCodec>
#include <QTextStream>
#include <QXmlStreamReader>

#include <charconv>
#include <cstring>
#include <utility>

namespace {

// The DOM writer's options for request bodies: SkipNullValues,
// SkipEmptyObjects and the bit 0x10, which the writer ignores.
const int requestOptions = 0x212;

// The stream reader over the bytes as a device: given the bytes themselves
// it would first decode them whole into one text twice their size.
struct XmlReplySource {
    explicit XmlReplySource(const QByteArray& bytes) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setNamespaceProcessing(false);
    }
    QBuffer buffer;
    QXmlStreamReader reader;
};

// Reads the whole document with the stream reader, which keeps no tree, and
// returns why it is refused: a reader error (the scan must read every byte,
// or the DOM could hold what it never saw), an entity it left unexpanded,
// or a depth or size beyond the limits. Empty when the document may be
// built.
QString xmlReplyRefusal(const QByteArray& bytes) {
    XmlReplySource source(bytes);
    QXmlStreamReader& reader = source.reader;
    int depth = 0;
    qint64 elements = 0;
    qint64 nodes = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        switch (token) {
        case QXmlStreamReader::StartElement:
            if (++depth > XMLhandler::maxDepth)
                return QStringLiteral("elements nested deeper than %1 levels")
                    .arg(XMLhandler::maxDepth);
            ++elements;
            nodes += 1 + reader.attributes().size();
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::EntityReference:
            return QStringLiteral("entity %1 not expanded").arg(reader.name());
        case QXmlStreamReader::DTD:
            nodes += 1 + reader.entityDeclarations().size() +
                     reader.notationDeclarations().size();
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            ++nodes;
            break;
        default:
            break;
        }
        if (elements > XMLhandler::maxElements)
            return QStringLiteral("more than %1 elements").arg(XMLhandler::maxElements);
        if (nodes > XMLhandler::maxNodes)
            return QStringLiteral("more than %1 nodes").arg(XMLhandler::maxNodes);
    }
    if (reader.hasError())
        return reader.errorString();
    return QString();
}

// UTF-8 for the DOM's writer. QDom asks the stream's codec whether each
// character it writes can be encoded, and Qt answers by converting that one
// character into a new byte array. Every character but a surrogate can be
// written in UTF-8, so those probes are answered at once; everything else
// is left to Qt's UTF-8 codec, so the answers and the bytes are the same.
class DomUtf8Codec : public QTextCodec {
public:
    // Registered with Qt, which keeps it until the process ends.
    static QTextCodec* instance() {
        static QTextCodec* const codec = new DomUtf8Codec;
        return codec;
    }

    QByteArray name() const override { return QByteArrayLiteral("x-corvid-dom-utf-8"); }
    int mibEnum() const override { return -106; }

protected:
    QString convertToUnicode(const char* in, int length, ConverterState* state) const override {
        return m_utf8->toUnicode(in, length, state);
    }
    QByteArray convertFromUnicode(const QChar* in, int length,
                                  ConverterState* state) const override {
        const bool probe = length == 1 && state && state->flags == ConvertInvalidToNull &&
                           state->remainingChars == 0 && state->invalidChars == 0;
        if (probe && !in->isSurrogate())
            return QByteArray();
        return m_utf8->fromUnicode(in, length, state);
    }

private:
    DomUtf8Codec() : m_utf8(QTextCodec::codecForMib(106)) {}

    QTextCodec* const m_utf8;
};

// Counts the bytes written to it and keeps none.
class SerialisedSizeCounter : public QIODevice {
public:
    SerialisedSizeCounter() { open(QIODevice::WriteOnly); }
    qint64 count = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override {
        count += length;
        return length;
    }
};

// Saving with the stream's own codec makes QDom write a declaration that
// names the codec before the nodes, and leave out the document type;
// nothing else differs from what it writes for a document without a
// declaration or a document type, as requests and stripped replies are.
// The others (and empty ones, where QDom writes nothing) take Qt's way.
bool savesAsTheDomDoes(const QDomDocument& document) {
    const QDomNode first = document.firstChild();
    return !first.isNull() &&
           !(first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml")) &&
           document.doctype().name().isEmpty();
}

// The length of the declaration written before the nodes.
int writtenDeclarationLength() {
    return int(sizeof("<?xml version=\"1.0\" encoding=\"\"?>\n") - 1) +
           DomUtf8Codec::instance()->name().size();
}

// Where the direct writer puts its bytes: one buffer, grown as it fills...
struct ByteSink {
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
        return std::move(bytes);
    }
};

// ... or only their count.
struct CountingSink {
    qint64 used = 0;
    void put(char) { ++used; }
    void put(const char*, int count) { used += count; }
    void ascii(const ushort*, int count) { used += count; }
    void repeat(char, int count) { used += count; }
};

// Writes, for a document of elements, plain attributes and texts, the bytes
// QDom's save writes through a UTF-8 stream: the same indentation and line
// ends, the same escapes (the same character references where the codec
// cannot encode a character) and the same UTF-8, a lone surrogate as "?".
// It writes straight into one buffer, where Qt's save makes a text copy of
// every value it escapes, probes the codec once per character and converts
// the whole text to UTF-8 at the end. A node of another kind (comments,
// CDATA, processing instructions, entity references) or a name in a
// namespace makes it give up: those documents take Qt's own way.
template <typename Sink>
class DirectDomWriter {
public:
    DirectDomWriter(Sink& sink, int indent) : m_sink(sink), m_indent(indent) {}

    // False when the document holds what this writer leaves to Qt.
    bool write(const QDomDocument& document) {
        for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
            if (!write(node, 0))
                return false;
        }
        flushSurrogate();
        return true;
    }

private:
    bool write(const QDomNode& node, int depth) {
        if (node.isText() && node.nodeType() == QDomNode::TextNode) {
            const QDomNode parent = node.parentNode();
            escaped(node.nodeValue(), !(!parent.isNull() && parent.isElement()), false, true);
            return true;
        }
        if (!node.isElement())
            return false;
        const QDomElement element = node.toElement();
        if (!element.namespaceURI().isNull())
            return false;
        const QDomNode previous = node.previousSibling();
        if (!(!previous.isNull() && previous.isText()))
            indentation(depth);
        const QString name = element.tagName();
        put("<");
        ascii(name);
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0, count = attributes.count(); i < count; ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            if (!attribute.namespaceURI().isNull())
                return false;
            put(" ");
            ascii(attribute.name());
            put("=\"");
            escaped(attribute.value(), true, true, false);
            put("\"");
        }
        const QDomNode first = node.firstChild();
        if (first.isNull()) {
            put("/>");
        } else {
            put(">");
            if (!first.isText())
                lineEnd();
            QDomNode last;
            for (QDomNode child = first; !child.isNull(); child = child.nextSibling()) {
                if (!write(child, depth + 1))
                    return false;
                last = child;
            }
            if (!last.isText())
                indentation(depth);
            put("</");
            ascii(name);
            put(">");
        }
        const QDomNode next = node.nextSibling();
        if (!(!next.isNull() && next.isText()))
            lineEnd();
        return true;
    }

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
            } else if (QChar::isSurrogate(c) && !DomUtf8Codec::instance()->canEncode(QChar(c))) {
                reference(c);
            } else {
                unit(c);
            }
        }
    }

    template <int N>
    void put(const char (&text)[N]) {
        flushSurrogate();
        m_sink.put(text, N - 1);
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
    // A high surrogate that no low one followed.
    void flushSurrogate() {
        if (m_high) {
            m_high = 0;
            m_sink.put('?');
        }
    }

    Sink& m_sink;
    const int m_indent;
    ushort m_high = 0;
};

} // namespace

QByteArray XMLhandler::serialise(const QDomDocument& document, int indent) {
    if (!savesAsTheDomDoes(document))
        return document.toByteArray(indent);
    {
        ByteSink sink;
        sink.bytes.resize(4096);
        if (DirectDomWriter<ByteSink>(sink, indent).write(document))
            return sink.take();
    }
    QString text;
    QTextStream stream(&text, QIODevice::WriteOnly);
    stream.setCodec(DomUtf8Codec::instance());
    document.save(stream, indent, QDomNode::EncodingFromTextStream);
    stream.flush();
    return text.midRef(writtenDeclarationLength()).toUtf8();
}

qint64 XMLhandler::serialisedSize(const QDomDocument& document, int indent) {
    if (!savesAsTheDomDoes(document))
        return document.toByteArray(indent).size();
    {
        CountingSink sink;
        if (DirectDomWriter<CountingSink>(sink, indent).write(document))
            return sink.used;
    }
    SerialisedSizeCounter counter;
    QTextStream stream(&counter);
    stream.setCodec(DomUtf8Codec::instance());
    document.save(stream, indent, QDomNode::EncodingFromTextStream);
    stream.flush();
    return counter.count - writtenDeclarationLength();
}

void XMLhandler::createElementFromObject(const QObject* object, QDomDocument& document,
                                         const Transform::Types& types,
                                         const Transform::NamingPolicy& policy,
                                         const QString& rootAttribute) {
    if (!object)
        return;
    Transform::DomWriter writer(types, policy,
                                Transform::DomWriter::Options(QFlag(requestOptions)));
    Transform::ObjectReader reader(types, writer);
    const QString rootName = policy.propertyToName(object->objectName());
    reader.read(rootName, object);
    QDomDocument* rendered = writer.detach();
    if (rendered) {
        document = *rendered;
        delete rendered;
    }
    if (rootAttribute.isEmpty())
        return;
    const QStringList parts = rootAttribute.split(QLatin1Char('='));
    const QString name = parts.value(0);
    const QString value = parts.value(1);
    if (name.isEmpty())
        return;
    QDomElement root = document.firstChildElement(rootName);
    if (!root.isNull())
        root.setAttribute(name, value);
}

QObject* XMLhandler::createObjectFromDom(const QString& /*name*/, QObject* target,
                                         const QDomDocument& document,
                                         const Transform::Types& types,
                                         std::uint64_t descriptor,
                                         const Transform::NamingPolicy& policy) {
    if (!target)
        return target;
    Transform::DomReader reader(types, policy);
    Transform::ObjectWriter writer(types, target);
    reader.read(document, descriptor, writer);
    return target;
}

bool XMLhandler::parseDocument(const QByteArray& bytes, QDomDocument& document) {
    // Whatever fails leaves the document empty.
    document.clear();
    if (bytes.isEmpty())
        return false;
    QString message = xmlReplyRefusal(bytes);
    if (message.isEmpty()) {
        XmlReplySource source(bytes);
        if (document.setContent(&source.reader, false, &message))
            return true;
    }
    AppLog::write(3, QStringLiteral("XMLhandler. Cannot read file. error: %0").arg(message));
    document.clear();
    return false;
}

QDomNode XMLhandler::findElement(const QDomNode& document, const QString& name) {
    const QDomNode root = document.firstChild();
    QDomNode current = root;
    while (!current.isNull()) {
        if (current.nodeName() == name)
            return current;
        nextNode(current, root);
    }
    return QDomNode();
}

QDomNode XMLhandler::nextNode(QDomNode& current, const QDomNode& root) {
    if (current.hasChildNodes()) {
        current = current.firstChild();
        return current;
    }
    while (current.nextSibling().isNull() && current != root) {
        current = current.parentNode();
        if (current.isNull())
            return current;
    }
    current = current.nextSibling();
    return current;
}
