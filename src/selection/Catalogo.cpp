/*
 * Answers catalogue lookups from two sources behind one class. Unit-heater models, their technical
 * rows and the steam table come from a snapshot tied to the open database, while choice lists,
 * pipes, door units, prices and model IDs are queried directly on each call. Names that depend on
 * a language, list or diffuser pass through checking helpers before they are pasted into SQL,
 * whereas IDs and model names are bound. Single-row lookups take the first match in stored order
 * and give an empty optional when there is none.
 */
#include "selection/Catalogo.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/ErrorCodes.h"
#include "core/Impostazioni.h"
#include "core/Rounding.h"
#include "core/modLingua.h"
#include "selection/IstantaneaCatalogo.h"
#include "selection/LetturaCatalogo.h"

#include <array>

namespace catalogo {

namespace {

// The tables and value columns of the choice lists.
struct DefinizioneLista {
    // Both names are pasted into SQL, so they must stay fixed literals.
    const char* tabella;
    const char* valore;
};
// The one place that ties a list to its table and value column, shared by SqlListaCombo, Lista and
// ConvertiDescrizione. A new ListaCombo entry needs a case here, or those calls throw.
DefinizioneLista definizione(ListaCombo lista) {
    switch (lista) {
    case ListaCombo::Poli:
        return {"ComboPoli", "Poli"};
    case ListaCombo::Ricircoli:
        return {"ComboRicircoli", "Ricircoli"};
    case ListaCombo::Struttura:
        return {"ComboStruttura", "datoStruttura"};
    case ListaCombo::CoeffEsposizione:
        return {"ComboCoeffEsposizione", "datoEsposizione"};
    case ListaCombo::Ricambi:
        return {"ComboRicambi", "Valore"};
    }
    // The switch has no default branch, so a compiler can warn about an enumerator without a case;
    // a value outside the enum ends here.
    throw AppError(ErrorCodes::InvalidArgument, QStringLiteral("Lista del catalogo sconosciuta."));
}

// The second series' throw columns exist for the five diffuser types only.
constexpr int kDiffusori = 5;

// Adds the catalogue's path to the call, so the readers below pass only the database, the query
// and the names.
double numero(const Database& db, const Query& q, const QString& tabella, const QString& campo) {
    return lettura::numero(db.path(), q, tabella, campo);
}

int intero(const Database& db, const Query& q, const QString& tabella, const QString& campo) {
    return lettura::intero(db.path(), q, tabella, campo);
}

// A price: an empty field is no price.
std::optional<double> prezzo(const Query& q, const QString& campo) {
    // Null and blank cells are sorted out before the number is read, which keeps a stored 0, a
    // real price, apart from no price.
    if (q.isNull(campo) || q.text(campo).trimmed().isEmpty()) {
        return std::nullopt;
    }
    return q.number(campo);
}

// The caller's coda holds the WHERE and ORDER BY parts, so every pipe query yields the same
// columns and aliases for tubazioni to read. Offset 1000 selects [D1000] AS Descr.
QString sqlTubazioni(int offset, const QString& coda) {
    return QStringLiteral("SELECT ID_Tubo, DNom, DInt, DExt, [N° formula Dp] AS FormulaDp, [D%1] AS Descr "
                          "FROM Tubazioni %2")
        .arg(ColonnaLingua(offset), coda);
}

// Runs the query to its end and keeps its order, so the ordering is decided entirely by the SQL
// passed in.
std::vector<Tubazione> tubazioni(Database& db, Query q) {
    const QString t = QStringLiteral("Tubazioni");
    std::vector<Tubazione> righe;
    while (q.next()) {
        Tubazione r;
        r.idTubo = intero(db, q, t, QStringLiteral("ID_Tubo"));
        r.dNom = q.text(QStringLiteral("DNom"));
        r.dInt = numero(db, q, t, QStringLiteral("DInt"));
        r.dExt = numero(db, q, t, QStringLiteral("DExt"));
        // Read through q.number and not through intero, because an empty formula field is allowed
        // and counts as 0.
        r.formulaDp = CLng(q.number(QStringLiteral("FormulaDp")));
        r.descrizione = q.text(QStringLiteral("Descr"));
        righe.push_back(r);
    }
    return righe;
}

// Reads the current row, so the caller must have had a successful next(). Both the joined picker
// query and the lookup by ID supply the columns used here.
ModelloUSP modelloUSP(Database& db, const Query& q) {
    const QString t = QStringLiteral("USP_Modelli");
    ModelloUSP m;
    m.id = intero(db, q, t, QStringLiteral("ID"));
    m.modello = q.text(QStringLiteral("modello"));
    m.classe = q.text(QStringLiteral("classe"));
    m.grandezza = CLng(q.number(QStringLiteral("grandezza")));
    m.rango = CLng(q.number(QStringLiteral("rango")));
    m.tAcqua = intero(db, q, t, QStringLiteral("TAcqua"));
    return m;
}

} // namespace

// The text is built from the matching entry of the language list, so only a listed number can
// reach the SQL: 1000 gives "1000", 3000 throws.
QString ColonnaLingua(int offset) {
    for (std::int16_t lingua : modLingua::OffsetLingue) {
        if (lingua == offset) {
            return QString::number(lingua);
        }
    }
    // The message spells the languages out as text and has to be changed together with
    // OffsetLingue.
    throw AppError(
        ErrorCodes::InvalidArgument,
        QStringLiteral("Lingua %1 sconosciuta: il catalogo ha le lingue 0, 1000, 2000, 4000 e 9000.")
            .arg(offset));
}

QString SqlListaCombo(ListaCombo lista, int offset) {
    const DefinizioneLista d = definizione(lista);
    const QString tabella = QLatin1String(d.tabella);
    // The table name fills all three %1 places. The aliases Descr and valore are the names Lista
    // reads back.
    return QStringLiteral("SELECT %1.[%2] AS Descr, %1.%3 AS valore FROM %1")
        .arg(tabella, ColonnaLingua(offset), QLatin1String(d.valore));
}

QString ColonnaPrezzoDiffusore(int tipoDiffusore) {
    // The diffuser type is the index, so the repeated Prezzo0 is needed: without it types 1 to 4
    // would each move to the wrong column or past the end.
    static const std::array<const char*, kDiffusori> colonne{"Prezzo0", "Prezzo0", "Prezzo1", "Prezzo2",
                                                             "Prezzo3"};
    // Must precede the indexing, since operator[] on std::array does not check its bounds.
    if (tipoDiffusore < 0 || tipoDiffusore >= kDiffusori) {
        throw AppError(ErrorCodes::InvalidArgument,
                       QStringLiteral("Tipo di diffusore %1 sconosciuto.").arg(tipoDiffusore));
    }
    return QLatin1String(colonne[size_t(tipoDiffusore)]);
}

// The path is taken from the settings at construction; a later change of the setting does not move
// a catalogue that is already open.
Catalogo::Catalogo() : Catalogo(modGenerale::impostazioni().PercorsoArchivioComponenti) {}

Catalogo::Catalogo(const QString& percorso) : db_(Database::open(percorso, Database::Access::ReadOnly)) {}

Catalogo::~Catalogo() = default;

const QString& Catalogo::percorso() const {
    return db_->path();
}

// The reference depends on db_, so a dialog that binds to it must keep this Catalogo alive for as
// long.
Database& Catalogo::database() {
    return *db_;
}

// The unit-heater tables are read from the catalogue's snapshot, kept while the file is unchanged.
std::vector<modCalcoli::Modello> Catalogo::ModelliTarvo(const QString& classe, std::int16_t rango,
                                                        const modCalcoli::CodiciVelocita& codici) {
    // The snapshot is requested on every call and not kept in a member, so a long-lived Catalogo
    // can get a new one after the file changes. The rows are returned by value and do not depend
    // on the snapshot staying alive.
    return IstantaneaCatalogo::di(*db_)->ModelliTarvo(classe, rango, codici);
}

std::vector<modCalcoli::Modello> Catalogo::ModelliTarvo() {
    return IstantaneaCatalogo::di(*db_)->ModelliTarvo();
}

std::vector<modCalcoli::Tecnica> Catalogo::TecnicheTarvo(const QString& classe, std::int16_t rango) {
    return IstantaneaCatalogo::di(*db_)->TecnicheTarvo(classe, rango);
}

std::vector<modCalcoli::Modello> Catalogo::ModelliQuilmen(const QString& classe, std::int16_t velocita) {
    return IstantaneaCatalogo::di(*db_)->ModelliQuilmen(classe, velocita);
}

std::vector<modCalcoli::Modello> Catalogo::ModelliQuilmen() {
    return IstantaneaCatalogo::di(*db_)->ModelliQuilmen();
}

std::vector<modCalcoli::Tecnica> Catalogo::TecnicheQuilmen(const QString& classe, int diffusore) {
    return IstantaneaCatalogo::di(*db_)->TecnicheQuilmen(classe, diffusore);
}

std::optional<Catalogo::ModelloConTecnica> Catalogo::ModelloPerNome(bool primaSerie, const QString& nome,
                                                                    const QString& classe, int diffusore) {
    return IstantaneaCatalogo::di(*db_)->ModelloPerNome(primaSerie, nome, classe, diffusore);
}

std::optional<int> Catalogo::IdModello(bool primaSerie, const QString& nome) {
    const QString tabella = primaSerie ? QStringLiteral("modelliTarvo") : QStringLiteral("modelliQuilmen");
    // A table name cannot be a bound parameter, so it is pasted from the two literals above, while
    // the model name is bound. Of several models with one name, the first stored wins.
    Query q = db_->query(
        QStringLiteral("SELECT ID FROM %1 WHERE modello = ? ORDER BY rowid LIMIT 1").arg(tabella), {nome});
    if (!q.next()) {
        return std::nullopt;
    }
    return intero(*db_, q, tabella, QStringLiteral("ID"));
}

modCalcoli::TabellaVapore Catalogo::DatiVapore() {
    return IstantaneaCatalogo::di(*db_)->DatiVapore();
}

std::vector<VoceCombo> Catalogo::Lista(ListaCombo lista, int offset) {
    // SQL promises no order without ORDER BY, so the stored order has to be asked for.
    const QString sql = SqlListaCombo(lista, offset) + QStringLiteral(" ORDER BY rowid");
    const QString tabella = QLatin1String(definizione(lista).tabella);
    std::vector<VoceCombo> voci;
    Query q = db_->query(sql);
    while (q.next()) {
        voci.push_back({q.text(QStringLiteral("Descr")), numero(*db_, q, tabella, QStringLiteral("valore"))});
    }
    return voci;
}

std::optional<QString> Catalogo::ConvertiDescrizione(ListaCombo lista, int da, int a, const QString& testo) {
    // Both offsets are checked while the arguments are built, so an unknown language throws even
    // when the text is empty.
    return converti(QLatin1String(definizione(lista).tabella), ColonnaLingua(da), ColonnaLingua(a), testo);
}

std::optional<QString> Catalogo::ConvertiNomeTubo(int da, int a, const QString& testo) {
    // Pipe descriptions sit in columns with a D prefix: converting from 2000 to 0 looks in D2000
    // and returns the text of D0.
    return converti(QStringLiteral("Tubazioni"), u'D' + ColonnaLingua(da), u'D' + ColonnaLingua(a), testo);
}

std::optional<QString> Catalogo::converti(const QString& tabella, const QString& colonnaDa,
                                          const QString& colonnaA, const QString& testo) {
    // An empty text is no description: it never matches an empty catalogue cell.
    if (testo.isEmpty()) {
        return std::nullopt;
    }
    // The rows are compared in code and not by a WHERE clause: Qt's comparison also folds accented
    // letters, which SQLite's NOCASE does not.
    Query q = db_->query(QStringLiteral("SELECT [%1] AS Da, [%2] AS A FROM %3 ORDER BY rowid")
                             .arg(colonnaDa, colonnaA, tabella));
    while (q.next()) {
        // The database engine the job texts were written with compares texts without regard to case.
        if (q.text(QStringLiteral("Da")).compare(testo, Qt::CaseInsensitive) == 0) {
            // The first match ends the search. The target cell is returned as it is, so an empty
            // one gives an empty text and not nullopt.
            return q.text(QStringLiteral("A"));
        }
    }
    return std::nullopt;
}

std::vector<Tubazione> Catalogo::Tubazioni(int offset) {
    return tubazioni(*db_, db_->query(sqlTubazioni(offset, QStringLiteral("ORDER BY rowid"))));
}

std::vector<Tubazione> Catalogo::TubazioniPerDiametro(int offset) {
    // The rowid as second key keeps pipes of equal inner diameter in their stored order.
    return tubazioni(*db_, db_->query(sqlTubazioni(offset, QStringLiteral("ORDER BY DInt, rowid"))));
}

std::optional<Tubazione> Catalogo::TubazionePerId(int idTubo, int offset) {
    // The LIMIT 1 leaves at most one row, so the front of the list is the match itself.
    auto righe = tubazioni(
        *db_, db_->query(sqlTubazioni(offset, QStringLiteral("WHERE ID_Tubo = ? ORDER BY rowid LIMIT 1")),
                         {idTubo}));
    if (righe.empty()) {
        return std::nullopt;
    }
    return righe.front();
}

std::optional<Tubazione> Catalogo::TubazionePerDNom(const QString& dNom, int offset) {
    // The label is compared without regard to case, as the old jobs' pipe names were matched.
    for (const Tubazione& t : Tubazioni(offset)) {
        if (t.dNom.compare(dNom, Qt::CaseInsensitive) == 0) {
            return t;
        }
    }
    return std::nullopt;
}

QString SqlListaUSP(double tempMandata) {
    // The class digit is built from a comparison, never from outside text.
    const int classe = tempMandata > 100 ? 1 : 2;
    // The inner join leaves out a unit without a technical row and would list one with two rows
    // twice. The %g format drops trailing zeros, so heights 2.0 and 2.5 read "2 - 2.5", and arg()
    // leaves it alone because it replaces only % followed by a number.
    return QStringLiteral(
               "SELECT USP_Modelli.ID, USP_Modelli.modello, USP_Modelli.classe, USP_Modelli.grandezza, "
               "USP_Modelli.rango, USP_Modelli.TAcqua, USP_DatiTecnici.PortataAria, "
               "USP_DatiTecnici.LivelloSonoro, "
               "printf('%g', USP_DatiTecnici.HMinPorta) || ' - ' || printf('%g', USP_DatiTecnici.HMaxPorta) "
               "AS HPorta, USP_DatiTecnici.LMaxPorta FROM USP_DatiTecnici INNER JOIN USP_Modelli ON "
               "USP_DatiTecnici.ID_Modello = USP_Modelli.ID WHERE USP_Modelli.TAcqua = %1 OR "
               "USP_Modelli.TAcqua = 3 "
               "ORDER BY USP_Modelli.modello COLLATE NOCASE, USP_Modelli.rowid")
        .arg(classe);
}

std::vector<ModelloUSP> Catalogo::ModelliUSP(double tempMandata) {
    std::vector<ModelloUSP> modelli;
    // Uses the picker's own SQL, so this list and a grid bound to it hold the same units in the
    // same order; the technical columns are not read here.
    Query q = db_->query(SqlListaUSP(tempMandata));
    while (q.next()) {
        modelli.push_back(modelloUSP(*db_, q));
    }
    return modelli;
}

std::optional<ModelloUSP> Catalogo::ModelloUSPPerId(int id) {
    // No join is made here, so a unit is found by ID even if it has no technical row and the
    // picker would not list it.
    Query q =
        db_->query(QStringLiteral("SELECT * FROM USP_Modelli WHERE ID = ? ORDER BY rowid LIMIT 1"), {id});
    if (!q.next()) {
        return std::nullopt;
    }
    return modelloUSP(*db_, q);
}

std::optional<DatiTecniciUSP> Catalogo::DatiTecniciUSPPerModello(int idModello) {
    const QString t = QStringLiteral("USP_DatiTecnici");
    // A unit with several technical rows gets the first stored one, whereas the picker's join
    // yields one line for each.
    Query q = db_->query(
        QStringLiteral("SELECT * FROM USP_DatiTecnici WHERE ID_Modello = ? ORDER BY rowid LIMIT 1"),
        {idModello});
    if (!q.next()) {
        return std::nullopt;
    }
    DatiTecniciUSP d;
    d.idModello = intero(*db_, q, t, QStringLiteral("ID_Modello"));
    d.portataAria = numero(*db_, q, t, QStringLiteral("PortataAria"));
    d.livelloSonoro = numero(*db_, q, t, QStringLiteral("LivelloSonoro"));
    d.hMinPorta = numero(*db_, q, t, QStringLiteral("HMinPorta"));
    d.hMaxPorta = numero(*db_, q, t, QStringLiteral("HMaxPorta"));
    d.lMaxPorta = numero(*db_, q, t, QStringLiteral("LMaxPorta"));
    d.resaAcqua1 = numero(*db_, q, t, QStringLiteral("ResaAcqua1"));
    d.kae = numero(*db_, q, t, QStringLiteral("Kae"));
    d.esp = numero(*db_, q, t, QStringLiteral("Esp"));
    d.contenutoAcqua = numero(*db_, q, t, QStringLiteral("ContenutoAcqua"));
    return d;
}

std::optional<PrezzoTarvo> Catalogo::PrezzoModelloTarvo(int idModello, int lingua) {
    Query q = db_->query(QStringLiteral("SELECT PrezzoTubiAcciaio, PrezzoTubiRame FROM PrezziTarvo "
                                        "WHERE ModelloTarvo = ? AND Lingua = ? ORDER BY rowid LIMIT 1"),
                         {idModello, lingua});
    if (!q.next()) {
        return std::nullopt;
    }
    // A row whose two price fields are empty still gives a PrezzoTarvo, with both members empty;
    // nullopt means that no row exists for the model and language.
    return PrezzoTarvo{prezzo(q, QStringLiteral("PrezzoTubiAcciaio")),
                       prezzo(q, QStringLiteral("PrezzoTubiRame"))};
}

std::optional<std::optional<double>> Catalogo::PrezzoModelloQuilmen(int idModello, int lingua) {
    Query q =
        db_->query(QStringLiteral("SELECT Prezzo FROM PrezziQuilmen WHERE ModelloQuilmen = ? AND Lingua = ? "
                                  "ORDER BY rowid LIMIT 1"),
                   {idModello, lingua});
    if (!q.next()) {
        return std::nullopt;
    }
    // The returned optional is wrapped in the outer one, so a row with an empty price gives a
    // filled outer value around an empty inner one. Callers have to test both levels.
    return prezzo(q, QStringLiteral("Prezzo"));
}

std::optional<std::optional<double>> Catalogo::PrezzoDiffusore(int grandezza, int tipoDiffusore, int lingua) {
    // Resolved first so that an unknown type throws before the query is built. The alias Prezzo
    // then lets the reading below stay the same for every diffuser column.
    const QString colonna = ColonnaPrezzoDiffusore(tipoDiffusore);
    Query q =
        db_->query(QStringLiteral("SELECT %1 AS Prezzo FROM PrezziDiffusoriQuilmen WHERE Grandezza = ? AND "
                                  "Lingua = ? ORDER BY rowid LIMIT 1")
                       .arg(colonna),
                   {grandezza, lingua});
    if (!q.next()) {
        return std::nullopt;
    }
    return prezzo(q, QStringLiteral("Prezzo"));
}

std::vector<PrezzoUSP> Catalogo::PrezziUSP(int lingua) {
    std::vector<PrezzoUSP> prezzi;
    // All rows of the language are wanted, so there is no LIMIT, and a language without prices
    // gives an empty list instead of nullopt.
    Query q =
        db_->query(QStringLiteral("SELECT * FROM USP_Prezzi WHERE Lingua = ? ORDER BY rowid"), {lingua});
    while (q.next()) {
        // The braces fill PrezzoUSP in member order. Both prices have the same type, so swapping
        // them would compile and exchange the two tube materials.
        prezzi.push_back({intero(*db_, q, QStringLiteral("USP_Prezzi"), QStringLiteral("ID_Modello")),
                          prezzo(q, QStringLiteral("PrezzoTubiAll")),
                          prezzo(q, QStringLiteral("PrezzoTubiRame"))});
    }
    return prezzi;
}

std::optional<Valuta> Catalogo::ValutaPrezzi(int lingua) {
    Query q = db_->query(
        QStringLiteral(
            "SELECT SimboloValuta, Formattazione FROM ValutePrezzi WHERE Lingua = ? ORDER BY rowid LIMIT 1"),
        {lingua});
    if (!q.next()) {
        return std::nullopt;
    }
    // Symbol and format text are handed on as stored; nothing here interprets the format.
    return Valuta{q.text(QStringLiteral("SimboloValuta")), q.text(QStringLiteral("Formattazione"))};
}

} // namespace catalogo
