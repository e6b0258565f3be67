/*
 * Shows the logo page's values and reports the user's choices. Values arrive through data(), which
 * keeps a copy and fills the controls from it. A change of watch face is put into that copy and
 * sent out whole with dataChanged. A picked file takes another way: only its path is emitted, and
 * the path field and preview change when data() brings new values.
 */
#include "corvid/settings/logo/logowidget.h"

#include "corvid/settings/logo/pixmapwidget.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

namespace {

QStringList logoWidgetRunFileDialog(QWidget* parent, const QString& caption, const QString& filter) {
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();
    return dialog.selectedFiles();
}

} // namespace

// The controls must exist before texts are set and signals connected, so setupUi() comes first.
// The file dialog is only the initial chooser; setFileChooser() replaces it.
LogoWidget::LogoWidget(QWidget* parent) : View(parent), m_fileChooser(&logoWidgetRunFileDialog) {
    setupUi();
    retranslateUi();
    connect(m_watchFaceComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LogoWidget::onViewUpdated);
    connect(m_openButton, &QPushButton::clicked, this, &LogoWidget::onLogoSelectClicked);
}

void LogoWidget::setupUi() {
    setObjectName(QStringLiteral("LogoWidget"));
    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Each call makes a new spacer because the layout takes ownership of every item added; one
    // shared item would be deleted more than once.
    const auto fixedRow = [] { return new QSpacerItem(20, 12, QSizePolicy::Minimum, QSizePolicy::Fixed); };
    const auto sideColumn = [] { return new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); };

    gridLayout->addItem(fixedRow(), 0, 0, 1, 8);
    m_watchFaceLabel = new QLabel(this);
    m_watchFaceLabel->setObjectName(QStringLiteral("labelWatchFace"));
    m_watchFaceComboBox = new QComboBox(this);
    m_watchFaceComboBox->setObjectName(QStringLiteral("comboBoxWatchFace"));
    m_watchFaceComboBox->setMinimumWidth(125);
    gridLayout->addItem(sideColumn(), 1, 0);
    gridLayout->addWidget(m_watchFaceLabel, 1, 1);
    gridLayout->addWidget(m_watchFaceComboBox, 1, 2, 1, 2);
    gridLayout->addItem(sideColumn(), 1, 7);

    m_pathLineEdit = new QLineEdit(this);
    m_pathLineEdit->setObjectName(QStringLiteral("lineEditOpenBitmapPath"));
    // Read-only, so the path shown changes only through data().
    m_pathLineEdit->setReadOnly(true);
    m_pathLineEdit->setMinimumWidth(260);
    m_openButton = new QPushButton(this);
    m_openButton->setObjectName(QStringLiteral("openBitmapPushButton"));
    gridLayout->addItem(sideColumn(), 2, 0);
    gridLayout->addWidget(m_pathLineEdit, 2, 1, 1, 4);
    gridLayout->addWidget(m_openButton, 2, 5);
    gridLayout->addItem(sideColumn(), 2, 7);

    gridLayout->addItem(fixedRow(), 3, 0, 1, 8);
    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("labelLogoPreview"));
    m_previewLabel->setAlignment(Qt::AlignCenter);
    gridLayout->addWidget(m_previewLabel, 4, 0, 1, 8);

    // The expanding spacers on both sides take the spare width and keep the preview in the middle.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("logoPreviewPanel"));
    auto* horizontalLayout = new QHBoxLayout(panel);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_preview = new PixmapWidget(panel);
    m_preview->setObjectName(QStringLiteral("logoPreview"));
    m_preview->setFrameShape(QFrame::Box);
    horizontalLayout->addItem(sideColumn());
    horizontalLayout->addWidget(m_preview);
    horizontalLayout->addItem(sideColumn());
    gridLayout->addWidget(panel, 5, 0, 1, 8);

    gridLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0, 1, 8);
    // Row 6 is the only row with a stretch factor, so extra height gathers below the preview
    // instead of spreading the rows apart.
    gridLayout->setRowStretch(6, 2);
}

void LogoWidget::retranslateUi() {
    m_watchFaceLabel->setText(tr("Watch face"));
    m_openButton->setText(tr("Browse..."));
    m_previewLabel->setText(tr("Preview of the logo"));
}

// Qt sends LanguageChange when a translator is installed or removed. The base class still gets the
// event afterwards.
void LogoWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        retranslate();
    }
    View::changeEvent(event);
}

void LogoWidget::modelName(QString name) {
    m_modelName = name;
    retranslate();
}

// Null or data of another page's type is ignored and the form keeps what it shows.
void LogoWidget::data(const Data* data) {
    const auto* logo = dynamic_cast<const LogoData*>(data);
    if (!logo)
        return;
    // Clearing and refilling the combo box fires currentIndexChanged, which reaches
    // onViewUpdated(). Without the update bracket the passing index, such as -1 after clear(),
    // would overwrite m_data.faceIndex and be sent out as a user's edit.
    beginUpdate();
    m_data = *logo;
    m_hasData = true;
    m_watchFaceLabel->setEnabled(m_data.faceSupported);
    m_watchFaceComboBox->setEnabled(m_data.faceSupported);
    m_watchFaceComboBox->clear();
    m_watchFaceComboBox->addItems(m_data.faceNames);
    // An index of -1 leaves the box with no choice selected.
    m_watchFaceComboBox->setCurrentIndex(m_data.faceIndex);
    m_pathLineEdit->setText(m_data.fileName);
    m_openButton->setEnabled(m_data.logoPresent);
    m_preview->setEnabled(m_data.logoPresent);
    m_preview->setPixmap(QPixmap::fromImage(m_data.image.convertToFormat(QImage::Format_Indexed8)));
    // setPixmap() only asks for a repaint; the layout must be told separately that the size hint
    // may have changed.
    m_preview->updateGeometry();
    endUpdate();
}

// Runs for user edits only: changes made while data() fills the form, or before any data came, are
// dropped.
void LogoWidget::onViewUpdated() {
    if (isUpdating() || !m_hasData)
        return;
    m_data.faceIndex = m_watchFaceComboBox->currentIndex();
    m_data.fileName = m_pathLineEdit->text();
    emit dataChanged(&m_data);
}

// A cancelled choice emits nothing. The path field is not set here, so a file that is turned down
// leaves the old path showing.
void LogoWidget::onLogoSelectClicked() {
    const QStringList files =
        m_fileChooser(this, tr("Open Bitmap"), tr("Image Files (*.bmp *.jpg *.png *.gif)"));
    if (!files.isEmpty())
        emit logoSelected(files.first());
}
