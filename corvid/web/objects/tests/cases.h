// Helpers of the object tests: present nullable values, durations in
// minutes, and tables of objects rendered under the root "x".
#pragma once

#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/nullable.h"
#include "corvid/web/objects/tests/schema.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Cases {

template <typename T>
Corvid::Nullable<T> present(T value) {
    return Corvid::Nullable<T>(&value);
}

inline Corvid::Object::Duration minutes(int count) {
    return Corvid::Object::Duration(0, 0, 0, 0, count, 0, 0);
}

// Renders what a function builds, under a root name of the case's own.
struct RenderCase {
    const char* name;
    std::function<QString()> render;
    const char* xml;
};

template <typename T>
std::function<QString()> rendered(std::function<void(T&)> fill = [](T&) {}) {
    return [fill] {
        T object;
        fill(object);
        return Schema::render(object, QStringLiteral("x"));
    };
}

inline void expectRenders(const std::vector<RenderCase>& cases) {
    for (const RenderCase& c : cases)
        EXPECT_EQ(c.render(), c.xml) << c.name;
}

} // namespace Cases
