// The visible sport-zone page over its controller and model: the rows with
// their limits and upper labels, what the zone optimizer disables, the
// question before it is switched on, the information label and its links,
// and the preview of the zones.
#include "corvid/settings/sportzones/sportzonescontroller.h"
#include "corvid/settings/sportzones/sportzonesmodel.h"
#include "corvid/settings/sportzones/sportzoneswidgettable.h"
#include "corvid/settings/sportzones/usemeridaneconfirmdialog.h"
#include "corvid/settings/sportzones/zonewidget.h"
#include "corvid/ui/clickablelabel.h"
#include "corvid/ui/resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The cast is dereferenced unchecked, so the model must hold a SportZonesData. The result refers
// to the model's own object; tests that need a value as it was before a change copy it first.
const SportZonesData& sportZonesPageValue(const SportZonesModel& model) {
    return *qobject_cast<const SportZonesData*>(model.data());
}

// Answers the optimizer's question, when it comes, with the button chosen;
// counts the questions.
class SportZonesAnswer {
public:
    // Polls for the question, because the click that raises it returns only once it is answered:
    // the timer has to fire in the event loop running inside that click. The page is kept as a
    // plain pointer and must outlive this object.
    SportZonesAnswer(QWidget* page, std::function<QPushButton*(UseMeridaneConfirmDialog*)> button)
        : m_button(std::move(button)) {
        m_timer.setInterval(5);
        // The connection captures this and has no context object, so it lasts as long as m_timer,
        // which is a member and goes with the object.
        QObject::connect(&m_timer, &QTimer::timeout, [this, page] {
            for (UseMeridaneConfirmDialog* dialog : page->findChildren<UseMeridaneConfirmDialog*>()) {
                // An answered dialog may still be a child of the page for a while, so it is
                // remembered and skipped. QPointer turns null on deletion, which keeps a later
                // dialog at the same address from passing for an answered one.
                if (!dialog->isVisible() || m_answered.contains(dialog))
                    continue;
                // The dialog is recorded and its flags are read before the click, since the click
                // ends the question and the dialog may not outlast it.
                m_answered << dialog;
                ++questions;
                flags = dialog->windowFlags();
                m_button(dialog)->click();
            }
        });
        m_timer.start();
    }

    int questions = 0;
    // Window flags of the latest question, kept because the dialog cannot be asked once it has
    // closed.
    Qt::WindowFlags flags;

private:
    std::function<QPushButton*(UseMeridaneConfirmDialog*)> m_button;
    QList<QPointer<UseMeridaneConfirmDialog>> m_answered;
    QTimer m_timer;
};

// Each test gets its own model, controller and table. The controller takes the model's address, so
// the model is declared before it.
class SportZonesPage : public ::testing::Test {
protected:
    // Binding the table is enough to show the default zones; the tests of the defaults set no data
    // of their own.
    void SetUp() override {
        initCorvidResources();
        controller.setView(&table);
    }
    // Reads only the first count labels, because the lists also hold the row that stays hidden.
    // The count must not exceed the list.
    QStringList texts(const QList<QLabel*>& labels, int count) const {
        QStringList shown;
        for (int i = 0; i < count; ++i)
            shown << labels.at(i)->text();
        return shown;
    }
    // Switches the optimizer through the model and not through the check box, so no question is
    // asked and the table reports no edit.
    void setOptimizer(bool on) {
        SportZonesData value(sportZonesPageValue(model));
        value.useMeridane = on;
        model.setData(&value);
    }

    SportZonesModel model;
    SportZonesController controller{&model};
    SportZonesWidgetTable table;
};

