// A designer's day as one test: from an empty job to the priced bill, through the project window's
// menus, side bar, plan clicks and forms as a user reaches them, with the job checked after each step
// against figures worked out here from the inputs and the catalogue's rows (never by the code under
// test), and the job database kept in step with its drawing files all the way.
#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/ui/DialogoDisegno.h"
#include "drawing/ui/mDisegnaVentilari.h"
#include "jobbrowser/Dossiva.h"
#include "network/ui/mCambiaDiametro.h"
#include "network/ui/mDatiPompa.h"
#include "network/ui/mDpBilanciamento.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingStore.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/EditableRows.h"
#include "platform/ui/PrinterChooser.h"
#include "project/BarraCalcoli.h"
#include "project/BarraTubi.h"
#include "project/BarraUSP.h"
#include "project/FabbricaProgetto.h"
#include "project/FrameDatiGenerali.h"
#include "project/GriglieFinestra.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "project/mProgetto.h"
#include "reports/EsportaDisegno.h"
#include "reports/LettoreDxfTest.h"
#include "reports/ui/mStampe.h"
#include "selection/ui/mRisultatiProponiModello.h"
#include "selection/ui/mSceltaUSP.h"
#include "shell/TabellaProgetti.h"
#include "shell/kit/sdBar.h"
#include "shell/mGestioneProgetti.h"
#include "shell/modLavori.h"
#include "support/ComandiLavoroDiProva.h"
#include "support/LibreOffice.h"
#include "support/RtfReader.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolders.h"
#include "zonedata/ui/mDatiVentilari.h"
#include "zonedata/ui/mDatiZona.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <typeinfo>

namespace {

// The building: a 60 x 40 m hall, split across its width into two halls and a 2 m corridor between them.
constexpr double LatoX = 60, LatoY = 40;
struct Zona {
    double x1, y1, x2, y2;
    const char* altezza; // picked from the height list
};
constexpr Zona Zone[] = {{0, 0, 29, 40, "8"}, {29, 0, 31, 40, "4"}, {31, 0, 60, 40, "8"}};
constexpr double FabbisognoNoto = 60000; // zone 1, W
// The building elements of zones 2 and 3, by their catalogue names (Italian, the job's language).
struct Elemento {
    const char* struttura;
    const char* esposizione;
    double sup, dt;
    bool digitato; // typed by name instead of picked
};
const std::vector<Elemento> Elementi[] = {
    {{"Pannello sandwich metallico 50 mm", "Sud", 160, 20, false},
     {"Copertura in lamiera grecata isolata 60 mm", "Non esposto (interno)", 80, 20, false}},
    {{"Pannello sandwich metallico 100 mm", "Est", 320, 20, false},
     {"Portone sezionale metallico isolato", "Ovest", 20, 20, true},
     {"Pavimento su terreno", "Non esposto (interno)", 1160, 20, false}},
};
struct Ventilazione {
    double s, h, n, dt;
};
constexpr Ventilazione Ventilazioni[] = {{80, 4, 0.5, 20}, {1160, 8, 1, 20}};
// The boiler room north of the building, and the paired main from it winding down and up the zones
// beside their columns of units.
constexpr QPointF Centrale(3, 43);
const std::vector<QPointF> Dorsale = {{3, 0.2},  {26, 0.2},  {26, 39.8}, {29.8, 39.8}, {29.8, 0.2},
                                      {34, 0.2}, {34, 39.8}, {57, 39.8}, {57, 0.2}};
struct Colonna {
    double linea; // the main's line running up or down the building
    double unita; // the units beside it
};
constexpr Colonna Colonne[] = {{3, 1.5}, {26, 27.5}, {29.8, 30.5}, {34, 32.5}, {57, 58.5}};
constexpr double TMandata = 80, SaltoTermico = 10;

// Runs `passo` once a modal window of type T is up (a form the handler under way opened), then lets
// the handler go on. A window that never comes up fails the test instead of hanging it.
template <typename T> void quandoAperto(std::function<void(T&)> passo) {
    auto* poll = new QTimer;
    auto tentativi = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tentativi, passo] {
        if (auto* w = dynamic_cast<T*>(QApplication::activeModalWidget()); w != nullptr && w->isVisible()) {
            poll->stop();
            poll->deleteLater();
            passo(*w);
        } else if (++*tentativi > 5000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no " << typeid(T).name() << " came up";
        }
    });
    poll->start(1);
}

// The lines only one of two lists holds, each marked with the list it is in; empty when they are equal.
QString diverse(const QStringList& a, const QStringList& b) {
    QString d;
    for (const QString& x : a) {
        if (!b.contains(x)) {
            d += QStringLiteral("+ ") + x + QLatin1Char('\n');
        }
    }
    for (const QString& x : b) {
        if (!a.contains(x)) {
            d += QStringLiteral("- ") + x + QLatin1Char('\n');
        }
    }
    if (d.isEmpty() && a != b) {
        d = QStringLiteral("the same lines in another order");
    }
    return d;
}

// Types a text over what a box holds, as the keyboard does, and leaves it with Tab.
void digita(QWidget* campo, const QString& testo) {
    QLineEdit* box = qobject_cast<QLineEdit*>(campo);
    if (auto* combo = qobject_cast<QComboBox*>(campo)) {
        box = combo->lineEdit();
    }
    ASSERT_NE(box, nullptr);
    box->selectAll();
    QTest::keyClicks(box, testo);
    QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &fuori);
    QApplication::processEvents();
}

