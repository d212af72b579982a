/*
 * Checks the functions behind the general data page against a real job database. Leggi loads the
 * DatiGenerali row into a ValoriPagina, a test edits that value as a user would edit the boxes,
 * and Aggiorna writes it back. The result is then read again through Leggi or straight from the
 * columns, so that an error made alike in reading and writing still shows. Message boxes go to a
 * ScriptedUiScope, which holds the answers queued beforehand and records what was shown. The
 * remembered designer is a program-wide setting and not part of the job, so the test that depends
 * on it sets it first.
 */
#include "core/Impostazioni.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "project/PaginaDatiGenerali.h"
#include "support/JobFixture.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

using namespace PaginaDatiGenerali;

namespace {

// One job with its open database. The member order matters: db is initialised by calling open() on
// job, so job has to be declared first, and at the end db is released before the fixture goes.
struct Lavoro {
    JobFixture job;
    std::shared_ptr<Database> db = job.open();
    // Reads one column by SQL without passing through Leggi, and returns the raw QVariant so that
    // a test can tell NULL from an empty text. The name is pasted into the statement, so pass only
    // fixed column names.
    QVariant campo(const QString& nome) {
        return db->scalar(QStringLiteral("SELECT [%1] FROM DatiGenerali").arg(nome));
    }
};

// A page with its boxes filled in, which tests change one value at a time. Its numbers raise no
// warning: 90 - 20 gives a return temperature of 70, well above the limit of 35. The pressure has
// a decimal comma and the saturation temperature a decimal point, so both notations are exercised.
ValoriPagina paginaCompleta() {
    ValoriPagina v;
    v.progettista = QStringLiteral("Ing. Rossi");
    v.edificio = QStringLiteral("Capannone \"B\"");
    v.indirizzo = QStringLiteral("Via Roma 1");
    v.note = QStringLiteral("due righe\nseconda");
    v.fluido = 0;
    v.tMandata = QStringLiteral("90");
    v.saltoTermico = QStringLiteral("20");
    v.pressioneVapore = QStringLiteral("0,5");
    v.tSaturazione = QStringLiteral("81.3");
    v.posizione = 3;
    v.indiceParete = 1;
    v.indiceSoffitto = 2;
    v.indiceDiffusore = 3;
    return v;
}

} // namespace

