// The test page's classes are inline; this file gives them their Qt
// meta-object code, and reads the log for the tests.
#include "corvid/settings/tests/testpage.h"

#include <QFile>

SettingsLogWatch::SettingsLogWatch() : m_start(QFile(settingsTestLogPath()).size()) {}

QString SettingsLogWatch::added() const {
    QFile file(settingsTestLogPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    file.seek(m_start);
    return QString::fromUtf8(file.readAll());
}
