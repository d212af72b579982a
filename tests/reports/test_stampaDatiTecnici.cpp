// The technical report on jobs built here: the general data and the summary tables, the zone pages and
// the pressure drops, read back with the structural RTF reader.
#include "ReportFixture.h"
#include "core/Rounding.h"
#include "core/modLingua.h"
#include "network/DatiPompa.h"
#include "reports/StampaDatiTecnici.h"

#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// Job fixture for the technical report. Its helpers write stored rows straight into the job's
// database, and stampa() then prints them and reads the RTF back, so a test sets up its data first
// and prints afterwards.
struct Tecnica : ReportJob {
    Database& db() { return *host.db; }
    // The assignments are pasted into the SQL and valori fill their question marks in order. There
    // is no WHERE and nothing is inserted, so the general data row must already exist for the
    // values to land.
    void generali(const QString& assegnazioni, const QVariantList& valori = {}) {
        db().exec(QStringLiteral("UPDATE DatiGenerali SET ") + assegnazioni, valori);
    }
    // A zone with its group row (as a new zone has) and its demand method; its ID.
    qint64 zona(int numero, const QString& descrizione, QVariant metodo = 1) {
        // The stored figures agree with each other: 20 x 10 gives the area of 200, and 200 x 6 the
        // volume of 1200. The method is a QVariant so that a test can store Null as well as a
        // number.
        const qint64 id = db().insert(
            QStringLiteral(
                "INSERT INTO DatiZone (Zona, Descrizione, Sup_pianta, LatoX, LatoY, \"Altezza Locale\", "
                "Temperatura, Fabbisogno, TipoDiCalcolo, VolumeZonaCB, PercentualeCC, SPiantaZonaCS, "
                "AltezzaZonaCS, RicambiZonaCS, DTZonaCS, QTotaleZonaCS) "
                "VALUES (?, ?, 200, 20, 10, 6, 15, 12000, ?, 1200, 25, 200, 6, 0.5, 20, 11800)"),
            {numero, descrizione, metodo});
        // The group row starts with nothing but its zone ID. Until gruppo() fills it, it has no
        // model, so the zone counts as having no unit heater.
        db().exec(QStringLiteral("INSERT INTO DatiVentilari (id_zona) VALUES (?)"), {id});
        return id;
    }
    // Updates the row that zona() inserted, so the zone must be created first; with an unknown ID
    // the statement changes nothing. The fractions are there to show rounding: 12.6 prints as 13
    // and 40.4 as 40.
    void gruppo(qint64 idZona, const QString& serie, QVariant modello,
                const QString& posizione = "a parete") {
        db().exec(QStringLiteral(
                      "UPDATE DatiVentilari SET Serie = ?, DescrizioneModello = ?, Posizione = ?, "
                      "Grandezza = 3, Ranghi = 2, PolaritaMotore = 4, NumeroVentilari = 2, "
                      "PortataAria = 3000, ResaVtl = 6000, ResaTotale = 12000, TAriaUscita = 40.4, "
                      "Lancio = 12.6, PortataAcqua = 516.2, \"DP Ventilaro\" = 1200.5 WHERE id_zona = ?"),
                  {serie, modello, posizione, idZona});
    }
    // Each call adds one row, so a quantity is made by calling it again with the same name and
    // pipe type. Pipe type 1 prints the suffix KT and type 2 prints KR.
    void usp(qint64 idZona, const QString& nome, int tipoTubi, double resa = 10000, int id = 1) {
        db().exec(
            QStringLiteral(
                "INSERT INTO DatiUSP (ID_Zona, IDVentilaro, NomeVentilaro, TipoTubi, ResaUSP, "
                "PortataUSP, DpUSP, ContH2O, PortataAriaUSP) VALUES (?, ?, ?, ?, ?, 860, 740, 2.6, 1930)"),
            {idZona, id, nome, tipoTubi, resa});
    }
    // One pipe segment; network 2 is the supply and 3 the return. A Null dn also stores a Null
    // pipe name, which is how a segment without a chosen pipe looks. The printed length is length
    // plus correction, 10 + 2.5 = 12.50.
    void tratto(int rete, const QString& nodi, QVariant lunghezza = 10, QVariant correzione = 2.5,
                QVariant dn = QStringLiteral("DN 20")) {
        db().exec(
            QStringLiteral("INSERT INTO DatiTubiCalcolo (TipoDiRete, Nodi, LunghezzaTot, CorrLunghezza, "
                           "CurveCalcolate, AltreCurve, DNTubo, NomeTubo, Portata, Velocita, DPBil, DPTermo, "
                           "DPTubo, DPValle, DITubo) VALUES (?, ?, ?, ?, 3, 1.5, ?, ?, 860.4, 0.456, 10, 20, "
                           "30.5, 40, 21.7)"),
            {rete, nodi, lunghezza, correzione, dn,
             dn.isNull() ? QVariant() : QVariant(QStringLiteral("Steel"))});
    }
    // Without arguments it runs the whole report in the C locale, which writes decimals with a
    // point. Tests pass a single section's function to look at that part alone, and may print the
    // same job several times.
    rtfreader::Document stampa(const std::function<void(Relazione&)>& corpo = StampaDatiTecnici,
                               const QLocale& locale = QLocale::c()) {
        return scrivi(corpo, locale);
    }
};

