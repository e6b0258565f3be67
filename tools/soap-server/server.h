// The test web service: HTTPS on a loopback port of its own, with a
// certificate authority made when it starts, answering the SOAP operations
// from per-account data and able to return faults, HTTP errors, broken
// replies and late replies. It runs in a thread of its own, so a client may
// live in any thread, and records every request it receives.
//
// Use in a test:
//   SoapServer::Server server;
//   server.start();                                  // free loopback port
//   server.addAccount("ann@example.com", "secret");
//   AppSettings::setSoapHost(server.url());          // "https://127.0.0.1:<port>"
//   AppSettings::setExtraCaCertificates(QSslCertificate::fromData(server.caPem()));
//   ... post through a DataTransferProvider, wait for its signal ...
//   server.requests();                               // what arrived, in order
// Operations are found by the SOAPAction's last word after "/" (the
// namespace ends in "/"); each reply holds "<request-root minus -request>
// -response" with "corvid-params" (the account's server data, watch time and
// time format when set) followed by the account's stored XML for that word.
// A request whose e-mail and password match no account gets the fault
// "user not found". enqueue() overrides the next replies one by one.
//
// GET requests fetch files instead (a program update, say): setFile() gives
// the reply for one path, query not included; any other path gets a 404
// page. A file's reply may be held, may declare more than it sends (a slow
// download that stays open) or may redirect elsewhere (`location`).
//
// Without stored XML for their word, four operations answer from what the
// account holds and keep what a save sends: "ExerciseHeadersCheckTask"
// answers the held exercise headers whose timestamps the request names;
// "ExercisesSaveTask" holds the header of each exercise sent under a new id
// and answers those headers (or none, see dropSavedHeaders);
// "UserReadTask" answers the held user fields, and "UserSaveTask" holds the
// fields of the user sent (its last-change too) and answers them.
// "ProductReadTask" answers the held product settings and reminder;
// "ProductSaveTask" holds each of the two that it sends (settings sent
// without "updated" get the time of the save) and answers them.
// "EquipmentsReadTask" answers the held equipment and "EquipmentsSaveTask"
// holds the list sent; "SportsSaveTask" holds the sports sent. Each save
// answers what is held after it. "ActivityCheckTask" answers the held
// activity days whose dates the request names; "ActivitySaveTask" holds
// each day sent under a new id and answers those. Their "vexa-" forms (the
// activity service's) are answered alike, under the "vexa-" reply name;
// "ActivityReadTask" answers the header alone, or the service's fault
// "MonitorName not found with esn" for a serial the account does not know.
// "TestsCheckTask" answers the held test results whose timestamps the
// request names; "TestsSaveTask" holds each result sent under a new id and
// answers those.
// "ProgramCurrentTask" answers the current training program's info;
// "ProgramRemoveTask" removes it; "CardioProgramSaveTask" keeps what it
// sends and makes the saved program the current one, under a new id.
// "StrengthReadTask" answers the account's favourite and calendar strength
// workouts, by name.
// The activity service for schools: "TeachingReadTask" answers the label it
// assigns to the unit (left out when empty) and whether the unit is taught;
// "TeachingSaveTask" takes the label sent as assigned and taught and answers
// it. "CancellationReadTask" answers whether the reservation was cancelled;
// "CancellationSaveTask" confirms a cancellation, which ends the
// reservation. "ReservationReadTask" answers the held reservation;
// "ReservationSaveTask" notes the user name sent and answers the held
// reservation's user name and id.
// "ExerciseTargetReadTask" answers the planned exercise targets;
// "ExerciseTargetSaveTask" notes the ids text it sends and answers it (the
// same report as the one before is noted once: the targets it names are
// transferred already).
// "EventReadTask" answers the held event (none: no "event"); "EventSaveTask"
// holds the event sent and answers it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace SoapServer {

struct Request {
    QByteArray requestLine;
    QList<QPair<QByteArray, QByteArray>> headers; // in the order received
    QByteArray body;
    QByteArray header(const QByteArray& name) const; // first of that name, case-insensitive
    QString word() const;                          // the SOAPAction's last word
    QByteArray method() const;                     // "POST", "GET", ...
    QByteArray path() const;                       // the target as sent, without the query
};

// An exercise header the account holds.
struct StoredExercise {
    int id = 0;
    QDateTime timestamp;
    QString name;
};

