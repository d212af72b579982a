#include "selection/StampaSelezioneRapida.h"

#include "core/Database.h"
#include "core/Rounding.h"
#include "core/cRTF.h"
#include "core/modLingua.h"

#include <QFont>
#include <QFontMetricsF>
#include <QtMath>
#include <cstdint>

namespace StampaSelezioneRapida {

using modLingua::Testo;

namespace {

// Room between a label and its value, and for a value before its unit (seven digits in bold).
constexpr int kDistanzaValore = 240;
constexpr int kLarghezzaValore = 900;

// Writing calls of the report, with the tab stops of its label and unit columns.
class Scrittore {
public:
    Scrittore(cRTF& rtf, const QLocale& locale)
        : rtf_(rtf), locale_(locale),
          tabValore_(static_cast<std::int16_t>(
              qMax<int>(CInt(rtf.PaperWidth() / 3.5), LarghezzaEtichette() + kDistanzaValore))),
          tabUnita_(static_cast<std::int16_t>(tabValore_ + kLarghezzaValore)) {}

    // One run of text: alignment 0 left, 2 centred; colour 1 is black; font 0 is Arial.
    void testo(const QString& t, std::int16_t size, bool bold, std::int16_t allineamento) {
        rtf_.Alignment(allineamento);
        rtf_.SetForeColor(1);
        rtf_.SetFont(0, size, bold, false, false, false);
        rtf_.TextAdd(t);
    }
    void titolo(const QString& t) { testo(t, 13, true, 2); }

    // A section heading: the title in its own spaced paragraph, then the section's body.
    void intestazione(const QString& t) {
        rtf_.Section(0);
        rtf_.SetSpace(1, 260);
        titolo(t);
        rtf_.EndBold();
        rtf_.NewLine(true);
        rtf_.Section(1);
    }

    // The label at the margin, the value in bold at the value tab.
    void rigaEtichetta(int etichetta, const QVariant& valore) {
        rtf_.InsertTab(0, tabValore_);
        testo(Testo(etichetta), 10, false, 0);
        rtf_.SendTab();
        testo(TestoValore(valore, locale_), 10, true, 0);
    }
    // The same with the unit in normal weight at the unit tab.
    void rigaUnita(int etichetta, const QVariant& valore, const QString& unita) {
        rtf_.InsertTab(0, tabValore_);
        rtf_.InsertTab(0, tabUnita_);
        testo(Testo(etichetta), 10, false, 0);
        rtf_.SendTab();
        testo(TestoValore(valore, locale_), 10, true, 0);
        rtf_.SendTab();
        rtf_.EndBold();
        testo(unita, 10, false, 0);
    }

