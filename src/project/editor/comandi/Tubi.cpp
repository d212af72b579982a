// The pipe commands of the plan: drawing a pipe, deleting the pipes of a window, connecting the unit
// heaters of a window to a pipe. The network's side of each is the pipe services'.
#include "project/editor/comandi/Tubi.h"

#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/DrawingRecords.h"
#include "drawing/PipeDeletion.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"

using modLingua::Testo;

// ------------------------------------------------------------------ pipe drawing

namespace {

void iniziaTubo(PlanEditor& editor, CircuitoTubo circuito) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    // Armed first: abandoning a pipe in progress still needs its id and nodes.
    editor.ArmaComando(std::make_unique<ComandoTubo>(editor, circuito), Testo(664));
    TuboInCorso& tubo = editor.tuboInCorso();
    tubo.NodiTuboCorrente.assign(2, NodoTubo{});
    tubo.NumeroNodiTuboCorrente = 0;
    tubo.IdPolilinea.clear();
    tubo.NumeroPunti = 0;
}

} // namespace

void Avvii::TuboAndataRitorno(PlanEditor& editor) {
    iniziaTubo(editor, CircuitoTubo::AndataRitorno);
}

void Avvii::TuboAndata(PlanEditor& editor) {
    iniziaTubo(editor, CircuitoTubo::Andata);
}

void Avvii::TuboRitorno(PlanEditor& editor) {
    iniziaTubo(editor, CircuitoTubo::Ritorno);
}

std::int16_t ComandoTubo::StatoComando() const {
    // Start, end and points between of each circuit.
    static constexpr std::int16_t codici[3][3] = {{22, 23, 24}, {25, 26, 27}, {28, 29, 30}};
    return codici[static_cast<int>(circuito_)][static_cast<int>(fase_)];
}

QString ComandoTubo::prompt() const {
    static constexpr int testi[] = {614, 613, 615}; // by FaseTubo
    return Testo(testi[static_cast<int>(fase_)]);
}

QString& ComandoTubo::idLinea() {
    return editor().tuboInCorso().IdPolilinea;
}

void ComandoTubo::clickSinistro(const PuntoPiano& p) {
    PlanEditor& e = editor();
    TuboInCorso& t = e.tuboInCorso();
    if (fase_ == FaseTubo::Percorso) {
        if (const auto linea = e.piano().elastico().PrendiLinea()) {
            const auto [x1, y1, x2, y2] = *linea;
            // A point clicked twice adds no leg of no length.
            if (x1 != x2 || y1 != y2) {
                aggiungiTrattoTubo(x1, y1, x2, y2);
                ++t.NumeroPunti;
            }
        }
        return;
    }
    // Both ends are looked for from the point as clicked, so that SNAP never moves a click off the
    // connection it was aimed at; a free end lies on the snap lattice, as the pipe's other points do.
    double x = p.xGrezzo, y = p.yGrezzo;
    if (!e.tubi().AgganciaEstremoTubo({circuito_, fase_}, x, y)) {
        const int motivo = e.tubi().MotivoRifiuto();
        e.rifiutaPunto(Testo(motivo != 0 ? motivo : 610));
        return;
    }
    if (t.NumeroNodiTuboCorrente > 0 &&
        t.NodiTuboCorrente[std::size_t(t.NumeroNodiTuboCorrente - 1)].TipoNodo ==
            CodiceTipoNodo::PuntoLibero) {
        x = p.X;
        y = p.Y;
    }
    const bool inizio = fase_ == FaseTubo::Inizio;
    if (inizio) {
        primoPunto(x, y);
        t.PrimoPuntoX = x;
        t.PrimoPuntoY = y;
        e.host().ScriviStato(Testo(613));
        fase_ = FaseTubo::Fine;
    } else {
        t.SecondoPuntoX = x;
        t.SecondoPuntoY = y;
        e.host().ScriviStato(Testo(615));
        fase_ = FaseTubo::Percorso;
    }
    ++t.NumeroPunti;
    e.DisegnaMarcatore(inizio ? QStringLiteral("b") : QStringLiteral("e"), x, y);
}

