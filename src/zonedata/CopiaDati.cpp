#include "zonedata/CopiaDati.h"

#include "core/Database.h"
#include "core/modGenerale.h"
#include "zonedata/RowBinding.h"

#include <QStringList>
#include <QVariant>

namespace CopiaDati {

namespace {

// The fields copied, in the order they are written.
const QStringList& campiZona() {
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

QString elencoCampi(const QStringList& campi) {
    QStringList quotati;
    for (const QString& c : campi) {
        quotati << QLatin1Char('"') + c + QLatin1Char('"');
    }
    return quotati.join(QStringLiteral(", "));
}

// A stored number; Null stays Null, a stored text is read as the forms read it.
QVariant numero(const QVariant& v) {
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
    if (modo == ModoZona) {
        return QStringLiteral(
            "SELECT DatiZone.* FROM DatiZone WHERE DatiZone.ID <> ? ORDER BY DatiZone.rowid");
    }
    return QStringLiteral(
        "SELECT DatiVentilari.*, DatiZone.Zona, DatiZone.Descrizione FROM DatiZone INNER JOIN DatiVentilari "
        "ON DatiZone.ID = DatiVentilari.id_zona WHERE DatiVentilari.ID <> ? "
        "ORDER BY DatiZone.rowid, DatiVentilari.rowid");
}

bool CopiaRiga(RowBinding& destinazione, int modo, qint64 idSrc, qint64 idSorgente) {
    if (!destinazione.hasRow()) {
        return false;
    }
    Database& db = destinazione.database();
    const bool zona = modo == ModoZona;
    const QStringList& campi = zona ? campiZona() : campiVentilari();
    const QString tabella = zona ? QStringLiteral("DatiZone") : QStringLiteral("DatiVentilari");

    Transaction t(db);
    Query sorgente = db.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(elencoCampi(campi), tabella), {idSorgente});
    if (!sorgente.next()) {
        return false;
    }
    RowBinding::Values valori;
    for (const QString& c : campi) {
        valori.append({c, sorgente.value(c)});
    }
    if (zona) {
        const QVariant superficie = numero(
            db.scalar(QStringLiteral("SELECT Sup_pianta FROM DatiZone WHERE ID = ?"), {destinazione.key()}));
        const QVariant altezza = numero(sorgente.value(QStringLiteral("Altezza Locale")));
        valori.append(
            {QStringLiteral("VolumeZona"), superficie.isNull() || altezza.isNull()
                                               ? QVariant()
                                               : QVariant(superficie.toDouble() * altezza.toDouble())});
        // The elements first: the row's write comes last, so a failure leaves the binding untouched.
        db.exec(QStringLiteral("DELETE FROM ZoneCalcSemplificato WHERE IDZona = ?"), {idSrc});
        db.exec(QStringLiteral("INSERT INTO ZoneCalcSemplificato "
                               "(IDZona, Struttura, Trasmittanza, CoefEsposizione, Sup, DT, Fabbisogno) "
                               "SELECT ?, Struttura, Trasmittanza, CoefEsposizione, Sup, DT, Fabbisogno "
                               "FROM ZoneCalcSemplificato WHERE IDZona = ? ORDER BY rowid"),
                {idSrc, idSorgente});
    }
    destinazione.edit(valori);
    try {
        t.commit();
    } catch (...) {
        // The commit failed and was undone: the binding shows the stored row again.
        destinazione.reload();
        throw;
    }
    return true;
}

} // namespace CopiaDati
