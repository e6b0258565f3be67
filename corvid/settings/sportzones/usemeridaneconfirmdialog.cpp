/*
 * Builds a modal yes-or-no question whose result the caller reads from exec(): the yes button
 * accepts, while the no button and the header's X reject. The contents have no overall layout;
 * placeContents() computes their geometry from the current texts, so it runs after each change of
 * them. The mouse handlers move the window.
 */
#include "corvid/settings/sportzones/usemeridaneconfirmdialog.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>

UseMeridaneConfirmDialog::UseMeridaneConfirmDialog(QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::WindowTitleHint | Qt::WindowSystemMenuHint) {
    setObjectName(QStringLiteral("UseMeridaneConfirmDialog"));
    resize(400, 188);
    setWindowModality(Qt::WindowModal);
    setModal(true);

    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("headerPanel"));
    m_header->setGeometry(0, 0, 401, 50);
    m_header->setMinimumHeight(50);
    m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_header->setFrameStyle(QFrame::StyledPanel);
    auto* grid = new QGridLayout(m_header);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_icon = new QLabel(m_header);
    m_icon->setObjectName(QStringLiteral("labelIcon"));
    m_icon->setMinimumSize(45, 45);
    grid->addWidget(m_icon, 0, 0);
    m_title = new QLabel(m_header);
    m_title->setObjectName(QStringLiteral("labelTitle"));
    grid->addWidget(m_title, 0, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    m_exit = new QPushButton(m_header);
    m_exit->setObjectName(QStringLiteral("exitAppButton"));
    m_exit->setMaximumSize(45, 45);
    m_exit->setCursor(Qt::PointingHandCursor);
    grid->addWidget(m_exit, 0, 3);

    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("label"));
    m_question->setGeometry(10, 60, 381, 41);
    m_question->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_question->setWordWrap(true);
    m_yes = new QPushButton(this);
    m_yes->setObjectName(QStringLiteral("YesPushButton"));
    m_yes->setGeometry(110, 110, 181, 23);
    m_no = new QPushButton(this);
    m_no->setObjectName(QStringLiteral("NoPushButton"));
    m_no->setGeometry(80, 150, 241, 23);
    // Enter therefore keeps the existing settings.
    m_no->setDefault(true);

    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last, since it sets texts on the widgets made above and then measures them.
    retranslateUi();
}

void UseMeridaneConfirmDialog::retranslateUi() {
    setWindowTitle(tr("Dialog"));
    m_exit->setText(QStringLiteral("X"));
    m_question->setText(tr("Meridane needs to reset your sportzone settings. Do you want to reset them "
                           "and start using Meridane?"));
    m_no->setText(tr("No, Keep my existing SportZones settings"));
    m_yes->setText(tr("Yes, use zone optimizer"));
    placeContents();
}

void UseMeridaneConfirmDialog::placeContents() {
    // The form's places suit a small font; a larger font or a longer
    // translation moves the buttons down and widens them, centred, instead
    // of cutting their texts.
    const int questionHeight = std::max(41, m_question->heightForWidth(381));
    m_question->setGeometry(10, 60, 381, questionHeight);
    // The width follows the text between 181 and 380, which leaves at least 10 pixels on each side
    // of the 400 wide dialog.
    const int yesWidth = std::min(380, std::max(181, m_yes->sizeHint().width()));
    const int yesHeight = std::max(23, m_yes->sizeHint().height());
    // A question 41 high gives 60 + 41 + 9 = 110, the form's own place; one 60 high moves the
    // button to 129.
    const int yesTop = std::max(110, 60 + questionHeight + 9);
    // 200 is the middle of the dialog: a width of 181 starts at 200 - 90 = 110.
    m_yes->setGeometry(200 - yesWidth / 2, yesTop, yesWidth, yesHeight);
    const int noWidth = std::min(380, std::max(241, m_no->sizeHint().width()));
    const int noHeight = std::max(23, m_no->sizeHint().height());
    const int noTop = yesTop + yesHeight + 17;
    m_no->setGeometry(200 - noWidth / 2, noTop, noWidth, noHeight);
    // With both buttons 23 high and yes at 110, no starts at 150 and the height is 150 + 23 + 15 =
    // 188, the minimum.
    resize(400, std::max(188, noTop + noHeight + 15));
}

void UseMeridaneConfirmDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void UseMeridaneConfirmDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragStart = event->pos();
    // The base class has to see the press too: for a popup it closes the dialog when the press is
    // outside, which counts as a rejection.
    QDialog::mousePressEvent(event);
}

void UseMeridaneConfirmDialog::mouseMoveEvent(QMouseEvent* event) {
    // The point pressed stays under the pointer.
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPos() - m_dragStart);
    QDialog::mouseMoveEvent(event);
}
