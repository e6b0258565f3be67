/*
 * Builds a form with a training group and a reminder group, and passes values both ways between it
 * and its owner. The setters fill the controls with their signals blocked, so a value put in by
 * code is not reported back as an edit; what the user changes leaves through the ...Changed
 * signals. Combo choices go through tables of key and text: a setter finds the item by its text,
 * and a handler turns the chosen text back into its key. The owner therefore fills a combo's items
 * before selecting a value, and whenever the tables are rebuilt the items are given the new texts.
 */
#include "corvid/settings/training/trainingsettingswidget.h"

#include "corvid/settings/editors/timespanedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Creates a child of `parent`, which owns it, and gives it an object name. The names matter beyond
// styling: connectSlotsByName finds the combos by them.
template <typename W>
W* trainingFormMake(QWidget* parent, const char* name) {
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The decimals are set before the maximum because a QDoubleSpinBox rounds its bounds to the
// decimals in force. The minimum stays at Qt's default of 0 until a limits setter replaces it.
QDoubleSpinBox* trainingFormSpinBox(QWidget* parent, const char* name, int decimals, double maximum) {
    auto* spin = trainingFormMake<QDoubleSpinBox>(parent, name);
    spin->setDecimals(decimals);
    spin->setMaximum(maximum);
    spin->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return spin;
}

// The first key of the table, in ascending order, whose text is `text`;
// 0 when none is.
int trainingFormKeyOf(const QMap<int, QString>& table, const QString& text) {
    // QMap iterates in key order, so if a translation gave two entries the same text, the lower
    // key would win.
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        if (it.value() == text)
            return it.key();
    }
    return 0;
}

// Drops the fraction of a second toward zero: 90.7 becomes a span of 90 seconds, and -1.5 one of
// -1 second.
TimeSpan trainingFormSeconds(double seconds) {
    return TimeSpan(static_cast<std::int64_t>(std::trunc(seconds)) * TimeSpan::kSecondMs);
}

} // namespace

// The steps depend on their order: the widgets must exist and carry their names before anything is
// connected, and the initial states are set before the connections so that they emit nothing.
TrainingSettingsWidget::TrainingSettingsWidget(QWidget* parent) : QWidget(parent) {
    setupUi();
    retranslateUi();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_checkBoxPaceLock, m_labelPlusMinus,
                                                           m_doubleSpinBoxPaceLockLimits, m_labelPaceLockLimitsUnit})
        widget->hide();
    connect(m_checkBoxPaceLock, &QCheckBox::toggled, this, &TrainingSettingsWidget::paceLockChanged);
    connect(m_doubleSpinBoxPaceLockLimits, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &TrainingSettingsWidget::paceLockLimitsChanged);
    // Qt calls slots in the order they were connected, so the distance field is already enabled or
    // disabled when autoLapChanged reaches the owner. The reminder switch below is connected in
    // the same order.
    connect(m_checkBoxAutoLap, &QCheckBox::toggled, this, &TrainingSettingsWidget::enableAutoLapDistance);
    connect(m_checkBoxAutoLap, &QCheckBox::toggled, this, &TrainingSettingsWidget::autoLapChanged);
    connect(m_doubleSpinBoxAutoLapDistance, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &TrainingSettingsWidget::autoLapDistanceChanged);
    // Only the On button is connected. The two buttons exclude each other, so On toggles in both
    // directions and one connection reports both switching on and switching off.
    connect(m_radioButtonReminderOn, &QRadioButton::toggled, this, &TrainingSettingsWidget::enableReminder);
    connect(m_radioButtonReminderOn, &QRadioButton::toggled, this, &TrainingSettingsWidget::reminderChanged);
    connect(m_lineEditReminderName, &QLineEdit::textChanged, this, &TrainingSettingsWidget::reminderNameChanged);
    // The three value editors share the signal reminderValueChanged, which carries a bare number.
    // What the number means depends on the reminder unit chosen, so a receiver has to read the two
    // together.
    for (QDoubleSpinBox* spin : {m_doubleSpinBoxReminderConsumption, m_doubleSpinBoxReminderDistance})
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &TrainingSettingsWidget::reminderValueChanged);
    connect(m_timeEditReminderDuration, &TimeSpanEdit::timeSpanChanged, this,
            &TrainingSettingsWidget::reminderTimeSpanChanged);
    // The combos' private slots by their object names.
    QMetaObject::connectSlotsByName(this);
    // Fills the text tables for the first time, which the item and value setters need for their
    // lookups. As the speed combo is still empty, this also blanks the pace-lock unit label that
    // retranslateUi has just set.
    retranslate();
}

