// The bill of quantities' pipes-and-valves block: pipe lengths, connection valves, balancing valves.
#include "ComputoFixture.h"
#include "core/modLingua.h"
#include "reports/RelazioneRtf.h"
#include "support/LibreOffice.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <QObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// Checks how pipe sections, connection valves and balancing valves are counted and printed. A test
// fills the job's tables through the helpers of this struct, then either runs one take-off with
// calcola and reads StampaComputo, or prints the report and inspects the parsed RTF; the last test
// goes on to a PDF. The rows must be in place before the run. Pipes and valves go through the same
// work table, so tubi and valvole each make sense just after the take-off that filled it.
struct Tubazioni : ComputoJob {
    // A calculated section: network (2 supply, 3 return), diameter, pipe name, length, correction and
    // the attachment at its far end.
    void tratto(int rete, const QVariant& dn, const QVariant& nome, const QVariant& lunghezza,
                const QVariant& correzione = 0, const QVariant& estremo = QStringLiteral(" ")) {
        // The QVariant parameters let a test tell SQL Null from an empty text or a zero. The
        // default far end is one blank, which connects no unit.
        host.db->exec(
            QStringLiteral("INSERT INTO DatiTubiCalcolo (TipoDiRete, DNTubo, NomeTubo, LunghezzaTot, "
                           "CorrLunghezza, IDEstremo) VALUES (?, ?, ?, ?, ?, ?)"),
            {rete, dn, nome, lunghezza, correzione, estremo});
    }
    // A drawn unit of a group with its return and supply attachment ids.
    void unita(qint64 gruppo, const QVariant& ritorno, const QVariant& mandata) {
        // Attachment 1 is the return and attachment 2 the supply, so the ids go in as ("R1",
        // "M1"). The group must exist first, because its id is the key passed here.
        host.db->exec(QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, id_graficoAttacco1, "
                                     "id_graficoAttacco2) VALUES (?, ?, ?)"),
                      {gruppo, ritorno, mandata});
    }
    void bilanciamento(const QString& tratto, const QVariant& portata, const QVariant& dp) {
        // There is no column list, so the values bind by position and the table must have exactly
        // these three columns in this order.
        host.db->exec(QStringLiteral("INSERT INTO StampaDPBilanciamento VALUES (?, ?, ?)"),
                      {tratto, portata, dp});
    }
    // The work table's pipe lines as "DN|name|length" and valve lines as "diameter|count".
    QStringList tubi() {
        QStringList l;
        // Ordering by rowid gives the lines in the order they were written, so a comparison with
        // the list checks the take-off's sorting as well as its sums.
        Query q =
            host.db->query(QStringLiteral("SELECT DN, Tipo, Lunghezza FROM StampaComputo ORDER BY rowid"));
        while (q.next()) {
            l << q.text(QStringLiteral("DN")) + u'|' + q.text(QStringLiteral("Tipo")) + u'|' +
                     generalFormat(q.number(QStringLiteral("Lunghezza")));
        }
        return l;
    }
    QStringList valvole() {
        QStringList l;
        // For valve lines Tipo holds the diameter, while tubi reads the pipe name from the same
        // column.
        Query q = host.db->query(QStringLiteral("SELECT Tipo, Numero FROM StampaComputo ORDER BY rowid"));
        while (q.next()) {
            l << q.text(QStringLiteral("Tipo")) + u'|' + q.text(QStringLiteral("Numero"));
        }
        return l;
    }
    // Takes a member pointer so that the pipe and valve take-offs share one way of running. Each
    // call builds a new ComputoCommerciale without discounts, so nothing is carried over from an
    // earlier call except the work table.
    bool calcola(bool (ComputoCommerciale::*takeOff)()) {
        bool esito = false;
        scrivi([&](Relazione& r) {
            ComputoCommerciale c(r, {});
            // The parentheses are needed because a call binds tighter than .*. The result leaves
            // the callback through the captured esito, which stays false if the callback is not
            // run.
            esito = (c.*takeOff)();
        });
        return esito;
    }
};

