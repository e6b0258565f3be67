/*
 * Shows one training view as a check box with rows of numbered combo boxes, and reports the user's
 * changes. Data comes in through setData, which fills the controls while m_updating silences them;
 * a change by the user goes out through viewSettingsChanged, which reads the controls back into a
 * new value and emits it with the editor's id. The value from setData is not kept, so the controls
 * are the only record of it. Item texts come from m_paramNames, which retranslate has to fill
 * before setData can use it.
 */
#include "corvid/settings/sport/trainingviewwidget.h"

#include "corvid/ui/tools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

#include <algorithm>

namespace {
// One past the largest TrainingViewParam value.
constexpr int kTrainingViewParamCount = 34;
} // namespace

TrainingViewWidget::TrainingViewWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TrainingViewWidget"));
    resize(126, 129);
    setMinimumHeight(125);
    setWindowTitle(QStringLiteral("Form"));
    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShadow(QFrame::Raised);
    gridLayout->addWidget(frame, 0, 0);
    auto* gridLayout2 = new QGridLayout(frame);
    gridLayout2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout2->setContentsMargins(6, 6, 6, 6);
    gridLayout2->setHorizontalSpacing(0);
    m_enabledBox = new QCheckBox(frame);
    m_enabledBox->setObjectName(QStringLiteral("chkTrainingViewEnabled"));
    m_enabledBox->setChecked(true);
    // In the framed cell of fixed width the view's name fits whole in the
    // small text font of its rows.
    m_enabledBox->setFont(Tools::textFont(2));
    gridLayout2->addWidget(m_enabledBox, 0, 0, 1, 2);
    for (int k = 0; k < kRows; ++k) {
        auto* label = new QLabel(QStringLiteral("%1.").arg(k + 1), frame);
        label->setObjectName(QStringLiteral("lblParam%1").arg(k + 1));
        label->setMinimumWidth(20);
        label->setFont(Tools::textFont(2));
        // 20 is the least width; a font in which the number needs more raises it.
        label->setMinimumWidth(qMax(label->minimumWidth(), label->sizeHint().width()));
        label->setAlignment(Qt::AlignCenter);
        auto* combo = new QComboBox(frame);
        combo->setObjectName(QStringLiteral("cmbParam%1").arg(k + 1));
        // The editor's width is fixed: the measurement names fit it in the
        // small text font, and the combo box takes what the number leaves
        // instead of squeezing the number.
        combo->setFont(Tools::textFont(2));
        QSizePolicy comboPolicy = combo->sizePolicy();
        comboPolicy.setHorizontalPolicy(QSizePolicy::Ignored);
        combo->setSizePolicy(comboPolicy);
        gridLayout2->addWidget(label, k + 1, 0);
        gridLayout2->addWidget(combo, k + 1, 1);
        m_labels.append(label);
        m_combos.append(combo);
    }
    // The empty row below the last combo box takes the spare height, so that the rows stay
    // together at the top.
    gridLayout2->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                         kRows + 1, 1);
    gridLayout2->setColumnStretch(1, 1);
    retranslateUi();

    // clicked comes from the user and not from setChecked, whereas currentIndexChanged also fires
    // when code fills a combo box or selects in it. That is why viewSettingsChanged checks
    // m_updating.
    connect(m_enabledBox, &QCheckBox::clicked, this, &TrainingViewWidget::viewSettingsChanged);
    for (QComboBox* combo : m_combos)
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &TrainingViewWidget::viewSettingsChanged);
    // Fills m_paramNames and replaces the text just set by retranslateUi. With m_id still -1 the
    // number shown is 0, until setData puts the view's name there.
    retranslate();
}

void TrainingViewWidget::retranslateUi() {
    m_enabledBox->setText(tr("Training View"));
}

void TrainingViewWidget::retranslate() {
    m_enabledBox->setText(tr("Training view %1").arg(m_id + 1));
    m_paramNames.clear();
    m_paramNames.insert(TrainingViewEmpty, QString());
    for (int value = 1; value < kTrainingViewParamCount; ++value)
        m_paramNames.insert(value, trainingViewParamText(value));
    // Every item carries its numeric value under UserRole, so the texts can be exchanged in place,
    // without refilling the lists and losing the selection.
    for (QComboBox* combo : m_combos)
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, m_paramNames.value(combo->itemData(i, Qt::UserRole).toInt()));
}

void TrainingViewWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        retranslate();
    }
    QWidget::changeEvent(event);
}

void TrainingViewWidget::setData(const DisplaySettings& ds) {
    // Clearing, filling and selecting below change the current index several times. Without the
    // flag these changes would emit dataChanged with rows that are only half filled.
    m_updating = true;
    m_enabledBox->setText(ds.name);
    m_enabledBox->setChecked(ds.enabled);
    for (int k = 0; k < kRows; ++k) {
        m_labels.at(k)->setEnabled(ds.enabled);
        m_combos.at(k)->setEnabled(ds.enabled);
    }
    // Only rows that the editor has and that the value describes in full
    // are filled; a value with more keys than rows or values is cut short.
    const int rows = std::min({int(ds.paramChoices.size()), int(kRows), int(ds.params.size()),
                               int(ds.paramVisible.size())});
    for (int i = 0; i < rows; ++i) {
        QComboBox* combo = m_combos.at(i);
        const QList<TrainingViewParam> choices = ds.paramChoices.value(i);
        combo->clear();
        for (TrainingViewParam value : choices)
            combo->addItem(m_paramNames.value(int(value)), int(value));
        // With choices {1, 6, 14} and a row value of 6 this selects index 1. A value that is not
        // among the choices gives -1, which leaves the combo box without a selection.
        combo->setCurrentIndex(int(choices.indexOf(ds.params.at(i))));
        combo->setVisible(ds.paramVisible.at(i));
        m_labels.at(i)->setVisible(ds.paramVisible.at(i));
    }
    m_updating = false;
}

void TrainingViewWidget::viewSettingsChanged() {
    if (m_updating)
        return;
    // The editor holds neither the choices nor the switchable flag, so the emitted value has an
    // empty paramChoices and enabledSwitchable at its default of true. A receiver must not take
    // these two as the view's own.
    DisplaySettings ds;
    ds.enabled = m_enabledBox->isChecked();
    ds.name = m_enabledBox->text();
    for (QComboBox* combo : m_combos) {
        // A row without a selection is reported as 0, TrainingViewEmpty.
        const int value = combo->currentIndex() < 0 ? 0 : combo->currentData(Qt::UserRole).toInt();
        ds.params.append(TrainingViewParam(value));
        // isHidden tells the row's own state, as setData set it. isVisible would also be false for
        // a shown row while the window or page around it is not on screen.
        ds.paramVisible.append(!combo->isHidden());
    }
    emit dataChanged(m_id, ds);
}