// The text of the paragraph that begins with a label, or empty when there is none.
QString linea(const rtfreader::Document& doc, const QString& etichetta) {
    // The first match wins, so with several zones this gives the line of the zone printed first.
    // Since a found line contains its label, an empty result can be used as proof that the line is
    // absent.
    for (const rtfreader::Paragraph& p : doc.paragraphs) {
        if (p.text().startsWith(etichetta)) {
            return p.text();
        }
    }
    return {};
}

// The text of the first paragraph that ends with `fine`.
QString finisce(const rtfreader::Document& doc, const QString& fine) {
    // Needed where the label itself is what varies or may be missing, so that a search by its
    // beginning would find nothing.
    for (const rtfreader::Paragraph& p : doc.paragraphs) {
        if (p.text().endsWith(fine)) {
            return p.text();
        }
    }
    return {};
}

} // namespace

// The fluid decides which pair of lines appears: 0 the two water temperatures, 1 the steam
// pressure and saturation temperature, anything else neither.
TEST(StampaDatiTecnici, TheGeneralDataFollowTheFluid) {
    struct Caso {
        const char* nome;
        // A QVariant keeps Null apart from 0. Read as a plain integer, Null would become 0 and
        // print the water lines, which the third case rules out.
        QVariant fluido;
        QStringList presenti, assenti;
    } casi[] = {
        {"water", 0, {Testo(452) + "\t85\t°C", Testo(453) + "\t\t°C"}, {Testo(454), Testo(455)}},
        {"steam", 1, {Testo(454) + "\t1.5\tbar", Testo(455) + "\t111.4\t°C"}, {Testo(452), Testo(453)}},
        {"Null", QVariant(), {}, {Testo(452), Testo(454)}},
        {"other", 2, {}, {Testo(452), Testo(454)}},
    };
    for (const Caso& c : casi) {
        Tecnica job;
        // DT Null: the value is empty and the unit still written.
        job.generali(QStringLiteral(
                         "Fluido = ?, TMandata = 85, DT = NULL, PressioneVapore = 1.5, TSaturazione = 111.4, "
                         "Progettista1 = 'Ing. {Dvořák}', PosizioneInstallazione = 0"),
                     {c.fluido});
        const rtfreader::Document doc = job.stampa(StampaDatiGenerali);
        for (const QString& p : c.presenti) {
            EXPECT_FALSE(doc.find(p).empty()) << c.nome << " " << p.toStdString();
        }
        for (const QString& a : c.assenti) {
            EXPECT_TRUE(doc.find(a).empty()) << c.nome << " " << a.toStdString();
        }
        // Braces are control characters in RTF and ř is outside ASCII, so this name comes back
        // intact only if the writer escapes both.
        EXPECT_EQ(linea(doc, Testo(448)), Testo(448) + "\tIng. {Dvořák}");
        EXPECT_EQ(linea(doc, Testo(456)), Testo(456) + "\t"); // position 0: the label alone
        EXPECT_TRUE(doc.tables.empty()) << c.nome;            // no zones: no table at all
        EXPECT_TRUE(doc.find(Testo(458)).empty());
    }
}

