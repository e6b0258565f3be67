// The test web service for the wizard's login checks: started on a port of
// its own with one account, the program's settings pointing at it and
// trusting its authority, and the event loop run until a condition holds.
#pragma once

#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "tools/soap-server/server.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QStringList>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace WizardKit {

inline const QString kAccount = QStringLiteral("ann@example.com");
inline const QString kSecret = QStringLiteral("pw-Secret-1");

inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 30000) {
    QDeadlineTimer deadline(timeoutMs);
    // Bounds each wait for events; the condition itself decides.
    QTimer tick;
    tick.start(20);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

class LoginServer {
public:
    LoginServer() {
        server.start();
        server.addAccount(kAccount, kSecret);
        AppSettings::resetOverrides();
        AppSettings::setSoapHost(server.url());
        AppSettings::setLoginTo(server.url());
        AppSettings::setExtraCaCertificates(QSslCertificate::fromData(server.caPem()));
        AppSettings::setServiceMode(0);
        AppSettings::setConnectionWaitTime(-1);
        AppSettings::setProxySettings(1);
        Common::setServerData(QString());
        AppSettings::clearSessionCredentials();
        AppSettings::removeGroup(QStringLiteral("usersettings"));
        AppSettings::removeGroup(QStringLiteral("hrmsettings"));
    }
    ~LoginServer() {
        closePopups();
        AppSettings::resetOverrides();
        AppSettings::setExtraCaCertificates({});
        AppSettings::setServiceMode(0);
        Common::setServerData(QString());
        AppSettings::clearSessionCredentials();
        AppSettings::removeGroup(QStringLiteral("usersettings"));
        AppSettings::removeGroup(QStringLiteral("hrmsettings"));
    }
    LoginServer(const LoginServer&) = delete;
    LoginServer& operator=(const LoginServer&) = delete;

    // The texts of the visible message popups, one entry per popup.
    static QStringList popupTexts() {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->inherits("CorvidDialog") || !widget->isVisible())
                continue;
            QStringList labels;
            for (QLabel* label : widget->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    labels << label->text();
            texts << labels.join(QStringLiteral("|"));
        }
        return texts;
    }
    static void closePopups() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("CorvidDialog"))
                delete widget;
        }
    }

    SoapServer::Server server;
};

} // namespace WizardKit
