/*
 * Shows a WatchData in the watch tab and sends edits back as a whole. data() keeps a copy, hides
 * what the device lacks and fills the controls between beginUpdate() and endUpdate(). Edits end in
 * onViewUpdated(), which rereads the controls into the copy and emits it with dataChanged; while
 * an update runs, or before the first data(), it does nothing. The request for the computer's time
 * goes its own way, as a numbered action. Combo boxes work by position, so their entries must keep
 * the order of the value lists.
 */
#include "corvid/settings/watch/watchwidget.h"

#include "corvid/settings/framework/tools.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Adding entries to an empty combo box selects the first one by itself, so the index is set
// afterwards; -1 leaves nothing selected. These steps can emit currentIndexChanged, which is why
// the fills run inside an update.
void watchWidgetFill(QComboBox* combo, const QStringList& texts, int index) {
    combo->clear();
    combo->addItems(texts);
    combo->setCurrentIndex(index);
}

template <typename W>
W* watchWidgetMake(QWidget* parent, const char* name) {
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// Builds the controls and sets their texts before connecting them, so that values set during the
// build do not reach the slots.
WatchWidget::WatchWidget(QWidget* parent) : View(parent) {
    setupUi();
    retranslateUi();
    // The calendar exists here only because setupUi turned the calendar popup on; without that
    // calendarWidget() returns null.
    m_dateEdit->calendarWidget()->setFirstDayOfWeek(static_cast<Qt::DayOfWeek>(Tools::firstDayOfWeek()));
    m_useSystemTimePushButton->hide();
    m_time1Edit->hide();

    // The toggled signal comes only when the state changes, so both fields start disabled in
    // setupUi to match the unchecked box.
    connect(m_alarmCheckBox, &QCheckBox::toggled, m_alarmTimeEdit, &QWidget::setEnabled);
    connect(m_alarmCheckBox, &QCheckBox::toggled, m_alarmTypeComboBox, &QWidget::setEnabled);

    for (QCheckBox* box : {m_alarmCheckBox, m_time2InUseCheckBox})
        connect(box, &QCheckBox::toggled, this, &WatchWidget::onViewUpdated);
    for (QTimeEdit* edit : {m_alarmTimeEdit, m_time1Edit})
        connect(edit, &QTimeEdit::timeChanged, this, &WatchWidget::onViewUpdated);
    connect(m_dateEdit, &QDateEdit::dateChanged, this, &WatchWidget::onViewUpdated);
    for (QComboBox* combo : {m_alarmTypeComboBox, m_timeFormatComboBox, m_time2ComboBox, m_dateFormatComboBox,
                             m_separatorComboBox, m_weekStartDayComboBox})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &WatchWidget::onViewUpdated);
    connect(m_useSystemTimePushButton, &QPushButton::clicked, this, &WatchWidget::onUseComputerTimeClicked);
    connect(m_useSystemTimeCheckBox, &QCheckBox::toggled, this, &WatchWidget::onUseComputerTimeToggled);
}

