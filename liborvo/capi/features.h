// The feature entries every polymorphic family of the C interface shares
// (laps, focuses): tests by number, the list of present numbers and the test
// of a list, over the family's table of tests indexed by feature number.
#pragma once

#include "liborvo/capi/guard.h"

namespace Orvo {
namespace CAPI {

using FeatureTest = bool (*)(const void*);

// True when the object's dynamic type is a `Kind`; false for null.
template <typename Base, typename Kind>
bool HasKind(const void* object) {
    return object && dynamic_cast<Kind const*>(static_cast<Base const*>(object)) != nullptr;
}

template <unsigned Count>
class FeatureTable {
public:
    explicit constexpr FeatureTable(FeatureTest const (&tests)[Count]) : tests_(tests) {}

    // A number beyond the table is refused with code 1.
    bool has(const void* object, unsigned int feature) const {
        if (feature >= Count)
            return Fail(NullOrRefused, false);
        return tests_[feature](object);
    }

    // The present numbers, ascending; the caller gives room for Count.
    unsigned int list(const void* object, unsigned int* features) const {
        if (!features)
            return 0;
        unsigned count = 0;
        for (unsigned i = 0; i < Count; ++i)
            if (tests_[i](object))
                features[count++] = i;
        return count;
    }

    unsigned int present(const void* object) const {
        unsigned count = 0;
        for (unsigned i = 0; i < Count; ++i)
            count += tests_[i](object) ? 1 : 0;
        return count;
    }

    // n when all are present, i + 1 when entry i is the first absent one.
    unsigned int hasAll(const void* object, const unsigned int* features, unsigned int n) const {
        if (!features)
            return 0;
        unsigned examined = 0;
        while (examined < n) {
            bool const found = has(object, features[examined]);
            ++examined;
            if (!found)
                break;
        }
        return examined;
    }

    static constexpr unsigned int count() { return Count; }

private:
    FeatureTest const* tests_;
};

} // namespace CAPI
} // namespace Orvo
