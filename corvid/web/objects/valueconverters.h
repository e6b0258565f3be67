// Value converters of the web values that the mapping library cannot write
// by itself: durations, sample lists, sleep markers, images, GPS routes and
// the enumerations inside nullable values; and the date-times and dates of
// replies, whose texts are kept for the notes. The texts are the web
// service's wire format.
#pragma once

#include "corvid/web/objects/sleepindex.h"

#include "otransform/valueconverter.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QVariant>

struct QMetaObject;

// Sample lists travel as pointers to heap lists owned by the object that
// holds them; each name is registered as a type of its own.
typedef QList<quint8>* HeartRateSamples;
typedef QList<quint8>* CadenceSamples;
typedef QList<quint16>* PowerSamples;
typedef QList<int>* RunCadenceSamples;
typedef QList<double>* SpeedSamples;
typedef QList<double>* DistanceSamples;
typedef QList<double>* AltitudeSamples;
typedef QList<double>* TemperatureSamples;
typedef QList<double>* AirPressureSamples;
typedef QList<double>* MetSamples;

// One point of a GPS route. On the wire it takes 21 bytes, every field
// big-endian: latitude, longitude, time offset, then the fix value in bits 6
// and 7 and the satellite count in bits 0 to 5.
struct RoutePoint {
    double latitude = 0;
    double longitude = 0;
    qint32 timeOffset = 0; // milliseconds since the route's first point
    quint8 fixAndSatellites = 0;
};

typedef QList<RoutePoint> Location;

namespace Corvid {
namespace Converters {
namespace ValueConverters {

// Holds the Qt type id it converts.
class TypedConverter : public Transform::ValueConverter {
public:
    explicit TypedConverter(int type) : m_type(type) {}
    int type() const override { return m_type; }

protected:
    // The held value, or null when the variant holds another type.
    template <typename V>
    const V* valueOf(const QVariant& value) const {
        if (!value.isValid() || value.userType() != m_type)
            return nullptr;
        return static_cast<const V*>(value.constData());
    }

private:
    int m_type;
};

// A quantity of the web (a weight, a height, a distance, a wheel's size):
// xsd:double with white space around it collapsed, and finite. The
// infinities, not-a-number and a number beyond the double's range are no
// quantity any field can mean: false, as for a text of no lawful form.
bool quantityFromText(const QString& text, double& value);

// The web's plain doubles, all of them quantities: written as the mapping
// library writes doubles, read by quantityFromText (an unlawful text reads
// as 0).
class QuantityConverter : public Transform::QVariantConverter<double, QMetaType::Double> {
public:
    QVariant read(const QString& text, bool* lawful) const override;
};

// The library's date-times and dates, which also keep the text each value
// of a reply was read from (ReplyTexts), for the notes that quote it.
class ReplyDateTimeConverter
    : public Transform::QVariantConverter<QDateTime, QMetaType::QDateTime> {
public:
    QVariant read(const QString& text, bool* lawful) const override;
};

class ReplyDateConverter : public Transform::QVariantConverter<QDate, QMetaType::QDate> {
public:
    QVariant read(const QString& text, bool* lawful) const override;
};

// xsd:durations (ISO 8601), white space around them collapsed; the empty
// text and one of no lawful form read as PT0S. No span of the service
// (a target's, a phase's, a time in a zone) can be negative: a negative
// duration reads as PT0S too, lawfully, never as its magnitude.
class DurationConverter : public TypedConverter {
public:
    using TypedConverter::TypedConverter;
    QString toString(const QVariant& value) const override;
    QVariant fromString(const QString& text) const override;
    QVariant read(const QString& text, bool* lawful) const override;
};

// The text form of one sample of each kind, appended to `text` (ASCII).
namespace Samples {
void append(QByteArray& text, quint8 sample);
void append(QByteArray& text, quint16 sample);
void append(QByteArray& text, int sample);
void append(QByteArray& text, double sample);
void parse(const QString& piece, quint8& sample);
void parse(const QString& piece, quint16& sample);
void parse(const QString& piece, int& sample);
void parse(const QString& piece, double& sample);
} // namespace Samples

// Samples joined by ","; reading splits at every "," keeping empty pieces,
// and a piece that is no number is a 0 sample. Reading hands a new list to
// the caller.
template <typename Sample>
class SamplesConverter : public TypedConverter {
public:
    using TypedConverter::TypedConverter;
    QString toString(const QVariant& value) const override {
        const QList<Sample>* const* list = valueOf<QList<Sample>*>(value);
        return list && *list ? join(**list) : QString();
    }
    QVariant fromString(const QString& text) const override {
        QList<Sample>* list = split(text);
        return QVariant(type(), &list);
    }

