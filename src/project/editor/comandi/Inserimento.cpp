// Lines drawn point by point: the polyline command, and the end and the cancel of a polyline or pipe
// from the polyline popup.
#include "project/editor/comandi/Inserimento.h"

#include "core/modLingua.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/Vestizione.h"

using modLingua::Testo;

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
        registraSegmento(QStringLiteral("VESTIZIONE"), id_, x1, y1, x2, y2);
        ++numeroPunti_;
    }
}

void ComandoPolilinea::clickDestro(const PuntoPiano&) {
    svuotaAppoggio();
    if (stato_ == Stato::Punti) {
        apriPopup(QStringLiteral("mnPopUpPolilinea"),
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

void ComandoInserimento::termina() {
    PlanEditor& e = editor();
    // The rubber segment is not committed: a pipe closes from its last point, in the direction the
    // rubber segment had under ORTHO.
    const auto elastico = e.piano().elastico().PrendiLinea();
    // The working drawing's cross goes before the line is kept, so that the drawing the line goes in
    // stays open for the redraw.
    e.piano().CancellaCroce(true);
    chiudi(e.piano().Disegno().OrthoAttivo && elastico && (*elastico)[0] == (*elastico)[2]);
    fine(false);
    e.piano().RidisegnaTutto();
}

void ComandoInserimento::annulla() {
    PlanEditor& e = editor();
    e.piano().elastico().PrendiLinea();
    const QString id = idLinea().trimmed();
    if (!id.isEmpty()) {
        // Every segment committed so far.
        e.piano().CancellaEntita(PianoLavoro::DisegnoPiano::Main, id, PianoLavoro::Parti::Entita);
    }
    scarta();
    fine(true);
}
