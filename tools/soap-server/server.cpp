// The test web service's HTTPS listener, HTTP parsing and SOAP dispatch.
#include "tools/soap-server/server.h"

#include "tools/soap-server/certificates.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDomDocument>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QVector>
#include <QWaitCondition>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <netinet/in.h>
#include <openssl/crypto.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace SoapServer {
namespace {

// Limits of what a client may send, so no request sizes an allocation.
const int maxHeaderBytes = 64 * 1024;
const qint64 maxBodyBytes = 32LL * 1024 * 1024;

const char* const operationWords[] = {
    "ClientCheckTask", "UserReadTask", "UserSaveTask", "TestsCheckTask", "TestsSaveTask",
    "ActivityCheckTask", "ActivityReadTask", "ActivitySaveTask", "ExerciseHeadersCheckTask",
    "ExercisesSaveTask", "StrengthReadTask", "ProgramCurrentTask", "ProgramRemoveTask",
    "CardioProgramSaveTask", "ProductReadTask", "ProductSaveTask", "EquipmentsReadTask",
    "EquipmentsSaveTask", "SportsSaveTask", "TeachingReadTask", "TeachingSaveTask",
    "ReservationReadTask", "ReservationSaveTask", "CancellationReadTask",
    "CancellationSaveTask", "ExerciseTargetReadTask", "ExerciseTargetSaveTask", "EventReadTask",
    "EventSaveTask"};

// A reply with the head fields that only fetched files need.
struct ServedReply {
    Reply reply;
    QByteArray contentType = "text/xml; charset=utf-8";
    QByteArray location;
    // The connection ends after this reply.
    bool close = true;
};

struct HeldExercise {
    StoredExercise info;
    QByteArray header; // the "exercise-header" element with its id
};

struct Account {
    QString password;
    QString serverData;
    QString watchTime;
    QString timeFormat;
    QHash<QString, QByteArray> stored;
    QList<HeldExercise> exercises;
    int nextExerciseId = 1;
    bool dropSavedHeaders = false;
    QByteArray user;
    // The children of each element the last save sent.
    QByteArray productSettings;
    QByteArray productReminder;
    QByteArray equipments;
    QByteArray sports;
    // The "activity-record" elements held, each with its id.
    QList<QByteArray> activities;
    int nextActivityId = 1;
    // The serials the activity service knows; empty: every serial.
    QStringList monitors;
    // The test results held ("aptrix" and "calmur" elements, with or
    // without an id).
    QList<QByteArray> tests;
    int nextTestId = 1;
    // The current training program's info (the children of the current
    // program reply; empty: none), the removals asked, and the
    // "cardio-program" and "weeks" elements each program save sent.
    QByteArray currentProgram;
    int programsRemoved = 0;
    QList<QByteArray> savedPrograms;
    int nextProgramId = 100;
    // The names of the user's calendar and favourite strength workouts.
    QStringList strengthCalendar;
    QStringList strengthFavourites;
    // The label the teaching service assigns to the unit, whether it counts
    // the unit as taught, and the label the last teaching save reported.
    QString monitorLabel;
    bool teached = false;
    QString taughtLabel;
    // Whether the pupil's reservation has been cancelled, and how many
    // cancellations were confirmed.
    bool reservationCancelled = false;
    int cancellationsConfirmed = 0;
    // The children of a reservation read reply (empty: no reservation), and
    // the user names the reservation saves confirmed.
    QByteArray reservation;
    QStringList reservationsConfirmed;
    // The "exercise-target" elements planned for the user, the ids text of
    // each target save, and the children of the user's event (empty: none).
    QList<QByteArray> exerciseTargets;
    QStringList transferredTargets;
    QByteArray event;
    // The fault texts of the operations the account refuses, by word.
    QHash<QString, QByteArray> refused;
};

// The element with the given children, or nothing without children.
QByteArray wrappedChildren(const char* name, const QByteArray& children) {
    if (children.isEmpty())
        return QByteArray();
    return QByteArray("<") + name + ">" + children + "</" + name + ">";
}

QByteArray elementText(const QDomNode& node) {
    QByteArray text;
    QTextStream stream(&text);
    node.save(stream, -1);
    stream.flush();
    return text;
}

QByteArray childrenText(const QDomElement& element) {
    QByteArray text;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
        text += elementText(child);
    return text;
}

// The text of the first child of that name among the children held as
// text, or a null text without one.
QString heldChildText(const QByteArray& children, const char* name) {
    QDomDocument document;
    if (!document.setContent("<held>" + children + "</held>", false))
        return QString();
    const QDomElement child = document.documentElement().firstChildElement(QLatin1String(name));
    return child.isNull() ? QString() : child.text();
}

QDateTime timestampOf(const QDomElement& header) {
    return QDateTime::fromString(header.firstChildElement(QStringLiteral("timestamp")).text(),
                                 Qt::ISODate);
}

// The element (a saved record or result) with the given id as its first
// child, without its list index.
QByteArray elementWithId(QDomElement record, int id) {
    QDomElement old = record.firstChildElement(QStringLiteral("id"));
    if (!old.isNull())
        record.removeChild(old);
    QDomElement element = record.ownerDocument().createElement(QStringLiteral("id"));
    element.appendChild(record.ownerDocument().createTextNode(QString::number(id)));
    record.insertBefore(element, QDomNode());
    record.removeAttribute(QStringLiteral("index"));
    return elementText(record);
}

QDate activityDateOf(const QByteArray& record) {
    QDomDocument document;
    document.setContent(record, false);
    return QDate::fromString(
        document.documentElement().firstChildElement(QStringLiteral("date")).text(), Qt::ISODate);
}

QByteArray activityList(const QList<QByteArray>& records) {
    QByteArray xml = "<activity-records>";
    for (int i = 0; i < records.size(); ++i) {
        QByteArray record = records.at(i);
        record.replace(0, int(sizeof("<activity-record") - 1),
                       "<activity-record index=\"" + QByteArray::number(i) + "\"");
        xml += record;
    }
    return xml + "</activity-records>";
}

QDateTime heldTestTimestamp(const QByteArray& test) {
    QDomDocument document;
    document.setContent(test, false);
    return timestampOf(document.documentElement());
}

// The "tests" list of the held test elements, each with its index.
QByteArray heldTestList(const QList<QByteArray>& tests) {
    QByteArray xml = "<tests>";
    for (int i = 0; i < tests.size(); ++i) {
        QDomDocument document;
        document.setContent(tests.at(i), false);
        QDomElement test = document.documentElement();
        test.setAttribute(QStringLiteral("index"), i);
        xml += elementText(test);
    }
    return xml + "</tests>";
}

QByteArray escaped(const QString& text);

// The leaf elements among the children held as text, "name value" each,
// joined by ", ": what a person reads of a held record.
QString heldLeafFields(const QByteArray& children) {
    QDomDocument document;
    if (children.isEmpty() || !document.setContent("<held>" + children + "</held>", false))
        return QString();
    QStringList fields;
    for (QDomElement child = document.documentElement().firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.firstChildElement().isNull())
            fields << child.tagName() + QLatin1Char(' ') + child.text();
    }
    return fields.join(QStringLiteral(", "));
}

// A reply written in UTF-8 as a service writing ISO-8859-1 sends it: its
// declaration names no encoding, and a character beyond the charset goes as
// a character reference (it stands in text: the markup is ASCII).
QByteArray latin1Reply(const QByteArray& utf8) {
    QString text = QString::fromUtf8(utf8);
    const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    if (text.startsWith(declaration))
        text.replace(0, declaration.size(), QStringLiteral("<?xml version=\"1.0\"?>"));
    QByteArray out;
    out.reserve(text.size());
    for (const uint c : text.toUcs4()) {
        if (c < 256)
            out += char(c);
        else
            out += "&#" + QByteArray::number(c) + ';';
    }
    return out;
}

// What an element of a reply holds, as the habits that add to records and
// lists need to know before they write it.
struct ShapeOfElement {
    bool holdsElements = false;
    // The children with an index: the element is a list where there are.
    int items = 0;
};

// The shape of each element of `content`, in the order they start.
QVector<ShapeOfElement> shapesOfElements(const QByteArray& content) {
    QVector<ShapeOfElement> shapes;
    QVector<int> open;
    QXmlStreamReader reader(content);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (!open.isEmpty()) {
                ShapeOfElement& parent = shapes[open.last()];
                parent.holdsElements = true;
                if (reader.attributes().hasAttribute(QStringLiteral("index")))
                    ++parent.items;
            }
            open.append(shapes.size());
            shapes.append(ShapeOfElement());
        } else if (token == QXmlStreamReader::EndElement && !open.isEmpty()) {
            open.removeLast();
        }
    }
    return shapes;
}

// The name (the text of the child nameTag) of each element of that tag
// among the held children: a sport carries a "name", a piece of equipment
// only a "short-name".
QString heldNames(const QByteArray& children, const char* tag, const char* nameTag) {
    QDomDocument document;
    if (children.isEmpty() || !document.setContent("<held>" + children + "</held>", false))
        return QString();
    QStringList names;
    const QDomNodeList found = document.elementsByTagName(QLatin1String(tag));
    for (int i = 0; i < found.size(); ++i) {
        const QString name =
            found.item(i).toElement().firstChildElement(QLatin1String(nameTag)).text();
        names << (name.isEmpty() ? QStringLiteral("(no name)") : name);
    }
    return names.join(QStringLiteral(", "));
}

// A list of strength workouts of the given names, each item named as the
// service's schema names the items of that list.
QByteArray strengthList(const char* list, const char* item, const QStringList& names) {
    QByteArray xml = QByteArray("<") + list + ">";
    for (int i = 0; i < names.size(); ++i)
        xml += QByteArray("<") + item + " index=\"" + QByteArray::number(i) + "\"><name>" +
               escaped(names.at(i)) + "</name></" + item + ">";
    return xml + "</" + list + ">";
}

QByteArray headerList(const QList<QByteArray>& headers) {
    QByteArray xml = "<exercise-headers>";
    for (int i = 0; i < headers.size(); ++i) {
        QByteArray header = headers.at(i);
        // The list's position, as the service numbers its items.
        header.replace(0, int(sizeof("<exercise-header") - 1),
                       "<exercise-header index=\"" + QByteArray::number(i) + "\"");
        xml += header;
    }
    return xml + "</exercise-headers>";
}

