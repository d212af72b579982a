// Printing the plan: the window printed, where it lands on the page, the pens, the PDF file and the
// window's state, however the print ends.
#include "ProgettoFixture.h"
#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "platform/cad/DrawingControl.h"
#include "platform/ui/PrinterChooser.h"
#include "project/StampaDisegno.h"
#include "reports/PlanPrintOptions.h"
#include "shell/kit/sdBar.h"
#include "support/AvanzamentoAnnullato.h"
#include "support/LibreOffice.h"
#include "support/ScriptedUserInterface.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <array>

using modLingua::Testo;

namespace {

// The print dialog's answer in tests: a PDF printer writing to `file` on A4, or a cancel.
struct PdfChooser : PrinterChooser {
    QString file;
    bool annulla = false;
    int chiamate = 0;
    QString proposta;
    std::unique_ptr<QPrinter> choosePrinter(QWidget*, const QString& proposedPdf) override {
        ++chiamate;
        proposta = proposedPdf;
        if (annulla) {
            return nullptr;
        }
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setOutputFileName(file);
        return printer;
    }
};

// What a print must give back: the flags, the page's zone code and the palette.
struct Stato {
    bool griglia = false, evidenzia = false;
    QString riempimento;
    std::array<std::array<int, 3>, 256> palette{};
    QString codiceZona; // the plan's zone as its fill code left it
    bool operator==(const Stato&) const = default;
};

QImage rendi(const QString& pdf, int dpi) {
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"), QStringLiteral("no"),
             QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-singlefile"),
             QStringLiteral("-png"), pdf, pdf});
    p.waitForFinished(60000);
    return QImage(pdf + QStringLiteral(".png"));
}

// The horizontal extent, in pixels, of the dark pixels of an image.
int larghezzaScura(const QImage& img) {
    int minX = img.width(), maxX = -1;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (qGray(img.pixel(x, y)) < 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    }
    return maxX < 0 ? 0 : maxX - minX + 1;
}

class StampaDisegnoTest : public ProgettoTest {
protected:
    StampaDisegnoTest() {
        auto c = std::make_unique<PdfChooser>();
        chooser = c.get();
        chooser->file = dir.filePath(QStringLiteral("Pianta.pdf"));
        precedente_ = setPrinterChooser(std::move(c));
        w = apri(false);
        w->show();
        // The plan page, where printing leaves the window: its zone code is the one to give back.
        w->sdOptions()->BtnClick(1, QString());
    }
    ~StampaDisegnoTest() override { setPrinterChooser(std::move(precedente_)); }

    // Dressing on the plan, in metres times the drawing units.
    void piano(double u = 1) {
        DrawingControl& dbc = *w->DBC();
        DrawingCursor::OpenDatabase main(dbc, w->piano().percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        dbc.BeginPolygon(QString(), 1, QString());
        zona = dbc.CurrentId();
        for (const auto& [x, y] : {std::pair{20.0, 40.0}, {40.0, 40.0}, {40.0, 60.0}, {20.0, 60.0}}) {
            dbc.AddVertex(x * u, y * u);
        }
        dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
        dbc.AddText(QString(), 30 * u, 70 * u, QStringLiteral("C"), 2 * u, 0, 0,
                    QStringLiteral("Testo libero"));
        dbc.AddText(QString(), 30 * u, 75 * u, QStringLiteral("C"), 2 * u, 0, 0,
                    QStringLiteral("Hala Přerov"));
        main.close();
        w->database()->exec(
            QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione, id_grafico) VALUES (1, 'Magazzino', ?)"),
            {zona});
        // The plan page's fill, as the page gives it.
        w->ImpostaRiempimentoZone(QStringLiteral("1"));
    }
    // A 10 m line and nothing else, for measuring.
    void linea(double u) {
        DrawingControl& dbc = *w->DBC();
        DrawingCursor::OpenDatabase main(dbc, w->piano().percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
        dbc.AddLine(QString(), 20 * u, 25 * u, 30 * u, 25 * u);
        main.close();
    }

    Stato stato() const {
        Stato s{w->piano().Disegno().GrigliaAttiva, w->EvidenziaZona, w->RiempimentoZoneCorrente, {}, {}};
        if (!zona.isEmpty()) {
            DrawingCursor::OpenDatabase main(*w->DBC(), w->piano().percorsi().NomeDBGraficoMAIN);
            w->DBC()->Seek(QStringLiteral("E") + zona);
            s.codiceZona = w->DBC()->GetField(QStringLiteral("DESCR"));
            main.close();
        }
        for (int i = 0; i < 256; ++i) {
            w->DBC()->GetPaletteColor(i, s.palette[i][0], s.palette[i][1], s.palette[i][2]);
        }
        return s;
    }

    static PlanPrintOptions opzioni(std::int16_t penna = 3) {
        PlanPrintOptions o;
        o.StampaDisegno = true;
        o.StampaTutto = true;
        o.StampaAdattato = true;
        o.TipoPenna = penna;
        return o;
    }

    // The window laid out and shown as the user sees it, before a print.
    static void attendiFinestra() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
    }

