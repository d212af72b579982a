#pragma once

#include "drawing/BoilerRoomConnection.h"
#include "drawing/DrawingRecords.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlanContext.h"
#include "drawing/USP.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class Database;
class DrawingControl;
class Progress;
struct ShapeList;

// The open plan of a job: the drawing control it is shown on, the job database, the drawing
// databases' paths, the drawing settings, the job's language and the ids of the symbol blocks, with
// the operations that make, change and paint the plan as a whole. It holds no widget: the project
// window shows it and asks the user, the plan editor's commands work on it, and both run in tests on
// a job folder without a window.
//
// The window is told of the plan's changes through one listener; the plan never calls the window.
class PianoLavoro {
public:
    // However far the plan is zoomed out, a pillar is drawn at least this many pixels across.
    static constexpr double PixelMinimiPilastro = 6;

    class Ascoltatore {
    public:
        virtual ~Ascoltatore() = default;
        // The job's rows the window shows changed: the general-data row alone (soloGenerali), or also
        // the zones and unit heaters.
        virtual void RigheCambiate(bool soloGenerali) = 0;
        // The zone pages (side-bar buttons 2 to 4) and the zone deletion follow whether the job has
        // zones.
        virtual void PulsantiZone(bool abilitati) = 0;
        // The plan was painted again from its drawing databases.
        virtual void PianoRidisegnato() = 0;
        // What the plan holds changed (the outline, a zone): the page's menus follow it.
        virtual void PianoCambiato() = 0;
        // The job's pipe rows or calculation rows changed: the pipe grid reads them again.
        virtual void TubazioniCambiate() = 0;
    };

    // The job's files; drawing databases as folder/NAME.
    struct Percorsi {
        QString NomeFileLavoro, NomeDirLavoro;
        QString NomeDBGraficoMAIN, NomeDBGraficoAPP, NomeDBGraficoGRID, NomeDBGraficoTERMO;
    };

    // The ids the control gave the symbol blocks and the label style, without surrounding blanks.
    struct Blocchi {
        QString Termostriscia, VentorSoffitto, VentorSoffittoTarvo, VentorParete, VentorUSP, Attacco;
        QString Pilastro, Centrale;
        QString StileTesto;
    };

    explicit PianoLavoro(DrawingControl& dbc);
    PianoLavoro(const PianoLavoro&) = delete;
    PianoLavoro& operator=(const PianoLavoro&) = delete;

    // The window's listener (none: nobody is told).
    void setAscoltatore(Ascoltatore* ascoltatore) { ascoltatore_ = ascoltatore; }

    DrawingControl& DBC() const { return dbc_; }

    // Binds the plan to its job: the database, the job database's path and the job folder (with or
    // without a final '/'), which names the drawing databases. The job's language offset is read once
    // here; the language conversion sets it again (ImpostaOffsetLingua).
    void Lega(std::shared_ptr<Database> db, const QString& fileLavoro, const QString& cartellaLavoro);
    // The paths alone, for a plan that has no job database (the job operations before the binding).
    void ImpostaPercorsi(const QString& fileLavoro, const QString& cartellaLavoro);
    // The job database (null before the binding).
    const std::shared_ptr<Database>& database() const { return db_; }
    const Percorsi& percorsi() const { return percorsi_; }

    ImpostazioniDisegno& Disegno() { return disegno_; }
    const ImpostazioniDisegno& Disegno() const { return disegno_; }

    // The job's language offset (DatiGenerali.OffsetLingua), 0 before the binding.
    std::int16_t OffsetLingua() const { return offsetLingua_; }
    void ImpostaOffsetLingua(std::int16_t offset);

    // A job opened on a disk too full to save an edit: the plan is shown, and no command changes it.
    bool SolaLettura() const { return solaLettura_; }
    void ImpostaSolaLettura(bool solaLettura) { solaLettura_ = solaLettura; }