struct Reply {
    int status = 200;
    QByteArray body;
    // Held replies go out only at release(): a late reply without timing.
    bool held = false;
    // The reply declares this length instead of the body's (0: the body's) and,
    // when it is longer, keeps the connection open after the body.
    qint64 declaredLength = 0;
};

// How the service treats the connections it keeps open, as ordinary and
// hostile web fronts do. None of these says so in the reply (no
// "Connection: close"), but the 408; the defaults do none of them.
struct ConnectionHabits {
    // How a connection is closed: a plain TCP end without the TLS close
    // (FIN), a reset (RST), the TLS close (close_notify, then the TCP end),
    // or a TLS record that does not decrypt followed by the TCP end.
    enum class Close { Fin, Reset, Notify, Garbage };
    Close close = Close::Fin;
    // A connection left idle after a reply is closed this long after it
    // (-1: never; 0: as soon as the reply has left).
    int idleCloseMs = -1;
    // The connection is closed once its n-th reply has left (0: never).
    int closeAfterReplies = 0;
    // Each reply is followed by the TLS close (close_notify, then the TCP
    // end) in its own segment.
    bool closeNotifyWithReply = false;
    // Each reply is followed, in the same TCP segment, by a TLS record of
    // its own holding a copy of it.
    bool strayCopyAfterReply = false;
    // The connection is closed unanswered when its n-th request arrives
    // (0: never): the request is neither recorded nor acted upon, only
    // counted (requestsRefused).
    int closeOnRequest = 0;
    // The connection's n-th request (0: never) is processed, recorded and
    // acted upon, and the connection then closed closeDelayMs later,
    // without a byte of the reply or with the first cutReplyBytes raw bytes
    // of the reply's first TLS record (a record it does not finish).
    // Counted (requestsUnanswered).
    int processThenClose = 0;
    int closeDelayMs = 0;
    int cutReplyBytes = 0;
    // Only requests of this operation (the SOAPAction's last word) count
    // for processThenClose; empty: every request.
    QString processThenCloseWord;
    // From the n-th request (0: never) of the operation silentFromWord
    // (empty: of any), counted from the moment the habits are set, the
    // service stops answering, as one that hangs: that request and every
    // later one, of any operation, is processed, recorded and acted upon,
    // and its reply held as a held Reply is (it goes out at release() on a
    // connection still open; nothing else ends the connection). Counted
    // while held (heldCount).
    int silentFrom = 0;
    QString silentFromWord;
    // The connection's n-th request (0: never) is answered "408 Request
    // Timeout" with "Connection: close", as when an idle timer fires as the
    // request comes: neither recorded nor acted upon, only counted
    // (requestsRefused).
    int timeoutOnRequest = 0;
    // Each reply is followed by a TLS record holding a copy of it, of which
    // only the first bytes go with the reply; the rest goes when the next
    // request has arrived, before its reply.
    bool straySplitAfterReply = false;
    // Replies fold their "Content-Length" field: its value stands on a
    // continuation line of its own (obsolete line folding).
    bool foldContentLength = false;
    // Every n-th save (0: never) of the operations that add what they send
    // and name it in their reply (exercises, tests, activity days), counted
    // per operation from the moment the habits are set, is answered with
    // the reply the previous processed save of that operation got, as a
    // caching front would: neither recorded nor acted upon, only counted
    // (requestsAnsweredStale). A save with no earlier reply is processed.
    int staleSaveReply = 0;

    // How the replies are written, as SOAP stacks differ: the plain form
    // (the response element declares the service namespace as its
    // default), or the envelope under the prefix "S" and the response
    // element under the prefix "ns2", its descendants with that prefix too
    // (Prefixed) or without one (PrefixedResponse, unqualified children).
    enum class Dialect { Plain, Prefixed, PrefixedResponse };
    Dialect dialect = Dialect::Plain;
    // Requests of this operation (the SOAPAction's last word; "saves": of
    // every operation that saves or removes) are answered, under status
    // 200, with a SOAP fault written without a prefix, and neither recorded
    // as acted upon nor processed.
    QString unprefixedFaultOn;

