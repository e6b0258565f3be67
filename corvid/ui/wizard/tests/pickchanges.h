// What a device list meets between a person's pick and the pairing: a unit
// listed above the picked one that comes or goes, or the picked unit that
// goes. The wizard's device list page and the settings frame take the same
// cases.
#pragma once

#include "corvid/presence/devicemodels.h"
#include "liborvo/monitor/description.h"

#include <QList>
#include <QMetaObject>
#include <QString>

#include <string>
#include <vector>

namespace PickChanges {

using Orvo::Monitor::Description;

enum class Change { Appears, Goes };

struct Case {
    const char* what;
    QList<const Description*> listed;
    int pickedRow;
    Change change;
    const Description* changed;
    QString paired; // the identifier of the unit to pair; empty: none
};

// Three Herons listed in the order of their identifiers, and one whose
// identifier sorts above them all; their addresses start with the family
// byte.
class Units {
public:
    explicit Units(unsigned char family)
        : first(make(family, u"00A1", 0x01)), second(make(family, u"00B2", 0x02)),
          third(make(family, u"00C3", 0x03)), earlier(make(family, u"0001", 0x04)) {}

    std::vector<Case> cases() const {
        return {
            {"a unit appears above", {&second, &third}, 1, Change::Appears, &earlier, QStringLiteral("00C3")},
            {"a unit above goes", {&first, &second, &third}, 1, Change::Goes, &first, QStringLiteral("00B2")},
            {"the picked unit goes", {&first, &second}, 1, Change::Goes, &second, QString()},
        };
    }

    // The identifier named in the notice when the picked unit went away.
    static QString goneIdentifier() { return QStringLiteral("00B2"); }

    // Takes every one of the units out of the list again.
    void clear(DescriptionModel& list) const {
        for (const Description* unit : {&first, &second, &third, &earlier})
            list.SLOT_disappeared(unit);
    }

    // Posts the case's change, as the listener reports it after the pick: it
    // reaches the list in the event loop that the pick runs.
    static void post(DescriptionModel& list, const Case& c) {
        QMetaObject::invokeMethod(
            &list,
            [&list, &c] {
                if (c.change == Change::Appears)
                    list.SLOT_appeared(c.changed);
                else
                    list.SLOT_disappeared(c.changed);
            },
            Qt::QueuedConnection);
    }

private:
    static Description make(unsigned char family, const std::u16string& identifier, unsigned char last) {
        return Description(Description::Schema{}, std::u16string(u"Heron"), std::vector<unsigned char>{family, last}, 1,
                           identifier, Orvo::Limit<unsigned int>(0, 8), {}, u"", Orvo::Optional<Orvo::DateTime>(),
                           0.f);
    }

    Description first, second, third, earlier;
};

} // namespace PickChanges