    const Blocchi& blocchi() const { return blocchi_; }
    // The block ids as the job stores them in its general-data row.
    void LeggiIdBlocchi();

    // The context the plan procedures take, with the plan's paths, unit, label height and language.
    // The last click and the snapping tolerance are the procedures' own and are kept.
    PlanContext& contesto();
    // The context as it stands (the last click, the tolerance).
    const PlanContext& contestoAttuale() const { return ctx_; }

    // --- the plan as a whole ---
    // Creates the main drawing database when AreaDimensionata is false (its block ids stored);
    // unless soloCrea, sets up the drawing area for the background option and draws the border when
    // there is none.
    void InizializzaDisegno(bool soloCrea);
    // Paints the plan again from the drawing databases: background, grid, the main database's layers
    // in their fixed order under the visibility switches, then the unit-heater database.
    void RidisegnaTutto();
    // Creates the unit-heater drawing database anew and stores its block ids (one update).
    void CreaDatabaseGraficoTermo();
    // The grid database made anew (the view emptied with pulisciVista), and its lines drawn.
    void CreaDatabaseGrid(bool pulisciVista);
    void DisegnaGriglia();
    // The first snap node from the reference node and the snap steps (settings only).
    void PrimoNodoSnap();
    // The plan as a print shows it, painted apart from the screen, which is neither changed nor painted
    // again (nor are the drawings written): RidisegnaTutto's passes after the grid, with every zone of
    // the job as an outline. Each record read is a step of `progress` under `fase`; a stop
    // (ProgressCancelled) leaves everything as it was.
    std::vector<ShapeList> PassiDiStampa(const QString& fase, Progress& progress) const;
    // Zone fill codes: every zone of the job (then a redraw), or the one zone with that drawing id.
    void ImpostaRiempimentoZone(const QString& codice);
    void ImpostaRiempimentoZona(const QString& id, const QString& codice, bool ridisegna);
    // A background file that is not there: the user is asked for it; the job keeps the file chosen, or
    // no background when none was chosen. `file` becomes the choice (empty: none).
    void ControllaFileDiSfondo(QString& file, bool vettoriale);

    // --- bodies of the window's plan commands, after their dialog ---
    // The whole plan deleted in one step (PlanStep): the plan's rows emptied and the main and
    // unit-heater drawing databases made anew with the area's border; the zone pages go off.
    void CancellaPiano();
    // What the area dialog gives: drawing units per metre, background option and file, the area in
    // drawing units and the reference node in drawing units.
    struct Area {
        double UnitaDisegno = 1;
        std::int16_t OpzioneSfondo = 1;
        QString NomeFileSfondo;
        double DimensioneH = 0, DimensioneV = 0;
        double NodoX = 0, NodoY = 0;
    };
    // The plan started anew on the area given, in one step (PlanStep): the plan's rows emptied, the
    // settings take the area, new main and unit-heater drawing databases are made, the grid and snap
    // origins and the area are stored; a failure or a kill leaves the job, its drawings and the
    // settings as they were. The grid database is made anew after the step.
    void NuovaArea(const Area& area);
    // The grid's new steps and node (the settings already hold them): with `ridisegnaGriglia` the
    // grid database made anew through the node and the plan painted again; the first snap node
    // recomputed; the ten settings written in one update.
    void GrigliaImpostata(bool ridisegnaGriglia);

    // Writes the drawing settings named (as the job row names them) in one update of the row.
    void ScriviDisegno(std::initializer_list<const char*> campi);

    // --- what the commands on the plan tell the window ---
    // The zone and unit-heater rows changed.
    void RigheCambiate() { righeCambiate(false); }
    void PulsantiZone(bool abilitati) { pulsantiZone(abilitati); }
    void PianoCambiato();
    // The pipe rows or the calculation rows changed.
    void TubazioniCambiate();

