// The settings pages' small editors, driven as a person would: the
// time-span spin box (validation, typing section by section, steps, the
// limits), the time editor that steps over a refused text, the clock
// dial that shades a period, and the decimal line edit's typing filter.
#include "corvid/settings/editors/analogwatchwidget.h"
#include "corvid/settings/editors/datetimeedit.h"
#include "corvid/settings/editors/doublelineedit.h"
#include "corvid/settings/editors/timespanedit.h"
#include "corvid/ui/tests/printqt.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The spin box's own accessor for its line edit is protected, so the line is looked up as a child
// instead.
QLineEdit* editorsLineOf(QWidget* editor) {
    return editor->findChild<QLineEdit*>();
}

// The hours may go past 23: the tests use 99 and 123, which stay hours and are not turned into
// days.
TimeSpan editorsSpan(int hours, int minutes, int seconds) {
    return TimeSpan(0, 0, hours, minutes, seconds, 0);
}

// stepEnabled is protected.
class TimeSpanEditProbe : public TimeSpanEdit {
public:
    using TimeSpanEdit::stepEnabled;
};

// What an editor announced (TimeSpan is no Qt meta-type, so no QSignalSpy).
class TimeSpanAnnounced {
public:
    // The connection keeps the address of this object, so it must not be copied or moved, and the
    // editor must not announce anything after it is gone. Declare it after the editor.
    explicit TimeSpanAnnounced(TimeSpanEdit* edit) {
        QObject::connect(edit, &TimeSpanEdit::timeSpanChanged, [this](TimeSpan value) { values.push_back(value); });
    }
    std::vector<TimeSpan> values;
};

// A time-span editor shown and focused, so that typed keys reach it.
class TimeSpanTyping : public ::testing::Test {
protected:
    void SetUp() override {
        edit.show();
        // A window that is not yet exposed may not take the focus, so the wait comes before
        // activating it and failing it ends the test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit, 10000));
        edit.activateWindow();
        edit.setFocus();
        line = editorsLineOf(&edit);
        ASSERT_NE(line, nullptr);
    }

    TimeSpanEdit edit;
    // Owned by the editor; it is looked up again for each test with the editor itself.
    QLineEdit* line = nullptr;
};

} // namespace

TEST(TimeSpanEditor, ValidatesThreeSectionsWithinTheLimits) {
    TimeSpanEdit edit;
    ASSERT_EQ(edit.minimum(), editorsSpan(0, 0, 10));
    struct Case {
        const char* text;
        QValidator::State state;
    };
    // A text is intermediate while a section lacks digits that may still come, as in "00:00:0".
    // Once the three sections are complete the limits decide: "00:00:05" is below ten seconds and
    // refused. A missing, extra or three-digit section is refused at once.
    const Case cases[] = {
        {"00:00:10", QValidator::Acceptable},   {"99:59:59", QValidator::Acceptable},
        {"1:2:3", QValidator::Intermediate},    {"00:00:", QValidator::Intermediate},
        {"00:00:0", QValidator::Intermediate},  {"00:00:05", QValidator::Invalid},
        {"100:00:00", QValidator::Invalid},     {"00:60:00", QValidator::Invalid},
        {"00:00:60", QValidator::Invalid},      {"00:00", QValidator::Invalid},
        {"00:00:00:10", QValidator::Invalid},   {"-1:00:00", QValidator::Invalid},
        {"000:00:10", QValidator::Invalid},     {"1:00:100", QValidator::Invalid},
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        // validate() takes both arguments by reference, so they have to be variables.
        int position = 0;
        EXPECT_EQ(edit.validate(text, position), c.state) << c.text;
    }
    // One second above the new maximum is enough to be refused, which shows that the limits are
    // read from the editor and are not fixed.
    edit.setRange(editorsSpan(0, 0, 30), editorsSpan(0, 5, 0));
    QString above = QStringLiteral("00:05:01");
    int position = 0;
    EXPECT_EQ(edit.validate(above, position), QValidator::Invalid);
}

