#include "network/CollegamentoMultiplo.h"

#include "core/Database.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/PipeSplitting.h"
#include "drawing/PlanContext.h"
#include "drawing/PlaneGeometry.h"
#include "network/TubiDisegnati.h"
#include "platform/cad/DrawingControl.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace CollegamentoMultiplo {

namespace {

using DrawingCursor::field;
using DrawingCursor::inSection;
using modGenerale::ValoreNumerico;

const QLatin1String Main("DBCMain");
const QLatin1String Termo("DBCTermo");

// The pipe layers tried for the picked pipe, in order: a paired pipe wins over a return pipe, which
// wins over a supply pipe. ABBINATI is never picked.
constexpr std::array<const char*, 3> LayerCercati{"ANDATARITORNO", "RITORNO", "ANDATA"};

// The unit blocks whose inserts the window takes; the last one is the door unit's.
constexpr std::array<const char*, 4> BlocchiUnita{"VENTILAROSC", "VENTILAROSA", "VENTILAROP", "VENTILAROSBP"};
constexpr std::size_t BloccoPorta = 3;

// The picked line is found again when each of its coordinates differs from node 0's by at most this
// many drawing units: the ends were copied from the line as text, so only a change of the line since
// it was picked moves them. Not scaled by the drawing units per metre.
constexpr double TolleranzaLineaColpita = 0.01;

// The overlay colours: red for what the command took, "by layer" for a line drawn in its own colour.
constexpr int Rosso = 1;
constexpr int ColoreDelLayer = 256;

QString text(const DrawingStore& dbc, const char* name) {
    return dbc.GetField(QLatin1String(name)).trimmed();
}

// A coordinate as a node keeps it: a number text in the stored form.
QString testoNumero(double value) {
    return modGenerale::NumeroInTesto(generalFormat(value));
}

// The branch line of a connection under way: unless the connection keeps it, it leaves the main
// drawing database again (a failure on the way, a split that was not made).
class RamoProvvisorio {
public:
    explicit RamoProvvisorio(PlanContext& ctx) : ctx_(ctx) {}
    ~RamoProvvisorio() {
        if (id.isEmpty() || tenuto_) {
            return;
        }
        try {
            DrawingRecords::CancellaEntitaGrafica(ctx_.dbc, ctx_.NomeDBGraficoMAIN, id);
            DrawingCursor::closeDatabase(ctx_.dbc);
        } catch (...) {
            // The failure that ended the connection is the one the user hears of; the step that holds
            // the click puts the plan back should it end in a failure.
        }
    }
    RamoProvvisorio(const RamoProvvisorio&) = delete;
    RamoProvvisorio& operator=(const RamoProvvisorio&) = delete;

