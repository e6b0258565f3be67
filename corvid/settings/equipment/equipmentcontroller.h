// EquipmentController: the equipment page's controller. On the bike list
// (mode 0) only the bike in use is edited; a bike opened from the list
// (mode 1) is edited on the editor's General tab, its training views on
// the Display tab by the bike display page's own controller. Save commits
// the models of the current mode in a commit thread.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"

#include <QMutex>
#include <QPointer>
#include <QString>

class Data;
class DisplayController;
class DisplayModel;
class EquipmentIndexModel;
class EquipmentModel;
class EquipmentsWidget;
class MonitorDataCommitThread;
class SportListModel;

class EquipmentController : public Controller {
    Q_OBJECT
public:
    // The models are not owned.
    EquipmentController(EquipmentModel* equipmentModel, EquipmentIndexModel* indexModel,
                        SportListModel* sportListModel, DisplayModel* displayModel, QObject* parent = nullptr);
    ~EquipmentController() override;

    // Modified as the models of the current mode are.
    bool isModified() const override;

    void view(EquipmentsWidget* view);

    // 0 the list, 1 a bike open in the editor.
    int mode() const { return m_mode; }
    // The open bike, -1 when none.
    int currentIndex() const { return m_currentIndex; }
    bool isCommitting() const override;
    DisplayController* displayController() const { return m_displayController; }

    // The page's longest name and its shortest.
    static constexpr int kNameMinLength = 1;
    static constexpr int kNameMaxLength = 14;

public slots:
    void viewActivated() override;
    void retranslate() override;
    bool closeApplication() override;
    bool validate() override;

protected slots:
    void onModelDataChanged(const Data* data, bool isModified) override;
    void buttonClickedSaveSlot() override;
    void buttonClickedCancelSlot() override;

private slots:
    void equipmentClicked(int index);
    void equipmentSelected(int index);
    void nameChanged(QString name);
    void cadenceSensorChanged(bool on);
    void powerSensorChanged(bool on);
    void speedSensorChanged(bool on);
    void autoStartTrainingChanged(bool on);
    void wheelSizeChanged(double value);
    void chainWeightChanged(double value);
    void chainLengthChanged(double value);
    void chainSpanChanged(double value);
    void onCommitFinished();
    void setupProgressValueCommitFinished();

private:
    void showData(const Data* data);
    void updateSports(const Data* data);
    void setCurrentPage(int page);
    void commit();
    void showMessage(const QString& title, const QString& text);
    template <typename Change>
    void changeOpenBike(Change change);

    EquipmentModel* m_equipmentModel;
    EquipmentIndexModel* m_indexModel;
    SportListModel* m_sportListModel;
    DisplayModel* m_displayModel;
    DisplayController* m_displayController;
    QPointer<EquipmentsWidget> m_view;
    int m_mode = 0;
    int m_currentIndex = -1;
    MonitorDataCommitThread* m_commitThread = nullptr;
    mutable QMutex m_mutex;
};
