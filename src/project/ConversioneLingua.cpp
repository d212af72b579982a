#include "project/ConversioneLingua.h"

#include "core/Database.h"
#include "core/modLingua.h"
#include "selection/Catalogo.h"

#include <QList>
#include <QPair>
#include <initializer_list>

namespace ConversioneLingua {

namespace {

// The first string-table candidate whose text in language `vecchio` equals the stored text exactly
// gives its text in language `nuovo`; an empty or unmatched text stays as it is.
QString convertiTesto(const QString& testo, std::initializer_list<int> numeri, int vecchio, int nuovo) {
    if (testo.isEmpty()) {
        return testo;
    }
    for (int numero : numeri) {
        if (testo == modLingua::TestoInLingua(numero, vecchio)) {
            return modLingua::TestoInLingua(numero, nuovo);
        }
    }
    return testo;
}

void convertiDatiVentilari(Database& lavoro, int vecchio, int nuovo) {
    Query righe = lavoro.query(QStringLiteral(
        "SELECT rowid AS r, Posizione, Allineamento, Velocita FROM DatiVentilari ORDER BY rowid"));
    while (righe.next()) {
        const QString posizione = righe.text(QStringLiteral("Posizione"));
        const QString allineamento = righe.text(QStringLiteral("Allineamento"));
        const QString velocita = righe.text(QStringLiteral("Velocita"));
        const QString nuovaPosizione = convertiTesto(posizione, {104, 103}, vecchio, nuovo);
        const QString nuovoAllineamento = convertiTesto(allineamento, {60, 59}, vecchio, nuovo);
        const QString nuovaVelocita = convertiTesto(velocita, {706, 707, 708, 709}, vecchio, nuovo);
        if (nuovaPosizione == posizione && nuovoAllineamento == allineamento && nuovaVelocita == velocita) {
            continue; // nothing matched: a Null field stays Null
        }
        lavoro.exec(QStringLiteral("UPDATE DatiVentilari SET Posizione = ?, Allineamento = ?, Velocita = ? "
                                   "WHERE rowid = ?"),
                    {nuovaPosizione == posizione ? righe.value(QStringLiteral("Posizione")) : nuovaPosizione,
                     nuovoAllineamento == allineamento ? righe.value(QStringLiteral("Allineamento"))
                                                       : nuovoAllineamento,
                     nuovaVelocita == velocita ? righe.value(QStringLiteral("Velocita")) : nuovaVelocita,
                     righe.value(QStringLiteral("r"))});
    }
}

// The old- and new-language texts of every row of a catalogue list, in stored order. The column names
// come from the fixed list of language columns, never from the job.
QList<QPair<QString, QString>> coppieCatalogo(Database& catalogo, const QString& tabella,
                                              const QString& prefisso, int vecchio, int nuovo) {
    const QString sql =
        QStringLiteral("SELECT [%1%2] AS Da, [%1%3] AS A FROM %4 ORDER BY rowid")
            .arg(prefisso, catalogo::ColonnaLingua(vecchio), catalogo::ColonnaLingua(nuovo), tabella);
    QList<QPair<QString, QString>> coppie;
    Query q = catalogo.query(sql);
    while (q.next()) {
        if (!q.isNull(QStringLiteral("Da"))) {
            coppie.append({q.text(QStringLiteral("Da")), q.text(QStringLiteral("A"))});
        }
    }
    return coppie;
}

// Rewrites one text field of a job table from the catalogue's pairs; the first pair whose old text
// equals the stored one without regard to case wins.
void convertiCampo(Database& lavoro, const QString& tabella, const QString& campo,
                   const QList<QPair<QString, QString>>& coppie) {
    if (coppie.isEmpty()) {
        return;
    }
    Query righe = lavoro.query(
        QStringLiteral("SELECT rowid AS r, [%1] AS T FROM %2 ORDER BY rowid").arg(campo, tabella));
    while (righe.next()) {
        const QString testo = righe.text(QStringLiteral("T"));
        if (testo.isEmpty()) {
            continue;
        }
        for (const auto& [da, a] : coppie) {
            if (da.compare(testo, Qt::CaseInsensitive) == 0) {
                if (a != testo) {
                    lavoro.exec(QStringLiteral("UPDATE %1 SET [%2] = ? WHERE rowid = ?").arg(tabella, campo),
                                {a, righe.value(QStringLiteral("r"))});
                }
                break;
            }
        }
    }
}

} // namespace

void ConvertiLavoro(Database& lavoro, Database& catalogo, int vecchio, int nuovo) {
    if (vecchio == nuovo) {
        return;
    }
    // Read the catalogue first: an offset outside the languages fails before the job is touched.
    const auto strutture = coppieCatalogo(catalogo, QStringLiteral("ComboStruttura"), {}, vecchio, nuovo);
    const auto esposizioni =
        coppieCatalogo(catalogo, QStringLiteral("ComboCoeffEsposizione"), {}, vecchio, nuovo);
    const auto tubi =
        coppieCatalogo(catalogo, QStringLiteral("Tubazioni"), QStringLiteral("D"), vecchio, nuovo);

    Transaction transazione(lavoro);
    convertiDatiVentilari(lavoro, vecchio, nuovo);
    convertiCampo(lavoro, QStringLiteral("ZoneCalcSemplificato"), QStringLiteral("Struttura"), strutture);
    convertiCampo(lavoro, QStringLiteral("ZoneCalcSemplificato"), QStringLiteral("CoefEsposizione"),
                  esposizioni);
    convertiCampo(lavoro, QStringLiteral("DatiTubiCalcolo"), QStringLiteral("NomeTubo"), tubi);
    lavoro.exec(QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = ?"), {nuovo});
    transazione.commit();
}

} // namespace ConversioneLingua
