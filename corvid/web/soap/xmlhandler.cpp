// Rendering and filling through the mapping library, parsing behind a scan
// that bounds depth and size, and the document-order walk.
#include "corvid/web/soap/xmlhandler.h"

#include "corvid/ground/applog.h"
#include "otransform/collection.h"
#include "otransform/domreader.h"
#include "otransform/domwriter.h"
#include "otransform/itemorder.h"
#include "otransform/objectreader.h"
#include "otransform/objectwriter.h"
#include "otransform/types.h"
#include "otransform/xmlbytes.h"
#include "otransform/xmlbytewriter.h"

#include <QBuffer>
#include <QIODevice>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>
#include <QTextStream>
#include <QXmlStreamReader>

#include <cstring>
#include <memory>
#include <utility>

namespace {

// The DOM writer's options for request bodies: SkipNullValues,
// SkipEmptyObjects and the bit 0x10, which the writer ignores.
const int requestOptions = 0x212;

// The stream reader over the bytes as a device: given the bytes themselves
// it would first decode them whole into one text twice their size. Over a
// text already read, the reader takes it as it is, whatever encoding its
// declaration names.
struct XmlReplySource {
    explicit XmlReplySource(const QByteArray& bytes) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setNamespaceProcessing(false);
    }
    explicit XmlReplySource(const QString& text) : reader(text) {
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
QString xmlReplyRefusal(XmlReplySource&& source) {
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
    DirectDomWriter(Sink& sink, int indent) : m_out(sink, indent) {}

    // False when the document holds what this writer leaves to Qt.
    bool write(const QDomDocument& document) {
        for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
            if (!write(node, 0))
                return false;
        }
        m_out.flushSurrogate();
        return true;
    }

private:
    bool write(const QDomNode& node, int depth) {
        if (node.isText() && node.nodeType() == QDomNode::TextNode) {
            const QDomNode parent = node.parentNode();
            m_out.escaped(node.nodeValue(), !(!parent.isNull() && parent.isElement()), false, true);
            return true;
        }
        if (!node.isElement())
            return false;
        const QDomElement element = node.toElement();
        if (!element.namespaceURI().isNull())
            return false;
        const QDomNode previous = node.previousSibling();
        if (!(!previous.isNull() && previous.isText()))
            m_out.indentation(depth);
        const QString name = element.tagName();
        m_out.put("<");
        m_out.ascii(name);
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0, count = attributes.count(); i < count; ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            if (!attribute.namespaceURI().isNull())
                return false;
            m_out.put(" ");
            m_out.ascii(attribute.name());
            m_out.put("=\"");
            m_out.escaped(attribute.value(), true, true, false);
            m_out.put("\"");
        }
        const QDomNode first = node.firstChild();
        if (first.isNull()) {
            m_out.put("/>");
        } else {
            m_out.put(">");
            if (!first.isText())
                m_out.lineEnd();
            QDomNode last;
            for (QDomNode child = first; !child.isNull(); child = child.nextSibling()) {
                if (!write(child, depth + 1))
                    return false;
                last = child;
            }
            if (!last.isText())
                m_out.indentation(depth);
            m_out.put("</");
            m_out.ascii(name);
            m_out.put(">");
        }
        const QDomNode next = node.nextSibling();
        if (!(!next.isNull() && next.isText()))
            m_out.lineEnd();
        return true;
    }

    Transform::XmlBytes<Sink> m_out;
};

// The codec of the byte order mark the bytes begin with and the mark's
// length; null for none.
QTextCodec* byteOrderMark(const QByteArray& bytes, int& length) {
    static const struct {
        const char* mark;
        int length;
        int mib;
    } marks[] = {{"\xEF\xBB\xBF", 3, 106},
                 {"\0\0\xFE\xFF", 4, 1018},
                 {"\xFF\xFE\0\0", 4, 1019},
                 {"\xFE\xFF", 2, 1013},
                 {"\xFF\xFE", 2, 1014}};
    for (const auto& m : marks) {
        if (bytes.size() >= m.length &&
            std::memcmp(bytes.constData(), m.mark, size_t(m.length)) == 0) {
            length = m.length;
            return QTextCodec::codecForMib(m.mib);
        }
    }
    length = 0;
    return nullptr;
}

