// The technical report as a user sees it: LibreOffice turns the RTF into PDF pages, read back as text.
// VENTILARI_SCREENSHOTS names a folder that receives the PDF for a look.
#include "ReportFixture.h"
#include "core/Rounding.h"
#include "core/modLingua.h"
#include "reports/RelazioneRtf.h"
#include "support/LibreOffice.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// These are UTF-8 literals with letters outside ASCII, so each use goes through QString::fromUtf8.
// Finding the names again in the PDF text shows that the letters survive the RTF, the conversion
// and the text extraction.
const char* const Nomi[] = {"Dílna Šumperk", "Sklad", "Expedice"};

// A job of three zones, each with a rated group and a door unit, and four calculated segments; water
// (Fluido 0) or steam (1).
void treZone(ReportJob& job, int fluido) {
    // Braces and the backslash are control characters in RTF. The water test looks for this
    // caption unchanged in the PDF text, so a report that wrote it unescaped would fail there.
    job.host.caption = QStringLiteral("Hala {A} \\ Přerov");
    Database& db = *job.host.db;
    // The two pump heads tell rounding the sum from adding rounded values: 1200.4 + 800.2 = 2000.6
    // prints as 2001, while 1200 + 800 would print as 2000.
    db.exec(QStringLiteral("UPDATE DatiGenerali SET Fluido = ?, PressioneVapore = 1.5, TSaturazione = 111.4, "
                           "TMandata = 85, DT = 10, Progettista1 = 'Ing. Dvořák', "
                           "PortataPompa = 2580.4, PrevalenzaPompa_A = 1200.4, PrevalenzaPompa_R = 800.2"),
            {fluido});
    for (int k = 0; k < 3; ++k) {
        // The id of the new row links the group and the door unit below to their zone.
        const qint64 id = db.insert(
            QStringLiteral(
                "INSERT INTO DatiZone (Zona, Descrizione, Sup_pianta, LatoX, LatoY, \"Altezza Locale\", "
                "Temperatura, Fabbisogno, TipoDiCalcolo) VALUES (?, ?, 200, 20, 10, 6, 15, 12000, 1)"),
            {k + 1, QString::fromUtf8(Nomi[k])});
        // One row stands for two units and ContH2O counts for one of them, so each zone's group
        // adds 2 x 1.5 to the water total. The steam test looks for the 516 of PortataAcqua,
        // printed in kg/h.
        db.exec(QStringLiteral(
                    "INSERT INTO DatiVentilari (id_zona, Serie, Posizione, DescrizioneModello, Grandezza, "
                    "Ranghi, NumeroVentilari, PortataAria, ResaVtl, ResaTotale, TAriaUscita, Lancio, "
                    "PortataAcqua, \"DP Ventilaro\", ContH2O) VALUES (?, 'Tarvo', 'a parete', 'T-40', 3, 2, "
                    "2, 3000, 6000, 12000, 40, 12, 516, 1200, 1.5)"),
                {id});
        db.exec(
            QStringLiteral(
                "INSERT INTO DatiUSP (ID_Zona, IDVentilaro, NomeVentilaro, TipoTubi, ResaUSP, PortataUSP, "
                "DpUSP, ContH2O, PortataAriaUSP) VALUES (?, 1, 'U-10', 2, 10000, 860, 740, 2.6, 1930)"),
            {id});
    }
    // Segments 0 and 1 get TipoDiRete 2, segments 2 and 3 get 3, with the nodes 0-1, 1-2, 2-3 and
    // 3-4. Each is 12 m long, which makes the 48 m of pipe in the water total.
    for (int k = 0; k < 4; ++k) {
        db.exec(
            QStringLiteral(
                "INSERT INTO DatiTubiCalcolo (TipoDiRete, Nodi, LunghezzaTot, CorrLunghezza, "
                "CurveCalcolate, AltreCurve, DNTubo, NomeTubo, Portata, Velocita, DPBil, DPTermo, DPTubo, "
                "DPValle, DITubo) VALUES (?, ?, 12, 0, 2, 0, 'DN 20', 'Steel 3/4', 860, 0.6, 0, 740, 120, "
                "0, 21.7)"),
            {k < 2 ? 2 : 3, QStringLiteral("%1-%2").arg(k).arg(k + 1)});
    }
}

