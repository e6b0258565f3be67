/*
 * Shows the general page's values in combo boxes, a check box, two time editors and a dial, and
 * reports edits as a whole new set of values. data() copies what it is given into m_data and fills
 * the controls inside an update. The controls' change signals lead to onViewUpdated, which returns
 * at once during an update and otherwise reads the controls back into m_data and emits it. Value
 * lists, texts and support flags thus travel back as they came, with only the choices, the switch
 * and the times renewed.
 */
#include "corvid/settings/general/generalsettingswidget.h"

#include "corvid/settings/editors/analogwatchwidget.h"
#include "corvid/settings/editors/datetimeedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

namespace {

template <typename W>
W* generalWidgetMake(QWidget* parent, const char* name) {
    // The parent owns the widget and deletes it.
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* generalWidgetLabel(QWidget* parent, const char* name) {
    auto* label = generalWidgetMake<QLabel>(parent, name);
    label->setWordWrap(true);
    return label;
}

DateTimeEdit* generalWidgetTimeEdit(QWidget* parent, const char* name) {
    auto* edit = generalWidgetMake<DateTimeEdit>(parent, name);
    edit->setFixedWidth(70);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setTimeSpec(Qt::LocalTime);
    edit->setDisplayFormat(QStringLiteral("hh:mm"));
    edit->setMaximumTime(QTime(23, 59, 59));
    return edit;
}

// Must run inside an update, since refilling moves the selection several times: a box at row 2
// that is to show row 1 passes through -1 on clear, 0 on the first added text and then 1. An index
// of -1 leaves nothing selected.
void generalWidgetFill(QLabel* label, QComboBox* combo, bool supported, const QStringList& texts, int index) {
    label->setEnabled(supported);
    combo->setEnabled(supported);
    combo->clear();
    combo->addItems(texts);
    combo->setCurrentIndex(index);
}

} // namespace

GeneralSettingsWidget::GeneralSettingsWidget(QWidget* parent) : View(parent) {
    // The controls must exist before they get texts and connections; connecting last keeps the
    // set-up from being reported as an edit.
    setupUi();
    retranslateUi();
    for (QComboBox* combo : {m_comboBoxKeylock, m_comboBoxLanguage, m_comboBoxMeasurementUnits, m_comboBoxSounds})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &GeneralSettingsWidget::onViewUpdated);
    for (DateTimeEdit* edit : {m_fromTimeEdit, m_toTimeEdit})
        connect(edit, &QDateTimeEdit::timeChanged, this, &GeneralSettingsWidget::onViewUpdated);
    connect(m_powerSaveCheckBox, &QCheckBox::toggled, this, &GeneralSettingsWidget::onViewUpdated);
    // No value of the page feeds the recording rate, so its row stays hidden and takes no room in
    // the grid.
    m_labelRecordingRate->hide();
    m_comboBoxRecordingRate->hide();
}

