#include "project/ComprimiLavoro.h"

#include "core/AppError.h"
#include "core/ErrorCodes.h"
#include "core/JobFiles.h"
#include "core/TestiFissi.h"
#include "core/UserInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>
#include <zip.h>

namespace ComprimiLavoro {

namespace {

// Removes the zips' folders at the program's end (static destruction runs at a normal exit).
struct CartelleDaRimuovere {
    QStringList cartelle;
    ~CartelleDaRimuovere() {
        for (const QString& c : cartelle) {
            QDir(c).removeRecursively();
        }
    }
};
CartelleDaRimuovere& cartelleDaRimuovere() {
    static CartelleDaRimuovere c;
    return c;
}

// A consistent copy of an SQLite database through SQLite's online backup: a source that another
// connection of this program holds open (or writes during the copy) still gives a whole database.
void copiaDatabase(const QString& da, const QString& a) {
    sqlite3* sorgente = nullptr;
    sqlite3* destinazione = nullptr;
    auto chiudi = [&] {
        sqlite3_close(sorgente);
        sqlite3_close(destinazione);
    };
    const QByteArray daUtf8 = da.toUtf8();
    const QByteArray aUtf8 = a.toUtf8();
    int rc = sqlite3_open_v2(daUtf8.constData(), &sorgente, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_open_v2(aUtf8.constData(), &destinazione, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    }
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(destinazione, "main", sorgente, "main");
        if (!backup) {
            rc = sqlite3_errcode(destinazione);
        } else {
            // A busy or locked source is retried a few times: the window's own connection finishes its
            // statement in a moment.
            for (int tentativi = 0; tentativi < 50; ++tentativi) {
                rc = sqlite3_backup_step(backup, -1);
                if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) {
                    break;
                }
                sqlite3_sleep(20);
            }
            const int fine = sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) {
                rc = fine;
            }
        }
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        const QString motivo = QString::fromUtf8(sqlite3_errstr(rc));
        chiudi();
        throw AppError(ErrorCodes::DatabaseOpen,
                       QStringLiteral("Copia di %1 non riuscita: %2").arg(da, motivo));
    }
    chiudi();
}

// Copies the job folder's files (subfolders included) into `a`, the job database by backup.
void copiaCartella(const QString& da, const QString& a) {
    QDir sorgente(da);
    QDirIterator it(da, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relativo = sorgente.relativeFilePath(file);
        // The database's journal or write-ahead files belong to the open connection (the backup
        // already holds everything committed); the lock and temporary files are the session's too.
        if (JobFiles::isSessionFile(relativo)) {
            continue;
        }
        const QString copia = QDir(a).filePath(relativo);
        if (!QDir().mkpath(QFileInfo(copia).absolutePath())) {
            throw AppError(ErrorCodes::PathFileAccess, copia);
        }
        if (relativo == QLatin1String(JobFiles::JobDatabaseName)) {
            copiaDatabase(file, copia);
        } else if (!QFile::copy(file, copia)) {
            throw AppError(ErrorCodes::PathFileAccess, QStringLiteral("Copia di %1 non riuscita").arg(file));
        }
    }
}

[[noreturn]] void erroreZip(zip_t* archivio, const QString& percorso) {
    const QString motivo = archivio ? QString::fromUtf8(zip_strerror(archivio)) : QString();
    throw AppError(
        ErrorCodes::ArchiveWrite,
        QStringLiteral("Archivio %1 non creato: %2").arg(QDir::toNativeSeparators(percorso), motivo));
}