    void tieni() { tenuto_ = true; }
    QString id;

private:
    PlanContext& ctx_;
    bool tenuto_ = false;
};

// The split itself, without the error box: true when the pipe was split and node 0 moved on.
bool spezzaTubo(PlanContext& ctx, std::vector<NodoTubo>& nodi) {
    NodoTubo& nodo0 = nodi[0];
    const NodoTubo& nodo1 = nodi[1];
    const QString path = PercorsoNodo(ctx, nodo0.DBGraficoNodo);
    const QString id = nodo0.IdGraficoNodo.trimmed();
    if (path.isEmpty() || id.isEmpty()) {
        return false;
    }
    DrawingControl& dbc = ctx.dbc;
    DrawingCursor::OpenDatabase open(dbc, path);
    dbc.UseKeyOrder();
    if (!DrawingCursor::seekEntity(dbc, id)) {
        open.close();
        return false;
    }
    const double x0 = ValoreNumerico(nodo0.XPrimoPunto), y0 = ValoreNumerico(nodo0.YPrimoPunto);
    const double x1 = ValoreNumerico(nodo0.XSecondoPunto), y1 = ValoreNumerico(nodo0.YSecondoPunto);
    const auto vicino = [](double a, double b) { return std::abs(a - b) <= TolleranzaLineaColpita; };
    bool colpita = false;
    for (; inSection(dbc, QStringLiteral("E")) && text(dbc, "ID") == id; dbc.Skip(1)) {
        if (vicino(field(dbc, "VX1"), x0) && vicino(field(dbc, "VY1"), y0) && vicino(field(dbc, "VX2"), x1) &&
            vicino(field(dbc, "VY2"), y1)) {
            colpita = true;
            break;
        }
    }
    if (!colpita) {
        open.close();
        return false;
    }

    // From here on the pipe changes whole or not at all; the hit line is the current record.
    PipeSplitting::SpezzaturaTubo scope(dbc, path, ctx.NomeFileLavoro, id);
    const double xP = ValoreNumerico(nodo1.XPrimoPunto), yP = ValoreNumerico(nodo1.YPrimoPunto);
    const double tolleranza = PlaneGeometry::CoincidenceMetres * ctx.UnitaDisegno;
    const auto nelPunto = [&](double x, double y) {
        return std::abs(x - xP) <= tolleranza && std::abs(y - yP) <= tolleranza;
    };
    // A point on an end of the line (two attachments with one foot, a foot on the line's end) is cut
    // nowhere: a cut there would leave a line of no length. The pipe is split at that vertex when it
    // is an inner one, and left whole at its own start or end, where the branch simply joins it.
    const bool taglia = !nelPunto(x0, y0) && !nelPunto(x1, y1);
    if (taglia) {
        dbc.SetField(QStringLiteral("VX2"), modGenerale::NumeroInTesto(nodo1.XPrimoPunto));
        dbc.SetField(QStringLiteral("VY2"), modGenerale::NumeroInTesto(nodo1.YPrimoPunto));
        dbc.SetCurrentLayer(nodo0.LayerNodo);
        dbc.AddLine(id, xP, yP, x1, y1);
    }

    SegmentiTubo segmenti;
    int spezzoni = 0;
    bool collegato = false;
    const bool trovato =
        PipeSplitting::LeggiSegmentiTubo(ctx, path, id, segmenti, xP, yP, true, spezzoni, ctx.UnitaDisegno);
    if (trovato && spezzoni > 1) {
        if (taglia) {
            // The remainder was added last: it goes back to the head of the second run.
            PipeSplitting::RinumeraSegmenti(segmenti);
        }
        const std::optional<PipeSplitting::EstremiTubo> estremi =
            PipeSplitting::CancellaDatiTubo(ctx, path, ctx.NomeFileLavoro, id);
        // A pipe without rows has no end nodes for its pieces: the scope puts its lines back.
        if (estremi) {
            const QString primo = PipeSplitting::RiscriviTuboSpezzato(
                ctx, path, ctx.NomeFileLavoro, nodo0.LayerNodo, *estremi, segmenti, true, &scope.idPezzi());
            scope.commit();
            nodo0.IdGraficoNodo = primo.trimmed();
            nodo0.XSecondoPunto = nodo1.XPrimoPunto;
            nodo0.YSecondoPunto = nodo1.YPrimoPunto;
            collegato = true;
        }
    } else if (!taglia) {
        scope.commit(); // the pipe's own start or end: nothing changed, nothing to split
        collegato = true;
    }
    // A cut that was not found again as a split leaves the scope uncommitted: the drawing goes back
    // to what the rows say, so the two never disagree.
    DrawingCursor::closeDatabase(dbc);
    return collegato;
}

// One connection, whole or not at all: the branch line, its stored rows and the split of the picked
// pipe. True when made; a split not made undoes the branch and gives false.
bool collega(PlanContext& ctx, Database& job, std::vector<NodoTubo>& nodi, const Attacco& attacco,
             const Collegamento& c) {
    DrawingControl& dbc = ctx.dbc;
    Transaction transaction(job);
    RamoProvvisorio ramo(ctx);
    DrawingCursor::openDatabase(dbc, ctx.NomeDBGraficoMAIN);
    dbc.SetCurrentLayer(attacco.ramo.layer);
    dbc.AddLine(QString(), c.xF, c.yF, attacco.x, attacco.y);
    ramo.id = dbc.CurrentId().trimmed();
    dbc.HighlightEntity(ramo.id, ColoreDelLayer);

    NodoTubo& nodo1 = nodi[1];
    nodo1.DBGraficoNodo = Termo;
    nodo1.IdGraficoNodo = attacco.id;
    nodo1.TipoNodo = attacco.porta ? CodiceTipoNodo::AttaccoUSP : CodiceTipoNodo::AttaccoVentilaro;
    nodo1.XPrimoPunto = testoNumero(c.xF);
    nodo1.YPrimoPunto = testoNumero(c.yF);
    TubiDisegnati::SalvaTubo(dbc, ctx.NomeDBGraficoMAIN, job, ramo.id, attacco.ramo.tipologia, nodi[0],
                             nodo1);
    DrawingCursor::closeDatabase(dbc);

    if (!SpezzaTuboDaCollegare(ctx, nodi)) {
        return false; // the branch line goes, and its rows with the transaction
    }
    transaction.commit();
    ramo.tieni();
    return true;
}

} // namespace

