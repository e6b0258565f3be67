// DisplayWidget: the display tab of the bike editor: the training views of
// the bike shown, three to a row in a grid that scrolls by rows, with a
// cell to add a view while the unit takes more and delete buttons on the
// views above its minimum.
#pragma once

#include "corvid/settings/display/displaydata.h"
#include "corvid/settings/framework/view.h"

#include <QList>
#include <QString>

#include <memory>

class ClickableLabel;
class PixmapWidget;
class QLabel;
class QScrollArea;
class QScrollBar;
class TextWrapCheckbox;
class TrainingViewWidgetExt;

class DisplayWidget : public View {
    Q_OBJECT
public:
    static constexpr int kEditors = 9;

    explicit DisplayWidget(QWidget* parent = nullptr);
    ~DisplayWidget() override;

    const QList<TrainingViewWidgetExt*>& editors() const { return m_editors; }
    QScrollBar* verticalScrollBar() const { return m_scrollBar; }
    int scrollRow() const { return m_scrollRow; }

public slots:
    void data(const Data* data) override;
    void modelName(QString name);
    void bikeName(QString name);

signals:
    void backClicked();
    void addButtonClicked();
    void deleteButtonClicked(int position);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onViewUpdated();
    void onViewDeleteButtonClicked();
    void on_verticalScrollBar_valueChanged(int value);
    void scrollContents(int row);

private:
    // The fixed size of a view editor's cell.
    static constexpr int kCellWidth = 122;
    static constexpr int kCellHeight = 114;

    void setupUi();
    void retranslateUi();
    // The sender's place among the editors, or -1.
    int senderPosition() const;

    QString m_modelName;
    std::unique_ptr<DisplayData> m_shown;
    QList<TrainingViewWidgetExt*> m_editors;
    int m_scrollRow = 0;

    ClickableLabel* m_nameLabel = nullptr;
    QLabel* m_bikeNameLabel = nullptr;
    QLabel* m_pageTextLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QLabel* m_rowsLabel = nullptr;
    PixmapWidget* m_watchLayout = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_scrollContents = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    TextWrapCheckbox* m_showNumbers = nullptr;
};