TEST(PaginaDatiGenerali, PageRoundTripsThroughTheRow) {
    Lavoro l;
    ScriptedUiScope ui;
    ValoriPagina scritta = paginaCompleta();
    // Aggiorna returns true when it had to warn about the return temperature. Here it is 70, so no
    // box opens and no answer is queued.
    EXPECT_FALSE(Aggiorna(*l.db, scritta));

    const Riga riga = Leggi(*l.db);
    const ValoriPagina& v = riga.valori;
    EXPECT_EQ(v.progettista, scritta.progettista);
    EXPECT_EQ(v.edificio, scritta.edificio);
    EXPECT_EQ(v.indirizzo, scritta.indirizzo);
    EXPECT_EQ(v.note, scritta.note);
    EXPECT_EQ(v.fluido, 0);
    EXPECT_EQ(v.tMandata, QStringLiteral("90"));
    EXPECT_EQ(v.saltoTermico, QStringLiteral("20"));
    EXPECT_EQ(v.pressioneVapore, QStringLiteral("0.5")); // the comma was read as a decimal sign
    EXPECT_EQ(v.tSaturazione, QStringLiteral("81.3"));
    EXPECT_EQ(v.posizione, 3);
    EXPECT_EQ(riga.posizioneStored, 3);
    EXPECT_EQ(v.indiceDiffusore, 3);
    // The choices for wall and ceiling, 1 and 2, are found under these two columns with the same
    // numbers. Different values are used so that swapped columns would fail.
    EXPECT_EQ(l.campo("TipoTubiPerTarvo_P").toInt(), 1);
    EXPECT_EQ(l.campo("TipoTubiPerTarvo_S").toInt(), 2);
    EXPECT_DOUBLE_EQ(l.campo("PressioneVapore").toDouble(), 0.5);

    // The saturation temperature follows the pressure written, whatever the page showed; a box that
    // holds no number the field accepts writes nothing.
    scritta.tSaturazione = QStringLiteral("12.3");
    scritta.pressioneVapore = QStringLiteral("5");
    scritta.tMandata = QStringLiteral("abc");
    scritta.saltoTermico.clear();
    Aggiorna(*l.db, scritta);
    EXPECT_DOUBLE_EQ(l.campo("PressioneVapore").toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(l.campo("TSaturazione").toDouble(), 151.8);
    // 90 and 20 come from the first write: "abc" and the empty box leave their columns alone
    // instead of storing 0 or NULL. Likewise 151.8 belongs to the pressure 5, not to the 12.3
    // typed in the page.
    EXPECT_DOUBLE_EQ(l.campo("TMandata").toDouble(), 90.0);
    EXPECT_DOUBLE_EQ(l.campo("DT").toDouble(), 20.0);
}

TEST(PaginaDatiGenerali, NumberBoxesAcceptOnlyNumbersTheirFieldCanHold) {
    // Second line of the message for a text that is no number; the first line names the box. The
    // range errors of the pressure have one text only, without this line.
    const QString nonNumero = QLatin1Char('\n') + modLingua::Testo(855);
    const struct {
        CampoNumerico campo;
        const char* testo;
        QString errore; // empty: stored
    } casi[] = {
        {CampoNumerico::TMandata, "85", {}},
        {CampoNumerico::TMandata, "82,5", {}},
        {CampoNumerico::TMandata, "-5", {}},
        {CampoNumerico::TMandata, "abc", modLingua::Testo(226) + nonNumero},
        {CampoNumerico::TMandata, "", modLingua::Testo(226) + nonNumero},
        {CampoNumerico::TMandata, "80 C", modLingua::Testo(226) + nonNumero},
        {CampoNumerico::SaltoTermico, "15", {}},
        {CampoNumerico::SaltoTermico, "0", modLingua::Testo(227) + QLatin1Char('\n') + modLingua::Testo(857)},
        {CampoNumerico::SaltoTermico, "-10",
         modLingua::Testo(227) + QLatin1Char('\n') + modLingua::Testo(857)},
        {CampoNumerico::PressioneVapore, "0,5", {}},
        {CampoNumerico::PressioneVapore, "220", {}}, // the top of the table is accepted
        {CampoNumerico::PressioneVapore, "0,0062", {}},
        {CampoNumerico::PressioneVapore, "220,01", modLingua::Testo(603)},
        {CampoNumerico::PressioneVapore, "300", modLingua::Testo(603)},
        {CampoNumerico::PressioneVapore, "0,006", modLingua::Testo(856)}, // below the triple point
        {CampoNumerico::PressioneVapore, "0", modLingua::Testo(856)},
        {CampoNumerico::PressioneVapore, "-2", modLingua::Testo(856)},
        {CampoNumerico::PressioneVapore, "abc", modLingua::Testo(223) + nonNumero},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        const QString testo = QString::fromUtf8(c.testo);
        // ErroreNumero only judges the text, ScriviNumero stores it. Each case runs both, so the
        // message shown and the decision to store cannot drift apart.
        EXPECT_EQ(ErroreNumero(c.campo, testo), c.errore);
        // A new job for each case, so that a number stored by one case cannot pass for the result
        // of the next.
        Lavoro l;
        const ValoriPagina prima = Leggi(*l.db).valori;
        ScriviNumero(*l.db, c.campo, testo);
        ValoriPagina dopo = Leggi(*l.db).valori;
        if (c.errore.isEmpty()) {
            // The box shows the number again and not the typed characters: "82,5" comes back as
            // 82.5. The expected text therefore goes through the same conversion.
            EXPECT_EQ(TestoCampo(dopo, c.campo), generalFormat(modGenerale::ValoreNumerico(testo)));
        } else {
            // All four boxes are compared because the saturation temperature depends on the
            // pressure: a refused pressure must not move it either.
            EXPECT_EQ(dopo.tMandata, prima.tMandata);
            EXPECT_EQ(dopo.saltoTermico, prima.saltoTermico);
            EXPECT_EQ(dopo.pressioneVapore, prima.pressioneVapore);
            EXPECT_EQ(dopo.tSaturazione, prima.tSaturazione);
        }
    }
}

// The options dialog and the quick selection write the same row while the page is open; writing the
// page must not put back what the page read before.
TEST(PaginaDatiGenerali, WritingThePageKeepsWhatOtherDialogsStored) {
    Lavoro l;
    ScriptedUiScope ui;
    // Read before the UPDATE below, so v is the state of a page opened earlier and knows nothing
    // of the new values.
    ValoriPagina v = Leggi(*l.db).valori;
    l.db->exec(QStringLiteral("UPDATE DatiGenerali SET DpLineareTubi = 25, OffsetLingua = 1000, "
                              "SceltaSelezione = 2, PolaritaMotore = 4, StatoBtn3 = 1"));
    // 80 - 10 leaves a return temperature of 70, so the write raises no box and the test needs no
    // answer.
    v.tMandata = QStringLiteral("80");
    v.saltoTermico = QStringLiteral("10");
    Aggiorna(*l.db, v);
    EXPECT_EQ(l.campo("DpLineareTubi").toDouble(), 25);
    EXPECT_EQ(l.campo("OffsetLingua").toInt(), 1000);
    EXPECT_EQ(l.campo("SceltaSelezione").toInt(), 2);
    EXPECT_EQ(l.campo("PolaritaMotore").toInt(), 4);
    EXPECT_EQ(l.campo("StatoBtn3").toInt(), 1);
}

TEST(PaginaDatiGenerali, BlankDesignerIsStoredAsASpaceAndNotRemembered) {
    Lavoro l;
    ScriptedUiScope ui;
    // A known name in the setting beforehand, so that an overwrite by the blank designer would be
    // seen.
    modGenerale::impostazioniModificabili().UltimoProgettista = QStringLiteral("Ing. Bianchi");
    ValoriPagina v = paginaCompleta();
    v.progettista.clear();
    Aggiorna(*l.db, v);
    EXPECT_EQ(l.campo("Progettista1").toString(), QStringLiteral(" "));
    EXPECT_EQ(ProgettistaMostrato(Leggi(*l.db).valori.progettista), QString()); // shown as an empty box
    EXPECT_EQ(modGenerale::impostazioni().UltimoProgettista, QStringLiteral("Ing. Bianchi"));
    // This function writes the designer column as well, with v.progettista still empty. It has to
    // follow the same rule as Aggiorna, or the column would end up with a different blank.
    ScriviCampiCollegati(*l.db, v);
    EXPECT_EQ(l.campo("Progettista1").toString(), QStringLiteral(" "));

    v.progettista = QStringLiteral("Ing. Verdi");
    Aggiorna(*l.db, v);
    EXPECT_EQ(modGenerale::impostazioni().UltimoProgettista, QStringLiteral("Ing. Verdi"));
}

// The old page turned a job to steam when no fluid was chosen; the stored fluid now stays.
TEST(PaginaDatiGenerali, FluidWithoutAChoiceStaysAsStored) {
    Lavoro l;
    ScriptedUiScope ui;
    ValoriPagina v = paginaCompleta();
    // -1 means that the combo has no choice. On this new job the row holds 0, and 0 is what must
    // remain.
    v.fluido = -1;
    Aggiorna(*l.db, v);
    EXPECT_EQ(l.campo("Fluido").toInt(), 0);
    v.fluido = 1;
    Aggiorna(*l.db, v);
    EXPECT_EQ(l.campo("Fluido").toInt(), 1);
    // The same missing choice after 1 was stored. Together with the first case it proves that the
    // stored value is kept and that 0 is not just a default.
    v.fluido = -1;
    Aggiorna(*l.db, v);
    EXPECT_EQ(l.campo("Fluido").toInt(), 1);
    // A stored number without an entry in the combo, and a NULL, both give -1. Aggiorna then
    // leaves the column as it is, so opening and saving such a job does not change its fluid.
    EXPECT_EQ(IndiceFluido(QVariant(2)), -1);
    EXPECT_EQ(IndiceFluido(QVariant()), -1);
}

// The limit is strict and works on decimals: 70,5 - 35,5 = 35 passes, 70,5 - 35,6 = 34,9 warns.
// With fluid 1 the result 30 would be too low, but the check does not apply.
TEST(PaginaDatiGenerali, LowReturnTemperatureWarnsButKeepsTheData) {
    const struct {
        const char* mandata;
        const char* salto;
        int fluido;
        bool avviso;
    } casi[] = {
        {"70", "40", 0, true},  // 30 < 35
        {"75", "40", 0, false}, // 35 is not below 35
        {"70,5", "35,5", 0, false}, {"70,5", "35,6", 0, true},
        {"40", "10", 1, false}, // steam has no return temperature
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.mandata) + "/" + c.salto);
        Lavoro l;
        ScriptedUiScope ui;
        // An answer is queued only where a box is expected, so the script matches the number of
        // boxes checked below.
        if (c.avviso) {
            ui->answer(MsgBox::Ok);
        }
        ValoriPagina v = paginaCompleta();
        v.tMandata = QString::fromUtf8(c.mandata);
        v.saltoTermico = QString::fromUtf8(c.salto);
        v.fluido = c.fluido;
        EXPECT_EQ(Aggiorna(*l.db, v), c.avviso);
        // An ASSERT because the next lines index the first box, which must exist.
        ASSERT_EQ(ui->boxes().size(), c.avviso ? 1u : 0u);
        if (c.avviso) {
            EXPECT_EQ(ui->boxes()[0].text, modLingua::Testo(632) + "\n" + modLingua::Testo(633));
            EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Exclamation);
        }
        // Checked for the warned cases too: the box informs and does not stop the write.
        EXPECT_EQ(Leggi(*l.db).valori.tMandata, QString::number(modGenerale::ValoreNumerico(c.mandata)));
        EXPECT_EQ(l.campo("Fluido").toInt(), c.fluido);
    }
}

