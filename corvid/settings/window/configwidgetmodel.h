// The settings window's own model: the identity of the bound training
// computer (model name, unit name, release and the identifier the host
// frame gave) and the data transfer units now connected. It reads the
// device but never writes it.
#pragma once

#include "corvid/ground/corvidglobals.h"
#include "corvid/settings/framework/model.h"
#include "corvid/settings/window/configwidgetdata.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <memory>

class ConfigWidgetModel : public Model {
    Q_OBJECT
public:
    explicit ConfigWidgetModel(QObject* parent = nullptr);
    ~ConfigWidgetModel() override;

    int load() override;
    int save() override;
    int revert() override;
    void setData(const Data*) override {}
    const Data* data() const override { return m_data.get(); }
    void reset() override;
    void setMonitor(Orvo::Monitor::Abstract* monitor) override;

    // Copied into the Data by each load.
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    const QString& identifier() const { return m_identifier; }

    // The training computer the window is bound to (apart from the one
    // this model loads from, which the loader failure clears).
    Orvo::Monitor::Abstract* monitor() const { return m_boundMonitor; }
    void setBoundMonitor(Orvo::Monitor::Abstract* monitor) { m_boundMonitor = monitor; }
    CorvidGlobals::LinkType::Type linkType() const { return m_linkType; }
    void setLinkType(CorvidGlobals::LinkType::Type type) { m_linkType = type; }

    const QList<CorvidGlobals::LinkType::Type>& channels() const { return m_channels; }
    void addChannel(CorvidGlobals::LinkType::Type type);
    void removeChannel(CorvidGlobals::LinkType::Type type);

private:
    void clearIdentity();

    std::unique_ptr<ConfigWidgetData> m_data;
    QString m_identifier;
    QList<CorvidGlobals::LinkType::Type> m_channels;
    Orvo::Monitor::Abstract* m_boundMonitor = nullptr;
    CorvidGlobals::LinkType::Type m_linkType = CorvidGlobals::LinkType::Undefined;
    // Serialises a load with the rebinding of the monitor it reads.
    QMutex m_loadMutex;
    Orvo::Monitor::Abstract* m_loadMonitor = nullptr;
};
