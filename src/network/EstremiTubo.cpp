/*
 * Decides what a clicked point means as an end of the pipe being drawn. AgganciaEstremoTubo runs
 * the chain of attempts that belongs to the current circuit; each attempt searches for one kind of
 * target and answers with a miss, a refusal or a filled node. The start node already held in
 * TuboInCorso limits what the second end may be. Picking an existing pipe in a chain only records
 * the click, and SpezzaTuboDelNodo makes the cut later from that record. AggiungiNodo stores the
 * ends, and LayerTuboCorrente derives the layer from the start node, phase and circuit.
 */
#include "network/EstremiTubo.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/PipeConnection.h"
#include "drawing/PlanContext.h"
#include "network/TubiDisegnati.h"
#include "platform/cad/DrawingStore.h"

#include <array>

namespace EstremiTubo {

namespace {

using K = CodiceTipoNodo;

// The same database names are written into the nodes and passed to NodoGiaCollegato, so both uses
// must keep identical text.
const QString Main = QStringLiteral("DBCMain");
const QString Termo = QStringLiteral("DBCTermo");
const QString AndataRitorno = QStringLiteral("ANDATARITORNO");
const QString Andata = QStringLiteral("ANDATA");
const QString Ritorno = QStringLiteral("RITORNO");

// The refusals' texts, and why a point was refused, for the prompt line: what the command's ends may
// be, and for each pair of ends that do not go together, what the end may be instead.
enum TestoRifiuto : int {
    EstremiNonCompatibili = 666,
    CentraleCollegata = 667,
    VentilaroCollegato = 668,
    USPCollegata = 818,
    EstremoAndata = 884,
    EstremoRitorno = 885,
    FineDaPuntoLiberoOAttacco = 886,
    FineRitornoAbbinato = 887,
    AndataConRitorno = 888,
    CentraleDaTubo = 889,
    USPSoloSuTubo = 890,
    AndataRitornoNonDallaCentrale = 891,
    AndataRitornoNonAgliAttacchi = 892,
};

// A refusal with its message: the target is forgotten. `motivo` says why on the prompt line; the
// message's own text when none is given.
Aggancio rifiuto(int testo, bool icona, int motivo = 0) {
    messageBox(modLingua::Testo(testo), {}, MsgBox::OkOnly, icona ? MsgBox::Exclamation : MsgBox::NoIcon);
    Aggancio a;
    a.rifiutato = true;
    // Refusals built here carry a non-zero motive, since the texts passed are non-zero.
    // AgganciaEstremoTubo relies on this to tell a refusal already announced in a box from a
    // silent one.
    a.motivo = motivo != 0 ? motivo : testo;
    return a;
}

// The kind of the start node when the target would be the end node; none for the start node, which
// is never tested.
std::optional<K> tipoInizio(const TuboInCorso& tubo) {
    // The node count decides, not the list's size: AggiungiNodo makes the list two long at the
    // first node, so its size does not tell how many ends are set. The empty test protects
    // front().
    if (tubo.numeroNodi != 1 || tubo.nodi.empty()) {
        return std::nullopt;
    }
    return tubo.nodi.front().TipoNodo;
}

bool uno(K k, std::initializer_list<K> tipi) {
    for (K t : tipi) {
        if (k == t) {
            return true;
        }
    }
    return false;
}

// The layer and the split point stay at their defaults here; the pipe attempts fill them in
// afterwards.
Aggancio accettato(const QString& id, const QString& database, K tipo, std::int16_t numero = 0) {
    Aggancio a;
    a.agganciato = true;
    a.id = id;
    a.nodo.IdGraficoNodo = id;
    a.nodo.DBGraficoNodo = database;
    a.nodo.TipoNodo = tipo;
    a.nodo.NumeroVentilaroNodo = numero;
    return a;
}

// One attempt of a chain.
enum class Tentativo { Centrale, Attacco, USP, Tubo, PuntoLibero };
// A plain character pointer keeps the chains constexpr; esegui converts it to a QString. The
// boiler room and free point attempts ignore it.
struct Passo {
    Tentativo tentativo;
    const char* argomento; // the label or the layer
};

// The chains of the three pipe commands; the first attempt of the return command ends its chain only
// when it takes the target.
constexpr std::array<Passo, 7> CatenaAndataRitorno{{{Tentativo::Centrale, ""},
                                                    {Tentativo::Attacco, "AR"},
                                                    {Tentativo::Tubo, "ANDATARITORNO"},
                                                    {Tentativo::Tubo, "RITORNO"},
                                                    {Tentativo::Tubo, "ANDATA"},
                                                    {Tentativo::USP, "USPAR"},
                                                    {Tentativo::PuntoLibero, ""}}};
// Order matters, as the first attempt that takes or refuses the point ends the chain. There is no
// boiler room or free point here, so a click on either falls through to the explanation in
// AgganciaEstremoTubo.
constexpr std::array<Passo, 4> CatenaAndata{{{Tentativo::Attacco, "A"},
                                             {Tentativo::Tubo, "ANDATARITORNO"},
                                             {Tentativo::Tubo, "ANDATA"},
                                             {Tentativo::USP, "USPA"}}};
// "ABB" is tried before "R". On an "R" attachment the first search can end in a refusal for the
// wrong label, which must not stop the chain before the fourth attempt looks for "R".
constexpr std::array<Passo, 5> CatenaRitorno{{{Tentativo::Attacco, "ABB"},
                                              {Tentativo::Tubo, "ANDATARITORNO"},
                                              {Tentativo::Tubo, "RITORNO"},
                                              {Tentativo::Attacco, "R"},
                                              {Tentativo::USP, "USPR"}}};

Aggancio esegui(PlanContext& ctx, Database& job, const TuboInCorso& tubo, const Passo& passo, double& x,
                double& y) {
    const QString argomento = QLatin1String(passo.argomento);
    switch (passo.tentativo) {
    case Tentativo::Centrale:
        return AgganciaCentrale(ctx, job, tubo, x, y);
    case Tentativo::Attacco:
        return AgganciaAttaccoVentilaro(ctx, job, tubo, argomento, x, y);
    case Tentativo::USP:
        return AgganciaAttaccoUSP(ctx, job, tubo, argomento, x, y);
    case Tentativo::Tubo: {
        // Copied before the call, because a hit moves x and y onto the pipe.
        const QPointF click(x, y);
        Aggancio a = AgganciaTuboEsistente(ctx, tubo, true, argomento, x, y, false);
        if (a.agganciato) {
            // The raw click is kept, not the moved point, so that SpezzaTuboDelNodo can repeat the
            // search from the same input.
            a.nodo.PuntoSpezzatura = click;
        }
        return a;
    }
    case Tentativo::PuntoLibero:
        return AgganciaPuntoLibero(tubo);
    }
    return {};
}

// Runs the attempts in order and returns the first decisive one. Each result replaces the one
// before, except for the changed-rows flag and the line hit, which are carried forward.
template <std::size_t N>
Aggancio catena(PlanContext& ctx, Database& job, const TuboInCorso& tubo, const std::array<Passo, N>& passi,
                bool primoSoloSeAgganciato, double& x, double& y) {
    Aggancio esito;
    for (std::size_t i = 0; i < N; ++i) {
        Aggancio a = esegui(ctx, job, tubo, passi[i], x, y);
        // A split made by an attempt stays, whatever the chain ends with.
        a.righeCambiate = a.righeCambiate || esito.righeCambiate;
        // An attempt that met no line must not wipe out the line an earlier one found.
        if (!a.linea) {
            a.linea = esito.linea;
        }
        esito = a;
        // With the flag set, a refusal at index 0 lets the chain go on, while a refusal at index 1
        // or later ends it. A taken target ends it at any index.
        if (a.agganciato || (a.rifiutato && !(primoSoloSeAgganciato && i == 0))) {
            return esito;
        }
    }
    // The chain is exhausted, so the result reads as a plain miss that still carries the
    // changed-rows flag and the line.
    esito.rifiutato = false;
    esito.id.clear();
    return esito;
}

// Attachments of unit heaters and door units: the first one in reach decides (see TrovaPuntoAttacco).
// Gives the attempt's end when the search ends it (nothing found, another label of the family: a
// silent refusal, a taken attachment: its message), otherwise nothing and `id` the attachment found.
std::optional<Aggancio> cercaAttacco(PlanContext& ctx, Database& job, const QString& etichetta, double& x,
                                     double& y, int testoCollegato, bool icona, QString& id) {
    bool tipoErrato = false;
    id = PipeConnection::TrovaPuntoAttacco(ctx, ctx.NomeDBGraficoTERMO, ctx.UnitaDisegno,
                                           QStringLiteral("ATTACCO"), etichetta, x, y, tipoErrato)
             .trimmed();
    // Refused without a motive or a message: the chain may stop on it, and AgganciaEstremoTubo
    // then supplies the reason for the prompt line.
    if (tipoErrato) {
        Aggancio a;
        a.rifiutato = true;
        return a;
    }
    // A default Aggancio is neither taken nor refused, so the chain moves on to its next attempt.
    // It differs from the empty optional below, which tells the caller to continue with the
    // attachment found.
    if (id.isEmpty()) {
        return Aggancio{};
    }
    if (TubiDisegnati::NodoGiaCollegato(job, id, Termo)) {
        return rifiuto(testoCollegato, icona);
    }
    return std::nullopt;
}

} // namespace

Aggancio AgganciaEstremoTubo(PlanContext& ctx, Database& job, const TuboInCorso& tubo, double& x, double& y) {
    // While the path is being drawn no end is looked for, and the point is left as it is.
    if (tubo.stato.fase == FaseTubo::Percorso) {
        return {};
    }
    // The attempts may move x and y, so the boiler room search further down starts from this copy
    // of the click.
    const double xClick = x, yClick = y;
    Aggancio esito;
    int estremiAmmessi = 0;
    switch (tubo.stato.circuito) {
    case CircuitoTubo::AndataRitorno:
        // A free point ends the chain: only an attachment, which refuses silently, is left to say why.
        esito = catena(ctx, job, tubo, CatenaAndataRitorno, false, x, y);
        estremiAmmessi = AndataRitornoNonAgliAttacchi;
        break;
    case CircuitoTubo::Andata:
        esito = catena(ctx, job, tubo, CatenaAndata, false, x, y);
        estremiAmmessi = EstremoAndata;
        break;
    case CircuitoTubo::Ritorno:
        esito = catena(ctx, job, tubo, CatenaRitorno, true, x, y);
        estremiAmmessi = EstremoRitorno;
        break;
    }
    // A motive already set means a message box has been shown, so the result is returned without a
    // second explanation. For example, a supply click that meets nothing gets past this test with
    // motive 0 and, with no boiler room in reach, leaves with EstremoAndata.
    if (esito.agganciato || esito.motivo != 0) {
        return esito;
    }
    // Nothing taken and no message: the prompt line says what the command's ends may be. A supply or
    // return pipe aimed at the boiler room is told where it branches off instead, or that the boiler
    // room is taken.
    double xc = xClick, yc = yClick;
    bool tipoErrato = false;
    // Skipped for the supply-and-return command, whose own chain starts with the boiler room. The
    // search works on xc and yc, so the caller's point is not affected.
    const QString centrale =
        estremiAmmessi == AndataRitornoNonAgliAttacchi
            ? QString()
            : PipeConnection::TrovaPuntoAttacco(ctx, ctx.NomeDBGraficoMAIN, ctx.UnitaDisegno,
                                                QStringLiteral("CENTRALE"), QString(), xc, yc, tipoErrato)
                  .trimmed();
    if (!centrale.isEmpty()) {
        if (TubiDisegnati::NodoGiaCollegato(job, centrale, Main)) {
            Aggancio a = rifiuto(CentraleCollegata, true, AndataRitornoNonDallaCentrale);
            // The refusal is a fresh object, so what the chain changed and the line it hit have to
            // be copied over.
            a.righeCambiate = esito.righeCambiate;
            a.linea = esito.linea;
            return a;
        }
        // A free boiler room gets only the prompt line's reason, with no message box.
        esito.motivo = AndataRitornoNonDallaCentrale;
    } else {
        esito.motivo = estremiAmmessi;
    }
    return esito;
}

Aggancio AgganciaCentrale(PlanContext& ctx, Database& job, const TuboInCorso& tubo, double& x, double& y) {
    bool tipoErrato = false;
    const QString id =
        PipeConnection::TrovaPuntoAttacco(ctx, ctx.NomeDBGraficoMAIN, ctx.UnitaDisegno,
                                          QStringLiteral("CENTRALE"), QString(), x, y, tipoErrato)
            .trimmed();
    if (id.isEmpty()) {
        return {};
    }
    if (TubiDisegnati::NodoGiaCollegato(job, id, Main)) {
        return rifiuto(CentraleCollegata, true);
    }
    // Depends on the numeric order of CodiceTipoNodo: a start of kind Centrale, or of any kind
    // numbered above it, is refused. Renumbering the kinds would change which pairs are allowed.
    if (const auto k = tipoInizio(tubo); k && static_cast<int>(*k) >= static_cast<int>(K::Centrale)) {
        return rifiuto(EstremiNonCompatibili, true, CentraleDaTubo);
    }
    return accettato(id, Main, K::Centrale);
}

Aggancio AgganciaAttaccoVentilaro(PlanContext& ctx, Database& job, const TuboInCorso& tubo,
                                  const QString& etichetta, double& x, double& y) {
    QString id;
    if (auto fine = cercaAttacco(ctx, job, etichetta, x, y, VentilaroCollegato, true, id)) {
        return *fine;
    }
    const bool abbinato = etichetta == QLatin1String("ABB");
    // Only a paired attachment needs its unit's number, for the comparison with the other end;
    // other attachments carry 0.
    const std::int16_t numero = abbinato ? NumeroVentilaroDaAttacco(job, id) : 0;
    if (const auto k = tipoInizio(tubo)) {
        const NodoTubo& primo = tubo.nodi.front();
        // A paired end needs a paired start on a different attachment of the same unit: started on
        // unit 4, the pipe can end only on another attachment of unit 4. For the other labels the
        // sole start refused is a unit heater attachment.
        const bool compatibile = abbinato ? *k == K::AttaccoAbbinato && primo.IdGraficoNodo.trimmed() != id &&
                                                numero == primo.NumeroVentilaroNodo
                                          : *k != K::AttaccoVentilaro;
        if (!compatibile) {
            return rifiuto(EstremiNonCompatibili, true,
                           abbinato ? FineRitornoAbbinato : FineDaPuntoLiberoOAttacco);
        }
    }
    return accettato(id, Termo, abbinato ? K::AttaccoAbbinato : K::AttaccoVentilaro, numero);
}

Aggancio AgganciaAttaccoUSP(PlanContext& ctx, Database& job, const TuboInCorso& tubo,
                            const QString& etichetta, double& x, double& y) {
    QString id;
    if (auto fine = cercaAttacco(ctx, job, etichetta, x, y, USPCollegata, false, id)) {
        return *fine;
    }
    if (const auto k = tipoInizio(tubo)) {
        // This matters only for the second end. There "USPAR" is refused whatever the start, while
        // "USPR" and "USPA" need a start on an existing pipe.
        const bool etichettaUSP = etichetta == QLatin1String("USPR") || etichetta == QLatin1String("USPA");
        if (!etichettaUSP || !uno(*k, {K::SuTuboAndataRitorno, K::SuTuboAndata, K::SuTuboRitorno})) {
            return rifiuto(EstremiNonCompatibili, false, USPSoloSuTubo);
        }
    }
    return accettato(id, Termo, K::AttaccoUSP, 1);
}

Aggancio AgganciaTuboEsistente(PlanContext& ctx, const TuboInCorso& tubo, bool perpendicolare,
                               const QString& layer, double& x, double& y, bool spezza) {
    const PipeConnection::AggancioTubo trovato =
        PipeConnection::AgganciaTubo(ctx, ctx.NomeDBGraficoMAIN, ctx.UnitaDisegno, layer, ctx.NomeFileLavoro,
                                     x, y, perpendicolare, spezza);
    if (trovato.esito == -1 || trovato.idTubo.isEmpty()) {
        return {};
    }
    // The split is made: whatever follows, the pipe grid shows the pieces.
    const bool spezzato = spezza && (!trovato.idNuovo.isEmpty() || trovato.esito == 3);
    // Wraps the refusal as well as the acceptance, because a split made by the search stands even
    // when the end is then refused.
    const auto conLinea = [&](Aggancio a) {
        a.linea = trovato.linea;
        a.righeCambiate = spezzato;
        return a;
    };
    // Any layer other than ANDATA and RITORNO counts as supply and return.
    K tipo = K::SuTuboAndataRitorno;
    if (layer == Andata) {
        tipo = K::SuTuboAndata;
    } else if (layer == Ritorno) {
        tipo = K::SuTuboRitorno;
    }
    if (const auto k = tipoInizio(tubo)) {
        // A supply pipe cannot end a pipe started on the boiler room or on a return pipe, and a
        // return pipe mirrors this. A supply-and-return pipe suits every start.
        const bool compatibile = tipo == K::SuTuboAndata    ? !uno(*k, {K::Centrale, K::SuTuboRitorno})
                                 : tipo == K::SuTuboRitorno ? !uno(*k, {K::Centrale, K::SuTuboAndata})
                                                            : true;
        if (!compatibile) {
            return conLinea(rifiuto(EstremiNonCompatibili, true, AndataConRitorno));
        }
    }
    // When the search made a new piece, the node names that piece; otherwise it names the pipe
    // found.
    const QString id = trovato.idNuovo.isEmpty() ? trovato.idTubo.trimmed() : trovato.idNuovo.trimmed();
    Aggancio a = accettato(id, Main, tipo);
    // SpezzaTuboDelNodo searches this layer again, so the node has to remember it.
    a.nodo.LayerNodo = layer;
    return conLinea(a);
}

bool SpezzaTuboDelNodo(PlanContext& ctx, NodoTubo& nodo) {
    // Only nodes taken from a pipe by a chain hold a point; for the others there is nothing to
    // cut.
    if (!nodo.PuntoSpezzatura) {
        return false;
    }
    // The same search as the click's, from the point clicked, finds the same line and point.
    double x = nodo.PuntoSpezzatura->x(), y = nodo.PuntoSpezzatura->y();
    // Cleared before the search, so a second call on the same node cannot cut again. The
    // coordinates must be read first.
    nodo.PuntoSpezzatura.reset();
    const PipeConnection::AggancioTubo trovato = PipeConnection::AgganciaTubo(
        ctx, ctx.NomeDBGraficoMAIN, ctx.UnitaDisegno, nodo.LayerNodo, ctx.NomeFileLavoro, x, y, true, true);
    if (trovato.esito == -1 || trovato.idTubo.isEmpty()) {
        return false;
    }
    // The id is refreshed on every hit, even when the result is false because nothing was cut.
    nodo.IdGraficoNodo = trovato.idNuovo.isEmpty() ? trovato.idTubo.trimmed() : trovato.idNuovo.trimmed();
    return !trovato.idNuovo.isEmpty() || trovato.esito == 3;
}

Aggancio AgganciaPuntoLibero(const TuboInCorso& tubo) {
    // A free end cannot close a pipe that started on a free point or on a unit heater attachment.
    // As a first end it is accepted, since tipoInizio then gives nothing.
    if (const auto k = tipoInizio(tubo); k && uno(*k, {K::PuntoLibero, K::AttaccoVentilaro})) {
        return rifiuto(EstremiNonCompatibili, true, FineDaPuntoLiberoOAttacco);
    }
    // "-1" and "*" fill the places where other ends hold a drawing id and a database name.
    return accettato(QStringLiteral("-1"), QStringLiteral("*"), K::PuntoLibero);
}

void AggiungiNodo(std::vector<NodoTubo>& nodi, std::int16_t& numeroNodi, const NodoTubo& nodo) {
    // Checked before anything is changed, so a refused third node leaves both the list and the
    // count as they were.
    if (numeroNodi < 0 || numeroNodi > 1) {
        throw AppError(ErrorCodes::SubscriptOutOfRange,
                       QStringLiteral("A pipe has two ends: node %1 cannot be added").arg(numeroNodi));
    }
    // Both slots exist from the first node on; the second holds a default node until it is set, so
    // numeroNodi alone says how many ends are valid.
    if (nodi.size() < 2) {
        nodi.resize(2);
    }
    nodi[static_cast<std::size_t>(numeroNodi)] = nodo;
    ++numeroNodi;
}

std::int16_t NumeroVentilaroDaAttacco(Database& job, const QString& idAttacco) {
    const QString id = idAttacco.trimmed();
    // The attachment may be stored in either column. Ordering by rowid makes the choice repeatable
    // when several rows match.
    const QVariant numero = job.scalar(
        QStringLiteral("SELECT NumeroVentilaro FROM DatiGraficiVentilari WHERE id_graficoAttacco1 = ? "
                       "OR id_graficoAttacco2 = ? ORDER BY rowid LIMIT 1"),
        {id, id});
    // No row names this attachment: -1 marks that.
    if (!numero.isValid()) {
        return -1;
    }
    return toInt16(static_cast<long long>(Query::numberOf(numero)));
}

LayerTubo LayerTuboCorrente(const TuboInCorso& tubo) {
    // Tested before the phase, so a pipe started on a paired attachment has this layer in every
    // phase and whatever the circuit.
    if (!tubo.nodi.empty() && tubo.nodi.front().TipoNodo == K::AttaccoAbbinato) {
        return {QStringLiteral("ABBINATI"), 3};
    }
    // Any other pipe has a layer only while its path is being drawn; before that the default value
    // is returned.
    if (tubo.stato.fase != FaseTubo::Percorso) {
        return {};
    }
    switch (tubo.stato.circuito) {
    case CircuitoTubo::AndataRitorno:
        return {AndataRitorno, 1};
    case CircuitoTubo::Andata:
        return {Andata, 2};
    case CircuitoTubo::Ritorno:
        return {Ritorno, 3};
    }
    return {};
}

} // namespace EstremiTubo
