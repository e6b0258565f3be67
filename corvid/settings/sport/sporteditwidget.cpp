/*
 * Builds the tabbed form for one sport profile and carries values both ways between its fields and
 * the code that uses it. User edits leave as signals, either through the connections made in the
 * constructor or through slots that Qt matches by object name. Values come in through the fill
 * methods, many of which work between beginUpdate and endUpdate; onBeginUpdate and onEndUpdate
 * mute the inputs and the widget itself, so that a value being shown is not reported as an edit.
 * Both drop-downs need their items before a selection is set, because the selection is looked up
 * among them.
 */
#include "corvid/settings/sport/sporteditwidget.h"

#include "corvid/settings/editors/doublelineedit.h"
#include "corvid/settings/framework/validator.h"
#include "corvid/settings/sport/displaysettingswidget.h"
#include "corvid/settings/training/trainingsettingswidget.h"
#include "corvid/ui/clickablelabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMargins>
#include <QPushButton>
#include <QSize>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A label that wraps only where its place is narrower than its text: it
// asks for the one line's width.
class OneLineFirstLabel : public QLabel {
public:
    // Word wrap has to be on for QLabel to calculate a height for a given width, which sizeHint
    // relies on.
    explicit OneLineFirstLabel(QWidget* parent) : QLabel(parent) { setWordWrap(true); }

    // A wrapping QLabel would by itself ask for a narrower, taller shape. Here the hint is the
    // full text on one line: text 120 pixels wide with no margins asks for 120, and it breaks into
    // two lines only if the layout grants less, say 80.
    QSize sizeHint() const override {
        const QMargins margins = contentsMargins();
        // margin() applies to both sides of the text, hence twice, while the contents margins are
        // added side by side.
        const int width = fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right() + 2 * margin();
        return QSize(width, heightForWidth(width));
    }
};

} // namespace

SportEditWidget::SportEditWidget(QWidget* parent) : QWidget(parent) {
    // Registering the types by name lets signals that carry them pass through queued connections
    // and be stored in a QVariant.
    qRegisterMetaType<SensorState>("SensorState");
    qRegisterMetaType<DisplaySettings>("DisplaySettings");
    // The form must exist before the rest of the constructor: the validator, the texts, the
    // matching by name and the connections all use its widgets.
    buildForm();
    m_bikeNameValidator = new Validator(this);
    m_lineEditBikeName->setValidator(m_bikeNameValidator);
    retranslateUi();
    retranslate();
    // Links each slot named on_object_signal to the child with that object name. Renaming an
    // object in buildForm without renaming its slot silently breaks the link, and children created
    // after this call are not found.
    QMetaObject::connectSlotsByName(this);

    // All three tabs carry a title row of their own, and the list label of each leads back to the
    // same place.
    for (ClickableLabel* label : m_listLabels)
        connect(label, &ClickableLabel::clicked, this, &SportEditWidget::backToSportListClicked);
    connect(m_buttonSportIcon, &QPushButton::clicked, this,
            &SportEditWidget::buttonSportIconClicked);
    // textChanged also fires when the program sets the text, unlike textEdited used for the bike
    // name. The field therefore has to be muted while sportName fills it.
    connect(m_lineEditSportName, &QLineEdit::textChanged, this, &SportEditWidget::sportNameChanged);
    connect(m_lineEditSensorStrideCalibration, &DoubleLineEdit::valueChanged, this,
            &SportEditWidget::sensorStrideCalibrationChanged);
    // QOverload picks the double form of the signal, which has a second overload in Qt 5.
    connect(m_wheelSizeSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &SportEditWidget::wheelSizeChanged);
    // The box has two paths: toggled reports the new value from here, while its clicked slot only
    // enables or disables the fields that depend on it.
    connect(m_checkBoxSensorSpeed, &QCheckBox::toggled, this, &SportEditWidget::sensorSpeedChanged);
    connect(m_autoStartTrainingCheckBox, &QCheckBox::toggled, this,
            &SportEditWidget::autoStartTrainingChanged);
    connect(m_checkBoxSensorPower, &QCheckBox::toggled, this, &SportEditWidget::sensorPowerChanged);
    connect(m_checkBoxSensorCadence, &QCheckBox::toggled, this,
            &SportEditWidget::sensorCadenceChanged);
    connect(m_checkBoxHideSportSelection, &QCheckBox::toggled, this,
            &SportEditWidget::hideSportSelectionChanged);
    connect(m_displaySettings, &DisplaySettingsWidget::trainingViewDataChanged, this,
            &SportEditWidget::trainingViewDataChanged);
    connect(m_displaySettings, &DisplaySettingsWidget::showViewNumbersChanged, this,
            &SportEditWidget::trainingViewShowNumbersChanged);
}