HeldExercise heldExercise(int id, const QDateTime& timestamp, const QString& name,
                          QDomElement header) {
    HeldExercise held;
    held.info.id = id;
    held.info.timestamp = timestamp;
    held.info.name = name;
    QDomDocument document;
    if (header.isNull()) {
        header = document.createElement(QStringLiteral("exercise-header"));
        QDomElement stamp = document.createElement(QStringLiteral("timestamp"));
        // As the client writes them: UTC with milliseconds.
        stamp.appendChild(document.createTextNode(
            timestamp.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"))));
        header.appendChild(stamp);
        QDomElement named = document.createElement(QStringLiteral("name"));
        named.appendChild(document.createTextNode(name));
        header.appendChild(named);
    } else {
        header = document.importNode(header, true).toElement();
        header.removeAttribute(QStringLiteral("index"));
    }
    QDomElement idElement = header.firstChildElement(QStringLiteral("id"));
    if (idElement.isNull()) {
        idElement = document.createElement(QStringLiteral("id"));
        header.insertBefore(idElement, QDomNode());
    }
    while (idElement.hasChildNodes())
        idElement.removeChild(idElement.firstChild());
    idElement.appendChild(document.createTextNode(QString::number(id)));
    held.header = elementText(header);
    return held;
}

QByteArray reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QByteArray escaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

// The watch time the watch-time habit writes for the instant `now`: this
// computer's local clock then, with the program's "Z" or with the local
// zone's offset then (written even where it is 0, as "+00:00").
QString habitWatchTime(ConnectionHabits::WatchTimeForm form, const QDateTime& now) {
    const QDateTime local = now.toLocalTime();
    const QString clock = local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    if (form == ConnectionHabits::WatchTimeForm::Zulu)
        return clock + QLatin1Char('Z');
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return clock + QLatin1Char(offset < 0 ? '-' : '+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Acknowledges what has arrived at once instead of waiting to send the ACK
// with a reply: a client that writes its request in pieces with Nagle's
// algorithm on (as Qt's HTTP client does) holds each piece until the one
// before is acknowledged, and a delayed ACK would stall every request by
// tens of milliseconds. The kernel leaves this mode on its own, so it is
// set again at every read.
void acknowledgeAtOnce(QSslSocket* socket) {
    const int descriptor = int(socket->socketDescriptor());
    const int on = 1;
    if (descriptor >= 0)
        ::setsockopt(descriptor, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
}

// Holds back (on) or lets go (off) the connection's partial TCP segments,
// so that what is written while corked leaves together.
void cork(QSslSocket* socket, bool on) {
    const int descriptor = int(socket->socketDescriptor());
    const int value = on ? 1 : 0;
    if (descriptor >= 0)
        ::setsockopt(descriptor, IPPROTO_TCP, TCP_CORK, &value, sizeof value);
}

// Bytes onto the connection as they stand, past its TLS layer.
void sendRaw(QSslSocket* socket, const QByteArray& bytes) {
    const int descriptor = int(socket->socketDescriptor());
    qint64 at = 0;
    while (descriptor >= 0 && at < bytes.size()) {
        const ssize_t sent =
            ::send(descriptor, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        at += sent;
    }
}

// The TLS records that `bytes` become on the connection, made by its own
// TLS layer but kept instead of sent: for the moment of the write, a socket
// pair takes the place of the connection's descriptor. What was written
// before goes onto the connection first. Never inside one of the socket's
// signals, where writing through would run its TLS layer inside itself.
QByteArray sealedRecords(QSslSocket* socket, const QByteArray& bytes) {
    socket->flush();
    const int descriptor = int(socket->socketDescriptor());
    int pair[2];
    if (descriptor < 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return QByteArray();
    const int connection = ::dup(descriptor);
    ::dup2(pair[0], descriptor);
    socket->write(bytes);
    socket->flush();
    ::dup2(connection, descriptor);
    ::close(connection);
    ::close(pair[0]);
    QByteArray records;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::recv(pair[1], buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0)
            break;
        records.append(buffer, int(got));
    }
    ::close(pair[1]);
    return records;
}

// An element of a reply as the forms that move its parts need it: its name
// and attributes as written, its text where it holds no element, and its
// elements (the service writes no white space between them).
struct ReplyElement {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    QVector<ReplyElement> children;
    // Written as an empty-element tag ("<limit i:nil="true"/>").
    bool emptyTag = false;
};

// The element at whose start `reader` stands, read to its end.
ReplyElement readReplyElement(QXmlStreamReader& reader) {
    ReplyElement element;
    element.name = reader.qualifiedName().toString();
    element.attributes = reader.attributes();
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            element.children.append(readReplyElement(reader));
        else if (token == QXmlStreamReader::Characters)
            element.text += reader.text();
        else if (token == QXmlStreamReader::EndElement)
            break;
    }
    return element;
}

// The first element of `content` (a response element), read whole into
// `element`; false where `content` holds none.
bool readResponseElement(const QByteArray& content, ReplyElement& element) {
    QXmlStreamReader reader(content);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    if (reader.atEnd())
        return false;
    element = readReplyElement(reader);
    return true;
}

void writeReplyElement(QXmlStreamWriter& writer, const ReplyElement& element) {
    writer.writeStartElement(element.name);
    for (const QXmlStreamAttribute& attribute : element.attributes)
        writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    if (element.children.isEmpty() && !element.emptyTag)
        writer.writeCharacters(element.text);
    for (const ReplyElement& child : element.children)
        writeReplyElement(writer, child);
    writer.writeEndElement();
}

// An element holding a text, and one holding elements.
ReplyElement textElement(const QString& name, const QString& text) {
    ReplyElement element;
    element.name = name;
    element.text = text;
    return element;
}

ReplyElement recordElement(const QString& name, const QVector<ReplyElement>& children) {
    ReplyElement element;
    element.name = name;
    element.children = children;
    return element;
}

QString localName(const QString& qualified) {
    return qualified.section(QLatin1Char(':'), -1);
}

// The prefix of a qualified name with its colon, or nothing.
QString prefixOf(const QString& qualified) {
    const int colon = qualified.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : qualified.left(colon + 1);
}

// An item of a list carries its position, under a prefix or not.
bool isListItem(const ReplyElement& element) {
    for (const QXmlStreamAttribute& attribute : element.attributes)
        if (localName(attribute.qualifiedName().toString()) == QLatin1String("index"))
            return true;
    return false;
}

bool isList(const ReplyElement& element) {
    return std::any_of(element.children.begin(), element.children.end(), isListItem);
}

// A record of a reply: an item of a list, or an element that holds
// elements and is no list.
bool isRecord(const ReplyElement& element) {
    return isListItem(element) || (!element.children.isEmpty() && !isList(element));
}

// A list the service writes empty: an element of the name of one of its
// lists (the answer's or a record's) that holds nothing, not marked nil.
bool isEmptyList(const ReplyElement& element) {
    static const QSet<QString> lists = {QStringLiteral("exercise-headers"),
                                        QStringLiteral("tests"),
                                        QStringLiteral("activity-records"),
                                        QStringLiteral("activity-zones"),
                                        QStringLiteral("favourites"),
                                        QStringLiteral("calendar"),
                                        QStringLiteral("strength-exercises"),
                                        QStringLiteral("equipments"),
                                        QStringLiteral("equipment-sensors"),
                                        QStringLiteral("exercise-targets"),
                                        QStringLiteral("phases"),
                                        QStringLiteral("weeks")};
    if (!element.children.isEmpty() || !element.text.trimmed().isEmpty() ||
        !lists.contains(localName(element.name)))
        return false;
    for (const QXmlStreamAttribute& attribute : element.attributes)
        if (localName(attribute.qualifiedName().toString()) == QLatin1String("nil"))
            return false;
    return true;
}

// The place among the element's children of the first of that local name;
// -1 where none is.
int childAt(const ReplyElement& element, const QString& name) {
    for (int i = 0; i < element.children.size(); ++i)
        if (localName(element.children.at(i).name) == name)
            return i;
    return -1;
}

// The members of the service's user, the fields of the user reply too.
const char* const userMembers = "units gender activity-level hr-max hr-rest hr-sit language "
                                "weight height birthday vo2max last-change";
// Those of a strength workout, the items of the favourites and calendar.
const char* const workoutMembers = "id name time strength-exercises";

// Each name, with the members of what it names as its schema names and
// orders them (separated by spaces).
QHash<QString, QStringList> membersByName(
    std::initializer_list<std::pair<const char*, const char*>> table) {
    QHash<QString, QStringList> members;
    for (const auto& entry : table)
        members.insert(QLatin1String(entry.first),
                       QString::fromLatin1(entry.second).split(QLatin1Char(' ')));
    return members;
}

// The members of the service's records, by the record's element name (the
// items of a list by theirs).
const QHash<QString, QStringList>& recordMembers() {
    static const QHash<QString, QStringList> members = membersByName({
        {"corvid-params", "version language locale time-zone-offset watch-time time-format "
                          "wrist-unit-name authentication server-data"},
        {"exercise-target",
         "id hash name timestamp duration distance race-pace phases description sport"},
        {"phase", "short-name repetitions next-phase limit ending-condition"},
        {"limit", "heart-rate-limit speed-limit sportzone-limit"},
        {"heart-rate-limit", "lower upper"},
        {"speed-limit", "lower upper"},
        {"sportzone-limit", "lower upper"},
        {"ending-condition",
         "duration-ending-condition distance-ending-condition manual-ending-condition"},
        {"duration-ending-condition", "duration"},
        {"distance-ending-condition", "distance"},
        {"manual-ending-condition", "duration"},
        {"sport", "name sport-type speed-unit preset sport-icon sport-icon-mime-type"},
        {"event", "id date name"},
        {"exercise-header", "id timestamp duration name wrist-unit"},
        {"activity-record",
         "id date time duration calories active-steps activity-zones samples sample-markers"},
        {"aptrix", "id timestamp vo2max"},
        {"calmur", "id timestamp value heart-rate"},
        {"product-settings", "volume autolap autolap-distance updated label button-sound "
                             "calorie-view face keylock-type language settings-lock units"},
        {"product-reminder", "type name short-name distance duration calories enabled"},
        {"equipment", "short-name type wheel-size chain-weight chain-length span-length "
                      "auto-start updated in-use equipment-sensors"},
        {"equipment-sensor", "type-name enabled sensor-pairing-id updated"},
        {"favourites", workoutMembers},
        {"calendars", workoutMembers},
        {"user-type", userMembers},
        {"target", "id type start end goal"},
    });
    return members;
}

// The members of each operation's answer after its header.
QStringList answerMembers(const QString& word) {
    static const QHash<QString, QStringList> members = membersByName({
        {"ClientCheckTask", "required newest client-name update-url update-file"},
        {"UserReadTask", userMembers},
        {"UserSaveTask", userMembers},
        {"TestsCheckTask", "tests"},
        {"TestsSaveTask", "tests"},
        {"ActivityCheckTask", "activity-records user-id target"},
        {"ActivitySaveTask",
         "activity-records user-id target target-start-date target-end-date"},
        {"ExerciseHeadersCheckTask", "exercise-headers"},
        {"ExercisesSaveTask", "exercise-headers"},
        {"StrengthReadTask", "favourites calendar"},
        {"ProgramCurrentTask", "id type start end"},
        {"CardioProgramSaveTask", "cardio-program weeks"},
        {"ProductReadTask", "product-settings product-reminder"},
        {"ProductSaveTask", "product-identifier product-settings product-reminder"},
        {"EquipmentsReadTask", "equipments"},
        {"EquipmentsSaveTask", "equipments"},
        {"TeachingReadTask", "monitor-label teached"},
        {"TeachingSaveTask", "monitor-label"},
        {"ReservationReadTask", "user-name user-id user-type target product-settings"},
        {"ReservationSaveTask", "user-name user-id"},
        {"CancellationReadTask", "reservation-cancelled user-id"},
        {"CancellationSaveTask", "reservation-cancelled user-id"},
        {"SportsSaveTask", "sport"},
        {"ExerciseTargetReadTask", "exercise-targets"},
        {"ExerciseTargetSaveTask", "ids"},
        {"EventReadTask", "event"},
        {"EventSaveTask", "event"},
    });
    return members.value(word);
}

// XML Schema's instance namespace, whose "nil" marks a null member.
const QLatin1String schemaInstance("http://www.w3.org/2001/XMLSchema-instance");

// The kinds of white space a value is put between, one pair after the
// other, so that a reader trimming only spaces is found out.
const char* const whiteSpaceAround[][2] = {
    {" ", " "}, {"\n  ", "\t"}, {"\t", "\n"}, {"\n\t ", " \n"}};

// The fields that the service's types declare as enumerations.
bool isEnumerationField(const QString& name) {
    static const QSet<QString> fields = {
        QStringLiteral("activity-level"), QStringLiteral("advice"),    QStringLiteral("face"),
        QStringLiteral("feedback"),       QStringLiteral("gender"),    QStringLiteral("goal"),
        QStringLiteral("keylock-type"),   QStringLiteral("link-type"), QStringLiteral("speed-unit"),
        QStringLiteral("sport-type"),     QStringLiteral("type"),      QStringLiteral("type-name"),
        QStringLiteral("units"),          QStringLiteral("volume")};
    return fields.contains(name);
}

// The time never set that the zero-times habit writes.
QString zeroTime(ConnectionHabits::ZeroTimes form) {
    switch (form) {
    case ConnectionHabits::ZeroTimes::Go:
        return QStringLiteral("0001-01-01T00:00:00Z");
    case ConnectionHabits::ZeroTimes::Epoch:
        return QStringLiteral("1970-01-01T00:00:00Z");
    case ConnectionHabits::ZeroTimes::DotNet:
    case ConnectionHabits::ZeroTimes::None:
        break;
    }
    return QStringLiteral("0001-01-01T00:00:00");
}

// The member `member` with the text `text` added to `element`, whose
// members the schema orders as `members`, where the element holds none of
// that name: after the members before it that the element holds. True
// when it was added.
bool addMissingMember(ReplyElement& element, const QStringList& members, const QString& member,
                      const QString& text) {
    if (childAt(element, member) >= 0)
        return false;
    int at = 0;
    for (const QString& before : members) {
        if (before == member)
            break;
        const int held = childAt(element, before);
        if (held >= 0)
            at = std::max(at, held + 1);
    }
    const QString prefix =
        element.children.isEmpty() ? QString() : prefixOf(element.children.first().name);
    element.children.insert(at, textElement(prefix + member, text));
    return true;
}

// Whether the user read's or save's answer, whose members are the user's
// own, holds a user.
bool holdsUserAnswer(const ReplyElement& response, const QString& word) {
    if (word != QLatin1String("UserReadTask") && word != QLatin1String("UserSaveTask"))
        return false;
    return std::any_of(response.children.begin(), response.children.end(),
                       [&word](const ReplyElement& child) {
                           return answerMembers(word).contains(localName(child.name));
                       });
}

// `response` written anew where a habit `added` to what `content` held,
// `habit` then counted in `shapedBy`; else `content` as it was.
QByteArray rewrittenResponse(const QByteArray& content, const ReplyElement& response, bool added,
                             const QString& habit, QSet<QString>& shapedBy) {
    if (!added)
        return content;
    shapedBy << habit;
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writeReplyElement(writer, response);
    return out;
}

// The response element `content`, which answers the operation `word`,
// with the times never set of the zero-times habit (see
// ConnectionHabits::zeroTimes) where it holds none: the watch time of its
// header, the change time of a user, of product settings and of each bike
// it holds, and the planned time of each target. "zero-times" is added to
// `shapedBy` where that changed anything.
QByteArray withZeroTimes(const QByteArray& content, ConnectionHabits::ZeroTimes form,
                         const QString& word, QSet<QString>& shapedBy) {
    ReplyElement response;
    if (!readResponseElement(content, response))
        return content;
    const QString time = zeroTime(form);
    const QString lastChange = QStringLiteral("last-change");
    bool added = false;
    // The user read's and save's answer is the user's members themselves.
    if (holdsUserAnswer(response, word))
        added |= addMissingMember(response, answerMembers(word), lastChange, time);
    // Go writes the target of a reservation save's answer, a struct it
    // never filled, with its zero time as the start. The save's answer is
    // of the read's type, whose members order it.
    const QString target = QStringLiteral("target");
    if (form == ConnectionHabits::ZeroTimes::Go &&
        word == QLatin1String("ReservationSaveTask") && childAt(response, target) < 0) {
        added |= addMissingMember(response, answerMembers(QStringLiteral("ReservationReadTask")),
                                  target, QString());
        ReplyElement& unfilled = response.children[childAt(response, target)];
        unfilled.children << textElement(prefixOf(unfilled.name) + QStringLiteral("start"), time);
    }
    std::function<void(ReplyElement&, int)> walk = [&](ReplyElement& element, int depth) {
        const QString name = localName(element.name);
        const QStringList members = recordMembers().value(name);
        if (depth == 1 && name == QLatin1String("corvid-params"))
            added |= addMissingMember(element, members, QStringLiteral("watch-time"), time);
        else if (name == QLatin1String("user-type") && !element.children.isEmpty())
            added |= addMissingMember(element, members, lastChange, time);
        else if ((name == QLatin1String("product-settings") ||
                  name == QLatin1String("equipment")) &&
                 !element.children.isEmpty())
            added |= addMissingMember(element, members, QStringLiteral("updated"), time);
        else if (name == QLatin1String("exercise-target"))
            added |= addMissingMember(element, members, QStringLiteral("timestamp"), time);
        for (ReplyElement& child : element.children)
            walk(child, depth + 1);
    };
    walk(response, 0);
    return rewrittenResponse(content, response, added, QStringLiteral("zero-times"), shapedBy);
}

// The response element `content`, which answers the operation `word`,
// with the zero-numbers habit's 0 (see ConnectionHabits::zeroNumbers) for
// each number of a user it holds that the user lacks. "zero-numbers" is
// added to `shapedBy` where that changed anything.
QByteArray withZeroNumbers(const QByteArray& content, const QString& word,
                           QSet<QString>& shapedBy) {
    ReplyElement response;
    if (!readResponseElement(content, response))
        return content;
    static const QStringList numbers = {QStringLiteral("hr-max"), QStringLiteral("hr-rest"),
                                        QStringLiteral("hr-sit"), QStringLiteral("weight"),
                                        QStringLiteral("height"), QStringLiteral("vo2max")};
    const QStringList members = recordMembers().value(QStringLiteral("user-type"));
    bool added = false;
    const auto addNumbers = [&](ReplyElement& user) {
        for (const QString& number : numbers)
            added |= addMissingMember(user, members, number, QStringLiteral("0"));
    };
    if (holdsUserAnswer(response, word))
        addNumbers(response);
    for (ReplyElement& child : response.children)
        if (localName(child.name) == QLatin1String("user-type") && !child.children.isEmpty())
            addNumbers(child);
    return rewrittenResponse(content, response, added, QStringLiteral("zero-numbers"), shapedBy);
}

// What the forms of `habits` do to an element of a reply and all it holds:
// the multiRefs that the lists' items go to are appended to `refs`, and
// `shapedBy` gathers the forms that changed anything.
struct ReplyForms {
    const ConnectionHabits& habits;
    // The operation answered.
    QString word;
    QVector<ReplyElement> refs;
    // The namespace declarations of the response element, which a multiRef
    // outside it declares again.
    QXmlStreamAttributes declarations;
    int spaced = 0;
    QSet<QString> shapedBy;
    // How deep the element being shaped stands: 0 for the response element.
    int depth = 0;

    void shape(ReplyElement& element) {
        using Wrapper = ConnectionHabits::Wrapper;
        using Keys = ConnectionHabits::Keys;
        const bool list = isList(element);
        // The reply header is a record however little it holds.
        const bool header = depth == 1 && localName(element.name) == QLatin1String("corvid-params");
        const bool record = depth == 0 || header || isRecord(element);
        if (list && habits.unnumberedCount) {
            for (ReplyElement& item : element.children) {
                QXmlStreamAttributes kept;
                for (const QXmlStreamAttribute& attribute : item.attributes)
                    if (localName(attribute.qualifiedName().toString()) != QLatin1String("index"))
                        kept.append(attribute);
                item.attributes = kept;
            }
            ReplyElement count;
            count.name = prefixOf(element.name) + QLatin1String("total-count");
            count.text = QString::number(element.children.size());
            element.children.append(count);
            shapedBy << QStringLiteral("unnumbered-count");
        }
        if (!list && habits.fieldTwice) {
            // An element without text (an empty list or record, a value
            // left out) is no field to write twice.
            for (int i = 0; i < element.children.size(); ++i) {
                const ReplyElement& field = element.children.at(i);
                if (!field.children.isEmpty() || field.text.isEmpty())
                    continue;
                ReplyElement again = field;
                again.text += QLatin1Char('9');
                element.children.insert(i + 1, again);
                shapedBy << QStringLiteral("field-twice");
                break;
            }
        }
        if (element.children.isEmpty() && habits.keys != Keys::Plain &&
            isEnumerationField(localName(element.name))) {
            static const QRegularExpression key(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
            if (key.match(element.text).hasMatch()) {
                if (habits.keys == Keys::Spaced) {
                    const auto& pair = whiteSpaceAround[spaced++ % 4];
                    element.text = QLatin1String(pair[0]) + element.text + QLatin1String(pair[1]);
                } else if (habits.keys == Keys::LowerCase) {
                    element.text = element.text.toLower();
                } else {
                    element.text = QStringLiteral("DIVERSE");
                }
                shapedBy << QStringLiteral("enum-keys");
            }
        }
        // The list's multiRef is numbered before those of lists in its
        // items, as old stacks number them.
        const int ref = list && habits.multiRefs ? refs.size() : -1;
        if (ref >= 0)
            refs.append(ReplyElement());
        ++depth;
        for (ReplyElement& child : element.children)
            shape(child);
        --depth;
        // After its children were shaped: what these add is not shaped again.
        if (habits.nilMembers && record)
            addNilMembers(element);
        if (habits.subRecords)
            addSubRecords(element, list, record, header);
        if (list && habits.itemName != ConnectionHabits::ItemName::Plain &&
            (habits.itemNameList.isEmpty() || localName(element.name) == habits.itemNameList))
            renameItems(element);
        if (header && habits.serverVersion)
            addServerVersion(element);
        if (habits.listSummary || habits.listPaging || habits.newest || habits.derivedHeader)
            addBesideItems(element, list);
        if (list && (habits.wrapper == Wrapper::Vendor || habits.wrapper == Wrapper::Own)) {
            ReplyElement wrapper;
            if (habits.wrapper == Wrapper::Vendor) {
                wrapper.name = QStringLiteral("v:page");
                wrapper.attributes.append(QStringLiteral("xmlns:v"),
                                          QStringLiteral("urn:vendor:paging"));
            } else {
                wrapper.name = prefixOf(element.name) + QLatin1String("page");
            }
            wrapper.children.swap(element.children);
            element.children.append(wrapper);
            shapedBy << QStringLiteral("wrapper");
        }
        if (ref >= 0) {
            const QString id = QLatin1String("id") + QString::number(ref);
            ReplyElement& multiRef = refs[ref];
            multiRef.name = QStringLiteral("multiRef");
            multiRef.attributes = declarations;
            multiRef.attributes.append(QStringLiteral("id"), id);
            multiRef.attributes.append(QStringLiteral("soapenc:root"), QStringLiteral("0"));
            multiRef.attributes.append(QStringLiteral("xmlns:soapenc"),
                                       QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/"));
            multiRef.children.swap(element.children);
            element.attributes.append(QStringLiteral("href"), QLatin1Char('#') + id);
            shapedBy << QStringLiteral("multi-ref");
        }
    }

    // Each member of the answer (the response element) or of the record
    // that it does not hold, marked nil in its place: after the member
    // before it in the schema's order that it holds.
    void addNilMembers(ReplyElement& element) {
        const QStringList members = depth == 0
                                        ? answerMembers(word)
                                        : recordMembers().value(localName(element.name));
        // The members go in the namespace of the record's fields.
        const QString prefix = !element.children.isEmpty()
                                   ? prefixOf(element.children.first().name)
                                   : depth == 0 ? QString() : prefixOf(element.name);
        int at = 0;
        for (const QString& member : members) {
            const int held = childAt(element, member);
            if (held >= 0) {
                at = std::max(at, held + 1);
                continue;
            }
            ReplyElement nil;
            nil.name = prefix + member;
            nil.attributes.append(QStringLiteral("i:nil"), QStringLiteral("true"));
            nil.emptyTag = true;
            element.children.insert(at++, nil);
            shapedBy << QStringLiteral("nil-members");
        }
    }

    // The list's items under the name "item", their index left out where
    // the habit says so (see ConnectionHabits::itemName).
    void renameItems(ReplyElement& list) {
        const bool unnumbered = habits.itemName == ConnectionHabits::ItemName::ItemUnnumbered;
        for (ReplyElement& item : list.children) {
            if (!isListItem(item))
                continue;
            item.name = prefixOf(item.name) + QLatin1String("item");
            if (unnumbered) {
                QXmlStreamAttributes kept;
                for (const QXmlStreamAttribute& attribute : item.attributes)
                    if (localName(attribute.qualifiedName().toString()) != QLatin1String("index"))
                        kept.append(attribute);
                item.attributes = kept;
            }
            shapedBy << QStringLiteral("item-name");
        }
    }

    // What newer services write beside a list's items (see
    // ConnectionHabits::listSummary and the forms after it); `numbered`:
    // the element held numbered items before it was shaped.
    void addBesideItems(ReplyElement& element, bool numbered) {
        const bool empty = !numbered && isEmptyList(element);
        if (!numbered && !empty)
            return;
        const QString prefix = element.children.isEmpty() ? prefixOf(element.name)
                                                          : prefixOf(element.children.first().name);
        int last = -1;
        for (int i = 0; i < element.children.size(); ++i)
            if (isListItem(element.children.at(i)))
                last = i;
        if (habits.listSummary) {
            element.children.append(recordElement(
                prefix + QLatin1String("summary"),
                {textElement(prefix + QLatin1String("duration"),
                             empty ? QStringLiteral("PT0S") : QStringLiteral("PT1H"))}));
            shapedBy << QStringLiteral("list-summary");
        }
        if (habits.listPaging && numbered) {
            ReplyElement page;
            page.name = prefix + QLatin1String("page");
            page.attributes.append(QStringLiteral("index"), QStringLiteral("1"));
            page.attributes.append(QStringLiteral("of"), QStringLiteral("1"));
            page.emptyTag = true;
            element.children.append(page);
            shapedBy << QStringLiteral("list-paging");
        }
        if (habits.newest && last >= 0) {
            static const QStringList restated = {QStringLiteral("id"), QStringLiteral("timestamp"),
                                                 QStringLiteral("date"), QStringLiteral("name"),
                                                 QStringLiteral("short-name")};
            ReplyElement newest = recordElement(prefix + QLatin1String("newest"), {});
            for (const QString& name : restated) {
                const int at = childAt(element.children.at(last), name);
                if (at >= 0 && element.children.at(last).children.at(at).children.isEmpty())
                    newest.children.append(element.children.at(last).children.at(at));
            }
            if (!newest.children.isEmpty()) {
                element.children.append(newest);
                shapedBy << QStringLiteral("newest");
            }
        }
        if (habits.derivedHeader && last >= 0 &&
            word == QLatin1String("ExerciseHeadersCheckTask") &&
            localName(element.name) == QLatin1String("exercise-headers")) {
            for (ReplyElement& item : element.children) {
                if (!isListItem(item))
                    continue;
                QXmlStreamAttributes kept;
                for (const QXmlStreamAttribute& attribute : item.attributes)
                    if (localName(attribute.qualifiedName().toString()) != QLatin1String("index"))
                        kept.append(attribute);
                item.attributes = kept;
            }
            ReplyElement& manual = element.children[last];
            QVector<ReplyElement> kept;
            for (const ReplyElement& field : manual.children) {
                const QString name = localName(field.name);
                if (name == QLatin1String("id") || name == QLatin1String("timestamp"))
                    kept.append(field);
            }
            manual.name = prefixOf(manual.name) + QLatin1String("manual-exercise-header");
            manual.children = kept;
            shapedBy << QStringLiteral("derived-header");
        }
    }

    // The service's version as a record at the end of the reply header
    // (see ConnectionHabits::serverVersion).
    void addServerVersion(ReplyElement& header) {
        const QString prefix = header.children.isEmpty() ? prefixOf(header.name)
                                                         : prefixOf(header.children.first().name);
        const auto field = [&prefix](const char* name, const char* text) {
            return textElement(prefix + QLatin1String(name), QLatin1String(text));
        };
        header.children.append(recordElement(
            prefix + QLatin1String("server-info"),
            {recordElement(prefix + QLatin1String("version"),
                           {field("major", "2"), field("minor", "4"), field("build", "7")})}));
        shapedBy << QStringLiteral("server-version");
    }

    // A newer version's sub-records in the element (see
    // ConnectionHabits::subRecords), after what it holds.
    void addSubRecords(ReplyElement& element, bool list, bool record, bool header) {
        const QString prefix = element.children.isEmpty()
                                   ? prefixOf(element.name)
                                   : prefixOf(element.children.first().name);
        const auto field = [&prefix](const char* name, const char* text) {
            return textElement(prefix + QLatin1String(name), QLatin1String(text));
        };
        const auto add = [this, &element](const ReplyElement& sub) {
            element.children.append(sub);
            shapedBy << QStringLiteral("sub-records");
        };
        if (header)
            add(recordElement(prefix + QLatin1String("server-info"), {field("version", "2.4")}));
        if (list)
            add(recordElement(prefix + QLatin1String("summary"), {field("duration", "PT1H")}));
        if (!record)
            return;
        const int name = childAt(element, QStringLiteral("name"));
        if (name >= 0 && element.children.at(name).children.isEmpty())
            add(recordElement(prefix + QLatin1String("category"),
                              {field("id", "7"), field("name", "Running")}));
        if (depth > 0 && localName(element.name) == QLatin1String("event"))
            add(recordElement(prefix + QLatin1String("organizer"), {field("name", "Lake Club")}));
        ReplyElement audit = recordElement(QStringLiteral("v:audit"),
                                           {textElement(QStringLiteral("v:id"),
                                                        QStringLiteral("a-4711"))});
        audit.attributes.append(QStringLiteral("xmlns:v"), QStringLiteral("urn:vendor:audit"));
        add(audit);
    }
};

// The response element `content`, which answers the operation `word`, in
// the forms of the habits (see ConnectionHabits::Wrapper and the forms after
// it): the multiRefs of its lists follow it. The forms that changed
// anything are added to `shapedBy`.
QByteArray withReplyForms(const QByteArray& content, const ConnectionHabits& habits,
                          const QString& word, QSet<QString>& shapedBy) {
    ReplyElement response;
    if (!readResponseElement(content, response))
        return content;
    ReplyForms forms{habits, word, {}, {}, 0, {}, 0};
    if (habits.nilMembers)
        response.attributes.append(QStringLiteral("xmlns:i"), schemaInstance);
    for (const QXmlStreamAttribute& attribute : response.attributes) {
        const QString name = attribute.qualifiedName().toString();
        if (name == QLatin1String("xmlns") || name.startsWith(QLatin1String("xmlns:")))
            forms.declarations.append(attribute);
    }
    forms.shape(response);
    if (habits.wrapper == ConnectionHabits::Wrapper::Answer && response.children.size() > 1) {
        // The header stays where a client finds it.
        ReplyElement result;
        result.name = prefixOf(response.name) + QLatin1String("result");
        result.children = response.children.mid(1);
        response.children.resize(1);
        response.children.append(result);
        forms.shapedBy << QStringLiteral("wrapper");
    }
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writeReplyElement(writer, response);
    for (const ReplyElement& ref : forms.refs)
        writeReplyElement(writer, ref);
    shapedBy += forms.shapedBy;
    return out;
}

} // namespace

struct Server::State {
    mutable QMutex mutex;
    mutable QWaitCondition arrived;
    QHash<QString, Account> accounts;
    QList<Reply> queue;
    QHash<QByteArray, ServedReply> files;
    QList<Request> requests;
    std::function<void(const Request&)> observer;
    Certificates certificates;
    quint16 port = 0;
    int held = 0;
    qint64 busy = 0; // nanoseconds
    int connections = 0; // accepted
    int requestsPerConnection = 0; // 0: as many as the client sends
    ConnectionHabits habits;
    int closed = 0;  // connections the habits closed
    int refused = 0; // requests closeOnRequest and timeoutOnRequest turned away
    int unanswered = 0; // requests processThenClose processed without a reply
    // For silentFrom: the requests it counted since the habits were set,
    // and whether the service has stopped answering.
    int silentCounted = 0;
    bool silent = false;
    // For staleSaveReply: the saves of each operation since the habits were
    // set, the last reply a processed save of it got, and the saves answered
    // with it.
    QHash<QString, int> saves;
    QHash<QString, QByteArray> lastSaveReply;
    int answeredStale = 0;
    // The replies each habit shaped, by the habit's name.
    QHash<QString, int> shaped;
    // The instants whose watch times the watch-time habit sent.
    QList<QDateTime> watchTimesSent;
    bool keepBodies = true;
    // Off: the kernel's delayed acknowledgements, as most services have.
    std::atomic<bool> quickAcknowledgements{true};
};

// Lives in the server's thread; every socket is its child.
class Worker : public QTcpServer {
public:
    explicit Worker(std::shared_ptr<Server::State> state) : m_state(std::move(state)) {}

    bool open() {
        // Read once: parsing the key for every connection would be most of
        // the service's work per request.
        {
            QMutexLocker lock(&m_state->mutex);
            m_tls = QSslConfiguration::defaultConfiguration();
            m_tls.setLocalCertificate(QSslCertificate(m_state->certificates.serverPem));
            m_tls.setPrivateKey(QSslKey(m_state->certificates.keyPem, QSsl::Ec));
            m_tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        }
        if (!listen(QHostAddress::LocalHost, 0))
            return false;
        QMutexLocker lock(&m_state->mutex);
        m_state->port = serverPort();
        return true;
    }

    void shut() {
        close();
        for (QSslSocket* socket : findChildren<QSslSocket*>())
            socket->abort();
        m_buffers.clear();
        m_served.clear();
        m_replied.clear();
        m_held.clear();
        QMutexLocker lock(&m_state->mutex);
        m_state->held = 0;
    }

    void releaseHeld() {
        const auto held = m_held;
        m_held.clear();
        {
            QMutexLocker lock(&m_state->mutex);
            m_state->held = 0;
        }
        for (const auto& entry : held) {
            if (m_open.contains(entry.first))
                send(entry.first, entry.second);
        }
    }

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(m_tls);
        // Replies go out whole and at once.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (m_state->quickAcknowledgements.load(std::memory_order_relaxed))
            acknowledgeAtOnce(socket);
        m_open.insert(socket);
        {
            QMutexLocker lock(&m_state->mutex);
            ++m_state->connections;
        }
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            m_open.remove(socket);
            m_buffers.remove(socket);
            m_served.remove(socket);
            m_replied.remove(socket);
            m_strayTails.remove(socket);
            m_countedRequests.remove(socket);
            socket->deleteLater();
        });
        socket->startServerEncryption();
    }

private:
    void readFrom(QSslSocket* socket) {
        if (m_state->quickAcknowledgements.load(std::memory_order_relaxed))
            acknowledgeAtOnce(socket);
        m_buffers[socket] += socket->readAll();
        // A connection kept open may carry the next request already.
        while (m_open.contains(socket) && socket->state() == QAbstractSocket::ConnectedState &&
               readOne(socket)) {
        }
    }

    // Answers the first request in the socket's buffer; false when there is
    // none whole, or its reply is held.
    bool readOne(QSslSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (buffer.size() > maxHeaderBytes)
                socket->abort();
            return false;
        }
        Request request;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        request.requestLine = lines.value(0).trimmed();
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
        // A fetch has no body; a post has to say how long its body is.
        const QByteArray declared = request.header("Content-Length");
        const bool fetch = request.method() == "GET";
        bool ok = fetch && declared.isEmpty();
        const qint64 length = ok ? 0 : declared.toLongLong(&ok);
        if (!ok || length < 0 || length > maxBodyBytes) {
            socket->abort();
            return false;
        }
        if (buffer.size() - (end + 4) < length)
            return false;
        request.body = buffer.mid(end + 4, static_cast<int>(length));
        buffer.remove(0, end + 4 + static_cast<int>(length));
        if (buffer.isEmpty())
            m_buffers.remove(socket);
        QElapsedTimer answering;
        answering.start();
        const auto countBusy = [this, &answering] {
            QMutexLocker lock(&m_state->mutex);
            m_state->busy += answering.nsecsElapsed();
        };

        ServedReply served;
        Reply& reply = served.reply;
        bool scripted = false;
        std::function<void(const Request&)> observer;
        const int onConnection = ++m_served[socket];
        const ConnectionHabits habits = this->habits();
        // The rest of a stray record left in the TLS layer of the client,
        // which now reads it where it waits for this request's reply.
        const QByteArray strayTail = m_strayTails.take(socket);
        if (!strayTail.isEmpty())
            sendRaw(socket, strayTail);
        if (habits.closeOnRequest > 0 && onConnection == habits.closeOnRequest) {
            // Closed just as the request came: nothing of it reaches the
            // service.
            {
                QMutexLocker lock(&m_state->mutex);
                ++m_state->refused;
            }
            closeLater(socket, habits.close);
            return false;
        }
        if (habits.timeoutOnRequest > 0 && onConnection == habits.timeoutOnRequest) {
            // The idle timer fired as the request came: it is not taken,
            // and the reply says so.
            {
                QMutexLocker lock(&m_state->mutex);
                ++m_state->refused;
            }
            m_open.remove(socket);
            m_buffers.remove(socket);
            socket->write("HTTP/1.1 408 Request Timeout\r\nContent-Type: text/html\r\n"
                          "Content-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return false;
        }
        const bool staleKept = habits.staleSaveReply > 0 && !fetch && addingSave(request.word());
        if (staleKept) {
            QMutexLocker lock(&m_state->mutex);
            const QString word = request.word();
            const int save = ++m_state->saves[word];
            const auto last = m_state->lastSaveReply.constFind(word);
            if (save % habits.staleSaveReply == 0 && last != m_state->lastSaveReply.constEnd()) {
                // The front answers from what it kept; the service never
                // sees the request.
                ++m_state->answeredStale;
                served.close = request.header("Connection").toLower() == "close";
                reply = Reply{200, *last, false, 0};
                lock.unlock();
                const bool kept = send(socket, served);
                countBusy();
                return kept;
            }
        }
        {
            QMutexLocker lock(&m_state->mutex);
            // HTTP/1.1 keeps the connection unless the client says
            // otherwise or the service's limit is reached.
            const int limit = m_state->requestsPerConnection;
            served.close = request.header("Connection").toLower() == "close" ||
                           !request.requestLine.endsWith("HTTP/1.1") ||
                           (limit > 0 && onConnection >= limit);
            m_state->requests.append(request);
            if (!m_state->keepBodies)
                m_state->requests.last().body.clear();
            if (fetch) {
                const auto file = m_state->files.constFind(request.path());
                if (file != m_state->files.constEnd()) {
                    served = *file;
                } else {
                    reply = Reply{404, Server::notFoundPage(), false, 0};
                    served.contentType = "text/html";
                }
                scripted = true;
            } else if (!m_state->queue.isEmpty()) {
                reply = m_state->queue.takeFirst();
                scripted = true;
            }
            observer = m_state->observer;
        }
        if (observer)
            observer(request);
        if (!scripted)
            reply = dispatch(request);
        if (!scripted && habits.charsetInHeader) {
            reply.body = latin1Reply(reply.body);
            served.contentType = "text/xml; charset=ISO-8859-1";
            countShaped({QStringLiteral("charset-in-header")});
        }
        if (!scripted && formsOn(habits, request.word()).charsetHeaderLatin1) {
            // The body stays UTF-8, as its declaration says.
            served.contentType = "text/xml; charset=ISO-8859-1";
            countShaped({QStringLiteral("charset-header-latin1")}, request.word());
        }
        if (!scripted && formsOn(habits, request.word()).undeclaredUtf8 !=
                             ConnectionHabits::Declaration::Plain) {
            // The body stays UTF-8; only its declaration's encoding goes.
            const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
            if (reply.body.startsWith(utf8)) {
                reply.body.replace(0, utf8.size(),
                                   habits.undeclaredUtf8 == ConnectionHabits::Declaration::Bare
                                       ? QByteArray("<?xml version=\"1.0\"?>")
                                       : QByteArray());
                served.contentType = "text/xml; charset=" + habits.undeclaredUtf8Label;
                countShaped({QStringLiteral("undeclared-utf8")}, request.word());
            }
        }
        if (!scripted && formsOn(habits, request.word()).charsetDisagrees) {
            // The body stays UTF-8, as the header says.
            const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
            if (reply.body.startsWith(utf8)) {
                reply.body.replace(0, utf8.size(),
                                   "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
                countShaped({QStringLiteral("charset-disagrees")}, request.word());
            }
        }
        {
            QMutexLocker lock(&m_state->mutex);
            if (staleKept && reply.status == 200)
                m_state->lastSaveReply.insert(request.word(), reply.body);
            m_state->arrived.wakeAll();
        }
        if (!fetch && fallsSilent(habits, request.word()))
            reply.held = true;
        if (reply.held) {
            m_held.append({socket, served});
            countBusy();
            QMutexLocker lock(&m_state->mutex);
            m_state->held = m_held.size();
            return false;
        }
        const bool counted = habits.processThenCloseWord.isEmpty() ||
                             request.word() == habits.processThenCloseWord;
        const int countedOnConnection = counted ? ++m_countedRequests[socket] : 0;
        if (habits.processThenClose > 0 && countedOnConnection == habits.processThenClose) {
            // Processed; then the connection ends before the client gets
            // its reply whole.
            countBusy();
            abandon(socket, replyBytes(served, served.close, habits.foldContentLength), habits);
            return false;
        }
        const bool kept = send(socket, served);
        countBusy();
        return kept;
    }

    ConnectionHabits habits() const {
        QMutexLocker lock(&m_state->mutex);
        return m_state->habits;
    }

    // Whether the service has stopped answering (silentFrom), counting
    // this request of the operation `word`.
    bool fallsSilent(const ConnectionHabits& habits, const QString& word) {
        QMutexLocker lock(&m_state->mutex);
        if (!m_state->silent && habits.silentFrom > 0 &&
            (habits.silentFromWord.isEmpty() || word == habits.silentFromWord))
            m_state->silent = ++m_state->silentCounted == habits.silentFrom;
        return m_state->silent;
    }

    // The saves a caching front may answer with an earlier reply: those
    // that add what they send and answer with it.
    static bool addingSave(const QString& word) {
        for (const char* adding : {"ExercisesSaveTask", "TestsSaveTask", "ActivitySaveTask"})
            if (word == QLatin1String(adding))
                return true;
        return false;
    }

    // Ends the connection once control is back in the event loop (this
    // may run inside the socket's own signal), after what was written has
    // left: a plain TCP end without the TLS close, a reset, the TLS close,
    // or a record that does not decrypt and the TCP end.
    void closeLater(QSslSocket* socket, ConnectionHabits::Close how) {
        if (!m_open.remove(socket))
            return;
        m_buffers.remove(socket);
        m_strayTails.remove(socket);
        {
            QMutexLocker lock(&m_state->mutex);
            ++m_state->closed;
        }
        QMetaObject::invokeMethod(socket, [socket, how] { closeNow(socket, how); },
                                  Qt::QueuedConnection);
    }

    static void closeNow(QSslSocket* socket, ConnectionHabits::Close how) {
        socket->flush();
        const int descriptor = int(socket->socketDescriptor());
        switch (how) {
        case ConnectionHabits::Close::Reset:
            if (descriptor >= 0) {
                const linger reset{1, 0};
                ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            }
            break;
        case ConnectionHabits::Close::Notify:
            socket->disconnectFromHost();
            return;
        case ConnectionHabits::Close::Garbage:
            // An application data record whose contents no key opens.
            sendRaw(socket, QByteArray("\x17\x03\x03\x00\x20", 5) + QByteArray(32, '\x5a'));
            break;
        case ConnectionHabits::Close::Fin:
            break;
        }
        socket->abort();
    }

    // The reply of a processed request never arrives whole: after the
    // habit's delay, the first bytes of its first TLS record (or none) go,
    // then the connection ends.
    void abandon(QSslSocket* socket, const QByteArray& reply, const ConnectionHabits& habits) {
        {
            QMutexLocker lock(&m_state->mutex);
            ++m_state->unanswered;
        }
        m_open.remove(socket);
        m_buffers.remove(socket);
        m_strayTails.remove(socket);
        const QPointer<QSslSocket> guarded(socket);
        QTimer::singleShot(std::max(0, habits.closeDelayMs), this, [this, guarded, reply, habits] {
            QSslSocket* const socket = guarded.data();
            if (!socket || socket->state() != QAbstractSocket::ConnectedState)
                return;
            if (habits.cutReplyBytes > 0) {
                const QByteArray records = sealedRecords(socket, reply);
                // Never the whole record: the client decrypts none of it.
                sendRaw(socket, records.left(std::min(habits.cutReplyBytes, records.size() - 1)));
            }
            {
                QMutexLocker lock(&m_state->mutex);
                ++m_state->closed;
            }
            closeNow(socket, habits.close);
        });
    }

    // Writes the reply with what the habits add; true when the connection
    // stays open for the next request.
    bool send(QSslSocket* socket, const ServedReply& served) {
        const ConnectionHabits habits = this->habits();
        const bool stray = habits.strayCopyAfterReply;
        const QByteArray bytes = replyBytes(served, served.close, habits.foldContentLength);
        if (habits.straySplitAfterReply && !served.close) {
            // The reply and the first bytes of a record holding its copy in
            // one TCP segment: the client's TLS layer takes them in and
            // keeps the unfinished record where no one sees it. Out of the
            // socket's signal, as writing through runs its TLS layer.
            const QPointer<QSslSocket> guarded(socket);
            QMetaObject::invokeMethod(this, [this, guarded, bytes] {
                QSslSocket* const socket = guarded.data();
                if (!socket || !m_open.contains(socket))
                    return;
                cork(socket, true);
                socket->write(bytes);
                const QByteArray copy = sealedRecords(socket, bytes);
                const int head = std::min(3, int(copy.size()));
                sendRaw(socket, copy.left(head));
                cork(socket, false);
                m_strayTails.insert(socket, copy.mid(head));
            }, Qt::QueuedConnection);
        } else if (stray) {
            // Two TLS records, one TCP segment: each record is pushed out on
            // its own while the socket is corked, then both leave together.
            // Out of the socket's signal, where writing through would run
            // the socket's TLS layer inside itself.
            QMetaObject::invokeMethod(socket, [socket, bytes, close = served.close] {
                const int descriptor = int(socket->socketDescriptor());
                int on = 1;
                if (descriptor >= 0)
                    ::setsockopt(descriptor, IPPROTO_TCP, TCP_CORK, &on, sizeof on);
                socket->write(bytes);
                socket->flush();
                socket->write(bytes);
                socket->flush();
                on = 0;
                if (descriptor >= 0)
                    ::setsockopt(descriptor, IPPROTO_TCP, TCP_CORK, &on, sizeof on);
                if (close)
                    socket->disconnectFromHost();
            }, Qt::QueuedConnection);
        } else {
            // One write: head and body in one record, sent at once.
            socket->write(bytes);
        }
        const qint64 length =
            served.reply.declaredLength ? served.reply.declaredLength : served.reply.body.size();
        // A reply that declares more than it sends stays open, as a huge
        // reply would while it streams.
        if (length > served.reply.body.size())
            return false;
        if (served.close) {
            if (!stray)
                socket->disconnectFromHost();
            return false;
        }
        const int replies = ++m_replied[socket];
        if (habits.closeNotifyWithReply) {
            // The TLS close follows the reply in the same write.
            m_open.remove(socket);
            m_buffers.remove(socket);
            {
                QMutexLocker lock(&m_state->mutex);
                ++m_state->closed;
            }
            socket->disconnectFromHost();
            return false;
        }
        if (habits.closeAfterReplies > 0 && replies >= habits.closeAfterReplies) {
            closeLater(socket, habits.close);
            return false;
        }
        if (habits.idleCloseMs >= 0) {
            // Idle from now; a request that comes first starts the count
            // again with its reply.
            auto* idle = socket->findChild<QTimer*>(QStringLiteral("idle"),
                                                    Qt::FindDirectChildrenOnly);
            if (!idle) {
                idle = new QTimer(socket);
                idle->setObjectName(QStringLiteral("idle"));
                idle->setSingleShot(true);
                connect(idle, &QTimer::timeout, this, [this, socket] {
                    closeLater(socket, this->habits().close);
                });
            }
            idle->start(habits.idleCloseMs);
        }
        return true;
    }

    static QByteArray replyBytes(const ServedReply& served, bool close, bool foldLength) {
        const Reply& reply = served.reply;
        const qint64 length = reply.declaredLength ? reply.declaredLength : reply.body.size();
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                          reason(reply.status) + "\r\n";
        head += "Content-Type: " + served.contentType + "\r\n";
        if (!served.location.isEmpty())
            head += "Location: " + served.location + "\r\n";
        head += (foldLength ? "Content-Length:\r\n " : "Content-Length: ") +
                QByteArray::number(length) + "\r\n";
        if (close)
            head += "Connection: close\r\n";
        head += "\r\n";
        return head + reply.body;
    }

    Reply dispatch(const Request& request) {
        QDomDocument document;
        document.setContent(request.body, false);
        const QDomElement body =
            document.documentElement().firstChildElement(QStringLiteral("soapenv:Body"));
        const QDomElement root = body.firstChildElement();
        const QString word = request.word();
        bool known = false;
        for (const char* candidate : operationWords)
            known = known || word == QLatin1String(candidate);
        if (root.isNull() || !known)
            return Reply{500, Server::fault("Unknown operation"), false, 0};

        const QString email =
            root.elementsByTagName(QStringLiteral("email")).item(0).toElement().text();
        const QString password =
            root.elementsByTagName(QStringLiteral("password")).item(0).toElement().text();
        Account account;
        {
            QMutexLocker lock(&m_state->mutex);
            const auto found = m_state->accounts.constFind(email);
            if (found == m_state->accounts.constEnd() || found->password != password)
                return Reply{500, Server::fault("user not found"), false, 0};
            account = *found;
        }

        if (word == QLatin1String("ActivityReadTask") && !account.monitors.isEmpty()) {
            const QString esn =
                root.elementsByTagName(QStringLiteral("esn")).item(0).toElement().text();
            if (!account.monitors.contains(esn))
                return Reply{500,
                             Server::fault("Error: MonitorName not found with esn " +
                                           esn.toUtf8()),
                             false, 0};
        }

        if (account.refused.contains(word))
            return Reply{500, Server::fault(account.refused.value(word)), false, 0};

        const ConnectionHabits shape = habits();
        if (matchesHabit(shape.unprefixedFaultOn, word)) {
            countShaped({QStringLiteral("unprefixed-fault")});
            return Reply{200, Server::fault("Service could not process the request", false),
                         false, 0};
        }
        const bool serverError = matchesHabit(shape.serverErrorOn, word);
        if (serverError && !shape.serverErrorAfterProcessing)
            return serverErrorReply(shape);

        QString name = root.tagName();
        if (name.endsWith(QLatin1String("-request")))
            name.chop(int(sizeof("-request")) - 1);
        name += QLatin1String("-response");
        QByteArray content = "<" + name.toUtf8() + " xmlns=\"" +
                             escaped(root.attribute(QStringLiteral("xmlns"))) + "\">";
        content += "<corvid-params>";
        // The watch-time habit: the service's clock now, in place of the
        // account's watch time.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const bool clockSent = shape.watchTime != ConnectionHabits::WatchTimeForm::None;
        const QString watchTime =
            clockSent ? habitWatchTime(shape.watchTime, now) : account.watchTime;
        if (!watchTime.isEmpty())
            content += "<watch-time>" + escaped(watchTime) + "</watch-time>";
        // The time-format habit: its format in place of the account's.
        const QString timeFormat =
            shape.timeFormat.isEmpty() ? account.timeFormat : shape.timeFormat;
        if (!timeFormat.isEmpty())
            content += "<time-format>" + escaped(timeFormat) + "</time-format>";
        if (!account.serverData.isEmpty())
            content += "<server-data>" + escaped(account.serverData) + "</server-data>";
        content += "</corvid-params>";
        if (account.stored.contains(word))
            content += account.stored.value(word);
        else
            content += answerFromState(email, word, root);
        content += "</" + name.toUtf8() + ">";
        if (serverError)
            return serverErrorReply(shape);
        const ConnectionHabits::WholeAnswer whole = formsOn(shape, word).wholeAnswer;
        if (whole != ConnectionHabits::WholeAnswer::Plain) {
            // The request was processed; only its answer is not written.
            countShaped({QStringLiteral("whole-answer")}, word);
            const QByteArray nilAnswer = "<" + name.toUtf8() + " xmlns=\"" +
                                         escaped(root.attribute(QStringLiteral("xmlns"))) +
                                         "\" xmlns:i=\"" + QByteArray(schemaInstance.latin1()) +
                                         "\" i:nil=\"true\"/>";
            const bool leftOut = whole == ConnectionHabits::WholeAnswer::LeftOut;
            return Reply{200, Server::envelope(leftOut ? QByteArray() : nilAnswer), false, 0};
        }
        const bool foreign = shape.foreignAnswerOn == QLatin1String("all") ||
                             matchesHabit(shape.foreignAnswerOn, word);
        ConnectionHabits here = shape;
        if (!here.typesNamespaceOn.isEmpty() && here.typesNamespaceOn != QLatin1String("all") &&
            !matchesHabit(here.typesNamespaceOn, word))
            here.typesNamespace = ConnectionHabits::TypesNamespace::None;
        QSet<QString> shapedBy;
        if (shape.zeroTimes != ConnectionHabits::ZeroTimes::None)
            content = withZeroTimes(content, shape.zeroTimes, word, shapedBy);
        if (shape.zeroNumbers)
            content = withZeroNumbers(content, word, shapedBy);
        if (here.dialect != ConnectionHabits::Dialect::Plain || foreign || here.vendorElements ||
            here.listIndex != ConnectionHabits::ListIndex::Plain ||
            here.dateTimes != ConnectionHabits::DateTimeForm::Plain ||
            here.typesNamespace != ConnectionHabits::TypesNamespace::None ||
            here.unknownFields || here.spacedValues)
            content = shapedResponse(content, here, foreign, shapedBy);
        const ConnectionHabits forms = formsOn(shape, word);
        if (forms.wrapper != ConnectionHabits::Wrapper::None || forms.multiRefs ||
            forms.unnumberedCount || forms.fieldTwice ||
            forms.keys != ConnectionHabits::Keys::Plain || forms.subRecords || forms.nilMembers ||
            forms.itemName != ConnectionHabits::ItemName::Plain || forms.serverVersion ||
            forms.listSummary || forms.listPaging || forms.newest || forms.derivedHeader)
            content = withReplyForms(content, forms, word, shapedBy);
        if (timeFormat != account.timeFormat)
            shapedBy.insert(QStringLiteral("time-format"));
        if (clockSent) {
            shapedBy.insert(QStringLiteral("watch-time"));
            QMutexLocker lock(&m_state->mutex);
            m_state->watchTimesSent << now;
        }
        countShaped(shapedBy, word);
        return Reply{200,
                     Server::envelope(content, shape.dialect == ConnectionHabits::Dialect::Plain
                                                   ? QByteArray("soapenv")
                                                   : QByteArray("S")),
                     false, 0};
    }

    // The reply to a request the serverErrorOn habit fails.
    Reply serverErrorReply(const ConnectionHabits& shape) {
        countShaped({QStringLiteral("server-error")});
        return Reply{500,
                     shape.serverErrorBody == ConnectionHabits::ErrorBody::Soap12
                         ? Server::soap12Fault()
                         : Server::errorPage(),
                     false, 0};
    }

    // Counts a reply for each habit that shaped it, and, with the word of
    // its operation, for the habit on that operation ("NAME:WORD").
    void countShaped(const QSet<QString>& habits, const QString& word = QString()) {
        if (habits.isEmpty())
            return;
        QMutexLocker lock(&m_state->mutex);
        for (const QString& habit : habits) {
            ++m_state->shaped[habit];
            if (!word.isEmpty())
                ++m_state->shaped[habit + QLatin1Char(':') + word];
        }
    }

    // True when a habit naming an operation ("saves": every one that saves
    // or removes) names this one.
    static bool matchesHabit(const QString& habit, const QString& word) {
        if (habit == QLatin1String("saves"))
            return word.contains(QLatin1String("Save")) || word.contains(QLatin1String("Remove"));
        return !habit.isEmpty() && habit == word;
    }

    // The reply forms of the habits, those that are limited to other
    // operations left off.
    static ConnectionHabits formsOn(ConnectionHabits habits, const QString& word) {
        const auto off = [&habits, &word](const char* name) {
            const QString on = habits.formOn.value(QLatin1String(name));
            return !on.isEmpty() && on != QLatin1String("all") && !matchesHabit(on, word);
        };
        if (off("wrapper"))
            habits.wrapper = ConnectionHabits::Wrapper::None;
        if (off("multi-ref"))
            habits.multiRefs = false;
        if (off("unnumbered-count"))
            habits.unnumberedCount = false;
        if (off("field-twice"))
            habits.fieldTwice = false;
        if (off("enum-keys"))
            habits.keys = ConnectionHabits::Keys::Plain;
        if (off("charset-disagrees"))
            habits.charsetDisagrees = false;
        if (off("sub-records"))
            habits.subRecords = false;
        if (off("nil-members"))
            habits.nilMembers = false;
        if (off("charset-header-latin1"))
            habits.charsetHeaderLatin1 = false;
        if (off("undeclared-utf8"))
            habits.undeclaredUtf8 = ConnectionHabits::Declaration::Plain;
        if (off("whole-answer"))
            habits.wholeAnswer = ConnectionHabits::WholeAnswer::Plain;
        if (off("item-name"))
            habits.itemName = ConnectionHabits::ItemName::Plain;
        if (off("server-version"))
            habits.serverVersion = false;
        if (off("list-summary"))
            habits.listSummary = false;
        if (off("list-paging"))
            habits.listPaging = false;
        if (off("newest"))
            habits.newest = false;
        if (off("derived-header"))
            habits.derivedHeader = false;
        return habits;
    }

    // The plain response element `content` as the habits write it: under
    // the prefix "ns2", bound to the namespace it declared as its default
    // (its descendants under the same prefix or left as they are, then in
    // no namespace); in another namespace; with a vendor's elements and
    // attributes; its list items numbered otherwise; its date-times in
    // another form; its lists in the types' namespace; with a newer
    // version's fields; its values with white space around them. The
    // habits that changed anything are added to `shapedBy`.
    static QByteArray shapedResponse(const QByteArray& content, const ConnectionHabits& habits,
                                     bool foreign, QSet<QString>& shapedBy) {
        using Index = ConnectionHabits::ListIndex;
        using Types = ConnectionHabits::TypesNamespace;
        const bool prefixRoot = habits.dialect != ConnectionHabits::Dialect::Plain;
        const bool prefixChildren = habits.dialect == ConnectionHabits::Dialect::Prefixed;
        const QString vendor = QStringLiteral("urn:vendor:ext");
        if (prefixRoot)
            shapedBy << QStringLiteral("dialect");
        const QVector<ShapeOfElement> shapes = shapesOfElements(content);
        // The element names a newer version's fields get, in the service's
        // namespace as the children are.
        const QString fieldPrefix = prefixChildren ? QStringLiteral("ns2:") : QString();
        QXmlStreamReader reader(content);
        reader.setNamespaceProcessing(false);
        QByteArray out;
        QXmlStreamWriter writer(&out);
        // Per open element: whether the vendor's items went before its
        // first item already, its place among the elements and its name.
        QVector<bool> vendorItems;
        QVector<int> open;
        QStringList names;
        int elements = 0;
        int spaced = 0;
        QString service;
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::StartElement: {
                const bool root = vendorItems.isEmpty();
                const QString name = reader.qualifiedName().toString();
                const ShapeOfElement shape = shapes.value(elements);
                open.append(elements++);
                names.append(name.section(QLatin1Char(':'), -1));
                const QXmlStreamAttributes attributes = reader.attributes();
                const bool item = attributes.hasAttribute(QStringLiteral("index"));
                if (root)
                    service = attributes.value(QStringLiteral("xmlns")).toString();
                if (habits.vendorElements && item && !vendorItems.last()) {
                    vendorItems.last() = true;
                    const QString index = attributes.value(QStringLiteral("index")).toString();
                    writer.writeStartElement(QStringLiteral("x:item"));
                    writer.writeAttribute(QStringLiteral("index"), index);
                    writer.writeTextElement(QStringLiteral("x:id"), QStringLiteral("999"));
                    writer.writeEndElement();
                    writer.writeStartElement(QStringLiteral("extension"));
                    writer.writeAttribute(QStringLiteral("xmlns"), vendor);
                    writer.writeAttribute(QStringLiteral("index"), index);
                    writer.writeTextElement(QStringLiteral("id"), QStringLiteral("998"));
                    writer.writeEndElement();
                }
                vendorItems.append(false);
                const QString types = service + QLatin1String("types/");
                const bool typedList = shape.items > 0 && habits.typesNamespace == Types::List;
                const bool typedItem = item && (habits.typesNamespace == Types::PrefixedItems ||
                                                habits.typesNamespace == Types::UndeclaredPrefix);
                if (typedList) {
                    shapedBy << QStringLiteral("types-namespace");
                    writer.writeStartElement(names.last());
                    writer.writeAttribute(QStringLiteral("xmlns"), types);
                } else if (typedItem) {
                    shapedBy << QStringLiteral("types-namespace");
                    writer.writeStartElement(QLatin1String("t:") + names.last());
                    if (habits.typesNamespace == Types::PrefixedItems)
                        writer.writeAttribute(QStringLiteral("xmlns:t"), types);
                } else {
                    writer.writeStartElement(prefixRoot && (root || prefixChildren)
                                                 ? QLatin1String("ns2:") + name
                                                 : name);
                }
                for (const QXmlStreamAttribute& attribute : attributes) {
                    const QString attributeName = attribute.qualifiedName().toString();
                    QString value = attribute.value().toString();
                    if (root && attributeName == QLatin1String("xmlns")) {
                        if (foreign) {
                            value += QLatin1String("v2/");
                            shapedBy << QStringLiteral("foreign-answer");
                        }
                        writer.writeAttribute(prefixRoot ? QStringLiteral("xmlns:ns2")
                                                         : attributeName,
                                              value);
                    } else if (attributeName == QLatin1String("index") &&
                               habits.listIndex != Index::Plain) {
                        shapedBy << QStringLiteral("index");
                        if (habits.listIndex == Index::Qualified)
                            writer.writeAttribute(QStringLiteral("ns2:index"), value);
                        else if (habits.listIndex == Index::FromOne)
                            writer.writeAttribute(attributeName,
                                                  QString::number(value.toInt() + 1));
                    } else {
                        writer.writeAttribute(attributeName, value);
                    }
                }
                if (root && habits.listIndex == Index::Qualified && !prefixRoot)
                    writer.writeAttribute(QStringLiteral("xmlns:ns2"), service);
                if (root && habits.vendorElements)
                    writer.writeAttribute(QStringLiteral("xmlns:x"), vendor);
                if (item && habits.vendorElements)
                    writer.writeAttribute(QStringLiteral("x:index"), QStringLiteral("99"));
                if (habits.unknownFields && shape.holdsElements && shape.items == 0) {
                    shapedBy << QStringLiteral("unknown-field");
                    writer.writeTextElement(fieldPrefix + QLatin1String("x-revision"),
                                            QStringLiteral("2"));
                }
                if (root && habits.vendorElements) {
                    shapedBy << QStringLiteral("vendor-elements");
                    writeVendorHeaders(writer, vendor);
                }
                break;
            }
            case QXmlStreamReader::EndElement: {
                const ShapeOfElement shape = shapes.value(open.takeLast());
                if (habits.unknownFields && shape.items > 0) {
                    shapedBy << QStringLiteral("unknown-field");
                    writer.writeTextElement(fieldPrefix + QLatin1String("total-count"),
                                            QString::number(shape.items));
                }
                vendorItems.removeLast();
                names.removeLast();
                writer.writeEndElement();
                break;
            }
            case QXmlStreamReader::Characters: {
                const QString text = reader.text().toString();
                QString shaped = shapedDateTime(text, habits.dateTimes);
                if (shaped != text)
                    shapedBy << QStringLiteral("date-time");
                if (habits.spacedValues && !names.isEmpty() &&
                    collapsedValue(names.last(), shaped)) {
                    const auto& pair = whiteSpaceAround[spaced++ % 4];
                    shaped = QLatin1String(pair[0]) + shaped + QLatin1String(pair[1]);
                    shapedBy << QStringLiteral("spaced-values");
                }
                writer.writeCharacters(shaped);
                break;
            }
            default:
                break;
            }
        }
        return out;
    }

    // Whether the text of an element of that local name is a boolean, a
    // number or a duration (whose schema types collapse white space): a
    // text of such a form in a field of text (a name, a label, ids) stays
    // text.
    static bool collapsedValue(const QString& element, const QString& text) {
        static const QSet<QString> textFields = {
            QStringLiteral("activity"), QStringLiteral("client-name"),
            QStringLiteral("description"), QStringLiteral("email"),
            QStringLiteral("equipment-short-name"), QStringLiteral("esn"),
            QStringLiteral("ids"), QStringLiteral("label"), QStringLiteral("language"),
            QStringLiteral("locale"), QStringLiteral("monitor-label"), QStringLiteral("name"),
            QStringLiteral("note"), QStringLiteral("password"), QStringLiteral("route"),
            QStringLiteral("samples"), QStringLiteral("sensor-pairing-id"),
            QStringLiteral("server-data"), QStringLiteral("short-name"),
            QStringLiteral("single-sport-short-name"), QStringLiteral("sport-icon-mime-type"),
            QStringLiteral("update-file"), QStringLiteral("update-url"),
            QStringLiteral("user-id"), QStringLiteral("user-name"), QStringLiteral("wrist-unit"),
            QStringLiteral("wrist-unit-name")};
        static const QRegularExpression lexical(
            QStringLiteral("^(true|false|[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?|"
                           "-?P(?=\\d|T\\d)(\\d+Y)?(\\d+M)?(\\d+D)?"
                           "(T(?=\\d)(\\d+H)?(\\d+M)?(\\d+(\\.\\d+)?S)?)?)$"));
        return !textFields.contains(element) && lexical.match(text).hasMatch();
    }

    // Two reply headers of a vendor, named as the service's and before it:
    // one prefixed, one in the vendor's default namespace. Read as the
    // service's, they would set the unit's clock and time format.
    static void writeVendorHeaders(QXmlStreamWriter& writer, const QString& vendor) {
        writer.writeStartElement(QStringLiteral("corvid-params"));
        writer.writeAttribute(QStringLiteral("xmlns"), vendor);
        writer.writeTextElement(QStringLiteral("watch-time"),
                                QStringLiteral("2001-02-03T04:05:06.000Z"));
        writer.writeTextElement(QStringLiteral("time-format"), QStringLiteral("12"));
        writer.writeEndElement();
        writer.writeStartElement(QStringLiteral("x:corvid-params"));
        writer.writeTextElement(QStringLiteral("x:watch-time"),
                                QStringLiteral("2002-03-04T05:06:07.000Z"));
        writer.writeTextElement(QStringLiteral("x:time-format"), QStringLiteral("12"));
        writer.writeTextElement(QStringLiteral("x:server-data"), QStringLiteral("vendor"));
        writer.writeEndElement();
    }

    // A date-time or date text as the form writes it; any other text, and
    // a date-time without a zone (whose instant nobody knows), as it is.
    static QString shapedDateTime(const QString& text, ConnectionHabits::DateTimeForm form) {
        using Form = ConnectionHabits::DateTimeForm;
        if (form == Form::Plain)
            return text;
        static const QRegularExpression dateTime(QStringLiteral(
            "^(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)(\\.\\d+)?(Z|[+-]\\d\\d:\\d\\d)$"));
        static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d$"));
        if (date.match(text).hasMatch()) {
            switch (form) {
            case Form::Zulu: return text + QLatin1Char('Z');
            case Form::ZeroOffset: return text + QLatin1String("+00:00");
            case Form::Shifted: return text + QLatin1String("+02:00");
            case Form::Spaced: return QLatin1String("\n  ") + text + QLatin1String(" \t");
            default: return text;
            }
        }
        const QRegularExpressionMatch match = dateTime.match(text);
        if (!match.hasMatch())
            return text;
        const QDateTime instant = QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
        if (!instant.isValid())
            return text;
        // The fraction's digits as written, or none.
        const QString fraction = match.captured(2).mid(1);
        const QString utc = instant.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        const QString millis = instant.toString(QStringLiteral("zzz"));
        switch (form) {
        case Form::Zulu:
            // Without the fraction only where it is nothing.
            return utc + (fraction.count(QLatin1Char('0')) == fraction.size()
                              ? QString()
                              : QLatin1Char('.') + fraction) +
                   QLatin1Char('Z');
        case Form::ZeroOffset:
            return utc + QLatin1Char('.') + millis + QLatin1String("+00:00");
        case Form::Micro:
            return utc + QLatin1Char('.') + millis + QLatin1String("000Z");
        case Form::Seven:
            return utc + QLatin1Char('.') + millis + QLatin1String("0000Z");
        case Form::Shifted:
            return instant.addSecs(2 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
                   QLatin1String("+02:00");
        case Form::Spaced:
            return QLatin1String("\n  ") + utc + QLatin1Char('.') + millis +
                   QLatin1String("Z \t");
        default:
            return text;
        }
    }

    // What the account holds answers the request, and a save changes it.
    QByteArray answerFromState(const QString& email, const QString& word,
                               const QDomElement& root) {
        QMutexLocker lock(&m_state->mutex);
        Account& account = m_state->accounts[email];
        if (word == QLatin1String("ExerciseHeadersCheckTask")) {
            QList<QDateTime> asked;
            const QDomNodeList headers = root.firstChildElement(QStringLiteral("exercise-headers"))
                                             .elementsByTagName(QStringLiteral("exercise-header"));
            for (int i = 0; i < headers.size(); ++i)
                asked << timestampOf(headers.item(i).toElement());
            QList<QByteArray> known;
            for (const HeldExercise& held : account.exercises)
                if (asked.contains(held.info.timestamp))
                    known << held.header;
            return headerList(known);
        }
        if (word == QLatin1String("ExercisesSaveTask")) {
            QList<QByteArray> saved;
            const QDomNodeList exercises = root.elementsByTagName(QStringLiteral("exercise"));
            for (int i = 0; i < exercises.size(); ++i) {
                const QDomElement header =
                    exercises.item(i).toElement().firstChildElement(QStringLiteral("exercise-header"));
                const HeldExercise held = heldExercise(
                    account.nextExerciseId++, timestampOf(header),
                    header.firstChildElement(QStringLiteral("name")).text(), header);
                account.exercises << held;
                saved << held.header;
            }
            return headerList(account.dropSavedHeaders ? QList<QByteArray>() : saved);
        }
        if (word == QLatin1String("UserSaveTask"))
            account.user = childrenText(root.firstChildElement(QStringLiteral("user-type")));
        if (word == QLatin1String("UserReadTask") || word == QLatin1String("UserSaveTask"))
            return account.user;
        if (word == QLatin1String("ProductSaveTask")) {
            // What was left out of a save stays as it was.
            const QDomElement settings = root.firstChildElement(QStringLiteral("product-settings"));
            if (!settings.isNull()) {
                QDomElement copy = settings.cloneNode(true).toElement();
                // The service stamps settings that come without a time.
                if (copy.firstChildElement(QStringLiteral("updated")).isNull()) {
                    QDomElement updated = copy.ownerDocument().createElement("updated");
                    updated.appendChild(copy.ownerDocument().createTextNode(
                        QDateTime::currentDateTimeUtc().toString(
                            QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"))));
                    copy.appendChild(updated);
                }
                account.productSettings = childrenText(copy);
            }
            const QDomElement reminder = root.firstChildElement(QStringLiteral("product-reminder"));
            if (!reminder.isNull())
                account.productReminder = childrenText(reminder);
        }
        if (word == QLatin1String("ProductReadTask") || word == QLatin1String("ProductSaveTask"))
            return wrappedChildren("product-settings", account.productSettings) +
                   wrappedChildren("product-reminder", account.productReminder);
        if (word == QLatin1String("EquipmentsSaveTask"))
            account.equipments = childrenText(root.firstChildElement(QStringLiteral("equipments")));
        if (word == QLatin1String("EquipmentsReadTask") ||
            word == QLatin1String("EquipmentsSaveTask"))
            return wrappedChildren("equipments", account.equipments);
        if (word == QLatin1String("ActivityCheckTask")) {
            QList<QDate> asked;
            const QDomNodeList records = root.elementsByTagName(QStringLiteral("activity-record"));
            for (int i = 0; i < records.size(); ++i)
                asked << QDate::fromString(records.item(i)
                                               .toElement()
                                               .firstChildElement(QStringLiteral("date"))
                                               .text(),
                                           Qt::ISODate);
            QList<QByteArray> known;
            for (const QByteArray& held : account.activities)
                if (asked.contains(activityDateOf(held)))
                    known << held;
            return activityList(known);
        }
        if (word == QLatin1String("TestsCheckTask") || word == QLatin1String("TestsSaveTask")) {
            const QDomElement sent = root.firstChildElement(QStringLiteral("tests"));
            QList<QByteArray> answered;
            QList<QDateTime> asked;
            for (QDomElement test = sent.firstChildElement(); !test.isNull();
                 test = test.nextSiblingElement()) {
                if (word == QLatin1String("TestsCheckTask")) {
                    asked << timestampOf(test);
                } else {
                    // Saved under a new id, as the service keeps them.
                    answered << elementWithId(test.cloneNode(true).toElement(),
                                               account.nextTestId++);
                    account.tests << answered.last();
                }
            }
            if (word == QLatin1String("TestsCheckTask"))
                for (const QByteArray& held : account.tests)
                    if (asked.contains(heldTestTimestamp(held)))
                        answered << held;
            return heldTestList(answered);
        }
        if (word == QLatin1String("ProgramRemoveTask")) {
            account.currentProgram.clear();
            ++account.programsRemoved;
            return QByteArray();
        }
        if (word == QLatin1String("CardioProgramSaveTask")) {
            account.savedPrograms
                << elementText(root.firstChildElement(QStringLiteral("cardio-program"))) +
                       elementText(root.firstChildElement(QStringLiteral("weeks")));
            // The saved program is the user's current one from now on.
            account.currentProgram =
                "<id>" + QByteArray::number(account.nextProgramId++) + "</id>";
            return QByteArray();
        }
        if (word == QLatin1String("StrengthReadTask"))
            return strengthList("favourites", "favourites", account.strengthFavourites) +
                   strengthList("calendar", "calendars", account.strengthCalendar);
        if (word == QLatin1String("ProgramCurrentTask"))
            return account.currentProgram;
        if (word == QLatin1String("ActivitySaveTask")) {
            QList<QByteArray> saved;
            const QDomNodeList records = root.elementsByTagName(QStringLiteral("activity-record"));
            for (int i = 0; i < records.size(); ++i) {
                saved << elementWithId(records.item(i).cloneNode(true).toElement(),
                                        account.nextActivityId++);
                account.activities << saved.last();
            }
            return activityList(saved);
        }
        if (word == QLatin1String("TeachingSaveTask")) {
            account.monitorLabel =
                root.firstChildElement(QStringLiteral("monitor-label")).text();
            account.taughtLabel = account.monitorLabel;
            account.teached = true;
        }
        if (word == QLatin1String("TeachingReadTask") ||
            word == QLatin1String("TeachingSaveTask")) {
            QByteArray answer;
            if (!account.monitorLabel.isEmpty())
                answer = "<monitor-label>" + escaped(account.monitorLabel) + "</monitor-label>";
            if (word == QLatin1String("TeachingReadTask"))
                answer += QByteArray("<teached>") + (account.teached ? "true" : "false") +
                          "</teached>";
            return answer;
        }
        if (word == QLatin1String("CancellationReadTask"))
            return QByteArray("<reservation-cancelled>") +
                   (account.reservationCancelled ? "true" : "false") + "</reservation-cancelled>";
        if (word == QLatin1String("CancellationSaveTask")) {
            // A confirmed cancellation ends the reservation it cancelled.
            const bool cancelled = account.reservationCancelled;
            if (cancelled) {
                account.reservationCancelled = false;
                account.reservation.clear();
                ++account.cancellationsConfirmed;
            }
            return QByteArray("<reservation-cancelled>") + (cancelled ? "true" : "false") +
                   "</reservation-cancelled>";
        }
        if (word == QLatin1String("ReservationReadTask"))
            return account.reservation;
        if (word == QLatin1String("ReservationSaveTask")) {
            account.reservationsConfirmed
                << root.firstChildElement(QStringLiteral("user-name")).text();
            QByteArray answer;
            for (const char* name : {"user-name", "user-id"}) {
                const QString text = heldChildText(account.reservation, name);
                if (!text.isNull())
                    answer += QByteArray("<") + name + ">" + escaped(text) + "</" + name + ">";
            }
            return answer;
        }
        if (word == QLatin1String("ExerciseTargetReadTask")) {
            QByteArray xml = "<exercise-targets>";
            for (int i = 0; i < account.exerciseTargets.size(); ++i) {
                QByteArray target = account.exerciseTargets.at(i);
                target.replace(0, int(sizeof("<exercise-target") - 1),
                               "<exercise-target index=\"" + QByteArray::number(i) + "\"");
                xml += target;
            }
            return xml + "</exercise-targets>";
        }
        if (word == QLatin1String("ExerciseTargetSaveTask")) {
            const QString ids = root.firstChildElement(QStringLiteral("ids")).text();
            if (account.transferredTargets.isEmpty() || account.transferredTargets.last() != ids)
                account.transferredTargets << ids;
            return "<ids>" + escaped(ids) + "</ids>";
        }
        if (word == QLatin1String("EventSaveTask"))
            account.event = childrenText(root.firstChildElement(QStringLiteral("event")));
        if (word == QLatin1String("EventReadTask") || word == QLatin1String("EventSaveTask"))
            return wrappedChildren("event", account.event);
        if (word == QLatin1String("SportsSaveTask")) {
            account.sports = childrenText(root.firstChildElement(QStringLiteral("sports")));
            // The reply names its list in the singular.
            return wrappedChildren("sport", account.sports);
        }
        return QByteArray();
    }

    std::shared_ptr<Server::State> m_state;
    QSslConfiguration m_tls;
    QHash<QSslSocket*, QByteArray> m_buffers;
    QHash<QSslSocket*, int> m_served; // requests read on each open connection
    QHash<QSslSocket*, int> m_replied; // replies written on each open connection
    QSet<QSslSocket*> m_open;
    QList<QPair<QSslSocket*, ServedReply>> m_held;
    // The rest of the stray record whose first bytes followed the last
    // reply, by connection.
    QHash<QSslSocket*, QByteArray> m_strayTails;
    // The requests of each open connection that processThenClose counts.
    QHash<QSslSocket*, int> m_countedRequests;
};

namespace {

// The server's thread. Its sockets leave OpenSSL state of the thread (its
// error queue above all), which OpenSSL frees as the thread exits, after
// QThread::wait has returned: a program that ends right after stopping the
// server would look for leaks while the thread is still freeing it. So the
// thread deletes what was left to it and frees that state before Qt counts
// it finished.
class ServerThread : public QThread {
protected:
    void run() override {
        exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OPENSSL_thread_stop();
    }
};

} // namespace

struct Server::Runner {
    ServerThread thread;
    Worker* worker = nullptr;

    template <typename F>
    void call(F&& f) {
        QMetaObject::invokeMethod(worker, std::forward<F>(f), Qt::BlockingQueuedConnection);
    }
};

namespace {

// Sets `value` to the value `form` names among `forms`; false, changing
// nothing, where it names none.
template <typename Value>
bool namedForm(const QString& form, std::initializer_list<std::pair<const char*, Value>> forms,
               Value& value) {
    for (const auto& known : forms) {
        if (form == QLatin1String(known.first)) {
            value = known.second;
            return true;
        }
    }
    return false;
}

} // namespace

bool addReplyFormHabit(const QString& text, ConnectionHabits& habits) {
    const QString name = text.section(QLatin1Char('='), 0, 0);
    const QString form = text.section(QLatin1Char('='), 1);
    const bool valued = text.contains(QLatin1Char('='));
    static const QStringList names = {
        QStringLiteral("wrapper"),          QStringLiteral("multi-ref"),
        QStringLiteral("unnumbered-count"), QStringLiteral("field-twice"),
        QStringLiteral("enum-keys"),        QStringLiteral("charset-disagrees"),
        QStringLiteral("sub-records"),      QStringLiteral("nil-members"),
        QStringLiteral("charset-header-latin1"),
        QStringLiteral("undeclared-utf8"),  QStringLiteral("whole-answer"),
        QStringLiteral("item-name"),        QStringLiteral("server-version"),
        QStringLiteral("list-summary"),     QStringLiteral("list-paging"),
        QStringLiteral("newest"),           QStringLiteral("derived-header")};
    if (name.endsWith(QLatin1String("-on")) && names.contains(name.chopped(3))) {
        if (form.isEmpty())
            return false;
        habits.formOn.insert(name.chopped(3), form);
        return true;
    }
    if (!valued) {
        bool* flag = nullptr;
        if (!namedForm(name,
                       {{"multi-ref", &habits.multiRefs},
                        {"unnumbered-count", &habits.unnumberedCount},
                        {"field-twice", &habits.fieldTwice},
                        {"charset-disagrees", &habits.charsetDisagrees},
                        {"sub-records", &habits.subRecords},
                        {"nil-members", &habits.nilMembers},
                        {"charset-header-latin1", &habits.charsetHeaderLatin1},
                        {"server-version", &habits.serverVersion},
                        {"list-summary", &habits.listSummary},
                        {"list-paging", &habits.listPaging},
                        {"newest", &habits.newest},
                        {"derived-header", &habits.derivedHeader}},
                       flag))
            return false;
        *flag = true;
        return true;
    }
    using Wrapper = ConnectionHabits::Wrapper;
    using Keys = ConnectionHabits::Keys;
    if (name == QLatin1String("wrapper"))
        return namedForm(
            form, {{"vendor", Wrapper::Vendor}, {"own", Wrapper::Own}, {"answer", Wrapper::Answer}},
            habits.wrapper);
    if (name == QLatin1String("enum-keys"))
        return namedForm(
            form,
            {{"spaced", Keys::Spaced}, {"lower-case", Keys::LowerCase}, {"unknown", Keys::Unknown}},
            habits.keys);
    using Declaration = ConnectionHabits::Declaration;
    using WholeAnswer = ConnectionHabits::WholeAnswer;
    if (name == QLatin1String("undeclared-utf8"))
        return namedForm(form, {{"missing", Declaration::Missing}, {"bare", Declaration::Bare}},
                         habits.undeclaredUtf8);
    if (name == QLatin1String("undeclared-utf8-label") && !form.isEmpty()) {
        habits.undeclaredUtf8Label = form.toLatin1();
        return true;
    }
    if (name == QLatin1String("whole-answer"))
        return namedForm(form, {{"nil", WholeAnswer::Nil}, {"left-out", WholeAnswer::LeftOut}},
                         habits.wholeAnswer);
    using ItemName = ConnectionHabits::ItemName;
    if (name == QLatin1String("item-name-list") && !form.isEmpty()) {
        habits.itemNameList = form;
        return true;
    }
    if (name == QLatin1String("item-name"))
        return namedForm(form,
                         {{"item", ItemName::Item}, {"item-unnumbered", ItemName::ItemUnnumbered}},
                         habits.itemName);
    return false;
}

bool addConnectionHabit(const QString& text, ConnectionHabits& habits) {
    if (addReplyFormHabit(text, habits))
        return true;
    const QString name = text.section(QLatin1Char('='), 0, 0);
    const bool valued = text.contains(QLatin1Char('='));
    bool ok = false;
    const int value = text.section(QLatin1Char('='), 1).toInt(&ok);
    if (!valued) {
        if (name == QLatin1String("close-notify"))
            habits.closeNotifyWithReply = true;
        else if (name == QLatin1String("stray-copy"))
            habits.strayCopyAfterReply = true;
        else if (name == QLatin1String("stray-split"))
            habits.straySplitAfterReply = true;
        else if (name == QLatin1String("fold-length"))
            habits.foldContentLength = true;
        else if (name == QLatin1String("reset"))
            habits.close = ConnectionHabits::Close::Reset;
        else if (name == QLatin1String("vendor-elements"))
            habits.vendorElements = true;
        else if (name == QLatin1String("server-error-after-processing"))
            habits.serverErrorAfterProcessing = true;
        else if (name == QLatin1String("unknown-field"))
            habits.unknownFields = true;
        else if (name == QLatin1String("spaced-values"))
            habits.spacedValues = true;
        else if (name == QLatin1String("charset-in-header"))
            habits.charsetInHeader = true;
        else if (name == QLatin1String("zero-numbers"))
            habits.zeroNumbers = true;
        else
            return false;
        return true;
    }
    if (name == QLatin1String("process-then-close-on")) {
        habits.processThenCloseWord = text.section(QLatin1Char('='), 1);
        return !habits.processThenCloseWord.isEmpty();
    }
    if (name == QLatin1String("silent-from-on")) {
        habits.silentFromWord = text.section(QLatin1Char('='), 1);
        return !habits.silentFromWord.isEmpty();
    }
    if (name == QLatin1String("dialect")) {
        const QString form = text.section(QLatin1Char('='), 1);
        const struct {
            const char* name;
            ConnectionHabits::Dialect dialect;
        } dialects[] = {{"plain", ConnectionHabits::Dialect::Plain},
                        {"prefixed", ConnectionHabits::Dialect::Prefixed},
                        {"prefixed-response", ConnectionHabits::Dialect::PrefixedResponse}};
        for (const auto& dialect : dialects) {
            if (form == QLatin1String(dialect.name)) {
                habits.dialect = dialect.dialect;
                return true;
            }
        }
        return false;
    }
    if (name == QLatin1String("unprefixed-fault-on")) {
        habits.unprefixedFaultOn = text.section(QLatin1Char('='), 1);
        return !habits.unprefixedFaultOn.isEmpty();
    }
    if (name == QLatin1String("foreign-answer-on")) {
        habits.foreignAnswerOn = text.section(QLatin1Char('='), 1);
        return !habits.foreignAnswerOn.isEmpty();
    }
    if (name == QLatin1String("types-namespace-on")) {
        habits.typesNamespaceOn = text.section(QLatin1Char('='), 1);
        return !habits.typesNamespaceOn.isEmpty();
    }
    if (name == QLatin1String("server-error-on")) {
        habits.serverErrorOn = text.section(QLatin1Char('='), 1);
        return !habits.serverErrorOn.isEmpty();
    }
    const QString form = text.section(QLatin1Char('='), 1);
    if (name == QLatin1String("index")) {
        const struct {
            const char* name;
            ConnectionHabits::ListIndex index;
        } forms[] = {{"plain", ConnectionHabits::ListIndex::Plain},
                     {"qualified", ConnectionHabits::ListIndex::Qualified},
                     {"none", ConnectionHabits::ListIndex::None},
                     {"from-1", ConnectionHabits::ListIndex::FromOne}};
        for (const auto& known : forms) {
            if (form == QLatin1String(known.name)) {
                habits.listIndex = known.index;
                return true;
            }
        }
        return false;
    }
    if (name == QLatin1String("date-time")) {
        const struct {
            const char* name;
            ConnectionHabits::DateTimeForm form;
        } forms[] = {{"plain", ConnectionHabits::DateTimeForm::Plain},
                     {"z", ConnectionHabits::DateTimeForm::Zulu},
                     {"zero-offset", ConnectionHabits::DateTimeForm::ZeroOffset},
                     {"micro", ConnectionHabits::DateTimeForm::Micro},
                     {"seven", ConnectionHabits::DateTimeForm::Seven},
                     {"shifted", ConnectionHabits::DateTimeForm::Shifted},
                     {"spaced", ConnectionHabits::DateTimeForm::Spaced}};
        for (const auto& known : forms) {
            if (form == QLatin1String(known.name)) {
                habits.dateTimes = known.form;
                return true;
            }
        }
        return false;
    }
    if (name == QLatin1String("watch-time")) {
        if (form == QLatin1String("z"))
            habits.watchTime = ConnectionHabits::WatchTimeForm::Zulu;
        else if (form == QLatin1String("offset"))
            habits.watchTime = ConnectionHabits::WatchTimeForm::Offset;
        else
            return false;
        return true;
    }
    if (name == QLatin1String("time-format")) {
        // A whole number, as a service writes an int: "0" too.
        bool whole = false;
        form.toInt(&whole);
        if (!whole)
            return false;
        habits.timeFormat = form;
        return true;
    }
    if (name == QLatin1String("zero-times")) {
        if (form == QLatin1String("dotnet"))
            habits.zeroTimes = ConnectionHabits::ZeroTimes::DotNet;
        else if (form == QLatin1String("go"))
            habits.zeroTimes = ConnectionHabits::ZeroTimes::Go;
        else if (form == QLatin1String("epoch"))
            habits.zeroTimes = ConnectionHabits::ZeroTimes::Epoch;
        else
            return false;
        return true;
    }
    if (name == QLatin1String("types-namespace")) {
        const struct {
            const char* name;
            ConnectionHabits::TypesNamespace form;
        } forms[] = {{"list", ConnectionHabits::TypesNamespace::List},
                     {"prefixed-items", ConnectionHabits::TypesNamespace::PrefixedItems},
                     {"undeclared-prefix", ConnectionHabits::TypesNamespace::UndeclaredPrefix}};
        for (const auto& known : forms) {
            if (form == QLatin1String(known.name)) {
                habits.typesNamespace = known.form;
                return true;
            }
        }
        return false;
    }
    if (name == QLatin1String("server-error-body")) {
        if (form == QLatin1String("html"))
            habits.serverErrorBody = ConnectionHabits::ErrorBody::Html;
        else if (form == QLatin1String("soap12"))
            habits.serverErrorBody = ConnectionHabits::ErrorBody::Soap12;
        else
            return false;
        return true;
    }
    if (name == QLatin1String("close-by")) {
        const QString how = text.section(QLatin1Char('='), 1);
        const struct {
            const char* name;
            ConnectionHabits::Close close;
        } closes[] = {{"fin", ConnectionHabits::Close::Fin},
                      {"reset", ConnectionHabits::Close::Reset},
                      {"notify", ConnectionHabits::Close::Notify},
                      {"garbage", ConnectionHabits::Close::Garbage}};
        for (const auto& close : closes) {
            if (how == QLatin1String(close.name)) {
                habits.close = close.close;
                return true;
            }
        }
        return false;
    }
    if (!ok || value < 0)
        return false;
    if (name == QLatin1String("idle-close"))
        habits.idleCloseMs = value;
    else if (name == QLatin1String("close-after") && value > 0)
        habits.closeAfterReplies = value;
    else if (name == QLatin1String("close-on-request") && value > 0)
        habits.closeOnRequest = value;
    else if (name == QLatin1String("process-then-close") && value > 0)
        habits.processThenClose = value;
    else if (name == QLatin1String("silent-from") && value > 0)
        habits.silentFrom = value;
    else if (name == QLatin1String("close-delay"))
        habits.closeDelayMs = value;
    else if (name == QLatin1String("cut-reply"))
        habits.cutReplyBytes = value;
    else if (name == QLatin1String("timeout-on-request") && value > 0)
        habits.timeoutOnRequest = value;
    else if (name == QLatin1String("stale-save") && value > 0)
        habits.staleSaveReply = value;
    else
        return false;
    return true;
}

QByteArray Request::header(const QByteArray& name) const {
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return QByteArray();
}

QByteArray Request::method() const {
    return requestLine.left(requestLine.indexOf(' '));
}

QByteArray Request::path() const {
    const QList<QByteArray> parts = requestLine.split(' ');
    const QByteArray target = parts.value(1);
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QString Request::word() const {
    const QString action = QString::fromLatin1(header("SOAPAction"));
    return action.mid(action.lastIndexOf(QLatin1Char('/')) + 1);
}

Server::Server() : m_state(std::make_shared<State>()) {}

Server::~Server() {
    if (!m_runner)
        return;
    Runner* runner = m_runner.get();
    // Deferred: the thread deletes the worker, and its sockets, as it ends.
    runner->call([runner] {
        runner->worker->shut();
        runner->worker->deleteLater();
    });
    runner->thread.quit();
    runner->thread.wait();
}

void Server::start() {
    if (m_runner)
        return;
    {
        const Certificates made = makeCertificates();
        QMutexLocker lock(&m_state->mutex);
        m_state->certificates = made;
    }
    m_runner.reset(new Runner);
    Runner* runner = m_runner.get();
    runner->thread.setObjectName(QStringLiteral("soap-server"));
    runner->worker = new Worker(m_state);
    runner->worker->moveToThread(&runner->thread);
    runner->thread.start();
    bool listening = false;
    runner->call([runner, &listening] { listening = runner->worker->open(); });
    if (!listening)
        throw std::runtime_error("soap-server: cannot listen on 127.0.0.1");
}

void Server::stop() {
    if (Runner* runner = m_runner.get())
        runner->call([runner] { runner->worker->shut(); });
}

quint16 Server::port() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->port;
}

QString Server::url() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(port());
}

QByteArray Server::caPem() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->certificates.caPem;
}

void Server::addAccount(const QString& email, const QString& password) {
    QMutexLocker lock(&m_state->mutex);
    m_state->accounts[email].password = password;
}

void Server::setServerData(const QString& email, const QString& data) {
    QMutexLocker lock(&m_state->mutex);
    m_state->accounts[email].serverData = data;
}

void Server::setWatchTime(const QString& email, const QString& isoTime) {
    QMutexLocker lock(&m_state->mutex);
    m_state->accounts[email].watchTime = isoTime;
}

void Server::setTimeFormat(const QString& email, const QString& format) {
    QMutexLocker lock(&m_state->mutex);
    m_state->accounts[email].timeFormat = format;
}

void Server::setStoredReply(const QString& email, const QString& word, const QByteArray& xml) {
    QMutexLocker lock(&m_state->mutex);
    m_state->accounts[email].stored.insert(word, xml);
}

void Server::setFile(const QByteArray& path, const Reply& reply, const QByteArray& location) {
    QMutexLocker lock(&m_state->mutex);
    m_state->files.insert(path, ServedReply{reply, "application/octet-stream", location});
}

void Server::addExercise(const QString& email, const QDateTime& timestamp, const QString& name) {
    QMutexLocker lock(&m_state->mutex);
    Account& account = m_state->accounts[email];
    account.exercises << heldExercise(account.nextExerciseId++, timestamp, name, QDomElement());
}

QList<StoredExercise> Server::exercises(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    QList<StoredExercise> out;
    for (const HeldExercise& held : m_state->accounts.value(email).exercises)
        out << held.info;
    return out;
}

void Server::dropSavedHeaders(const QString& email, bool drop) {
    QMutexLocker lock(&m_state->mutex);
    m_state->accounts[email].dropSavedHeaders = drop;
}

void Server::setUser(const QString& email, const QByteArray& fields) {
    QMutexLocker lock(&m_state->mutex);
    m_state->accounts[email].user = fields;
}

void Server::setProduct(const QString& email, const QByteArray& settings,
                        const QByteArray& reminder) {
    QMutexLocker lock(&m_state->mutex);
    Account& account = m_state->accounts[email];
    account.productSettings = settings;
    account.productReminder = reminder;
}

QByteArray Server::productSettings(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).productSettings;
}

QByteArray Server::productReminder(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).productReminder;
}

void Server::setEquipments(const QString& email, const QByteArray& equipments) {
    QMutexLocker lock(&m_state->mutex);
    m_state->accounts[email].equipments = equipments;
}

QByteArray Server::equipments(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).equipments;
}

QByteArray Server::sports(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).sports;
}

