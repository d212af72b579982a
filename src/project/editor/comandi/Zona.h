#pragma once

#include "drawing/DrawingRecords.h"
#include "project/editor/comandi/ComandoPiano.h"

#include <QPointF>
#include <optional>
#include <vector>

// A zone (first corner, code 5, and second corner, code 6): the corners snap to the outline and the
// zones; the rectangle is refused when it has no area, overlaps a zone or leaves the outline,
// otherwise drawn in the next zone colour with its rows written.
class ComandoZona : public ComandoPiano {
public:
    explicit ComandoZona(PlanEditor& editor) : ComandoPiano(editor) {}

    std::int16_t StatoComando() const override;

    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;
    QString prompt() const override;

private:
    enum class Stato { PrimoAngolo, SecondoAngolo };

    // The zones and the building outline as a snap read them.
    struct Bordi {
        std::vector<VerticePoligono> zone;
        std::vector<QPointF> contorno;
    };
    // Snaps a zone corner: onto an outline vertex, then an outline side, then (with zones) a zone
    // vertex and a zone side, each within TolleranzaAggancio of where the step before left it and
    // each only where the point stays inside the outline or on it. Gives the zones and the outline as
    // read for the snap.
    Bordi agganciaAiBordi(double& X, double& Y);
    // Whether the point lies inside the building outline or on it; true without an outline.
    bool dentroIlContorno(double X, double Y);
    // Why a zone from a to b cannot be made (no area, overlaps a zone, not inside the outline); empty
    // when it can.
    QString motivoZonaRifiutata(QPointF a, QPointF b, const std::vector<VerticePoligono>& zone,
                                const std::vector<QPointF>& contorno);
    // The zone's second corner: snapped (unless the snap would collapse the zone or turn it over),
    // then refused with the reason for the user (nothing written) when the rectangle from the first
    // corner has no area, overlaps a zone (named) or does not lie wholly inside the building outline;
    // otherwise the zone is drawn, its rows written and the zone pages enabled, idZona is its
    // rectangle's id and the result is empty. Rectangle and rows belong to the click's step.
    QString CreaZonaDaRettangolo(double X, double Y, QString& idZona);

    // The first corner as clicked, before the snap to the outline and the zones.
    std::optional<QPointF> primoCliccato_;
    Stato stato_ = Stato::PrimoAngolo;
};

// "Cancella Zona": a modal command, run at once by its starter (Avvii::mnCancellaZona).
class ComandoCancellaZona : public ComandoModale {
public:
    using ComandoModale::ComandoModale;
    // A point picked on the plan, a question naming the zone that holds it, then the zone with its
    // rows, unit heaters and their pipes; the other zones renumbered and the analyses discarded.
    void esegui() override;
};
