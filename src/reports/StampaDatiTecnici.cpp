/*
 * Writes the technical data of a heating job as RTF: general data with summary tables, then the
 * zones, each starting on a page of its own, then pump data and pipe pressure drops.
 * StampaDatiTecnici runs these parts in that order on one Relazione, which supplies the writer,
 * the job database and the locale. Query rows go either into a table described by a Cella function
 * or field by field into riga. Spacing and tab stops are state of the writer, so they are set
 * before a line's text. Section(0) and Section(1) must stay paired, so a function returns early
 * only before it opens its own group.
 */
#include "reports/StampaDatiTecnici.h"

#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "core/cRTF.h"
#include "core/modLingua.h"
#include "network/DatiPompa.h"
#include "reports/Relazione.h"
#include "reports/ReportHost.h"
#include "reports/TabelleRelazione.h"
#include "selection/UnitaUSP.h"

#include <QHash>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

using modLingua::Testo;

namespace {

// Paragraph spacing positions and tab styles of the writer.
constexpr std::int16_t Prima = 0, Dopo = 1;
// Tab styles have their own numbering: right is 2 here, while a table column aligned right uses 1
// and 2 means centred.
constexpr std::int16_t TabSinistra = 0, TabDestra = 2;
// Paragraph alignment, passed as the last argument of ScriviParagrafo and as the default alignment
// of a table column.
constexpr std::int16_t Centrato = 2;

// An item of a line: a tab, or a text written plain or bold (a bold one is closed at once).
struct Voce {
    // When this is set, riga sends a tab and ignores the text and the weight.
    bool tab = false;
    QString testo;
    bool grassetto = false;
};
Voce tab() {
    return {true, {}, false};
}
Voce testo(const QString& t) {
    return {false, t, false};
}
Voce grassetto(const QString& t) {
    return {false, t, true};
}

// A tab stop at a position in twips, left-aligned unless destra is set. Numbers of different
// length that must end at the same place, next to their unit, use a right-aligned stop.
struct Tab {
    std::int16_t twips;
    bool destra = false;
};

// One line of the report: its spacing (a value that is absent is not set), its tab stops, its items,
// then a new line that resets the paragraph's formatting, so the next line sets its own.
void riga(Relazione& r, std::optional<std::int16_t> prima, std::optional<std::int16_t> dopo,
          std::initializer_list<Tab> tabs, const std::vector<Voce>& voci) {
    // Tab items and tab stops pair up in order: the first tab() in voci moves to the first stop in
    // tabs, the second to the next. Adding an item with a tab in the middle of a line therefore
    // needs a stop at the same rank, or everything after it shifts.
    cRTF& rtf = r.rtf();
    // An absent spacing is left as the writer has it, which is not the same as 0: with prima
    // absent and dopo 60 only the space after is sent, and a space before that was set earlier
    // stays in force.
    if (prima) {
        rtf.SetSpace(Prima, *prima);
    }
    if (dopo) {
        rtf.SetSpace(Dopo, *dopo);
    }
    for (const Tab& t : tabs) {
        rtf.InsertTab(t.destra ? TabDestra : TabSinistra, t.twips);
    }
    for (const Voce& v : voci) {
        if (v.tab) {
            rtf.SendTab();
            continue;
        }
        r.ScriviParagrafo(v.testo, 10, v.grassetto, 1, 0);
        // Without this the plain items that follow on the same line, such as the unit after a
        // value, would be bold too.
        if (v.grassetto) {
            rtf.EndBold();
        }
    }
    rtf.NewLine(true);
}

// A bold heading line in 10 points.
void titolo(Relazione& r, const QString& testo) {
    // Sets no spacing itself. Callers that want space around the heading call SetSpace just
    // before, because the new line at the end resets the paragraph.
    r.ScriviParagrafo(testo, 10, true, 1, 0);
    r.rtf().EndBold();
    r.rtf().NewLine(true);
}

// The first tab stop of the data lines: a 3.5th of the printable width (2754).
std::int16_t stopA(const cRTF& rtf) {
    // Rounded to the nearest twip, not cut: a width of 9638 gives 2753.7 and so 2754. Lines that
    // write 2754 as a fixed stop line up with this one only at about that paper width.
    return static_cast<std::int16_t>(std::lround(rtf.PaperWidth() / 3.5));
}

QString valore(const QVariant& v, const QLocale& locale) {
    return TestoValore(v, locale);
}
// The variant for quantities with a fixed number of decimals; valore passes the value on without
// one.
QString formato(const QVariant& v, int decimali, const QLocale& locale) {
    return TestoValore(v, decimali, locale);
}

double numeroONulla(const QVariant& v) {
    // For sums and pump data, where a missing part must count as nothing. Null is tested first, so
    // numberOf is called only with a real value.
    return v.isNull() ? 0.0 : Query::numberOf(v);
}

// ------------------------------------------------------------------ tables

ColonnaTabella colonna(int intestazione, std::int16_t larghezza, RegolaValore regola,
                       std::int16_t allineamento = Centrato) {
    // The heading is looked up when the column is built, so the Cella functions are called at
    // printing time and their result follows the language in force then. The font size is left at
    // the default of ColonnaTabella; CellaTratti sets it afterwards.
    ColonnaTabella c;
    c.intestazione = Testo(intestazione);
    c.larghezza = larghezza;
    c.valore = std::move(regola);
    c.allineamento = allineamento;
    return c;
}

// A door unit's model with its coil suffix.
RegolaValore modelloUSP() {
    // The name needs two fields of the row, so a plain field rule is not enough. A Null tube kind
    // reads as 0 through toInt. StampaUspZona builds the same name for the zone pages, so both
    // places must change together.
    return [](const RigaTabella& r, const QLocale&) {
        return modCalcoli::FormattaNomeUSP(r[QStringLiteral("NomeVentilaro")].toString(),
                                           r[QStringLiteral("TipoTubi")].toInt());
    };
}

// Two fields added before the pattern; a Null part adds nothing, both Null print nothing.
RegolaValore somma(const QString& a, const QString& b, int decimali) {
    // The field names are captured by value because the rule is stored in the column and runs
    // after this function has returned; references would dangle. With two decimals, 12.5 and 1.25
    // print as 13.75, and 12.5 with a Null prints as 12.50, with the separator of the locale.
    return [a, b, decimali](const RigaTabella& r, const QLocale& locale) {
        const QVariant va = r[a], vb = r[b];
        // Tested before adding, because numeroONulla would turn two missing values into a printed
        // zero.
        if (va.isNull() && vb.isNull()) {
            return QString();
        }
        return formato(numeroONulla(va) + numeroONulla(vb), decimali, locale);
    };
}

// Describes the table of zones, read from DatiZone. The widths are percentages that add up to 100,
// so a column can grow only by taking room from another. Height and temperature print as stored,
// the area with two decimals and the demand without any.
DefinizioneTabella CellaZone() {
    DefinizioneTabella d;
    d.tipo = TipoTabella::Zone;
    d.colonne = {colonna(496, 10, valoreCampo(QStringLiteral("Zona"))),
                 colonna(497, 38, valoreCampo(QStringLiteral("Descrizione"))),
                 colonna(498, 15, valoreFormato(QStringLiteral("Sup_pianta"), 2)),
                 colonna(499, 10, valoreCampo(QStringLiteral("Altezza Locale"))),
                 colonna(500, 12, valoreCampo(QStringLiteral("Temperatura"))),
                 colonna(501, 15, valoreFormato(QStringLiteral("Fabbisogno"), 0))};
    return d;
}

// Describes the table of unit heaters. Zona and Descrizione come from the zone side of the join in
// SqlVentilari, the other fields from DatiVentilari. The widths add up to 100 here as well.
DefinizioneTabella CellaVentilari() {
    DefinizioneTabella d;
    d.tipo = TipoTabella::Ventilari;
    d.colonne = {colonna(496, 8, valoreCampo(QStringLiteral("Zona"))),
                 colonna(497, 22, valoreCampo(QStringLiteral("Descrizione"))),
                 colonna(502, 10, valoreCampo(QStringLiteral("Posizione"))),
                 colonna(503, 13, valoreCampo(QStringLiteral("Serie"))),
                 colonna(504, 9, valoreCampo(QStringLiteral("Grandezza"))),
                 colonna(505, 8, valoreFormato(QStringLiteral("PolaritaMotore"), 0)),
                 // A model name with its rows and poles ("TV6-1R 6P") fits one line from 10 %: the
                 // room comes from the description, which wraps anyway when long.
                 colonna(506, 12, valoreCampo(QStringLiteral("DescrizioneModello"))),
                 colonna(507, 8, valoreFormato(QStringLiteral("NumeroVentilari"), 0)),
                 colonna(508, 10, valoreFormato(QStringLiteral("ResaTotale"), 0))};
    return d;
}

// Describes the table of door units, fed by SqlUsp. Quantita is not a stored field but the alias
// of that query's count, so renaming it there empties this column's source.
DefinizioneTabella CellaUsp() {
    DefinizioneTabella d;
    d.tipo = TipoTabella::Usp;
    d.colonne = {colonna(819, 8, valoreCampo(QStringLiteral("Zona"))),
                 colonna(820, 24, valoreCampo(QStringLiteral("Descrizione"))), colonna(821, 14, modelloUSP()),
                 colonna(822, 26, valoreCampo(QStringLiteral("Quantita"))),
                 colonna(823, 19, valoreCampo(QStringLiteral("ResaUSP")))};
    return d;
}

// Describes the structures of one zone in the simplified calculation. Numbers are aligned right
// and the exposure coefficient is centred. The alignment codes are local to this function, since
// the tab styles above number the right side differently.
DefinizioneTabella CellaStrutture() {
    constexpr std::int16_t Sinistra = 0, Destra = 1;
    DefinizioneTabella d;
    d.tipo = TipoTabella::Strutture;
    d.colonne = {colonna(490, 40, valoreCampo(QStringLiteral("Struttura")), Sinistra),
                 colonna(491, 12, valoreCampo(QStringLiteral("Trasmittanza")), Destra),
                 colonna(492, 12, valoreCampo(QStringLiteral("CoefEsposizione")), Centrato),
                 colonna(493, 12, valoreCampo(QStringLiteral("Sup")), Destra),
                 colonna(494, 12, valoreCampo(QStringLiteral("DT")), Destra),
                 colonna(495, 12, valoreCampo(QStringLiteral("Fabbisogno")), Destra)};
    d.dimensioneIntestazione = 8;
    return d;
}

// Describes the table of pipe segments. Its widths add up to 100, with 39 for the pipe name.
// Length and bends each print as the sum of two fields, a calculated amount and a further one.
DefinizioneTabella CellaTratti() {
    DefinizioneTabella d;
    d.tipo = TipoTabella::Tratti;
    // The same header in every language.
    ColonnaTabella velocita;
    velocita.intestazione = QStringLiteral("V [m/s]");
    velocita.larghezza = 8;
    velocita.valore = valoreFormato(QStringLiteral("Velocita"), 2);
    // A catalogue pipe name ("Tubo acciaio EN 10255 serie media DN 15 (1/2\")", about 60 mm at 6 points in
    // the widest common sans font) is far wider than the other values: it gets a 6-point font and the room
    // the numbers can spare, which in 7 points still fit five digits in 6 %, so that each segment stays
    // on one line.
    velocita.larghezza = 6;
    d.colonne = {colonna(473, 6, valoreCampo(QStringLiteral("Nodi"))),
                 colonna(476, 6, somma(QStringLiteral("LunghezzaTot"), QStringLiteral("CorrLunghezza"), 2)),
                 colonna(477, 6, somma(QStringLiteral("CurveCalcolate"), QStringLiteral("AltreCurve"), 2)),
                 colonna(478, 6, valoreCampo(QStringLiteral("DNTubo"))),
                 colonna(479, 39, valoreCampo(QStringLiteral("NomeTubo"))),
                 colonna(480, 7, valoreFormato(QStringLiteral("Portata"), 0)),
                 velocita,
                 colonna(481, 6, valoreFormato(QStringLiteral("DPBil"), 0)),
                 colonna(482, 6, valoreFormato(QStringLiteral("DPTermo"), 0)),
                 colonna(483, 6, valoreFormato(QStringLiteral("DPTubo"), 0)),
                 colonna(484, 6, valoreFormato(QStringLiteral("DPValle"), 0))};
    // The pipe-name column is recognised by its heading text, so the number 479 here must stay the
    // one used for that column above. Every other column, the speed included, gets 7 points.
    for (ColonnaTabella& c : d.colonne) {
        c.dimensione = c.intestazione == Testo(479) ? 6 : 7;
    }
    d.dimensioneIntestazione = 8;
    return d;
}

// A heading, then the table in a group of its own.
void tabellaConTitolo(Relazione& r, int testoTitolo, const DefinizioneTabella& d, SorgenteRighe righe) {
    // The spacing belongs to the heading and is set first. The new line after the table is written
    // before the group is closed, so it still falls inside it. Callers check that there are rows,
    // otherwise a heading would stand over an empty table.
    cRTF& rtf = r.rtf();
    rtf.SetSpace(Prima, 260);
    rtf.SetSpace(Dopo, 60);
    titolo(r, Testo(testoTitolo));
    rtf.Section(0);
    r.CreaTabella(d, std::move(righe));
    rtf.NewLine(true);
    rtf.Section(1);
}

// ------------------------------------------------------------------ queries

// The unit-heater groups as the window's grid shows them: in the zones' stored order.
const char* const SqlVentilari =
    "SELECT DatiVentilari.*, DatiZone.Zona, DatiZone.Descrizione, DatiZone.Fabbisogno "
    "FROM DatiZone INNER JOIN DatiVentilari ON DatiZone.ID = DatiVentilari.id_zona ";
// Kept apart from SqlVentilari so that a WHERE clause can go between the two. The blank at the end
// of that text and the one at the start of this keep the words separated, with or without a
// condition.
const char* const OrdineVentilari = " ORDER BY DatiZone.rowid, DatiVentilari.rowid";

// Door units by zone and model, one row per model, output and tube kind with their number.
const char* const SqlUsp =
    "SELECT Count(DatiZone.ID) AS Quantita, DatiUSP.ResaUSP, DatiUSP.IDVentilaro, DatiUSP.NomeVentilaro, "
    "DatiUSP.TipoTubi, DatiZone.Zona, DatiZone.Descrizione FROM DatiZone INNER JOIN DatiUSP "
    "ON DatiZone.ID = DatiUSP.ID_Zona WHERE DatiUSP.IDVentilaro <> 0 GROUP BY DatiUSP.ResaUSP, "
    "DatiUSP.IDVentilaro, DatiUSP.NomeVentilaro, DatiUSP.TipoTubi, DatiZone.Zona, DatiZone.Descrizione "
    "ORDER BY DatiUSP.ResaUSP, DatiUSP.IDVentilaro, DatiUSP.NomeVentilaro, DatiUSP.TipoTubi, DatiZone.Zona, "
    "DatiZone.Descrizione";

// A zone's door units by model and rating.
const char* const SqlUspZona =
    "SELECT Count(DatiZone.ID) AS Quantita, DatiUSP.PortataAriaUSP, DatiUSP.ContH2O, DatiUSP.ResaUSP, "
    "DatiUSP.PortataUSP, DatiUSP.DpUSP, DatiUSP.IDVentilaro, DatiUSP.NomeVentilaro, DatiUSP.TipoTubi, "
    "DatiZone.Zona, DatiZone.Descrizione FROM DatiZone INNER JOIN DatiUSP ON DatiZone.ID = DatiUSP.ID_Zona "
    "WHERE DatiUSP.IDVentilaro <> 0 AND DatiZone.ID = ? GROUP BY DatiUSP.ContH2O, DatiUSP.ResaUSP, "
    "DatiUSP.PortataAriaUSP, DatiUSP.PortataUSP, DatiUSP.DpUSP, DatiUSP.IDVentilaro, DatiUSP.NomeVentilaro, "
    "DatiZone.Zona, DatiZone.Descrizione, DatiUSP.TipoTubi ORDER BY DatiUSP.ContH2O, DatiUSP.ResaUSP, "
    "DatiUSP.PortataAriaUSP, DatiUSP.PortataUSP, DatiUSP.DpUSP, DatiUSP.IDVentilaro, DatiUSP.NomeVentilaro, "
    "DatiZone.Zona, DatiZone.Descrizione, DatiUSP.TipoTubi";

// A model is chosen when the name is neither Null nor empty.
bool conModello(const QVariant& nome) {
    // The summary table makes the same choice in SQL with <> '', which also drops Null. The two
    // must agree, or a group would show in the table but not on its zone page.
    return !nome.isNull() && !nome.toString().isEmpty();
}

// ------------------------------------------------------------------ zone pages

// The method of the zone's demand, with the structures of the simplified calculation.
void metodoZona(Relazione& r, const RigaTabella& z, const QVariant& fabbisognoEdificio) {
    // Prints how the demand of the zone was found; the stored method number selects the layout.
    // The building's demand is passed in because it is a field of the general data, not of the
    // zone row.
    const QLocale& l = r.locale();
    const std::int16_t a = stopA(r.rtf());
    const QVariant tipo = z[QStringLiteral("TipoDiCalcolo")];
    // Null becomes 0 and so takes the default branch, which keeps the vertical space of one line.
    const int metodo = tipo.isNull() ? 0 : tipo.toInt();
    switch (metodo) {
    case 2:
        riga(r, {}, 60, {{a}}, {testo(Testo(436)), tab(), testo(Testo(437))});
        // The line starts with a tab, so its label is indented to 567. The volume ends at the
        // right-aligned stop 6663 and its unit starts at 6804.
        riga(r, {}, 60, {{567}, {2756}, {3686}, {4678}, {6663, true}, {6804}},
             {tab(), testo(Testo(438)), tab(), testo(formato(fabbisognoEdificio, 0, l)), tab(),
              testo(QStringLiteral("W")), tab(), testo(Testo(439)), tab(),
              testo(formato(z[QStringLiteral("VolumeZonaCB")], 2, l)), tab(), testo(QStringLiteral("m³"))});
        return;
    case 3:
        // Same pattern as method 2, with a percentage in place of the volume. The percentage is
        // printed as stored, without a fixed number of decimals.
        riga(r, {}, 60, {{a}}, {testo(Testo(436)), tab(), testo(Testo(440))});
        riga(r, {}, 60, {{567}, {2756}, {3686}, {4962}, {6663, true}, {6804}},
             {tab(), testo(Testo(438)), tab(), testo(formato(fabbisognoEdificio, 0, l)), tab(),
              testo(QStringLiteral("W")), tab(), testo(Testo(441)), tab(),
              testo(valore(z[QStringLiteral("PercentualeCC")], l)), tab(), testo(QStringLiteral("%"))});
        return;
    case 4: {
        riga(r, {}, 60, {{a}}, {testo(Testo(436)), tab(), testo(Testo(442))});
        // The structures are tied to the zone by its ID, not by its printed number. A zone without
        // any skips the table but still gets the two summary lines below.
        const SorgenteRighe strutture = SorgenteRighe::leggi(
            r.db(), QStringLiteral("SELECT * FROM ZoneCalcSemplificato WHERE IDZona = ? ORDER BY rowid"),
            {z[QStringLiteral("ID")]});
        if (strutture.conta() > 0) {
            // Set outside the table's group: it holds for the line after the table as well.
            r.rtf().SetSpace(Dopo, 60);
            r.rtf().Section(0);
            r.CreaTabella(CellaStrutture(), strutture);
            r.rtf().Section(1);
        }
        // Thirteen stops for thirteen tabs: area, height, air changes and temperature difference,
        // each with label, value and unit, then the heat total, which ends at 9072 with its unit
        // at 9214.
        riga(r, 60, {},
             {{851},
              {1418},
              {2268},
              {3119},
              {3544},
              {4253},
              {5103},
              {5529},
              {6379},
              {6804},
              {7088},
              {9072, true},
              {9214}},
             {testo(Testo(443)),
              tab(),
              testo(formato(z[QStringLiteral("SPiantaZonaCS")], 2, l)),
              tab(),
              testo(QStringLiteral("m²")),
              tab(),
              testo(Testo(444)),
              tab(),
              testo(valore(z[QStringLiteral("AltezzaZonaCS")], l)),
              tab(),
              testo(QStringLiteral("m")),
              tab(),
              testo(Testo(445)),
              tab(),
              testo(valore(z[QStringLiteral("RicambiZonaCS")], l)),
              tab(),
              testo(QStringLiteral("1/h")),
              tab(),
              testo(QStringLiteral("DT:")),
              tab(),
              testo(valore(z[QStringLiteral("DTZonaCS")], l)),
              tab(),
              testo(QStringLiteral("°C")),
              tab(),
              testo(formato(z[QStringLiteral("QTotaleZonaCS")], 0, l)),
              tab(),
              testo(QStringLiteral("W"))});
        // Uses the same last two stops as the line above, 9072 and 9214, so the zone's demand
        // stands exactly under the total of the simplified calculation.
        riga(r, 30, 60, {{9072, true}, {9214}},
             {testo(Testo(446)), tab(), testo(formato(z[QStringLiteral("Fabbisogno")], 0, l)), tab(),
              testo(QStringLiteral("W"))});
        return;
    }
    default:
        // The known value (1), and any other or no method: an empty paragraph.
        r.rtf().NewLine(true);
        return;
    }
}

// Prints the zone's own data: number, description, area with its sides, height, temperature and
// demand, and last the calculation method. It leaves no page break; the caller decides about that.
void StampaDatiZona(Relazione& r, const RigaTabella& z, const QVariant& fabbisognoEdificio) {
    const QLocale& l = r.locale();
    const std::int16_t a = stopA(r.rtf());
    const auto campo = [&](const char* nome) { return valore(z[QLatin1String(nome)], l); };
    // Areas and lengths to two decimals, demands in whole watts; typed heights and temperatures as typed.
    const auto misura = [&](const char* nome, int decimali) {
        return formato(z[QLatin1String(nome)], decimali, l);
    };
    riga(r, 140, 70, {{a}}, {grassetto(Testo(430)), tab(), grassetto(campo("Zona"))});
    riga(r, {}, 60, {{a}}, {testo(Testo(431)), tab(), grassetto(campo("Descrizione"))});
    // Seven stops for seven tabs. Both sides are right-aligned, at 4678 and 5670, so their digits
    // end next to the text that follows, however long the numbers are.
    riga(r, {}, 60, {{2754}, {3686}, {4111}, {4678, true}, {4820}, {5670, true}, {5812}},
         {testo(Testo(432)), tab(), grassetto(misura("Sup_pianta", 2)), tab(), testo(QStringLiteral("m²")),
          tab(), testo(QStringLiteral("(")), tab(), grassetto(misura("LatoX", 2)), tab(),
          testo(QStringLiteral("m x")), tab(), grassetto(misura("LatoY", 2)), tab(),
          testo(QStringLiteral("m )"))});
    riga(r, {}, 60, {{2754}, {3686}},
         {testo(Testo(433)), tab(), grassetto(campo("Altezza Locale")), tab(), testo(QStringLiteral("m"))});
    riga(r, {}, 60, {{2754}, {3686}},
         {testo(Testo(434)), tab(), grassetto(campo("Temperatura")), tab(), testo(QStringLiteral("°C"))});
    riga(r, {}, 60, {{2754}, {3686}},
         {testo(Testo(435)), tab(), grassetto(misura("Fabbisogno", 0)), tab(), testo(QStringLiteral("W"))});
    metodoZona(r, z, fabbisognoEdificio);
}

// The suffix begins with a blank because it is written straight after the model name: index 2
// turns a name ABC into ABC PZ. Indexes 0 and 1 share one suffix, and any value outside 0 to 4
// gives an empty text, which the caller takes as no suffix.
QString suffissoDiffusore(int indice) {
    switch (indice) {
    case 0:
    case 1:
        return QStringLiteral(" KVO");
    case 2:
        return QStringLiteral(" PZ");
    case 3:
        return QStringLiteral(" LMW");
    case 4:
        return QStringLiteral(" X7");
    default:
        return {};
    }
}

// What every zone's unit-heater block reads once for the report.
struct Contesto {
    // Language offset of the job, needed to recognise texts that were stored in the job's
    // language.
    int offsetLavoro = 0;
    // The initial -1 is outside the known indexes, so no suffix is printed until the host's index
    // is set.
    int diffusore = -1;
    // Kept as a QVariant so that Null stays distinct from 0, which is a fluid of its own.
    QVariant fluido;
};

// Prints one unit-heater group on its zone's page. A group without a chosen model prints nothing
// at all, not even the heading.
void StampaVentilariZona(Relazione& r, const RigaTabella& g, const Contesto& c) {
    if (!conModello(g[QStringLiteral("DescrizioneModello")])) {
        return;
    }
    const QLocale& l = r.locale();
    const std::int16_t a = stopA(r.rtf());
    const QString posizione = g[QStringLiteral("Posizione")].toString();
    // The position is stored as a text, so it is compared with texts 104 and 103 in the job's
    // language, while the word printed below comes from Testo. At most one of the two flags is
    // true; with neither, the position line keeps its label but has no value.
    const bool parete = JobDatabase::isJobText(posizione, 104, c.offsetLavoro);
    const bool soffitto = !parete && JobDatabase::isJobText(posizione, 103, c.offsetLavoro);
    // A total output that is Null marks a group not yet rated. Air flow, unit output and total
    // output then print blank, even if a field still holds a number; the other values are printed
    // from their own fields.
    const bool valutato = !g[QStringLiteral("ResaTotale")].isNull();
    const auto campo = [&](const char* nome) { return valore(g[QLatin1String(nome)], l); };
    const auto zero = [&](const char* nome) { return formato(g[QLatin1String(nome)], 0, l); };
    const auto seValutato = [&](const char* nome) { return valutato ? campo(nome) : QString(); };

    r.rtf().SetSpace(Prima, 180);
    r.rtf().SetSpace(Dopo, 100);
    titolo(r, Testo(412));
    std::vector<Voce> posto{testo(Testo(418)), tab()};
    if (parete || soffitto) {
        posto.push_back(grassetto(Testo(parete ? 419 : 420)));
    }
    riga(r, {}, 60, {{a}}, posto);
    std::vector<Voce> modello{testo(Testo(413)), tab(), grassetto(campo("DescrizioneModello"))};
    const QString serie = g[QStringLiteral("Serie")].toString();
    // The diffuser is one setting for the whole report, so it is added only to models of this
    // series and only when the index has a suffix.
    if (serie == QLatin1String("Quilmen") && !suffissoDiffusore(c.diffusore).isEmpty()) {
        modello.push_back(grassetto(suffissoDiffusore(c.diffusore)));
    }
    riga(r, {}, 60, {{a}}, modello);
    riga(r, {}, 60, {{a}}, {testo(Testo(415)), tab(), grassetto(campo("Grandezza"))});
    // The rows line exists for this series alone; other series go straight on to the values.
    if (serie == QLatin1String("Tarvo")) {
        riga(r, {}, 60, {{a}}, {testo(Testo(416)), tab(), grassetto(campo("Ranghi"))});
    }
    // Value at the first stop, unit at the second. A label number of 0 or less leaves the label
    // empty but keeps the columns in place. The units are decoded as UTF-8 because signs such as ³
    // and ° take more than one byte.
    const auto unita = [&](int etichetta, const QString& v, const char* misura, std::int16_t ultimo = 3786) {
        riga(r, {}, 60, {{2754}, {3686}, {ultimo}},
             {testo(etichetta > 0 ? Testo(etichetta) : QString()), tab(), grassetto(v), tab(),
              testo(QString::fromUtf8(misura))});
    };
    unita(773, seValutato("PortataAria"), "m³/h");
    unita(774, seValutato("ResaVtl"), "W");
    unita(427, zero("TAriaUscita"), "°C");
    // The label depends on the position: 422 for the wall, 423 for the ceiling, and 0, so no
    // label, when the position was not recognised. The distance is printed in every case.
    unita(parete ? 422 : soffitto ? 423 : 0, zero("Lancio"), "m", 4686);
    // Null is mapped to -1 because toInt would give 0 and print the water lines for a job without
    // a fluid. Fluid 0 prints flow and pressure drop; fluid 1 prints only the flow, read from the
    // same field under another label.
    const int fluido = c.fluido.isNull() ? -1 : c.fluido.toInt();
    if (fluido == 0) {
        unita(426, zero("PortataAcqua"), "kg/h");
        unita(428, zero("DP Ventilaro"), "daPa", 4686);
    } else if (fluido == 1) {
        unita(846, zero("PortataAcqua"), "kg/h");
    }
    riga(r, {}, 60, {{a}}, {testo(Testo(417)), tab(), grassetto(campo("NumeroVentilari"))});
    unita(424, seValutato("ResaTotale"), "W");
}

// Prints the door units of one zone under a single heading, with a block for each group of equal
// units. Two units equal in every grouped field make one block with quantity 2, while a different
// water content alone makes a second block.
void StampaUspZona(Relazione& r, const QVariant& idZona) {
    const SorgenteRighe usp = SorgenteRighe::leggi(r.db(), QLatin1String(SqlUspZona), {idZona});
    if (usp.conta() == 0) {
        return;
    }
    const QLocale& l = r.locale();
    const std::int16_t a = stopA(r.rtf());
    // Applies to the heading only, since its new line resets the paragraph; each block then sets
    // its own 100 before its first line.
    r.rtf().SetSpace(Prima, 180);
    titolo(r, Testo(825));
    for (int i = 0; i < usp.conta(); ++i) {
        const RigaTabella u(usp, i);
        const auto campo = [&](const char* nome) { return valore(u[QLatin1String(nome)], l); };
        riga(r, 100, 60, {{a}},
             {testo(Testo(413)), tab(),
              testo(modCalcoli::FormattaNomeUSP(u[QStringLiteral("NomeVentilaro")].toString(),
                                                u[QStringLiteral("TipoTubi")].toInt()))});
        riga(r, {}, 60, {{a}}, {testo(Testo(826)), tab(), testo(campo("Quantita"))});
        const auto unita = [&](int etichetta, const QString& v, const char* misura,
                               std::int16_t ultimo = 3786) {
            riga(r, {}, 60, {{2754}, {3686}, {ultimo}},
                 {testo(Testo(etichetta)), tab(), grassetto(v), tab(), testo(QString::fromUtf8(misura))});
        };
        // These are the values of a single unit as stored. They are grouped, not summed, so they
        // must be read together with the quantity above.
        unita(773, campo("PortataAriaUSP"), "m³/h");
        unita(827, campo("ResaUSP"), "W");
        unita(22, campo("PortataUSP"), "kg/h");
        unita(828, formato(u[QStringLiteral("ContH2O")], 1, l), "dm³");
        unita(521, campo("DpUSP"), "daPa", 4686);
    }
}

// ------------------------------------------------------------------ pressure drops

// The water content of the whole system, in dm³: unit heaters, door units and the calculated pipes.
QVariant ContenutoAcquaImpianto(Database& db) {
    return DatiPompa::CalcolaContH2O(db);
}

// Expects rows; the caller has already checked. The space after is set outside the group, so
// closing the group does not take it back.
void StampaTabellaTratti(Relazione& r, SorgenteRighe tratti) {
    r.rtf().SetSpace(Dopo, 60);
    r.rtf().Section(0);
    r.CreaTabella(CellaTratti(), std::move(tratti));
    r.rtf().Section(1);
}

// Prints one network, title and table, from the segments with its type number in stored order.
// Nothing is written for a network without segments, so the check stands before any change to the
// writer's state.
void StampaRetePerditeDiCarico(Relazione& r, std::int16_t TipoDiRete, const QString& TitoloRete) {
    SorgenteRighe tratti = SorgenteRighe::leggi(
        r.db(), QStringLiteral("SELECT * FROM DatiTubiCalcolo WHERE TipoDiRete = ? ORDER BY rowid"),
        {TipoDiRete});
    if (tratti.conta() == 0) {
        return;
    }
    // The title is 11 points, larger than the headings of titolo, so its steps are written out
    // here: spacing, bold text, end of bold, new line.
    r.rtf().SetSpace(Prima, 140);
    r.rtf().SetSpace(Dopo, 60);
    r.ScriviParagrafo(TitoloRete, 11, true, 1, 0);
    r.rtf().EndBold();
    r.rtf().NewLine(true);
    StampaTabellaTratti(r, std::move(tratti));
}

} // namespace