// Finds a table by the text of its top left cell and gives nullptr if none has it. The pointer
// leads into doc, so the document must outlive it.
const rtfreader::Table* tabellaCon(const rtfreader::Document& doc, const QString& intestazione) {
    for (const rtfreader::Table& t : doc.tables) {
        // The check for rows comes first because rowTexts(0) needs one; value(0) then yields an
        // empty text for a row without cells instead of reading out of range.
        if (!t.rows.empty() && t.rowTexts(0).value(0) == intestazione) {
            return &t;
        }
    }
    return nullptr;
}

} // namespace

TEST(ComputoTubazioni, OneLinePerDiameterAndPipeNameOverAllNetworks) {
    struct Caso {
        const char* nome;
        std::function<void(Tubazioni&)> tratti;
        QStringList attese;
    } casi[] = {
        {"one diameter, two pipe types: two lines",
         [](Tubazioni& j) {
             // The same diameter with two names must stay two lines, so the name is part of the
             // key.
             j.tratto(2, "DN 20", "Acciaio", 5.0);
             j.tratto(2, "DN 20", "Rame", 7.0);
         },
         {"DN 20|Acciaio|5", "DN 20|Rame|7"}},
        {"supply and return of one pair add, corrections included",
         [](Tubazioni& j) {
             // 12.4 + 0.4 + 3.0 = 15.8. The Null correction has to count as zero: in SQL 3.0 +
             // Null is Null, and a sum of such terms would lose the 3.0.
             j.tratto(2, "DN 25", "Acciaio", 12.4, 0.4);
             j.tratto(3, "DN 25", "Acciaio", 3.0, QVariant());
         },
         {"DN 25|Acciaio|15.8"}},
        {"a Null pipe name is the empty one and keeps its lengths",
         [](Tubazioni& j) {
             // 4 + 6 + 1 = 11. SQL groups Null apart from the empty text, so the two must be
             // brought together before grouping. The third row has a Null length and adds nothing.
             j.tratto(2, "DN 32", QVariant(), 4.0);
             j.tratto(3, "DN 32", "", 6.0, 1.0);
             j.tratto(4, "DN 32", QVariant(), QVariant(), QVariant());
         },
         {"DN 32||11"}},
        {"a pair without any correction prints its lengths",
         [](Tubazioni& j) {
             // With no correction at all, SQL's SUM over that column is Null rather than 0, and it
             // must not swallow the 2.5 + 2.5.
             j.tratto(2, "DN 40", "Acciaio", 2.5, QVariant());
             j.tratto(3, "DN 40", "Acciaio", 2.5, QVariant());
         },
         {"DN 40|Acciaio|5"}},
        {"diameters and names sort as text, and print as stored",
         [](Tubazioni& j) {
             // As text "DN 100" comes before "DN 15", since '0' is less than '5' in the fifth
             // place. The quotes and the accented letter must come back unchanged.
             j.tratto(2, "DN 15", "Acciaio", 1.0);
             j.tratto(2, "DN 100", "Trubka \"Ocel\" č. 1", 2.0);
             j.tratto(2, "DN 100", "Acciaio", 3.0);
         },
         {"DN 100|Acciaio|3", "DN 100|Trubka \"Ocel\" č. 1|2", "DN 15|Acciaio|1"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new job for each case, because rows left from the case before would be added to the
        // sums.
        Tubazioni job;
        c.tratti(job);
        EXPECT_TRUE(job.calcola(&ComputoCommerciale::CalcolaComputoTubazioni));
        EXPECT_EQ(job.tubi(), c.attese);
    }
}

TEST(ComputoTubazioni, TheTableRoundsLengthsToWholeMetres) {
    Tubazioni job;
    // The same two sections as in the case above: the work table keeps 15.8, and the printed cell
    // reads 16.
    job.tratto(2, "DN 25", "Acciaio", 12.4, 0.4);
    job.tratto(3, "DN 25", "Acciaio", 3.0, QVariant());
    const rtfreader::Document doc = job.stampa();
    const rtfreader::Table* t = tabellaCon(doc, Testo(471));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rowTexts(0), (QStringList{Testo(471), Testo(472), Testo(470)}));
    EXPECT_EQ(t->rowTexts(1), (QStringList{"DN 25", "Acciaio", "16"}));
    // The edges are ascending positions, with steps of 6747 and 1446 between them.
    EXPECT_EQ(t->edges, (QVector<int>{1446, 8193, 9639}));
    EXPECT_TRUE(t->borders);
    EXPECT_TRUE(t->rows[0][0].bold);
    EXPECT_FALSE(t->rows[1][2].bold);
    EXPECT_EQ(t->rows[1][2].size, 8);
    EXPECT_EQ(t->rows[1][2].alignment, 2);
    EXPECT_TRUE(doc.headers.join(u'|').contains(Testo(389)));
    EXPECT_EQ(doc.find(Testo(404)).size(), 1u);
}

TEST(ComputoTubazioni, OneUnsizedSectionDropsTheWholeBlock) {
    // Null, empty and blank are three stored forms of a missing diameter, and all three must be
    // treated alike.
    for (const QVariant& dn : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("  "))}) {
        SCOPED_TRACE(dn.toString().toStdString());
        Tubazioni job;
        // The job also has a connected unit, a sized section and a balancing row. Each part of the
        // block would have something to print, so its absence can come from the one unsized
        // section alone.
        const qint64 g = job.gruppo("Tarvo", "a parete", "TK 40", 1);
        job.unita(g, "R1", "M1");
        job.tratto(2, "DN 25", "Acciaio", 12.0, 0, "M1");
        job.tratto(3, dn, "Acciaio", 3.0);
        job.bilanciamento("1-2", 120.0, 350.0);
        EXPECT_FALSE(job.calcola(&ComputoCommerciale::CalcolaComputoTubazioni));
        // Not even the valid 12 m of DN 25 may stay in the work table, as a partial bill would
        // look complete.
        EXPECT_TRUE(job.tubi().isEmpty());
        const rtfreader::Document doc = job.stampa();
        EXPECT_FALSE(doc.headers.join(u'|').contains(Testo(389)));
        EXPECT_TRUE(doc.find(Testo(404)).empty());
        EXPECT_TRUE(doc.find(Testo(390)).empty());
        EXPECT_TRUE(doc.find(Testo(405)).empty());
        EXPECT_EQ(doc.sections, 1); // the unit heaters' section only
    }
    // A job with no sections gets the same answer as one with an unsized section: false.
    Tubazioni job;
    EXPECT_FALSE(job.calcola(&ComputoCommerciale::CalcolaComputoTubazioni));
}

