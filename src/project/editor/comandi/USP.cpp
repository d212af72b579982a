// The door air-curtain units on the plan: the placement cycle, and the unit's popup items with its move
// and ghost.
#include "project/editor/comandi/USP.h"

#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PianoLavoro.h"
#include "drawing/PipeDeletion.h"
#include "drawing/PlaneGeometry.h"
#include "drawing/PosizioniRuotate.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/Attacchi.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "selection/UnitaUSP.h"

#include <optional>

using modLingua::Testo;
using Disegno = PianoLavoro::DisegnoPiano;

namespace {

constexpr int ColoreProprio = 256;
// The pipe services take the drawing by this name, as NodoGiaCollegato does in the deletion; the
// plan's own calls take the enum value Disegno::Termo instead.
const QString Termo = QLatin1String(PipeDeletion::UnitDatabaseName);

// The job's supply temperature and drop as the general-data row holds them.
struct Mandata {
    double tMandata = 0, dt = 0;
};
// Only the first row by rowid counts. A job without a row gives 0 and 0 rather than an error, and
// the callers pass those on as they are. Nothing is kept between calls, so each rating and each
// picker sees the values the job holds at that moment.
Mandata leggiMandata(Database& job) {
    Query q = job.query(QStringLiteral("SELECT TMandata, DT FROM DatiGenerali ORDER BY rowid LIMIT 1"));
    Mandata m;
    if (q.next()) {
        m.tMandata = q.number(QStringLiteral("TMandata"));
        m.dt = q.number(QStringLiteral("DT"));
    }
    return m;
}

// The model comes from the component catalogue, the supply values from the job and the temperature
// from the caller, who has read it from the zone. An empty result means no rating, and each caller
// must test it before it writes or draws.
std::optional<modCalcoli::RatingUSP> valuta(Database& job, int idModello, double temperaturaZona) {
    const Mandata m = leggiMandata(job);
    return modCalcoli::CalcolaPortataDpUSP(modGenerale::impostazioni().PercorsoArchivioComponenti, idModello,
                                           m.tMandata, m.dt, temperaturaZona);
}

void avviso(int testo) {
    messageBox(Testo(testo), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
}

// The side bar and the plan menus locked while the cycle waits for the picker or a point, and given
// back however it ends.
class BloccoComandi {
public:
    explicit BloccoComandi(PlanHost& host) : host_(host) { host_.BloccaComandi(true); }
    // Runs on each return of the cycle and also when a failed plan step throws through it, so no
    // way out needs its own unlocking.
    ~BloccoComandi() { host_.BloccaComandi(false); }
    // A copy would give the commands back a second time, while the first lock is still meant to
    // hold.
    BloccoComandi(const BloccoComandi&) = delete;
    BloccoComandi& operator=(const BloccoComandi&) = delete;

private:
    PlanHost& host_;
};

// The symbol in its own colour again, after a popup item that changed nothing.
void coloreProprio(PlanEditor& editor) {
    // The model change and the deletion come here when they leave without a change; when they do
    // change something they end with RidisegnaTutto instead.
    editor.piano().EvidenziaEntita(Disegno::Termo, editor.selezione().IdUSPSelezionata.trimmed(),
                                   ColoreProprio);
}

// The label and the attachments of the unit follow its symbol, placed at (x, y) turned to `rotazione`;
// the pipe ends on the attachments follow them. Nothing follows an angle off the eight steps.
void ricolloca(PlanEditor& editor, const PosizioniRuotate::RigaSimbolo& riga, double x, double y,
               double rotazione) {
    PianoLavoro& piano = editor.piano();
    const ImpostazioniDisegno& d = piano.Disegno();
    PosizioniRuotate::Posizioni p;
    double rotazioneTesto = 0;
    // The callers move or turn the symbol first, so x, y and the angle are its new place. Label
    // and attachments are worked out from that place and not shifted by a difference, so repeated
    // moves add up no error.
    if (!PosizioniRuotate::CalcolaPosizioniRuotateUSP(x, y, p, rotazione, rotazioneTesto, d.UnitaDisegno,
                                                      d.DimTestoTermo)) {
        return;
    }
    // The label takes its own angle from the calculation, which need not be the symbol's.
    piano.SpostaEtichetta(Disegno::Termo, riga.IdTesto, p.XTesto, p.YTesto, rotazioneTesto);
    // An attachment whose record is missing moves no pipe end.
    std::vector<SpostamentoAttacco> spostamenti;
    // SpostaInserto gives back the place before the move, which a pipe end needs to be followed:
    // an attachment going from (10, 5) to (14, 5) is noted as its id, 10, 5, 14, 5.
    if (const auto prima = piano.SpostaInserto(Disegno::Termo, riga.IdAttacco1, p.XAttacco1, p.YAttacco1)) {
        spostamenti.push_back({riga.IdAttacco1, prima->x, prima->y, p.XAttacco1, p.YAttacco1});
    }
    if (const auto prima = piano.SpostaInserto(Disegno::Termo, riga.IdAttacco2, p.XAttacco2, p.YAttacco2)) {
        spostamenti.push_back({riga.IdAttacco2, prima->x, prima->y, p.XAttacco2, p.YAttacco2});
    }
    // Called once, after both attachments stand in their new place, so a unit with pipes on both
    // is handled in one go.
    spostaTubiAttacchi(editor.tubi(), spostamenti);
}

// A point picked on the plan for a placement; false when the input ended without one.
bool chiediPunto(PlanEditor& editor, double& x, double& y) {
    if (!editor.piano().ChiediPunto(Disegno::Termo, x, y)) {
        return false;
    }
    const ImpostazioniDisegno& d = editor.piano().Disegno();
    // The point is changed in place, so the zone test and the drawing both use the snapped one. A
    // click just inside a zone can therefore snap to a point outside it and count as outside.
    if (d.SnapAttivo) {
        PlaneGeometry::AgganciaAllaGriglia(x, y, d.PrimoNodoSnapX, d.PrimoNodoSnapY, d.PassoHSnap,
                                           d.PassoVSnap, d.UnitaDisegno);
    }
    return true;
}

// The point loop of one pass: until a unit is placed, its rating fails or the input ends without a
// point (then false: the cycle stops).
bool InserisciUSP(PlanEditor& editor, int idModello, const QString& nomeModello, std::int16_t tipoTubi) {
    editor.host().ScriviStato(Testo(811));
    const auto job = editor.piano().database();
    bool continua = true;
    while (true) {
        double x = 0, y = 0;
        if (!chiediPunto(editor, x, y)) {
            continua = false;
            break;
        }
        const QString idZona = USP::ZonaNelPunto(editor.piano().Zone(), x, y);
        // The database is tested here because the lines below dereference it. The point is dropped
        // without a message and the next one is asked for.
        if (idZona.isEmpty() || !job) {
            continue;
        }
        const auto zona = USP::LeggiRigaZona(*job, idZona);
        if (!zona) {
            avviso(813);
            continue;
        }
        // Rated before the plan step opens, so a failure here has nothing to take back.
        const auto rating = valuta(*job, idModello, zona->temperatura);
        if (!rating) {
            avviso(812);
            // `continua` is still true, so the caller opens the picker again instead of ending the
            // cycle.
            break;
        }
        // The unit's drawing and its row are one step: a failure takes back what the pass drew.
        editor.eseguiPasso([&] {
            USP::RigaUSP riga;
            riga.zona = *zona;
            riga.idModello = idModello;
            riga.nomeModello = nomeModello;
            riga.tipoTubi = tipoTubi;
            // Taken once and used for both the label and the row, so the two carry the same
            // number.
            riga.numero = USP::NumeroSuccessivo(*job, zona->id);
            riga.etichetta = USP::EtichettaUSP(zona->zona, riga.numero);
            riga.portata = rating->Portata;
            riga.dp = rating->DP;
            riga.resa = rating->Resa;
            riga.contH2O = rating->ContH2O;
            riga.portataAria = rating->PortAria;
            // The drawing comes before the row because the row stores the ids of the entities just
            // drawn; the popup items later find the unit by its symbol's id.
            riga.entita =
                editor.piano().AggiungiUSP(x, y, USP::TestoEtichettaUSP(riga.etichetta, nomeModello));
            USP::ScriviRigaUSP(*job, riga);
        });
        break;
    }
    editor.host().ScriviStato(QString());
    return continua;
}

// The unit's row as the popup items read it.
struct RigaPopup {
    PosizioniRuotate::RigaSimbolo simbolo;
    qint64 idZona = 0;
    int idModello = 0;
    std::int16_t tipoTubi = 1;
    // The label without the model name. TestoEtichettaUSP joins the two, so a change of model can
    // rebuild the text and keep the number.
    QString etichetta;
};
// A result also tells that the plan has a database: the model change and the deletion test only
// the row before they use `job`.
std::optional<RigaPopup> rigaSelezionata(PlanEditor& editor) {
    const auto job = editor.piano().database();
    if (!job) {
        return std::nullopt;
    }
    const QString id = editor.selezione().IdUSPSelezionata.trimmed();
    const auto simbolo = PosizioniRuotate::RigaUSP(*job, id);
    if (!simbolo) {
        return std::nullopt;
    }
    // Ids are compared trimmed on both sides, so stored padding does not matter. If several rows
    // carry the id, the lowest rowid is taken, the same one the UPDATE and the DELETE below pick.
    Query q = job->query(
        QStringLiteral("SELECT ID_Zona, IDVentilaro, TipoTubi, NumeroVentilaroSuDisegno FROM DatiUSP "
                       "WHERE TRIM(id_graficoUSP) = ? ORDER BY rowid LIMIT 1"),
        {id});
    q.next();
    RigaPopup r;
    r.simbolo = *simbolo;
    // These three are read by position, so they depend on the column order of the SELECT above.
    r.idZona = q.value(0).toLongLong();
    r.idModello = q.value(1).toInt();
    r.tipoTubi = static_cast<std::int16_t>(q.value(2).toInt());
    r.etichetta = q.text(QStringLiteral("NumeroVentilaroSuDisegno"));
    return r;
}

} // namespace

// The command can be a temporary because esegui runs the whole cycle and returns only when the
// user leaves it. Nothing starts while another modal input is going on.
void Avvii::PosizionaUSP(PlanEditor& editor) {
    // No model preselected, steel coil tubes.
    if (!editor.inputModaleInCorso()) {
        ComandoPosizionaUSP(editor, -1, 1).esegui();
    }
}

void ComandoPosizionaUSP::esegui() {
    PlanEditor& editor = this->editor();
    int idModello = idModello_;
    std::int16_t tipoTubi = tipoTubi_;
    const auto job = editor.piano().database();
    if (!job) {
        return;
    }
    // Taken after the database test and outside the loop: an early return never locks, and the
    // lock holds from one pass to the next.
    BloccoComandi blocco(editor.host());
    // Each pass opens the picker on the model and coil kind just used, also after a failed rating.
    while (true) {
        PlanHost::SceltaUSP scelta;
        scelta.percorsoCatalogo = modGenerale::impostazioni().PercorsoArchivioComponenti;
        // Read again on each pass.
        scelta.tMandata = leggiMandata(*job).tMandata;
        scelta.idModello = idModello;
        scelta.tipoTubi = tipoTubi;
        scelta.aggiornamento = false;
        // `scelta` goes both ways: the fields set above open the picker, and the model, its name
        // and the coil kind come back in it.
        if (!editor.host().ScegliUSP(scelta)) {
            return;
        }
        idModello = scelta.idModello;
        tipoTubi = scelta.tipoTubi;
        if (!InserisciUSP(editor, idModello, scelta.nomeModello, tipoTubi)) {
            return;
        }
    }
}

void ComandoSpostaUSP::avvia(PlanEditor& editor) {
    editor.ImpostaPopupAppenaMostrato(false);
    const QString id = editor.selezione().IdUSPSelezionata.trimmed();
    if (id.isEmpty() || editor.inputModaleInCorso()) {
        return;
    }
    editor.AnnullaComandoInCorso();
    PianoLavoro& piano = editor.piano();
    // This step covers only the reading of the symbol and the drawing of the ghost. It is closed
    // before the command is armed, since the move itself comes with a later click.
    PianoLavoro::Passo passo(piano);
    const auto p = piano.LeggiInserto(PianoLavoro::DisegnoPiano::Termo, id);
    if (!p) {
        return;
    }
    // The working database holds its own copy of the block.
    const double u = editor.contesto().UnitaDisegno;
    // The ghost starts exactly over the symbol, at its angle and with the drawing unit as both
    // scales.
    const QString copia =
        piano.copie().Mostra(QStringLiteral("VENTILAROSBP"), {p->x, p->y, u, u, p->rotazione});
    passo.chiudi();
    // From here the command owns the ghost's id and has to take the ghost away on either click.
    editor.ArmaComando(std::make_unique<ComandoSpostaUSP>(editor, copia), Testo(815));
}

void ComandoRuotaUSP::esegui() {
    PlanEditor& editor = this->editor();
    const USP::Rotazione comando = rotazione_;
    editor.ImpostaPopupAppenaMostrato(false);
    if (editor.selezione().IdUSPSelezionata.trimmed().isEmpty() || editor.inputModaleInCorso()) {
        return;
    }
    // Both the row and the symbol are read before anything turns, so a unit without its row stays
    // as it is instead of turning away from its label and attachments.
    const auto riga = rigaSelezionata(editor);
    if (!riga) {
        return;
    }
    PianoLavoro& piano = editor.piano();
    const QString id = editor.selezione().IdUSPSelezionata.trimmed();
    const auto simbolo = piano.LeggiInserto(Disegno::Termo, id);
    if (!simbolo) {
        return;
    }
    const double r = USP::NuovoAngoloUSP(comando, simbolo->rotazione);
    piano.RuotaInserto(Disegno::Termo, id, r);
    // The insertion point does not change in a turn, so the old x and y go with the new angle.
    ricolloca(editor, riga->simbolo, simbolo->x, simbolo->y, r);
    piano.RidisegnaTutto();
}

void ComandoCambiaTipoUSP::esegui() {
    PlanEditor& editor = this->editor();
    editor.ImpostaPopupAppenaMostrato(false);
    if (editor.selezione().IdUSPSelezionata.trimmed().isEmpty() || editor.inputModaleInCorso()) {
        return;
    }
    const auto job = editor.piano().database();
    const auto riga = rigaSelezionata(editor);
    // Stays at -1 without a row or a zone, and the test for a temperature above 0 then stops the
    // change. A zone at 18 goes on to the picker; one at 0 does not.
    double temperatura = -1;
    if (riga) {
        Query q =
            job->query(QStringLiteral("SELECT Temperatura FROM DatiZone WHERE ID = ? ORDER BY rowid LIMIT 1"),
                       {riga->idZona});
        if (q.next()) {
            temperatura = q.number(QStringLiteral("Temperatura"));
        }
    }
    PlanHost::SceltaUSP scelta;
    // Still empty after each way of not getting a new model, so the one test below covers them
    // all.
    std::optional<modCalcoli::RatingUSP> rating;
    if (riga && temperatura > 0) {
        scelta.percorsoCatalogo = modGenerale::impostazioni().PercorsoArchivioComponenti;
        scelta.tMandata = leggiMandata(*job).tMandata;
        scelta.idModello = riga->idModello;
        scelta.tipoTubi = riga->tipoTubi;
        scelta.aggiornamento = true;
        if (editor.host().ScegliUSP(scelta)) {
            rating = valuta(*job, scelta.idModello, temperatura);
        }
    }
    if (!rating) {
        coloreProprio(editor);
        return;
    }
    // The placeholders follow the order of `valori`; a column added to one must be added at the
    // same place in the other.
    QString colonne =
        QStringLiteral("DpUSP = ?, ResaUSP = ?, ContH2O = ?, PortataAriaUSP = ?, IDVentilaro = ?, "
                       "NomeVentilaro = ?, TipoTubi = ?");
    QVariantList valori{rating->DP,       rating->Resa,       rating->ContH2O, rating->PortAria,
                        scelta.idModello, scelta.nomeModello, scelta.tipoTubi};
    // A flow that rounds to 0 keeps the one stored.
    if (rating->Portata > 0) {
        colonne += QStringLiteral(", PortataUSP = ?");
        valori << rating->Portata;
    }
    // The id goes last because its placeholder stands in the WHERE, after the SET list: nine
    // values with the flow, eight without.
    valori << editor.selezione().IdUSPSelezionata.trimmed();
    job->exec(QStringLiteral("UPDATE DatiUSP SET %1 WHERE rowid = (SELECT rowid FROM DatiUSP "
                             "WHERE TRIM(id_graficoUSP) = ? ORDER BY rowid LIMIT 1)")
                  .arg(colonne),
              valori);
    editor.piano().ImpostaTestoEntita(Disegno::Termo, riga->simbolo.IdTesto,
                                      USP::TestoEtichettaUSP(riga->etichetta, scelta.nomeModello));
    editor.piano().RidisegnaTutto();
}

void ComandoCancellaUSP::esegui() {
    PlanEditor& editor = this->editor();
    editor.ImpostaPopupAppenaMostrato(false);
    if (editor.selezione().IdUSPSelezionata.trimmed().isEmpty() || editor.inputModaleInCorso()) {
        return;
    }
    const auto riga = rigaSelezionata(editor);
    // Without a row the question is not asked at all.
    if (!riga || !confirmDeletion(Testo(817), Testo(67))) {
        coloreProprio(editor);
        return;
    }
    PianoLavoro& piano = editor.piano();
    const auto job = piano.database();
    // The row's first attachment is the supply.
    piano.CancellaUSP({editor.selezione().IdUSPSelezionata.trimmed(), riga->simbolo.IdAttacco2,
                       riga->simbolo.IdAttacco1, riga->simbolo.IdTesto});
    // The attachment ids needed below are in `riga`, a copy read before, so the row can go first.
    job->exec(QStringLiteral("DELETE FROM DatiUSP WHERE rowid = (SELECT rowid FROM DatiUSP "
                             "WHERE TRIM(id_graficoUSP) = ? ORDER BY rowid LIMIT 1)"),
              {editor.selezione().IdUSPSelezionata.trimmed()});
    bool tubiCancellati = false;
    for (const QString& attacco : {riga->simbolo.IdAttacco1, riga->simbolo.IdAttacco2}) {
        if (!attacco.isEmpty() && editor.tubi().NodoGiaCollegato(attacco, Termo)) {
            // The call stands left of the `||` on purpose: the other way round, a pipe removed on
            // the first attachment would keep the second from being tried.
            tubiCancellati = piano.CancellaTuboSuAttacco(attacco) || tubiCancellati;
        }
    }
    if (tubiCancellati) {
        // The saved trees and the calculation rows would still name the pipe: the analyses go, once.
        editor.tubi().AzzeraAnalisiReti();
    }
    piano.RidisegnaTutto();
}

bool ComandoSpostaUSP::sposta(double X, double Y) {
    PlanEditor& editor = this->editor();
    const auto riga = rigaSelezionata(editor);
    if (!riga) {
        return false;
    }
    PianoLavoro& piano = editor.piano();
    const QString idZona = USP::ZonaNelPunto(piano.Zone(), X, Y);
    // Tested before the symbol moves, so a refusal leaves nothing to put back. A unit of zone 7
    // dropped in zone 9 is refused, and so is one dropped in no zone, where the id found is empty.
    if (idZona != riga->simbolo.IdZona.trimmed()) {
        messageBox(Testo(816), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return false;
    }
    const auto prima =
        piano.SpostaInserto(Disegno::Termo, editor.selezione().IdUSPSelezionata.trimmed(), X, Y);
    if (!prima) {
        return false;
    }
    // 360 and 0 are the same direction; the positions are asked for with 0.
    ricolloca(editor, riga->simbolo, X, Y, prima->rotazione == 360 ? 0 : prima->rotazione);
    return true;
}

void ComandoSpostaUSP::clickSinistro(const PuntoPiano& p) {
    // The result is not used: a refused point ends the command too, as the ghost is already gone,
    // and the user starts again from the popup.
    confermaSposta(p.X, p.Y, true);
    editor().piano().RidisegnaTutto();
    fine(false);
}

void ComandoSpostaUSP::clickDestro(const PuntoPiano&) {
    // The zeros are never read, because without `conferma` the function returns before the move.
    confermaSposta(0, 0, false);
    editor().piano().RidisegnaTutto();
    fine(false);
}

void ComandoSpostaUSP::movimento(const PuntoPiano& p) {
    // The same coordinates the left click uses, so the ghost shows where the unit would land.
    editor().piano().copie().Sposta(idCopia_, p.X, p.Y);
}

bool ComandoSpostaUSP::confermaSposta(double X, double Y, bool conferma) {
    // Done before any test, so a refused or cancelled move leaves no ghost behind.
    const bool trovata = editor().piano().copie().Togli({idCopia_});
    idCopia_.clear();
    // A ghost that was not found stops the move even on a left click.
    if (!trovata || !conferma) {
        return true;
    }
    return sposta(X, Y);
}