class GiornataProgettista : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = modGenerale::impostazioniModificabili();
        s.OffsetLinguaCorrente = 0;
        s.UltimoProgettista.clear();
        catalogo = Database::open(s.PercorsoArchivioComponenti, Database::Access::ReadOnly);
    }

    // ---- what the user reaches
    QAction* voce(const char* nome) { return w->pagineFinestra().menu()->azione(QLatin1String(nome)); }
    void pagina(int pulsante) {
        emit w->sdOptions()->BtnClick(qint16(pulsante), QString());
        QApplication::processEvents();
    }
    void clic(double x, double y, int tasto = 1) {
        emit w->DBC()->MouseMove(x, y);
        emit w->DBC()->Click(tasto, x, y);
    }

    // ---- the job as its files hold it
    QString cartella() const { return lavori + QLatin1Char('/') + nomeLavoro; }
    std::shared_ptr<Database> job() { return JobDatabase::open(JobFiles::jobDatabasePath(cartella())); }
    // A drawing database of the job, or of the job in `altra`.
    QString base(const char* nome, const QString& altra = {}) const {
        return JobFiles::drawingBasePath(altra.isEmpty() ? cartella() : altra, QLatin1String(nome));
    }
    QStringList righe(const QString& sql, const QVariantList& valori = {}, const QString& altra = {}) {
        QStringList r;
        auto db = altra.isEmpty() ? job() : JobDatabase::open(JobFiles::jobDatabasePath(altra));
        Query q = db->query(sql, valori);
        while (q.next()) {
            QStringList campi;
            for (int i = 0; i < q.record().count(); ++i) {
                campi << q.value(i).toString();
            }
            r << campi.join(QLatin1Char('|'));
        }
        return r;
    }
    double numero(const QString& sql, const QVariantList& valori = {}) {
        return job()->scalar(sql, valori).toDouble();
    }
    double catalogoNumero(const QString& sql, const QVariantList& valori = {}) {
        const QVariant v = catalogo->scalar(sql, valori);
        EXPECT_FALSE(v.isNull()) << sql.toStdString();
        return v.toDouble();
    }

    // The entity records of a drawing database as its file holds them: layer name, kind, id.
    struct Entita {
        QString layer, tipo, id;
        double x1, y1, x2, y2, rad;
        QString testo;
    };
    std::vector<Entita> entita(const char* nome, const QString& altra = {}) {
        DrawingStore r;
        r.OpenDrawingDbForReading(base(nome, altra));
        std::map<QString, QString> layer;
        std::vector<Entita> e;
        for (r.UseRecordOrder(); !r.Eof(); r.Skip(1)) {
            const QString sezione = r.GetField(QStringLiteral("SECTION")).trimmed();
            const auto f = [&](const char* c) { return r.GetField(QLatin1String(c)).trimmed(); };
            if (sezione == QLatin1String("L")) {
                layer[f("ID")] = f("DESCR");
            } else if (sezione == QLatin1String("E")) {
                e.push_back({f("LAYER"), f("DESCR").section(QLatin1Char(' '), 0, 0), f("ID"),
                             f("VX1").toDouble(), f("VY1").toDouble(), f("VX2").toDouble(),
                             f("VY2").toDouble(), f("RAD").toDouble(), f("TEXT")});
            }
        }
        r.OpenDrawingDb(QString());
        for (Entita& x : e) {
            x.layer = layer.count(x.layer) ? layer[x.layer] : x.layer;
        }
        return e;
    }
    std::set<QString> idSulLayer(const char* database, const char* layer) {
        std::set<QString> ids;
        for (const Entita& e : entita(database)) {
            if (e.layer == QLatin1String(layer)) {
                ids.insert(e.id);
            }
        }
        return ids;
    }

    // What must hold after every step: each zone row has its rectangle and no rectangle lacks its row,
    // each drawn unit its symbol, each pipe row its lines and no pipe line lacks its row, and no step
    // was left half done (no journal, no drawing waiting to replace its file).
    void coerente(const char* dopo) {
        SCOPED_TRACE(dopo);
        std::set<QString> zone;
        for (const QString& id : righe(QStringLiteral("SELECT id_grafico FROM DatiZone"))) {
            zone.insert(id.trimmed());
        }
        EXPECT_EQ(zone, idSulLayer("DBCMain", "ZONA"));

        // Every unit row's symbol, attachments and label; no symbol or attachment without its row.
        std::set<QString> inserti, testi, attesi;
        for (const Entita& e : entita("DBCTermo")) {
            (e.tipo == QLatin1String("INSERT") ? inserti : testi).insert(e.id);
        }
        for (const QString& r : righe(QStringLiteral(
                 "SELECT id_graficoVentilaro, id_graficoAttacco1, id_graficoAttacco2, id_graficoTesto "
                 "FROM DatiGraficiVentilari UNION ALL SELECT id_graficoUSP, id_graficoAttacco1, "
                 "id_graficoAttacco2, id_graficoTesto FROM DatiUSP"))) {
            const QStringList c = r.split(QLatin1Char('|'));
            for (int i = 0; i < 3; ++i) {
                attesi.insert(c[i].trimmed());
            }
            EXPECT_TRUE(testi.count(c[3].trimmed())) << r.toStdString();
        }
        EXPECT_EQ(inserti, attesi);

        // Every pipe row is one of its pipe's drawn lines, its length the line's; every drawn pipe line
        // is a row's.
        std::map<QString, std::multiset<QString>> linee, tratti;
        const auto tratto = [](double x1, double y1, double x2, double y2) {
            if (std::make_pair(x2, y2) < std::make_pair(x1, y1)) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            return QStringLiteral("%1 %2 %3 %4")
                .arg(x1, 0, 'f', 6)
                .arg(y1, 0, 'f', 6)
                .arg(x2, 0, 'f', 6)
                .arg(y2, 0, 'f', 6);
        };
        for (const Entita& e : entita("DBCMain")) {
            if (e.tipo == QLatin1String("LINE") &&
                (e.layer == QLatin1String("ANDATA") || e.layer == QLatin1String("RITORNO") ||
                 e.layer == QLatin1String("ANDATARITORNO"))) {
                linee[e.id].insert(tratto(e.x1, e.y1, e.x2, e.y2));
            }
        }
        for (const QString& r :
             righe(QStringLiteral("SELECT id_grafico, VX1, VY1, VX2, VY2, Lunghezza FROM DatiTubi"))) {
            const QStringList c = r.split(QLatin1Char('|'));
            const double x1 = c[1].toDouble(), y1 = c[2].toDouble(), x2 = c[3].toDouble(),
                         y2 = c[4].toDouble();
            tratti[c[0].trimmed()].insert(tratto(x1, y1, x2, y2));
            EXPECT_NEAR(c[5].toDouble(), std::hypot(x2 - x1, y2 - y1), 1e-9) << r.toStdString();
        }
        EXPECT_EQ(tratti, linee);

        // Node numbers stand on the plan only with the analysis they number.
        int numeri = 0;
        for (const Entita& e : entita("DBCMain")) {
            numeri += e.layer.startsWith(QLatin1String("NUMERI"));
        }
        if (numero(QStringLiteral("SELECT COUNT(*) FROM DatiTubiCalcolo")) == 0) {
            EXPECT_EQ(numeri, 0);
        }
        for (QDirIterator it(cartella(), QDir::Files | QDir::Hidden); it.hasNext();) {
            const QString f = it.next();
            EXPECT_FALSE(f.endsWith(QLatin1String(".step")) || f.endsWith(QLatin1String(".passo")) ||
                         f.endsWith(QLatin1String(".tmp")))
                << f.toStdString();
        }
    }

    // ---- the steps
    void nuovoLavoro();
    void pianta();
    void fabbisogni();
    void ventilari();
    void porta();
    void tubi();
    void calcolo();
    void controllaRete();
    void stampe();
    void riapertura();
    void esempio();
    // Every row of every table of the job (or of the job in `altra`), in stored order, and the entities
    // of its drawings.
    QStringList fotografia(const QString& altra = {});
    // The report and the DXF export written again, without the dates they carry.
    void scriviRelazione(const QString& rtf);
    QByteArray relazione(const QString& nome);

    QTemporaryDir root;
    QString lavori = root.filePath(QStringLiteral("Lavori"));
    QString nomeLavoro = QStringLiteral("Capannone");
    std::shared_ptr<Database> catalogo;
    ScriptedUiScope ui;
    // Last, so the windows close while the scripted answers are still in place.
    ComandiLavoroDiProva comandi{lavori, nomeLavoro};
    mProgetto* w = nullptr;
};

// A new job from the master, its general data typed on page 1: hot water 80/70 degC.
void GiornataProgettista::nuovoLavoro() {
    modLavori::NuovoLavoro2();
    w = static_cast<mProgetto*>(TabellaProgetti::instance().Progetto(1));
    ASSERT_NE(w, nullptr);
    w->resize(1200, 800);
    FrameDatiGenerali& g = *w->pagineFinestra().frameDatiGenerali();
    pagina(0);
    QTest::keyClicks(g.txtProg(), QStringLiteral("Ing. Bianchi"));
    QTest::keyClicks(g.txtEdificio(), QStringLiteral("Capannone di prova"));
    QTest::keyClicks(g.txtIndirizzo(), QStringLiteral("Via dei Mille 12"));
    g.cmbFluido()->setCurrentIndex(0);
    g.cmbFluido_Click();
    digita(g.cmbTMandata(), QString::number(TMandata));
    digita(g.cmbSaltoTermico(), QString::number(SaltoTermico));
    g.opzione(1)->click();
    // Leaving the page writes it.
    pagina(1);
    EXPECT_EQ(righe(QStringLiteral("SELECT Progettista1, Edificio1, Indirizzo1, Fluido, TMandata, DT "
                                   "FROM DatiGenerali")),
              QStringList{QStringLiteral("Ing. Bianchi|Capannone di prova|Via dei Mille 12|0|80|10")});
    EXPECT_TRUE(ui->boxes().empty());
    coerente("the new job");
}

