/*
 * Keeps two copies of the language data: setData() changes the working one, save() copies it over
 * the saved one and revert() copies it back. Each change of the working copy ends in
 * setModified().
 */
#include "corvid/settings/system/systemsettingsmodel.h"

#include <QMutexLocker>

SystemSettingsModel::SystemSettingsModel(QObject* parent) : Model(parent) {
    // Fixed display names, never translated.
    m_table.insert(0, QStringLiteral("English"));
    m_table.insert(1, QStringLiteral("Русский"));
    m_table.insert(2, QStringLiteral("French"));
    m_table.insert(3, QStringLiteral("Dutch"));
    m_table.insert(4, QStringLiteral("Swedish"));
    m_table.insert(5, QStringLiteral("Japanese"));
    load();
}

int SystemSettingsModel::load() {
    // save() takes this same non-recursive mutex, so nothing called from here on this thread may
    // call save() or load().
    QMutexLocker lock(&m_loadSave);
    m_working.languages.clear();
    QStringList names;
    // The keys run from 0 to 5 and give the display order; another table entry needs this bound
    // raised.
    for (int index = 0; index < 6; ++index)
        names.append(m_table.value(index));
    m_working.languages = names;
    // The saved copy has no list yet at the one load, so the page starts
    // with no language chosen.
    const QString first = m_saved.languages.value(0);
    m_saved.language = first;
    m_working.language = first;
    setFirstLoad(false);
    m_saved = m_working;
    setModified(&m_working, false);
    return 0;
}

int SystemSettingsModel::save() {
    QMutexLocker lock(&m_loadSave);
    if (isModified()) {
        m_saved = m_working;
        setModified(&m_working, false);
    }
    return 1;
}

int SystemSettingsModel::revert() {
    if (isModified()) {
        m_working = m_saved;
        setModified(&m_working, false);
    }
    return 1;
}

void SystemSettingsModel::setData(const Data* data) {
    const auto* given = qobject_cast<const SystemSettingsData*>(data);
    if (!given || *given == m_working)
        return;
    m_working = *given;
    // Comparing with the saved copy clears the flag when the user returns to the saved language.
    setModified(&m_working, m_saved != m_working);
}

// Empties both copies but keeps m_table, from which load() can rebuild the list.
void SystemSettingsModel::reset() {
    m_working = SystemSettingsData();
    m_saved = SystemSettingsData();
    setFirstLoad(true);
    setModified(&m_working, false);
}