void Server::setExerciseTargets(const QString& email, const QList<QByteArray>& targets) {
    QMutexLocker lock(&m_state->mutex);
    m_state->accounts[email].exerciseTargets = targets;
}

QStringList Server::transferredTargets(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).transferredTargets;
}

void Server::setEvent(const QString& email, const QByteArray& children) {
    QMutexLocker lock(&m_state->mutex);
    m_state->accounts[email].event = children;
}

QByteArray Server::event(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).event;
}

QString Server::state(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    if (!m_state->accounts.contains(email))
        return QString();
    const Account& account = m_state->accounts.value(email);
    QString out;
    QTextStream text(&out);
    // What the account holds, never its password.
    const auto line = [&text](const char* what, const QString& value) {
        text << "  " << what << ": " << (value.isEmpty() ? QStringLiteral("none") : value) << "\n";
    };
    text << "account " << email << "\n";
    line("user", heldLeafFields(account.user));
    line("product settings", heldLeafFields(account.productSettings));
    line("product reminder", heldLeafFields(account.productReminder));
    line("bikes", heldNames(account.equipments, "equipment", "short-name"));
    line("sports", heldNames(account.sports, "sport", "name"));
    text << "  exercises: " << account.exercises.size() << "\n";
    for (const HeldExercise& held : account.exercises)
        text << "    id " << held.info.id << " "
             << held.info.timestamp.toUTC().toString(Qt::ISODate) << " " << held.info.name
             << "\n";
    text << "  tests: " << account.tests.size() << "\n";
    for (const QByteArray& test : account.tests) {
        QDomDocument document;
        document.setContent(test, false);
        text << "    " << document.documentElement().tagName() << " " << heldLeafFields(childrenText(document.documentElement())) << "\n";
    }
    line("transferred exercise targets", account.transferredTargets.join(QStringLiteral("; ")));
    line("event", heldLeafFields(account.event));
    text.flush();
    return out;
}

