// Visitor calls written straight as the bytes of the DOM they would build.
#include "otransform/xmlbytewriter.h"

#include "otransform/namingpolicy.h"
#include "otransform/types.h"
#include "otransform/xmltext.h"

namespace Transform {

namespace {
// The saved DOM's layout: one space per level.
const int kIndent = 1;
// Where the buffer starts; it doubles when full. Starting it at the size of
// the previous body (a save request is about 40 KB) measured slower in a
// full sync than these few doublings.
const int kInitialBytes = 4096;
} // namespace

XmlByteWriter::XmlByteWriter(const Types& types, const NamingPolicy& policy,
                             DomWriter::Options options)
    : m_types(types), m_policy(policy), m_options(options), m_out(m_sink, kIndent) {
    Q_ASSERT(!options.testFlag(DomWriter::MarkNullValues));
}

void XmlByteWriter::setRootAttribute(const QString& name, const QString& value) {
    m_rootAttributeName = name;
    m_rootAttributeValue = value;
}

QByteArray XmlByteWriter::take() {
    m_out.flushSurrogate();
    m_open.clear();
    return m_sink.take();
}

XmlByteWriter::Name XmlByteWriter::encoded(const QString& name) {
    XmlByteSink sink;
    XmlBytes<XmlByteSink> out(sink, kIndent);
    out.ascii(name);
    // What follows a name is markup, which writes a waiting surrogate first.
    out.flushSurrogate();
    return {name, sink.take()};
}

const XmlByteWriter::Name& XmlByteWriter::propertyName(const QString& property) {
    auto known = m_propertyNames.constFind(property);
    if (known == m_propertyNames.cend())
        known = m_propertyNames.insert(property, encoded(m_policy.propertyToName(property)));
    return known.value();
}

const XmlByteWriter::Name& XmlByteWriter::itemName(const QString& name) {
    auto known = m_itemNames.constFind(name);
    if (known == m_itemNames.cend())
        known = m_itemNames.insert(name, encoded(name));
    return known.value();
}

const XmlByteWriter::Name& XmlByteWriter::className(Descriptor type) {
    auto known = m_classNames.constFind(type);
    if (known == m_classNames.cend()) {
        const MetaClass* entry = m_types.metaClass(type);
        known = m_classNames.insert(
            type,
            encoded(m_policy.classToName(QString::fromLatin1(entry ? entry->typeName() : ""))));
    }
    return known.value();
}

void XmlByteWriter::open(const QByteArray& name) {
    Open element{&name, m_sink.used, false, true, false};
    if (!m_open.isEmpty()) {
        Open& parent = m_open.last();
        element.parentWasEmpty = parent.empty;
        if (parent.empty) {
            m_out.put(">");
            m_out.lineEnd();
            parent.empty = false;
        }
    }
    m_out.indentation(m_open.size());
    m_out.put("<");
    m_out.encoded(name);
    m_open.append(element);
}

void XmlByteWriter::openItem(const Name& element, const QVariant& key, Descriptor keyType) {
    open(element.bytes);
    m_out.put(" index=\"");
    m_out.escaped(xmlValueText(m_types, key, keyType, element.text), true, true, false);
    m_out.put("\"");
}

void XmlByteWriter::valueElement(const QString& text) {
    Open& element = m_open.last();
    if (!text.isNull()) {
        m_out.put(">");
        m_out.escaped(text, false, false, true);
        element.empty = false;
        element.text = true;
    }
    close(false);
}

void XmlByteWriter::close(bool removeWhenEmpty) {
    if (m_open.isEmpty())
        return;
    const Open element = m_open.takeLast();
    if (element.empty && removeWhenEmpty) {
        m_sink.used = element.start;
        if (!m_open.isEmpty())
            m_open.last().empty = element.parentWasEmpty;
        return;
    }
    if (element.empty) {
        m_out.put("/>");
    } else {
        // A value's text ends right before its end tag.
        if (!element.text)
            m_out.indentation(m_open.size());
        m_out.put("</");
        m_out.encoded(*element.name);
        m_out.put(">");
    }
    m_out.lineEnd();
}

bool XmlByteWriter::begin(const QString& name, Descriptor) {
    m_open.clear();
    m_sink.used = 0;
    if (m_sink.bytes.isEmpty())
        m_sink.bytes.resize(kInitialBytes);
    m_rootName = encoded(m_policy.propertyToName(name)).bytes;
    open(m_rootName);
    if (!m_rootAttributeName.isEmpty()) {
        m_out.put(" ");
        m_out.encoded(encoded(m_rootAttributeName).bytes);
        m_out.put("=\"");
        m_out.escaped(m_rootAttributeValue, true, true, false);
        m_out.put("\"");
    }
    return true;
}

void XmlByteWriter::end(const QString&, Descriptor) {
    close(false);
}

void XmlByteWriter::property(const QString& name, const QVariant& value, Descriptor type) {
    if (m_open.isEmpty())
        return;
    const Name& element = propertyName(name);
    const QString content = xmlValueText(m_types, value, type, element.text);
    if (content.isNull() && m_options.testFlag(DomWriter::SkipNullValues))
        return;
    open(element.bytes);
    valueElement(content);
}

bool XmlByteWriter::beginChild(const QString& name, Descriptor) {
    if (m_open.isEmpty())
        return false;
    open(propertyName(name).bytes);
    return true;
}

void XmlByteWriter::endChild(const QString&, Descriptor) {
    close(m_options.testFlag(DomWriter::SkipEmptyObjects));
}

bool XmlByteWriter::beginCollection(const QString& name, Descriptor type) {
    // A collection's element opens as a child's does; only its end differs.
    return beginChild(name, type);
}

void XmlByteWriter::endCollection(const QString&, Descriptor) {
    close(m_options.testFlag(DomWriter::SkipEmptyCollections));
}

bool XmlByteWriter::beginItem(const QString& name, const QVariant& key, Descriptor keyType,
                              Descriptor itemType) {
    if (m_open.isEmpty())
        return false;
    if (!name.isEmpty()) {
        openItem(itemName(name), key, keyType);
        return true;
    }
    // Unnamed items take their class's name; the class may differ per item.
    openItem(className(itemType), key, keyType);
    return true;
}

void XmlByteWriter::endItem(const QString&, const QVariant&, Descriptor, Descriptor) {
    close(false);
}

void XmlByteWriter::item(const QString& name, const QVariant& key, Descriptor keyType,
                         const QVariant& value, Descriptor valueType) {
    if (m_open.isEmpty())
        return;
    const Name& element = itemName(name);
    openItem(element, key, keyType);
    // An item keeps its element and its text node even when its value is
    // absent, so it ends with an end tag.
    const QString content = xmlValueText(m_types, value, valueType, element.text);
    valueElement(content.isNull() ? QString(QLatin1String("")) : content);
}

void XmlByteWriter::source(const QObject*) {}

QString XmlByteWriter::getTargetObjectName() const {
    return QString();
}

} // namespace Transform