    // The job's network analysis as the plan knows it: the digest of the drawn network it was made from,
    // and what became of the last one.
    struct StatoAnalisi {
        QByteArray firma;              // empty: no analysis
        bool superata = false;         // the last analysis went because its network changed
        bool numeriDaTogliere = false; // the analysis went, its node numbers not yet
    };
    StatoAnalisi& Analisi() { return analisi_; }

    // The plan's drawings, by what they hold: the plan, the unit heaters, the working drawing of the
    // commands (rubber band, ghosts, markers) and the grid.
    enum class DisegnoPiano { Main, Termo, Appoggio, Griglia };
    // The name a drawing is known by in the job folder and in the job's rows (the drawing of a pipe's
    // node): "DBCMain", "DBCTermo", "DBCAppoggio", "DBCGrid".
    static QString NomeDisegno(DisegnoPiano disegno);
    // The drawing a stored name names (blanks round it ignored); none for any other name.
    static std::optional<DisegnoPiano> DisegnoDiNome(const QString& nome);
    // The drawing's path in the job folder.
    const QString& percorso(DisegnoPiano disegno) const;
    // Shows the entities `ids` of that drawing highlighted until the next redraw.
    void Evidenzia(DisegnoPiano disegno, const QStringList& ids);
    // A leg of a line being drawn: kept in the working drawing under `id` and shown with the legs before it.
    void AggiungiTratto(const QString& id, double x1, double y1, double x2, double y2);
    // The legs kept under `id` (x1, y1, x2, y2), in the order they were added, taken out of the working
    // drawing.
    std::vector<std::array<double, 4>> PrendiTratti(const QString& id);
    // Runs `azione` on the main drawing (its path given); whatever drawing the running command keeps open
    // is open again afterwards.
    void SulMain(const std::function<void(DrawingControl& dbc, const QString& percorso)>& azione);

    // --- the plan in plan terms: what the plan commands read and change ---
    // A step of the user on the plan (the editor's click, popup item or menu command). While one is open
    // the drawing an operation below opened stays open in the control for the next operation on it, so
    // that a step opens each drawing once however many of its operations touch it; the step closes it
    // before it is kept or put back. Outside a step each operation closes what it opened, which writes
    // it. Steps nest: the outermost one closes.
    class Passo {
    public:
        explicit Passo(PianoLavoro& piano);
        // Closes quietly what chiudi() was not reached for: a failure is already on its way.
        ~Passo();
        Passo(const Passo&) = delete;
        Passo& operator=(const Passo&) = delete;
        // Closes the drawing the step left open; a failure to write it reaches the caller.
        void chiudi();

    private:
        PianoLavoro& piano_;
        bool chiuso_ = false;
    };

    // The building outline's vertices, element 0 first (BuildingOutline::LeggiPoligoniLocali); empty
    // without an outline.
    std::vector<VerticePoligono> Contorno();
    // The zones, four vertices each in stored order (PlanZones::LeggiZone); one empty record without
    // zones.
    std::vector<VerticePoligono> Zone();
    // A zone's rectangle from corner a around to the opposite corner b on layer ZONA, filled in the
    // palette colour given; its id.
    QString AggiungiZona(QPointF a, QPointF b, long colore);
    // The fill colours new zones take in turn (palette 8 to 13, from the first when the plan is made):
    // the next zone's colour, moved on once a zone is made in it.
    struct ColoriZone {
        std::array<long, 6> colori{8, 9, 10, 11, 12, 13};
        std::size_t indice = 0;
        long prossimo() const { return colori[indice]; }
        void avanza() { indice = (indice + 1) % colori.size(); }
    };
    ColoriZone& coloriZone() { return coloriZone_; }
    // The zone's layer in the unit-heater drawing, which holds the zone's unit heaters.
    void DefinisciLayerZona(const QString& idZona);
    // The zone's layer goes from the unit-heater drawing with every entity on it.
    void CancellaLayerZona(const QString& idZona);
    // Deletes the first zone holding the point strictly inside, with its rows (PlanZones::CancellaZona);
    // true, and `id` the zone's, when there was one.
    bool CancellaZona(double x, double y, QString& id);
    // Numbers the job's zones 1, 2, 3 ... in their present order in one transaction (only Zona); the
    // window's grids read them again when there were zones.
    void RinumeraZone();

