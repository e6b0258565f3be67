// The sport list page, the sport edit view and the training views of a
// sport, on made-up data, for corvid-screens.
#pragma once

#include <functional>

#include <QString>

class QWidget;

// `save` settles a shown widget and writes its picture under the name.
void screensSportPages(const std::function<void(QWidget*, const QString&)>& save);