// The encoding that bytes after any byte order mark name: the form of
// UTF-32 or UTF-16 that a document's first "<" takes there, or else the
// encoding of their XML declaration (which is ASCII, whatever follows it);
// empty where they name none.
QByteArray namedEncoding(const QByteArray& bytes) {
    if (bytes.startsWith(QByteArray("\0\0\0<", 4)))
        return "UTF-32BE";
    if (bytes.startsWith(QByteArray("<\0\0\0", 4)))
        return "UTF-32LE";
    if (bytes.startsWith(QByteArray("\0<", 2)))
        return "UTF-16BE";
    if (bytes.startsWith(QByteArray("<\0", 2)))
        return "UTF-16LE";
    if (!bytes.startsWith("<?xml"))
        return QByteArray();
    const int end = bytes.indexOf("?>");
    if (end < 0)
        return QByteArray();
    static const QRegularExpression encoding(
        QStringLiteral("\\sencoding\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|(\\S*))"));
    const QRegularExpressionMatch match =
        encoding.match(QString::fromLatin1(bytes.constData(), end));
    if (!match.hasMatch())
        return QByteArray();
    for (int group = 1; group <= 3; ++group)
        if (!match.capturedRef(group).isNull())
            return match.captured(group).toLatin1();
    return QByteArray();
}

// The text of the bytes in the codec, without a byte order mark; false
// where the bytes are no text of it.
bool decodedText(const QByteArray& bytes, QTextCodec* codec, QString& text) {
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        text.remove(0, 1);
    // Some codecs put the replacement character where they count nothing
    // invalid.
    return state.invalidChars == 0 && state.remainingChars == 0 &&
           !text.contains(QChar::ReplacementCharacter);
}

bool isUtf8(const QTextCodec* codec) {
    return codec && codec->mibEnum() == 106;
}

// The text of bytes whose Content-Type names the encoding `header` and whose
// document names another, `declared` (null where no codec knows the name).
// Stacks that write UTF-8 under a label of their container's default are
// common, and bytes beyond ASCII in any other encoding are hardly ever
// valid UTF-8, so where one of the two is UTF-8 the bytes decide: valid
// UTF-8 is read as UTF-8, anything else in the other. Between two other
// encodings nothing tells which is right: the bytes are read only where
// both give the same text. Returns why the bytes cannot be read, or
// nothing.
QString readBetweenLabels(const QByteArray& bytes, QTextCodec* header, QTextCodec* declared,
                          const QByteArray& charset, const QByteArray& named, QString& text) {
    if (!declared)
        return QStringLiteral("the document names the encoding %1, which no codec knows")
            .arg(QString::fromLatin1(named));
    QTextCodec* const utf8 = isUtf8(header) ? header : isUtf8(declared) ? declared : nullptr;
    if (utf8) {
        QTextCodec* const other = utf8 == header ? declared : header;
        // No XML text holds a NUL: bytes with one are no UTF-8 document
        // (they are UTF-16 or UTF-32 by their form).
        if ((!bytes.contains('\0') && decodedText(bytes, utf8, text)) ||
            decodedText(bytes, other, text))
            return QString();
        text = QString();
        return QStringLiteral("bytes that are neither UTF-8 nor %1 text")
            .arg(QString::fromLatin1(other->name()));
    }
    QString read;
    if (!decodedText(bytes, header, read))
        return QStringLiteral("bytes that are no %1 text").arg(QString::fromLatin1(header->name()));
    QString other;
    if (!decodedText(bytes, declared, other) || other != read)
        return QStringLiteral("the charset %1 of the Content-Type and the encoding %2 the "
                              "document names read it as different texts")
            .arg(QString::fromLatin1(charset), QString::fromLatin1(named));
    text = read;
    return QString();
}

