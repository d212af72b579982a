#include "network/CollegamentoMultiplo.h"

#include "core/Database.h"
#include "core/Progress.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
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
#include <limits>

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
             const Collegamento& c, QString& idRamo) {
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
    idRamo = ramo.id;
    return true;
}

// The point on the segment (x0, y0)-(x1, y1) nearest (x, y), and its distance.
double versoSegmento(double x0, double y0, double x1, double y1, double x, double y, double& px, double& py) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double l2 = dx * dx + dy * dy;
    const double t = l2 == 0 ? 0 : std::clamp(((x - x0) * dx + (y - y0) * dy) / l2, 0.0, 1.0);
    px = x0 + t * dx;
    py = y0 + t * dy;
    return PlaneGeometry::Distanza(x, y, px, py);
}

// Whether the line meets the branch F-A anywhere but at F, or lies along it.
bool lineaSulRamo(double xF, double yF, double xA, double yA, const Linea& l, double t) {
    const double bx = xA - xF, by = yA - yF;
    const double lb = std::hypot(bx, by);
    if (lb <= t) {
        return false;
    }
    const double ux = bx / lb, uy = by / lb;
    // Signed distances of the line's ends from the branch's line, and their places along it.
    const double d0 = (l.x0 - xF) * uy - (l.y0 - yF) * ux, d1 = (l.x1 - xF) * uy - (l.y1 - yF) * ux;
    const double s0 = (l.x0 - xF) * ux + (l.y0 - yF) * uy, s1 = (l.x1 - xF) * ux + (l.y1 - yF) * uy;
    if (std::abs(d0) <= t && std::abs(d1) <= t) {
        // Along the branch: over it for more than a touch.
        return std::min(lb, std::max(s0, s1)) - std::max(0.0, std::min(s0, s1)) > t;
    }
    // Across it: where the line passes the branch's line, when that lies on both.
    if ((d0 > t && d1 > t) || (d0 < -t && d1 < -t)) {
        return false;
    }
    double s = 0;
    if (std::abs(d0 - d1) > 1e-12) {
        const double k = d0 / (d0 - d1);
        s = s0 + k * (s1 - s0);
    } else {
        s = std::abs(d0) <= std::abs(d1) ? s0 : s1;
    }
    if (s < -t || s > lb + t) {
        return false;
    }
    // The meeting point on the branch; at the foot the line is the main, or a branch beside this one.
    double px = 0, py = 0;
    const double sx = xF + ux * std::clamp(s, 0.0, lb), sy = yF + uy * std::clamp(s, 0.0, lb);
    if (versoSegmento(l.x0, l.y0, l.x1, l.y1, sx, sy, px, py) > t) {
        return false;
    }
    return PlaneGeometry::Distanza(sx, sy, xF, yF) > t;
}

// Whether the branch F-A passes through the inside of the box for more than the tolerance.
bool ramoNellaScatola(double xF, double yF, double xA, double yA, const Rettangolo& b, double t) {
    // The box shrunk by the tolerance, the branch clipped to it (Liang-Barsky).
    const double xmin = b.xmin + t, xmax = b.xmax - t, ymin = b.ymin + t, ymax = b.ymax - t;
    if (xmin >= xmax || ymin >= ymax) {
        return false;
    }
    const double dx = xA - xF, dy = yA - yF;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {xF - xmin, xmax - xF, yF - ymin, ymax - yF};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
    }
    return t1 > t0 && (t1 - t0) * std::hypot(dx, dy) > t;
}

