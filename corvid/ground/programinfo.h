// The program's version, the program information written at start and the
// copy of the system proxy into the settings store.
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// "2.8.1-r2019".
QString programVersion();
// The name under which this build asks for updates.
QString installerBaseName();

// UTC minus local time in minutes at the given local moment: -330 for
// +05:30, -120 for +02:00 whatever the clock's hour fields say.
int timeZoneOffsetMinutes(const QDateTime& local);

// Stores version, language, country (split from languageText at the first
// and second "_"), time-zone offset and installer name, and sets the
// application's version and name.
void storeProgramInfo(const QString& languageText);

// What the system says about its proxy: whether one is enabled and its
// server text ("host:port", or "protocol=host:port" entries joined by ";").
struct SystemProxy {
    bool enabled = false;
    QString server;
};
// The source readSystemProxy asks; by default the environment's http_proxy,
// else https_proxy, as host:port without scheme or credentials. A null
// function puts the default back.
void setSystemProxySource(std::function<SystemProxy()> source);

// Copies the system proxy's address and port into the settings store when
// the user chose the system proxy ("proxy_settings" 0); clears them when
// the system has none usable.
void readSystemProxy();