    // Which records of an entity go: all of them, its entity records (each segment of a polyline, each
    // line of an arrow), or a polygon's vertices alone (a rectangle without vertices is no longer drawn).
    enum class Parti { Tutte, Entita, Vertici };
    // Takes those records of the entity `id` out of the drawing, with one pack; false, and nothing
    // changed, when the drawing holds no entity `id`.
    bool CancellaEntita(DisegnoPiano disegno, const QString& id, Parti parti = Parti::Tutte);
    // Lines (x1, y1, x2, y2) on `layer` of the main drawing, all under `id` (a new id when empty),
    // shown in their colour; their id.
    QString AggiungiLinee(const QString& layer, const QString& id,
                          const std::vector<std::array<double, 4>>& linee);
    // The colour and line style of the main drawing's entity `id` as stored (256: by layer); none when
    // the entity is not there.
    struct Aspetto {
        std::int16_t colore = 256, linea = 256;
    };
    std::optional<Aspetto> AspettoDi(const QString& id);
    // Gives every entity record of `id` in the main drawing that colour and line style.
    void ImpostaAspetto(const QString& id, const Aspetto& aspetto);

    // --- the pipe being drawn ---
    // A pipe being drawn put in the plan when it is kept: its lines in the main drawing on `layer` (the
    // current layer when empty), all under `id` (a new id when empty, given back). Its legs (x1, y1,
    // x2, y2) in order, then the run that closes it from its last point to its end: one line, or with
    // ORTHO on and both coordinates different an L, vertical first when `verticale`. A line of no
    // length (a point clicked twice, the last point on the end) is left out.
    void AggiungiLineeTubo(const QString& layer, QString& id,
                           const std::vector<std::array<double, 4>>& tratti, QPointF ultimo, QPointF fine,
                           bool verticale);

    // --- the outline ---
    // The outline being drawn, from its sides under `id` on LOCALE: each side's start in the order
    // drawn, then the last side's end; empty with fewer than two sides.
    std::vector<VerticePoligono> ContornoInCorso(const QString& id);
    // The outline that closing it gives (BuildingOutline::ContornoDaChiudere, the rubber line telling
    // which way round the last corner goes); none when no closing gives a simple polygon.
    std::optional<std::vector<QPointF>> ContornoDaChiudere(const std::vector<VerticePoligono>& vertici);
    // The outline's sides under `id` and the rubber line go, the closed outline takes their place.
    void ChiudiContorno(const QString& id, const std::vector<QPointF>& contorno);

    // --- dressing ---
    // A dressing rectangle on VESTIZIONE of the main drawing from corner a around to corner b.
    void AggiungiRettangoloVestizione(QPointF a, QPointF b);
    // An arrow on VESTIZIONE of the main drawing from (x1, y1) to its tip (x2, y2): the shaft and a
    // head of two barbs 1 m back along the shaft and 35 degrees to each side, four lines under the
    // shaft's id, shown in their colour.
    void AggiungiFreccia(double x1, double y1, double x2, double y2);
    // A dressing text on VESTIZIONE of the main drawing: its point, height in drawing units and
    // rotation in degrees, left-justified in the plan's text style.
    void AggiungiTesto(double x, double y, double altezza, double rotazione, const QString& testo);
    // A dressing text as the text window commands read and write it.
    struct TestoVestizione {
        QString id;
        std::int16_t colore = 256;
        QString testo;
        double altezza = 0, rotazione = 0; // drawing units, degrees
    };
    // The first dressing text (key order) whose insertion point lies strictly inside the window;
    // none when there is none.
    std::optional<TestoVestizione> TestoNellaFinestra(double x1, double y1, double x2, double y2);
    // Writes the text's colour, text, height and rotation; false when the text is no longer there.
    bool ModificaTesto(const TestoVestizione& testo);
    // Moves the text `id` to the point.
    void SpostaTesto(const QString& id, double x, double y);
    // Deletes the dressing texts whose insertion point lies strictly inside the window
    // (PlanPicking::CancellaTestiInFinestra).
    void CancellaTestiInFinestra(double x1, double y1, double x2, double y2);
    // Paints the entity `id` of the drawing above the plan in a colour (1 red, 256 its own) until the
    // next redraw; false, and nothing painted, when the drawing holds no entity `id`.
    bool EvidenziaEntita(DisegnoPiano disegno, const QString& id, int colore);