    // The boxes shown, by their texts.
    QStringList messaggi() {
        QStringList t;
        for (const MessageBoxRequest& b : ui->boxes()) {
            t.append(b.text);
        }
        return t;
    }

    ScriptedUiScope ui;
    PdfChooser* chooser = nullptr;
    mProgetto* w = nullptr;
    QString zona; // the drawing id of the plan's zone

private:
    std::unique_ptr<PrinterChooser> precedente_;
};

} // namespace

TEST_F(StampaDisegnoTest, ADialogClosedWithoutItsPlanButtonPrintsNothing) {
    w->sdOptions()->BtnClick(0, QString());
    PlanPrintOptions o = opzioni();
    o.StampaDisegno = false;
    StampaDisegno(*w, o);
    EXPECT_EQ(chooser->chiamate, 0);
    EXPECT_EQ(w->PaginaAttiva, 1);
    EXPECT_TRUE(ui->boxes().empty());
}

TEST_F(StampaDisegnoTest, ThePlanPrintsToAPdfThatReadsBackAndTheWindowIsAsBefore) {
    if (!libreoffice::hasPdfToText()) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    piano();
    w->piano().Disegno().GrigliaAttiva = true;
    w->DBC()->SetPaletteColor(5, 1, 2, 3);
    int stampe = 0;
    for (const std::int16_t penna : {1, 2, 3}) {
        const Stato prima = stato();
        ui->answer(MsgBox::Ok);
        StampaDisegno(*w, opzioni(penna));
        EXPECT_EQ(messaggi(), QStringList(++stampe, Testo(681))) << penna;
        EXPECT_EQ(stato(), prima) << penna;
        EXPECT_EQ(w->PaginaAttiva, 2);
        EXPECT_EQ(libreoffice::pdfPageCount(chooser->file), 1) << penna;
        if (penna != 2) { // white texts are there too, but pdftotext reads them all the same
            const QString testo = libreoffice::pdfPages(chooser->file, true).join(QLatin1Char('\n'));
            EXPECT_TRUE(testo.contains(QStringLiteral("Testo libero"))) << testo.toStdString();
            EXPECT_TRUE(testo.contains(QStringLiteral("Hala Přerov"))) << testo.toStdString();
        }
    }
    // Nothing is left beside the PDF.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Pianta.pdf*")}, QDir::Files),
              QStringList{QStringLiteral("Pianta.pdf")});
}

TEST_F(StampaDisegnoTest, ABlackPenWithoutBackgroundGivesOnlyBlackAndWhite) {
    piano();
    ui->answer(MsgBox::Ok);
    StampaDisegno(*w, opzioni(1));
    const QImage pagina = rendi(chooser->file, 50);
    ASSERT_FALSE(pagina.isNull());
    int neri = 0;
    for (int y = 0; y < pagina.height(); ++y) {
        for (int x = 0; x < pagina.width(); ++x) {
            const QRgb c = pagina.pixel(x, y);
            ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255))
                << x << "," << y << " " << QColor(c).name().toStdString();
            neri += c == qRgb(0, 0, 0);
        }
    }
    EXPECT_GT(neri, 0) << "the plan was printed";
}

TEST_F(StampaDisegnoTest, AtOneToAHundredTenMetresMeasureTenCentimetresInEveryUnit) {
    // The same plan drawn in metres, centimetres and millimetres, picked both ways round.
    struct Caso {
        double unita;
        bool invertito;
    } casi[] = {{1, false}, {100, false}, {1000, false}, {100, true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.unita << (c.invertito ? " reversed" : ""));
        w->piano().Disegno().UnitaDisegno = c.unita;
        // Each unit's line lies outside the other units' windows.
        if (!c.invertito) {
            linea(c.unita);
        }
        const double a = 15 * c.unita, b = 35 * c.unita;
        w->DBC()->queueInput(13, c.invertito ? b : a, c.invertito ? b : a);
        w->DBC()->queueInput(13, c.invertito ? a : b, c.invertito ? a : b);
        PlanPrintOptions o = opzioni(1);
        o.StampaTutto = false;
        o.StampaAdattato = false;
        o.Scala = 100;
        ScriptedUiScope locale;
        locale->answer(MsgBox::Ok);
        StampaDisegno(*w, o);
        ASSERT_EQ(locale->boxes().size(), 1u);
        ASSERT_EQ(locale->boxes()[0].text, Testo(681));
        // At 254 dots per inch a dot is a tenth of a millimetre: 100 mm is 1000 dots, give or take the pen.
        const int larghezza = larghezzaScura(rendi(chooser->file, 254));
        EXPECT_NEAR(larghezza, 1000, 8);
    }
}

