// The plan's operations in plan terms, which the plan commands call instead of driving the drawing
// control themselves: each opens the drawing it works on through the plan, once per step.
#include "core/Database.h"
#include "drawing/BuildingOutline.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/PianoLavoro.h"
#include "drawing/PlanPicking.h"
#include "drawing/PlanZones.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingRecord.h"
#include "platform/cad/DrawingTable.h"

#include <cmath>

using namespace DrawingCursor;

// ------------------------------------------------------------------ the drawings

namespace {

// The drawings by their names, in the order of the enum.
const PianoLavoro::DisegnoPiano Disegni[] = {
    PianoLavoro::DisegnoPiano::Main, PianoLavoro::DisegnoPiano::Termo, PianoLavoro::DisegnoPiano::Appoggio,
    PianoLavoro::DisegnoPiano::Griglia};

} // namespace

QString PianoLavoro::NomeDisegno(DisegnoPiano disegno) {
    switch (disegno) {
    case DisegnoPiano::Termo:
        return QStringLiteral("DBCTermo");
    case DisegnoPiano::Appoggio:
        return QStringLiteral("DBCAppoggio");
    case DisegnoPiano::Griglia:
        return QStringLiteral("DBCGrid");
    case DisegnoPiano::Main:
        break;
    }
    return QStringLiteral("DBCMain");
}

std::optional<PianoLavoro::DisegnoPiano> PianoLavoro::DisegnoDiNome(const QString& nome) {
    const QString cercato = nome.trimmed();
    for (const DisegnoPiano d : Disegni) {
        if (cercato == NomeDisegno(d)) {
            return d;
        }
    }
    return std::nullopt;
}

// ------------------------------------------------------------------ the step

PianoLavoro::Passo::Passo(PianoLavoro& piano) : piano_(piano) {
    ++piano_.passiAperti_;
}

PianoLavoro::Passo::~Passo() {
    if (!chiuso_) {
        try {
            chiudi();
        } catch (...) {
            // See the header: the step's own failure is the one the caller hears of.
        }
    }
}

void PianoLavoro::Passo::chiudi() {
    chiuso_ = true;
    if (--piano_.passiAperti_ == 0) {
        piano_.lascia();
    }
}

DrawingControl& PianoLavoro::apri(DisegnoPiano disegno) {
    openUnlessOpen(dbc_, percorso(disegno));
    return dbc_;
}

void PianoLavoro::lascia() {
    if (passiAperti_ == 0) {
        closeDatabase(dbc_);
    }
}

// ------------------------------------------------------------------ the outline and the zones

std::vector<VerticePoligono> PianoLavoro::Contorno() {
    std::vector<VerticePoligono> contorno = BuildingOutline::LeggiPoligoniLocali(apri(DisegnoPiano::Main));
    lascia();
    return contorno;
}

std::vector<VerticePoligono> PianoLavoro::Zone() {
    std::vector<VerticePoligono> zone = PlanZones::LeggiZone(apri(DisegnoPiano::Main));
    lascia();
    return zone;
}

QString PianoLavoro::AggiungiZona(QPointF a, QPointF b, long colore) {
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    const QString id = PlanZones::AggiungiRettangoloZona(dbc, a, b).trimmed();
    // The fill code is the colour, in the rectangle's text as the fill codes are.
    if (seekEntity(dbc, id)) {
        dbc.SetField(QStringLiteral("ECOLOR"), QString::number(colore));
        dbc.SetField(QStringLiteral("TEXT"), QString::number(colore));
    }
    lascia();
    return id;
}

void PianoLavoro::DefinisciLayerZona(const QString& idZona) {
    // The zone's unit heaters are drawn on it: colour 7, line style 2.
    apri(DisegnoPiano::Termo).DefineLayer(idZona, 7, 2);
    lascia();
}

void PianoLavoro::CancellaLayerZona(const QString& idZona) {
    DrawingControl& dbc = apri(DisegnoPiano::Termo);
    dbc.UseKeyOrder();
    QString numero;
    dbc.Seek(QStringLiteral("L"));
    while (inSection(dbc, QStringLiteral("L"))) {
        if (dbc.GetField(QStringLiteral("DESCR")).trimmed() == idZona) {
            numero = dbc.GetField(QStringLiteral("ID")).trimmed();
            dbc.DeleteRecord();
            break;
        }
        dbc.Skip(1);
    }
    if (!numero.isEmpty()) {
        dbc.Seek(QStringLiteral("E"));
        while (inSection(dbc, QStringLiteral("E"))) {
            if (dbc.GetField(QStringLiteral("LAYER")).trimmed() == numero) {
                dbc.DeleteRecord();
            }
            dbc.Skip(1);
        }
    }
    dbc.Pack();
    lascia();
}

