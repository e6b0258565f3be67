/*
 * Feeds three tables to Qt views: the descriptions of units, the handles of connected units and
 * the channels. Slots add and remove rows, each change framed by Qt's begin and end calls, while
 * data() and the lookups read the same lists. Descriptions and channels are held as bare pointers
 * that must outlive their rows; connected units are held through shared pointers. Small helpers at
 * the top check indexes, build headers and order identifiers for the models.
 */
#include "corvid/presence/devicemodels.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/uitext.h"

#include "liborvo/monitor/abstract.h"
#include "liborvo/system/exception.h"

#include <QIcon>

namespace {

QString deviceModelText(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// Rows are numbered from 0 as they stand in the list. A horizontal section outside the names still
// gets a text: with six names, section 6 reads "Column 6".
QVariant deviceModelHeader(const QStringList& names, int section, Qt::Orientation orientation,
                           int role) {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QStringLiteral("%1").arg(section);
    if (section >= 0 && section < names.size())
        return names.at(section);
    return QStringLiteral("Column %1").arg(section);
}

// The column has no upper bound here, so each data() has to deal with columns beyond its own.
bool deviceModelRowValid(const QAbstractItemModel* model, const QModelIndex& index, int rows) {
    return index.isValid() && index.model() == model && index.row() >= 0 && index.column() >= 0 &&
           index.row() < rows;
}

// Identifiers as a person sorts them (letter case aside), then exactly,
// so that two different identifiers never tie.
int deviceModelIdentifierOrder(const QString& a, const QString& b) {
    // "finch" and "Finch" are equal in the first comparison; the second puts "Finch" first, as a
    // capital F has the lower character code.
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded : QString::compare(a, b, Qt::CaseSensitive);
}

} // namespace

// DescriptionModel

int DescriptionModel::rowCount(const QModelIndex&) const {
    return _descriptions.size();
}

int DescriptionModel::columnCount(const QModelIndex&) const {
    return 6;
}

QVariant DescriptionModel::data(const QModelIndex& index, int role) const {
    if (!deviceModelRowValid(this, index, _descriptions.size()))
        return QVariant();
    const Orvo::Monitor::Description& description = *_descriptions.at(index.row());
    // The arrow is the whole content of column 5, whose display text below is empty.
    if (role == Qt::DecorationRole)
        return index.column() == 5 ? QVariant(QIcon(QStringLiteral(":/images/arrow_right.png")))
                                   : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case 0:
        return description.model().valid() ? deviceModelText(*description.model())
                                           : QStringLiteral("Model");
    case 1:
        return deviceModelText(description.identifier());
    case 2:
        return Common::addressText(description.address());
    case 3:
        // A unit without a touched time gives an invalid QDateTime, not an invalid QVariant.
        return description.touched().valid() ? Common::toQDateTime(*description.touched())
                                             : QDateTime();
    case 4:
        return uiText(166);
    case 5:
        return QString();
    default:
        return QVariant();
    }
}

QVariant DescriptionModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return deviceModelHeader({uiText(90), uiText(91), QStringLiteral("Address"),
                              QStringLiteral("Last-modified"), QString(), QString()},
                             section, orientation, role);
}

Orvo::Monitor::Description DescriptionModel::descriptionAt(const QModelIndex& index) const {
    // An index of another model, or one whose row lies past the end after removals, yields a
    // default description instead of reading outside the list.
    if (!deviceModelRowValid(this, index, _descriptions.size()))
        return Orvo::Monitor::Description();
    return *_descriptions.at(index.row());
}

Orvo::Monitor::Description DescriptionModel::descriptionByAddress(const QString& address) const {
    // Several rows may carry one address, and rows are sorted by identifier, so position says
    // nothing about age. The highest listing number wins: with numbers 5 and 2 in rows 0 and 1,
    // row 0 is taken.
    int latest = -1;
    for (int row = 0; row < _descriptions.size(); ++row)
        if (Common::addressText(_descriptions.at(row)->address()) == address &&
            (latest < 0 || _listed.at(row) > _listed.at(latest)))
            latest = row;
    return latest < 0 ? Orvo::Monitor::Description() : *_descriptions.at(latest);
}

