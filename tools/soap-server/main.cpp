// soap-server: the test web service as a program for the demo and scripts.
// Listens on a free loopback port, writes its authority's certificate to the
// file given with --ca, prints "port <n>" and then one line per request (the
// request line and the SOAPAction, never a body), and runs until its
// standard input closes or it gets SIGTERM. --account <email>:<password>
// (repeatable) adds an account; --accounts <file> adds one per line of the
// file in the same form, which keeps the passwords off the command line.
#include "tools/soap-server/server.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

void quitOnSignal(int) {
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    SoapServer::Server server;
    try {
        server.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--ca")) {
            QFile file(args[i + 1]);
            if (!file.open(QIODevice::WriteOnly) || file.write(server.caPem()) < 0) {
                std::fprintf(stderr, "soap-server: cannot write %s\n", qPrintable(args[i + 1]));
                return 1;
            }
        } else if (args[i] == QLatin1String("--account")) {
            const int colon = args[i + 1].indexOf(QLatin1Char(':'));
            server.addAccount(args[i + 1].left(colon), args[i + 1].mid(colon + 1));
        } else if (args[i] == QLatin1String("--accounts")) {
            QFile file(args[i + 1]);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                std::fprintf(stderr, "soap-server: cannot read %s\n", qPrintable(args[i + 1]));
                return 1;
            }
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                const int colon = line.indexOf(QLatin1Char(':'));
                if (colon > 0)
                    server.addAccount(line.left(colon), line.mid(colon + 1));
            }
        }
    }
    server.setObserver([](const SoapServer::Request& request) {
        std::printf("%s SOAPAction: %s\n", request.requestLine.constData(),
                    request.header("SOAPAction").constData());
        std::fflush(stdout);
    });
    std::printf("port %u\n", unsigned(server.port()));
    std::fflush(stdout);

    std::signal(SIGTERM, quitOnSignal);
    std::signal(SIGINT, quitOnSignal);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return app.exec();
}
