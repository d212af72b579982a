#pragma once

#include "drawing/SegmentoTubo.h"
#include "network/StatoTubo.h"
#include "project/editor/comandi/ComandoPiano.h"

#include <optional>
#include <vector>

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
    // A pipe (its circuit and phase) closes to its end node and is stored when kept; its markers go
    // with it. None for a polyline.
    virtual std::optional<StatoTubo> tubo() const { return std::nullopt; }
    void termina();
    void annulla();

    // The legs of a pipe being drawn: lines of the working drawing under one id, shown above the plan.
    // Only the end of the pipe puts them in the plan, with its rows, as one step: a pipe left half
    // drawn, or a program killed meanwhile, leaves nothing in the plan.
    void aggiungiTrattoTubo(double x1, double y1, double x2, double y2);
    // The legs drawn so far, in order, taken out of the working drawing and off the view.
    std::vector<SegmentoTubo> prendiTrattiTubo();

private:
    // The pipe's lines in the plan: its legs, then the closing run from its last point to its end
    // node: one segment, or with ORTHO and both coordinates different an L, vertical first when
    // `verticale`. A line of no length is left out. Returns the pipe's kind.
    int chiudiUltimoTrattoOrtho(const StatoTubo& tubo, const std::vector<SegmentoTubo>& tratti, double x1,
                                double y1, double x2, double y2, bool verticale);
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
