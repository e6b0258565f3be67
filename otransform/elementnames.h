// Element names of properties under a naming policy, made once per name:
// a document repeats the same few names for every item.
#pragma once

#include "otransform/namingpolicy.h"

#include <QHash>
#include <QString>

namespace Transform {

class ElementNames {
public:
    explicit ElementNames(const NamingPolicy& policy) : m_policy(&policy) {}

    const QString& of(const QString& property) {
        auto known = m_names.constFind(property);
        if (known == m_names.cend())
            known = m_names.insert(property, m_policy->propertyToName(property));
        return known.value();
    }

private:
    const NamingPolicy* m_policy;
    QHash<QString, QString> m_names;
};

} // namespace Transform