// Every unit insert of the unit-heater database with its box (unrotated: its scale is its size, about
// the insertion point) and whether it is a door unit; none when any of the unit blocks is missing.
struct InsertoUnita {
    QString id;
    Rettangolo scatola;
    bool porta = false;
};
std::vector<InsertoUnita> insertiUnita(DrawingControl& dbc) {
    std::vector<InsertoUnita> inserti;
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
        return inserti;
    }
    std::array<QString, BlocchiUnita.size()> descr;
    for (std::size_t b = 0; b < BlocchiUnita.size(); ++b) {
        descr[b] = QStringLiteral("INSERT    ") + blocchi[b];
    }
    dbc.Seek(QStringLiteral("E"));
    for (; inSection(dbc, QStringLiteral("E")); dbc.Skip(1)) {
        const QString d = text(dbc, "DESCR");
        if (!d.startsWith(QLatin1String("INSERT"))) {
            continue;
        }
        const auto blocco = std::find(descr.begin(), descr.end(), d);
        if (blocco == descr.end()) {
            continue;
        }
        const double x = field(dbc, "VX1"), y = field(dbc, "VY1");
        const double mezzaX = field(dbc, "VX2") / 2, mezzaY = field(dbc, "VY2") / 2;
        inserti.push_back({text(dbc, "ID"),
                           {x - mezzaX, y - mezzaY, x + mezzaX, y + mezzaY},
                           static_cast<std::size_t>(blocco - descr.begin()) == BloccoPorta});
    }
    return inserti;
}

// The pipe that now holds the line (its ends as the rows store them), or `idTubo` when none does:
// a split of another line of the same pipe may have given it another id.
QString tuboDellaLinea(Database& job, const LineaPrincipale& l) {
    const double t = TolleranzaLineaColpita;
    const QVariant id = job.scalar(
        QStringLiteral("SELECT id_grafico FROM DatiTubi WHERE VX1 BETWEEN ? AND ? AND VY1 BETWEEN ? AND ? "
                       "AND VX2 BETWEEN ? AND ? AND VY2 BETWEEN ? AND ? ORDER BY rowid LIMIT 1"),
        {l.x0 - t, l.x0 + t, l.y0 - t, l.y0 + t, l.x1 - t, l.x1 + t, l.y1 - t, l.y1 + t});
    return id.isValid() ? id.toString().trimmed() : l.idTubo;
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
    std::vector<InsertoUnita> prese;
    QStringList rosse;
    for (InsertoUnita& unita : insertiUnita(dbc)) {
        if (UnitaPresa(unita.scatola, finestra)) {
            rosse << unita.id;
            prese.push_back(std::move(unita));
        }
    }
    if (!rosse.isEmpty()) {
        dbc.HighlightEntities(rosse, Rosso);
    }

    for (const InsertoUnita& unita : prese) {
        Query riga = job.query(
            unita.porta
                ? QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, NumeroVentilaroSuDisegno "
                                 "FROM DatiUSP WHERE id_graficoUSP = ? ORDER BY rowid LIMIT 1")
                : QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, NumeroVentilaroSuDisegno "
                                 "FROM DatiGraficiVentilari WHERE id_graficoVentilaro = ? ORDER BY rowid "
                                 "LIMIT 1"),
            {unita.id});
        if (!riga.next()) {
            continue;
        }
        const QString idAttacchi[2] = {riga.text(QStringLiteral("id_graficoAttacco1")).trimmed(),
                                       riga.text(QStringLiteral("id_graficoAttacco2")).trimmed()};
        const QString nome = riga.text(QStringLiteral("NumeroVentilaroSuDisegno")).trimmed();
        for (const QString& idAttacco : idAttacchi) {
            if (!DrawingCursor::seekEntity(dbc, idAttacco) ||
                TubiDisegnati::NodoGiaCollegato(job, idAttacco, Termo)) {
                continue;
            }
            const std::optional<Ramo> ramo = RamoPerAttacco(tipoTubo, text(dbc, "TEXT"));
            if (ramo) {
                attacchi.push_back(
                    {field(dbc, "VX1"), field(dbc, "VY1"), *ramo, idAttacco, unita.porta, unita.id, nome});
            }
        }
    }
    open.close();
    return attacchi;
}