QStringList Server::accounts() const {
    QMutexLocker lock(&m_state->mutex);
    QStringList emails = m_state->accounts.keys();
    emails.sort();
    return emails;
}

void Server::addActivity(const QString& email, const QDate& date, bool withId) {
    QMutexLocker lock(&m_state->mutex);
    Account& account = m_state->accounts[email];
    QByteArray record = "<activity-record>";
    if (withId)
        record += "<id>" + QByteArray::number(account.nextActivityId++) + "</id>";
    record += "<date>" + date.toString(Qt::ISODate).toLatin1() + "</date></activity-record>";
    account.activities << record;
}

QList<QByteArray> Server::activities(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).activities;
}

void Server::addTest(const QString& email, const QByteArray& test, bool withId) {
    QMutexLocker lock(&m_state->mutex);
    Account& account = m_state->accounts[email];
    QDomDocument document;
    document.setContent(test, false);
    account.tests << (withId ? elementWithId(document.documentElement(), account.nextTestId++)
                             : test);
}

QList<QByteArray> Server::tests(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).tests;
}

void Server::setCurrentProgram(const QString& email, const QByteArray& info) {
    QMutexLocker lock(&m_state->mutex);
    m_state->accounts[email].currentProgram = info;
}

QByteArray Server::currentProgram(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).currentProgram;
}

