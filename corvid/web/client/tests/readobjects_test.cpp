// Every object read from a reply goes, whether the reply is refused, left or
// taken: a tests reply holds its test results by pointer, and they are freed
// with a reply whose read fails after two of them, with an answer nobody
// takes, and, once the tests monitor has taken them, with the monitor. The
// replies come from the test web service through the whole transport. The
// leak checker of the sanitizer build fails the program at its end for
// anything left, and each test asks it at once, where the build has it.
// The objects an object held by value lists by pointer go with its last
// copy, for every such class of the type model.
#include "corvid/web/client/tests/support.h"

#include "corvid/web/monitor/testsmonitor.h"
#include "corvid/web/objects/records.h"
#include "corvid/web/soap/accountrequests.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "otransform/collection.h"
#include "otransform/types.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDomDocument>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define CORVID_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVID_LEAK_CHECK 1
#endif
#endif
#ifdef CORVID_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace ReadObjectsTests {

using namespace ClientTests;
using Corvid::Object::Tests::Aptrix;
using TestResult = Corvid::Object::Tests::Test;

// Whether the leak checker finds memory that nothing points to any more.
// What it found stays and every later check would find it again: each leak
// fails the check that finds it first. False where the build has no
// checker (its end of program does not check either).
bool leaksFound() {
#ifdef CORVID_LEAK_CHECK
    static bool found = false;
    if (found)
        return false;
    found = __lsan_do_recoverable_leak_check() != 0;
    return found;
#else
    return false;
#endif
}

const QString checkRequest = QStringLiteral("test-check-task-request");

// One fitness test result as the service writes it into a list (read as
// the list's own class: its id and timestamp).
QByteArray aptrix(int index, const QByteArray& id) {
    return "<aptrix index=\"" + QByteArray::number(index) + "\"><id>" + id +
           "</id><timestamp>2026-12-1" + QByteArray::number(index) +
           "T07:30:00.000Z</timestamp><vo2max>50</vo2max></aptrix>";
}

QByteArray testsReply(const QByteArray& items) {
    return SoapServer::Server::envelope(
        serviceAnswer("test-check-task-response", "<tests>" + items + "</tests>"));
}

// Two results the service holds, and the same followed by one whose id is
// no number: its read fails after the first two were made.
const QByteArray twoTests = aptrix(0, "11") + aptrix(1, "12");
const QByteArray failingAfterTwo = twoTests + aptrix(2, "many");

class ReadObjects : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        ASSERT_FALSE(leaksFound()) << "left by an earlier test";
        provider = std::make_unique<DataTransferProvider>(&model(), nullptr, nullptr);
        QObject::connect(provider.get(), &DataTransferProvider::SIGNAL_connectionError,
                         [this] { ++connectionErrors; });
        QObject::connect(provider.get(), &DataTransferProvider::SIGNAL_responseReady,
                         [this] { ++responses; });
        device.append(new Aptrix(0, QDateTime(QDate(2026, 12, 10), QTime(7, 30), Qt::UTC), 48));
    }
    void TearDown() override {
        monitor.reset();
        provider.reset();
        qDeleteAll(device);
        QCoreApplication::processEvents();
        ServiceTest::TearDown();
    }

    // The tests monitor, given the provider, asks which of the device's
    // results the service holds.
    void checkThroughMonitor() {
        monitor = std::make_unique<Corvid::Tests::SoapMonitor>(
            QStringLiteral("ESN"), QStringLiteral("Finch"), checkRequest,
            QStringLiteral("test-check-task-response"), QStringLiteral("test-save-task-request"),
            QStringLiteral("test-save-task-response"));
        QObject::connect(monitor.get(), &Corvid::Tests::Monitor::SIGNAL_loadTestsReady,
                         [this] { ++loaded; });
        monitor->setProvider(provider.get());
        monitor->load(device);
        ASSERT_TRUE(waitUntil([this] { return loaded + connectionErrors > 0; }));
    }

    int checksReceived() const {
        int count = 0;
        for (const SoapServer::Request& request : server.requests())
            count += request.word() == QLatin1String("TestsCheckTask") ? 1 : 0;
        return count;
    }

    std::unique_ptr<DataTransferProvider> provider;
    std::unique_ptr<Corvid::Tests::SoapMonitor> monitor;
    QList<TestResult*> device;
    int connectionErrors = 0;
    int responses = 0;
    int loaded = 0;
};

TEST_F(ReadObjects, AReplyRefusedAfterTwoOfItsTestsLeavesNothing) {
    // The check goes once more after a reply it cannot read.
    server.enqueue({200, testsReply(failingAfterTwo)});
    server.enqueue({200, testsReply(failingAfterTwo)});
    checkThroughMonitor();
    EXPECT_EQ(checksReceived(), 2);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(responses, 0);
    EXPECT_EQ(connectionErrors, 1);
    EXPECT_TRUE(monitor->tests().isEmpty());
    EXPECT_FALSE(leaksFound());
}