void WatchWidget::setupUi() {
    setObjectName(QStringLiteral("WatchWidget"));
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    m_timeGroupBox = watchWidgetMake<QGroupBox>(this, "timeGroupBox");
    auto* gridLayout = new QGridLayout(m_timeGroupBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_timeLabel = watchWidgetMake<QLabel>(m_timeGroupBox, "timeLabel");
    m_timeFormatComboBox = watchWidgetMake<QComboBox>(m_timeGroupBox, "timeFormatComboBox");
    m_timeFormatComboBox->setMinimumWidth(83);
    m_useSystemTimeCheckBox = watchWidgetMake<QCheckBox>(m_timeGroupBox, "useSystemTimeCheckBox");
    m_useSystemTimeLabel = watchWidgetMake<QLabel>(m_timeGroupBox, "useSystemTimeLabel");
    m_time2Label = watchWidgetMake<QLabel>(m_timeGroupBox, "time2Label");
    m_time2ComboBox = watchWidgetMake<QComboBox>(m_timeGroupBox, "time2ComboBox");
    m_time2ComboBox->setMinimumWidth(77);
    m_hourLabel = watchWidgetMake<QLabel>(m_timeGroupBox, "hourLabel");
    m_time2InUseCheckBox = watchWidgetMake<QCheckBox>(m_timeGroupBox, "time2InUseCheckBox");
    m_time2InUseLabel = watchWidgetMake<QLabel>(m_timeGroupBox, "time2InUseLabel");
    // The switches' words are the last column: in the settings window's
    // tabs a larger font leaves them too little room, and they wrap there
    // rather than lose their ends.
    for (QLabel* label : {m_useSystemTimeLabel, m_time2InUseLabel})
        label->setWordWrap(true);
    m_time1Edit = watchWidgetMake<QTimeEdit>(m_timeGroupBox, "time1Edit");
    m_time1Edit->setDisplayFormat(tr("hh:mm"));
    m_time1Edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_useSystemTimePushButton = watchWidgetMake<QPushButton>(m_timeGroupBox, "useSystemTimePushButton");
    gridLayout->addWidget(m_timeLabel, 0, 0);
    // Spans the two columns that row 1 needs for the offset and its "h", so the switches line up
    // in column 3.
    gridLayout->addWidget(m_timeFormatComboBox, 0, 1, 1, 2);
    gridLayout->addWidget(m_useSystemTimeCheckBox, 0, 3);
    gridLayout->addWidget(m_useSystemTimeLabel, 0, 4);
    gridLayout->addWidget(m_time2Label, 1, 0);
    gridLayout->addWidget(m_time2ComboBox, 1, 1);
    gridLayout->addWidget(m_hourLabel, 1, 2);
    gridLayout->addWidget(m_time2InUseCheckBox, 1, 3);
    gridLayout->addWidget(m_time2InUseLabel, 1, 4);
    gridLayout->addWidget(m_time1Edit, 2, 1);
    gridLayout->addWidget(m_useSystemTimePushButton, 2, 3, 1, 2);
    // The empty last column takes the spare width and keeps the controls at the left.
    gridLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 5);
    verticalLayout->addWidget(m_timeGroupBox);

    m_dateGroupBox = watchWidgetMake<QGroupBox>(this, "dateGroupBox");
    auto* gridLayout2 = new QGridLayout(m_dateGroupBox);
    gridLayout2->setObjectName(QStringLiteral("gridLayout_2"));
    m_dateLabel = watchWidgetMake<QLabel>(m_dateGroupBox, "dateLabel");
    m_dateEdit = watchWidgetMake<QDateEdit>(m_dateGroupBox, "dateEdit");
    m_dateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_dateEdit->setCalendarPopup(true);
    m_dateFormatLabel = watchWidgetMake<QLabel>(m_dateGroupBox, "dateFormatLabel");
    m_dateFormatComboBox = watchWidgetMake<QComboBox>(m_dateGroupBox, "comboBoxDateFormat");
    m_separatorLabel = watchWidgetMake<QLabel>(m_dateGroupBox, "timeSeparatorFormatLabel");
    m_separatorComboBox = watchWidgetMake<QComboBox>(m_dateGroupBox, "comboBoxTimeSeparator");
    m_weekStartDayLabel = watchWidgetMake<QLabel>(m_dateGroupBox, "weekStartDayLabel");
    m_weekStartDayComboBox = watchWidgetMake<QComboBox>(m_dateGroupBox, "comboBoxWeekStartDay");
    gridLayout2->addWidget(m_dateLabel, 0, 0);
    gridLayout2->addWidget(m_dateEdit, 0, 1);
    gridLayout2->addWidget(m_dateFormatLabel, 1, 0);
    gridLayout2->addWidget(m_dateFormatComboBox, 1, 1);
    gridLayout2->addWidget(m_separatorLabel, 2, 0);
    gridLayout2->addWidget(m_separatorComboBox, 2, 1);
    gridLayout2->addWidget(m_weekStartDayLabel, 3, 0);
    gridLayout2->addWidget(m_weekStartDayComboBox, 3, 1);
    gridLayout2->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    verticalLayout->addWidget(m_dateGroupBox);

    m_alarmGroupBox = watchWidgetMake<QGroupBox>(this, "alarmGroupBox");
    auto* gridLayout3 = new QGridLayout(m_alarmGroupBox);
    gridLayout3->setObjectName(QStringLiteral("gridLayout_3"));
    m_alarmCheckBox = watchWidgetMake<QCheckBox>(m_alarmGroupBox, "alarmCheckBox");
    m_alarmTimeEdit = watchWidgetMake<QTimeEdit>(m_alarmGroupBox, "alarmTimeEdit");
    m_alarmTimeEdit->setDisplayFormat(tr("hh:mm"));
    m_alarmTimeEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_alarmTimeEdit->setCurrentSection(QDateTimeEdit::HourSection);
    m_alarmTimeEdit->setEnabled(false);
    m_alarmTypeComboBox = watchWidgetMake<QComboBox>(m_alarmGroupBox, "alarmTypeComboBox");
    m_alarmTypeComboBox->setEnabled(false);
    gridLayout3->addWidget(m_alarmCheckBox, 0, 0);
    gridLayout3->addWidget(m_alarmTimeEdit, 0, 1);
    gridLayout3->addWidget(m_alarmTypeComboBox, 0, 2);
    gridLayout3->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    verticalLayout->addWidget(m_alarmGroupBox);
    // Takes the height left over, so the groups stay at the top even when one of them is hidden.
    verticalLayout->addStretch(1);
}

