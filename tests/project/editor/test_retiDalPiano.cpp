// Networks drawn through the plan's commands (the pipe commands' clicks, the automatic connection's
// window, the units' and the boiler room's popups) on the designer's day's job, against what the
// analysis says of them and what the job then stores: a change after an analysis makes it stale, a unit
// on one network only is named and the calculation refused, the automatic connection connects a unit
// whole or not at all, and a pipe that closes a ring is named and its network refused.
#include "../../support/ScriptedUserInterface.h"
#include "LavoroEsempio.h"
#include "core/Impostazioni.h"
#include "core/modLingua.h"
#include "network/CalcoloReti.h"
#include "network/CatalogoTubi.h"
#include "project/editor/comandi/CancellaTubiPerTipo.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/USP.h"
#include "selection/Catalogo.h"
#include "support/network/CoerenzaLavoro.h"

#include <functional>

using modLingua::Testo;

namespace {

class RetiDalPiano : public LavoroEsempioTest {
protected:
    RetiDalPiano() {
        ui->onBox([this] { ui->answer(MsgBox::Yes); });
    }

    // Each case on a fresh copy of the job, as it was saved: analysed and calculated.
    void nuovaCopia() {
        dir = copia();
        apri(dir->path());
        host.pagina = 7;
        inizio = ui->boxes().size();
    }

    // A pipe drawn with the bar's button (1 supply and return, 2 supply, 3 return): its start and its
    // end clicked, then the points between, ended with "Termina inserimento".
    void tubo(int pulsante, QPointF inizio, QPointF fine, std::vector<QPointF> tra = {}) {
        host.pagina = 7;
        editor.eseguiPasso(
            [&] { TabellaComandi::avvia(editor, QStringLiteral("tlbFunzioniTubi"), pulsante); });
        tra.insert(tra.begin(), {inizio, fine});
        for (const QPointF& p : tra) {
            editor.DBC_MouseMove(p.x(), p.y());
            editor.DBC_Click(1, p.x(), p.y());
        }
        host.popupAnswers = {QStringLiteral("mnTerminaIns")};
        editor.DBC_Click(2, fine.x(), fine.y());
    }

    // A right click at `dove` on the page answered with the popup's item, and a click at `poi` for a
    // move.
    void popup(int pagina, QPointF dove, const char* voce, std::optional<QPointF> poi = {}) {
        host.pagina = static_cast<std::int16_t>(pagina);
        host.popupAnswers = {QLatin1String(voce)};
        editor.DBC_Click(2, dove.x(), dove.y());
        if (poi) {
            editor.DBC_Click(1, poi->x(), poi->y());
        }
    }

    // A door unit placed from the page's bar at the point.
    void nuovaUSP(QPointF dove) {
        host.pagina = 6;
        dbc.queueInput(DrawingControl::InputPoint, dove.x(), dove.y());
        dbc.queueInput(DrawingControl::InputCancelled);
        Avvii::PosizionaUSP(editor);
    }

    // The connection run from the menu over the window, the main picked at `principale`.
    void collega(QPointF principale, QPointF a, QPointF b) {
        host.pagina = 7;
        editor.eseguiPasso([&] { Avvii::mnCollegamentoMultiplo(editor); });
        for (const QPointF& p : {principale, a, b}) {
            editor.DBC_Click(1, p.x(), p.y());
        }
    }

    // "Calcola" on the analysed networks with the catalogue's pipes; the units it names as connected
    // on one side are kept.
    CalcoloReti::EsitoCalcolo calcola() {
        struct Finestra : CalcoloReti::FinestraCalcolo {
            QStringList unLato;
            bool ContinuaConVentilariNonCollegati(const QStringList&) override { return true; }
            void UnitaCollegateDaUnLato(const QStringList&, const QStringList& numeri) override {
                unLato = numeri;
            }
            void ReteNonBilanciata(int, const QString&) override {}
            void CalcoloEseguito() override {}
        } finestra;
        catalogo::Catalogo archivio;
        const std::vector<TuboCatalogo> tubi =
            TubiDelCatalogo(archivio, modGenerale::impostazioni().OffsetLinguaCorrente);
        for (auto& radice : radici) {
            radice->AzzeraCalcoliPrecedenti(true);
        }
        CalcoloReti::ContestoCalcolo c{*piano.database(), tubi, piano.Disegno().DpLineareTubi, radici,
                                       finestra};
        const CalcoloReti::EsitoCalcolo esito = CalcoloReti::BilanciaReti(c);
        unLato = finestra.unLato;
        return esito;
    }

