/*
 * Copies five catalogue tables into memory and answers model, technical and steam lookups from the
 * copies. The di functions keep one snapshot per file in a process-wide map and reuse it while the
 * file's stamp is equal; otherwise the constructor reads the tables again. A table that fails to
 * read keeps its error, which letta() throws to the lookups that use it. Lookups compare raw
 * stored values by column index, then convert the chosen rows through Riga and the lettura
 * helpers, so conversion errors come from rows that are actually returned. Snapshots are handed
 * out as shared pointers to const and stay valid after the map replaces them.
 */
#include "selection/IstantaneaCatalogo.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/ErrorCodes.h"
#include "selection/LetturaCatalogo.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>
#include <algorithm>

namespace catalogo {

namespace {

using Tabella = IstantaneaCatalogo::Tabella;

// The second series' throw columns exist for the five diffuser types only.
constexpr int kDiffusori = 5;

// One kept row read as a query's row is read: fields by name without regard to case, a name the
// table lacks an error naming it.
class Riga {
public:
    Riga(const Tabella& tabella, const QVariantList& valori, const QString& percorso)
        : tabella_(tabella), valori_(valori), percorso_(percorso) {}

    QVariant value(const QString& campo) const {
        const int i = tabella_.colonna(campo);
        if (i < 0) {
            throw AppError(ErrorCodes::DatabaseSchema,
                           QStringLiteral("Il campo \"%1\" non esiste nel risultato (database \"%2\").")
                               .arg(campo, percorso_));
        }
        return valori_[i];
    }
    bool isNull(const QString& campo) const { return value(campo).isNull(); }
    QString text(const QString& campo) const {
        const QVariant v = value(campo);
        return v.isNull() ? QString() : v.toString();
    }
    // Does not reject Null by itself; fields that must be filled go through lettura::numero, which
    // tests isNull first.
    double number(const QString& campo) const { return Query::numberOf(value(campo)); }

private:
    // References, not copies: a Riga must not outlive the table, row and path it was built from.
    // The lookups create one per row and drop it after the conversion.
    const Tabella& tabella_;
    const QVariantList& valori_;
    const QString& percorso_;
};

// SQL's "column = number" on a column of numeric affinity: a stored number equal to it.
bool ugualeNumero(const QVariant& v, double numero) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toDouble() == numero;
    default:
        return false;
    }
}

// SQL's "column = text": a stored value equal to it (a number in a text column is stored as text).
bool ugualeTesto(const QVariant& v, const QString& testo) {
    return !v.isNull() && v.typeId() != QMetaType::QByteArray && v.toString() == testo;
}

// SQL's ascending order: Null first, then numbers, then texts.
bool primaDi(const QVariant& a, const QVariant& b) {
    auto classe = [](const QVariant& v) {
        if (v.isNull()) {
            return 0;
        }
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::LongLong:
        case QMetaType::Int:
            return 1;
        default:
            return 2;
        }
    };
    const int ca = classe(a);
    const int cb = classe(b);
    if (ca != cb) {
        return ca < cb;
    }
    if (ca == 1) {
        return a.toDouble() < b.toDouble();
    }
    return ca == 2 && a.toString() < b.toString();
}

// Turns a stored model row into plain values. An empty modello or classe becomes an empty text,
// while an empty number throws through the lettura helpers. With conRango false the rango field is
// neither read nor required and keeps the default of Modello, which suits modelliQuilmen, where
// that column is not among those checked on reading.
modCalcoli::Modello modello(const QString& percorso, const Tabella& t, const QVariantList& valori,
                            bool conRango) {
    const Riga q(t, valori, percorso);
    modCalcoli::Modello m;
    m.modello = q.text(QStringLiteral("modello"));
    m.classe = q.text(QStringLiteral("classe"));
    if (conRango) {
        m.rango = lettura::intero16(percorso, q, t.nome, QStringLiteral("rango"));
    }
    m.velocita = lettura::intero16(percorso, q, t.nome, QStringLiteral("velocita"));
    m.grandezza = lettura::intero(percorso, q, t.nome, QStringLiteral("Grandezza"));
    return m;
}

