// Renders visitor calls as elements of a QDomDocument.
#include "otransform/domwriter.h"

#include "otransform/namingpolicy.h"
#include "otransform/types.h"
#include "otransform/xmltext.h"

namespace Transform {

namespace {
// Turns the calls of a visited object into elements of a DOM tree. m_open is the stack of elements
// begun and not yet ended: begin() puts the root there, the other begin calls append an element to
// the top one and push it, and each end call pops one. The calls that add elements do nothing
// while the stack is empty, so they count only between begin() and its end(). Property, child and
// collection names pass through the naming policy, while item names are used as they are passed.
const QString kIndex = QStringLiteral("index");
const QString kSchemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
} // namespace

DomWriter::DomWriter(const Types& types) : DomWriter(types, defaultOptions()) {}

DomWriter::DomWriter(const Types& types, Options options)
    : DomWriter(types, NoNamingPolicy::instance(), options) {}

DomWriter::DomWriter(const Types& types, const NamingPolicy& policy)
    : DomWriter(types, policy, defaultOptions()) {}

DomWriter::DomWriter(const Types& types, const NamingPolicy& policy, Options options)
    : m_types(types), m_policy(policy), m_options(options), m_names(policy) {}

DomWriter::DomWriter(const Types& types, const NamingPolicy& policy, const QDomElement& parent)
    : DomWriter(types, policy, parent, defaultOptions()) {}

// QDomDocument is a handle with shared content, so this one refers to the parent's own tree.
// Deleting it in the destructor leaves that tree alive for as long as others hold it.
DomWriter::DomWriter(const Types& types, const NamingPolicy& policy, const QDomElement& parent,
                     Options options)
    : m_types(types), m_policy(policy), m_options(options),
      m_document(new QDomDocument(parent.ownerDocument())), m_parent(parent), m_names(policy) {}

DomWriter::DomWriter(const Types& types, const NamingPolicy& policy, QDomDocument* document,
                     const QDomElement& parent)
    : DomWriter(types, policy, document, parent, defaultOptions()) {}

DomWriter::DomWriter(const Types& types, const NamingPolicy& policy, QDomDocument* document,
                     const QDomElement& parent, Options options)
    : m_types(types), m_policy(policy), m_options(options), m_document(document), m_parent(parent),
      m_names(policy) {}

// The open elements are handles as well, so a copy made between begin() and end() goes on writing
// at the same place in the same tree.
DomWriter::DomWriter(const DomWriter& other)
    : ObjectVisitor(other), m_types(other.m_types), m_policy(other.m_policy),
      m_options(other.m_options),
      m_document(other.m_document ? new QDomDocument(*other.m_document) : nullptr),
      m_parent(other.m_parent), m_open(other.m_open), m_names(other.m_names) {}

DomWriter::~DomWriter() {
    delete m_document;
}

// Call it after end(): elements are created through m_document, which is null from here until the
// next begin() makes a new document.
QDomDocument* DomWriter::detach() {
    QDomDocument* document = m_document;
    m_document = nullptr;
    return document;
}

QDomElement& DomWriter::current() {
    return m_open.top();
}

// Hook for subclasses, used for the root, child objects and object items. Value elements go
// through createValueElement(), and collection elements through neither.
QDomElement DomWriter::createObjectElement(const QString& name, Descriptor) {
    return m_document->createElement(name);
}

QDomElement DomWriter::createValueElement(const QString& name, Descriptor) {
    return m_document->createElement(name);
}

QString DomWriter::text(const QVariant& value, Descriptor type, const QString& element) const {
    return xmlValueText(m_types, value, type, element);
}

void DomWriter::close(bool removeWhenEmpty) {
    if (m_open.isEmpty())
        return;
    QDomElement element = m_open.pop();
    // Only child nodes count, so an element with nothing but attributes is empty. Inner elements
    // close first: an object whose one child was removed here is empty itself when its turn comes.
    if (removeWhenEmpty && !element.hasChildNodes())
        element.parentNode().removeChild(element);
}

bool DomWriter::begin(const QString& name, Descriptor type) {
    m_open.clear();
    // The parent stands in for the root, so name and type are not used. end() pops it without
    // removing it, even if nothing was written.
    if (m_document && !m_parent.isNull()) {
        m_open.push(m_parent);
        return true;
    }
    // Each run without a parent starts a new document, and a pointer taken earlier from document()
    // ends here.
    delete m_document;
    m_document = new QDomDocument();
    QDomElement root = createObjectElement(m_policy.propertyToName(name), type);
    m_document->appendChild(root);
    m_open.push(root);
    return true;
}

void DomWriter::end(const QString&, Descriptor) {
    close(false);
}

void DomWriter::property(const QString& name, const QVariant& value, Descriptor type) {
    if (m_open.isEmpty())
        return;
    const QString& elementName = m_names.of(name);
    QDomElement element = createValueElement(elementName, type);
    const QString content = text(value, type, elementName);
    // Null means no value, while an empty text is a value and is written. SkipNullValues is tested
    // first and wins over MarkNullValues; the default 0x111 holds neither bit, so a null value
    // then leaves an empty element.
    if (content.isNull()) {
        if (m_options.testFlag(SkipNullValues))
            return;
        if (m_options.testFlag(MarkNullValues))
            element.setAttributeNS(kSchemaInstance, QStringLiteral("xsi:nil"), QString());
    } else {
        element.appendChild(m_document->createTextNode(content));
    }
    current().appendChild(element);
}

bool DomWriter::beginChild(const QString& name, Descriptor type) {
    if (m_open.isEmpty())
        return false;
    QDomElement element = createObjectElement(m_names.of(name), type);
    current().appendChild(element);
    m_open.push(element);
    return true;
}

void DomWriter::endChild(const QString&, Descriptor) {
    close(m_options.testFlag(SkipEmptyObjects));
}

bool DomWriter::beginCollection(const QString& name, Descriptor) {
    if (m_open.isEmpty())
        return false;
    QDomElement element = m_document->createElement(m_names.of(name));
    current().appendChild(element);
    m_open.push(element);
    return true;
}

void DomWriter::endCollection(const QString&, Descriptor) {
    close(m_options.testFlag(SkipEmptyCollections));
}

bool DomWriter::beginItem(const QString& name, const QVariant& key, Descriptor keyType,
                          Descriptor itemType) {
    if (m_open.isEmpty())
        return false;
    QString elementName = name;
    // Only an item without a name of its own is named after its class, by way of the policy.
    if (elementName.isEmpty()) {
        const MetaClass* entry = m_types.metaClass(itemType);
        elementName = m_policy.classToName(QString::fromLatin1(entry ? entry->typeName() : ""));
    }
    QDomElement element = createObjectElement(elementName, itemType);
    element.setAttribute(kIndex, text(key, keyType, elementName));
    current().appendChild(element);
    m_open.push(element);
    return true;
}

void DomWriter::endItem(const QString&, const QVariant&, Descriptor, Descriptor) {
    // Items stay even when empty, so they keep their index and their collection does not count as
    // empty.
    close(false);
}

// The options for null values do not apply here: such an item is still written with its index.
void DomWriter::item(const QString& name, const QVariant& key, Descriptor keyType,
                     const QVariant& value, Descriptor valueType) {
    if (m_open.isEmpty())
        return;
    QDomElement element = createValueElement(name, valueType);
    element.setAttribute(kIndex, text(key, keyType, name));
    element.appendChild(m_document->createTextNode(text(value, valueType, name)));
    current().appendChild(element);
}

void DomWriter::source(const QObject*) {}

QString DomWriter::getTargetObjectName() const {
    return QString();
}

} // namespace Transform
