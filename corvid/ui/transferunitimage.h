// The picture of a page or window that shows a data transfer unit: the
// picture asked for when there is one, else the unit of the link type.
#pragma once

#include <QPixmap>
#include <QString>

// The resource path that transferUnitImage shows: the given path in lower
// case when it loads; else by link type 2 ":/images/bg_grommet_right.png"
// (side 1) or ":/images/grommet.png", 1 ":/images/bg_ferrule_right.png"
// (side 1) or ":/images/bg_ferrule.png", any other ":/images/bg_usb.png".
QString transferUnitImagePath(int linkType, const QString& path, int side);
// Side 1 is the right-hand picture.
QPixmap transferUnitImage(int linkType, const QString& path, int side);
