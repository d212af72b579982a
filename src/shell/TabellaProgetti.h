#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

// The table of open jobs (Progetti with StatoProgetti): one slot per project window, numbered from 1
// (slot 0 exists and never holds a job). A slot is taken by SlotProgettoLibero, freed by its window's
// unload (Libero), and reused, lowest first, by the next job; the table grows one slot at a time and
// never shrinks during a run. A project window keeps its slot number in its Tag.
class TabellaProgetti {
public:
    static TabellaProgetti& instance();

    // A slot for a new project window: the lowest free one, or a new one at the end.
    std::int16_t SlotProgettoLibero();
    // Records the window of a slot and the job database it shows.
    void Assegna(int slot, QWidget* finestra, const QString& nomeFileLavoro);
    // The window's unload: the slot may be reused (its reference stays until CiSonoProgettiAperti).
    void Libera(int slot);
    // The slot in use whose job is the job database at `percorso`, or -1. Two paths name the same job
    // when they lead to the same file (links and "." or ".." resolved); Linux names are case-sensitive.
    std::int16_t TrovaProgettoAperto(const QString& percorso) const;
    // Releases the references of free slots; true when some slot is still in use.
    bool CiSonoProgettiAperti();

    // The highest slot number (0 while no job has been opened this run).
    int UBound() const { return static_cast<int>(slots_.size()) - 1; }
    bool Libero(int slot) const;
    QWidget* Progetto(int slot) const;
    QString NomeFileLavoro(int slot) const;
    // The job folders of the slots in use, each without a final '/'.
    std::vector<QString> CartelleAperte() const;
    // The windows of the slots in use, in slot order.
    std::vector<QWidget*> FinestreAperte() const;

    // Back to the state of a new run (tests).
    void Azzera();

private:
    struct Slot {
        QPointer<QWidget> finestra;
        QString nomeFileLavoro;
        bool libero = false;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(1, Slot{nullptr, QString(), true});
};
