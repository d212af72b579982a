// The bill of quantities: unit heaters, diffusers, door units, their totals and tables.
#include "ComputoFixture.h"
#include "core/modLingua.h"
#include "reports/RelazioneRtf.h"
#include "support/ScriptedUserInterface.h"

#include <QObject>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// Checks the priced part of the bill: discounts, the check made before a run, and the lines and
// totals for unit heaters, diffusers and door units. Tests either call take-offs on one
// ComputoCommerciale through conComputo and read the work table, or print the report and compare
// its tables. The order of take-offs matters: diffusers append to the unit heaters' lines and add
// to their net total, while the door units start the table afresh. Expected prices come from the
// catalogue that the fixture provides.
const QString Parete = QStringLiteral("a parete");
const QString Soffitto = QStringLiteral("a soffitto");
const QString Tarvo = QStringLiteral("Tarvo");
const QString Quilmen = QStringLiteral("Quilmen");

// Runs `corpo` on one run of the family.
void conComputo(ComputoJob& job, const ScontiComputo& sconti,
                const std::function<void(ComputoCommerciale&)>& corpo, const QLocale& locale = QLocale::c()) {
    job.scrivi(
        [&](Relazione& r) {
            // One object serves the whole callback, so take-offs called in it share the discount
            // factor and the running net total. With one object per call the diffusers could not
            // add to the unit heaters' sum.
            ComputoCommerciale c(r, sconti);
            corpo(c);
        },
        locale);
}

// The lines of the work table that are no total row, as "name|series|coil|count|price".
QStringList linee(ComputoJob& job) {
    QStringList l;
    for (const ComputoJob::Riga& r : job.righe()) {
        // Total rows leave dato4 empty, and this tells them from lines. Diffuser lines carry the
        // series there, so they are listed too, with their size in the middle field.
        if (!r.dato4.isEmpty()) {
            l << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(r.tipo, r.dato3, r.dato4, r.numero.toString(), generalFormat(r.prezzo));
        }
    }
    return l;
}

// Finds a total row by its label and gives nullptr if there is none. The pointer leads into the
// caller's vector, so it must not be kept beyond it; a temporary lasts to the end of the
// statement.
const ComputoJob::Riga* totale(const std::vector<ComputoJob::Riga>& righe, int chiave) {
    for (const ComputoJob::Riga& r : righe) {
        // The label is looked up in the language now set, so that must be the one in which the
        // rows were written.
        if (r.tipo == Testo(chiave)) {
            return &r;
        }
    }
    return nullptr;
}

} // namespace

TEST(ComputoVentilari, DiscountsCompoundAndLabelTheTotals) {
    struct Caso {
        const char *a, *b, *c;
        // The percentages compound: 10 and 5 give 0.9 x 0.95 = 0.855, where adding them would give
        // 0.85. Comma and point both serve as the decimal sign, so "7,5" and "7.5" both give
        // 0.925.
        double fattore;
        // 397 and 399 are the text keys of the two total labels. The two take-offs differ for a
        // factor above 1, hence one expected key for each.
        int etichettaVentilari, etichettaUsp;
    } casi[] = {
        {"0", "0", "0", 1, 397, 397},
        {"10", "5", "0", 0.855, 399, 399},
        // A negative discount raises the prices: list price for the unit heaters, net for the door units.
        {"-10", "0", "0", 1.1, 397, 399},
        {"7,5", "0", "0", 0.925, 399, 399},
        {"7.5", "0", "0", 0.925, 399, 399},
        {"100", "0", "0", 0, 399, 399},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b + "/" + c.c);
        ComputoJob job;
        job.gruppo(Tarvo, Parete, QStringLiteral("TK 40"), 2);
        job.usp(1, QStringLiteral("USP 1"), 1);
        const ScontiComputo sconti{QString::fromLatin1(c.a), QString::fromLatin1(c.b),
                                   QString::fromLatin1(c.c)};
        // An empty result means that the check has no objection, so even a negative discount and a
        // full 100 percent are accepted.
        EXPECT_FALSE(VerificaDatiCommerciali(job.host, sconti));
        conComputo(job, sconti, [&](ComputoCommerciale& k) {
            // A failed ASSERT leaves the callback and not the test, which then goes on with the
            // next case.
            ASSERT_TRUE(k.CalcolaComputoVentilari());
            EXPECT_NEAR(k.fattoreSconto(), c.fattore, 1e-12);
            const auto righe = job.righe();
            ASSERT_EQ(righe.size(), 2u);
            EXPECT_NEAR(righe[0].prezzo, 1000 * c.fattore, 1e-9);
            // The amount is count times discounted price: two units at 1000 and a factor of 0.855
            // give 1710.
            EXPECT_NEAR(righe[0].importo, 2000 * c.fattore, 1e-9);
            EXPECT_EQ(righe[1].tipo, Testo(770));
            EXPECT_EQ(righe[1].dato1, Testo(c.etichettaVentilari));
            EXPECT_NEAR(righe[1].importo, 2000 * c.fattore, 1e-9);

            ASSERT_TRUE(k.CalcolaComputoUsp());
            const auto usp = job.righe();
            // Again two rows and not four: the door units' take-off has cleared the unit heaters'
            // lines, although it ran on the same object.
            ASSERT_EQ(usp.size(), 2u);
            EXPECT_NEAR(usp[0].prezzo, 2000 * c.fattore, 1e-9);
            EXPECT_EQ(usp[1].tipo, Testo(398));
            EXPECT_EQ(usp[1].dato1, Testo(c.etichettaUsp));
        });
    }
}

