// The registry of object classes, collections and value types from which the
// type model is built, and the error it reports.
#pragma once

#include <QSharedPointer>
#include <QString>

namespace Transform {

class Collection;
class ObjectFactory;
class Types;
class ValueConverter;

class ConfigurationException {
public:
    explicit ConfigurationException(const QString& message);
    ConfigurationException(const ConfigurationException& other);
    ConfigurationException& operator=(const ConfigurationException& other);
    ~ConfigurationException();
    const QString& message() const;

private:
    QString m_message;
};

namespace Config {
class Registry;
}

// Registered factories, collections and converters are never freed by the
// configuration: the built model keeps using them. Copies share one registry.
class Configuration {
public:
    explicit Configuration(bool registerBuiltInValueTypes = true);
    Configuration(const Configuration& other);
    Configuration& operator=(const Configuration& other);
    ~Configuration();

    void registerClass(int typeId, ObjectFactory* factory);
    void registerValue(int typeId, ValueConverter* converter);
    void registerList(int typeId, Collection* collection);
    // Marks the object or list property `propertyName` of the registered
    // class `typeId` as a part that only the documents written carry (a
    // request's own part of a record both directions share): the documents
    // read leave it out by design, so where one lacks it nothing can be
    // taken for a wrapper around it. Read as any other part where a
    // document holds it. build() throws when the class is not registered
    // or has no such property.
    void registerOutgoingPart(int typeId, const char* propertyName);
    // Names the value property `propertyName` of the registered class
    // `typeId` as what tells its objects apart as items of a list: the
    // value by which the program matches or places them (a start time, an
    // id). Classes derived from it share it, unless they name their own.
    // build() throws when the class is not registered or has no such value
    // property; a second key named for one class replaces the first.
    void registerItemKey(int typeId, const char* propertyName);
    void registerValueTypes();

    // Checks the declarations and returns a new model owned by the caller;
    // throws ConfigurationException at the first inconsistency.
    Types* build();
    void unregisterTypes();

private:
    QSharedPointer<Config::Registry> m_registry;
};

} // namespace Transform
