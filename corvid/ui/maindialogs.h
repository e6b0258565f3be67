// The framed dialogs through which the main controller asks and tells: each
// builder makes the dialog with its title, buttons and content, styled and
// placed for the current service mode, and returns it hidden; the caller
// owns it, connects it and shows it. Beside them the two helpers of every
// framed window: the rounded look of the activity service and the picture
// of a data transfer unit.
#pragma once

#include "corvid/ui/corviddialog.h"
#include "corvid/ui/transferunitimage.h"

#include <QPixmap>
#include <QString>

class QWidget;

// Gives the widget the rounded, shaded background of the activity-service
// look: its mask cuts the four corners and four border pictures cover them.
// The shape follows the widget when it grows later. Nothing for null.
void decorateDialog(QWidget* widget);

// The texts of the about dialog: version, copyright year and links.
QString aboutText();
// The build's date as the compiler writes it ("Mmm dd yyyy"); fixed text so
// that every build of one release is the same.
QString programBuildDate();

CorvidDialog* createAboutDialog();
CorvidDialog* createPairingDialog(QWidget* parent, const QString& sessionId, const QString& unitId);
CorvidDialog* createPairingFailedDialog(const QString& unitId);
// The training computer picked from a device list went out of range before
// its pairing was asked for: nothing is paired, the user picks again.
CorvidDialog* createPickedUnitGoneDialog(const QString& unitId, QWidget* parent);
// The flags tell whether the main window is visible; the dialogs do not
// depend on them.
CorvidDialog* createSyncAnywayDialog(bool mainWindowVisible, QWidget* parent);
CorvidDialog* createAutosyncFailedDialog(bool mainWindowVisible);
CorvidDialog* createRunServiceDialog(bool mainWindowVisible);
// Frames without content: the caller sets the settings frame.
CorvidDialog* createSettingsDialog();
CorvidDialog* createWristUnitSettingsDialog();
CorvidDialog* createMessageDialogWithButtons(const QString& text, const CorvidDialog::ButtonMap& buttons,
                                             QWidget* parent);

namespace Common {
// A message with one OK button.
CorvidDialog* createMessageDialog(const QString& text, QWidget* parent);
} // namespace Common