QString PercorsoNodo(const PlanContext& ctx, const QString& database) {
    const QString nome = database.trimmed();
    if (nome == Main) {
        return ctx.NomeDBGraficoMAIN;
    }
    if (nome == Termo) {
        return ctx.NomeDBGraficoTERMO;
    }
    return {};
}

bool TrovaTuboNelPunto(PlanContext& ctx, const std::vector<NodoTubo>& nodi,
                       const AgganciaTuboEsistente& aggancia, double& x, double& y, QString& id, double& x1,
                       double& x2, double& y1, double& y2) {
    id.clear();
    TuboAgganciato trovato;
    for (const char* layer : LayerCercati) {
        trovato = aggancia(QLatin1String(layer), x, y);
        if (trovato.agganciato || trovato.rifiutato) {
            break;
        }
    }
    if (!trovato.agganciato || trovato.rifiutato || nodi.empty()) {
        return false;
    }
    const NodoTubo& nodo0 = nodi.front();
    const QString path = PercorsoNodo(ctx, nodo0.DBGraficoNodo);
    const QString idNodo = nodo0.IdGraficoNodo.trimmed();
    if (path.isEmpty()) {
        return false;
    }
    DrawingControl& dbc = ctx.dbc;
    DrawingCursor::OpenDatabase open(dbc, path);
    dbc.UseKeyOrder();
    const bool presente = DrawingCursor::seekEntity(dbc, idNodo);
    open.close();
    if (!presente) {
        return false;
    }
    // The line hit, not the pipe's first: the connection is made on the line the user picked.
    id = idNodo;
    x1 = trovato.linea.VX1;
    y1 = trovato.linea.VY1;
    x2 = trovato.linea.VX2;
    y2 = trovato.linea.VY2;
    return true;
}

bool SpezzaTuboDaCollegare(PlanContext& ctx, std::vector<NodoTubo>& nodi) {
    if (nodi.size() < 2) {
        return false;
    }
    bool spezzato = false;
    TrappedOperation operazione{QString::fromLatin1(EtichettaSpezza)};
    if (!operazione.step([&] { spezzato = spezzaTubo(ctx, nodi); })) {
        return false;
    }
    return spezzato;
}

Rettangolo Finestra(double x1, double y1, double x2, double y2) {
    return {PlaneGeometry::Minimo(x1, x2), PlaneGeometry::Minimo(y1, y2), PlaneGeometry::Massimo(x1, x2),
            PlaneGeometry::Massimo(y1, y2)};
}

