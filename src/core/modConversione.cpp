/*
 * Checks whether a job database has the current version and, once the user agrees, brings an older
 * one up to it. Control passes from ControlloVersioneLavoro, which reads and classifies the
 * version, through ConversioneLavoro, which makes the backup, to converti, which does the work in
 * one transaction. Field descriptions (Campo) become SQL in definizione, and AggiungiCampo and
 * CreaTabella run it only for what the database lacks. The drawing steps come from a factory that
 * ImpostaPassiGrafici must have installed before a conversion starts. Drawing files lie outside
 * the database transaction, so FotoFile keeps their bytes and puts them back after a failure.
 */
#include "core/modConversione.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/ErrorCodes.h"
#include "core/FolderOperations.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "core/SafeFile.h"
#include "core/TestiFissi.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"

#include <QFile>
#include <optional>
#include <vector>

namespace modConversione {

namespace {

// Table and column names cannot be bound as parameters, so they go into the SQL text as quoted
// identifiers. An inner quote is doubled: a"b becomes "a""b".
QString quoted(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// SQLite takes no bound parameter in a DEFAULT clause, so the value is written out as SQL text. An
// apostrophe in a text is doubled: l'aria becomes 'l''aria'.
QString literal(const QVariant& value, TipoCampo tipo) {
    if (tipo == TipoCampo::Testo) {
        QString text = value.toString();
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    if (tipo == TipoCampo::SiNo) {
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    }
    // Seventeen significant digits are enough to read back the same double, and QString::number
    // writes a decimal point whatever the locale. Whole numbers stay short: 20 gives 20 and -1
    // gives -1.
    return QString::number(value.toDouble(), 'g', 17);
}

// The column definition as the job schema writes a field of that kind. `nuovaTabella`: inside CREATE
// TABLE (where keys and the zero-length check may stand); otherwise for ALTER TABLE ... ADD COLUMN.
QString definizione(const Campo& c, bool nuovaTabella) {
    // The clauses are appended in a fixed order: type, key, NOT NULL, DEFAULT, CHECK. The Yes/No
    // field StatoBtn8 with default true, for example, becomes "StatoBtn8" BOOLEAN NOT NULL DEFAULT
    // 1 CHECK ("StatoBtn8" IN (0, 1)).
    QString def = quoted(c.nome) + QLatin1Char(' ');
    switch (c.tipo) {
    case TipoCampo::SiNo:
        def += QStringLiteral("BOOLEAN");
        break;
    case TipoCampo::Integer:
    case TipoCampo::Long:
        // Long must give exactly INTEGER, because SQLite accepts AUTOINCREMENT only on an INTEGER
        // PRIMARY KEY column.
        def += QStringLiteral("INTEGER");
        break;
    case TipoCampo::Single:
        def += QStringLiteral("FLOAT");
        break;
    case TipoCampo::Double:
        def += QStringLiteral("DOUBLE");
        break;
    case TipoCampo::Testo:
        // A size of 0 means no declared limit. SQLite keeps the number in VARCHAR(n) as part of
        // the declared type but does not enforce it.
        def += c.dimensione > 0 ? QStringLiteral("VARCHAR(%1)").arg(c.dimensione) : QStringLiteral("TEXT");
        break;
    }
    // SQLite refuses a PRIMARY KEY column in ALTER TABLE ... ADD COLUMN, so the key clause is
    // written for a new table only.
    if (c.autoIncremento && nuovaTabella) {
        def += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    }
    // A Yes/No field is never Null, as everywhere in the job schema.
    if (c.richiesto || c.tipo == TipoCampo::SiNo) {
        def += QStringLiteral(" NOT NULL");
    }
    if (!c.autoIncremento && !c.predefinito.isNull()) {
        def += QStringLiteral(" DEFAULT ") + literal(c.predefinito, c.tipo);
    } else if (c.tipo == TipoCampo::SiNo) {
        // SQLite adds a NOT NULL column to an existing table only when it has a default that is
        // not Null, so a Yes/No field without one of its own gets 0.
        def += QStringLiteral(" DEFAULT 0");
    }
    if (c.tipo == TipoCampo::SiNo) {
        def += QStringLiteral(" CHECK (%1 IN (0, 1))").arg(quoted(c.nome));
    }
    // Rows already in a table would get the empty default and fail the check: only a new table has it.
    if (c.tipo == TipoCampo::Testo && !c.lunghezzaZero && nuovaTabella) {
        def += QStringLiteral(" CHECK (%1 <> '')").arg(quoted(c.nome));
    }
    return def;
}

Campo testo(const QString& nome, int dimensione, bool lunghezzaZero = true) {
    return {nome, TipoCampo::Testo, dimensione, QString(), lunghezzaZero};
}
Campo numero(const QString& nome, TipoCampo tipo, const QVariant& predefinito) {
    return {nome, tipo, 0, predefinito};
}
// The 0 passed as default never reaches the SQL, since definizione leaves out the default of an
// autoincrement field. IDusp comes out as "IDusp" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL.
Campo chiave(const QString& nome) {
    Campo c{nome, TipoCampo::Long, 0, 0};
    c.richiesto = true;
    c.autoIncremento = true;
    return c;
}

// The list is built at the first call and kept until the program ends, so the reference stays
// valid. Its order is the column order of a newly created table. The lambda is there because
// ID_Zona needs richiesto set, which numero does not do.
const QList<Campo>& campiDatiUSP() {
    static const QList<Campo> campi = [] {
        Campo zona = numero(QStringLiteral("ID_Zona"), TipoCampo::Long, 0);
        zona.richiesto = true;
        return QList<Campo>{
            chiave(QStringLiteral("IDusp")),
            zona,
            testo(QStringLiteral("id_graficoUSP"), 20),
            testo(QStringLiteral("id_graficoAttacco1"), 20),
            testo(QStringLiteral("id_graficoAttacco2"), 20),
            testo(QStringLiteral("id_graficoTesto"), 20),
            testo(QStringLiteral("id_graficoZona"), 20),
            numero(QStringLiteral("NumeroVentilaro"), TipoCampo::Integer, 0),
            testo(QStringLiteral("NumeroVentilaroSuDisegno"), 10),
            numero(QStringLiteral("DpUSP"), TipoCampo::Double, 0),
            numero(QStringLiteral("PortataUSP"), TipoCampo::Double, 1),
            numero(QStringLiteral("ResaUSP"), TipoCampo::Double, 0),
            numero(QStringLiteral("IDVentilaro"), TipoCampo::Long, 0),
            testo(QStringLiteral("NomeVentilaro"), 100),
            numero(QStringLiteral("TipoTubi"), TipoCampo::Integer, 1),
            numero(QStringLiteral("ContH2O"), TipoCampo::Double, 0),
            numero(QStringLiteral("PortataAriaUSP"), TipoCampo::Double, 0),
        };
    }();
    return campi;
}

const QList<Campo>& campiRisultatiSelezioneRapida() {
    static const QList<Campo> campi{
        chiave(QStringLiteral("ID")),
        testo(QStringLiteral("Serie"), 100),
        testo(QStringLiteral("Modello"), 100),
        numero(QStringLiteral("NPoli"), TipoCampo::Integer, 0),
        numero(QStringLiteral("NVentilari"), TipoCampo::Long, 0),
        numero(QStringLiteral("ResaVentilaro"), TipoCampo::Double, 0),
        numero(QStringLiteral("ResaTotale"), TipoCampo::Double, 0),
        numero(QStringLiteral("TAria"), TipoCampo::Double, 0),
        numero(QStringLiteral("LivelloSonoro"), TipoCampo::Double, 0),
        numero(QStringLiteral("DP"), TipoCampo::Double, 0),
        numero(QStringLiteral("Lancio"), TipoCampo::Double, 0),
        numero(QStringLiteral("NRicircoli"), TipoCampo::Double, 0),
        numero(QStringLiteral("Grandezza"), TipoCampo::Integer, 0),
        numero(QStringLiteral("PortataAcqua"), TipoCampo::Double, 0),
        numero(QStringLiteral("PortataAria"), TipoCampo::Double, 0),
        numero(QStringLiteral("Ranghi"), TipoCampo::Integer, 0),
        numero(QStringLiteral("NFileTeorico"), TipoCampo::Long, 0),
        numero(QStringLiteral("VelocitaInt"), TipoCampo::Integer, 0),
    };
    return campi;
}

// A static inside the function is constructed at its first use, so the factory can be installed
// even while other static objects are still being initialised. It stays empty until
// ImpostaPassiGrafici assigns to the returned reference.
FabbricaPassiGrafici& fabbrica() {
    static FabbricaPassiGrafici instance;
    return instance;
}

// Gives a new object at each call, so a factory installed later takes effect from the next
// conversion. With none installed the conversion stops here with an error.
std::unique_ptr<PassiGrafici> passiGrafici() {
    if (!fabbrica()) {
        throw AppError(ErrorCodes::Internal,
                       QStringLiteral("Le basi dati grafiche del lavoro non possono essere convertite."));
    }
    return fabbrica()();
}

// The plain name is the table's name as passed to AggiungiCampo; the qualified
// JobDatabase::DatiGenerali is a separate scope, whose write function sets values in the job's
// general data.
const QString DatiGenerali = QStringLiteral("DatiGenerali");

// A block id as stored: trimmed, and the empty text (never Null) for a block that was not found.
QString idDaMemorizzare(const QString& id) {
    const QString trimmed = id.trimmed();
    return trimmed.isNull() ? QStringLiteral("") : trimmed;
}

void scriviIdBlocchi(Database& db, const IdBlocchi& id) {
    JobDatabase::DatiGenerali::write(db,
                                     {{QStringLiteral("IDBloccoCentrale"), idDaMemorizzare(id.centrale)},
                                      {QStringLiteral("IDBloccoPilastro"), idDaMemorizzare(id.pilastro)}});
}

// The version is written last, so a job whose conversion did not end is never taken for a current one.
void timbraVersione(Database& db) {
    const QString versione = QLatin1String(JobDatabase::CurrentVersion);
    // The _Info table must exist by now: the full conversion creates it, the short one relies on
    // the job having it. Only the row with the lowest rowid is stamped, so with rowids 3 and 5 row
    // 3 changes; an empty table gets its first row.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM _Info")).toInt() > 0) {
        db.exec(QStringLiteral("UPDATE _Info SET Versione = ? WHERE rowid = (SELECT min(rowid) FROM _Info)"),
                {versione});
    } else {
        db.exec(QStringLiteral("INSERT INTO _Info (Versione) VALUES (?)"), {versione});
    }
}

// The bytes of some files before a change, to put them back exactly as they were.
class FotoFile {
public:
    explicit FotoFile(const QStringList& paths) {
        for (const QString& path : paths) {
            QFile f(path);
            std::optional<QByteArray> content;
            // A file that does not exist keeps an empty optional, which is not the same as an
            // empty file, whose content is present with zero bytes. ripristina removes the first
            // kind and rewrites the second.
            if (f.exists()) {
                // An existing file that cannot be read stops the conversion before it has changed
                // anything, since it could not be put back later.
                if (!f.open(QIODevice::ReadOnly)) {
                    throw AppError(ErrorCodes::PermissionDenied, path);
                }
                content = f.readAll();
            }
            files_.push_back({path, std::move(content)});
        }
    }
    // Best effort: the first failure is reported after every file has been tried.
    void ripristina() const {
        QString failed;
        for (const auto& [path, content] : files_) {
            if (!content) {
                QFile::remove(path);
                continue;
            }
            QString reason;
            // The write stands first in the condition on purpose: with the operands swapped, the
            // short circuit would skip every file after the first failure.
            if (!SafeFile::write(path, *content, &reason) && failed.isEmpty()) {
                failed = QStringLiteral("%1 (%2)").arg(path, reason);
            }
        }
        if (!failed.isEmpty()) {
            throw AppError(ErrorCodes::PathFileAccess, failed);
        }
    }

private:
    std::vector<std::pair<QString, std::optional<QByteArray>>> files_;
};

// Every drawing file of the job: the steps change two databases, and reading the plan may write its
// index anew when it was missing or stale.
QStringList fileGrafici(const QString& cartella) {
    QStringList paths;
    for (const QString& name : JobFiles::drawingDatabaseNames()) {
        const QString base = JobFiles::drawingBasePath(cartella, name);
        paths << JobFiles::dbfPath(base) << JobFiles::ndxPath(base) << JobFiles::cpgPath(base);
    }
    return paths;
}

// Values are filled in only where AggiungiCampo reports the fields as new, so fields the job
// already had keep their contents. The exception is IDBloccoVentorUSP, which is written on each
// run.
void conversioneCompleta(Database& db, const QString& cartella, PassiGrafici& passi) {
    const QString catalogo = modGenerale::impostazioni().PercorsoArchivioComponenti;
    CreaTabella(db, QStringLiteral("_Info"), {testo(QStringLiteral("Versione"), 50, false)});
    CreaTabella(db, QStringLiteral("DatiUSP"), campiDatiUSP());
    CreaTabella(db, QStringLiteral("RisultatiSelezioneRapida"), campiRisultatiSelezioneRapida());

    for (const QString& tabella : {QStringLiteral("DatiAnalisiReti"), QStringLiteral("DatiTubiCalcolo")}) {
        // Each result goes into its own variable before the test. Joined directly with &&, the
        // second field would not be added when the first was already there.
        const bool di = AggiungiCampo(db, tabella, numero(QStringLiteral("DITubo"), TipoCampo::Single, 0));
        const bool de = AggiungiCampo(db, tabella, numero(QStringLiteral("DETubo"), TipoCampo::Single, 0));
        if (di && de) {
            AssegnaDiametri(db, tabella, catalogo);
        }
    }

    const bool nodoI = AggiungiCampo(db, QStringLiteral("DatiTubi"),
                                     numero(QStringLiteral("TipoNodoI"), TipoCampo::Integer, 0));
    const bool nodoF = AggiungiCampo(db, QStringLiteral("DatiTubi"),
                                     numero(QStringLiteral("TipoNodoF"), TipoCampo::Integer, 0));
    if (nodoI && nodoF) {
        db.exec(QStringLiteral("UPDATE DatiTubi SET TipoNodoI = 0, TipoNodoF = 0"));
    }

    AggiungiCampo(db, QStringLiteral("DatiVentilari"),
                  numero(QStringLiteral("ContH2O"), TipoCampo::Double, 0));
    if (AggiungiCampo(db, QStringLiteral("DatiVentilari"),
                      numero(QStringLiteral("DaRicalcolare"), TipoCampo::Integer, 0))) {
        db.exec(QStringLiteral("UPDATE DatiVentilari SET DaRicalcolare = 0"));
    }

    if (AggiungiCampo(db, DatiGenerali, numero(QStringLiteral("StatoBtn8"), TipoCampo::SiNo, true))) {
        JobDatabase::DatiGenerali::write(db, {{QStringLiteral("StatoBtn8"), 1}});
    }

    // The field is only added here; its value comes from ConvertiDatabase at the end.
    AggiungiCampo(db, DatiGenerali, testo(QStringLiteral("IDBloccoVentorUSP"), 10));
    const bool pilastro = AggiungiCampo(db, DatiGenerali, testo(QStringLiteral("IDBloccoPilastro"), 10));
    const bool centrale = AggiungiCampo(db, DatiGenerali, testo(QStringLiteral("IDBloccoCentrale"), 10));
    if (pilastro && centrale) {
        scriviIdBlocchi(db, passi.CercaIDBlocchi(cartella));
    }

    const bool aria =
        AggiungiCampo(db, DatiGenerali, numero(QStringLiteral("TemperaturaAria"), TipoCampo::Double, 20));
    const bool poli =
        AggiungiCampo(db, DatiGenerali, numero(QStringLiteral("PolaritaMotore"), TipoCampo::Double, 6));
    const bool ranghi =
        AggiungiCampo(db, DatiGenerali, numero(QStringLiteral("Ranghi"), TipoCampo::Integer, -1));
    const bool scelta =
        AggiungiCampo(db, DatiGenerali, numero(QStringLiteral("SceltaSelezione"), TipoCampo::Integer, 0));
    if (aria && poli && ranghi && scelta) {
        // The job's row gets one coil row, not the field's default -1.
        JobDatabase::DatiGenerali::write(db, {{QStringLiteral("TemperaturaAria"), 20},
                                              {QStringLiteral("PolaritaMotore"), 6},
                                              {QStringLiteral("Ranghi"), 1},
                                              {QStringLiteral("SceltaSelezione"), 0}});
    }

    // Comes after the table changes, so an SQL failure there strikes before DBCTermo and
    // DBCAppoggio are rewritten. The id is stored unconditionally because it must name the block
    // this run has just made.
    const QString idUSP = passi.ConvertiDatabase(cartella);
    JobDatabase::DatiGenerali::write(db, {{QStringLiteral("IDBloccoVentorUSP"), idDaMemorizzare(idUSP)}});
}

// Unlike the full conversion, this one searches for the blocks and stores their ids even when both
// fields already existed, and it does not call ConvertiDatabase.
void conversioneBreve(Database& db, const QString& cartella, PassiGrafici& passi) {
    AggiungiCampo(db, DatiGenerali, testo(QStringLiteral("IDBloccoPilastro"), 10));
    AggiungiCampo(db, DatiGenerali, testo(QStringLiteral("IDBloccoCentrale"), 10));
    scriviIdBlocchi(db, passi.CercaIDBlocchi(cartella));
}

// The whole change of the job, in one transaction with the version written last. The drawing files
// it changes are kept as they were and put back when anything fails, before the failure goes on.
void converti(const QString& cartella, const QString& percorsoDatabase, bool completa) {
    // The drawing steps and the file copies are obtained outside the try block: if either fails,
    // nothing has been changed and there is nothing to put back. The copies must be taken before
    // any step runs, or they would hold converted data.
    std::unique_ptr<PassiGrafici> passi = passiGrafici();
    const FotoFile foto(fileGrafici(cartella));
    try {
        std::shared_ptr<Database> db = JobDatabase::open(percorsoDatabase);
        Transaction transaction(*db);
        if (completa) {
            conversioneCompleta(*db, cartella, *passi);
        } else {
            conversioneBreve(*db, cartella, *passi);
        }
        timbraVersione(*db);
        // The commit is inside the try block too, so if it fails the drawing files go back along
        // with the database.
        transaction.commit();
    } catch (...) {
        // Unwinding has already destroyed the transaction and then the database handle when this
        // handler runs. The files are put back before Dimentica, so that the next opening reads
        // the restored contents.
        try {
            foto.ripristina();
            passi->Dimentica(cartella);
        } catch (const std::exception&) {
            // The failure the user must see is the one that stopped the conversion; the backup
            // folder still holds the job as it was.
        }
        throw;
    }
}

} // namespace

// Only the name is compared: a field already present keeps its type, default and constraints even
// when they differ from the description. definizione is told this is no new table, so neither a
// key nor the zero-length check is written.
bool AggiungiCampo(Database& db, const QString& tabella, const Campo& campo) {
    if (db.hasField(tabella, campo.nome)) {
        return false;
    }
    db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(tabella), definizione(campo, false)));
    return true;
}

