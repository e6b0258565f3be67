/*
 * Takes a picture file picked in the logo widget and turns it into a change of the model's data.
 * The widget's logoSelected signal leads to onLogoSelected, which copies the present values, reads
 * the file through LogoPicture, asks before any conversion, and hands the copy to the model. Until
 * that last step the model is untouched, so a refusal at any point leaves the page as it was.
 */
#include "corvid/settings/logo/logocontroller.h"

#include "corvid/ground/appsettings.h"
#include "corvid/settings/logo/logodata.h"
#include "corvid/settings/logo/logomodel.h"
#include "corvid/settings/logo/logopicture.h"
#include "corvid/settings/logo/logowidget.h"
#include "corvid/ui/corvidadopteddialog.h"

#include <QFileInfo>

LogoController::LogoController(LogoModel* model, QObject* parent)
    : PageController(model, parent), m_logoModel(model) {
    retranslate();
}

void LogoController::view(LogoWidget* view) {
    // The earlier view is fetched before bindView() is given the new one, so its file choices no
    // longer arrive here. A null view only undoes this link.
    if (auto* previous = qobject_cast<LogoWidget*>(boundView()))
        disconnect(previous, &LogoWidget::logoSelected, this, &LogoController::onLogoSelected);
    bindView(view);
    if (view)
        connect(view, &LogoWidget::logoSelected, this, &LogoController::onLogoSelected, Qt::UniqueConnection);
}

QString LogoController::pageTitle() const {
    return tr("Device Settings");
}

void LogoController::refreshModelTexts() {
    m_logoModel->retranslate();
}

void LogoController::onLogoSelected(QString path) {
    if (!QFileInfo::exists(path))
        return;
    const auto* present = qobject_cast<const LogoData*>(m_logoModel->data());
    if (!present)
        return;
    LogoData changed(*present);
    QImage picture = LogoPicture::read(path);
    if (picture.isNull())
        return;
    // The present image sets the target size. A one-bit 64 by 30 picture replacing a 64 by 30 logo
    // goes in without a question.
    const QSize logoSize = changed.image.size();
    if (LogoPicture::needsAdjustment(picture, logoSize)) {
        if (changeImageRequest() != 1)
            return;
        picture = LogoPicture::adjust(picture, logoSize);
    }
    if (picture.isNull())
        return;
    changed.image = picture;
    changed.fileName = path;
    m_logoModel->setData(&changed);
}

int LogoController::changeImageRequest() {
    CorvidAdoptedDialog question(
        tr("Image adjustment required"),
        tr("Logo image from the specified file needs to be automatically scaled to optimal size and "
           "converted to black and white format."),
        {{16384, tr("Continue")}, {65536, tr("Cancel")}}, boundView(), AppSettings::serviceMode(),
        AppSettings::modePrefix());
    return question.exec();
}