TEST_F(SportZonesPage, TheDefaultZonesShowTheirUpperLimitsAndOnlyFiveRows) {
    // Rows run from the highest zone down. An upper label is one less than the lower limit of the
    // row above: row 0 starts at 99, so row 1 ends at 98. Row 0 has no row above it and ends at
    // 100.
    EXPECT_EQ(texts(table.percentHighLabels(), 5),
              (QStringList{"- 100%", "- 98%", "- 88%", "- 78%", "- 68%"}));
    // The bpm limits are twice the percentages here: 99% is 198 bpm, so row 1 ends at 197.
    EXPECT_EQ(texts(table.bpmHighLabels(), 5),
              (QStringList{"- 200 bpm", "- 197 bpm", "- 177 bpm", "- 157 bpm", "- 137 bpm"}));
    EXPECT_EQ(texts(table.nameLabels(), 5), (QStringList{"Zone5", "Zone4", "Zone3", "Zone2", "Zone1"}));
    // Goes through all kRows rows, so the unused one is checked too. isHidden() is asked because
    // the table is never shown in this test, and isVisible() would be false for all the rows.
    for (int i = 0; i < SportZonesWidgetTable::kRows; ++i) {
        SCOPED_TRACE(i);
        const bool shown = i < 5;
        EXPECT_EQ(table.colorLabels().at(i)->isHidden(), !shown);
        EXPECT_EQ(table.nameLabels().at(i)->isHidden(), !shown);
        EXPECT_EQ(table.percentSpinBoxes().at(i)->isHidden(), !shown);
        EXPECT_EQ(table.percentHighLabels().at(i)->isHidden(), !shown);
        EXPECT_EQ(table.bpmSpinBoxes().at(i)->isHidden(), !shown);
        EXPECT_EQ(table.bpmHighLabels().at(i)->isHidden(), !shown);
    }
    // A lower limit cannot reach its zone's upper one.
    EXPECT_EQ(table.percentSpinBoxes().at(1)->value(), 89.0);
    // The maximum is one below the row's upper label, 98 - 1 = 97 here and 197 - 1 = 196 for bpm,
    // so a zone spans at least two values.
    EXPECT_EQ(table.percentSpinBoxes().at(1)->maximum(), 97.0);
    EXPECT_EQ(table.bpmSpinBoxes().at(1)->value(), 178.0);
    EXPECT_EQ(table.bpmSpinBoxes().at(1)->maximum(), 196.0);
    EXPECT_EQ(table.colorLabels().at(0)->styleSheet(),
              QStringLiteral("background-color: rgba(237, 94, 90, 255);\nborder: 1px solid black;"));
    EXPECT_EQ(table.colorLabels().at(4)->styleSheet(),
              QStringLiteral("background-color: rgba(193, 193, 193, 255);\nborder: 1px solid black;"));
    EXPECT_TRUE(table.percentButton()->isChecked());
    EXPECT_FALSE(table.bpmButton()->isChecked());
}

TEST_F(SportZonesPage, OnlyTheColumnOfTheChosenUnitIsEditableAndTheOptimizerLocksBoth) {
    struct Case {
        const char* what;
        bool percent;
        bool optimizer;
    };
    // All four combinations of unit and optimizer, run on the same table, so each case also checks
    // the change from the one before.
    const Case cases[] = {{"percent", true, false}, {"bpm", false, false},
                          {"percent, optimizer", true, true}, {"bpm, optimizer", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the defaults keeps a case from inheriting the unit or optimizer state of
        // the previous one.
        SportZonesData value = SportZonesModel::defaults();
        value.percentMode = c.percent ? 1 : 0;
        value.useMeridane = c.optimizer;
        model.setData(&value);
        EXPECT_EQ(table.useMeridaneBox()->isChecked(), c.optimizer);
        EXPECT_EQ(table.percentButton()->isChecked(), c.percent);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            QDoubleSpinBox* percent = table.percentSpinBoxes().at(i);
            QDoubleSpinBox* bpm = table.bpmSpinBoxes().at(i);
            // Names and colours follow the optimizer alone; the limits and their upper labels also
            // depend on the unit.
            EXPECT_EQ(table.nameLabels().at(i)->isEnabled(), !c.optimizer);
            EXPECT_EQ(table.colorLabels().at(i)->isEnabled(), !c.optimizer);
            EXPECT_EQ(percent->isEnabled(), c.percent && !c.optimizer);
            EXPECT_EQ(table.percentHighLabels().at(i)->isEnabled(), c.percent && !c.optimizer);
            EXPECT_EQ(bpm->isEnabled(), !c.percent && !c.optimizer);
            EXPECT_EQ(table.bpmHighLabels().at(i)->isEnabled(), !c.percent && !c.optimizer);
            // The arrows are present exactly when the box can be edited, so a locked column reads
            // as plain text.
            EXPECT_EQ(percent->buttonSymbols() == QAbstractSpinBox::UpDownArrows, c.percent && !c.optimizer);
            EXPECT_EQ(bpm->buttonSymbols() == QAbstractSpinBox::UpDownArrows, !c.percent && !c.optimizer);
            // A disabled box loses its border; the rule is added once.
            for (QDoubleSpinBox* box : {percent, bpm})
                EXPECT_EQ(box->styleSheet(), QStringLiteral("\nQDoubleSpinBox:disabled { border: none; }"));
        }
    }
}

