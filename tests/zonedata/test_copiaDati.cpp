/*
 * Checks how one zone or unit-heater group is copied onto another in a job database. The tests
 * insert source and target rows, seek a RowBinding to the target and call CopiaRiga with the
 * target's ID before the source's. They then compare the stored rows, and in places the binding or
 * its editors, with what should have been copied, kept or recomputed. Where edits are pending,
 * they are entered after the seek and before the copy, which has to save them or let the copied
 * value win.
 */
#include "ZoneFixture.h"
#include "core/AppError.h"
#include "zonedata/CopiaDati.h"
#include "zonedata/RowBinding.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

struct CopyJob : ZoneJob {
    // A building element of a zone.
    void elemento(qint64 zona, const QString& struttura, double sup, const QVariant& dt = 20) {
        // The demand is simply 30 times the area, even with a Null DT: an area of 200 stores 6000.
        // A copy that worked it out again from the Null would therefore not match.
        db->exec(QStringLiteral("INSERT INTO ZoneCalcSemplificato (IDZona, Struttura, Trasmittanza, "
                                "CoefEsposizione, Sup, DT, Fabbisogno) VALUES (?, ?, 1.5, 'Nord', ?, ?, ?)"),
                 {zona, struttura, sup, dt, sup * 30});
    }
    // A zone's elements, in stored order, one text per row.
    QStringList elementi(qint64 zona) {
        // The zone's ID comes first in each text, as in "1|Muro|1.5|Nord|10|20|300", so a test can
        // swap it and compare the rest unchanged.
        QStringList righe;
        Query q =
            db->query(QStringLiteral("SELECT IDZona, Struttura, Trasmittanza, CoefEsposizione, Sup, DT, "
                                     "Fabbisogno FROM ZoneCalcSemplificato WHERE IDZona = ? ORDER BY rowid"),
                      {zona});
        while (q.next()) {
            QStringList campi;
            for (int i = 0; i < 7; ++i) {
                // Spelled out so that a Null differs from an empty text in the comparison.
                campi << (q.value(i).isNull() ? QStringLiteral("Null") : q.value(i).toString());
            }
            righe << campi.join(QLatin1Char('|'));
        }
        return righe;
    }
    // The ID passed is the row to leave out; the result keeps the order of the query.
    QList<qint64> elenco(int modo, qint64 idSrc) {
        QList<qint64> ids;
        Query q = db->query(CopiaDati::SqlElenco(modo), {idSrc});
        while (q.next()) {
            ids << q.value(QStringLiteral("ID")).toLongLong();
        }
        return ids;
    }
    // The second argument is a ready SET list with its literals, placed in the statement as text.
    // Without it the group has only its zone.
    qint64 gruppo(qint64 zona, const QString& altri = {}) {
        const qint64 id =
            db->insert(QStringLiteral("INSERT INTO DatiVentilari (id_zona) VALUES (?)"), {zona});
        if (!altri.isEmpty()) {
            db->exec(QStringLiteral("UPDATE DatiVentilari SET %1 WHERE ID = ?").arg(altri), {id});
        }
        return id;
    }
    // The name is quoted because some fields, such as "DP Ventilaro", contain a blank.
    QVariant gruppoCampo(qint64 id, const QString& campo) {
        return db->scalar(QStringLiteral("SELECT \"%1\" FROM DatiVentilari WHERE ID = ?").arg(campo), {id});
    }
};

} // namespace

