// Rendering and filling through the mapping library, parsing with a depth
// guard, and the document-order walk.
#include "corvid/web/soap/xmlhandler.h"

#include "corvid/core/applog.h"
#include "otransform/domreader.h"
#include "otransform/domwriter.h"
#include "otransform/objectreader.h"
#include "otransform/objectwriter.h"

#include <QXmlStreamReader>

namespace {

// The DOM writer's options for request bodies: SkipNullValues,
// SkipEmptyObjects and the bit 0x10, which the writer ignores.
const int requestOptions = 0x212;

// True when no element lies deeper than `limit`; the stream reader keeps
// no tree, so the check itself cannot exhaust the stack.
bool withinDepth(const QByteArray& bytes, int limit) {
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limit)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace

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
    if (!withinDepth(bytes, maxDepth)) {
        AppLog::write(3, QStringLiteral("XMLhandler. Cannot read file. error: %0")
                             .arg(QStringLiteral("elements nested deeper than %1 levels")
                                      .arg(maxDepth)));
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (document.setContent(bytes, false, &message, &line, &column))
        return true;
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