TEST_F(SportZonesPage, TypingALimitReachesTheModelWithTheHiddenSixthRow) {
    // Lowering row 1 from 89 to 70 pushes the rows below it down. Row 2 held 79 but now ends at
    // 69, so its maximum of 68 applies; row 3 held 69, now ends at 67 and drops to 66. Row 4 may
    // go up to 64 and keeps its 59. The bpm limits follow at twice the percentages.
    table.percentSpinBoxes().at(1)->setValue(70);
    const SportZonesData& stored = sportZonesPageValue(model);
    EXPECT_TRUE(model.isModified());
    // The hidden sixth row's boxes were never filled: its limits become 0.
    EXPECT_EQ(stored.percentLimits, (QList<double>{99, 70, 68, 66, 59, 0}));
    EXPECT_EQ(stored.bpmLimits, (QList<double>{198, 140, 136, 132, 118, 0}));
    // The page shows the pushed values as well: row 2 ends one below the typed 70, and its box has
    // moved to 68.
    EXPECT_EQ(table.percentHighLabels().at(2)->text(), QStringLiteral("- 69%"));
    EXPECT_EQ(table.percentSpinBoxes().at(2)->value(), 68.0);

    // Choosing bpm keeps the limits and unlocks the other column.
    table.bpmButton()->click();
    EXPECT_EQ(sportZonesPageValue(model).percentMode, 0);
    EXPECT_TRUE(table.bpmSpinBoxes().at(0)->isEnabled());
    // The conversion back rounds: 151 of 200 bpm is 75.5%, which is stored and shown as 76.
    table.bpmSpinBoxes().at(1)->setValue(151);
    EXPECT_EQ(sportZonesPageValue(model).percentLimits.at(1), 76.0);
    EXPECT_EQ(table.percentSpinBoxes().at(1)->value(), 76.0);
}