TEST(CopiaDati, ListsEveryOtherRowInTheZonesStoredOrder) {
    CopyJob job;
    const qint64 sola = job.zona(1);
    const qint64 gruppoSolo = job.gruppo(sola);
    // A job with one zone: nothing to copy from, in either mode.
    EXPECT_TRUE(job.elenco(CopiaDati::ModoZona, sola).isEmpty());
    EXPECT_TRUE(job.elenco(CopiaDati::ModoVentilari, gruppoSolo).isEmpty());

    // Zone numbers out of order: the list keeps the stored order, as the previous and next commands do.
    const qint64 tre = job.zona(3);
    const qint64 due = job.zona(2);
    const qint64 gTre = job.gruppo(tre);
    const qint64 gDue = job.gruppo(due);
    EXPECT_EQ(job.elenco(CopiaDati::ModoZona, tre), (QList<qint64>{sola, due}));
    // Groups are listed by the same rule as zones, here with gDue left out.
    EXPECT_EQ(job.elenco(CopiaDati::ModoVentilari, gDue), (QList<qint64>{gruppoSolo, gTre}));
    // An ID no row has leaves every row listed.
    EXPECT_EQ(job.elenco(CopiaDati::ModoZona, 9999), (QList<qint64>{sola, tre, due}));
    EXPECT_EQ(job.elenco(CopiaDati::ModoVentilari, 9999), (QList<qint64>{gruppoSolo, gTre, gDue}));
    // The group list carries its zone's number and description.
    Query q = job.db->query(CopiaDati::SqlElenco(CopiaDati::ModoVentilari), {gDue});
    ASSERT_TRUE(q.next());
    // With gDue left out, the first row is gruppoSolo, which belongs to zone 1.
    EXPECT_EQ(q.value(QStringLiteral("Zona")).toInt(), 1);
    EXPECT_EQ(q.value(QStringLiteral("Descrizione")).toString(), "Zona 1");
}

TEST(CopiaDati, ZoneCopyTakesTheSourcesDataAndElementsAndKeepsTheTargetsGeometry) {
    CopyJob job;
    // Source: 6 m high, a volume of its own for the building split, some Null fields.
    const qint64 sorgente = job.zona(1, 2, 999.5, 12.5, 18000.0, 50, 6);
    job.db->exec(
        QStringLiteral("UPDATE DatiZone SET Descrizione = 'Sala d''attesa', Temperatura = NULL, "
                       "VolumeZona = 300, SPiantaZonaCS = 50, AltezzaZonaCS = 6, RicambiZonaCS = 1.5, "
                       "DTZonaCS = NULL, QTotaleZonaCS = 17000 WHERE ID = ?"),
        {sorgente});
    // Target: 10 x 20 m, with values of its own everywhere.
    const qint64 destinazione = job.zona(2, 1, 400.0, 30.0, 5000.0, 200, 4);
    job.db->exec(
        QStringLiteral("UPDATE DatiZone SET LatoX = 10, LatoY = 20, id_grafico = 'Z2', Temperatura = 16, "
                       "DTZonaCS = 25, VolumeZona = 800 WHERE ID = ?"),
        {destinazione});
    // A bystander zone with an element of its own, to catch a delete or insert that is not limited
    // to the target.
    const qint64 altra = job.zona(3);
    job.elemento(sorgente, QStringLiteral("Muro"), 10);
    job.elemento(sorgente, QStringLiteral("Muro"), 10); // two identical rows stay two
    job.elemento(sorgente, QStringLiteral("Tetto"), 200, QVariant());
    job.elemento(destinazione, QStringLiteral("Vetro"), 5);
    job.elemento(altra, QStringLiteral("Porta"), 4);
    // Taken before the copy, so that the source and the third zone can be shown to be untouched
    // afterwards.
    const QStringList elementiSorgente = job.elementi(sorgente);
    const QStringList elementiAltra = job.elementi(altra);

    RowBinding binding(job.db, QStringLiteral("DatiZone"));
    ASSERT_TRUE(binding.seek(destinazione));
    ASSERT_TRUE(CopiaDati::CopiaRiga(binding, CopiaDati::ModoZona, destinazione, sorgente));

    struct Atteso {
        const char* campo;
        QVariant valore;
    };
    const Atteso attesi[] = {
        {"Descrizione", QStringLiteral("Sala d'attesa")},
        {"Altezza Locale", 6.0},
        {"Temperatura", QVariant()},
        {"Fabbisogno", 18000.0},
        {"SPiantaZonaCS", 50.0},
        {"AltezzaZonaCS", 6.0},
        {"RicambiZonaCS", 1.5},
        {"DTZonaCS", QVariant()},
        {"QTotaleZonaCS", 17000.0},
        {"VolumeZonaCB", 999.5}, // the source's, not recomputed
        {"PercentualeCC", 12.5},
        {"TipoDiCalcolo", 2},
        {"VolumeZona", 1200.0}, // the target's own plan area times the copied height
        {"Zona", 2},
        {"Sup_pianta", 200.0},
        {"LatoX", 10.0},
        {"LatoY", 20.0},
        {"id_grafico", QStringLiteral("Z2")},
    };
    for (const Atteso& a : attesi) {
        const QVariant stored = job.campo(destinazione, QString::fromLatin1(a.campo));
        // A Null turns into an empty text, so nullness is checked before the values are compared.
        EXPECT_EQ(stored.isNull(), a.valore.isNull()) << a.campo;
        if (!a.valore.isNull()) {
            // Compared as text, so a whole number matches whether it is stored as an integer or a
            // real: 1200.0 reads "1200".
            EXPECT_EQ(stored.toString(), a.valore.toString()) << a.campo;
        }
        // The binding shows the stored row, so its next commit writes back no stale value.
        EXPECT_EQ(binding.value(QString::fromLatin1(a.campo)).toString(), stored.toString()) << a.campo;
    }

    QStringList attesiElementi;
    for (QString riga : elementiSorgente) {
        // Swaps the leading zone ID for the target's. The other fields, the order and the
        // duplicate row must come through as they are.
        attesiElementi << riga.replace(0, riga.indexOf(QLatin1Char('|')), QString::number(destinazione));
    }
    EXPECT_EQ(job.elementi(destinazione), attesiElementi);
    EXPECT_EQ(job.elementi(sorgente), elementiSorgente);
    EXPECT_EQ(job.elementi(altra), elementiAltra);

    // From a zone without elements: the target's are deleted and none added.
    ASSERT_TRUE(CopiaDati::CopiaRiga(binding, CopiaDati::ModoZona, destinazione, altra));
    // The copy just made gave the target the element "Porta". Emptying the source now means the
    // next copy has a row to delete and none to add.
    job.db->exec(QStringLiteral("DELETE FROM ZoneCalcSemplificato WHERE IDZona = ?"), {altra});
    ASSERT_TRUE(CopiaDati::CopiaRiga(binding, CopiaDati::ModoZona, destinazione, altra));
    EXPECT_TRUE(job.elementi(destinazione).isEmpty());
    // A source height of Null leaves the volume Null.
    job.db->exec(QStringLiteral("UPDATE DatiZone SET \"Altezza Locale\" = NULL WHERE ID = ?"), {altra});
    ASSERT_TRUE(CopiaDati::CopiaRiga(binding, CopiaDati::ModoZona, destinazione, altra));
    // The earlier copies from this zone left 200 x 5 = 1000 here, so Null shows that the old
    // volume was cleared.
    EXPECT_TRUE(job.campo(destinazione, QStringLiteral("VolumeZona")).isNull());
}

