/*
 * Lays out the frame that the wizard's pages share and manages the backdrop picture behind it. The
 * constructor builds the labels and grid and ties the page's request signals to the wizard's slots
 * by name. setPicture() works out a path and remembers it with its side and link type; the pixmap
 * itself is loaded at once on a visible page, otherwise by showEvent(), and hideEvent() drops it
 * again. The remembered values must therefore be complete before the page is shown.
 */
#include "corvid/ui/wizard/wizardpage.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ui/tools.h"
#include "corvid/ui/transferunitimage.h"

#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>

namespace {

// The wizard may lack a slot (a page tried alone in a plain QWizard): such a
// request then reaches nobody, quietly.
void wizardPageConnect(QObject* page, const char* signal, QObject* wizard, const char* slot) {
    // SLOT() puts a digit before the signature, which the meta-object does not know, so the search
    // starts one character later.
    const QByteArray normalized = QMetaObject::normalizedSignature(slot + 1);
    if (wizard->metaObject()->indexOfMethod(normalized.constData()) < 0)
        return;
    QObject::connect(page, signal, wizard, slot);
}

QLabel* wizardPageLabel(QWidget* parent, int fontKind) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(5, 0, 0, 0);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setFont(Tools::textFont(fontKind));
    return label;
}

} // namespace

WizardPage::WizardPage(QWizard* parent, int linkType, int topOffset)
    : QWizardPage(parent), m_linkType(linkType) {
    // Queued connections and string-based ones look argument types up by name, so the names
    // registered here must match the spelling in the signals.
    qRegisterMetaType<Corvid::CVCommand>("Corvid::CVCommand");
    qRegisterMetaType<QWizard::WizardButton>("QWizard::WizardButton");
    qRegisterMetaType<Corvid::CVSelectedAction::Selection>("Corvid::CVSelectedAction::Selection");
    qRegisterMetaType<Corvid::WizardPageIDs>("Corvid::WizardPageIDs");

    const int width = parent ? parent->width() : 0;
    const int height = parent ? parent->height() : 0;
    m_pictureLabel = new QLabel(this);
    m_pictureLabel->setGeometry(0, 0, width, height - topOffset);
    m_contentArea = new QWidget(this);
    // The left 190 pixels stay free for the picture: in a wizard 700 wide the content area gets
    // 510. Later changes of the wizard's size do not move either widget.
    m_contentArea->setGeometry(190, 0, width - 190, height - topOffset - 2);
    m_gridLayout = new QGridLayout(m_contentArea);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_gridLayout->setContentsMargins(5, 20, 5, 2);
    m_headerLabel = wizardPageLabel(m_contentArea, 0);
    m_textLabel = wizardPageLabel(m_contentArea, 2);
    // Header and text take rows 0 and 1 over all columns; the pages' own widgets start at row 2.
    m_gridLayout->addWidget(m_headerLabel, 0, 0, 1, -1);
    m_gridLayout->addWidget(m_textLabel, 1, 0, 1, -1);

    if (parent) {
        wizardPageConnect(this, SIGNAL(SIGNAL_nextPage()), parent, SLOT(next()));
        wizardPageConnect(this, SIGNAL(SIGNAL_wizCommand(Corvid::CVCommand)), parent,
                          SLOT(SLOT_wizCommand(Corvid::CVCommand)));
        wizardPageConnect(this, SIGNAL(SIGNAL_enableButton(QWizard::WizardButton, bool)), parent,
                          SLOT(SLOT_enableButton(QWizard::WizardButton, bool)));
        wizardPageConnect(this, SIGNAL(SIGNAL_showButton(QWizard::WizardButton, bool)), parent,
                          SLOT(SLOT_showButton(QWizard::WizardButton, bool)));
        wizardPageConnect(this, SIGNAL(SIGNAL_focusButton(QWizard::WizardButton)), parent,
                          SLOT(SLOT_focusButton(QWizard::WizardButton)));
        wizardPageConnect(this, SIGNAL(SIGNAL_stopAndRemoveSyncProcess(QString)), parent,
                          SLOT(stopAndRemoveSyncProcess(QString)));
    }
}