// Page 2: the outline by clicks, three zones wall to wall, two pillars and a text.
void GiornataProgettista::pianta() {
    voce("mnDisegnaLocale")->trigger();
    clic(0, 0);
    for (QPointF p : {QPointF(LatoX, 0), QPointF(LatoX, LatoY), QPointF(0, LatoY)}) {
        clic(p.x(), p.y());
    }
    ui->answerPopup(QStringLiteral("mnChiudiLocale"));
    clic(0, LatoY, 2);
    EXPECT_EQ(numero(QStringLiteral("SELECT LocaleDisegnato FROM DatiGenerali")), 1);

    for (const Zona& z : Zone) {
        voce("mnCreaZona")->trigger();
        clic(z.x1, z.y1);
        clic(z.x2, z.y2);
    }
    const QStringList zone =
        righe(QStringLiteral("SELECT Zona, Sup_pianta, LatoX, LatoY FROM DatiZone ORDER BY Zona"));
    ASSERT_EQ(zone.size(), 3) << ui->boxes().size();
    for (int i = 0; i < 3; ++i) {
        const Zona& z = Zone[i];
        const double dx = z.x2 - z.x1, dy = z.y2 - z.y1;
        EXPECT_EQ(zone[i], QStringLiteral("%1|%2|%3|%4").arg(i + 1).arg(dx * dy).arg(dx).arg(dy));
    }

    DrawingControl& dbc = *w->DBC();
    dbc.queueInput(DrawingControl::InputPoint, 20, 20);
    dbc.queueInput(DrawingControl::InputPoint, 40, 20);
    QTimer::singleShot(0, [&] { dbc.cancelInput(); });
    voce("mnDisegnaPilastri")->trigger();
    std::vector<QPointF> pilastri;
    for (const Entita& e : entita("DBCMain")) {
        if (e.layer == QLatin1String("PILASTRO")) {
            pilastri.emplace_back(e.x1, e.y1);
        }
    }
    EXPECT_EQ(pilastri, (std::vector<QPointF>{{20, 20}, {40, 20}}));

    // The text: typed in its dialog, then placed by a click.
    quandoAperto<QDialog>([](QDialog& d) {
        const QList<QLineEdit*> caselle = d.findChildren<QLineEdit*>();
        ASSERT_FALSE(caselle.isEmpty());
        QTest::keyClicks(caselle.front(), QStringLiteral("Magazzino"));
        d.findChildren<QPushButton*>().front()->click();
    });
    dbc.queueInput(DrawingControl::InputPoint, 10, 35);
    voce("mnInserisciTesto")->trigger();
    std::vector<QString> testi;
    for (const Entita& e : entita("DBCMain")) {
        if (e.layer == QLatin1String("VESTIZIONE") && e.tipo == QLatin1String("TEXT")) {
            testi.push_back(QStringLiteral("%1 %2 %3").arg(e.testo).arg(e.x1).arg(e.y1));
        }
    }
    EXPECT_EQ(testi, std::vector<QString>{QStringLiteral("Magazzino 10 35")});
    coerente("the plan");
}

// Page 3: every zone's height picked; a split by volume started and ended again; zone 1 a known
// demand; zones 2 and 3 the simplified calculation from catalogue elements; a second split refused
// at the question that names the typed demand it would replace.
void GiornataProgettista::fabbisogni() {
    pagina(2);
    ASSERT_EQ(w->DataDatiZone()->rowCount(), 3);
    w->griglie().grdDatiZone()->setRigaCorrente(0);
    bool fatto = false;
    quandoAperto<mDatiZona>([&](mDatiZona& f) {
        const auto avanti = [&](bool av) { f.tlbOpzioni_BtnClick(av ? 2 : 1, QString()); };
        const auto altezza = [&](const char* metri) {
            const int i = f.cmbAltezzaZona->findText(QLatin1String(metri));
            ASSERT_GE(i, 0) << metri;
            f.cmbAltezzaZona->setCurrentIndex(i);
            f.cmbAltezzaZona_Click(i);
        };
        for (int z = 0; z < 3; ++z) {
            EXPECT_EQ(f.lblNumeroZona->text(), QString::number(z + 1));
            altezza(Zone[z].altezza);
            if (z < 2) {
                avanti(true);
            }
        }
        avanti(false);
        avanti(false);

        // The split by volume over the building's total, then ended by zone 1 going back to a known value.
        f.OptCalcOption[1]->click();
        digita(f.txtFabbisognoTotale, QStringLiteral("100000"));
        double volumi = 0;
        for (const Zona& z : Zone) {
            volumi += (z.x2 - z.x1) * (z.y2 - z.y1) * QString::fromLatin1(z.altezza).toDouble();
        }
        for (int z = 0; z < 3; ++z) {
            const Zona& zz = Zone[z];
            const double v = (zz.x2 - zz.x1) * (zz.y2 - zz.y1) * QString::fromLatin1(zz.altezza).toDouble();
            EXPECT_NEAR(numero(QStringLiteral("SELECT Fabbisogno FROM DatiZone WHERE Zona = ?"), {z + 1}),
                        100000 * v / volumi, 1e-6)
                << z + 1;
        }
        f.OptCalcOption[0]->click();
        EXPECT_EQ(righe(QStringLiteral("SELECT DISTINCT TipoDiCalcolo FROM DatiZone")), QStringList{"1"});
        digita(f.txtFabbisognoDellaZona, QString::number(FabbisognoNoto));

        // Zones 2 and 3: elements picked from the drop-down, one typed by name, and the ventilation.
        for (int z = 1; z < 3; ++z) {
            avanti(true);
            f.OptCalcOption[3]->click();
            grid::DataGrid& g = *f.grdCalcoloSemplificato;
            grid::EditableRows& r = *f.dbCalcSemplificato();
            const std::vector<Elemento>& lista = Elementi[z - 1];
            for (std::size_t i = 0; i < lista.size(); ++i) {
                const Elemento& e = lista[i];
                const auto cella = [&](const char* c) {
                    return r.index(int(i), r.fieldIndex(QLatin1String(c)));
                };
                if (e.digitato) {
                    // Typed into the cell's drop-down as the keyboard does, ended with Enter.
                    g.setCurrentIndex(cella("Struttura"));
                    g.edit(cella("Struttura"));
                    auto* combo = qobject_cast<QComboBox*>(g.indexWidget(cella("Struttura")));
                    ASSERT_NE(combo, nullptr);
                    combo->lineEdit()->selectAll();
                    QTest::keyClicks(combo, QString::fromUtf8(e.struttura));
                    QTest::keyClick(combo, Qt::Key_Return);
                    QApplication::processEvents();
                } else {
                    EXPECT_TRUE(g.scegliVoce(cella("Struttura"), QString::fromUtf8(e.struttura)));
                }
                EXPECT_TRUE(g.scegliVoce(cella("CoefEsposizione"), QString::fromUtf8(e.esposizione)));
                EXPECT_TRUE(g.scriviCella(cella("Sup"), QString::number(e.sup)));
                EXPECT_TRUE(g.scriviCella(cella("DT"), QString::number(e.dt)));
                g.setRigaCorrente(int(i) + 1);
            }
            const Ventilazione& v = Ventilazioni[z - 1];
            digita(f.txtSPianta, QString::number(v.s));
            digita(f.txtAltezza, QString::number(v.h));
            const int n = f.cmbRicambi->findText(QString::number(v.n));
            ASSERT_GE(n, 0);
            f.cmbRicambi->setCurrentIndex(n);
            digita(f.cmbRicambi, QString::number(v.n));
            digita(f.txtDT, QString::number(v.dt));
            f.cmdAggiornaSemplificato->click();
        }

        // A split by volume started again over the demands given in every zone: the question names them, No
        // leaves every zone as it was, and zone 3 goes back to its simplified calculation.
        const QString tutte =
            QStringLiteral("SELECT Zona || '|' || TipoDiCalcolo || '|' || Fabbisogno FROM DatiZone");
        const QStringList prima = righe(tutte);
        f.OptCalcOption[1]->click();
        digita(f.txtFabbisognoTotale, QStringLiteral("200000"));
        EXPECT_EQ(righe(tutte), prima);
        f.OptCalcOption[3]->click();
        EXPECT_EQ(righe(tutte), prima);
        f.tlbOpzioni_BtnClick(0, QString());
        fatto = true;
    });
    {
        // Choosing the simplified method before any element is entered says that the zone's demand is
        // 0 W until there are elements: the user reads it and goes on.
        ScriptedUiScope formUi;
        formUi->answer(MsgBox::Ok);
        formUi->answer(MsgBox::Ok);
        formUi->answer(MsgBox::No);
        w->griglie().btnDettaglioZona()->click();
        ASSERT_EQ(formUi->boxes().size(), 3u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(formUi->boxes()[i].text.startsWith(modLingua::Testo(141)))
                << formUi->boxes()[i].text.toStdString();
        }
        EXPECT_EQ(formUi->boxes()[2].text.toStdString(),
                  modLingua::Testo(912).arg(QStringLiteral("1, 2, 3")).toStdString());
        EXPECT_EQ(formUi->boxes()[2].buttons, MsgBox::YesNo);
    }
    ASSERT_TRUE(fatto);
    EXPECT_TRUE(ui->boxes().empty()) << ui->boxes().front().text.toStdString();

    // Each zone's demand from its own inputs: the known value; the elements' exposure x U x A x dT,
    // each rounded to whole watts, plus the ventilation S x h x n x dT x 0.35.
    EXPECT_EQ(numero(QStringLiteral("SELECT Fabbisogno FROM DatiZone WHERE Zona = 1")), FabbisognoNoto);
    for (int z = 1; z < 3; ++z) {
        double atteso = 0;
        for (const Elemento& e : Elementi[z - 1]) {
            const double u =
                catalogoNumero(QStringLiteral("SELECT datoStruttura FROM ComboStruttura WHERE \"0\" = ?"),
                               {QString::fromUtf8(e.struttura)});
            const double esp = catalogoNumero(
                QStringLiteral("SELECT datoEsposizione FROM ComboCoeffEsposizione WHERE \"0\" = ?"),
                {QString::fromUtf8(e.esposizione)});
            atteso += std::round(esp * u * e.sup * e.dt);
        }
        const Ventilazione& v = Ventilazioni[z - 1];
        atteso += v.s * v.h * v.n * v.dt * 0.35;
        EXPECT_NEAR(numero(QStringLiteral("SELECT Fabbisogno FROM DatiZone WHERE Zona = ?"), {z + 1}), atteso,
                    1e-6)
            << z + 1;
        EXPECT_EQ(numero(QStringLiteral("SELECT TipoDiCalcolo FROM DatiZone WHERE Zona = ?"), {z + 1}), 4);
    }
    coerente("the demands");
}

