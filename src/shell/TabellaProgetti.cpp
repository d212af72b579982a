/*
 * Keeps the open jobs in a vector whose index is the slot number, so a closed job's slot is marked
 * free and not erased, which would renumber the others. SlotProgettoLibero takes a slot, Assegna
 * fills it and Libera marks it free, but the window and path stay recorded until
 * CiSonoProgettiAperti clears them. The searches and lists therefore test the free mark before
 * using a slot's contents.
 */
#include "shell/TabellaProgetti.h"

#include <QFileInfo>

namespace {

// The path a job database is known by: its canonical path when it exists, else its clean absolute path.
QString chiave(const QString& percorso) {
    const QFileInfo info(percorso);
    // Empty when the file does not exist, hence the fallback.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

TabellaProgetti& TabellaProgetti::instance() {
    static TabellaProgetti table;
    return table;
}

std::int16_t TabellaProgetti::SlotProgettoLibero() {
    // Slot 0 is marked free too, so the search must start at 1. With 1 and 3 taken and 2 free it
    // gives 2; with 1 to 3 taken it appends 4.
    for (std::size_t s = 1; s < slots_.size(); ++s) {
        if (slots_[s].libero) {
            slots_[s].libero = false;
            return static_cast<std::int16_t>(s);
        }
    }
    // A default Slot has `libero` false, so the new slot is already taken.
    slots_.push_back(Slot{});
    return static_cast<std::int16_t>(slots_.size() - 1);
}

void TabellaProgetti::Assegna(int slot, QWidget* finestra, const QString& nomeFileLavoro) {
    if (slot < 1 || slot > UBound()) {
        return;
    }
    slots_[slot].finestra = finestra;
    slots_[slot].nomeFileLavoro = nomeFileLavoro;
}

void TabellaProgetti::Libera(int slot) {
    if (slot >= 1 && slot <= UBound()) {
        slots_[slot].libero = true;
    }
}

std::int16_t TabellaProgetti::TrovaProgettoAperto(const QString& percorso) const {
    const QString cercato = chiave(percorso);
    for (std::size_t s = 1; s < slots_.size(); ++s) {
        if (!slots_[s].libero && !slots_[s].nomeFileLavoro.isEmpty() &&
            chiave(slots_[s].nomeFileLavoro) == cercato) {
            return static_cast<std::int16_t>(s);
        }
    }
    return -1;
}

bool TabellaProgetti::CiSonoProgettiAperti() {
    bool inUso = false;
    // The loop does not stop at the first slot in use, because later free slots still need
    // clearing.
    for (std::size_t s = 1; s < slots_.size(); ++s) {
        if (slots_[s].libero) {
            slots_[s].finestra = nullptr;
            slots_[s].nomeFileLavoro.clear();
        } else {
            inUso = true;
        }
    }
    return inUso;
}

bool TabellaProgetti::Libero(int slot) const {
    // A number outside the table counts as free.
    return slot < 0 || slot > UBound() || slots_[slot].libero;
}

QWidget* TabellaProgetti::Progetto(int slot) const {
    return slot >= 0 && slot <= UBound() ? slots_[slot].finestra.data() : nullptr;
}

QString TabellaProgetti::NomeFileLavoro(int slot) const {
    return slot >= 0 && slot <= UBound() ? slots_[slot].nomeFileLavoro : QString();
}

std::vector<QString> TabellaProgetti::CartelleAperte() const {
    std::vector<QString> cartelle;
    for (std::size_t s = 1; s < slots_.size(); ++s) {
        if (!slots_[s].libero && !slots_[s].nomeFileLavoro.isEmpty()) {
            cartelle.push_back(QFileInfo(chiave(slots_[s].nomeFileLavoro)).absolutePath());
        }
    }
    return cartelle;
}

std::vector<QWidget*> TabellaProgetti::FinestreAperte() const {
    std::vector<QWidget*> finestre;
    for (std::size_t s = 1; s < slots_.size(); ++s) {
        // The QPointer turns null when its window is deleted, so a slot still in use may have no
        // window to list.
        if (!slots_[s].libero && slots_[s].finestra) {
            finestre.push_back(slots_[s].finestra);
        }
    }
    return finestre;
}

void TabellaProgetti::Azzera() {
    slots_ = std::vector<Slot>(1, Slot{nullptr, QString(), true});
}
