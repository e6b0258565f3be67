// The training computer's settings window, its host frame with the
// widget, on each of the simulator's twelve models: every page the model
// shows, and the program's Exit with a changed setting (its question and
// the slow save it waits for), for corvid-screens.
#pragma once

#include <functional>

#include <QString>

class QWidget;

// `save` settles a shown widget and writes its picture under the name;
// false when a unit did not come or did not load.
bool screensSettingsWindow(const std::function<void(QWidget*, const QString&)>& save);
