// The device settings tabs of a Finch-like and a Heron-like unit and the
// bike display page in several states, on made-up data, for corvid-screens.
#pragma once

#include <functional>

#include <QString>

class QWidget;

// `save` settles a shown widget and writes its picture under the name.
void screensDeviceTabsAndDisplayPages(const std::function<void(QWidget*, const QString&)>& save);
