// The tray's menu popped up in each service mode, a notification message and
// the settings dialog on each of its tabs, with the proxy typed in by hand.
#include "corvid/ground/appsettings.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidnotificationpopup.h"
#include "corvid/ui/corvidtrayicon.h"
#include "corvid/ui/maindialogs.h"
#include "corvid/ui/settingsframe.h"

#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>

#include <functional>

namespace {

using TrayScreensSave = std::function<void(QWidget*, const QString&)>;

// Takes two pictures of one tray, `name` while nothing runs and `name`-running with one
// synchronization counted. The service mode is program-wide, so it is set before the tray is built
// and put back to 0 at the end for the screens that follow.
void trayScreensMenu(const TrayScreensSave& save, int mode, const QString& name) {
    AppSettings::setServiceMode(mode);
    QWidget main;
    CorvidTrayIcon tray(&main);
    // popup() returns at once, unlike exec(), which would block here until the menu closed.
    tray.menu()->popup(QPoint(500, 300));
    save(tray.menu(), name);
    tray.menu()->hide();
    tray.setRunningSyncCount(1);
    tray.menu()->popup(QPoint(500, 300));
    save(tray.menu(), name + QStringLiteral("-running"));
    tray.menu()->hide();
    AppSettings::setServiceMode(0);
}

} // namespace

void screensTray(const TrayScreensSave& save) {
    trayScreensMenu(save, 0, QStringLiteral("tray-menu"));
    trayScreensMenu(save, 1, QStringLiteral("tray-menu-activity"));

    QWidget main;
    CorvidNotificationPopup popup(&main, QStringLiteral("Orvo Corvid"),
                                  QStringLiteral("Synchronization of Heron completed."), 10000);
    popup.showMessage();
    // Full opacity is forced so that the picture doesn't depend on how far the frame has faded in.
    popup.messageFrame()->setWindowOpacity(1.0);
    save(popup.messageFrame(), QStringLiteral("notification"));

    // The proxy mode is kept here and restored at the end, since the dialog is pictured with mode
    // 1 whatever was set before.
    const int proxyMode = AppSettings::proxySettings();
    AppSettings::setProxySettings(1);
    DescriptionModel descriptions;
    ConnectionModel connections;
    CorvidDialog* dialog = createSettingsDialog();
    auto* frame = new SettingsFrame(&descriptions, &connections, 0, nullptr, dialog);
    // Answers yes without asking a service, so the picture is the same with or without one.
    frame->setServiceConnectedCheck([] { return true; });
    dialog->setContent(frame);
    dialog->show();
    save(dialog, QStringLiteral("app-settings-general"));
    // The first picture takes the tab the dialog opens on; the later ones need their tab selected
    // first.
    frame->tabWidget()->setCurrentIndex(1);
    save(dialog, QStringLiteral("app-settings-user"));
    frame->tabWidget()->setCurrentIndex(2);
    frame->proxyManual()->setChecked(true);
    frame->proxyAddress()->setText(QStringLiteral("proxy.example.org"));
    frame->proxyPort()->setText(QStringLiteral("3128"));
    frame->proxyUsername()->setText(QStringLiteral("ann"));
    frame->proxyPassword()->setText(QStringLiteral("made-up"));
    save(dialog, QStringLiteral("app-settings-network"));
    // Deleted by hand while both models, whose addresses the frame was given, still exist. The
    // frame goes with it as its child.
    delete dialog;
    AppSettings::setProxySettings(proxyMode);
}