bool PianoLavoro::CancellaZona(double x, double y, QString& id) {
    // The procedure opens the main drawing itself; the plan closes it as its own operations do, so
    // that outside a step the drawing is written before the rows are.
    const bool cancellata = PlanZones::CancellaZona(contesto(), percorsi_.NomeDBGraficoMAIN, x, y, id);
    lascia();
    return cancellata;
}

void PianoLavoro::RinumeraZone() {
    if (!db_) {
        return;
    }
    Transaction t(*db_);
    Query zone = db_->query(QStringLiteral("SELECT ID FROM DatiZone ORDER BY Zona, rowid"));
    int k = 0;
    while (zone.next()) {
        db_->exec(QStringLiteral("UPDATE DatiZone SET Zona = ? WHERE ID = ?"), {++k, zone.value(0)});
    }
    t.commit();
    if (k > 0) {
        RigheCambiate();
    }
}

// ------------------------------------------------------------------ the working drawing

void PianoLavoro::DisegnaMarcatore(const QString& id, double x, double y) {
    const double h = 0.5 * contesto().UnitaDisegno;
    DrawingControl& dbc = apri(DisegnoPiano::Appoggio);
    dbc.UseKeyOrder();
    // The image of the crosses already drawn under the id goes first, and all of them are shown
    // again as one, so that one draw takes them all away.
    dbc.Seek(QStringLiteral("E") + id);
    if (dbc.Found()) {
        dbc.DrawEntity(id, 1);
    }
    dbc.AddLine(id, x - h, y + h, x + h, y - h);
    dbc.AddLine(id, x + h, y + h, x - h, y - h);
    dbc.DrawEntity(id, 1);
    lascia();
}

void PianoLavoro::CancellaEntitaAppoggio(const QString& id) {
    DrawingControl& dbc = apri(DisegnoPiano::Appoggio);
    dbc.UseKeyOrder();
    dbc.Seek(QStringLiteral("E") + id);
    if (dbc.Found()) {
        // The same draw again takes the entity's image off the view before its records go.
        dbc.DrawEntity(id, 1);
        while (!dbc.Eof() && dbc.GetField(QStringLiteral("ID")).trimmed() == id) {
            dbc.DeleteRecord();
            dbc.Skip(1);
        }
        dbc.Pack();
    }
    lascia();
}

void PianoLavoro::SvuotaAppoggio() {
    DrawingControl& dbc = apri(DisegnoPiano::Appoggio);
    dbc.UseKeyOrder();
    DrawingRecords::SvuotaAppoggioAperto(dbc);
    lascia();
}

// ------------------------------------------------------------------ the rubber band

void PianoLavoro::Elastico::Linea(double& x, double& y, bool orto) {
    const PlanContext& ctx = piano_.ctx_;
    BuildingOutline::AggiornaLineaElastica(piano_.apri(DisegnoPiano::Appoggio),
                                           {ctx.Curr_X_Click, ctx.Curr_Y_Click}, x, y, orto ? -1 : 0);
    piano_.lascia();
}

void PianoLavoro::Elastico::Rettangolo(double x, double y) {
    const PlanContext& ctx = piano_.ctx_;
    BuildingOutline::AggiornaRettangoloElastico(piano_.apri(DisegnoPiano::Appoggio),
                                                {ctx.Curr_X_Click, ctx.Curr_Y_Click}, x, y);
    piano_.lascia();
}

std::optional<std::array<double, 4>> PianoLavoro::Elastico::PrendiLinea() {
    const auto linea = BuildingOutline::PrendiLineaElastica(piano_.apri(DisegnoPiano::Appoggio));
    piano_.lascia();
    return linea;
}

void PianoLavoro::Elastico::Cancella(bool dallaVista) {
    BuildingOutline::CancellaElastico(piano_.apri(DisegnoPiano::Appoggio), dallaVista);
    piano_.lascia();
}

std::optional<std::array<double, 4>> PianoLavoro::Elastico::LeggiLinea() {
    const auto linea = BuildingOutline::LeggiLineaElastica(piano_.apri(DisegnoPiano::Appoggio));
    piano_.lascia();
    return linea;
}

// ------------------------------------------------------------------ entities

bool PianoLavoro::CancellaEntita(DisegnoPiano disegno, const QString& id, Parti parti) {
    DrawingControl& dbc = apri(disegno);
    dbc.UseKeyOrder();
    const bool trovata = seekEntity(dbc, id);
    if (trovata) {
        QStringList sezioni;
        if (parti != Parti::Vertici) {
            sezioni << QStringLiteral("E");
        }
        if (parti != Parti::Entita) {
            sezioni << QStringLiteral("P");
        }
        for (const QString& sezione : sezioni) {
            dbc.Seek(sezione + id);
            while (dbc.Found() && inSection(dbc, sezione) &&
                   dbc.GetField(QStringLiteral("ID")).trimmed() == id) {
                dbc.DeleteRecord();
                dbc.Skip(1);
            }
        }
        dbc.Pack();
    }
    lascia();
    return trovata;
}

