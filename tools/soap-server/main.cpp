// soap-server: the test web service as a program for the demo and scripts.
// Listens on a free loopback port, writes its authority's certificate to the
// file given with --ca, prints "port <n>" and then one line per request (the
// request line and the SOAPAction, never a body), and runs until its
// standard input closes or it gets SIGTERM. --account <email>:<password>
// (repeatable) adds an account; --account-file <file> does the same from the
// file's first line, so that the password shows in no process list. For the
// account added last, --targets <file> plans the "exercise-target" elements
// of the file and --event <days>:<name> holds an event that many days from
// today. A line "state" on standard input prints what each account holds
// (never a password). --habit (repeatable) gives the service a way of
// treating the connections it keeps, none of which it says in its replies:
// "idle-close=MS" closes a connection left idle that long after a reply,
// "close-after=N" closes one after its N-th reply, "close-on-request=N"
// closes one unanswered as its N-th request arrives, "close-notify" sends
// the TLS close with each reply, "stray-copy" follows each reply with a copy
// of it in a TLS record of its own, and "reset" makes those closes resets
// instead of plain ends ("close-by=fin|reset|notify|garbage" chooses among
// a plain end, a reset, the TLS close and a record that does not decrypt).
// "process-then-close=N" processes a connection's N-th request and closes
// the connection "close-delay=MS" later, before the reply or after
// "cut-reply=BYTES" raw bytes of its first TLS record; "silent-from=N"
// stops answering from the N-th request ("silent-from-on=WORD": of that
// operation) on, each request processed and its reply held for good;
// "timeout-on-request=N"
// answers a connection's N-th request "408 Request Timeout" unprocessed;
// "stray-split" follows each reply with the first bytes of a TLS record
// holding a copy of it, whose rest goes once the next request has come;
// "fold-length" folds the replies' "Content-Length" field; "stale-save=N"
// answers every N-th save of exercises, tests or activity days,
// unprocessed, with the reply the previous save of them got.
// "dialect=prefixed" writes the envelope and the response element under
// prefixes of their own, the response's descendants prefixed too
// ("dialect=prefixed-response": left unprefixed); "unprefixed-fault-on=WORD"
// answers every request of that operation ("saves": every save) with a SOAP
// fault without a prefix under status 200, unprocessed. "index=qualified"
// qualifies the index of list items with the service's prefix ("none":
// leaves it out, "from-1": counts from 1); "date-time=FORM" writes the
// date-times and dates of replies in another lawful form of the same
// instant ("z", "zero-offset", "micro", "seven", "shifted", "spaced");
// "watch-time=z" sends the service's clock as the watch time of every
// reply, this computer's local clock with the program's "Z"
// ("watch-time=offset": with the local zone's offset);
// "time-format=N" sends the whole number N as the time format of every
// reply header, in place of the account's (the user's 24 or 12, or the 0
// a code-first service writes for an int nobody set);
// "zero-times=dotnet" writes year 1 without a zone, as a .NET DateTime
// never set, as the watch time of replies whose account sets none, the
// change time of a user, of product settings and of each bike held
// without one and the time of each target planned without one
// ("zero-times=go": with "Z", as Go's zero time, and a reservation save's
// answer holds a target, one Go never filled, whose start is that time;
// "zero-times=epoch": the epoch, as gSOAP writes a time_t never set);
// "zero-numbers" writes 0, as a code-first stack writes an int or double
// nobody set, for the maximum, resting and sitting heart rate, weight,
// height and VO2max of a user the account holds without them, in the
// user's answers and a reservation's pupil;
// "foreign-answer-on=WORD" answers that operation ("all": every one) with
// its response element in another namespace; "vendor-elements" adds a
// vendor's elements and attributes to every reply; "server-error-on=WORD"
// answers that operation ("saves": every save) with status 500 and an HTML
// page ("server-error-body=soap12": a SOAP 1.2 envelope), unprocessed
// ("server-error-after-processing": processed first).
// "types-namespace=list" writes the lists of replies in the namespace of the
// service's types ("prefixed-items": their items under a prefix bound to it,
// "undeclared-prefix": under a prefix declared nowhere), on the operation
// "types-namespace-on=WORD" names or every one; "unknown-field" adds a newer
// version's fields to every record and list; "spaced-values" writes the
// booleans, numbers and durations with white space around them;
// "charset-in-header" sends ISO-8859-1 named only in the "Content-Type".
// Forms that a reader may not take for the plain reply: "wrapper=vendor"
// puts the items of every list inside a vendor's element ("own": inside an
// element of the service's namespace the client does not know, "answer":
// the response's fields after its header inside one); "multi-ref" writes
// the lists SOAP-encoded, each an "href" to a "multiRef" holding its items;
// "unnumbered-count" leaves out the items' index and adds a count after
// them; "field-twice" writes the first field of every record twice;
// "enum-keys=spaced" writes the keys of enumerations with white space
// around them ("lower-case": in lower case, "unknown": as a key the client
// does not know); "charset-disagrees" sends UTF-8 under "charset=utf-8"
// with an XML declaration that says ISO-8859-1; "whole-answer=nil" writes
// the answer of a request it processed as an empty response element marked
// 'i:nil="true"' ("left-out": leaves it out of the body); "item-name=item"
// writes the items of every list under the name "item" ("item-unnumbered":
// without their index too; "item-name-list=NAME": only those of the lists
// of that element name); "derived-header" writes the exercise headers of
// check replies without their index, the last one as a derived class's,
// "manual-exercise-header" holding only its id and start. Forms a reader
// takes for the plain reply:
// "server-version" adds the service's version as a record in every reply
// header; "sub-records" adds a newer version's sub-records to the
// reply header, to every record and after the items of every list, and a
// vendor's to every record; "nil-members" writes every member a reply
// leaves out as a .NET service writes a null one, an empty element marked
// 'i:nil="true"'; "charset-header-latin1" sends the UTF-8 body, declared
// UTF-8, under "charset=ISO-8859-1"; "undeclared-utf8=missing" sends the
// UTF-8 body without an XML declaration ("bare": with one that names no
// encoding) under "charset=ISO-8859-1" ("undeclared-utf8-label=CHARSET":
// under that charset); "list-summary" adds a summary after the items of
// every list, empty lists too; "list-paging" adds paging that holds nothing
// but its index after the numbered items of every list; "newest" adds a
// "newest" restating the last item of every list. Each reply form holds for
// the operation "NAME-on=WORD" names ("saves": every save) or every one.
#include "tools/soap-server/server.h"