    // --- text heights ---
    // Applies the drawing settings' text heights to the texts already drawn: the network numbers take
    // DimTestoRete, every text of the unit-heater drawing DimTestoTermo (times the drawing units); then
    // each unit heater's label and attachments are placed again for the new height (PosizioniRuotate).
    // Door-unit labels keep their place. The plan is painted again when a height was written.
    void AggiornaDimensioneTesti();

    // --- the working drawing: what the commands show while they run ---
    // A cross 1 m wide under `id` in the working drawing, centred on the point, shown at once. Crosses
    // may share an id (each further point of a pipe): one draw of the id takes them all away.
    void DisegnaMarcatore(const QString& id, double x, double y);
    // Takes the entity `id` off the view and out of the working drawing with all its records (every
    // marker drawn under that id); an id that is not there changes nothing.
    void CancellaEntitaAppoggio(const QString& id);
    // The working drawing emptied: rubber bands, ghosts and markers go (DrawingRecords).
    void SvuotaAppoggio();

    // The rubber band: the line or rectangle that follows the cursor from the last click while a
    // command waits for its next point. It lives in the working drawing and is drawn exclusive-or, so
    // that each move erases it where it was and shows it once where it goes.
    class Elastico {
    public:
        explicit Elastico(PianoLavoro& piano) : piano_(piano) {}
        // Shows the rubber line from the last click to (x, y), or moves it there; with `orto` the end
        // first turns to the nearest multiple of 45 degrees about the last click, and the point with it.
        void Linea(double& x, double& y, bool orto);
        // Shows the rubber rectangle from the last click to (x, y), or moves it there.
        void Rettangolo(double x, double y);
        // The rubber line's ends (x1, y1, x2, y2), taken out of the working drawing; none without one.
        std::optional<std::array<double, 4>> PrendiLinea();
        // The rubber line's ends as they are; none without one.
        std::optional<std::array<double, 4>> LeggiLinea();
        // Takes the rubber line or rectangle out of the working drawing; with `dallaVista` it is first
        // drawn away from the view (a redraw that follows takes it away anyway).
        void Cancella(bool dallaVista);

    private:
        PianoLavoro& piano_;
    };
    Elastico& elastico() { return elastico_; }

    // --- pillars and door units ---
    // A point from the user through the control's modal input, with the drawing open that the input
    // works on; false when the input ended without a point (Esc, the right button).
    bool ChiediPunto(DisegnoPiano disegno, double& x, double& y);
    // Whether the point lies wholly inside the building outline or on its boundary (false without an
    // outline): the control's polygon search decides, on a temporary point and polygon in the working
    // drawing that are removed again whatever happens.
    bool PuntoNelContorno(double x, double y);

    // A pillar is an insert of block "PILASTRO" on layer "PILASTRO" of the main drawing, centred on its
    // insertion point and scaled to 0.5 m by the drawing units. A new one at (x, y), shown at once in
    // its own colour (the view is not painted again for it); its id.
    QString AggiungiPilastro(double x, double y);
    // The id of the pillar nearest to (x, y) within the control's pick aperture of 20 pixels; empty
    // when none lies there. The pick works on square copies of the pillars, 0.5 drawing units wide
    // whatever the drawing units, made in the working drawing; the working drawing is then emptied of
    // every entity and of its "PILASTRO" block, whatever happens.
    QString PilastroVicino(double x, double y);

