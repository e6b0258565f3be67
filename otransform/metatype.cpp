// Composition of type descriptors and their running indices.
#include "otransform/metatype.h"

namespace Transform {
namespace Config {

// Numbers types per group and packs the number into a descriptor; counting up before returning
// makes 1 the first index, while a kind outside the three groups gets 0.
quint16 TypeFactory::nextIndex(int kind) {
    if (kind & (4 | 8))
        return ++m_values;
    if (kind & (1 | 2))
        return ++m_classes;
    if (kind == 16 || kind == 32 || kind == 48 || kind == 64)
        return ++m_collections;
    return 0;
}

void TypeFactory::reset() {
    m_values = 0;
    m_classes = 0;
    m_collections = 0;
}

} // namespace Config

Descriptor MetaType::descriptor(int qtype, int kind, Config::TypeFactory& factory) {
    const quint16 index = factory.nextIndex(kind);
    // Type id 10, index 1 and kind 4 give 0xA00010400.
    return (Descriptor(quint32(qtype)) << 32) | (Descriptor(index) << 16) |
           (Descriptor(kind & 0xff) << 8);
}

} // namespace Transform
