/*
 * Supplies the three data grids with column sets, captions and cell styles, and does the database
 * work behind a pipe correction and a segment highlight. The column tables feed both Colonne,
 * which builds a grid's columns, and Rititola, which renews their captions. Style sets are defined
 * by name, and the functions returned by StileCelleVentilari and StileCelleTubi answer with those
 * names after reading the row's values from the grid. The highlighted segment is not remembered
 * here: the caller holds it and passes it back to EvidenziaTratto.
 */
#include "project/GriglieDati.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/ErrorCodes.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingStore.h"
#include "zonedata/LanciCalcolo.h"

namespace GriglieDati {

namespace {

// A colour written as the &H00BBGGRR number of a Windows colour.
QColor coloreWindows(unsigned bgr) {
    // The low byte is red and the third byte blue, the reverse of an RGB number: 0x0080FFFF gives
    // red 255, green 255, blue 128, a light yellow.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The segment's drawn lines, in stored order.
QStringList lineeDelTratto(Database& db, qint64 idTratto) {
    QStringList ids;
    Query q = db.query(
        QStringLiteral("SELECT id_grafico FROM DatiIDGraficiTubi WHERE ID_Tratto = ? ORDER BY rowid"),
        {idTratto});
    while (q.next()) {
        ids << q.text(QStringLiteral("id_grafico"));
    }
    return ids;
}

} // namespace

const QList<ColonnaGriglia>& ColonneZone() {
    // "Altezza TS" is the column's own name: its field is the room height.
    static const QList<ColonnaGriglia> colonne = {{"Zona", "Zona", 253},
                                                  {"Descrizione", "Descrizione", 254},
                                                  {"Sup_pianta", "Sup_pianta", 264},
                                                  {"Altezza TS", "Altezza Locale", 265},
                                                  {"Temperatura", "Temperatura", 266},
                                                  {"Fabbisogno", "Fabbisogno", 267}};
    return colonne;
}

const QList<ColonnaGriglia>& ColonneVentilari() {
    static const QList<ColonnaGriglia> colonne = {{"ID", "ID", 0, true},
                                                  {"Zona", "Zona", 253},
                                                  {"Descrizione", "Descrizione", 254},
                                                  {"id_zona", "id_zona", 0, true},
                                                  {"id_grafico", "id_grafico", 0, true},
                                                  {"Posizione", "Posizione", 255},
                                                  {"Serie", "Serie", 256},
                                                  {"Grandezza", "Grandezza", 257},
                                                  {"PolaritaMotore", "PolaritaMotore", 258},
                                                  {"DescrizioneModello", "DescrizioneModello", 259},
                                                  {"NumeroVentilari", "NumeroVentilari", 260},
                                                  {"ResaTotale", "ResaTotale", 261},
                                                  {"Fabbisogno", "Fabbisogno", 262}};
    return colonne;
}

const QList<ColonnaGriglia>& ColonneTubi() {
    // Of the shown columns only the two corrections take edits; the network calculation reads them.
    static const QList<ColonnaGriglia> colonne = {
        {"Nodi", "Nodi", 269},
        {"LunghezzaTot", "LunghezzaTot", 270, false, "0.00"},
        {"CorrLunghezza", "CorrLunghezza", 271, false, "0.00", true},
        {"id_grafico", "id_grafico", 0, true},
        {"AltreCurve", "AltreCurve", 272, false, "0", true},
        {"NomeTubo", "NomeTubo", 254},
        {"DNTubo", "DNTubo", 273},
        {"Portata", "Portata", 274},
        {"Velocita", "Velocita", 275},
        {"DPBil", "DPBil", 276},
        {"DPTermo", "DPTermo", 277},
        {"DPTubo", "DPTubo", 278},
        {"DPValle", "DPValle", 279},
        {"TuboImposto", "TuboImposto", 0, true}};
    return colonne;
}

QList<grid::Colonna> Colonne(const QList<ColonnaGriglia>& colonne) {
    QList<grid::Colonna> elenco;
    for (const ColonnaGriglia& c : colonne) {
        // The name set here is the key Rititola later uses to find the column. Text number 0 gives
        // an empty caption without a lookup.
        elenco.append({QLatin1String(c.campo), c.testo > 0 ? modLingua::Testo(c.testo) : QString(),
                       QLatin1String(c.nome), c.nascosta, QLatin1String(c.formato), c.modificabile});
    }
    return elenco;
}

void Rititola(grid::DataGrid& griglia, const QList<ColonnaGriglia>& colonne) {
    for (const ColonnaGriglia& c : colonne) {
        // The room height column is found by its name "Altezza TS", not by its field "Altezza
        // Locale". Columns with number 0 have no caption to renew.
        if (c.testo > 0) {
            griglia.setTitolo(QLatin1String(c.nome), modLingua::Testo(c.testo));
        }
    }
}

void DefinisciStiliVentilari(grid::DataGrid& griglia) {
    griglia.setStileSet(StileVerde, {QColor(Qt::black), coloreWindows(0x0000FF00)});
    griglia.setStileSet(StileRosso, {QColor(Qt::white), coloreWindows(0x000000FF)});
}

void DefinisciStiliTubi(grid::DataGrid& griglia) {
    // 0x0080FF80 unpacks to a light green. The first colour of both pipe sets stays unset, unlike
    // in the unit-heater sets.
    griglia.setStileSet(StileImposto, {std::nullopt, coloreWindows(0x0080FF80)});
    griglia.setStileSet(StileLibero, {std::nullopt, coloreWindows(0x0080FFFF)});
}

QString StileFabbisogno(const QVariant& fabbisogno, const QVariant& resaTotale) {
    // The set is named in lower case here, as the grid finds its sets without regard to case.
    return LanciCalcolo::FabbisognoScoperto(fabbisogno, resaTotale) ? QStringLiteral("rosso") : StileVerde;
}

QString StileTubo(const QVariant& tuboImposto) {
    // Any number other than 0 counts as imposed, so -1 does as well as 1.
    return Query::numberOf(tuboImposto) != 0 ? StileImposto : StileLibero;
}

grid::DataGrid::StileCelle StileCelleVentilari(const grid::DataGrid& griglia) {
    // The grid is held by reference, so this function must not outlive it. Values are read at each
    // call, so the style follows the row's present figures: demand 12 against output 10 gives red,
    // 10 against 10 green.
    return [&griglia](int riga, const QString& colonna) -> QString {
        if (colonna != QLatin1String("Fabbisogno")) {
            return {};
        }
        return StileFabbisogno(griglia.valore(riga, QStringLiteral("Fabbisogno")),
                               griglia.valore(riga, QStringLiteral("ResaTotale")));
    };
}

grid::DataGrid::StileCelle StileCelleTubi(const grid::DataGrid& griglia) {
    return [&griglia](int riga, const QString& colonna) -> QString {
        if (colonna != QLatin1String("NomeTubo") && colonna != QLatin1String("DNTubo")) {
            return {};
        }
        return StileTubo(griglia.valore(riga, QStringLiteral("TuboImposto")));
    };
}

void ScriviCorrezione(Database& db, qint64 idTratto, const QString& campo, const QString& testo) {
    // The field name goes into the statement: only the two corrections may be named.
    static const QStringList ammessi = {QStringLiteral("CorrLunghezza"), QStringLiteral("AltreCurve")};
    // The match is exact and case-sensitive, and the statement takes the name from this list,
    // because a column name cannot be bound as a parameter.
    const int i = ammessi.indexOf(campo);
    if (i < 0) {
        throw AppError(ErrorCodes::InvalidArgument,
                       QStringLiteral("Il campo %1 della tubazione non si può modificare").arg(campo));
    }
    // Blank text skips the number check and keeps this 0. Typing 1,5 stores 1.5, while abc throws
    // before the update runs.
    double valore = 0;
    if (!testo.trimmed().isEmpty()) {
        if (!modGenerale::TestoNumerico(testo)) {
            throw AppError(ErrorCodes::TypeMismatch, QStringLiteral("\"%1\" non è un numero").arg(testo));
        }
        valore = modGenerale::ValoreNumerico(testo);
    }
    db.exec(QStringLiteral("UPDATE DatiTubiCalcolo SET \"%1\" = ? WHERE ID_Tratto = ?").arg(ammessi[i]),
            {valore, idTratto});
}

qint64 EvidenziaTratto(DrawingStore& dbc, Database& db, const QString& pathMain, qint64 precedente,
                       std::optional<qint64> nuovo, const Evidenzia& evidenzia) {
    dbc.SelectWorkArea(1);
    dbc.OpenDrawingDb(pathMain);
    // Stays at the former segment unless the new one has lines. With 7 before and a new 9 without
    // lines, 7 is returned, and its lines are put back once more on the next call.
    qint64 evidenziato = precedente;
    try {
        if (precedente != 0) {
            // Old lines go back before new ones are painted, so when both are the same segment it
            // ends up red.
            for (const QString& id : lineeDelTratto(db, precedente)) {
                evidenzia(id, 256);
            }
        }
        if (nuovo) {
            const QStringList linee = lineeDelTratto(db, *nuovo);
            for (const QString& id : linee) {
                evidenzia(id, 1);
            }
            if (!linee.isEmpty()) {
                evidenziato = *nuovo;
            }
        }
    } catch (...) {
        // A failed read or paint leaves through the same OpenDrawingDb call as a normal return.
        // The error then goes on to the caller, which gets no new segment id.
        dbc.OpenDrawingDb(QString());
        throw;
    }
    dbc.OpenDrawingDb(QString());
    return evidenziato;
}

} // namespace GriglieDati
