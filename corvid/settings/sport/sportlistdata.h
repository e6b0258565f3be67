// SportListData: every sport profile of the training computer in the unit's
// order, how many of the leading ones are the unit's presets, and how many
// the unit can hold.
#pragma once

#include "corvid/settings/framework/data.h"
#include "corvid/settings/sport/sportdata.h"

#include <QList>

class SportListData : public Data {
    Q_OBJECT
public:
    SportListData() = default;
    SportListData(const SportListData& other);
    SportListData& operator=(const SportListData& other);

    bool operator!=(const SportListData& o) const;
    bool operator==(const SportListData& o) const { return !(*this != o); }

    // Entry i is the profile at position i of the unit; the list detaches
    // on change, so a copy shares nothing a change could reach.
    QList<SportData> profiles;
    int presetCount = 0;
    int maxCount = 0;
};
