// The object reader: what a walk of an object tree reports, in which order,
// and what it leaves out.
#include "otransform/objectreader.h"
#include "otransform/tests/fixture.h"
#include "otransform/tests/recorder.h"

#include <gtest/gtest.h>

namespace {

// Keeps the opening and closing calls and drops the property lines, so that nesting can be
// compared without listing every value.
QStringList structure(const QStringList& calls) {
    QStringList result;
    for (const QString& call : calls) {
        if (!call.startsWith("property "))
            result << call;
    }
    return result;
}

// The message holds a lap, a null and a derived lap, in that order, which gives keys 0, 1 and 2.
// The recorder gathers calls across reads, so each test calls read() once.
class ObjectReaderTest : public ::testing::Test {
protected:
    ObjectReaderTest() : recorder(Fixture::types()) {
        auto* lap = new Fixture::Lap();
        lap->setNumber(1);
        auto* autoLap = new Fixture::AutoLap();
        autoLap->setNumber(2);
        autoLap->setReason("distance");
        message.lapList << lap << nullptr << autoLap;
    }
    void read() {
        Transform::ObjectReader reader(Fixture::types(), recorder);
        reader.read("message", &message);
    }
    Fixture::Message message;
    Support::Recorder recorder;
};

TEST_F(ObjectReaderTest, NullObjectOnlyNamesTheSource) {
    Transform::ObjectReader reader(Fixture::types(), recorder);
    // The source is still announced for a null object, but nothing is opened, so there is nothing
    // to close.
    reader.read("message", nullptr);
    EXPECT_EQ(recorder.sources, 1);
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(ObjectReaderTest, WalksTheTreeInModelOrder) {
    read();
    EXPECT_EQ(recorder.sources, 1);
    // The two spaces in "beginItem  0" surround an empty item name. The null lap is still opened
    // and closed under its declared pointer type, so later items keep their keys, while the last
    // lap is reported with its run-time class.
    EXPECT_EQ(
        structure(recorder.calls),
        QStringList({"begin message Fixture::Message", "beginChild version Fixture::Version",
                     "endChild version", "beginCollection samples", "endCollection samples",
                     "beginCollection laps", "beginItem  0 Fixture::Lap", "endItem  0",
                     "beginItem  1 Fixture::Lap*", "endItem  1", "beginItem  2 Fixture::AutoLap",
                     "endItem  2", "endCollection laps", "end message"}));
    // Call 0 is the opening, and the next 14 are the message's own values. The first section()
    // cuts off "property", the second the value after "=".
    QStringList names;
    for (const QString& call : recorder.calls.mid(1, 14))
        names << call.section(' ', 1).section('=', 0, 0);
    EXPECT_EQ(names,
              QStringList({"name", "kind", "options", "count", "flag", "letter", "unsignedValue",
                           "big", "huge", "ratio", "day", "at", "when", "tags"}));
}

TEST_F(ObjectReaderTest, NullPointerPropertyMakesNoCall) {
    read();
    for (const QString& call : recorder.calls)
        EXPECT_FALSE(call.contains("params")) << call.toStdString();
}

// Inherited properties come before the class's own. Taking four calls, with endItem as the last,
// shows that nothing follows the reason.
TEST_F(ObjectReaderTest, ItemsOfDerivedClassesReportTheirOwnProperties) {
    read();
    const int begin = recorder.calls.indexOf("beginItem  2 Fixture::AutoLap");
    // indexOf() gives -1 for a missing call, and the slice below would then start at the wrong
    // place.
    ASSERT_GE(begin, 0);
    EXPECT_EQ(recorder.calls.mid(begin + 1, 4),
              QStringList({"property number=2", "property distance=0", "property reason=distance",
                           "endItem  2"}));
}

TEST_F(ObjectReaderTest, ValueChildrenAndValueItemsAreVisited) {
    Fixture::Sample sample;
    sample.setOffset(5);
    message.sampleList << sample;
    Fixture::Version version;
    version.setBuild(9);
    message.setVersion(version);
    read();
    const int child = recorder.calls.indexOf("beginChild version Fixture::Version");
    // Major, minor and build are plain numbers and report 0 when unset, while the nullable release
    // reports an empty text.
    EXPECT_EQ(recorder.calls.mid(child + 1, 5),
              QStringList({"property major=0", "property minor=0",
                           "property release=", "property build=9", "endChild version"}));
    const int item = recorder.calls.indexOf("beginItem sample 0 Fixture::Sample");
    ASSERT_GE(item, 0);
    EXPECT_EQ(recorder.calls.at(item + 1), "property offset=5");
}

TEST_F(ObjectReaderTest, RefusedOpeningsSkipContentAndClosing) {
    // The recorder notes an opening call before refusing it, so the refused names still show up
    // once. Their siblings are visited as usual.
    recorder.refuse << "version"
                    << "laps";
    read();
    EXPECT_EQ(structure(recorder.calls),
              QStringList({"begin message Fixture::Message", "beginChild version Fixture::Version",
                           "beginCollection samples", "endCollection samples",
                           "beginCollection laps", "end message"}));
    EXPECT_FALSE(recorder.calls.contains("property build=0"));

    // Refusing the root ends the whole walk after a single call.
    Support::Recorder refusing(Fixture::types());
    refusing.refuse << "message";
    Transform::ObjectReader reader(Fixture::types(), refusing);
    reader.read("message", &message);
    EXPECT_EQ(refusing.calls, QStringList({"begin message Fixture::Message"}));
}

// Notes which object the reader holds as current at every property.
class CurrentRecorder : public Support::Recorder {
public:
    using Recorder::Recorder;
    // The reader needs its writer at construction, so this pointer can be set only afterwards. It
    // must be set before read(), because property() uses it unchecked.
    const Transform::ObjectReader* reader = nullptr;
    QList<QPair<QString, const QObject*>> seen;
    void property(const QString& name, const QVariant& value, Transform::Descriptor t) override {
        seen << qMakePair(name, reader->current());
        Recorder::property(name, value, t);
    }
};

TEST_F(ObjectReaderTest, CurrentIsTheChildButNotTheItem) {
    auto* params = new Fixture::Params();
    params->setAuthentication(new Fixture::Authentication());
    message.setParams(params);
    CurrentRecorder current(Fixture::types());
    Transform::ObjectReader reader(Fixture::types(), current);
    current.reader = &reader;
    reader.read("message", &message);
    // The reader holds no current object once the walk is over.
    EXPECT_EQ(reader.current(), nullptr);
    QHash<QString, const QObject*> at;
    // Inserting a name again replaces the earlier entry, so a name met on several objects keeps
    // the last one. The names looked up below each belong to one object of this tree.
    for (const auto& s : current.seen)
        at.insert(s.first, s.second);
    EXPECT_EQ(at.value("name"), &message);
    EXPECT_EQ(at.value("wristUnitName"), params);
    EXPECT_EQ(at.value("email"), params->authentication());
    EXPECT_EQ(at.value("reason"), &message) << "items are not pushed";
}

} // namespace