// Runs the steps on the windows of a drawing dialog as they come up, once each.
void suDialogo(DialogoDisegno& d, std::function<void()> passo) {
    auto* poll = new QTimer;
    auto fatto = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, [poll, &d, passo, fatto] {
        if (!*fatto && d.finestra() != nullptr && d.finestra()->isVisible()) {
            *fatto = true;
            poll->stop();
            poll->deleteLater();
            passo();
        }
    });
    poll->start(1);
}

// Page 4: each zone's group rated in another mode, its units laid out and drawn.
void GiornataProgettista::ventilari() {
    pagina(3);
    grid::DataGrid& griglia = *w->griglie().grdDatiVentilari();
    ASSERT_EQ(griglia.righe(), 3);
    griglia.setRigaCorrente(0);
    bool fatto = false;
    quandoAperto<mDatiVentilari>([&](mDatiVentilari& f) {
        const auto disegna = [&] {
            const bool soffitto = f.cmbPosizione->currentText().contains(QLatin1String("soffitto"));
            DisegnaVentilari& d = soffitto ? static_cast<DisegnaVentilari&>(f.dialogoDisegnoSoffitto())
                                           : f.dialogoDisegnoParete();
            suDialogo(d, [&d] { d.cmdOk_Click(); });
            f.tlbOpzioni_BtnClick(5);
        };
        const auto ricircoli = [&] {
            f.cmbRicircoli->setCurrentIndex(0);
            f.cmbRicircoli_Click();
        };
        // Group 1: the automatic choice, its first proposal taken. Each group needs its minimum air
        // changes picked first.
        ricircoli();
        f.optCalcoli[0]->click();
        QTimer::singleShot(0, &f, [&] {
            QApplication::processEvents();
            auto* picker = f.findChild<mRisultatiProponiModello*>();
            ASSERT_NE(picker, nullptr);
            (picker->SSDBGrid1->isVisible() ? picker->SSDBGrid1 : picker->SSDBGrid2)->setRigaCorrente(0);
            picker->cmdSeleziona->click();
        });
        f.tlbOpzioni_BtnClick(4);
        disegna();
        // Group 2: the size for two units.
        f.tlbOpzioni_BtnClick(2);
        ricircoli();
        f.optCalcoli[1]->click();
        digita(f.txtNVentilari, QStringLiteral("2"));
        f.tlbOpzioni_BtnClick(4);
        disegna();
        // Group 3: the output of four units of a model.
        f.tlbOpzioni_BtnClick(2);
        ricircoli();
        f.optCalcoli[3]->click();
        f.cmbGrandezza->setCurrentIndex(f.cmbGrandezza->findText(QStringLiteral("6")));
        f.cmbGrandezza_Click();
        digita(f.txtNVentilari, QStringLiteral("4"));
        f.tlbOpzioni_BtnClick(4);
        disegna();
        f.tlbOpzioni_BtnClick(0);
        fatto = true;
    });
    w->griglie().btnDettaglioTermo()->click();
    ASSERT_TRUE(fatto);
    EXPECT_TRUE(ui->boxes().empty()) << ui->boxes().front().text.toStdString();

    // Each group's output covers its zone's demand, with one drawn unit per unit counted.
    for (const QString& r : righe(QStringLiteral(
             "SELECT z.Zona, z.Fabbisogno, v.ResaTotale, v.NumeroVentilari, (SELECT COUNT(*) FROM "
             "DatiGraficiVentilari g WHERE g.ID_Ventilaro = v.ID) FROM DatiVentilari v JOIN DatiZone z ON "
             "z.ID = v.id_zona ORDER BY z.Zona"))) {
        const QStringList c = r.split(QLatin1Char('|'));
        EXPECT_GE(c[2].toDouble(), c[1].toDouble()) << r.toStdString();
        EXPECT_GT(c[3].toInt(), 0) << r.toStdString();
        EXPECT_EQ(c[3], c[4]) << r.toStdString();
    }
    coerente("the units drawn");

    // The corridor's group taken by a window, moved along the corridor, then turned half round.
    const auto unitaCorridoio = [&] {
        std::map<QString, Entita> perId;
        for (const Entita& e : entita("DBCTermo")) {
            perId.emplace(e.id, e);
        }
        std::vector<Entita> u;
        for (const QString& id : righe(QStringLiteral(
                 "SELECT g.id_graficoVentilaro FROM DatiGraficiVentilari g JOIN DatiZone z ON z.ID = "
                 "g.ID_Zona WHERE z.Zona = 2 ORDER BY g.NumeroVentilaro"))) {
            u.push_back(perId.at(id.trimmed()));
        }
        return u;
    };
    const std::vector<Entita> prima = unitaCorridoio();
    ASSERT_EQ(prima.size(), 2u);
    const QRectF riquadro(QPointF(29.5, 0.1), QPointF(31, 39.5));
    const auto finestra = [&](const char* voceScelta) {
        voce("mnSelezioneMultiplaVentilari")->trigger();
        clic(riquadro.left(), riquadro.top());
        ui->answerPopup(QLatin1String(voceScelta));
        clic(riquadro.right(), riquadro.bottom());
    };
    finestra("mnSpostaVentilaro");
    // The window's centre goes to the click.
    const QPointF destinazione(30.25, 19);
    const QPointF spostamento = destinazione - riquadro.center();
    clic(destinazione.x(), destinazione.y());
    finestra("mnRuotaP180");
    const std::vector<Entita> dopo = unitaCorridoio();
    for (std::size_t i = 0; i < dopo.size(); ++i) {
        EXPECT_NEAR(dopo[i].x1, prima[i].x1 + spostamento.x(), 1e-9) << i;
        EXPECT_NEAR(dopo[i].y1, prima[i].y1 + spostamento.y(), 1e-9) << i;
        EXPECT_EQ(std::fmod(dopo[i].rad - prima[i].rad + 360, 360), 180) << i;
    }
    EXPECT_TRUE(ui->boxes().empty()) << ui->boxes().front().text.toStdString();
    coerente("the corridor's group moved and turned");
}

