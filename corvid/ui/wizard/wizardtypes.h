// What the wizard and its pages tell each other besides plain numbers: the
// action the user picked on the welcome page, the page ids (which are also
// the states of the step list), and the Qt types their queued signals carry.
#pragma once

#include <QMetaType>
#include <QWizard>

namespace Corvid {

namespace CVSelectedAction {
enum Selection { SELECTED_NOTHING = 0, SELECTED_SYNCHRONIZE = 1, SELECTED_TC_SETTINGS = 2 };
} // namespace CVSelectedAction

// 7 is no page: the step list shows it when every step is done.
enum WizardPageIDs : int {
    PAGE_WELCOME = 0,
    PAGE_CONNECT_DTU = 1,
    PAGE_ACTIVATE = 2,
    PAGE_DEVICE_LIST = 3,
    PAGE_PAIRING = 4,
    PAGE_AUTHORIZATION = 5,
    PAGE_TRANSFER = 6,
    PAGE_ALL_DONE = 7
};

} // namespace Corvid

Q_DECLARE_METATYPE(Corvid::CVSelectedAction::Selection)
Q_DECLARE_METATYPE(Corvid::WizardPageIDs)
Q_DECLARE_METATYPE(QWizard::WizardButton)