    // How the items of lists in replies carry their position: "index" from
    // 0 (Plain), the attribute qualified with a prefix bound to the service
    // namespace ("ns2:index"), no index at all, or "index" counted from 1.
    enum class ListIndex { Plain, Qualified, None, FromOne };
    ListIndex listIndex = ListIndex::Plain;
    // How the date-times (and dates) that replies carry are written, each
    // the same instant (day) as the plain form, the UTC time with
    // milliseconds and "Z": "Z" without a fraction (where the fraction is
    // zero), "+00:00" for "Z", a six- or a seven-digit fraction, the clock
    // two hours on with "+02:00", or white space around the plain form.
    // Dates get the zone ("Z", "+00:00", "+02:00") or the white space.
    enum class DateTimeForm { Plain, Zulu, ZeroOffset, Micro, Seven, Shifted, Spaced };
    DateTimeForm dateTimes = DateTimeForm::Plain;
    // Every reply header carries the service's clock at the reply as its
    // watch time, in place of an account's own: this computer's local
    // clock followed by "Z" (Zulu: the program's own form of a clock time),
    // or that instant with the local zone's offset at it (Offset:
    // "2026-12-18T00:30:00.000+01:00" in Berlin). The instants sent are
    // kept (watchTimesSent).
    enum class WatchTimeForm { None, Zulu, Offset };
    WatchTimeForm watchTime = WatchTimeForm::None;
    // Every reply header carries this time format (a whole number, as
    // written) in place of an account's own: the user's "24" or "12", or
    // the "0" a code-first service writes for an int nobody set. Empty:
    // the account's.
    QString timeFormat;
    // Replies write a time never set where the plain reply leaves it out,
    // as year 1: without a zone, as a .NET contract's DateTime writes it
    // ("0001-01-01T00:00:00": DotNet), or with "Z", as Go's time.Time does
    // ("0001-01-01T00:00:00Z": Go); or as the epoch, as gSOAP writes a
    // time_t ("1970-01-01T00:00:00Z": Epoch). So written are the watch time
    // of every reply header whose account sets none, the "last-change" of a
    // user the account holds without one (the user read's and save's
    // answer, a reservation's "user-type"), the "updated" of product
    // settings and of each bike ("equipment") held without one, and the
    // "timestamp" of each planned target that has none; Go also writes the
    // target of a reservation save's answer, a struct it never filled, as
    // one holding only a "start" of year 1 (a .NET contract leaves a
    // reference never set out).
    enum class ZeroTimes { None, DotNet, Go, Epoch };
    ZeroTimes zeroTimes = ZeroTimes::None;
    // Replies write the numbers of a user the account holds unset as 0, as
    // a code-first stack writes an int or double nobody set: the
    // "hr-max", "hr-rest", "hr-sit", "weight", "height" and "vo2max" of the
    // user read's and save's answer and of a reservation's "user-type".
    bool zeroNumbers = false;
    // Requests of this operation ("all": every one) are answered, processed,
    // with their response element in another namespace: the service's
    // followed by "v2/", as another version of the service behind the same
    // address would answer.
    QString foreignAnswerOn;
    // Replies carry elements and attributes of a vendor's namespace
    // ("urn:vendor:ext") besides the service's: two reply headers named as
    // the service's (one prefixed, one in the vendor's default namespace)
    // before the real one, with another watch time, time format and server
    // data; two items before the first item of every list, one with the
    // first item's index; and a prefixed "index" on every item.
    bool vendorElements = false;
    // Requests of this operation ("saves": every save or removal) are
    // answered with status 500 and a body that is no SOAP fault, an HTML
    // page or a SOAP 1.2 envelope, as a failing front or another stack
    // would; unprocessed, or processed first when serverErrorAfterProcessing
    // (the front failed after the service behind it went on).
    QString serverErrorOn;
    enum class ErrorBody { Html, Soap12 };
    ErrorBody serverErrorBody = ErrorBody::Html;
    bool serverErrorAfterProcessing = false;
    // Lists that hold items written in the namespace of the service's
    // types schema (the service's followed by "types/"), as a
    // document/literal service may: the list element declaring it as its
    // default (List: the items and all they hold unprefixed in it too), the
    // items under a prefix bound to it (PrefixedItems), or the items under a
    // prefix declared nowhere (UndeclaredPrefix). Only the replies of the
    // operation typesNamespaceOn names (empty or "all": every one).
    enum class TypesNamespace { None, List, PrefixedItems, UndeclaredPrefix };
    TypesNamespace typesNamespace = TypesNamespace::None;
    QString typesNamespaceOn;
    // Replies carry the fields a newer version of the service adds: an
    // "x-revision" as the first child of the response element and of every
    // other element holding elements but a list (each item, each record),
    // and a "total-count" of the items after the items of every list.
    bool unknownFields = false;
    // The booleans, numbers and durations of replies with white space
    // around them (their schema types collapse it), the fields of text left
    // as they are.
    bool spacedValues = false;
    // Replies are encoded in ISO-8859-1 (a character beyond it as a
    // character reference), their XML declaration names no encoding, and
    // only the "Content-Type" says "charset=ISO-8859-1".
    bool charsetInHeader = false;