TEST(ComputoVentilari, TheCheckRefusesADiscountThatIsNoPercentage) {
    ComputoJob job;
    // Refused are an empty or blank text, a word, a value above 100, a percent sign, and a number
    // with both a thousands point and a decimal comma.
    for (const char* testo : {"", "abc", "101", "1.000,5", "10%", " "}) {
        SCOPED_TRACE(testo);
        // Each box is spoiled alone while the other two keep their defaults, so the reported index
        // must come from the bad box.
        for (int casella = 0; casella < 3; ++casella) {
            ScontiComputo sconti;
            (casella == 0 ? sconti.a : casella == 1 ? sconti.b : sconti.c) = QString::fromLatin1(testo);
            const auto rifiuto = VerificaDatiCommerciali(job.host, sconti);
            ASSERT_TRUE(rifiuto);
            EXPECT_EQ(rifiuto->casella, casella);
            // The index counts from 0, but the message names the box counting from 1.
            EXPECT_TRUE(rifiuto->messaggio.contains(QString::number(casella + 1)));
        }
    }
}

TEST(ComputoVentilari, TheCheckWantsTheCurrencyAndADiffuserForDrawnSecondSeriesUnits) {
    {
        ComputoJob job;
        // Without the currency row of language 0 no price can be formatted. No discount box is to
        // blame, so the index is -1.
        job.catalogo.db->exec(QStringLiteral("DELETE FROM ValutePrezzi WHERE Lingua = 0"));
        const auto rifiuto = VerificaDatiCommerciali(job.host, {});
        ASSERT_TRUE(rifiuto);
        EXPECT_EQ(rifiuto->casella, -1);
        EXPECT_TRUE(rifiuto->messaggio.contains(QStringLiteral("ValutePrezzi")));
    }
    {
        ComputoJob job;
        // A number format that cannot be used is quoted in the message, so the user can find it in
        // the catalogue.
        job.catalogo.db->exec(
            QStringLiteral("UPDATE ValutePrezzi SET Formattazione = '0.0.0' WHERE Lingua = 0"));
        const auto rifiuto = VerificaDatiCommerciali(job.host, {});
        ASSERT_TRUE(rifiuto);
        EXPECT_TRUE(rifiuto->messaggio.contains(QStringLiteral("0.0.0")));
    }
    {
        ComputoJob job;
        // The path alone is changed first, then select() is called to take it up; the message must
        // name the missing file.
        job.catalogo.path = job.dir.filePath(QStringLiteral("nessuno.dat"));
        job.catalogo.select();
        const auto rifiuto = VerificaDatiCommerciali(job.host, {});
        ASSERT_TRUE(rifiuto);
        EXPECT_TRUE(rifiuto->messaggio.contains(QStringLiteral("nessuno.dat")));
    }
    {
        ComputoJob job;
        // -1 stands for no diffuser chosen.
        job.host.diffusore = -1;
        // Second-series groups not drawn yet need no diffuser.
        job.gruppo(Quilmen, Soffitto, QStringLiteral("QL 2"), 2, 2, 0);
        EXPECT_FALSE(VerificaDatiCommerciali(job.host, {}));
        // The last argument is the number of drawn units. It is 0 for the group above and 1 here,
        // and that one drawn unit is what makes the check fail.
        job.gruppo(Quilmen, Soffitto, QStringLiteral("QL 4"), 1, 4, 1);
        const auto rifiuto = VerificaDatiCommerciali(job.host, {});
        ASSERT_TRUE(rifiuto);
        EXPECT_EQ(rifiuto->messaggio, Testo(964));
        // Choosing a diffuser is enough: the same groups now pass.
        job.host.diffusore = 4;
        EXPECT_FALSE(VerificaDatiCommerciali(job.host, {}));
    }
}

