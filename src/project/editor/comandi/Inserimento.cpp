// Lines drawn point by point: the polyline command, and the end and the cancel of a polyline or pipe
// from the polyline popup.
#include "project/editor/comandi/Inserimento.h"

#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/Vestizione.h"

using modLingua::Testo;
using namespace DrawingCursor;

// ------------------------------------------------------------------ polyline

void Avvii::mnDisegnaPolilinea(PlanEditor& editor) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    editor.ArmaComando(std::make_unique<ComandoPolilinea>(editor), Testo(649));
    editor.host().MostraLunghezza(PlanHost::Lunghezza::Lato, true, 0);
}

std::int16_t ComandoPolilinea::StatoComando() const {
    return stato_ == Stato::PrimoPunto ? 11 : 12;
}

void ComandoPolilinea::clickSinistro(const PuntoPiano& p) {
    PlanEditor& e = editor();
    if (stato_ == Stato::PrimoPunto) {
        e.host().ScriviStato(Testo(604));
        primoPunto(p.X, p.Y);
        stato_ = Stato::Punti;
        ++numeroPunti_;
        return;
    }
    if (const auto linea = e.piano().elastico().PrendiLinea()) {
        const auto [x1, y1, x2, y2] = *linea;
        e.registraSegmento(QStringLiteral("VESTIZIONE"), id_, x1, y1, x2, y2);
        ++numeroPunti_;
    }
}

void ComandoPolilinea::clickDestro(const PuntoPiano&) {
    PlanEditor& e = editor();
    e.svuotaAppoggio();
    if (stato_ == Stato::Punti) {
        e.apriPopup(QStringLiteral("mnPopUpPolilinea"),
                    numeroPunti_ > 1
                        ? QStringList{QStringLiteral("mnTerminaIns"), QStringLiteral("mnAnnullaIns")}
                        : QStringList{QStringLiteral("mnAnnullaIns")});
    }
}

void ComandoPolilinea::movimento(const PuntoPiano& p) {
    if (stato_ == Stato::Punti) {
        lineaElastica(p);
    }
}

// ------------------------------------------------------------------ the polyline popup

bool ComandoInserimento::voce(const QString& nome) {
    if (nome == QLatin1String("mnTerminaIns")) {
        termina();
        return true;
    }
    if (nome == QLatin1String("mnAnnullaIns")) {
        annulla();
        return true;
    }
    return false;
}

void ComandoInserimento::abbandona() {
    if (inSegmenti()) {
        annulla();
    } else {
        ComandoPiano::abbandona();
    }
}

namespace {

// The id the legs of a pipe being drawn share in the working drawing.
const QString TrattiTubo = QStringLiteral("t");

} // namespace

void ComandoInserimento::aggiungiTrattoTubo(double x1, double y1, double x2, double y2) {
    editor().piano().AggiungiTratto(TrattiTubo, x1, y1, x2, y2);
    PlanContext& ctx = editor().contesto();
    ctx.Curr_X_Click = x2;
    ctx.Curr_Y_Click = y2;
}

std::vector<SegmentoTubo> ComandoInserimento::prendiTrattiTubo() {
    std::vector<SegmentoTubo> tratti;
    for (const auto& t : editor().piano().PrendiTratti(TrattiTubo)) {
        tratti.push_back({t[0], t[1], t[2], t[3], 0});
    }
    return tratti;
}

int ComandoInserimento::chiudiUltimoTrattoOrtho(const StatoTubo& tubo,
                                                const std::vector<SegmentoTubo>& tratti, double x1, double y1,
                                                double x2, double y2, bool verticale) {
    PlanEditor& e = editor();
    DrawingControl& dbc = e.DBC();
    openDatabase(dbc, e.contesto().NomeDBGraficoMAIN);
    const int tipo = e.tubi().LayerTuboCorrente(tubo);
    // The first line of a pipe gets a new id, which every later line shares.
    QString& id = idLinea();
    const auto linea = [&](double xa, double ya, double xb, double yb) {
        if (xa == xb && ya == yb) {
            return; // a point clicked twice, or the last point on the end: no segment
        }
        dbc.AddLine(id, xa, ya, xb, yb);
        id = dbc.CurrentId().trimmed();
    };
    for (const SegmentoTubo& t : tratti) {
        linea(t.VX1, t.VY1, t.VX2, t.VY2);
    }
    if (e.piano().Disegno().OrthoAttivo && x1 != x2 && y1 != y2) {
        // The first leg goes on in the direction the rubber segment had.
        if (verticale) {
            linea(x1, y1, x1, y2);
            linea(x1, y2, x2, y2);
        } else {
            linea(x1, y1, x2, y1);
            linea(x2, y1, x2, y2);
        }
    } else {
        linea(x1, y1, x2, y2);
    }
    closeDatabase(dbc);
    return tipo;
}

void ComandoInserimento::termina() {
    PlanEditor& e = editor();
    DrawingControl& dbc = e.DBC();
    PlanContext& ctx = e.contesto();
    // The rubber segment is not committed: the pipe closes from its last point, in the direction the
    // rubber segment had under ORTHO.
    const auto elastico = e.piano().elastico().PrendiLinea();
    const bool verticale = e.piano().Disegno().OrthoAttivo && elastico && (*elastico)[0] == (*elastico)[2];
    if (const std::optional<StatoTubo> stato = tubo()) {
        const TuboInCorso& t = e.tuboInCorso();
        // A pipe joined at a point of another splits that one now, before its own lines are in the
        // plan to be mistaken for it; then its lines and rows: all one step with the split.
        e.tubi().SpezzaTubiAgliEstremi();
        const std::vector<SegmentoTubo> tratti = prendiTrattiTubo();
        int tipo = chiudiUltimoTrattoOrtho(*stato, tratti, ctx.Curr_X_Click, ctx.Curr_Y_Click,
                                           t.SecondoPuntoX, t.SecondoPuntoY, verticale);
        e.tubi().SalvaTubo(idLinea(), tipo);
        e.CancellaEntitaAppoggio(QStringLiteral("b"));
        e.CancellaEntitaAppoggio(QStringLiteral("e"));
    } else {
        idLinea().clear();
    }
    e.fine(false);
    DrawingRecords::CancellaCroce(dbc, ctx.NomeDBGraficoAPP, true);
    e.piano().RidisegnaTutto();
}

void ComandoInserimento::annulla() {
    PlanEditor& e = editor();
    DrawingControl& dbc = e.DBC();
    const PlanContext& ctx = e.contesto();
    e.piano().elastico().PrendiLinea();
    const QString id = idLinea().trimmed();
    if (!id.isEmpty()) {
        // Every segment committed so far.
        e.piano().CancellaEntita(PianoLavoro::DisegnoPiano::Main, id, PianoLavoro::Parti::Entita);
    }
    if (tubo()) {
        prendiTrattiTubo();
        DrawingRecords::CancellaCroce(dbc, ctx.NomeDBGraficoAPP, false);
        e.CancellaEntitaAppoggio(QStringLiteral("b"));
        e.CancellaEntitaAppoggio(QStringLiteral("e"));
    } else {
        idLinea().clear();
    }
    e.fine(true);
}