void WatchWidget::retranslateUi() {
    m_timeGroupBox->setTitle(tr("Time"));
    m_timeLabel->setText(tr("Time format"));
    // The words are in the label beside the box, because a check box does not wrap its own text.
    m_useSystemTimeCheckBox->setText(QString());
    m_useSystemTimeLabel->setText(tr("Use computer time"));
    m_time2Label->setText(tr("Time 2"));
    m_hourLabel->setText(tr("h"));
    m_time2InUseLabel->setText(tr("Use time 2"));
    m_dateGroupBox->setTitle(tr("Date"));
    m_dateLabel->setText(tr("Date"));
    m_dateFormatLabel->setText(tr("Format"));
    m_separatorLabel->setText(tr("Separator"));
    m_weekStartDayLabel->setText(tr("First Day of Week"));
    m_alarmGroupBox->setTitle(tr("Alarm"));
    m_alarmCheckBox->setText(tr("Alarm"));
    m_useSystemTimePushButton->setText(tr("Use computer time"));
}

void WatchWidget::changeEvent(QEvent* event) {
    // The fixed texts are renewed by retranslateUi; the combo box entries come from the data's
    // name lists, and it does not touch them.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        retranslate();
    }
    View::changeEvent(event);
}

QString WatchWidget::dateDisplayFormat(const QString& deviceFormat, const QString& separator) {
    QString format = deviceFormat;
    // In Qt's format strings a small m means minutes and a capital M months.
    format.replace(QLatin1Char('m'), QLatin1Char('M'));
    // Puts the separator where the letter changes. With "ddMMyy" and ".", position 2 differs from
    // 1, giving "dd.MMyy"; i moves past the dot and the first M, and the next change, at 5, gives
    // "dd.MM.yy". Without the jump the separator itself would count as a change and be inserted
    // again and again.
    for (int i = 1; i < format.size() - 1; ++i) {
        if (format[i] != format[i - 1]) {
            format.insert(i, separator);
            i += separator.size();
        }
    }
    return format;
}

