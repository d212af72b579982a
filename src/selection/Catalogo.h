#pragma once

#include "selection/IstantaneaCatalogo.h"
#include "selection/modCalcoli.h"
#include "selection/modCalcoliTipi.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Database;

// The manufacturer's catalogue database ArchVentilari.dat: unit-heater models and their technical
// rows, the steam table, the choice lists of the forms, the pipe sizes, the door air-curtain units and
// the price lists. The program never writes it: a Catalogo opens it read-only for one operation (or
// for the life of a dialog that binds a grid to it) and releases it when destroyed.
//
// Language columns and diffuser columns are chosen from fixed lists before any SQL is built: an offset
// or a diffuser outside them is refused without a query. Model names are bound parameters, so any
// name finds its own row and nothing else.
namespace catalogo {

// The choice lists of the data-entry forms: one description column per language and one value.
enum class ListaCombo { Poli, Ricircoli, Struttura, CoeffEsposizione, Ricambi };

struct VoceCombo {
    QString descrizione; // in the language asked for
    double valore = 0;
};

struct Tubazione {
    int idTubo = 0;
    QString dNom;
    double dInt = 0;     // mm
    double dExt = 0;     // mm
    int formulaDp = 0;   // "N° formula Dp", 0 when empty
    QString descrizione; // in the language asked for
};

// A door air-curtain unit with its technical row, as the picker lists it.
struct ModelloUSP {
    int id = 0;
    QString modello;
    QString classe;
    int grandezza = 0;
    int rango = 0;
    int tAcqua = 0;
};

struct DatiTecniciUSP {
    int idModello = 0;
    double portataAria = 0;   // m3/h
    double livelloSonoro = 0; // dB(A)
    double hMinPorta = 0;     // m
    double hMaxPorta = 0;     // m
    double lMaxPorta = 0;     // m
    double resaAcqua1 = 0;    // W at the reference conditions
    double kae = 0;
    double esp = 0;
    double contenutoAcqua = 0; // l
};

// Prices of one item in one language's currency; an empty price field is no price.
struct PrezzoTarvo {
    std::optional<double> tubiAcciaio;
    std::optional<double> tubiRame;
};
struct PrezzoUSP {
    int idModello = 0;
    std::optional<double> tubiAll; // steel coil tubes
    std::optional<double> tubiRame;
};

struct Valuta {
    QString simbolo;
    QString formattazione; // see FormatoPrezzi.h
};

// The column name of a language offset ("0", "1000", ...); any other offset throws error 5.
QString ColonnaLingua(int offset);

// The record source of a choice list for a bound combo: the current language's description as Descr
// and the value as valore, in stored order, e.g. "SELECT ComboPoli.[1000] AS Descr, ComboPoli.Poli AS
// valore FROM ComboPoli". An offset outside the five throws error 5.
QString SqlListaCombo(ListaCombo lista, int offset);

// The price column of a diffuser type (DatiGenerali.TipoDiffusore 0 to 4): both KVO types share
// Prezzo0, then PZ Prezzo1, LMW Prezzo2, X7 Prezzo3. Another type throws error 5.
QString ColonnaPrezzoDiffusore(int tipoDiffusore);

// The record source of the door-unit picker: the units of the water class for a supply temperature
// (1 above 100 degC, 2 up to it) and those of class 3, with their technical data and the door heights
// as one text "min - max", by name.
QString SqlListaUSP(double tempMandata);

class Catalogo {
public:
    // Opens the catalogue at the path of the settings (PercorsoArchivioComponenti).
    Catalogo();
    // Opens the catalogue at a given path, read-only. A missing, unreadable or damaged file throws the
    // database layer's error, which names the path.
    explicit Catalogo(const QString& percorso);
    ~Catalogo();
    Catalogo(const Catalogo&) = delete;
    Catalogo& operator=(const Catalogo&) = delete;

    const QString& percorso() const;
    // The open database, for dialogs that bind a grid or a combo to the catalogue.
    Database& database();