TEST(PaginaDatiGenerali, NewJobGetsTheFirstSeriesOnBothCombos) {
    Lavoro l;
    Riga riga = Leggi(*l.db);
    ASSERT_TRUE(SerieDaInizializzare(riga));
    // The load gives both series their first value, then selects the first entry of both combos.
    InizializzaSerie(*l.db);
    ScegliParete(*l.db, 0);
    ScegliSoffitto(*l.db, 0);
    riga = Leggi(*l.db);
    EXPECT_FALSE(SerieDaInizializzare(riga));
    EXPECT_EQ(riga.serieParete.toString(), SerieTarvo);
    EXPECT_EQ(riga.serieSoffitto.toString(), SerieTarvo);
    EXPECT_EQ(riga.comboParete, ComboAcciaio);
    EXPECT_EQ(riga.comboSoffitto, ComboAcciaio);
    EXPECT_EQ(riga.valori.indiceParete, 0);
    // posizioneStored keeps the raw value of the row, 0 here, while valori.posizione falls back to
    // 1 so that the option group has a selection. Keeping both lets the caller see that nothing
    // was ever chosen.
    EXPECT_EQ(riga.valori.indiceSoffitto, 0);
    // A never-written installation option leaves the option group as it is.
    EXPECT_EQ(riga.posizioneStored, 0);
    EXPECT_EQ(riga.valori.posizione, 1);

    // Null series are not "empty": such a row is not initialised.
    l.db->exec(QStringLiteral("UPDATE DatiGenerali SET SerieParete = NULL, SerieSoffitto = NULL"));
    EXPECT_FALSE(SerieDaInizializzare(Leggi(*l.db)));
}

