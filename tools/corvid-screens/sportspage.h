// The Sport Profiles page on the simulator's Egret and Heron, for
// corvid-screens.
#pragma once

#include <functional>

#include <QString>

class QWidget;

// `save` settles a shown widget and writes its picture under the name;
// false when a unit could not be mounted or a save did not reach it.
bool screensSportsPage(const std::function<void(QWidget*, const QString&)>& save);
