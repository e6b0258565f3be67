// The web service messages: each class's body element and child order under
// the request options, reading each back, the header fields of the two
// requests without a header, forwarding, ownership and the irregular names.
#include "corvid/web/soap/accountrequests.h"
#include "corvid/web/soap/servicerequests.h"
#include "corvid/web/soap/transformtypes.h"

#include "otransform/domreader.h"
#include "otransform/domwriter.h"
#include "otransform/namingpolicy.h"
#include "otransform/objectreader.h"
#include "otransform/objectwriter.h"

#include <QDomDocument>
#include <QDomElement>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using namespace Corvid::Soap::Requests;
using namespace Corvid::Object;
using Corvid::Nullable;

// Makes a set Nullable from a plain value. The constructor takes a pointer, and the parameter
// passed by value gives even a literal, as in present(12), an address to point to.
template <typename T>
Nullable<T> present(T value) {
    return Nullable<T>(&value);
}

// Lists find their item type by name when they are made, so every test
// builds the model before it makes a message.
const Transform::Types& types() {
    const Transform::Types* model = Common::getTransformTypes();
    // The model is null after a failed attempt to build it. Throwing makes the running test fail
    // with a reason instead of following the null pointer.
    if (!model)
        throw std::runtime_error("no type model");
    return *model;
}

// The message as a request body: its element named from its object name.
QString render(const QObject& message) {
    const Transform::CaseDashNamingPolicy policy;
    // The classes are named for what they do to their side: the ObjectReader reads the message and
    // drives the DomWriter, which builds the document. In readWhole() the DomReader reads the XML
    // and drives the ObjectWriter, which fills the message.
    Transform::DomWriter writer(types(), policy, Transform::DomWriter::Options(QFlag(0x212)));
    Transform::ObjectReader reader(types(), writer);
    // The object name, not the class, gives the element its name, so a message that is renamed or
    // loses its name is written differently.
    reader.read(message.objectName(), &message);
    // An indent of -1 makes Qt add no white space at all, so the tests can compare whole texts and
    // search for adjoining tags. Without a document the result is an empty string, which then
    // fails the comparison of names.
    return writer.document() ? writer.document()->toString(-1) : QString();
}

// Fills the message from the first element named after its object name:
// whether the reader took the document whole (false: the reply is no
// answer).
bool readWhole(const QString& xml, QObject& message) {
    QDomDocument document;
    // Malformed XML in a test is reported here with its text, so it is not mistaken for a reply
    // that the reader refused.
    EXPECT_TRUE(document.setContent(xml)) << xml.toStdString();
    const Transform::CaseDashNamingPolicy policy;
    Transform::DomReader reader(types(), policy);
    Transform::ObjectWriter writer(types(), &message);
    // Looked up from the object itself, so one helper serves all message classes. A class missing
    // from the model fails the test and returns false before the entry is used.
    const Transform::MetaClass* entry = types().metaClass(&message);
    EXPECT_TRUE(entry);
    if (!entry)
        return false;
    reader.read(document, entry->type(), writer);
    return !reader.failed();
}

// For tests that look only at the values afterwards: the verdict of readWhole() is dropped, so a
// refused document shows up just through the values it left unset.
void read(const QString& xml, QObject& message) {
    readWhole(xml, message);
}

// XML that does not parse leaves a null element, whose tag name is empty, so the comparison with
// the expected name fails without a crash.
QString rootName(const QString& xml) {
    QDomDocument document;
    document.setContent(xml);
    return document.documentElement().tagName();
}