bool UnitaPresa(const Rettangolo& b, const Rettangolo& w) {
    const auto tra = [](double v, double lo, double hi) { return lo <= v && v <= hi; };
    const bool angolo = (tra(b.xmin, w.xmin, w.xmax) || tra(b.xmax, w.xmin, w.xmax)) &&
                        (tra(b.ymin, w.ymin, w.ymax) || tra(b.ymax, w.ymin, w.ymax));
    const bool latoSinistro =
        tra(w.xmin, b.xmin, b.xmax) && (tra(b.ymin, w.ymin, w.ymax) || tra(b.ymax, w.ymin, w.ymax));
    const bool latoInferiore =
        tra(w.ymin, b.ymin, b.ymax) && (tra(b.xmin, w.xmin, w.xmax) || tra(b.xmax, w.xmin, w.xmax));
    return angolo || latoSinistro || latoInferiore;
}

std::optional<Ramo> RamoPerAttacco(CodiceTipoNodo tipoTubo, const QString& codice) {
    const QString c = codice.trimmed();
    const bool andataRitorno = c == QLatin1String("AR") || c == QLatin1String("USPAR");
    const bool andata = c == QLatin1String("A") || c == QLatin1String("USPA");
    const bool ritorno = c == QLatin1String("R") || c == QLatin1String("USPR");
    switch (tipoTubo) {
    case CodiceTipoNodo::SuTuboAndataRitorno:
        if (andataRitorno) {
            return Ramo{1, QStringLiteral("ANDATARITORNO")};
        }
        if (andata) {
            return Ramo{2, QStringLiteral("ANDATA")};
        }
        if (ritorno) {
            return Ramo{3, QStringLiteral("RITORNO")};
        }
        return std::nullopt;
    case CodiceTipoNodo::SuTuboAndata:
        return andata ? std::optional<Ramo>(Ramo{2, QStringLiteral("ANDATA")}) : std::nullopt;
    case CodiceTipoNodo::SuTuboRitorno:
        return ritorno ? std::optional<Ramo>(Ramo{3, QStringLiteral("RITORNO")}) : std::nullopt;
    default:
        return std::nullopt;
    }
}

std::vector<Collegamento> OrdineCollegamento(const std::vector<Attacco>& attacchi, double x0, double y0,
                                             double x1, double y1, double u) {
    std::vector<Collegamento> candidati;
    if (x0 == x1 && y0 == y1) {
        return candidati;
    }
    for (std::size_t i = 0; i < attacchi.size(); ++i) {
        Collegamento c{i, 0, 0};
        if (PlaneGeometry::PiedeSulSegmento(x0, y0, x1, y1, attacchi[i].x, attacchi[i].y, u, c.xF, c.yF)) {
            candidati.push_back(c);
        }
    }
    // Nearest the second point first: each later foot then lies on the part of the line that still
    // runs from the first point after the splits before it. Equal distances keep the attachments'
    // order.
    std::stable_sort(
        candidati.begin(), candidati.end(), [x1, y1](const Collegamento& a, const Collegamento& b) {
            return PlaneGeometry::Distanza(a.xF, a.yF, x1, y1) < PlaneGeometry::Distanza(b.xF, b.yF, x1, y1);
        });
    return candidati;
}