TEST(TimeSpanEditor, StartsAtItsMinimumAndStepsWithinTheLimits) {
    TimeSpanEdit edit;
    QLineEdit* line = editorsLineOf(&edit);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("00:00:10"));
    EXPECT_EQ(edit.value(), editorsSpan(0, 0, 10));
    // The formatting itself knows no maximum: hours are padded to two digits but not cut to two.
    EXPECT_EQ(TimeSpanEdit::textFromTimeSpan(editorsSpan(123, 4, 5)), QStringLiteral("123:04:05"));
    // Room for the longest text.
    EXPECT_GT(edit.sizeHint().width(), edit.fontMetrics().horizontalAdvance(QStringLiteral("99:59:59")));

    TimeSpanAnnounced changed(&edit);
    edit.timeSpan(editorsSpan(0, 59, 30));
    ASSERT_EQ(changed.values.size(), 1u);
    EXPECT_EQ(changed.values.at(0), editorsSpan(0, 59, 30));
    EXPECT_EQ(edit.value(), editorsSpan(0, 59, 30));

    // Minutes carry into the hour.
    line->setCursorPosition(4);
    // Position 4 lies in the minutes, and the section under the cursor is the one that steps: 59
    // minutes and 1 make a full hour, while the 30 seconds stay.
    edit.stepBy(1);
    EXPECT_EQ(line->text(), QStringLiteral("01:00:30"));
    // Seconds, then down past the minimum, which does nothing.
    edit.timeSpan(editorsSpan(0, 0, 12));
    line->setCursorPosition(7);
    edit.stepBy(-1);
    EXPECT_EQ(line->text(), QStringLiteral("00:00:11"));
    // Two down from 11 would be 9, below the minimum of 10. The whole step is refused; it does not
    // stop at 10.
    edit.stepBy(-2);
    EXPECT_EQ(line->text(), QStringLiteral("00:00:11"));

    // 100 hours would exceed the maximum.
    edit.timeSpan(editorsSpan(99, 0, 0));
    line->setCursorPosition(1);
    edit.stepBy(1);
    EXPECT_EQ(line->text(), QStringLiteral("99:00:00"));
    EXPECT_EQ(edit.value(), editorsSpan(99, 0, 0));
}

TEST(TimeSpanEditor, StepButtonsFollowTheLimits) {
    TimeSpanEditProbe edit;
    struct Case {
        TimeSpan value;
        QAbstractSpinBox::StepEnabled enabled;
    };
    // At either limit the button that would leave the range is off; between them both are on.
    const Case cases[] = {
        {editorsSpan(0, 0, 10), QAbstractSpinBox::StepUpEnabled},
        {editorsSpan(1, 0, 0), QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled},
        {editorsSpan(99, 59, 59), QAbstractSpinBox::StepDownEnabled},
    };
    for (const Case& c : cases) {
        edit.timeSpan(c.value);
        EXPECT_EQ(edit.stepEnabled(), c.enabled) << TimeSpanEdit::textFromTimeSpan(c.value).toStdString();
    }
}

TEST(TimeSpanEditor, NewLimitsPullTheTextIn) {
    TimeSpanEdit edit;
    TimeSpanAnnounced changed(&edit);
    // The text stood at ten seconds, below the new minimum, so it is raised to 30 and the change
    // announced once.
    edit.setRange(editorsSpan(0, 0, 30), editorsSpan(0, 5, 0));
    EXPECT_EQ(editorsLineOf(&edit)->text(), QStringLiteral("00:00:30"));
    ASSERT_EQ(changed.values.size(), 1u);
    EXPECT_EQ(changed.values.at(0), editorsSpan(0, 0, 30));

    // As the training page calls it: signals blocked, nothing announced.
    edit.timeSpan(editorsSpan(0, 4, 0));
    // Setting four minutes was itself announced; clearing leaves only what the blocked call might
    // add.
    changed.values.clear();
    edit.blockSignals(true);
    edit.setRange(editorsSpan(0, 0, 10), editorsSpan(0, 2, 0));
    edit.blockSignals(false);
    EXPECT_EQ(editorsLineOf(&edit)->text(), QStringLiteral("00:02:00"));
    // The value follows the text even with signals blocked, so it does not hang on the
    // announcement being delivered.
    EXPECT_EQ(edit.value(), editorsSpan(0, 2, 0));
    EXPECT_EQ(changed.values.size(), 0u);

    // The same limits again change nothing.
    edit.timeSpan(editorsSpan(0, 1, 0));
    edit.setRange(editorsSpan(0, 0, 10), editorsSpan(0, 2, 0));
    EXPECT_EQ(editorsLineOf(&edit)->text(), QStringLiteral("00:01:00"));
}