// Three kinds of pending edit meet the copy: a typed description, which is a copied field; a typed
// zone number, which is not; and a staged temperature without an editor. Only the zone number may
// survive.
TEST(CopiaDati, PendingEditsOfOtherFieldsAreSavedAndCopiedFieldsWin) {
    CopyJob job;
    const qint64 sorgente = job.zona(1, QVariant(), QVariant(), QVariant(), QVariant(), 100, 6);
    const qint64 destinazione = job.zona(2);
    RowBinding binding(job.db, QStringLiteral("DatiZone"));
    QLineEdit descrizione;
    QLineEdit zona;
    binding.bind(&descrizione, QStringLiteral("Descrizione"));
    binding.bind(&zona, QStringLiteral("Zona"));
    ASSERT_TRUE(binding.seek(destinazione));
    descrizione.setText(QStringLiteral("typed"));
    zona.setText(QStringLiteral("7"));
    binding.stage({{QStringLiteral("Temperatura"), 12}});

    ASSERT_TRUE(CopiaDati::CopiaRiga(binding, CopiaDati::ModoZona, destinazione, sorgente));
    EXPECT_EQ(job.campo(destinazione, QStringLiteral("Descrizione")).toString(), "Zona 1");
    // The editor has to follow the stored value, or the user would go on seeing "typed".
    EXPECT_EQ(descrizione.text(), "Zona 1");
    EXPECT_EQ(job.campo(destinazione, QStringLiteral("Zona")).toInt(), 7);
    EXPECT_TRUE(job.campo(destinazione, QStringLiteral("Temperatura")).isNull()); // the source's Null wins
    // Nothing is left pending: a further commit writes nothing.
    job.db->exec(QStringLiteral("UPDATE DatiZone SET Descrizione = 'elsewhere' WHERE ID = ?"),
                 {destinazione});
    // A description still held as pending would overwrite 'elsewhere' at this point.
    binding.commit();
    EXPECT_EQ(job.campo(destinazione, QStringLiteral("Descrizione")).toString(), "elsewhere");
}

