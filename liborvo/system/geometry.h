// Orvo::Point2D<T> and Orvo::Size2D<T>: a place and an extent on a device's
// display, such as where a training-view element sits and how large it is,
// or where a sensor mark sits on a sport icon.
#pragma once

namespace Orvo {

template <typename T>
class Point2D {
public:
    Point2D() : x_(), y_() {}
    Point2D(T const& x, T const& y) : x_(x), y_(y) {}

    T const& x() const noexcept { return x_; }
    T const& y() const noexcept { return y_; }
    void x(T const& x) { x_ = x; }
    void y(T const& y) { y_ = y; }

    bool operator==(Point2D const& other) const { return x_ == other.x_ && y_ == other.y_; }
    bool operator!=(Point2D const& other) const { return !(*this == other); }

private:
    T x_;
    T y_;
};

template <typename T>
class Size2D {
public:
    Size2D() : width_(), height_() {}
    Size2D(T const& width, T const& height) : width_(width), height_(height) {}

    T const& width() const noexcept { return width_; }
    T const& height() const noexcept { return height_; }
    void width(T const& width) { width_ = width; }
    void height(T const& height) { height_ = height; }

    bool operator==(Size2D const& other) const {
        return width_ == other.width_ && height_ == other.height_;
    }
    bool operator!=(Size2D const& other) const { return !(*this == other); }

private:
    T width_;
    T height_;
};

} // namespace Orvo