    // The boxes shown since the case began.
    QStringList messaggi() {
        QStringList testi;
        for (std::size_t i = inizio; i < ui->boxes().size(); ++i) {
            testi << ui->boxes()[i].text;
        }
        return testi;
    }
    int righe(const QString& sql, const QVariantList& valori = {}) {
        return piano.database()->scalar(sql, valori).toInt();
    }
    int righeRete(int rete) {
        return righe(QStringLiteral("SELECT COUNT(*) FROM DatiTubiCalcolo WHERE TipoDiRete = ?"), {rete});
    }
    QStringList numeri(const char* strato) {
        return CoerenzaLavoro::numeriSulPiano(piano.percorsi().NomeDBGraficoMAIN, strato);
    }
    // The attachment `etichetta` ("R", "A", "USPR", "USPA") nearest the point.
    QPointF attacco(const char* etichetta, QPointF vicino) {
        QPointF migliore;
        double d = 1e9;
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoTERMO, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("TEXT")).trimmed() != QLatin1String(etichetta)) {
                continue;
            }
            const QPointF p = punto(r);
            const double dp = std::hypot(p.x() - vicino.x(), p.y() - vicino.y());
            if (dp < d) {
                d = dp;
                migliore = p;
            }
        }
        return migliore;
    }

    ScriptedUiScope ui;
    std::unique_ptr<QTemporaryDir> dir;
    std::size_t inizio = 0;
    QStringList unLato;
};

} // namespace

