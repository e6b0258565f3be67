/*
 * Moves the watch face and the logo between a device monitor and LogoData. Reading turns the
 * face's allowed modes into a list and the current mode into an index in it; writing goes back
 * from index to mode. Display names are built separately from the modes, so a language change can
 * redo them without the device.
 */
#include "corvid/settings/logo/logomodel.h"

#include "corvid/settings/framework/tools.h"
#include "corvid/settings/logo/defaultface.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/product/monitor.h"

LogoModel::LogoModel(QObject* parent) : PageModel<LogoData>(parent) {}

QString LogoModel::faceName(int mode) {
    switch (mode) {
    case 0:
        return tr("Date");
    case 1:
        return tr("Time");
    case 2:
        return tr("Date and time");
    case 3:
        return tr("Logo");
    case 4:
        return tr("Label");
    case 5:
        return tr("Username");
    case 6:
        return tr("Event");
    default:
        return QString::number(mode);
    }
}

// Names are rebuilt in the order of the modes, because the widget's combo box position is used
// directly as faceIndex.
void LogoModel::retranslate(LogoData* data) {
    if (!data)
        return;
    data->faceNames.clear();
    for (int mode : data->faceModes)
        data->faceNames.append(faceName(mode));
}

void LogoModel::retranslate() {
    // The copies belong to the page model, which hands them out read-only;
    // only their display texts change here.
    auto* working = const_cast<LogoData*>(qobject_cast<const LogoData*>(data()));
    auto* device = const_cast<LogoData*>(deviceCopy());
    retranslate(working);
    retranslate(device);
    // The comparison leaves out the face names, so a change of language alone does not make the
    // page count as modified.
    emit dataChanged(working, *working != *device);
}

// Expects fresh data, since modes are appended without clearing. A monitor that lacks one of the
// two interfaces leaves that half at its defaults: no face support, or the blank image with
// logoPresent false.
void LogoModel::readDevice(Orvo::Monitor::Abstract& monitor, LogoData& data) {
    if (auto* product = dynamic_cast<Orvo::Product::Monitor*>(&monitor)) {
        const Orvo::Optional<Orvo::Product::Face>& held = product->settings().face().value();
        data.faceSupported = held.valid();
        if (data.faceSupported) {
            const Orvo::Product::Face& face = held.valid() ? held.value() : Tools::defaultFace();
            for (Orvo::Product::Face::Mode mode : face.mode().variations())
                data.faceModes.append(static_cast<int>(mode));
            // With modes 0, 1, 3 and the current mode 3 the index is 2. A current mode outside the
            // list gives -1, and the face then counts as unsupported.
            data.faceIndex = data.faceModes.indexOf(static_cast<int>(face.mode().value()));
            data.faceSupported = !data.faceModes.isEmpty() && data.faceIndex >= 0;
        }
    }
    if (auto* logo = dynamic_cast<Orvo::Logo::Monitor*>(&monitor)) {
        if (const auto* monochrome = dynamic_cast<const Orvo::Logo::Monochrome*>(&logo->logo())) {
            data.image = Tools::toLogoImage(*monochrome);
            data.logoPresent = true;
        }
    }
}

void LogoModel::writeDevice(Orvo::Monitor::Abstract& monitor, const LogoData& working,
                            const LogoData& device) {
    if (working.faceIndex != device.faceIndex && working.faceSupported &&
        working.faceIndex >= 0 && working.faceIndex < working.faceModes.size()) {
        if (auto* product = dynamic_cast<Orvo::Product::Monitor*>(&monitor)) {
            m_settings.reset();
            m_settings.emplace(product->settings());
            // The settings are taken from the monitor again and only the face's mode is replaced,
            // so the other settings go back as they were read. Index 2 in modes 0, 1, 3 writes
            // mode 3.
            const Orvo::Optional<Orvo::Product::Face>& held = m_settings->face().value();
            if (held.valid()) {
                m_face.reset();
                m_face.emplace(held.value());
                m_mode = static_cast<Orvo::Product::Face::Mode>(working.faceModes[working.faceIndex]);
                m_face->mode(m_mode);
                m_settings->face(*m_face);
                product->settings(*m_settings);
            }
        }
    }
    // A replaced picture has another cache key than the device's copy, even when its pixels are
    // equal, and is therefore written.
    if (working.image.cacheKey() != device.image.cacheKey() && working.logoPresent) {
        if (auto* logo = dynamic_cast<Orvo::Logo::Monitor*>(&monitor)) {
            m_logo.reset();
            m_logo.emplace(Tools::fromLogoImage(working.image));
            logo->logo(*m_logo);
        }
    }
}