TEST(CopiaDati, GroupCopyTakesTheSettingsAndKeepsCountRowsAlignmentAndResults) {
    CopyJob job;
    const qint64 zSorgente = job.zona(1);
    const qint64 zDestinazione = job.zona(2);
    // The source also sets TipoCalcolo, NumeroVentilari and ResaTotale to values unlike the
    // target's, so copying one of them by mistake would show.
    const qint64 sorgente = job.gruppo(
        zSorgente, QStringLiteral("AltezzaPosa = 4.5, Posizione = 'a soffitto', PolaritaMotore = 8, "
                                  "NumeroRicircoli = NULL, Ranghi = 3, DescrizioneModello = 'Q 40/3', "
                                  "Serie = 'Quilmen', Grandezza = 40, Velocita = 'max', VelocitaInt = 2, "
                                  "TipoCalcolo = 1, NumeroVentilari = 9, ResaTotale = 1"));
    // Gives the target a different value in each setting that is copied, and known values in the
    // fields that must be kept.
    const QString propri = QStringLiteral(
        "AltezzaPosa = 3, Posizione = 'a parete', PolaritaMotore = 4, NumeroRicircoli = 1.5, Ranghi = 2, "
        "DescrizioneModello = 'T 20/2', Serie = 'Tarvo', Grandezza = 20, Velocita = 'min', VelocitaInt = 1, "
        "TipoCalcolo = 3, NumeroVentilari = 4, RangoProposto = 2, NumeroFile = 2, NumeroFileTeorico = 2, "
        "Allineamento = 'X', ResaTotale = 40000, ResaVtl = 10000, TAriaUscita = 45, PortataAcqua = 1.2, "
        "\"DP Ventilaro\" = 8, PortataAria = 5000, LivSonoro = 50, Lancio = 12, NumeroRicircoliCalc = 2.5, "
        "ContH2O = 3, id_grafico = 'G2'");
    const qint64 destinazione = job.gruppo(zDestinazione, propri);
    RowBinding binding(job.db, QStringLiteral("DatiVentilari"));
    QLineEdit numero;
    binding.bind(&numero, QStringLiteral("NumeroVentilari"));
    ASSERT_TRUE(binding.seek(destinazione));
    // The three counts differ, so the result tells where it came from: 4 is stored, 9 is the
    // source's and 6 is typed. Only 6 is right, since the count is not copied and the pending edit
    // is saved.
    numero.setText(QStringLiteral("6")); // typed in the form, not yet saved

    ASSERT_TRUE(CopiaDati::CopiaRiga(binding, CopiaDati::ModoVentilari, destinazione, sorgente));
    for (const char* c : {"AltezzaPosa", "Posizione", "PolaritaMotore", "NumeroRicircoli", "Ranghi",
                          "DescrizioneModello", "Serie", "Grandezza", "Velocita", "VelocitaInt"}) {
        const QString campo = QString::fromLatin1(c);
        EXPECT_EQ(job.gruppoCampo(destinazione, campo), job.gruppoCampo(sorgente, campo)) << c;
    }
    // Equality with the source alone would also hold if both rows held a number, so the Null is
    // checked by itself.
    EXPECT_TRUE(job.gruppoCampo(destinazione, QStringLiteral("NumeroRicircoli")).isNull());
    EXPECT_EQ(job.gruppoCampo(destinazione, QStringLiteral("NumeroVentilari")).toInt(), 6);
    struct Tenuto {
        const char* campo;
        QVariant valore;
    };
    for (const Tenuto& t : {Tenuto{"TipoCalcolo", 3}, Tenuto{"RangoProposto", 2}, Tenuto{"NumeroFile", 2},
                            Tenuto{"NumeroFileTeorico", 2}, Tenuto{"Allineamento", "X"},
                            Tenuto{"ResaTotale", 40000}, Tenuto{"ResaVtl", 10000}, Tenuto{"TAriaUscita", 45},
                            Tenuto{"DP Ventilaro", 8}, Tenuto{"Lancio", 12}, Tenuto{"ContH2O", 3},
                            Tenuto{"id_zona", zDestinazione}, Tenuto{"id_grafico", "G2"}}) {
        // Compared as text because the expected values mix numbers and strings.
        EXPECT_EQ(job.gruppoCampo(destinazione, QString::fromLatin1(t.campo)).toString(), t.valore.toString())
            << t.campo;
    }
    // A group copy touches no building element.
    EXPECT_EQ(job.db->scalar(QStringLiteral("SELECT COUNT(*) FROM ZoneCalcSemplificato")).toInt(), 0);
}