TEST(ComputoTubazioni, ConnectionValvesCountEachUnitOnceUnderTheFirstSectionFound) {
    struct Caso {
        const char* nome;
        std::function<void(Tubazioni&)> lavoro;
        QStringList attese;
    } casi[] = {
        {"diameters in order of first appearance",
         [](Tubazioni& j) {
             // Units are walked in stored order: M1 gives 25, M2 gives 20, M3 adds to 25. So 25
             // comes first, with 2, although 20 is smaller.
             const qint64 g = j.gruppo("Tarvo", "a parete", "TK 40", 3);
             j.unita(g, "R1", "M1");
             j.unita(g, "R2", "M2");
             j.unita(g, "R3", "M3");
             j.tratto(2, "25", "Acciaio", 1, 0, "M1");
             j.tratto(2, "20", "Acciaio", 1, 0, "M2");
             j.tratto(2, "25", "Acciaio", 1, 0, "M3");
         },
         {"25|2", "20|1"}},
        {"supply and return of different diameters: once, under the one stored first",
         [](Tubazioni& j) {
             // Two sections end on this one unit. Counting sections would give two valves;
             // counting units gives one, under 20, because the return section was stored first.
             const qint64 g = j.gruppo("Tarvo", "a parete", "TK 40", 1);
             j.unita(g, "R1", "M1");
             j.tratto(3, "20", "Acciaio", 1, 0, "R1");
             j.tratto(2, "25", "Acciaio", 1, 0, "M1");
         },
         {"20|1"}},
        {"an empty supply id: the return id alone, trimmed",
         [](Tubazioni& j) {
             // The stored " R1 " must match the section's "R1", so the ids are compared trimmed.
             // The empty and the Null supply id must not get in the way of the return id.
             const qint64 g = j.gruppo("Tarvo", "a parete", "TK 40", 2);
             j.unita(g, " R1 ", "");
             j.unita(g, "R2", QVariant());
             j.tratto(3, "32", "Acciaio", 1, 0, "R1");
             j.tratto(3, "40", "Acciaio", 1, 0, "R2");
         },
         {"32|1", "40|1"}},
        {"models ascending without regard to case, groups without model or drawn unit add nothing",
         [](Tubazioni& j) {
             // Group b is stored first, but "tk 50" sorts after "TK 40", so the 15 of group a
             // leads the list.
             const qint64 b = j.gruppo("Tarvo", "a parete", "tk 50", 1);
             const qint64 a = j.gruppo("Tarvo", "a parete", "TK 40", 1);
             // This group has a drawn unit and a section ending on it. The missing model is the
             // sole reason that diameter 10 is not in the result.
             const qint64 nessuno = j.gruppo("Tarvo", "a parete", QVariant(), 1);
             j.gruppo("Tarvo", "a parete", "TK 60", 4); // calculated, not drawn
             j.unita(b, "R1", "M1");
             j.unita(a, "R2", "M2");
             j.unita(nessuno, "R3", "M3");
             j.tratto(2, "20", "Acciaio", 1, 0, "M1");
             j.tratto(2, "15", "Acciaio", 1, 0, "M2");
             j.tratto(2, "10", "Acciaio", 1, 0, "M3");
         },
         {"15|1", "20|1"}},
        {"blank ids and sections ending on no drawn unit count nothing",
         [](Tubazioni& j) {
             // The unit's blank ids equal the blank end of the first section as text, and that
             // must not count as a connection. R9 and M9 end no section, and USP-7 belongs to no
             // unit.
             const qint64 g = j.gruppo("Tarvo", "a parete", "TK 40", 2);
             j.unita(g, " ", " ");
             j.unita(g, "R9", "M9");
             j.tratto(2, "25", "Acciaio", 1, 0, " ");
             j.tratto(2, "25", "Acciaio", 1, 0, "USP-7");
             j.tratto(2, "25", "Acciaio", 1, 0, QVariant());
         },
         {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Tubazioni job;
        c.lavoro(job);
        // True is expected even for the last case, which writes no line. False is the answer for a
        // job without groups, tested below.
        EXPECT_TRUE(job.calcola(&ComputoCommerciale::CalcolaComputoValvoleAttacchi));
        EXPECT_EQ(job.valvole(), c.attese);
    }
    Tubazioni senzaGruppi;
    EXPECT_FALSE(senzaGruppi.calcola(&ComputoCommerciale::CalcolaComputoValvoleAttacchi));
}

TEST(ComputoTubazioni, UnconnectedUnitsGiveNoValveTable) {
    Tubazioni job;
    const qint64 g = job.gruppo("Tarvo", "a parete", "TK 40", 1);
    job.unita(g, "R1", "M1");
    // The far end is left at its blank default, so the unit R1/M1 stays unconnected while the pipe
    // table still has a line.
    job.tratto(2, "25", "Acciaio", 10.0);
    const rtfreader::Document doc = job.stampa();
    EXPECT_TRUE(tabellaCon(doc, Testo(471)));
    EXPECT_FALSE(tabellaCon(doc, Testo(460)));
    EXPECT_TRUE(doc.find(Testo(390)).empty());
}

TEST(ComputoTubazioni, BalancingValvesPrintFromOneRowOn) {
    for (const int n : {0, 1, 2}) {
        SCOPED_TRACE(n);
        Tubazioni job;
        // A sized section is needed here: without one the pipe take-off returns false and the
        // balancing valves would not be reached.
        job.tratto(2, "25", "Acciaio", 10.0);
        if (n >= 1) {
            // 1234.5 lies exactly halfway, and the expected "1235" settles that halves go up, not
            // to the even neighbour. 350.4 prints as 350.
            job.bilanciamento(QStringLiteral("1-2"), 1234.5, 350.4);
        }
        if (n >= 2) {
            job.bilanciamento(QStringLiteral("2-3"), QVariant(), QVariant());
        }
        const rtfreader::Document doc = job.stampa();
        const rtfreader::Table* t = tabellaCon(doc, Testo(473));
        // Heading and table appear together or not at all, so an empty list leaves no heading
        // behind.
        EXPECT_EQ(doc.find(Testo(405)).size(), n == 0 ? 0u : 1u);
        if (n == 0) {
            EXPECT_FALSE(t);
            continue;
        }
        ASSERT_TRUE(t);
        EXPECT_EQ(static_cast<int>(t->rows.size()), n + 1);
        EXPECT_EQ(t->edges, (QVector<int>{771, 1928, 3085}));
        EXPECT_EQ(t->rowTexts(0), (QStringList{Testo(473), Testo(474), Testo(475)}));
        EXPECT_EQ(t->rowTexts(1), (QStringList{"1-2", "1235", "350"}));
        if (n == 2) {
            EXPECT_EQ(t->rowTexts(2), (QStringList{"2-3", "", ""})); // Null prints empty
        }
    }
}

TEST(ComputoTubazioni, TheBlocksGroupsBalanceAndTheBalancingHeadingClosesFirst) {
    Tubazioni job;
    const qint64 g = job.gruppo("Tarvo", "a parete", "TK 40", 2);
    job.unita(g, "R1", "M1");
    job.unita(g, "R2", "M2");
    job.tratto(2, "25", "Acciaio", 10.0, 0, "M1");
    job.tratto(2, "20", "Acciaio", 10.0, 0, "M2");
    job.bilanciamento(QStringLiteral("1-2"), 100, 200);
    const rtfreader::Document doc = job.stampa();
    const rtfreader::Table* valvole = tabellaCon(doc, Testo(460));
    ASSERT_TRUE(valvole);
    EXPECT_EQ(valvole->edges, (QVector<int>{2891, 5782}));
    EXPECT_EQ(valvole->rowTexts(1), (QStringList{"25", "1"}));
    EXPECT_EQ(valvole->rowTexts(2), (QStringList{"20", "1"}));

    // The raw file is read because the parsed document no longer shows where groups open and
    // close.
    QFile file(job.dir.filePath(QStringLiteral("prova.rtf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    int profondita = 0;
    for (const char ch : rtf) {
        profondita += ch == '{' ? 1 : ch == '}' ? -1 : 0;
        // Checked at each byte: a brace closed too early could be evened out by a later opening
        // one and still end at zero.
        ASSERT_GE(profondita, 0);
    }
    EXPECT_EQ(profondita, 0);
    const int titolo = rtf.indexOf(Testo(405).toLatin1());
    // The search starts at the heading, so it finds the first table row after it and not one of
    // the earlier tables.
    const int tabella = rtf.indexOf("\\trowd", titolo);
    ASSERT_GT(titolo, 0);
    ASSERT_GT(tabella, titolo);
    const QByteArray tra = rtf.mid(titolo, tabella - titolo);
    // Between heading and table one group must close and another open, so that the heading's
    // formatting ends before the table begins.
    EXPECT_TRUE(tra.contains("}\r\n{")) << tra.toStdString();
    // The work table keeps the valve lines after the report.
    EXPECT_EQ(job.valvole(), (QStringList{"25|1", "20|1"}));
}

TEST(ComputoTubazioni, TheCalculatedJobsBillEndsWithItsPipesAndValvesInThePdf) {
    if (libreoffice::soffice().isEmpty() || !libreoffice::hasPdfToText()) {
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    }
    Tubazioni job;
    const qint64 g = job.gruppo("Tarvo", "a parete", "TK 40", 3);
    job.unita(g, "R1", "M1");
    job.unita(g, "R2", "M2");
    job.unita(g, "R3", "M3");
    // Two networks of sized sections, the units at the far ends of the terminal ones.
    job.tratto(2, "DN 32", "Tubo acciaio", 12.4, 0.4);
    job.tratto(2, "DN 25", "Tubo acciaio", 8.2, 0, "M1");
    job.tratto(2, "DN 20", "Tubo acciaio", 6.6, 0, "M2");
    job.tratto(2, "DN 20", "Tubo acciaio", 5.1, 0, "M3");
    job.tratto(3, "DN 32", "Tubo acciaio", 12.0, QVariant());
    job.tratto(3, "DN 25", "Tubo acciaio", 8.0, 0, "R1");
    job.tratto(3, "DN 20", "Tubo acciaio", 6.5, 0, "R2");
    job.tratto(3, "DN 20", "Tubo acciaio", 5.0, 0.5, "R3");
    job.bilanciamento(QStringLiteral("2-5"), 412.6, 125.2);
    job.bilanciamento(QStringLiteral("3-6"), 398.4, 87.5);

    ScriptedUiScope ui;
    QObject finestra;
    const QString rtf = job.dir.filePath(QStringLiteral("Tubi.rtf"));
    // The answer for the file dialog must be queued before the report asks for it.
    ui->answerFile(rtf);
    ASSERT_EQ(CreaRelazioneRtf(job.host, FamiglieRelazione(false, true, false), &finestra, QLocale::c()),
              rtf);
    QString log;
    const QStringList pdf = libreoffice::convertToPdf({rtf}, job.dir.filePath(QStringLiteral("pdf")), &log);
    ASSERT_FALSE(pdf[0].isEmpty()) << log.toStdString();
    if (qEnvironmentVariableIsSet("VENTILARI_MOSTRA_PDF")) {
        QFile::copy(pdf[0], QStringLiteral("/tmp/computo-tubi.pdf"));
    }
    const QStringList pagine = libreoffice::pdfPages(pdf[0]);
    // Pipes and valves close the bill, so the checks below read the last page alone.
    const QString ultima = pagine.last();
    EXPECT_TRUE(ultima.contains(Testo(389)));

    // Each printed length is its pair's sum over the calculation rows, rounded.
    const QRegularExpression tubo(QStringLiteral("(DN \\d+)\\s+Tubo acciaio\\s+(\\d+)\\s*$"));
    QStringList lunghezze;
    for (const QString& linea : ultima.split(u'\n')) {
        if (const auto m = tubo.match(linea); m.hasMatch()) {
            // Recomputed from the stored rows, with Null sums taken as zero. DN 20: 6.6 + 5.1 +
            // 6.5 + 5.0 + 0.5 = 23.7, printed as 24.
            const double somma =
                job.host.db
                    ->scalar(QStringLiteral(
                                 "SELECT COALESCE(SUM(LunghezzaTot), 0) + COALESCE(SUM(CorrLunghezza), 0) "
                                 "FROM DatiTubiCalcolo WHERE DNTubo = ?"),
                             {m.captured(1)})
                    .toDouble();
            EXPECT_EQ(m.captured(2), formatNumber(somma, 0)) << linea.toStdString();
            lunghezze << m.captured(1) + u'=' + m.captured(2);
        }
    }
    // This list also proves that the loop matched lines; with no match, its comparisons would not
    // have run.
    EXPECT_EQ(lunghezze, (QStringList{"DN 20=24", "DN 25=16", "DN 32=25"}));
    // The connection valves add up to the connected drawn units.
    const QRegularExpression valvola(QStringLiteral("^\\s*(DN \\d+)\\s+(\\d+)\\s*$"));
    int valvole = 0;
    for (const QString& linea : ultima.split(u'\n')) {
        if (const auto m = valvola.match(linea); m.hasMatch()) {
            valvole += m.captured(2).toInt();
        }
    }
    // Six sections end on the three units, supply and return for each, yet there are three valves:
    // one of DN 25 and two of DN 20. Pipe lines do not match the pattern, because their name
    // stands between diameter and number.
    EXPECT_EQ(valvole, 3);
    // The balancing rows as the calculation listed them.
    EXPECT_TRUE(ultima.contains(QRegularExpression(QStringLiteral("2-5\\s+413\\s+125"))));
    // 398.4 rounds down to 398, and 87.5 goes up to 88.
    EXPECT_TRUE(ultima.contains(QRegularExpression(QStringLiteral("3-6\\s+398\\s+88"))));
}