    // A door unit drawn at (x, y) on the unit-heater drawing with the label's text, at the plan's
    // drawing units and label height (USP::DisegnaUSP); its four entities.
    USP::EntitaUSP AggiungiUSP(double x, double y, const QString& testo);
    // The door unit's four entities out of the unit-heater drawing, with one pack (an empty id or one
    // not there is passed over).
    void CancellaUSP(const USP::EntitaUSP& entita);
    // The label `id` of the drawing to (x, y), turned to `rotazione` degrees; false when it is not
    // there.
    bool SpostaEtichetta(DisegnoPiano disegno, const QString& id, double x, double y, double rotazione);
    // The text of the entity `id` (a label) becomes `testo`; false when it is not there.
    bool ImpostaTestoEntita(DisegnoPiano disegno, const QString& id, const QString& testo);
    // The pipe whose end lies on the door unit's attachment `idAttacco` goes from the main drawing with
    // its rows (PipeDeletion::CancellaTuboUSP); true when one went.
    bool CancellaTuboSuAttacco(const QString& idAttacco);

    // --- inserts and their ghosts ---
    // An insert of a block as stored: insertion point, scale along the block's axes and angle in
    // degrees (a field that is empty or no number reads as 0).
    struct Inserto {
        double x = 0, y = 0;
        double sx = 1, sy = 1;
        double rotazione = 0;
    };
    // The insert `id` of the drawing; none when it is not there.
    std::optional<Inserto> LeggiInserto(DisegnoPiano disegno, const QString& id);
    // The insert `id` moved to (x, y) or turned to `rotazione`; the insert as it stood before, none (and
    // nothing written) when it is not there. The drawing is left in key order.
    std::optional<Inserto> SpostaInserto(DisegnoPiano disegno, const QString& id, double x, double y);
    std::optional<Inserto> RuotaInserto(DisegnoPiano disegno, const QString& id, double rotazione);
    // The text of the entity `id` (a label), without surrounding blanks; none when it is not there.
    std::optional<QString> TestoEntita(DisegnoPiano disegno, const QString& id);
    // An insert found by InsertiNellaFinestra: its id, the name of its block and its point.
    struct InsertoTrovato {
        QString id, blocco;
        double x = 0, y = 0;
    };
    // The inserts of the blocks named (the first name an insert's block has, in the order given) whose
    // insertion point lies strictly inside the window, in key order; none when no block of those names
    // is defined.
    std::vector<InsertoTrovato> InsertiNellaFinestra(DisegnoPiano disegno,
                                                     const std::vector<QString>& blocchi, double x1,
                                                     double y1, double x2, double y2);

    // The ghosts: copies of the inserts a command moves or resizes, on layer "0" of the working drawing,
    // drawn exclusive-or in their own colour so that drawing one again takes its image away. Each move
    // of the cursor draws the ghost away, changes it and shows it where it goes; the command's end takes
    // it out of the working drawing.
    class Copie {
    public:
        explicit Copie(PianoLavoro& piano) : piano_(piano) {}
        // A ghost of an insert of `blocco`, shown; its id.
        QString Mostra(const QString& blocco, const Inserto& inserto);
        // The ghost as it stands; none when the working drawing no longer holds it.
        std::optional<Inserto> Leggi(const QString& id);
        // The ghost's insertion point to (x, y); false when it is not there.
        bool Sposta(const QString& id, double x, double y);
        // Ghosts to their points: the images of all of them go before the records change and come back
        // after, one pass each; a ghost that is not there (an empty id) is passed over.
        struct Posto {
            QString id;
            double x = 0, y = 0;
        };
        void Sposta(const std::vector<Posto>& posti);
        // The ghost's scale as `scala` gives it from the ghost as it stands; false when it is not there.
        bool Scala(const QString& id, const std::function<QPointF(const Inserto&)>& scala);
        // The ghosts drawn away and taken out of the working drawing, with one pack; true when one at
        // least was there.
        bool Togli(const QStringList& ids);
        // The ghost taken out of the working drawing without being drawn away (the redraw that follows
        // takes its image), as it stood; none when it is not there.
        std::optional<Inserto> Prendi(const QString& id);