// Creates the widgets and layouts without texts; retranslateUi supplies those, so that a language
// change can repeat that part alone.
void TrainingSettingsWidget::setupUi() {
    setObjectName(QStringLiteral("TrainingSettingsWidget"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));

    m_groupBoxTraining = trainingFormMake<QGroupBox>(this, "groupBoxTraining");
    auto* training = new QGridLayout(m_groupBoxTraining);
    training->setObjectName(QStringLiteral("gridLayoutTraining"));
    m_labelSpeedUnits = trainingFormMake<QLabel>(m_groupBoxTraining, "labelSpeedUnits");
    // The object name must match the slot on_comboBoxSpeedUnitsX_activated, final X included. The
    // same holds for the sounds, PulseTap and reminder unit combos. After a rename on one side
    // only, the code still compiles but the choice is no longer reported.
    m_comboBoxSpeedUnits = trainingFormMake<QComboBox>(m_groupBoxTraining, "comboBoxSpeedUnitsX");
    m_labelTrainingSounds = trainingFormMake<QLabel>(m_groupBoxTraining, "labelTrainingSounds");
    m_comboBoxTrainingSounds = trainingFormMake<QComboBox>(m_groupBoxTraining, "comboBoxTrainingSoundsX");
    m_labelPulseTap = trainingFormMake<QLabel>(m_groupBoxTraining, "labelPulseTap");
    m_comboBoxPulseTap = trainingFormMake<QComboBox>(m_groupBoxTraining, "comboBoxPulseTapX");
    m_checkBoxPaceLock = trainingFormMake<QCheckBox>(m_groupBoxTraining, "checkBoxPaceLockX");
    m_labelPlusMinus = trainingFormMake<QLabel>(m_groupBoxTraining, "labelPlusMinus");
    m_doubleSpinBoxPaceLockLimits = trainingFormSpinBox(m_groupBoxTraining, "doubleSpinBoxPaceLockLimitsX", 1, 99.0);
    m_doubleSpinBoxPaceLockLimits->setMaximumHeight(25);
    m_labelPaceLockLimitsUnit = trainingFormMake<QLabel>(m_groupBoxTraining, "labelPaceLockLimitsUnit");
    m_labelPlusMinus->setEnabled(false);
    m_doubleSpinBoxPaceLockLimits->setEnabled(false);
    m_labelPaceLockLimitsUnit->setEnabled(false);
    m_checkBoxAutoLap = trainingFormMake<QCheckBox>(m_groupBoxTraining, "checkBoxAutoLapX");
    m_doubleSpinBoxAutoLapDistance = trainingFormSpinBox(m_groupBoxTraining, "doubleSpinBoxAutoLapDistanceX", 1, 99.0);
    m_doubleSpinBoxAutoLapDistance->setSingleStep(0.1);
    m_doubleSpinBoxAutoLapDistance->setMaximumHeight(50);
    m_labelAutoLapUnit = trainingFormMake<QLabel>(m_groupBoxTraining, "labelAutoLapUnit");
    // Starts disabled to agree with the unchecked box; from then on enableAutoLapDistance keeps
    // the two in step.
    m_doubleSpinBoxAutoLapDistance->setEnabled(false);
    m_labelAutoLapUnit->setEnabled(false);
    training->addWidget(m_labelSpeedUnits, 0, 0);
    training->addWidget(m_comboBoxSpeedUnits, 0, 1, 1, 3);
    training->addWidget(m_labelTrainingSounds, 1, 0);
    training->addWidget(m_comboBoxTrainingSounds, 1, 1, 1, 3);
    training->addWidget(m_labelPulseTap, 2, 0);
    training->addWidget(m_comboBoxPulseTap, 2, 1, 1, 3);
    training->addWidget(m_checkBoxPaceLock, 3, 0);
    training->addWidget(m_labelPlusMinus, 3, 1);
    training->addWidget(m_doubleSpinBoxPaceLockLimits, 3, 2);
    training->addWidget(m_labelPaceLockLimitsUnit, 3, 3);
    training->addWidget(m_checkBoxAutoLap, 4, 0);
    training->addWidget(m_doubleSpinBoxAutoLapDistance, 4, 1, 1, 2);
    training->addWidget(m_labelAutoLapUnit, 4, 3);
    // The expanding spacer in the last column takes the spare width, so the fields stay next to
    // their labels when the page is widened.
    training->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 4);
    outer->addWidget(m_groupBoxTraining);

    m_groupBoxReminder = trainingFormMake<QGroupBox>(this, "groupBoxReminder");
    auto* reminder = new QGridLayout(m_groupBoxReminder);
    reminder->setObjectName(QStringLiteral("gridLayoutReminder"));
    auto* switches = new QHBoxLayout;
    m_radioButtonReminderOn = trainingFormMake<QRadioButton>(m_groupBoxReminder, "radioButtonReminderOnX");
    m_radioButtonReminderOff = trainingFormMake<QRadioButton>(m_groupBoxReminder, "radioButtonReminderOffX");
    // Off is the starting state and agrees with the enableReminder(false) at the end of this
    // method. No signal is connected yet, so the owner hears nothing of it.
    m_radioButtonReminderOff->setChecked(true);
    switches->addWidget(m_radioButtonReminderOn);
    switches->addWidget(m_radioButtonReminderOff);
    switches->addStretch(1);
    m_labelReminderName = trainingFormMake<QLabel>(m_groupBoxReminder, "labelReminderName");
    m_lineEditReminderName = trainingFormMake<QLineEdit>(m_groupBoxReminder, "lineEditReminderNameX");
    m_labelReminderValue = trainingFormMake<QLabel>(m_groupBoxReminder, "labelReminderValue");
    m_stackedWidgetReminder = trainingFormMake<QStackedWidget>(m_groupBoxReminder, "stackedWidgetReminder");
    auto* consumptionPage = trainingFormMake<QWidget>(m_stackedWidgetReminder, "page_Consumption");
    auto* distancePage = trainingFormMake<QWidget>(m_stackedWidgetReminder, "page_Distance");
    auto* durationPage = trainingFormMake<QWidget>(m_stackedWidgetReminder, "page_Duration");
    m_doubleSpinBoxReminderConsumption =
        trainingFormSpinBox(consumptionPage, "doubleSpinBoxReminderConsumptionX", 0, 100000.0);
    m_doubleSpinBoxReminderDistance = trainingFormSpinBox(distancePage, "doubleSpinBoxReminderDistanceX", 1, 1000.0);
    m_timeEditReminderDuration = trainingFormMake<TimeSpanEdit>(durationPage, "timeEditReminderDurationX");
    m_timeEditReminderDuration->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    m_timeEditReminderDuration->setButtonSymbols(QAbstractSpinBox::NoButtons);
    const QList<QPair<QWidget*, QWidget*>> pages = {{consumptionPage, m_doubleSpinBoxReminderConsumption},
                                                    {distancePage, m_doubleSpinBoxReminderDistance},
                                                    {durationPage, m_timeEditReminderDuration}};
    // The order of `pages` gives each page its index in the stack. It must agree with
    // ConsumptionPage, DistancePage and DurationPage, which are used as indices; reordering one
    // without the other would show the wrong editor for a unit.
    for (const auto& page : pages) {
        auto* layout = new QHBoxLayout(page.first);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page.second);
        m_stackedWidgetReminder->addWidget(page.first);
    }
    m_stackedWidgetReminder->setCurrentIndex(ConsumptionPage);
    m_comboBoxReminderUnits = trainingFormMake<QComboBox>(m_groupBoxReminder, "comboBoxReminderUnitsX");
    reminder->addLayout(switches, 0, 0, 1, 3);
    reminder->addWidget(m_labelReminderName, 1, 0);
    reminder->addWidget(m_lineEditReminderName, 1, 1, 1, 2);
    reminder->addWidget(m_labelReminderValue, 2, 0);
    reminder->addWidget(m_stackedWidgetReminder, 2, 1);
    reminder->addWidget(m_comboBoxReminderUnits, 2, 2);
    reminder->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    outer->addWidget(m_groupBoxReminder);
    outer->addStretch(1);
    enableReminder(false);
}