// The fields both series' technical tables share; the water output is ResaAcqua1 in the first series.
modCalcoli::Tecnica tecnicaComune(const QString& percorso, const Riga& q, const QString& t,
                                  const QString& resaAcqua) {
    modCalcoli::Tecnica r;
    r.classe = q.text(QStringLiteral("classe"));
    r.grandezza = lettura::intero(percorso, q, t, QStringLiteral("Grandezza"));
    r.resaAcqua = lettura::numero(percorso, q, t, resaAcqua);
    // An empty steam output reads as the 0 of a model without a steam rating.
    r.resaVapore = q.number(QStringLiteral("ResaVapore"));
    r.portataAria = lettura::numero(percorso, q, t, QStringLiteral("PortataAria"));
    r.kae = lettura::numero(percorso, q, t, QStringLiteral("Kae"));
    r.esp = lettura::numero(percorso, q, t, QStringLiteral("Esp"));
    r.livelloSonoro = lettura::numero(percorso, q, t, QStringLiteral("LivelloSonoro"));
    r.contenutoAcqua = lettura::numero(percorso, q, t, QStringLiteral("ContenutoAcqua"));
    return r;
}

// Adds to the shared fields the rank and both throws, each of which must be filled in the row.
modCalcoli::Tecnica tecnicaTarvo(const QString& percorso, const Tabella& t, const QVariantList& valori) {
    const Riga q(t, valori, percorso);
    modCalcoli::Tecnica r = tecnicaComune(percorso, q, t.nome, QStringLiteral("ResaAcqua1"));
    r.rango = lettura::intero16(percorso, q, t.nome, QStringLiteral("rango"));
    r.lancioVerticale = lettura::numero(percorso, q, t.nome, QStringLiteral("LancioVerticale"));
    r.lancioOrizzontale = lettura::numero(percorso, q, t.nome, QStringLiteral("LancioOrizzontale"));
    return r;
}

// Callers run this before they touch the table, so a wrong diffuser is reported even when no row
// would match or the table itself failed to read. With kDiffusori at 5, diffusers 0 to 4 pass and
// 5 throws an error naming LancioVerticale5.
void controllaDiffusore(const QString& percorso, int diffusore) {
    if (diffusore < 0 || diffusore >= kDiffusori) {
        throw AppError(ErrorCodes::DatabaseSchema,
                       QStringLiteral("La tabella QuilmenTecnica del catalogo \"%1\" non ha la colonna "
                                      "LancioVerticale%2.")
                           .arg(percorso)
                           .arg(diffusore));
    }
}

// The diffuser number picks the columns by suffix: diffuser 2 reads LancioVerticale2 and
// AreaLancioVerticale2. The horizontal throw and the rank are not set here and keep the defaults
// of Tecnica.
modCalcoli::Tecnica tecnicaQuilmen(const QString& percorso, const Tabella& t, const QVariantList& valori,
                                   int diffusore) {
    const Riga q(t, valori, percorso);
    const QString n = QString::number(diffusore); // checked against the five diffusers by the caller
    modCalcoli::Tecnica r = tecnicaComune(percorso, q, t.nome, QStringLiteral("ResaAcqua"));
    r.lancioVerticale = lettura::numero(percorso, q, t.nome, QStringLiteral("LancioVerticale") + n);
    r.areaLancioVerticale = lettura::numero(percorso, q, t.nome, QStringLiteral("AreaLancioVerticale") + n);
    return r;
}

void leggiRighe(Database& db, Tabella& t, const QStringList& filtri);

// A table in stored order. The columns the lookups filter on must be there: a catalogue without them
// cannot answer any lookup of the table, as its queries could not.
Tabella leggiTabella(Database& db, const QString& nome, const QStringList& filtri) {
    Tabella t;
    t.nome = nome;
    try {
        // A failure is stored rather than passed on, so one missing table does not stop the
        // snapshot from being built, and lookups on the other tables still work. Exceptions other
        // than AppError do pass through.
        leggiRighe(db, t, filtri);
    } catch (const AppError& e) {
        // Reading may stop halfway; clearing the rows ensures that a failed table never holds a
        // partial set.
        t.righe.clear();
        t.errore = e;
    }
    return t;
}

// Fills the table in place, columns first. Position i in colonne is also position i in every row,
// and the lookups rely on this when they index a row with the result of colonna().
void leggiRighe(Database& db, Tabella& t, const QStringList& filtri) {
    const QString& nome = t.nome;
    // The name is put into the text because SQL cannot bind a table name as a parameter. Ordering
    // by rowid is what gives the stored order that the lookups promise.
    Query q = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(nome)); // a fixed name
    const QSqlRecord& record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        t.colonne << record.fieldName(i);
    }
    // Checked before any row is read, so that the lookups can index rows with these columns
    // without testing for -1. Columns outside the list are found missing only when a row is
    // converted.
    for (const QString& campo : filtri) {
        if (t.colonna(campo) < 0) {
            throw AppError(ErrorCodes::DatabaseSchema,
                           QStringLiteral("La tabella %1 del catalogo \"%2\" non ha la colonna %3.")
                               .arg(nome, db.path(), campo));
        }
    }
    while (q.next()) {
        QVariantList valori;
        valori.reserve(record.count());
        for (int i = 0; i < record.count(); ++i) {
            valori << q.value(i);
        }
        t.righe.push_back(std::move(valori));
    }
}

