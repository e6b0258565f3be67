// The device models: their headers and cells, rows kept in step with the
// listener's reports, and the queries the main controller asks them.
#include "corvid/presence/devicemodels.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/fakemonitor.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QPointer>

namespace {

using Orvo::Monitor::Description;

Description deviceModelsUnit(std::vector<unsigned char> address, const char16_t* identifier,
                             const Orvo::Optional<std::u16string>& model) {
    return Description(Description::Schema{}, model, address, 1, identifier,
                       Orvo::Limit<unsigned int>(0, 8), {}, u"",
                       Orvo::Optional<Orvo::DateTime>(Orvo::DateTime(2026, 3, 4, 5, 6, 7)), 0.f);
}

TEST(DeviceModels, HeadersOfTheThreeModels) {
    DescriptionModel descriptions;
    ConnectionModel connections;
    ChannelModel channels;
    const QAbstractItemModel* models[] = {&descriptions, &connections, &channels};
    const QStringList expected[] = {
        {uiText(90), uiText(91), "Address", "Last-modified", "", "", "Column 6"},
        {"Model", "Identifier", "Release", "Column 3"},
        {"name", "identifier", "resource", "Column 3"}};
    for (int m = 0; m < 3; ++m) {
        for (int section = 0; section < expected[m].size(); ++section)
            EXPECT_EQ(models[m]->headerData(section, Qt::Horizontal).toString(),
                      expected[m].at(section))
                << m << " " << section;
        EXPECT_EQ(models[m]->headerData(7, Qt::Vertical).toString(), QStringLiteral("7"));
        EXPECT_FALSE(models[m]->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    }
}

TEST(DeviceModels, DescriptionRowsFollowAppearAndDisappearByFirstDescription) {
    DescriptionModel model;
    Description first = deviceModelsUnit({0, 26, 255, 3}, u"A1", std::u16string(u"Plover"));
    Description second = deviceModelsUnit({0, 26, 255, 3}, u"A2", {});
    model.SLOT_appeared(&first);
    model.SLOT_appeared(&second);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Plover"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("Model"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("A1"));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("00:1a:ff:03"));
    // The unit's clock time, its fields with the UTC spec.
    EXPECT_EQ(model.data(model.index(0, 3)).toDateTime(),
              QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
    EXPECT_EQ(model.data(model.index(0, 4)).toString(), uiText(166));
    EXPECT_EQ(model.data(model.index(0, 5)).toString(), QString());
    EXPECT_FALSE(model.data(model.index(0, 4), Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.data(model.index(2, 0)).isValid());
    EXPECT_EQ(model.actionColumns(), (QList<int>{4, 5}));
    // The last match wins.
    EXPECT_EQ(model.descriptionByAddress(QStringLiteral("00:1a:ff:03")).identifier(), u"A2");
    EXPECT_TRUE(model.descriptionByAddress(QStringLiteral("01")).identifier().empty());
    EXPECT_EQ(model.descriptionAt(model.index(0, 0)).identifier(), u"A1");

    // A later report of the first unit removes its row.
    const Description later(first, {}, Description::Modification::Modified);
    model.SLOT_disappeared(&later);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("A2"));
    model.SLOT_disappeared(nullptr);
    EXPECT_EQ(model.rowCount(), 1);
}

// The library tells units' appearances on threads of their own, so they
// reach the model in any order: whatever the order, the rows read the same,
// by identifier; a unit that reappears changed keeps its place; the last
// listed of one address is the latest to appear, wherever its row stands.
TEST(DeviceModels, DescriptionRowsStandInTheOrderOfTheirIdentifiers) {
    Description finch = deviceModelsUnit({0x0a, 0x60}, u"FINCH-0001", std::u16string(u"Finch"));
    Description heron = deviceModelsUnit({0x0a, 0x61}, u"HERON-0001", std::u16string(u"Heron"));
    Description egret = deviceModelsUnit({0x0a, 0x62}, u"egret-0001", std::u16string(u"Egret"));
    const QList<QList<const Description*>> arrivals = {
        {&finch, &heron, &egret}, {&heron, &finch, &egret}, {&egret, &heron, &finch},
        {&heron, &egret, &finch}, {&finch, &egret, &heron}, {&egret, &finch, &heron},
    };
    const QStringList expected = {"egret-0001", "FINCH-0001", "HERON-0001"};
    auto identifiers = [](const DescriptionModel& model) {
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.data(model.index(row, 1)).toString();
        return rows;
    };
    for (const auto& arrival : arrivals) {
        DescriptionModel model;
        for (const Description* unit : arrival)
            model.SLOT_appeared(unit);
        EXPECT_EQ(identifiers(model), expected);
        EXPECT_EQ(model.descriptionAt(model.index(1, 0)).identifier(), u"FINCH-0001");

        // A changed reappearance is told as a disappearance and an
        // appearance of the same unit.
        model.SLOT_disappeared(&finch);
        model.SLOT_appeared(&finch);
        EXPECT_EQ(identifiers(model), expected);
    }

    // Two reports of one address: the later one is found by it, even where
    // it is listed above the earlier.
    DescriptionModel model;
    Description renamed = deviceModelsUnit({0x0a, 0x61}, u"AHERON", std::u16string(u"Heron"));
    model.SLOT_appeared(&heron);
    model.SLOT_appeared(&renamed);
    EXPECT_EQ(identifiers(model), (QStringList{"AHERON", "HERON-0001"}));
    EXPECT_EQ(model.descriptionByAddress(QStringLiteral("0a:61")).identifier(), u"AHERON");
    model.SLOT_appeared(nullptr);
    EXPECT_EQ(model.rowCount(), 2);
    // A unit chosen from the list is found by its address and identifier
    // together; another identifier at the address is not that unit.
    EXPECT_EQ(model.rowOfUnit(QStringLiteral("0a:61"), QStringLiteral("HERON-0001")), 1);
    EXPECT_EQ(model.rowOfUnit(QStringLiteral("0a:61"), QStringLiteral("AHERON")), 0);
    model.SLOT_disappeared(&heron);
    EXPECT_EQ(model.rowOfUnit(QStringLiteral("0a:61"), QStringLiteral("HERON-0001")), -1);
    EXPECT_EQ(model.rowOfUnit(QStringLiteral("0a:61"), QStringLiteral("AHERON")), 0);
    EXPECT_EQ(model.rowOfUnit(QStringLiteral("0a:60"), QStringLiteral("AHERON")), -1);
}

TEST(DeviceModels, ConnectionCellsReserveAndQueriesPickTheirMatch) {
    ConnectionModel model;
    EXPECT_EQ(model.getLastHRMLocal(), nullptr);
    EXPECT_EQ(model.findByAddress(QString()), nullptr);
    EXPECT_EQ(model.findByLinkType(CorvidGlobals::LinkType::Grommet), nullptr);

    const std::vector<unsigned char> address{1, 2};
    CorvidTest::FakeMonitor first(u"Ibis", u"E1", &address);
    CorvidTest::FakeMonitor second(u"Heron", u"E2", &address);
    CorvidTest::FakeMonitor tethra(u"Plover", u"");
    const auto a = HRMLocal::create(&first), b = HRMLocal::create(&second),
               c = HRMLocal::create(&tethra);
    model.SLOT_connected(a.get());
    model.SLOT_connected(b.get());
    model.SLOT_connected(c.get());
    // A handle nobody shares cannot be held by a row.
    HRMLocal unshared(&first);
    model.SLOT_connected(&unshared);
    model.SLOT_connected(nullptr);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.findByAddress(QStringLiteral("01:02")), b.get());
    EXPECT_EQ(model.findByLinkType(CorvidGlobals::LinkType::Grommet), a.get());
    EXPECT_EQ(model.getLastHRMLocal(), c.get());
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Ibis"));
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QString());
    EXPECT_EQ(model.data(model.index(0, 2)).toInt(), 0);
    EXPECT_FALSE(model.data(model.index(0, 3)).isValid());
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());

