#pragma once

#include "drawing/PlanContext.h"
#include "project/editor/PipeServices.h"
#include "project/editor/PlanHost.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class DrawingControl;

// A node of the pipe being drawn or connected: what it is and where it lies.
struct NodoTubo {
    QString IdGraficoNodo;     // boiler room, attachment or pipe id; "-1" for a free point
    QString DBGraficoNodo;     // "DBCMain", "DBCTermo", or "*" for a free point
    std::int16_t TipoNodo = 0; // node code: 0 split ... 8 door-unit attachment
    std::int16_t NumeroVentilaroNodo = 0;
    // Two points kept as number texts by the multiple connection: node 0 the ends of the picked pipe
    // line, node 1 the connection point.
    QString XPrimoPunto, YPrimoPunto, XSecondoPunto, YSecondoPunto;
    QString LayerNodo; // layer of the pipe a node of kinds 5 to 7 lies on
};

// One straight piece of a pipe being split, drawing units; Spezzone 1 before the split point, 2
// after it, 0 not assigned.
struct SegmentoTubo {
    double VX1 = 0, VY1 = 0, VX2 = 0, VY2 = 0;
    std::int16_t Spezzone = 0;
};

// A unit heater of a window selection: its insert, block, offset from the window's centre and the
// id of its ghost copy while the selection is moved.
struct VentilaroSelezionato {
    QString Id;
    QString Blocco;
    double dx = 0, dy = 0;
    QString IdCopia;
};

// The plan editor of a project window: the state of the plan commands and the drawing operations
// they share. It works on the window's drawing control and reaches the window through PlanHost and
// the pipe network through PipeServices; the window creates it at load and owns it.
//
// The plan context (PlanContext) belongs to the editor: the last click and the snapping tolerance
// live there, and its copies of the window's paths and settings are refreshed (contesto()) before a
// plan procedure runs, so they are never older than the event being handled.
class PlanEditor {
public:
    // Without pipe services the editor answers as a plan without pipes (PlaceholderPipeServices).
    PlanEditor(DrawingControl& dbc, PlanHost& host, std::unique_ptr<PipeServices> tubi = nullptr);
    ~PlanEditor();
    PlanEditor(const PlanEditor&) = delete;
    PlanEditor& operator=(const PlanEditor&) = delete;

    DrawingControl& DBC() const { return dbc_; }
    PlanHost& host() const { return host_; }
    PipeServices& tubi() const { return *tubi_; }
    void setPipeServices(std::unique_ptr<PipeServices> tubi);

    // The plan context with the window's current paths, unit, label height and language copied in.
    PlanContext& contesto();
    // The context as it stands, without refreshing it (the last click, the tolerance).
    const PlanContext& contestoAttuale() const { return ctx_; }

    // True while the control waits for a point of a modal input: a menu or popup item then returns at
    // once and a mouse move only shows the coordinates, so no command starts inside another and no
    // database is opened under it.
    bool inputModaleInCorso() const;

    // --- command state ---
    std::int16_t StatoComando = 0; // armed command and its step, 0 idle
    double Line_Ini_X = 0, Line_Ini_Y = 0, Line_End_X = 0, Line_End_Y = 0; // last pipe line hit
    double PrimoPuntoX = 0, PrimoPuntoY = 0;     // first point of the outline, line, pipe, arrow
    double SecondoPuntoX = 0, SecondoPuntoY = 0; // end point of the pipe being drawn
    std::int16_t NumeroPunti = 0;
    QString IdPolilineaCorrente;
    bool PopupAppenaMostrato = false;

    // --- objects picked by the last right click ---
    QString IdVentilaroSelezionato, BloccoVentilaroSelezionato;
    QString IdUSPSelezionata;
    QString IdTuboSelezionato;
    QString IdCentraleSelezionata;
    QString IdVestizioneSelezionata;
    bool VestizioneSelezionataPoligono = false;
    bool SelezioneMultiplaAttiva = false;
    std::vector<VentilaroSelezionato> VentilariSelezionati;

    // --- ghost copies in the working database ---
    QString IdCopiaTrascinata, IdCopiaUSP, IdCopiaCentrale;

    // --- the pipe being drawn or split ---
    std::vector<NodoTubo> NodiTuboCorrente;
    std::int16_t NumeroNodiTuboCorrente = 0;
    std::vector<SegmentoTubo> SegmentiTuboCorrente;

    // --- zone colours ---
    std::array<long, 6> ColoriZone{};
    std::int16_t IndiceColoreZona = 0;

    // The colour cycle of new zones from its start: 8, 9, 10, 11, 12, 13.
    void InizializzaColoriZone();

    // --- drawing operations (u is the window's UnitaDisegno) ---
    // An arrow on layer VESTIZIONE of the main database from (x1, y1) to its tip (x2, y2): the shaft
    // and a head of two barbs 1 m (u) back along the shaft and 35 degrees to each side, four LINE
    // records under the shaft's id, shown in their colour.
    void DisegnaFreccia(double x1, double y1, double x2, double y2);
    // A cross 1 m (u) wide under `id` in the working database, centred on the point, shown at once.
    void DisegnaMarcatore(const QString& id, double x, double y);
    // Takes the entity `id` off the view and out of the working database with all its records (every
    // marker drawn under that id); an id that is not there changes nothing.
    void CancellaEntitaAppoggio(const QString& id);
    // Applies the window's text heights to the texts already drawn: the network numbers take
    // DimTestoRete, every text of the unit-heater database DimTestoTermo (times u); then each unit
    // heater's label and attachments are placed again for the new height. Door-unit labels keep their
    // place. The plan is redrawn when a height was written.
    void AggiornaDimensioneTesti();
    // Numbers the job's zones 1, 2, 3 ... in their present order in one transaction (only Zona); the
    // window's grids read them again when there were zones.
    void RinumeraZone();

private:
    DrawingControl& dbc_;
    PlanHost& host_;
    std::unique_ptr<PipeServices> tubi_;
    PlanContext ctx_;
};