// Zips the folder `cartella` into `percorso`, every entry under "<nome>/".
void comprimi(const QString& cartella, const QString& nome, const QString& percorso) {
    int errore = 0;
    zip_t* archivio = zip_open(QFile::encodeName(percorso).constData(), ZIP_CREATE | ZIP_EXCL, &errore);
    if (!archivio) {
        zip_error_t e;
        zip_error_init_with_code(&e, errore);
        const QString motivo = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw AppError(
            ErrorCodes::ArchiveWrite,
            QStringLiteral("Archivio %1 non creato: %2").arg(QDir::toNativeSeparators(percorso), motivo));
    }
    auto scarta = [&] {
        zip_discard(archivio);
        QFile::remove(percorso);
    };
    try {
        if (zip_dir_add(archivio, (nome + QLatin1Char('/')).toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0) {
            erroreZip(archivio, percorso);
        }
        QDir radice(cartella);
        QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString voce = nome + QLatin1Char('/') + radice.relativeFilePath(file);
            if (it.fileInfo().isDir()) {
                if (zip_dir_add(archivio, (voce + QLatin1Char('/')).toUtf8().constData(), ZIP_FL_ENC_UTF_8) <
                    0) {
                    erroreZip(archivio, percorso);
                }
                continue;
            }
            zip_source_t* sorgente = zip_source_file(archivio, QFile::encodeName(file).constData(), 0, -1);
            if (!sorgente) {
                erroreZip(archivio, percorso);
            }
            if (zip_file_add(archivio, voce.toUtf8().constData(), sorgente, ZIP_FL_ENC_UTF_8) < 0) {
                zip_source_free(sorgente);
                erroreZip(archivio, percorso);
            }
        }
    } catch (...) {
        scarta();
        throw;
    }
    // Closing writes the archive; on failure the archive is left unchanged and must be discarded.
    if (zip_close(archivio) < 0) {
        const QString motivo = QString::fromUtf8(zip_strerror(archivio));
        scarta();
        throw AppError(
            ErrorCodes::ArchiveWrite,
            QStringLiteral("Archivio %1 non creato: %2").arg(QDir::toNativeSeparators(percorso), motivo));
    }
}

} // namespace

QString ComprimiCartella(const QString& cartellaLavoro, const QString& nome) {
    const QFileInfo info(cartellaLavoro);
    if (!info.isDir()) {
        throw AppError(ErrorCodes::PathNotFound, QDir::toNativeSeparators(cartellaLavoro));
    }
    // A folder of its own for each zip: no name an earlier run or another user chose can be reused.
    QTemporaryDir temporanea(QDir(QDir::tempPath()).filePath(QStringLiteral("ventilari-mail-XXXXXX")));
    if (!temporanea.isValid()) {
        throw AppError(ErrorCodes::PathFileAccess, temporanea.errorString());
    }
    const QString copia = temporanea.filePath(nome);
    const QString zip = temporanea.filePath(nome + QStringLiteral(".zip"));
    try {
        if (!QDir().mkpath(copia)) {
            throw AppError(ErrorCodes::PathFileAccess, copia);
        }
        copiaCartella(info.absoluteFilePath(), copia);
        comprimi(copia, nome, zip);
    } catch (...) {
        temporanea.remove();
        throw;
    }
    QDir(copia).removeRecursively();
    temporanea.setAutoRemove(false);
    cartelleDaRimuovere().cartelle << temporanea.path();
    return zip;
}

QStringList CartelleTemporanee() {
    return cartelleDaRimuovere().cartelle;
}

QStringList ArgomentiXdgEmail(const QString& oggetto, const QString& corpo, const QString& allegato) {
    return {QStringLiteral("--subject"), oggetto, QStringLiteral("--body"), corpo,
            QStringLiteral("--attach"),  allegato};
}

bool InviaConXdgEmail(const QString& allegato, const QString& oggetto, const QString& corpo,
                      QProcess** processo) {
    const QString programma = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (programma.isEmpty()) {
        return false;
    }
    auto* p = new QProcess(QCoreApplication::instance());
    p->setProgram(programma);
    p->setArguments(ArgomentiXdgEmail(oggetto, corpo, allegato));
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(p, &QProcess::errorOccurred, p, [p, allegato](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            messageBox(TestiFissi::MailNonAvviata.arg(QDir::toNativeSeparators(allegato)), {}, MsgBox::OkOnly,
                       MsgBox::Exclamation);
            p->deleteLater();
        }
    });
    QObject::connect(p, &QProcess::finished, p, [p, allegato](int codice, QProcess::ExitStatus stato) {
        if (stato != QProcess::NormalExit || codice != 0) {
            messageBox(TestiFissi::MailNonAvviata.arg(QDir::toNativeSeparators(allegato)), {}, MsgBox::OkOnly,
                       MsgBox::Exclamation);
        }
        p->deleteLater();
    });
    if (processo) {
        *processo = p;
    }
    p->start();
    return true;
}

} // namespace ComprimiLavoro