// Creates one title row and returns the new labels through the three pointer arguments, which must
// not be null. Page owns the row and the row owns the labels, so the caller keeps plain pointers
// and deletes nothing.
QWidget* SportEditWidget::titleRow(QWidget* page, const QString& listName, const QString& sportName,
                                   ClickableLabel** list, QLabel** separator, QLabel** sport) {
    auto* row = new QWidget(page);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    *list = new ClickableLabel(row);
    (*list)->setObjectName(listName);
    (*list)->setCursor(Qt::PointingHandCursor);
    *separator = new QLabel(row);
    *sport = new QLabel(row);
    (*sport)->setObjectName(sportName);
    layout->addWidget(*list);
    layout->addWidget(*separator);
    // The stretch gives spare width to the sport name, which keeps the list label and the
    // separator together at the left.
    layout->addWidget(*sport, 1);
    return row;
}

// Creates the widgets and layouts but sets no visible texts; these come from retranslateUi and
// retranslate. The object names matter, since the constructor's matching by name depends on them.
// The pages start without a parent and pass to the tab widget in addTab.
void SportEditWidget::buildForm() {
    // A name given to the widget earlier is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SportEditWidget"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    outer->addWidget(m_tabs);

    // General.
    m_pageGeneral = new QWidget;
    m_pageGeneral->setObjectName(QStringLiteral("pageGeneral"));
    auto* general = new QVBoxLayout(m_pageGeneral);
    general->addWidget(titleRow(m_pageGeneral, QStringLiteral("labelSportList"),
                                QStringLiteral("labelSportNameGeneral"), &m_listLabels[0],
                                &m_separators[0], &m_sportNameLabels[0]));
    auto* info = new QWidget(m_pageGeneral);
    info->setObjectName(QStringLiteral("widgetSportInfoPanel"));
    auto* infoLayout = new QGridLayout(info);
    m_labelSportName = new QLabel(info);
    m_labelSportName->setObjectName(QStringLiteral("labelSportName"));
    m_lineEditSportName = new QLineEdit(info);
    m_lineEditSportName->setObjectName(QStringLiteral("lineEditSportName"));
    m_labelSportType = new QLabel(info);
    m_labelSportType->setObjectName(QStringLiteral("labelSportType"));
    m_comboBoxSportType = new QComboBox(info);
    m_comboBoxSportType->setObjectName(QStringLiteral("comboBoxSportType"));
    // Beside the type's drop-down and the icon in the settings window's
    // page the longest of the names may need a second line.
    m_labelHideSport = new OneLineFirstLabel(info);
    m_labelHideSport->setObjectName(QStringLiteral("labelHideSport"));
    m_checkBoxHideSportSelection = new QCheckBox(info);
    m_checkBoxHideSportSelection->setObjectName(QStringLiteral("checkBoxHideSportSelection"));
    m_buttonSportIcon = new QPushButton(info);
    m_buttonSportIcon->setObjectName(QStringLiteral("buttonSportIcon"));
    m_buttonSportIcon->setIconSize(QSize(70, 70));
    m_buttonSportIcon->setIcon(QIcon(QStringLiteral(":/res/sport_cycling.png")));
    infoLayout->addWidget(m_labelSportName, 0, 0);
    infoLayout->addWidget(m_lineEditSportName, 0, 1);
    infoLayout->addWidget(m_labelSportType, 1, 0);
    infoLayout->addWidget(m_comboBoxSportType, 1, 1);
    infoLayout->addWidget(m_labelHideSport, 2, 0);
    infoLayout->addWidget(m_checkBoxHideSportSelection, 2, 1);
    // The icon button sits in the third column and spans all three rows, beside name, type and the
    // hide option.
    infoLayout->addWidget(m_buttonSportIcon, 0, 2, 3, 1);
    general->addWidget(info);

    m_groupBoxSensors = new QGroupBox(m_pageGeneral);
    m_groupBoxSensors->setObjectName(QStringLiteral("groupBoxSensors"));
    m_groupBoxSensors->setFlat(true);
    auto* sensors = new QGridLayout(m_groupBoxSensors);
    m_checkBoxSensorHeartRate = new QCheckBox(m_groupBoxSensors);
    m_checkBoxSensorHeartRate->setObjectName(QStringLiteral("checkBoxSensorHeartRate"));
    m_checkBoxSensorGPS = new QCheckBox(m_groupBoxSensors);
    m_checkBoxSensorGPS->setObjectName(QStringLiteral("checkBoxSensorGPS"));
    m_checkBoxSensorStride = new QCheckBox(m_groupBoxSensors);
    m_checkBoxSensorStride->setObjectName(QStringLiteral("checkBoxSensorStride"));
    m_labelSensorStrideCalibration = new QLabel(m_groupBoxSensors);
    m_labelSensorStrideCalibration->setObjectName(QStringLiteral("labelSensorStrideCalibration"));
    m_labelSensorStrideCalibration->setEnabled(false);
    m_lineEditSensorStrideCalibration = new DoubleLineEdit(m_groupBoxSensors);
    m_lineEditSensorStrideCalibration->setObjectName(
        QStringLiteral("lineEditSensorStrideCalibration"));
    // Limits the number of characters, not the value: "100.123" just fits with its seven.
    m_lineEditSensorStrideCalibration->setMaxLength(7);
    sensors->addWidget(m_checkBoxSensorHeartRate, 0, 0, 1, 2);
    sensors->addWidget(m_checkBoxSensorGPS, 1, 0, 1, 2);
    sensors->addWidget(m_checkBoxSensorStride, 2, 0, 1, 2);
    sensors->addWidget(m_labelSensorStrideCalibration, 3, 0);
    sensors->addWidget(m_lineEditSensorStrideCalibration, 3, 1);
    general->addWidget(m_groupBoxSensors);

    m_groupBoxEquipmentSensors = new QGroupBox(m_pageGeneral);
    m_groupBoxEquipmentSensors->setObjectName(QStringLiteral("groupBoxEquipmentSensors"));
    m_groupBoxEquipmentSensors->setFlat(true);
    auto* bike = new QGridLayout(m_groupBoxEquipmentSensors);
    m_labelSportBike = new QLabel(m_groupBoxEquipmentSensors);
    m_labelSportBike->setObjectName(QStringLiteral("labelSportBike"));
    m_comboBoxSportBike = new QComboBox(m_groupBoxEquipmentSensors);
    m_comboBoxSportBike->setObjectName(QStringLiteral("comboBoxSportBike"));
    m_labelBikeName = new QLabel(m_groupBoxEquipmentSensors);
    m_labelBikeName->setObjectName(QStringLiteral("label_2"));
    m_lineEditBikeName = new QLineEdit(m_groupBoxEquipmentSensors);
    m_lineEditBikeName->setObjectName(QStringLiteral("lineEditBikeName"));
    m_checkBoxSensorPower = new QCheckBox(m_groupBoxEquipmentSensors);
    m_checkBoxSensorPower->setObjectName(QStringLiteral("checkBoxSensorPower"));
    m_checkBoxSensorSpeed = new QCheckBox(m_groupBoxEquipmentSensors);
    m_checkBoxSensorSpeed->setObjectName(QStringLiteral("checkBoxSensorSpeed"));
    m_checkBoxSensorCadence = new QCheckBox(m_groupBoxEquipmentSensors);
    m_checkBoxSensorCadence->setObjectName(QStringLiteral("checkBoxSensorCadence"));
    m_wheelSizeLabel = new QLabel(m_groupBoxEquipmentSensors);
    m_wheelSizeLabel->setObjectName(QStringLiteral("wheelSizeLabel"));
    m_wheelSizeSpinBox = new QDoubleSpinBox(m_groupBoxEquipmentSensors);
    m_wheelSizeSpinBox->setObjectName(QStringLiteral("wheelSizeSpinBox"));
    // Whole numbers only. The range set below also bounds values set by the program, so wheelSize
    // with 4200 shows 4000.
    m_wheelSizeSpinBox->setDecimals(0);
    m_wheelSizeSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_wheelSizeSpinBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_wheelSizeSpinBox->setRange(0, 4000);
    m_labelAutoStart = new QLabel(m_groupBoxEquipmentSensors);
    m_labelAutoStart->setObjectName(QStringLiteral("labelAutoStart"));
    m_autoStartTrainingCheckBox = new QCheckBox(m_groupBoxEquipmentSensors);
    m_autoStartTrainingCheckBox->setObjectName(QStringLiteral("autoStartTrainingCheckBox"));
    bike->addWidget(m_labelSportBike, 0, 0);
    bike->addWidget(m_comboBoxSportBike, 0, 1);
    bike->addWidget(m_labelBikeName, 1, 0);
    bike->addWidget(m_lineEditBikeName, 1, 1);
    bike->addWidget(m_checkBoxSensorPower, 2, 0, 1, 2);
    bike->addWidget(m_checkBoxSensorSpeed, 3, 0, 1, 2);
    bike->addWidget(m_checkBoxSensorCadence, 4, 0, 1, 2);
    bike->addWidget(m_wheelSizeLabel, 5, 0);
    bike->addWidget(m_wheelSizeSpinBox, 5, 1);
    bike->addWidget(m_labelAutoStart, 6, 0);
    bike->addWidget(m_autoStartTrainingCheckBox, 6, 1);
    general->addWidget(m_groupBoxEquipmentSensors);
    general->addStretch(1);
    // The title stays empty until retranslateUi looks the page up and names its tab.
    m_tabs->addTab(m_pageGeneral, QString());

    // Training settings.
    m_pageTraining = new QWidget;
    m_pageTraining->setObjectName(QStringLiteral("pageTrainingSettings"));
    auto* training = new QVBoxLayout(m_pageTraining);
    training->addWidget(titleRow(m_pageTraining, QStringLiteral("labelSportListTrainingSettings"),
                                 QStringLiteral("labelSportNameTrainingSettings"), &m_listLabels[1],
                                 &m_separators[1], &m_sportNameLabels[1]));
    m_trainingSettings = new TrainingSettingsWidget(m_pageTraining);
    m_trainingSettings->setObjectName(QStringLiteral("trainingSettingsWidget"));
    training->addWidget(m_trainingSettings, 1);
    m_tabs->addTab(m_pageTraining, QString());

    // Display.
    m_pageDisplay = new QWidget;
    m_pageDisplay->setObjectName(QStringLiteral("pageDisplay"));
    auto* display = new QVBoxLayout(m_pageDisplay);
    display->addWidget(titleRow(m_pageDisplay, QStringLiteral("labelSportListDisplay"),
                                QStringLiteral("labelSportNameDisplay"), &m_listLabels[2],
                                &m_separators[2], &m_sportNameLabels[2]));
    m_displaySettings = new DisplaySettingsWidget(m_pageDisplay);
    m_displaySettings->setObjectName(QStringLiteral("displaySettingsWidget"));
    // The tab's margins frame it: it lines up with the title row, and its
    // three cells keep the width of the window's page.
    m_displaySettings->layout()->setContentsMargins(0, 0, 0, 0);
    display->addWidget(m_displaySettings, 1);
    m_tabs->addTab(m_pageDisplay, QString());
    m_tabs->setCurrentIndex(0);
}

