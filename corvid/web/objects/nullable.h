// Corvid::Nullable<T>: an optional value of the web objects, absent or owning
// one heap copy of a T. The XML writer leaves absent values out.
#pragma once

namespace Corvid {

template <typename T>
class Nullable {
public:
    Nullable() = default;
    // Absent for a null pointer, otherwise a copy of the pointed-to value.
    explicit Nullable(const T* value) : m_value(value ? new T(*value) : nullptr) {}
    Nullable(const Nullable& other) : m_value(other.m_value ? new T(*other.m_value) : nullptr) {}
    Nullable& operator=(const Nullable& other) {
        if (this == &other)
            return *this;
        if (!other.m_value) {
            delete m_value;
            m_value = nullptr;
        } else if (m_value) {
            *m_value = *other.m_value;
        } else {
            m_value = new T(*other.m_value);
        }
        return *this;
    }
    ~Nullable() { delete m_value; }

    bool isNull() const { return m_value == nullptr; }
    // An absent value reads as T's default, which lives as long as the program.
    const T& value() const {
        static const T absent{};
        return m_value ? *m_value : absent;
    }

private:
    T* m_value = nullptr;
};

} // namespace Corvid
