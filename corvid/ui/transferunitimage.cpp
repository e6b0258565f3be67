/*
 * Picks the picture for a data transfer unit: a requested path that loads wins, and otherwise the
 * link type and side choose a built-in one.
 */
#include "corvid/ui/transferunitimage.h"

#include <QImageReader>

QString transferUnitImagePath(int linkType, const QString& path, int side) {
    const QString lowered = path.toLower();
    // canRead() checks the header only: cheaper than decoding a backdrop
    // twice.
    if (!lowered.isEmpty() && QImageReader(lowered).canRead())
        return lowered;
    const bool right = side == 1;
    switch (linkType) {
    case 2:
        return right ? QStringLiteral(":/images/bg_grommet_right.png") : QStringLiteral(":/images/grommet.png");
    case 1:
        return right ? QStringLiteral(":/images/bg_ferrule_right.png") : QStringLiteral(":/images/bg_ferrule.png");
    default:
        return QStringLiteral(":/images/bg_usb.png");
    }
}

QPixmap transferUnitImage(int linkType, const QString& path, int side) {
    const QString lowered = path.toLower();
    if (!lowered.isEmpty()) {
        const QPixmap picture(lowered);
        if (!picture.isNull())
            return picture;
    }
    // Passing an empty path forces the link type's picture; a file whose header reads but whose
    // data does not decode would otherwise be chosen again.
    return QPixmap(transferUnitImagePath(linkType, QString(), side));
}
