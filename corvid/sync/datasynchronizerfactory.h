// The builder of a synchronisation run's parts. So far it makes the web
// side of a run: one web monitor of every kind for the training computer.
#pragma once

#include <QObject>

class HRMLocal;
class HRMWeb;

class DataSynchronizerFactory : public QObject {
    Q_OBJECT
public:
    explicit DataSynchronizerFactory(QObject* parent = nullptr) : QObject(parent) {}

    // The fifteen web monitors of one run, in their fixed order, each given
    // the training computer's identifier and model name and the element
    // names of its operations, in a new HRMWeb that owns them. The owner is
    // not used; the caller owns the result.
    static HRMWeb* createWebMonitors(QObject* owner, HRMLocal* hrmLocal);
};
