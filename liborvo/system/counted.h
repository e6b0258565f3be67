// The handle of a platform object that the copies of an operating-system
// class share: copying raises the object's interlocked count, and the last
// handle to go deletes the object (whose destructor closes what it holds).
#pragma once

#include <atomic>
#include <cstdint>

namespace Orvo {
namespace System {

// P has a member `std::atomic<std::int32_t> references` starting at 1. Only
// the platform files, where P is complete, instantiate the members.
template <typename P>
class Counted {
public:
    explicit Counted(P* object) noexcept : object_(object) {}
    Counted(Counted const& other) noexcept : object_(other.object_) { object_->references++; }
    Counted& operator=(Counted const& other) noexcept {
        if (object_ != other.object_) {
            other.object_->references++;
            drop();
            object_ = other.object_;
        }
        return *this;
    }
    ~Counted() { drop(); }

    P* operator->() const noexcept { return object_; }
    P& operator*() const noexcept { return *object_; }

private:
    void drop() noexcept {
        if (object_->references.fetch_sub(1) == 1)
            delete object_;
    }
    P* object_;
};

} // namespace System
} // namespace Orvo
