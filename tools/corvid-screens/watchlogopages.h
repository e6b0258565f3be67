// The watch and logo pages of the device settings and the small editors of
// the settings pages, on made-up data, for corvid-screens.
#pragma once

#include <functional>

#include <QString>

class QWidget;

// `save` settles a shown widget and writes its picture under the name.
void screensWatchAndLogoPages(const std::function<void(QWidget*, const QString&)>& save);
