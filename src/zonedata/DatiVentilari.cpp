/*
 * Holds the rules for a unit-heater group's settings and clears its calculated results. Stored
 * position codes and speed texts are turned into the codes the program works with, and those codes
 * into text numbers. The model functions search lists given by the caller, check whether a group's
 * model exists and propose another if not. Only the two functions at the end write to the job
 * database; the others compute from their arguments.
 */
#include "zonedata/DatiVentilari.h"

#include "core/Database.h"
#include "core/JobDatabase.h"

namespace DatiVentilari {

using modCalcoli::Modello;

Impostazione ImpostazioneDaPosizione(const QVariant& posizioneInstallazione) {
    if (posizioneInstallazione.isNull()) {
        return Impostazione::Nessuna;
    }
    // A stored text or a fraction is no position code.
    bool numero = false;
    // The value is read through its text, so a number 2 and a text " 2 " give the same code. 2.5
    // is a number too, but matches none of the codes below.
    const double codice = posizioneInstallazione.toString().trimmed().toDouble(&numero);
    if (!numero) {
        return Impostazione::Nessuna;
    }
    if (codice == 1) {
        return Impostazione::Libera;
    }
    if (codice == 2) {
        return Impostazione::Parete;
    }
    if (codice == 3) {
        return Impostazione::Soffitto;
    }
    return Impostazione::Nessuna;
}

int CodiceVelocita(const QString& testo, int offsetLingua) {
    if (testo.isEmpty()) {
        return 0;
    }
    // The four speed texts have consecutive numbers, so code 3 is looked for at TestoPrimaVelocita
    // + 2. A text matching none of them gives 0.
    for (int codice = 1; codice <= 4; ++codice) {
        if (JobDatabase::isJobText(testo, TestoPrimaVelocita + codice - 1, offsetLingua)) {
            return codice;
        }
    }
    return 0;
}

int TestoGiriPoli(int poli) {
    if (poli == 4) {
        return 92;
    }
    if (poli == 6) {
        return 93;
    }
    // Any count other than 4 or 6 ends here, 0 included.
    return 94;
}

namespace {

// Texts 95 to 97: the two speeds of codes 2 to 4.
int testoDueVelocita(int velocita) {
    // Code 2 gives 95 and code 4 gives 97. Code 1 gives 0 here, as its text depends on the poles
    // and the callers deal with it first.
    return velocita >= 2 && velocita <= 4 ? 93 + velocita : 0;
}

} // namespace

int TestoGiriGruppo(int velocitaInt, int poli) {
    return velocitaInt == 1 ? TestoGiriPoli(poli) : testoDueVelocita(velocitaInt);
}

int TestoGiriModello(int velocita, int poli) {
    if (velocita == 1) {
        // Unlike TestoGiriGruppo, which gives text 94 for an unknown pole count, a model with
        // poles other than 4, 6 or 8 gets 0.
        return poli == 4 || poli == 6 || poli == 8 ? TestoGiriPoli(poli) : 0;
    }
    return testoDueVelocita(velocita);
}

namespace {

bool modelloValido(const std::vector<Modello>& modelli, const QString& descrizione, int grandezza) {
    for (const Modello& m : modelli) {
        // Only description and size count here; class, rows and speed are not compared.
        if (m.modello == descrizione && m.grandezza == grandezza) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<ModelloGruppo> VerificaModelloParete(const std::vector<Modello>& tarvo,
                                                   const QString& descrizione, int grandezza, int ranghi,
                                                   const QString& classe) {
    const int g = grandezza == 0 ? 1 : grandezza;
    // A missing size also resets the rows: size 0 with 3 rows is searched as size 1 with 1 row.
    const int r = ranghi == 0 || grandezza == 0 ? 1 : ranghi;
    if (modelloValido(tarvo, descrizione, g)) {
        return std::nullopt;
    }
    for (const Modello& m : tarvo) {
        if (m.grandezza == g && m.classe == classe && m.rango == r) {
            return ModelloGruppo{m.modello, g};
        }
    }
    // No value has two meanings: the model is already valid, or the list holds no replacement. The
    // caller cannot tell them apart from the result.
    return std::nullopt;
}

std::optional<ModelloGruppo> VerificaModelloSoffitto(const std::vector<Modello>& quilmen,
                                                     const QString& descrizione, int grandezza,
                                                     const QString& classe) {
    // The second series has no size 10: such a group is searched at size 0.
    const int g = grandezza == 10 ? 0 : grandezza;
    if (modelloValido(quilmen, descrizione, g)) {
        return std::nullopt;
    }
    for (const Modello& m : quilmen) {
        if (m.grandezza == g && m.classe == classe) {
            return ModelloGruppo{m.modello, g};
        }
    }
    return std::nullopt;
}

const Modello* CercaModello(const std::vector<Modello>& modelli, bool primaSerie, int grandezza,
                            const QString& classe, int velocita, int ranghi) {
    for (const Modello& m : modelli) {
        // The rows matter for the first series only. The pointer given back points into `modelli`
        // and holds only as long as that vector is neither changed nor destroyed.
        if (m.grandezza == grandezza && m.classe == classe && m.velocita == velocita &&
            (!primaSerie || m.rango == ranghi)) {
            return &m;
        }
    }
    return nullptr;
}

std::optional<double> AltezzaPosaProposta(double altezzaPosa, double altezzaLocale,
                                          modCalcoli::Posizione posizione) {
    // A height that is set and below the room's is kept. One equal to the room height is replaced:
    // 6 m in a 6 m room becomes 5 m for the ceiling position.
    if (altezzaPosa != 0 && altezzaPosa < altezzaLocale) {
        return std::nullopt;
    }
    switch (posizione) {
    case modCalcoli::Posizione::Parete:
        // A 6 m room gives 3 m on the wall, a room of exactly 5 m gives 4 m.
        return altezzaLocale > 5 ? 3.0 : altezzaLocale - 1;
    case modCalcoli::Posizione::Soffitto:
        return altezzaLocale - 1;
    default:
        return std::nullopt;
    }
}

namespace {

// "UPDATE DatiVentilari SET <every result> = NULL": the names come from the fixed list of result
// fields, never from outside.
QString svuota() {
    // The statement has no WHERE, so as it stands it clears every group; SvuotaRisultatiZona
    // appends the condition that limits it to one zone.
    QStringList campi;
    for (const QString& campo : CampiRisultato) {
        campi << QStringLiteral("\"%1\" = NULL").arg(campo);
    }
    return QStringLiteral("UPDATE DatiVentilari SET ") + campi.join(QStringLiteral(", "));
}

} // namespace

void SvuotaRisultatiDiTutti(Database& lavoro) {
    lavoro.exec(svuota());
}

void SvuotaRisultatiZona(Database& lavoro, qint64 idZona) {
    lavoro.exec(svuota() + QStringLiteral(" WHERE id_zona = ?"), {idZona});
}

} // namespace DatiVentilari