QStringList childNames(const QString& xml) {
    QDomDocument document;
    document.setContent(xml);
    QStringList names;
    // Walks direct children in document order and skips text nodes, so the list shows the order in
    // which the properties were written but nothing of deeper levels.
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

// The common header the messages are built from. It sets the watch time, time format and server
// data too, so that the test of the requests without a header can prove that these are left out
// and not merely unset.
CorvidParams header() {
    CorvidParams params;
    Version version;
    version.setMajor(2);
    params.setVersion(version);
    params.setLanguage(QStringLiteral("en"));
    params.setLocale(QStringLiteral("en_GB"));
    params.setTimeZoneOffset(120);
    params.setWatchTime(QDateTime(QDate(2011, 1, 1), QTime(1, 2), Qt::UTC));
    params.setTimeFormat(present(12));
    params.setWristUnitName(QStringLiteral("W1"));
    Authentication authentication;
    authentication.setEmail(QStringLiteral("a@b.c"));
    params.setAuthentication(authentication);
    params.setServerData(QStringLiteral("opaque"));
    return params;
}

// Captures the log lines of the registration.
QStringList logLines;
// The level comes first, then one blank, then the text as given. The expected "0
// Common::getTransformTypes" has four blanks, so three of them belong to the logged text itself.
void captureLog(int level, const QString& text) {
    logLines << QStringLiteral("%1 %2").arg(level).arg(text);
}

Common::TransformTypes::Counts counts;
// Runs as the hook before the model is built. The static flag lasts for the whole process, so the
// first attempt throws and later ones pass; the counts are stored before the throw and are
// therefore known for both.
void countAndFailOnce(Transform::Configuration&, const Common::TransformTypes::Counts& c) {
    static bool failed = false;
    counts = c;
    if (!failed) {
        failed = true;
        // The euro sign is put in on purpose to show what the log does with a character outside
        // Latin-1: the expected line has a question mark in its place.
        throw Transform::ConfigurationException(QStringLiteral("Rejected \u20ac!"));
    }
}

// First in the program: it needs the first call of the process.
TEST(TransformTypes, AFailedAttemptLogsAndTheNextBuildsOnceWithEveryType) {
    // Both hooks must be set before the first call below, since a model that is once built is
    // handed out again without a build and the hooks would see nothing.
    Common::TransformTypes::setLogWriter(captureLog);
    Common::TransformTypes::setBeforeBuild(countAndFailOnce);
    // The exception of the hook does not reach the caller: it becomes a null result and a log line
    // of level 1.
    EXPECT_EQ(Common::getTransformTypes(), nullptr);
    EXPECT_EQ(logLines, QStringList({"0    Common::getTransformTypes", "1 Rejected ?!"}));
    logLines.clear();
    const Transform::Types* model = Common::getTransformTypes();
    ASSERT_NE(model, nullptr);
    // These totals are those of the registration as a whole, so adding or removing a registered
    // class, list, value or meta type means changing the number here as well.
    EXPECT_EQ(counts.classes, 127);
    EXPECT_EQ(counts.lists, 22);
    EXPECT_EQ(counts.values, 32);
    EXPECT_EQ(counts.metaTypes, 11);
    logLines.clear();
    // The same pointer and an empty log together show that a third call builds nothing anew.
    EXPECT_EQ(Common::getTransformTypes(), model);
    EXPECT_TRUE(logLines.isEmpty());
    // The hooks are global and would stay active for the tests that follow, so both are taken out
    // again.
    Common::TransformTypes::setBeforeBuild(nullptr);
    Common::TransformTypes::setLogWriter(nullptr);

    // The names are looked up as text, so spelling and scope count: "Location" is expected without
    // a namespace and "Corvid::Nullable<Feedback>" with a short inner name. A name that was not
    // registered gives UnknownType.
    for (const char* name :
         {"Corvid::Soap::Requests::ClientCheckTaskRequest",
          "Corvid::Soap::Requests::EventSaveTaskResponse", "Corvid::Object::ClientData",
          "Corvid::Object::UserType", "Corvid::Nullable<Feedback>", "Corvid::Nullable<LinkType>",
          "List<Corvid::Object::Tests::Test*>", "List<Corvid::Object::Sports::SportResult>",
          "QList<Corvid::Object::Zones::ActivityZone>", "Corvid::Object::SleepIndexes", "Location",
          "QDomDocument", "Corvid::CVCommand", "Corvid::SyncPhaseState",
          "Corvid::SyncProcessState", "QHash<QDialogButtonBox::StandardButton, QString>",
          "Corvid::Object::Calendar::Event*"})
        EXPECT_NE(QMetaType::type(name), int(QMetaType::UnknownType)) << name;
    // Registered twice, one id each; a message's objects have their factory.
    EXPECT_NE(model->descriptor("Corvid::Object::UserType"), 0u);
    // A descriptor of 0 stands for a class the model does not know.
    EXPECT_NE(model->descriptor("Corvid::Soap::Requests::SportSaveTaskRequest"), 0u);
}

struct MessageCase {
    // A function and not a finished message: the cases are copied into the vector from an
    // initializer list, and a unique_ptr cannot be copied. The message is thus made when its case
    // runs.
    std::function<std::unique_ptr<QObject>()> make;
    const char* element;
    // Names of the direct children in the order they must be written, not a set.
    QStringList children;
    // False where a property can be written to XML but not filled from it, as with the ids of
    // ExerciseTargetSaveTaskRequest.
    bool readsBack = true;
};

// Builds the factory for one case: a T made from header() and then completed by `fill`, which by
// default does nothing.
template <typename T>
std::function<std::unique_ptr<QObject>()> made(std::function<void(T&)> fill = [](T&) {}) {
    // `fill` is captured by value because the factory runs long after this call and its parameter
    // are gone.
    return [fill] {
        auto message = std::make_unique<T>(header());
        fill(*message);
        return std::unique_ptr<QObject>(std::move(message));
    };
}

TEST(Messages, EachClassNamesItsBodyWritesItsChildrenInOrderAndReadsBack) {
    // Must stay ahead of the cases below, some of which create messages and lists when they run.
    types();
    const QString params = QStringLiteral("corvid-params");
    // For the requests that write their header fields directly under the body element, without
    // corvid-params around them. Watch time, time format and server data are missing here although
    // header() sets them.
    const QStringList headerFields = {"version", "language", "locale", "time-zone-offset",
                                      "wrist-unit-name", "authentication"};
    // Null texts and objects without any value leave no element.
    const QStringList records = {params, "activity-records"};
    const QStringList withTarget = {params, "activity-records", "target"};
    const QStringList reservation = {params, "user-name", "user-id"};
    const QStringList cancellation = {params, "reservation-cancelled"};
    // Each call makes a new object, so no two messages are handed the same one. The label is
    // needed because settings without any value would leave no element to check.
    auto settings = [] {
        auto* settings = new Product::ProductSettings();
        settings->setLabel(QStringLiteral("L"));
        return settings;
    };
    auto target = [] {
        auto* target = new Program::TrainingProgramInfo();
        target->setId(present(4));
        return target;
    };
    // The generic parameter lets one filler serve several classes with the same setters, here the
    // product read response and the product save request.
    auto settingsAndReminder = [settings](auto& m) {
        m.setProductSettings(settings());
        auto* reminder = new Product::ProductReminder();
        reminder->setName(QStringLiteral("R"));
        m.setProductReminder(reminder);
    };
    auto identifier = [](auto& m) {
        m.setProductIdentifier(Product::ProductIdentifier(QStringLiteral("E1"), 1, {}, {}));
    };
    auto identifierSettingsAndReminder = [identifier, settingsAndReminder](auto& m) {
        identifier(m);
        settingsAndReminder(m);
    };
    // Units alone are enough to make user-type appear. The setters are called in the order of the
    // expected children, but it is the written XML that is compared, not the order of the calls.
    auto reservationObjects = [settings, target](auto& m) {
        auto* user = new UserType();
        user->setUnits(UserType::METRIC);
        m.setUserType(user);
        m.setTarget(target());
        m.setProductSettings(settings());
    };
    auto event = [](auto& m) {
        auto* event = new Calendar::Event();
        event->setName(QStringLiteral("N"));
        m.setEvent(event);
    };
    // Several element names do not follow from the class name, such as "exe-check-task-request" or
    // those that begin with "vexa-", so they are spelled out here and not derived.
    const std::vector<MessageCase> cases = {
        {made<ClientCheckTaskRequest>(), "client-check-task-request", {params, "client-data"}},
        {made<ClientCheckTaskResponse>(),
         "client-check-task-response",
         {params, "required", "newest"}},
        {made<ActivityCheckTaskRequest>(), "activity-check-task-request", records},
        {made<ActivityCheckTaskResponse>(
             [target](ActivityCheckTaskResponse& m) { m.setTarget(target()); }),
         "activity-check-task-response", withTarget},
        {made<ActivityReadTaskRequest>(), "vexa-activity-read-task-request", {params}},
        {made<ActivityReadTaskResponse>(), "vexa-activity-read-task-response", {params}},
        {made<ActivitySaveTaskRequest>([](ActivitySaveTaskRequest& m) {
             // The request takes a date with a time for the target start, while the response read
             // in a later test gives it as a plain date.
             m.setTargetStartDate(QDateTime(QDate(2011, 2, 3), QTime(4, 5), Qt::UTC));
         }),
         "activity-save-task-request",
         records + QStringList{"target-start-date"}},
        {made<ActivitySaveTaskResponse>([](ActivitySaveTaskResponse& m) {
             m.setTargetEndDate(QDate(2011, 2, 3));
         }),
         "activity-save-task-response",
         records + QStringList{"target-end-date"}},
        {made<TestCheckTaskRequest>(), "test-check-task-request", {params, "tests"}},
        {made<TestCheckTaskResponse>(), "test-check-task-response", {params, "tests"}},
        {made<TestSaveTaskRequest>(), "test-save-task-request", {params, "tests"}},
        {made<TestSaveTaskResponse>(), "test-save-task-response", {params, "tests"}},
        {made<ExerciseCheckTaskRequest>(), "exe-check-task-request", {params, "exercise-headers"}},
        {made<ExerciseCheckTaskResponse>(),
         "exe-check-task-response",
         {params, "exercise-headers"}},
        {made<ExerciseSaveTaskRequest>([](ExerciseSaveTaskRequest& m) {
             m.setExercises({Exercises::Exercise()});
         }),
         "exe-save-task-request",
         {params, "exercises"}},
        {made<ExerciseSaveTaskResponse>(), "exe-save-task-response", {params, "exercise-headers"}},
        {made<UserReadTaskRequest>(), "user-read-task-request", headerFields},
        {made<UserReadTaskResponse>([](UserReadTaskResponse& m) {
             // The response forwards these to its user, yet writes them as its own children, units
             // and gender. The save request below wraps the same kind of data in one user-type
             // element instead.
             m.setUnits(UserType::METRIC);
             m.setGender(UserType::MALE);
         }),
         "user-read-task-response",
         QStringList{params, "units", "gender"}},
        {made<UserSaveTaskRequest>([](UserSaveTaskRequest& m) {
             UserType user;
             user.setGender(UserType::FEMALE);
             m.setUserType(user);
         }),
         "user-save-task-request",
         {params, "user-type"}},
        // Units and gender never set are absent, and left out.
        {made<UserSaveTaskResponse>([](UserSaveTaskResponse& m) {
             m.setHrMax(present(180));
             m.setBirthday(QDate(1980, 1, 2));
         }),
         "user-save-task-response",
         {params, "hr-max", "birthday"}},
        {made<StrengthReadTaskRequest>(), "strength-read-task-request", headerFields},
        {made<StrengthReadTaskResponse>(),
         "strength-read-task-response",
         {params, "favourites", "calendar"}},
        {made<ProgramCurrentTaskRequest>(), "program-current-task-request", {params}},
        {made<ProgramCurrentTaskResponse>([](ProgramCurrentTaskResponse& m) {
             m.setId(present(3));
         }),
         "program-current-task-response",
         {params, "id"}},
        {made<ProgramRemoveTaskRequest>(), "program-remove-task-request", {params}},
        {made<ProgramRemoveTaskResponse>(), "program-remove-task-response", {params}},
        {made<CardioProgramSaveTaskRequest>(),
         "cardio-program-save-task-request",
         {params, "cardio-program", "weeks"}},
        {made<CardioProgramSaveTaskResponse>(),
         "cardio-program-save-task-response",
         {params, "cardio-program", "weeks"}},
        {made<ProductReadTaskRequest>(identifier),
         "product-read-task-request",
         {params, "product-identifier"}},
        {made<ProductReadTaskResponse>(settingsAndReminder),
         "product-read-task-response",
         {params, "product-settings", "product-reminder"}},
        {made<ProductSaveTaskRequest>(identifierSettingsAndReminder),
         "product-save-task-request",
         {params, "product-identifier", "product-settings", "product-reminder"}},
        {made<ProductSaveTaskResponse>(), "product-save-task-response", {params}},
        {made<EquipmentReadTaskRequest>(identifier),
         "equipment-read-task-request",
         {params, "product-identifier"}},
        {made<EquipmentReadTaskResponse>(), "equipment-read-task-response", {params, "equipments"}},
        {made<EquipmentSaveTaskRequest>([identifier](EquipmentSaveTaskRequest& m) {
             identifier(m);
         }),
         "equipment-save-task-request",
         {params, "equipments", "product-identifier"}},
        {made<EquipmentSaveTaskResponse>(), "equipment-save-task-response", {params, "equipments"}},
        {made<TeachingReadTaskRequest>([](TeachingReadTaskRequest& m) {
             m.setMonitorLabel(QStringLiteral("L"));
         }),
         "vexa-teaching-read-task-request",
         {params, "monitor-label"}},
        {made<TeachingReadTaskResponse>([](TeachingReadTaskResponse& m) {
             m.setMonitorLabel(QStringLiteral("L"));
             m.setTeached(present(true));
         }),
         "vexa-teaching-read-task-response",
         {params, "monitor-label", "teached"}},
        {made<TeachingSaveTaskRequest>(), "vexa-teaching-save-task-request", {params}},
        {made<TeachingSaveTaskResponse>(), "vexa-teaching-save-task-response", {params}},
        {made<ReservationReadTaskRequest>([](ReservationReadTaskRequest& m) {
             m.setUserName(QStringLiteral("u"));
             m.setUserId(QStringLiteral("1"));
         }),
         "vexa-reservation-read-task-request", reservation},
        {made<ReservationReadTaskResponse>(reservationObjects),
         "vexa-reservation-read-task-response",
         {params, "user-type", "target", "product-settings"}},
        {made<ReservationSaveTaskRequest>(reservationObjects),
         "vexa-reservation-save-task-request",
         {params, "user-type", "target", "product-settings"}},
        {made<ReservationSaveTaskResponse>(),
         "vexa-reservation-save-task-response",
         {params}},
        {made<SportSaveTaskRequest>(), "sport-save-task-request", {params, "sports"}},
        {made<SportSaveTaskResponse>(), "sport-save-task-response", {params, "sport"}},
        {made<CancellationReadTaskRequest>(), "vexa-cancellation-read-task-request", {params}},
        {made<CancellationReadTaskResponse>(),
         "vexa-cancellation-read-task-response", cancellation},
        {made<CancellationSaveTaskRequest>(), "cancellation-save-task-request", {params}},
        {made<CancellationSaveTaskResponse>(), "cancellation-save-task-response", cancellation},
        {made<ExerciseTargetReadTaskRequest>(), "exercise-target-read-task-request", {params}},
        {made<ExerciseTargetReadTaskResponse>(),
         "exercise-target-read-task-response",
         {params, "exercise-targets"}},
        {made<ExerciseTargetSaveTaskRequest>([](ExerciseTargetSaveTaskRequest& m) {
             // Set through the C++ setter, the ids are written; the property itself refuses
             // writing, so a message read back has none and this case leaves out the comparison.
             m.setIds(QStringLiteral("1,2"));
         }),
         "exercise-target-save-task-request",
         {params, "ids"},
         false},
        {made<ExerciseTargetSaveTaskResponse>([](ExerciseTargetSaveTaskResponse& m) {
             m.setIds(QStringLiteral("1,2"));
         }),
         "exercise-target-save-task-response",
         {params, "ids"}},
        {made<EventReadTaskRequest>(), "event-read-task-request", {params}},
        {made<EventReadTaskResponse>(event), "event-read-task-response", {params, "event"}},
        {made<EventSaveTaskRequest>([](EventSaveTaskRequest& m) {
             // The request is given an event object directly, whereas the responses are given a
             // pointer to one made with new. An id alone is enough for the event element to
             // appear.
             Calendar::Event event;
             event.setId(present(8));
             m.setEvent(event);
         }),
         "event-save-task-request",
         {params, "event"}},
        {made<EventSaveTaskResponse>(event), "event-save-task-response", {params, "event"}},
    };
    // 29 pairs of request and response make 58 cases, so a row lost from the table is noticed
    // before the loop starts.
    ASSERT_EQ(cases.size(), 58u);
    for (const MessageCase& c : cases) {
        const std::unique_ptr<QObject> message = c.make();
        const QString xml = render(*message);
        EXPECT_EQ(rootName(xml), c.element) << xml.toStdString();
        EXPECT_EQ(childNames(xml), c.children) << c.element;
        // A default message of the same class reads it back whole; a copy
        // carries the object name.
        const Transform::MetaClass* entry = types().metaClass(message.get());
        ASSERT_TRUE(entry) << c.element;
        // The model's factory returns a plain pointer to a default message of the class found; the
        // unique_ptr takes it over, and a class without a usable factory fails here.
        std::unique_ptr<QObject> back(entry->create());
        // The reader finds the body element by the object name, so the name must be in place
        // before the read.
        back->setObjectName(message->objectName());
        read(xml, *back);
        if (c.readsBack) {
            // Comparing the two texts covers names, order and values at once: whatever the reader
            // dropped or changed is missing or different in the second rendering.
            EXPECT_EQ(render(*back), xml) << c.element;
        }
    }
}

TEST(Messages, RequestsWithoutHeaderCarrySixFieldsAndNoReplyValues) {
    types();
    // Both requests are made from the full header, so a field that is absent from the text was
    // left out by the class and not by the caller.
    for (const QString& xml : {render(UserReadTaskRequest(header())),
                               render(StrengthReadTaskRequest(header()))}) {
        EXPECT_FALSE(xml.contains(QLatin1String("watch-time"))) << xml.toStdString();
        EXPECT_FALSE(xml.contains(QLatin1String("server-data")));
        EXPECT_FALSE(xml.contains(QLatin1String("time-format")));
        EXPECT_TRUE(xml.contains(QLatin1String("<time-zone-offset>120</time-zone-offset>")));
        EXPECT_TRUE(xml.contains(QLatin1String("<email>a@b.c</email>")));
    }
    UserReadTaskRequest request(header());
    // QObject does not copy its object name by itself. The message must carry it over, or a copy
    // would be written under another element name than its original.
    request.setObjectName(QStringLiteral("renamed"));
    const UserReadTaskRequest copy(request);
    EXPECT_EQ(copy.objectName(), "renamed");
    EXPECT_EQ(copy.wristUnitName(), "W1");
}

TEST(Messages, ResponsesForwardIntoTheirMembers) {
    types();
    UserReadTaskResponse user;
    // The body element lies inside a foreign root here, as it would in an envelope, and is still
    // found by its name.
    read("<r><user-read-task-response><units>IMPERIAL</units><gender>FEMALE</gender>"
         "<activity-level>TOP</activity-level><hr-max>190</hr-max>"
         "<birthday>1980-01-02</birthday></user-read-task-response></r>",
         user);
    // The fields stand directly in the reply but are read through userType(), which shows that the
    // setters of the response pass them on.
    EXPECT_EQ(user.userType().units(), UserType::IMPERIAL);
    EXPECT_EQ(user.userType().gender(), UserType::FEMALE);
    EXPECT_EQ(user.userType().activityLevel().value(), UserType::TOP);
    EXPECT_EQ(user.userType().hrMax().value(), 190);
    EXPECT_EQ(user.userType().birthday(), QDate(1980, 1, 2));

    ClientCheckTaskResponse client;
    read("<client-check-task-response><required><major>3</major></required>"
         "<update-url>https://example.invalid/u</update-url></client-check-task-response>",
         client);
    EXPECT_EQ(client.clientData().required().major(), 3);
    EXPECT_EQ(client.clientData().updateUrl(), "https://example.invalid/u");

    // Without any program field no program object is made, and the forwarding getters must answer
    // with null values instead of following the null pointer.
    ProgramCurrentTaskResponse none;
    read("<program-current-task-response><corvid-params/></program-current-task-response>",
         none);
    EXPECT_EQ(none.programInfo(), nullptr);
    EXPECT_TRUE(none.id().isNull());
    EXPECT_TRUE(none.type().isNull());
    EXPECT_TRUE(none.start().isNull());
    EXPECT_TRUE(none.end().isNull());
    ProgramCurrentTaskResponse started;
    read("<program-current-task-response><start>2011-03-04T05:06:07.000Z</start>"
         "<goal>T90</goal></program-current-task-response>",
         started);
    // One forwarded field, the start, is enough for the program object to exist. The fields not
    // sent stay null in it.
    ASSERT_TRUE(started.programInfo());
    EXPECT_EQ(started.programInfo()->start(),
              QDateTime(QDate(2011, 3, 4), QTime(5, 6, 7), Qt::UTC));
    EXPECT_TRUE(started.programInfo()->id().isNull());
    EXPECT_TRUE(started.programInfo()->type().isNull());
    EXPECT_TRUE(started.programInfo()->end().isNull());
    // The goal of the reply is not taken over: it stays null although the XML holds T90.
    EXPECT_TRUE(started.programInfo()->goal().isNull());
}

// What a reply's enumerations and quantities say, read by the web's own
// model: a key with white space around it is that key; an empty element
// is absent, as a missing one is, and goes back as nothing; a key the
// client does not know, another letter case, or a number that is no
// quantity makes the reply no answer. A negative duration is zero. (An
// unknown or lower-case key read as the first key, an empty gender as
// MALE, an infinite weight was taken, a duration of -PT1S was 1 s.)
TEST(Messages, RepliesHoldKeysAndQuantitiesOrAreNoAnswer) {
    types();
    // Serves two purposes: it is the number an unset units, gender or equipment type converts to,
    // and the mark the test itself uses for an activity level that is null.
    const int absent = -1;
    const struct {
        const char* what;
        const char* fields;
        // Where this is false the columns after it are fillers, because the loop leaves such a
        // case before it compares any value.
        bool whole;
        int units;
        int gender;
        int level; // absent: none
        double weight; // 0: none
    } users[] = {
        {"keys spaced", "<units> IMPERIAL </units><gender>\n FEMALE\t</gender>"
                        "<activity-level> LOW </activity-level><weight> 72.5 </weight>",
         true, UserType::IMPERIAL, UserType::FEMALE, UserType::LOW, 72.5},
        {"keys empty", "<units/><gender></gender><activity-level/><weight/>", true, absent,
         absent, absent, 0},
        {"keys missing", "<hr-max>180</hr-max>", true, absent, absent, absent, 0},
        {"a gender in lower case", "<gender>female</gender>", false, 0, 0, 0, 0},
        {"an unknown gender", "<gender>DIVERSE</gender>", false, 0, 0, 0, 0},
        {"units in lower case", "<units>imperial</units>", false, 0, 0, 0, 0},
        {"an unknown level", "<activity-level>EXTREME</activity-level>", false, 0, 0, 0, 0},
        {"a level in lower case", "<activity-level>low</activity-level>", false, 0, 0, 0, 0},
        {"an infinite weight", "<weight>INF</weight>", false, 0, 0, 0, 0},
        {"a weight beyond a double", "<weight>1E400</weight>", false, 0, 0, 0, 0},
        {"a weight below all", "<weight>-INF</weight>", false, 0, 0, 0, 0},
        {"a height that is no number", "<height>NaN</height>", false, 0, 0, 0, 0},
    };
    for (const auto& c : users) {
        SCOPED_TRACE(c.what);
        UserReadTaskResponse user;
        const bool whole = readWhole(
            QStringLiteral("<user-read-task-response>%1</user-read-task-response>")
                .arg(QString::fromUtf8(c.fields)),
            user);
        ASSERT_EQ(whole, c.whole);
        if (!whole)
            continue;
        const UserType& read = user.userType();
        EXPECT_EQ(int(read.units()), c.units);
        EXPECT_EQ(int(read.gender()), c.gender);
        // The level is a Nullable, unlike units and gender, so null must be asked for before the
        // value is taken.
        EXPECT_EQ(read.activityLevel().isNull() ? absent : int(read.activityLevel().value()),
                  c.level);
        EXPECT_EQ(read.weight().isNull() ? 0.0 : read.weight().value(), c.weight);
        // What was absent goes back as nothing, never as a key.
        QDomDocument sentDocument;
        // Sends the user just read in a save request, so the check covers the way from one reply
        // to the next request.
        ASSERT_TRUE(sentDocument.setContent(render(UserSaveTaskRequest(header(), read))));
        QStringList sent;
        // Only the children of user-type are collected, so the header fields do not count. If the
        // user has no value and the element is missing, the null element ends the loop at once and
        // the list stays empty.
        for (QDomElement e =
                 sentDocument.documentElement().firstChildElement("user-type").firstChildElement();
             !e.isNull(); e = e.nextSiblingElement())
            sent << e.tagName();
        // Each key must be sent exactly when it was read: for the empty keys none of the three may
        // appear, for the spaced ones all must.
        EXPECT_EQ(sent.contains("units"), c.units != absent);
        EXPECT_EQ(sent.contains("gender"), c.gender != absent);
        EXPECT_EQ(sent.contains("activity-level"), c.level != absent);
    }

    const struct {
        const char* what;
        const char* fields;
        bool whole;
        int type;
        // 0 also stands for a wheel size that was not sent, as in the case of the empty type.
        double wheel;
    } equipments[] = {
        {"a type spaced", "<type> SHOE </type><wheel-size>2100</wheel-size>", true,
         Equipments::Equipment::SHOE, 2100},
        {"a type empty", "<type/>", true, absent, 0},
        {"an unknown type", "<type>SKI</type>", false, 0, 0},
        {"a type in lower case", "<type>shoe</type>", false, 0, 0},
        {"an infinite wheel", "<type>BIKE</type><wheel-size>INF</wheel-size>", false, 0, 0},
    };
    for (const auto& c : equipments) {
        SCOPED_TRACE(c.what);
        EquipmentReadTaskResponse reply;
        // The faulty value sits two levels down, in an item of a list, and must still make the
        // whole reply no answer.
        const bool whole = readWhole(
            QStringLiteral("<equipment-read-task-response><equipments><equipment>%1</equipment>"
                           "</equipments></equipment-read-task-response>")
                .arg(QString::fromUtf8(c.fields)),
            reply);
        ASSERT_EQ(whole, c.whole);
        if (!whole)
            continue;
        // Asserted before first() is used, which must not be called on an empty list.
        ASSERT_EQ(reply.equipments().size(), 1);
        EXPECT_EQ(int(reply.equipments().first().type()), c.type);
        EXPECT_EQ(reply.equipments().first().wheelSize(), c.wheel);
    }

    const struct {
        const char* duration;
        quint64 milliseconds;
    } targets[] = {{"PT30M", 1800000}, {"-PT1S", 0}, {"-PT30M", 0}, {" -P1DT1H ", 0}};
    // PT30M is 30 * 60 * 1000 = 1800000 ms. The negative durations are not refused like the other
    // bad quantities: the reply is taken whole and the value becomes 0, also with days, hours and
    // blanks around it.
    for (const auto& c : targets) {
        SCOPED_TRACE(c.duration);
        ExerciseTargetReadTaskResponse reply;
        ASSERT_TRUE(readWhole(
            QStringLiteral("<exercise-target-read-task-response><exercise-targets>"
                           "<exercise-target><name>T</name><duration>%1</duration>"
                           "</exercise-target></exercise-targets>"
                           "</exercise-target-read-task-response>")
                .arg(QString::fromLatin1(c.duration)),
            reply));
        ASSERT_EQ(reply.exerciseTargets().size(), 1);
        EXPECT_EQ(reply.exerciseTargets().first().duration().toMilliseconds(), c.milliseconds);
        // The text form must agree with the zero and not keep the sign that was read.
        EXPECT_FALSE(reply.exerciseTargets().first().duration().toString().startsWith('-'));
    }
}

TEST(Messages, IrregularNamesAndReadOnlyIds) {
    types();
    const QString checkReply = QStringLiteral(
        "<activity-check-task-response><activity-records><activity-record index=\"0\">"
        "<calories>7</calories></activity-record></activity-records><user-id>42</user-id>"
        "<target><id>5</id></target></activity-check-task-response>");
    ActivityCheckTaskResponse check;
    read(checkReply, check);
    EXPECT_EQ(check.userId(), "42");
    ASSERT_EQ(check.activityRecords().size(), 1);
    EXPECT_EQ(check.activityRecords()[0].calories(), 7);
    // The target the reader made belongs to the response.
    ASSERT_TRUE(check.target());
    EXPECT_EQ(check.target()->id().value(), 5);
    ActivityCheckTaskResponse renamed;
    // The renamed message looks for vexa-activity-check-task-response, which the same XML does not
    // hold, so nothing is filled in below.
    renamed.setObjectName(QStringLiteral("vexaActivityCheckTaskResponse"));
    read(checkReply, renamed);
    EXPECT_TRUE(renamed.userId().isEmpty());
    EXPECT_TRUE(renamed.activityRecords().isEmpty());

    ActivitySaveTaskResponse saved;
    read("<activity-save-task-response><target-start-date>2011-02-03</target-start-date>"
         "</activity-save-task-response>",
         saved);
    EXPECT_EQ(saved.targetStartDate(), QDate(2011, 2, 3));

    // The reply's list is "sport": one under the plural name is no list of
    // the reply, and one that holds the reply's "sport" elements makes it
    // no answer.
    SportSaveTaskResponse sports;
    // The outcome matters as much as the empty list: dropping the elements quietly would pass for
    // a reply without sports.
    EXPECT_FALSE(readWhole("<sport-save-task-response><sports><sport index=\"0\"><name>A</name>"
                      "</sport></sports></sport-save-task-response>",
                      sports));
    EXPECT_TRUE(sports.sport().isEmpty());
    // Here the list and its items bear the same name, sport inside sport, and the reader must tell
    // the two levels apart.
    EXPECT_TRUE(readWhole("<sport-save-task-response><sport><sport index=\"0\"><name>A</name></sport>"
                     "</sport></sport-save-task-response>",
                     sports));
    ASSERT_EQ(sports.sport().size(), 1);
    EXPECT_EQ(sports.sport()[0].name(), "A");

    StrengthReadTaskResponse strength;
    // Favourites repeat the list's name for their items, while the items of calendar are called
    // calendars. The rendering at the end checks that the calendar names are also used for
    // writing.
    read("<strength-read-task-response><favourites><favourites index=\"0\"><name>F</name>"
         "</favourites></favourites><calendar><calendars index=\"0\"><name>C</name></calendars>"
         "</calendar></strength-read-task-response>",
         strength);
    ASSERT_EQ(strength.favourites().size(), 1);
    ASSERT_EQ(strength.calendar().size(), 1);
    EXPECT_EQ(strength.calendar()[0].name(), "C");
    EXPECT_TRUE(render(strength).contains(
        QLatin1String("<calendar><calendars index=\"0\">")));

    ExerciseTargetSaveTaskRequest ids;
    // setProperty() returns false for a property without a setter, which is why a reader working
    // through properties cannot fill the ids either.
    EXPECT_FALSE(ids.setProperty("ids", QStringLiteral("9")));
    EXPECT_TRUE(ids.ids().isEmpty());
    ids.setIds(QStringLiteral("1,2"));
    EXPECT_TRUE(render(ids).contains(QLatin1String("<ids>1,2</ids>")));

    TestCheckTaskResponse tests;
    read("<test-check-task-response><tests><aptrix index=\"0\"><vo2max>50</vo2max></aptrix>"
         "</tests></test-check-task-response>",
         tests);
    ASSERT_EQ(tests.tests().size(), 1);
    // The QPointer turns null when the object is deleted, so it can tell whether the short-lived
    // copy on the next line took the test object with it.
    QPointer<Tests::Test> test(tests.tests()[0]);
    { const TestCheckTaskResponse gone(tests); }
    EXPECT_FALSE(test.isNull());
    // Freed by hand once the list is no longer used; from here on the pointer in the list must not
    // be followed.
    delete test.data();
}

TEST(Messages, OwnedObjectsAndReplacedLists) {
    types();
    auto request = std::make_unique<ProductSaveTaskRequest>(header(), Product::ProductIdentifier());
    auto* settings = new Product::ProductSettings();
    QPointer<Product::ProductSettings> settingsAlive(settings);
    auto* reminder = new Product::ProductReminder();
    QPointer<Product::ProductReminder> reminderAlive(reminder);
    // Setting the same pointer twice is deliberate: replacing the old object must not delete it
    // when it is also the new one.
    request->setProductSettings(settings);
    request->setProductSettings(settings);
    request->setProductReminder(reminder);
    EXPECT_FALSE(settingsAlive.isNull());
    const ProductSaveTaskRequest copy(*request);
    // The copy has settings of its own. If both messages held one object, the reset below would
    // take it from the copy as well.
    EXPECT_NE(copy.productSettings(), settings);
    request.reset();
    // The request owns what it was given, so settings and reminder are gone with it, while the
    // copy must still have its settings afterwards.
    EXPECT_TRUE(settingsAlive.isNull());
    EXPECT_TRUE(reminderAlive.isNull());
    ASSERT_TRUE(copy.productSettings());

    ActivityCheckTaskRequest activity;
    Activity::ActivityRecord first;
    first.setCalories(1);
    Activity::ActivityRecord second;
    second.setCalories(2);
    // A second list replaces the first instead of adding to it: two records with 1 calorie, then
    // one with 2, leave a single record with 2.
    activity.setActivityRecords({first, first});
    activity.setActivityRecords({second});
    ASSERT_EQ(activity.activityRecords().size(), 1);
    EXPECT_EQ(activity.activityRecords()[0].calories(), 2);
    // A request only points to its target.
    Program::TrainingProgramInfo target;
    target.setId(present(6));
    // The target lives on the stack and is destroyed before the request, being declared after it.
    // A request that took ownership would delete an object not made with new.
    activity.setTarget(&target);
    EXPECT_TRUE(render(activity).contains(QLatin1String("<target")));
}

} // namespace
