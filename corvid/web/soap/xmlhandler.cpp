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

} // namespace

QByteArray XMLhandler::serialise(const QDomDocument& document, int indent) {
    if (!savesAsTheDomDoes(document))
        return document.toByteArray(indent);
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