TEST_F(StampaDisegnoTest, WhatIsRefusedBeforeThePrinterIsAsked) {
    struct Caso {
        const char* nome;
        std::vector<std::array<double, 3>> punti; // code, x, y
        double scala;
        QStringList messaggi;
    } casi[] = {
        {"scale 0", {{13, 15, 15}, {13, 35, 35}}, 0, {Testo(680)}},
        {"a pick on one line", {{13, 15, 15}, {13, 35, 15}}, 100, {Testo(610)}},
        {"a pick on one point", {{13, 15, 15}, {13, 15, 15}}, 100, {Testo(610)}},
        {"cancelled at the first corner", {{27, 0, 0}}, 100, {}},
        {"cancelled at the second corner", {{13, 15, 15}, {27, 0, 0}}, 100, {}},
    };
    for (const Caso& c : casi) {
        ScriptedUiScope locale;
        for (std::size_t i = 0; i < c.messaggi.size(); ++i) {
            locale->answer(MsgBox::Ok);
        }
        for (const auto& [codice, x, y] : c.punti) {
            w->DBC()->queueInput(int(codice), x, y);
        }
        const Stato prima = stato();
        PlanPrintOptions o = opzioni();
        o.StampaTutto = false;
        o.StampaAdattato = false;
        o.Scala = c.scala;
        StampaDisegno(*w, o);
        QStringList mostrati;
        for (const MessageBoxRequest& b : locale->boxes()) {
            mostrati.append(b.text);
        }
        EXPECT_EQ(mostrati, c.messaggi) << c.nome;
        EXPECT_EQ(chooser->chiamate, 0) << c.nome;
        EXPECT_EQ(stato(), prima) << c.nome;
        EXPECT_FALSE(QFileInfo::exists(chooser->file)) << c.nome;
    }
}

TEST_F(StampaDisegnoTest, ThePdfIsProposedBesideTheJobUnderItsName) {
    piano();
    ui->answer(MsgBox::Ok); // "Stampa terminata"
    StampaDisegno(*w, opzioni());
    ASSERT_EQ(chooser->chiamate, 1);
    EXPECT_EQ(chooser->proposta, QDir(w->NomeDirLavoro()).filePath(w->Caption() + QStringLiteral(".pdf")));
}

TEST(QtPrinterChooser, TheDialogsFileFieldHoldsTheProposedPdf) {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    QtPrinterChooser::prepare(dialog, QStringLiteral("/lavori/Capannone/Capannone.pdf"));
    auto* campo = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(campo, nullptr) << "the system dialog has no file field of that name any more";
    EXPECT_EQ(campo->text(), QStringLiteral("/lavori/Capannone/Capannone.pdf"));
}

TEST_F(StampaDisegnoTest, ACancelledPrinterDialogEndsQuietly) {
    chooser->annulla = true;
    const Stato prima = stato();
    StampaDisegno(*w, opzioni());
    EXPECT_EQ(chooser->chiamate, 1);
    EXPECT_TRUE(ui->boxes().empty());
    EXPECT_EQ(stato(), prima);
    EXPECT_FALSE(QFileInfo::exists(chooser->file));
}

TEST_F(StampaDisegnoTest, AWindowTooLargeForTheScaleLeavesTheEarlierPdf) {
    {
        QFile vecchio(chooser->file);
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("%PDF vecchio");
    }
    w->piano().Disegno().GrigliaAttiva = true;
    const Stato prima = stato();
    // The whole 100 m area at 1:100 is a metre on paper.
    PlanPrintOptions o = opzioni(1);
    o.StampaAdattato = false;
    o.Scala = 100;
    ui->answer(MsgBox::Ok);
    StampaDisegno(*w, o);
    EXPECT_EQ(messaggi(), QStringList{Testo(680)});
    EXPECT_EQ(stato(), prima);
    QFile f(chooser->file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF vecchio"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Pianta.pdf*")}, QDir::Files),
              QStringList{QStringLiteral("Pianta.pdf")});
}

