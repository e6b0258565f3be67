// The training views of the bikes as the bike display page holds them: per
// bike the fewest and most views the unit keeps and the views themselves,
// each position offering the types the unit allows there.
#pragma once

#include "corvid/settings/framework/choice.h"
#include "corvid/settings/framework/data.h"

#include <QList>
#include <QMetaType>

// One position of a view. `choice.values` are the element types allowed
// here, `choice.names` their texts.
struct DisplayElement {
    // Hidden while the view's first position fills the whole view.
    bool shown = true;
    Choice choice;
};

struct DisplayView {
    // Whether the editor offers a box for the enabled flag.
    bool checkBoxShown = false;
    bool enabled = false;
    QList<DisplayElement> elements;

    // The shown flags and the names take no part.
    bool operator==(const DisplayView& o) const;
    bool operator!=(const DisplayView& o) const { return !(*this == o); }
};

Q_DECLARE_METATYPE(DisplayView)

struct BikeDisplay {
    unsigned int lowerBound = 0;
    unsigned int upperBound = 0;
    QList<DisplayView> views;

    bool operator==(const BikeDisplay& o) const {
        return lowerBound == o.lowerBound && upperBound == o.upperBound && views == o.views;
    }
    bool operator!=(const BikeDisplay& o) const { return !(*this == o); }
};

class DisplayData : public Data {
    Q_OBJECT
public:
    DisplayData();
    DisplayData(const DisplayData& other);
    DisplayData& operator=(const DisplayData& other);

    // The bikes only: the bike shown never makes two copies differ.
    bool operator==(const DisplayData& o) const { return bikes == o.bikes; }
    bool operator!=(const DisplayData& o) const { return !(*this == o); }

    // Whether currentIndex names one of the bikes.
    bool hasCurrent() const { return currentIndex >= 0 && currentIndex < bikes.size(); }

    int currentIndex = -1;
    QList<BikeDisplay> bikes;
};