// Sets the fixed texts. It runs once at construction and again on each language change, so it must
// cope with a form that is already filled and with a display tab that has been taken out.
void SportEditWidget::retranslateUi() {
    m_tabs->setTabText(m_tabs->indexOf(m_pageGeneral), tr("General"));
    m_tabs->setTabText(m_tabs->indexOf(m_pageTraining), tr("Training settings"));
    // setDisplayTabVisible may have removed this tab. It then gets its title in the current
    // language when it is inserted again.
    if (m_tabs->indexOf(m_pageDisplay) >= 0)
        m_tabs->setTabText(m_tabs->indexOf(m_pageDisplay), tr("Display"));
    for (int i = 0; i < 3; ++i) {
        m_listLabels[i]->setText(tr("Sport Profile List"));
        m_separators[i]->setText(QStringLiteral(">"));
        // The general text is only a placeholder. A label that already shows a profile's name
        // keeps it through a language change.
        if (m_sportNameLabels[i]->text().isEmpty())
            m_sportNameLabels[i]->setText(tr("Sport name"));
    }
    m_labelSportName->setText(tr("Name"));
    m_labelSportType->setText(tr("Type"));
    m_groupBoxSensors->setTitle(tr("Sensors"));
    m_checkBoxSensorHeartRate->setText(tr("Heart rate sensor"));
    m_checkBoxSensorGPS->setText(tr("GPS sensor"));
    m_checkBoxSensorStride->setText(tr("Stride sensor"));
    m_labelSensorStrideCalibration->setText(tr("Calibration factor"));
    m_groupBoxEquipmentSensors->setTitle(tr("Equipment sensors"));
    m_labelSportBike->setText(tr("Equipment"));
    m_labelBikeName->setText(tr("Name"));
    m_checkBoxSensorPower->setText(tr("Bike power sensor"));
    m_checkBoxSensorSpeed->setText(tr("Bike speed sensor"));
    m_checkBoxSensorCadence->setText(tr("Bike cadence sensor"));
    m_wheelSizeLabel->setText(tr("Wheel Size"));
    m_labelAutoStart->setText(tr("Auto Start Training"));
}