// Three zones, of which the first has a named unit heater, while door units stand in the first
// two. Each table must pick its own rows from the same job.
TEST(StampaDatiTecnici, SummaryTablesOfZonesGroupsWithAModelAndDoorUnits) {
    Tecnica job;
    // The braces and the backslash would break the RTF structure if they reached the file
    // unescaped; the name is checked in all three tables.
    const qint64 a = job.zona(1, "Hala {A} \\ Přerov");
    const qint64 b = job.zona(2, "Sklad");
    const qint64 c = job.zona(3, "Dílna");
    job.gruppo(a, "Tarvo", "T-40");
    job.gruppo(b, "Tarvo", QVariant()); // no model: left out
    job.gruppo(c, "Quilmen", "");       // an empty name is no model either
    job.usp(a, "U-10", 2);
    // The same model and pipe type in the same zone again: the summary must show one row with
    // quantity 2.
    job.usp(a, "U-10", 2);
    job.usp(b, "U-10", 1);
    job.db().exec("INSERT INTO DatiUSP (ID_Zona, IDVentilaro) VALUES (?, 0)", {c}); // no model: not counted
    job.generali("PosizioneInstallazione = 2");
    const rtfreader::Document doc = job.stampa(StampaDatiGenerali);
    EXPECT_EQ(linea(doc, Testo(456)), Testo(456) + "\t" + Testo(104));
    ASSERT_EQ(doc.tables.size(), 3u);
    const rtfreader::Table& zone = doc.tables[0];
    // The edges are running positions in twips, not widths; the table protocol's own test checks
    // the same six values.
    EXPECT_EQ(zone.edges, (QVector<int>{964, 4626, 6072, 7036, 8193, 9639}));
    // The header and three zones: a zone is listed whether or not its group has a model.
    ASSERT_EQ(zone.rows.size(), 4u);
    EXPECT_EQ(zone.rowTexts(1), (QStringList{"1", "Hala {A} \\ Přerov", "200.00", "6", "15", "12000"}));
    const rtfreader::Table& gruppi = doc.tables[1];
    // The header and one group, since the other two groups have a Null and an empty model name.
    ASSERT_EQ(gruppi.rows.size(), 2u);
    EXPECT_EQ(gruppi.rowTexts(1),
              (QStringList{"1", "Hala {A} \\ Přerov", "a parete", "Tarvo", "3", "4", "T-40", "2", "12000"}));
    const rtfreader::Table& porte = doc.tables[2];
    EXPECT_EQ(porte.edges, (QVector<int>{771, 3084, 4433, 6939, 8770}));
    // The header and two rows out of four stored units: the equal pair is merged and the nameless
    // one dropped.
    ASSERT_EQ(porte.rows.size(), 3u);
    // The KT unit comes first although it was stored last and belongs to the second zone, so the
    // rows follow neither the order of insertion nor the zone number.
    EXPECT_EQ(porte.rowTexts(1), (QStringList{"2", "Sklad", "U-10 KT", "1", "10000"}));
    // The output stays that of one unit, 10000, and is not multiplied by the quantity of 2.
    EXPECT_EQ(porte.rowTexts(2), (QStringList{"1", "Hala {A} \\ Přerov", "U-10 KR", "2", "10000"}));
    EXPECT_EQ(doc.find(Testo(824)).size(), 1u);
}