bool CreaTabella(Database& db, const QString& tabella, const QList<Campo>& campi) {
    if (db.hasTable(tabella)) {
        // An existing table keeps its rows and gets the missing fields one by one. The result is
        // false even when fields were added, because it reports only the creation of the table.
        for (const Campo& campo : campi) {
            AggiungiCampo(db, tabella, campo);
        }
        return false;
    }
    QStringList definizioni;
    for (const Campo& campo : campi) {
        definizioni << definizione(campo, true);
    }
    // Both texts go in through one arg call, so a percent sign followed by a digit in the
    // definitions is not taken for a placeholder.
    db.exec(QStringLiteral("CREATE TABLE %1 (\n    %2\n)")
                .arg(quoted(tabella), definizioni.join(QStringLiteral(",\n    "))));
    return true;
}

void AssegnaDiametri(Database& lavoro, const QString& tabella, const QString& percorsoCatalogo) {
    TrappedOperation operation(QStringLiteral("Assegna Diametri"));
    std::shared_ptr<Database> catalogo;
    // The catalogue is opened for reading only. If opening it is given up, the function returns
    // and the rows keep the value the new fields already have.
    if (!operation.step([&] { catalogo = Database::open(percorsoCatalogo, Database::Access::ReadOnly); })) {
        return;
    }
    struct Riga {
        qint64 rowid;
        QVariant dn;
    };
    std::vector<Riga> righe;
    // All rows are collected before the first update, so no query is still reading the table while
    // it is being changed. The list is cleared first because a retry runs this step again from the
    // start.
    operation.step([&] {
        righe.clear();
        Query q = lavoro.query(
            QStringLiteral("SELECT rowid AS r, DNTubo FROM %1 ORDER BY rowid").arg(quoted(tabella)));
        while (q.next()) {
            righe.push_back({q.value(QStringLiteral("r")).toLongLong(), q.value(QStringLiteral("DNTubo"))});
        }
    });
    for (const Riga& riga : righe) {
        // Each row is a step of its own, so ignoring a failure gives up that row's diameters and
        // the loop goes on with the next.
        operation.step([&] {
            double dInt = 0;
            double dExt = 0;
            if (!riga.dn.isNull()) {
                // When the catalogue has several pipes with the same DNom, the one with the lowest
                // rowid is used, which makes the result repeatable.
                Query q = catalogo->query(
                    QStringLiteral("SELECT DInt, DExt FROM Tubazioni WHERE DNom = ? ORDER BY rowid LIMIT 1"),
                    {riga.dn.toString()});
                if (q.next()) {
                    dInt = q.number(QStringLiteral("DInt"));
                    dExt = q.number(QStringLiteral("DExt"));
                }
            }
            lavoro.exec(
                QStringLiteral("UPDATE %1 SET DITubo = ?, DETubo = ? WHERE rowid = ?").arg(quoted(tabella)),
                {dInt, dExt, riga.rowid});
        });
    }
}