std::vector<LineaPrincipale> LineeDellaPrincipale(Database& job, const QString& idTubo) {
    const int spezzatura = static_cast<int>(CodiceTipoNodo::Spezzatura);
    // The ends of the pieces that lie on a split, by piece: a split names the piece on its other side by
    // an id that a later split of that piece retires, so pieces are also joined where such ends meet.
    struct EstremoSpezzato {
        QString id;
        int tipologia;
        double x, y;
    };
    std::vector<EstremoSpezzato> estremi;
    {
        Query q =
            job.query(QStringLiteral("SELECT id_grafico, Tipologia, VX1, VY1, VX2, VY2, TipoNodoI, TipoNodoF "
                                     "FROM DatiTubi WHERE TipoNodoI = ? OR TipoNodoF = ? ORDER BY "
                                     "id_grafico, OrdineSegmento, rowid"),
                      {spezzatura, spezzatura});
        QString corrente;
        std::optional<EstremoSpezzato> fine;
        const auto chiudi = [&] {
            if (fine) {
                estremi.push_back(*fine);
            }
            fine.reset();
        };
        while (q.next()) {
            const QString id = q.value(0).toString().trimmed();
            const int tipologia = q.value(1).toInt();
            if (id != corrente) {
                chiudi();
                corrente = id;
                if (q.value(6).toInt() == spezzatura) {
                    estremi.push_back(
                        {id, tipologia, Query::numberOf(q.value(2)), Query::numberOf(q.value(3))});
                }
            }
            // The last line of the piece gives its end.
            if (q.value(7).toInt() == spezzatura) {
                fine =
                    EstremoSpezzato{id, tipologia, Query::numberOf(q.value(4)), Query::numberOf(q.value(5))};
            } else {
                fine.reset();
            }
        }
        chiudi();
    }
    const auto stessoPunto = [](const EstremoSpezzato& a, const EstremoSpezzato& b) {
        constexpr double Tolleranza = 1e-6; // stored coordinates of one point agree to rounding
        return a.tipologia == b.tipologia && std::abs(a.x - b.x) <= Tolleranza &&
               std::abs(a.y - b.y) <= Tolleranza;
    };

    std::vector<LineaPrincipale> linee;
    QStringList daVedere{idTubo.trimmed()};
    QStringList visti;
    while (!daVedere.isEmpty()) {
        const QString id = daVedere.takeFirst();
        if (id.isEmpty() || visti.contains(id)) {
            continue;
        }
        visti << id;
        Query righe =
            job.query(QStringLiteral("SELECT VX1, VY1, VX2, VY2, TipoNodoI, id_graficoNodoI, "
                                     "TipoNodoF, id_graficoNodoF FROM DatiTubi WHERE id_grafico = ? "
                                     "ORDER BY OrdineSegmento, rowid"),
                      {id});
        while (righe.next()) {
            linee.push_back({id, Query::numberOf(righe.value(0)), Query::numberOf(righe.value(1)),
                             Query::numberOf(righe.value(2)), Query::numberOf(righe.value(3))});
            for (int n : {4, 6}) {
                if (righe.value(n).toInt() == spezzatura) {
                    daVedere << righe.value(n + 1).toString().trimmed();
                }
            }
        }
        // The pieces whose split node names this one.
        Query altri =
            job.query(QStringLiteral("SELECT DISTINCT id_grafico FROM DatiTubi WHERE (TipoNodoI = ? "
                                     "AND id_graficoNodoI = ?) OR (TipoNodoF = ? AND "
                                     "id_graficoNodoF = ?)"),
                      {spezzatura, id, spezzatura, id});
        while (altri.next()) {
            daVedere << altri.value(0).toString().trimmed();
        }
        // The pieces whose split end meets one of this one's.
        for (const EstremoSpezzato& e : estremi) {
            if (e.id != id) {
                continue;
            }
            for (const EstremoSpezzato& altro : estremi) {
                if (altro.id != id && stessoPunto(e, altro)) {
                    daVedere << altro.id;
                }
            }
        }
    }
    return linee;
}