TEST(ComputoVentilari, ARefusedDiscountStopsTheRunBeforeTheFileIsAsked) {
    ComputoJob job;
    job.gruppo(Tarvo, Parete, QStringLiteral("TK 40"), 2);
    ScriptedUiScope ui;
    // Answers the warning box. No file answer is queued, as the run must stop before it asks for a
    // file.
    ui->answer(MsgBox::Ok);
    int casella = -1;
    QObject finestra;
    const QString scritto =
        CreaRelazioneRtf(job.host,
                         FamiglieRelazione(false, true, false, {QStringLiteral("0"), QStringLiteral("abc")},
                                           [&](int c) { casella = c; }),
                         &finestra, QLocale::c());
    EXPECT_TRUE(scritto.isEmpty());
    // The discounts must be checked first, or the user would pick a file name for a report that is
    // not written.
    EXPECT_TRUE(ui->fileDialogs().empty());
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Exclamation);
    EXPECT_TRUE(ui->boxes()[0].text.contains(QStringLiteral("abc")));
    // The callback gets the index of the refused box, here the second one with "abc", so that the
    // window can point to it.
    EXPECT_EQ(casella, 1);
}

TEST(ComputoVentilari, LinesMergeOnModelSeriesAndCoil) {
    ComputoJob job;
    // Wall units have steel coils, ceiling units copper: two lines of one model, each at its price.
    job.gruppo(Tarvo, Parete, QStringLiteral("TK 40"), 3);
    // Same model and series as the group before, but a ceiling position: the copper coil costs
    // 1200 instead of 1000, so the two cannot share a line.
    job.gruppo(Tarvo, Soffitto, QStringLiteral("TK 40"), 1);
    // Two zones with the same model, series and position: one line.
    job.gruppo(Quilmen, Soffitto, QStringLiteral("QL 2"), 2);
    // An identical second group, so the counts add up: 2 + 2 = 4 units on one line.
    job.gruppo(Quilmen, Soffitto, QStringLiteral("QL 2"), 2);
    conComputo(job, {}, [](ComputoCommerciale& k) { ASSERT_TRUE(k.CalcolaComputoVentilari()); });
    EXPECT_EQ(linee(job), (QStringList{"TK 40|Tarvo|Acciaio|3|1000", "TK 40|Tarvo|Rame|1|1200",
                                       "QL 2|Quilmen|Rame|4|800"}));
    const auto righe = job.righe();
    // 3 x 1000 + 1 x 1200 + 4 x 800 = 7400.
    EXPECT_DOUBLE_EQ(totale(righe, 770)->importo, 3000 + 1200 + 3200);
}

