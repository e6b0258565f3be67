// The interface through which the mapping library makes and frees objects of
// a registered class.
#pragma once

class QObject;

namespace Transform {

// One instance per registered class. Registered classes must have QObject as
// their first base: the library reaches an object held inside a QVariant
// through the variant's data address.
class ObjectFactory {
public:
    virtual ~ObjectFactory() = default;
    // Registers "<class name>*" as a pointer to the class; returns its id.
    virtual int registerPointerType(const char* typeName) = 0;
    // A new object in its default state, owned by the caller.
    virtual QObject* create() = 0;
    // Frees an object made by create(); null is ignored.
    virtual void destroy(QObject* object) = 0;
};

} // namespace Transform
