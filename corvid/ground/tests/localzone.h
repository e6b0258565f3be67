// The process's local time zone set for a scope: the TZ variable, which Qt's
// local-time conversions read through the C library, and put back as it
// was when the scope ends.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <time.h>

namespace CorvidTests {

class LocalZone {
public:
    explicit LocalZone(const char* zone)
        : saved_(qgetenv("TZ")), hadZone_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone() {
        if (hadZone_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    QByteArray saved_;
    bool hadZone_;
};

} // namespace CorvidTests
