// The program-wide constants: the two unit tables of the web duration
// agree with each other and with the duration type, and the sport-zone
// template holds its five places and two links in order.
#include "corvid/ground/constants.h"
#include "corvid/web/objects/duration.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

namespace {

using namespace CorvidConstants;

TEST(ProgramConstants, DurationUnitsCarryIntoTheNextLargerUnit) {
    // From the millisecond (64) up to the month (2): the count that makes
    // one unit of the next larger flag.
    for (std::uint32_t flag = 64; flag >= 2; flag >>= 1)
        EXPECT_EQ(durationLength(flag) * durationCarry(flag), durationLength(flag >> 1)) << flag;
    EXPECT_EQ(durationCarry(1), 2147483648LL);
    EXPECT_EQ(durationLength(1), 31104000000LL);
    EXPECT_EQ(durationLength(2), 2592000000LL);
    for (std::uint32_t notAUnit : {0u, 3u, 128u})
        EXPECT_EQ(durationLength(notAUnit) + durationCarry(notAUnit), 0) << notAUnit;

    // The duration type counts with the same table.
    using Corvid::Object::Duration;
    EXPECT_EQ(Duration(1, 0, 0, 0, 0, 0, 0).toMilliseconds(), std::uint64_t(durationLength(1)));
    EXPECT_EQ(Duration(0, 1, 0, 0, 0, 0, 0).toMilliseconds(), std::uint64_t(durationLength(2)));
}

TEST(ProgramConstants, TheSportZoneTemplateHoldsItsPlacesAndLinksInOrder) {
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QString(sportZoneInfoTemplate)));
    const QDomElement body = document.documentElement().firstChildElement("body");
    EXPECT_TRUE(body.attribute("style").contains("font-family:'MS Shell Dlg 2'; font-size:8.25pt"));

    const struct {
        QString text; // the paragraph's text
        QString link; // its link target, if any
        bool centred;
    } expected[] = {
        {"%1 %2", QString(sportZoneDescriptionLink), false},
        {"", QString(), false},
        {"%3", QString(), true},
        {"", QString(), true},
        {"%4 %5", QString(sportZoneWebInfoLink), true},
    };
    const QDomNodeList paragraphs = body.elementsByTagName("p");
    ASSERT_EQ(paragraphs.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QDomElement p = paragraphs.at(i).toElement();
        EXPECT_EQ(p.text().trimmed(), expected[i].text);
        EXPECT_EQ(p.attribute("align") == QLatin1String("center"), expected[i].centred);
        const QDomElement link = p.firstChildElement("a");
        EXPECT_EQ(link.attribute("href"), expected[i].link);
        if (!link.isNull()) {
            EXPECT_TRUE(
                link.firstChildElement("span").attribute("style").contains("color:#0000ff"));
        }
    }
    EXPECT_TRUE(paragraphs.at(2).toElement().firstChildElement("span").attribute("style").contains(
        "font-size:12pt"));
    // Every place is filled by arg(), none is left over.
    EXPECT_FALSE(QString(sportZoneInfoTemplate)
                     .arg("a", "b", "c", "d", "e")
                     .contains(QRegularExpression(QStringLiteral("%\\d"))));
}

} // namespace
