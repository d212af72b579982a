// The plan's inserts in plan terms: reading, moving and turning a symbol, the window over the unit
// heaters, the ghosts that follow the cursor while a symbol is moved or resized, and the boiler room.
// Each operation opens its drawing through the plan, once per step.
#include "core/JobFiles.h"
#include "core/modGenerale.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/PianoLavoro.h"
#include "platform/cad/DrawingControl.h"

using namespace DrawingCursor;

namespace {

// A ghost is drawn in its own colour; the same draw again takes its image away.
constexpr int ColoreProprio = 256;
// The ghosts live on the working drawing's layer "0".
const QString LayerCopie = QStringLiteral("0");

// The current record, an insert, as stored.
PianoLavoro::Inserto inserto(const DrawingStore& dbc) {
    // For an insert VX1 and VY1 hold the point, VX2 and VY2 the two scale factors and RAD the
    // rotation. The same fields mean other things on a text record, so the caller must be standing
    // on an insert.
    return {field(dbc, "VX1"), field(dbc, "VY1"), field(dbc, "VX2"), field(dbc, "VY2"), field(dbc, "RAD")};
}

// On the open drawing: the insert `id` as it stands, then `scrivi` writes it; none, and nothing
// written, when it is not there. The drawing is left in key order.
template <typename Scrivi>
std::optional<PianoLavoro::Inserto> cambiaInserto(DrawingStore& dbc, const QString& id, Scrivi scrivi) {
    dbc.UseKeyOrder();
    if (!seekEntity(dbc, id)) {
        return std::nullopt;
    }
    // The copy is taken before `scrivi` runs, so the caller gets the old values and can put them
    // back. `scrivi` gets no id: it writes to the current record, which the seek has just set.
    const PianoLavoro::Inserto prima = inserto(dbc);
    scrivi(dbc);
    return prima;
}

} // namespace

// ------------------------------------------------------------------ inserts

std::optional<PianoLavoro::Inserto> PianoLavoro::LeggiInserto(DisegnoPiano disegno, const QString& id) {
    DrawingControl& dbc = apri(disegno);
    std::optional<Inserto> letto;
    if (seekEntity(dbc, id)) {
        letto = inserto(dbc);
    }
    // The values are already copied into `letto` here, because outside a step this call closes the
    // drawing.
    lascia();
    return letto;
}

// Writes the new point and returns the insert as it was before. Only the record changes: no draw
// call is made here, so showing the move is up to the caller.
std::optional<PianoLavoro::Inserto> PianoLavoro::SpostaInserto(DisegnoPiano disegno, const QString& id,
                                                               double x, double y) {
    const auto prima = cambiaInserto(apri(disegno), id, [&](DrawingStore& dbc) {
        setNumber(dbc, "VX1", x);
        setNumber(dbc, "VY1", y);
    });
    lascia();
    return prima;
}

// The angle replaces the stored one and is not added to it: an insert at 90 given 45 ends at 45,
// and the returned value still says 90.
std::optional<PianoLavoro::Inserto> PianoLavoro::RuotaInserto(DisegnoPiano disegno, const QString& id,
                                                              double rotazione) {
    const auto prima =
        cambiaInserto(apri(disegno), id, [&](DrawingStore& dbc) { setNumber(dbc, "RAD", rotazione); });
    lascia();
    return prima;
}

// No value means the entity is not there; an entity whose text is blank gives an empty string
// instead.
std::optional<QString> PianoLavoro::TestoEntita(DisegnoPiano disegno, const QString& id) {
    DrawingControl& dbc = apri(disegno);
    std::optional<QString> testo;
    if (seekEntity(dbc, id)) {
        testo = dbc.GetField(QStringLiteral("TEXT")).trimmed();
    }
    lascia();
    return testo;
}

