// One setting offered as a list: the device's values that may be chosen, in
// the order offered, the display text of each (rebuilt by the page's model
// in the current language), the index of the chosen one (-1 none) and
// whether the list can be used at all. The texts never take part in a
// comparison, so a language change alone never marks a page modified.
#pragma once

#include <QList>
#include <QStringList>

struct Choice {
    bool usable = false;
    int index = -1;
    QList<int> values;
    QStringList names;

    bool operator==(const Choice& o) const {
        return usable == o.usable && index == o.index && values == o.values;
    }
    bool operator!=(const Choice& o) const { return !(*this == o); }
    // Whether the index names one of the values.
    bool chosen() const { return index >= 0 && index < values.size(); }
};
