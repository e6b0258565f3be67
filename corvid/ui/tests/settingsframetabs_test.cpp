// The application settings dialog's tabs carry the texts the program has
// always shown, mixed capitals included, and the activity service shows
// only the network tab.
#include "corvid/ground/appsettings.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/ui/settingsframe.h"
#include "corvid/ui/tests/printqt.h"

#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

QStringList settingsFrameTabTexts(const SettingsFrame& frame) {
    QStringList texts;
    for (int tab = 0; tab < frame.tabWidget()->count(); ++tab)
        texts << frame.tabWidget()->tabText(tab);
    return texts;
}

} // namespace

TEST(SettingsFrameTabs, TextsPerServiceMode) {
    struct Case {
        int mode;
        QStringList tabs;
    };
    const Case cases[] = {
        {0, {QStringLiteral("General settings"), QStringLiteral("User Settings"), QStringLiteral("Network Settings")}},
        {1, {QStringLiteral("Network Settings")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        AppSettings::setServiceMode(c.mode);
        DescriptionModel descriptions;
        ConnectionModel connections;
        SettingsFrame frame(&descriptions, &connections, 1, nullptr, nullptr);
        EXPECT_EQ(settingsFrameTabTexts(frame), c.tabs);
    }
    AppSettings::setServiceMode(0);
}