// Works in two passes: the N records turn the block names into the descriptions their inserts
// carry, then the E records are matched against those descriptions and the window. The results
// come in the order of the E records, not in that of `blocchi`.
std::vector<PianoLavoro::InsertoTrovato>
PianoLavoro::InsertiNellaFinestra(DisegnoPiano disegno, const std::vector<QString>& blocchi, double x1,
                                  double y1, double x2, double y2) {
    // The corners may come in any order: x1 = 8 and x2 = 3 give xmin = 3 and xmax = 8.
    const double xmin = x1 < x2 ? x1 : x2, xmax = x1 < x2 ? x2 : x1;
    const double ymin = y1 < y2 ? y1 : y2, ymax = y1 < y2 ? y2 : y1;
    DrawingControl& dbc = apri(disegno);
    // Both walks below seek a section and step until it ends, which needs its records to follow
    // each other in key order.
    dbc.UseKeyOrder();
    // An insert names its block by id: "INSERT" padded to ten, then the id.
    std::vector<QString> descrizioni(blocchi.size());
    // Stays false when none of the wanted blocks is defined in this drawing; the walk over the
    // entities is then skipped and the result is empty.
    bool definiti = false;
    dbc.Seek(QStringLiteral("N"));
    for (; inSection(dbc, QStringLiteral("N")); dbc.Skip(1)) {
        const QString nome = dbc.GetField(QStringLiteral("DESCR")).trimmed();
        for (std::size_t k = 0; k < blocchi.size(); ++k) {
            if (nome == blocchi[k]) {
                // Kept at the index of the block's name, so that a match can be reported by name.
                // A block with id 12 gives "INSERT", four spaces and "12". If two records share a
                // name, the later one's id stays.
                descrizioni[k] = QStringLiteral("INSERT    ") + dbc.GetField(QStringLiteral("ID")).trimmed();
                definiti = true;
            }
        }
    }
    std::vector<InsertoTrovato> trovati;
    if (definiti) {
        dbc.Seek(QStringLiteral("E"));
        for (; inSection(dbc, QStringLiteral("E")); dbc.Skip(1)) {
            const QString descr = dbc.GetField(QStringLiteral("DESCR")).trimmed();
            for (std::size_t k = 0; k < blocchi.size(); ++k) {
                // A block not defined here has left its description empty. Without the first test,
                // an entity with a blank DESCR would be taken for an insert of it.
                if (descrizioni[k].isEmpty() || descr != descrizioni[k]) {
                    continue;
                }
                const double x = field(dbc, "VX1"), y = field(dbc, "VY1");
                // The comparison is strict: in a window from 3 to 8, an insert at x = 3 is left
                // out.
                if (xmin < x && x < xmax && ymin < y && y < ymax) {
                    trovati.push_back({dbc.GetField(QStringLiteral("ID")).trimmed(), blocchi[k], x, y});
                }
                // The description has matched, so the other names are not tried, whether or not
                // the insert lies in the window. A name listed twice in `blocchi` therefore
                // reports an insert once.
                break;
            }
        }
    }
    lascia();
    return trovati;
}

// ------------------------------------------------------------------ ghosts

QString PianoLavoro::Copie::Mostra(const QString& blocco, const Inserto& i) {
    DrawingControl& dbc = piano_.apri(DisegnoPiano::Appoggio);
    dbc.SetCurrentLayer(LayerCopie);
    dbc.InsertBlock(QString(), blocco, i.x, i.y, i.sx, i.sy, i.rotazione, QString());
    // The insert was added without an id of the caller's, so the one it received is read back
    // here. The other operations on ghosts find the ghost by it.
    const QString id = dbc.CurrentId().trimmed();
    dbc.DrawEntity(id, ColoreProprio);
    piano_.lascia();
    return id;
}

std::optional<PianoLavoro::Inserto> PianoLavoro::Copie::Leggi(const QString& id) {
    return piano_.LeggiInserto(DisegnoPiano::Appoggio, id);
}