// Rebuilds the type names and then renames the existing drop-down items from the type stored in
// each. The map and the item texts must stay equal, because sportType and
// on_comboBoxSportType_activated find a type by its text. Renaming in place keeps the selected
// entry.
void SportEditWidget::retranslate() {
    m_labelHideSport->setText(tr("Hide in pre-training mode"));
    m_typeNames.clear();
    m_typeNames.insert(SportTypeOther, tr("Other"));
    m_typeNames.insert(SportTypeRunning, tr("Running"));
    m_typeNames.insert(SportTypeCycling, tr("Cycling"));
    m_typeNames.insert(SportTypeSwimming, tr("Swimming"));
    for (int i = 0; i < m_comboBoxSportType->count(); ++i)
        m_comboBoxSportType->setItemText(
            i, m_typeNames.value(m_comboBoxSportType->itemData(i).toInt()));
}

// Qt sends this event when a translator is installed or removed, so an open page changes language
// without being built again.
void SportEditWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        retranslate();
    }
    QWidget::changeEvent(event);
}

// Lists the objects that are muted during a fill. The widget itself comes first, so signals it
// forwards from its children are held back as well. The order must be the same on every call,
// because onEndUpdate pairs it by index with the saved states. The wheel size field is not in the
// list and is muted in wheelSize instead.
QList<QObject*> SportEditWidget::quietInputs() const {
    return {const_cast<SportEditWidget*>(this),
            m_lineEditSportName,
            m_comboBoxSportType,
            m_comboBoxSportBike,
            m_lineEditBikeName,
            m_buttonSportIcon,
            m_checkBoxSensorHeartRate,
            m_checkBoxSensorGPS,
            m_checkBoxSensorStride,
            m_checkBoxSensorPower,
            m_checkBoxSensorCadence,
            m_checkBoxSensorSpeed,
            m_lineEditSensorStrideCalibration,
            m_checkBoxHideSportSelection};
}

