// The form of the application language page: one combo box of the
// languages the program offers. Filling it from the model is never taken
// for the user's choice.
#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>

class QComboBox;
class QEvent;
class QLabel;
class SystemSettingsData;

class SystemSettingsWidget : public QFrame {
    Q_OBJECT
public:
    explicit SystemSettingsWidget(QWidget* parent = nullptr);

    QComboBox* comboBox() const { return m_combo; }

signals:
    void systemSettingsChanged(QString language);

public slots:
    // Selects the entry named like the data's language; none when no entry is.
    void onDataSourceUpdated(const SystemSettingsData& data);
    void onDataSourceInitialized(const QStringList& languages);

private slots:
    // Connected by name to the combo box's activated(QString).
    void on_comboBoxLanguage_activated(const QString& language);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateForm();

    QLabel* m_label = nullptr;
    QComboBox* m_combo = nullptr;
    bool m_updating = false;
};
