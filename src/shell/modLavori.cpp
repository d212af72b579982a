#include "shell/modLavori.h"

#include "core/AppError.h"
#include "core/ErrorCodes.h"
#include "core/FolderOperations.h"
#include "core/Impostazioni.h"
#include "core/JobFiles.h"
#include "core/JobLock.h"
#include "core/LavoriRecenti.h"
#include "core/SafeFile.h"
#include "core/TestiFissi.h"
#include "core/UserInterface.h"
#include "core/modConversione.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingStore.h"
#include "shell/ComandiLavoro.h"
#include "shell/OspiteProgetti.h"
#include "shell/TabellaProgetti.h"
#include "shell/kit/CursoreAttesa.h"
#include "shell/mDBCAppoggio.h"
#include "shell/mGestioneProgetti.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace modLavori {

namespace {

FabbricaFinestra& fabbrica() {
    static FabbricaFinestra instance;
    return instance;
}

OspiteProgetti*& ospite() {
    static OspiteProgetti* instance = nullptr;
    return instance;
}

MostraDialogo& mostraDialogo() {
    static MostraDialogo instance;
    return instance;
}

void mostra(mGestioneProgetti& dialogo) {
    if (mostraDialogo()) {
        mostraDialogo()(dialogo);
    } else {
        dialogo.exec();
    }
}

QString ultimoElemento(const QString& cartella) {
    return cartella.mid(modGenerale::PosizioneUltimaBarra(cartella));
}

void portaInPrimoPiano(QWidget* finestra) {
    if (!finestra) {
        return;
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(finestra); sub && sub->mdiArea()) {
        sub->mdiArea()->setActiveSubWindow(sub);
        return;
    }
    finestra->raise();
    finestra->activateWindow();
}

void aggiornaMenuRecenti() {
    if (OspiteProgetti* o = ospite()) {
        o->AggiornaMenuRecenti();
    }
}

void mostraComandiProgetto() {
    if (OspiteProgetti* o = ospite()) {
        o->MostraComandiProgetto(true);
    }
}

// A new project window in slot `slot` for the job database `database`. The slot is given back when no
// window comes of it, so a failed opening leaves no slot taken for ever.
// Keeps the job held while its window lives. Made after the window, it is the window's last child and
// goes last, after the drawing controls have written their files; what a control left unwritten goes
// to disk here, before another program may take the job.
class PresaLavoro : public QObject {
public:
    PresaLavoro(std::shared_ptr<JobLock> blocco, QObject* finestra)
        : QObject(finestra), blocco_(std::move(blocco)) {}
    ~PresaLavoro() override {
        try {
            DrawingStore::FlushAllDrawingDbs();
        } catch (const AppError& errore) {
            qWarning("%s", qUtf8Printable(errore.message())); // the window has gone: nobody to tell
        }
    }

private:
    std::shared_ptr<JobLock> blocco_;
};

// The job held for this program; when another program holds it, the user is told who (the lock's
// own words) and nothing is returned.
std::shared_ptr<JobLock> prendiLavoro(const QString& cartella) {
    try {
        return JobLock::acquire(cartella);
    } catch (const JobHeldElsewhere& errore) {
        messageBox(errore.message(), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return {};
    }
}

void apriFinestra(std::int16_t slot, const QString& cartella, bool esistente, std::shared_ptr<JobLock> blocco,
                  bool solaLettura = false) {
    TabellaProgetti& tabella = TabellaProgetti::instance();
    const QString database = JobFiles::jobDatabasePath(cartella);
    try {
        if (!fabbrica()) {
            throw AppError(ErrorCodes::Internal,
                           QStringLiteral("La finestra del progetto non è disponibile."));
        }
        // Setting the window's job database records the job as the most recent one.
        LavoriRecenti::AggiungiRecente(database);
        aggiornaMenuRecenti();
        QWidget* finestra = fabbrica()({slot, database, cartella + QLatin1Char('/'), ultimoElemento(cartella),
                                        esistente, ospite(), solaLettura});
        new PresaLavoro(std::move(blocco), finestra);
        tabella.Assegna(slot, finestra, database);
    } catch (...) {
        if (!tabella.Progetto(slot)) {
            tabella.Libera(slot);
        }
        throw;
    }
    mostraComandiProgetto();
}

// The master job database copied as the job database of `cartella`, replacing any file of that name.
void copiaMaster(const QString& cartella) {
    const QString master = modGenerale::impostazioni().PercorsoMaster + QStringLiteral("Master.dat");
    if (!QFileInfo(master).isFile()) {
        throw AppError(ErrorCodes::FileNotFound, master);
    }
    const QString destinazione = JobFiles::jobDatabasePath(cartella);
    const QString temporaneo = destinazione + QStringLiteral(".nuovo");
    QFile::remove(temporaneo);
    if (!QFile::copy(master, temporaneo)) {
        throw AppError(ErrorCodes::PathFileAccess, QStringLiteral("%1 -> %2").arg(master, destinazione));
    }
    // An installed master may be read-only; the job's copy is the user's to write.
    QFile::setPermissions(temporaneo, QFile::permissions(temporaneo) | QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(destinazione);
    if (!QFile::rename(temporaneo, destinazione)) {
        QFile::remove(temporaneo);
        throw AppError(ErrorCodes::PathFileAccess, destinazione);
    }
}

// Whether the disk of the job in `cartella` is too full to save an edit: a plan step writes a new copy
// of each drawing it changes beside the old one, and the job database may need as much room again for
// its journal; one megabyte more covers the small files. Gives the megabytes left when it is.
std::optional<qint64> discoPieno(const QString& cartella) {
    const std::optional<qint64> libero = SafeFile::freeBytes(cartella);
    if (!libero) {
        return std::nullopt; // cannot tell: the job opens as usual, and a failed write says so
    }
    qint64 necessario = 1 << 20;
    for (const QString& file :
         {JobFiles::jobDatabasePath(cartella),
          JobFiles::dbfPath(JobFiles::drawingBasePath(cartella, QStringLiteral("DBCMain"))),
          JobFiles::dbfPath(JobFiles::drawingBasePath(cartella, QStringLiteral("DBCTermo")))}) {
        necessario += QFileInfo(file).size();
    }
    if (*libero >= necessario) {
        return std::nullopt;
    }
    return *libero / (1 << 20);
}

void creaCartella(const QString& cartella) {
    if (!QDir().mkdir(cartella)) {
        throw AppError(ErrorCodes::PathFileAccess, cartella);
    }
}

} // namespace

void ImpostaFabbricaFinestra(FabbricaFinestra nuova) {
    fabbrica() = std::move(nuova);
}
void ImpostaOspite(OspiteProgetti* nuovo) {
    ospite() = nuovo;
}
void ImpostaMostraDialogo(MostraDialogo nuovo) {
    mostraDialogo() = std::move(nuovo);
}

void ApriLavoro(const QString& cartellaData) {
    const QString cartella = FolderOperations::WithoutTrailingSlash(cartellaData);
    const QString database = JobFiles::jobDatabasePath(cartella);
    // One window per job: two windows on one database would each write over the other's edits.
    TabellaProgetti& tabella = TabellaProgetti::instance();
    if (const int aperto = tabella.TrovaProgettoAperto(database); aperto > 0) {
        portaInPrimoPiano(tabella.Progetto(aperto));
        return;
    }
    // On a disk too full to save an edit the job is shown read-only: looking at it needs no room.
    const std::optional<qint64> liberi = discoPieno(cartella);
    // Held from before the version check, which may convert the job's files.
    std::shared_ptr<JobLock> blocco;
    if (liberi) {
        try {
            blocco = JobLock::acquire(cartella);
        } catch (const JobHeldElsewhere& errore) {
            messageBox(errore.message(), {}, MsgBox::OkOnly, MsgBox::Exclamation);
            return;
        } catch (const AppError&) {
            // A full disk may not take even the lock file: the job is looked at without it, and this
            // window writes nothing another program could lose.
        }
        messageBox(TestiFissi::LavoroSolaLettura.arg(QDir::toNativeSeparators(cartella)).arg(*liberi), {},
                   MsgBox::OkOnly, MsgBox::Exclamation);
    } else {
        blocco = prendiLavoro(cartella);
        if (!blocco) {
            return;
        }
    }
    if (!modConversione::ControlloVersioneLavoro(cartella, database)) {
        return;
    }
    apriFinestra(tabella.SlotProgettoLibero(), cartella, true, std::move(blocco), liberi.has_value());
}

void ApriLavoro2(QWidget* genitore) {
    TrappedOperation operazione(QStringLiteral("Apri lavoro 2"));
    mGestioneProgetti dialogo(genitore);
    QString cartella;
    operazione.step([&] {
        dialogo.setWindowTitle(modLingua::Testo(566));
        dialogo.ImpostaBrowser(false);
        dialogo.setAperturaProgetto(true);
    });
    operazione.step([&] { mostra(dialogo); });
    if (dialogo.ChiusoConOK()) {
        cartella = dialogo.FilePath();
        CursoreAttesa attesa;
        operazione.step([&] { ApriLavoro(cartella); });
    }
}

void NuovoLavoro2(QWidget* genitore) {
    TrappedOperation operazione(QStringLiteral("Nuovo lavoro 2"));
    mGestioneProgetti dialogo(genitore);
    operazione.step([&] {
        dialogo.ImpostaBrowser(true);
        dialogo.setAperturaProgetto(false);
    });
    operazione.step([&] { mostra(dialogo); });
    if (!dialogo.ChiusoConOK()) {
        return;
    }
    const QString cartella = dialogo.FilePath();
    TabellaProgetti& tabella = TabellaProgetti::instance();
    // The dialog refuses the folder of an open job; the folder may have been opened since.
    if (tabella.TrovaProgettoAperto(JobFiles::jobDatabasePath(cartella)) > 0) {
        messageBox(modLingua::Testo(851), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    std::shared_ptr<JobLock> blocco;
    if (QFileInfo(JobFiles::jobDatabasePath(cartella)).isFile()) {
        // A job another program has open is not emptied under it.
        if (!operazione.step([&] { blocco = prendiLavoro(cartella); }) || !blocco) {
            return;
        }
        operazione.step([&] { FolderOperations::CancellaTutto(cartella); });
    } else {
        operazione.step([&] { creaCartella(cartella); });
    }
    if (!blocco && (!operazione.step([&] { blocco = prendiLavoro(cartella); }) || !blocco)) {
        return;
    }
    // The master is of the current version: no version check.
    operazione.step([&] { copiaMaster(cartella); });
    const std::int16_t slot = tabella.SlotProgettoLibero();
    if (!operazione.step([&] { apriFinestra(slot, cartella, false, blocco); })) {
        if (!tabella.Progetto(slot)) {
            tabella.Libera(slot);
        }
    }
}

void InternalCopyLavoroAs(QWidget* finestra, const QString& sorgenteData, const QString& destinazioneData) {
    const QString sorgente = FolderOperations::WithoutTrailingSlash(sorgenteData);
    const QString destinazione = FolderOperations::WithoutTrailingSlash(destinazioneData);
    // Emptying a target that is, holds or lies in the job's own folder would delete the files to copy.
    if (FolderOperations::IsSameOrInside(destinazione, sorgente) ||
        FolderOperations::IsSameOrInside(sorgente, destinazione)) {
        messageBox(modLingua::Testo(850), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    TabellaProgetti& tabella = TabellaProgetti::instance();
    if (const int aperto = tabella.TrovaProgettoAperto(JobFiles::jobDatabasePath(destinazione));
        aperto > 0 && tabella.Progetto(aperto) != finestra) {
        messageBox(modLingua::Testo(851), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }

    // The window's close writes its general data and analyses and frees its slot.
    if (finestra) {
        finestra->close();
    }
    // Whatever the closed window left in memory of its drawings goes to its files before they are copied.
    DrawingStore::FlushAllDrawingDbs();

    // A job another program has open is not replaced under it; the hold passes to the copy's window.
    std::shared_ptr<JobLock> blocco;
    if (QFileInfo(JobFiles::jobDatabasePath(destinazione)).isFile()) {
        blocco = prendiLavoro(destinazione);
        if (!blocco) {
            return;
        }
    }
    if (blocco) {
        FolderOperations::CancellaTutto(destinazione);
    } else {
        creaCartella(destinazione);
    }
    const QStringList nomi = JobFiles::jobFileNames();
    for (const QString& nome : nomi) {
        const QString da = sorgente + QLatin1Char('/') + nome;
        const QString a = destinazione + QLatin1Char('/') + nome;
        // The job database must be there; a drawing file the job never made is not copied.
        if (nome != QLatin1String(JobFiles::JobDatabaseName) && !QFileInfo::exists(da)) {
            continue;
        }
        QFile::remove(a);
        if (!QFile::copy(da, a)) {
            throw AppError(QFileInfo::exists(da) ? ErrorCodes::PathFileAccess : ErrorCodes::FileNotFound,
                           QStringLiteral("%1 -> %2").arg(da, a));
        }
    }
    ApriLavoro(destinazione);
}

QString ChiediCopiaLavoro(const QString& cartellaLavoro, QWidget* genitore) {
    mGestioneProgetti dialogo(genitore);
    dialogo.setWindowTitle(modLingua::Testo(625));
    dialogo.ImpostaBrowser(true);
    dialogo.setAperturaProgetto(false);
    dialogo.setProgettoCorrente(FolderOperations::WithoutTrailingSlash(cartellaLavoro));
    mostra(dialogo);
    return dialogo.ChiusoConOK() ? dialogo.FilePath() : QString();
}

void InstallaComandi() {
    ComandiLavoro& comandi = comandiLavoro();
    comandi.ApriLavoro = [](const QString& cartella) { ApriLavoro(cartella); };
    comandi.NuovoLavoro2 = [](QWidget* genitore) { NuovoLavoro2(genitore); };
    comandi.ApriLavoro2 = [](QWidget* genitore) { ApriLavoro2(genitore); };
    comandi.CiSonoProgettiAperti = [] { return TabellaProgetti::instance().CiSonoProgettiAperti(); };
    modConversione::ImpostaPassiGrafici([] { return std::make_unique<mDBCAppoggio>(); });
    modGenerale::ImpostaChiusuraFinestre([] { ChiudiTuttiIProgetti(); });
}

void ChiudiTuttiIProgetti() {
    for (QWidget* finestra : TabellaProgetti::instance().FinestreAperte()) {
        // A project window saves its page and never refuses to close.
        finestra->close();
    }
    // The drawings reach their files as they would when the windows are destroyed.
    DrawingStore::FlushAllDrawingDbs();
}

} // namespace modLavori
