// TrainingViewWidget: the editor of one training view of a sport: an on/off
// box carrying the view's name and up to four rows, each a number and the
// values that row may show.
#pragma once

#include "corvid/settings/sport/trainingview.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

class TrainingViewWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 4;

    explicit TrainingViewWidget(QWidget* parent = nullptr);

    void setId(int id) { m_id = id; }
    int id() const { return m_id; }
    void setData(const DisplaySettings& ds);

    // The editor's controls, for the page and its tests.
    QCheckBox* enabledCheckBox() const { return m_enabledBox; }
    const QList<QComboBox*>& comboBoxes() const { return m_combos; }
    const QList<QLabel*>& labels() const { return m_labels; }

signals:
    void dataChanged(int id, DisplaySettings settings);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void viewSettingsChanged();

private:
    void retranslateUi();
    void retranslate();

    bool m_updating = false;
    int m_id = -1;
    QMap<int, QString> m_paramNames;
    QCheckBox* m_enabledBox;
    QList<QComboBox*> m_combos;
    QList<QLabel*> m_labels;
};
