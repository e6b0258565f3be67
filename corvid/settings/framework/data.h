// The value holder of a settings page. A Qt object only so that models and
// views can tell page classes apart with qobject_cast/dynamic_cast; each
// page class brings its own field-by-field ==, != and assignment.
#pragma once

#include <QObject>

class Data : public QObject {
    Q_OBJECT
public:
    explicit Data(QObject* parent = nullptr) : QObject(parent) {}
    // Only the parent is shared: the Qt object itself is never copied.
    Data(const Data& other) : QObject(other.parent()) {}
    Data& operator=(const Data&) { return *this; }
};