Piede PiedeSullaPrincipale(const std::vector<LineaPrincipale>& linee, double x, double y, double u) {
    Piede piede;
    double distanza = 0;
    piede.oltre = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < linee.size(); ++i) {
        const LineaPrincipale& l = linee[i];
        double fx = 0, fy = 0;
        if (PlaneGeometry::PiedeSulSegmento(l.x0, l.y0, l.x1, l.y1, x, y, u, fx, fy)) {
            const double d = PlaneGeometry::Distanza(x, y, fx, fy);
            if (!piede.linea || d < distanza) {
                piede.linea = i;
                piede.xF = fx;
                piede.yF = fy;
                distanza = d;
            }
            continue;
        }
        // How far along the line's direction the foot lies past its nearer end.
        const double lunghezza = PlaneGeometry::Distanza(l.x0, l.y0, l.x1, l.y1);
        if (lunghezza == 0) {
            continue;
        }
        const double s = ((x - l.x0) * (l.x1 - l.x0) + (y - l.y0) * (l.y1 - l.y0)) / lunghezza;
        piede.oltre = std::min(piede.oltre, s < 0 ? -s : std::max(0.0, s - lunghezza));
    }
    if (piede.linea || !std::isfinite(piede.oltre)) {
        piede.oltre = 0;
    }
    return piede;
}

bool RamoSovrapposto(double xF, double yF, double xA, double yA, const std::vector<Linea>& linee,
                     const std::vector<Rettangolo>& scatole, double tolleranza) {
    for (const Linea& l : linee) {
        if (lineaSulRamo(xF, yF, xA, yA, l, tolleranza)) {
            return true;
        }
    }
    for (const Rettangolo& b : scatole) {
        if (ramoNellaScatola(xF, yF, xA, yA, b, tolleranza)) {
            return true;
        }
    }
    return false;
}

EsitoCollegamento CollegaVentilariSelezionati(PlanContext& ctx, Database& job, std::vector<NodoTubo>& nodi,
                                              double x1, double y1, double x2, double y2) {
    Progress silenzioso;
    return CollegaVentilariSelezionati(ctx, job, nodi, x1, y1, x2, y2, silenzioso);
}

