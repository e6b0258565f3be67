/*
 * Registers the Qt resources of the static library; a function-local static makes the first call
 * do the work and later calls do nothing.
 */
#include "corvid/ui/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE cannot stand inside a namespace.
static void corvidRegisterResourceFiles() {
    Q_INIT_RESOURCE(corvid);
    Q_INIT_RESOURCE(corvid_translations);
    Q_INIT_RESOURCE(sports);
    Q_INIT_RESOURCE(display);
    Q_INIT_RESOURCE(sportzones);
    Q_INIT_RESOURCE(menuicons);
}

void initCorvidResources() {
    static const bool registered = [] {
        corvidRegisterResourceFiles();
        return true;
    }();
    (void)registered;
}