TEST_F(SportZonesPage, SwitchingTheOptimizerOnAsksFirst) {
    struct Case {
        const char* what;
        std::function<QPushButton*(UseMeridaneConfirmDialog*)> button;
        bool on;
    };
    const Case cases[] = {
        {"no", [](UseMeridaneConfirmDialog* d) { return d->noButton(); }, false},
        {"close", [](UseMeridaneConfirmDialog* d) { return d->exitButton(); }, false},
        {"yes", [](UseMeridaneConfirmDialog* d) { return d->yesButton(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moves a limit away from its default, so that a refusal, which keeps the edit, can be
        // told from a consent, which restores the built-in zones.
        table.percentSpinBoxes().at(3)->setValue(60);
        const SportZonesData before(sportZonesPageValue(model));
        // Created after the edit above, so it counts only what the click on the check box causes.
        QSignalSpy emitted(&table, &SportZonesWidget::dataChanged);
        SportZonesAnswer answer(&table, c.button);
        // Returns after the question has been answered, so the results can be read at once. The
        // answering object has to exist before this line.
        table.useMeridaneBox()->click();
        EXPECT_EQ(answer.questions, 1);
        EXPECT_TRUE(answer.flags.testFlag(Qt::Popup));
        EXPECT_TRUE(answer.flags.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(answer.flags.testFlag(Qt::WindowSystemMenuHint));
        EXPECT_EQ(table.useMeridaneBox()->isChecked(), c.on);
        // One click is reported twice. This is an ASSERT because the lines below read both
        // entries, which would be out of range otherwise.
        ASSERT_EQ(emitted.count(), 2);
        const auto first = emitted.at(0).at(0).value<SportZonesWidgetData>();
        const auto second = emitted.at(1).at(0).value<SportZonesWidgetData>();
        // The first report already carries the final answer, so a refused optimizer is never
        // reported as switched on.
        EXPECT_EQ(first.useMeridane, c.on);
        EXPECT_EQ(second.useMeridane, first.useMeridane);
        if (c.on) {
            // The built-in zones, in the unit chosen.
            const SportZonesData defaults = SportZonesModel::defaults();
            const SportZonesData& stored = sportZonesPageValue(model);
            EXPECT_TRUE(stored.useMeridane);
            EXPECT_EQ(stored.percentMode, 1);
            // Only the five shown rows are compared: an edit on the page sets the limit of the
            // hidden sixth row to 0.
            EXPECT_EQ(stored.percentLimits.mid(0, 5), defaults.percentLimits.mid(0, 5));
            EXPECT_EQ(stored.bpmLimits.mid(0, 5), defaults.bpmLimits.mid(0, 5));
        } else {
            // Nothing else changed: the same value came twice.
            EXPECT_EQ(second.hrpLow, first.hrpLow);
            EXPECT_EQ(second.hrLow, first.hrLow);
            EXPECT_EQ(sportZonesPageValue(model).useMeridane, false);
            EXPECT_EQ(sportZonesPageValue(model).percentLimits.mid(0, 5), before.percentLimits.mid(0, 5));
        }
        // After "yes" the optimizer is on, and another click would switch it off without a
        // question. The reset makes the cases independent of their order.
        setOptimizer(false);
    }
}

TEST_F(SportZonesPage, SwitchingTheOptimizerOffAsksNothing) {
    setOptimizer(true);
    // Stands ready although no question is expected: one that did appear would be answered and
    // counted, and would not hold up the click.
    SportZonesAnswer answer(&table, [](UseMeridaneConfirmDialog* d) { return d->yesButton(); });
    table.useMeridaneBox()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(answer.questions, 0);
    EXPECT_FALSE(sportZonesPageValue(model).useMeridane);
}

TEST_F(SportZonesPage, FillingThePageIsNeverTakenForAnEdit) {
    QSignalSpy emitted(&table, &SportZonesWidget::dataChanged);
    SportZonesAnswer answer(&table, [](UseMeridaneConfirmDialog* d) { return d->noButton(); });
    setOptimizer(true);
    // The copy keeps the optimizer on, so the second fill changes the unit while the columns are
    // locked. Neither fill may look like a click or typing.
    SportZonesData bpm(sportZonesPageValue(model));
    bpm.percentMode = 0;
    model.setData(&bpm);
    QCoreApplication::processEvents();
    EXPECT_EQ(emitted.count(), 0);
    EXPECT_EQ(answer.questions, 0);
}

// A translation that points the information link elsewhere.
class SportZonesAddressTranslator : public QTranslator {
public:
    explicit SportZonesAddressTranslator(QString address) : m_address(std::move(address)) {}
    // QTranslator reports itself empty when no file has been loaded, and installTranslator()
    // returns false for an empty translator.
    bool isEmpty() const override { return false; }
    // Only the address in the table's own context is replaced. The null string returned for other
    // texts means "not translated", so Qt falls back to the source text.
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QLatin1String(context) == QLatin1String("SportZonesWidgetTable") &&
            QString::fromLatin1(source).startsWith(QLatin1String("https://")))
            return m_address;
        return QString();
    }

private:
    QString m_address;
};

TEST_F(SportZonesPage, TheInformationLinkOpensOnlyWebAddresses) {
    QList<QUrl> opened;
    // The opener belongs to the class, not to this table, and it writes to a local list; it
    // records addresses in place of opening them.
    SportZonesWidgetTable::setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    const QString defaultAddress = table.infoAddress();
    // Emitting the signal directly stands for a click on the link and needs no knowledge of where
    // the text is drawn.
    emit table.useMeridaneLabel()->linkActivated(QStringLiteral("WEBINFO"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0), QUrl(defaultAddress));
    EXPECT_TRUE(defaultAddress.startsWith(QLatin1String("https://")));

    struct Case {
        const char* address;
        bool opens;
    };
    const Case cases[] = {{"https://zones.example/fi/", true}, {"http://zones.example/", true},
                          {"file:///etc/passwd", false},       {"javascript:alert(1)", false},
                          {"ftp://zones.example/", false},     {"/usr/bin/xterm", false},
                          {"https://", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        opened.clear();
        SportZonesAddressTranslator translator{QString::fromLatin1(c.address)};
        QCoreApplication::installTranslator(&translator);
        // Sent straight to the table, so it takes up the new texts at once, without waiting for
        // the event loop.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&table, &change);
        // A refused address is still reported unchanged: the check is made when the link is
        // followed, not when the address is read.
        EXPECT_EQ(table.infoAddress(), QString::fromLatin1(c.address));
        emit table.useMeridaneLabel()->linkActivated(QStringLiteral("WEBINFO"));
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        QCoreApplication::removeTranslator(&translator);
    }
    // Other links do nothing.
    opened.clear();
    // Links are matched by name, so a web address used as the link itself opens nothing, even
    // though its scheme would be accepted.
    emit table.useMeridaneLabel()->linkActivated(QStringLiteral("https://zones.example/"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(table.descriptionExpanded());
    // The opener refers to the local list and would outlive it, so it is taken out before the test
    // ends.
    SportZonesWidgetTable::setUrlOpener(nullptr);
}

TEST_F(SportZonesPage, TheDescriptionExpandsOverThePageAndCollapsesWhenLeft) {
    table.resize(489, 549);
    table.show();
    ClickableLabel* label = table.useMeridaneLabel();
    // The layout has to settle before positions are read; the collapsed geometry is compared again
    // after the label closes.
    QCoreApplication::processEvents();
    const QRect collapsed = label->geometry();
    // QRect::right() is the last column inside the rectangle, so width - 1 means that the label
    // reaches the right edge of the page.
    EXPECT_EQ(collapsed.right(), table.width() - 1);
    EXPECT_LE(collapsed.bottom(), table.percentButton()->geometry().top());
    EXPECT_FALSE(label->property("Expanded").toBool());

    emit label->linkActivated(QStringLiteral("DESCRIPTION"));
    EXPECT_TRUE(table.descriptionExpanded());
    EXPECT_TRUE(label->property("Expanded").toBool());
    // Expanded, the label stops five pixels short of the edge: width - 6 against width - 1. It
    // reaches down at least to the bottom of the preview, covering the rows.
    EXPECT_EQ(label->geometry().right(), table.width() - 6);
    EXPECT_GE(label->geometry().bottom(), table.zoneWidget()->geometry().bottom());
    EXPECT_EQ(label->frameShape(), QFrame::Box);

    // The leave event is sent by hand, so the result does not depend on where the real pointer is.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(label, &leave);
    EXPECT_FALSE(table.descriptionExpanded());
    EXPECT_EQ(label->geometry(), collapsed);
    // Leaving the collapsed label changes nothing.
    QCoreApplication::sendEvent(label, &leave);
    EXPECT_FALSE(table.descriptionExpanded());

    // The same link collapses it again.
    emit label->linkActivated(QStringLiteral("DESCRIPTION"));
    emit label->linkActivated(QStringLiteral("DESCRIPTION"));
    EXPECT_FALSE(table.descriptionExpanded());
    EXPECT_EQ(label->frameShape(), QFrame::NoFrame);
}

TEST_F(SportZonesPage, ThePreviewStartsAtZeroWithTicksEveryQuarter) {
    struct Case {
        const char* what;
        int percentMode;
        // The order matters in the comparison: the highest value, the lowest, then the quarters
        // between them upwards, such as 100, 0, 25, 50, 75.
        QList<int> ticks;
        int bottomOfLowestZone;
    };
    const Case cases[] = {{"percent", 1, {100, 0, 25, 50, 75}, 59}, {"bpm", 0, {200, 0, 50, 100, 150}, 118}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SportZonesData value = SportZonesModel::defaults();
        value.percentMode = c.percentMode;
        model.setData(&value);
        ZoneWidget* preview = table.zoneWidget();
        EXPECT_EQ(preview->percentMode(), c.percentMode == 1);
        EXPECT_EQ(preview->tickValues(), c.ticks);
        // Five zones and the filler. The entries are read by index below, so a wrong size has to
        // stop the test here.
        ASSERT_EQ(preview->zones().size(), 6);
        // Sorted upwards, then the transparent filler from 0.
        EXPECT_EQ(preview->zones().at(0).low, c.bottomOfLowestZone);
        // The preview's order is the reverse of the table's: the colour of table row 0 is found at
        // index 4.
        EXPECT_EQ(preview->zones().at(4).color, QColor(237, 94, 90));
        EXPECT_EQ(preview->zones().at(5).low, 0);
        // The filler ends one below the lowest zone, at 58% or 117 bpm. It is invisible, but as a
        // band from 0 it makes the scale start there and not at the lowest limit.
        EXPECT_EQ(preview->zones().at(5).high, c.bottomOfLowestZone - 1);
        EXPECT_EQ(preview->zones().at(5).color.alpha(), 0);
    }
}

TEST(SportZonesPreview, BandsArePaintedInTheirColoursBetweenTheirLimits) {
    ZoneWidget preview;
    preview.resize(300, 220);
    QList<ZoneWidget::ZoneBand> bands;
    bands << ZoneWidget::ZoneBand{50, 100, QColor(237, 94, 90)} << ZoneWidget::ZoneBand{0, 49, QColor(0, 0, 255)};
    preview.setZones(bands);
    // grab() renders the widget into an image without its being shown.
    const QImage image = preview.grab().toImage();
    // Plot height 200 for 100 values: 2 pixels a value from y = 210 up.
    EXPECT_EQ(preview.valueY(100, 220), 10);
    // With ten pixels free above and below, y is 210 - 2 * value, so 75 lies at y = 60 and 25 at y
    // = 160, each well inside its band.
    EXPECT_EQ(preview.valueY(0, 220), 210);
    EXPECT_EQ(image.pixelColor(150, preview.valueY(75, 220)), QColor(237, 94, 90));
    EXPECT_EQ(image.pixelColor(150, preview.valueY(25, 220)), QColor(0, 0, 255));
    // The bands meet: no white line where 49 ends and 50 begins.
    for (int y = preview.valueY(52, 220); y <= preview.valueY(47, 220); ++y)
        EXPECT_NE(image.pixelColor(150, y), QColor(Qt::white)) << y;
    // The axis, left of the bands.
    EXPECT_EQ(image.pixelColor(35, 100), QColor(Qt::black));
}

TEST(SportZonesPreview, RangesWithoutRoomForStepsStillPaint) {
    struct Case {
        const char* what;
        QList<ZoneWidget::ZoneBand> bands;
        QList<int> ticks;
    };
    // Without bands the scale falls back to 0 to 200. Otherwise the first two ticks are the high
    // and the low end as given: a band from -10 to -40 yields -40, then -10, without being
    // reordered. Ranges this small get no ticks in between.
    const Case cases[] = {
        {"nothing", {}, {200, 0, 50, 100, 150}},
        {"one value", {ZoneWidget::ZoneBand{0, 0, QColor(Qt::red)}}, {0, 0}},
        {"below a step", {ZoneWidget::ZoneBand{0, 19, QColor(Qt::red)}}, {19, 0}},
        {"upside down", {ZoneWidget::ZoneBand{-10, -40, QColor(Qt::red)}}, {-40, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZoneWidget preview;
        preview.resize(200, 100);
        preview.setZones(c.bands);
        EXPECT_EQ(preview.tickValues(), c.ticks);
        // Grabbing runs the painting code, so the case also shows that painting such a range comes
        // to an end.
        EXPECT_FALSE(preview.grab().isNull());
    }
}

TEST(SportZonesQuestion, AnswersAndDragging) {
    struct Case {
        const char* what;
        std::function<QPushButton*(UseMeridaneConfirmDialog&)> button;
        int result;
    };
    const Case cases[] = {{"yes", [](UseMeridaneConfirmDialog& d) { return d.yesButton(); }, 1},
                          {"no", [](UseMeridaneConfirmDialog& d) { return d.noButton(); }, 0},
                          {"close", [](UseMeridaneConfirmDialog& d) { return d.exitButton(); }, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseMeridaneConfirmDialog dialog;
        // Queued before exec(), it fires once the dialog's own event loop runs. The captured
        // references stay valid because exec() blocks until the click closes the dialog.
        QTimer::singleShot(0, [&] { c.button(dialog)->click(); });
        EXPECT_EQ(dialog.exec(), c.result);
    }

    UseMeridaneConfirmDialog dialog;
    // Enter presses the default button, so confirming without reading refuses the optimizer.
    EXPECT_TRUE(dialog.noButton()->isDefault());
    EXPECT_EQ(dialog.width(), 400);
    EXPECT_GE(dialog.height(), 188);
    // Whatever the font, the answers are never cut.
    for (QPushButton* button : {dialog.yesButton(), dialog.noButton()}) {
        EXPECT_GE(button->width(), button->sizeHint().width());
        EXPECT_LE(button->geometry().bottom(), dialog.height());
    }
    EXPECT_LT(dialog.yesButton()->geometry().bottom(), dialog.noButton()->geometry().top());
    dialog.move(100, 100);
    // The press fixes where the window is held: global (120, 110) less the window's (100, 100) is
    // an offset of (20, 10).
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 10), QPointF(120, 110), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &press);
    // The window follows the global position: (300, 250) less (20, 10) gives (280, 240). The local
    // position deliberately disagrees; following it would give (150, 130). A move event names no
    // button of its own, and the held one is in the button set.
    QMouseEvent move(QEvent::MouseMove, QPointF(70, 40), QPointF(300, 250), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &move);
    EXPECT_EQ(dialog.pos(), QPoint(280, 240));
}

} // namespace