    // Forms that other stacks give what a reply holds, none of which a
    // reader may take for the plain reply it read before (a list is an
    // element whose children carry an index, its items are those
    // children; only lists that hold items are shaped):
    // - Wrapper: the items of every list inside a vendor's element
    //   ("v:page" in "urn:vendor:paging": Vendor) or an element of the
    //   service's namespace the client does not know ("page": Own); or,
    //   Answer, every child of the response element but its header inside
    //   an element "result" of the service's namespace.
    enum class Wrapper { None, Vendor, Own, Answer };
    Wrapper wrapper = Wrapper::None;
    // - The lists written SOAP-encoded, as old stacks write them: the list
    //   element empty with an "href" to a "multiRef" after the response
    //   element that holds its items (a list in an item gets one of its
    //   own too).
    bool multiRefs = false;
    // - The items of every list without their index, and a "total-count"
    //   of them after them: where the items are named like their list (the
    //   strength workouts), the count is named as no item is.
    bool unnumberedCount = false;
    // - The first field of every record (an element holding elements that
    //   is no list, the response element too) written twice, the second
    //   time with "9" after its text.
    bool fieldTwice = false;
    // - The keys of the enumerations (the fields the service's types
    //   declare as one) with white space around them (Spaced), in lower
    //   case (LowerCase) or replaced by "DIVERSE", a key the client does
    //   not know (Unknown).
    enum class Keys { Plain, Spaced, LowerCase, Unknown };
    Keys keys = Keys::Plain;
    // - The body as it is, in UTF-8, under "charset=utf-8", while its XML
    //   declaration says "ISO-8859-1".
    bool charsetDisagrees = false;

    // Forms in which a newer service or another stack writes what the
    // plain reply says, each of which a reader takes for the plain reply:
    // - A newer version's sub-records, of the service's namespace and
    //   holding values named as fields the client reads: a "server-info"
    //   holding a "version" in the reply header, a "category" holding an
    //   "id" and a "name" in every record that has a name, an "organizer"
    //   holding a "name" in the event, a "summary" holding a "duration"
    //   after the items of every list, and a vendor's "v:audit" holding a
    //   "v:id" ("urn:vendor:audit") in every record, the response element
    //   and the header too; each after what the record holds.
    bool subRecords = false;
    // - Every member of the answer and of its records that the reply
    //   leaves out written as a .NET service writes a null member: an
    //   empty element marked 'i:nil="true"', "i" bound to XML Schema's
    //   instance namespace on the response element, in its place among
    //   the members as the service's schema orders them; values, lists and
    //   records alike (a phase's "limit" where it has none, the ending
    //   conditions it does not use, a target's "phases", an event the
    //   account does not hold).
    bool nilMembers = false;
    // - The body as it is, in UTF-8 with a declaration that says UTF-8,
    //   under "charset=ISO-8859-1" in the Content-Type, a servlet
    //   container's default.
    bool charsetHeaderLatin1 = false;
    // - The body as it is, in UTF-8, with no XML declaration (Missing) or
    //   one that names no encoding (Bare), under the single-byte charset
    //   `undeclaredUtf8Label` in the Content-Type, a container's default.
    enum class Declaration { Plain, Missing, Bare };
    Declaration undeclaredUtf8 = Declaration::Plain;
    QByteArray undeclaredUtf8Label = "ISO-8859-1";

    // Forms of the whole answer, of a request the service processed all
    // the same (a save holds what it sent): the response element empty and
    // marked 'i:nil="true"' as a .NET service writes a null answer (Nil),
    // or left out of the envelope's body (LeftOut). Neither is an answer.
    enum class WholeAnswer { Plain, Nil, LeftOut };
    WholeAnswer wholeAnswer = WholeAnswer::Plain;

