#pragma once

#include "drawing/USP.h"
#include "project/editor/comandi/ComandoPiano.h"

#include <cstdint>

// The door air-curtain units on the plan (page 6): the placement cycle of the page's bar, and the
// items of the unit's popup (move, five turns, change of model, deletion). Each works on the editor's
// plan, asks through its host and reaches pipes through its pipe services.

// The placement cycle (Avvii::PosizionaUSP): passes of the picker and a point, until the picker is
// closed without a choice or a point input is ended without a point. Each pass opens the picker on the
// model and coil kind of the pass before (at first `idModello`, -1 for none, and `tipoTubi`); a point
// in no zone is ignored, a zone without its row is refused (813) and another point awaited; a failed
// rating (812) draws nothing and ends the pass. A placed unit (its four entities and its DatiUSP row)
// is one plan step: a failure takes both back and goes on to the caller.
class ComandoPosizionaUSP : public ComandoModale {
public:
    ComandoPosizionaUSP(PlanEditor& editor, int idModello, std::int16_t tipoTubi)
        : ComandoModale(editor), idModello_(idModello), tipoTubi_(tipoTubi) {}
    void esegui() override;

private:
    int idModello_;
    std::int16_t tipoTubi_;
};

// The move of the picked door unit (code 49), its ghost following the snapped cursor; the click puts
// the unit down when the point lies strictly inside its own zone, with its label, attachments and the
// pipe ends on them (outside, after warning 816, nothing moves); the right click only takes the ghost
// away.
class ComandoSpostaUSP : public ComandoConCopia {
public:
    explicit ComandoSpostaUSP(PlanEditor& editor, QString idCopia = {})
        : ComandoConCopia(editor, std::move(idCopia)) {}

    // The popup item on the picked unit (IdUSPSelezionata; an empty one does nothing): a ghost of the
    // symbol in the working database, the move armed with prompt 815.
    static void avvia(PlanEditor& editor);

    // One step only: the ghost follows the cursor until the unit is put down.
    std::int16_t StatoComando() const override { return 49; }
    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

private:
    // Takes the ghost away; with `conferma` the unit is moved. True when the ghost was missing or the
    // unit moved.
    bool confermaSposta(double X, double Y, bool conferma);
    // The unit to (X, Y); false without a row, outside its zone or without the symbol.
    bool sposta(double X, double Y);
};

// The popup items run at once on the picked unit (IdUSPSelezionata; an empty one does nothing).
// A turn about the insertion point: the angle by the item's rule, then label, attachments and the
// pipe ends on them; the plan redrawn. The row is not changed.
class ComandoRuotaUSP : public ComandoModale {
public:
    ComandoRuotaUSP(PlanEditor& editor, USP::Rotazione rotazione)
        : ComandoModale(editor), rotazione_(rotazione) {}
    void esegui() override;

private:
    USP::Rotazione rotazione_;
};

// Another model from the picker, rated for the zone: the row's rated values, model, name and coil
// kind, and the label's text. Nothing changes (and the symbol gets its colour back) without a row, a
// zone above 0 degC, a choice or a rating.
class ComandoCambiaTipoUSP : public ComandoModale {
public:
    using ComandoModale::ComandoModale;
    void esegui() override;
};

// After question 817 (No by default): the four entities, the row, and the pipe on either attachment;
// the analyses reset when a pipe went. Without a row or on No the symbol gets its colour back.
class ComandoCancellaUSP : public ComandoModale {
public:
    using ComandoModale::ComandoModale;
    void esegui() override;
};