TEST(ComputoVentilari, FirstSeriesFirstThenModelAndPositionInTheJobsLanguage) {
    {
        ComputoJob job;
        // The groups are stored in the reverse of the expected order, so a take-off that kept the
        // stored order would fail.
        job.gruppo(Quilmen, Soffitto, QStringLiteral("QL 2"), 1);
        job.gruppo(Tarvo, Soffitto, QStringLiteral("TK 50"), 1);
        job.gruppo(Tarvo, Soffitto, QStringLiteral("TK 40"), 1);
        job.gruppo(Tarvo, Parete, QStringLiteral("TK 40"), 1);
        conComputo(job, {}, [](ComputoCommerciale& k) { k.CalcolaComputoVentilari(); });
        // "a parete" sorts before "a soffitto".
        EXPECT_EQ(linee(job), (QStringList{"TK 40|Tarvo|Acciaio|1|1000", "TK 40|Tarvo|Rame|1|1200",
                                           "TK 50|Tarvo|Rame|1|0", "QL 2|Quilmen|Rame|1|800"}));
    }
    {
        // An English job: its wall text is its own, and "ceiling-mounted" sorts first.
        ComputoJob job;
        // This changes the job's language and not that of the program's texts, which is why the
        // coils below are still "Rame" and "Acciaio".
        job.host.db->exec(QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = 1000"));
        job.gruppo(Tarvo, QStringLiteral("wall-mounted"), QStringLiteral("TK 40"), 1);
        job.gruppo(Tarvo, QStringLiteral("ceiling-mounted"), QStringLiteral("TK 40"), 2);
        // A position in another language takes the ceiling's coil.
        job.gruppo(Tarvo, Parete, QStringLiteral("TK 40"), 4);
        conComputo(job, {}, [](ComputoCommerciale& k) { k.CalcolaComputoVentilari(); });
        // The position is compared with the wall text of the job's language. "a parete" does not
        // match it here, so its 4 units join the 2 ceiling ones as copper: 6 at 1200. The one
        // "wall-mounted" unit stays steel.
        EXPECT_EQ(linee(job), (QStringList{"TK 40|Tarvo|Rame|6|1200", "TK 40|Tarvo|Acciaio|1|1000"}));
    }
}

TEST(ComputoVentilari, NothingUnpricedVanishesAndNoModelIsNoLine) {
    ComputoJob job;
    job.gruppo(Tarvo, Parete, QStringLiteral("TK 60"), 3);    // no price row
    job.gruppo(Tarvo, Soffitto, QStringLiteral("TK 50"), 2);  // the copper price is empty
    job.gruppo(Tarvo, Parete, QStringLiteral("tk 40"), 5);    // the catalogue has "TK 40": names are exact
    job.gruppo(Tarvo, Parete, QStringLiteral("TK 99"), 1);    // not in the catalogue
    job.gruppo(Quilmen, Soffitto, QStringLiteral("QL 9"), 7); // no price row
    // The count becomes 0, but the line remains and still shows its price of 800.
    job.gruppo(Quilmen, Soffitto, QStringLiteral("QL 2"), QVariant()); // a Null count is no unit
    // Null, empty and blank models are three forms of no model, and none of the three groups may
    // leave a line.
    job.gruppo(Tarvo, Parete, QVariant(), 2);
    job.gruppo(Tarvo, Parete, QString(), 2);
    job.gruppo(Tarvo, Parete, QStringLiteral("  "), 2);
    conComputo(job, {}, [](ComputoCommerciale& k) { ASSERT_TRUE(k.CalcolaComputoVentilari()); });
    // Names sort without regard to case.
    EXPECT_EQ(linee(job),
              (QStringList{"tk 40|Tarvo|Acciaio|5|0", "TK 50|Tarvo|Rame|2|0", "TK 60|Tarvo|Acciaio|3|0",
                           "TK 99|Tarvo|Acciaio|1|0", "QL 2|Quilmen|Rame|0|800", "QL 9|Quilmen|Rame|7|0"}));
    // The total is zero because the lines with units have no price, and the one line with a price
    // has no units.
    EXPECT_DOUBLE_EQ(totale(job.righe(), 770)->importo, 0);
}

TEST(ComputoVentilari, GroupsWithoutModelsGiveATotalOfZeroAndNoTable) {
    ComputoJob job;
    // The group has units but no model, so the take-off has a job to handle and yet no line to
    // write.
    job.gruppo(Tarvo, Parete, QVariant(), 2);
    const rtfreader::Document doc = job.stampa();
    EXPECT_EQ(doc.sections, 1);
    EXPECT_TRUE(doc.find(Testo(402)).empty());
    // The one table left is the total. It prints zero, while the heading of the line table is left
    // out with its table.
    ASSERT_EQ(doc.tables.size(), 1u);
    EXPECT_EQ(doc.tables[0].rowTexts(0), (QStringList{Testo(397), QStringLiteral("0,00 [€]")}));
}

TEST(ComputoVentilari, DiffusersArePricedPerDrawnUnitOfEachSize) {
    struct Caso {
        int indice;
        int testo;
        // The price depends on the unit's size, 2 or 4, as well as on the chosen diffuser. Indices
        // 0 and 1 share one text and one set of prices.
        double prezzo2, prezzo4;
    } casi[] = {{0, 764, 10, 12}, {1, 764, 10, 12}, {2, 765, 20, 22}, {3, 766, 30, 32}, {4, 767, 40, 42}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.indice);
        ComputoJob job;
        job.host.diffusore = c.indice;
        // The last three arguments are the calculated count, the size and the drawn count.
        job.gruppo(Quilmen, Soffitto, QStringLiteral("QL 2"), 2, 2, 2);
        job.gruppo(Quilmen, Soffitto, QStringLiteral("QL 4"), 1, 4, 1);
        job.gruppo(Quilmen, Soffitto, QStringLiteral("QL 2"), 3, 2, 0); // calculated, not drawn
        job.gruppo(Tarvo, Parete, QStringLiteral("TK 40"), 1, 40, 1);   // not the second series
        conComputo(job, {QStringLiteral("10")}, [&](ComputoCommerciale& k) {
            ASSERT_TRUE(k.CalcolaComputoVentilari());
            const double unita = k.totaleNetto();
            // Unit heaters are priced by calculated count, drawn or not: 1 x 1000 + (2 + 3) x 800
            // + 1 x 950 = 5950, less 10 percent = 5355.
            EXPECT_NEAR(unita, (1000 + 5 * 800 + 950) * 0.9, 1e-9);
            ASSERT_TRUE(k.CalcolaComputoDiffusori());
            const auto righe = job.righe();
            std::vector<const ComputoJob::Riga*> diffusori;
            for (const auto& r : righe) {
                // Diffuser lines are picked out by the series in dato4, where unit heaters have
                // their coil. The pointers stay valid because righe is not changed afterwards.
                if (r.dato4 == Quilmen) {
                    diffusori.push_back(&r);
                }
            }
            ASSERT_EQ(diffusori.size(), 2u);
            EXPECT_EQ(diffusori[0]->tipo, Testo(c.testo));
            // Two and not five: the group of three is calculated but not drawn, so it gets no
            // diffusers.
            EXPECT_EQ(diffusori[0]->numero.toInt(), 2);
            EXPECT_EQ(diffusori[0]->dato3, "2");
            EXPECT_NEAR(diffusori[0]->prezzo, c.prezzo2 * 0.9, 1e-9);
            EXPECT_EQ(diffusori[1]->numero.toInt(), 1);
            EXPECT_NEAR(diffusori[1]->prezzo, c.prezzo4 * 0.9, 1e-9);
            // For index 0 this is (2 x 10 + 12) x 0.9 = 28.8.
            const double somma = (2 * c.prezzo2 + c.prezzo4) * 0.9;
            EXPECT_NEAR(totale(righe, 761)->importo, somma, 1e-9);
            EXPECT_EQ(totale(righe, 761)->dato1, Testo(399));
            // The grand total adds both take-offs, for index 0 5355 + 28.8 = 5383.8. The net total
            // is read before and after the diffusers to show that it has grown by their sum.
            EXPECT_NEAR(totale(righe, 398)->importo, unita + somma, 1e-9);
            EXPECT_NEAR(k.totaleNetto(), unita + somma, 1e-9);
        });
    }
}

