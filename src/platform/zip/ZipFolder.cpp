/*
 * Packs a folder tree into a new zip file with libzip. Entries are first registered one by one,
 * and the archive is written when it is closed. Once the archive is open, every failure passes
 * through one clean-up that drops the handle and removes the file before the error reaches the
 * caller.
 */
#include "platform/zip/ZipFolder.h"

#include "core/AppError.h"
#include "core/ErrorCodes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <zip.h>

namespace ZipFolder {

namespace {

[[noreturn]] void erroreZip(zip_t* archivio, const QString& percorso) {
    const QString motivo = archivio ? QString::fromUtf8(zip_strerror(archivio)) : QString();
    throw AppError(
        ErrorCodes::ArchiveWrite,
        QStringLiteral("Archivio %1 non creato: %2").arg(QDir::toNativeSeparators(percorso), motivo));
}

} // namespace

void zipFolder(const QString& cartella, const QString& nome, const QString& percorso) {
    int errore = 0;
    // ZIP_EXCL makes an existing file fail here, before the clean-up is defined, so that file is
    // never deleted.
    zip_t* archivio = zip_open(QFile::encodeName(percorso).constData(), ZIP_CREATE | ZIP_EXCL, &errore);
    if (!archivio) {
        // There is no archive to ask for the reason, so the text is built from the bare error
        // code.
        zip_error_t e;
        zip_error_init_with_code(&e, errore);
        const QString motivo = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw AppError(
            ErrorCodes::ArchiveWrite,
            QStringLiteral("Archivio %1 non creato: %2").arg(QDir::toNativeSeparators(percorso), motivo));
    }
    // Discarding frees the handle, so this must run once at most, and nothing may use the archive
    // afterwards.
    auto scarta = [&] {
        zip_discard(archivio);
        QFile::remove(percorso);
    };
    try {
        // The root gets an entry of its own, so even an empty folder gives an archive with
        // content.
        if (zip_dir_add(archivio, (nome + QLatin1Char('/')).toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0) {
            erroreZip(archivio, percorso);
        }
        QDir radice(cartella);
        QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // With the root name "Piano", the file "a/b.txt" of the folder becomes
            // "Piano/a/b.txt".
            const QString voce = nome + QLatin1Char('/') + radice.relativeFilePath(file);
            if (it.fileInfo().isDir()) {
                if (zip_dir_add(archivio, (voce + QLatin1Char('/')).toUtf8().constData(), ZIP_FL_ENC_UTF_8) <
                    0) {
                    erroreZip(archivio, percorso);
                }
                continue;
            }
            // Offset 0 and length -1 mean the whole file. Its content is read at closing, so it
            // must still be there then.
            zip_source_t* sorgente = zip_source_file(archivio, QFile::encodeName(file).constData(), 0, -1);
            if (!sorgente) {
                erroreZip(archivio, percorso);
            }
            if (zip_file_add(archivio, voce.toUtf8().constData(), sorgente, ZIP_FL_ENC_UTF_8) < 0) {
                // The archive takes over the source only when the add succeeds; after a failure it
                // is still ours to free.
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
        // Copied before the clean-up, which frees the archive holding the message.
        const QString motivo = QString::fromUtf8(zip_strerror(archivio));
        scarta();
        throw AppError(
            ErrorCodes::ArchiveWrite,
            QStringLiteral("Archivio %1 non creato: %2").arg(QDir::toNativeSeparators(percorso), motivo));
    }
}

} // namespace ZipFolder