int Server::programsRemoved(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).programsRemoved;
}

QList<QByteArray> Server::savedPrograms(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).savedPrograms;
}

void Server::refuse(const QString& email, const QString& word, const QByteArray& faultString) {
    QMutexLocker lock(&m_state->mutex);
    if (faultString.isEmpty())
        m_state->accounts[email].refused.remove(word);
    else
        m_state->accounts[email].refused.insert(word, faultString);
}

void Server::setStrengthWorkouts(const QString& email, const QStringList& calendar,
                                 const QStringList& favourites) {
    QMutexLocker lock(&m_state->mutex);
    Account& account = m_state->accounts[email];
    account.strengthCalendar = calendar;
    account.strengthFavourites = favourites;
}

void Server::setActivityMonitors(const QString& email, const QStringList& serials) {
    QMutexLocker lock(&m_state->mutex);
    m_state->accounts[email].monitors = serials;
}

void Server::setTeaching(const QString& email, bool teached, const QString& label) {
    QMutexLocker lock(&m_state->mutex);
    Account& account = m_state->accounts[email];
    account.teached = teached;
    account.monitorLabel = label;
}

QString Server::taughtLabel(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).taughtLabel;
}

void Server::setReservationCancelled(const QString& email, bool cancelled) {
    QMutexLocker lock(&m_state->mutex);
    m_state->accounts[email].reservationCancelled = cancelled;
}

