// The building outline: its starter, the vertices clicked, closing it into the outline polygon and
// abandoning it.
#include "project/editor/comandi/Contorno.h"

#include "core/JobDatabase.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/BuildingOutline.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"

using modLingua::Testo;

// Draws the building outline side by side and records whether a building is drawn. The first click
// only fixes the starting point; after it, mouse moves stretch the rubber side and a click commits
// it under one shared id. The right click's popup leads through voce to chiudi or annulla, and
// both finish in termina, which ends the command before it writes the LocaleDisegnato flag and
// redraws.
void Avvii::mnDisegnaLocale(PlanEditor& editor) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    editor.ArmaComando(std::make_unique<ComandoContorno>(editor), Testo(634));
    // The control keeps its current layer from one drawing to the next: no drawing need be open.
    editor.DBC().SetCurrentLayer(QStringLiteral("LOCALE"));
    editor.host().MostraLunghezza(PlanHost::Lunghezza::Lato, true, 0);
}

std::int16_t ComandoContorno::StatoComando() const {
    return stato_ == Stato::PrimoVertice ? 1 : 2;
}

void ComandoContorno::clickSinistro(const PuntoPiano& p) {
    PlanEditor& e = editor();
    if (stato_ == Stato::PrimoVertice) {
        e.host().ScriviStato(Testo(606));
        primoPunto(p.X, p.Y);
        stato_ = Stato::Vertici;
        ++numeroPunti_;
        lati_ = 0;
        return;
    }
    e.host().ScriviStato(Testo(607));
    // The side is committed with the rubber line's own coordinates, not those of the click, so it
    // lands where it was drawn.
    if (const auto linea = e.piano().elastico().PrendiLinea()) {
        const auto [x1, y1, x2, y2] = *linea;
        registraSegmento(QStringLiteral("LOCALE"), id_, x1, y1, x2, y2);
        ++lati_;
    }
    ++numeroPunti_;
}

void ComandoContorno::clickDestro(const PuntoPiano&) {
    // The click count alone does not prove there are two sides: a start, one side and a click
    // without a move give numeroPunti_ 3 but lati_ 1, so only cancelling is offered. Three clicks
    // with two sides give 3 and 2, and closing is offered too.
    apriPopup(QStringLiteral("mnPopUpLocale"),
              numeroPunti_ > 2 && lati_ >= 2
                  ? QStringList{QStringLiteral("mnChiudiLocale"), QStringLiteral("mnAnnullaInsLocale")}
                  : QStringList{QStringLiteral("mnAnnullaInsLocale")});
}

void ComandoContorno::movimento(const PuntoPiano& p) {
    if (stato_ == Stato::Vertici) {
        lineaElastica(p);
    }
}

// Goes straight to annulla, because the inherited way, through the right click, would open the
// popup.
void ComandoContorno::abbandona() {
    editor().ImpostaPopupAppenaMostrato(false);
    annulla();
}

bool ComandoContorno::voce(const QString& nome) {
    if (nome == QLatin1String("mnChiudiLocale")) {
        chiudi();
        return true;
    }
    if (nome == QLatin1String("mnAnnullaInsLocale")) {
        annulla();
        return true;
    }
    return false;
}

void ComandoContorno::chiudi() {
    if (stato_ != Stato::Vertici) {
        return;
    }
    PianoLavoro& piano = editor().piano();
    const QString id = id_.trimmed();
    const std::vector<VerticePoligono> vertici = piano.ContornoInCorso(id);
    // Two sides at least make an outline; the popup offers closing only then.
    if (vertici.empty()) {
        return;
    }
    // An outline that crosses itself is no building: the user adds or moves vertices, or cancels.
    const std::optional<std::vector<QPointF>> contorno = piano.ContornoDaChiudere(vertici);
    // A refusal leaves the state, the id and the committed sides as they are, so drawing can go
    // on.
    if (!contorno) {
        messageBox(Testo(947), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    piano.ChiudiContorno(id, *contorno);
    termina(true);
}

void ComandoContorno::annulla() {
    PlanEditor& e = editor();
    svuotaAppoggio();
    const QString id = id_.trimmed();
    // The id stays empty until the first side is committed; before that there is nothing to
    // delete.
    if (!id.isEmpty()) {
        e.piano().CancellaEntita(PianoLavoro::DisegnoPiano::Main, id);
    }
    termina(false);
}

void ComandoContorno::termina(bool disegnato) {
    PlanEditor& e = editor();
    nascondiLato();
    // From here on only locals and the parameter are used, no member: the editor owns the command
    // and has just ended it.
    terminaComando();
    PianoLavoro& piano = e.piano();
    if (const auto db = piano.database()) {
        JobDatabase::DatiGenerali::write(*db, {{QStringLiteral("LocaleDisegnato"), int(disegnato)}});
        piano.RigheCambiate();
    }
    piano.PianoCambiato();
    e.host().ScriviStato(QString());
    piano.RidisegnaTutto();
}