TEST(PaginaDatiGenerali, SeriesChoicesStoreTheirFixedTexts) {
    Lavoro l;
    // Entry 2 writes the same text to the series and the combo column. Entries 0 and 1 share the
    // series Tarvo and differ only in the combo text, so the combo column is needed to find the
    // entry again.
    ScegliSoffitto(*l.db, 2);
    EXPECT_EQ(l.campo("SerieSoffitto").toString(), SerieQuilmen);
    EXPECT_EQ(l.campo("ComboSoffitto").toString(), SerieQuilmen);
    // Only ceiling entry 2 shows the diffuser; a missing choice, -1, hides it like the others.
    EXPECT_TRUE(MostraDiffusore(2));
    EXPECT_FALSE(MostraDiffusore(1));
    EXPECT_FALSE(MostraDiffusore(-1));
    ScegliSoffitto(*l.db, 1);
    EXPECT_EQ(l.campo("SerieSoffitto").toString(), SerieTarvo);
    EXPECT_EQ(l.campo("ComboSoffitto").toString(), ComboRame);
    ScegliParete(*l.db, 1);
    EXPECT_EQ(l.campo("ComboParete").toString(), ComboRame);

    // Stored texts back to entries; an unknown text keeps the combo's choice.
    EXPECT_EQ(IndiceParete(ComboAcciaio), 0);
    EXPECT_EQ(IndiceParete(ComboRame), 1);
    // The wall has no entry for this series, so a text that is valid for the ceiling gives -1
    // here.
    EXPECT_EQ(IndiceParete(SerieQuilmen), -1);
    EXPECT_EQ(IndiceParete(QStringLiteral("tarvo-batteria in tubi di rame")), -1);
    EXPECT_EQ(IndiceSoffitto(SerieQuilmen), 2);
    EXPECT_EQ(IndiceSoffitto(QString()), -1);
}