TEST_F(ReadObjects, AnAnswerReadButNotTakenLeavesNothing) {
    server.enqueue({200, testsReply(twoTests)});
    Corvid::Soap::Requests::TestCheckTaskRequest request;
    request.setTests(device);
    const Transform::CaseDashNamingPolicy policy;
    const QByteArray body = XMLhandler().createBodyFromObject(
        &request, model(), policy, QStringLiteral("xmlns=") + provider->soapNamespace());
    // Its receiver looks at the reply and takes nothing from it.
    provider->executeRequest(
        checkRequest, provider->soapNamespace() + QStringLiteral("TestsCheckTask"), body, false,
        model().descriptor("Corvid::Soap::Requests::TestCheckTaskResponse"));
    ASSERT_TRUE(waitUntil([this] { return responses + connectionErrors > 0; }));
    EXPECT_EQ(responses, 1);
    EXPECT_EQ(connectionErrors, 0);
    EXPECT_EQ(checksReceived(), 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(leaksFound());
}

TEST_F(ReadObjects, TestsTakenByTheMonitorAreItsOwnUntilItGoes) {
    server.enqueue({200, testsReply(twoTests)});
    checkThroughMonitor();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(connectionErrors, 0);
    // Valid after the answer they came in has gone.
    const QList<TestResult*> taken = monitor->tests();
    ASSERT_EQ(taken.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(taken.at(i)->id(), 11 + i);
        EXPECT_EQ(taken.at(i)->timestamp(),
                  QDateTime(QDate(2026, 12, 10 + i), QTime(7, 30), Qt::UTC));
    }
    EXPECT_FALSE(leaksFound());
    monitor.reset();
    EXPECT_FALSE(leaksFound());
}

// The classes of the type model whose objects are held by value (by an
// object or a list), or by pointer from such an object at any depth: no
// walk of a read's answer reaches them in place. Found through Qt's
// registry of the types, whose ids run from QMetaType::User without a gap.
QList<const Transform::MetaClass*> classesOutOfPlace() {
    // Building the model registers the types.
    model();
    QList<const Transform::MetaClass*> found;
    const auto add = [&found](Transform::Descriptor type) {
        // A pointer's class by its own entry, which makes copies.
        if (Transform::MetaType::isPointer(type)) {
            const QByteArray name = model().metaClass(type)->typeName();
            type = model().descriptor(name.left(name.size() - 1).constData());
        }
        const Transform::MetaClass* entry = model().metaClass(type);
        if (entry && !found.contains(entry))
            found.append(entry);
        for (const Transform::MetaClass* derived : model().derivedClasses(type))
            if (!found.contains(derived))
                found.append(derived);
    };
    // The item class of a list property, or 0.
    const auto itemOf = [](const Transform::MetaProperty& property) -> Transform::Descriptor {
        const Transform::MetaCollection* list =
            property.isCollection() ? model().metaCollection(property.type()) : nullptr;
        return list ? list->itemDescriptor() : 0;
    };
    for (int id = QMetaType::User; QMetaType::isRegistered(id); ++id) {
        const Transform::Descriptor type = model().descriptor(QMetaType::typeName(id));
        const Transform::MetaClass* entry =
            Transform::MetaType::isClass(type) ? model().metaClass(type) : nullptr;
        for (const Transform::MetaProperty& property :
             entry ? entry->properties() : QList<Transform::MetaProperty>()) {
            if (Transform::MetaType::isClass(property.type()))
                add(property.type());
            else if (Transform::MetaType::isClass(itemOf(property)))
                add(itemOf(property));
        }
    }
    for (int i = 0; i < found.size(); ++i) {
        for (const Transform::MetaProperty& property : found.at(i)->properties()) {
            if (Transform::MetaType::isPointer(property.type()))
                add(property.type());
            else if (Transform::MetaType::isPointer(itemOf(property)))
                add(itemOf(property));
        }
    }
    return found;
}

// What a read puts into a list of pointers of an object held by value
// cannot be reached in place once the object is copied into its owner
// (XMLhandler::AnswerDeleter walks only what is held in place): every such
// class frees those objects itself, once, when its last copy goes, as the
// reader copies it into its place and frees the object it filled.
TEST(ReadObjectsModel, ObjectsHeldByValueFreeWhatTheirListsHoldByPointer) {
    int lists = 0;
    for (const Transform::MetaClass* entry : classesOutOfPlace()) {
        for (const Transform::MetaProperty& property : entry->properties()) {
            const Transform::MetaCollection* list =
                property.isCollection() ? model().metaCollection(property.type()) : nullptr;
            if (!list || !Transform::MetaType::isPointer(list->itemDescriptor()))
                continue;
            SCOPED_TRACE(std::string(entry->typeName()) + "::" + property.name());
            ++lists;
            const Transform::MetaClass* itemEntry = model().metaClass(list->itemDescriptor());
            ASSERT_NE(itemEntry, nullptr);
            QObject* filled = entry->create();
            QObject* item = itemEntry->create();
            const QPointer<QObject> itemAlive(item);
            QVariant view = property.read(filled);
            static_cast<Transform::Collection*>(view.data())
                ->insert(QVariant(0), itemEntry->toVariant(item));
            QVariant placed = entry->toVariant(filled);
            entry->destroy(filled);
            EXPECT_FALSE(itemAlive.isNull()) << "freed while a copy holds it";
            placed = QVariant();
            EXPECT_TRUE(itemAlive.isNull()) << "left when the last copy went";
            delete itemAlive.data();
        }
    }
    // The exercises' zones and limits, the sport results', the activity
    // days', the cardio programs' and the exercise feedback's at least.
    EXPECT_GE(lists, 9);
}

} // namespace ReadObjectsTests
