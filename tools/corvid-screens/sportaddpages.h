// The add-sport page and the sport icon chooser, on made-up data, for
// corvid-screens.
#pragma once

#include <functional>

#include <QString>

class QWidget;

// `save` settles a shown widget and writes its picture under the name.
void screensSportAddPages(const std::function<void(QWidget*, const QString&)>& save);