void TrainingSettingsWidget::retranslateUi() {
    m_groupBoxTraining->setTitle(tr("Training"));
    m_labelSpeedUnits->setText(tr("Speed units"));
    m_labelTrainingSounds->setText(tr("Training sounds"));
    m_labelPulseTap->setText(tr("PulseTap"));
    m_checkBoxPaceLock->setText(tr("PaceLock"));
    m_labelPlusMinus->setText(tr("+/-"));
    m_labelPaceLockLimitsUnit->setText(tr("Km/h"));
    m_checkBoxAutoLap->setText(tr("Automatic lap"));
    m_labelAutoLapUnit->setText(tr("km"));
    m_groupBoxReminder->setTitle(tr("Reminder"));
    m_radioButtonReminderOn->setText(tr("On"));
    m_radioButtonReminderOff->setText(tr("Off"));
    m_labelReminderName->setText(tr("Name"));
    m_labelReminderValue->setText(tr("When"));
}

// The texts are translated at the time of the call, so the tables have to be rebuilt after a
// language change. Within one table the texts must differ from each other, because the handlers
// get from the text back to the key.
void TrainingSettingsWidget::buildTables() {
    m_reminderUnitTexts = {{ReminderUnitHours, tr("hr")},          {ReminderUnitDuration, tr("hh:mm:ss")},
                           {ReminderUnitKilocalories, tr("kcal")}, {ReminderUnitJoules, tr("joule")},
                           {ReminderUnitKilometers, tr("km")},     {ReminderUnitMiles, tr("mi")}};
    m_pulseTapTexts = {{PulseTapOff, tr("Off")},
                       {PulseTapBacklight, tr("Backlight")},
                       {PulseTapChangeView, tr("Change view")},
                       {PulseTapShowLimits, tr("Show limits")},
                       {PulseTapShowTimeOfDay, tr("Show time of day")},
                       {PulseTapTakeLap, tr("Take lap")}};
    // Each speed entry holds the metric text first and the imperial one second; speedText picks
    // between them.
    m_speedTexts = {{SpeedUnitSpeed, qMakePair(tr("km/h"), tr("mph"))},
                    {SpeedUnitPace, qMakePair(tr("min/km"), tr("min/mi"))}};
    m_soundTexts = {{0, tr("Off")}, {1, tr("Soft")}, {2, tr("Loud")}, {3, tr("Very loud")}};
}