// blockSignals returns the earlier state, which is saved for each object so that one already muted
// stays muted afterwards. This must alternate with onEndUpdate: a second run in between would
// overwrite the saved states with "blocked" for every input.
void SportEditWidget::onBeginUpdate() {
    m_blockedBefore.clear();
    for (QObject* input : quietInputs())
        m_blockedBefore.append(input->blockSignals(true));
}

void SportEditWidget::onEndUpdate() {
    const QList<QObject*> inputs = quietInputs();
    // The second bound covers a call with no states saved, in which case nothing is changed.
    for (int i = 0; i < inputs.size() && i < m_blockedBefore.size(); ++i)
        inputs.at(i)->blockSignals(m_blockedBefore.at(i));
}

QString SportEditWidget::sportNameText() const {
    return m_lineEditSportName->text();
}

double SportEditWidget::strideCalibrationValue() const {
    return m_lineEditSensorStrideCalibration->value();
}

// General is added first and only the display page is ever taken out or put back, so index 0 stays
// the general page.
void SportEditWidget::showFirstTab() {
    m_tabs->setCurrentIndex(0);
}

// Shows or hides the display tab; asking for the state it already has does nothing. removeTab does
// not delete the page, so the widgets and their contents survive, and m_pageDisplay can be
// inserted again at index 2, behind General and Training settings.
void SportEditWidget::setDisplayTabVisible(bool visible) {
    const int index = m_tabs->indexOf(m_pageDisplay);
    if (visible && index < 0)
        m_tabs->insertTab(2, m_pageDisplay, tr("Display"));
    else if (!visible && index >= 0)
        m_tabs->removeTab(index);
}