TEST(ComputoVentilari, DiffusersWithoutDrawnUnitsAddNothingAndAnUnpricedSizeShowsAtZero) {
    {
        ComputoJob job;
        job.gruppo(Quilmen, Soffitto, QStringLiteral("QL 2"), 2, 2, 0);
        conComputo(job, {}, [&](ComputoCommerciale& k) {
            k.CalcolaComputoVentilari();
            // The row count is taken before the call, to prove that a take-off returning false has
            // written neither a line nor a zero total.
            const size_t prima = job.righe().size();
            EXPECT_FALSE(k.CalcolaComputoDiffusori());
            EXPECT_EQ(job.righe().size(), prima);
        });
    }
    {
        ComputoJob job;
        // Size 9 has no diffuser price. Its two drawn units must still show, so that the gap is
        // visible in the bill.
        job.gruppo(Quilmen, Soffitto, QStringLiteral("QL 9"), 2, 9, 2);
        conComputo(job, {}, [&](ComputoCommerciale& k) {
            k.CalcolaComputoVentilari();
            ASSERT_TRUE(k.CalcolaComputoDiffusori());
        });
        const auto righe = job.righe();
        // In order: the unit heater line, its total, the diffuser line at index 2, the diffusers'
        // total and the grand total.
        ASSERT_EQ(righe.size(), 5u);
        EXPECT_EQ(righe[2].tipo, Testo(764));
        EXPECT_EQ(righe[2].numero.toInt(), 2);
        EXPECT_EQ(righe[2].prezzo, 0);
        EXPECT_EQ(totale(righe, 398)->importo, 0);
    }
}

