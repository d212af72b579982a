#pragma once

#include <QString>
#include <optional>
#include <vector>

// The tables behind the unit-heater form's lists and field rules, on plain values: the sizes and
// speeds each series offers for a pole count, which speed a rebuilt speed list settles on, where a
// speed code stands in the list, the rpm captions of the poles rule, the size limits of the poles
// and position rules, and which controls each calculation mode shows.
//
// Speeds are carried as string-table numbers 706 to 709 (codes 1 to 4); the texts are the job's.
namespace RegoleVentilari {

// The size list of a series and pole count: "Tarvo" 1 to 6 with 4 poles, else 1 to 10; "Quilmen" 0
// to 5 with 4 poles, else 0 to 9; any other series none.
std::vector<int> ElencoGrandezze(const QString& serie, int poli);

// The speed entries (text numbers, in list order) of a series, pole count and stored size; none for a
// series or pole count outside the table.
std::vector<int> VociVelocita(const QString& serie, int poli, int grandezza);

// The speed a rebuilt list settles on: its text and code.
struct Velocita {
    QString testo;
    int codice = 0;
};

// The settle rule after a change of poles or position: a one-entry list keeps its entry; otherwise
// the given speed when the list offers it, else the single speed. None for an empty list.
std::optional<Velocita> VelocitaDaPoli(const std::vector<int>& voci, const QString& data, int offsetLingua);
// The settle rule of the size click and the calculation options: a one-entry list keeps its entry;
// otherwise the given speed as it stands, except that "Quilmen" with 4 poles turns any speed other
// than the single and the 4-6 one into the single speed. A kept text that is no speed text is
// stored with code 1. None for an empty list.
std::optional<Velocita> VelocitaData(const std::vector<int>& voci, const QString& serie, int poli,
                                     const QString& data, int offsetLingua);

// The position of a speed code in the speed list of a series and pole count, the size not looked at.
int IndiceVelocita(const QString& serie, int codice, int poli);

// The rpm captions (text numbers) of the poles rule by the poles' text and the stored speed code: the
// speed's and the motor's; none for a pole text other than "4", "6" and "8".
struct GiriPoli {
    int velocita = 0;
    int motore = 0;
};
std::optional<GiriPoli> GiriDaPoli(const QString& testoPoli, int velocitaInt);

// The size the poles rule leaves: "Tarvo" 0 becomes 1, above 6 with 4 poles 6; "Quilmen" 10 becomes
// 9, above 5 with 4 poles 5. None: the size stays.
std::optional<int> GrandezzaPerPoli(const QString& serie, int poli, int grandezza);

// Which of the number, size and row controls each calculation mode shows.
struct ControlliModo {
    bool numeroModificabile = false;    // txtNVentilari instead of lblNVentilari
    bool grandezzaModificabile = false; // cmbGrandezza instead of lblGrandezza
    bool inputModello = false;          // frmInputModello shown (else left as it was)
    // The row controls: the list (water) or label (steam) shown, both hidden, or Label5 too.
    enum class Righe { ListaOEtichetta, Nascoste, Mostrate, TutteNascoste } righe = Righe::Nascoste;
};
// The mode's controls; `aParete` the group's position is the wall text, `soffittoQuilmen` the job's
// ceiling series is "Quilmen", `serieTarvo` the group's series is "Tarvo".
ControlliModo ControlliDelModo(int modo, bool aParete, bool soffittoQuilmen, bool serieTarvo);

// A size typed into the size list: a number only when the whole trimmed text is one (decimal comma or
// point) within the 16-bit range; a fraction is rounded half to even.
std::optional<int> GrandezzaDaTesto(const QString& testo);

} // namespace RegoleVentilari
