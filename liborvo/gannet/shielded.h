// Calls into code the link does not own (the application's notifications,
// the models' creators) from the link's own threads: what such a call
// throws must not end the thread, but it is named so it can be logged.
#pragma once

#include "liborvo/system/exception.h"

#include <exception>
#include <type_traits>

namespace Orvo {
namespace Gannet {

// Runs `call` and gives its result; when it throws, gives a value-built
// result instead and hands `report` the name of what was thrown (a library
// exception's class, a standard exception's text).
template <typename Call, typename Report>
auto Shielded(Call call, Report report) noexcept -> decltype(call()) {
    using Result = decltype(call());
    try {
        return call();
    } catch (::Orvo::Exception::Abstract const& e) {
        report(e.name());
    } catch (std::exception const& e) {
        report(e.what());
    } catch (...) {
        report("an unknown exception");
    }
    if constexpr (!std::is_void_v<Result>)
        return Result();
}

} // namespace Gannet
} // namespace Orvo