bool PianoLavoro::Copie::Sposta(const QString& id, double x, double y) {
    DrawingControl& dbc = piano_.apri(DisegnoPiano::Appoggio);
    const bool trovata = seekEntity(dbc, id);
    if (trovata) {
        dbc.SetCurrentLayer(LayerCopie);
        // This draw must come before the fields change: it takes away the image at the old point.
        // Once the point is written, the same call draws at the new one, and the old image would
        // stay on the view.
        dbc.DrawEntity(id, ColoreProprio);
        setNumber(dbc, "VX1", x);
        setNumber(dbc, "VY1", y);
        dbc.DrawEntity(id, ColoreProprio);
    }
    piano_.lascia();
    return trovata;
}

// Moves several ghosts with one draw to take them all away and one to show them all again, instead
// of two draws for each. Ids not found are passed over.
void PianoLavoro::Copie::Sposta(const std::vector<Posto>& posti) {
    DrawingControl& dbc = piano_.apri(DisegnoPiano::Appoggio);
    // These point into `posti`, which outlives them as it is the caller's for the whole call.
    std::vector<const Posto*> trovati;
    QStringList ids;
    for (const Posto& p : posti) {
        if (seekEntity(dbc, p.id)) {
            trovati.push_back(&p);
            ids << p.id;
        }
    }
    if (!trovati.empty()) {
        dbc.SetCurrentLayer(LayerCopie);
        dbc.DrawEntities(ids, ColoreProprio);
        for (const Posto* p : trovati) {
            // The search above left the cursor on some other record, and setNumber writes to the
            // current one, so each ghost is sought again before its point is written.
            seekEntity(dbc, p->id);
            setNumber(dbc, "VX1", p->x);
            setNumber(dbc, "VY1", p->y);
        }
        dbc.DrawEntities(ids, ColoreProprio);
    }
    piano_.lascia();
}

bool PianoLavoro::Copie::Scala(const QString& id, const std::function<QPointF(const Inserto&)>& scala) {
    DrawingControl& dbc = piano_.apri(DisegnoPiano::Appoggio);
    const bool trovata = seekEntity(dbc, id);
    if (trovata) {
        dbc.SetCurrentLayer(LayerCopie);
        dbc.DrawEntity(id, ColoreProprio);
        // `scala` receives the ghost as stored and returns the new scale factors themselves, not
        // multipliers of the old ones. It must not move this drawing's cursor, since the two
        // writes that follow go to the current record.
        const QPointF s = scala(inserto(dbc));
        setNumber(dbc, "VX2", s.x());
        setNumber(dbc, "VY2", s.y());
        dbc.DrawEntity(id, ColoreProprio);
    }
    piano_.lascia();
    return trovata;
}

// Returns true if at least one of the ghosts was there; missing ids are ignored.
bool PianoLavoro::Copie::Togli(const QStringList& ids) {
    DrawingControl& dbc = piano_.apri(DisegnoPiano::Appoggio);
    bool tolte = false;
    for (const QString& id : ids) {
        if (seekEntity(dbc, id)) {
            // The image has to go while the record still exists, since the draw works from the id.
            dbc.DrawEntity(id, ColoreProprio);
            dbc.DeleteRecord();
            tolte = true;
        }
    }
    if (tolte) {
        // One Pack after the loop serves all the deleted records.
        dbc.Pack();
    }
    piano_.lascia();
    return tolte;
}

// Reads the ghost and deletes its record in one operation. Unlike Togli it makes no draw call, so
// the image is not taken off the view here.
std::optional<PianoLavoro::Inserto> PianoLavoro::Copie::Prendi(const QString& id) {
    DrawingControl& dbc = piano_.apri(DisegnoPiano::Appoggio);
    std::optional<Inserto> presa;
    if (seekEntity(dbc, id)) {
        presa = inserto(dbc);
        dbc.DeleteRecord();
        dbc.Pack();
    }
    piano_.lascia();
    return presa;
}

// ------------------------------------------------------------------ the boiler room

BoilerRoomConnection::Placement PianoLavoro::PosizionaCentrale(double x, double y) {
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    const BoilerRoomConnection::Placement posto =
        BoilerRoomConnection::place(dbc, x, y, disegno_.UnitaDisegno);
    // When `moved` is set, nothing is drawn here, and the caller learns of it from the returned
    // placement.
    if (!posto.moved) {
        // Only the new symbol is drawn: the rest of the view stands.
        dbc.HighlightEntity(posto.id, 256);
    }
    lascia();
    return posto;
}

