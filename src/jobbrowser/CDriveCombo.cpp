/*
 * Builds the list of starting places and maps between a path and its combo row. Row k of the combo
 * stands for m_places[k], so both are rebuilt together in FillDrives, which runs when the popup
 * opens and when the jobs folder changes. Roots are normalised to end with '/', and both the
 * duplicate check and the prefix search in SelectDrive rest on that. Refilling and selecting from
 * code block the combo's signals.
 */
#include "jobbrowser/CDriveCombo.h"

#include "jobbrowser/DossivaIcons.h"

#include <QDir>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>

namespace {

QString asRoot(QString path) {
    // "/home/a//" becomes "/home/a/", and "/" stays as it is.
    path = QDir::cleanPath(path);
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path;
}

// Mounts of real devices; kernel and packaging file systems (proc, tmpfs, squashfs images, ...) are no
// place to keep jobs.
bool isUserVolume(const QStorageInfo& volume) {
    // The root volume is left out because machinePlaces adds the root folder itself.
    if (!volume.isValid() || !volume.isReady() || volume.isRoot()) {
        return false;
    }
    if (!volume.device().startsWith("/dev/") || volume.fileSystemType() == "squashfs") {
        return false;
    }
    const QString root = volume.rootPath();
    return !root.startsWith(QLatin1String("/proc")) && !root.startsWith(QLatin1String("/sys")) &&
           !root.startsWith(QLatin1String("/dev")) && !root.startsWith(QLatin1String("/snap"));
}

} // namespace

CDriveCombo::CDriveCombo(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The combo's width follows this length, so a long mount path does not stretch the dialog.
    setMinimumContentsLength(10);
}

QList<CDriveCombo::Place> CDriveCombo::machinePlaces(const QString& jobsFolder) {
    QList<Place> places;
    auto add = [&places](const QString& path, const QString& name) {
        const QString root = asRoot(path);
        // The first place with a given root wins: a home folder on its own volume is listed once,
        // under the name it got first.
        for (const Place& place : places) {
            if (place.root == root) {
                return;
            }
        }
        places.push_back({root, name.isEmpty() ? root : name});
    };
    add(QDir::rootPath(), QString());
    add(QDir::homePath(), QString());
    if (!jobsFolder.isEmpty() && QDir::isAbsolutePath(jobsFolder)) {
        add(jobsFolder, QString());
    }
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    // Sorting by root path makes the order independent of the order in which the system reports
    // its mounts.
    std::sort(volumes.begin(), volumes.end(),
              [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });
    for (const QStorageInfo& volume : volumes) {
        if (isUserVolume(volume)) {
            const QString label = volume.displayName();
            const QString root = asRoot(volume.rootPath());
            add(root,
                label.isEmpty() || asRoot(label) == root ? root : QStringLiteral("%1 (%2)").arg(label, root));
        }
    }
    return places;
}

bool CDriveCombo::FillDrives() {
    // Read before m_places is replaced, since the current index refers to the old list.
    const QString selected = GetSelectedDrive();
    const QSignalBlocker blocker(this);
    m_places = machinePlaces(m_jobsFolder);
    clear();
    const QIcon icon(DossivaIcons::place());
    for (const Place& place : m_places) {
        addItem(icon, place.displayName);
    }
    // Adding to an empty combo selects its first row; this undoes it, so a place that has gone
    // leaves nothing selected.
    setCurrentIndex(-1);
    for (int k = 0; k < m_places.size(); ++k) {
        if (m_places[k].root == selected) {
            setCurrentIndex(k);
        }
    }
    return count() > 0;
}

bool CDriveCombo::SelectDrive(const QString& path) {
    if (!QDir::isAbsolutePath(path)) {
        return false;
    }
    const QString target = asRoot(path);
    int best = -1;
    for (int k = 0; k < m_places.size(); ++k) {
        // The closing '/' on both sides keeps "/home/a/" from matching "/home/ab/". For
        // "/home/a/jobs" both "/" and "/home/a/" match, and the longer root is taken.
        if (target.startsWith(m_places[k].root) &&
            (best < 0 || m_places[k].root.size() > m_places[best].root.size())) {
            best = k;
        }
    }
    if (best < 0) {
        return false;
    }
    const QSignalBlocker blocker(this);
    setCurrentIndex(best);
    return true;
}

QString CDriveCombo::GetSelectedDrive() const {
    const int k = currentIndex();
    return k >= 0 && k < m_places.size() ? m_places[k].root : QString();
}

void CDriveCombo::setJobsFolder(const QString& folder) {
    if (m_jobsFolder != folder) {
        m_jobsFolder = folder;
        FillDrives();
    }
}

void CDriveCombo::showPopup() {
    FillDrives();
    QComboBox::showPopup();
}