// Page 6: a door air-curtain unit placed in zone 3 and rated with the picker's second model.
void GiornataProgettista::porta() {
    pagina(4);
    DrawingControl& dbc = *w->DBC();
    QString modello;
    int scelte = 0;
    const auto scegli = [&](mSceltaUSP& p) {
        if (++scelte == 1) {
            p.SSDBGrid1->setRigaCorrente(1);
            modello = p.SSDBGrid1->valore(1, QStringLiteral("modello")).toString();
            p.cmdOK->click();
            // The next placement is not wanted: its picker is closed.
            quandoAperto<mSceltaUSP>([](mSceltaUSP& q) { q.cmdAnnulla->click(); });
        }
    };
    quandoAperto<mSceltaUSP>(scegli);
    dbc.queueInput(DrawingControl::InputPoint, 45, 1.5);
    w->pagineFinestra().barraUSP().tlbFunzioniUSP_BtnClick(0);
    const QStringList porte =
        righe(QStringLiteral("SELECT z.Zona, u.NomeVentilaro, u.ResaUSP, u.PortataUSP FROM DatiUSP u JOIN "
                             "DatiZone z ON z.ID = u.ID_Zona"));
    ASSERT_EQ(porte.size(), 1);
    const QStringList p = porte[0].split(QLatin1Char('|'));
    EXPECT_EQ(p[0], QStringLiteral("3"));
    EXPECT_EQ(p[1], modello);
    EXPECT_GT(p[2].toDouble(), 0);
    // The water flow of its output over the job's temperature drop (kg/h), to the whole kilogram.
    EXPECT_NEAR(p[3].toDouble(), p[2].toDouble() * 0.86 / SaltoTermico, 0.5);
    EXPECT_TRUE(ui->boxes().empty()) << ui->boxes().front().text.toStdString();
    coerente("the door unit");
}

