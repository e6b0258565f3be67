/*
 * Shows one button per picture and turns a click into a position in the list of pictures it was
 * given. The constructor builds the form and then the buttons in the order of the pictures;
 * buttonClicked looks the sender up in that order, stores the position and accepts. Because the
 * window has no frame, an event filter on the header moves it with the mouse. One process-wide
 * answer function can stand in for the modal loop of every chooser.
 */
#include "corvid/settings/sport/selectsporticonwidget.h"

#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/settings/widgets/listviewwidget.h"
#include "corvid/ui/windowheader.h"

#include <QFrame>
#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

#include <utility>

namespace {

SelectSportIconWidget::Answer& selectSportIconAnswer() {
    // A function-local static is created at its first use, so setAnswer can be called before any
    // chooser exists.
    static SelectSportIconWidget::Answer answer;
    return answer;
}

// The standard list cell and the picture inside it.
const QSize kSelectSportIconCell(66, 78);
const QSize kSelectSportIconSize(50, 50);

} // namespace

SelectSportIconWidget::SelectSportIconWidget(const QList<QImage>& icons, QWidget* parent, int preselected)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    buildForm();
    m_header->title(tr("Select icon"));
    connect(m_header, &WindowHeader::buttonClicked, this, &QDialog::reject);

    QList<QWidget*> cells;
    for (int i = 0; i < icons.size(); ++i) {
        auto* button = new CustomPushButton(m_list, QString(), QIcon(QPixmap::fromImage(icons.at(i))),
                                            kSelectSportIconSize, QIcon(), QSize(), false);
        // Push buttons in a dialog are auto-default, and Enter would then click one of them. With
        // that off, only the preselected button answers Enter, and -1 matches none.
        button->setAutoDefault(false);
        button->setDefault(i == preselected);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, &SelectSportIconWidget::buttonClicked);
        // A null image gets its button too; skipping it would shift the positions of all later
        // pictures.
        m_buttons.append(button);
        cells.append(button);
    }
    m_list->cellSize(kSelectSportIconCell);
    m_list->setWidgets(cells);
}

void SelectSportIconWidget::buildForm() {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SelectSportIconWidget"));
    resize(402, 350);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_headerPanel = new QFrame(this);
    m_headerPanel->setObjectName(QStringLiteral("headerPanel"));
    auto* headerLayout = new QVBoxLayout(m_headerPanel);
    headerLayout->setSpacing(0);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    m_header = new WindowHeader(m_headerPanel);
    m_header->setObjectName(QStringLiteral("header"));
    headerLayout->addWidget(m_header);
    layout->addWidget(m_headerPanel);
    m_frameTransparent = new QFrame(this);
    m_frameTransparent->setObjectName(QStringLiteral("frameTransparent"));
    auto* listLayout = new QVBoxLayout(m_frameTransparent);
    m_list = new ListViewWidget(m_frameTransparent);
    m_list->setObjectName(QStringLiteral("listViewWidget"));
    listLayout->addWidget(m_list);
    layout->addWidget(m_frameTransparent, 1);
    // Presses on the header (and on its children) reach the drag handling.
    m_headerPanel->installEventFilter(this);
    m_header->installEventFilter(this);
    // findChildren also reaches nested children, but only those that exist now. A child added to
    // the header later would not start a drag.
    for (QWidget* child : m_header->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void SelectSportIconWidget::setAnswer(Answer answer) {
    selectSportIconAnswer() = std::move(answer);
}

int SelectSportIconWidget::exec() {
    if (selectSportIconAnswer())
        return selectSportIconAnswer()(*this);
    return QDialog::exec();
}

void SelectSportIconWidget::buttonClicked() {
    auto* button = qobject_cast<CustomPushButton*>(sender());
    // Stored before accept(), which ends the modal loop and lets the caller read chosenIndex().
    // Without a button as sender the index is -1 and the dialog is still accepted, so callers have
    // to check both.
    m_chosen = button ? m_list->widgets().indexOf(button) : -1;
    accept();
}

bool SelectSportIconWidget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // The close button keeps its own click.
        if (watched == m_header->exitButton())
            break;
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton)
            break;
        m_dragging = true;
        // The offset from pointer to window is kept for the whole drag. With the window at (100,
        // 80) and a press at (130, 90) it is (-30, -10); a move to (200, 150) then puts the window
        // at (170, 140). Global positions are needed because the watched widgets differ and move
        // along with the window.
        m_dragX = pos().x() - press->globalPos().x();
        m_dragY = pos().y() - press->globalPos().y();
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            const auto* move = static_cast<QMouseEvent*>(event);
            this->move(move->globalPos().x() + m_dragX, move->globalPos().y() + m_dragY);
        }
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
