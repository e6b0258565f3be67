// LogoWidget: the "Logo" tab: the watch face choice, the path of the
// picture file chosen as the new logo with its "Browse..." button, and the
// preview of the logo.
#pragma once

#include "corvid/settings/framework/view.h"
#include "corvid/settings/logo/logodata.h"

#include <QStringList>

#include <functional>

class PixmapWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class LogoWidget : public View {
    Q_OBJECT
public:
    // Asks for picture files (parent, caption, filter); empty when the
    // choice was cancelled. The default runs a file dialog; tests put
    // their own.
    using FileChooser = std::function<QStringList(QWidget*, const QString&, const QString&)>;

    explicit LogoWidget(QWidget* parent = nullptr);

    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }
    const QString& modelName() const { return m_modelName; }

signals:
    void logoSelected(QString path);

public slots:
    void data(const Data* data) override;
    void modelName(QString name);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onViewUpdated();
    void onLogoSelectClicked();

private:
    void setupUi();
    void retranslateUi();

    LogoData m_data;
    bool m_hasData = false;
    QString m_modelName;
    FileChooser m_fileChooser;

    QLabel* m_watchFaceLabel = nullptr;
    QComboBox* m_watchFaceComboBox = nullptr;
    QLineEdit* m_pathLineEdit = nullptr;
    QPushButton* m_openButton = nullptr;
    QLabel* m_previewLabel = nullptr;
    PixmapWidget* m_preview = nullptr;
};