    // An unmounted unit's row reads nothing, and each read released its
    // reservation: invalidate returns.
    a->invalidate();
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
    b->invalidate();
    EXPECT_FALSE(b->invalidating());
    model.SLOT_disconnected(a.get());
    model.SLOT_disconnected(nullptr);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.getLastHRMLocal(), c.get());
}

TEST(DeviceModels, ARowHoldsItsHandleUntilItIsRemoved) {
    CorvidTest::FakeMonitor unit(u"Plover", u"E1");
    QPointer<HRMLocal> watched;
    {
        ConnectionModel model;
        {
            const auto handle = HRMLocal::create(&unit);
            watched = handle.get();
            model.SLOT_connected(handle.get());
            model.SLOT_connected(handle.get());
        }
        // Two rows, two shares; each removal takes the first.
        ASSERT_EQ(model.rowCount(), 2);
        model.SLOT_disconnected(watched.data());
        EXPECT_EQ(model.rowCount(), 1);
        EXPECT_FALSE(watched.isNull());
        model.SLOT_disconnected(watched.data());
        EXPECT_EQ(model.rowCount(), 0);
        EXPECT_TRUE(watched.isNull());

        model.SLOT_connected(HRMLocal::create(&unit).get());
        watched = model.getLastHRMLocal();
        ASSERT_FALSE(watched.isNull());
    }
    // A model that goes frees what only it held.
    EXPECT_TRUE(watched.isNull());
}

TEST(DeviceModels, ChannelLinkTypesAndTheOtherLinkNames) {
    ChannelModel model;
    const Orvo::Monitor::Channel tethra(3, u"Tethra", u"t"), ferrule(1, u"Ferrule", u"f");
    model.SLOT_available(&tethra);
    model.SLOT_available(&ferrule);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("Ferrule"));
    EXPECT_EQ(model.data(model.index(0, 1)).toULongLong(), 3u);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("t"));
    EXPECT_TRUE(model.hasLinkType(3));
    EXPECT_FALSE(model.hasLinkType(2));
    EXPECT_EQ(model.otherLinkNames(&tethra), QStringList{"Ferrule"});
    const Orvo::Monitor::Channel grommet(2, u"Grommet", u"g");
    EXPECT_EQ(model.otherLinkNames(&grommet), (QStringList{"Ferrule", "Tethra"}));
    model.SLOT_unavailable(&tethra);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_FALSE(model.hasLinkType(3));
}

} // namespace
