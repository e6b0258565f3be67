#include "corvid/settings/framework/controller.h"

#include "corvid/settings/framework/model.h"
#include "corvid/settings/framework/view.h"

#include <QMetaType>

Controller::Controller(QObject* parent) : QObject(parent) {
    qRegisterMetaType<Controller::Buttons>("Controller::Buttons");
}

void Controller::viewActivated() {
    emit setupButtonState(Buttons(None), Buttons(None));
    emit setupIcon(m_icon);
    emit setupTitle(m_title);
}

void Controller::updateDataFromModel(const Model* model) {
    if (!model)
        onModelDataChanged(nullptr, false);
    else
        onModelDataChanged(model->data(), model->isModified());
}

PageController::PageController(Model* model, QObject* parent)
    : Controller(parent), m_model(model) {
    // Loads emit from the loader thread: the connection is queued there.
    connect(m_model, &Model::dataChanged, this, &PageController::onModelDataChanged);
}

bool PageController::isModified() const {
    return m_model->isModified();
}

void PageController::retranslate() {
    setTitle(pageTitle());
    refreshModelTexts();
    updateDataFromModel(m_model);
}

void PageController::bindView(View* view) {
    if (view == m_view)
        return;
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    if (m_view)
        connect(m_view, &View::dataChanged, this, &PageController::onViewDataChanged);
    updateDataFromModel(m_model);
}

void PageController::viewActivated() {
    Controller::viewActivated();
    updateDataFromModel(m_model);
}

void PageController::onModelDataChanged(const Data* data, bool isModified) {
    if (m_view && data)
        m_view->data(data);
    if (isModified) {
        emit setupProgressValue(-1.0);
        emit setupButtonState(Buttons(Save | Cancel), Buttons(Save | Cancel));
    } else {
        emit setupButtonState(Buttons(Save | Cancel), Buttons(None));
    }
}

void PageController::onViewDataChanged(const Data* data) {
    m_model->setData(data);
}

void PageController::buttonClickedSaveSlot() {
    m_model->save();
}

void PageController::buttonClickedCancelSlot() {
    m_model->revert();
}
