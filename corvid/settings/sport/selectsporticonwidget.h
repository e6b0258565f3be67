// SelectSportIconWidget: the frameless chooser of a sport's icon, a grid of
// one button per picture under a draggable header. A click on a picture
// accepts the dialog with that picture's position as the chosen index; the
// header's close button rejects it.
#pragma once

#include <QDialog>
#include <QImage>
#include <QList>

#include <functional>

class CustomPushButton;
class ListViewWidget;
class QFrame;
class WindowHeader;

class SelectSportIconWidget : public QDialog {
    Q_OBJECT
public:
    // `preselected` is the position of the default button, -1 for none.
    explicit SelectSportIconWidget(const QList<QImage>& icons, QWidget* parent = nullptr, int preselected = -1);

    // The position of the clicked picture, -1 before a click.
    int chosenIndex() const { return m_chosen; }
    WindowHeader* header() const { return m_header; }
    ListViewWidget* listViewWidget() const { return m_list; }
    QList<CustomPushButton*> iconButtons() const { return m_buttons; }

    int exec() override;

    // Test seam: while an answer is set, exec() runs it on the chooser
    // instead of a modal loop and returns what it gives; it may click a
    // picture or the header's close button first. An empty function
    // restores the real loop.
    using Answer = std::function<int(SelectSportIconWidget& chooser)>;
    static void setAnswer(Answer answer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void buttonClicked();

private:
    void buildForm();

    QFrame* m_headerPanel = nullptr;
    WindowHeader* m_header = nullptr;
    QFrame* m_frameTransparent = nullptr;
    ListViewWidget* m_list = nullptr;
    QList<CustomPushButton*> m_buttons;
    int m_chosen = -1;
    bool m_dragging = false;
    int m_dragX = 0;
    int m_dragY = 0;
};
