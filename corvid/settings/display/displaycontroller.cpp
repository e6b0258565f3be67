/*
 * Connects the page's view to the display model: besides the standard binding, clicks on add and
 * delete go straight to the model, which changes its own data.
 */
#include "corvid/settings/display/displaycontroller.h"

#include "corvid/settings/display/displaymodel.h"
#include "corvid/settings/display/displaywidget.h"

DisplayController::DisplayController(DisplayModel* model, QObject* parent)
    : PageController(model, parent), m_displayModel(model) {
    retranslate();
}

void DisplayController::view(DisplayWidget* view) {
    // Cut before bindView() replaces the bound view; otherwise a view no longer bound would go on
    // adding and removing views in the model.
    if (auto* previous = qobject_cast<DisplayWidget*>(boundView()))
        disconnect(previous, nullptr, m_displayModel, nullptr);
    bindView(view);
    if (view) {
        connect(view, &DisplayWidget::addButtonClicked, m_displayModel, &DisplayModel::addView,
                Qt::UniqueConnection);
        connect(view, &DisplayWidget::deleteButtonClicked, m_displayModel, &DisplayModel::removeView,
                Qt::UniqueConnection);
    }
}

QString DisplayController::pageTitle() const {
    return tr("Device Settings");
}

void DisplayController::refreshModelTexts() {
    m_displayModel->retranslate();
}