    // Forms of a list's items and of the reply header that other stacks and
    // newer services write:
    // - The items of every list under the element name "item", as another
    //   stack names array items (or a newer version its derived class),
    //   with their index (Item) or without it (ItemUnnumbered): no reply so
    //   written says what the list holds. Where `itemNameList` names a
    //   list ("phases", "equipments"), only the items of the lists of that
    //   element name.
    enum class ItemName { Plain, Item, ItemUnnumbered };
    ItemName itemName = ItemName::Plain;
    QString itemNameList;
    // - The service's version as a record in the reply header, after what
    //   the header holds: a "server-info" holding a "version" with its
    //   "major", "minor" and "build", the service's own version type, which
    //   the client sends in every request header: a reader takes the reply
    //   for the plain one.
    bool serverVersion = false;

    // Forms of what stands beside a list's items, as newer services write
    // it:
    // - A "summary" holding a "duration" after the items of every list,
    //   empty lists included ("PT0S" there; the sub-records form writes
    //   one only beside items): a reader takes the reply for the plain one.
    bool listSummary = false;
    // - Paging that holds nothing but its index, '<page index="1" of="1"/>',
    //   after the numbered items of every list: a reader takes the reply
    //   for the plain one.
    bool listPaging = false;
    // - A "newest" after the items of every list that holds items,
    //   restating the last item's "id", "timestamp", "date", "name" and
    //   "short-name", each it holds: a reader takes the reply for the
    //   plain one.
    bool newest = false;
    // - The exercise headers of check replies without their index, the
    //   last of them as a newer version writes its derived class, a manual
    //   entry, under the name "manual-exercise-header" holding only its
    //   "id" and "timestamp": beside the others where the account holds
    //   several of those asked, alone where it holds one. No reply so
    //   written says what the account holds.
    bool derivedHeader = false;

    // The operation (the SOAPAction's last word; "saves": every save or
    // removal) to which the form of that name limits itself: "wrapper",
    // "multi-ref", "unnumbered-count", "field-twice", "enum-keys",
    // "charset-disagrees", "sub-records", "nil-members",
    // "charset-header-latin1", "undeclared-utf8", "whole-answer",
    // "item-name", "server-version", "list-summary", "list-paging",
    // "newest", "derived-header" (see repliesShaped). Without one, or
    // "all": every operation.
    QHash<QString, QString> formOn;
};

// Adds the habit of one of the reply forms just above that the text names
// ("wrapper=vendor|own|answer", "multi-ref", "unnumbered-count",
// "field-twice", "enum-keys=spaced|lower-case|unknown",
// "charset-disagrees", "sub-records", "nil-members",
// "charset-header-latin1", "undeclared-utf8=missing|bare" with
// "undeclared-utf8-label=CHARSET", "whole-answer=nil|left-out",
// "item-name=item|item-unnumbered" with "item-name-list=NAME",
// "server-version", "list-summary",
// "list-paging", "newest", "derived-header", each also as
// "NAME-on=WORD|saves|all"); false, changing nothing, for any other
// (addConnectionHabit takes these too).
bool addReplyFormHabit(const QString& text, ConnectionHabits& habits);

// Adds the habit a text names to `habits`: "idle-close=MS",
// "close-after=N", "close-on-request=N", "process-then-close=N",
// "close-delay=MS", "cut-reply=BYTES", "process-then-close-on=WORD",
// "silent-from=N", "silent-from-on=WORD", "timeout-on-request=N",
// "stale-save=N",
// "close-notify", "stray-copy", "stray-split", "fold-length", "reset" (the
// closes are resets), "close-by=fin|reset|notify|garbage",
// "dialect=plain|prefixed|prefixed-response",
// "unprefixed-fault-on=WORD|saves", "index=plain|qualified|none|from-1",
// "date-time=plain|z|zero-offset|micro|seven|shifted|spaced",
// "watch-time=z|offset", "time-format=N", "zero-times=dotnet|go|epoch",
// "zero-numbers",
// "foreign-answer-on=WORD|all", "vendor-elements",
// "server-error-on=WORD|saves", "server-error-body=html|soap12",
// "server-error-after-processing",
// "types-namespace=list|prefixed-items|undeclared-prefix",
// "types-namespace-on=WORD|all", "unknown-field", "spaced-values",
// "charset-in-header" or a reply form of addReplyFormHabit. False, changing
// nothing, for any other.
bool addConnectionHabit(const QString& text, ConnectionHabits& habits);

