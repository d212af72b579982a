/*
 * Copies the data of one zone, or the settings of one unit-heater group, over the row being
 * edited, and tells beforehand what would be lost. SqlElenco gives the query for the possible
 * sources, DatiSostituiti names the values a copy would replace, and CopiaRiga does the copy in
 * one transaction. Copying and comparing share the same field lists, so the question and the write
 * cover the same fields. A zone's building elements lie in a table of their own and are handled
 * beside those lists.
 */
#include "zonedata/CopiaDati.h"

#include "core/Database.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "zonedata/RowBinding.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

namespace CopiaDati {

namespace {

// The fields copied, in the order they are written.
const QStringList& campiZona() {
    // This list drives the SELECT, the write and the comparison. A field added here also needs its
    // caption number in testoDelCampo, or it is copied without being named in the question.
    static const QStringList campi{
        QStringLiteral("Descrizione"),   QStringLiteral("Altezza Locale"), QStringLiteral("Temperatura"),
        QStringLiteral("Fabbisogno"),    QStringLiteral("SPiantaZonaCS"),  QStringLiteral("AltezzaZonaCS"),
        QStringLiteral("RicambiZonaCS"), QStringLiteral("DTZonaCS"),       QStringLiteral("QTotaleZonaCS"),
        QStringLiteral("VolumeZonaCB"),  QStringLiteral("PercentualeCC"),  QStringLiteral("TipoDiCalcolo")};
    return campi;
}

const QStringList& campiVentilari() {
    static const QStringList campi{QStringLiteral("AltezzaPosa"),    QStringLiteral("Posizione"),
                                   QStringLiteral("PolaritaMotore"), QStringLiteral("NumeroRicircoli"),
                                   QStringLiteral("Ranghi"),         QStringLiteral("DescrizioneModello"),
                                   QStringLiteral("Serie"),          QStringLiteral("Grandezza"),
                                   QStringLiteral("Velocita"),       QStringLiteral("VelocitaInt")};
    return campi;
}

// The quotes are needed because a field name may contain a blank, as "Altezza Locale" does.
QString elencoCampi(const QStringList& campi) {
    QStringList quotati;
    for (const QString& c : campi) {
        quotati << QLatin1Char('"') + c + QLatin1Char('"');
    }
    return quotati.join(QStringLiteral(", "));
}

// A stored number; Null stays Null, a stored text is read as the forms read it.
QVariant numero(const QVariant& v) {
    // An invalid QVariant keeps "no value" apart from 0, which lets CopiaRiga leave the volume
    // Null.
    if (v.isNull()) {
        return {};
    }
    if (v.typeId() == QMetaType::QString) {
        return modGenerale::ValoreNumerico(v.toString());
    }
    return v.toDouble();
}

} // namespace

QString SqlElenco(int modo) {
    // The edited row is left out of the candidates. With one ID as both source and target, the
    // delete in CopiaRiga would remove the building elements before the insert could read them.
    if (modo == ModoZona) {
        return QStringLiteral(
            "SELECT DatiZone.* FROM DatiZone WHERE DatiZone.ID <> ? ORDER BY DatiZone.rowid");
    }
    // The inner join leaves out a group whose id_zona matches no zone. Any mode other than
    // ModoZona ends here.
    return QStringLiteral(
        "SELECT DatiVentilari.*, DatiZone.Zona, DatiZone.Descrizione FROM DatiZone INNER JOIN DatiVentilari "
        "ON DatiZone.ID = DatiVentilari.id_zona WHERE DatiVentilari.ID <> ? "
        "ORDER BY DatiZone.rowid, DatiVentilari.rowid");
}

// `idSrc` must be the row the binding stands on: the fields are written through the binding, but
// the building elements are replaced under `idSrc`.
bool CopiaRiga(RowBinding& destinazione, int modo, qint64 idSrc, qint64 idSorgente) {
    if (!destinazione.hasRow()) {
        return false;
    }
    Database& db = destinazione.database();
    const bool zona = modo == ModoZona;
    const QStringList& campi = zona ? campiZona() : campiVentilari();
    const QString tabella = zona ? QStringLiteral("DatiZone") : QStringLiteral("DatiVentilari");

    // Opened before the first read, so that the elements' delete and insert and the row's write
    // are committed together or not at all.
    Transaction t(db);
    Query sorgente = db.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(elencoCampi(campi), tabella), {idSorgente});
    // A source deleted in the meantime ends the copy here, before anything has been written.
    if (!sorgente.next()) {
        return false;
    }
    RowBinding::Values valori;
    for (const QString& c : campi) {
        valori.append({c, sorgente.value(c)});
    }
    if (zona) {
        // The plan area is not copied, as it belongs to the edited zone. With its 200 m2 and a
        // copied height of 6 m the volume becomes 1200; if either is Null, the volume is written
        // as Null instead of keeping the old one.
        const QVariant superficie = numero(
            db.scalar(QStringLiteral("SELECT Sup_pianta FROM DatiZone WHERE ID = ?"), {destinazione.key()}));
        const QVariant altezza = numero(sorgente.value(QStringLiteral("Altezza Locale")));
        valori.append(
            {QStringLiteral("VolumeZona"), superficie.isNull() || altezza.isNull()
                                               ? QVariant()
                                               : QVariant(superficie.toDouble() * altezza.toDouble())});
        // The elements first: the row's write comes last, so a failure leaves the binding untouched.
        db.exec(QStringLiteral("DELETE FROM ZoneCalcSemplificato WHERE IDZona = ?"), {idSrc});
        // The order by rowid hands the source's elements over in their stored order, now under the
        // edited zone's ID.
        db.exec(QStringLiteral("INSERT INTO ZoneCalcSemplificato "
                               "(IDZona, Struttura, Trasmittanza, CoefEsposizione, Sup, DT, Fabbisogno) "
                               "SELECT ?, Struttura, Trasmittanza, CoefEsposizione, Sup, DT, Fabbisogno "
                               "FROM ZoneCalcSemplificato WHERE IDZona = ? ORDER BY rowid"),
                {idSrc, idSorgente});
    }
    destinazione.edit(valori);
    // By now the binding has taken the new values, so a failed commit must bring it back to the
    // stored row before the error goes on. True is returned only after the commit.
    try {
        t.commit();
    } catch (...) {
        // The commit failed and was undone: the binding shows the stored row again.
        destinazione.reload();
        throw;
    }
    return true;
}

