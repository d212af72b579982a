// The table protocol: a declarative column list and a source of rows become the table's cells.
#include "ReportFixture.h"

#include <gtest/gtest.h>

using rtfreader::Document;

namespace {

// Two columns over a plain source: the text of the first, the number of the second under "0.0".
DefinizioneTabella dueColonne(TipoTabella tipo = TipoTabella::Strutture) {
    // The column names asked for here must match those that righe() supplies, since a rule for an
    // unknown name prints an empty cell. Each column gives its title, width, value rule and
    // alignment.
    DefinizioneTabella d;
    d.tipo = tipo;
    d.colonne = {{QStringLiteral("Nome"), 40, valoreCampo(QStringLiteral("nome")), 0},
                 {QStringLiteral("Valore"), 60, valoreFormato(QStringLiteral("valore"), 1), 1}};
    return d;
}

SorgenteRighe righe(int k) {
    std::vector<QVariantList> r;
    // Row i holds "riga i" and i x 1.25, so a cell's content tells which source row it came from.
    // Counting starts at 1, and with k = 0 the source has its columns but no rows.
    for (int i = 1; i <= k; ++i) {
        r.push_back({QStringLiteral("riga %1").arg(i), i * 1.25});
    }
    return SorgenteRighe({QStringLiteral("nome"), QStringLiteral("valore")}, std::move(r));
}

} // namespace

// The counts cover the empty source, a single row and several rows, because the empty one follows
// a rule of its own.
TEST(TabelleRelazione, KRowsGiveAHeaderAndKDataRowsAndNoRowsAnEmptyRow) {
    // k data rows: the header and exactly k rows, each from its own source row in order.
    for (const int k : {0, 1, 2, 7}) {
        // A new job for each count, so that a document holds just the table under test.
        ReportJob job;
        const Document doc = job.scrivi([&](Relazione& r) { r.CreaTabella(dueColonne(), righe(k)); });
        ASSERT_EQ(doc.tables.size(), 1u) << k;
        const rtfreader::Table& t = doc.tables[0];
        EXPECT_EQ(t.rowTexts(0), QStringList({"Nome", "Valore"}));
        if (k == 0) {
            // A source without rows: the header and one row of empty cells.
            ASSERT_EQ(t.rows.size(), 2u);
            EXPECT_EQ(t.rowTexts(1), QStringList({"", ""}));
            continue;
        }
        ASSERT_EQ(t.rows.size(), static_cast<size_t>(k + 1)) << k;
        for (int i = 1; i <= k; ++i) {
            // Values such as 1.25 are exact halves at one decimal. The added 1e-9 lifts them over
            // the half, so the expected text is 1.3 however the formatter treats ties.
            EXPECT_EQ(t.rowTexts(i), QStringList({QStringLiteral("riga %1").arg(i),
                                                  QString::number(i * 1.25 + 1e-9, 'f', 1)}))
                << k << " row " << i;
        }
    }
}

// The header has a look of its own, while a data cell takes the alignment its column asks for.
TEST(TabelleRelazione, CellsCarryTheirColumnsLookAndTheHeaderIsBold) {
    ReportJob job;
    const Document doc = job.scrivi([&](Relazione& r) { r.CreaTabella(dueColonne(), righe(1)); });
    const rtfreader::Table& t = doc.tables.at(0);
    EXPECT_TRUE(t.borders);
    EXPECT_TRUE(t.rows[0][0].bold);
    EXPECT_EQ(t.rows[0][0].size, 9);
    // The second column asks for alignment 1, but its header cell has 2: the column's setting does
    // not reach the header.
    EXPECT_EQ(t.rows[0][1].alignment, 2);
    EXPECT_FALSE(t.rows[1][0].bold);
    EXPECT_EQ(t.rows[1][0].size, 8);
    EXPECT_EQ(t.rows[1][0].alignment, 0);
    EXPECT_EQ(t.rows[1][1].alignment, 1);
}

// The widths are shares that add up to 100. Each is added to the edge already rounded, so rounding
// carries along: with a full width of about 9637.8 twips, 10 gives 964, 38 more gives 4626 and the
// last edge comes to 9639 instead of 9638.
TEST(TabelleRelazione, ColumnEdgesFollowTheWidthsRoundedAfterEachStep) {
    // The zone table's widths: the edges the writer gives them.
    DefinizioneTabella zone;
    zone.tipo = TipoTabella::Zone;
    for (const std::int16_t w : {10, 38, 15, 10, 12, 15}) {
        zone.colonne.push_back({QStringLiteral("c"), w, nullptr});
    }
    const QVector<int> attesi = {964, 4626, 6072, 7036, 8193, 9639};
    // The function is checked alone first and then through a written table, so the two cannot
    // drift apart.
    EXPECT_EQ(bordiColonne(zone.larghezze()), attesi);
    ReportJob job;
    const Document doc = job.scrivi([&](Relazione& r) { r.CreaTabella(zone, righe(1)); });
    EXPECT_EQ(doc.tables.at(0).edges, attesi);
    // A column with no value rule stays empty.
    EXPECT_EQ(doc.tables.at(0).rowTexts(1), QStringList(6, QString()));
}

