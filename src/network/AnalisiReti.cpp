#include "network/AnalisiReti.h"

#include "core/Database.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace AnalisiReti {

namespace {

// The fields of a row after ID, in the order they are written and bound.
const char* const campi[] = {
    "ID_Padre",
    "QualeRete",
    "ID_Tratto",
    "ID_TrattoPADRE",
    "XStart",
    "YStart",
    "XStop",
    "YStop",
    "Lunghezza",
    "CorrezLungh",
    "Curve",
    "AltreCurve",
    "TrattoTerminale",
    "Tipologia",
    "PortataAValle",
    "DPAValle",
    "DPBilanciamento",
    "NodoIniziale",
    "NodoFinale",
    "Bilanciato",
    "TuboImposto",
    "IDTuboScelto",
    "DPTubo",
    "Velocita",
    "NomeTubo",
    "DNTubo",
    "DITubo",
    "DETubo",
    "GiaAssegnato",
    "IDUnivoco",
    "TipoDiTratto",
    "TipoNodoCollegato",
    "IDGraficoNodoEstremo",
    "DPAbbinamento",
    "DPTerminale",
    "NumeroEstremoCollegato",
    "NumeroEstremoCollegatoBAbb",
    "id_graficiLinee",
    "AngoliLinee",
};
constexpr int numeroCampi = int(std::size(campi));

enum Campo {
    ID_Padre,
    QualeRete,
    ID_Tratto,
    ID_TrattoPADRE,
    XStart,
    YStart,
    XStop,
    YStop,
    Lunghezza,
    CorrezLungh,
    Curve,
    AltreCurve,
    TrattoTerminale,
    Tipologia,
    PortataAValle,
    DPAValle,
    DPBilanciamento,
    NodoIniziale,
    NodoFinale,
    Bilanciato,
    TuboImposto,
    IDTuboScelto,
    DPTubo,
    Velocita,
    NomeTubo,
    DNTubo,
    DITubo,
    DETubo,
    GiaAssegnato,
    IDUnivoco,
    TipoDiTratto,
    TipoNodoCollegato,
    IDGraficoNodoEstremo,
    DPAbbinamento,
    DPTerminale,
    NumeroEstremoCollegato,
    NumeroEstremoCollegatoBAbb,
    id_graficiLinee,
    AngoliLinee,
};

// An empty text is written as such, not as Null (a null QString binds as Null).
QString testo(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

// A pipe name or label written as one blank when empty, so that a stored row always holds one.
QString oSpazio(const QString& s) {
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

// The bend counts of a segment as stored: each count in decimal as QString::number writes it, then
// "*". Every saved row holds this text, nearly all of it "0*": it is written in one buffer.
using TestoAngoliBuffer = std::array<char, TrattoRete::NumeroAngoli * 13>;
QLatin1StringView scriviAngoli(const TrattoRete& tratto, TestoAngoliBuffer& caratteri) {
    char* fine = caratteri.data();
    int prossimo = 0; // the first index not written yet
    const auto zeri = [&](int fino) {
        for (; prossimo < fino; ++prossimo) {
            *fine++ = '0';
            *fine++ = '*';
        }
    };
    tratto.PerOgniAngolo([&](int indice, std::int32_t n) {
        zeri(indice);
        fine = std::to_chars(fine, caratteri.data() + caratteri.size(), n).ptr;
        *fine++ = '*';
        prossimo = indice + 1;
    });
    zeri(TrattoRete::NumeroAngoli);
    return QLatin1StringView(caratteri.data(), fine - caratteri.data());
}

// A segment's row, its values bound as they are: the kinds go in as whole numbers (their INTEGER
// columns store the text of a whole number, which a short is bound as, as that same number).
void inserisci(Statement& riga, const TrattoRete& t, qint64 idPadre, int qualeRete) {
    TestoAngoliBuffer angoli;
    riga.run(idPadre, qualeRete, t.ID_Tratto, t.ID_TrattoPadre, t.XStart, t.YStart, t.XStop, t.YStop,
             t.Lunghezza, t.CorrezLunghezza, t.Curve, t.AltreCurve, int(t.TrattoTerminale), int(t.Tipologia),
             t.PortataAValle, t.DPAValle, t.DPBilanciamento, t.NodoIniziale, t.NodoFinale, int(t.Bilanciato),
             int(t.TuboImposto), t.IDTuboScelto, t.DPTubo, t.Velocita, oSpazio(t.NomeTubo), oSpazio(t.DNTubo),
             t.DITubo, t.DETubo, int(t.GiaAssegnato), t.IDUnivoco, int(t.TipoDiTratto),
             int(t.TipoNodoCollegato), testo(t.IDGraficoNodoEstremo), t.DPAbbinamento, t.DPTerminale,
             testo(t.NumeroEstremoCollegato), testo(t.NumeroEstremoCollegatoBAbb), TestoIDGrafici(t),
             scriviAngoli(t, angoli));
}

// A stored number as the program reads numbers (Null and empty as 0, a text through ValoreNumerico),
// then as a whole number of the field's width: half to even, and 0 when it does not fit (a damaged
// table must load, not stop at an overflow).
template <class Intero> Intero intero(const QVariant& v) {
    const double x = std::nearbyint(Query::numberOf(v));
    if (!(x >= double(std::numeric_limits<Intero>::min()) &&
          x <= double(std::numeric_limits<Intero>::max()))) {
        return 0;
    }
    return Intero(x);
}

double numero(const QVariant& v) {
    const double x = Query::numberOf(v);
    return std::isfinite(x) ? x : 0;
}

bool vero(const QVariant& v) {
    return numero(v) != 0;
}

QString testoDi(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// The elements of a stored list: each ended by "*"; a rest without one is dropped.
template <class Fai> void elementi(const QString& testo, Fai&& fai) {
    qsizetype inizio = 0;
    int k = 0;
    while (inizio < testo.size()) {
        const qsizetype fine = testo.indexOf(QLatin1Char('*'), inizio);
        if (fine < 0) {
            return;
        }
        fai(k++, QStringView(testo).mid(inizio, fine - inizio));
        inizio = fine + 1;
    }
}

// The current row of a query of the `campi` after ID, read into a new segment.
void riempi(TrattoRete& t, const Query& q) {
    const auto v = [&q](Campo campo) { return q.value(int(campo) + 1); };
    t.ID_Tratto = intero<std::int32_t>(v(ID_Tratto));
    t.ID_TrattoPadre = intero<std::int32_t>(v(ID_TrattoPADRE));
    t.XStart = numero(v(XStart));
    t.YStart = numero(v(YStart));
    t.XStop = numero(v(XStop));
    t.YStop = numero(v(YStop));
    t.Lunghezza = numero(v(Lunghezza));
    t.CorrezLunghezza = numero(v(CorrezLungh));
    t.Curve = numero(v(Curve));
    t.AltreCurve = numero(v(AltreCurve));
    t.TrattoTerminale = vero(v(TrattoTerminale));
    t.Tipologia = intero<std::int16_t>(v(Tipologia));
    t.PortataAValle = numero(v(PortataAValle));
    t.DPAValle = numero(v(DPAValle));
    t.DPBilanciamento = numero(v(DPBilanciamento));
    t.NodoIniziale = intero<std::int32_t>(v(NodoIniziale));
    t.NodoFinale = intero<std::int32_t>(v(NodoFinale));
    t.Bilanciato = vero(v(Bilanciato));
    t.TuboImposto = vero(v(TuboImposto));
    t.IDTuboScelto = intero<std::int32_t>(v(IDTuboScelto));
    t.DPTubo = numero(v(DPTubo));
    t.Velocita = numero(v(Velocita));
    t.NomeTubo = testoDi(v(NomeTubo));
    t.DNTubo = testoDi(v(DNTubo));
    t.DITubo = float(numero(v(DITubo)));
    t.DETubo = float(numero(v(DETubo)));
    t.GiaAssegnato = vero(v(GiaAssegnato));
    t.IDUnivoco = intero<std::int32_t>(v(IDUnivoco));
    t.TipoDiTratto = intero<std::int16_t>(v(TipoDiTratto));
    t.TipoNodoCollegato = intero<std::int16_t>(v(TipoNodoCollegato));
    t.IDGraficoNodoEstremo = testoDi(v(IDGraficoNodoEstremo));
    t.DPAbbinamento = numero(v(DPAbbinamento));
    t.DPTerminale = numero(v(DPTerminale));
    t.NumeroEstremoCollegato = testoDi(v(NumeroEstremoCollegato));
    t.NumeroEstremoCollegatoBAbb = testoDi(v(NumeroEstremoCollegatoBAbb));
    LeggiIDGrafici(t, testoDi(v(id_graficiLinee)));
    LeggiAngoli(t, testoDi(v(AngoliLinee)));
}

// Pushes a collection's segments so that they come off the stack in order.
void accoda(std::vector<std::pair<const TrattoRete*, qint64>>& pila, const TrattiDalNodo& tratti,
            qint64 idPadre) {
    const std::size_t primo = pila.size();
    for (const TrattoRete& t : tratti) {
        pila.emplace_back(&t, idPadre);
    }
    std::reverse(pila.begin() + std::ptrdiff_t(primo), pila.end());
}

} // namespace

QString TestoIDGrafici(const TrattoRete& tratto) {
    QString testo;
    for (std::int32_t i = tratto.PrimoIDGrafico(); i <= tratto.UltimoIDGrafico(); ++i) {
        testo += tratto.GetIDGrafico(i).trimmed();
        testo += QLatin1Char('*');
    }
    return testo;
}

QString TestoAngoli(const TrattoRete& tratto) {
    TestoAngoliBuffer caratteri;
    return scriviAngoli(tratto, caratteri);
}

void LeggiIDGrafici(TrattoRete& tratto, const QString& testo) {
    elementi(testo, [&](int, QStringView id) { tratto.AddIDGrafico(id.toString()); });
}

void LeggiAngoli(TrattoRete& tratto, const QString& testo) {
    // A row holds 180 counts, nearly all "0", and a job's load reads thousands of rows: the plain
    // decimal elements are read here in one pass over the text; any other element goes through the
    // program's whole-number reading.
    const QChar* caratteri = testo.constData();
    const qsizetype lunghezza = testo.size();
    qsizetype inizio = 0;
    std::int32_t cifre = 0; // the value of the element's digits while it has only digits, up to 6
    bool soloCifre = true;
    for (qsizetype i = 0, k = 0; i < lunghezza && k < TrattoRete::NumeroAngoli; ++i) {
        const char16_t c = caratteri[i].unicode();
        if (c != u'*') {
            if (c >= u'0' && c <= u'9' && i - inizio < 6) {
                cifre = cifre * 10 + (c - u'0');
            } else {
                soloCifre = false;
            }
            continue;
        }
        std::int32_t n = cifre;
        if (!soloCifre || i == inizio) {
            bool ok = false;
            n = QStringView(caratteri + inizio, i - inizio).toInt(&ok);
            if (!ok) {
                n = 0;
            }
        }
        tratto.AddAngolo(int(k++), n >= 0 && n <= 32767 ? n : 0);
        inizio = i + 1;
        cifre = 0;
        soloCifre = true;
    }
}

void Salva(Database& lavoro, const std::array<const TrattiDalNodo*, 3>& radici) {
    Transaction transazione(lavoro);
    lavoro.exec(QStringLiteral("DELETE FROM DatiAnalisiReti"));
    QString elenco, segnaposti;
    for (const char* campo : campi) {
        elenco += (elenco.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(campo);
        segnaposti += segnaposti.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    Statement riga = lavoro.prepare(
        QStringLiteral("INSERT INTO DatiAnalisiReti (%1) VALUES (%2)").arg(elenco, segnaposti));
    // Pre-order with a stack: a segment's row, then its subtree's, then its next sibling's; each child
    // learns its parent row's key as it is pushed.
    std::vector<std::pair<const TrattoRete*, qint64>> pila;
    for (int rete = 0; rete < 3; ++rete) {
        if (!radici[std::size_t(rete)]) {
            continue;
        }
        accoda(pila, *radici[std::size_t(rete)], -1);
        while (!pila.empty()) {
            auto [t, idPadre] = pila.back();
            pila.pop_back();
            inserisci(riga, *t, idPadre, rete);
            const qint64 id = riga.lastInsertId();
            if (!t->TrattoTerminale && t->TrattiAValle) {
                accoda(pila, *t->TrattiAValle, id);
            }
        }
    }
    transazione.commit();
}

void Carica(Database& lavoro, const std::array<TrattiDalNodo*, 3>& radici) {
    QString elenco = QStringLiteral("ID");
    for (const char* campo : campi) {
        elenco += QStringLiteral(", ") + QLatin1String(campo);
    }
    // Every row becomes its segment as it is read, so that no copy of the values is kept; the
    // segments then move into their trees, and those never reached are released.
    struct Letta {
        qint64 id;
        qint64 padre;
        int rete;
        std::unique_ptr<TrattoRete> tratto;
    };
    std::vector<Letta> righe;
    Query q = lavoro.query(QStringLiteral("SELECT %1 FROM DatiAnalisiReti ORDER BY ID").arg(elenco));
    while (q.next()) {
        auto tratto = std::make_unique<TrattoRete>();
        riempi(*tratto, q);
        righe.push_back({q.value(0).toLongLong(), intero<qint64>(q.value(ID_Padre + 1)),
                         intero<int>(q.value(QualeRete + 1)), std::move(tratto)});
    }
    // The rows of a root (ID_Padre -1) and the children of each row, both in ascending ID: a child
    // belongs to a parent of its own network only.
    QHash<qint64, std::size_t> perId;
    perId.reserve(qsizetype(righe.size()));
    for (std::size_t i = 0; i < righe.size(); ++i) {
        perId.insert(righe[i].id, i);
    }
    std::array<std::vector<std::size_t>, 3> cime;
    std::vector<std::vector<std::size_t>> figli(righe.size());
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const qint64 padre = righe[i].padre;
        const int rete = righe[i].rete;
        if (rete < 0 || rete > 2) {
            continue;
        }
        if (padre == -1) {
            cime[std::size_t(rete)].push_back(i);
            continue;
        }
        const auto p = perId.constFind(padre);
        if (p != perId.cend() && righe[*p].rete == rete) {
            figli[*p].push_back(i);
        }
    }
    // Each row has one parent, so following children from the roots reaches a row at most once; rows
    // in a loop of parents never lead to a root and are never reached.
    std::vector<std::pair<TrattiDalNodo*, const std::vector<std::size_t>*>> pila;
    for (int rete = 0; rete < 3; ++rete) {
        if (!radici[std::size_t(rete)]) {
            continue;
        }
        pila.emplace_back(radici[std::size_t(rete)], &cime[std::size_t(rete)]);
        while (!pila.empty()) {
            auto [collezione, indici] = pila.back();
            pila.pop_back();
            for (std::size_t i : *indici) {
                TrattoRete& t = collezione->Add(std::move(righe[i].tratto));
                if (!t.TrattoTerminale) {
                    t.TrattiAValle = std::make_unique<TrattiDalNodo>();
                    pila.emplace_back(t.TrattiAValle.get(), &figli[i]);
                }
            }
        }
    }
}

} // namespace AnalisiReti