QString PianoLavoro::AggiungiLinee(const QString& layer, const QString& id,
                                   const std::vector<std::array<double, 4>>& linee) {
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    dbc.SetCurrentLayer(layer);
    QString nuovo = id;
    for (const auto& l : linee) {
        dbc.AddLine(nuovo, l[0], l[1], l[2], l[3]);
        nuovo = dbc.CurrentId().trimmed();
    }
    dbc.HighlightEntity(nuovo, 256);
    lascia();
    return nuovo;
}

std::optional<PianoLavoro::Aspetto> PianoLavoro::AspettoDi(const QString& id) {
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    std::optional<Aspetto> aspetto;
    if (seekEntity(dbc, id)) {
        aspetto = Aspetto{CInt(field(dbc, "ECOLOR")), CInt(field(dbc, "ELINE"))};
    }
    lascia();
    return aspetto;
}

void PianoLavoro::ImpostaAspetto(const QString& id, const Aspetto& aspetto) {
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    dbc.Seek(QStringLiteral("E") + id);
    for (; dbc.Found() && inSection(dbc, QStringLiteral("E")) &&
           dbc.GetField(QStringLiteral("ID")).trimmed() == id;
         dbc.Skip(1)) {
        dbc.SetField(QStringLiteral("ECOLOR"), QString::number(aspetto.colore));
        dbc.SetField(QStringLiteral("ELINE"), QString::number(aspetto.linea));
    }
    lascia();
}

bool PianoLavoro::EvidenziaEntita(DisegnoPiano disegno, const QString& id, int colore) {
    DrawingControl& dbc = apri(disegno);
    const bool trovata = seekEntity(dbc, id);
    if (trovata) {
        dbc.HighlightEntity(id, colore);
    }
    lascia();
    return trovata;
}

// ------------------------------------------------------------------ the outline

std::vector<VerticePoligono> PianoLavoro::ContornoInCorso(const QString& id) {
    // The number of layer LOCALE in the main drawing, which the outline's sides are drawn on.
    static const QString layerLocale = QStringLiteral("1");
    std::vector<VerticePoligono> vertici;
    if (id.isEmpty()) {
        return vertici;
    }
    // The sides share one id and come back in the order they were drawn: each gives its start, and
    // the last one's end is the last vertex clicked.
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    double xFine = 0, yFine = 0;
    dbc.UseKeyOrder();
    dbc.Seek(QStringLiteral("E") + id);
    while (dbc.Found() && inSection(dbc, QStringLiteral("E")) &&
           dbc.GetField(QStringLiteral("ID")).trimmed() == id) {
        if (dbc.GetField(QStringLiteral("LAYER")).trimmed() == layerLocale) {
            vertici.push_back({{}, field(dbc, "VX1"), field(dbc, "VY1"), id});
            xFine = field(dbc, "VX2");
            yFine = field(dbc, "VY2");
        }
        dbc.Skip(1);
    }
    lascia();
    // Two sides at least make an outline.
    if (vertici.size() < 2) {
        return {};
    }
    vertici.push_back({{}, xFine, yFine, id});
    return vertici;
}

std::optional<std::vector<QPointF>>
PianoLavoro::ContornoDaChiudere(const std::vector<VerticePoligono>& vertici) {
    // The rubber line's end is where the cursor last was.
    const auto linea = elastico_.LeggiLinea();
    return BuildingOutline::ContornoDaChiudere(linea ? (*linea)[3] : 0, vertici);
}

void PianoLavoro::ChiudiContorno(const QString& id, const std::vector<QPointF>& contorno) {
    elastico_.PrendiLinea();
    CancellaEntita(DisegnoPiano::Main, id);
    BuildingOutline::ScriviContorno(apri(DisegnoPiano::Main), contorno);
    lascia();
}

// ------------------------------------------------------------------ dressing

void PianoLavoro::AggiungiRettangoloVestizione(QPointF a, QPointF b) {
    BuildingOutline::AggiungiRettangoloVestizione(apri(DisegnoPiano::Main), a, b);
    lascia();
}