// Six zones cover methods 1 to 4, a missing method and an unknown one, so that one print shows
// what each method adds to its page.
TEST(StampaDatiTecnici, EachZoneOnAPageOfItsOwnWithItsMethod) {
    Tecnica job;
    const qint64 a = job.zona(1, "A", 1);
    job.zona(2, "B", 2);
    job.zona(3, "C", 3);
    const qint64 d = job.zona(4, "D", 4);
    job.zona(5, "E", QVariant());
    job.zona(6, "F", 7);
    // Two surfaces for the zone with method 4, tied to it by the zone's ID in the first column.
    // They are the rows of the single table expected below.
    for (const char* s : {"Muro", "Tetto"}) {
        job.db().exec("INSERT INTO ZoneCalcSemplificato VALUES (?, ?, 0.5, '1.1', 100, 20, 1000)", {d, s});
    }
    job.generali("FabbisognoTotaleEdificio = 60000");
    const rtfreader::Document doc = job.stampa(StampaDettaglioZone);
    // The reader counts the page breaks, so six zones give five.
    EXPECT_EQ(doc.pages, 5); // six zones, none after the last
    EXPECT_EQ(doc.find(Testo(430)).size(), 6u);
    // This is the first zone's line; the sides stand in brackets after the area, with two decimals
    // like the area itself.
    EXPECT_EQ(linea(doc, Testo(432)), Testo(432) + "\t200.00\tm²\t(\t20.00\tm x\t10.00\tm )");
    EXPECT_EQ(doc.find(Testo(437)).size(), 1u);
    EXPECT_EQ(doc.find(Testo(440)).size(), 1u);
    EXPECT_EQ(doc.find(Testo(442)).size(), 1u);
    // Methods 2, 3 and 4 print this line, one zone each.
    EXPECT_EQ(doc.find(Testo(436)).size(), 3u); // methods 1, Null and 7 print no method
    // The 60000 W is the whole building's demand from the general data, while 1200.00 m³ is the
    // volume stored with the zone.
    EXPECT_EQ(linea(doc, "\t" + Testo(438) + "\t60000\tW\t" + Testo(439)),
              "\t" + Testo(438) + "\t60000\tW\t" + Testo(439) + "\t1200.00\tm³");
    ASSERT_EQ(doc.tables.size(), 1u);
    // The header and the two surfaces.
    EXPECT_EQ(doc.tables[0].rows.size(), 3u);
    EXPECT_EQ(doc.tables[0].rowTexts(2), (QStringList{"Tetto", "0.5", "1.1", "100", "20", "1000"}));
    EXPECT_EQ(linea(doc, Testo(446)), Testo(446) + "\t12000\tW");
    EXPECT_TRUE(doc.find(Testo(412)).empty()); // no group has a model
    (void)a;
}

// Stored values are unrounded; the report prints areas, lengths and volumes to two decimals and
// demands in whole watts, in the report's locale, each apart from its unit.
TEST(StampaDatiTecnici, ZoneNumbersPrintInTheirFormats) {
    // The expected texts differ between the locales just in the decimal sign. No thousands
    // separator is expected in either: 4781,19 and not 4.781,19.
    struct Caso {
        QLocale locale;
        QStringList tabella;  // the zone table's row
        QString superficie;   // the zone page's area line
        QString ripartizione; // the split's line
    };
    const std::vector<Caso> casi = {
        {QLocale::c(),
         {"1", "Hall", "796.86", "6", "15", "45231"},
         "\t796.86\tm²\t(\t39.84\tm x\t20.00\tm )",
         "\t60001\tW\t" + Testo(439) + "\t4781.19\tm³"},
        {QLocale(QLocale::Italian),
         {"1", "Hall", "796,86", "6", "15", "45231"},
         "\t796,86\tm²\t(\t39,84\tm x\t20,00\tm )",
         "\t60001\tW\t" + Testo(439) + "\t4781,19\tm³"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.locale.name().toStdString());
        Tecnica job;
        // Method 2 is needed here because its page carries the line that splits the building's
        // demand.
        const qint64 id = job.zona(1, "Hall", 2);
        // Long fractions show the rounding of each format: 796.8643... becomes 796.86,
        // 4781.1863... becomes 4781.19 and 45230.77... becomes 45231.
        job.db().exec(
            "UPDATE DatiZone SET Sup_pianta = 796.864398064594, LatoX = 39.8432199032297, LatoY = 20, "
            "Fabbisogno = 45230.7745118398, VolumeZonaCB = 4781.18638838756 WHERE ID = ?",
            {id});
        // An exact half must go up to 60001; rounding halves to the even number would print 60000.
        job.generali("FabbisognoTotaleEdificio = 60000.5");
        const rtfreader::Document generali = job.stampa(StampaDatiGenerali, c.locale);
        ASSERT_GE(generali.tables.size(), 1u);
        EXPECT_EQ(generali.tables[0].rowTexts(1), c.tabella);
        const rtfreader::Document zone = job.stampa(StampaDettaglioZone, c.locale);
        EXPECT_EQ(linea(zone, Testo(432)), Testo(432) + c.superficie);
        EXPECT_EQ(linea(zone, "\t" + Testo(438)), "\t" + Testo(438) + c.ripartizione);
        EXPECT_EQ(linea(zone, Testo(435)), Testo(435) + "\t45231\tW");
        // Printing must not write the rounded figure back: the database still holds the full value
        // after both reports.
        EXPECT_DOUBLE_EQ(job.db().scalar("SELECT Sup_pianta FROM DatiZone").toDouble(), 796.864398064594);
    }
}

