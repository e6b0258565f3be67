// Value texts as XML may hold them.
#include "otransform/xmltext.h"

#include "otransform/types.h"
#include "otransform/valueconverter.h"

#include <QDebug>

namespace Transform {

namespace {
// XML 1.0 allows tab, line feed, carriage return, everything from U+0020 up to
// U+FFFD except lone surrogates, and the supplementary planes. A document
// holding anything else is refused as a whole by strict readers.
bool allowedInXml(const QString& text, int at) {
    const QChar c = text.at(at);
    const ushort u = c.unicode();
    if (c.isHighSurrogate())
        return at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return at > 0 && text.at(at - 1).isHighSurrogate();
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xFFFD);
}
} // namespace

QString xmlText(const QString& text, const QString& element) {
    // Most texts are numbers and words: the characters from U+0020 to just
    // below the surrogates need no closer look, and a text made of them only
    // is kept as it is.
    const auto* const units = reinterpret_cast<const ushort*>(text.constData());
    const int size = text.size();
    int plain = 0;
    while (plain < size && units[plain] >= 0x20 && units[plain] < 0xD800)
        ++plain;
    if (plain == size)
        return text;
    QString kept;
    int dropped = 0;
    for (int i = plain; i < size; ++i) {
        if (allowedInXml(text, i)) {
            if (dropped)
                kept.append(text.at(i));
        } else {
            if (!dropped)
                kept = text.left(i);
            ++dropped;
        }
    }
    if (!dropped)
        return text;
    qWarning() << "Transform::DomWriter: left out" << dropped
               << "characters that XML does not allow from the text of" << element;
    return kept.isNull() ? QString(QLatin1String("")) : kept;
}

QString xmlValueText(const Types& types, const QVariant& value, Descriptor type,
                     const QString& element) {
    // An unset character converts to U+0000; its empty text reads back unset.
    if (value.userType() == QMetaType::QChar && value.value<QChar>().isNull())
        return QString(QLatin1String(""));
    const ValueConverter* converter = types.converter(type);
    const QString content = converter ? converter->toString(value) : value.toString();
    return content.isNull() ? content : xmlText(content, element);
}

} // namespace Transform