TEST(ComputoVentilari, DoorUnitsGroupByModelNameAndCoil) {
    ComputoJob job;
    // The apostrophe would end a quoted SQL text, so the name has to pass through the queries as a
    // value. The last two arguments are the coil and the count.
    job.usp(1, QStringLiteral("Ventor d'Oro 1"), 1, 3);
    job.usp(1, QStringLiteral("Ventor d'Oro 1"), 2, 1);
    job.usp(2, QStringLiteral("Čára 2"), 2, 2);   // copper price empty
    job.usp(3, QStringLiteral("Bez ceny"), 1, 1); // no price row
    conComputo(job, {}, [](ComputoCommerciale& k) { ASSERT_TRUE(k.CalcolaComputoUsp()); });
    // In the work table the coil is still a number, and dato3 is empty because door units have no
    // series. The same name with two coils makes two lines.
    EXPECT_EQ(linee(job), (QStringList{"Ventor d'Oro 1||1|3|2000", "Ventor d'Oro 1||2|1|2300",
                                       "Čára 2||2|2|0", "Bez ceny||1|1|0"}));
    EXPECT_DOUBLE_EQ(totale(job.righe(), 398)->importo, 3 * 2000 + 2300);

    const rtfreader::Document doc = job.stampa();
    // The job has no unit heater groups, so the two tables are the door units' lines and their
    // total.
    ASSERT_EQ(doc.tables.size(), 2u);
    const rtfreader::Table& t = doc.tables[0];
    ASSERT_EQ(t.rows.size(), 5u);
    EXPECT_EQ(t.rowTexts(0),
              (QStringList{Testo(462), Testo(579), "Prezzo [€]", Testo(461), "Prezzo tot. [€]"}));
    // In print the coil number turns into a suffix on the name and a text of its own: KT with text
    // 833 for coil 1, KR with text 834 for coil 2.
    EXPECT_EQ(t.rowTexts(1), (QStringList{"Ventor d'Oro 1 KT", Testo(833), "2.000,00", "3", "6.000,00"}));
    EXPECT_EQ(t.rowTexts(2), (QStringList{"Ventor d'Oro 1 KR", Testo(834), "2.300,00", "1", "2.300,00"}));
    EXPECT_EQ(t.rowTexts(3), (QStringList{QString::fromUtf8("Čára 2 KR"), Testo(834), "0,00", "2", "0,00"}));
    // 3 x 2000 + 1 x 2300 = 8300; the two unpriced lines add nothing.
    EXPECT_EQ(doc.tables[1].rowTexts(0), (QStringList{Testo(397), QStringLiteral("8.300,00 [€]")}));
    EXPECT_EQ(doc.find(Testo(831)).size(), 1u);
    EXPECT_TRUE(doc.headers.join("|").contains(Testo(832)));
}

TEST(ComputoVentilari, WithoutDoorUnitsNoSectionAndAnEmptyWorkTable) {
    ComputoJob job;
    job.gruppo(Tarvo, Parete, QStringLiteral("TK 40"), 2);
    const rtfreader::Document doc = job.stampa();
    EXPECT_EQ(doc.sections, 1);
    EXPECT_TRUE(doc.find(Testo(831)).empty());
    // The door units' take-off clears the table even if it then finds nothing, so the unit
    // heaters' lines are gone once the report is written.
    EXPECT_TRUE(job.righe().empty());
}

TEST(ComputoVentilari, DoorUnitsAloneArePrinted) {
    ComputoJob job;
    job.usp(1, QStringLiteral("USP 1"), 1, 1);
    const rtfreader::Document doc = job.stampa({QStringLiteral("10")});
    EXPECT_EQ(doc.sections, 1);
    ASSERT_EQ(doc.tables.size(), 2u);
    // 2000 less 10 percent is 1800, and the label changes to the discounted one.
    EXPECT_EQ(doc.tables[1].rowTexts(0), (QStringList{Testo(399), QStringLiteral("1.800,00 [€]")}));
}