// Series, position, diffuser and fluid each decide a different part of the heater's block, so the
// cases vary them and check which lines appear.
TEST(StampaDatiTecnici, AZonesUnitHeatersAndDoorUnits) {
    struct Caso {
        const char* nome;
        const char* serie;
        QString posizione;
        int diffusore;
        QVariant fluido;
        QString modello, lancio;
        bool ranghi, acqua, vapore;
    } casi[] = {
        {"first series wall, water", "Tarvo", "a parete", 3, 0, "T-40", Testo(422) + "\t13\tm", true, true,
         false},
        {"second series ceiling, LMW, steam", "Quilmen", "a soffitto", 3, 1, "T-40 LMW",
         Testo(423) + "\t13\tm", false, false, true},
        {"second series, no diffuser, Null fluid", "Quilmen", "a soffitto", -1, QVariant(), "T-40",
         Testo(423) + "\t13\tm", false, false, false},
        // An English text is not the job's language: neither wall nor ceiling.
        {"position in another language", "Tarvo", "wall-mounted", 0, 0, "T-40", "\t13\tm", true, true, false},
    };
    for (const Caso& c : casi) {
        Tecnica job;
        const qint64 z = job.zona(7, "Z");
        job.gruppo(z, QLatin1String(c.serie), "T-40", c.posizione);
        job.generali("Fluido = ?", {c.fluido});
        // The choice comes from the host and not from the stored group. Diffuser 3 adds LMW to the
        // model on the second series, but on the first series the same choice changes nothing.
        job.host.diffusore = c.diffusore;
        job.usp(z, "U-10", 2);
        job.usp(z, "U-10", 2);
        const rtfreader::Document doc = job.stampa(StampaDettaglioZone);
        // The heater's block comes before the door units, which use the same label, so the first
        // match is the heater's model.
        EXPECT_EQ(linea(doc, Testo(413)), Testo(413) + "\t" + c.modello) << c.nome;
        // The throw's label names the position. With an unrecognised position the label is empty
        // and the line starts at the tab, hence the search by its end.
        EXPECT_EQ(finisce(doc, "\t13\tm"), c.lancio) << c.nome;
        // The rows line belongs to the first series; the comparison fails both when it is missing
        // and when it is printed without need.
        EXPECT_EQ(!linea(doc, Testo(416)).isEmpty(), c.ranghi) << c.nome;
        EXPECT_EQ(!linea(doc, Testo(426)).isEmpty(), c.acqua) << c.nome;
        EXPECT_EQ(!linea(doc, Testo(428)).isEmpty(), c.acqua) << c.nome;
        // With a Null fluid neither the water lines nor the steam line may appear.
        EXPECT_EQ(!linea(doc, Testo(846)).isEmpty(), c.vapore) << c.nome;
        EXPECT_EQ(linea(doc, Testo(427)), Testo(427) + "\t40\t°C") << c.nome;
        // The door units: one block of two, the model with its suffix.
        EXPECT_EQ(doc.find(Testo(825)).size(), 1u);
        EXPECT_EQ(linea(doc, Testo(826)), Testo(826) + "\t2");
        // The content is that of one unit: 2.6 and not 5.2, although the quantity is 2.
        EXPECT_EQ(linea(doc, Testo(828)), Testo(828) + "\t2.6\tdm³");
        // A search for the label alone would stop at the heater, so the door unit's model line is
        // looked up whole.
        EXPECT_FALSE(doc.find(Testo(413) + "\tU-10 KR").empty());
    }
}

TEST(StampaDatiTecnici, AGroupWithoutRatingPrintsItsOutputsEmpty) {
    Tecnica job;
    const qint64 z = job.zona(1, "Z");
    job.gruppo(z, "Tarvo", "T-40");
    // The model name stays, so the group is still printed. ResaVtl also keeps its 6000, yet both
    // output lines are expected without a number: it does not stand in for the missing total.
    job.db().exec("UPDATE DatiVentilari SET ResaTotale = NULL, TAriaUscita = NULL");
    const rtfreader::Document doc = job.stampa(StampaDettaglioZone);
    EXPECT_EQ(linea(doc, Testo(774)), Testo(774) + "\t\tW");
    EXPECT_EQ(linea(doc, Testo(424)), Testo(424) + "\t\tW");
    EXPECT_EQ(linea(doc, Testo(427)), Testo(427) + "\t\t°C");
}