// Page 7: the boiler room, the paired main drawn by hand from it through every zone, the units
// connected to its lines automatically, and the door unit's pipes drawn by hand.
void GiornataProgettista::tubi() {
    pagina(5);
    DrawingControl& dbc = *w->DBC();
    BarraTubi& barra = w->pagineFinestra().barraTubi();
    dbc.queueInput(DrawingControl::InputPoint, Centrale.x(), Centrale.y());
    barra.tlbFunzioniTubi_BtnClick(0);
    w->mnZoomAdatta_Click();
    // A pipe is given by its two ends, then its corners in order.
    barra.tlbFunzioniTubi_BtnClick(1);
    clic(Centrale.x(), Centrale.y() + 0.5);
    clic(Dorsale.back().x(), Dorsale.back().y());
    for (std::size_t i = 0; i + 1 < Dorsale.size(); ++i) {
        clic(Dorsale[i].x(), Dorsale[i].y());
    }
    ui->answerPopup(QStringLiteral("mnTerminaIns"));
    clic(Dorsale.back().x(), Dorsale.back().y(), 2);
    // Each straight line of the main beside a column of units: the line picked, then a window over
    // that column alone.
    for (const Colonna& c : Colonne) {
        // The run ends with a word on what it connected: both branches of every unit of the column.
        std::set<QString> unita;
        for (const QString& id :
             righe(QStringLiteral("SELECT id_graficoVentilaro FROM DatiGraficiVentilari"))) {
            unita.insert(id.trimmed());
        }
        int colonna = 0;
        for (const Entita& e : entita("DBCTermo")) {
            colonna += unita.count(e.id) && std::abs(e.x1 - c.unita) < 0.01;
        }
        ScriptedUiScope resoconto;
        resoconto->answer(MsgBox::Ok);
        voce("mnCollegamentoMultiplo")->trigger();
        clic(c.linea, 20);
        clic(std::min(c.linea, c.unita) - 1, -0.5);
        clic(std::max(c.linea, c.unita) + 1, 40.5);
        ASSERT_EQ(resoconto->boxes().size(), 1u) << c.linea;
        EXPECT_TRUE(
            resoconto->boxes()[0].text.startsWith(modLingua::Testo(894).arg(2 * colonna).arg(2 * colonna)))
            << resoconto->boxes()[0].text.toStdString();
    }
    EXPECT_TRUE(ui->boxes().empty()) << ui->boxes().front().text.toStdString();
    EXPECT_EQ(
        righe(QStringLiteral("SELECT COUNT(*) FROM DatiGraficiVentilari g WHERE NOT EXISTS (SELECT 1 "
                             "FROM DatiTubi t WHERE t.DBGraficoNodoF = 'DBCTermo' AND t.id_graficoNodoF IN ("
                             "g.id_graficoAttacco1, "
                             "g.id_graficoAttacco2))")),
        QStringList{"0"})
        << "every unit connected";

    // The door unit's supply and return drawn by hand from the main's last line, each with one corner.
    std::map<QString, Entita> attacchi;
    for (const Entita& e : entita("DBCTermo")) {
        attacchi.emplace(e.id, e);
    }
    const QStringList porta =
        righe(QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2 FROM DatiUSP"));
    ASSERT_EQ(porta.size(), 1);
    for (const QString& id : porta[0].split(QLatin1Char('|'))) {
        const Entita& a = attacchi.at(id.trimmed());
        const bool mandata = a.testo.endsWith(QLatin1Char('A'));
        const double y = mandata ? 4 : 3;
        barra.tlbFunzioniTubi_BtnClick(mandata ? 2 : 3);
        clic(57, y);
        clic(a.x1, a.y1);
        clic(a.x1, y);
        ui->answerPopup(QStringLiteral("mnTerminaIns"));
        clic(a.x1, y, 2);
        // Only a supply (2) or return (3) pipe ends on the door unit's attachment. The two drawings
        // count their ids apart, so the main holds a piece of the same id: a node is its id and drawing.
        EXPECT_EQ(righe(QStringLiteral("SELECT DISTINCT Tipologia FROM DatiTubi WHERE id_graficoNodoF = ? "
                                       "AND DBGraficoNodoF = 'DBCTermo'"),
                        {a.id}),
                  QStringList{QString::number(mandata ? 2 : 3)});
    }
    EXPECT_TRUE(ui->boxes().empty()) << ui->boxes().front().text.toStdString();
    coerente("the pipes");
}

// The calculated networks against the inputs: each unit's flow from its output, each segment's length
// from its drawn pipes, its velocity from its flow and its pipe's bore in the catalogue, every circuit's
// drop with its valves the pump head and the largest without them, and the water content of the
// pipes and units in the pump data.
void GiornataProgettista::controllaRete() {
    // Each segment ending on a unit carries its unit's flow: output x 0.86 / dT (kg/h, to the kilogram).
    std::map<QString, double> resaUnita;
    for (const QString& r : righe(QStringLiteral(
             "SELECT g.id_graficoAttacco1, g.id_graficoAttacco2, v.ResaTotale / v.NumeroVentilari FROM "
             "DatiGraficiVentilari g JOIN DatiVentilari v ON v.ID = g.ID_Ventilaro UNION ALL SELECT "
             "id_graficoAttacco1, id_graficoAttacco2, ResaUSP FROM DatiUSP"))) {
        const QStringList c = r.split(QLatin1Char('|'));
        resaUnita[c[0].trimmed()] = resaUnita[c[1].trimmed()] = c[2].toDouble();
    }
    struct Tratto {
        qint64 padre;
        int rete;
        QString estremo;
        double lunghezza, portata, velocita, dpBil, dpTubo, dpTermo, di;
        QString dn;
    };
    std::map<qint64, Tratto> tratti;
    for (const QString& r : righe(QStringLiteral("SELECT ID_Tratto, ID_TrattoPADRE, TipoDiRete, IDEstremo, "
                                                 "LunghezzaTot, Portata, Velocita, DPBil, DPTubo, DPTermo, "
                                                 "DITubo, DNTubo FROM DatiTubiCalcolo"))) {
        const QStringList c = r.split(QLatin1Char('|'));
        tratti[c[0].toLongLong()] = {c[1].toLongLong(), c[2].toInt(),     c[3].trimmed(),  c[4].toDouble(),
                                     c[5].toDouble(),   c[6].toDouble(),  c[7].toDouble(), c[8].toDouble(),
                                     c[9].toDouble(),   c[10].toDouble(), c[11].trimmed()};
    }
    ASSERT_FALSE(tratti.empty());
    std::map<qint64, double> pezzi;
    for (const QString& r : righe(QStringLiteral("SELECT i.ID_Tratto, SUM(t.Lunghezza) FROM "
                                                 "DatiIDGraficiTubi i JOIN DatiTubi t ON t.id_grafico = "
                                                 "i.id_grafico GROUP BY i.ID_Tratto"))) {
        pezzi[r.section(QLatin1Char('|'), 0, 0).toLongLong()] = r.section(QLatin1Char('|'), 1, 1).toDouble();
    }
    const double salto = numero(QStringLiteral("SELECT DT FROM DatiGenerali"));
    std::map<int, double> prevalenza;
    for (const auto& [id, t] : tratti) {
        SCOPED_TRACE(id);
        if (!t.estremo.isEmpty()) {
            ASSERT_TRUE(resaUnita.count(t.estremo));
            EXPECT_NEAR(t.portata, resaUnita[t.estremo] * 0.86 / salto, 0.5);
        }
        EXPECT_NEAR(t.lunghezza, pezzi[id], 0.005 + 1e-9); // stored to the centimetre
        EXPECT_NEAR(t.di, catalogoNumero(QStringLiteral("SELECT DInt FROM Tubazioni WHERE DNom = ?"), {t.dn}),
                    1e-4);
        EXPECT_NEAR(t.velocita, 0.36 * t.portata / (t.di * t.di), 0.005);
    }
    // Each circuit from the pump to a unit: its drop with the valves on its way is the network's
    // head; the index circuit, the largest without valves, needs none. Stored drops are whole daPa.
    for (int rete : {2, 3}) {
        double massimo = 0;
        std::vector<std::pair<double, double>> circuiti; // with and without valves, and the tolerance
        for (const auto& [id, t] : tratti) {
            if (t.rete != rete || t.estremo.isEmpty()) {
                continue;
            }
            double conValvole = t.dpTermo, senza = t.dpTermo, tolleranza = 0.5;
            for (qint64 k = id; k > 0; k = tratti.at(k).padre) {
                senza += tratti.at(k).dpTubo;
                conValvole += tratti.at(k).dpTubo + tratti.at(k).dpBil;
                tolleranza += 1;
            }
            massimo = std::max(massimo, senza);
            circuiti.emplace_back(conValvole, tolleranza);
        }
        ASSERT_FALSE(circuiti.empty());
        const double testa = numero(rete == 2 ? QStringLiteral("SELECT PrevalenzaPompa_A FROM DatiGenerali")
                                              : QStringLiteral("SELECT PrevalenzaPompa_R FROM DatiGenerali"));
        EXPECT_NEAR(massimo, testa, circuiti.front().second) << rete;
        for (const auto& [conValvole, tolleranza] : circuiti) {
            EXPECT_NEAR(conValvole, testa, tolleranza) << rete;
        }
    }

    // The water content: the inner volume of every segment's pipe and the units' water (dm3).
    double acqua = 0;
    for (const auto& [id, t] : tratti) {
        acqua += M_PI / 4 * t.di * t.di / 1e6 * t.lunghezza * 1000;
    }
    for (const QString& r : righe(QStringLiteral(
             "SELECT v.PolaritaMotore, v.Ranghi, v.Grandezza, v.NumeroVentilari FROM DatiVentilari v"))) {
        const QStringList c = r.split(QLatin1Char('|'));
        acqua += c[3].toDouble() *
                 catalogoNumero(QStringLiteral("SELECT ContenutoAcqua FROM TarvoTecnica WHERE classe = ? AND "
                                               "rango = ? AND Grandezza = ?"),
                                {c[0] + QLatin1Char('P'), c[1].toInt(), c[2].toInt()});
    }
    for (const QString& id : righe(QStringLiteral("SELECT IDVentilaro FROM DatiUSP"))) {
        acqua += catalogoNumero(
            QStringLiteral("SELECT ContenutoAcqua FROM USP_DatiTecnici WHERE ID_Modello = ?"), {id.toInt()});
    }
    QString mostrato;
    quandoAperto<mDatiPompa>([&](mDatiPompa& d) {
        mostrato = d.lblContH2O->text();
        d.cmdOK->click();
    });
    w->pagineFinestra().barraCalcoli()->tlbCalcoli_BtnClick(4);
    EXPECT_EQ(mostrato, QString::number(std::round(acqua)));
}

// Page 8: the analysis, the calculation, the valve list read, a diameter imposed, the recalculation.
void GiornataProgettista::calcolo() {
    pagina(6);
    ASSERT_EQ(w->PaginaAttiva, 8);
    BarraCalcoli& barra = *w->pagineFinestra().barraCalcoli();
    // The analysis asks first, then says each network was analysed.
    ui->answer(MsgBox::Yes);
    ui->answer(MsgBox::Ok);
    ui->answer(MsgBox::Ok);
    barra.tlbCalcoli_BtnClick(0);
    ui->answer(MsgBox::Yes);
    barra.tlbCalcoli_BtnClick(1);
    EXPECT_EQ(ui->boxes().size(), 4u);
    EXPECT_EQ(ui->pendingAnswers(), 0u);
    ASSERT_NO_FATAL_FAILURE(controllaRete());

    // The valve list: the supply network's segments whose balancing valve closes something.
    int valvole = -1;
    quandoAperto<mDpBilanciamento>([&](mDpBilanciamento& d) {
        valvole = d.grdBilanciamenti->righe();
        d.close();
    });
    barra.btnDPBilComplessivi()->click();
    EXPECT_EQ(valvole, int(numero(QStringLiteral(
                           "SELECT COUNT(*) FROM DatiTubiCalcolo WHERE TipoDiRete = 2 AND DPBil > 0"))));

    // The door unit's supply branch gets a pipe one size up, kept by "Ricalcola".
    grid::DataGrid& griglia = *w->griglie().grdDatiTubi();
    griglia.caricaTutto();
    const QString idPorta = righe(QStringLiteral("SELECT id_graficoAttacco1 FROM DatiUSP"))[0];
    int riga = -1;
    for (int r = 0; r < griglia.righe(); ++r) {
        if (griglia.valore(r, QStringLiteral("TipoDiRete")).toInt() == 2 &&
            griglia.valore(r, QStringLiteral("TipoEstremo")).toInt() == 1000) {
            riga = r;
        }
    }
    ASSERT_GE(riga, 0);
    griglia.setRigaCorrente(riga);
    const QString prima = griglia.valore(riga, QStringLiteral("DNTubo")).toString();
    QString scelto;
    quandoAperto<mCambiaDiametro>([&](mCambiaDiametro& d) {
        int r = 0;
        while (r + 1 < d.grdDatiTubi->rowCount() && d.grdDatiTubi->item(r, 0)->text() != prima) {
            ++r;
        }
        d.grdDatiTubi->setCurrentCell(r + 1, 0);
        scelto = d.grdDatiTubi->item(r + 1, 0)->text();
        d.cmdOK->click();
    });
    barra.tlbCalcoli_BtnClick(3);
    ASSERT_FALSE(scelto.isEmpty());
    EXPECT_NE(scelto, prima);
    // "Ricalcola" keeps what the user imposed, so it asks nothing.
    barra.tlbCalcoli_BtnClick(2);
    EXPECT_EQ(ui->boxes().size(), 4u);
    EXPECT_EQ(righe(QStringLiteral("SELECT DNTubo, TuboImposto FROM DatiTubiCalcolo WHERE TipoDiRete = 2 AND "
                                   "TipoEstremo = 1000")),
              QStringList{scelto + QStringLiteral("|1")});
    ASSERT_NO_FATAL_FAILURE(controllaRete());
    EXPECT_EQ(ui->pendingAnswers(), 0u);
    coerente("the calculation");
}

// The print dialog of the print command, acted on once it is up.
void conStampe(mProgetto& w, const std::function<void(mStampe&)>& passo) {
    quandoAperto<mStampe>([passo](mStampe& d) {
        passo(d);
        if (d.isVisible()) {
            d.close();
        }
    });
    w.pagineFinestra().menu()->azione(QStringLiteral("mnStampa"))->trigger();
}

// The reports: the technical report and the priced bill with its pipes and valves in one RTF, the
// plan printed to a PDF file and exported as DXF.
void GiornataProgettista::stampe() {
    const QString rtf = root.filePath(QStringLiteral("Relazione.rtf"));
    scriviRelazione(rtf);
    const rtfreader::Document doc = rtfreader::parseFile(rtf);
    const QLocale it(QLocale::Italian);
    const auto tabella = [&](const QString& intestazione) -> const rtfreader::Table* {
        for (const rtfreader::Table& t : doc.tables) {
            if (!t.rows.empty() && t.rowTexts(0).value(0) == intestazione) {
                return &t;
            }
        }
        ADD_FAILURE() << "no table headed " << intestazione.toStdString();
        return nullptr;
    };

    // The technical report: the water, each zone's demand and each group's output, whole watts.
    EXPECT_TRUE(doc.bodyText().contains(QStringLiteral("Temperatura di mandata:\t80\t°C")));
    EXPECT_TRUE(doc.bodyText().contains(QStringLiteral("Salto termico:\t10\t°C")));
    QStringList zone, gruppi;
    for (const QString& r : righe(QStringLiteral("SELECT z.Zona, z.Fabbisogno, v.DescrizioneModello, "
                                                 "v.NumeroVentilari, v.ResaTotale FROM DatiZone z JOIN "
                                                 "DatiVentilari v ON v.id_zona = z.ID ORDER BY z.Zona"))) {
        const QStringList c = r.split(QLatin1Char('|'));
        zone << c[0] + QLatin1Char(' ') + QString::number(std::round(c[1].toDouble()));
        gruppi << QStringList{c[0], c[2], c[3], QString::number(std::round(c[4].toDouble()))}.join(
            QLatin1Char(' '));
    }
    const rtfreader::Table* tz = tabella(QStringLiteral("Zona"));
    ASSERT_NE(tz, nullptr);
    QStringList stampate;
    for (std::size_t r = 1; r < tz->rows.size(); ++r) {
        stampate << tz->rowTexts(int(r)).value(0) + QLatin1Char(' ') + tz->rowTexts(int(r)).value(5);
    }
    EXPECT_EQ(stampate, zone);
    stampate.clear();
    for (const rtfreader::Table& t : doc.tables) {
        if (!t.rows.empty() && t.rowTexts(0).value(0) == QLatin1String("Zona") && t.rowTexts(0).size() == 9) {
            for (std::size_t r = 1; r < t.rows.size(); ++r) {
                const QStringList c = t.rowTexts(int(r));
                stampate << QStringList{c[0], c[6], c[7], c[8]}.join(QLatin1Char(' '));
            }
        }
    }
    EXPECT_EQ(stampate, gruppi);

    // The priced bill: each line the catalogue's price less the 10 % discount, times the count; the
    // net total their sum.
    const rtfreader::Table* tv = tabella(QStringLiteral("Modello"));
    ASSERT_NE(tv, nullptr);
    double totale = 0;
    std::map<QString, int> conteggi;
    for (const QString& r : righe(QStringLiteral("SELECT DescrizioneModello, SUM(NumeroVentilari) FROM "
                                                 "DatiVentilari GROUP BY DescrizioneModello"))) {
        conteggi[r.section(QLatin1Char('|'), 0, 0)] = r.section(QLatin1Char('|'), 1, 1).toInt();
    }
    ASSERT_EQ(tv->rows.size(), conteggi.size() + 1);
    for (std::size_t r = 1; r < tv->rows.size(); ++r) {
        const QStringList c = tv->rowTexts(int(r));
        const double listino = catalogoNumero(
            QStringLiteral("SELECT p.PrezzoTubiAcciaio FROM PrezziTarvo p JOIN modelliTarvo m ON m.ID = "
                           "p.ModelloTarvo WHERE m.modello = ? AND p.Lingua = 0"),
            {c[0]});
        const double prezzo = listino * (1 - 0.10);
        EXPECT_EQ(c[3], it.toString(prezzo, 'f', 2)) << c[0].toStdString();
        EXPECT_EQ(c[4].toInt(), conteggi[c[0]]) << c[0].toStdString();
        EXPECT_EQ(c[5], it.toString(prezzo * conteggi[c[0]], 'f', 2)) << c[0].toStdString();
        totale += prezzo * conteggi[c[0]];
    }
    const rtfreader::Table* tt = tabella(QStringLiteral("Totale prezzo netto:"));
    ASSERT_NE(tt, nullptr);
    EXPECT_EQ(tt->rowTexts(0).value(1), it.toString(totale, 'f', 2) + QStringLiteral(" [€]"));

    // The pipes by bore: each bore's length over both networks, to the whole metre.
    const rtfreader::Table* tp = tabella(QStringLiteral("DN tubo"));
    ASSERT_NE(tp, nullptr);
    QStringList attese, lette;
    for (const QString& r :
         righe(QStringLiteral("SELECT DNTubo, SUM(LunghezzaTot) FROM DatiTubiCalcolo GROUP BY "
                              "DNTubo ORDER BY MIN(DITubo)"))) {
        attese << r.section(QLatin1Char('|'), 0, 0) + QLatin1Char(' ') +
                      QString::number(std::round(r.section(QLatin1Char('|'), 1, 1).toDouble()));
    }
    for (std::size_t r = 1; r < tp->rows.size(); ++r) {
        lette << tp->rowTexts(int(r)).value(0) + QLatin1Char(' ') + tp->rowTexts(int(r)).value(2);
    }
    EXPECT_EQ(lette, attese);

    // The report as the word processor lays it out: the same figures in its PDF's text.
    if (!libreoffice::soffice().isEmpty() && libreoffice::hasPdfToText()) {
        const QString pdfRelazione =
            libreoffice::convertToPdf({rtf}, root.filePath(QStringLiteral("pdf"))).value(0);
        ASSERT_FALSE(pdfRelazione.isEmpty());
        const QString testo = libreoffice::pdfPages(pdfRelazione).join(QLatin1Char('\n'));
        QStringList cifre;
        for (const QString& z : zone) {
            cifre << z.section(QLatin1Char(' '), -1);
        }
        for (const QString& g : gruppi) {
            cifre << g.section(QLatin1Char(' '), -1);
        }
        cifre << it.toString(totale, 'f', 2);
        for (const QString& c : cifre) {
            EXPECT_TRUE(testo.contains(c)) << c.toStdString();
        }
    }

    // The plan printed into a PDF file, as the print dialog's "Print to file" does.
    struct SuFile : PrinterChooser {
        QString pdf;
        std::unique_ptr<QPrinter> suFile() const {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        }
        // The file the user names in place of the one proposed.
        std::unique_ptr<QPrinter> choosePrinter(QWidget*, const QString&) override { return suFile(); }
    };
    auto scelta = std::make_unique<SuFile>();
    const QString pdf = root.filePath(QStringLiteral("Pianta.pdf"));
    scelta->pdf = pdf;
    auto precedente = setPrinterChooser(std::move(scelta));
    ui->answer(MsgBox::Ok); // "Stampa terminata"
    conStampe(*w, [](mStampe& d) { d.tlbOpzioni_BtnClick(2); });
    setPrinterChooser(std::move(precedente));
    QFile stampata(pdf);
    ASSERT_TRUE(stampata.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stampata.read(5) == "%PDF-");

    // The plan exported as DXF and read back: one closed polyline per zone, one insert per unit.
    const QString dxf = root.filePath(QStringLiteral("Pianta.dxf"));
    ui->answerFile(dxf, EsportaDisegno::FiltroDxf());
    ui->answer(MsgBox::Ok); // "File ... Salvato."
    conStampe(*w, [](mStampe& d) { d.tlbOpzioni_BtnClick(3); });
    bool letto = false;
    const DxfLetto disegno = LettoreDxfTest::leggi(dxf, &letto);
    ASSERT_TRUE(letto);
    int zoneChiuse = 0, unita = 0;
    for (const DxfLetto::Entita* e : disegno.di("POLYLINE")) {
        zoneChiuse += e->layer == "ZONA" && e->chiusa;
    }
    std::map<std::string, int> blocchi;
    for (const DxfLetto::Entita* e : disegno.di("INSERT")) {
        ++blocchi[e->blocco];
    }
    EXPECT_EQ(zoneChiuse, 3);
    const int porte = int(numero(QStringLiteral("SELECT COUNT(*) FROM DatiUSP")));
    int simboli = 0;
    for (const QString& r :
         righe(QStringLiteral("SELECT BlockName, COUNT(*) FROM DatiGraficiVentilari GROUP BY BlockName"))) {
        const std::string blocco = r.section(QLatin1Char('|'), 0, 0).toStdString();
        EXPECT_EQ(blocchi[blocco], r.section(QLatin1Char('|'), 1, 1).toInt()) << blocco;
        simboli += blocchi[blocco];
    }
    for (const auto& [b, n] : blocchi) {
        unita += b.rfind("VENTILARO", 0) == 0 ? n : 0;
    }
    EXPECT_EQ(unita, simboli + porte) << "one insert per unit and per door unit";
    EXPECT_EQ(blocchi["ATTACCO"], 2 * unita);
    EXPECT_EQ(ui->pendingAnswers(), 0u);
}

QStringList GiornataProgettista::fotografia(const QString& altra) {
    QStringList f;
    for (const QString& tabella :
         righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                              "'sqlite%' ORDER BY name"),
               {}, altra)) {
        // The saved analyses get new keys at every save.
        QStringList colonne;
        for (const QString& c :
             righe(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabella}, altra)) {
            if (tabella != QLatin1String("DatiAnalisiReti") ||
                (c != QLatin1String("ID") && c != QLatin1String("ID_Padre"))) {
                colonne << QLatin1Char('"') + c + QLatin1Char('"');
            }
        }
        for (const QString& r : righe(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid")
                                          .arg(colonne.join(QLatin1Char(',')), tabella))) {
            f << tabella + QLatin1Char(':') + r;
        }
    }
    for (const char* nome : {"DBCMain", "DBCTermo"}) {
        for (const Entita& e : entita(nome, altra)) {
            f << QStringLiteral("%1:%2 %3 %4 %5 %6 %7 %8 %9 %10")
                     .arg(QLatin1String(nome), e.layer, e.tipo, e.id)
                     .arg(e.x1)
                     .arg(e.y1)
                     .arg(e.x2)
                     .arg(e.y2)
                     .arg(e.rad)
                     .arg(e.testo);
        }
    }
    return f;
}