TEST(PaginaDatiGenerali, InstallationOptionFillsOnlyTheMissingSeriesItNeeds) {
    Lavoro l;
    l.db->exec(QStringLiteral("UPDATE DatiGenerali SET SerieParete = NULL, SerieSoffitto = ''"));
    // Option 3 concerns the ceiling only: the NULL wall series stays NULL. The flags returned tell
    // which series this call filled, not which ones have a value.
    SerieImpostate s = CompletaSerie(*l.db, 3);
    EXPECT_FALSE(s.parete);
    EXPECT_TRUE(s.soffitto);
    EXPECT_TRUE(l.campo("SerieParete").isNull());
    EXPECT_EQ(l.campo("SerieSoffitto").toString(), SerieTarvo);

    // The wall series is still NULL from above and counts as missing here, unlike in
    // SerieDaInizializzare, which passes over NULL.
    s = CompletaSerie(*l.db, 1);
    EXPECT_TRUE(s.parete);
    EXPECT_FALSE(s.soffitto); // already "Tarvo"
    // Now the wall is an empty text, which counts as missing too, and the ceiling holds another
    // series. That one must survive, since only gaps are filled.
    l.db->exec(QStringLiteral("UPDATE DatiGenerali SET SerieSoffitto = 'Quilmen', SerieParete = ''"));
    s = CompletaSerie(*l.db, 2);
    EXPECT_TRUE(s.parete);
    EXPECT_EQ(l.campo("SerieSoffitto").toString(), SerieQuilmen);
}

TEST(PaginaDatiGenerali, SaturationTemperatureOfTheTypedPressure) {
    ScriptedUiScope ui;
    EXPECT_EQ(TestoSaturazione(QStringLiteral("0,5")), QStringLiteral("81.3"));
    EXPECT_EQ(TestoSaturazione(QStringLiteral("1.0")), QStringLiteral("99.6"));
    EXPECT_EQ(TestoSaturazione(QStringLiteral("10,0")), QStringLiteral("179.9"));
    // 220 is the highest pressure the number box accepts, so the table has to answer there as
    // well.
    EXPECT_EQ(TestoSaturazione(QStringLiteral("220")), QStringLiteral("373.7"));
    EXPECT_TRUE(ui->boxes().empty());
    // Not a number, or below the triple point: no temperature rather than a meaningless one.
    EXPECT_EQ(TestoSaturazione(QStringLiteral("abc")), QString());
    // 0,001 lies under the lowest accepted case, 0,0062. The empty text keeps the box blank, and
    // no message appears while the user is still typing.
    EXPECT_EQ(TestoSaturazione(QStringLiteral("0,001")), QString());
}

// The groups' results stand for the medium they were calculated with: a page written again unchanged
// keeps them, another flow temperature or fluid empties every group's results.
TEST(PaginaDatiGenerali, AnotherMediumEmptiesTheGroupsResults) {
    Lavoro l;
    ScriptedUiScope ui;
    ValoriPagina v = paginaCompleta();
    Aggiorna(*l.db, v);
    // Inserted after the first Aggiorna on purpose: that write may itself change the medium, which
    // would empty the results before the check begins.
    const qint64 gruppo = l.db->insert(QStringLiteral(
        "INSERT INTO DatiVentilari (id_zona, ResaTotale, ResaVtl, NumeroVentilari) VALUES (1, 24000, "
        "6000, 4)"));
    // Queries the database at each call, so the checks below see what the last write left.
    const auto resa = [&] {
        return l.db->scalar(QStringLiteral("SELECT ResaTotale FROM DatiVentilari WHERE ID = ?"), {gruppo});
    };
    Aggiorna(*l.db, v);
    EXPECT_DOUBLE_EQ(resa().toDouble(), 24000) << "the same medium";
    // 80 - 20 = 60 stays above the limit, so the only effect to observe is the change of medium.
    v.tMandata = QStringLiteral("80");
    Aggiorna(*l.db, v);
    // The results become NULL and not 0, so a group still to be calculated differs from one that
    // yields nothing.
    EXPECT_TRUE(resa().isNull());
    EXPECT_TRUE(
        l.db->scalar(QStringLiteral("SELECT ResaVtl FROM DatiVentilari WHERE ID = ?"), {gruppo}).isNull());
    EXPECT_EQ(l.db->scalar(QStringLiteral("SELECT NumeroVentilari FROM DatiVentilari WHERE ID = ?"), {gruppo})
                  .toInt(),
              4)
        << "the group's inputs stay";
}