// Any change of the drawn network after an analysis throws it away in the change's step, node numbers
// included, and "Calcola" would ask to analyse again; a command that changes nothing of it keeps it.
TEST_F(RetiDalPiano, AChangeOfTheDrawnNetworkMakesTheAnalysisStale) {
    struct Caso {
        const char* nome;
        std::function<void()> cambia;
        bool superata;
    };
    const Caso casi[] = {
        {"a paired pipe from the main to a free point",
         [this] {
             tubo(1, {3, 22}, {10, 22});
         },
         true},
        {"the boiler room moved",
         [this] {
             const QPointF c = *centrale();
             popup(7, c + QPointF(0.8, -0.8), "mnSpostaCentrale", c + QPointF(2, 0));
         },
         true},
        {"the boiler room turned", [this] { popup(7, *centrale() + QPointF(0.8, -0.8), "mnRuotaCentrale"); },
         true},
        {"a door unit placed",
         [this] {
             nuovaUSP({45, 20});
         },
         true},
        {"the door unit moved",
         [this] {
             const QPointF u = *usp();
             popup(6, u, "mnSpostaVentilaroUSP", u + QPointF(1, 0));
         },
         true},
        {"the door unit turned", [this] { popup(6, *usp(), "mnRuotaP90USP"); }, true},
        {"a heater moved",
         [this] {
             popup(4, {1.5, 20}, "mnSpostaVentilaro", QPointF(2.5, 21));
         },
         true},
        {"a supply pipe started on nothing",
         [this] {
             tubo(2, {15, 15}, {16, 16});
         },
         false},
        {"the door unit moved out of its zone",
         [this] {
             const QPointF u = *usp();
             popup(6, u, "mnSpostaVentilaroUSP", QPointF(10, 20));
         },
         false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        nuovaCopia();
        const int andata = righeRete(2);
        const QStringList numeriPrima = numeri("NUMERIANDATA");
        ASSERT_GT(andata, 0);
        ASSERT_FALSE(AnalisiSuperata::Superata(piano, radici));

        c.cambia();

        EXPECT_EQ(AnalisiSuperata::Superata(piano, radici), c.superata);
        EXPECT_EQ(righeRete(2), c.superata ? 0 : andata);
        EXPECT_EQ(numeri("NUMERIANDATA"), c.superata ? QStringList() : numeriPrima);
        // Analysed again, the job has an analysis of the network as drawn now.
        analizza();
        EXPECT_FALSE(AnalisiSuperata::Superata(piano, radici));
        EXPECT_GT(righeRete(2), 0);
        EXPECT_EQ(numeri("NUMERIANDATA"), CoerenzaLavoro::numeriDelleRighe(*piano.database(), 2));
    }
}

// A unit on one network only, made with the plan's commands: the analysis names it after the two
// networks' boxes, and the calculation refuses while it is so, naming it and writing nothing.
TEST_F(RetiDalPiano, AUnitOnOneNetworkIsNamedAndTheCalculationRefused) {
    struct Caso {
        const char* nome;
        // Makes the case; gives the drawing number of the unit on one side (empty: none).
        std::function<QString()> fa;
    };
    const auto uspCon = [this](bool andata, bool ritorno) {
        return [=, this] {
            nuovaUSP({45, 20});
            const QPointF a = attacco("USPA", {45, 20}), r = attacco("USPR", {45, 20});
            if (andata) {
                tubo(2, {34, a.y()}, a);
            }
            if (ritorno) {
                tubo(3, {34, r.y() - 0.3}, r, {{r.x(), r.y() - 0.3}});
            }
            const QString numero =
                piano.database()
                    ->scalar(QStringLiteral(
                        "SELECT NumeroVentilaroSuDisegno FROM DatiUSP ORDER BY rowid DESC LIMIT 1"))
                    .toString();
            return andata == ritorno ? QString() : numero;
        };
    };
    const Caso casi[] = {
        {"a heater's return branch deleted from its popup",
         [this] {
             const QPointF r = attacco("R", {1.3, 19.57});
             popup(7, r - QPointF(0.15, 0), "mnCancellaTubo");
             return piano.database()
                 ->scalar(
                     QStringLiteral("SELECT g.NumeroVentilaroSuDisegno FROM DatiGraficiVentilari g WHERE "
                                    "NOT EXISTS (SELECT 1 FROM DatiTubi WHERE DBGraficoNodoF = 'DBCTermo' "
                                    "AND id_graficoNodoF = g.id_graficoAttacco1)"))
                 .toString();
         }},
        {"a door unit placed with its supply pipe only", uspCon(true, false)},
        {"a door unit placed with its return pipe only", uspCon(false, true)},
        {"a door unit placed with both pipes", uspCon(true, true)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        nuovaCopia();
        const QString unLatoAtteso = c.fa();
        const int prima = static_cast<int>(ui->boxes().size());
        analizza();
        QStringList dopo = messaggi().mid(prima - static_cast<int>(inizio));
        ASSERT_GE(dopo.size(), 2);
        EXPECT_EQ(dopo.mid(0, 2), (QStringList{Testo(672), Testo(673)}));
        EXPECT_EQ(dopo.mid(2),
                  unLatoAtteso.isEmpty() ? QStringList() : QStringList{Testo(872).arg(unLatoAtteso)});

        const CalcoloReti::EsitoCalcolo esito = calcola();
        EXPECT_EQ(esito.eseguito, unLatoAtteso.isEmpty());
        EXPECT_EQ(unLato, unLatoAtteso.isEmpty() ? QStringList() : QStringList{unLatoAtteso});
        EXPECT_EQ(righe(QStringLiteral("SELECT COUNT(*) FROM DatiTubiCalcolo WHERE Portata IS NOT NULL")) > 0,
                  unLatoAtteso.isEmpty());
    }
}

// The automatic connection over a window, after the supply and return pipes went by kind: every unit
// ends with both branches or none, the run says how many connections it made of how many, and the
// units of the window it left out are named.
TEST_F(RetiDalPiano, TheAutomaticConnectionConnectsAUnitWholeOrNamesIt) {
    struct Caso {
        const char* nome;
        QPointF principale, a, b;
        bool tutte; // every unit of the window is connected
    };
    // The main is in pieces that earlier runs split (the left wall's heaters hang from three of them).
    const Caso casi[] = {
        {"the left wall's heaters from the main along it", {3, 10}, {0.5, -0.5}, {2.5, 40.5}, true},
        {"the door unit from the main's far end", {57, 2}, {44, 0}, {46, 2}, true},
        {"a window over the supply attachments of a column only", {3, 10}, {1.6, -0.5}, {1.8, 40.5}, true},
        {"the whole building from the right zone's main", {34, 10}, {-1, -1}, {61, 41}, false},
    };
    // Each unit's attachments and drawing number, the units' symbols' positions.
    struct Unita {
        QString attacco1, attacco2, numero;
        QPointF dove;
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        nuovaCopia();
        for (const auto tipo : {CancellazioneTubi::Tipo::Andata, CancellazioneTubi::Tipo::Ritorno}) {
            editor.eseguiPasso([&] { ComandoCancellaTubiPerTipo(editor, tipo).esegui(); });
        }
        std::vector<Unita> unita;
        for (Query q = piano.database()->query(QStringLiteral(
                 "SELECT id_graficoAttacco1, id_graficoAttacco2, NumeroVentilaroSuDisegno, "
                 "id_graficoVentilaro FROM DatiGraficiVentilari UNION ALL SELECT id_graficoAttacco1, "
                 "id_graficoAttacco2, NumeroVentilaroSuDisegno, id_graficoUSP FROM DatiUSP"));
             q.next();) {
            unita.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                             q.value(2).toString().trimmed(),
                             punto(*entita(piano.percorsi().NomeDBGraficoTERMO, q.value(3).toString()))});
        }
        const int prima = static_cast<int>(ui->boxes().size());

        collega(c.principale, c.a, c.b);

        const QStringList dopo = messaggi().mid(prima - static_cast<int>(inizio));
        ASSERT_EQ(dopo.size(), 1);
        const QString& esito = dopo[0];
        const auto rami = [&](const QString& attacco) {
            return righe(QStringLiteral("SELECT COUNT(*) FROM DatiTubi WHERE DBGraficoNodoF = 'DBCTermo' AND "
                                        "id_graficoNodoF = ?"),
                         {attacco});
        };
        int collegate = 0;
        const QRectF finestra = QRectF(c.a, c.b).normalized();
        for (const Unita& u : unita) {
            const int n = rami(u.attacco1) + rami(u.attacco2);
            EXPECT_TRUE(n == 0 || (rami(u.attacco1) == 1 && rami(u.attacco2) == 1)) << u.numero.toStdString();
            collegate += n == 2;
            // A unit of the window left out is named on a line of its own.
            if (n == 0 && finestra.contains(u.dove)) {
                EXPECT_FALSE(c.tutte) << u.numero.toStdString() << " " << esito.toStdString();
                EXPECT_TRUE(esito.contains(QLatin1Char('\n') + u.numero + QLatin1Char(':')))
                    << u.numero.toStdString() << " " << esito.toStdString();
            }
        }
        EXPECT_GT(collegate, 0);
        // "Collegamenti fatti: <made> su <asked>.": the connections made are those stored.
        EXPECT_TRUE(esito.startsWith(Testo(894).section(QStringLiteral("%2"), 0, 0).arg(2 * collegate)))
            << esito.toStdString();
    }
}

