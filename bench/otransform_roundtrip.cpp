// Round trip of a message with 10,000 sample items (object tree -> XML text
// -> object tree) through the mapping library, beside a hand-written
// QXmlStreamWriter/QXmlStreamReader mapping of the same data. The counter
// "x_baseline" is the mapping's time over the hand-written one.
#include "otransform/domreader.h"
#include "otransform/domwriter.h"
#include "otransform/namingpolicy.h"
#include "otransform/objectreader.h"
#include "otransform/objectwriter.h"
#include "otransform/tests/support.h"
#include "otransform/xmlbytewriter.h"
#include "timing.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace Bench {

using Support::List;

// Times an exercise of 10,000 samples going from objects to XML text and back, through the mapping
// library and through hand-written Qt stream code. The mapping walks the objects by the schema
// held in model(), building a DOM document that becomes text, and reads back along the reverse
// path. Both sides work on the one filled exercise from source(). Before any timing, main runs
// differentWork(), which compares the results of the two sides and also builds the shared model
// and exercise, so that no timed run pays for them. The model has to exist before an Exercise is
// constructed.
class Sample : public QObject {
    Q_OBJECT
    Q_PROPERTY(int offset READ offset WRITE setOffset)
    Q_PROPERTY(int heartRate READ heartRate WRITE setHeartRate)
    Q_PROPERTY(double speed READ speed WRITE setSpeed)
    Q_PROPERTY(double altitude READ altitude WRITE setAltitude)
    Q_PROPERTY(double distance READ distance WRITE setDistance)
public:
    Sample() = default;
    // QObject cannot be copied, so the base starts fresh and only the five values are taken over;
    // parent, object name and connections are left behind. QList needs this copy to hold samples
    // by value.
    Sample(const Sample& o) : QObject() { *this = o; }
    // A new property has to be copied here too, or it is lost when fill() appends its sample to
    // the list.
    Sample& operator=(const Sample& o) {
        m_offset = o.m_offset;
        m_heartRate = o.m_heartRate;
        m_speed = o.m_speed;
        m_altitude = o.m_altitude;
        m_distance = o.m_distance;
        return *this;
    }
    int offset() const { return m_offset; }
    void setOffset(int v) { m_offset = v; }
    int heartRate() const { return m_heartRate; }
    void setHeartRate(int v) { m_heartRate = v; }
    double speed() const { return m_speed; }
    void setSpeed(double v) { m_speed = v; }
    double altitude() const { return m_altitude; }
    void setAltitude(double v) { m_altitude = v; }
    double distance() const { return m_distance; }
    void setDistance(double v) { m_distance = v; }

private:
    int m_offset = 0;
    int m_heartRate = 0;
    double m_speed = 0;
    double m_altitude = 0;
    double m_distance = 0;
};

// The samples are reached in two ways: the mapping goes through the property, while fill() and the
// hand-written code use sampleList directly.
class Exercise : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QDateTime start READ start WRITE setStart)
    Q_PROPERTY(List<Bench::Sample> samples READ samples)
public:
    Exercise() : m_samples("Bench::Sample", &sampleList, "sample") {}
    // The copy builds m_samples over its own sampleList; a copied member could still refer to the
    // list of the other exercise.
    Exercise(const Exercise& o)
        : QObject(), sampleList(o.sampleList), m_name(o.m_name), m_start(o.m_start),
          m_samples("Bench::Sample", &sampleList, "sample") {}
    QString name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    QDateTime start() const { return m_start; }
    void setStart(const QDateTime& v) { m_start = v; }
    // The property has no WRITE: the mapping adds items through the List, and they end up in
    // sampleList, whose size differentWork() checks.
    List<Sample> samples() const { return m_samples; }

    QList<Sample> sampleList;

private:
    QString m_name;
    QDateTime m_start;
    // Stays declared after sampleList: members are initialised in declaration order, so the list
    // exists when its address is passed on.
    List<Sample> m_samples;
};

const int kSamples = 10000;

struct Model {
    Model() {
        schema.addClass<Sample>("Bench::Sample");
        // The list is registered under the spelling in Q_PROPERTY, List<Bench::Sample>, which is
        // the type name the meta-object reports, and not as the getter writes it.
        schema.addList<Sample>("List<Bench::Sample>", "Bench::Sample");
        schema.addClass<Exercise>("Bench::Exercise");
        schema.build();
        // Looked up only after build(); fromDocument() uses it as the type of the root element.
        descriptor = schema.types->descriptor("Bench::Exercise");
    }
    Support::Schema schema;
    Transform::Descriptor descriptor = 0;
};

