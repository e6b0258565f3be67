// The general and training pages of the device settings and a message of
// the training page's checks, on made-up data, for corvid-screens.
#pragma once

#include <functional>

#include <QString>

class DeviceTrainingSettingsData;
class GeneralSettingsData;
class QWidget;

// The made-up values of a Heron-like unit's general page and a Finch-like
// unit's training page.
GeneralSettingsData screensGeneralData();
DeviceTrainingSettingsData screensTrainingData();

// `save` settles a shown widget and writes its picture under the name.
void screensGeneralAndTrainingPages(const std::function<void(QWidget*, const QString&)>& save);