    // ---- unit heaters of the first series (modelliTarvo, TarvoTecnica)
    // Candidates of the calculation modes: the models of a class, coil rows and speed codes. With two
    // codes (8 poles) in ascending size, the stored order keeping models of equal size in their order;
    // with one code in stored order. No code gives no model.
    std::vector<modCalcoli::Modello> ModelliTarvo(const QString& classe, std::int16_t rango,
                                                  const modCalcoli::CodiciVelocita& codici);
    // Every model in stored order (the forms' model lookup and checks).
    std::vector<modCalcoli::Modello> ModelliTarvo();
    // The technical rows of a class and coil rows, in stored order.
    std::vector<modCalcoli::Tecnica> TecnicheTarvo(const QString& classe, std::int16_t rango);

    // ---- unit heaters of the second series (modelliQuilmen, QuilmenTecnica)
    std::vector<modCalcoli::Modello> ModelliQuilmen(const QString& classe, std::int16_t velocita);
    std::vector<modCalcoli::Modello> ModelliQuilmen();
    // The technical rows of a class with the throw and area columns of diffuser n (0 to 4); another
    // diffuser has no such columns and throws error 30002 without a query.
    std::vector<modCalcoli::Tecnica> TecnicheQuilmen(const QString& classe, int diffusore);

    // ---- models by name (modes 2 and 3, the bill of quantities)
    // The model of a series with that name and class, with its technical row (none when the catalogue
    // has no technical row for it); none when the catalogue has no such model. `diffusore` picks the
    // second series' throw columns.
    using ModelloConTecnica = IstantaneaCatalogo::ModelloConTecnica;
    std::optional<ModelloConTecnica> ModelloPerNome(bool primaSerie, const QString& nome,
                                                    const QString& classe, int diffusore = 0);
    // The ID of the first model of the series with that name (prices refer to models by ID).
    std::optional<int> IdModello(bool primaSerie, const QString& nome);

    // ---- steam table, in stored order
    modCalcoli::TabellaVapore DatiVapore();

    // ---- choice lists, in stored order, described in the language of `offset`
    std::vector<VoceCombo> Lista(ListaCombo lista, int offset);
    // A description stored in language `da` rewritten in language `a`: the first row whose `da` column
    // equals the text, compared without regard to case; none when no row holds it or the text is empty.
    std::optional<QString> ConvertiDescrizione(ListaCombo lista, int da, int a, const QString& testo);

    // ---- pipes
    std::vector<Tubazione> Tubazioni(int offset);            // stored order (the automatic sizing)
    std::vector<Tubazione> TubazioniPerDiametro(int offset); // ascending inner diameter (the pipe dialog)
    std::optional<Tubazione> TubazionePerId(int idTubo, int offset);
    std::optional<Tubazione> TubazionePerDNom(const QString& dNom, int offset);
    // A pipe name stored in language `da` (a D<offset> description) rewritten in language `a`, as
    // ConvertiDescrizione does for the choice lists.
    std::optional<QString> ConvertiNomeTubo(int da, int a, const QString& testo);

    // ---- door air-curtain units
    // The units the picker offers for a supply temperature: class 1 above 100 degC, class 2 up to it,
    // class 3 always; by name.
    std::vector<ModelloUSP> ModelliUSP(double tempMandata);
    std::optional<ModelloUSP> ModelloUSPPerId(int id);
    std::optional<DatiTecniciUSP> DatiTecniciUSPPerModello(int idModello);

    // ---- prices in the language's currency
    std::optional<PrezzoTarvo> PrezzoModelloTarvo(int idModello, int lingua);
    // PrezziQuilmen.Prezzo; none when there is no row (an empty price is an empty optional inside).
    std::optional<std::optional<double>> PrezzoModelloQuilmen(int idModello, int lingua);
    std::optional<std::optional<double>> PrezzoDiffusore(int grandezza, int tipoDiffusore, int lingua);
    // The door-unit prices of a language, in stored order.
    std::vector<PrezzoUSP> PrezziUSP(int lingua);
    std::optional<Valuta> ValutaPrezzi(int lingua);

private:
    std::optional<QString> converti(const QString& tabella, const QString& colonnaDa, const QString& colonnaA,
                                    const QString& testo);

    std::shared_ptr<Database> db_;
};

} // namespace catalogo
