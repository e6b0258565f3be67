// The texts of the date-times and dates of the reply last read, per thread.
#include "corvid/web/objects/replytexts.h"

#include "otransform/valueconverter.h"

#include <QHash>
#include <QPair>

namespace Corvid {
namespace ReplyTexts {

namespace {

// A date-time by its instant and spec, so that a clock time and an instant
// of the same moment keep texts of their own; a date by its day, under a
// spec no date-time has.
using Key = QPair<qint64, int>;
constexpr int dateSpec = -1;

// Sync runs read and handle their replies in threads of their own: each
// thread keeps its own reply's texts, and no lock is needed.
struct Texts {
    int readings = 0;
    QHash<Key, QString> sent;
};

thread_local Texts threadTexts;

void keepText(const Key& key, const QString& text) {
    Texts& texts = threadTexts;
    if (texts.readings > 0)
        texts.sent.insert(key, Transform::collapsedText(text).toString());
}

QString sentText(const Key& key) {
    return threadTexts.sent.value(key);
}

} // namespace

Reading::Reading() {
    Texts& texts = threadTexts;
    if (texts.readings++ == 0)
        texts.sent.clear();
}

Reading::~Reading() {
    --threadTexts.readings;
}

void forget() {
    // Frees what the table held, not only its entries.
    QHash<Key, QString>().swap(threadTexts.sent);
}

void keep(const QDateTime& value, const QString& text) {
    if (value.isValid())
        keepText(Key(value.toMSecsSinceEpoch(), int(value.timeSpec())), text);
}

void keep(const QDate& value, const QString& text) {
    if (value.isValid())
        keepText(Key(value.toJulianDay(), dateSpec), text);
}

QString sent(const QDateTime& value) {
    return value.isValid() ? sentText(Key(value.toMSecsSinceEpoch(), int(value.timeSpec())))
                           : QString();
}

QString sent(const QDate& value) {
    return value.isValid() ? sentText(Key(value.toJulianDay(), dateSpec)) : QString();
}

} // namespace ReplyTexts
} // namespace Corvid
