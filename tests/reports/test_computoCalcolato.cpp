// The bill of a job whose networks the calculation run sized and balanced: its pipes, connection valves
// and balancing valves as the run left them, through LibreOffice and pdftotext.
#include "ComputoFixture.h"
#include "core/modLingua.h"
#include "network/AnalisiReti.h"
#include "network/CalcoloReti.h"
#include "network/RigheCalcolo.h"
#include "network/core/TrattoRete.h"
#include "reports/RelazioneRtf.h"
#include "support/LibreOffice.h"
#include "support/ScriptedUserInterface.h"
#include "support/network/NetworkTrees.h"

#include <QObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// The run's questions, answered: go on, and count the networks that did not balance.
struct FinestraCalcolo : CalcoloReti::FinestraCalcolo {
    int nonBilanciate = 0;
    bool ContinuaConVentilariNonCollegati(const QStringList&) override { return true; }
    void UnitaCollegateDaUnLato(const QStringList&, const QStringList&) override {}
    void ReteNonBilanciata(int, const QString&) override { ++nonBilanciate; }
    void CalcoloEseguito() override {}
};

// Adds a segment to `in` and returns it for further building. An empty `attacco` makes an inner
// segment with its own, still empty, downstream list; any other makes a terminal one that ends at
// a unit and gets no list here. Only an inner segment's TrattiAValle may therefore be dereferenced
// by the caller.
TrattoRete& segmento(TrattiDalNodo& in, std::int16_t rete, double portata, double dpUnita, double lunghezza,
                     const QString& attacco, const QString& numeroUnita) {
    TrattoRete& t = in.Add();
    t.TipoDiTratto = rete;
    t.Tipologia = rete;
    t.PortataAValle = portata;
    t.DPTerminale = dpUnita;
    t.Lunghezza = lunghezza;
    t.Curve = 1.5;
    t.TrattoTerminale = !attacco.isEmpty();
    t.TipoNodoCollegato = attacco.isEmpty() ? -1 : 0;
    t.IDGraficoNodoEstremo = attacco;
    t.NumeroEstremoCollegato = numeroUnita;
    if (!t.TrattoTerminale) {
        t.TrattiAValle = std::make_unique<TrattiDalNodo>();
    }
    return t;
}

// One network: a main from the boiler room to a tee, and two units of different flows off it.
void tee(TrattiDalNodo& radice, std::int16_t rete) {
    // The suffix ties the tree to the drawn units: network 2 ends at "A1s" and "A2s", network 3 at
    // "A1r" and "A2r". The test writes the same ids into DatiGraficiVentilari, "r" as attachment 1
    // and "s" as attachment 2.
    const QString lato = rete == 2 ? QStringLiteral("s") : QStringLiteral("r");
    TrattoRete& main = segmento(radice, rete, 0, 0, 8.4, {}, {});
    // The branches differ in flow, pressure drop and length, so the run has something to balance;
    // the test needs at least one balancing row.
    segmento(*main.TrattiAValle, rete, 1000, 550, 6.2, QStringLiteral("A1") + lato, QStringLiteral("1"));
    segmento(*main.TrattiAValle, rete, 500, 380, 3.3, QStringLiteral("A2") + lato, QStringLiteral("2"));
    std::int32_t prossimo = 2;
    // Comes after both branches are added so that the numbering can reach them. It starts from 1,
    // with 2 as the next number to give out.
    main.AssegnaNumerazioneEstremi(1, prossimo);
}

} // namespace