// For example, page 3 with the model "Orvo X1" gives ":/images/bg_x1.png", but in the activity
// service ":/images/edu_bg_ibis.png". An empty model name gives an empty path on the pages whose
// backdrop goes by model.
QString WizardPage::picturePath(int pageId, const QString& modelName, int linkType, int serviceMode) {
    QString name = modelName;
    name.remove(QStringLiteral("Orvo "));
    const bool activity = serviceMode == 1;
    const QString prefix = activity ? QStringLiteral("edu_") : QString();
    switch (pageId) {
    case 0:
        return activity ? QStringLiteral(":/images/%0bg_education.png").arg(prefix)
                        : QStringLiteral(":/images/bg_heron.png");
    case 2:
        return activity || linkType == 1 ? QStringLiteral(":/images/bg_ferrule_right.png")
                                         : QStringLiteral(":/images/activate.png");
    case 4:
        return name.isEmpty() ? QStringLiteral(":/images/pairing.png")
                              : QStringLiteral(":/images/pairing_%0.png").arg(name.toLower());
    default:
        if (pageId == 1 || !activity)
            return name.isEmpty() ? QString() : QStringLiteral(":/images/bg_%0.png").arg(name.toLower());
        return QStringLiteral(":/images/%0bg_ibis.png").arg(prefix);
    }
}

void WizardPage::setPicture(int pageId, QString modelName, bool rightAligned) {
    const QString path =
        picturePath(pageId, modelName, m_linkType, AppSettings::serviceMode());
    // rightAligned only selects the side of the image; the label keeps its left and bottom
    // alignment in both cases.
    const int side = rightAligned ? 1 : 0;
    m_shownPicture = transferUnitImagePath(m_linkType, path, side);
    m_picturePath = path;
    m_pictureSide = side;
    // The link type is kept as it is now, so a setLinkType() before the page returns cannot make
    // the loaded picture differ from shownPicture().
    m_pictureLinkType = m_linkType;
    m_hasPicture = true;
    // A page that is not on screen takes its picture when it comes there: a
    // backdrop is half a megabyte, and a wizard that stays open between
    // syncs would hold one for every page.
    if (isVisible())
        loadPicture();
    else
        m_pictureLabel->clear();
    m_pictureLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
}

void WizardPage::loadPicture() {
    m_pictureLabel->setPixmap(transferUnitImage(m_pictureLinkType, m_picturePath, m_pictureSide));
}

// Goes through the virtual three-argument form, so a page that overrides that one handles both.
void WizardPage::setPicture(int pageId, QString modelName) {
    setPicture(pageId, modelName, false);
}

void WizardPage::setHeader(QString text) {
    m_headerLabel->setText(text);
}

void WizardPage::setLinkType(int type) {
    // Takes effect with the next setPicture(); the current picture stays.
    m_linkType = type;
}

int WizardPage::linkType() const {
    return m_linkType;
}

void WizardPage::setVisible(bool visible) {
    // isHidden() is true only for a page that was itself hidden, not for one whose window is
    // closed. It must be read before the base call, which changes it.
    if (visible && isHidden())
        ++m_visit;
    QWizardPage::setVisible(visible);
}

void WizardPage::showEvent(QShowEvent* event) {
    // Before the first setPicture() there is no path to load. Restoring a minimised window comes
    // through here too, without setVisible(), so the visit count stays.
    if (m_hasPicture)
        loadPicture();
    QWizardPage::showEvent(event);
}

void WizardPage::hideEvent(QHideEvent* event) {
    if (m_hasPicture)
        m_pictureLabel->clear();
    QWizardPage::hideEvent(event);
}