int Server::cancellationsConfirmed(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).cancellationsConfirmed;
}

void Server::setReservation(const QString& email, const QByteArray& children) {
    QMutexLocker lock(&m_state->mutex);
    m_state->accounts[email].reservation = children;
}

QStringList Server::reservationsConfirmed(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).reservationsConfirmed;
}

QByteArray Server::user(const QString& email) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->accounts.value(email).user;
}

void Server::enqueue(const Reply& reply) {
    QMutexLocker lock(&m_state->mutex);
    m_state->queue.append(reply);
}

void Server::setQuickAcknowledgements(bool on) {
    m_state->quickAcknowledgements.store(on, std::memory_order_relaxed);
}

void Server::release() {
    if (Runner* runner = m_runner.get())
        runner->call([runner] { runner->worker->releaseHeld(); });
}

int Server::heldCount() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->held;
}

QList<Request> Server::requests() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->requests;
}

int Server::connections() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->connections;
}

void Server::setKeepRequestBodies(bool keep) {
    QMutexLocker lock(&m_state->mutex);
    m_state->keepBodies = keep;
}

void Server::setConnectionHabits(const ConnectionHabits& habits) {
    QMutexLocker lock(&m_state->mutex);
    m_state->habits = habits;
    m_state->saves.clear();
    m_state->lastSaveReply.clear();
    m_state->silentCounted = 0;
    m_state->silent = false;
}

