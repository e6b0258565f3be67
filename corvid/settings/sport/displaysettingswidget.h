// DisplaySettingsWidget: the training views of a sport, six view editors in
// two rows of three below the explanation and a picture of the unit.
#pragma once

#include "corvid/settings/sport/trainingview.h"

#include <QList>
#include <QWidget>

class PixmapWidget;
class QLabel;
class TextWrapCheckbox;
class TrainingViewWidget;

class DisplaySettingsWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEditors = 6;

    explicit DisplaySettingsWidget(QWidget* parent = nullptr);

    // Shows up to six views; views past the sixth have no editor.
    void setData(const DisplaySettingsData& data);

    const QList<TrainingViewWidget*>& editors() const { return m_editors; }
    TextWrapCheckbox* showNumbersCheckBox() const { return m_showNumbers; }
    QLabel* showNumbersLabel() const { return m_showNumbersLabel; }
    PixmapWidget* pictureWidget() const { return m_watchLayout; }

signals:
    void trainingViewDataChanged(int id, DisplaySettings ds);
    void showViewNumbersChanged(bool show);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void trainingViewChanged(int viewId, DisplaySettings ds);
    void on_checkBoxShowNumbers_clicked(bool checked);

private:
    // The fixed size of a view editor's cell.
    static constexpr int kCellWidth = 125;
    static constexpr int kCellHeight = 116;

    void retranslateUi();

    QList<TrainingViewWidget*> m_editors;
    QLabel* m_pageTextLabel;
    QLabel* m_textLabel;
    QLabel* m_rowsLabel;
    PixmapWidget* m_watchLayout;
    TextWrapCheckbox* m_showNumbers;
    QLabel* m_showNumbersLabel;
};