    private:
        PianoLavoro& piano_;
    };
    Copie& copie() { return copie_; }

    // --- the boiler room: an insert of the block "CENTRALE" on the main drawing ---
    // Puts the boiler room at (x, y) (BoilerRoomConnection::place at the plan's scale); a new one is
    // shown at once, without a redraw.
    BoilerRoomConnection::Placement PosizionaCentrale(double x, double y);
    // Where the pipes of the boiler room `id` connect before and after a change.
    struct AttaccoCentrale {
        QPointF prima, dopo;
    };
    // The boiler room `id` moved to `punto`; none when it is gone.
    std::optional<AttaccoCentrale> SpostaCentrale(const QString& id, QPointF punto);
    // The boiler room `id` stretched to `scala`, its connection point turned by `rotazione` (the angle
    // of the ghost that gave the scale); none when it is gone.
    std::optional<AttaccoCentrale> ScalaCentrale(const QString& id, QPointF scala, double rotazione);
    // A quarter turn of the boiler room `id` (BoilerRoomConnection::turnQuarter).
    BoilerRoomConnection::QuarterTurn RuotaCentrale(const QString& id);
    // The boiler room `id` takes back the angle stored before a turn (its text as it was).
    void RimettiRotazioneCentrale(const QString& id, const QString& rotazione);

    // The crosshair that follows the cursor on the pipe page ("z" and "w" of the working drawing) goes
    // from the working drawing, once it exists; with `dallaVista` each line is first drawn away.
    void CancellaCroce(bool dallaVista);

private:
    // An operation's hold on the drawing it works on: opened (apri) when made, let go (lascia) by
    // lascia() at the operation's end, and quietly when a failure ends the operation instead: that
    // failure is the one to report.
    class Uso;
    // The drawing ids of the job's zones, in the order of their rows (empty for a row without one).
    QStringList idZone() const;
    void impostaSfondoBianco();
    void impostaSfondoRaster();
    bool impostaSfondoVettoriale(double& x0, double& y0);
    void disegnaBordo(double x0, double y0);
    void apriMain();
    void chiudi();
    void righeCambiate(bool soloGenerali);
    void pulsantiZone(bool abilitati);
    // Runs `corpo` as one step over the job database and the main and unit-heater drawings; on a
    // failure the settings and block ids it changed go back with them, and the failure goes on.
    void passoDelPiano(const std::function<void()>& corpo);
    // The drawing made the open one of the control: within a step the one already open is kept.
    DrawingControl& apri(DisegnoPiano disegno);
    // An operation is done with the drawing it opened: closed unless a step keeps it.
    void lascia();
    int passiAperti_ = 0;
    Elastico elastico_{*this};
    Copie copie_{*this};
    ColoriZone coloriZone_;

    DrawingControl& dbc_;
    Ascoltatore* ascoltatore_ = nullptr;
    StatoAnalisi analisi_;
    std::shared_ptr<Database> db_;
    Percorsi percorsi_;
    ImpostazioniDisegno disegno_;
    std::int16_t offsetLingua_ = 0;
    bool solaLettura_ = false;
    Blocchi blocchi_;
    PlanContext ctx_;
    // The white sheet's area as last given to the control (none: not given, or another background or
    // a new plan since); a page switch that finds it unchanged leaves it, and the page's redraw paints.
    std::optional<std::array<double, 3>> sfondoBianco_;
};