TEST_F(TimeSpanTyping, TypedSecondsBelowTheMinimumAreSettledByReturn) {
    // Selects the seconds backwards from the end, leaving the cursor at their beginning, as the
    // editor does itself. The next digit then replaces both.
    line->setSelection(8, -2);
    TimeSpanAnnounced changed(&edit);
    QTest::keyClick(&edit, Qt::Key_0);
    EXPECT_EQ(line->text(), QStringLiteral("00:00:0"));
    ASSERT_EQ(changed.values.size(), 1u);
    // An unfinished text is announced too: "00:00:0" arrives as zero, below the minimum. A
    // listener must expect such values while someone types.
    EXPECT_EQ(changed.values.at(0), TimeSpan(0));
    // 00:00:05 lies below the minimum.
    QTest::keyClick(&edit, Qt::Key_5);
    EXPECT_EQ(line->text(), QStringLiteral("00:00:0"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(line->text(), QStringLiteral("00:00:10"));
    // The refused 5 announced nothing, so this second entry comes from Return putting the minimum
    // in place.
    ASSERT_EQ(changed.values.size(), 2u);
    EXPECT_EQ(changed.values.at(1), editorsSpan(0, 0, 10));
}

TEST_F(TimeSpanTyping, EveryKeyHoldingTheBitsOfReturnSettlesTheText) {
    struct Case {
        Qt::Key key;
        bool settles;
    };
    // The test is on bits, not on equality. Qt::Key_Return ends in hexadecimal 04 and
    // Qt::Key_Right in 14, which contains that bit, so Right settles the text; Qt::Key_Left ends
    // in 12, which does not.
    const Case cases[] = {{Qt::Key_Return, true}, {Qt::Key_Enter, true},   {Qt::Key_Insert, true},
                          {Qt::Key_Delete, true}, {Qt::Key_Right, true},   {Qt::Key_PageDown, true},
                          {Qt::Key_Left, false},  {Qt::Key_Home, false}};
    for (const Case& c : cases) {
        // Starts at 40 seconds, so that the "00:00:10" looked for can only come from settling and
        // not from the value shown before.
        edit.timeSpan(editorsSpan(0, 0, 40));
        line->setSelection(8, -2);
        QTest::keyClick(&edit, Qt::Key_0);
        ASSERT_EQ(line->text(), QStringLiteral("00:00:0"));
        QTest::keyClick(&edit, c.key);
        EXPECT_EQ(line->text() == QStringLiteral("00:00:10"), c.settles) << int(c.key);
        // Left and Home leave the text unfinished; a complete one is put back so that the next key
        // starts from the same state.
        line->setText(QStringLiteral("00:00:40"));
    }
}

TEST_F(TimeSpanTyping, TheSecondDigitOfASectionMovesOnToTheNext) {
    edit.timeSpan(editorsSpan(0, 0, 10));
    // Selects the hours, so 1 replaces both digits. One digit leaves the section open and the
    // cursor in it; the 2 completes it and moves on.
    line->setSelection(2, -2);
    QTest::keyClick(&edit, Qt::Key_1);
    EXPECT_EQ(line->text(), QStringLiteral("1:00:10"));
    EXPECT_EQ(line->selectedText(), QString());
    QTest::keyClick(&edit, Qt::Key_2);
    EXPECT_EQ(line->text(), QStringLiteral("12:00:10"));
    // The minutes are selected, the cursor at their beginning.
    EXPECT_EQ(line->selectedText(), QStringLiteral("00"));
    EXPECT_EQ(line->selectionStart(), 3);
    // The selection runs backwards, so the cursor stands before the minutes and the next digit
    // goes into them.
    EXPECT_EQ(line->cursorPosition(), 3);
    QTest::keyClick(&edit, Qt::Key_3);
    QTest::keyClick(&edit, Qt::Key_4);
    EXPECT_EQ(line->text(), QStringLiteral("12:34:10"));
    EXPECT_EQ(line->selectedText(), QStringLiteral("10"));
    QTest::keyClick(&edit, Qt::Key_5);
    QTest::keyClick(&edit, Qt::Key_6);
    EXPECT_EQ(line->text(), QStringLiteral("12:34:56"));
    EXPECT_EQ(edit.value(), editorsSpan(12, 34, 56));
    // The end of the last section keeps the cursor.
    EXPECT_EQ(line->cursorPosition(), 8);
    EXPECT_EQ(line->selectedText(), QString());

    // Moving into another section selects it whole.
    line->setCursorPosition(1);
    EXPECT_EQ(line->selectedText(), QStringLiteral("12"));
    line->setCursorPosition(4);
    EXPECT_EQ(line->selectedText(), QStringLiteral("34"));
}

// A greyed editor (the reminder's time while the reminder is off) shows
// no selected section, whether it or its page was disabled, and a value
// shown meanwhile selects none either; enabled again, it selects as
// before.
TEST(TimeSpanEditor, ADisabledEditorShowsNoSelectedSection) {
    QWidget page;
    // The page owns the editor and deletes it at the end of the test.
    auto* edit = new TimeSpanEdit(&page);
    QLineEdit* line = editorsLineOf(edit);
    ASSERT_NE(line, nullptr);
    struct Case {
        const char* how;
        QWidget* disabled;
    };
    // Disabling the page reaches the editor through its parent, without a call on the editor
    // itself, so both ways must clear the selection.
    for (const Case& c : {Case{"the editor", edit}, Case{"its page", &page}}) {
        SCOPED_TRACE(c.how);
        // A value shown while enabled leaves its last section selected.
        edit->timeSpan(editorsSpan(1, 0, 0));
        // Without a selection to begin with, the check after disabling would prove nothing.
        ASSERT_EQ(line->selectedText(), QStringLiteral("00"));
        c.disabled->setEnabled(false);
        ASSERT_FALSE(edit->isEnabled());
        EXPECT_FALSE(line->hasSelectedText());
        edit->timeSpan(editorsSpan(2, 30, 0));
        EXPECT_EQ(line->text(), QStringLiteral("02:30:00"));
        EXPECT_EQ(edit->value(), editorsSpan(2, 30, 0));
        EXPECT_FALSE(line->hasSelectedText());
        c.disabled->setEnabled(true);
        // Enabling alone brings no selection back; it takes a move of the cursor, which then
        // selects the minutes.
        EXPECT_FALSE(line->hasSelectedText());
        line->setCursorPosition(4);
        EXPECT_EQ(line->selectedText(), QStringLiteral("30"));
    }
}

TEST(RefusingTimeEditor, StepsOverItsIllegalText) {
    struct Case {
        const char* illegal;
        int steps;
        const char* landed;
    };
    // Steps start at 21:00. With "22:00" refused, one step up passes over it and lands on 23:00;
    // with "23:00" refused, the step ends at 22:00 without meeting it. Downwards, 20:00 is skipped
    // for 19:00.
    const Case cases[] = {{"22:00", 1, "23:00"},
                          {"23:00", 1, "22:00"},
                          {"20:00", -1, "19:00"},
                          {"", 1, "22:00"}};
    for (const Case& c : cases) {
        DateTimeEdit edit(nullptr, QString::fromLatin1(c.illegal));
        // The refused text is compared with what the editor displays, so the format has to match
        // the way it is written.
        edit.setDisplayFormat(QStringLiteral("hh:mm"));
        edit.setTime(QTime(21, 0));
        edit.setCurrentSection(QDateTimeEdit::HourSection);
        QSignalSpy texts(&edit, &DateTimeEdit::textChanged);
        edit.stepBy(c.steps);
        EXPECT_EQ(edit.time().toString(QStringLiteral("hh:mm")), QString::fromLatin1(c.landed)) << c.illegal;
        // Guards last(). The final text must be the one landed on, whatever was announced on the
        // way.
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.last().at(0).toString(), QString::fromLatin1(c.landed));
    }

    DateTimeEdit edit;
    edit.setDisplayFormat(QStringLiteral("hh:mm"));
    QString text = QStringLiteral("07:00");
    int position = 0;
    EXPECT_EQ(edit.validate(text, position), QValidator::Acceptable);
    // The refused text can change after construction: the same text that was acceptable a moment
    // ago is now invalid.
    edit.illegalText(QStringLiteral("07:00"));
    EXPECT_EQ(edit.validate(text, position), QValidator::Invalid);
}

TEST(ClockDial, AnglesOfThePeriod) {
    struct Case {
        QTime from;
        QTime to;
        int fromAngle;
        int toAngle;
    };
    // Angles are sixteenths of a degree, counter-clockwise from three o'clock, so twelve is 90 *
    // 16 = 1440. 22:00 stands at ten: (90 - 300) * 16 = -3360. 7:00 gives (90 - 210) * 16 = -1920,
    // and a full turn of 5760 is taken off to keep the end clockwise of the start: -7680. Noon to
    // midnight meets at one angle, as the dial has twelve hours.
    const Case cases[] = {
        {QTime(22, 0), QTime(7, 0), -3360, -7680}, {QTime(0, 0), QTime(6, 30), 1440, -1680},
        {QTime(13, 15), QTime(13, 45), 840, 600},  {QTime(12, 0), QTime(0, 0), 1440, 1440},
        {QTime(23, 59), QTime(0, 1), -4312, -4328}, {QTime(9, 0), QTime(9, 0), -2880, -2880},
    };
    for (const Case& c : cases) {
        AnalogWatchWidget dial;
        EXPECT_EQ(dial.fromAngle(), 1440);
        EXPECT_EQ(dial.toAngle(), 1440);
        dial.setFromTime(c.from);
        dial.setToTime(c.to);
        EXPECT_EQ(dial.fromAngle(), c.fromAngle) << c.from.toString().toStdString();
        EXPECT_EQ(dial.toAngle(), c.toAngle) << c.to.toString().toStdString();
    }
}

namespace {

// The dial painted over a red ground, without the widget's background.
QImage clockDialPainted(const QSize& size, const QTime& from, const QTime& to) {
    AnalogWatchWidget dial;
    dial.resize(size);
    dial.setFromTime(from);
    dial.setToTime(to);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0));
    // The default flags of render() would also draw the window background and cover the red that
    // the tests look for outside the dial.
    dial.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Face and period are both lighter than 100 in grey, so what is found is the ink of numbers or
// lines. The red ground has a grey of 87 and would count as dark, so the area must lie inside the
// dial. Its right and bottom edges are included.
bool clockDialDarkIn(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

struct DoubleTypingCase {
    const char* typed;
    QLocale::Language language;
    const char* shown;
    std::vector<double> reported;
};

TEST(DoubleLineEditTest, FiltersWhatIsTypedAndReportsEachGoodValue) {
    // A report follows each key after which the text parses, even if the key was dropped. For
    // "1.23456" the 5 and the 6 are cut, yet 1.234 is reported again for both. A lone "-" leaves
    // nothing to parse, so "-5" reports once. The comma is dropped in English, giving 15, and is
    // the decimal sign in German.
    const std::vector<DoubleTypingCase> cases = {
        {"1.23456", QLocale::English, "1.234", {1, 1, 1.2, 1.23, 1.234, 1.234, 1.234}},
        {"1.2.3", QLocale::English, "1.23", {1, 1, 1.2, 1.2, 1.23}},
        {"-5", QLocale::English, "5", {5}},
        {"a1,5", QLocale::English, "15", {1, 1, 15}},
        {"2,5", QLocale::German, "2,5", {2, 2, 2.5}},
    };
    for (const DoubleTypingCase& c : cases) {
        SCOPED_TRACE(c.typed);
        DoubleLineEdit edit;
        // Set before typing, because the accepted decimal sign comes from the locale.
        edit.setLocale(QLocale(c.language));
        std::vector<double> reported;
        QObject::connect(&edit, &DoubleLineEdit::valueChanged, [&reported](double v) { reported.push_back(v); });
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text().toStdString(), c.shown);
        // Fatal, so that the loop cannot read past the shorter list.
        ASSERT_EQ(reported.size(), c.reported.size());
        for (std::size_t i = 0; i < reported.size(); ++i)
            EXPECT_DOUBLE_EQ(reported[i], c.reported[i]) << "report " << i;
        EXPECT_DOUBLE_EQ(edit.value(), c.reported.back());
    }
}

TEST(DoubleLineEditTest, CutsExcessDecimalsAtTheCursorWhenItIsNotAtTheEnd) {
    DoubleLineEdit edit;
    edit.setLocale(QLocale(QLocale::English));
    QTest::keyClicks(&edit, QStringLiteral("1.234"));
    edit.setCursorPosition(2);
    // The text becomes "1.9234", one decimal too many. The digit after the cursor is removed, not
    // the one just typed, so typing in the middle acts like overwriting.
    QTest::keyClicks(&edit, QStringLiteral("9"));
    EXPECT_EQ(edit.text(), "1.934");
    EXPECT_DOUBLE_EQ(edit.value(), 1.934);
    EXPECT_EQ(edit.cursorPosition(), 3);
}

TEST(DoubleLineEditTest, KeepsTheLastGoodValueAndIgnoresSmallChangesAndPaste) {
    DoubleLineEdit edit;
    edit.setLocale(QLocale(QLocale::English));
    QSignalSpy reported(&edit, &DoubleLineEdit::valueChanged);
    QSignalSpy edited(&edit, &QLineEdit::textEdited);

    edit.setValue(1.0);
    EXPECT_EQ(edit.text(), "1.000");
    // A difference of 0.0004 does not show in three decimals and is ignored, value included;
    // 0.9989 is 0.0011 away and is taken, shown rounded.
    edit.setValue(1.0004);
    EXPECT_EQ(edit.text(), "1.000");
    EXPECT_DOUBLE_EQ(edit.value(), 1.0);
    edit.setValue(0.9989);
    EXPECT_EQ(edit.text(), "0.999");
    // Values set from code are reported neither as a new value nor as an edit, so a page can fill
    // the field without hearing itself.
    EXPECT_EQ(reported.size(), 0);
    EXPECT_EQ(edited.size(), 0);

    // Cleared: nothing parses, nothing is reported; leaving shows the value.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(reported.size(), 0);
    // The empty text did not replace the kept value, so Return can write it back.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), "0.999");

    QApplication::clipboard()->setText(QStringLiteral("42"));
    edit.selectAll();
    // Everything is selected, so an accepted paste would have replaced the whole text with 42.
    QTest::keySequence(&edit, QKeySequence(QKeySequence::Paste));
    EXPECT_EQ(edit.text(), "0.999");
    EXPECT_EQ(reported.size(), 0);
}

} // namespace