// User edits.

void SportEditWidget::on_checkBoxSensorHeartRate_clicked(bool) {
    emit sensorHeartRateChanged(
        m_checkBoxSensorHeartRate->checkState() != Qt::Unchecked ? SensorOn : SensorOff);
}

void SportEditWidget::on_checkBoxSensorGPS_clicked(bool) {
    emit sensorGPSChanged(m_checkBoxSensorGPS->checkState() != Qt::Unchecked ? SensorOn
                                                                             : SensorOff);
}

void SportEditWidget::on_checkBoxSensorStride_clicked(bool) {
    emit sensorStrideChanged(m_checkBoxSensorStride->checkState() != Qt::Unchecked ? SensorOn
                                                                                   : SensorOff);
}

// Gives immediate feedback on the page. The new value itself goes out through the toggled
// connection in the constructor.
void SportEditWidget::on_checkBoxSensorSpeed_clicked(bool checked) {
    enableSpeedDependents(checked);
}

// Turns the shown text back into a type through m_typeNames, so the translated names have to
// differ from one another. A text that is not in the map gives SportTypeOther.
void SportEditWidget::on_comboBoxSportType_activated(int) {
    emit sportTypeChanged(m_typeNames.key(m_comboBoxSportType->currentText(), SportTypeOther));
}

// The bike's id is stored as item data. With no current item or data that is not a number, the
// conversion fails and 0 is sent, the value that sportBike treats as no bike.
void SportEditWidget::on_comboBoxSportBike_activated(int) {
    bool ok = false;
    const int bike = m_comboBoxSportBike->currentData(Qt::UserRole).toInt(&ok);
    emit sportBikeChanged(ok ? bike : 0);
}

void SportEditWidget::on_lineEditBikeName_textEdited(QString text) {
    emit sportBikeNameChanged(text);
}

// Filling.

void SportEditWidget::enableSpeedDependents(bool enabled) {
    m_wheelSizeLabel->setEnabled(enabled);
    m_wheelSizeSpinBox->setEnabled(enabled);
    m_autoStartTrainingCheckBox->setEnabled(enabled);
    m_labelAutoStart->setEnabled(enabled);
}

// The calibration can be edited only while the stride box is both enabled and checked.
// sensorsPaired also sets these two widgets, directly from its own argument, so whichever of it
// and sensorStride runs last decides.
void SportEditWidget::updateCalibrationEnabled() {
    const bool enabled = m_checkBoxSensorStride->isEnabled() && m_checkBoxSensorStride->isChecked();
    m_lineEditSensorStrideCalibration->setEnabled(enabled);
    m_labelSensorStrideCalibration->setEnabled(enabled);
}

// Fills the edit field and the name in all three title rows. The maximum length is set before the
// text and cuts only the field: with 5, "Cycling" becomes "Cycli" there, while the title rows show
// it whole.
void SportEditWidget::sportName(QString value, int maxLength) {
    beginUpdate();
    // setText moves the cursor to the end. If a fill follows a letter typed at position 2 of
    // "Running", the cursor goes back to 3 and the user can type on. Past the end of a shorter
    // text, Qt puts it at the end.
    const int cursor = m_lineEditSportName->cursorPosition();
    m_lineEditSportName->setMaxLength(maxLength);
    m_lineEditSportName->setText(value);
    m_lineEditSportName->setCursorPosition(cursor);
    for (QLabel* label : m_sportNameLabels)
        label->setText(value);
    endUpdate();
}