// Works like descriptionByAddress() but needs the identifier to match as well, letter case
// included, and returns -1 when no row fits.
int DescriptionModel::rowOfUnit(const QString& address, const QString& identifier) const {
    int latest = -1;
    for (int row = 0; row < _descriptions.size(); ++row)
        if (Common::addressText(_descriptions.at(row)->address()) == address &&
            deviceModelText(_descriptions.at(row)->identifier()) == identifier &&
            (latest < 0 || _listed.at(row) > _listed.at(latest)))
            latest = row;
    return latest;
}

QList<int> DescriptionModel::actionColumns() const {
    // These must stay in step with data(), where column 4 holds a fixed text and column 5 the
    // arrow.
    return {4, 5};
}

void DescriptionModel::SLOT_appeared(const Orvo::Monitor::Description* description) {
    if (!description)
        return;
    const QString identifier = deviceModelText(description->identifier());
    int row = 0;
    // Passing equal identifiers puts a newcomer after its namesakes. With A and C listed, B passes
    // A, stops at C and becomes row 1.
    while (row < _descriptions.size() &&
           deviceModelIdentifierOrder(deviceModelText(_descriptions.at(row)->identifier()), identifier) <= 0)
        ++row;
    beginInsertRows(QModelIndex(), row, row);
    _descriptions.insert(row, description);
    // Both lists are indexed by the same row, so each insertion or removal has to touch both. The
    // counter grows with each listing and is not lowered by removals, which keeps the numbers
    // comparable.
    _listed.insert(row, ++_listings);
    endInsertRows();
}

void DescriptionModel::SLOT_disappeared(const Orvo::Monitor::Description* description) {
    if (!description)
        return;
    const Orvo::Monitor::Description* first = &description->original();
    for (int row = 0; row < _descriptions.size(); ++row) {
        // Rows are matched by the identity of the object original() returns, not by address or
        // identifier, so another object with equal fields does not match. Only the first match is
        // removed.
        if (&_descriptions.at(row)->original() == first) {
            beginRemoveRows(QModelIndex(), row, row);
            _descriptions.removeAt(row);
            _listed.removeAt(row);
            endRemoveRows();
            return;
        }
    }
}

// ConnectionModel

int ConnectionModel::rowCount(const QModelIndex&) const {
    return _devices.size();
}

int ConnectionModel::columnCount(const QModelIndex&) const {
    return 3;
}

QVariant ConnectionModel::data(const QModelIndex& index, int role) const {
    // The switch below treats its default as the release column, so columns above 2 must be turned
    // away here.
    if (!deviceModelRowValid(this, index, _devices.size()) || role != Qt::DisplayRole ||
        index.column() > 2)
        return QVariant();
    HRMLocal* handle = _devices.at(index.row()).get();
    // The cases assign to value instead of returning, so that control reaches release() below; it
    // gets there too when the monitor is null or a call throws an Orvo exception.
    Orvo::Monitor::Abstract* monitor = handle->reserve();
    QVariant value;
    try {
        if (monitor) {
            switch (index.column()) {
            case 0:
                value = deviceModelText(monitor->info().model());
                break;
            case 1: {
                const auto& identifier = monitor->identifier();
                value = identifier.valid() ? deviceModelText(*identifier) : QString();
                break;
            }
            default:
                value = static_cast<int>(monitor->info().release());
                break;
            }
        }
    } catch (const Orvo::Exception::Abstract&) {
        value = QVariant();
    }
    handle->release();
    return value;
}

QVariant ConnectionModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return deviceModelHeader(
        {QStringLiteral("Model"), QStringLiteral("Identifier"), QStringLiteral("Release")},
        section, orientation, role);
}

HRMLocal* ConnectionModel::getLastHRMLocal() const {
    // Handles are appended as they connect, so the last one is the newest. The caller gets a bare
    // pointer and no share in the handle's lifetime.
    HRMLocal* last = _devices.isEmpty() ? nullptr : _devices.last().get();
    if (!last)
        AppLog::write(0, QStringLiteral("ConnectionModel::getLastHRMLocal() returns NULL"));
    return last;
}