namespace {

// On the open main drawing, the boiler room current: its point or its scale changed, and its
// connection point before and after, turned by `rotazione`.
PianoLavoro::AttaccoCentrale cambiaCentrale(DrawingStore& dbc, const std::optional<QPointF>& punto,
                                            const std::optional<QPointF>& scala, double rotazione) {
    const PianoLavoro::Inserto prima = inserto(dbc);
    // Starting from a copy, whichever of point and scale is not given stays equal before and
    // after.
    PianoLavoro::Inserto dopo = prima;
    if (punto) {
        dopo.x = punto->x();
        dopo.y = punto->y();
        setNumber(dbc, "VX1", dopo.x);
        setNumber(dbc, "VY1", dopo.y);
    }
    if (scala) {
        dopo.sx = scala->x();
        dopo.sy = scala->y();
        setNumber(dbc, "VX2", dopo.sx);
        setNumber(dbc, "VY2", dopo.sy);
    }
    // Called after the writes above, which need the boiler room to be the current record. The
    // block's own connection point is the same for both results, as only the insert changes.
    const QPointF attacco = BoilerRoomConnection::blockConnectionPoint(dbc);
    return {BoilerRoomConnection::connectionPoint(prima.x, prima.y, prima.sx, prima.sy, rotazione, attacco),
            BoilerRoomConnection::connectionPoint(dopo.x, dopo.y, dopo.sx, dopo.sy, rotazione, attacco)};
}

} // namespace

std::optional<PianoLavoro::AttaccoCentrale> PianoLavoro::SpostaCentrale(const QString& id, QPointF punto) {
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    dbc.UseKeyOrder();
    std::optional<AttaccoCentrale> attacco;
    if (seekEntity(dbc, id)) {
        // The move turns the connection point by the insert's own angle.
        attacco = cambiaCentrale(dbc, punto, std::nullopt, field(dbc, "RAD"));
    }
    lascia();
    return attacco;
}

// The angle comes from the caller and serves only to compute the two connection points: the
// insert's RAD is neither read for them nor written.
std::optional<PianoLavoro::AttaccoCentrale> PianoLavoro::ScalaCentrale(const QString& id, QPointF scala,
                                                                       double rotazione) {
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    dbc.UseKeyOrder();
    std::optional<AttaccoCentrale> attacco;
    if (seekEntity(dbc, id)) {
        attacco = cambiaCentrale(dbc, std::nullopt, scala, rotazione);
    }
    lascia();
    return attacco;
}

BoilerRoomConnection::QuarterTurn PianoLavoro::RuotaCentrale(const QString& id) {
    const BoilerRoomConnection::QuarterTurn giro =
        BoilerRoomConnection::turnQuarter(apri(DisegnoPiano::Main), id);
    lascia();
    return giro;
}

// The rotation is taken as field text and written back as it is, with no conversion to a number
// that could alter its digits.
void PianoLavoro::RimettiRotazioneCentrale(const QString& id, const QString& rotazione) {
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    if (seekEntity(dbc, id)) {
        dbc.SetField(QStringLiteral("RAD"), rotazione);
    }
    lascia();
}

// ------------------------------------------------------------------ the crosshair

void PianoLavoro::CancellaCroce(bool dallaVista) {
    const QString& appoggio = percorso(DisegnoPiano::Appoggio);
    // If the control already has this drawing open, the test on the file is skipped. Otherwise the
    // file must exist before `apri` is reached.
    const bool aperto = dbc_.isOpen() && dbc_.openPath() == appoggio;
    if (!aperto && !modGenerale::EsisteFile(JobFiles::dbfPath(appoggio))) {
        return; // no working drawing yet: no crosshair either
    }
    DrawingRecords::CancellaCroce(apri(DisegnoPiano::Appoggio), dallaVista);
    lascia();
}