void ComandoTubo::clickDestro(const PuntoPiano&) {
    PlanEditor& e = editor();
    if (fase_ == FaseTubo::Percorso) {
        e.apriPopup(QStringLiteral("mnPopUpPolilinea"),
                    {QStringLiteral("mnTerminaIns"), QStringLiteral("mnAnnullaIns")});
        return;
    }
    e.CancellaEntitaAppoggio(QStringLiteral("b"));
    e.CancellaEntitaAppoggio(QStringLiteral("e"));
    e.fine(false);
}

void ComandoTubo::movimento(const PuntoPiano& p) {
    if (fase_ == FaseTubo::Percorso) {
        editor().host().MostraLunghezza(PlanHost::Lunghezza::Tubo, true,
                                        metriDalClick(aggiornaLineaElastica(p)));
    }
}

// ------------------------------------------------------------------ deleting the pipes of a window

void Avvii::mnCancellazioneMultipla(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        editor.ArmaComando(std::make_unique<ComandoCancellaTubi>(editor), Testo(786));
    }
}

std::int16_t ComandoCancellaTubi::StatoComando() const {
    return stato_ == Stato::PrimoAngolo ? 43 : 44;
}

void ComandoCancellaTubi::clickSinistro(const PuntoPiano& p) {
    PlanEditor& e = editor();
    if (stato_ == Stato::PrimoAngolo) {
        primoPunto(p.xGrezzo, p.yGrezzo);
        stato_ = Stato::SecondoAngolo;
        e.host().ScriviStato(Testo(786));
        return;
    }
    PlanContext& ctx = e.contesto();
    e.terminaComando();
    e.piano().elastico().Cancella(false);
    e.tubi().CancellaTubazioniSelezionate(ctx.Curr_X_Click, ctx.Curr_Y_Click, p.xGrezzo, p.yGrezzo);
    DrawingRecords::CancellaCroce(e.DBC(), ctx.NomeDBGraficoAPP, false);
    e.piano().RidisegnaTutto();
    e.host().ScriviStato(QString());
}

void ComandoCancellaTubi::clickDestro(const PuntoPiano&) {
    PlanEditor& e = editor();
    e.host().ScriviStato(QString());
    if (stato_ == Stato::SecondoAngolo) {
        e.svuotaAppoggio();
        e.piano().RidisegnaTutto();
    }
    e.terminaComando();
}

void ComandoCancellaTubi::movimento(const PuntoPiano& p) {
    if (stato_ == Stato::SecondoAngolo) {
        rettangoloElastico(p.xGrezzo, p.yGrezzo);
    }
}

// ------------------------------------------------------------------ connecting the units of a window

void Avvii::mnCollegamentoMultiplo(PlanEditor& editor) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    // Armed first: abandoning a connection in progress still needs its chosen pipe (node 0).
    editor.ArmaComando(std::make_unique<ComandoCollegaVentilari>(editor), Testo(788));
    editor.tuboInCorso().NodiTuboCorrente.assign(2, NodoTubo{});
    editor.tuboInCorso().NumeroNodiTuboCorrente = 0;
}

std::int16_t ComandoCollegaVentilari::StatoComando() const {
    switch (stato_) {
    case Stato::Tubo:
        return 45;
    case Stato::PrimoAngolo:
        return 46;
    case Stato::SecondoAngolo:
        break;
    }
    return 47;
}

