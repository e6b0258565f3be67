/*
 * Passes training views between the model and the bound widget. Model changes reach the widget and
 * the Save and Cancel buttons through onModelDataChanged. Edits go the other way: each update slot
 * copies the model's data, changes the copy and gives it back with setData, so the model sees one
 * complete change at a time.
 */
#include "corvid/settings/sport/displaysettingscontroller.h"

#include "corvid/settings/sport/displaysettingswidget.h"

#include <algorithm>

DisplaySettingsController::DisplaySettingsController(DisplaySettingsModel* model, QObject* parent)
    : Controller(parent), m_model(model) {
    setTitle(tr("Display Settings"));
    connect(m_model, &Model::dataChanged, this, &DisplaySettingsController::onModelDataChanged);
    updateDataFromModel(m_model);
}

void DisplaySettingsController::view(DisplaySettingsWidget* widget) {
    // The sports page hands a null view when its own view goes.
    if (m_view && m_view != widget)
        disconnect(m_view, nullptr, this, nullptr);
    // Held in a QPointer, which turns null when the widget is destroyed, so the check in
    // onModelDataChanged is enough.
    m_view = widget;
    if (!widget)
        return;
    // The same widget handed again keeps one connection.
    connect(widget, &DisplaySettingsWidget::trainingViewDataChanged, this,
            &DisplaySettingsController::updateData, Qt::UniqueConnection);
    connect(widget, &DisplaySettingsWidget::showViewNumbersChanged, this,
            &DisplaySettingsController::updateShowNumbersData, Qt::UniqueConnection);
    viewActivated();
}

bool DisplaySettingsController::isModified() const {
    return m_model->isModified();
}

void DisplaySettingsController::viewActivated() {
    Controller::viewActivated();
    updateDataFromModel(m_model);
}

// The title is stored as translated text and must be set again after a change of language.
void DisplaySettingsController::retranslate() {
    setTitle(tr("Display Settings"));
    updateDataFromModel(m_model);
}

// Null data updates only the buttons. Data of another type is ignored altogether, buttons
// included.
void DisplaySettingsController::onModelDataChanged(const Data* data, bool isModified) {
    if (data) {
        const auto* given = qobject_cast<const DisplaySettingsData*>(data);
        if (!given)
            return;
        if (m_view)
            m_view->setData(*given);
    }
    if (isModified) {
        emit setupProgressValue(-1.0);
        emit setupButtonState(Buttons(Save | Cancel), Buttons(Save | Cancel));
    } else {
        emit setupButtonState(Buttons(Save | Cancel), Buttons(None));
    }
}

// Row 0 decides for all later rows, whatever flags they had: with TrainingViewTiming in row 0 of
// three, rows 1 and 2 are hidden, and another value there shows them again. Row 0's own flag is
// not touched, and a view without params keeps its flags.
void DisplaySettingsController::validateData(DisplaySettings& ds, const DisplaySettings&) {
    if (ds.params.isEmpty())
        return;
    const bool rowsLeft =
        ds.params.at(0) != TrainingViewSportZones && ds.params.at(0) != TrainingViewTiming;
    for (int i = 1; i < ds.paramVisible.size(); ++i)
        ds.paramVisible[i] = rowsLeft;
}

// An edit for a view number outside the model's list is dropped.
void DisplaySettingsController::updateData(int viewId, DisplaySettings ds) {
    const auto* current = qobject_cast<const DisplaySettingsData*>(m_model->data());
    if (!current || viewId < 0 || viewId >= current->views.size())
        return;
    DisplaySettingsData copy(*current);
    DisplaySettings& stored = copy.views[viewId];
    const DisplaySettings previous = stored;
    stored.name = ds.name;
    stored.enabled = ds.enabled;
    // A stored view with fewer rows than the editor reports grows to them.
    const int rows = std::min(ds.params.size(), ds.paramVisible.size());
    while (stored.params.size() < rows)
        stored.params.append(TrainingViewEmpty);
    while (stored.paramVisible.size() < rows)
        stored.paramVisible.append(true);
    // Only rows that have both a value and a flag are taken: four params with three flags give
    // three rows. If the stored view has more rows than that, the later ones keep their values.
    for (int i = 0; i < rows; ++i) {
        stored.params[i] = ds.params.at(i);
        stored.paramVisible[i] = ds.paramVisible.at(i);
    }
    // Must follow the copying, since it replaces the flags just taken from the editor for rows 1
    // on.
    validateData(stored, previous);
    m_model->setData(&copy);
}

void DisplaySettingsController::updateShowNumbersData(bool show) {
    const auto* current = qobject_cast<const DisplaySettingsData*>(m_model->data());
    if (!current)
        return;
    DisplaySettingsData copy(*current);
    copy.showNumbers = show;
    m_model->setData(&copy);
}

void DisplaySettingsController::onViewSettingsChanged(DisplaySettingsAction action,
                                                      DisplaySettings gs, int number) {
    m_model->addOrReplace(action, gs, number);
}

void DisplaySettingsController::buttonClickedSaveSlot() {
    // A result of 0 from save() means success; saveEnded carries the outcome.
    const bool saved = m_model->save() == 0;
    emit changed(true);
    emit saveEnded(saved);
}

void DisplaySettingsController::buttonClickedCancelSlot() {
    // The model is reverted first, so receivers of changed(false) already find the restored
    // values.
    m_model->revert();
    emit changed(false);
}
