// The wizard itself in a stand-in for the program's main window: its pages
// from the welcome to the login, with its own buttons and step list, the
// device list with a training computer picked and with units that came
// while it was shown, the pairing, and the login page empty, rejected and
// with the connection lost.
#include "corvid/presence/devicemodels.h"
#include "corvid/ui/dockframe.h"
#include "corvid/ui/loginframe.h"
#include "corvid/ui/wizard/authorizationpage.h"
#include "corvid/ui/wizard/corvidwizard.h"
#include "corvid/ui/wizard/devicelistpage.h"
#include "corvid/ui/wizard/pairingpage.h"
#include "corvid/ui/wizard/wiziconwidget.h"

#include "liborvo/monitor/description.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>

#include <functional>

namespace {

using FrameScreensSave = std::function<void(QWidget*, const QString&)>;
using Orvo::Monitor::Description;

Description frameScreensDescription(const std::u16string& model, const std::u16string& identifier,
                                    std::vector<unsigned char> address) {
    return Description(Description::Schema{}, model, address, 1, identifier, Orvo::Limit<unsigned int>(0, 8), {},
                       u"", Orvo::Optional<Orvo::DateTime>(Orvo::DateTime(2026, 3, 4, 5, 6, 7)), 0.f);
}

// The main window's look: 600 x 440 with the 50-pixel header over the
// wizard, which fills the rest.
struct FrameScreensWindow {
    // With the two units listed, or with none.
    explicit FrameScreensWindow(int linkType, bool listed = true) {
        window.setObjectName(QStringLiteral("CorvidMain"));
        window.setWindowTitle(QStringLiteral("Orvo Corvid"));
        window.setGeometry(120, 120, 600, 440);
        header = new DockFrame(&window, QStringLiteral("Orvo Corvid"));
        header->setFrameGeometry(1, 1, 598, 50);
        if (listed) {
            available.SLOT_appeared(&first);
            available.SLOT_appeared(&second);
        }
        wizard = new CorvidWizard(&window, 0, nullptr, static_cast<CorvidGlobals::LinkType::Type>(linkType),
                                  QRect(1, 51, 598, 387), &available, &connected);
        QObject::connect(wizard, &CorvidWizard::SIGNAL_setWizardHeader, header, &DockFrame::SLOT_setTitle);
        window.show();
    }

    // Shows the page as a fresh visit, with the step list at rest.
    void show(int pageId, Corvid::CVSelectedAction::Selection action) {
        wizard->setStartId(pageId);
        wizard->restart();
        wizard->SLOT_setSelectedAction(action);
        const QDeadlineTimer slide(5000);
        while (pageId > 0 && !wizard->stepList()->slideDone() && !slide.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    Description first = frameScreensDescription(u"Heron", u"00A1C3", {0, 26, 255, 3});
    Description second = frameScreensDescription(u"Finch", u"00B7D2", {0, 26, 255, 4});
    DescriptionModel available;
    ConnectionModel connected;
    QWidget window;
    DockFrame* header = nullptr;
    CorvidWizard* wizard = nullptr;
};

void frameScreensGrommet(const FrameScreensSave& save) {
    FrameScreensWindow screen(2);
    screen.show(Corvid::PAGE_WELCOME, Corvid::CVSelectedAction::SELECTED_NOTHING);
    save(&screen.window, QStringLiteral("wizard-frame-welcome"));
    screen.show(Corvid::PAGE_DEVICE_LIST, Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    save(&screen.window, QStringLiteral("wizard-device-list"));

    // A pick: the veil and the row's animation while the pairing starts.
    QTableView* list = screen.wizard->deviceListPage()->deviceList();
    list->setCurrentIndex(screen.available.index(0, 1));
    screen.wizard->deviceListPage()->SLOT_nextClicked();
    save(&screen.window, QStringLiteral("wizard-device-list-picked"));

    screen.show(Corvid::PAGE_PAIRING, Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    screen.wizard->setPairingInfo(QStringLiteral("4711"), QStringLiteral("00A1C3"), QStringLiteral("00:1a:ff:03"),
                                  QStringLiteral("Heron"));
    screen.wizard->pairingPage()->initializePage();
    save(&screen.window, QStringLiteral("wizard-pairing"));
}

// The list opened with the Heron alone in range; two Plovers and an Avocet
// come while it is shown, and with the fourth row its scroll bar.
void frameScreensArrivals(const FrameScreensSave& save) {
    FrameScreensWindow screen(2, false);
    const Description heron = frameScreensDescription(u"Heron", u"HERON-0001", {0x0a, 0x1b, 0x61});
    const Description plover = frameScreensDescription(u"Plover", u"PLOVER-0001", {0x0a, 0x1b, 0x6b});
    const Description otherPlover = frameScreensDescription(u"Plover", u"PLOVER-0002", {0x0a, 0x1b, 0x6d});
    const Description avocet = frameScreensDescription(u"Avocet", u"AVOCET-0001", {0x0a, 0x1b, 0x6c});
    screen.available.SLOT_appeared(&heron);
    screen.show(Corvid::PAGE_DEVICE_LIST, Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    for (const Description* arriving : {&plover, &otherPlover, &avocet})
        screen.available.SLOT_appeared(arriving);
    // The scroll bar, the list's width and the page's layout follow on the
    // event loop.
    QTableView* list = screen.wizard->deviceListPage()->deviceList();
    const QDeadlineTimer shown(5000);
    while (!list->verticalScrollBar()->isVisible() && !shown.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    save(&screen.window, QStringLiteral("wizard-device-list-arrivals"));
    screen.available.SLOT_disappeared(&avocet);
    screen.available.SLOT_disappeared(&otherPlover);
    screen.available.SLOT_disappeared(&plover);
    screen.available.SLOT_disappeared(&heron);
}

void frameScreensFerrule(const FrameScreensSave& save) {
    FrameScreensWindow screen(0);
    screen.show(Corvid::PAGE_CONNECT_DTU, Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    save(&screen.window, QStringLiteral("wizard-connect"));

    screen.wizard->SLOT_dtuConnected(CorvidGlobals::LinkType::Ferrule);
    screen.show(Corvid::PAGE_AUTHORIZATION, Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    AuthorizationPage* page = screen.wizard->authorizationPage();
    page->setDevice(QStringLiteral("00A1C3"), QStringLiteral("Heron"), QString());
    page->loginForm()->setTrainingComputerText(QStringLiteral("Heron"), QStringLiteral("00A1C3"));
    save(&screen.window, QStringLiteral("wizard-login"));

    page->setUserName(QStringLiteral("ann@example.com"));
    page->setPassword(QStringLiteral("not-the-password"));
    page->showLoginFailed();
    save(&screen.window, QStringLiteral("wizard-login-failed"));
}

void frameScreensConnectionLost(const FrameScreensSave& save, int linkType, const QString& name) {
    FrameScreensWindow screen(linkType);
    screen.show(Corvid::PAGE_AUTHORIZATION, Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    screen.wizard->authorizationPage()->setDevice(QStringLiteral("00A1C3"), QStringLiteral("Heron"), QString());
    screen.wizard->authorizationPage()->showConnectionLost();
    save(&screen.window, name);
}

} // namespace

void screensWizardFrame(const FrameScreensSave& save) {
    frameScreensGrommet(save);
    frameScreensArrivals(save);
    frameScreensFerrule(save);
    frameScreensConnectionLost(save, 1, QStringLiteral("wizard-connection-lost"));
    frameScreensConnectionLost(save, 2, QStringLiteral("wizard-connection-lost-grommet"));
}