// EXISTS yields one row with 0 or 1 even for an empty table, and the database can stop at the
// first zone it finds instead of counting them.
bool EsistonoZone(Database& lavoro) {
    return lavoro.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM DatiZone)")).toInt() != 0;
}

// Looks at segments of any network type, whereas the tables on the pipe page pick particular
// types.
bool EsistonoTubazioni(Database& lavoro) {
    return lavoro.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM DatiTubiCalcolo)")).toInt() != 0;
}

void StampaDatiTecnici(Relazione& relazione) {
    cRTF& rtf = relazione.rtf();
    // The general data share the document's first section with the title.
    relazione.ScriviIntestazionePagina(Testo(385));
    StampaDatiGenerali(relazione);
    // A job without zones has no zone pages: no section that would be a page with only its header.
    if (EsistonoZone(relazione.db())) {
        // The section must be opened before its page header is written, and the header before the
        // content; the pipe part below keeps the same order.
        rtf.NewSection();
        relazione.ScriviIntestazionePagina(Testo(386));
        StampaDettaglioZone(relazione);
    }
    // Decided on every calculation row: the pipe page may show a network without rows while the other
    // has results.
    if (!EsistonoTubazioni(relazione.db())) {
        return;
    }
    rtf.NewSection();
    relazione.ScriviIntestazionePagina(Testo(387));
    StampaPerditeDiCarico(relazione);
}

