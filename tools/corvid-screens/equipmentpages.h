// The equipment page on a simulated Finch: the bike list and the editor's
// General and Display tabs, for corvid-screens.
#pragma once

#include <functional>

#include <QString>

class QWidget;

// `save` settles a shown widget and writes its picture under the name.
void screensEquipmentPages(const std::function<void(QWidget*, const QString&)>& save);
