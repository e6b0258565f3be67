// Every window state that corvid-screens shows, one at a time, for a
// caller that takes each shown state: the program writes a picture of it,
// the window test checks its layout.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// Takes a shown, settled widget and the name of its state.
using ScreensSave = std::function<void(QWidget*, const QString&)>;

// Lets the window system show the widget and paint it.
void screensSettle(QWidget* widget);

// Lets the events flow until `condition` holds; false after a generous
// wait.
bool screensWaitFor(const std::function<bool()>& condition);

// Shows every state in turn and hands each to `save`; `atEnd` runs while
// the settings stand-in and a text message are still on the screen. The
// application, its resources and its style sheet are the caller's. Returns
// the number of groups whose unit did not come, load or take a save.
int screensAll(const ScreensSave& save, const std::function<void()>& atEnd = {});