TEST(ComputoVentilari, TheWholeBillInItsTablesWithTheirEdges) {
    ComputoJob job;
    job.host.diffusore = 3;
    job.gruppo(Tarvo, Parete, QStringLiteral("TK 40"), 2);
    job.gruppo(Quilmen, Soffitto, QStringLiteral("QL 2"), 2, 2, 2);
    job.usp(1, QStringLiteral("USP 1"), 1, 1);
    const rtfreader::Document doc = job.stampa();
    EXPECT_EQ(doc.sections, 2);
    // The count guards the loop below, which reads seven tables by index.
    ASSERT_EQ(doc.tables.size(), 7u);
    struct Attesa {
        int righe;
        bool bordi;
        QVector<int> bordiColonne; // first, last and the count
        int colonne;
    } attese[] = {
        {3, true, {2410, 9640}, 6},  // unit heaters: header and two lines
        {1, false, {8192, 9638}, 2}, // their total
        {2, true, {5301, 9639}, 4},  // diffusers
        {1, false, {8192, 9638}, 2}, // their total
        {1, false, {8192, 9638}, 2}, // the grand total
        {2, true, {2410, 8194}, 5},  // door units
        {1, false, {6747, 8193}, 2}, // their total
    };
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const rtfreader::Table& t = doc.tables[i];
        EXPECT_EQ(static_cast<int>(t.rows.size()), attese[i].righe);
        EXPECT_EQ(t.borders, attese[i].bordi);
        // The number of edges is asserted before the first and last are read, as an empty list has
        // neither.
        ASSERT_EQ(t.edges.size(), attese[i].colonne);
        EXPECT_EQ(t.edges.first(), attese[i].bordiColonne[0]);
        EXPECT_EQ(t.edges.last(), attese[i].bordiColonne[1]);
    }
    const rtfreader::Table& ventilari = doc.tables[0];
    EXPECT_EQ(ventilari.rowTexts(0),
              (QStringList{Testo(462), Testo(463), Testo(464), "Prezzo [€]", Testo(466), "Prezzo tot. [€]"}));
    EXPECT_TRUE(ventilari.rows[0][0].bold);
    EXPECT_EQ(ventilari.rows[0][0].size, 8);
    EXPECT_EQ(ventilari.rowTexts(1), (QStringList{"TK 40", "Tarvo", "Acciaio", "1.000,00", "2", "2.000,00"}));
    EXPECT_FALSE(ventilari.rows[1][0].bold);
    EXPECT_EQ(ventilari.rows[1][3].alignment, 2);
    EXPECT_EQ(ventilari.rowTexts(2), (QStringList{"QL 2", "Quilmen", "Rame", "800,00", "2", "1.600,00"}));
    // 2 x 1000 + 2 x 800 = 3600.
    EXPECT_EQ(doc.tables[1].rowTexts(0), (QStringList{Testo(397), "3.600,00 [€]"}));
    EXPECT_TRUE(doc.tables[1].rows[0][1].bold);
    EXPECT_EQ(doc.tables[1].rows[0][0].alignment, 0);
    EXPECT_EQ(doc.tables[1].rows[0][1].alignment, 1);
    EXPECT_EQ(doc.tables[2].rowTexts(1), (QStringList{Testo(766), "30,00", "2", "60,00"}));
    // The two diffusers at 30 raise 3600 to 3660. The door unit is not in this sum; it has its own
    // total in the last table.
    EXPECT_EQ(doc.tables[4].rowTexts(0), (QStringList{Testo(397), "3.660,00 [€]"}));
    // Headings of the sections in order.
    const QString testo = doc.bodyText();
    // This chain of comparisons fixes the order of the headings by their positions in the body
    // text.
    EXPECT_LT(testo.indexOf(Testo(402)), testo.indexOf(Testo(403)));
    EXPECT_LT(testo.indexOf(Testo(403)), testo.indexOf(Testo(763)));
    EXPECT_LT(testo.indexOf(Testo(763)), testo.indexOf(Testo(772)));
    EXPECT_LT(testo.indexOf(Testo(772)), testo.indexOf(Testo(831)));
    EXPECT_LT(testo.indexOf(Testo(831)), testo.indexOf(Testo(830)));
    EXPECT_EQ(doc.headers.size(), 2);
}