class Server {
public:
    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Makes the certificates and listens on 127.0.0.1, port chosen by the
    // system. Throws std::runtime_error when that fails.
    void start();
    // Closes the port and every connection: later posts are refused.
    void stop();
    quint16 port() const;
    QString url() const;
    QByteArray caPem() const;

    void addAccount(const QString& email, const QString& password);
    // Sent in the reply header of the account's replies while not empty.
    void setServerData(const QString& email, const QString& data);
    void setWatchTime(const QString& email, const QString& isoTime);
    void setTimeFormat(const QString& email, const QString& format);
    // XML placed in the response element after "corvid-params".
    void setStoredReply(const QString& email, const QString& word, const QByteArray& xml);

    // The reply to every GET of the path (as sent, percent-encoded), as
    // "application/octet-stream"; a location is sent as "Location" (with a
    // 3xx status: a redirect).
    void setFile(const QByteArray& path, const Reply& reply, const QByteArray& location = QByteArray());

    // An exercise the account holds already, under the next id.
    void addExercise(const QString& email, const QDateTime& timestamp,
                     const QString& name = QString());
    QList<StoredExercise> exercises(const QString& email) const;
    // Save replies leave out the headers of what was saved (which is still
    // held): a faulty service.
    void dropSavedHeaders(const QString& email, bool drop = true);
    // The user fields (the elements under "user-type") the account holds.
    void setUser(const QString& email, const QByteArray& fields);
    QByteArray user(const QString& email) const;
    // The children of "product-settings" and "product-reminder" the account
    // holds (empty: none).
    void setProduct(const QString& email, const QByteArray& settings, const QByteArray& reminder);
    QByteArray productSettings(const QString& email) const;
    QByteArray productReminder(const QString& email) const;
    // The "equipment" elements the account holds.
    void setEquipments(const QString& email, const QByteArray& equipments);
    QByteArray equipments(const QString& email) const;
    // A day of activity the account holds: with an id, as the service
    // keeps saved days, or without one.
    void addActivity(const QString& email, const QDate& date, bool withId = true);
    // The "activity-record" elements held, in the order they came.
    QList<QByteArray> activities(const QString& email) const;
    // A test result the account holds (an "aptrix" or "calmur" element
    // with its "timestamp"): under the next id, or without one.
    void addTest(const QString& email, const QByteArray& test, bool withId = true);
    // The test elements held, in the order they came.
    QList<QByteArray> tests(const QString& email) const;
    // The info of the account's current training program (the children of
    // the current program reply: "id", "type", ...; empty: none).
    void setCurrentProgram(const QString& email, const QByteArray& info);
    QByteArray currentProgram(const QString& email) const;
    // The removals of the current program asked, and the "cardio-program"
    // and "weeks" elements of each program save, in order.
    int programsRemoved(const QString& email) const;
    QList<QByteArray> savedPrograms(const QString& email) const;
    // The account's requests of the operation `word` get the fault with
    // this text and change nothing the account holds; an empty text
    // answers them again.
    void refuse(const QString& email, const QString& word, const QByteArray& faultString);
    // The names of the calendar and favourite strength workouts the
    // account holds, in their order.
    void setStrengthWorkouts(const QString& email, const QStringList& calendar,
                             const QStringList& favourites);
    // The serials the activity service knows (empty, the default: all).
    void setActivityMonitors(const QString& email, const QStringList& serials);
    // The label assigned to the unit and whether the unit counts as taught;
    // the label the last teaching save sent (null: none came).
    void setTeaching(const QString& email, bool teached, const QString& label);
    QString taughtLabel(const QString& email) const;
    // Whether the reservation has been cancelled; the cancellations the
    // saves confirmed.
    void setReservationCancelled(const QString& email, bool cancelled);
    int cancellationsConfirmed(const QString& email) const;
    // The children of the reservation reply ("user-name", "user-id",
    // "user-type", "target", "product-settings"; empty: none), and the user
    // names that reservation saves sent, in order.
    void setReservation(const QString& email, const QByteArray& children);
    QStringList reservationsConfirmed(const QString& email) const;
    // The "sport" elements the last sport save sent.
    QByteArray sports(const QString& email) const;
    // The "exercise-target" elements planned for the user, in order, and
    // the ids texts the target saves sent.
    void setExerciseTargets(const QString& email, const QList<QByteArray>& targets);
    QStringList transferredTargets(const QString& email) const;
    // The children of the user's calendar event ("id", "date", "name";
    // empty: none).
    void setEvent(const QString& email, const QByteArray& children);
    QByteArray event(const QString& email) const;
    // What the account holds, a few lines of text for people: the user,
    // product settings and reminder, bikes, sports, the exercise headers
    // with their ids, the tests, the transferred target ids and the event;
    // never the password. Empty for an unknown account.
    QString state(const QString& email) const;
    QStringList accounts() const;