// Both reports, the technical one and the priced bill with a 10 % discount, written to `rtf` through
// the print dialog.
void GiornataProgettista::scriviRelazione(const QString& rtf) {
    ui->answerFile(rtf);
    conStampe(*w, [](mStampe& d) {
        d.optStampe[0]->setChecked(true);
        d.optStampe[1]->setChecked(true);
        d.optStampe_Click(1);
        d.TxtScontoA->setText(QStringLiteral("10"));
        // Numbers as an Italian desktop writes them, whatever this machine's regional setting.
        d.setLocaleNumeri(QLocale(QLocale::Italian));
        d.tlbOpzioni_BtnClick(1);
    });
}

QByteArray GiornataProgettista::relazione(const QString& nome) {
    const QString rtf = root.filePath(nome);
    scriviRelazione(rtf);
    QFile f(rtf);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << rtf.toStdString();
    QString testo = QString::fromLatin1(f.readAll());
    testo.replace(QRegularExpression(QStringLiteral("\\d{1,2}[/.-]\\d{1,2}[/.-]\\d{2,4}")),
                  QStringLiteral("<data>"));
    testo.replace(QRegularExpression(QStringLiteral("\\\\creatim[^}]*")), QStringLiteral("<data>"));
    return testo.toLatin1();
}

