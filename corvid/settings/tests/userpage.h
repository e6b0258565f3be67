// What the user settings page's tests share: the page's three parts bound
// together as the settings window binds them, the settings a fake unit
// holds, and a wait for the end of a commit.
#pragma once

#include "corvid/settings/framework/model.h"
#include "corvid/settings/user/usersettingscontroller.h"
#include "corvid/settings/user/usersettingsdata.h"
#include "corvid/settings/user/usersettingsmodel.h"
#include "corvid/settings/user/usersettingswidget.h"
#include "corvid/settings/window/configwidgetdata.h"
#include "liborvo/user/settings.h"

#include <QList>
#include <QSignalSpy>
#include <QString>

// The settings window's identity model, reduced to publishing a model name.
class UserPageIdentity : public Model {
    Q_OBJECT
public:
    void publish(const QString& model) {
        m_data.model = model;
        setModified(&m_data, false);
    }
    int load() override { return 0; }
    int save() override { return 0; }
    int revert() override { return 0; }
    void setData(const Data*) override {}
    const Data* data() const override { return &m_data; }
    void reset() override {}

private:
    ConfigWidgetData m_data;
};

struct UserPage {
    UserPage();

    const UserSettingsData& working() const {
        return *qobject_cast<const UserSettingsData*>(model.data());
    }
    const UserSettingsData& shown() const { return *widget.shown(); }
    // Saves through the commit thread; the progress values it reported, or
    // an empty list when it did not end in time.
    QList<double> commit();

    UserSettingsModel model;
    UserPageIdentity identity;
    UserSettingsWidget widget;
    UserSettingsController controller{&model, &identity};
    QSignalSpy progress{&controller, &Controller::setupProgressValue};
    QSignalSpy messages{&controller, &Controller::setupProgressMessage};
    // The enabled buttons of each button state the controller sent.
    QList<int> enabled;
};

// A user with every field and a wide range for each: born 1980-05-17,
// female, 70.4 kg, 180 cm (71 in), maximum heart rate 190 in [100, 241),
// sitting 60 in [15, 91), VO2max 45 in [10, 96), activity moderate of all
// four levels, named "ANNA" (capitals and space, 1 to 10 characters).
Orvo::User::Settings userPageSettings();