namespace {

// The caption a field has on its form, without the colon that ends it there.
QString didascalia(int numero) {
    QString testo = modLingua::Testo(numero).trimmed();
    while (testo.endsWith(QLatin1Char(':'))) {
        testo.chop(1);
    }
    return testo.trimmed();
}

// The text number of each copied field's caption; 0 for a field that goes with another one.
int testoDelCampo(const QString& campo) {
    // VelocitaInt is the one copied field without an entry: it goes with Velocita, gets 0 and is
    // never named by itself.
    static const QHash<QString, int> testi{
        {QStringLiteral("Descrizione"), 29},    {QStringLiteral("Altezza Locale"), 108},
        {QStringLiteral("Temperatura"), 109},   {QStringLiteral("Fabbisogno"), 110},
        {QStringLiteral("SPiantaZonaCS"), 121}, {QStringLiteral("AltezzaZonaCS"), 122},
        {QStringLiteral("RicambiZonaCS"), 123}, {QStringLiteral("DTZonaCS"), 124},
        {QStringLiteral("QTotaleZonaCS"), 125}, {QStringLiteral("VolumeZonaCB"), 119},
        {QStringLiteral("PercentualeCC"), 118}, {QStringLiteral("TipoDiCalcolo"), 111},
        {QStringLiteral("AltezzaPosa"), 34},    {QStringLiteral("Posizione"), 31},
        {QStringLiteral("PolaritaMotore"), 37}, {QStringLiteral("NumeroRicircoli"), 40},
        {QStringLiteral("Ranghi"), 33},         {QStringLiteral("DescrizioneModello"), 17},
        {QStringLiteral("Serie"), 32},          {QStringLiteral("Grandezza"), 47},
        {QStringLiteral("Velocita"), 51}};
    return testi.value(campo, 0);
}

// "%1 elements of the simplified calculation"
constexpr int TestoElementi = 917;

} // namespace

QStringList DatiSostituiti(Database& db, int modo, qint64 idSrc, qint64 idSorgente) {
    const bool zona = modo == ModoZona;
    const QStringList& campi = zona ? campiZona() : campiVentilari();
    const QString tabella = zona ? QStringLiteral("DatiZone") : QStringLiteral("DatiVentilari");
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(elencoCampi(campi), tabella);
    Query modificata = db.query(sql, {idSrc});
    Query sorgente = db.query(sql, {idSorgente});
    // If either row is gone there is nothing to compare, and the empty list means no question.
    if (!modificata.next() || !sorgente.next()) {
        return {};
    }
    QStringList sostituiti;
    bool dati = false;
    for (const QString& c : campi) {
        const QVariant v = modificata.value(c);
        const int testo = testoDelCampo(c);
        // Values are compared as text, so a stored number 5 and a stored text "5" count as equal.
        // A source holding Null has an empty text, so a value in the edited row counts as replaced
        // by it.
        if (testo == 0 || v.isNull() || v.toString().trimmed().isEmpty() ||
            v.toString() == sorgente.value(c).toString()) {
            continue;
        }
        sostituiti << didascalia(testo);
        // The description is listed but does not raise the flag: if it alone differs the result is
        // empty, while with a differing temperature both captions are given.
        dati = dati || c != QStringLiteral("Descrizione");
    }
    if (zona) {
        // The elements are only counted, not compared with the source's: three of them are
        // reported even if the source holds the same three.
        const int elementi =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZoneCalcSemplificato WHERE IDZona = ?"), {idSrc})
                .toInt();
        if (elementi > 0) {
            sostituiti << modLingua::Testo(TestoElementi).arg(elementi);
            dati = true;
        }
    }
    return dati ? sostituiti : QStringList();
}

QString NumeroZona(Database& db, int modo, qint64 id) {
    const QString sql =
        modo == ModoZona
            ? QStringLiteral("SELECT Zona FROM DatiZone WHERE ID = ?")
            : QStringLiteral("SELECT DatiZone.Zona FROM DatiZone INNER JOIN DatiVentilari ON DatiZone.ID = "
                             "DatiVentilari.id_zona WHERE DatiVentilari.ID = ?");
    return db.scalar(sql, {id}).toString();
}

} // namespace CopiaDati
