// Flattens visitor calls into property lines; nothing is escaped.
#include "otransform/javapropertieswriter.h"

#include "otransform/types.h"
#include "otransform/valueconverter.h"

namespace Transform {

// Turns nested visitor calls into dotted lines. Opening calls push a level on m_path and answer
// true, so no part is skipped; closing calls pop it through leave(). Plain values go through
// addLine, which appends to m_result. Nothing clears that list, so a second walk adds to the first
// one's lines.
JavaPropertiesWriter::JavaPropertiesWriter(const Types& types) : m_types(types) {}

// A type without a converter falls back on QVariant's own conversion, which gives an empty string
// where it cannot make text.
QString JavaPropertiesWriter::text(const QVariant& value, Descriptor type) const {
    const ValueConverter* converter = m_types.converter(type);
    return converter ? converter->toString(value) : value.toString();
}

void JavaPropertiesWriter::leave() {
    // removeLast() needs an element, so an unmatched closing call leaves the empty path alone.
    if (!m_path.isEmpty())
        m_path.removeLast();
}

void JavaPropertiesWriter::addLine(const QString& level, const QVariant& value, Descriptor type) {
    // The level stays only while the line is joined: path order, lines with level 2 and text x
    // gives "order.lines.2=x", and the next sibling starts from order.lines again.
    m_path.append(level);
    m_result.append(m_path.join(QLatin1Char('.')) + QLatin1Char('=') + text(value, type));
    m_path.removeLast();
}

bool JavaPropertiesWriter::begin(const QString& name, Descriptor) {
    m_path.append(name);
    return true;
}

void JavaPropertiesWriter::end(const QString&, Descriptor) {
    leave();
}

void JavaPropertiesWriter::property(const QString& name, const QVariant& value, Descriptor type) {
    addLine(name, value, type);
}

bool JavaPropertiesWriter::beginChild(const QString& name, Descriptor) {
    m_path.append(name);
    return true;
}

void JavaPropertiesWriter::endChild(const QString&, Descriptor) {
    leave();
}

bool JavaPropertiesWriter::beginCollection(const QString& name, Descriptor) {
    m_path.append(name);
    return true;
}

void JavaPropertiesWriter::endCollection(const QString&, Descriptor) {
    leave();
}

bool JavaPropertiesWriter::beginItem(const QString&, const QVariant& key, Descriptor keyType,
                                     Descriptor) {
    // The key becomes the level and the item name is dropped, since the items of one collection
    // share that name.
    m_path.append(text(key, keyType));
    return true;
}

void JavaPropertiesWriter::endItem(const QString&, const QVariant&, Descriptor, Descriptor) {
    leave();
}

void JavaPropertiesWriter::item(const QString&, const QVariant& key, Descriptor keyType,
                                const QVariant& value, Descriptor valueType) {
    addLine(text(key, keyType), value, valueType);
}

void JavaPropertiesWriter::source(const QObject*) {}

QString JavaPropertiesWriter::getTargetObjectName() const {
    return QString();
}

} // namespace Transform