// Prints the job's header data and up to three summary tables, each with its heading only if it
// has rows. All of it lies in one group that is closed at the end, so an early return added here
// would leave that group open.
void StampaDatiGenerali(Relazione& r) {
    cRTF& rtf = r.rtf();
    Database& db = r.db();
    const QLocale& l = r.locale();
    const JobDatabase::DatiGenerali g = JobDatabase::DatiGenerali::read(db);
    const std::int16_t stopValore = stopA(rtf);
    // The unit column starts 500 twips after the value column: a width of 9638 gives 3254 next to
    // 2754.
    const auto stopUnita = static_cast<std::int16_t>(std::lround(rtf.PaperWidth() / 3.5 + 500));

    rtf.Section(0);
    rtf.SetSpace(Dopo, 200);
    titolo(r, Testo(447));

    // A line of the general data: label, value in bold, and its unit when it has one.
    const auto linea = [&](std::optional<std::int16_t> prima, std::optional<std::int16_t> dopo, int etichetta,
                           std::optional<QString> v, const char* unita = nullptr) {
        std::vector<Voce> voci{testo(Testo(etichetta)), tab()};
        if (v) {
            voci.push_back(grassetto(*v));
        }
        if (unita) {
            voci.push_back(tab());
            voci.push_back(testo(QString::fromUtf8(unita)));
            riga(r, prima, dopo, {{stopValore}, {stopUnita}}, voci);
        } else {
            riga(r, prima, dopo, {{stopValore}}, voci);
        }
    };
    const auto campo = [&](const char* nome) { return valore(g.value(QLatin1String(nome)), l); };
    linea({}, {}, 448, campo("Progettista1"));
    linea(100, {}, 449, campo("Edificio1"));
    linea(100, 60, 450, campo("Indirizzo1"));
    linea(100, {}, 451, campo("Note"));
    const QVariant fluido = g.value(QStringLiteral("Fluido"));
    // Null is tested separately because toInt would turn it into 0, the value for water. Water
    // prints flow temperature and temperature difference, steam prints pressure and saturation
    // temperature, and any other or missing fluid prints neither pair.
    if (!fluido.isNull() && fluido.toInt() == 0) {
        linea(140, {}, 452, campo("TMandata"), "°C");
        linea(100, 60, 453, campo("DT"), "°C");
    } else if (!fluido.isNull() && fluido.toInt() == 1) {
        linea(140, {}, 454, campo("PressioneVapore"), "bar");
        linea(100, 60, 455, campo("TSaturazione"), "°C");
    }
    std::optional<QString> posizione;
    const QVariant p = g.value(QStringLiteral("PosizioneInstallazione"));
    // Null counts as 0 and falls into the default branch, which leaves the text absent: the
    // position line then shows its label alone. Codes 2 and 3 use the same texts, 104 and 103,
    // that the zone pages look for in a group's stored position.
    switch (p.isNull() ? 0 : p.toInt()) {
    case 1:
        posizione = Testo(457);
        break;
    case 2:
        posizione = Testo(104);
        break;
    case 3:
        posizione = Testo(103);
        break;
    default:
        break;
    }
    linea(100, {}, 456, posizione);

    // The row count is read before the rows are moved into the table; after the move this variable
    // must not be used again. The two sources below follow the same pattern.
    SorgenteRighe zone = SorgenteRighe::leggi(db, QStringLiteral("SELECT * FROM DatiZone ORDER BY rowid"));
    if (zone.conta() > 0) {
        tabellaConTitolo(r, 458, CellaZone(), std::move(zone));
    }
    // The condition is applied in SQL, so that if no group has a model the count is 0 and the
    // heading disappears as well.
    SorgenteRighe ventilari = SorgenteRighe::leggi(
        db, QLatin1String(SqlVentilari) + QStringLiteral("WHERE DatiVentilari.DescrizioneModello <> ''") +
                QLatin1String(OrdineVentilari));
    if (ventilari.conta() > 0) {
        tabellaConTitolo(r, 459, CellaVentilari(), std::move(ventilari));
    }
    // Needs no added condition: the query itself drops units whose model number is 0 or Null.
    SorgenteRighe usp = SorgenteRighe::leggi(db, QLatin1String(SqlUsp));
    if (usp.conta() > 0) {
        tabellaConTitolo(r, 824, CellaUsp(), std::move(usp));
    }
    rtf.Section(1);
}