void GeneralSettingsWidget::setupUi() {
    setObjectName(QStringLiteral("GeneralSettingsWidget"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    m_labelSounds = generalWidgetLabel(this, "labelSounds");
    m_comboBoxSounds = generalWidgetMake<QComboBox>(this, "comboBoxSounds");
    m_labelKeylock = generalWidgetLabel(this, "labelKeylock");
    m_comboBoxKeylock = generalWidgetMake<QComboBox>(this, "comboBoxKeylock");
    m_labelMeasurementUnits = generalWidgetLabel(this, "labelMeasurementUnits");
    m_comboBoxMeasurementUnits = generalWidgetMake<QComboBox>(this, "comboBoxMeasurementUnits");
    m_labelRecordingRate = generalWidgetLabel(this, "labelRecordingRate");
    m_comboBoxRecordingRate = generalWidgetMake<QComboBox>(this, "comboBoxRecordingRate");
    m_labelLanguage = generalWidgetLabel(this, "labelLanguage");
    m_comboBoxLanguage = generalWidgetMake<QComboBox>(this, "comboBoxLanguage");
    m_powerSaveLabel = generalWidgetLabel(this, "powerSaveLabel");
    m_powerSaveCheckBox = generalWidgetMake<QCheckBox>(this, "powerSaveCheckBox");
    m_line = generalWidgetMake<QFrame>(this, "line");
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    m_labelSleepFrom = generalWidgetLabel(this, "labelSleepFrom");
    m_fromTimeEdit = generalWidgetTimeEdit(this, "fromTimeEdit");
    m_labelSleepTo = generalWidgetLabel(this, "labelSleepTo");
    m_toTimeEdit = generalWidgetTimeEdit(this, "toTimeEdit");
    m_analogWatch = generalWidgetMake<AnalogWatchWidget>(this, "analogWatch");
    m_analogWatch->setMinimumSize(70, 70);
    // The dial's numbers stand in boxes of ten pixels.
    QFont small = m_analogWatch->font();
    // A size in pixels, not points, keeps the digits within their boxes at every screen
    // resolution.
    small.setPixelSize(8);
    m_analogWatch->setFont(small);

    const QList<QPair<QLabel*, QComboBox*>> rows = {{m_labelSounds, m_comboBoxSounds},
                                                    {m_labelKeylock, m_comboBoxKeylock},
                                                    {m_labelMeasurementUnits, m_comboBoxMeasurementUnits},
                                                    {m_labelRecordingRate, m_comboBoxRecordingRate},
                                                    {m_labelLanguage, m_comboBoxLanguage}};
    // The five pairs take rows 2 to 6, so the fixed rows from 7 on follow directly; another pair
    // here would collide with the power-save row.
    int row = 2;
    for (const auto& pair : rows) {
        grid->addWidget(pair.first, row, 0);
        grid->addWidget(pair.second, row, 1, 1, 3);
        ++row;
    }
    grid->addWidget(m_powerSaveLabel, 7, 0);
    grid->addWidget(m_powerSaveCheckBox, 7, 1);
    grid->addWidget(m_line, 8, 0, 1, 5);
    grid->addWidget(m_labelSleepFrom, 9, 0);
    grid->addWidget(m_fromTimeEdit, 9, 1);
    grid->addWidget(m_labelSleepTo, 9, 2);
    grid->addWidget(m_toTimeEdit, 9, 3);
    auto* dialRow = new QHBoxLayout;
    // Equal stretches on both sides keep the dial centred.
    dialRow->addStretch(1);
    dialRow->addWidget(m_analogWatch);
    dialRow->addStretch(1);
    grid->addLayout(dialRow, 10, 0, 1, 5);
    // Column 4 takes up spare width, so the controls are not pulled apart.
    grid->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 4);
    // Row 11 is empty and takes the spare height, which keeps the rows above it together at the
    // top.
    grid->setRowStretch(11, 1);
}

void GeneralSettingsWidget::retranslateUi() {
    m_labelSounds->setText(tr("Sounds"));
    m_labelKeylock->setText(tr("Button Lock"));
    m_labelMeasurementUnits->setText(tr("System Units"));
    m_labelRecordingRate->setText(tr("Recording Rate"));
    m_labelLanguage->setText(tr("System language"));
    m_powerSaveLabel->setText(tr("Power Save"));
    m_powerSaveCheckBox->setText(QString());
    m_labelSleepFrom->setText(tr("Put %1 to sleep from").arg(m_modelName));
    m_labelSleepTo->setText(tr("to"));
}

void GeneralSettingsWidget::changeEvent(QEvent* event) {
    // Only the fixed labels are renewed here; the combo box texts belong to the data and change
    // with the next call of data().
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    View::changeEvent(event);
}

void GeneralSettingsWidget::modelName(QString modelName) {
    // Kept as well as shown, so that retranslateUi can put the name into the new language's
    // sentence.
    m_modelName = modelName;
    m_labelSleepFrom->setText(tr("Put %1 to sleep from").arg(m_modelName));
}

void GeneralSettingsWidget::data(const Data* data) {
    // The cast gives null for another page's data and for a null pointer alike.
    const auto* given = qobject_cast<const GeneralSettingsData*>(data);
    if (!given)
        return;
    // Without the update, the first refilled box would make onViewUpdated read the controls not
    // yet filled back into m_data and report them.
    beginUpdate();
    m_data = *given;
    generalWidgetFill(m_labelSounds, m_comboBoxSounds, m_data.soundSupported, m_data.soundTexts, m_data.soundIndex);
    generalWidgetFill(m_labelKeylock, m_comboBoxKeylock, m_data.keylockSupported, m_data.keylockTexts,
                      m_data.keylockIndex);
    generalWidgetFill(m_labelMeasurementUnits, m_comboBoxMeasurementUnits, m_data.unitsSupported, m_data.unitTexts,
                      m_data.unitsIndex);
    generalWidgetFill(m_labelLanguage, m_comboBoxLanguage, m_data.languageSupported, m_data.languageTexts,
                      m_data.languageIndex);

    // Hiding and disabling are separate: a device whose period is not to be shown loses the whole
    // group with line and dial, whereas one without support would show it greyed.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_powerSaveLabel, m_powerSaveCheckBox, m_line,
                                                           m_labelSleepFrom, m_labelSleepTo, m_fromTimeEdit,
                                                           m_toTimeEdit, m_analogWatch})
        widget->setVisible(m_data.powerSaveShown);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_powerSaveLabel, m_powerSaveCheckBox, m_labelSleepFrom,
                                                           m_labelSleepTo})
        widget->setEnabled(m_data.powerSaveSupported);
    m_powerSaveCheckBox->setChecked(m_data.powerSaveOn);
    // The times can be edited only while power save is switched on. A click on the check box does
    // not reach this line by itself; the editors follow when the changed data comes back through
    // data().
    const bool editable = m_data.powerSaveSupported && m_data.powerSaveOn;
    m_fromTimeEdit->setEnabled(editable);
    m_toTimeEdit->setEnabled(editable);
    // The format has to be set before the texts are taken below, because text() follows it: 22:00
    // reads "22:00" in one form and "10:00 pm" in the other.
    const QString format = m_data.twelveHourClock ? QStringLiteral("hh:mm ap") : QStringLiteral("hh:mm");
    m_fromTimeEdit->setDisplayFormat(format);
    m_toTimeEdit->setDisplayFormat(format);
    // The illegal text is cleared first, so that neither editor refuses
    // the time it is given.
    m_fromTimeEdit->illegalText(QString());
    m_toTimeEdit->illegalText(QString());
    m_fromTimeEdit->setTime(m_data.sleepFrom);
    m_toTimeEdit->setTime(m_data.sleepTo);
    // Each editor is barred from the other's time, so the period cannot become empty by typing:
    // for 22:00 to 06:00 the first gets "06:00" and the second "22:00". Both times must be set by
    // now, or an old text would be barred.
    m_fromTimeEdit->illegalText(m_toTimeEdit->text());
    m_toTimeEdit->illegalText(m_fromTimeEdit->text());
    m_analogWatch->setFromTime(m_data.sleepFrom);
    m_analogWatch->setToTime(m_data.sleepTo);
    endUpdate();
}

void GeneralSettingsWidget::onViewUpdated() {
    // Blocking in the update covers this widget's own signals, not those of its controls, so their
    // calls still arrive here and have to be dropped.
    if (isUpdating())
        return;
    // Every control is read, whichever one changed, so one slot serves them all; a box without a
    // selection gives -1, which the model does not write.
    m_data.soundIndex = m_comboBoxSounds->currentIndex();
    m_data.keylockIndex = m_comboBoxKeylock->currentIndex();
    m_data.unitsIndex = m_comboBoxMeasurementUnits->currentIndex();
    m_data.languageIndex = m_comboBoxLanguage->currentIndex();
    m_data.powerSaveOn = m_powerSaveCheckBox->isChecked();
    m_data.sleepFrom = m_fromTimeEdit->time();
    m_data.sleepTo = m_toTimeEdit->time();
    emit dataChanged(&m_data);
}
