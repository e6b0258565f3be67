// Decoding a Siskin exercise record.
#include "liborvo/siskin/exercise.h"

namespace Orvo {
namespace Siskin {

Exercise::Exercise(File::Reply const& record)
    : ::Orvo::Curlew::Exercise(record),
      ::Orvo::Curlew::Measured(::Orvo::Curlew::MeasuredFields(record)) {}

Exercise::~Exercise() {}

} // namespace Siskin
} // namespace Orvo