// What the bytes say, read in the encoding that holds for them: that of a
// byte order mark; else, where the Content-Type's charset (`charset`, empty
// for none) and the document's declaration (or form) name different
// encodings, the one the bytes bear out (readBetweenLabels), a document
// that names none counting as one that names UTF-8; else the one either
// names, or UTF-8. `text` is left null where the stream reader is to
// read the bytes as they stand: UTF-8 whose declaration names no other
// encoding, or a document whose encoding only it names. Returns why the
// bytes cannot be read, or nothing.
QString readEncoding(const QByteArray& bytes, const QByteArray& charset, QString& text) {
    text = QString();
    int markLength = 0;
    QTextCodec* const mark = byteOrderMark(bytes, markLength);
    const QByteArray named = namedEncoding(
        QByteArray::fromRawData(bytes.constData() + markLength, bytes.size() - markLength));
    QTextCodec* const declared = named.isEmpty() ? nullptr : QTextCodec::codecForName(named);
    QTextCodec* codec = mark;
    if (!codec && !charset.isEmpty()) {
        codec = QTextCodec::codecForName(charset);
        if (!codec)
            return QStringLiteral("unknown charset %1").arg(QString::fromLatin1(charset));
    }
    if (!mark && codec && !named.isEmpty() && declared != codec)
        return readBetweenLabels(bytes, codec, declared, charset, named, text);
    // Without a byte order mark, a document that names no encoding is UTF-8
    // by XML's own rule: a charset of another encoding is a second label,
    // and the bytes decide between the two as between any others.
    if (!mark && codec && named.isEmpty() && !isUtf8(codec))
        return readBetweenLabels(bytes, codec, QTextCodec::codecForMib(106), charset,
                                 QByteArrayLiteral("UTF-8"), text);
    if (!codec || (isUtf8(codec) && (named.isEmpty() || isUtf8(declared))))
        return QString();
    if (!decodedText(bytes, codec, text)) {
        text = QString();
        return QStringLiteral("bytes that are no %1 text").arg(QString::fromLatin1(codec->name()));
    }
    return QString();
}

// Whether an element of a stripped reply is another namespace's: named in
// Clark notation, or with a prefix nobody declared.
bool isForeignReplyElement(const QDomElement& element) {
    const QString tag = element.tagName();
    return tag.startsWith(QLatin1Char('{')) || tag.contains(QLatin1Char(':'));
}

// Frees the objects that `object`, and every object it holds in place, hold
// in lists of pointers, and empties those lists (their owners then find
// nothing to free, whichever of them frees its items itself). Objects held
// by pointer are walked, not freed: their owners free them. A read nests no
// deeper than the parse allows, and `freed` keeps an object listed twice
// from going twice.
void freeListedObjects(QObject* object, const Transform::Types& types, QSet<QObject*>& freed,
                       int depth) {
    const Transform::MetaClass* entry = types.metaClass(object);
    if (!entry || depth > XMLhandler::maxDepth)
        return;
    for (const Transform::MetaProperty& property : entry->properties()) {
        const Transform::Descriptor type = property.type();
        if (Transform::MetaType::isPointer(type)) {
            const Transform::MetaClass* child = types.metaClass(type);
            if (QObject* held = child ? child->fromVariant(property.read(object)) : nullptr)
                freeListedObjects(held, types, freed, depth + 1);
            continue;
        }
        if (!property.isCollection())
            continue;
        const Transform::MetaCollection* meta = types.metaCollection(type);
        const Transform::MetaClass* itemEntry =
            meta && Transform::MetaType::isPointer(meta->itemDescriptor())
                ? types.metaClass(meta->itemDescriptor())
                : nullptr;
        if (!itemEntry)
            continue;
        QVariant value = property.read(object);
        if (!value.isValid() || value.userType() != property.qtype())
            continue;
        // The value views the owner's list.
        auto* list = static_cast<Transform::Collection*>(value.data());
        QList<QObject*> items;
        void* cursor = list->createIterator();
        for (QPair<QVariant, QVariant> next = list->next(cursor); next.second.isValid();
             next = list->next(cursor)) {
            if (QObject* item = itemEntry->fromVariant(next.second))
                items.append(item);
        }
        list->deleteIterator(cursor);
        list->clear();
        for (QObject* item : items) {
            if (freed.contains(item))
                continue;
            freed.insert(item);
            freeListedObjects(item, types, freed, depth + 1);
            delete item;
        }
    }
}