// Follows one job all the way: build the networks, store them, run the calculation, write the
// bill, convert it and compare its last page with what the run left in the database. The expected
// values are queried, not fixed, except for the number of valves.
TEST(ComputoCalcolato, TheBillOfACalculatedJobEndsWithItsPipesAndValves) {
    if (libreoffice::soffice().isEmpty() || !libreoffice::hasPdfToText()) {
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    }
    ComputoJob job;
    Database& db = *job.host.db;
    // The group counts 2 units but none is drawn here: the helper would give the attachments ids
    // of its own, and they must match the ends of the trees. The loop below inserts the drawn
    // units instead.
    const qint64 gruppo =
        job.gruppo(QStringLiteral("Tarvo"), QStringLiteral("a parete"), QStringLiteral("TK 40"), 2);
    RigheCalcolo::RadiciRete radici;
    RigheCalcolo::NuoveRadici(radici);
    // Root 0 takes network 2 and root 1 network 3. The third root gets no segments, yet is still
    // saved and reset with the others.
    tee(*radici[0], 2);
    tee(*radici[1], 3);
    RigheCalcolo::CreaTrattiCalcolo(db, *radici[0]);
    RigheCalcolo::CreaTrattiCalcolo(db, *radici[1]);
    for (int u : {1, 2}) {
        db.exec(QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, id_graficoVentilaro, "
                               "id_graficoAttacco1, id_graficoAttacco2) VALUES (?, ?, ?, ?)"),
                {gruppo, QStringLiteral("V%1").arg(u), QStringLiteral("A%1r").arg(u),
                 QStringLiteral("A%1s").arg(u)});
        // One pipe for each attachment, four in all (A1r, A1s, A2r, A2s), from the main drawing to
        // the unit-heater drawing. These rows make both units count as connected.
        for (const char* lato : {"r", "s"}) {
            db.exec(QStringLiteral(
                        "INSERT INTO DatiTubi (id_grafico, id_graficoNodoI, DBGraficoNodoI, "
                        "id_graficoNodoF, DBGraficoNodoF) VALUES ('T', 'C', 'DBCMain', ?, 'DBCTermo')"),
                    {QStringLiteral("A%1%2").arg(u).arg(QLatin1String(lato))});
        }
    }
    // Saved before the reset below, so the trees are stored as they were built.
    AnalisiReti::Salva(db, {radici[0].get(), radici[1].get(), radici[2].get()});
    for (auto& radice : radici) {
        radice->AzzeraCalcoliPrecedenti(true);
    }
    const std::vector<TuboCatalogo> tubi = catalogoTee();
    FinestraCalcolo finestra;
    CalcoloReti::ContestoCalcolo contesto{db, tubi, 10, radici, finestra};
    const CalcoloReti::EsitoCalcolo esito = CalcoloReti::BilanciaReti(contesto);
    // Stops here if the run or either network failed, since the bill would then have no calculated
    // figures to compare.
    ASSERT_TRUE(esito.eseguito && esito.andata && esito.ritorno);
    // Without a row here the loop at the end would check nothing and still pass.
    ASSERT_GT(db.scalar(QStringLiteral("SELECT COUNT(*) FROM StampaDPBilanciamento")).toInt(), 0);

    ScriptedUiScope ui;
    QObject dialogo;
    const QString rtf = job.dir.filePath(QStringLiteral("Calcolato.rtf"));
    // Has to be queued before the report is started, because the answer is used up when it asks
    // for a file name.
    ui->answerFile(rtf);
    ASSERT_EQ(CreaRelazioneRtf(job.host, FamiglieRelazione(false, true, false), &dialogo, QLocale::c()), rtf);
    QString log;
    const QStringList pdf = libreoffice::convertToPdf({rtf}, job.dir.filePath(QStringLiteral("pdf")), &log);
    ASSERT_FALSE(pdf[0].isEmpty()) << log.toStdString();
    // Only the last page is searched, so the pipes, the valves and the balancing rows must all fit
    // on it, together with the heading checked next.
    const QString ultima = libreoffice::pdfPages(pdf[0]).last();
    ASSERT_TRUE(ultima.contains(Testo(389))) << ultima.toStdString();
    const QStringList linee = ultima.split(u'\n');

    // Each printed length is its pair's sum over the calculation rows, rounded.
    const QRegularExpression tubo(QStringLiteral("^\\s*(DN\\d+)\\s+(Tubo \\d+)\\s+(\\d+)\\s*$"));
    int coppie = 0;
    for (const QString& linea : linee) {
        // Matches lines such as "DN20 Tubo 1 17". A valve line has no "Tubo" and is passed over
        // here, just as the valve pattern further down passes over pipe lines.
        if (const auto m = tubo.match(linea); m.hasMatch()) {
            // Each sum has its own COALESCE because in SQL NULL plus a number is NULL: without
            // corrections the whole length would be lost. Rounding comes after adding: two rows of
            // 8.4 give 16.8 and print as 17, whereas rounding each first would give 16.
            const double somma =
                db.scalar(QStringLiteral(
                              "SELECT COALESCE(SUM(LunghezzaTot), 0) + COALESCE(SUM(CorrLunghezza), 0) "
                              "FROM DatiTubiCalcolo WHERE DNTubo = ? AND NomeTubo = ?"),
                          {m.captured(1), m.captured(2)})
                    .toDouble();
            EXPECT_EQ(m.captured(3), formatNumber(somma, 0)) << linea.toStdString();
            ++coppie;
        }
    }
    // The loop above checks only pairs that were printed; comparing the counts also catches a pair
    // that is missing from the page.
    EXPECT_EQ(coppie, db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM DatiTubiCalcolo "
                                               "GROUP BY DNTubo, NomeTubo)"))
                          .toInt());
    // The connection valves add up to the connected drawn units.
    const QRegularExpression valvola(QStringLiteral("^\\s*(DN\\d+)\\s+(\\d+)\\s*$"));
    int valvole = 0;
    for (const QString& linea : linee) {
        if (const auto m = valvola.match(linea); m.hasMatch()) {
            valvole += m.captured(2).toInt();
        }
    }
    // Two, not four: a unit counts once although it has two attachments and two pipes.
    EXPECT_EQ(valvole, 2);
    // The balancing rows as the run listed them.
    Query q = db.query(
        QStringLiteral("SELECT Tratto_andata, Portata, DPBil FROM StampaDPBilanciamento ORDER BY rowid"));
    // Each row is looked for on its own, so the order in which the page lists them is not checked.
    while (q.next()) {
        // The narrow section column sets "2 - 2" tight: pdftotext may give it without its blanks.
        const QString tratto = QRegularExpression::escape(q.text(QStringLiteral("Tratto_andata")))
                                   .replace(QStringLiteral("\\ "), QStringLiteral("\\s*"));
        // The escaped section "2 - 2" has each blank replaced by `\s*`, so it also matches "2-2".
        // The search runs over the whole page, not line by line, and `\s+` accepts a line break
        // between the columns.
        const QRegularExpression riga(
            tratto + QStringLiteral("\\s+") + formatNumber(q.number(QStringLiteral("Portata")), 0) +
            QStringLiteral("\\s+") + formatNumber(q.number(QStringLiteral("DPBil")), 0));
        EXPECT_TRUE(ultima.contains(riga)) << riga.pattern().toStdString() << "\n" << ultima.toStdString();
    }
}