namespace {

constexpr double Pi = 3.14159265358979;
// Half the opening of an arrow head: 35 degrees.
constexpr double MezzaApertura = 109.95574287564266 / 180;

// The direction of the line from (x1, y1) to (x2, y2), radians in [0, 2π); a line of no length
// points right.
double direzione(double x1, double y1, double x2, double y2) {
    if (x2 == x1) {
        if (y2 > y1) {
            return Pi / 2;
        }
        return y2 < y1 ? 9.42477796076937 / 2 : 0;
    }
    const double g = std::abs(y2 - y1) / std::abs(x2 - x1);
    if (x2 > x1) {
        if (y2 > y1) {
            return std::atan(g);
        }
        return y2 < y1 ? 6.28318530717958 - std::atan(g) : 0;
    }
    if (y2 > y1) {
        return Pi - std::atan(g);
    }
    return y2 < y1 ? std::atan(g) + Pi : Pi;
}

} // namespace

void PianoLavoro::AggiungiFreccia(double x1, double y1, double x2, double y2) {
    const double theta = direzione(x1, y1, x2, y2);
    const double L = contesto().UnitaDisegno;
    const double c = std::cos(theta), s = std::sin(theta), t = std::tan(MezzaApertura);
    const double b1x = x2 - L * c + L * t * s, b1y = y2 - L * s - L * t * c;
    const double b2x = x2 - L * c - L * t * s, b2y = y2 - L * s + L * t * c;
    // The shaft, then tip, first barb, tip, second barb: the line to the first barb goes there and back.
    AggiungiLinee(QStringLiteral("VESTIZIONE"), QString(),
                  {{x1, y1, x2, y2}, {x2, y2, b1x, b1y}, {b1x, b1y, x2, y2}, {x2, y2, b2x, b2y}});
}

void PianoLavoro::AggiungiTesto(double x, double y, double altezza, double rotazione, const QString& testo) {
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
    dbc.SetCurrentTextStyle(QStringLiteral("STILE1"));
    dbc.AddText(QString(), x, y, QStringLiteral("L"), altezza, 0, rotazione, testo);
    lascia();
}

std::optional<PianoLavoro::TestoVestizione> PianoLavoro::TestoNellaFinestra(double x1, double y1, double x2,
                                                                            double y2) {
    // Layer VESTIZIONE is the fifth layer the main drawing is created with.
    static const QByteArray numeroLayerVestizione("5");
    const double xmin = PlaneGeometry::Minimo(x1, x2), xmax = PlaneGeometry::Massimo(x1, x2);
    const double ymin = PlaneGeometry::Minimo(y1, y2), ymax = PlaneGeometry::Massimo(y1, y2);
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    std::optional<TestoVestizione> trovato;
    // The E records in key order, read from the table itself: through the cursor's named fields the
    // walk of a large plan takes longer than a click may.
    const DrawingTable& tabella = *dbc.table();
    const auto [primo, ultimo] = tabella.sectionRange(DrawingSection::Entity);
    for (std::size_t pos = primo; pos < ultimo && !trovato; ++pos) {
        const DrawingTable::RecNo rec = tabella.atPosition(pos);
        if (tabella.rawField(rec, DrawingField::Layer).trimmed() != numeroLayerVestizione ||
            !tabella.rawField(rec, DrawingField::Descr).contains("TEXT")) {
            continue;
        }
        const double x = tabella.number(rec, DrawingField::VX1), y = tabella.number(rec, DrawingField::VY1);
        // A text on the window's edge is outside it.
        if (xmin < x && x < xmax && ymin < y && y < ymax) {
            dbc.setCurrentRecord(rec);
            trovato = TestoVestizione{
                tabella.field(rec, DrawingField::Id).trimmed(), CInt(field(dbc, "ECOLOR")),
                dbc.GetField(QStringLiteral("TEXT")).trimmed(), field(dbc, "RAD"), field(dbc, "VX2")};
        }
    }
    lascia();
    return trovato;
}

bool PianoLavoro::ModificaTesto(const TestoVestizione& testo) {
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    const bool trovato = seekEntity(dbc, testo.id);
    if (trovato) {
        dbc.SetField(QStringLiteral("ECOLOR"), QString::number(testo.colore));
        dbc.SetField(QStringLiteral("TEXT"), testo.testo);
        setNumber(dbc, "RAD", testo.altezza);
        setNumber(dbc, "VX2", testo.rotazione);
    }
    lascia();
    return trovato;
}

void PianoLavoro::SpostaTesto(const QString& id, double x, double y) {
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    if (seekEntity(dbc, id)) {
        setNumber(dbc, "VX1", x);
        setNumber(dbc, "VY1", y);
    }
    lascia();
}

void PianoLavoro::CancellaTestiInFinestra(double x1, double y1, double x2, double y2) {
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    dbc.UseKeyOrder();
    PlanPicking::CancellaTestiInFinestra(dbc, x1, y1, x2, y2);
    lascia();
}