// Gives the text of a speed unit in the current unit system, for example "min/mi" for
// SpeedUnitPace under either imperial system and "min/km" otherwise. An unknown unit gives a null
// string.
QString TrainingSettingsWidget::speedText(int unit) const {
    if (!m_speedTexts.contains(unit))
        return QString();
    const QPair<QString, QString>& texts = m_speedTexts[unit];
    return m_unitSystem == QLocale::ImperialUSSystem || m_unitSystem == QLocale::ImperialUKSystem ? texts.second
                                                                                                   : texts.first;
}

// Rebuilds the tables and then renames the existing combo items to match. Both must happen
// together: the setters and handlers compare item texts with table texts, so items left in the old
// language would no longer be found.
void TrainingSettingsWidget::retranslate() {
    const bool imperial = m_unitSystem == QLocale::ImperialUSSystem || m_unitSystem == QLocale::ImperialUKSystem;
    m_labelAutoLapUnit->setText(imperial ? tr("mi") : tr("km"));
    buildTables();
    const QList<QPair<QComboBox*, const QMap<int, QString>*>> combos = {
        {m_comboBoxReminderUnits, &m_reminderUnitTexts},
        {m_comboBoxPulseTap, &m_pulseTapTexts},
        {m_comboBoxTrainingSounds, &m_soundTexts}};
    for (const auto& combo : combos) {
        const QSignalBlocker blocker(combo.first);
        // The key stored as item data identifies the entry whatever language its text is in.
        // Renaming in place also keeps the items and the current selection, which clearing and
        // refilling would lose.
        for (int i = 0; i < combo.first->count(); ++i)
            combo.first->setItemText(i, combo.second->value(combo.first->itemData(i).toInt()));
    }
    {
        const QSignalBlocker blocker(m_comboBoxSpeedUnits);
        for (int i = 0; i < m_comboBoxSpeedUnits->count(); ++i)
            m_comboBoxSpeedUnits->setItemText(i, speedText(m_comboBoxSpeedUnits->itemData(i).toInt()));
    }
    // Runs after the speed items are renamed, since it copies the text now selected.
    m_labelPaceLockLimitsUnit->setText(m_comboBoxSpeedUnits->currentText());
}

void TrainingSettingsWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The order matters: retranslateUi resets the distance unit to "km" and the pace-lock unit
        // to "Km/h", and retranslate then replaces both with the texts for the unit system and the
        // selected speed unit.
        retranslateUi();
        retranslate();
    }
    QWidget::changeEvent(event);
}

QString TrainingSettingsWidget::reminderNameText() const {
    return m_lineEditReminderName->text();
}

int TrainingSettingsWidget::reminderValuePage() const {
    return m_stackedWidgetReminder->currentIndex();
}

// Maps a reminder unit to the page with its editor: both time units share the duration page, both
// energy units the consumption page, and both length units the distance page. An unknown unit
// gives -1.
int TrainingSettingsWidget::valuePageOf(int unit) {
    switch (unit) {
    case ReminderUnitHours:
    case ReminderUnitDuration:
        return DurationPage;
    case ReminderUnitKilocalories:
    case ReminderUnitJoules:
        return ConsumptionPage;
    case ReminderUnitKilometers:
    case ReminderUnitMiles:
        return DistancePage;
    default:
        return -1;
    }
}

// Brings up the editor for `unit`. For an unknown unit the page in view stays, as -1 is no page to
// switch to.
void TrainingSettingsWidget::showValuePage(int unit) {
    const int page = valuePageOf(unit);
    if (page >= 0)
        m_stackedWidgetReminder->setCurrentIndex(page);
    // Discards the cached size hints so that the form is laid out again for the new page;
    // updateGeometry then tells the parent's layout that this widget's hint may have changed.
    if (layout())
        layout()->invalidate();
    updateGeometry();
}

void TrainingSettingsWidget::enableAutoLapDistance(bool on) {
    m_doubleSpinBoxAutoLapDistance->setEnabled(on);
    m_labelAutoLapUnit->setEnabled(on);
}

// Reached from the On button's toggled signal and directly from setupUi and reminder(), where that
// signal is either not connected yet or blocked.
void TrainingSettingsWidget::enableReminder(bool on) {
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_labelReminderName, m_lineEditReminderName, m_labelReminderValue, m_stackedWidgetReminder,
             m_doubleSpinBoxReminderConsumption, m_doubleSpinBoxReminderDistance, m_timeEditReminderDuration,
             m_comboBoxReminderUnits})
        widget->setEnabled(on);
}