TEST_F(StampaDisegnoTest, AFailureIgnoredWhileThePageIsMadeAbandonsTheDocument) {
    // The PDF cannot take its place (a folder stands at its path): the error box, then Ignore.
    QDir().mkpath(chooser->file);
    piano();
    w->piano().Disegno().GrigliaAttiva = true;
    const Stato prima = stato();
    ui->answer(MsgBox::Ignore);
    StampaDisegno(*w, opzioni(2));
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].buttons, MsgBox::AbortRetryIgnore);
    EXPECT_TRUE(ui->boxes()[0].text.contains(QStringLiteral("STAMPA DISEGNO")))
        << ui->boxes()[0].text.toStdString();
    EXPECT_EQ(stato(), prima);
    EXPECT_TRUE(QFileInfo(chooser->file).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Pianta.pdf*")}, QDir::Files), QStringList());
}

TEST_F(StampaDisegnoTest, APdfInAFolderThatCannotHoldItIsReported) {
    QFile muro(dir.filePath(QStringLiteral("muro")));
    ASSERT_TRUE(muro.open(QIODevice::WriteOnly));
    muro.close();
    chooser->file = dir.filePath(QStringLiteral("muro/Pianta.pdf"));
    const Stato prima = stato();
    ui->answer(MsgBox::Ignore);
    StampaDisegno(*w, opzioni());
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].buttons, MsgBox::AbortRetryIgnore);
    // The plan print, its file and the reason in the user's words.
    EXPECT_TRUE(ui->boxes()[0].text.contains(Testo(972) + QLatin1Char('\n') + chooser->file +
                                             QLatin1Char('\n') + Testo(968)))
        << ui->boxes()[0].text.toStdString();
    EXPECT_EQ(stato(), prima);
}

// The print paints a picture of its own in the printing look: the plan on the screen is neither
// changed nor painted again, and the job's files stay as they were.
TEST_F(StampaDisegnoTest, APrintLeavesTheScreenAndTheJobAsTheyWere) {
    piano();
    w->piano().Disegno().GrigliaAttiva = true;
    w->piano().RidisegnaTutto();
    attendiFinestra();
    DrawingStore::FlushAllDrawingDbs();
    const auto prima = lavoroSuDisco(cartella);
    const std::vector<ShapeList> schermo = w->DBC()->passes();
    const DrawingControl::SceneStamp quadro = w->DBC()->sceneStamp();
    QObject contesto;
    int cambi = 0;
    QObject::connect(w->DBC(), &DrawingControl::sceneChanged, &contesto, [&] { ++cambi; });
    ui->answer(MsgBox::Ok);
    StampaDisegno(*w, opzioni(1));
    EXPECT_EQ(messaggi(), QStringList{Testo(681)});
    EXPECT_EQ(cambi, 0);
    EXPECT_TRUE(w->DBC()->sceneStamp() == quadro);
    EXPECT_TRUE(w->DBC()->passes() == schermo);
    DrawingStore::FlushAllDrawingDbs();
    EXPECT_EQ(fileCambiati(prima, lavoroSuDisco(cartella)), QString());
}

// The user stops a print once its progress is up, while the plan is being painted or while it is being
// printed: no file is written (an earlier one stays as it was), the job and the screen are as they were,
// and no box follows.
TEST_F(StampaDisegnoTest, AStoppedPrintLeavesTheJobAndAnyFileAsTheyWere) {
    piano();
    {
        // Enough of a plan for several steps of each stage.
        DrawingControl& dbc = *w->DBC();
        DrawingCursor::OpenDatabase main(dbc, w->piano().percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
        for (int i = 0; i < 3000; ++i) {
            const double x = i % 100, y = 10 + (i / 100) * 0.5;
            dbc.AddLine(QString(), x, y, x + 0.5, y);
        }
        main.close();
    }
    w->piano().RidisegnaTutto();
    {
        QFile vecchio(chooser->file);
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("%PDF vecchio");
    }
    attendiFinestra();
    DrawingStore::FlushAllDrawingDbs();
    const auto prima = lavoroSuDisco(cartella);
    const DrawingControl::SceneStamp quadro = w->DBC()->sceneStamp();
    for (const int fase : {984, 985}) {
        SCOPED_TRACE(fase);
        QObject contesto;
        int cambi = 0;
        QObject::connect(w->DBC(), &DrawingControl::sceneChanged, &contesto, [&] { ++cambi; });
        {
            AvanzamentoAnnullato utente(Testo(fase));
            StampaDisegno(*w, opzioni(1));
            EXPECT_EQ(utente.titolo, Testo(380));
        }
        EXPECT_TRUE(ui->boxes().empty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer is the normal one again";
        EXPECT_EQ(cambi, 0);
        EXPECT_TRUE(w->DBC()->sceneStamp() == quadro);
        QFile f(chooser->file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("%PDF vecchio"));
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Pianta.pdf*")}, QDir::Files),
                  QStringList{QStringLiteral("Pianta.pdf")});
        DrawingStore::FlushAllDrawingDbs();
        EXPECT_EQ(fileCambiati(prima, lavoroSuDisco(cartella)), QString());
    }
}
