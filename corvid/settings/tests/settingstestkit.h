// What several settings page tests share: a wait on the GUI thread's
// events, a log of what a controller told the settings window, an answerer
// of the window's messages, and a Heron or an Egret of the simulator mounted
// as the pages see it.
#pragma once

// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/sync/tests/synckit.h"
#include "tools/orvod-sim/egret.h"
#include "tools/orvod-sim/heron.h"

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class HRMLocal;

namespace SettingsTestKit {

// Runs the GUI thread's events until `done` holds; false once the deadline
// (generous: queued ends of worker threads come through it) has passed.
bool settle(const std::function<bool()>& done, int deadlineMs = 30000);

// What the controller told the settings window, in order.
struct WindowLog {
    explicit WindowLog(Controller* controller);
    QStringList messages;
    QList<double> values;
    int lastEnabled = -1;
};

// Answers every message of the settings window with `answer` and keeps what
// it said, for as long as it lives.
class Answers {
public:
    explicit Answers(int answer = 1);
    ~Answers();
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;

    QStringList titles;
    QStringList texts;
    // The buttons of the last message.
    int buttonCount = 0;
};

// Mounts the Heron (release 5.4.3.2, monitor type 7) on the service, with
// as many exercises listed as it has files now; null when the service
// refused it.
HRMLocal* mountHeron(SyncKit::Service& service,
                     const std::shared_ptr<orvodsim::HeronDevice>& heron);

// Mounts the Egret (release 4.18.7.0, monitor type 9) on the service; null
// when the service refused it.
HRMLocal* mountEgret(SyncKit::Service& service,
                     const std::shared_ptr<orvodsim::EgretDevice>& egret);

// How many pixels of a sport icon as the pages show it (61 x 43, one bit)
// differ from the icon chooser's picture `resource` centred as the unit
// centres it; -1 when the sizes differ.
int iconDifference(const QImage& shown, const QString& resource);

} // namespace SettingsTestKit
