// Corvid::Object::Limit<T>: two bounds, lower then upper, the plain base of
// the zone, limit, repetition and sleep-index classes.
#pragma once

namespace Corvid {
namespace Object {

template <typename T>
class Limit {
public:
    Limit() : m_lower(), m_upper() {}
    Limit(const T& lower, const T& upper) : m_lower(lower), m_upper(upper) {}

    const T& lower() const { return m_lower; }
    void setLower(const T& lower) { m_lower = lower; }
    const T& upper() const { return m_upper; }
    void setUpper(const T& upper) { m_upper = upper; }

private:
    T m_lower;
    T m_upper;
};

} // namespace Object
} // namespace Corvid