const Model& model() {
    static const Model m;
    return m;
}

void fill(Exercise& e) {
    e.setName("Morning run");
    // A clock time, as the program holds its exercises' times (the UTC
    // spec), which the mapping writes in the program's Z form.
    e.setStart(QDateTime(QDate(2024, 5, 1), QTime(7, 30, 0, 125), Qt::UTC));
    e.sampleList.reserve(kSamples);
    // The values depend on i alone, so each run has the same data. Sample 1 gets heart rate 61,
    // speed 10.142857..., altitude 120.75 and distance 2.8. Heart rates stay within 60 to 179 and
    // altitudes within 120.25 to 269.75. Most speeds are sevenths with no finite decimal form, so
    // writing them involves rounding.
    for (int i = 0; i < kSamples; ++i) {
        Sample s;
        s.setOffset(i);
        s.setHeartRate(60 + i % 120);
        s.setSpeed(10.0 + (i % 50) / 7.0);
        s.setAltitude(120.25 + (i % 300) * 0.5);
        s.setDistance(i * 2.8);
        e.sampleList.append(s);
    }
}

// The mapping library, as the program renders and parses its messages.
QDomDocument* toDocument(const Exercise& e) {
    const Transform::CaseDashNamingPolicy policy;
    // Keep these options equal to those in toBytes(), as differentWork() compares the output of
    // the two byte for byte.
    Transform::DomWriter writer(*model().schema.types, policy,
                                Transform::DomWriter::Options(QFlag(0x212)));
    Transform::ObjectReader reader(*model().schema.types, writer);
    reader.read("exercise", &e);
    // The caller owns the detached document; the callers here put it in a unique_ptr.
    return writer.detach();
}

// The request bodies' way: the same document's saved bytes, written
// without the DOM.
QByteArray toBytes(const Exercise& e) {
    const Transform::CaseDashNamingPolicy policy;
    Transform::XmlByteWriter writer(*model().schema.types, policy,
                                    Transform::DomWriter::Options(QFlag(0x212)));
    Transform::ObjectReader reader(*model().schema.types, writer);
    reader.read("exercise", &e);
    return writer.take();
}

void fromDocument(const QDomDocument& document, Exercise& e) {
    const Transform::CaseDashNamingPolicy policy;
    e.setObjectName("exercise");
    // The ObjectWriter sets values on e, and the DomReader drives it while walking the document.
    Transform::ObjectWriter writer(*model().schema.types, &e);
    Transform::DomReader reader(*model().schema.types, policy);
    reader.read(document, model().descriptor, writer);
}

QString mappingWrite(const Exercise& e) {
    std::unique_ptr<QDomDocument> document(toDocument(e));
    // An indent of -1 adds no whitespace at all, not even line breaks, which matches the
    // unformatted output of QXmlStreamWriter in handWrite().
    return document->toString(-1);
}

void mappingRead(const QString& xml, Exercise& e) {
    QDomDocument document;
    document.setContent(xml);
    fromDocument(document, e);
}