void ComandoCollegaVentilari::clickSinistro(const PuntoPiano& p) {
    PlanEditor& e = editor();
    if (stato_ == Stato::Tubo) {
        sceltaTubo(p.xGrezzo, p.yGrezzo);
        return;
    }
    if (stato_ == Stato::PrimoAngolo) {
        primoPunto(p.xGrezzo, p.yGrezzo);
        stato_ = Stato::SecondoAngolo;
        e.host().ScriviStato(Testo(791));
        return;
    }
    PlanContext& ctx = e.contesto();
    e.piano().elastico().Cancella(false);
    e.CancellaEntitaAppoggio(QStringLiteral("fe"));
    e.CancellaEntitaAppoggio(QStringLiteral("ff"));
    const bool collegati =
        e.tubi().CollegaVentilariSelezionati(ctx.Curr_X_Click, ctx.Curr_Y_Click, p.xGrezzo, p.yGrezzo);
    DrawingRecords::CancellaCroce(e.DBC(), ctx.NomeDBGraficoAPP, false);
    e.piano().RidisegnaTutto();
    const bool detto = e.tubi().MostraEsitoCollegamento();
    if (collegati) {
        e.terminaComando();
        e.host().ScriviStato(QString());
    } else {
        // The user draws the window again.
        if (!detto) {
            messageBox(Testo(792), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        }
        stato_ = Stato::PrimoAngolo;
        e.host().ScriviStato(Testo(791));
    }
}

void ComandoCollegaVentilari::clickDestro(const PuntoPiano&) {
    PlanEditor& e = editor();
    e.CancellaEntitaAppoggio(QStringLiteral("fe"));
    e.CancellaEntitaAppoggio(QStringLiteral("ff"));
    if (stato_ == Stato::Tubo) {
        e.fine(false);
        return;
    }
    e.host().ScriviStato(QString());
    const std::vector<NodoTubo>& nodi = e.tuboInCorso().NodiTuboCorrente;
    if (!nodi.empty()) {
        if (const auto disegno = PlanEditor::disegnoNodo(nodi.front().DBGraficoNodo)) {
            e.piano().EvidenziaEntita(*disegno, nodi.front().IdGraficoNodo.trimmed(), 256);
        }
    }
    if (stato_ == Stato::SecondoAngolo) {
        e.svuotaAppoggio();
        e.piano().RidisegnaTutto();
    }
    e.terminaComando();
}

void ComandoCollegaVentilari::movimento(const PuntoPiano& p) {
    if (stato_ == Stato::SecondoAngolo) {
        rettangoloElastico(p.xGrezzo, p.yGrezzo);
    }
}

void ComandoCollegaVentilari::sceltaTubo(double x, double y) {
    PlanEditor& e = editor();
    TuboInCorso& t = e.tuboInCorso();
    QString id;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    if (!e.tubi().TrovaTuboNelPunto(x, y, id, x1, x2, y1, y2) || t.NodiTuboCorrente.empty()) {
        messageBox(Testo(790), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    // The pipe found becomes node 0, and its line's ends the segment the units are connected to.
    NodoTubo& nodo = t.NodiTuboCorrente.front();
    nodo.IdGraficoNodo = id;
    nodo.DBGraficoNodo = PianoLavoro::NomeDisegno(PianoLavoro::DisegnoPiano::Main);
    t.Line_Ini_X = x1;
    t.Line_Ini_Y = y1;
    t.Line_End_X = x2;
    t.Line_End_Y = y2;
    const auto disegno = PlanEditor::disegnoNodo(nodo.DBGraficoNodo);
    const bool trovato = disegno && e.piano().EvidenziaEntita(*disegno, nodo.IdGraficoNodo.trimmed(), 1);
    if (trovato) {
        nodo.XPrimoPunto = generalFormat(t.Line_Ini_X);
        nodo.YPrimoPunto = generalFormat(t.Line_Ini_Y);
        nodo.XSecondoPunto = generalFormat(t.Line_End_X);
        nodo.YSecondoPunto = generalFormat(t.Line_End_Y);
    }
    if (!trovato) {
        messageBox(Testo(790), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    e.DisegnaMarcatore(QStringLiteral("fe"), t.Line_Ini_X, t.Line_Ini_Y);
    e.DisegnaMarcatore(QStringLiteral("ff"), t.Line_End_X, t.Line_End_Y);
    stato_ = Stato::PrimoAngolo;
    e.host().ScriviStato(Testo(789));
}

// ------------------------------------------------------------------ deleting the picked pipe

void ComandoCancellaTuboScelto::esegui() {
    PlanEditor& e = editor();
    e.ImpostaPopupAppenaMostrato(false);
    const QString id = e.selezione().IdTuboSelezionato;
    if (id.isEmpty()) {
        return;
    }
    // The whole pipe goes, not only the line clicked, without a question.
    PlanContext& ctx = e.contesto();
    PipeDeletion::CancellaTubo(ctx, ctx.NomeDBGraficoMAIN, ctx.NomeFileLavoro, id, true);
    e.piano().RidisegnaTutto();
    e.tubi().AzzeraAnalisiReti();
}