std::vector<Attacco> AttacchiNellaFinestra(PlanContext& ctx, Database& job, CodiceTipoNodo tipoTubo,
                                           const Rettangolo& finestra) {
    std::vector<Attacco> attacchi;
    DrawingControl& dbc = ctx.dbc;
    DrawingCursor::OpenDatabase open(dbc, ctx.NomeDBGraficoTERMO);
    dbc.UseKeyOrder();

    std::array<QString, BlocchiUnita.size()> blocchi;
    dbc.Seek(QStringLiteral("N"));
    for (; inSection(dbc, QStringLiteral("N")); dbc.Skip(1)) {
        const QString nome = text(dbc, "DESCR");
        for (std::size_t b = 0; b < BlocchiUnita.size(); ++b) {
            if (nome == QLatin1String(BlocchiUnita[b])) {
                blocchi[b] = text(dbc, "ID");
            }
        }
    }
    if (std::any_of(blocchi.begin(), blocchi.end(), [](const QString& id) { return id.isEmpty(); })) {
        open.close();
        return attacchi;
    }
    std::array<QString, BlocchiUnita.size()> inserti;
    for (std::size_t b = 0; b < BlocchiUnita.size(); ++b) {
        inserti[b] = QStringLiteral("INSERT    ") + blocchi[b];
    }

    struct Unita {
        QString id;
        bool porta;
    };
    std::vector<Unita> prese;
    QStringList rosse;
    dbc.Seek(QStringLiteral("E"));
    for (; inSection(dbc, QStringLiteral("E")); dbc.Skip(1)) {
        const QString descr = text(dbc, "DESCR");
        if (!descr.startsWith(QLatin1String("INSERT"))) {
            continue;
        }
        const auto blocco = std::find(inserti.begin(), inserti.end(), descr);
        if (blocco == inserti.end()) {
            continue;
        }
        // The insert's box unrotated: its scale is its size, about the insertion point.
        const double x = field(dbc, "VX1"), y = field(dbc, "VY1");
        const double mezzaX = field(dbc, "VX2") / 2, mezzaY = field(dbc, "VY2") / 2;
        if (UnitaPresa({x - mezzaX, y - mezzaY, x + mezzaX, y + mezzaY}, finestra)) {
            const QString id = text(dbc, "ID");
            prese.push_back({id, static_cast<std::size_t>(blocco - inserti.begin()) == BloccoPorta});
            rosse << id;
        }
    }
    if (!rosse.isEmpty()) {
        dbc.HighlightEntities(rosse, Rosso);
    }

    for (const Unita& unita : prese) {
        Query riga = job.query(
            unita.porta
                ? QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2 FROM DatiUSP "
                                 "WHERE id_graficoUSP = ? ORDER BY rowid LIMIT 1")
                : QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2 FROM DatiGraficiVentilari "
                                 "WHERE id_graficoVentilaro = ? ORDER BY rowid LIMIT 1"),
            {unita.id});
        if (!riga.next()) {
            continue;
        }
        const QString idAttacchi[2] = {riga.text(QStringLiteral("id_graficoAttacco1")).trimmed(),
                                       riga.text(QStringLiteral("id_graficoAttacco2")).trimmed()};
        for (const QString& idAttacco : idAttacchi) {
            if (!DrawingCursor::seekEntity(dbc, idAttacco) ||
                TubiDisegnati::NodoGiaCollegato(job, idAttacco, Termo)) {
                continue;
            }
            const std::optional<Ramo> ramo = RamoPerAttacco(tipoTubo, text(dbc, "TEXT"));
            if (ramo) {
                attacchi.push_back({field(dbc, "VX1"), field(dbc, "VY1"), *ramo, idAttacco, unita.porta});
            }
        }
    }
    open.close();
    return attacchi;
}

int CollegaVentilariSelezionati(PlanContext& ctx, Database& job, std::vector<NodoTubo>& nodi, double x1,
                                double y1, double x2, double y2) {
    if (nodi.size() < 2) {
        nodi.resize(2);
    }
    TrappedOperation operazione{QString::fromLatin1(EtichettaCollega)};
    std::vector<Attacco> attacchi;
    std::vector<Collegamento> ordine;
    const bool letti = operazione.step([&] {
        attacchi = AttacchiNellaFinestra(ctx, job, nodi[0].TipoNodo, Finestra(x1, y1, x2, y2));
        if (attacchi.empty()) {
            return;
        }
        const NodoTubo& nodo0 = nodi[0];
        ordine = OrdineCollegamento(attacchi, ValoreNumerico(nodo0.XPrimoPunto),
                                    ValoreNumerico(nodo0.YPrimoPunto), ValoreNumerico(nodo0.XSecondoPunto),
                                    ValoreNumerico(nodo0.YSecondoPunto), ctx.UnitaDisegno);
    });
    if (!letti) {
        return 0;
    }
    int fatti = 0;
    for (const Collegamento& c : ordine) {
        bool fatto = false;
        if (!operazione.step([&] { fatto = collega(ctx, job, nodi, attacchi[c.attacco], c); })) {
            return 0;
        }
        if (fatto) {
            ++fatti;
        }
    }
    return fatti;
}

} // namespace CollegamentoMultiplo