// Prints the zones in stored order. The general data, the job's language offset and the
// unit-heater groups are read once before the loop; door units and structures are queried for each
// zone.
void StampaDettaglioZone(Relazione& r) {
    Database& db = r.db();
    const SorgenteRighe zone =
        SorgenteRighe::leggi(db, QStringLiteral("SELECT * FROM DatiZone ORDER BY rowid"));
    // Leaves before the group is opened, so nothing has to be closed.
    if (zone.conta() == 0) {
        return;
    }
    const JobDatabase::DatiGenerali g = JobDatabase::DatiGenerali::read(db);
    Contesto c;
    c.offsetLavoro = JobDatabase::OffsetLinguaLavoro(db);
    c.diffusore = r.host().IndiceTipoDiffusore();
    c.fluido = g.value(QStringLiteral("Fluido"));
    const QVariant fabbisognoEdificio = g.value(QStringLiteral("FabbisognoTotaleEdificio"));
    // Each zone's group is the first row of its zone number in the grid's order, read once.
    const SorgenteRighe gruppi =
        SorgenteRighe::leggi(db, QLatin1String(SqlVentilari) + QLatin1String(OrdineVentilari));
    QHash<QString, int> gruppoDellaZona;
    // Runs backwards because insert replaces an existing entry, so the lowest row of each zone
    // wins. With rows for zones 1, 1, 2 the map gets zone 2 at row 2, zone 1 at row 1 and then
    // zone 1 at row 0, which stays.
    for (int i = gruppi.conta() - 1; i >= 0; --i) {
        gruppoDellaZona.insert(gruppi.valore(i, QStringLiteral("Zona")).toString(), i);
    }

    cRTF& rtf = r.rtf();
    rtf.Section(0);
    r.ScriviParagrafo(Testo(429), 12, true, 1, Centrato);
    rtf.EndBold();
    rtf.NewLine(true);
    for (int i = 0; i < zone.conta(); ++i) {
        r.Avanza();
        const RigaTabella z(zone, i);
        StampaDatiZona(r, z, fabbisognoEdificio);
        const QVariant numero = z[QStringLiteral("Zona")];
        const auto gruppo = gruppoDellaZona.constFind(numero.toString());
        // A Null number turns into an empty text and could match a group whose own number is Null
        // or empty, so it is excluded first. The entry found is a row index into gruppi.
        if (!numero.isNull() && gruppo != gruppoDellaZona.constEnd()) {
            StampaVentilariZona(r, RigaTabella(gruppi, *gruppo), c);
        }
        // Looked up by the zone's ID, so it does not depend on whether a unit-heater group was
        // found.
        StampaUspZona(r, z[QStringLiteral("ID")]);
        // Breaks go between zones only: three zones make two breaks, and no empty page follows the
        // last one.
        if (i + 1 < zone.conta()) {
            rtf.NewPage();
        }
    }
    rtf.Section(1);
}

