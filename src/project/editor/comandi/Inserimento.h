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
    // A pipe closes to its end node and is stored when kept; its markers go with it.
    virtual bool tubo() const { return false; }
    void termina();
    void annulla();

private:
    // True when the rubber segment exists and is vertical.
    bool segmentoTemporaneoVerticale();
    // The closing run of a pipe from its last point to its end node: one segment, or with ORTHO and
    // both coordinates different an L, vertical first when `verticale`. Returns the pipe's kind.
    int chiudiUltimoTrattoOrtho(double x1, double y1, double x2, double y2, bool verticale);
};

// A dressing polyline (codes 11, first point, and 12, the next ones) on layer VESTIZIONE.
class ComandoPolilinea : public ComandoInserimento {
public:
    ComandoPolilinea(PlanEditor& editor, std::int16_t codice = 11) : ComandoInserimento(editor, codice) {}

    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

    // Points clicked and the id the segments share.
    std::int16_t numeroPunti() const { return numeroPunti_; }
    const QString& idPolilinea() const { return id_; }

private:
    QString& idLinea() override { return id_; }
    bool inSegmenti() const override { return codice() == 12; }

    std::int16_t numeroPunti_ = 0;
    QString id_;
};