// What tells a changed catalogue file from the one read: size, modification and change times, and
// SQLite's change counter (bytes 24-27 of the header, raised by every write), which catches a write
// within the file system's timestamp resolution that leaves the size as it was.
struct Timbro {
    bool esiste = false;
    qint64 dimensione = 0;
    QDateTime modificato;
    QDateTime cambiato;
    QByteArray contatore;
    // Compares every member, so a difference in any one of them makes the kept snapshot out of
    // date.
    bool operator==(const Timbro&) const = default;
};

// A missing file gives the default stamp with esiste false, which differs from the stamp of any
// existing file. If the file exists but cannot be opened or positioned, the counter stays empty
// and the comparison rests on size and times.
Timbro timbro(const QString& percorso) {
    const QFileInfo info(percorso);
    Timbro t;
    t.esiste = info.exists();
    if (!t.esiste) {
        return t;
    }
    t.dimensione = info.size();
    t.modificato = info.lastModified();
    t.cambiato = info.metadataChangeTime();
    QFile file(percorso);
    if (file.open(QIODevice::ReadOnly) && file.seek(24)) {
        t.contatore = file.read(4); // four bytes at most, whatever the file
    }
    return t;
}

struct Conservata {
    Timbro timbro;
    std::shared_ptr<const IstantaneaCatalogo> istantanea;
};

// The map is created on first use and lives until the program ends. Each key holds one entry, and
// inserting under the same key replaces the old stamp and snapshot together.
QHash<QString, Conservata>& conservate() {
    static QHash<QString, Conservata> perPercorso;
    return perPercorso;
}

// The canonical path resolves links and relative parts, so different spellings of one file share a
// snapshot. Qt returns an empty canonical path for a file that does not exist, hence the fallback
// to the absolute path.
QString chiave(const QString& percorso) {
    const QString canonico = QFileInfo(percorso).canonicalFilePath();
    return canonico.isEmpty() ? QFileInfo(percorso).absoluteFilePath() : canonico;
}

} // namespace