// A pipe drawn from the main back to the main closes a ring: the analysis names the pipe by its ends
// in metres and refuses the networks it lies in; a pipe to a free point is a branch like any other.
TEST_F(RetiDalPiano, APipeClosingARingIsNamedAndItsNetworksRefused) {
    struct Caso {
        const char* nome;
        int pulsante;
        QPointF fine;
        bool andataRifiutata, ritornoRifiutato;
    };
    const Caso casi[] = {
        {"a paired pipe to the other main", 1, {26, 22}, true, true},
        {"a supply pipe to the other main", 2, {26, 22}, true, false},
        {"a return pipe to the other main", 3, {26, 22}, false, true},
        {"a paired pipe to a free point", 1, {10, 22}, false, false},
    };
    const QString anello = Testo(871) + QStringLiteral("\n(26.00; 22.00) - (3.00; 22.00)");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        nuovaCopia();
        tubo(c.pulsante, {3, 22}, c.fine);
        const int prima = static_cast<int>(ui->boxes().size());
        analizza();
        const QStringList dopo = messaggi().mid(prima - static_cast<int>(inizio));
        ASSERT_EQ(dopo.size(), 2);
        EXPECT_EQ(dopo[0], c.andataRifiutata ? Testo(669) + QLatin1Char('\n') + anello : Testo(672));
        EXPECT_EQ(dopo[1], c.ritornoRifiutato ? Testo(671) + QLatin1Char('\n') + anello : Testo(673));
        EXPECT_EQ(righeRete(2) == 0, c.andataRifiutata);
        EXPECT_EQ(righeRete(3) == 0, c.ritornoRifiutato);
        EXPECT_EQ(numeri("NUMERIANDATA").isEmpty(), c.andataRifiutata);
    }
}