TEST(ClockDial, ShadesThePeriodClockwise) {
    // Colours are compared exactly, so the points below must keep clear of the numbers and of
    // smoothed edges.
    const QRgb face = qRgb(237, 237, 237);
    const QRgb period = qRgb(143, 143, 143);
    // From ten o'clock clockwise to seven: 270 degrees, all but eight and nine.
    const QImage night = clockDialPainted(QSize(100, 100), QTime(22, 0), QTime(7, 0));
    EXPECT_EQ(night.pixel(75, 50), period);  // three
    EXPECT_EQ(night.pixel(50, 75), period);  // six
    EXPECT_EQ(night.pixel(50, 25), period);  // twelve
    EXPECT_EQ(night.pixel(25, 50), face);    // nine
    EXPECT_EQ(night.pixel(30, 62), face);    // eight
    // The corner lies outside the circle and keeps the ground colour.
    EXPECT_EQ(night.pixel(2, 2), qRgb(255, 0, 0));

    // Equal times mean an empty period, not a full turn: the three points show the plain face.
    const QImage none = clockDialPainted(QSize(100, 100), QTime(15, 0), QTime(15, 0));
    EXPECT_EQ(none.pixel(50, 75), face);
    EXPECT_EQ(none.pixel(25, 50), face);
    EXPECT_EQ(none.pixel(50, 25), face);
    // The numbers in their boxes: "12" below the top of the dial.
    EXPECT_TRUE(clockDialDarkIn(none, QRect(QPoint(45, 5), QPoint(54, 13))));
}