// The same document written and read by hand.
QString handWrite(const Exercise& e) {
    QString xml;
    QXmlStreamWriter w(&xml);
    // Element names, their order and the number formats must match the mapping's output exactly,
    // since the two texts are compared whole. A property added to Sample or Exercise needs its
    // element here, in the order of the Q_PROPERTY lines.
    w.writeStartElement("exercise");
    w.writeTextElement("name", e.name());
    // The quoted T and Z are literal text and nothing is converted, so this is right only for a
    // start held in UTC: here 2024-05-01T07:30:00.125Z.
    w.writeTextElement("start", e.start().toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss.zzz'Z'")));
    w.writeStartElement("samples");
    for (int i = 0; i < e.sampleList.size(); ++i) {
        const Sample& s = e.sampleList.at(i);
        w.writeStartElement("sample");
        w.writeAttribute("index", QString::number(i));
        w.writeTextElement("offset", QString::number(s.offset()));
        w.writeTextElement("heart-rate", QString::number(s.heartRate()));
        // Fifteen significant digits survive text to double to text unchanged. Speed
        // 10.142857142857142 is written as 10.1428571428571; the value read back differs slightly
        // but prints the same again.
        w.writeTextElement("speed", QString::number(s.speed(), 'g', 15));
        w.writeTextElement("altitude", QString::number(s.altitude(), 'g', 15));
        w.writeTextElement("distance", QString::number(s.distance(), 'g', 15));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    return xml;
}

void handReadSample(QXmlStreamReader& r, Sample& s) {
    // The loop ends at the sample's end tag, where the caller's loop goes on. Fields may come in
    // any order, an absent one keeps its 0, and an unknown one is consumed and ignored.
    while (r.readNextStartElement()) {
        const QStringRef name = r.name();
        const QString text = r.readElementText();
        if (name == QLatin1String("offset"))
            s.setOffset(text.toInt());
        else if (name == QLatin1String("heart-rate"))
            s.setHeartRate(text.toInt());
        else if (name == QLatin1String("speed"))
            s.setSpeed(text.toDouble());
        else if (name == QLatin1String("altitude"))
            s.setAltitude(text.toDouble());
        else if (name == QLatin1String("distance"))
            s.setDistance(text.toDouble());
    }
}

void handRead(const QString& xml, Exercise& e) {
    QXmlStreamReader r(xml);
    // Moves onto the root element, whose name is not checked; without one, e stays as it was.
    if (!r.readNextStartElement())
        return;
    while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("name")) {
            e.setName(r.readElementText());
        } else if (r.name() == QLatin1String("start")) {
            // The Z form's fields as the clock time they are: Qt's reading
            // of a whole date-time would take them for local time.
            const QString text = r.readElementText();
            // For 2024-05-01T07:30:00.125Z, left(10) is the date and mid(11) is 07:30:00.125Z,
            // which skips the T at position 10.
            e.setStart(QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")),
                                 QTime::fromString(text.mid(11), QStringLiteral("hh:mm:ss.zzz'Z'")),
                                 Qt::UTC));
        } else if (r.name() == QLatin1String("samples")) {
            while (r.readNextStartElement()) {
                // Read before handReadSample() moves the reader past this start tag and its
                // attributes. A missing or non-numeric index counts as 0.
                const int index = r.attributes().value("index").toInt();
                Sample s;
                handReadSample(r, s);
                // With three samples held, index 3 appends, index 1 replaces the second sample,
                // and 5 or -1 is dropped, so the list never has gaps.
                if (index == e.sampleList.size())
                    e.sampleList.append(s);
                else if (index >= 0 && index < e.sampleList.size())
                    e.sampleList[index] = s;
            }
        } else {
            // Passes over the whole unknown subtree, so that the next start element found is a
            // sibling and not one of its children.
            r.skipCurrentElement();
        }
    }
}

const Exercise& source() {
    model(); // lists look their item type up when they are made
    static const Exercise e = [] {
        Exercise x;
        fill(x);
        return x;
    }();
    return e;
}

template <typename F>
void measure(benchmark::State& state, const std::string& name, const std::string& baseline, F f) {
    // The baseline is given by the exact name its own case passes here, such as "write"; an empty
    // string stands for no baseline.
    BenchTiming::measure(state, name, baseline, "x_baseline", f);
    state.counters["items"] = kSamples;
}

void BM_Baseline_Write(benchmark::State& state) {
    measure(state, "write", "", [] { benchmark::DoNotOptimize(handWrite(source())); });
}

void BM_Mapping_Write(benchmark::State& state) {
    measure(state, "mapping write", "write",
            [] { benchmark::DoNotOptimize(mappingWrite(source())); });
}

void BM_Baseline_Read(benchmark::State& state) {
    const QString xml = handWrite(source());
    measure(state, "read", "", [&] {
        // A new exercise for each run: in a filled one, handRead() would replace samples by index
        // instead of appending them.
        Exercise e;
        handRead(xml, e);
        benchmark::DoNotOptimize(e.sampleList.size());
    });
}

void BM_Mapping_Read(benchmark::State& state) {
    const QString xml = mappingWrite(source());
    measure(state, "mapping read", "read", [&] {
        Exercise e;
        mappingRead(xml, e);
        benchmark::DoNotOptimize(e.sampleList.size());
    });
}

void BM_Baseline_RoundTrip(benchmark::State& state) {
    measure(state, "round trip", "", [] {
        // Constructed before source() is called in this lambda, so it relies on differentWork()
        // having built the model already.
        Exercise e;
        handRead(handWrite(source()), e);
        benchmark::DoNotOptimize(e.sampleList.size());
    });
}

void BM_Mapping_RoundTrip(benchmark::State& state) {
    measure(state, "mapping round trip", "round trip", [] {
        Exercise e;
        mappingRead(mappingWrite(source()), e);
        benchmark::DoNotOptimize(e.sampleList.size());
    });
}

