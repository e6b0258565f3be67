/*
 * Shows a label and a combo box centred in the page. The two data slots fill and select under the
 * m_updating flag, while a pick by the user leaves as systemSettingsChanged().
 */
#include "corvid/settings/system/systemsettingswidget.h"

#include "corvid/settings/system/systemsettingsdata.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

namespace {

// Sets the flag for the lifetime of the guard.
class SystemFormFilling {
public:
    // The earlier value is kept, so an inner guard ending inside an outer one leaves the flag set.
    explicit SystemFormFilling(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~SystemFormFilling() { m_flag = m_was; }

private:
    bool& m_flag;
    bool m_was;
};

} // namespace

SystemSettingsWidget::SystemSettingsWidget(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("SystemSettingsWidget"));
    resize(343, 300);
    setFrameShape(QFrame::NoFrame);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(0);
    // The expanding spacers around the edges keep the label and combo box in the middle; the fixed
    // one in column 2 is the 10 pixel gap between them.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 2);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setWordWrap(false);
    grid->addWidget(m_label, 1, 1);
    grid->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 2);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("comboBoxLanguage"));
    m_combo->setMinimumWidth(130);
    m_combo->setMaximumWidth(150);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    grid->addWidget(m_combo, 1, 3);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 4);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 2);
    retranslateForm();
    // This finds the combo box by its object name, so it must run after the box is created and
    // named. Renaming the box or the slot breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void SystemSettingsWidget::onDataSourceInitialized(const QStringList& languages) {
    // The guard needs a name: an unnamed temporary would be destroyed, and the flag restored,
    // before the list is filled.
    const SystemFormFilling filling(m_updating);
    m_combo->clear();
    m_combo->addItems(languages);
}

void SystemSettingsWidget::onDataSourceUpdated(const SystemSettingsData& data) {
    const SystemFormFilling filling(m_updating);
    // findText() gives -1 for a name not in the list, and that index clears the selection.
    m_combo->setCurrentIndex(m_combo->findText(data.language));
}

void SystemSettingsWidget::on_comboBoxLanguage_activated(const QString&) {
    // Picking the current entry again also gets here; the model ignores data equal to its own.
    if (!m_updating)
        emit systemSettingsChanged(m_combo->currentText());
}

void SystemSettingsWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateForm();
    QFrame::changeEvent(event);
}

void SystemSettingsWidget::retranslateForm() {
    m_label->setText(tr("Language"));
}
