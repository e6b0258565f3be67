// Naming policies: how property and class names become element names and
// back.
#pragma once

#include <QString>

namespace Transform {

class NamingPolicy {
public:
    virtual ~NamingPolicy() = default;
    virtual QString propertyToName(const QString& property) const = 0;
    virtual QString nameToProperty(const QString& name) const = 0;
    virtual QString classToName(const QString& className) const = 0;
    virtual QString nameToClass(const QString& name) const = 0;
};

// The identity in all four directions.
class NoNamingPolicy : public NamingPolicy {
public:
    QString propertyToName(const QString& property) const override { return property; }
    QString nameToProperty(const QString& name) const override { return name; }
    QString classToName(const QString& className) const override { return className; }
    QString nameToClass(const QString& name) const override { return name; }

    // One stateless instance serves every writer and reader given no policy.
    static const NoNamingPolicy& instance();
};

// camelCase properties and CamelCase classes to dash-case elements: the
// property declarations of the web classes are the wire schema.
class CaseDashNamingPolicy : public NamingPolicy {
public:
    CaseDashNamingPolicy() = default;
    CaseDashNamingPolicy(const CaseDashNamingPolicy&) = default;
    CaseDashNamingPolicy& operator=(const CaseDashNamingPolicy&) = default;

    QString propertyToName(const QString& property) const override;
    QString nameToProperty(const QString& name) const override;
    QString classToName(const QString& className) const override;
    QString nameToClass(const QString& name) const override;
};

} // namespace Transform
