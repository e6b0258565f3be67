// List models of what the device listener reports, kept in the GUI thread:
// the units in range, the mounted units and the plugged transfer units.
// Descriptions and channels belong to the listener and the library; a row
// of a mounted unit holds a share of its handle.
#pragma once

#include "corvid/ground/corvidglobals.h"

#include "liborvo/monitor/description.h"

#include <QAbstractListModel>
#include <QList>
#include <QSharedPointer>
#include <QStringList>

class HRMLocal;

class DescriptionModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    Orvo::Monitor::Description descriptionAt(const QModelIndex& index) const;
    // The last listed one with the address text (the latest to appear).
    Orvo::Monitor::Description descriptionByAddress(const QString& address) const;
    // The row that lists the unit of the address text and identifier now
    // (the latest listed, as above), -1 when none does. A unit chosen from
    // the list is held by these two, not by its row: the rows move when
    // units above it come or go.
    int rowOfUnit(const QString& address, const QString& identifier) const;
    // The row's action cells.
    QList<int> actionColumns() const;

public slots:
    // Rows stand in the order of the units' identifiers (those the user
    // reads in the list), a later one of the same identifier after the
    // earlier: the library tells the appearances of different units on
    // threads of their own, in any order, so the order they reach this
    // model in would change from run to run.
    void SLOT_appeared(const Orvo::Monitor::Description* description);
    // Removes the row of the description's first description.
    void SLOT_disappeared(const Orvo::Monitor::Description* description);

private:
    QList<const Orvo::Monitor::Description*> _descriptions;
    // Per row, when it was listed: "last listed" means the latest.
    QList<quint64> _listed;
    quint64 _listings = 0;
};

class ConnectionModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Each cell reserves the handle for its read and releases it again.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    HRMLocal* getLastHRMLocal() const;
    // The last listed handle with the address text.
    HRMLocal* findByAddress(const QString& address) const;
    // The first listed handle of the link type.
    HRMLocal* findByLinkType(CorvidGlobals::LinkType::Type linkType) const;

public slots:
    // Takes a share of the handle (one made by HRMLocal::create; a handle
    // not under shared ownership, or null, is not listed).
    void SLOT_connected(HRMLocal* local);
    void SLOT_disconnected(HRMLocal* local);

private:
    QList<QSharedPointer<HRMLocal>> _devices;
};

class ChannelModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    bool hasLinkType(int linkType) const;
    // "Ferrule", "Grommet", "Tethra" in this order: those listed, but not
    // the given channel's own.
    QStringList otherLinkNames(const Orvo::Monitor::Channel* channel) const;

public slots:
    void SLOT_available(const Orvo::Monitor::Channel* channel);
    void SLOT_unavailable(const Orvo::Monitor::Channel* channel);

private:
    QList<const Orvo::Monitor::Channel*> _channels;
};
