// The signal vocabulary of the program frameworks: a signal mask
// (Orvo::System::Signal::Mask) and handler objects (Signal::Handler with the
// kinds Signal::Endure and Signal::Ignore). They only record signal
// numbers: nothing is installed and the process's signal behaviour stays
// as it is.
#pragma once

#include "liborvo/system/export.h"

#include <memory>
#include <set>

namespace Orvo {
namespace System {
namespace Signal {

class ORVO_EXPORT Mask {
public:
    // The only accepted mode is 0, which changes nothing.
    using How = int;

    // No signal masked.
    Mask();
    // Every signal masked; the value is not used.
    explicit Mask(bool every);
    // Exactly the given signals masked.
    explicit Mask(int signal);
    explicit Mask(std::set<int> const& signals);
    Mask(int const* first, int const* last);
    // A mode other than 0 throws Orvo::System::Unsupported.
    Mask(bool every, How how);
    Mask(int signal, How how);
    Mask(std::set<int> const& signals, How how);
    Mask(int const* first, int const* last, How how);
    Mask(Mask const& other);
    Mask& operator=(Mask const& other);
    ~Mask();

    bool masked(int signal) const;

private:
    static void check(How how);

    // Null masks every signal.
    std::unique_ptr<std::set<int>> signals_;
};

class ORVO_EXPORT Handler {
public:
    Handler(Handler const& other) = default;
    Handler& operator=(Handler const& other) = default;
    virtual ~Handler();

    int signal() const noexcept { return signal_; }

protected:
    explicit Handler(int signal) noexcept : signal_(signal), reserved_(0) {}

private:
    int signal_;
    // Unread: the word after the number belongs to the handler's layout,
    // always 0.
    [[maybe_unused]] long reserved_;
};

// Endures the signal: its default action applies.
class ORVO_EXPORT Endure : public Handler {
public:
    explicit Endure(int signal) noexcept : Handler(signal) {}
    ~Endure() override;
};

class ORVO_EXPORT Ignore : public Handler {
public:
    explicit Ignore(int signal) noexcept : Handler(signal) {}
    ~Ignore() override;
};

} // namespace Signal
} // namespace System
} // namespace Orvo
