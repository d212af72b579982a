// The pipe commands of the plan: drawing a pipe, deleting the pipes of a window, connecting the unit
// heaters of a window to a pipe. The network's side of each is the pipe services'.
#include "project/editor/comandi/Tubi.h"

#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/PipeDeletion.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"

using modLingua::Testo;

// ------------------------------------------------------------------ pipe drawing

namespace {

void iniziaTubo(PlanEditor& editor, CircuitoTubo circuito) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    editor.ArmaComando(std::make_unique<ComandoTubo>(editor, circuito), Testo(664));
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

ComandoTubo::ComandoTubo(PlanEditor& editor, CircuitoTubo circuito) : ComandoInserimento(editor) {
    tubo_.stato = {circuito, FaseTubo::Inizio};
}

ComandoTubo::ComandoTubo(PlanEditor& editor, CircuitoTubo circuito, std::vector<NodoTubo> nodi, QPointF fine)
    : ComandoInserimento(editor), fine_(fine) {
    tubo_.stato = {circuito, FaseTubo::Percorso};
    tubo_.nodi = std::move(nodi);
    tubo_.numeroNodi = 2;
}

std::int16_t ComandoTubo::StatoComando() const {
    // Start, end and points between of each circuit.
    static constexpr std::int16_t codici[3][3] = {{22, 23, 24}, {25, 26, 27}, {28, 29, 30}};
    return codici[static_cast<int>(tubo_.stato.circuito)][static_cast<int>(tubo_.stato.fase)];
}

QString ComandoTubo::prompt() const {
    static constexpr int testi[] = {614, 613, 615}; // by FaseTubo
    return Testo(testi[static_cast<int>(tubo_.stato.fase)]);
}

void ComandoTubo::clickSinistro(const PuntoPiano& p) {
    PlanEditor& e = editor();
    FaseTubo& fase = tubo_.stato.fase;
    if (fase == FaseTubo::Percorso) {
        if (const auto linea = e.piano().elastico().PrendiLinea()) {
            const auto [x1, y1, x2, y2] = *linea;
            // A point clicked twice adds no leg of no length.
            if (x1 != x2 || y1 != y2) {
                aggiungiTratto(x1, y1, x2, y2);
            }
        }
        return;
    }
    // Both ends are looked for from the point as clicked, so that SNAP never moves a click off the
    // connection it was aimed at; a free end lies on the snap lattice, as the pipe's other points do.
    double x = p.xGrezzo, y = p.yGrezzo;
    if (!e.tubi().AgganciaEstremoTubo(tubo_, x, y)) {
        const int motivo = e.tubi().MotivoRifiuto();
        rifiutaPunto(Testo(motivo != 0 ? motivo : 610));
        return;
    }
    if (tubo_.numeroNodi > 0 &&
        tubo_.nodi[std::size_t(tubo_.numeroNodi - 1)].TipoNodo == CodiceTipoNodo::PuntoLibero) {
        x = p.X;
        y = p.Y;
    }
    const bool inizio = fase == FaseTubo::Inizio;
    if (inizio) {
        primoPunto(x, y);
        inizio_ = QPointF(x, y);
        e.host().ScriviStato(Testo(613));
        fase = FaseTubo::Fine;
    } else {
        fine_ = QPointF(x, y);
        e.host().ScriviStato(Testo(615));
        fase = FaseTubo::Percorso;
    }
    e.piano().DisegnaMarcatore(inizio ? QStringLiteral("b") : QStringLiteral("e"), x, y);
}

void ComandoTubo::clickDestro(const PuntoPiano&) {
    PlanEditor& e = editor();
    if (tubo_.stato.fase == FaseTubo::Percorso) {
        apriPopup(QStringLiteral("mnPopUpPolilinea"),
                  {QStringLiteral("mnTerminaIns"), QStringLiteral("mnAnnullaIns")});
        return;
    }
    e.piano().CancellaEntitaAppoggio(QStringLiteral("b"));
    e.piano().CancellaEntitaAppoggio(QStringLiteral("e"));
    ComandoPiano::fine(false);
}

void ComandoTubo::movimento(const PuntoPiano& p) {
    if (tubo_.stato.fase == FaseTubo::Percorso) {
        editor().host().MostraLunghezza(PlanHost::Lunghezza::Tubo, true,
                                        metriDalClick(aggiornaLineaElastica(p)));
    }
}

namespace {

// The id the legs of a pipe being drawn share in the working drawing.
const QString TrattiTubo = QStringLiteral("t");

} // namespace

void ComandoTubo::aggiungiTratto(double x1, double y1, double x2, double y2) {
    editor().piano().AggiungiTratto(TrattiTubo, x1, y1, x2, y2);
    PlanContext& ctx = editor().contesto();
    ctx.Curr_X_Click = x2;
    ctx.Curr_Y_Click = y2;
}

void ComandoTubo::chiudi(bool verticale) {
    PlanEditor& e = editor();
    // The markers go first, so that the main drawing the pipe's lines go in stays open for the redraw.
    e.piano().CancellaEntitaAppoggio(QStringLiteral("b"));
    e.piano().CancellaEntitaAppoggio(QStringLiteral("e"));
    // A pipe joined at a point of another splits that one now, before its own lines are in the plan to
    // be mistaken for it; then its lines and rows: all one step with the split.
    e.tubi().SpezzaTubiAgliEstremi(tubo_);
    const std::vector<std::array<double, 4>> tratti = e.piano().PrendiTratti(TrattiTubo);
    const PlanContext& ctx = e.contesto();
    const LayerTubo layer = e.tubi().LayerTuboCorrente(tubo_);
    e.piano().AggiungiLineeTubo(layer.layer, id_, tratti, QPointF(ctx.Curr_X_Click, ctx.Curr_Y_Click), fine_,
                                verticale);
    int tipo = layer.tipologia;
    e.tubi().SalvaTubo(tubo_, id_, tipo);
}

void ComandoTubo::scarta() {
    PlanEditor& e = editor();
    e.piano().PrendiTratti(TrattiTubo);
    e.piano().CancellaCroce(false);
    e.piano().CancellaEntitaAppoggio(QStringLiteral("b"));
    e.piano().CancellaEntitaAppoggio(QStringLiteral("e"));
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
    terminaComando();
    e.piano().elastico().Cancella(false);
    e.tubi().CancellaTubazioniSelezionate(ctx.Curr_X_Click, ctx.Curr_Y_Click, p.xGrezzo, p.yGrezzo);
    e.piano().CancellaCroce(false);
    e.piano().RidisegnaTutto();
    e.host().ScriviStato(QString());
}

void ComandoCancellaTubi::clickDestro(const PuntoPiano&) {
    PlanEditor& e = editor();
    e.host().ScriviStato(QString());
    if (stato_ == Stato::SecondoAngolo) {
        svuotaAppoggio();
        e.piano().RidisegnaTutto();
    }
    terminaComando();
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
    editor.ArmaComando(std::make_unique<ComandoCollegaVentilari>(editor), Testo(788));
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
    e.piano().CancellaEntitaAppoggio(QStringLiteral("fe"));
    e.piano().CancellaEntitaAppoggio(QStringLiteral("ff"));
    const bool collegati =
        e.tubi().CollegaVentilariSelezionati(tubo_, ctx.Curr_X_Click, ctx.Curr_Y_Click, p.xGrezzo, p.yGrezzo);
    e.piano().CancellaCroce(false);
    e.piano().RidisegnaTutto();
    const bool detto = e.tubi().MostraEsitoCollegamento();
    if (collegati) {
        terminaComando();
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
    e.piano().CancellaEntitaAppoggio(QStringLiteral("fe"));
    e.piano().CancellaEntitaAppoggio(QStringLiteral("ff"));
    if (stato_ == Stato::Tubo) {
        fine(false);
        return;
    }
    e.host().ScriviStato(QString());
    const std::vector<NodoTubo>& nodi = tubo_.nodi;
    if (!nodi.empty()) {
        if (const auto disegno = disegnoNodo(nodi.front().DBGraficoNodo)) {
            e.piano().EvidenziaEntita(*disegno, nodi.front().IdGraficoNodo.trimmed(), 256);
        }
    }
    if (stato_ == Stato::SecondoAngolo) {
        svuotaAppoggio();
        e.piano().RidisegnaTutto();
    }
    terminaComando();
}

void ComandoCollegaVentilari::movimento(const PuntoPiano& p) {
    if (stato_ == Stato::SecondoAngolo) {
        rettangoloElastico(p.xGrezzo, p.yGrezzo);
    }
}

void ComandoCollegaVentilari::sceltaTubo(double x, double y) {
    PlanEditor& e = editor();
    QString id;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    if (!e.tubi().TrovaTuboNelPunto(tubo_, x, y, id, x1, x2, y1, y2) || tubo_.nodi.empty()) {
        messageBox(Testo(790), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    // The pipe found becomes node 0, and its line's ends the segment the units are connected to.
    NodoTubo& nodo = tubo_.nodi.front();
    nodo.IdGraficoNodo = id;
    nodo.DBGraficoNodo = PianoLavoro::NomeDisegno(PianoLavoro::DisegnoPiano::Main);
    tubo_.lineaColpita = SegmentoTubo{x1, y1, x2, y2};
    const auto disegno = disegnoNodo(nodo.DBGraficoNodo);
    const bool trovato = disegno && e.piano().EvidenziaEntita(*disegno, nodo.IdGraficoNodo.trimmed(), 1);
    if (trovato) {
        nodo.XPrimoPunto = generalFormat(x1);
        nodo.YPrimoPunto = generalFormat(y1);
        nodo.XSecondoPunto = generalFormat(x2);
        nodo.YSecondoPunto = generalFormat(y2);
    }
    if (!trovato) {
        messageBox(Testo(790), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    e.piano().DisegnaMarcatore(QStringLiteral("fe"), x1, y1);
    e.piano().DisegnaMarcatore(QStringLiteral("ff"), x2, y2);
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