TEST(ClockDial, SmallDialsLeaveOutTheNumbersAndTinyOnesEverything) {
    // Radius 10: no numbers ("12" would stand at rows 4 to 13).
    const QImage small = clockDialPainted(QSize(22, 22), QTime(3, 0), QTime(3, 0));
    // The face is still painted at this size; the numbers alone are left out.
    EXPECT_EQ(small.pixel(11, 15), qRgb(237, 237, 237));
    EXPECT_FALSE(clockDialDarkIn(small, QRect(QPoint(8, 5), QPoint(13, 9))));
    // Radius 11: they are drawn.
    const QImage larger = clockDialPainted(QSize(24, 24), QTime(3, 0), QTime(3, 0));
    EXPECT_TRUE(clockDialDarkIn(larger, QRect(QPoint(8, 5), QPoint(15, 13))));

    // The smaller side decides: a long but narrow area leaves no room for a dial either. The
    // period is not empty, so any shading would show as a pixel that is no longer red.
    for (const QSize& size : {QSize(2, 2), QSize(2, 40), QSize(40, 1)}) {
        const QImage tiny = clockDialPainted(size, QTime(22, 0), QTime(7, 0));
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                EXPECT_EQ(tiny.pixel(x, y), qRgb(255, 0, 0));
    }
}