// Has to come before speedUnitsItems: it renames the distance unit but not speed items already in
// the combo, while speedUnits looks for the text of the new system.
void TrainingSettingsWidget::unitSystem(QLocale::MeasurementSystem unitSystem) {
    m_unitSystem = unitSystem;
    const bool imperial = unitSystem == QLocale::ImperialUSSystem || unitSystem == QLocale::ImperialUKSystem;
    m_labelAutoLapUnit->setText(imperial ? tr("mi") : tr("km"));
}

void TrainingSettingsWidget::speedUnitsSupported(bool supported) {
    m_labelSpeedUnits->setVisible(supported);
    m_comboBoxSpeedUnits->setVisible(supported);
}

// Replaces the list, storing each unit as item data for a later retranslate. The selection is not
// restored, so speedUnits has to follow.
void TrainingSettingsWidget::speedUnitsItems(QList<SpeedUnit> items) {
    const QSignalBlocker blocker(m_comboBoxSpeedUnits);
    m_comboBoxSpeedUnits->clear();
    for (SpeedUnit unit : items)
        m_comboBoxSpeedUnits->addItem(speedText(unit), static_cast<int>(unit));
}

void TrainingSettingsWidget::speedUnits(int value) {
    const QSignalBlocker blocker(m_comboBoxSpeedUnits);
    // If the unit is not among the items, findText gives -1, which leaves the combo without a
    // selection and the pace-lock unit label empty.
    m_comboBoxSpeedUnits->setCurrentIndex(m_comboBoxSpeedUnits->findText(speedText(value)));
    m_labelPaceLockLimitsUnit->setText(m_comboBoxSpeedUnits->currentText());
}

// Offers the levels from `min` to `max`, both included, that have a text. With 1 and 5 the items
// are Soft, Loud and Very loud, as 4 and 5 are not in the table; with `min` above `max` the list
// stays empty.
void TrainingSettingsWidget::trainingSoundsItems(int min, int max) {
    const QSignalBlocker blocker(m_comboBoxTrainingSounds);
    m_comboBoxTrainingSounds->clear();
    for (int level = min; level <= max; ++level) {
        if (m_soundTexts.contains(level))
            m_comboBoxTrainingSounds->addItem(m_soundTexts[level], level);
    }
}

void TrainingSettingsWidget::trainingSounds(int value) {
    const QSignalBlocker blocker(m_comboBoxTrainingSounds);
    m_comboBoxTrainingSounds->setCurrentIndex(m_comboBoxTrainingSounds->findText(m_soundTexts.value(value)));
}

void TrainingSettingsWidget::pulseTapSupported(bool value) {
    m_labelPulseTap->setVisible(value);
    m_comboBoxPulseTap->setVisible(value);
}

void TrainingSettingsWidget::pulseTapItems(QList<PulseTap> items) {
    const QSignalBlocker blocker(m_comboBoxPulseTap);
    m_comboBoxPulseTap->clear();
    for (PulseTap action : items)
        m_comboBoxPulseTap->addItem(m_pulseTapTexts.value(action), static_cast<int>(action));
}

void TrainingSettingsWidget::pulseTap(int value) {
    const QSignalBlocker blocker(m_comboBoxPulseTap);
    m_comboBoxPulseTap->setCurrentIndex(m_comboBoxPulseTap->findText(m_pulseTapTexts.value(value)));
}

void TrainingSettingsWidget::paceLockTitle(QString title) {
    m_checkBoxPaceLock->setText(title);
}

