/*
 * Copies and compares sport lists by their profiles and two counts.
 */
#include "corvid/settings/sport/sportlistdata.h"

SportListData::SportListData(const SportListData& other)
    : Data(other), profiles(other.profiles), presetCount(other.presetCount), maxCount(other.maxCount) {}

SportListData& SportListData::operator=(const SportListData& other) {
    profiles = other.profiles;
    presetCount = other.presetCount;
    maxCount = other.maxCount;
    return *this;
}

bool SportListData::operator!=(const SportListData& o) const {
    if (profiles.size() != o.profiles.size() || presetCount != o.presetCount || maxCount != o.maxCount)
        return true;
    // The size check above keeps o.profiles.at(i) in range. Order matters: the same two profiles
    // in swapped places count as different.
    for (int i = 0; i < profiles.size(); ++i)
        if (profiles.at(i) != o.profiles.at(i))
            return true;
    return false;
}
