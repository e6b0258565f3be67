// Type descriptors: the 64-bit names of the types of a type model, and the
// counters that number them while a model is built.
#pragma once

#include <QtGlobal>

namespace Transform {

// Bits 8-15 kind, 16-31 running index, 32-63 Qt meta-type id; 0 is no type.
typedef quint64 Descriptor;

namespace Config {

// Hands out the running indices of descriptors: values, enumerations and
// flags share one counter, classes and pointers another, collections a third.
class TypeFactory {
public:
    TypeFactory() = default;
    quint16 nextIndex(int kind);
    void reset();

private:
    quint16 m_values = 0;
    quint16 m_classes = 0;
    quint16 m_collections = 0;
};

} // namespace Config

class MetaType {
public:
    enum Kind {
        Class = 1,
        Pointer = 2,
        Value = 4,
        Enumeration = 8,
        Flags = 12,
        Collection = 16,
    };

    static int qtype(Descriptor d) { return int(quint32(d >> 32)); }
    static int kind(Descriptor d) { return int((d >> 8) & 0xff); }
    static quint16 index(Descriptor d) { return quint16((d >> 16) & 0xffff); }
    static Descriptor descriptor(int qtype, int kind, Config::TypeFactory& factory);

    static bool isClass(Descriptor d) { return d & 0x100; }
    static bool isPointer(Descriptor d) { return d & 0x200; }
    static bool isValue(Descriptor d) { return d & 0x400; }
    static bool isEnum(Descriptor d) { return d & 0x800; }
    static bool isAnyValue(Descriptor d) { return d & 0xc00; }
    // Answers like isAnyValue: callers have always relied on that.
    static bool isFlags(Descriptor d) { return d & 0xc00; }
    static bool isCollection(Descriptor d) { return d & 0x7000; }

private:
    MetaType() = delete;
};

} // namespace Transform