// Selects the entry by its translated name, so sportTypeItems has to run first. A type that is not
// offered gives index -1 and leaves the drop-down without a selection.
void SportEditWidget::sportType(int type) {
    beginUpdate();
    m_comboBoxSportType->setCurrentIndex(m_comboBoxSportType->findText(m_typeNames.value(type)));
    endUpdate();
}

// Clearing drops the selection and the first item added becomes current, so sportType must be
// called again afterwards. The type is stored with each item for retranslate.
void SportEditWidget::sportTypeItems(QList<SportType> types) {
    beginUpdate();
    m_comboBoxSportType->clear();
    for (SportType type : types)
        m_comboBoxSportType->addItem(m_typeNames.value(type), int(type));
    endUpdate();
}

// 0 means no bike: the first entry is selected and the whole equipment box is hidden, along with
// the drop-down inside it. Another id is looked up in the item data and leaves no selection if it
// is missing, but the box is still shown.
void SportEditWidget::sportBike(int bike) {
    beginUpdate();
    m_comboBoxSportBike->setCurrentIndex(bike == 0 ? 0 : m_comboBoxSportBike->findData(bike));
    m_groupBoxEquipmentSensors->setVisible(bike != 0);
    endUpdate();
}

// Ids and names belong together by index, and the shorter list sets the number of entries. As with
// the types, the selection is lost here, so sportBike has to follow.
void SportEditWidget::sportBikeItems(QList<EquipmentType> ids, QList<QString> names) {
    beginUpdate();
    m_comboBoxSportBike->clear();
    for (int i = 0; i < ids.size() && i < names.size(); ++i)
        m_comboBoxSportBike->addItem(names.at(i), ids.at(i));
    endUpdate();
}

void SportEditWidget::sensorHeartRate(SensorState state) {
    beginUpdate();
    m_checkBoxSensorHeartRate->setChecked(state == SensorOn);
    endUpdate();
}

void SportEditWidget::sensorGPS(SensorState state) {
    beginUpdate();
    m_checkBoxSensorGPS->setChecked(state == SensorOn);
    endUpdate();
}

// Only SensorOn checks the box. The calibration is updated after that, since it depends on the new
// check state.
void SportEditWidget::sensorStride(SensorState state) {
    beginUpdate();
    m_checkBoxSensorStride->setChecked(state == SensorOn);
    updateCalibrationEnabled();
    endUpdate();
}

void SportEditWidget::sensorStrideCalibration(double value, double, double) {
    beginUpdate();
    m_lineEditSensorStrideCalibration->setValue(value);
    endUpdate();
}

// Decides which sensors are visible at all; sensorsPaired decides which of them can be changed.
// The two are independent, so a sensor can be shown but greyed out.
void SportEditWidget::sensorsSupported(bool hr, bool gps, bool stride, bool strideCalibration) {
    beginUpdate();
    m_checkBoxSensorHeartRate->setVisible(hr);
    m_checkBoxSensorGPS->setVisible(gps);
    m_checkBoxSensorStride->setVisible(stride);
    m_lineEditSensorStrideCalibration->setVisible(strideCalibration);
    m_labelSensorStrideCalibration->setVisible(strideCalibration);
    endUpdate();
}

void SportEditWidget::sensorsPaired(bool hr, bool gps, bool stride, bool strideCalibration) {
    beginUpdate();
    m_checkBoxSensorHeartRate->setEnabled(hr);
    m_checkBoxSensorGPS->setEnabled(gps);
    m_checkBoxSensorStride->setEnabled(stride);
    m_lineEditSensorStrideCalibration->setEnabled(strideCalibration);
    m_labelSensorStrideCalibration->setEnabled(strideCalibration);
    endUpdate();
}

// The same split as for the other sensors: visibility here, enabling in bikeSensorsPaired. While
// sportBike hides the equipment box, a box made visible here still does not appear.
void SportEditWidget::bikeSensorsSupported(bool power, bool cadence, bool speed) {
    beginUpdate();
    m_checkBoxSensorPower->setVisible(power);
    m_checkBoxSensorCadence->setVisible(cadence);
    m_checkBoxSensorSpeed->setVisible(speed);
    endUpdate();
}

