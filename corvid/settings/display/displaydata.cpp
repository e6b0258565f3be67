/*
 * Compares and copies the display data and registers its types with Qt's meta-type system, so that
 * queued signals can carry them.
 */
#include "corvid/settings/display/displaydata.h"

bool DisplayView::operator==(const DisplayView& o) const {
    // The sizes are compared first, so the loop can use one index for both lists.
    if (checkBoxShown != o.checkBoxShown || enabled != o.enabled || elements.size() != o.elements.size())
        return false;
    for (int i = 0; i < elements.size(); ++i) {
        if (elements.at(i).choice != o.elements.at(i).choice)
            return false;
    }
    return true;
}

DisplayData::DisplayData() {
    qRegisterMetaType<DisplayData>("DisplayData");
    qRegisterMetaType<DisplayData*>("DisplayData*");
    qRegisterMetaType<const DisplayData*>("const DisplayData*");
    qRegisterMetaType<DisplayView>("DisplayView");
}

DisplayData::DisplayData(const DisplayData& other)
    : Data(other), currentIndex(other.currentIndex), bikes(other.bikes) {}

// The two fields alone are assigned; the base part keeps its own state.
DisplayData& DisplayData::operator=(const DisplayData& other) {
    currentIndex = other.currentIndex;
    bikes = other.bikes;
    return *this;
}