// A linear search that ignores case, as SQL does for column names. Lookups call it once before
// their row loop and reuse the index.
int IstantaneaCatalogo::Tabella::colonna(const QString& campo) const {
    for (int i = 0; i < colonne.size(); ++i) {
        if (colonne[i].compare(campo, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// Throws a copy of the stored error, so the same failure can be raised again by each later lookup.
// Lookups take the table through here before using its rows; after a failed read the rows are
// empty and would look like a lookup without matches.
const IstantaneaCatalogo::Tabella& IstantaneaCatalogo::Tabella::letta() const {
    if (errore) {
        throw *errore;
    }
    return *this;
}

std::shared_ptr<const IstantaneaCatalogo> IstantaneaCatalogo::di(const QString& percorso) {
    const QString k = chiave(percorso);
    // The stamp is taken before the tables are read. If the file is written in between, the kept
    // stamp is already old and the next call reads again; a stamp taken afterwards could mark old
    // rows as current.
    const Timbro adesso = timbro(percorso);
    auto it = conservate().find(k);
    if (it != conservate().end() && it->timbro == adesso) {
        return it->istantanea;
    }
    // The connection is needed only while the constructor runs, because the snapshot holds copies
    // of the rows. If opening throws, nothing is inserted and an earlier entry stays as it was, to
    // be returned only if its stamp matches again.
    std::shared_ptr<Database> db = Database::open(percorso, Database::Access::ReadOnly);
    auto nuova = std::make_shared<const IstantaneaCatalogo>(*db);
    conservate().insert(k, {adesso, nuova});
    return nuova;
}

// Shares the map with the overload taking a path, so a snapshot read through either one serves
// both. Here the tables are read through the caller's own connection.
std::shared_ptr<const IstantaneaCatalogo> IstantaneaCatalogo::di(Database& archivio) {
    const QString k = chiave(archivio.path());
    const Timbro adesso = timbro(archivio.path());
    auto it = conservate().find(k);
    if (it != conservate().end() && it->timbro == adesso) {
        return it->istantanea;
    }
    auto nuova = std::make_shared<const IstantaneaCatalogo>(archivio);
    conservate().insert(k, {adesso, nuova});
    return nuova;
}

// Each list names columns that lookups filter or sort on, and a missing one fails the whole table.
// DatiVapore has none because it is returned unfiltered, so a missing column there surfaces when
// DatiVapore() converts the first row.
IstantaneaCatalogo::IstantaneaCatalogo(Database& archivio)
    : percorso_(archivio.path()),
      modelliTarvo_(leggiTabella(archivio, QStringLiteral("modelliTarvo"),
                                 {"modello", "classe", "rango", "velocita", "Grandezza"})),
      tarvoTecnica_(leggiTabella(archivio, QStringLiteral("TarvoTecnica"), {"rango", "classe", "Grandezza"})),
      modelliQuilmen_(leggiTabella(archivio, QStringLiteral("modelliQuilmen"),
                                   {"modello", "classe", "velocita", "Grandezza"})),
      quilmenTecnica_(leggiTabella(archivio, QStringLiteral("QuilmenTecnica"), {"classe", "Grandezza"})),
      datiVapore_(leggiTabella(archivio, QStringLiteral("DatiVapore"), {})) {}

std::vector<modCalcoli::Modello>
IstantaneaCatalogo::ModelliTarvo(const QString& classe, std::int16_t rango,
                                 const modCalcoli::CodiciVelocita& codici) const {
    std::vector<modCalcoli::Modello> modelli;
    // Tested before letta(), so a request without codes gives an empty result even when the table
    // could not be read.
    if (codici.vuoto()) {
        return modelli;
    }
    const Tabella& t = modelliTarvo_.letta();
    const int cClasse = t.colonna(QStringLiteral("classe"));
    const int cRango = t.colonna(QStringLiteral("rango"));
    const int cVelocita = t.colonna(QStringLiteral("velocita"));
    // Pointers into the table's rows, which do not change after construction. Sorting them avoids
    // copying rows and keeps the raw values for primaDi to compare.
    std::vector<const QVariantList*> scelte;
    for (const QVariantList& riga : t.righe) {
        const QVariant& velocita = riga[cVelocita];
        if (ugualeTesto(riga[cClasse], classe) && ugualeNumero(riga[cRango], rango) &&
            (ugualeNumero(velocita, codici.c1) || (codici.c2 != 0 && ugualeNumero(velocita, codici.c2)))) {
            scelte.push_back(&riga);
        }
    }
    if (codici.c2 != 0) {
        const int g = t.colonna(QStringLiteral("Grandezza"));
        // The sort must be stable to keep models of equal size in stored order: sizes 3, 1, 3
        // become 1, then the first 3, then the second.
        std::stable_sort(scelte.begin(), scelte.end(), [g](const QVariantList* a, const QVariantList* b) {
            return primaDi((*a)[g], (*b)[g]);
        });
    }
    // Conversion comes last, so an empty number in a row that was not chosen raises no error.
    for (const QVariantList* riga : scelte) {
        modelli.push_back(modello(percorso_, t, *riga, true));
    }
    return modelli;
}

// Converts every row without filtering, so a single empty rank, speed or size anywhere in the
// table makes the whole call throw.
std::vector<modCalcoli::Modello> IstantaneaCatalogo::ModelliTarvo() const {
    std::vector<modCalcoli::Modello> modelli;
    for (const QVariantList& riga : modelliTarvo_.letta().righe) {
        modelli.push_back(modello(percorso_, modelliTarvo_, riga, true));
    }
    return modelli;
}

// Filters on the raw values and converts just the matches; no match gives an empty vector, not an
// error.
std::vector<modCalcoli::Tecnica> IstantaneaCatalogo::TecnicheTarvo(const QString& classe,
                                                                   std::int16_t rango) const {
    const Tabella& t = tarvoTecnica_.letta();
    const int cClasse = t.colonna(QStringLiteral("classe"));
    const int cRango = t.colonna(QStringLiteral("rango"));
    std::vector<modCalcoli::Tecnica> righe;
    for (const QVariantList& riga : t.righe) {
        if (ugualeNumero(riga[cRango], rango) && ugualeTesto(riga[cClasse], classe)) {
            righe.push_back(tecnicaTarvo(percorso_, t, riga));
        }
    }
    return righe;
}

// Takes a single speed code and does not sort, so the result stays in stored order. The false
// passed to modello skips the rank.
std::vector<modCalcoli::Modello> IstantaneaCatalogo::ModelliQuilmen(const QString& classe,
                                                                    std::int16_t velocita) const {
    const Tabella& t = modelliQuilmen_.letta();
    const int cClasse = t.colonna(QStringLiteral("classe"));
    const int cVelocita = t.colonna(QStringLiteral("velocita"));
    std::vector<modCalcoli::Modello> modelli;
    for (const QVariantList& riga : t.righe) {
        if (ugualeTesto(riga[cClasse], classe) && ugualeNumero(riga[cVelocita], velocita)) {
            modelli.push_back(modello(percorso_, t, riga, false));
        }
    }
    return modelli;
}

// As with the unfiltered first-series list, one row with an empty speed or size makes the call
// throw.
std::vector<modCalcoli::Modello> IstantaneaCatalogo::ModelliQuilmen() const {
    std::vector<modCalcoli::Modello> modelli;
    for (const QVariantList& riga : modelliQuilmen_.letta().righe) {
        modelli.push_back(modello(percorso_, modelliQuilmen_, riga, false));
    }
    return modelli;
}

// Rows are chosen by class alone; the diffuser does not filter them but decides which throw and
// area columns are read.
std::vector<modCalcoli::Tecnica> IstantaneaCatalogo::TecnicheQuilmen(const QString& classe,
                                                                     int diffusore) const {
    controllaDiffusore(percorso_, diffusore);
    const Tabella& t = quilmenTecnica_.letta();
    const int cClasse = t.colonna(QStringLiteral("classe"));
    std::vector<modCalcoli::Tecnica> righe;
    for (const QVariantList& riga : t.righe) {
        if (ugualeTesto(riga[cClasse], classe)) {
            righe.push_back(tecnicaQuilmen(percorso_, t, riga, diffusore));
        }
    }
    return righe;
}

std::optional<IstantaneaCatalogo::ModelloConTecnica> IstantaneaCatalogo::ModelloPerNome(bool primaSerie,
                                                                                        const QString& nome,
                                                                                        const QString& classe,
                                                                                        int diffusore) const {
    // The first series has no columns per diffuser, so its calls ignore the argument whatever its
    // value.
    if (!primaSerie) {
        controllaDiffusore(percorso_, diffusore);
    }
    const Tabella& modelli = (primaSerie ? modelliTarvo_ : modelliQuilmen_).letta();
    const int cModello = modelli.colonna(QStringLiteral("modello"));
    const int cClasseModello = modelli.colonna(QStringLiteral("classe"));
    const QVariantList* trovata = nullptr;
    for (const QVariantList& riga : modelli.righe) {
        if (ugualeTesto(riga[cModello], nome) && ugualeTesto(riga[cClasseModello], classe)) {
            trovata = &riga;
            // Stopping at the first match makes the lowest rowid win when name and class occur
            // more than once.
            break;
        }
    }
    if (trovata == nullptr) {
        return std::nullopt;
    }
    ModelloConTecnica esito{modello(percorso_, modelli, *trovata, primaSerie), std::nullopt};
    const modCalcoli::Modello& m = esito.modello;
    // Taken only once a model is found, so an unreadable technical table raises no error for an
    // unknown name.
    const Tabella& t = (primaSerie ? tarvoTecnica_ : quilmenTecnica_).letta();
    // This column is not required of QuilmenTecnica, so the index may be -1 for the second series.
    // The loop below tests primaSerie first and then never uses it to index a row.
    const int cRango = t.colonna(QStringLiteral("rango"));
    const int cClasse = t.colonna(QStringLiteral("classe"));
    const int cGrandezza = t.colonna(QStringLiteral("Grandezza"));
    for (const QVariantList& riga : t.righe) {
        // The technical row is matched on the model's converted values: class and size for both
        // series, plus rank for the first. When nothing matches, tecnica stays empty and the model
        // is still returned.
        if ((!primaSerie || ugualeNumero(riga[cRango], m.rango)) && ugualeTesto(riga[cClasse], m.classe) &&
            ugualeNumero(riga[cGrandezza], m.grandezza)) {
            esito.tecnica =
                primaSerie ? tecnicaTarvo(percorso_, t, riga) : tecnicaQuilmen(percorso_, t, riga, diffusore);
            break;
        }
    }
    return esito;
}

// Both fields are required in every row, so one empty temperature or heat value throws instead of
// entering the table as 0. An empty table gives an empty result.
modCalcoli::TabellaVapore IstantaneaCatalogo::DatiVapore() const {
    const Tabella& t = datiVapore_.letta();
    modCalcoli::TabellaVapore tabella;
    tabella.reserve(t.righe.size());
    for (const QVariantList& valori : t.righe) {
        const Riga q(t, valori, percorso_);
        tabella.push_back({lettura::numero(percorso_, q, t.nome, QStringLiteral("Temperatura")),
                           lettura::numero(percorso_, q, t.nome, QStringLiteral("CalVaporizz"))});
    }
    return tabella;
}

} // namespace catalogo