HRMLocal* ConnectionModel::findByAddress(const QString& address) const {
    // Searching from the end finds the most recently connected handle when two share an address;
    // findByLinkType() goes forwards and returns the oldest.
    for (int row = _devices.size() - 1; row >= 0; --row)
        if (_devices.at(row)->address() == address)
            return _devices.at(row).get();
    return nullptr;
}

HRMLocal* ConnectionModel::findByLinkType(CorvidGlobals::LinkType::Type linkType) const {
    for (const QSharedPointer<HRMLocal>& handle : _devices)
        if (handle->linkType() == linkType)
            return handle.get();
    return nullptr;
}

void ConnectionModel::SLOT_connected(HRMLocal* local) {
    // The row needs a share of its own, so that the handle lives at least as long as it is listed.
    QSharedPointer<HRMLocal> held = local ? local->sharedFromThis() : QSharedPointer<HRMLocal>();
    if (!held) {
        AppLog::write(0, QStringLiteral("ConnectionModel::SLOT_connected: no shared handle"));
        return;
    }
    beginInsertRows(QModelIndex(), _devices.size(), _devices.size());
    _devices.append(held);
    endInsertRows();
}

void ConnectionModel::SLOT_disconnected(HRMLocal* local) {
    if (!local)
        return;
    int row = 0;
    // The argument is only compared, never dereferenced. A handle that is not listed runs the loop
    // to the end and changes nothing.
    while (row < _devices.size() && _devices.at(row).get() != local)
        ++row;
    if (row == _devices.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // The row's share goes once the views have heard of the removal.
    const QSharedPointer<HRMLocal> leaving = _devices.takeAt(row);
    endRemoveRows();
}

// ChannelModel

int ChannelModel::rowCount(const QModelIndex&) const {
    return _channels.size();
}

int ChannelModel::columnCount(const QModelIndex&) const {
    return 3;
}

QVariant ChannelModel::data(const QModelIndex& index, int role) const {
    if (!deviceModelRowValid(this, index, _channels.size()) || role != Qt::DisplayRole)
        return QVariant();
    const Orvo::Monitor::Channel& channel = *_channels.at(index.row());
    switch (index.column()) {
    case 0:
        return deviceModelText(channel.trademark());
    case 1:
        return QVariant::fromValue<quint64>(channel.session());
    case 2:
        return deviceModelText(channel.resource());
    default:
        return QVariant();
    }
}

QVariant ChannelModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return deviceModelHeader(
        {QStringLiteral("name"), QStringLiteral("identifier"), QStringLiteral("resource")},
        section, orientation, role);
}

bool ChannelModel::hasLinkType(int linkType) const {
    // Compares link types worked out from the trademark, so one matching channel is enough,
    // however many there are.
    for (const Orvo::Monitor::Channel* channel : _channels)
        if (Common::linkTypeFromName(deviceModelText(channel->trademark())) == linkType)
            return true;
    return false;
}

QStringList ChannelModel::otherLinkNames(const Orvo::Monitor::Channel* channel) const {
    // A null channel gives 0, which no type in the loop equals, so no link is left out as the
    // caller's own.
    const int own = channel ? Common::linkTypeFromName(deviceModelText(channel->trademark())) : 0;
    QStringList names;
    // The order must match the numbers linkTypeFromName() gives, since type 2 picks the entry at
    // index 1, "Grommet". For a Grommet channel with the other two present, the result is
    // "Ferrule", "Tethra"; two channels of one type add its name once.
    const QStringList all{QStringLiteral("Ferrule"), QStringLiteral("Grommet"),
                          QStringLiteral("Tethra")};
    for (int type = 1; type <= 3; ++type)
        if (type != own && hasLinkType(type))
            names << all.at(type - 1);
    return names;
}

void ChannelModel::SLOT_available(const Orvo::Monitor::Channel* channel) {
    beginInsertRows(QModelIndex(), _channels.size(), _channels.size());
    _channels.append(channel);
    endInsertRows();
}

void ChannelModel::SLOT_unavailable(const Orvo::Monitor::Channel* channel) {
    // The search goes by pointer, so the caller must pass the same object that SLOT_available()
    // received; an unknown one is ignored.
    const int row = _channels.indexOf(channel);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    _channels.removeAt(row);
    endRemoveRows();
}
