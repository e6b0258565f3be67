// How a training computer is linked to this machine.
#pragma once

#include <QString>

namespace CorvidGlobals {
namespace LinkType {

enum Type : qint32 { Undefined = 0, Ferrule = 1, Grommet = 2, Tethra = 3 };

// A unit reached by an address is on the Grommet; without one, only the
// model named exactly "Plover" sits on the Tethra, every other on the
// Ferrule.
inline Type of(bool hasAddress, const QString& model) {
    if (hasAddress)
        return Grommet;
    return model == QLatin1String("Plover") ? Tethra : Ferrule;
}

} // namespace LinkType
} // namespace CorvidGlobals