// The report written through the driver and converted; its PDF's pages, the PDF copied for a look.
QStringList pagine(ReportJob& job, const QString& nome) {
    ScriptedUiScope ui;
    const QString rtf = job.dir.filePath(nome + QStringLiteral(".rtf"));
    // Queued before the report runs, because the driver asks for the file name while it works and
    // the scripted interface has to have the answer ready.
    ui->answerFile(rtf);
    QObject finestra;
    EXPECT_EQ(CreaRelazioneRtf(job.host, FamiglieRelazione(true, false, false), &finestra, QLocale::c()),
              rtf);
    QString log;
    const QStringList pdf = libreoffice::convertToPdf({rtf}, job.dir.filePath(QStringLiteral("pdf")), &log);
    // An empty entry means that the conversion gave no PDF. This check does not stop the function,
    // so the return below hands back an empty page list instead of reading a file that is not
    // there.
    EXPECT_FALSE(pdf[0].isEmpty()) << log.toStdString();
    const QByteArray cartella = qgetenv("VENTILARI_SCREENSHOTS");
    if (!cartella.isEmpty()) {
        QFile::copy(pdf[0],
                    QString::fromLocal8Bit(cartella) + QLatin1Char('/') + nome + QStringLiteral(".pdf"));
    }
    return pdf[0].isEmpty() ? QStringList() : libreoffice::pdfPages(pdf[0]);
}

} // namespace

TEST(DatiTecniciPdf, EachZoneStartsAPageOfItsOwn) {
    if (libreoffice::soffice().isEmpty() || !libreoffice::hasPdfToText()) {
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    }
    ReportJob job;
    treZone(job, 0);
    // The local list hides the function of the same name already in its own initialiser, hence the
    // :: in the call.
    const QStringList pagine = ::pagine(job, QStringLiteral("acqua"));
    // Each zone's block on a page of its own, in order.
    for (int k = 0; k < 3; ++k) {
        // dove is the last page with the zone's heading, volte the number of such pages, not of
        // occurrences on them. If no page matches, dove stays -1 and the ASSERT below ends the
        // test before it serves as an index.
        int dove = -1, volte = 0;
        for (int p = 0; p < pagine.size(); ++p) {
            // simplified() turns runs of blanks and line breaks into single blanks, so the spacing
            // that the page layout leaves in the extracted text does not matter.
            if (pagine[p].simplified().contains(Testo(431).simplified() + QLatin1Char(' ') +
                                                QString::fromUtf8(Nomi[k]))) {
                dove = p;
                ++volte;
            }
        }
        EXPECT_EQ(volte, 1) << Nomi[k];
        ASSERT_GE(dove, 0) << Nomi[k];
        EXPECT_TRUE(pagine[dove].contains(Testo(430))) << Nomi[k];
        if (k > 0) {
            EXPECT_FALSE(pagine[dove].contains(QString::fromUtf8(Nomi[k - 1]))) << Nomi[k];
        }
    }
    const QString tutto = pagine.join(QLatin1Char('\n')).simplified();
    EXPECT_TRUE(tutto.contains(QStringLiteral("Ing. Dvořák")));
    EXPECT_TRUE(tutto.contains(job.host.caption));
    // The database holds only U-10; the KR is added by the report.
    EXPECT_TRUE(tutto.contains(QStringLiteral("U-10 KR")));
    // Water content: 3 groups of 2 units of 1.5 dm³ (9), 3 door units of 2.6 dm³ (7.8), and 48 m of pipe of
    // 21.7 mm bore (17.75 dm³): 34.55 dm³.
    EXPECT_TRUE(tutto.contains(Testo(835).simplified() + QStringLiteral(" 35 dm³"))) << tutto.toStdString();
    EXPECT_TRUE(tutto.contains(Testo(408).simplified() + QStringLiteral(" 2001 daPa")));
}