int Server::connectionsClosed() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->closed;
}

int Server::requestsRefused() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->refused;
}

int Server::requestsUnanswered() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->unanswered;
}

int Server::repliesShaped(const QString& habit) const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->shaped.value(habit);
}

QList<QDateTime> Server::watchTimesSent() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->watchTimesSent;
}

int Server::requestsAnsweredStale() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->answeredStale;
}

void Server::setRequestsPerConnection(int requests) {
    QMutexLocker lock(&m_state->mutex);
    m_state->requestsPerConnection = std::max(0, requests);
}

qint64 Server::busyNanoseconds() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->busy;
}

bool Server::waitForRequests(int count, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_state->mutex);
    while (m_state->requests.size() < count) {
        if (!m_state->arrived.wait(&m_state->mutex, deadline))
            return m_state->requests.size() >= count;
    }
    return true;
}

void Server::setObserver(std::function<void(const Request&)> observer) {
    QMutexLocker lock(&m_state->mutex);
    m_state->observer = std::move(observer);
}

QByteArray Server::envelope(const QByteArray& content, const QByteArray& prefix,
                            bool declaration) {
    QByteArray out;
    if (declaration)
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    out += "<" + prefix + ":Envelope xmlns:" + prefix +
           "=\"http://schemas.xmlsoap.org/soap/envelope/\"><" + prefix + ":Body>";
    out += content;
    out += "</" + prefix + ":Body></" + prefix + ":Envelope>";
    return out;
}