// The job closed, opened again, recalculated and closed: its rows, drawings and reports as they were.
void GiornataProgettista::riapertura() {
    const QByteArray prima = relazione(QStringLiteral("Prima.rtf"));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    coerente("the job closed");
    const QStringList chiuso = fotografia();
    modLavori::ApriLavoro(cartella());
    w = static_cast<mProgetto*>(TabellaProgetti::instance().Progetto(1));
    ASSERT_NE(w, nullptr);
    w->resize(1200, 800);
    pagina(6);
    w->pagineFinestra().barraCalcoli()->tlbCalcoli_BtnClick(2);
    EXPECT_EQ(relazione(QStringLiteral("Dopo.rtf")), prima);
    const QString dxf = root.filePath(QStringLiteral("Dopo.dxf"));
    ui->answerFile(dxf, EsportaDisegno::FiltroDxf());
    ui->answer(MsgBox::Ok);
    conStampe(*w, [](mStampe& d) { d.tlbOpzioni_BtnClick(3); });
    QFile primo(root.filePath(QStringLiteral("Pianta.dxf"))), secondo(dxf);
    ASSERT_TRUE(primo.open(QIODevice::ReadOnly) && secondo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(primo.readAll() == secondo.readAll()) << "the DXF export";
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(diverse(fotografia(), chiuso).toStdString(), "");
    coerente("the job opened again, recalculated and closed");
}

// The sample job of the repository is the job this day makes: its rows and drawings the same. With
// VENTILARI_RIFAI_ESEMPIO set the finished job replaces the sample first (after a change the program
// makes on purpose). The sample is read from a copy, so the source tree is never written otherwise.
void GiornataProgettista::esempio() {
    const QString esempio = sourceDir() + QStringLiteral("/resources/samples/Capannone");
    QStringList file;
    for (const QString& f : QDir(cartella()).entryList(QDir::Files | QDir::Hidden)) {
        if (!f.startsWith(QLatin1Char('.'))) {
            file << f;
        }
    }
    if (!qEnvironmentVariableIsEmpty("VENTILARI_RIFAI_ESEMPIO")) {
        QDir(esempio).removeRecursively();
        QDir().mkpath(esempio);
        for (const QString& f : file) {
            ASSERT_TRUE(QFile::copy(cartella() + QLatin1Char('/') + f, esempio + QLatin1Char('/') + f))
                << f.toStdString();
        }
    }
    const QString copia = root.filePath(QStringLiteral("Esempio"));
    QDir().mkpath(copia);
    for (const QString& f : QDir(esempio).entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(esempio + QLatin1Char('/') + f, copia + QLatin1Char('/') + f))
            << f.toStdString();
        QFile(copia + QLatin1Char('/') + f).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    EXPECT_EQ(QDir(copia).entryList(QDir::Files), file);
    EXPECT_EQ(diverse(fotografia(copia), fotografia()).toStdString(), "")
        << "run the test with VENTILARI_RIFAI_ESEMPIO=1 to make the sample again";
}

TEST_F(GiornataProgettista, FromAnEmptyJobToThePricedBill) {
    ASSERT_NO_FATAL_FAILURE(nuovoLavoro());
    ASSERT_NO_FATAL_FAILURE(pianta());
    ASSERT_NO_FATAL_FAILURE(fabbisogni());
    ASSERT_NO_FATAL_FAILURE(ventilari());
    ASSERT_NO_FATAL_FAILURE(porta());
    ASSERT_NO_FATAL_FAILURE(tubi());
    ASSERT_NO_FATAL_FAILURE(calcolo());
    ASSERT_NO_FATAL_FAILURE(stampe());
    ASSERT_NO_FATAL_FAILURE(riapertura());
    ASSERT_NO_FATAL_FAILURE(esempio());
}

} // namespace