// The source's second element cannot be written into the target, so the copy breaks off partway.
// Fields, elements and saved edits must all return to their former state.
TEST(CopiaDati, AFailureDuringTheElementCopyLeavesTheZoneAsItWas) {
    CopyJob job;
    const qint64 sorgente = job.zona(1, QVariant(), QVariant(), QVariant(), QVariant(), 100, 6);
    const qint64 destinazione = job.zona(2);
    job.elemento(sorgente, QStringLiteral("Muro"), 10);
    job.elemento(sorgente, QStringLiteral("rotto"), 10);
    job.elemento(destinazione, QStringLiteral("Vetro"), 5);
    // Fires only for 'rotto' going into the target zone. ABORT undoes just the failing statement,
    // so earlier changes are restored only if the copy rolls back its own transaction.
    job.db->exec(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON ZoneCalcSemplificato "
                                "WHEN NEW.Struttura = 'rotto' AND NEW.IDZona = %1 "
                                "BEGIN SELECT RAISE(ABORT, 'disk gone'); END")
                     .arg(destinazione));
    const QStringList prima = job.elementi(destinazione);

    RowBinding binding(job.db, QStringLiteral("DatiZone"));
    QLineEdit zona;
    binding.bind(&zona, QStringLiteral("Zona"));
    ASSERT_TRUE(binding.seek(destinazione));
    zona.setText(QStringLiteral("8"));
    EXPECT_THROW(CopiaDati::CopiaRiga(binding, CopiaDati::ModoZona, destinazione, sorgente), AppError);

    EXPECT_EQ(job.elementi(destinazione), prima);
    // The target's own height of 5, not the source's 6.
    EXPECT_EQ(job.campo(destinazione, QStringLiteral("Altezza Locale")).toDouble(), 5);
    // The typed 8 is an edit the copy would have saved, so it has to be undone in the database
    // along with the copied fields.
    EXPECT_EQ(job.campo(destinazione, QStringLiteral("Zona")).toInt(), 2);
    // A transaction left open would enclose the commit made further down.
    EXPECT_EQ(job.db->transactionDepth(), 0);
    // The user's typing is still there, to be saved by the form's next commit.
    EXPECT_EQ(zona.text(), "8");
    // Stores 8 only if the binding still treats the edit as pending after the failed copy.
    binding.commit();
    EXPECT_EQ(job.campo(destinazione, QStringLiteral("Zona")).toInt(), 8);
}

TEST(CopiaDati, WritesNothingWithoutATargetRowOrASource) {
    CopyJob job;
    const qint64 sorgente = job.zona(1, QVariant(), QVariant(), QVariant(), QVariant(), 100, 6);
    const qint64 destinazione = job.zona(2);
    job.elemento(sorgente, QStringLiteral("Muro"), 10);
    job.elemento(destinazione, QStringLiteral("Vetro"), 5);
    RowBinding binding(job.db, QStringLiteral("DatiZone"));
    // A binding on no row: nothing copied, no element touched.
    EXPECT_FALSE(binding.seek(9999));
    // A missing row is reported by returning false, not by an exception as a database failure is.
    EXPECT_FALSE(CopiaDati::CopiaRiga(binding, CopiaDati::ModoZona, 9999, sorgente));
    EXPECT_TRUE(job.elementi(9999).isEmpty());
    // A source deleted meanwhile.
    ASSERT_TRUE(binding.seek(destinazione));
    // A missing source must be told apart from a zone without elements: copying from the latter
    // deletes the target's elements, while here "Vetro" has to stay.
    EXPECT_FALSE(CopiaDati::CopiaRiga(binding, CopiaDati::ModoZona, destinazione, 777));
    EXPECT_EQ(job.elementi(destinazione).size(), 1);
    // Still the target's own height, so the zone's fields were left alone as well as its elements.
    EXPECT_EQ(job.campo(destinazione, QStringLiteral("Altezza Locale")).toDouble(), 5);
}
