// The main controller's framed dialogs and the shared window decoration.
#include "corvid/ui/maindialogs.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/weblinks.h"
#include "corvid/ui/progressbarframe.h"
#include "corvid/ui/textframe.h"
#include "corvid/ui/tools.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTransform>
#include <QWidget>

namespace {

// The standard-button ids of the button maps.
constexpr int kMainDialogOk = 1024;
constexpr int kMainDialogSave = 2048;
constexpr int kMainDialogYes = 16384;
constexpr int kMainDialogNo = 65536;
constexpr int kMainDialogClose = 2097152;
constexpr int kMainDialogCancel = 4194304;

// Shared by the run-service dialog and its text, which have to stay equally wide.
constexpr int kRunServiceDialogWidth = 400;

// The four corners, clockwise from the top-left: a corner picture drawn for
// the top-left mirrored into the others.
QImage decorationMirroredCorner(const QImage& topLeft, int corner) {
    // Corner numbers must agree with decorationCornerPosition: 1 is flipped left to right, 2 both
    // ways, 3 top to bottom, and 0 is the picture as drawn.
    switch (corner) {
    case 1: return topLeft.mirrored(true, false);
    case 2: return topLeft.mirrored(true, true);
    case 3: return topLeft.mirrored(false, true);
    default: return topLeft;
    }
}

// Gives the top-left point at which a corner picture touches its corner of the widget. For a 400 x
// 300 widget and a 20 x 20 picture, corners 0 to 3 start at (0, 0), (380, 0), (380, 280) and (0,
// 280).
QPoint decorationCornerPosition(const QSize& widget, const QSize& corner, int index) {
    switch (index) {
    case 1: return QPoint(widget.width() - corner.width(), 0);
    case 2: return QPoint(widget.width() - corner.width(), widget.height() - corner.height());
    case 3: return QPoint(0, widget.height() - corner.height());
    default: return QPoint(0, 0);
    }
}

// Keeps a decorated widget's shape in step with its size: dialogs grow when
// their content prints a message, and a mask of the old size would cut off
// what was added.
class DialogDecoration : public QObject {
public:
    // The widget becomes the parent, so the decoration is deleted with it and needs no other
    // owner.
    explicit DialogDecoration(QWidget* widget) : QObject(widget), m_widget(widget) {
        // decorateDialog finds an existing decoration by this name. The class has no Q_OBJECT, so
        // the search cannot tell its type apart from other QObjects: no other direct child of a
        // decorated widget may use the name.
        setObjectName(QStringLiteral("dialogDecoration"));
        const QImage border(QStringLiteral(":/images/dialogback_corner_border.png"));
        for (int i = 0; i < 4; ++i) {
            m_borders[i] = new QLabel(widget);
            m_borders[i]->setObjectName(QStringLiteral("lblDialogCorner%1").arg(i));
            // The pictures lie over the dialog's corners; clicks there have to reach what is
            // beneath them.
            m_borders[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_borders[i]->setPixmap(QPixmap::fromImage(decorationMirroredCorner(border, i)));
        }
        widget->installEventFilter(this);
    }

    // Rebuilds the mask and places the corner pictures for the widget's current size. Can be
    // called repeatedly, since it starts from the resource images each time and reuses the four
    // labels.
    void apply() {
        QWidget* widget = m_widget;
        if (!widget)
            return;
        const QSize size = widget->size();
        // An empty size leaves m_applied untouched, so the first resize to a real size still
        // builds the mask.
        if (size.isEmpty())
            return;
        const QImage back = QImage(QStringLiteral(":/images/dialogback.png"))
                                .scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage corner(QStringLiteral(":/images/dialogback_corner.png"));
        QImage shape(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; leftover alpha would end up in the mask.
        shape.fill(Qt::transparent);
        {
            QPainter painter(&shape);
            painter.drawImage(0, 0, back);
            // From here on a drawn picture only lowers the alpha already there: where a corner
            // picture is transparent the background is erased, and outside the four corners it is
            // unchanged.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            for (int i = 0; i < 4; ++i)
                painter.drawImage(decorationCornerPosition(size, corner.size(), i), decorationMirroredCorner(corner, i));
        }
        // The inner scope has ended the painter by now, so the image is complete when its alpha is
        // read. A mask has one bit per pixel, so edges are hard; the border pictures lie over
        // them.
        widget->setMask(QBitmap::fromImage(shape.createAlphaMask()));
        for (int i = 0; i < 4; ++i) {
            // Placed by the border picture's own size, which need not equal that of the picture
            // that cuts the mask.
            const QSize picture = m_borders[i]->pixmap(Qt::ReturnByValue).size();
            m_borders[i]->setGeometry(QRect(decorationCornerPosition(size, picture, i), picture));
            // Content added to the dialog since the last call would otherwise cover the corners.
            m_borders[i]->raise();
        }
        m_applied = size;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The resize event arrives after the size has changed, so size() is the new one. Comparing
        // it with m_applied avoids rebuilding an unchanged shape. Once the widget is gone the
        // QPointer is null and the first test fails before anything is read through it.
        if (watched == m_widget && event->type() == QEvent::Resize && m_widget->size() != m_applied)
            apply();
        // The event is passed on, so the widget still handles its own resize.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_widget;
    QLabel* m_borders[4] = {};
    // The size the current mask was built for; invalid until apply has succeeded once.
    QSize m_applied;
};

// Styles and places a framed dialog as the table of builders gives it.
CorvidDialog* finishMainDialog(CorvidDialog* dialog, bool decorated, QWidget* placedNear) {
    // Two conditions must hold: the builder wants the look and the service mode is 1. The widget
    // placedNear serves only for the position and does not become the parent.
    if (decorated && AppSettings::serviceMode() == 1)
        decorateDialog(dialog);
    Tools::placeNearParent(dialog, placedNear);
    return dialog;
}

CorvidDialog* mainTextDialog(const QString& title, const CorvidDialog::ButtonMap& buttons, bool showLogo,
                             const QString& text) {
    // Built without a parent, so no other widget deletes the dialog; the TextFrame gets the dialog
    // as its parent.
    auto* dialog = new CorvidDialog(title, buttons, showLogo, nullptr, AppSettings::serviceMode(),
                                    AppSettings::modePrefix(), true);
    dialog->setContent(new TextFrame(text, dialog));
    return dialog;
}

} // namespace

void decorateDialog(QWidget* widget) {
    if (!widget)
        return;
    // Reusing the decoration keeps a single event filter and one set of four corner labels however
    // often a widget is decorated. Only direct children are searched, so a decorated widget nested
    // inside is not mistaken for this one.
    auto* decoration = widget->findChild<DialogDecoration*>(QStringLiteral("dialogDecoration"),
                                                             Qt::FindDirectChildrenOnly);
    if (!decoration)
        decoration = new DialogDecoration(widget);
    decoration->apply();
}

QString programBuildDate() {
    return QStringLiteral("Feb 26 2013");
}

QString aboutText() {
    // Each arg call fills the lowest marker left, so the order of the calls is the order of the
    // numbers: 3, 1 and 4 give 3.1.4.
    const QString version = QStringLiteral("%0.%1.%2")
                                .arg(AppSettings::versionMajor())
                                .arg(AppSettings::versionMinor())
                                .arg(AppSettings::versionRelease());
    return uiText(111).arg(version) + QStringLiteral("<br>") + uiText(112).arg(programBuildDate().right(4)) +
           QStringLiteral("<br><br>") + uiText(113) + QStringLiteral("<br>") + serviceLinkHtml() +
           QStringLiteral("<br>") + uiText(115).arg(helpUrl()) + QStringLiteral("<br>");
}

CorvidDialog* createAboutDialog() {
    CorvidDialog* dialog = mainTextDialog(uiText(110), {{kMainDialogCancel, uiText(158)}}, true, aboutText());
    finishMainDialog(dialog, true, nullptr);
    // Qt applies a changed modality only when a window is next shown, so it is set while the
    // dialog is still hidden.
    dialog->setWindowModality(Qt::NonModal);
    return dialog;
}

CorvidDialog* createPairingDialog(QWidget* parent, const QString& sessionId, const QString& unitId) {
    auto* dialog = new CorvidDialog(uiText(31), {{kMainDialogCancel, uiText(158)}}, false, parent,
                                    AppSettings::serviceMode(), AppSettings::modePrefix(), true);
    // One pass over the text, so that neither identifier can fill the
    // other's place.
    auto* progress = new ProgressBarFrame(uiText(32).arg(sessionId, unitId), 0, 100, 2, dialog);
    // Only the frame's text is wanted here, so the bar is hidden.
    progress->hideProgressBar();
    dialog->setContent(progress);
    finishMainDialog(dialog, true, parent);
    // Blocks input to the program's other windows while the dialog is open.
    dialog->setWindowModality(Qt::ApplicationModal);
    return dialog;
}

CorvidDialog* createPairingFailedDialog(const QString& unitId) {
    CorvidDialog* dialog = mainTextDialog(uiText(31), {{kMainDialogCancel, uiText(163)}}, false,
                                          uiText(33).arg(unitId));
    return finishMainDialog(dialog, true, nullptr);
}

CorvidDialog* createPickedUnitGoneDialog(const QString& unitId, QWidget* parent) {
    const QString text = QCoreApplication::translate(
        "DeviceList", "Training computer %0 is no longer in range. Nothing was paired. Activate the "
                      "training computer and select it again.");
    // The marker is filled after translation, so the lookup uses the constant source text and
    // translators can move %0 within the sentence.
    CorvidDialog* dialog = mainTextDialog(uiText(31), {{kMainDialogOk, uiText(163)}}, false, text.arg(unitId));
    return finishMainDialog(dialog, true, parent);
}

CorvidDialog* createSyncAnywayDialog(bool /*mainWindowVisible*/, QWidget* parent) {
    CorvidDialog* dialog = mainTextDialog(uiText(29), {{kMainDialogYes, uiText(160)}, {kMainDialogNo, uiText(161)}},
                                          false, uiText(30));
    return finishMainDialog(dialog, true, parent);
}

CorvidDialog* createAutosyncFailedDialog(bool /*mainWindowVisible*/) {
    CorvidDialog* dialog = mainTextDialog(uiText(36), {{kMainDialogCancel, uiText(158)}}, false, uiText(16));
    return finishMainDialog(dialog, true, nullptr);
}

CorvidDialog* createRunServiceDialog(bool /*mainWindowVisible*/) {
    auto* dialog = new CorvidDialog(uiText(0), {{kMainDialogCancel, uiText(159)}}, false, nullptr,
                                    AppSettings::serviceMode(), AppSettings::modePrefix(), true);
    auto* text = new TextFrame(uiText(3) + QStringLiteral("<p style='color: #777;'>") + uiText(23) +
                                   QStringLiteral("</p>"),
                               dialog);
    // Text and dialog are both fixed to the same width, so a long text cannot widen the dialog.
    text->setFixedWidth(kRunServiceDialogWidth);
    dialog->setContent(text);
    dialog->setFixedWidth(kRunServiceDialogWidth);
    return finishMainDialog(dialog, true, nullptr);
}

CorvidDialog* createSettingsDialog() {
    auto* dialog = new CorvidDialog(uiText(102), {{kMainDialogSave, uiText(165)}, {kMainDialogClose, uiText(158)}},
                                    false, false, nullptr, AppSettings::serviceMode(), AppSettings::modePrefix(),
                                    true);
    // Passing false leaves the dialog undecorated in every service mode; it is still placed.
    return finishMainDialog(dialog, false, nullptr);
}

CorvidDialog* createWristUnitSettingsDialog() {
    auto* dialog = new CorvidDialog(uiApplicationName() + QStringLiteral(" > ") + uiText(182),
                                    {{kMainDialogClose, uiText(158)}}, true, false, nullptr,
                                    AppSettings::serviceMode(), AppSettings::modePrefix(), false);
    finishMainDialog(dialog, false, nullptr);
    dialog->setWindowModality(Qt::NonModal);
    return dialog;
}

CorvidDialog* createMessageDialogWithButtons(const QString& text, const CorvidDialog::ButtonMap& buttons,
                                             QWidget* parent) {
    // The parent goes to the dialog's own factory, and only the decoration is added here; unlike
    // the other builders, this one does not go through finishMainDialog.
    CorvidDialog* dialog = CorvidDialog::createTextDialog(uiText(77), text, buttons, parent,
                                                          AppSettings::serviceMode(), AppSettings::modePrefix());
    if (AppSettings::serviceMode() == 1)
        decorateDialog(dialog);
    return dialog;
}

namespace Common {

CorvidDialog* createMessageDialog(const QString& text, QWidget* parent) {
    return createMessageDialogWithButtons(text, {{kMainDialogOk, uiText(163)}}, parent);
}

} // namespace Common
