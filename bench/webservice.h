// The test web service in the benchmark's own process, with the program's
// settings pointing at it (and trusting its authority) while it lives.
#pragma once

#include "corvid/ground/appsettings.h"
#include "tools/soap-server/server.h"

#include <QSslCertificate>

struct BenchWebService {
    BenchWebService() {
        server.start();
        AppSettings::resetOverrides();
        AppSettings::setSoapHost(server.url());
        AppSettings::setExtraCaCertificates(QSslCertificate::fromData(server.caPem()));
    }
    ~BenchWebService() {
        AppSettings::resetOverrides();
        AppSettings::setExtraCaCertificates({});
        AppSettings::clearSessionCredentials();
    }
    BenchWebService(const BenchWebService&) = delete;
    BenchWebService& operator=(const BenchWebService&) = delete;

    SoapServer::Server server;
};

// What a round of a sync run against the service did, as the sync
// benchmarks count it.
struct BenchSyncRound {
    // Ended as the benchmark's check requires.
    bool good = false;
    double seconds = 0;
    // Posted to the service, and the time it spent answering them.
    int requests = 0;
    double serverSeconds = 0;
};
