#include "corvid/settings/display/trainingviewwidgetext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TrainingViewWidgetExt::TrainingViewWidgetExt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TrainingViewWidgetExt"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_editFace = new QWidget(this);
    m_editFace->setObjectName(QStringLiteral("editFace"));
    auto* faceLayout = new QVBoxLayout(m_editFace);
    faceLayout->setContentsMargins(2, 2, 2, 2);
    faceLayout->setSpacing(2);
    // The same height with or without its controls, so that the selectors
    // of neighbouring cells line up.
    auto* topRow = new QWidget(m_editFace);
    topRow->setFixedHeight(22);
    auto* top = new QHBoxLayout(topRow);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);
    m_enabledBox = new QCheckBox(m_editFace);
    m_enabledBox->setObjectName(QStringLiteral("checkBoxEnabled"));
    m_enabledBox->hide();
    m_deleteButton = new QPushButton(m_editFace);
    m_deleteButton->setObjectName(QStringLiteral("pbDeleteView"));
    m_deleteButton->setFixedSize(20, 20);
    m_deleteButton->hide();
    top->addWidget(m_enabledBox);
    top->addStretch(1);
    top->addWidget(m_deleteButton);
    faceLayout->addWidget(topRow);
    m_comboLayout = new QVBoxLayout;
    m_comboLayout->setSpacing(2);
    faceLayout->addLayout(m_comboLayout);
    faceLayout->addStretch(1);
    outer->addWidget(m_editFace);

    m_addButton = new QPushButton(this);
    m_addButton->setObjectName(QStringLiteral("pbAddView"));
    m_addButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_addButton->hide();
    outer->addWidget(m_addButton);

    retranslateUi();
    connect(m_enabledBox, &QCheckBox::toggled, this, &TrainingViewWidgetExt::onEdited);
    connect(m_deleteButton, &QPushButton::clicked, this, &TrainingViewWidgetExt::deleteButtonClicked);
    connect(m_addButton, &QPushButton::clicked, this, &TrainingViewWidgetExt::addButtonClicked);
}

void TrainingViewWidgetExt::retranslateUi() {
    m_enabledBox->setText(tr("On"));
    m_deleteButton->setText(QStringLiteral("x"));
    m_deleteButton->setToolTip(tr("Delete view"));
    m_addButton->setText(tr("Add view"));
}

void TrainingViewWidgetExt::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void TrainingViewWidgetExt::data(DisplayView view) {
    m_view = view;
    while (m_combos.size() > view.elements.size())
        delete m_combos.takeLast();
    while (m_combos.size() < view.elements.size()) {
        auto* combo = new QComboBox(m_editFace);
        combo->setObjectName(QStringLiteral("comboBoxElement%1").arg(m_combos.size() + 1));
        m_comboLayout->addWidget(combo);
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &TrainingViewWidgetExt::onEdited);
        m_combos.append(combo);
    }
    for (int k = 0; k < view.elements.size(); ++k) {
        const DisplayElement& element = view.elements.at(k);
        QComboBox* combo = m_combos.at(k);
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(element.choice.names);
        combo->setCurrentIndex(element.choice.chosen() ? element.choice.index : -1);
        combo->setEnabled(element.choice.usable);
        combo->setVisible(element.shown);
    }
    {
        const QSignalBlocker quiet(m_enabledBox);
        m_enabledBox->setChecked(view.enabled);
    }
    updateCheckBox();
}

void TrainingViewWidgetExt::deleteButtonVisible(bool visible) {
    m_deleteButton->setVisible(visible);
}

void TrainingViewWidgetExt::addButtonVisible(bool visible) {
    m_addButton->setVisible(visible);
    m_editFace->setVisible(!visible);
}

void TrainingViewWidgetExt::checkBoxVisible(bool visible) {
    m_checkBoxAllowed = visible;
    updateCheckBox();
}

void TrainingViewWidgetExt::setId(int id) {
    m_id = id;
}

void TrainingViewWidgetExt::updateCheckBox() {
    m_enabledBox->setVisible(m_checkBoxAllowed && m_view.checkBoxShown);
}

void TrainingViewWidgetExt::onEdited() {
    DisplayView edited(m_view);
    for (int k = 0; k < edited.elements.size() && k < m_combos.size(); ++k)
        edited.elements[k].choice.index = m_combos.at(k)->currentIndex();
    edited.enabled = m_enabledBox->isChecked();
    m_view = edited;
    emit dataChanged(edited);
}
