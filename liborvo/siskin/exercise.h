// Orvo::Siskin::Exercise: an exercise the Siskin recorded, decoded from its
// 40-byte record: the heart-rate statistics and three zones as shares of the
// user's maximum heart rate then in force, the energy with its share from
// fat, and the speed and distance when a speed sensor was in use (the
// values the family's measured records share, curlew/measured.h).
#pragma once

#include "liborvo/curlew/exercise.h"
#include "liborvo/curlew/measured.h"
#include "liborvo/siskin/messages.h"

namespace Orvo {
namespace Siskin {

class ORVO_EXPORT Exercise : public ::Orvo::Curlew::Exercise, public ::Orvo::Curlew::Measured {
public:
    // A field that forms no date, time or duration throws what the calendar
    // throws.
    explicit Exercise(File::Reply const& record);
    Exercise(Exercise const&) = delete;
    Exercise& operator=(Exercise const&) = delete;
    ~Exercise() override;
};

} // namespace Siskin
} // namespace Orvo
