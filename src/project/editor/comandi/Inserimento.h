#pragma once

#include "project/editor/comandi/ComandoPiano.h"

// A line drawn point by point whose right click opens the polyline popup: "mnTerminaIns" keeps it,
// "mnAnnullaIns" removes every segment committed. The polyline and the pipe are such lines.
class ComandoInserimento : public ComandoPiano {
public:
    bool voce(const QString& nome) override;
    // Abandoned while segments are being placed: removed as "mnAnnullaIns" does.
    void abbandona() override;

protected:
    using ComandoPiano::ComandoPiano;
    // The id the line's segments share (empty before the first).
    virtual QString& idLinea() = 0;
    // Whether segments are being placed (the step of the rubber line).
    virtual bool inSegmenti() const = 0;
    // The line is kept, the rubber segment taken out: `verticale` when that segment ran vertically.
    // A polyline's segments are in the plan already: it only forgets their id.
    virtual void chiudi(bool /*verticale*/) { idLinea().clear(); }
    // The line is removed, its committed segments already gone from the plan: what else it left goes.
    virtual void scarta() { idLinea().clear(); }
    void termina();
    void annulla();
};

// A dressing polyline (first point, code 11, and the next ones, code 12) on layer VESTIZIONE.
class ComandoPolilinea : public ComandoInserimento {
public:
    explicit ComandoPolilinea(PlanEditor& editor) : ComandoInserimento(editor) {}

    std::int16_t StatoComando() const override;

    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

    // Points clicked and the id the segments share.
    std::int16_t numeroPunti() const { return numeroPunti_; }
    const QString& idPolilinea() const { return id_; }

private:
    enum class Stato { PrimoPunto, Punti };

    QString& idLinea() override { return id_; }
    bool inSegmenti() const override { return stato_ == Stato::Punti; }

    std::int16_t numeroPunti_ = 0;
    QString id_;
    Stato stato_ = Stato::PrimoPunto;
};