    cRTF& rtf() { return rtf_; }

private:
    cRTF& rtf_;
    const QLocale& locale_;
    std::int16_t tabValore_;
    std::int16_t tabUnita_;
};

const QString Gradi = QStringLiteral("°C");

void scriviIntestazione(Scrittore& s, const DatiStampa& d) {
    s.intestazione(Testo(d.unaRiga ? 777 : 778));
}

void scriviDatiProgetto(Scrittore& s, const DatiStampa& d) {
    cRTF& rtf = s.rtf();
    rtf.Section(0);
    rtf.SetSpace(1, 200);
    s.testo(Testo(447), 10, true, 0);
    rtf.EndBold();
    rtf.NewLine(true);

    s.rigaEtichetta(448, d.progettista);
    rtf.EndBold();
    rtf.NewLine(true);
    rtf.SetSpace(0, 100);

    s.rigaEtichetta(449, d.edificio);
    rtf.EndBold();
    rtf.NewLine(true);
    rtf.SetSpace(0, 100);
    rtf.SetSpace(1, 60);

    s.rigaEtichetta(450, d.indirizzo);
    rtf.NewLine(true);
    rtf.EndBold();
    rtf.SetSpace(0, 100);

    s.rigaEtichetta(451, d.note);
    rtf.NewLine(true);
    rtf.EndBold();

    // Water prints its supply temperature and drop, steam its pressure and saturation temperature;
    // an unknown fluid code prints neither.
    const bool noto = !d.fluido.isNull() && (d.fluido.toInt() == 0 || d.fluido.toInt() == 1);
    if (noto) {
        const bool acqua = d.fluido.toInt() == 0;
        rtf.SetSpace(0, 140);
        if (acqua) {
            s.rigaUnita(452, d.tMandata, Gradi);
        } else {
            s.rigaUnita(454, d.pressioneVapore, QStringLiteral("bar"));
        }
        rtf.NewLine(true);
        rtf.SetSpace(0, 100);
        rtf.SetSpace(1, 60);
        if (acqua) {
            s.rigaUnita(453, d.dt, Gradi);
        } else {
            s.rigaUnita(455, d.tSaturazione, Gradi);
        }
        rtf.NewLine(true);
    }

    rtf.SetSpace(0, 140);
    s.rigaUnita(779, d.temperaturaAria, Gradi);
    rtf.NewLine(true);

    rtf.SetSpace(0, 140);
    s.rigaUnita(780, d.polaritaMotore, Testo(782));
    rtf.NewLine(true);
    rtf.SetSpace(0, 100);
    rtf.SetSpace(1, 60);

    if (!d.secondaSerie) {
        s.rigaEtichetta(781, d.ranghi);
        rtf.NewLine(true);
        rtf.EndBold();
    }
    rtf.Section(1);
}

void scriviRigaRisultato(Scrittore& s, const RigaStampa& r) {
    cRTF& rtf = s.rtf();
    const std::pair<int, const QVariant*> etichette[] = {
        {32, &r.serie}, {413, &r.modello}, {415, &r.grandezza}};
    for (const auto& [etichetta, valore] : etichette) {
        s.rigaEtichetta(etichetta, *valore);
        rtf.EndBold();
        rtf.NewLine(true);
        rtf.SetSpace(0, 20);
    }
    s.rigaUnita(427, r.tAria, Gradi);
    rtf.NewLine(true);
    rtf.SetSpace(0, 20);
    s.rigaUnita(56, r.resaVentilaro, QStringLiteral("W"));
    rtf.NewLine(true);
    rtf.SetSpace(0, 20);
    s.rigaUnita(64, r.livelloSonoro, QStringLiteral("dB"));
    rtf.NewLine(true);
}

void scriviTabellaRisultati(Scrittore& s, const DatiStampa& d) {
    cRTF& rtf = s.rtf();
    s.intestazione(Testo(d.unaRiga ? 783 : 784));

    rtf.Section(0);
    if (d.unaRiga) {
        if (!d.righe.empty()) {
            scriviRigaRisultato(s, d.righe.front());
        }
    } else {
        // An empty paragraph after every row keeps the rows apart.
        for (const RigaStampa& r : d.righe) {
            scriviRigaRisultato(s, r);
            rtf.NewLine(true);
        }
    }
    rtf.Section(1);
}

} // namespace

int LarghezzaEtichette() {
    // The labels of the label column, in the language the report is written in.
    static constexpr int etichette[] = {448, 449, 450, 451, 452, 453, 454, 455, 779,
                                        780, 781, 32,  413, 415, 427, 56,  64};
    // Arial 10 pt at one pixel a twip (10 pt = 200 twips), with the font the system puts in its place:
    // the same one a word processor on this machine shows the report with.
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(200);
    const QFontMetricsF misure(arial);
    qreal massima = 0;
    for (const int etichetta : etichette) {
        massima = qMax(massima, misure.horizontalAdvance(Testo(etichetta)));
    }
    return qCeil(massima);
}

DatiStampa LeggiDati(Database& lavoro, qint64 idRigaScelta, bool secondaSerie) {
    DatiStampa d;
    d.secondaSerie = secondaSerie;
    d.unaRiga = idRigaScelta > 0;
    Query g = lavoro.query(QStringLiteral("SELECT * FROM DatiGenerali ORDER BY rowid LIMIT 1"));
    if (g.next()) {
        d.progettista = g.value(QStringLiteral("Progettista1"));
        d.edificio = g.value(QStringLiteral("Edificio1"));
        d.indirizzo = g.value(QStringLiteral("Indirizzo1"));
        d.note = g.value(QStringLiteral("Note"));
        d.fluido = g.value(QStringLiteral("Fluido"));
        d.tMandata = g.value(QStringLiteral("TMandata"));
        d.dt = g.value(QStringLiteral("DT"));
        d.pressioneVapore = g.value(QStringLiteral("PressioneVapore"));
        d.tSaturazione = g.value(QStringLiteral("TSaturazione"));
        d.temperaturaAria = g.value(QStringLiteral("TemperaturaAria"));
        d.polaritaMotore = g.value(QStringLiteral("PolaritaMotore"));
        d.ranghi = g.value(QStringLiteral("Ranghi"));
    }
    Query r = d.unaRiga
                  ? lavoro.query(QStringLiteral("SELECT * FROM RisultatiSelezioneRapida WHERE ID = ?"),
                                 {idRigaScelta})
                  : lavoro.query(QStringLiteral("SELECT * FROM RisultatiSelezioneRapida ORDER BY rowid"));
    while (r.next()) {
        d.righe.push_back({r.value(QStringLiteral("Serie")), r.value(QStringLiteral("Modello")),
                           r.value(QStringLiteral("Grandezza")), r.value(QStringLiteral("TAria")),
                           r.value(QStringLiteral("ResaVentilaro")),
                           r.value(QStringLiteral("LivelloSonoro"))});
    }
    return d;
}

QString NomeProposto(const QString& nomeLavoro) {
    return nomeLavoro + QStringLiteral("_SelezioneRapida.rtf");
}

void ScriviDocumento(cRTF& rtf, const DatiStampa& dati, const QLocale& locale) {
    Scrittore s(rtf, locale);
    scriviIntestazione(s, dati);
    scriviDatiProgetto(s, dati);
    scriviTabellaRisultati(s, dati);
}

} // namespace StampaSelezioneRapida