// The stages of the mapping, to show where its time goes: the library's
// walks on one side, Qt's DOM (serialising and parsing) on the other; and
// the walk written straight as bytes, as request bodies are.
void BM_Stage_ObjectsToDom(benchmark::State& state) {
    measure(state, "objects to DOM", "", [] {
        std::unique_ptr<QDomDocument> document(toDocument(source()));
        benchmark::DoNotOptimize(document.get());
    });
}

void BM_Stage_DomToText(benchmark::State& state) {
    // Made once outside the timed part, so that only the serialising counts, with the same indent
    // as in mappingWrite().
    std::unique_ptr<QDomDocument> document(toDocument(source()));
    measure(state, "DOM to text", "", [&] { benchmark::DoNotOptimize(document->toString(-1)); });
}

void BM_Stage_ObjectsToBytes(benchmark::State& state) {
    // These bytes have the indented form, as differentWork() checks, so they are not the same text
    // that the DOM to text stage writes.
    measure(state, "objects to bytes", "", [] { benchmark::DoNotOptimize(toBytes(source())); });
}

void BM_Stage_TextToDom(benchmark::State& state) {
    const QString xml = mappingWrite(source());
    measure(state, "text to DOM", "", [&] {
        QDomDocument document;
        benchmark::DoNotOptimize(document.setContent(xml));
    });
}

void BM_Stage_DomToObjects(benchmark::State& state) {
    QDomDocument document;
    document.setContent(mappingWrite(source()));
    measure(state, "DOM to objects", "", [&] {
        Exercise e;
        fromDocument(document, e);
        benchmark::DoNotOptimize(e.sampleList.size());
    });
}

// Both sides must produce the same text and the same tree, or the timings
// compare different work: the first difference is named.
const char* differentWork() {
    const QString mapped = mappingWrite(source());
    if (mapped != handWrite(source()))
        return "the mapping and the hand-written baseline write different texts";
    Exercise byMapping, byHand;
    mappingRead(mapped, byMapping);
    handRead(mapped, byHand);
    // Objects are compared by writing them again, not field by field, because doubles cut to 15
    // digits need not equal the source's.
    if (byMapping.sampleList.size() != kSamples || mappingWrite(byMapping) != mapped)
        return "the mapping does not read back what it wrote";
    if (handWrite(byHand) != mapped)
        return "the hand-written baseline does not read back what the mapping wrote";
    // The start read back by both is the clock time written, held as the
    // program holds one.
    for (const Exercise* read : {&byMapping, &byHand}) {
        // QDateTime equality compares instants, so a local time for the same moment would pass;
        // the time spec is therefore checked as well.
        if (read->start() != source().start() || read->start().timeSpec() != Qt::UTC)
            return "a start time does not read back as the clock time written";
    }
    std::unique_ptr<QDomDocument> document(toDocument(source()));
    // An indent of 1 here, unlike the -1 in mappingWrite(): this is the form that toBytes()
    // produces.
    if (toBytes(source()) != document->toByteArray(1))
        return "the bytes written without the DOM are not the DOM's";
    return nullptr;
}

} // namespace Bench

// Registered in this order so that each mapping case runs after its baseline.
BENCHMARK(Bench::BM_Baseline_RoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(Bench::BM_Mapping_RoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(Bench::BM_Baseline_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(Bench::BM_Mapping_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(Bench::BM_Baseline_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(Bench::BM_Mapping_Read)->Unit(benchmark::kMillisecond);
// The stage cases name no baseline, so their place in the order does not matter.
BENCHMARK(Bench::BM_Stage_ObjectsToDom)->Unit(benchmark::kMillisecond);
BENCHMARK(Bench::BM_Stage_DomToText)->Unit(benchmark::kMillisecond);
BENCHMARK(Bench::BM_Stage_ObjectsToBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(Bench::BM_Stage_TextToDom)->Unit(benchmark::kMillisecond);
BENCHMARK(Bench::BM_Stage_DomToObjects)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const bool checksOnly = BenchChecks::Asked(argc, argv);
    QCoreApplication app(argc, argv);
    // Runs in both modes, so a mismatch ends the program before anything is timed.
    if (const char* difference = Bench::differentWork()) {
        fprintf(stderr, "the mapping and the hand-written baseline disagree: %s\n", difference);
        return BenchChecks::Outcome(false);
    }
    if (checksOnly)
        return BenchChecks::Outcome(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return BenchChecks::Status();
}

#include "otransform_roundtrip.moc"
