#include "selection/modCalcoliArchivio.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/Rounding.h"

#include <QStringList>

namespace modCalcoli::Archivio {

namespace {

// The diffuser columns of the second series' technical table, by diffuser index.
const QStringList ColonneLancio = {"LancioVerticale0", "LancioVerticale1", "LancioVerticale2", "LancioVerticale3",
                                   "LancioVerticale4"};
const QStringList ColonneArea = {"AreaLancioVerticale0", "AreaLancioVerticale1", "AreaLancioVerticale2",
                                 "AreaLancioVerticale3", "AreaLancioVerticale4"};

// A catalogue number the calculation needs: an empty value is an error naming the field, never a 0
// that would rate a unit on nothing.
double numero(const Query& q, const QString& campo) {
    if (q.isNull(campo)) {
        throw AppError(ErrorCodes::InvalidUseOfNull,
                       QStringLiteral("Utilizzo non valido di Null: il campo %1 dell'archivio è vuoto").arg(campo));
    }
    return q.number(campo);
}

std::int16_t intero16(const Query& q, const QString& campo) { return CInt(numero(q, campo)); }

Modello modello(const Query& q, bool primaSerie) {
    Modello m;
    m.modello = q.text("modello");
    m.classe = q.text("classe");
    if (primaSerie) {
        m.rango = intero16(q, "rango");
    }
    m.velocita = intero16(q, "velocita");
    m.grandezza = CLng(numero(q, "Grandezza"));
    return m;
}

// The fields both series share.
Tecnica tecnicaComune(const Query& q) {
    Tecnica t;
    t.classe = q.text("classe");
    t.grandezza = CLng(numero(q, "Grandezza"));
    t.resaVapore = numero(q, "ResaVapore");
    t.portataAria = numero(q, "PortataAria");
    t.kae = numero(q, "Kae");
    t.esp = numero(q, "Esp");
    t.livelloSonoro = numero(q, "LivelloSonoro");
    t.contenutoAcqua = numero(q, "ContenutoAcqua");
    return t;
}

Tecnica tecnicaTarvo(const Query& q) {
    Tecnica t = tecnicaComune(q);
    t.rango = intero16(q, "rango");
    t.resaAcqua = numero(q, "ResaAcqua1");
    t.lancioVerticale = numero(q, "LancioVerticale");
    t.lancioOrizzontale = numero(q, "LancioOrizzontale");
    return t;
}

Tecnica tecnicaQuilmen(const Query& q, int diffusore) {
    Tecnica t = tecnicaComune(q);
    t.resaAcqua = numero(q, "ResaAcqua");
    t.lancioVerticale = numero(q, ColonneLancio.at(diffusore));
    t.areaLancioVerticale = numero(q, ColonneArea.at(diffusore));
    return t;
}

[[noreturn]] void mancante(const QString& cosa) {
    throw AppError(ErrorCodes::NoCurrentRecord, QStringLiteral("Nessun record corrente: %1 non è nell'archivio").arg(cosa));
}

} // namespace

std::shared_ptr<Database> ApriArchivio() {
    return Database::open(modGenerale::impostazioni().PercorsoArchivioComponenti, Database::Access::ReadOnly);
}

int IndiceDiffusore(const QString& diffusore) {
    for (int i = 0; i < ColonneLancio.size(); ++i) {
        if (diffusore == QString::number(i)) {
            return i;
        }
    }
    throw AppError(ErrorCodes::DatabaseSchema,
                   QStringLiteral("L'archivio non ha i campi LancioVerticale%1 e AreaLancioVerticale%1").arg(diffusore));
}

TabellaVapore LeggiTabellaVapore(Database& archivio) {
    TabellaVapore tabella;
    Query q = archivio.query(QStringLiteral("SELECT * FROM DatiVapore ORDER BY rowid"));
    while (q.next()) {
        tabella.push_back({numero(q, "Temperatura"), numero(q, "CalVaporizz")});
    }
    return tabella;
}

double CalcolaPortataVapore(double ts, double w, Database& archivio) {
    return modCalcoli::CalcolaPortataVapore(ts, w, LeggiTabellaVapore(archivio));
}

std::vector<Modello> ModelliTarvo(Database& archivio, const QString& classe, std::int16_t rango,
                                  const CodiciVelocita& codici) {
    std::vector<Modello> modelli;
    if (codici.vuoto()) {
        return modelli;
    }
    // With two speed codes the models come by increasing size; equal sizes keep their stored order.
    Query q = codici.c2 != 0
                  ? archivio.query(QStringLiteral("SELECT * FROM modelliTarvo WHERE classe = ? AND rango = ? AND "
                                                  "(velocita = ? OR velocita = ?) ORDER BY Grandezza, rowid"),
                                   {classe, rango, codici.c1, codici.c2})
                  : archivio.query(QStringLiteral("SELECT * FROM modelliTarvo WHERE classe = ? AND rango = ? AND "
                                                  "velocita = ? ORDER BY rowid"),
                                   {classe, rango, codici.c1});
    while (q.next()) {
        modelli.push_back(modello(q, true));
    }
    return modelli;
}

std::vector<Modello> ModelliQuilmen(Database& archivio, const QString& classe, const CodiciVelocita& codici) {
    std::vector<Modello> modelli;
    if (codici.vuoto()) {
        return modelli;
    }
    Query q = archivio.query(
        QStringLiteral("SELECT * FROM modelliQuilmen WHERE classe = ? AND velocita = ? ORDER BY rowid"),
        {classe, codici.c1});
    while (q.next()) {
        modelli.push_back(modello(q, false));
    }
    return modelli;
}

std::vector<Tecnica> TecnicheTarvo(Database& archivio, const QString& classe, std::int16_t rango) {
    std::vector<Tecnica> righe;
    Query q = archivio.query(QStringLiteral("SELECT * FROM TarvoTecnica WHERE rango = ? AND classe = ? ORDER BY rowid"),
                             {rango, classe});
    while (q.next()) {
        righe.push_back(tecnicaTarvo(q));
    }
    return righe;
}

std::vector<Tecnica> TecnicheQuilmen(Database& archivio, const QString& classe, int diffusore) {
    std::vector<Tecnica> righe;
    Query q = archivio.query(QStringLiteral("SELECT * FROM QuilmenTecnica WHERE classe = ? ORDER BY rowid"), {classe});
    while (q.next()) {
        righe.push_back(tecnicaQuilmen(q, diffusore));
    }
    return righe;
}

ModelloConTecnica ModelloTarvo(Database& archivio, const QString& nome, const QString& classe) {
    Query m = archivio.query(
        QStringLiteral("SELECT * FROM modelliTarvo WHERE modello = ? AND classe = ? ORDER BY rowid LIMIT 1"),
        {nome, classe});
    if (!m.next()) {
        mancante(QStringLiteral("il modello \"%1\" (%2)").arg(nome, classe));
    }
    ModelloConTecnica esito;
    esito.modello = modello(m, true);
    Query t = archivio.query(QStringLiteral("SELECT * FROM TarvoTecnica WHERE rango = ? AND classe = ? AND "
                                            "Grandezza = ? ORDER BY rowid LIMIT 1"),
                             {esito.modello.rango, classe, esito.modello.grandezza});
    if (!t.next()) {
        mancante(QStringLiteral("la riga tecnica del modello \"%1\"").arg(nome));
    }
    esito.tecnica = tecnicaTarvo(t);
    return esito;
}

ModelloConTecnica ModelloQuilmen(Database& archivio, const QString& nome, const QString& classe, int diffusore) {
    Query m = archivio.query(
        QStringLiteral("SELECT * FROM modelliQuilmen WHERE modello = ? AND classe = ? ORDER BY rowid LIMIT 1"),
        {nome, classe});
    if (!m.next()) {
        mancante(QStringLiteral("il modello \"%1\" (%2)").arg(nome, classe));
    }
    ModelloConTecnica esito;
    esito.modello = modello(m, false);
    Query t = archivio.query(
        QStringLiteral("SELECT * FROM QuilmenTecnica WHERE classe = ? AND Grandezza = ? ORDER BY rowid LIMIT 1"),
        {classe, esito.modello.grandezza});
    if (!t.next()) {
        mancante(QStringLiteral("la riga tecnica del modello \"%1\"").arg(nome));
    }
    esito.tecnica = tecnicaQuilmen(t, diffusore);
    return esito;
}

} // namespace modCalcoli::Archivio