// Lets the limit be edited only when the feature is both supported and switched on. The enabled
// states are set here by hand because the box's signal is blocked. Visibility is not touched, so
// the row stays hidden.
void TrainingSettingsWidget::paceLock(bool isSupported, bool isEnabled, double min, double max, double value) {
    const QSignalBlocker box(m_checkBoxPaceLock);
    const QSignalBlocker spin(m_doubleSpinBoxPaceLockLimits);
    m_checkBoxPaceLock->setEnabled(isSupported);
    m_checkBoxPaceLock->setChecked(isEnabled);
    const bool editable = isSupported && isEnabled;
    m_doubleSpinBoxPaceLockLimits->setEnabled(editable);
    m_labelPlusMinus->setEnabled(editable);
    m_labelPaceLockLimitsUnit->setEnabled(editable);
    // The range goes first, since the spin box forces a value into the range it has at that
    // moment.
    m_doubleSpinBoxPaceLockLimits->setRange(min, max);
    m_doubleSpinBoxPaceLockLimits->setValue(value);
}

void TrainingSettingsWidget::paceLockSupported(bool) {
    // The pace-lock row stays hidden on every page.
}

void TrainingSettingsWidget::autoLapSupported(bool supported) {
    m_checkBoxAutoLap->setVisible(supported);
    m_doubleSpinBoxAutoLapDistance->setVisible(supported);
    m_labelAutoLapUnit->setVisible(supported);
}

// The blocked signal would otherwise have updated the distance field, so enableAutoLapDistance is
// called directly.
void TrainingSettingsWidget::autoLap(bool value) {
    const QSignalBlocker blocker(m_checkBoxAutoLap);
    m_checkBoxAutoLap->setChecked(value);
    enableAutoLapDistance(value);
}

// The upper bound is cut to tenths: 62.17 becomes 621.7, then 621, then 62.1, where rounding would
// have offered 62.2.
void TrainingSettingsWidget::autoLapDistance(double value, double min, double max) {
    const QSignalBlocker blocker(m_doubleSpinBoxAutoLapDistance);
    // Cut, not rounded, to the one decimal shown: a rounded maximum could
    // offer a distance beyond the device's bound.
    m_doubleSpinBoxAutoLapDistance->setRange(min, static_cast<int>(max * 10) / 10.0);
    // Set after the range so that the new bounds, not those of an earlier call, limit the value.
    m_doubleSpinBoxAutoLapDistance->setValue(value);
}

void TrainingSettingsWidget::remindersSupported(bool supported) {
    m_groupBoxReminder->setVisible(supported);
}

void TrainingSettingsWidget::reminder(bool value) {
    const QSignalBlocker on(m_radioButtonReminderOn);
    const QSignalBlocker off(m_radioButtonReminderOff);
    // Off is switched on rather than On switched off, because Qt does not let the checked button
    // of an exclusive pair be unchecked directly.
    if (value)
        m_radioButtonReminderOn->setChecked(true);
    else
        m_radioButtonReminderOff->setChecked(true);
    enableReminder(value);
}

void TrainingSettingsWidget::reminderName(QString value, int maxLength) {
    const QSignalBlocker blocker(m_lineEditReminderName);
    // The length limit comes first: a QLineEdit cuts the text to the limit in force, so under an
    // older, shorter limit a valid name would lose its end. A name longer than `maxLength` is cut
    // without a signal.
    m_lineEditReminderName->setMaxLength(maxLength);
    m_lineEditReminderName->setText(value);
}

void TrainingSettingsWidget::reminderUnitsItems(QList<ReminderUnitType> items) {
    const QSignalBlocker blocker(m_comboBoxReminderUnits);
    m_comboBoxReminderUnits->clear();
    for (ReminderUnitType unit : items)
        m_comboBoxReminderUnits->addItem(m_reminderUnitTexts.value(unit), static_cast<int>(unit));
}

// Selects the unit and also switches to its editor, which the combo would otherwise do only
// through its handler when the user picks an item.
void TrainingSettingsWidget::reminderUnits(int value) {
    {
        const QSignalBlocker blocker(m_comboBoxReminderUnits);
        m_comboBoxReminderUnits->setCurrentIndex(m_comboBoxReminderUnits->findText(m_reminderUnitTexts.value(value)));
    }
    showValuePage(value);
}