// The cases give 1234.4 + Null = 1234, 100.5 + 200.4 = 300.9 printed as 301, and two Nulls as 0.
TEST(StampaDatiTecnici, PumpLinesSumTheHeadsEachNullAsZero) {
    struct Caso {
        QVariant a, r;
        const char* atteso;
    } casi[] = {{1234.4, QVariant(), "1234"}, {100.5, 200.4, "301"}, {QVariant(), QVariant(), "0"}};
    for (const Caso& c : casi) {
        Tecnica job;
        job.tratto(2, "1-2");
        job.generali("PortataPompa = NULL, PrevalenzaPompa_A = ?, PrevalenzaPompa_R = ?", {c.a, c.r});
        const rtfreader::Document doc = job.stampa(StampaPerditeDiCarico);
        EXPECT_EQ(linea(doc, Testo(408)), Testo(408) + "\t" + c.atteso + "\tdaPa");
        // Pump values treat Null as zero and print 0, unlike a heater's missing output, which
        // leaves the value empty.
        EXPECT_EQ(linea(doc, Testo(407)), Testo(407) + "\t0\tkg/h");
        // The report's water content is the one the pump dialog shows.
        EXPECT_EQ(linea(doc, Testo(835)),
                  Testo(835) + "\t" + DatiPompa::LeggiDatiPompa(job.db()).contenuto + "\tdm³");
    }
}

// One segment is complete and one lacks its pipe and correction; the incomplete one must keep its
// row, with empty cells.
TEST(StampaDatiTecnici, NetworkTablesInTheReportsLocale) {
    Tecnica job;
    job.tratto(2, "1-2");
    job.tratto(2, "2-3", 4, QVariant(), QVariant()); // no pipe chosen, no correction
    // The same stored rows are printed once in each locale: 10 + 2.5 as 12.50 or 12,50, and the
    // speed 0.456 as 0.46 or 0,46.
    for (const auto& [locale, lunghezza, velocita] :
         {std::tuple{QLocale::c(), "12.50", "0.46"}, {QLocale(QLocale::Italian), "12,50", "0,46"}}) {
        const rtfreader::Document doc = job.stampa(StampaPerditeDiCarico, locale);
        ASSERT_EQ(doc.tables.size(), 1u);
        const rtfreader::Table& t = doc.tables[0];
        // The header and both segments.
        ASSERT_EQ(t.rows.size(), 3u);
        EXPECT_EQ(t.rows[0][6].text, QStringLiteral("V [m/s]"));
        EXPECT_EQ(t.rowTexts(1)[1], QLatin1String(lunghezza));
        EXPECT_EQ(t.rowTexts(1)[6], QLatin1String(velocita));
        EXPECT_EQ(t.rowTexts(2)[3], QString());
        EXPECT_EQ(t.rowTexts(2)[4], QString());
        EXPECT_EQ(t.rowTexts(2)[0], QStringLiteral("2-3"));
        // Only the supply network has rows: no title for the others.
        EXPECT_EQ(doc.find(Testo(409)).size(), 1u);
        EXPECT_TRUE(doc.find(Testo(410)).empty());
        EXPECT_TRUE(doc.find(Testo(411)).empty());
    }
}

// The pressure drop section depends on there being segments, so the same job is printed before and
// after one is added.
TEST(StampaDatiTecnici, TheDriverWritesThreeSectionsWhenAnyNetworkHasRows) {
    Tecnica job;
    job.zona(1, "A");
    rtfreader::Document doc = job.stampa();
    // Without segments there are two sections, and the pressure drop heading is absent from the
    // text.
    EXPECT_EQ(doc.headers.size(), 2);
    EXPECT_TRUE(doc.find(Testo(406)).empty());
    // Return segments only, whichever network the pipe page shows: the section is written.
    job.tratto(3, "1-2");
    doc = job.stampa();
    EXPECT_EQ(doc.headers.size(), 3);
    // The added section comes last, after the general data and the zones.
    EXPECT_TRUE(doc.headers.last().endsWith(Testo(387)));
    // This is the title of network 3; it is the one that must be missing when just the supply has
    // rows.
    EXPECT_EQ(doc.find(Testo(410)).size(), 1u);
}
