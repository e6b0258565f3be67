// The identity and the case-dash naming policies.
#include "otransform/namingpolicy.h"

#include <QRegularExpression>
#include <QStringList>

namespace Transform {

// Translates names between capitals and dashes, with the identity policy as a shared object built
// on first use. Property names are handled character by character, class names by a pattern.
// classToName drops the namespace and whatever the pattern does not match, so nameToClass cannot
// always restore the original.
const NoNamingPolicy& NoNamingPolicy::instance() {
    static const NoNamingPolicy policy;
    return policy;
}

QString CaseDashNamingPolicy::propertyToName(const QString& property) const {
    QString result;
    result.reserve(property.size() + 4);
    for (int i = 0; i < property.size(); ++i) {
        const QChar c = property.at(i);
        if (c.category() != QChar::Letter_Uppercase) {
            result.append(c);
            continue;
        }
        // A leading capital gets no dash, each later one its own: unitPrice gives unit-price,
        // itemID gives item-i-d.
        if (i > 0)
            result.append(QLatin1Char('-'));
        result.append(c.toLower());
    }
    return result;
}

QString CaseDashNamingPolicy::nameToProperty(const QString& name) const {
    QString result;
    if (name.isEmpty())
        return result;
    result.reserve(name.size());
    result.append(name.at(0).toLower());
    for (int i = 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c != QLatin1Char('-')) {
            result.append(c);
            continue;
        }
        // A trailing dash has no letter to raise and is dropped.
        if (i + 1 < name.size())
            result.append(name.at(i + 1).toUpper());
        // Steps over the character just raised; without this, unit-price would give unitPprice.
        ++i;
    }
    return result;
}

QString CaseDashNamingPolicy::classToName(const QString& className) const {
    const QString last = className.split(QStringLiteral("::")).last();
    const QString text = QString::fromLatin1(last.toLatin1());
    // A piece needs a capital or digit to start, and a run of them stays together: LineItem2 gives
    // line-item-2, but myClass gives only class.
    static const QRegularExpression piece(QStringLiteral("([A-Z0-9]+[a-z]*)"));
    QStringList pieces;
    auto matches = piece.globalMatch(text);
    while (matches.hasNext()) {
        QString p = matches.next().captured(1);
        // Only the first character is lowered, so XMLFile, a single piece, becomes xMLFile.
        p[0] = p.at(0).toLower();
        pieces.append(p);
    }
    return pieces.join(QLatin1Char('-'));
}

QString CaseDashNamingPolicy::nameToClass(const QString& name) const {
    const QStringList parts = name.split(QLatin1Char('-'));
    QString result;
    for (const QString& part : parts) {
        // A leading, trailing or doubled dash yields an empty part, which has no first character
        // to raise.
        if (part.isEmpty())
            continue;
        result.append(part.at(0).toUpper());
        result.append(part.midRef(1));
    }
    return result;
}

} // namespace Transform