#include <QCoreApplication>
#include <QDate>
#include <QDomDocument>
#include <QFile>
#include <QTextStream>
#include <QSocketNotifier>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

void quitOnSignal(int) {
    QCoreApplication::quit();
}

// The "exercise-target" elements of the file, each as its text; empty when
// the file cannot be read or holds none.
QList<QByteArray> plannedTargets(const QString& path) {
    QList<QByteArray> targets;
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file, false))
        return targets;
    const QDomNodeList found = document.elementsByTagName(QStringLiteral("exercise-target"));
    for (int i = 0; i < found.size(); ++i) {
        QByteArray text;
        QTextStream stream(&text);
        found.item(i).save(stream, -1);
        stream.flush();
        targets << text;
    }
    return targets;
}

QByteArray escapedServerText(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    SoapServer::Server server;
    SoapServer::ConnectionHabits habits;
    QString lastAccount;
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
        } else if (args[i] == QLatin1String("--account") ||
                   args[i] == QLatin1String("--account-file")) {
            QString entry = args[i + 1];
            if (args[i] == QLatin1String("--account-file")) {
                QFile file(args[i + 1]);
                if (!file.open(QIODevice::ReadOnly)) {
                    std::fprintf(stderr, "soap-server: cannot read %s\n", qPrintable(args[i + 1]));
                    return 1;
                }
                entry = QString::fromUtf8(file.readLine()).trimmed();
            }
            const int colon = entry.indexOf(QLatin1Char(':'));
            if (colon <= 0) {
                std::fprintf(stderr, "soap-server: an account is <email>:<password>\n");
                return 1;
            }
            lastAccount = entry.left(colon);
            server.addAccount(lastAccount, entry.mid(colon + 1));
        } else if ((args[i] == QLatin1String("--targets") ||
                    args[i] == QLatin1String("--event")) &&
                   lastAccount.isEmpty()) {
            std::fprintf(stderr, "soap-server: %s belongs to an account given before it\n",
                         qPrintable(args[i]));
            return 1;
        } else if (args[i] == QLatin1String("--targets")) {
            const QList<QByteArray> targets = plannedTargets(args[i + 1]);
            if (targets.isEmpty()) {
                std::fprintf(stderr, "soap-server: no exercise targets in %s\n",
                             qPrintable(args[i + 1]));
                return 1;
            }
            server.setExerciseTargets(lastAccount, targets);
        } else if (args[i] == QLatin1String("--habit")) {
            if (!SoapServer::addConnectionHabit(args[i + 1], habits)) {
                std::fprintf(stderr, "soap-server: no such habit: %s\n", qPrintable(args[i + 1]));
                return 1;
            }
        } else if (args[i] == QLatin1String("--event")) {
            const int colon = args[i + 1].indexOf(QLatin1Char(':'));
            bool ok = false;
            const int days = args[i + 1].left(colon).toInt(&ok);
            if (colon <= 0 || !ok) {
                std::fprintf(stderr, "soap-server: an event is <days>:<name>\n");
                return 1;
            }
            const QDate date = QDate::currentDate().addDays(days);
            server.setEvent(lastAccount, "<date>" + date.toString(Qt::ISODate).toUtf8() +
                                             "</date><name>" +
                                             escapedServerText(args[i + 1].mid(colon + 1)) +
                                             "</name>");
        }
    }
    server.setConnectionHabits(habits);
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
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input, &pending, &server] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, int(got));
        // A line too long to be a command is dropped, not kept growing.
        if (pending.size() > 4096)
            pending.clear();
        for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command != "state")
                continue;
            for (const QString& email : server.accounts())
                std::printf("%s", server.state(email).toUtf8().constData());
            std::printf("state end\n");
            std::fflush(stdout);
        }
    });
    return app.exec();
}