TEST(DatiTecniciPdf, ASteamJobPrintsPressureAndSteamFlow) {
    if (libreoffice::soffice().isEmpty() || !libreoffice::hasPdfToText()) {
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    }
    ReportJob job;
    treZone(job, 1);
    const QString tutto = pagine(job, QStringLiteral("vapore")).join(QLatin1Char('\n')).simplified();
    EXPECT_TRUE(tutto.contains(Testo(454).simplified() + QStringLiteral(" 1.5 bar"))) << tutto.toStdString();
    EXPECT_TRUE(tutto.contains(Testo(846).simplified() + QStringLiteral(" 516 kg/h")));
    // These two captions must be missing when the fluid is steam, so the report has to leave them
    // out and not merely print them without a value.
    EXPECT_FALSE(tutto.contains(Testo(452).simplified()));
    EXPECT_FALSE(tutto.contains(Testo(428).simplified()));
}

TEST(DatiTecniciPdf, AnEmptyJobPrintsOnePageAndNamesThePartsLeftOut) {
    if (libreoffice::soffice().isEmpty() || !libreoffice::hasPdfToText()) {
        GTEST_SKIP() << "LibreOffice or pdfinfo is not installed";
    }
    ReportJob job;
    ScriptedUiScope ui;
    const QString rtf = job.dir.filePath(QStringLiteral("vuoto.rtf"));
    ui->answerFile(rtf);
    // Answers the notice about the parts left out, which is checked at the end. pagine() queues no
    // such answer, so this test drives the report itself.
    ui->answer(MsgBox::Ok);
    QObject finestra;
    EXPECT_EQ(CreaRelazioneRtf(job.host, FamiglieRelazione(true, false, true), &finestra, QLocale::c()), rtf);
    // The general data only: no page that would hold only the zone pages' header.
    const QStringList pdf = libreoffice::convertToPdf({rtf}, job.dir.filePath(QStringLiteral("pdf")));
    ASSERT_FALSE(pdf[0].isEmpty());
    EXPECT_EQ(libreoffice::pdfPageCount(pdf[0]), 1);
    EXPECT_FALSE(libreoffice::pdfPages(pdf[0]).join(QString()).contains(Testo(386)));
    // The tender texts had nothing (no unit heater): the user is told they were left out.
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, Testo(977).arg(Testo(366)));
}

TEST(DatiTecniciPdf, ACatalogueModelAndPipeNameStayOnOneLine) {
    if (libreoffice::soffice().isEmpty() || !libreoffice::hasPdfToText()) {
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    }
    ReportJob job;
    treZone(job, 0);
    Database& db = *job.host.db;
    // Without a WHERE the update reaches the groups of all three zones, which gives the three rows
    // counted below.
    db.exec(QStringLiteral("UPDATE DatiVentilari SET DescrizioneModello = 'TV6-1R 6P', Serie = 'Tarvo'"));
    db.exec(QStringLiteral("UPDATE DatiTubiCalcolo SET NomeTubo = ?"),
            {QStringLiteral("Tubo acciaio EN 10255 serie media DN 15 (1/2\")")});
    const QStringList righe = pagine(job, QStringLiteral("larghezze")).join(QLatin1Char('\n')).split('\n');
    // Counts lines, not occurrences. A name that wraps inside its cell is split over two lines of
    // the extracted text and so is not counted.
    const auto suUnaRiga = [&](const QString& valore) {
        return std::count_if(righe.begin(), righe.end(),
                             [&](const QString& r) { return r.contains(valore); });
    };
    // Three unit-heater rows in the summary table, four pipe rows.
    EXPECT_GE(suUnaRiga(QStringLiteral("TV6-1R 6P")), 3);
    // An exact count, unlike the lower bound above: the pipe name is expected on its four rows and
    // nowhere else.
    EXPECT_EQ(suUnaRiga(QStringLiteral("Tubo acciaio EN 10255 serie media DN 15 (1/2\")")), 4);
}