void ImpostaPassiGrafici(FabbricaPassiGrafici nuova) {
    fabbrica() = std::move(nuova);
}

// The OEM test comes first and is case-sensitive: "2.0 OEM" is refused. The current version must
// match exactly, and without a version row the job is to be converted whatever the text holds.
Esito ClassificaVersione(bool haVersione, const QString& versione) {
    if (haVersione && versione.contains(QLatin1String("OEM"))) {
        return Esito::Rifiutato;
    }
    if (haVersione && versione == QLatin1String(JobDatabase::CurrentVersion)) {
        return Esito::Corrente;
    }
    return Esito::DaConvertire;
}

// For example, an empty text and "1.4" call for the full conversion, while "2.3" calls for the
// short one.
bool ConversioneCompleta(const QString& versione) {
    return versione.isEmpty() || versione.startsWith(QLatin1Char('1'));
}

// Relies on the folder having no final slash: /lavori/casa gives /lavori/casa.10 beside it, while
// /lavori/casa/ would give a path inside the job folder.
QString CartellaBackup(const QString& cartella) {
    return cartella + QStringLiteral(".10");
}

bool ControlloVersioneLavoro(const QString& cartella, const QString& percorsoDatabase) {
    TrappedOperation operation(QStringLiteral("Controllo versione lavoro"));
    // Declared outside the step so that what was read outlives the database handle, which is
    // released when the lambda ends.
    JobDatabase::VersionInfo info;
    const bool letto = operation.step([&] {
        // The database is closed again before any question is asked.
        std::shared_ptr<Database> db = JobDatabase::open(percorsoDatabase);
        info = JobDatabase::versionInfo(*db);
    });
    if (!letto) {
        return false;
    }
    switch (ClassificaVersione(info.hasInfoRow, info.versione)) {
    case Esito::Corrente:
        return true;
    case Esito::Rifiutato:
        messageBox(TestiFissi::VersioneNonCompatibile, TestiFissi::TitoloAttenzione, MsgBox::OkOnly,
                   MsgBox::Exclamation);
        return false;
    case Esito::DaConvertire:
        // The one case that leaves the switch and goes on to the question below; the other two
        // have returned.
        break;
    }
    if (messageBox(TestiFissi::DomandaConversione, TestiFissi::TitoloAttenzione, MsgBox::YesNo,
                   MsgBox::Question) != MsgBox::Yes) {
        return false;
    }
    return ConversioneLavoro(cartella, percorsoDatabase, info.versione);
}

bool ConversioneLavoro(const QString& cartella, const QString& percorsoDatabase, const QString& versione) {
    // Decided from the version read before the conversion, so a retry runs the same kind of
    // conversion again.
    const bool completa = ConversioneCompleta(versione);
    // A backup never replaces an earlier one: a second conversion of the folder gets a fresh name.
    if (!FolderOperations::CopiaCartella(cartella, CartellaBackup(cartella))) {
        // Without a backup the conversion goes on only if the user accepts that. This stands
        // before the trapped step, so a retry neither copies the folder again nor repeats the
        // question.
        if (messageBox(TestiFissi::DomandaSenzaBackup, TestiFissi::TitoloAttenzione, MsgBox::YesNo,
                       MsgBox::Exclamation) != MsgBox::Yes) {
            return false;
        }
    }
    TrappedOperation operation(QStringLiteral("Conversione lavoro"));
    // A retry calls converti afresh, which takes new copies of the drawing files and opens the
    // database again.
    return operation.step([&] { converti(cartella, percorsoDatabase, completa); });
}

} // namespace modConversione
