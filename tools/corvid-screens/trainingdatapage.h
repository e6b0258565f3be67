// The training-data page on made-up exercises: with checked rows, and
// during and after an export shown under it as the settings window shows
// its progress, for corvid-screens.
#pragma once

#include <functional>

#include <QString>

class QWidget;

// `save` settles a shown widget and writes its picture under the name.
void screensTrainingDataPage(const std::function<void(QWidget*, const QString&)>& save);