// Null or data of another type is ignored, and the controls keep what they show. Otherwise a copy
// is taken, which later edits change in place of the caller's object.
void WatchWidget::data(const Data* data) {
    const auto* watch = dynamic_cast<const WatchData*>(data);
    if (!watch)
        return;
    // Filling the controls emits their change signals; without this, onViewUpdated would copy
    // half-filled controls over m_data, which is still being read below.
    beginUpdate();
    m_data = *watch;
    m_hasData = true;

    // The device's clock runs on since it was read.
    QDateTime shown = m_data.deviceDateTime;
    // Adds the time passed on the computer since the reading. A device time of 23:59:50 shown 20
    // seconds later becomes 00:00:10 of the next day, so the date shown moves on too.
    if (shown.isValid() && m_data.readAt.isValid())
        shown = shown.addMSecs(Tools::toTimeSpan(QDateTime::currentDateTime()).totalMilliseconds() -
                               Tools::toTimeSpan(m_data.readAt).totalMilliseconds());

    m_alarmGroupBox->setVisible(m_data.alarmSupported);
    m_alarmCheckBox->setVisible(m_data.alarmSupported);
    m_alarmTimeEdit->setVisible(m_data.alarmSupported);
    m_alarmTypeComboBox->setVisible(m_data.alarmSupported);
    // A change here also enables or disables the alarm's time and repeat, through the toggled
    // connections.
    m_alarmCheckBox->setChecked(m_data.alarmOn);
    m_alarmTimeEdit->setTime(m_data.alarmTime);
    watchWidgetFill(m_alarmTypeComboBox, m_data.alarmRepeatNames, m_data.alarmRepeatIndex);

    m_useSystemTimeCheckBox->setVisible(m_data.dateTimeSupported);
    m_useSystemTimeLabel->setVisible(m_data.dateTimeSupported);
    m_useSystemTimeCheckBox->setChecked(m_data.useComputerTime);

    m_timeLabel->setVisible(m_data.timeFormatSupported);
    m_timeFormatComboBox->setVisible(m_data.timeFormatSupported);
    watchWidgetFill(m_timeFormatComboBox, m_data.timeFormatNames, m_data.timeFormatIndex);

    // The type is spelled out because pointers to different widget classes give no common type to
    // deduce.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_time2Label, m_time2ComboBox, m_hourLabel,
                                                           m_time2InUseCheckBox, m_time2InUseLabel})
        widget->setVisible(m_data.time2Supported);
    watchWidgetFill(m_time2ComboBox, m_data.time2Names, m_data.time2Index);
    m_time2InUseCheckBox->setChecked(m_data.useTime2);

    m_dateLabel->setVisible(m_data.dateTimeSupported);
    m_dateEdit->setVisible(m_data.dateTimeSupported);
    // The range comes before the date, which would otherwise be forced into the former range.
    m_dateEdit->setDateRange(m_data.minimumDateTime.date(), m_data.maximumDateTime.date());
    m_dateEdit->setDate(shown.date());

    // Both a pattern and a separator are needed, and their indices are checked before they are
    // used on the lists.
    const bool formatKnown =
        m_data.dateFormatSupported && m_data.separatorSupported && m_data.dateFormatIndex >= 0 &&
        m_data.dateFormatIndex < m_data.dateFormatValues.size() && m_data.separatorIndex >= 0 &&
        m_data.separatorIndex < m_data.separatorValues.size();
    m_dateEdit->setDisplayFormat(formatKnown ? dateDisplayFormat(m_data.dateFormatValues[m_data.dateFormatIndex],
                                                                 m_data.separatorValues[m_data.separatorIndex])
                                             : QString());

    m_dateFormatLabel->setVisible(m_data.dateFormatSupported);
    m_dateFormatComboBox->setVisible(m_data.dateFormatSupported);
    watchWidgetFill(m_dateFormatComboBox, m_data.dateFormatNames, m_data.dateFormatIndex);
    m_separatorLabel->setVisible(m_data.separatorSupported);
    m_separatorComboBox->setVisible(m_data.separatorSupported);
    watchWidgetFill(m_separatorComboBox, m_data.separatorValues, m_data.separatorIndex);
    m_weekStartDayLabel->setVisible(m_data.firstDaySupported);
    m_weekStartDayComboBox->setVisible(m_data.firstDaySupported);
    watchWidgetFill(m_weekStartDayComboBox, m_data.firstDayNames, m_data.firstDayIndex);
    endUpdate();
}

// Rereads the controls together, whichever of them changed. Before the first data() they hold
// nothing from a device, so nothing is sent.
void WatchWidget::onViewUpdated() {
    if (isUpdating() || !m_hasData)
        return;
    m_data.alarmOn = m_alarmCheckBox->isChecked();
    m_data.alarmTime = m_alarmTimeEdit->time();
    // An empty combo box gives -1, which writeDevice does not write as a value.
    m_data.alarmRepeatIndex = m_alarmTypeComboBox->currentIndex();
    // A clock time of the unit, held as its date-times are (UTC spec).
    const QDateTime chosen(m_dateEdit->date(), m_time1Edit->time(), Qt::UTC);
    // data() adds the time since readAt, so a changed date-time needs a new one; with the old
    // reading time, the span already passed would be added to the new choice. Saving takes only
    // the date from here.
    if (chosen != m_data.deviceDateTime) {
        m_data.deviceDateTime = chosen;
        m_data.readAt = QDateTime::currentDateTime();
    }
    m_data.timeFormatIndex = m_timeFormatComboBox->currentIndex();
    m_data.time2Index = m_time2ComboBox->currentIndex();
    m_data.dateFormatIndex = m_dateFormatComboBox->currentIndex();
    m_data.separatorIndex = m_separatorComboBox->currentIndex();
    m_data.firstDayIndex = m_weekStartDayComboBox->currentIndex();
    m_data.useTime2 = m_time2InUseCheckBox->isChecked();
    // Receivers get a pointer to the widget's own copy, which the next edit or data() changes.
    emit dataChanged(&m_data);
}

// Sends 1 to ask for the computer's time and 2 to withdraw the request, while the push button
// sends 0; m_data is not changed here.
void WatchWidget::onUseComputerTimeToggled(bool on) {
    emit action(on ? 1 : 2);
}

void WatchWidget::onUseComputerTimeClicked() {
    emit action(0);
}