TEST(ComputoVentilari, EnglishTakesItsOwnPricesCurrencyAndKeys) {
    ComputoJob job;
    // Switches the language of the texts. The job's own language is left alone, so "a parete"
    // still counts as a wall position and gives the steel coil.
    ComputoJob::lingua(1000);
    job.host.diffusore = 0;
    job.gruppo(Tarvo, Parete, QStringLiteral("TK 40"), 2);
    job.gruppo(Tarvo, Parete, QStringLiteral("TK 50"), 1); // no English row
    job.gruppo(Quilmen, Soffitto, QStringLiteral("QL 2"), 1, 2, 1);
    conComputo(job, {}, [&](ComputoCommerciale& k) {
        k.CalcolaComputoVentilari();
        k.CalcolaComputoDiffusori();
        EXPECT_EQ(k.simboloValuta(), QString::fromUtf8("£"));
    });
    // The English prices are not converted from the Italian ones: TK 40 costs 900 instead of 1000.
    // Without an English row TK 50 stays in the bill at 0.
    EXPECT_EQ(linee(job), (QStringList{"TK 40|Tarvo|Steel|2|900", "TK 50|Tarvo|Steel|1|0",
                                       "QL 2|Quilmen|Copper|1|700", "KVO diffuser|2|Quilmen|1|20"}));
    const auto righe = job.righe();
    EXPECT_EQ(Testo(398), QStringLiteral("Total discounted"));
    EXPECT_DOUBLE_EQ(totale(righe, 398)->importo, 1800 + 700 + 20);
    // The label for this key is the text as stored, and totale can find the row by it in this
    // language too.
    EXPECT_EQ(Testo(770), QStringLiteral("TotaleScontatoVentor"));

    const rtfreader::Document doc = job.stampa();
    EXPECT_EQ(doc.tables[0].rowTexts(0)[3], QString::fromUtf8("Price [£]"));
    // The separators change with the currency's format: 1,800.00 here, 2.000,00 in the euro
    // reports.
    EXPECT_EQ(doc.tables[0].rowTexts(1)[5], QStringLiteral("1,800.00"));
    EXPECT_EQ(doc.tables[4].rowTexts(0), (QStringList{Testo(397), QString::fromUtf8("2,520.00 [£]")}));
}

TEST(ComputoVentilari, NumberTextsAreWrittenAndReadInTheReportsLocale) {
    ComputoJob job;
    job.gruppo(Tarvo, Parete, QStringLiteral("TK 40"), 3);
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    conComputo(
        job, {QStringLiteral("10"), QStringLiteral("5")},
        [](ComputoCommerciale& k) { k.CalcolaComputoVentilari(); }, italiano);
    // The rows are read with the locale they were written in; with another one a decimal comma in
    // the number texts could be misread.
    const auto righe = job.righe(italiano);
    EXPECT_EQ(righe[0].dato1, QStringLiteral("855"));
    // 1000 x 0.9 x 0.95 = 855, and three units make 2565.
    EXPECT_EQ(righe[1].importo, 2565);
    const rtfreader::Document doc = job.stampa({QStringLiteral("7,5"), QStringLiteral("2,5")}, italiano);
    // 1000 x 0.925 x 0.975 = 901.875, full precision in the table, rounded only when printed.
    EXPECT_EQ(job.righe(italiano).size(), 0u); // the door-unit take-off emptied it
    EXPECT_EQ(doc.tables[0].rowTexts(1)[3], QStringLiteral("901,88"));
    // 3 x 901.875 = 2705.625, printed as 2.705,63. Multiplying the rounded 901,88 would give
    // 2.705,64.
    EXPECT_EQ(doc.tables[0].rowTexts(1)[5], QStringLiteral("2.705,63"));
}

TEST(ComputoVentilari, ACatalogueWithoutAPriceTableEndsTheRunWithNoReport) {
    ComputoJob job;
    job.gruppo(Tarvo, Parete, QStringLiteral("TK 40"), 3);
    // The job passes the check made before the run, so the failure comes from the price query
    // after the file has been chosen.
    job.catalogo.db->exec(QStringLiteral("DROP TABLE PrezziTarvo"));
    ScriptedUiScope ui;
    const QString file = job.dir.filePath(QStringLiteral("computo.rtf"));
    // Two answers are queued, the file name and then the OK for the error box that names the
    // table.
    ui->answerFile(file);
    ui->answer(MsgBox::Ok);
    QObject finestra;
    EXPECT_TRUE(
        CreaRelazioneRtf(job.host, FamiglieRelazione(false, true, false), &finestra, QLocale::c()).isEmpty());
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_TRUE(ui->boxes()[0].text.contains(QStringLiteral("PrezziTarvo")));
    // A failed run must not leave a file behind, since a partial bill could be taken for a
    // finished one.
    EXPECT_FALSE(QFile::exists(file));
}