    // The text of a list; no sample is the null text, as before. Gathered
    // as bytes and made a text once.
    static QString join(const QList<Sample>& samples) {
        if (samples.isEmpty())
            return QString();
        QByteArray text;
        text.reserve(samples.size() * 8);
        for (int i = 0; i < samples.size(); ++i) {
            if (i)
                text += ',';
            Samples::append(text, samples.at(i));
        }
        return QString::fromLatin1(text);
    }
    // A new list, owned by the caller.
    static QList<Sample>* split(const QString& text) {
        auto* list = new QList<Sample>();
        for (const QString& piece : text.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
            Sample sample{};
            Samples::parse(piece, sample);
            list->append(sample);
        }
        return list;
    }
};

typedef SamplesConverter<quint8> HeartRateSamplesConverter;
typedef SamplesConverter<quint8> CadenceSamplesConverter;
typedef SamplesConverter<quint16> PowerSamplesConverter;
typedef SamplesConverter<int> RunCadenceSamplesConverter;
typedef SamplesConverter<double> SpeedSamplesConverter;
typedef SamplesConverter<double> DistanceSamplesConverter;
typedef SamplesConverter<double> AltitudeSamplesConverter;
typedef SamplesConverter<double> TemperatureSamplesConverter;
typedef SamplesConverter<double> AirPressureSamplesConverter;
typedef SamplesConverter<double> MetSamplesConverter;

// Sleep periods as "begin:end" joined by ","; an empty list is no value.
class SleepIndexesConverter : public TypedConverter {
public:
    using TypedConverter::TypedConverter;
    QString toString(const QVariant& value) const override;
    QVariant fromString(const QString& text) const override;
};

// Images as Base64 of their PNG form. Only PNG is read, and only up to
// maxImageSide pixels each way (the service's sport icons and logos are
// far smaller): the declared size is checked before anything is decoded, so
// a small text cannot ask for a huge picture. Anything else reads as a null
// image.
class PixmapConverter : public TypedConverter {
public:
    static constexpr int maxImageSide = 1024;

    using TypedConverter::TypedConverter;
    QString toString(const QVariant& value) const override;
    QVariant fromString(const QString& text) const override;

private:
    // A sport's icon goes out with every exercise of that sport, each time
    // made anew from the unit's profile: the texts of the last few images
    // written are kept beside the images, and an image with the same
    // content as one of them gets its text without being encoded again.
    static constexpr int keptImages = 8;
    mutable QMutex m_keptLock;
    mutable QList<QPair<QImage, QString>> m_kept;
};

// Routes as Base64 of their 21-byte points.
class RouteLocationConverter : public TypedConverter {
public:
    using TypedConverter::TypedConverter;
    // An empty route is the empty text.
    QString toString(const QVariant& value) const override;
    QVariant fromString(const QString& text) const override;
    // As toString, but an empty route is no value.
    static QString listToString(const Location& route);
    // Trailing bytes that do not fill a point are ignored.
    static Location stringToList(const QString& text);
};

// An enumeration of a class's meta-object, as its key names, read by the
// rule of every enumeration (Transform::enumValueFromText).
class CustomEnumConverter : public TypedConverter {
public:
    // Throws Transform::ConfigurationException when the class declares no
    // such enumeration.
    CustomEnumConverter(const QMetaObject* meta, const char* enumName, int type);
    // The key of the variant's integer; no key gives the null text.
    QString toString(const QVariant& value) const override;
    // The value of the key; -1 (no key) for the blank text and, unlawful,
    // for a text that names no key.
    QVariant fromString(const QString& text) const override;
    QVariant read(const QString& text, bool* lawful) const override;

private:
    const QMetaObject* m_meta;
    int m_index;
};

} // namespace ValueConverters
} // namespace Converters

using Converters::ValueConverters::CustomEnumConverter;

} // namespace Corvid
