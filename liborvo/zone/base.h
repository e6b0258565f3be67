// Orvo::Zone::Base: the root of every zone, holding the time spent inside
// it. Each kind of zone derives from it virtually, so a zone of two kinds (a
// heart-rate and an energy zone) has one time inside.
#pragma once

#include "liborvo/system/duration.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <vector>

namespace Orvo {
namespace Zone {

class ORVO_EXPORT Base {
public:
    Base();
    explicit Base(Duration const& inside);
    Base(Base const& other);
    Base& operator=(Base const& other);
    virtual ~Base();

    Duration const& inside() const noexcept { return inside_; }
    void inside(Duration const& value) { inside_ = value; }

private:
    Duration inside_;
};

} // namespace Zone

// An optional's copy refuses a value it cannot take as an Argument over the
// optional: declared beside the zone itself, so that every file holding an
// optional list of zones (an activity record's) takes the library's instance.
extern template class Exception::Argument<Optional<std::vector<Zone::Base*>>&>;

} // namespace Orvo