    // The next replies to posts; GETs are answered from the files.
    void enqueue(const Reply& reply);
    // Sends every held reply whose connection is still open.
    void release();
    int heldCount() const;

    QList<Request> requests() const;
    // Off, requests() keeps what arrived without the bodies: a long run's
    // posts would otherwise stay in the process that measures its memory.
    void setKeepRequestBodies(bool keep);
    // The connections accepted so far. A connection stays open after a
    // reply unless the request says "Connection: close", is not HTTP/1.1,
    // or is the last that setRequestsPerConnection allows on it (0, the
    // default: no limit); its reply then says "Connection: close".
    int connections() const;
    void setRequestsPerConnection(int requests);
    // Hold for what happens from now on.
    void setConnectionHabits(const ConnectionHabits& habits);
    // The connections the habits closed; the requests closeOnRequest and
    // timeoutOnRequest turned away unprocessed; the requests
    // processThenClose processed and left without a whole reply.
    int connectionsClosed() const;
    int requestsRefused() const;
    int requestsUnanswered() const;
    // The saves staleSaveReply answered with an earlier save's reply.
    int requestsAnsweredStale() const;
    // The replies that the habit of that name shaped, since the server
    // started: "dialect", "unprefixed-fault", "index", "date-time",
    // "watch-time", "time-format", "zero-times", "zero-numbers",
    // "foreign-answer", "vendor-elements",
    // "server-error", "types-namespace", "unknown-field", "spaced-values",
    // "charset-in-header", and the reply forms "wrapper", "multi-ref",
    // "unnumbered-count", "field-twice", "enum-keys", "charset-disagrees",
    // "sub-records", "nil-members", "charset-header-latin1",
    // "undeclared-utf8", "whole-answer", "item-name", "server-version",
    // "list-summary", "list-paging", "newest", "derived-header".
    // A reply counts for a habit only where the habit changed what it
    // would have been (a charset: every reply, whose header or declaration
    // it changes). "NAME:WORD" counts those of the operation WORD alone
    // (the habits that shape what a reply holds and the reply forms'
    // charsets).
    int repliesShaped(const QString& habit) const;
    // The instants (UTC) whose watch times the watch-time habit sent, in
    // the order of the replies.
    QList<QDateTime> watchTimesSent() const;
    // The time the service has spent answering, from a request read whole
    // to its reply written: its own share of a client's wall time.
    qint64 busyNanoseconds() const;
    // Waits (without sleeping) until `count` requests arrived; false at the
    // deadline.
    bool waitForRequests(int count, int timeoutMs) const;
    // On (the default), every arrival is acknowledged at once; off, the
    // kernel delays acknowledgements as it does for most services, so that
    // a client that sends its request in pieces shows the stall it would
    // meet there. Takes effect for later connections and reads.
    void setQuickAcknowledgements(bool on);
    // Called in the server's thread for each request (the program prints).
    void setObserver(std::function<void(const Request&)> observer);

    // Reply bodies for enqueue().
    static QByteArray envelope(const QByteArray& content, const QByteArray& prefix = "soapenv",
                               bool declaration = true);
    static QByteArray fault(const QByteArray& faultString, bool prefixed = true);
    static QByteArray unavailablePage();
    // What serverErrorOn answers with: an HTML error page, or a SOAP 1.2
    // envelope with a fault of that version (which no SOAP 1.1 reader takes
    // for one).
    static QByteArray errorPage();
    static QByteArray soap12Fault();
    // What a GET of an unknown path gets, with status 404.
    static QByteArray notFoundPage();

    struct State;
    struct Runner;

private:
    std::shared_ptr<State> m_state;
    std::unique_ptr<Runner> m_runner;
};

} // namespace SoapServer
