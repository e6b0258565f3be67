// A stand-in for a sample of the device data model in the tests of the
// value templates: it offers only the four orderings that the templates may
// use, and equality for the tests' own checks.
#pragma once

namespace OrvoTest {

class Sample {
public:
    explicit Sample(int v = 0) : v(v) {}
    bool operator<(Sample const& o) const { return v < o.v; }
    bool operator<=(Sample const& o) const { return v <= o.v; }
    bool operator>(Sample const& o) const { return v > o.v; }
    bool operator>=(Sample const& o) const { return v >= o.v; }
    int v;
};

inline bool operator==(Sample const& a, Sample const& b) {
    return a.v == b.v;
}

} // namespace OrvoTest
