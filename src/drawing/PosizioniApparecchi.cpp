#include "drawing/PosizioniApparecchi.h"

#include <cmath>

namespace PosizioniApparecchi {

namespace {

// Symbol sizes behind the distances, in metres: the wall symbol is 1 m wide and 0.6 m deep, the
// ceiling symbol 1 m wide.
constexpr double DistanzaParete = 1.3;   // outer wall row from its side: half the depth + 1 m
constexpr double DistanzaEstremo = 1.5;  // first and last unit of a row from the ends: half the width + 1 m
constexpr double RetroParete = 0.43;     // attachments behind a wall unit: half the depth + 0.13 m
constexpr double LatoAttacco = 0.2;      // attachments either side of a wall unit's axis
constexpr double SinistraSoffitto = 0.6; // attachments left of a ceiling unit: half its width + 0.1 m
constexpr double LatoSoffitto = 0.25;    // attachments below and above a ceiling unit's axis

// Upright labels get 0.1 degrees rather than 0: the plan takes 0 for "not set".
constexpr double TestoDiritto = 0.1;
// A label beside a unit turned to 270 degrees reads from the other side.
constexpr double TestoCapovolto = 450;

// Units of the row of turn i (1-based): P, plus one for the first E turns.
int unitaDelTurno(int turno, int P, int E) {
    return turno <= E ? P + 1 : P;
}

// Attachments and label of a wall unit. `etichettaSopra` is the single row on the right, whose label
// stands above the unit; the other units turned to 180 degrees have it below.
void completaParete(Apparecchio& a, double T, double u, bool etichettaSopra) {
    const double x = a.posizione.x, y = a.posizione.y;
    const double vicino = (DistanzaTesto + T) * u, lontano = (DistanzaTesto + 2 * T) * u;
    const double retro = RetroParete * u, lato = LatoAttacco * u;
    switch (static_cast<int>(a.rotazione)) {
    case 0:
        a.ritorno = {x - retro, y - lato};
        a.mandata = {x - retro, y + lato};
        a.testo = {x, y - lontano};
        a.rotazioneTesto = TestoDiritto;
        break;
    case 180:
        a.ritorno = {x + retro, y - lato};
        a.mandata = {x + retro, y + lato};
        a.testo = {x, etichettaSopra ? y + vicino : y - vicino};
        a.rotazioneTesto = TestoDiritto;
        break;
    case 90:
        a.ritorno = {x - lato, y - retro};
        a.mandata = {x + lato, y - retro};
        a.testo = {x + lontano, y};
        a.rotazioneTesto = 90;
        break;
    default: // 270
        a.ritorno = {x - lato, y + retro};
        a.mandata = {x + lato, y + retro};
        a.testo = {x - vicino, y};
        a.rotazioneTesto = TestoCapovolto;
        break;
    }
}

// Along-row step of a wall row of n units over the length L (drawing units): the free length L - n - 2
// shared among the n - 1 gaps plus one symbol width, so that the last unit stands 1.5 m before the
// far end. Negative when L is under 3 m: the row then runs backwards from its start.
double passoLungoFila(double L, int n, double u) {
    return n > 1 ? (L - 3 * u) / (n - 1) : 0;
}

std::vector<Apparecchio> soffitto(const Disposizione& d, int P, int E) {
    const Rettangolo& z = d.zona;
    const double u = d.UnitaDisegno, T = d.DimTestoTermo;
    const bool verticali = d.Allineamento == 1;
    const double A = verticali ? z.xmax - z.xmin : z.ymax - z.ymin; // across the rows
    const double B = verticali ? z.ymax - z.ymin : z.xmax - z.xmin; // along a row
    const double D = A / d.NumeroFile;

    std::vector<Apparecchio> result;
    result.reserve(d.NumeroApparecchi);
    const std::vector<int> posti = PostiFile(d.NumeroFile);
    for (int turno = 1; turno <= d.NumeroFile; ++turno) {
        const int n = unitaDelTurno(turno, P, E);
        const double S = B / n;
        const double trasversale = (posti[turno - 1] - 0.5) * D;
        for (int j = 1; j <= n; ++j) {
            const double lungo = (j - 0.5) * S;
            Apparecchio a;
            a.posizione = verticali ? Punto{z.xmin + trasversale, z.ymin + lungo}
                                    : Punto{z.xmin + lungo, z.ymin + trasversale};
            a.rotazione = 0;
            a.ritorno = {a.posizione.x - SinistraSoffitto * u, a.posizione.y - LatoSoffitto * u};
            a.mandata = {a.posizione.x - SinistraSoffitto * u, a.posizione.y + LatoSoffitto * u};
            a.testo = {a.posizione.x, a.posizione.y - (DistanzaTesto + 2 * T) * u};
            a.rotazioneTesto = TestoDiritto;
            result.push_back(a);
        }
    }
    return result;
}

std::vector<Apparecchio> pareteFile(const Disposizione& d, int P, int E) {
    const Rettangolo& z = d.zona;
    const double u = d.UnitaDisegno;
    const bool verticali = d.Allineamento == 1;
    const double W = z.xmax - z.xmin, H = z.ymax - z.ymin;
    // Rows stand 1.3 m from two opposite sides; the span between the outer two may be negative in a
    // zone under 2.6 m across, and then the row of turn 2 lies before the row of turn 1.
    const double inizioTrasversale = (verticali ? z.xmin : z.ymin) + DistanzaParete * u;
    const double inizioLungo = (verticali ? z.ymin : z.xmin) + DistanzaEstremo * u;
    const double campata = (verticali ? W : H) - 2 * DistanzaParete * u;
    const double passoFile = campata / (d.NumeroFile - 1);
    const double lunghezzaFila = verticali ? H : W;

    std::vector<Apparecchio> result;
    result.reserve(d.NumeroApparecchi);
    const std::vector<int> posti = PostiFile(d.NumeroFile);
    for (int turno = 1; turno <= d.NumeroFile; ++turno) {
        const int n = unitaDelTurno(turno, P, E);
        const double passo = passoLungoFila(lunghezzaFila, n, u);
        const double trasversale = inizioTrasversale + (posti[turno - 1] - 1) * passoFile;
        const bool dispari = turno % 2 == 1;
        for (int j = 0; j < n; ++j) {
            const double lungo = inizioLungo + j * passo;
            Apparecchio a;
            a.posizione = verticali ? Punto{trasversale, lungo} : Punto{lungo, trasversale};
            a.rotazione = verticali ? (dispari ? 0 : 180) : (dispari ? 90 : 270);
            completaParete(a, d.DimTestoTermo, u, false);
            result.push_back(a);
        }
    }
    return result;
}

std::vector<Apparecchio> pareteFilaUnica(const Disposizione& d) {
    const Rettangolo& z = d.zona;
    const double u = d.UnitaDisegno;
    const double W = z.xmax - z.xmin, H = z.ymax - z.ymin;
    const bool verticali = d.Allineamento == 1;
    Punto inizio;
    double rotazione = 0;
    switch (d.PosizioneFilaUnica) {
    case Destra:
        inizio = {z.xmin + W - DistanzaParete * u, z.ymin + DistanzaEstremo * u};
        rotazione = 180;
        break;
    case Sinistra:
        inizio = {z.xmin + DistanzaParete * u, z.ymin + DistanzaEstremo * u};
        rotazione = 0;
        break;
    case Alto:
        inizio = {z.xmin + DistanzaEstremo * u, z.ymin + H - DistanzaParete * u};
        rotazione = 270;
        break;
    case Basso:
        inizio = {z.xmin + DistanzaEstremo * u, z.ymin + DistanzaParete * u};
        rotazione = 90;
        break;
    default:
        return {};
    }
    // Right and left rows run along y and need vertical rows; top and bottom ones horizontal rows.
    const bool lungoY = d.PosizioneFilaUnica == Destra || d.PosizioneFilaUnica == Sinistra;
    if (lungoY != verticali) {
        return {};
    }

    const int n = d.NumeroApparecchi;
    const double passo = passoLungoFila(lungoY ? H : W, n, u);
    std::vector<Apparecchio> result;
    result.reserve(n);
    for (int j = 0; j < n; ++j) {
        Apparecchio a;
        a.posizione = lungoY ? Punto{inizio.x, inizio.y + j * passo} : Punto{inizio.x + j * passo, inizio.y};
        a.rotazione = rotazione;
        completaParete(a, d.DimTestoTermo, u, d.PosizioneFilaUnica == Destra);
        result.push_back(a);
    }
    return result;
}

} // namespace

std::vector<int> PostiFile(int R) {
    std::vector<int> posti;
    if (R < 1) {
        return posti;
    }
    posti.reserve(R);
    int posto = 1;
    for (int turno = 1; turno <= R; ++turno) {
        posti.push_back(posto);
        // After an odd turn forwards to the far outer row left, after an even one back.
        posto += (turno % 2 == 1 ? 1 : -1) * (R - turno);
    }
    return posti;
}

std::vector<Apparecchio> Disponi(const Disposizione& d) {
    const int N = d.NumeroApparecchi, R = d.NumeroFile;
    if (N < 1 || R < 1 || R > N) {
        return {};
    }
    const int P = N / R; // both positive: the quotient is Int(N / R)
    const int E = N - R * P;
    if (d.installazione == Installazione::Soffitto) {
        return soffitto(d, P, E);
    }
    return R == 1 ? pareteFilaUnica(d) : pareteFile(d, P, E);
}

} // namespace PosizioniApparecchi
