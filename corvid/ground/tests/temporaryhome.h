// A home of its own for a test program (or benchmark): the settings store
// and the application log of the code under test land in a temporary
// folder, never in the user's own, and test programs that run at once
// never share a store.
#pragma once

#include "corvid/ground/appsettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace CorvidTests {

// Points HOME, XDG_CONFIG_HOME and XDG_DATA_HOME into one temporary folder
// (the data folder made) and writes the reply time-out as the program's
// start does (-1, read as 15000 ms). Call it before anything reads a
// setting, since Qt looks up the configuration folder once per process;
// later calls only return the folder.
inline QString useTemporaryHome() {
    static QTemporaryDir home;
    static const bool ready = [] {
        const QString path = home.path();
        QDir(path).mkpath(QStringLiteral(".config"));
        QDir(path).mkpath(QStringLiteral(".local/share"));
        qputenv("HOME", QFile::encodeName(path));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path + QStringLiteral("/.config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path + QStringLiteral("/.local/share")));
        AppSettings::setConnectionWaitTime(-1);
        return true;
    }();
    (void)ready;
    return home.path();
}

} // namespace CorvidTests