// The root attribute "name=value" of a request as its two parts; the
// value ends at a second "=". No name, no attribute.
QPair<QString, QString> rootAttributeParts(const QString& rootAttribute) {
    const QStringList parts = rootAttribute.split(QLatin1Char('='));
    return {parts.value(0), parts.value(1)};
}

} // namespace

QByteArray XMLhandler::serialise(const QDomDocument& document, int indent) {
    if (!savesAsTheDomDoes(document))
        return document.toByteArray(indent);
    {
        Transform::XmlByteSink sink;
        sink.bytes.resize(4096);
        if (DirectDomWriter<Transform::XmlByteSink>(sink, indent).write(document))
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
        Transform::XmlByteCounter sink;
        if (DirectDomWriter<Transform::XmlByteCounter>(sink, indent).write(document))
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
    const QPair<QString, QString> attribute = rootAttributeParts(rootAttribute);
    if (attribute.first.isEmpty())
        return;
    QDomElement root = document.firstChildElement(rootName);
    if (!root.isNull())
        root.setAttribute(attribute.first, attribute.second);
}

QByteArray XMLhandler::createBodyFromObject(const QObject* object, const Transform::Types& types,
                                            const Transform::NamingPolicy& policy,
                                            const QString& rootAttribute) {
    if (!object)
        return QByteArray();
    Transform::XmlByteWriter writer(types, policy,
                                    Transform::DomWriter::Options(QFlag(requestOptions)));
    const QString rootName = policy.propertyToName(object->objectName());
    // The document's root is named once more by the policy; the attribute
    // goes where createElementFromObject finds the root under the first name.
    const QPair<QString, QString> attribute = rootAttributeParts(rootAttribute);
    if (!attribute.first.isEmpty() && policy.propertyToName(rootName) == rootName)
        writer.setRootAttribute(attribute.first, attribute.second);
    Transform::ObjectReader reader(types, writer);
    reader.read(rootName, object);
    return writer.take();
}

QObject* XMLhandler::createObjectFromDom(const QString& name, QObject* target,
                                         const QDomDocument& document,
                                         const Transform::Types& types,
                                         std::uint64_t descriptor,
                                         const Transform::NamingPolicy& policy,
                                         const QString& namespaceUri) {
    if (!target)
        return target;
    Transform::DomReader reader(types, policy);
    reader.setNamespace(namespaceUri);
    Transform::ObjectWriter writer(types, target);
    reader.read(document, descriptor, writer);
    if (reader.failed()) {
        AppLog::write(3, QStringLiteral("XMLhandler. Cannot read %0: %1")
                             .arg(name, reader.failure()));
        return nullptr;
    }
    return target;
}

QObject* XMLhandler::createObjectFromElement(
    const QString& name, QObject* target, const QDomElement& element, const Transform::Types& types,
    std::uint64_t descriptor, const Transform::NamingPolicy& policy, const QString& namespaceUri) {
    if (!target)
        return target;
    if (element.isNull())
        return target;
    Transform::DomReader reader(types, policy);
    reader.setNamespace(namespaceUri);
    Transform::ObjectWriter writer(types, target);
    reader.read(element.tagName(), element, descriptor, writer);
    if (reader.failed()) {
        AppLog::write(3,
                      QStringLiteral("XMLhandler. Cannot read %0: %1").arg(name, reader.failure()));
        return nullptr;
    }
    return target;
}

XMLhandler::Answer XMLhandler::readAnswer(const QDomDocument& reply, const Transform::Types& types,
                                          std::uint64_t descriptor,
                                          const Transform::NamingPolicy& policy,
                                          const QString& namespaceUri) {
    const QDomElement answer = reply.documentElement();
    const Transform::MetaClass* entry = types.metaClass(descriptor);
    Answer target(entry ? entry->create() : nullptr, AnswerDeleter{&types});
    if (answer.isNull() || !target) {
        AppLog::write(3, QStringLiteral("XMLhandler. Cannot read %0: no %1")
                             .arg(answer.tagName(), answer.isNull() ? QStringLiteral("answer")
                                                                    : QStringLiteral("class")));
        return nullptr;
    }
    // The reader reads an element marked nil as one left out: an answer so
    // marked says nothing of what the service holds, and the object made
    // for it above would be handed on as an empty answer.
    if (Transform::nilMark(answer) == Transform::NilMark::Nil) {
        AppLog::write(3, QStringLiteral("XMLhandler. Cannot read %0: the answer is marked nil")
                             .arg(answer.tagName()));
        return nullptr;
    }
    // Read as the element it is, under whichever name the transport took
    // it for the answer: a dialect's name reads as the plain one.
    if (!XMLhandler().createObjectFromElement(answer.tagName(), target.get(), answer, types,
                                              descriptor, policy, namespaceUri))
        return nullptr;
    return target;
}

void XMLhandler::AnswerDeleter::operator()(QObject* answer) const {
    if (answer && types) {
        QSet<QObject*> freed;
        freeListedObjects(answer, *types, freed, 0);
    }
    delete answer;
}

bool XMLhandler::markedNil(const QDomDocument& reply) {
    const QDomElement answer = reply.documentElement();
    return !answer.isNull() && Transform::nilMark(answer) != Transform::NilMark::None;
}

bool XMLhandler::itemsPlaceable(const QDomDocument& document, const QString& namespaceUri) {
    return Transform::itemsPlaceable(document, namespaceUri);
}

bool XMLhandler::parseDocument(const QByteArray& bytes, QDomDocument& document,
                               const QByteArray& charset) {
    // Whatever fails leaves the document empty.
    document.clear();
    if (bytes.isEmpty())
        return false;
    // Bytes read in another encoding than the one the stream reader would
    // choose are given to it as their text: rare enough that the copy does
    // not matter.
    QString text;
    QString message = readEncoding(bytes, charset, text);
    const auto source = [&] {
        return text.isNull() ? XmlReplySource(bytes) : XmlReplySource(text);
    };
    if (message.isEmpty())
        message = xmlReplyRefusal(source());
    if (message.isEmpty()) {
        XmlReplySource reading = source();
        if (document.setContent(&reading.reader, false, &message))
            return true;
    }
    AppLog::write(3, QStringLiteral("XMLhandler. Cannot read file. error: %0").arg(message));
    document.clear();
    return false;
}

QByteArray XMLhandler::charsetOf(const QByteArray& contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    for (int i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        const int equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QByteArray();
}

QDomElement XMLhandler::findServiceElement(const QDomDocument& reply, const QString& name) {
    const QDomElement root = reply.documentElement();
    QDomElement element = root;
    while (!element.isNull()) {
        if (element.tagName() == name)
            return element;
        // What another namespace's element holds is not walked.
        QDomElement next = element == root || !isForeignReplyElement(element)
                               ? element.firstChildElement()
                               : QDomElement();
        for (QDomElement at = element; next.isNull() && at != root;
             at = at.parentNode().toElement())
            next = at.nextSiblingElement();
        element = next;
    }
    return QDomElement();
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
