#pragma once

#include <QComboBox>
#include <QList>

// The look-in combo: the places of this machine where browsing can start. They are the root folder,
// the home folder, the jobs folder the host starts in, and the mounted volumes that are ready. The list
// is read again each time the combo opens, so a memory stick plugged in later shows up.
class CDriveCombo : public QComboBox {
    Q_OBJECT
public:
    struct Place {
        QString root;        // absolute, ending with '/'
        QString displayName; // what the combo shows
    };

    explicit CDriveCombo(QWidget* parent = nullptr);

    // Reads the places and fills the combo, keeping the selected place when it is still there.
    // Gives whether the combo holds any place.
    bool FillDrives();
    // Selects the place that holds path (the one with the longest root that begins path); false, and
    // the selection unchanged, for a path that no place holds (a relative path).
    bool SelectDrive(const QString& path);
    // The root of the selected place, "" when none is selected.
    QString GetSelectedDrive() const;

    // The jobs folder becomes a place of its own.
    void setJobsFolder(const QString& folder);

    // The places of this machine, in the combo's order.
    static QList<Place> machinePlaces(const QString& jobsFolder);

    void showPopup() override;

private:
    QString m_jobsFolder;
    QList<Place> m_places;
};