// Prints the pump data and then the networks. It repeats the check for pipe rows, so a direct call
// on a job without any writes nothing and opens no group.
void StampaPerditeDiCarico(Relazione& r) {
    Database& db = r.db();
    if (!EsistonoTubazioni(db)) {
        return;
    }
    cRTF& rtf = r.rtf();
    const QLocale& l = r.locale();
    const JobDatabase::DatiGenerali g = JobDatabase::DatiGenerali::read(db);
    rtf.Section(0);
    r.ScriviParagrafo(Testo(406), 12, true, 1, Centrato);
    // No new line here: the first call of linea ends the title's paragraph.
    rtf.EndBold();
    // Each line ends the paragraph before it; a Null pump value counts 0, each head on its own.
    const auto linea = [&](std::int16_t prima, int etichetta, const QVariant& v, const char* unita) {
        // Must come before the spacing and the stops, since it resets the formatting and would
        // discard them if called later.
        rtf.NewLine(true);
        rtf.SetSpace(Prima, prima);
        rtf.SetSpace(Dopo, 60);
        rtf.InsertTab(TabSinistra, 2054);
        rtf.InsertTab(TabSinistra, 2986);
        r.ScriviParagrafo(Testo(etichetta), 10, false, 1, 0);
        rtf.SendTab();
        r.ScriviParagrafo(formato(v, 0, l), 10, true, 1, 0);
        rtf.EndBold();
        rtf.SendTab();
        r.ScriviParagrafo(QString::fromUtf8(unita), 10, false, 1, 0);
    };
    linea(200, 407, numeroONulla(g.value(QStringLiteral("PortataPompa"))), "kg/h");
    // The pump head is the sum of two stored parts: 850 and 120 print 970, and 850 with a Null
    // still prints 850.
    linea(60, 408,
          numeroONulla(g.value(QStringLiteral("PrevalenzaPompa_A"))) +
              numeroONulla(g.value(QStringLiteral("PrevalenzaPompa_R"))),
          "daPa");
    linea(60, 835, ContenutoAcquaImpianto(db), "dm³");
    // Ends the last pump line, which linea leaves open, so that the first network title starts a
    // paragraph of its own.
    rtf.NewLine(true);
    // The networks print in the fixed order 2, 3, 4, and those without rows are skipped. A job
    // whose segments all have another type shows the pump data alone.
    StampaRetePerditeDiCarico(r, 2, Testo(409));
    StampaRetePerditeDiCarico(r, 3, Testo(410));
    StampaRetePerditeDiCarico(r, 4, Testo(411));
    rtf.Section(1);
}
