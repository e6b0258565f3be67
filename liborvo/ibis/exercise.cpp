// The Ibis exercise and zone.
#include "liborvo/ibis/exercise.h"

#include "liborvo/constants/constants.h"
#include "liborvo/ibis/commands.h"

namespace Orvo {
namespace Ibis {

// The base class reads the header values from the reply; samples and states start empty until the
// monitor downloads the body.
Exercise::Exercise(File::Reply const& reply)
    : ::Orvo::Curlew::Exercise(reply), zones_(), consumption_(Constants::Ibis::Energy()), steps_(0),
      samples_(), states_() {}

Exercise::~Exercise() {
    // The zones are owned here; two copies would delete them twice.
    for (::Orvo::Zone::Base* zone : zones_)
        delete zone;
}

// The zone base is virtual, so this most derived class must initialise it.
Zone::Zone(Duration const& inside, unsigned int position)
    : ::Orvo::Zone::Base(inside),
      ::Orvo::Met::Zone(static_cast<::Orvo::Met::Zone::Effect>(position)) {}
Zone::Zone(Zone const& other) = default;
Zone& Zone::operator=(Zone const& other) {
    ::Orvo::Met::Zone::operator=(other);
    return *this;
}
Zone::~Zone() {}

} // namespace Ibis
} // namespace Orvo
