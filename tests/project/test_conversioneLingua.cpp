/*
 * Checks the rewriting of a job's stored wording from one language to another. Each test fills a
 * temporary job and a small catalogue, runs ConvertiLavoro with the old and the new language
 * offset, and reads the columns back in insertion order. Position, alignment and speed are
 * translated through the program's numbered texts, while structures, exposures and pipe names go
 * through the catalogue. The offset stored in DatiGenerali has to change together with the texts,
 * or not at all when the conversion fails.
 */
#include "core/modLingua.h"
#include "project/ConversioneLingua.h"
#include "selection/Catalogo.h"
#include "support/CatalogueFixture.h"
#include "support/JobFixture.h"

#include <QVariant>
#include <gtest/gtest.h>

using ConversioneLingua::ConvertiLavoro;
using modLingua::Voce;

namespace {

// One job and one catalogue per object, so two objects in a test do not affect each other. Rows go
// in through the helpers, and the catalogue is opened when it is first asked for.
struct LavoroDaConvertire {
    JobFixture job;
    CatalogueFixture cat;
    // Initialised from job, so it has to stay declared after it.
    std::shared_ptr<Database> db = job.open();

    LavoroDaConvertire() {
        // Offset 0 is Italian, the language the sample rows are written in.
        db->exec(QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = 0"));
        cat.struttura(QStringLiteral("Parete esterna"), QStringLiteral("External wall"));
        cat.struttura(QStringLiteral("Tetto"), QStringLiteral("Roof"));
        cat.struttura(QStringLiteral("Tetto"), QStringLiteral("Second roof")); // the first row wins
        cat.esposizione(QStringLiteral("Nord"), QStringLiteral("North"));
        cat.tubo(1, QStringLiteral("Tubo acciaio 1\""), QStringLiteral("Steel pipe 1\""));
        cat.tubo(2, QStringLiteral("Tubo rame 22"), QStringLiteral("Copper pipe 22"));
    }
    // Values are bound, so a Null variant is stored as NULL and an empty string stays an empty
    // string; the conversion is expected to keep the two apart.
    void gruppo(const QVariant& posizione, const QVariant& allineamento, const QVariant& velocita) {
        db->exec(
            QStringLiteral("INSERT INTO DatiVentilari (Posizione, Allineamento, Velocita) VALUES (?, ?, ?)"),
            {posizione, allineamento, velocita});
    }
    void zonaCalcolo(const QVariant& struttura, const QVariant& esposizione) {
        db->exec(
            QStringLiteral(
                "INSERT INTO ZoneCalcSemplificato (IDZona, Struttura, CoefEsposizione) VALUES (1, ?, ?)"),
            {struttura, esposizione});
    }
    void tratto(const QVariant& nome) {
        db->exec(QStringLiteral("INSERT INTO DatiTubiCalcolo (NomeTubo) VALUES (?)"), {nome});
    }
    QVariantList colonna(const QString& tabella, const QString& campo) {
        QVariantList valori;
        // Rowid order is the order of insertion here, so index 0 of the list is the first row a
        // test added.
        Query q = db->query(QStringLiteral("SELECT [%1] AS v FROM %2 ORDER BY rowid").arg(campo, tabella));
        while (q.next()) {
            valori << q.value(QStringLiteral("v"));
        }
        return valori;
    }
    catalogo::Catalogo& catalogo() {
        // Opened late so that catalogue rows a test adds after construction are in the file first,
        // as the Czech test needs. Once made, the same object is handed out again.
        if (!letto) {
            letto = std::make_unique<catalogo::Catalogo>(cat.path);
        }
        return *letto;
    }
    // Declared after cat and so destroyed before it: the open catalogue goes before the fixture
    // that owns its file.
    std::unique_ptr<catalogo::Catalogo> letto;
    // A NULL offset reads as 0 here; a test that must tell the two apart reads the scalar itself.
    int offset() { return db->scalar(QStringLiteral("SELECT OffsetLingua FROM DatiGenerali")).toInt(); }
};

} // namespace

// Each row mixes values that must change with values that must stay: already translated, Null,
// empty, in another case or unknown. Text numbers are the language offset plus a fixed part, so "a
// soffitto" becomes 1103 in English and 9103 in Czech.
TEST(ConversioneLingua, RewritesEveryConvertedFieldFromItalianToEnglish) {
    LavoroDaConvertire l;
    l.gruppo(QStringLiteral("a parete"), QStringLiteral("Verticale"), QStringLiteral("doppia 4-8 poli"));
    l.gruppo(QStringLiteral("a soffitto"), QStringLiteral("Orizzontale"), QStringLiteral("singola"));
    l.gruppo(Voce(1104), QVariant(QMetaType(QMetaType::QString)),
             QStringLiteral("A PARETE")); // already English, Null, wrong case
    l.gruppo(QStringLiteral(""), QStringLiteral("Verticale "), QStringLiteral("doppia 6-8 poli"));
    // Catalogue names match without regard to case, unlike the numbered texts: this row becomes
    // "External wall" and "North".
    l.zonaCalcolo(QStringLiteral("PARETE ESTERNA"), QStringLiteral("nord"));
    l.zonaCalcolo(QStringLiteral(""), QStringLiteral("Nord"));
    // "Tetto" has two catalogue rows and must give "Roof", the first; "Sud" has none and stays as
    // it is.
    l.zonaCalcolo(QStringLiteral("Tetto"), QStringLiteral("Sud"));
    l.tratto(QStringLiteral("tubo RAME 22"));
    l.tratto(QStringLiteral(""));
    l.tratto(QVariant(QMetaType(QMetaType::QString)));
    l.tratto(QStringLiteral("Tubo acciaio 1\""));

    ConvertiLavoro(*l.db, l.catalogo(), 0, 1000);

    EXPECT_EQ(l.colonna("DatiVentilari", "Posizione"),
              (QVariantList{Voce(1104), Voce(1103), Voce(1104), QStringLiteral("")}));
    const QVariantList allineamenti = l.colonna("DatiVentilari", "Allineamento");
    // Only the exact "Verticale" and "Orizzontale" are translated; the Null row must still be Null
    // and not an empty string.
    EXPECT_EQ(allineamenti[0], Voce(1059));
    EXPECT_EQ(allineamenti[1], Voce(1060));
    EXPECT_TRUE(allineamenti[2].isNull());
    EXPECT_EQ(allineamenti[3], QStringLiteral("Verticale ")); // string-table texts compare exactly
    // The third value is a position text in other case placed in the speed column, and it has to
    // come through untouched.
    EXPECT_EQ(l.colonna("DatiVentilari", "Velocita"),
              (QVariantList{Voce(1708), Voce(1706), QStringLiteral("A PARETE"), Voce(1709)}));
    EXPECT_EQ(l.colonna("ZoneCalcSemplificato", "Struttura"),
              (QVariantList{QStringLiteral("External wall"), QStringLiteral(""), QStringLiteral("Roof")}));
    EXPECT_EQ(l.colonna("ZoneCalcSemplificato", "CoefEsposizione"),
              (QVariantList{QStringLiteral("North"), QStringLiteral("North"), QStringLiteral("Sud")}));
    const QVariantList tubi = l.colonna("DatiTubiCalcolo", "NomeTubo");
    EXPECT_EQ(tubi[0], QStringLiteral("Copper pipe 22"));
    EXPECT_EQ(tubi[1], QStringLiteral(""));
    EXPECT_TRUE(tubi[2].isNull());
    EXPECT_EQ(tubi[3], QStringLiteral("Steel pipe 1\"")); // a quote in the text is only a character
    EXPECT_EQ(l.offset(), 1000);

    // Converting back restores the Italian wording; a second pass finds nothing more to change.
    ConvertiLavoro(*l.db, l.catalogo(), 1000, 0);
    EXPECT_EQ(l.colonna("DatiVentilari", "Posizione")[0], QStringLiteral("a parete"));
    EXPECT_EQ(l.colonna("DatiVentilari", "Velocita")[0], QStringLiteral("doppia 4-8 poli"));
    // The row began as "tubo RAME 22" but returns in the catalogue's own spelling, so a round trip
    // restores the wording and not the original case.
    EXPECT_EQ(l.colonna("DatiTubiCalcolo", "NomeTubo")[0], QStringLiteral("Tubo rame 22"));
    EXPECT_EQ(l.offset(), 0);
}

TEST(ConversioneLingua, SameLanguageWritesNothing) {
    LavoroDaConvertire l;
    l.gruppo(QStringLiteral("a parete"), QStringLiteral("Verticale"), QStringLiteral("singola"));
    // NULL makes a write visible: had the conversion stored its target, the column would hold
    // 1000.
    l.db->exec(QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = NULL"));
    ConvertiLavoro(*l.db, l.catalogo(), 1000, 1000);
    EXPECT_EQ(l.colonna("DatiVentilari", "Posizione")[0], QStringLiteral("a parete"));
    EXPECT_TRUE(l.db->scalar(QStringLiteral("SELECT OffsetLingua FROM DatiGenerali")).isNull());
}

TEST(ConversioneLingua, ToCzechUsesTheCzechColumns) {
    LavoroDaConvertire l;
    // The third text is the Czech one; the rows added by the constructor have no such text.
    l.cat.struttura(QStringLiteral("Pavimento"), QStringLiteral("Floor"), QStringLiteral("Podlaha"));
    l.gruppo(QStringLiteral("a soffitto"), {}, {});
    l.zonaCalcolo(QStringLiteral("pavimento"), {});
    ConvertiLavoro(*l.db, l.catalogo(), 0, 9000);
    EXPECT_EQ(l.colonna("DatiVentilari", "Posizione")[0], Voce(9103));
    EXPECT_EQ(l.colonna("ZoneCalcSemplificato", "Struttura")[0], QStringLiteral("Podlaha"));
    EXPECT_EQ(l.offset(), 9000);
}

// A conversion that fails part-way leaves every text and the old offset in place, so the next opening
// of the job converts it whole.
TEST(ConversioneLingua, FailureLeavesTheJobAsItWas) {
    LavoroDaConvertire l;
    l.gruppo(QStringLiteral("a parete"), QStringLiteral("Verticale"), QStringLiteral("singola"));
    l.zonaCalcolo(QStringLiteral("Tetto"), QStringLiteral("Nord"));
    // Takes away one of the tables to be converted, so the run must fail there. Texts already
    // rewritten in the other tables have to be put back.
    l.db->exec(QStringLiteral("DROP TABLE DatiTubiCalcolo"));
    EXPECT_NE(errorNumber([&] { ConvertiLavoro(*l.db, l.catalogo(), 0, 1000); }), 0);
    EXPECT_EQ(l.colonna("DatiVentilari", "Posizione")[0], QStringLiteral("a parete"));
    EXPECT_EQ(l.colonna("ZoneCalcSemplificato", "Struttura")[0], QStringLiteral("Tetto"));
    EXPECT_EQ(l.offset(), 0);

    // An offset that is no language is refused before anything is read from the job.
    LavoroDaConvertire m;
    m.gruppo(QStringLiteral("a parete"), {}, {});
    // 3000 is refused with error 5, and the position text in this second job keeps its Italian
    // wording.
    EXPECT_EQ(errorNumber([&] { ConvertiLavoro(*m.db, m.catalogo(), 0, 3000); }), 5);
    EXPECT_EQ(m.colonna("DatiVentilari", "Posizione")[0], QStringLiteral("a parete"));
}
