// DisplayModel: the training views of every bike of the unit, read with
// the types each position may show (on the Finch, without those of the
// sensors the bike lacks), edited one bike at a time and written back for
// all bikes at once.
#pragma once

#include "corvid/settings/display/displaydata.h"
#include "corvid/settings/framework/model.h"

class DisplayModel : public PageModel<DisplayData> {
    Q_OBJECT
public:
    explicit DisplayModel(QObject* parent = nullptr);

    // The translated name of an element type; empty for 0 and unknown types.
    static QString elementName(int type);
    // Repairs indexes outside their lists and hides the other positions of
    // a view whose first position fills the view; changes `data` in place.
    static void normalize(DisplayData& data);

    void setData(const Data* data) override;

public slots:
    virtual void retranslate(DisplayData* data);
    virtual void retranslate();
    void setCurrentIndex(int index);
    void addView();
    void removeView(int position);

protected:
    void readDevice(Orvo::Monitor::Abstract& monitor, DisplayData& data) override;
    void writeDevice(Orvo::Monitor::Abstract& monitor, const DisplayData& working,
                     const DisplayData& device) override;
    void fillTexts(DisplayData& data) override { retranslate(&data); }
};
