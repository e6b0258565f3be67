// The sport-zone page in its states and the zone optimizer's question, on
// the built-in zones, for corvid-screens.
#pragma once

#include <functional>

#include <QString>

class QWidget;

// `save` settles a shown widget and writes its picture under the name.
void screensSportZonesPages(const std::function<void(QWidget*, const QString&)>& save);