EsitoCollegamento CollegaVentilariSelezionati(PlanContext& ctx, Database& job, std::vector<NodoTubo>& nodi,
                                              double x1, double y1, double x2, double y2,
                                              Progress& progress) {
    if (nodi.size() < 2) {
        nodi.resize(2);
    }
    EsitoCollegamento esito;
    const double u = ctx.UnitaDisegno;
    TrappedOperation operazione{QString::fromLatin1(EtichettaCollega)};
    std::vector<Attacco> attacchi;
    std::vector<LineaPrincipale> linee;
    std::vector<Piede> piedi;
    const bool letti = operazione.step([&] {
        attacchi = AttacchiNellaFinestra(ctx, job, nodi[0].TipoNodo, Finestra(x1, y1, x2, y2));
        if (attacchi.empty()) {
            return;
        }
        linee = LineeDellaPrincipale(job, nodi[0].IdGraficoNodo);
        if (linee.empty()) {
            // A pipe without rows: only the line picked.
            const NodoTubo& n = nodi[0];
            linee.push_back({n.IdGraficoNodo.trimmed(), ValoreNumerico(n.XPrimoPunto),
                             ValoreNumerico(n.YPrimoPunto), ValoreNumerico(n.XSecondoPunto),
                             ValoreNumerico(n.YSecondoPunto)});
        }
        piedi.clear();
        for (const Attacco& a : attacchi) {
            piedi.push_back(PiedeSullaPrincipale(linee, a.x, a.y, u));
        }
    });
    if (!letti) {
        return esito;
    }
    esito.richiesti = static_cast<int>(attacchi.size());
    progress.stage(modLingua::Testo(980), esito.richiesti);

    // A unit is connected with all its branches or none: one with a connection off the main is left
    // out whole, named with the farthest of its feet past the main's ends.
    const auto escludi = [&esito](const Attacco& a, double oltre) {
        for (UnitaEsclusa& e : esito.escluse) {
            if (e.id == a.unita) {
                e.oltre = std::max(e.oltre, oltre);
                return;
            }
        }
        esito.escluse.push_back({a.unita, a.nomeUnita, oltre});
    };
    const auto esclusa = [&esito](const Attacco& a) {
        return std::any_of(esito.escluse.begin(), esito.escluse.end(),
                           [&a](const UnitaEsclusa& e) { return e.id == a.unita; });
    };
    for (std::size_t i = 0; i < attacchi.size(); ++i) {
        if (!piedi[i].linea) {
            escludi(attacchi[i], piedi[i].oltre / u);
        }
    }

    struct RamoFatto {
        std::size_t attacco;
        double xF, yF;
        QString id;
    };
    std::vector<RamoFatto> fatti;
    // A unit left with some of its branches only (a connection failed, or the run ended before its
    // other one) loses those it got: the main stays split at their feet, where nothing else changes.
    const auto ritiraMezzeUnita = [&] {
        operazione.step([&] {
            for (std::size_t k = fatti.size(); k-- > 0;) {
                const Attacco& a = attacchi[fatti[k].attacco];
                const auto mancanti = std::count_if(attacchi.begin(), attacchi.end(), [&](const Attacco& b) {
                    return b.unita == a.unita &&
                           std::none_of(fatti.begin(), fatti.end(),
                                        [&](const RamoFatto& f) { return attacchi[f.attacco].id == b.id; });
                });
                if (mancanti == 0 && !esclusa(a)) {
                    continue;
                }
                Transaction transaction(job);
                job.exec(QStringLiteral("DELETE FROM DatiTubi WHERE id_grafico = ?"), {fatti[k].id});
                DrawingRecords::CancellaEntitaGrafica(ctx.dbc, ctx.NomeDBGraficoMAIN, fatti[k].id);
                DrawingCursor::closeDatabase(ctx.dbc);
                transaction.commit();
                escludi(a, 0);
                --esito.fatti;
                fatti.erase(fatti.begin() + std::ptrdiff_t(k));
            }
        });
    };
    for (std::size_t li = 0; li < linee.size(); ++li) {
        // The line's connections, from the foot nearest its second point on, as on a single line.
        std::vector<std::size_t> suLinea;
        std::vector<Attacco> suLineaAttacchi;
        for (std::size_t i = 0; i < attacchi.size(); ++i) {
            if (piedi[i].linea == li && !esclusa(attacchi[i])) {
                suLinea.push_back(i);
                suLineaAttacchi.push_back(attacchi[i]);
            }
        }
        if (suLinea.empty()) {
            continue;
        }
        const LineaPrincipale& l = linee[li];
        const std::vector<Collegamento> ordine =
            OrdineCollegamento(suLineaAttacchi, l.x0, l.y0, l.x1, l.y1, u);
        NodoTubo& nodo0 = nodi[0];
        bool letto = operazione.step([&] { nodo0.IdGraficoNodo = tuboDellaLinea(job, l); });
        if (!letto) {
            ritiraMezzeUnita();
            return esito;
        }
        nodo0.XPrimoPunto = testoNumero(l.x0);
        nodo0.YPrimoPunto = testoNumero(l.y0);
        nodo0.XSecondoPunto = testoNumero(l.x1);
        nodo0.YSecondoPunto = testoNumero(l.y1);
        for (const Collegamento& c : ordine) {
            const std::size_t i = suLinea[c.attacco];
            bool fatto = false;
            QString idRamo;
            if (!operazione.step([&] { fatto = collega(ctx, job, nodi, attacchi[i], c, idRamo); })) {
                escludi(attacchi[i], 0);
                ritiraMezzeUnita();
                return esito;
            }
            if (fatto) {
                ++esito.fatti;
                fatti.push_back({i, c.xF, c.yF, idRamo});
            } else {
                escludi(attacchi[i], 0);
            }
            progress.step();
        }
    }

    ritiraMezzeUnita();

    // The branches laid over another pipe or through another unit's symbol, for the user to redraw.
    operazione.step([&] {
        if (fatti.empty()) {
            return;
        }
        std::vector<std::pair<QString, Linea>> tubi;
        Query righe = job.query(QStringLiteral("SELECT id_grafico, VX1, VY1, VX2, VY2 FROM DatiTubi"));
        while (righe.next()) {
            tubi.push_back({righe.value(0).toString().trimmed(),
                            {Query::numberOf(righe.value(1)), Query::numberOf(righe.value(2)),
                             Query::numberOf(righe.value(3)), Query::numberOf(righe.value(4))}});
        }
        std::vector<InsertoUnita> unita;
        {
            DrawingCursor::OpenDatabase open(ctx.dbc, ctx.NomeDBGraficoTERMO);
            unita = insertiUnita(ctx.dbc);
            open.close();
        }
        const double tolleranza = PlaneGeometry::CoincidenceMetres * 10 * u;
        // Only what comes within the tolerance of a branch's box can touch the branch: the others are
        // passed over with four comparisons, so a plan of many pipes costs little per branch.
        const auto vicino = [tolleranza](const Rettangolo& ramo, double xmin, double ymin, double xmax,
                                         double ymax) {
            return xmin <= ramo.xmax + tolleranza && xmax >= ramo.xmin - tolleranza &&
                   ymin <= ramo.ymax + tolleranza && ymax >= ramo.ymin - tolleranza;
        };
        std::vector<Linea> altre;
        std::vector<Rettangolo> scatole;
        for (const RamoFatto& r : fatti) {
            const Attacco& a = attacchi[r.attacco];
            if (esito.sovrapposti.contains(a.nomeUnita)) {
                continue;
            }
            const Rettangolo ramo = Finestra(r.xF, r.yF, a.x, a.y);
            altre.clear();
            for (const auto& [id, linea] : tubi) {
                if (vicino(ramo, std::min(linea.x0, linea.x1), std::min(linea.y0, linea.y1),
                           std::max(linea.x0, linea.x1), std::max(linea.y0, linea.y1)) &&
                    id != r.id) {
                    altre.push_back(linea);
                }
            }
            scatole.clear();
            for (const InsertoUnita& x : unita) {
                if (vicino(ramo, x.scatola.xmin, x.scatola.ymin, x.scatola.xmax, x.scatola.ymax) &&
                    x.id != a.unita) {
                    scatole.push_back(x.scatola);
                }
            }
            if (RamoSovrapposto(r.xF, r.yF, a.x, a.y, altre, scatole, tolleranza)) {
                esito.sovrapposti << a.nomeUnita;
            }
        }
    });
    return esito;
}

QString TestoEsito(const EsitoCollegamento& esito) {
    QString testo = modLingua::Testo(894).arg(esito.fatti).arg(esito.richiesti);
    if (!esito.escluse.empty()) {
        testo += QStringLiteral("\n\n") + modLingua::Testo(953);
        for (const UnitaEsclusa& e : esito.escluse) {
            testo +=
                QLatin1Char('\n') + (e.oltre > 0 ? modLingua::Testo(954).arg(e.nome, formatNumber(e.oltre, 2))
                                                 : modLingua::Testo(955).arg(e.nome));
        }
    }
    if (!esito.sovrapposti.isEmpty()) {
        testo += QStringLiteral("\n\n") + modLingua::Testo(956) + QLatin1Char('\n') +
                 esito.sovrapposti.join(QStringLiteral(", "));
    }
    return testo;
}

} // namespace CollegamentoMultiplo