void TrainingSettingsWidget::reminderConsumptionValue(double value) {
    const QSignalBlocker blocker(m_doubleSpinBoxReminderConsumption);
    m_doubleSpinBoxReminderConsumption->setValue(value);
}

void TrainingSettingsWidget::reminderDistanceValue(double value) {
    const QSignalBlocker blocker(m_doubleSpinBoxReminderDistance);
    m_doubleSpinBoxReminderDistance->setValue(value);
}

// Takes seconds and drops any fraction; reminderTimeSpanChanged reports edits in seconds too.
void TrainingSettingsWidget::reminderDurationValue(double value) {
    const QSignalBlocker blocker(m_timeEditReminderDuration);
    m_timeEditReminderDuration->timeSpan(trainingFormSeconds(value));
}

// Call this before reminderConsumptionValue. A value already shown that falls outside the new
// range is moved to the nearest bound, and with signals blocked the owner is not told: 50 becomes
// 20 under limits of 0 to 20. The distance and duration limits follow the same order.
void TrainingSettingsWidget::reminderConsumptionLimits(double minimum, double maximum) {
    const QSignalBlocker blocker(m_doubleSpinBoxReminderConsumption);
    m_doubleSpinBoxReminderConsumption->setRange(minimum, maximum);
}

void TrainingSettingsWidget::reminderDistanceLimits(double minimum, double maximum) {
    const QSignalBlocker blocker(m_doubleSpinBoxReminderDistance);
    m_doubleSpinBoxReminderDistance->setRange(minimum, maximum);
}

// Both bounds are given in seconds and lose their fraction, so a maximum of 3599.9 allows 3599
// seconds.
void TrainingSettingsWidget::reminderDurationLimits(double minimum, double maximum) {
    const QSignalBlocker blocker(m_timeEditReminderDuration);
    m_timeEditReminderDuration->setRange(trainingFormSeconds(minimum), trainingFormSeconds(maximum));
}

// Compares the chosen text with both columns of the table, so the key is found whichever unit
// system the item was written for: "mph" and "km/h" both give SpeedUnitSpeed. The signal
// `activated` comes from user choices only, not from setCurrentIndex.
void TrainingSettingsWidget::on_comboBoxSpeedUnitsX_activated(int) {
    const QString text = m_comboBoxSpeedUnits->currentText();
    int key = 0;
    for (auto it = m_speedTexts.constBegin(); it != m_speedTexts.constEnd(); ++it) {
        if (it.value().first == text || it.value().second == text) {
            key = it.key();
            break;
        }
    }
    emit speedUnitsChanged(key);
}

void TrainingSettingsWidget::on_comboBoxTrainingSoundsX_activated(int) {
    emit trainingSoundsChanged(trainingFormKeyOf(m_soundTexts, m_comboBoxTrainingSounds->currentText()));
}

void TrainingSettingsWidget::on_comboBoxPulseTapX_activated(int) {
    emit pulseTapChanged(trainingFormKeyOf(m_pulseTapTexts, m_comboBoxPulseTap->currentText()));
}

void TrainingSettingsWidget::on_comboBoxReminderUnitsX_activated(int) {
    const int unit = trainingFormKeyOf(m_reminderUnitTexts, m_comboBoxReminderUnits->currentText());
    // The page is switched before the signal goes out, so a receiver that sets limits or values in
    // response works with the matching editor already in view.
    showValuePage(unit);
    emit reminderUnitsChanged(unit);
}

// Turns the edited span into seconds so that the duration leaves through the same numeric signal
// as consumption and distance.
void TrainingSettingsWidget::reminderTimeSpanChanged(TimeSpan value) {
    emit reminderValueChanged(value.totalSeconds());
}
