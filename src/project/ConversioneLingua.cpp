/*
 * Translates a job's stored texts by finding each one among the old language's texts and writing
 * back its counterpart in the new one. ConvertiLavoro checks the offsets and opens one
 * transaction; it then sends DatiVentilari through fixed string-table candidates and three further
 * fields through catalogue lookups. Rows in which nothing changes are not updated. The new offset
 * is stored last, just before the commit.
 */
#include "project/ConversioneLingua.h"

#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/modLingua.h"
#include "selection/Catalogo.h"

#include <initializer_list>
#include <optional>

namespace ConversioneLingua {

namespace {

// The first string-table candidate whose text in language `vecchio` equals the stored text exactly
// gives its text in language `nuovo`; an empty or unmatched text stays as it is.
QString convertiTesto(const QString& testo, std::initializer_list<int> numeri, int vecchio, int nuovo) {
    if (testo.isEmpty()) {
        return testo;
    }
    // The order of the candidates matters when two of them read the same in the old language: the
    // first listed wins. With {104, 103}, a text equal only to 103 fails the first comparison and
    // comes back as 103 in the new language.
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
        // One statement writes all three fields, so a field that did not change gets its raw value
        // back instead of the text read from it. A row with a converted Posizione and a Null
        // Velocita thus keeps the Null.
        lavoro.exec(QStringLiteral("UPDATE DatiVentilari SET Posizione = ?, Allineamento = ?, Velocita = ? "
                                   "WHERE rowid = ?"),
                    {nuovaPosizione == posizione ? righe.value(QStringLiteral("Posizione")) : nuovaPosizione,
                     nuovoAllineamento == allineamento ? righe.value(QStringLiteral("Allineamento"))
                                                       : nuovoAllineamento,
                     nuovaVelocita == velocita ? righe.value(QStringLiteral("Velocita")) : nuovaVelocita,
                     righe.value(QStringLiteral("r"))});
    }
}

// Rewrites one text field of a job table through the catalogue; `converti` gives the new-language text
// of a stored one, or none.
template <typename Converti>
void convertiCampo(Database& lavoro, const QString& tabella, const QString& campo, Converti converti) {
    // SQL parameters cannot stand for table or column names, so these are put into the statement
    // text; the callers pass fixed literals. The stored text and the rowid are bound as values.
    Query righe = lavoro.query(
        QStringLiteral("SELECT rowid AS r, [%1] AS T FROM %2 ORDER BY rowid").arg(campo, tabella));
    while (righe.next()) {
        const QString testo = righe.text(QStringLiteral("T"));
        if (testo.isEmpty()) {
            continue;
        }
        const std::optional<QString> nuovo = converti(testo);
        if (nuovo && *nuovo != testo) {
            lavoro.exec(QStringLiteral("UPDATE %1 SET [%2] = ? WHERE rowid = ?").arg(tabella, campo),
                        {*nuovo, righe.value(QStringLiteral("r"))});
        }
    }
}

} // namespace

void ConvertiLavoro(Database& lavoro, catalogo::Catalogo& cat, int vecchio, int nuovo) {
    // This comes before the offset check, so equal offsets return without being checked.
    if (vecchio == nuovo) {
        return;
    }
    // An offset outside the languages fails before the job is touched.
    catalogo::ColonnaLingua(vecchio);
    catalogo::ColonnaLingua(nuovo);

    using catalogo::ListaCombo;
    Transaction transazione(lavoro);
    convertiDatiVentilari(lavoro, vecchio, nuovo);
    convertiCampo(
        lavoro, QStringLiteral("ZoneCalcSemplificato"), QStringLiteral("Struttura"),
        [&](const QString& t) { return cat.ConvertiDescrizione(ListaCombo::Struttura, vecchio, nuovo, t); });
    convertiCampo(lavoro, QStringLiteral("ZoneCalcSemplificato"), QStringLiteral("CoefEsposizione"),
                  [&](const QString& t) {
                      return cat.ConvertiDescrizione(ListaCombo::CoeffEsposizione, vecchio, nuovo, t);
                  });
    convertiCampo(lavoro, QStringLiteral("DatiTubiCalcolo"), QStringLiteral("NomeTubo"),
                  [&](const QString& t) { return cat.ConvertiNomeTubo(vecchio, nuovo, t); });
    // The offset shares the transaction with the texts. Stored apart, a failure between the two
    // could leave new texts under the old offset, and the next conversion would look for them in
    // the wrong language.
    JobDatabase::DatiGenerali::write(lavoro, {{QStringLiteral("OffsetLingua"), nuovo}});
    transazione.commit();
}

} // namespace ConversioneLingua