// The source has three rows on purpose: the second and third must not appear, and neither may the
// column titles.
TEST(TabelleRelazione, AOneRowTableWritesTheFirstRowWithoutHeader) {
    DefinizioneTabella totale = dueColonne(TipoTabella::TotaleNetto);
    totale.unaRiga = true;
    totale.spazioDopo.reset();
    ReportJob job;
    const Document doc = job.scrivi([&](Relazione& r) { r.CreaTabella(totale, righe(3)); });
    ASSERT_EQ(doc.tables.size(), 1u);
    ASSERT_EQ(doc.tables[0].rows.size(), 1u);
    // 1.25 prints as 1.3, so the format rounds a half up.
    EXPECT_EQ(doc.tables[0].rowTexts(0), QStringList({"riga 1", "1.3"}));
}

// Both tables are written in the same report, one after the other, with different row counts so
// that mixed-up rows would show.
TEST(TabelleRelazione, TwoTablesOfDifferentTypesKeepTheirOwnRows) {
    // A table of one type written while another type's rows are known: each cell writer reads its own.
    ReportJob job;
    const Document doc = job.scrivi([&](Relazione& r) {
        r.CreaTabella(dueColonne(TipoTabella::Strutture), righe(2));
        // The report's current type is that of the table written last, so it is read between the
        // two calls and again after the second.
        EXPECT_EQ(r.tipoTabella(), TipoTabella::Strutture);
        r.CreaTabella(dueColonne(TipoTabella::Tratti), righe(1));
        EXPECT_EQ(r.tipoTabella(), TipoTabella::Tratti);
    });
    ASSERT_EQ(doc.tables.size(), 2u);
    // The header and two rows here, the header and one row in the second table.
    EXPECT_EQ(doc.tables[0].rows.size(), 3u);
    EXPECT_EQ(doc.tables[1].rows.size(), 2u);
}

// The three source rows hold Nulls, a fraction with a text, and a large number with an integer in
// the text column.
TEST(TabelleRelazione, ValueRulesPrintNullsEmptyAndNumbersInTheLocale) {
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const SorgenteRighe s({QStringLiteral("Valore"), QStringLiteral("Testo")},
                          {{QVariant(), QVariant()}, {12.345, QStringLiteral("Via {3}")}, {1e6, 7}});
    // The plain rule prints a number with the decimals it has; the formatted rule below fixes them
    // at two, so 12.345 gives 12,345 here and 12,35 there.
    const RegolaValore campo = valoreCampo(QStringLiteral("valore")); // names without regard to case
    const RegolaValore formato = valoreFormato(QStringLiteral("Valore"), 2);
    const RegolaValore testo = valoreCampo(QStringLiteral("Testo"));
    // A column the source does not have must print like a Null, as an empty text.
    const RegolaValore mancante = valoreCampo(QStringLiteral("Assente"));
    struct Caso {
        // The row index counts from 0, and the rule is a pointer to one of the four above, so the
        // cases can share them.
        int riga;
        const RegolaValore* regola;
        QString atteso;
    } casi[] = {
        {0, &campo, ""},        {0, &formato, ""},      {0, &testo, ""},        {1, &campo, "12,345"},
        {1, &formato, "12,35"}, {1, &testo, "Via {3}"}, {2, &campo, "1000000"}, {2, &formato, "1000000,00"},
        {2, &testo, "7"},       {1, &mancante, ""},
    };
    for (const Caso& c : casi) {
        // The rules are called directly, without a document. A million must come out without
        // exponent or thousands separator, and the braces of "Via {3}" unchanged, since no RTF is
        // written here.
        EXPECT_EQ((*c.regola)(RigaTabella(s, c.riga), italiano), c.atteso)
            << c.riga << " " << c.atteso.toStdString();
    }
}

TEST(TabelleRelazione, ASourceReadFromTheJobBindsItsValues) {
    ReportJob job;
    job.host.db->exec(
        QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione) VALUES (1, 'A'), (2, 'B'), (3, 'C')"));
    // The bound 2 leaves out the first zone, so row 0 of the source is zone 2 and row 1 is zone 3.
    const SorgenteRighe s = SorgenteRighe::leggi(
        *job.host.db, QStringLiteral("SELECT Zona, Descrizione FROM DatiZone WHERE Zona >= ? ORDER BY rowid"),
        {2});
    ASSERT_EQ(s.conta(), 2);
    EXPECT_EQ(s.valore(0, QStringLiteral("descrizione")).toString(), "B");
    EXPECT_EQ(s.valore(1, QStringLiteral("Zona")).toInt(), 3);
    // Reading past the last row gives an invalid value instead of failing.
    EXPECT_FALSE(s.valore(2, QStringLiteral("Zona")).isValid());
}
