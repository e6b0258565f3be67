// SportZonesWidgetTable: the visible sport-zone page: one row per zone with
// a colour swatch, the name, an editable lower limit and the upper limit,
// in percent of HR max and in bpm; the choice of the unit edited; the zone
// optimizer's check box with an information label that expands over the
// page; and a preview of the zones behind an example heart-rate curve.
// Nothing is checked here: the controller answers every edit with a fresh
// value.
#pragma once

#include "corvid/settings/sportzones/sportzoneswidget.h"

#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>

class ClickableLabel;
class QCheckBox;
class QDoubleSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QSpacerItem;
class QUrl;
class ZoneWidget;

class SportZonesWidgetTable : public SportZonesWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 10;

    // Opens an address outside the program; answers whether it did.
    typedef std::function<bool(const QUrl&)> UrlOpener;

    explicit SportZonesWidgetTable(QWidget* parent = nullptr);
    ~SportZonesWidgetTable() override;

    // Replaces the desktop's opener (tests); an empty one restores it.
    static void setUrlOpener(const UrlOpener& opener);

    // For the page's tests and the screens tool.
    const SportZonesWidgetData& shownData() const { return m_shownData; }
    bool descriptionExpanded() const { return m_descriptionExpanded; }
    const QString& infoAddress() const { return m_infoAddress; }
    QCheckBox* useMeridaneBox() const { return m_checkBoxUseMeridane; }
    ClickableLabel* useMeridaneLabel() const { return m_labelUseMeridane; }
    QRadioButton* percentButton() const { return m_radioButtonHRP; }
    QRadioButton* bpmButton() const { return m_radioButtonHR; }
    ZoneWidget* zoneWidget() const { return m_zoneWidget; }
    const QList<QLabel*>& colorLabels() const { return m_colorLabels; }
    const QList<QLabel*>& nameLabels() const { return m_nameLabels; }
    const QList<QDoubleSpinBox*>& percentSpinBoxes() const { return m_hrpSpinBoxes; }
    const QList<QLabel*>& percentHighLabels() const { return m_hrpHighLabels; }
    const QList<QDoubleSpinBox*>& bpmSpinBoxes() const { return m_hrSpinBoxes; }
    const QList<QLabel*>& bpmHighLabels() const { return m_hrHighLabels; }

public slots:
    void data(SportZonesWidgetData data) override;
    void retranslate() override;

private slots:
    void updateSportZonesView();
    void viewUpdated();
    void toggleDescriptionMode();
    void on_labelUseMeridane_linkActivated(const QString& link);
    void on_checkBoxUseMeridane_toggled(bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void onBeginUpdate() override;
    void onEndUpdate() override;

private:
    void setupUi();
    void retranslateUi();

    QString m_infoAddress;
    bool m_descriptionExpanded = false;
    SportZonesWidgetData m_shownData;
    QMetaObject::Connection m_leaveConnection;

    QGridLayout* m_grid = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    QCheckBox* m_checkBoxUseMeridane = nullptr;
    ClickableLabel* m_labelUseMeridane = nullptr;
    QLabel* m_labelHRMax = nullptr;
    QRadioButton* m_radioButtonHRP = nullptr;
    QRadioButton* m_radioButtonHR = nullptr;
    QLabel* m_labelPreview = nullptr;
    ZoneWidget* m_zoneWidget = nullptr;
    QSpacerItem* m_bottomSpacer = nullptr;
    QList<QLabel*> m_colorLabels;
    QList<QLabel*> m_nameLabels;
    QList<QDoubleSpinBox*> m_hrpSpinBoxes;
    QList<QLabel*> m_hrpHighLabels;
    QList<QDoubleSpinBox*> m_hrSpinBoxes;
    QList<QLabel*> m_hrHighLabels;
};