QByteArray Server::fault(const QByteArray& faultString, bool prefixed) {
    const QByteArray tag = prefixed ? "soapenv:Fault" : "Fault";
    // Without a prefix, the fault declares SOAP's namespace as its default.
    const QByteArray start =
        prefixed ? tag : tag + " xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"";
    return envelope("<" + start + "><faultcode>soapenv:Server</faultcode><faultstring>" +
                    escaped(QString::fromUtf8(faultString)) + "</faultstring><detail/></" + tag +
                    ">");
}

QByteArray Server::unavailablePage() {
    return "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<html><head>"
           "<title>503 Service Temporarily Unavailable</title></head><body>"
           "<h1>Service Temporarily Unavailable</h1><p>The server is temporarily unable to "
           "service your request.</p></body></html>\n";
}

QByteArray Server::errorPage() {
    return "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<html><head>"
           "<title>500 Internal Server Error</title></head><body><h1>Internal Server Error</h1>"
           "<p>The server encountered an internal error and was unable to complete your "
           "request.</p></body></html>\n";
}

QByteArray Server::soap12Fault() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body>"
           "<env:Fault><env:Code><env:Value>env:Receiver</env:Value></env:Code><env:Reason>"
           "<env:Text xml:lang=\"en\">Internal error</env:Text></env:Reason></env:Fault>"
           "</env:Body></env:Envelope>";
}

QByteArray Server::notFoundPage() {
    return "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<html><head>"
           "<title>404 Not Found</title></head><body><h1>Not Found</h1><p>The requested URL was "
           "not found on this server.</p></body></html>\n";
}

} // namespace SoapServer
