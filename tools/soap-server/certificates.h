// A certificate authority and a server certificate for 127.0.0.1 and
// "localhost", made afresh for each test server so no key is committed.
#pragma once

#include <QByteArray>

namespace SoapServer {

struct Certificates {
    QByteArray caPem;     // the authority's certificate, which clients trust
    QByteArray serverPem; // the server's certificate, signed by the authority
    QByteArray keyPem;    // the server's private key
};

// Throws std::runtime_error when OpenSSL fails.
Certificates makeCertificates();

} // namespace SoapServer