void SportEditWidget::bikeSensorsPaired(bool power, bool cadence, bool speed) {
    beginUpdate();
    m_checkBoxSensorPower->setEnabled(power);
    m_checkBoxSensorCadence->setEnabled(cadence);
    m_checkBoxSensorSpeed->setEnabled(speed);
    endUpdate();
}

// setChecked does not emit clicked, so the slot that enables the dependent fields is not run by a
// fill and the call has to be made here.
void SportEditWidget::sensorSpeed(bool on) {
    beginUpdate();
    m_checkBoxSensorSpeed->setChecked(on);
    enableSpeedDependents(on);
    endUpdate();
}

void SportEditWidget::sensorPower(bool on) {
    beginUpdate();
    m_checkBoxSensorPower->setChecked(on);
    endUpdate();
}

void SportEditWidget::sensorCadence(bool on) {
    beginUpdate();
    m_checkBoxSensorCadence->setChecked(on);
    endUpdate();
}

// Mutes the spin box by itself, as it is not among the quietInputs, and then restores the earlier
// state instead of simply unblocking it.
void SportEditWidget::wheelSize(double, double, double value) {
    const bool before = m_wheelSizeSpinBox->blockSignals(true);
    m_wheelSizeSpinBox->setValue(value);
    m_wheelSizeSpinBox->blockSignals(before);
}

void SportEditWidget::autoStartTraining(bool on) {
    m_autoStartTrainingCheckBox->setChecked(on);
}

// The length limits arrive with each fill. They go both to the validator that the constructor
// attached to the field and to the field's own maximum.
void SportEditWidget::bikeName(QString value, int min, int max) {
    beginUpdate();
    m_bikeNameValidator->setMinimumLength(min);
    m_bikeNameValidator->setMaximumLength(max);
    m_lineEditBikeName->setText(value);
    m_lineEditBikeName->setMaxLength(max);
    endUpdate();
}

// Replaces the cycling icon set in buildForm. Changing an icon emits no click, so nothing needs
// muting here.
void SportEditWidget::sportPixmap(QPixmap pixmap) {
    m_buttonSportIcon->setIcon(QIcon(pixmap));
}

// The box forwards toggled, which setChecked also emits on a change; without the muting, showing
// the value would send it back as an edit.
void SportEditWidget::hideSportSelection(bool hide) {
    beginUpdate();
    m_checkBoxHideSportSelection->setChecked(hide);
    endUpdate();
}

void SportEditWidget::hideSportSelectionEnabled(bool enabled) {
    beginUpdate();
    m_checkBoxHideSportSelection->setEnabled(enabled);
    endUpdate();
}

void SportEditWidget::sportNameEnabled(bool enabled) {
    beginUpdate();
    m_lineEditSportName->setEnabled(enabled);
    endUpdate();
}

void SportEditWidget::sportTypeEnabled(bool enabled) {
    beginUpdate();
    m_comboBoxSportType->setEnabled(enabled);
    endUpdate();
}

void SportEditWidget::sportIconEnabled(bool enabled) {
    beginUpdate();
    m_buttonSportIcon->setEnabled(enabled);
    endUpdate();
}

void SportEditWidget::sportEquipmentEnabled(bool enabled) {
    beginUpdate();
    m_comboBoxSportBike->setEnabled(enabled);
    endUpdate();
}

// Hides only the drop-down and its label; the bike's name and sensors in the same box are left as
// they are.
void SportEditWidget::sportEquipmentSupported(bool supported) {
    beginUpdate();
    m_comboBoxSportBike->setVisible(supported);
    m_labelSportBike->setVisible(supported);
    endUpdate();
}

void SportEditWidget::unitSystem(QLocale::MeasurementSystem system) {
    m_unitSystem = system;
}

// Hands the data on to the display tab's widget, even while that tab is taken out. Its edits come
// back through the two connections at the end of the constructor.
void SportEditWidget::displaySettings(DisplaySettingsData data) {
    m_displaySettings->setData(data);
}
